/*
 * Checks the conversions between calendar parts, OLE date serials and text, where a serial counts
 * days from 1899-12-30 and its fraction is the time of day. DateSerialTime is first tested against
 * literal serials; the round trip through SplitOleDate and most expected parse results then rely
 * on it, so a fault there can show up in several tests. Failures differ by direction: a result
 * outside the years 100 to 9999 raises an invalid call, an unusable serial raises overflow, and
 * text that does not parse gives an empty optional.
 */
#include "platform/vb_date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/vb_error.h"

namespace platform {
namespace {

// Gives the number of the VbError raised by f, or 0 if it raised none, so success and failure can
// be asserted in the same way.
int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VbError& e) {
        return e.Number();
    }
    return 0;
}

TEST(VbDateTest, DateSerialTimeGivesKnownOleDates) {
    struct Case {
        int y, mo, d, h, mi, s;
        double expected;
    };
    // Below zero the whole part selects the day and the size of the fraction gives the time.
    // 1899-12-28 is day -2, so 18:00 on it is -2.75; plain addition would give -1.25, which is
    // 06:00 on the next day. Carried parts work across units: hour -6 on 2020-01-01 (43831)
    // becomes 18:00 the day before, 43830.75.
    const std::vector<Case> cases = {
        {1899, 12, 30, 0, 0, 0, 0},
        {1899, 12, 31, 0, 0, 0, 1},
        {1900, 1, 1, 0, 0, 0, 2},
        {1900, 3, 1, 0, 0, 0, 61},  // 1900 is not a leap year
        {1970, 1, 1, 0, 0, 0, 25569},
        {2000, 1, 1, 0, 0, 0, 36526},
        {2000, 1, 1, 12, 0, 0, 36526.5},
        {2000, 1, 1, 6, 0, 0, 36526.25},
        {2000, 2, 29, 0, 0, 0, 36585},
        {2100, 12, 31, 0, 0, 0, 73415},
        {1899, 12, 30, 18, 0, 0, 0.75},
        // Before day 0 the time of day moves the value away from zero.
        {1899, 12, 29, 0, 0, 0, -1},
        {1899, 12, 29, 6, 0, 0, -1.25},
        {1899, 12, 28, 18, 0, 0, -2.75},
        {100, 1, 1, 0, 0, 0, -657434},
        {9999, 12, 31, 0, 0, 0, 2958465},
        // Parts out of range carry over.
        {2020, 13, 1, 0, 0, 0, 44197},   // 2021-01-01
        {2020, 0, 1, 0, 0, 0, 43800},    // 2019-12-01
        {2020, 3, 0, 0, 0, 0, 43890},    // 2020-02-29
        {2020, 1, 32, 0, 0, 0, 43862},   // 2020-02-01
        {2020, -11, 1, 0, 0, 0, 43466},  // 2019-01-01
        {2019, 12, 31, 24, 0, 0, 43831},
        {2020, 1, 1, -6, 0, 0, 43830.75},
        {2020, 1, 1, 0, 0, 86400, 43832},
        {2020, 1, 1, 0, 90, 0, 43831.0625},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.mo) + "-" + std::to_string(c.d));
        EXPECT_DOUBLE_EQ(DateSerialTime(c.y, c.mo, c.d, c.h, c.mi, c.s), c.expected);
    }
}

TEST(VbDateTest, DateSerialTimeRaisesOutsideTheDateRange) {
    EXPECT_EQ(ErrorOf([] { DateSerialTime(99, 12, 31); }), vbErrInvalidCall);
    EXPECT_EQ(ErrorOf([] { DateSerialTime(10000, 1, 1); }), vbErrInvalidCall);
    // The range applies after carrying: each part is acceptable alone, but hour 24 moves
    // 9999-12-31 into year 10000. Year 99 is taken literally and not read as 1999.
    EXPECT_EQ(ErrorOf([] { DateSerialTime(9999, 12, 31, 24); }), vbErrInvalidCall);
    EXPECT_EQ(ErrorOf([] { DateSerialTime(100, 1, 1); }), 0);
    EXPECT_EQ(ErrorOf([] { DateSerialTime(9999, 12, 31, 23, 59, 59); }), 0);
}

TEST(VbDateTest, SplitInvertsSerialForEveryDayFrom1900To2100) {
    // Weekdays run from 1 for Sunday to 7 for Saturday.
    int expectedWeekday = 2;  // 1900-01-01 was a Monday
    for (int y = 1900; y <= 2100; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= 31; ++d) {
                const double serial = DateSerialTime(y, m, d);
                const DateParts p = SplitOleDate(serial);
                // 30 February carries over into March, so a changed month marks the end of the
                // real days. Leaving before the weekday step keeps expectedWeekday advancing once
                // per calendar day.
                if (p.Month != m) break;  // past the end of the month
                ASSERT_EQ(p.Year, y);
                ASSERT_EQ(p.Day, d);
                ASSERT_EQ(p.Weekday, expectedWeekday) << y << "-" << m << "-" << d;
                expectedWeekday = expectedWeekday % 7 + 1;
            }
        }
    }
}

TEST(VbDateTest, SplitRoundsToTheNearestSecond) {
    struct Case {
        double value;
        DateParts expected;
    };
    const double second = 1.0 / 86400;
    // Rounding can carry through all parts: 59.6 seconds becomes 00:01:00, and a millisecond
    // before midnight becomes the next day with its weekday. The last row is the exception, since
    // rounding up would leave the supported range, so it stays at 23:59:59. For -0.5 the day is
    // still 0 and the time is 12:00.
    const std::vector<Case> cases = {
        {0, {1899, 12, 30, 0, 0, 0, 7}},
        {36526.5, {2000, 1, 1, 12, 0, 0, 7}},
        {36526 + 59.4 * second, {2000, 1, 1, 0, 0, 59, 7}},
        {36526 + 59.6 * second, {2000, 1, 1, 0, 1, 0, 7}},
        {36526.99999999, {2000, 1, 2, 0, 0, 0, 1}},
        {36526 + (13 * 3600 + 45 * 60 + 7) * second, {2000, 1, 1, 13, 45, 7, 7}},
        {-1.25, {1899, 12, 29, 6, 0, 0, 6}},
        {-0.5, {1899, 12, 30, 12, 0, 0, 7}},
        {-1.99999999, {1899, 12, 30, 0, 0, 0, 7}},  // 23:59:59.999 rounds up into day 0
        {-657434, {100, 1, 1, 0, 0, 0, 6}},
        {2958465.9999999, {9999, 12, 31, 23, 59, 59, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const DateParts p = SplitOleDate(c.value);
        EXPECT_EQ(p.Year, c.expected.Year);
        EXPECT_EQ(p.Month, c.expected.Month);
        EXPECT_EQ(p.Day, c.expected.Day);
        EXPECT_EQ(p.Hour, c.expected.Hour);
        EXPECT_EQ(p.Minute, c.expected.Minute);
        EXPECT_EQ(p.Second, c.expected.Second);
        EXPECT_EQ(p.Weekday, c.expected.Weekday);
    }
}

TEST(VbDateTest, SplitRaisesOverflowOutsideTheDateRange) {
    // The first two values lie one day beyond each end of the range. NaN compares false with both
    // limits, so a check that merely looks for values too low or too high would let it through.
    for (double v : {-657435.0, 2958466.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(ErrorOf([v] { SplitOleDate(v); }), vbErrOverflow);
    }
}

TEST(VbDateTest, GeneralDateShowsOnlyThePartsThatAreSet) {
    struct Case {
        double value;
        const char* expected;
    };
    // The date is left out for day 0 and the time for midnight; when both apply, the time is
    // shown. Rounding comes first, so 0.99999999 turns into day 1 at midnight and prints just the
    // date.
    const std::vector<Case> cases = {
        {36526.5, "2000-01-01 12:00:00"},
        {36526, "2000-01-01"},
        {36526 + 1.0 / 86400, "2000-01-01 00:00:01"},
        {0, "00:00:00"},
        {0.75, "18:00:00"},
        {-0.5, "12:00:00"},
        {1, "1899-12-31"},
        {-1.25, "1899-12-29 06:00:00"},
        {0.99999999, "1899-12-31"},
        {-657434, "0100-01-01"},
        {2958465.5, "9999-12-31 12:00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatGeneralDate(c.value), c.expected);
    }
}

TEST(VbDateTest, ParseDateTextAcceptsTheFixedForms) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // The separator fixes the order: dashes mean year-month-day, slashes month first, dots day
    // first, each with a four-digit year. Out-of-range parts are rejected and not carried as in
    // DateSerialTime, so 2019-02-29 does not become 1 March. A time needs at least hours and
    // minutes, and a bare number such as 45000 is not a date.
    const std::vector<Case> cases = {
        {"2020-01-05", DateSerialTime(2020, 1, 5)},
        {"2020-1-5", DateSerialTime(2020, 1, 5)},
        {"  2020-01-05  ", DateSerialTime(2020, 1, 5)},
        {"2020-01-05 13:45:10", DateSerialTime(2020, 1, 5, 13, 45, 10)},
        {"2020-01-05   7:05", DateSerialTime(2020, 1, 5, 7, 5)},
        {"01/05/2020", DateSerialTime(2020, 1, 5)},
        {"1/5/2020 23:59:59", DateSerialTime(2020, 1, 5, 23, 59, 59)},
        {"05.01.2020", DateSerialTime(2020, 1, 5)},
        {"5.1.2020 00:00", DateSerialTime(2020, 1, 5)},
        {"1899-12-29 06:00", -1.25},
        {"13:45:10", (13 * 3600 + 45 * 60 + 10) / 86400.0},
        {"0:00", 0.0},
        {"2020-02-29", DateSerialTime(2020, 2, 29)},
        {"2019-02-29", std::nullopt},
        {"2020-13-01", std::nullopt},
        {"2020-00-01", std::nullopt},
        {"2020-04-31", std::nullopt},
        {"13/01/2020", std::nullopt},
        {"20-01-05", std::nullopt},
        {"01/05/20", std::nullopt},
        {"0099-01-01", std::nullopt},
        {"2020/01/05", std::nullopt},
        {"2020-01-05T13:45", std::nullopt},
        {"2020-01-05 24:00", std::nullopt},
        {"2020-01-05 12:60", std::nullopt},
        {"2020-01-05 12:00:60", std::nullopt},
        {"2020-01-05 12", std::nullopt},
        {"2020-01-05x", std::nullopt},
        {"12:00 PM", std::nullopt},
        {"45000", std::nullopt},
        {"", std::nullopt},
        {"Jan 5, 2020", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<double> got = ParseDateText(c.text);
        // Must be an ASSERT: with a mere EXPECT, an unexpected parse would go on to dereference
        // the empty expected value below.
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        if (got) {
            // The tolerance of 1e-9 days is about 0.09 milliseconds, which absorbs floating-point
            // noise but not a wrong second.
            EXPECT_NEAR(*got, *c.expected, 1e-9);
        }
    }
}

}  // namespace
}  // namespace platform
