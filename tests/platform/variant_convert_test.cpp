/*
 * Checks the conversions from Variant to the basic types, together with Val and IsNumeric, using
 * tables that pair an input with a result or an error number. The short factories fix the exact
 * input type, which matters because the same number can convert differently as an Integer, a
 * Boolean or text. ErrorOf catches the run-time error, and a result is compared only where no
 * error is expected. The three integer conversions share CheckIntegerCases, and CDbl and CSng
 * share FloatCase. NaN results are tested outside the tables, because an equality check cannot
 * accept them.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/variant.h"
#include "platform/vb_date.h"
#include "platform/vb_error.h"

namespace platform {
namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The parameter types of these factories select the Variant type, so a row can write Int(-1),
// Lng(-1) or Dbl(-1) without casts.
Variant Int(int16_t v) {
    return Variant(v);
}
Variant Lng(int32_t v) {
    return Variant(v);
}
Variant Byt(uint8_t v) {
    return Variant(v);
}
Variant Sng(float v) {
    return Variant(v);
}
// Makes a whole number such as 100 a Double; Variant(100) would hold an integer type and take
// another path through CStr.
Variant Dbl(double v) {
    return Variant(v);
}
Variant Str(const char* v) {
    return Variant(v);
}
// Creates a new object per call. The rows only need some object to be refused, so its identity
// does not matter.
Variant Obj() {
    return Variant(std::make_shared<Object>());
}
// The single element is a valid number, so an error shows that the array itself is refused, not
// its content.
Variant Arr() {
    return Variant::FromArray({Variant(1)});
}

// The run-time error number f raises, or 0.
int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VbError& e) {
        return e.Number();
    }
    return 0;
}

// An integer conversion case: the expected value when error is 0.
struct IntCase {
    Variant in;
    // 64 bits hold the results of CInt, CByte and CLng alike, so one table type serves all three,
    // and a result outside the narrow type would show up instead of wrapping.
    int64_t expected;
    // When this is not 0, the expected value is ignored; such rows simply put 0 there.
    int error;
};

void CheckIntegerCases(const std::vector<IntCase>& cases,
                       const std::function<int64_t(const Variant&)>& convert) {
    for (const IntCase& c : cases) {
        // Names the type, and for text also the content, in a failure message. StringRef is read
        // only after IsString has confirmed that there is text.
        SCOPED_TRACE(TypeName(c.in) + " " + (c.in.IsString() ? c.in.StringRef() : ""));
        if (!c.in.IsString() && c.in.IsNumericType()) {
            SCOPED_TRACE(c.in.NumericValue());
        }
        // Set beforehand because convert may raise before it assigns.
        int64_t got = 0;
        const int error = ErrorOf([&] { got = convert(c.in); });
        EXPECT_EQ(error, c.error);
        // After an expected error got still holds its initial 0, so comparing it would prove
        // nothing.
        if (c.error == 0) {
            EXPECT_EQ(got, c.expected);
        }
    }
}

TEST(VariantConvertTest, CIntRoundsHalfToEvenAndChecksRange) {
    CheckIntegerCases(
        {
            {Dbl(2.5), 2, 0},
            {Dbl(3.5), 4, 0},
            {Dbl(-2.5), -2, 0},
            {Dbl(-3.5), -4, 0},
            {Dbl(0.5), 0, 0},
            {Dbl(1.5), 2, 0},
            {Dbl(2.4999999), 2, 0},
            {Dbl(2.5000001), 3, 0},
            {Dbl(-0.5), 0, 0},
            {Sng(2.5f), 2, 0},
            {Variant::FromDecimal(6.5), 6, 0},
            {Variant::FromDate(2.5), 2, 0},
            {Dbl(32767.49), 32767, 0},
            {Dbl(32767.5), 0, vbErrOverflow},
            {Dbl(-32768.5), -32768, 0},
            {Dbl(-32768.51), 0, vbErrOverflow},
            {Lng(32768), 0, vbErrOverflow},
            {Lng(-32769), 0, vbErrOverflow},
            {Lng(-32768), -32768, 0},
            {Byt(255), 255, 0},
            {Dbl(kNaN), 0, vbErrOverflow},
            {Dbl(kInf), 0, vbErrOverflow},
            {Dbl(-kInf), 0, vbErrOverflow},
            {Variant(true), -1, 0},
            {Variant(false), 0, 0},
            {Variant(), 0, 0},
            {Variant::Null(), 0, vbErrInvalidUseOfNull},
            {Obj(), 0, vbErrTypeMismatch},
            {Variant::Nothing(), 0, vbErrTypeMismatch},
            {Arr(), 0, vbErrTypeMismatch},
            // Text.
            {Str(" 12 "), 12, 0},
            {Str("\t-7\t"), -7, 0},
            {Str("+7"), 7, 0},
            {Str("2.5"), 2, 0},
            {Str("-3.5"), -4, 0},
            {Str("1e3"), 1000, 0},
            {Str("1.5E+1"), 15, 0},
            {Str("32767.5"), 0, vbErrOverflow},
            {Str("&HFFFF"), -1, 0},
            {Str("&h8000"), -32768, 0},
            {Str("&H7FFF"), 32767, 0},
            {Str("&H10000"), 0, vbErrOverflow},
            {Str("&O17"), 15, 0},
            {Str("&o177777"), -1, 0},
            {Str(""), 0, vbErrTypeMismatch},
            {Str("   "), 0, vbErrTypeMismatch},
            {Str("abc"), 0, vbErrTypeMismatch},
            {Str("True"), 0, vbErrTypeMismatch},
            {Str("1,000"), 0, vbErrTypeMismatch},
            {Str("1,5"), 0, vbErrTypeMismatch},
            {Str("12abc"), 0, vbErrTypeMismatch},
            {Str("1 2"), 0, vbErrTypeMismatch},
            {Str("- 1"), 0, vbErrTypeMismatch},
            {Str("."), 0, vbErrTypeMismatch},
            {Str("1e"), 0, vbErrTypeMismatch},
            {Str("0x10"), 0, vbErrTypeMismatch},
            {Str("&H"), 0, vbErrTypeMismatch},
            {Str("&HG"), 0, vbErrTypeMismatch},
            {Str("&O8"), 0, vbErrTypeMismatch},
            {Str("&12"), 0, vbErrTypeMismatch},
        },
        [](const Variant& v) { return CInt(v); });
}

// Rounding comes before the range check here too: 254.5 gives 254, 255.5 gives 256 and overflows,
// -0.5 gives 0, but -0.6 gives -1 and overflows. True must be handled apart from the numbers,
// because its numeric value -1 would overflow just as Int(-1) does. Hex text is not cut to eight
// bits, so &H100 overflows instead of giving 0.
TEST(VariantConvertTest, CByteRangeIsZeroTo255) {
    CheckIntegerCases(
        {
            {Dbl(1.5), 2, 0},
            {Dbl(2.5), 2, 0},
            {Dbl(254.5), 254, 0},
            {Dbl(255.4), 255, 0},
            {Dbl(255.5), 0, vbErrOverflow},
            {Lng(256), 0, vbErrOverflow},
            {Lng(-1), 0, vbErrOverflow},
            {Dbl(-0.6), 0, vbErrOverflow},
            {Dbl(-0.5), 0, 0},
            {Dbl(-0.4), 0, 0},
            {Int(-1), 0, vbErrOverflow},
            {Str("&HFF"), 255, 0},
            {Str("&H100"), 0, vbErrOverflow},
            {Str("&HFFFF"), 0, vbErrOverflow},
            {Str("255"), 255, 0},
            {Str("256"), 0, vbErrOverflow},
            // True is all bits set: 255 as a Byte.
            {Variant(true), 255, 0},
            {Variant(false), 0, 0},
            {Variant(), 0, 0},
            {Variant::Null(), 0, vbErrInvalidUseOfNull},
        },
        [](const Variant& v) { return CByte(v); });
}

// The width of the target decides the sign of hex text: &HFFFF is 65535 here but -1 in CInt, and
// only a full 32-bit pattern such as &HFFFFFFFF turns negative. At the upper end 2147483646.5 goes
// to the even 2147483646, while 2147483647.5 goes to 2147483648 and overflows. Text too large even
// for a Double, such as "1e400", is an overflow and not a type mismatch.
TEST(VariantConvertTest, CLngRangeAndHexWidth) {
    CheckIntegerCases(
        {
            {Dbl(0.5), 0, 0},
            {Dbl(1.5), 2, 0},
            {Dbl(2147483647.0), 2147483647, 0},
            {Dbl(2147483646.5), 2147483646, 0},
            {Dbl(2147483647.5), 0, vbErrOverflow},
            {Dbl(-2147483648.5), -2147483648LL, 0},
            {Dbl(-2147483649.0), 0, vbErrOverflow},
            {Dbl(1e10), 0, vbErrOverflow},
            {Int(-32768), -32768, 0},
            {Sng(16777216.0f), 16777216, 0},
            {Str("&HFFFF"), 65535, 0},
            {Str("&HFFFFFFFF"), -1, 0},
            {Str("&H80000000"), -2147483648LL, 0},
            {Str("&H7FFFFFFF"), 2147483647, 0},
            {Str("&H100000000"), 0, vbErrOverflow},
            {Str("&O37777777777"), -1, 0},
            {Str("2147483647"), 2147483647, 0},
            {Str("2147483648"), 0, vbErrOverflow},
            {Str("-2147483648"), -2147483648LL, 0},
            {Str("1e400"), 0, vbErrOverflow},
            {Variant(true), -1, 0},
        },
        [](const Variant& v) { return CLng(v); });
}

struct FloatCase {
    Variant in;
    // Compared exactly, without a tolerance. Where a Single is involved, the rows store the float
    // widened to double, since 0.1f and 0.1 are different values.
    double expected;
    int error;
};

// Without an integer target, the number of digits gives hex and octal text its width. &HFFFF fits
// 16 bits and is -1, while the leading zero in &H0FFFF makes it a 32-bit 65535; &O177777 and
// &O0177777 differ in the same way. Decimal text that is too large overflows, but text that is too
// small, like "1e-400", quietly becomes 0. A zero mantissa stays 0 whatever its exponent, so the
// exponent alone must not trigger the overflow.
TEST(VariantConvertTest, CDblReadsTextAndKeepsValues) {
    const std::vector<FloatCase> cases = {
        {Str("1.5e-2"), 0.015, 0},
        {Str("  -12.5  "), -12.5, 0},
        {Str(".5"), 0.5, 0},
        {Str("5."), 5, 0},
        {Str("1E3"), 1000, 0},
        {Str("-1.5e+2"), -150, 0},
        {Str("0.1"), 0.1, 0},
        {Str("00012"), 12, 0},
        {Str("1e-400"), 0, 0},
        {Str("0e99999999999"), 0, 0},
        {Str("1e400"), 0, vbErrOverflow},
        {Str("-1e400"), 0, vbErrOverflow},
        // Radix text outside the integer conversions is a typed literal.
        {Str("&HFFFF"), -1, 0},
        {Str("&H0FFFF"), 65535, 0},
        {Str("&HFFFFFFFF"), -1, 0},
        {Str("&H10000"), 65536, 0},
        {Str("&O177777"), -1, 0},
        {Str("&O200000"), 65536, 0},
        {Str("&O0177777"), 65535, 0},
        {Str("Infinity"), 0, vbErrTypeMismatch},
        {Str("NaN"), 0, vbErrTypeMismatch},
        {Str("1d3"), 0, vbErrTypeMismatch},
        {Str("$5"), 0, vbErrTypeMismatch},
        {Str(""), 0, vbErrTypeMismatch},
        {Variant(true), -1, 0},
        {Variant::FromDate(36526.75), 36526.75, 0},
        {Variant::FromDecimal(1.25), 1.25, 0},
        {Sng(0.1f), static_cast<double>(0.1f), 0},
        {Int(-5), -5, 0},
        {Variant(), 0, 0},
        {Variant::Null(), 0, vbErrInvalidUseOfNull},
        {Obj(), 0, vbErrTypeMismatch},
        {Arr(), 0, vbErrTypeMismatch},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(TypeName(c.in) + " " + (c.in.IsString() ? c.in.StringRef() : ""));
        double got = 0;
        EXPECT_EQ(ErrorOf([&] { got = CDbl(c.in); }), c.error);
        if (c.error == 0) {
            EXPECT_EQ(got, c.expected);
        }
    }
}

// A Double that is already NaN or infinite passes through unchanged, whereas text that would
// become infinite overflows. NaN needs its own check, as EXPECT_EQ fails even for two NaNs.
TEST(VariantConvertTest, CDblKeepsNonFiniteDoubles) {
    EXPECT_TRUE(std::isnan(CDbl(Dbl(kNaN))));
    EXPECT_EQ(CDbl(Dbl(-kInf)), -kInf);
}

// What counts is the value after rounding to Single. The hex literal 0x1.ffffffp127 lies exactly
// halfway between FLT_MAX and 2^128, and the tie goes up, out of range. A comparison of the input
// with FLT_MAX would wrongly refuse the nextafter row. Values too small for a Single, such as
// 1e-50, become 0 without an error.
TEST(VariantConvertTest, CSngOverflowsOutsideSingleRange) {
    const std::vector<FloatCase> cases = {
        {Dbl(1e39), 0, vbErrOverflow},
        {Dbl(-1e39), 0, vbErrOverflow},
        {Str("1e39"), 0, vbErrOverflow},
        {Dbl(3.4e38), static_cast<double>(3.4e38f), 0},
        {Dbl(FLT_MAX), FLT_MAX, 0},
        // Just past FLT_MAX still rounds to it; half an ulp past overflows.
        {Dbl(std::nextafter(static_cast<double>(FLT_MAX), 1e300)), FLT_MAX, 0},
        {Dbl(0x1.ffffffp127), 0, vbErrOverflow},
        {Dbl(0.1), static_cast<double>(0.1f), 0},
        {Dbl(1e-50), 0, 0},
        {Str("2.5"), 2.5, 0},
        {Variant(true), -1, 0},
        {Variant::Null(), 0, vbErrInvalidUseOfNull},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(TypeName(c.in) + " " + (c.in.IsString() ? c.in.StringRef() : ""));
        float got = 0;
        EXPECT_EQ(ErrorOf([&] { got = CSng(c.in); }), c.error);
        if (c.error == 0) {
            // Widening a float to double is exact, so this adds no rounding of its own.
            EXPECT_EQ(static_cast<double>(got), c.expected);
        }
    }
    EXPECT_TRUE(std::isnan(CSng(Dbl(kNaN))));
    // Only finite input can overflow; an infinite Double becomes an infinite Single.
    EXPECT_EQ(CSng(Dbl(kInf)), std::numeric_limits<float>::infinity());
}

// The result has to carry the Decimal type, not just the right value. 7.9e28 is accepted and 1e29
// overflows. NaN overflows as well, although CDbl lets it through.
TEST(VariantConvertTest, CDecGivesDecimalWithinRange) {
    const Variant d = CDec(Str("12.5"));
    EXPECT_EQ(d.VarType(), vbDecimal);
    EXPECT_EQ(d.NumericValue(), 12.5);
    EXPECT_EQ(CDec(Dbl(7.9e28)).NumericValue(), 7.9e28);
    EXPECT_EQ(ErrorOf([] { CDec(Dbl(1e29)); }), vbErrOverflow);
    EXPECT_EQ(ErrorOf([] { CDec(Dbl(kNaN)); }), vbErrOverflow);
    EXPECT_EQ(ErrorOf([] { CDec(Str("x")); }), vbErrTypeMismatch);
}

// The words True and False are accepted in any letter case and with blanks around them; other text
// must be a number. A number is true unless it equals 0, and it is not rounded first: 0.1 is true,
// though as an integer it would be 0. NaN is unequal to 0 and therefore true. An empty text is a
// type mismatch, while Empty gives False.
TEST(VariantConvertTest, CBoolAcceptsTrueFalseTextAndNumbers) {
    struct Case {
        Variant in;
        bool expected;
        int error;
    };
    const std::vector<Case> cases = {
        {Str("True"), true, 0},
        {Str("true"), true, 0},
        {Str(" FALSE "), false, 0},
        {Str("tRuE"), true, 0},
        {Str("1"), true, 0},
        {Str("0"), false, 0},
        {Str("-0.0"), false, 0},
        {Str("0.001"), true, 0},
        {Str("&H0"), false, 0},
        {Str("&H10"), true, 0},
        {Str("Yes"), false, vbErrTypeMismatch},
        {Str("Truee"), false, vbErrTypeMismatch},
        {Str(""), false, vbErrTypeMismatch},
        {Dbl(0.0), false, 0},
        {Dbl(0.1), true, 0},
        {Dbl(kNaN), true, 0},
        {Int(-1), true, 0},
        {Variant::FromDate(0), false, 0},
        {Variant(), false, 0},
        {Variant::Null(), false, vbErrInvalidUseOfNull},
        {Obj(), false, vbErrTypeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TypeName(c.in) + " " + (c.in.IsString() ? c.in.StringRef() : ""));
        bool got = false;
        EXPECT_EQ(ErrorOf([&] { got = CBool(c.in); }), c.error);
        if (c.error == 0) {
            EXPECT_EQ(got, c.expected);
        }
    }
}

// A Double is shown with at most 15 significant digits and a Single with 7, so 0.1 + 0.2 prints as
// 0.3 and 16777216 as 1.677722E+07. The choice of the exponent form follows the rounded value:
// 999999999999999.9 rounds to 1E+15, but 999999999999999 stays plain. Small numbers stay plain
// down to 0.0001. Negative zero loses its sign. A date leaves out the time at midnight and leaves
// out the day when its whole part is 0.
TEST(VariantConvertTest, CStrGeneralNumberForm) {
    struct Case {
        Variant in;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {Dbl(0.5), "0.5"},
        {Dbl(-1.5), "-1.5"},
        {Dbl(100), "100"},
        {Dbl(-0.0), "0"},
        {Dbl(123.456), "123.456"},
        {Dbl(0.1 + 0.2), "0.3"},
        {Dbl(1.0 / 3), "0.333333333333333"},
        {Dbl(2.0 / 3), "0.666666666666667"},
        {Dbl(123456789012345.0), "123456789012345"},
        {Dbl(999999999999999.0), "999999999999999"},
        {Dbl(999999999999999.9), "1E+15"},
        {Dbl(1e15), "1E+15"},
        {Dbl(1e16), "1E+16"},
        {Dbl(-1.5e20), "-1.5E+20"},
        {Dbl(0.0001), "0.0001"},
        {Dbl(0.00012345), "0.00012345"},
        {Dbl(0.00001), "1E-05"},
        {Dbl(1.5e-7), "1.5E-07"},
        {Dbl(1e-300), "1E-300"},
        {Dbl(1.7976931348623157e308), "1.79769313486232E+308"},
        {Dbl(kInf), "1.#INF"},
        {Dbl(-kInf), "-1.#INF"},
        {Sng(0.1f), "0.1"},
        {Sng(3.14159265f), "3.141593"},
        {Sng(1234567.0f), "1234567"},
        {Sng(1e7f), "1E+07"},
        {Sng(16777216.0f), "1.677722E+07"},
        {Sng(0.0001f), "0.0001"},
        {Sng(0.00001f), "1E-05"},
        {Variant::FromDecimal(2.5), "2.5"},
        {Int(-32768), "-32768"},
        {Lng(2147483647), "2147483647"},
        {Byt(255), "255"},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant(), ""},
        {Str("as is "), "as is "},
        {Variant::FromDate(36526.5), "2000-01-01 12:00:00"},
        {Variant::FromDate(36526), "2000-01-01"},
        {Variant::FromDate(0.75), "18:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CStr(c.in), c.expected);
    }
    // Null raises an error, while Empty converts to an empty text in the table above.
    EXPECT_EQ(ErrorOf([] { CStr(Variant::Null()); }), vbErrInvalidUseOfNull);
    EXPECT_EQ(ErrorOf([] { CStr(Obj()); }), vbErrTypeMismatch);
    EXPECT_EQ(ErrorOf([] { CStr(Arr()); }), vbErrTypeMismatch);
}

// Numbers are taken as day counts, but text must look like a date, so Lng(45000) works and "45000"
// does not. With slashes the month comes first, with dots the day; 31/12/2020 is refused rather
// than read the other way round. A time alone is a fraction of a day: 13:45 is 825 / 1440, about
// 0.5729. The upper limit leaves room for a time on the last day, as 2958465.5 shows.
TEST(VariantConvertTest, CDateFromDatesNumbersAndText) {
    struct Case {
        Variant in;
        double expected;
        int error;
    };
    const std::vector<Case> cases = {
        {Variant::FromDate(1.5), 1.5, 0},
        {Dbl(45000.25), 45000.25, 0},
        {Lng(45000), 45000, 0},
        {Variant(true), -1, 0},
        {Variant(), 0, 0},
        {Str("2020-02-29"), DateSerialTime(2020, 2, 29), 0},
        {Str(" 2020-01-05 13:45:10 "), DateSerialTime(2020, 1, 5, 13, 45, 10), 0},
        {Str("12/31/2020"), DateSerialTime(2020, 12, 31), 0},
        {Str("31.12.2020 23:59:59"), DateSerialTime(2020, 12, 31, 23, 59, 59), 0},
        {Str("13:45"), (13 * 60 + 45) / 1440.0, 0},
        {Str("2021-02-29"), 0, vbErrTypeMismatch},
        {Str("31/12/2020"), 0, vbErrTypeMismatch},
        {Str("45000"), 0, vbErrTypeMismatch},
        {Str(""), 0, vbErrTypeMismatch},
        {Dbl(1e10), 0, vbErrOverflow},
        {Dbl(kNaN), 0, vbErrOverflow},
        {Dbl(-657435), 0, vbErrOverflow},
        {Dbl(2958465.5), 2958465.5, 0},
        {Variant::Null(), 0, vbErrInvalidUseOfNull},
        {Obj(), 0, vbErrTypeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TypeName(c.in) + " " + (c.in.IsString() ? c.in.StringRef() : ""));
        Variant got;
        EXPECT_EQ(ErrorOf([&] { got = CDate(c.in); }), c.error);
        if (c.error == 0) {
            // The result must be a Date even when the input was a number, a Boolean or Empty.
            EXPECT_EQ(got.VarType(), vbDate);
            // Times are binary fractions of a day and not exact, so a tolerance is needed. 1e-9 of
            // a day is about 0.09 milliseconds, far below the one-second steps in the table.
            EXPECT_NEAR(got.NumericValue(), c.expected, 1e-9);
        }
    }
}

// Val reads as far as the text makes sense and ignores the rest, so "12abc" is 12 and "abc" is 0
// instead of a type mismatch. Blanks, tabs and line breaks are skipped even between digits: " 1 2
// 3" is 123. An exponent without digits is dropped, so "1e+" is 1. D works as an exponent letter
// here, though CDbl refuses "1d3". Hex text follows the typed widths of CDbl, with &HFFFF as -1,
// and stops at the first foreign character: &H1FZ is 31.
TEST(VariantConvertTest, ValReadsTheLeadingNumber) {
    struct Case {
        const char* in;
        double expected;
    };
    const std::vector<Case> cases = {
        {" 1 2 3", 123}, {"12abc", 12},  {"-1.5e2x", -150},  {"  -  12", -12},   {"1.2.3", 1.2},
        {".5", 0.5},     {"1,000", 1},   {"1e", 1},          {"1e+", 1},         {"1D2", 100},
        {"\t4\n2", 42},  {"&HFFFF", -1}, {"&H10000", 65536}, {"&HFFFFFFFF", -1}, {"&hff", 255},
        {"&O17", 15},    {"&H1FZ", 31},  {"&H", 0},          {"&HZ", 0},         {"abc", 0},
        {"", 0},         {"-", 0},       {".", 0},           {"0x10", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Val(c.in), c.expected);
    }
    // Overflow is the one failure expected from Val: nine hex digits exceed 32 bits, and 1e999
    // exceeds a Double.
    EXPECT_EQ(ErrorOf([] { Val("&H123456789"); }), vbErrOverflow);
    EXPECT_EQ(ErrorOf([] { Val("1e999"); }), vbErrOverflow);
}

// For decimal text the form counts, not the size: "1e400" is numeric although CDbl overflows on
// it, but hex text wider than 32 bits is not. A Date gives false although CDbl converts it, and
// the text "True" gives false although the Boolean gives true. So a false answer does not mean
// that every conversion would fail.
TEST(VariantConvertTest, IsNumericFollowsConversionRules) {
    struct Case {
        Variant in;
        bool expected;
    };
    const std::vector<Case> cases = {
        {Variant(), true},
        {Variant::Null(), false},
        {Int(1), true},
        {Dbl(kNaN), true},
        {Variant(true), true},
        {Variant::FromDecimal(1), true},
        {Variant::FromDate(1), false},
        {Str("  12 "), true},
        {Str("1e3"), true},
        {Str("&H10"), true},
        {Str("-.5"), true},
        {Str("1e400"), true},
        {Str(""), false},
        {Str(" "), false},
        {Str("-"), false},
        {Str("abc"), false},
        {Str("1,000"), false},
        {Str("True"), false},
        {Str("&H123456789"), false},
        {Obj(), false},
        {Variant::Nothing(), false},
        {Arr(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TypeName(c.in) + " " + (c.in.IsString() ? c.in.StringRef() : ""));
        // Called without ErrorOf, because Null, objects and arrays must give false here and not
        // raise an error.
        EXPECT_EQ(IsNumeric(c.in), c.expected);
    }
}

}  // namespace
}  // namespace platform
