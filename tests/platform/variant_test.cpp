/*
 * Pins down what a Variant reports about itself and who owns the data behind it. Values are built
 * with constructors or From... factories, read back through typed accessors, and refused accesses
 * are compared by VB error number through ErrorOf. The later tests contrast three kinds of
 * ownership: copying duplicates arrays at each nesting level, copying shares strings and objects,
 * and moving hands the array storage to the target.
 */
#include "platform/variant.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/vb_error.h"

namespace platform {
namespace {

// Returns 0 when f finishes without a VbError, so comparing the result with 0 asserts success.
// Exceptions of other types pass through and fail the test.
int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VbError& e) {
        return e.Number();
    }
    return 0;
}

class Widget : public Object {
  public:
    std::string ClassName() const override { return "Widget"; }
};

TEST(VariantTest, SubtypesReportVarTypeTypeNameAndKind) {
    struct Case {
        Variant value;
        int varType;
        const char* typeName;
        bool numeric;
    };
    // The C++ type picks the subtype: plain 7 becomes Long, while uint8_t and int16_t give Byte
    // and Integer. Numeric refers to the subtype and not the content, so Boolean and Date count
    // but the text "7" does not. An object's type name follows its ClassName override, and Nothing
    // keeps vbObject with a name of its own.
    const std::vector<Case> cases = {
        {Variant(), vbEmpty, "Empty", false},
        {Variant::Null(), vbNull, "Null", false},
        {Variant(uint8_t{7}), vbByte, "Byte", true},
        {Variant(int16_t{7}), vbInteger, "Integer", true},
        {Variant(7), vbLong, "Long", true},
        {Variant(7.0f), vbSingle, "Single", true},
        {Variant(7.0), vbDouble, "Double", true},
        {Variant::FromDate(7), vbDate, "Date", true},
        {Variant("7"), vbString, "String", false},
        {Variant(std::string("7")), vbString, "String", false},
        {Variant(std::string_view("7")), vbString, "String", false},
        {Variant(true), vbBoolean, "Boolean", true},
        {Variant::FromDecimal(7), vbDecimal, "Decimal", true},
        {Variant(std::make_shared<Object>()), vbObject, "Object", false},
        {Variant(std::make_shared<Widget>()), vbObject, "Widget", false},
        {Variant::Nothing(), vbObject, "Nothing", false},
        {Variant::FromArray({}), vbArray | vbVariant, "Variant()", false},
        {Variant::FromBytes({1, 2}), vbArray | vbByte, "Byte()", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeName);
        EXPECT_EQ(c.value.VarType(), c.varType);
        EXPECT_EQ(VarType(c.value), c.varType);
        EXPECT_EQ(TypeName(c.value), c.typeName);
        EXPECT_EQ(c.value.IsNumericType(), c.numeric);
        // The predicates are derived from varType, so a new row needs just the four columns.
        // IsArray tests a bit because array types combine vbArray with the element type.
        EXPECT_EQ(IsEmpty(c.value), c.varType == vbEmpty);
        EXPECT_EQ(IsNull(c.value), c.varType == vbNull);
        EXPECT_EQ(IsObject(c.value), c.varType == vbObject);
        EXPECT_EQ(IsArray(c.value), (c.varType & vbArray) != 0);
        EXPECT_EQ(c.value.IsString(), c.varType == vbString);
        EXPECT_EQ(c.value.IsFloat(), c.varType == vbSingle || c.varType == vbDouble);
    }
    // 8204 is 8192 + 12 and 8209 is 8192 + 17, the array flag plus the Variant or Byte code. The
    // literals check the constants themselves, which the table uses on both sides. Empty arrays
    // keep their element type.
    EXPECT_EQ(VarType(Variant::FromArray({})), 8204);
    EXPECT_EQ(VarType(Variant::FromBytes({})), 8209);
}

TEST(VariantTest, NumericValueIsExactForEverySubtype) {
    EXPECT_EQ(Variant(true).NumericValue(), -1);
    EXPECT_EQ(Variant(false).NumericValue(), 0);
    EXPECT_EQ(Variant(uint8_t{255}).NumericValue(), 255);
    EXPECT_EQ(Variant(int16_t{-32768}).NumericValue(), -32768);
    // The literal 2147483648 does not fit a 32-bit int and the minus sign applies afterwards, so
    // the lowest value is written as -2147483647 - 1.
    EXPECT_EQ(Variant(int32_t{-2147483647 - 1}).NumericValue(), -2147483648.0);
    // Widening 0.1f gives about 0.10000000149, so a comparison with the double 0.1 would fail.
    EXPECT_EQ(Variant(0.1f).NumericValue(), static_cast<double>(0.1f));
    EXPECT_EQ(Variant::FromDate(-1.25).NumericValue(), -1.25);
    // NumericValue does not convert: text that looks like a number raises, and so does Empty
    // instead of counting as 0.
    EXPECT_EQ(ErrorOf([] { Variant("1").NumericValue(); }), vbErrTypeMismatch);
    EXPECT_EQ(ErrorOf([] { Variant().NumericValue(); }), vbErrTypeMismatch);
}

TEST(VariantTest, RawAccessRaisesTypeMismatchForOtherSubtypes) {
    const Variant number(1);
    EXPECT_EQ(ErrorOf([&] { number.StringRef(); }), vbErrTypeMismatch);
    EXPECT_EQ(ErrorOf([&] { number.ObjectRef(); }), vbErrTypeMismatch);
    EXPECT_EQ(ErrorOf([&] { number.ArrayRef(); }), vbErrTypeMismatch);
    EXPECT_EQ(ErrorOf([&] { number.LBound(); }), vbErrTypeMismatch);
    EXPECT_EQ(ErrorOf([&] { number.Element(0); }), vbErrTypeMismatch);
    // Byte arrays and Variant arrays have separate accessors, and neither accepts the other kind.
    EXPECT_EQ(ErrorOf([] { Variant::FromBytes({1}).ArrayRef(); }), vbErrTypeMismatch);
    EXPECT_EQ(ErrorOf([] { Variant::FromArray({}).BytesRef(); }), vbErrTypeMismatch);
    // The cast gives the null pointer the type const char*; such a pointer yields an empty string
    // value.
    EXPECT_EQ(Variant(static_cast<const char*>(nullptr)).StringRef(), "");
}

TEST(VariantTest, ObjectReferencesShareTheObject) {
    auto widget = std::make_shared<Widget>();
    const Variant a(widget);
    const Variant b = a;
    EXPECT_EQ(a.ObjectRef(), b.ObjectRef());
    EXPECT_EQ(b.As<Widget>(), widget);
    // A failed As cast gives a null pointer instead of raising, and ObjectRef on Nothing is null
    // too, so callers must test the result.
    EXPECT_EQ(Variant(std::make_shared<Object>()).As<Widget>(), nullptr);
    EXPECT_EQ(Variant::Nothing().ObjectRef(), nullptr);
}

TEST(VariantTest, ArrayBoundsAndElements) {
    struct Case {
        Variant array;
        int32_t lbound;
        int32_t ubound;
    };
    // The second factory argument is the lower bound, and the upper bound is lower + count - 1. An
    // empty array therefore ends one below its start: base 0 gives -1, base 1 gives 0.
    const std::vector<Case> cases = {
        {Variant::FromArray({Variant(1), Variant("b"), Variant()}), 0, 2},
        {Variant::FromArray({Variant(1), Variant(2)}, 1), 1, 2},
        {Variant::FromArray({Variant(1)}, -5), -5, -5},
        {Variant::FromArray({}), 0, -1},
        {Variant::FromArray({}, 1), 1, 0},
        {Variant::FromBytes({10, 20, 30}, 1), 1, 3},
        {Variant::FromBytes({}), 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lbound * 100 + c.ubound);
        EXPECT_EQ(c.array.LBound(), c.lbound);
        EXPECT_EQ(c.array.UBound(), c.ubound);
        EXPECT_EQ(ErrorOf([&] { c.array.Element(c.lbound - 1); }), vbErrSubscript);
        EXPECT_EQ(ErrorOf([&] { c.array.Element(c.ubound + 1); }), vbErrSubscript);
        // An empty array has no valid index, so reading at ubound is expected to succeed only when
        // there is at least one element.
        if (c.ubound >= c.lbound) {
            EXPECT_EQ(ErrorOf([&] { c.array.Element(c.ubound); }), 0);
        }
    }
    const Variant bytes = Variant::FromBytes({10, 20, 30}, 1);
    // Reading from a byte array wraps the raw byte in a Byte Variant. With base 1, index 2 reaches
    // the second item, 20.
    EXPECT_EQ(bytes.Element(2).VarType(), vbByte);
    EXPECT_EQ(bytes.Element(2).NumericValue(), 20);
    const Variant mixed = Variant::FromArray({Variant(1), Variant("b")}, 1);
    EXPECT_EQ(mixed.Element(2).StringRef(), "b");
}

TEST(VariantTest, SetElementStoresAndChecks) {
    Variant bytes = Variant::FromBytes({0, 0}, 1);
    bytes.SetElement(2, Variant(2.5));  // CByte: half to even
    EXPECT_EQ(bytes.BytesRef().Items[1], 2);
    // Index 1 is valid here, so the error comes from the value: 256 is above the Byte maximum of
    // 255.
    EXPECT_EQ(ErrorOf([&] { bytes.SetElement(1, Variant(256)); }), vbErrOverflow);
    EXPECT_EQ(ErrorOf([&] { bytes.SetElement(3, Variant(1)); }), vbErrSubscript);

    Variant items = Variant::FromArray({Variant(), Variant()});
    items.SetElement(1, Variant("x"));
    EXPECT_EQ(items.Element(1).StringRef(), "x");
    EXPECT_EQ(ErrorOf([&] { items.SetElement(-1, Variant(1)); }), vbErrSubscript);
    EXPECT_EQ(ErrorOf([] { Variant(1).SetElement(0, Variant(1)); }), vbErrTypeMismatch);
}

TEST(VariantTest, CopiesOwnTheirArraysAtEveryLevel) {
    const Variant inner = Variant::FromArray({Variant(1), Variant(2)});
    Variant original = Variant::FromArray({inner, Variant::FromBytes({5})});

    Variant copy = original;  // copy construction
    // Writes two levels down, because a copy that duplicated just the outer array would still
    // share the inner one and change original as well.
    copy.ArrayRef().Items[0].ArrayRef().Items[0] = Variant("changed");
    copy.ArrayRef().Items[1].BytesRef().Items[0] = 9;
    EXPECT_EQ(original.Element(0).Element(0).NumericValue(), 1);
    EXPECT_EQ(original.Element(1).Element(0).NumericValue(), 5);

    Variant assigned;
    assigned = original;  // copy assignment
    assigned.ArrayRef().Items[0].ArrayRef().Items[1] = Variant(7);
    EXPECT_EQ(original.Element(0).Element(1).NumericValue(), 2);

    Variant bytes = Variant::FromBytes({1, 2});
    Variant bytesCopy = bytes;
    bytesCopy.BytesRef().Items[0] = 42;
    EXPECT_EQ(bytes.BytesRef().Items[0], 1);

    // Element returns a copy too.
    Variant element = original.Element(0);
    element.ArrayRef().Items[0] = Variant(99);
    EXPECT_EQ(original.Element(0).Element(0).NumericValue(), 1);

    // Self-assignment keeps the value.
    Variant& self = original;
    // An assignment that released its own array before copying from it would lose the contents; an
    // upper bound of 1 shows both elements are still there.
    original = self;
    EXPECT_EQ(original.UBound(), 1);
}

// Texts are shared by copies (a copy allocates nothing); a copy given a new value leaves the
// others as they were, also inside an array.
TEST(VariantTest, CopiesShareTheirTextUntilReassigned) {
    Variant original(std::string(40, 'x'));
    Variant copy = original;
    // Equal addresses prove that both Variants refer to one string object, which equal contents
    // alone would not show.
    EXPECT_EQ(&copy.StringRef(), &original.StringRef());
    copy = Variant("other");
    EXPECT_EQ(original.StringRef(), std::string(40, 'x'));
    Variant array = Variant::FromArray({original});
    Variant arrayCopy = array;
    arrayCopy.SetElement(0, Variant(""));
    EXPECT_EQ(array.Element(0).StringRef(), std::string(40, 'x'));
    EXPECT_EQ(arrayCopy.Element(0).StringRef(), "");
    // A default string_view has a null data pointer, yet the result is a String and not Empty.
    EXPECT_EQ(Variant(std::string_view()).VarType(), vbString);
    EXPECT_LE(sizeof(Variant), 24u);
}

TEST(VariantTest, MoveTransfersTheValue) {
    Variant source = Variant::FromArray({Variant("a")});
    // The address is taken before the move, so the later comparison shows that the array was
    // handed over and not copied.
    const VariantArray* storage = &source.ArrayRef();
    Variant target = std::move(source);
    EXPECT_EQ(&target.ArrayRef(), storage);
    EXPECT_EQ(target.Element(0).StringRef(), "a");
}

}  // namespace
}  // namespace platform
