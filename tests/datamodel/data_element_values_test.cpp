/*
 * Checks how a data element judges, converts and shows values: the input-error flags, the typed
 * value a raw input becomes, and the display text with its unit. Each test creates an element
 * through the fixture with a name, an initial value and a type number, adjusts its ranges, units
 * or lists, and compares results with literal expectations. Many tests are tables of inputs walked
 * by a loop, with a trace that names the failing row. The type number drives most outcomes, so the
 * same input may pass for one type and fail for another. Elements carry state between checks
 * within a test, so the order of statements matters there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "datamodel/device_records.h"
#include "datamodel/value_types.h"
#include "datamodel_fixture.h"
#include "platform/vb_error.h"

namespace datamodel_test {
namespace {

using platform::Variant;

// Results are compared for equality with these values, not masked. A row that expects one flag
// therefore also fails if a second flag is set along with it.
constexpr int32_t kOk = 0;
constexpr int32_t kNaN = datamodel::sfInputNotANumber;
constexpr int32_t kRange = datamodel::sfInputOutOfRange;
constexpr int32_t kLong = datamodel::sfInputTooLong;
constexpr int32_t kChar = datamodel::sfInputCharNotAllowed;

// Adds no state of its own. Create and Ctx come from the base fixture, and the separate name keeps
// these tests in their own suite.
class DataElementValuesTest : public DataModelTest {};

// --- Ranges ------------------------------------------------------------------------------------

TEST_F(DataElementValuesTest, RangesAreAlternativesAndRemovalShiftsLaterOnes) {
    auto e = Create("r", Variant(0), 7);
    e->SetRange(0, Variant(0), Variant(10));
    e->SetRange(1, Variant(20), Variant(30));
    e->SetRange(2, Variant(40), Variant(50));
    // 25 lies only in the second range and still passes, so one matching range is enough. 15 falls
    // in the gap between 0..10 and 20..30 and is refused.
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(25)), kOk);
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(15)), kRange);

    // Two Empty bounds delete the range at that index instead of storing an unbounded one. The
    // range 40..50 then moves from index 2 to index 1, so indexes held from before a removal no
    // longer point to the same range.
    e->SetRange(1, Variant(), Variant());
    Variant low;
    Variant high;
    ASSERT_TRUE(e->GetRange(1, low, high));
    EXPECT_EQ(low.NumericValue(), 40);
    EXPECT_EQ(high.NumericValue(), 50);
    // low and high still hold 40 and 50 from the call before. The next check thus shows that a
    // failed lookup resets both outputs to Empty rather than leaving them untouched.
    EXPECT_FALSE(e->GetRange(2, low, high));
    EXPECT_TRUE(low.IsEmpty() && high.IsEmpty());
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(25)), kRange);
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(45)), kOk);

    // Removing the last ranges leaves an element that takes every value of its type.
    e->SetRange(0, Variant(), Variant());
    // The same index is used twice on purpose: the first removal shifts 40..50 down to index 0,
    // and this call removes it there.
    e->SetRange(0, Variant(), Variant());
    EXPECT_FALSE(e->GetRange(0, low, high));
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(-7)), kOk);
}

TEST_F(DataElementValuesTest, AbsentFirstRangeMeansNoRanges) {
    auto e = Create("r", Variant(0), 7);
    // Index 3 is filled while index 0 stays absent. The range can be read back, yet the check does
    // not apply it: -1000 is below the bound 5 and still passes.
    e->SetRange(3, Variant(5), Variant());
    e->SetRange(-1, Variant(1), Variant(2));  // ignored
    Variant low;
    Variant high;
    EXPECT_FALSE(e->GetRange(0, low, high));
    EXPECT_TRUE(e->GetRange(3, low, high));
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(-1000)), kOk);
}

TEST_F(DataElementValuesTest, HalfOpenRange) {
    auto e = Create("r", Variant(0), 9);
    // An Empty upper bound means no limit on that side, so 1000 passes and only values below 5 are
    // refused. The range exists because one bound is set.
    e->SetRange(0, Variant(5), Variant());
    Variant low;
    Variant high;
    EXPECT_TRUE(e->GetRange(0, low, high));
    EXPECT_TRUE(high.IsEmpty());
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(1000.0)), kOk);
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(4.0)), kRange);
}

// A factor takes only finite numbers above 0; in a Single, those that stay above 0 as one.
TEST_F(DataElementValuesTest, AFactorTakesOnlyNumbersAboveZero) {
    auto single = Create("factor", Variant(10.0F), 8);
    // This flag makes the check stricter than the type's own limits. A NaN, for example, is
    // accepted by a plain Single element in the type limits test but is out of range here.
    single->bAboveZero = true;
    const struct {
        Variant value;
        int32_t flags;
    } cases[] = {
        {Variant(2.5), kOk},
        {Variant("0.001"), kOk},
        {Variant(0.0), kRange},
        {Variant(-1), kRange},
        {Variant(1e-50), kRange},  // 0 as a Single
        // Below the least normal Single a Single keeps too few digits.
        {Variant(1e-44), kRange},
        {Variant(1e-38), kRange},
        {Variant(1.17549435e-38), kOk},
        {Variant(1e39), kRange},  // beyond a Single
        {Variant(std::numeric_limits<double>::infinity()), kRange},
        {Variant(std::nan("")), kRange},
        {Variant("ten"), kNaN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::CStr(c.value));
        EXPECT_EQ(single->CalcParamErrorFlags(Ctx(), c.value), c.flags);
    }
    // With the flag off, the same element accepts 0 again. This shows that the refusals came from
    // the flag and not from a range or from the type.
    single->bAboveZero = false;
    EXPECT_EQ(single->CalcParamErrorFlags(Ctx(), Variant(0.0)), kOk);
}

TEST_F(DataElementValuesTest, RangesAreStatedInTheInitialUnit) {
    auto e = Create("flow", Variant(0.0F), 8);
    e->nInitUnit = kKgPerH;
    e->nUnit = kTPerH;
    // The bounds are in kg/h while the checked values are in t/h, so the limits act as 0 to 1 t/h:
    // 0.9 passes and 1.1 does not. The text "0.9" is judged like the number.
    e->SetRange(0, Variant(0.0), Variant(1000.0));
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(0.9)), kOk);
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant("0.9")), kOk);
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(1.1)), kRange);
    // Unit 252 suppresses the conversion.
    e->nUnit = datamodel::kUnitNotSpecified;
    // The bounds now apply as plain numbers, 0 to 1000. If they were still converted to t/h, 900
    // would be far above the limit of 1.
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(900.0)), kOk);
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(1100.0)), kRange);
}

// An element shown without a unit (0) holds a bare number: it is checked against its ranges and
// shown as it is, whatever the unit of the ranges, and the reverse alike. The rules leave such
// an element with nUnit 0 and nInitUnit 246 (a unit code the table cannot convert).
TEST_F(DataElementValuesTest, NoUnitOnEitherSideConvertsNothing) {
    const struct {
        uint8_t unit;
        uint8_t initUnit;
    } cases[] = {{0, 246}, {0, kKgPerH}, {kKgPerH, 0}};
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.unit) + " / " + std::to_string(c.initUnit);
        SCOPED_TRACE(name);
        auto e = Create(name, Variant(100.0F), 8);
        e->nUnit = c.unit;
        e->nInitUnit = c.initUnit;
        // The upper bound is very large so that a wrong conversion of it would show up in the
        // GetUnitConvertedValue check. The lower bound 0 proves through -1 that the range is still
        // enforced.
        e->SetRange(0, Variant(0), Variant(1e15));
        EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(100.0F)), kOk);
        EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(-1.0)), kRange);
        EXPECT_EQ(e->GetUnitConvertedValue(Variant(1e15), Ctx()).NumericValue(), 1e15);
    }
}

// --- Input-error codes ------------------------------------------------------------------------

TEST_F(DataElementValuesTest, TypeLimitsAndInputErrorCodes) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // For type 2 the value is rounded before it is compared: 255.4 becomes 255 and passes. Type 3
    // compares the unrounded value, so 65535.4 is refused although it would round to 65535. A
    // number too large to represent, such as the text "1e400", counts as out of range, while an
    // infinity given as a Double passes for type 9. Null is refused as not a number even for the
    // byte type 1, but passes for type 0.
    const struct {
        int32_t type;
        Variant value;
        int32_t expected;
    } cases[] = {
        {2, Variant(255.4), kOk},         {2, Variant(255.5), kRange},  // rounds half to even: 256
        {2, Variant(-0.5), kOk},                                        // rounds to 0
        {2, Variant(255.6), kRange},      {2, Variant(70000), kRange},
        {2, Variant(-1), kRange},         {2, Variant("12"), kOk},
        {2, Variant("abc"), kNaN},        {2, Variant::Null(), kNaN},
        {2, Variant(1e300), kRange},      {3, Variant(65535.0), kOk},
        {3, Variant(65535.4), kRange},    {4, Variant(16777216.0), kRange},
        {5, Variant(32767), kOk},         {5, Variant(-32769), kRange},
        {6, Variant(8388608), kRange},    {6, Variant(-8388608), kOk},
        {7, Variant(-2147483648.0), kOk}, {7, Variant(2147483648.0), kRange},
        {8, Variant(3.5e38), kRange},     {8, Variant("1e39"), kRange},
        {8, Variant(std::nanf("")), kOk}, {9, Variant(nan), kOk},
        {9, Variant(inf), kOk},           {9, Variant("1e400"), kRange},
        {9, Variant("12,5"), kNaN},       {15, Variant(8e28), kRange},
        {16, Variant(4294967295.0), kOk}, {16, Variant(4294967296.0), kRange},
        {16, Variant(-1), kRange},        {10, Variant("abc"), kOk},
        {11, Variant("2024-01-31"), kOk}, {1, Variant("zz"), kOk},
        {1, Variant::Null(), kNaN},       {0, Variant::Null(), kOk},
        {40, Variant(1e300), kOk},
    };
    int n = 0;
    for (const auto& c : cases) {
        // n is read here before the increment below, so the case number in the trace matches the
        // number in the element's name.
        SCOPED_TRACE(std::to_string(c.type) + ": " + platform::TypeName(c.value) + " case " +
                     std::to_string(n));
        auto e = Create("v" + std::to_string(n++), Variant(), c.type);
        EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), c.value), c.expected);
    }
}

TEST_F(DataElementValuesTest, TextLengthAndCharacters) {
    auto e = Create("t", Variant(""), 14);  // length 10, range 32 to 95
    // The allowed codes end at 95, which is the underscore, so "ABC_" passes while "a" (97) fails.
    // The eleven lower-case letters break both rules but report only the length. Length counts
    // characters, not UTF-8 bytes: six umlauts take 12 bytes, yet they fail for their character
    // and not as too long.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"ABC_", kOk},
        {"abc", kChar},
        {"abcdefghijk", kLong},
        {"ABCDEFGHIJ", kOk},
        {"\xC3\x84"
         "B",
         kChar},                                                      // "ÄB"
        {"\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84", kChar},  // six characters
        {"", kOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(c.text)), c.expected);
    }
    // A number is acceptable input for a text element, but Null is not and gives the not-a-number
    // flag even though the element holds text.
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(12)), kOk);
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant::Null()), kNaN);
    // Code 0 at the end fills the device's field (as a download pads a text and a
    // device-specific read keeps it) and is no character of the text; elsewhere it is one.
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(std::string("AB\0\0\0\0\0\0\0\0", 10))), kOk);
    // The explicit length is needed, since a string built from the bare literal would end at the
    // first 0. Here the 0 stands before "B", so it counts as a character and lies below the lower
    // limit 32.
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant(std::string("A\0B", 3))), kChar);
    // Without a character range only the length counts.
    e->SetRange(0, Variant(), Variant());
    // The same "abc" was refused above for its characters, so removing the range is what lets it
    // through.
    EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), Variant("abc")), kOk);
}

// A text that goes to the device travels one byte per character in the code page
// (Windows-1252); a character it lacks cannot be sent.
TEST_F(DataElementValuesTest, TextsOnTheWireKeepToTheCodePage) {
    auto onWire = Create("unit/unit", Variant("kg"), 14, 7);
    onWire->SetRange(0, Variant(), Variant());  // any character, as the user-unit texts
    // This call is the difference that counts between the two elements. Both have the same type
    // and no character range, so a refusal for the first one alone comes from its device access.
    datamodel::SetCmd128Access(*onWire, 5);
    auto local = Create("local", Variant(""), 14, 7);
    local->SetRange(0, Variant(), Variant());
    // The member onWire is the flag expected for the element of the same name; the local element
    // must accept each text. Superscript three and the euro sign exist in Windows-1252, while
    // superscript four and the Chinese character do not.
    const struct {
        const char* text;
        int32_t onWire;
    } cases[] = {
        {"kg/m\u00B3", kOk},
        {"\u20AC/l", kOk},
        {"m\u2074", kChar},
        {"\u4E2D", kChar},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(onWire->CalcParamErrorFlags(Ctx(), Variant(c.text)), c.onWire);
        EXPECT_EQ(local->CalcParamErrorFlags(Ctx(), Variant(c.text)), kOk);
    }
}

// A HART date holds the years its one year byte can carry, 1900 to 2155; the Date 0 (a time
// alone) is "no date".
TEST_F(DataElementValuesTest, HartDatesKeepToTheirYears) {
    auto e = Create("date", Variant(), datamodel::dvtHartDate);
    // The two year limits follow from one byte counted from 1900: 1900 + 255 = 2155. Date 0 is
    // 1899-12-30 and 0.5 is noon of that day, so both pass as a time without a date, whereas
    // 1899-12-31 is day 1, a real date before 1900, and is refused.
    const struct {
        Variant value;
        int32_t expected;
    } cases[] = {
        {Variant("1899-12-31"), kRange}, {Variant("1900-01-01"), kOk},
        {Variant("2155-12-31"), kOk},    {Variant("2156-01-01"), kRange},
        {Variant::FromDate(0), kOk},     {Variant::FromDate(0.5), kOk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::CStr(c.value));
        EXPECT_EQ(e->CalcParamErrorFlags(Ctx(), c.value), c.expected);
    }
}

// --- Typed values ------------------------------------------------------------------------------

TEST_F(DataElementValuesTest, TypedValues) {
    // A varType of -1 marks a failed conversion, for which number is not looked at. Halves round
    // to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, and 32767.5 rounds to 32768, which no
    // longer fits an Integer. Type 3 is limited only by the Long that holds it: 65535.5 yields
    // 65536, although the input check would refuse it. Type 16 uses a Double because 4294967295
    // does not fit a signed Long. True counts as -1.
    const struct {
        int32_t type;
        Variant value;
        int varType;  // -1: Null
        double number;
    } cases[] = {
        {2, Variant(2.5), platform::vbByte, 2},
        {2, Variant(3.5), platform::vbByte, 4},
        {2, Variant("2.5"), platform::vbByte, 2},
        {2, Variant(255.5), -1, 0},
        {2, Variant(-1), -1, 0},
        {3, Variant(65535.5), platform::vbLong, 65536},
        {5, Variant(1.5), platform::vbInteger, 2},
        {5, Variant(32767.5), -1, 0},
        {7, Variant("123"), platform::vbLong, 123},
        {7, Variant(2147483648.0), -1, 0},
        {8, Variant("12.5"), platform::vbSingle, 12.5},
        {8, Variant(" 12.5 "), platform::vbSingle, 12.5},
        // Nothing but blanks may follow a number, on every number row; "&H" and "&O" are no
        // form of input.
        {8, Variant("12.5 kg"), -1, 0},
        {8, Variant("250.0 g/s"), -1, 0},
        {8, Variant(" 1 2.5"), -1, 0},
        {8, Variant("1.2.3"), -1, 0},
        {9, Variant("2.#INF"), -1, 0},
        {7, Variant("250 kg/s"), -1, 0},
        {5, Variant("&HFFFF"), -1, 0},
        {16, Variant("&HFF"), -1, 0},
        {8, Variant(" &O17"), -1, 0},
        {2, Variant("7 "), platform::vbByte, 7},
        {8, Variant(12), platform::vbSingle, 12},
        {8, Variant(""), -1, 0},
        {8, Variant("abc"), -1, 0},
        {8, Variant(1e39), -1, 0},
        {9, Variant("1.5E3"), platform::vbDouble, 1500},
        {9, Variant("12,5"), -1, 0},
        {9, Variant(true), platform::vbDouble, -1},
        {10, Variant("True"), platform::vbBoolean, -1},
        {10, Variant(0), platform::vbBoolean, 0},
        {15, Variant("2.5"), platform::vbDecimal, 2.5},
        {16, Variant(4294967295.0), platform::vbDouble, 4294967295.0},
        {17, Variant(1), -1, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("case " + std::to_string(n++));
        // The trace above has already incremented n, so the row reported as case 0 uses the
        // element named v1. The names only need to differ within the test.
        auto e = Create("v" + std::to_string(n), Variant(), c.type);
        const Variant typed = e->GetTypedValue(c.value);
        if (c.varType < 0) {
            EXPECT_TRUE(typed.IsNull()) << platform::TypeName(typed);
        } else {
            EXPECT_EQ(typed.VarType(), c.varType);
            // Exact comparison works because the fractional expectations, such as 12.5 and 2.5,
            // are exact in binary, even in a Single.
            EXPECT_EQ(typed.NumericValue(), c.number);
        }
    }
}

TEST_F(DataElementValuesTest, TypedValuesOfOtherKinds) {
    auto text = Create("t", Variant(""), 14);
    // Empty stays Empty instead of turning into "" or Null. Callers can thus tell a missing value
    // from a failed conversion, which gives Null.
    EXPECT_TRUE(text->GetTypedValue(Variant()).IsEmpty());
    EXPECT_EQ(text->GetTypedValue(Variant(12.5)).StringRef(), "12.5");
    // The type argument overrides the element's own type.
    EXPECT_EQ(text->GetTypedValue(Variant("7"), 2).VarType(), platform::vbByte);

    auto bytes = Create("b", Variant(), 1, 2);
    // Hex text is read two digits per byte in either letter case: "0a" is 10 and "1B" is 27. Text
    // that is not hex, or a plain number, gives Null, and an existing byte array comes back equal.
    const Variant fromHex = bytes->GetTypedValue(Variant("0a1B"));
    // Stops the test if the conversion failed, because the next line reads the value as bytes.
    ASSERT_TRUE(fromHex.IsByteArray());
    EXPECT_EQ(fromHex.BytesRef().Items, (std::vector<uint8_t>{10, 27}));
    EXPECT_TRUE(bytes->GetTypedValue(Variant("xy")).IsNull());
    EXPECT_TRUE(bytes->GetTypedValue(Variant(5)).IsNull());
    EXPECT_TRUE(platform::StrictEquals(bytes->GetTypedValue(fromHex), fromHex));

    auto date = Create("d", Variant(), 11);
    EXPECT_EQ(date->GetTypedValue(Variant("2024-01-31")).VarType(), platform::vbDate);
    // Type 0 holds no value, so even a valid number comes back as Empty, not as the Null that
    // marks a failed conversion.
    auto none = Create("n", Variant(), 0);
    EXPECT_TRUE(none->GetTypedValue(Variant(5)).IsEmpty());
}

// --- Display text and units ----------------------------------------------------------------------

TEST_F(DataElementValuesTest, DisplayText) {
    // A Double without a format shows seven significant digits, so 12.3456789 becomes 12.34568. A
    // list replaces the number by its text, and a key that is not listed gives an empty text. The
    // unsigned 4294967295 has the same 32 bits as -1 and so finds that key. In a bit list the keys
    // are bit positions: 5 is binary 101, which sets bits 0 and 2 and marks A and C.
    const struct {
        const char* name;
        int32_t type;
        Variant value;
        const char* format;
        uint8_t unit;
        const char* list;
        bool bits;
        const char* expected;
    } cases[] = {
        {"double default", 9, Variant(12.3456789), "", 0, "", false, "12.34568"},
        {"whole double", 9, Variant(12.0), "", 0, "", false, "12"},
        {"single with unit", 8, Variant(12.5F), "", kKgPerH, "", false, "12.5 [kg/h]"},
        {"format", 9, Variant(2.5), "0.00", 0, "", false, "2.50"},
        {"unit without text", 7, Variant(3), "", 246, "", false, "3 [#246]"},
        {"plain long", 7, Variant(42), "", 0, "", false, "42"},
        {"list", 2, Variant(uint8_t{1}), "", 0, "0:off|1:on", false, "on"},
        {"list miss", 2, Variant(uint8_t{5}), "", 0, "0:off|1:on", false, ""},
        {"list text key", 2, Variant("1"), "", 0, "0:off|1:on", false, "on"},
        {"unsigned 32 list", 16, Variant(4294967295.0), "", 0, "-1:all|0:none", false, "all"},
        {"bit list", 2, Variant(uint8_t{5}), "", 0, "0:A|1:B|2:C", true, "[x] A, [ ] B, [x] C"},
        {"bytes ignore list", 1, Variant::FromBytes({10, 27}), "", 0, "0:x", false, "0A1B"},
        {"null", 9, Variant::Null(), "", 0, "", false, ""},
        {"text", 14, Variant("HART"), "", 0, "", false, "HART"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto e = Create(c.name, Variant(), c.type);
        e->SetValueFormat(c.format);
        e->nUnit = c.unit;
        e->SetValueList(c.list);
        e->bBitEncoding = c.bits;
        EXPECT_EQ(e->GetDisplayValue(c.value, Ctx()), c.expected);
    }
}

TEST_F(DataElementValuesTest, UnitStringReadsAndSetsTheUnitCode) {
    auto e = Create("u", Variant(0.0), 9);
    EXPECT_EQ(e->UnitString(Ctx()), "");
    e->nUnit = kKgPerH;
    EXPECT_EQ(e->UnitString(Ctx()), "kg/h");
    e->nUnit = 246;
    // A code without a text is shown as # and its number. SetUnitString accepts the same form, so
    // such a code can be written back.
    EXPECT_EQ(e->UnitString(Ctx()), "#246");

    e->SetUnitString(Ctx(), "#12");
    EXPECT_EQ(e->nUnit, 12);
    e->SetUnitString(Ctx(), "kg/s");
    EXPECT_EQ(e->nUnit, kKgPerS);
    // A malformed or out-of-range code throws and must leave the unit as it was. 300 fails because
    // a unit code is a single byte.
    for (const char* bad : {"#300", "#", "#abc", "#-1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(e->SetUnitString(Ctx(), bad), platform::VbError);
        EXPECT_EQ(e->nUnit, kKgPerS);
    }
    // Unknown text without the leading # does not throw; it resets the code to 0, which means no
    // unit. Callers therefore get no error for a misspelt unit name.
    e->SetUnitString(Ctx(), "no such unit");
    EXPECT_EQ(e->nUnit, 0);

    // Setting the unit converts no value.
    e->TransientValue = Variant(5.0);
    // The number stays 5 while the unit becomes t/h, so it now states a different quantity. Code
    // that changes the unit has to convert the value itself.
    e->SetUnitString(Ctx(), "t/h");
    EXPECT_EQ(e->TransientValue.NumericValue(), 5.0);

    // Without a data model there is no unit table.
    auto bare = framework::DTMContext::Create();
    e->nUnit = kKgPerH;
    // The code 75 gave "kg/h" with the fixture's context above. With a bare context the call falls
    // back to the numeric form instead of failing.
    EXPECT_EQ(e->UnitString(*bare), "#75");
}

TEST_F(DataElementValuesTest, UnitConvertedValueGoesFromInitialToCurrentUnit) {
    auto e = Create("u", Variant(0.0), 9);
    e->nInitUnit = kKgPerH;
    e->nUnit = kTPerH;
    // 1000 kg/h is 1 t/h. The Long input comes back as a Double, and the tolerance allows for
    // rounding in the conversion.
    const Variant converted = e->GetUnitConvertedValue(Variant(1000), Ctx());
    EXPECT_EQ(converted.VarType(), platform::vbDouble);
    EXPECT_NEAR(converted.NumericValue(), 1.0, 1e-12);
    EXPECT_TRUE(e->GetUnitConvertedValue(Variant(), Ctx()).IsEmpty());  // an open range side
    // Text that is not a number is handed back unchanged rather than as Null or an error.
    EXPECT_EQ(e->GetUnitConvertedValue(Variant("abc"), Ctx()).StringRef(), "abc");
    e->nUnit = datamodel::kUnitNotSpecified;
    // The result is still a Long, which shows that the value was passed through and not multiplied
    // by a factor of 1, as that would have made it a Double.
    EXPECT_EQ(e->GetUnitConvertedValue(Variant(1000), Ctx()).VarType(), platform::vbLong);

    // One call sets both the type used in the device and the factor. 0.5 is exact in a Single, so
    // the factor can be compared for equality.
    e->SetScalingValue(7, 0.5F);
    EXPECT_EQ(e->ValueTypeInDevice, 7);
    EXPECT_EQ(e->ScalingFactor, 0.5F);
}

}  // namespace
}  // namespace datamodel_test
