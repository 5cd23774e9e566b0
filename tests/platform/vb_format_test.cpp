/*
 * Fixes the exact text that Format returns for a value and a picture string. Most tests are tables
 * run through CheckFormats, grouped by the kind of picture: digits, scaling and exponents,
 * sections, text, named formats and dates. The picture decides how a value is read, so the same
 * number can be printed as digits or taken as a date serial, and text is converted first when it
 * can be. Values that cannot be formatted are checked at the end by error number.
 */
#include "platform/vb_format.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/vb_date.h"
#include "platform/vb_error.h"

namespace platform {
namespace {

struct FormatCase {
    Variant value;
    const char* picture;
    const char* expected;
};

void CheckFormats(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
        // Rows share one EXPECT line, so the trace with picture and expected text is what
        // identifies a failing row.
        SCOPED_TRACE(std::string("picture \"") + c.picture + "\" expecting \"" + c.expected + "\"");
        EXPECT_EQ(Format(c.value, c.picture), c.expected);
    }
}

TEST(VbFormatTest, DigitPlaceholdersAndRounding) {
    // 1.005 is stored slightly below its decimal value, so rounding the binary number would give
    // 1.00; going through 15 digits gives 1.01. A # prints nothing for a missing digit, so 0.4
    // rounds to 0 and leaves empty text, while the decimal point stays even without decimals, as
    // in "12.". The minus sign is dropped when the rounded result is zero. A Single keeps its
    // short form, 0.100000000, without the digits that widening would add.
    CheckFormats({
        {Variant(12.3456789), "0.#####", "12.34568"},
        {Variant(3), "0.0##", "3.0"},
        {Variant(3.14159), "0.0##", "3.142"},
        {Variant(3.1), "0.0##", "3.1"},
        // Half away from zero, not half to even.
        {Variant(2.5), "0", "3"},
        {Variant(3.5), "0", "4"},
        {Variant(-2.5), "0", "-3"},
        {Variant(0.5), "0", "1"},
        {Variant(0.125), "0.00", "0.13"},
        {Variant(-0.125), "0.00", "-0.13"},
        // Rounded from the 15-digit decimal form, not from the binary value.
        {Variant(1.005), "0.00", "1.01"},
        {Variant(2.675), "0.00", "2.68"},
        {Variant(0.285), "0.00", "0.29"},
        {Variant(1.49999999999999), "0", "1"},
        {Variant(0.999), "0.00", "1.00"},
        {Variant(9.995), "0.00", "10.00"},
        {Variant(1.5), "#0.0000", "1.5000"},
        {Variant(0.25), "#0.0000", "0.2500"},
        {Variant(42), "####0000", "0042"},
        {Variant(123456), "####0000", "123456"},
        {Variant(0.5), "#", "1"},
        {Variant(0.4), "#", ""},
        {Variant(0), "#", ""},
        {Variant(0), "0", "0"},
        {Variant(0.5), ".##", ".5"},
        {Variant(1.5), ".##", "1.5"},
        {Variant(12), "0.##", "12."},
        {Variant(-5), "0.0", "-5.0"},
        {Variant(-0.0001), "0.00", "0.00"},
        {Variant(-0.4), "0", "0"},
        {Variant(1e20), "0", "100000000000000000000"},
        {Variant(1.5e-10), "0.000", "0.000"},
        {Variant(0.1f), "0.000000000", "0.100000000"},
        {Variant(true), "0", "-1"},
        {Variant(false), "0.0", "0.0"},
        {Variant(int16_t{-7}), "000", "-007"},
        {Variant::FromDecimal(2.5), "0", "3"},
        {Variant::FromDate(36526.5), "0.00", "36526.50"},
    });
}

TEST(VbFormatTest, GroupingScalingPercentAndExponents) {
    // A comma after the last digit placeholder divides by 1000: 1234567 becomes 1234.567 and
    // prints as 1,235. Percent multiplies by 100 before rounding, so -0.0005 becomes -0.05 and
    // then -0.1%. E+ shows the exponent's sign in both directions, E- just for negative ones.
    // Rounding may shift the exponent: 9.999 becomes 10.00 and is printed as 1.00E+01. Two integer
    // placeholders keep two digits before the point, hence 12.3E+04.
    CheckFormats({
        {Variant(1234567.891), "#,##0.00", "1,234,567.89"},
        {Variant(123), "#,##0.00", "123.00"},
        {Variant(1234), "#,##0", "1,234"},
        {Variant(123456), "#,##0", "123,456"},
        {Variant(-1234567), "#,##0", "-1,234,567"},
        {Variant(0), "#,##0.00", "0.00"},
        {Variant(999.999), "#,##0.00", "1,000.00"},
        {Variant(1234567), "#,##0,", "1,235"},
        {Variant(1234567), "0,,", "1"},
        {Variant(0.123), "0.0%", "12.3%"},
        {Variant(0.5), "0%", "50%"},
        {Variant(-0.0005), "0.0%", "-0.1%"},
        {Variant(1234.5), "0.00E+00", "1.23E+03"},
        {Variant(-1234.5), "0.00E+00", "-1.23E+03"},
        {Variant(0.00012345), "0.00E+00", "1.23E-04"},
        {Variant(0.00012345), "0.00E-00", "1.23E-04"},
        {Variant(1234.5), "0.00E-00", "1.23E03"},
        {Variant(1234.5), "0.00e+0", "1.23e+3"},
        {Variant(9.999), "0.00E+00", "1.00E+01"},
        {Variant(0), "0.00E+00", "0.00E+00"},
        {Variant(1e100), "0.0E+0", "1.0E+100"},
        {Variant(123456), "00.0E+00", "12.3E+04"},
    });
}

TEST(VbFormatTest, LiteralsAndSections) {
    // Sections stand for positive, negative, zero and Null. The negative section receives the
    // magnitude, so it must supply its own sign or brackets. It is chosen before rounding, which
    // is why -0.001 prints (0.00). An empty section falls back to the first: -5 with "0;;" gives
    // -5, sign included. Empty gives empty text and is not treated as 0. An escaped percent sign
    // is a plain character, so 5 stays 5%.
    CheckFormats({
        {Variant(5), "\"Total: \"0", "Total: 5"},
        {Variant(5), "0\\%", "5%"},
        {Variant(5), "$#,##0.00", "$5.00"},
        {Variant(-5), "$#,##0.00", "-$5.00"},
        {Variant(5551234567.0), "(000) 000-0000", "(555) 123-4567"},
        {Variant(12), "0 \"kg\"", "12 kg"},
        {Variant(5), "0.00;(0.00)", "5.00"},
        {Variant(-5), "0.00;(0.00)", "(5.00)"},
        {Variant(-0.001), "0.00;(0.00)", "(0.00)"},
        {Variant(0), "0.00;(0.00);\\z\\e\\r\\o", "zero"},
        {Variant(0), "0;-0;\"-\"", "-"},
        {Variant(0), "0.0;-0.0;", "0.0"},
        {Variant(-5), "0;;", "-5"},
        {Variant(-5), "0;\"minus \"0", "minus 5"},
        {Variant(3), "0;(0);\"nil\";\"null\"", "3"},
        {Variant::Null(), "0;(0);\"nil\";\"null\"", "null"},
        {Variant::Null(), "0.0", ""},
        {Variant(), "0.0", ""},
        {Variant(), "", ""},
    });
}

TEST(VbFormatTest, TextValues) {
    // Text that reads as a number, including hexadecimal &H10, is formatted as one; other text
    // comes back unchanged from a digit picture. With @ the characters fill from the right and
    // missing ones become spaces, ! fills from the left, and & adds no padding. Text longer than
    // the picture is not cut off.
    CheckFormats({
        {Variant("12.5"), "0.00", "12.50"},
        {Variant(" -3 "), "0", "-3"},
        {Variant("&H10"), "0.0", "16.0"},
        {Variant("abc"), "0.00", "abc"},
        {Variant("1,5"), "0.00", "1,5"},
        {Variant("abc"), "", "abc"},
        {Variant("abc"), ">", "ABC"},
        {Variant("ABC"), "<", "abc"},
        {Variant("ab"), "@@@@", "  ab"},
        {Variant("ab"), "!@@@@", "ab  "},
        {Variant("ab"), "&&&&", "ab"},
        {Variant("abcdef"), "@@@", "abcdef"},
        {Variant("abcdef"), "!@@@", "abcdef"},
        {Variant("5551234"), "@@@-@@@@", "555-1234"},
        {Variant("abc"), ">@@@@@", "  ABC"},
        {Variant(12), "@@@@", "  12"},
    });
}

TEST(VbFormatTest, EmptyAndNamedPictures) {
    // An empty picture gives the plain text form of the value. Named pictures match regardless of
    // case, and the Yes/No family tests for nonzero, so both 5 and -1 count as true. Text that is
    // not a number passes through.
    CheckFormats({
        {Variant(1234.5), "", "1234.5"},
        {Variant(1e15), "", "1E+15"},
        {Variant(0.1f), "", "0.1"},
        {Variant(true), "", "True"},
        {Variant(int16_t{-3}), "", "-3"},
        {Variant::FromDate(36526.5), "", "2000-01-01 12:00:00"},
        {Variant(1234.5), "General Number", "1234.5"},
        {Variant("1e3"), "general number", "1000"},
        {Variant(1234.567), "Fixed", "1234.57"},
        {Variant(-0.5), "Fixed", "-0.50"},
        {Variant(1234.567), "Standard", "1,234.57"},
        {Variant(0.1234), "Percent", "12.34%"},
        {Variant(1234.5), "Scientific", "1.23E+03"},
        {Variant(0), "Yes/No", "No"},
        {Variant(5), "yes/no", "Yes"},
        {Variant(-1), "True/False", "True"},
        {Variant(0), "On/Off", "Off"},
        {Variant("x"), "Yes/No", "x"},
        {Variant(1234.567), "FIXED", "1234.57"},
    });
}

TEST(VbFormatTest, DatePictures) {
    const Variant when = Variant::FromDate(DateSerialTime(2020, 1, 5, 13, 45, 7));
    // Half past midnight and noon are the two cases where a 12-hour clock must show 12 instead of
    // 0 or switch the half of the day.
    const Variant morning = Variant::FromDate(DateSerialTime(2020, 1, 5, 0, 30, 0));
    const Variant noon = Variant::FromDate(DateSerialTime(2020, 12, 31, 12, 0, 0));
    // The letter m means minutes when it follows an hour, even across a quoted literal, and months
    // elsewhere; n means minutes. An AM/PM marker turns 13 into 1. Weeks start on Sunday and week
    // 1 contains 1 January, so Sunday 5 January 2020 opens week 2. A plain number is read as a
    // serial, so 45000 prints 2023-03-15.
    CheckFormats({
        {when, "yyyy-mm-dd", "2020-01-05"},
        {when, "dd.mm.yyyy", "05.01.2020"},
        {when, "d/m/yy", "5/1/20"},
        {when, "mm/dd/yyyy hh:mm", "01/05/2020 13:45"},
        {when, "hh:mm:ss", "13:45:07"},
        {when, "hh:nn:ss", "13:45:07"},
        {when, "h:m:s", "13:45:7"},
        {when, "HH:MM", "13:45"},
        {when, "h \"h\" m", "13 h 45"},
        {when, "m", "1"},
        {when, "mm", "01"},
        {when, "ddd", "Sun"},
        {when, "dddd", "Sunday"},
        {when, "mmm", "Jan"},
        {when, "mmmm", "January"},
        {when, "dddd, mmmm d, yyyy", "Sunday, January 5, 2020"},
        {when, "hh:mm AM/PM", "01:45 PM"},
        {when, "h:mm am/pm", "1:45 pm"},
        {when, "h A/P", "1 P"},
        {when, "h a/p", "1 p"},
        {when, "h AMPM", "1 PM"},
        {morning, "h:nn AM/PM", "12:30 AM"},
        {noon, "h:nn AM/PM", "12:00 PM"},
        {when, "yyyymmddhhnnss", "20200105134507"},
        {when, "y", "5"},
        {noon, "y", "366"},
        {when, "q", "1"},
        {noon, "q", "4"},
        {when, "w", "1"},
        {when, "ww", "2"},
        {when, "\\d\\a\\y d", "day 5"},
        {when, "\"Date:\" yyyy", "Date: 2020"},
        {when, "c", "2020-01-05 13:45:07"},
        {when, "ddddd", "2020-01-05"},
        {when, "ttttt", "13:45:07"},
        {when, "General Date", "2020-01-05 13:45:07"},
        {when, "Short Date", "2020-01-05"},
        {when, "Long Time", "13:45:07"},
        {when, "Short Time", "13:45"},
        {when, "Medium Time", "01:45 PM"},
        {Variant::FromDate(36526), "General Date", "2000-01-01"},
        {Variant(45000), "yyyy-mm-dd", "2023-03-15"},
        {Variant(0.5), "hh:nn", "12:00"},
        {Variant("2020-01-05"), "dd.mm.yyyy", "05.01.2020"},
        {Variant("2020-01-05 08:00"), "General Date", "2020-01-05 08:00:00"},
        {Variant("abc"), "yyyy", "abc"},
    });
}

TEST(VbFormatTest, NonFiniteNumbersAndBadValues) {
    // Infinity has no digits to place, so the picture is ignored and a fixed text results.
    EXPECT_EQ(Format(Variant(std::numeric_limits<double>::infinity()), "0.00"), "1.#INF");
    // The return type is deduced, so both returns must be int for the lambda to compile.
    const auto errorOf = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const VbError& e) {
            return e.Number();
        }
        return 0;
    };
    EXPECT_EQ(errorOf([] { Format(Variant(std::make_shared<Object>()), "0"); }), vbErrTypeMismatch);
    // An array is refused even with an empty picture, which asks for no number formatting at all.
    EXPECT_EQ(errorOf([] { Format(Variant::FromArray({}), ""); }), vbErrTypeMismatch);
    // The date picture makes the number a serial, and 1e300 lies far above the last valid day,
    // 2958465.
    EXPECT_EQ(errorOf([] { Format(Variant(1e300), "yyyy"); }), vbErrOverflow);
}

}  // namespace
}  // namespace platform
