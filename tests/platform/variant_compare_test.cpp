/*
 * Checks how Variant values are compared, with tables of named cases run in a loop. Equality
 * tables go through CheckSymmetric, which tries a pair in both argument orders; the VbCompare
 * tests do the same swap in their own loops, expecting the opposite sign or the same error number.
 * ErrorOf turns a raised VbError into its number, so that failures can sit in a table like other
 * results. The equality functions are given many of the same pairs, and the rows where their
 * answers differ, such as Null with Null or NaN with NaN, pin down what separates them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/variant.h"
#include "platform/vb_error.h"

namespace platform {
namespace {

// NaN is unequal to itself in C++. VbEquals and StrictEquals are expected to keep that rule, while
// VbCompare gives 0 and VariantsEqual gives true for two NaNs.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Runs f at once and returns the number of the VbError it raises, or 0 when it finishes. An
// exception of another type is not caught here and fails the test that called it.
int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VbError& e) {
        return e.Number();
    }
    return 0;
}

// The int16_t parameter makes the value an Integer. A bare literal has type int, so Variant(1) is
// the Long of the case names.
Variant Int(int16_t v) {
    return Variant(v);
}
// C++ has no literal of type uint8_t, so a Byte needs this typed parameter.
Variant Byt(uint8_t v) {
    return Variant(v);
}
// Builds an array of Variants whose first index is lb. The vector is taken by value and moved on,
// so a braced list can be passed directly.
Variant Arr(std::vector<Variant> items, int32_t lb = 0) {
    return Variant::FromArray(std::move(items), lb);
}

// Both objects are built the same way, so a row that expects them to differ tests identity and not
// content. They must outlive a single row, because the same-object rows need two Variants that
// hold one pointer.
const ObjectPtr kObjectA = std::make_shared<Object>();
const ObjectPtr kObjectB = std::make_shared<Object>();

// One row of an equality table. The expected answer has to hold for (a, b) and for (b, a), so a
// rule that depends on the argument order cannot be written as a single row.
struct PairCase {
    const char* name;
    Variant a;
    Variant b;
    bool expected;
};

// Checks an equality in both argument orders.
void CheckSymmetric(const std::vector<PairCase>& cases,
                    const std::function<bool(const Variant&, const Variant&)>& equal) {
    for (const PairCase& c : cases) {
        // The trace lasts until the end of the loop body and adds the row's name to a failure.
        // Without it, all rows would report the same two lines of this helper.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(equal(c.a, c.b), c.expected);
        EXPECT_EQ(equal(c.b, c.a), c.expected);
    }
}

TEST(VariantCompareTest, VbEqualsConvertsLikeTheRunTime) {
    CheckSymmetric(
        {
            {"Integer 1 = Double 1", Int(1), Variant(1.0), true},
            {"Byte 1 = Long 1", Byt(1), Variant(1), true},
            {"True = -1", Variant(true), Int(-1), true},
            {"True <> 1", Variant(true), Variant(1), false},
            {"Date 1 = 1", Variant::FromDate(1), Variant(1), true},
            {"Decimal = Double", Variant::FromDecimal(2.5), Variant(2.5), true},
            {"Single 0.1 <> Double 0.1", Variant(0.1f), Variant(0.1), false},
            {"Single 0.5 = Double 0.5", Variant(0.5f), Variant(0.5), true},
            {"NaN <> NaN", Variant(kNaN), Variant(kNaN), false},
            {"numeric text = number", Variant("1"), Variant(1), true},
            {"padded numeric text", Variant(" 1.0 "), Int(1), true},
            {"hex text", Variant("&H10"), Variant(16), true},
            {"other number", Variant("2"), Variant(1), false},
            {"non-numeric text <> number", Variant("abc"), Variant(1), false},
            {"True text <> True", Variant("True"), Variant(true), false},
            {"texts binary", Variant("1"), Variant("1.0"), false},
            {"texts case", Variant("abc"), Variant("ABC"), false},
            {"same text", Variant("abc"), Variant("abc"), true},
            {"trailing blank counts", Variant("abc"), Variant("abc "), false},
            {"Empty = 0", Variant(), Variant(0), true},
            {"Empty = 0.0", Variant(), Variant(0.0), true},
            {"Empty = False", Variant(), Variant(false), true},
            {"Empty = \"\"", Variant(), Variant(""), true},
            {"Empty = Empty", Variant(), Variant(), true},
            {"Empty <> \"0\"", Variant(), Variant("0"), false},
            {"Empty <> 1", Variant(), Variant(1), false},
            {"Null <> Null", Variant::Null(), Variant::Null(), false},
            {"Null <> 0", Variant::Null(), Variant(0), false},
            {"Null <> Empty", Variant::Null(), Variant(), false},
            {"same object", Variant(kObjectA), Variant(kObjectA), true},
            {"other object", Variant(kObjectA), Variant(kObjectB), false},
            {"Nothing = Nothing", Variant::Nothing(), Variant::Nothing(), true},
            {"object <> number", Variant(kObjectA), Variant(0), false},
            {"Nothing <> Empty", Variant::Nothing(), Variant(), false},
            {"arrays never", Arr({Variant(1)}), Arr({Variant(1)}), false},
            {"array <> Empty", Arr({}), Variant(), false},
        },
        VbEquals);
}

// Numeric text against a number is ordered as a number: "10" is above 9, although as text it would
// come first. Text that is no number ranks above numbers, even 1e300. Two texts go byte by byte as
// unsigned values, so "\xE9" (233) follows "z" (122); with signed char it would come before. NaN
// is placed after infinity and level with itself, which gives a sort a consistent place for it.
TEST(VariantCompareTest, VbCompareOrdersLikeTheRunTime) {
    struct Case {
        const char* name;
        Variant a;
        Variant b;
        // The result must be exactly -1, 0 or 1, since it is compared with EXPECT_EQ; another
        // negative or positive number would fail.
        int expected;
    };
    const std::vector<Case> cases = {
        {"1 < 2", Variant(1), Variant(2), -1},
        {"2.5 > Integer 2", Variant(2.5), Int(2), 1},
        {"Long = Double", Variant(3), Variant(3.0), 0},
        {"True < 0", Variant(true), Variant(0), -1},
        {"Date vs number", Variant::FromDate(36526), Variant(36527), -1},
        {"texts", Variant("a"), Variant("b"), -1},
        {"binary: a > B", Variant("a"), Variant("B"), 1},
        {"prefix is smaller", Variant("ab"), Variant("abc"), -1},
        {"same text", Variant("abc"), Variant("abc"), 0},
        {"bytes unsigned", Variant("\xE9"), Variant("z"), 1},
        {"numeric text vs number", Variant("10"), Variant(9), 1},
        {"number vs numeric text", Variant(9), Variant("10"), -1},
        {"text as number, not as text", Variant("9"), Variant(10), -1},
        {"non-numeric text > number", Variant("abc"), Variant(9), 1},
        {"number < non-numeric text", Variant(1e300), Variant("abc"), -1},
        {"Empty = 0", Variant(), Variant(0), 0},
        {"Empty > -1", Variant(), Variant(-1), 1},
        {"0.5 > Empty", Variant(0.5), Variant(), 1},
        {"Empty = \"\"", Variant(), Variant(""), 0},
        {"Empty < \"a\"", Variant(), Variant("a"), -1},
        {"\"a\" > Empty", Variant("a"), Variant(), 1},
        {"Empty = Empty", Variant(), Variant(), 0},
        {"NaN after numbers", Variant(kNaN), Variant(kInf), 1},
        {"numbers before NaN", Variant(1), Variant(kNaN), -1},
        {"NaN with NaN", Variant(kNaN), Variant(kNaN), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VbCompare(c.a, c.b), c.expected);
        // Swapping the arguments must flip the sign, and 0 stays 0. This catches a conversion that
        // is applied to one side only.
        EXPECT_EQ(VbCompare(c.b, c.a), -c.expected);
    }
}

// Null takes precedence over the type check: Null with an array must give vbErrInvalidUseOfNull in
// both orders, so both arguments have to be tested for Null before either is rejected as an array.
// Objects have no order, so even an object compared with itself raises a type mismatch, where
// VbEquals would return true.
TEST(VariantCompareTest, VbCompareRaisesForNullObjectsAndArrays) {
    struct Case {
        const char* name;
        Variant a;
        Variant b;
        int error;
    };
    const std::vector<Case> cases = {
        {"Null", Variant::Null(), Variant(1), vbErrInvalidUseOfNull},
        {"Null and Null", Variant::Null(), Variant::Null(), vbErrInvalidUseOfNull},
        {"Null and array", Variant::Null(), Arr({}), vbErrInvalidUseOfNull},
        {"object", Variant(kObjectA), Variant(kObjectA), vbErrTypeMismatch},
        {"Nothing", Variant::Nothing(), Variant(), vbErrTypeMismatch},
        {"array", Arr({Variant(1)}), Variant(1), vbErrTypeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the error matters, so the result of VbCompare is dropped. If nothing is raised,
        // ErrorOf gives 0, which matches no row here.
        EXPECT_EQ(ErrorOf([&] { VbCompare(c.a, c.b); }), c.error);
        EXPECT_EQ(ErrorOf([&] { VbCompare(c.b, c.a); }), c.error);
    }
}

// Numbers, Booleans and Dates count as one kind and are compared by value, so True equals Integer
// -1. Text is never converted, and Empty equals only Empty, not 0 or "". Null equals Null here,
// unlike in VbEquals. Arrays need the same lower bound and length, and their elements are compared
// strictly again, down into nested arrays. How the elements are stored does not count: the bytes
// {1, 2} equal an array of the Longs 1 and 2.
TEST(VariantCompareTest, StrictEqualsNeedsTheSameKind) {
    CheckSymmetric(
        {
            {"Long 1 = Double 1", Variant(1), Variant(1.0), true},
            {"True = Integer -1", Variant(true), Int(-1), true},
            {"Date 1 = 1", Variant::FromDate(1), Variant(1), true},
            {"\"1\" <> 1", Variant("1"), Variant(1), false},
            {"\"\" <> Empty", Variant(""), Variant(), false},
            {"Empty <> 0", Variant(), Variant(0), false},
            {"Empty = Empty", Variant(), Variant(), true},
            {"Null = Null", Variant::Null(), Variant::Null(), true},
            {"Null <> Empty", Variant::Null(), Variant(), false},
            {"text case", Variant("a"), Variant("A"), false},
            {"same text", Variant("a"), Variant("a"), true},
            {"same object", Variant(kObjectA), Variant(kObjectA), true},
            {"other object", Variant(kObjectA), Variant(kObjectB), false},
            {"NaN", Variant(kNaN), Variant(kNaN), false},
            {"equal arrays", Arr({Variant(1), Variant("x")}, 1),
             Arr({Variant(1.0), Variant("x")}, 1), true},
            {"lower bounds differ", Arr({Variant(1)}, 0), Arr({Variant(1)}, 1), false},
            {"lengths differ", Arr({Variant(1)}), Arr({Variant(1), Variant(1)}), false},
            {"elements strict", Arr({Variant("1")}), Arr({Variant(1)}), false},
            {"Empty elements", Arr({Variant()}), Arr({Variant()}), true},
            {"Null elements", Arr({Variant::Null()}), Arr({Variant::Null()}), true},
            {"nested arrays", Arr({Arr({Variant(1)})}), Arr({Arr({Variant(1)})}), true},
            {"nested differ", Arr({Arr({Variant(1)})}), Arr({Arr({Variant(2)})}), false},
            {"bytes vs variants", Variant::FromBytes({1, 2}), Arr({Variant(1), Variant(2)}), true},
            {"empty arrays", Arr({}), Variant::FromBytes({}), true},
        },
        StrictEquals);
}

// The order of the rules decides the answer. Array elements use the looser VbEquals, so "1" equals
// 1 and Empty equals 0 inside arrays but not outside them, while Null equals Null only outside.
// Bounds count even without elements: empty arrays starting at 0 and at 1 differ. The float rule
// has to come before the strict one, which would call two NaNs unequal; it makes any two of NaN,
// Inf and -Inf equal, across Single and Double.
TEST(VariantCompareTest, VariantsEqualAppliesItsRulesInOrder) {
    CheckSymmetric(
        {
            // (1) arrays: equal bounds and elements equal under VbEquals.
            {"same arrays", Arr({Variant(1), Variant("a")}), Arr({Variant(1.0), Variant("a")}),
             true},
            {"numeric text element", Arr({Variant("1")}), Arr({Variant(1)}), true},
            {"Empty element equals 0", Arr({Variant()}), Arr({Variant(0)}), true},
            {"Null elements never", Arr({Variant::Null()}), Arr({Variant::Null()}), false},
            {"case in elements", Arr({Variant("a")}), Arr({Variant("A")}), false},
            {"different lower bound", Arr({Variant(1)}, 0), Arr({Variant(1)}, 1), false},
            {"different upper bound", Arr({Variant(1)}), Arr({Variant(1), Variant(2)}), false},
            {"bytes vs variants", Variant::FromBytes({7, 8}, 1), Arr({Variant(7), Int(8)}, 1),
             true},
            {"bytes vs bytes", Variant::FromBytes({7, 8}), Variant::FromBytes({7, 9}), false},
            {"empty arrays", Arr({}, 1), Arr({}, 1), true},
            {"empty arrays other bounds", Arr({}, 0), Arr({}, 1), false},
            {"array vs Empty", Arr({}), Variant(), false},
            {"array vs Null", Arr({}), Variant::Null(), false},
            // (2) Null.
            {"Null = Null", Variant::Null(), Variant::Null(), true},
            {"Null vs Empty", Variant::Null(), Variant(), false},
            {"Null vs 0", Variant::Null(), Variant(0), false},
            // (3) Empty.
            {"Empty = Empty", Variant(), Variant(), true},
            {"Empty vs 0", Variant(), Variant(0), false},
            {"Empty vs \"\"", Variant(), Variant(""), false},
            {"Empty vs False", Variant(), Variant(false), false},
            // (4) invalid floats.
            {"NaN = NaN", Variant(kNaN), Variant(kNaN), true},
            {"Inf = NaN", Variant(kInf), Variant(kNaN), true},
            {"Single Inf = Double -Inf", Variant(std::numeric_limits<float>::infinity()),
             Variant(-kInf), true},
            {"NaN vs 1", Variant(kNaN), Variant(1), false},
            {"NaN vs text", Variant(kNaN), Variant("NaN"), false},
            // (5) strict.
            {"Integer 1 = Double 1", Int(1), Variant(1.0), true},
            {"\"1\" vs 1", Variant("1"), Variant(1), false},
            {"True = -1", Variant(true), Variant(-1), true},
            {"Decimal = Double", Variant::FromDecimal(0.5), Variant(0.5), true},
            {"texts with case", Variant("abc"), Variant("abC"), false},
            {"same texts", Variant("abc"), Variant("abc"), true},
            {"same object", Variant(kObjectA), Variant(kObjectA), true},
        },
        VariantsEqual);
}

// The type is decisive as well as the value: a Decimal holding NaN and the text "NaN" both give
// false, so testing the numeric value alone would not be enough. The largest finite Double is
// included to show that size does not make a value invalid.
TEST(VariantCompareTest, IsInvalidFloatOnlyForNonFiniteSingleOrDouble) {
    struct Case {
        const char* name;
        Variant value;
        bool expected;
    };
    const std::vector<Case> cases = {
        {"Double NaN", Variant(kNaN), true},
        {"Double Inf", Variant(kInf), true},
        {"Double -Inf", Variant(-kInf), true},
        {"Single NaN", Variant(std::numeric_limits<float>::quiet_NaN()), true},
        {"Single -Inf", Variant(-std::numeric_limits<float>::infinity()), true},
        {"Double max", Variant(std::numeric_limits<double>::max()), false},
        {"zero", Variant(0.0), false},
        {"text NaN", Variant("NaN"), false},
        {"Decimal NaN", Variant::FromDecimal(kNaN), false},
        {"Date", Variant::FromDate(1), false},
        {"Empty", Variant(), false},
        {"Null", Variant::Null(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsInvalidFloat(c.value), c.expected);
    }
}

}  // namespace
}  // namespace platform
