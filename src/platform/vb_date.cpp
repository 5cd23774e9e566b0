/*
 * Converts between calendar parts, date text and doubles that count days from 1899-12-30.
 * DateSerialTime builds a value through DaysFromCivil, and SplitOleDate goes back through
 * CivilFromDays. FormatGeneralDate prints the parts SplitOleDate returns, while ParseDateText
 * reads text with a Scanner and hands a full date to DateSerialTime. Days are signed integers
 * inside and the normalised time is non-negative seconds, so the sign rule for early dates matters
 * just where a double is made or taken apart.
 */
#include "platform/vb_date.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/vb_error.h"

namespace platform {
namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Days from 1970-01-01 (the civil-day epoch below) to 1899-12-30 (OLE day 0), negated.
constexpr int64_t kOleEpochOffset = 25569;
constexpr int64_t kMinOleDay = -657434;  // 0100-01-01
constexpr int64_t kMaxOleDay = 2958465;  // 9999-12-31

// Rounds toward negative infinity where C++ division truncates: -1 / 12 is 0, but FloorDiv(-1, 12)
// is -1 and FloorMod(-1, 12) is 11. The carries below need this for negative months, seconds and
// days.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int64_t FloorMod(int64_t a, int64_t b) {
    return a - FloorDiv(a, b) * b;
}

// Days since 1970-01-01 of a proleptic Gregorian date (month 1..12).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last. That lets one formula give the month starts.
    y -= m <= 2;
    // An era is 400 years or 146097 days. For 1970-01-01 era is 4 and doe is 135080, which adds up
    // to the 719468 subtracted at the end.
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A cursor over date text.
struct Scanner {
    std::string_view s;
    size_t i = 0;

    bool AtEnd() const { return i == s.size(); }
    bool Peek(char c) const { return i < s.size() && s[i] == c; }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++i;
        return true;
    }
    // Reads minDigits..maxDigits decimal digits; digits is how many were read.
    bool Number(int& value, int minDigits, int maxDigits, int* digits = nullptr) {
        int n = 0;
        value = 0;
        while (i < s.size() && n < maxDigits && s[i] >= '0' && s[i] <= '9') {
            value = value * 10 + (s[i] - '0');
            ++i;
            ++n;
        }
        if (digits != nullptr) *digits = n;
        // A longer run of digits than allowed is not a date part.
        if (i < s.size() && s[i] >= '0' && s[i] <= '9') return false;
        return n >= minDigits;
    }
};

// The width of the first number and the separator after it choose the form. The month is checked
// before DaysInMonth uses it as an index, and the year limit of 100 matches the earliest valid
// date.
bool ParseDatePart(Scanner& sc, int& y, int& m, int& d) {
    int first = 0, digits = 0;
    if (!sc.Number(first, 1, 4, &digits)) return false;
    if (digits == 4 && sc.Take('-')) {
        y = first;
        if (!sc.Number(m, 1, 2) || !sc.Take('-') || !sc.Number(d, 1, 2)) return false;
    } else if (digits <= 2 && sc.Take('/')) {
        m = first;
        if (!sc.Number(d, 1, 2) || !sc.Take('/') || !sc.Number(y, 4, 4)) return false;
    } else if (digits <= 2 && sc.Take('.')) {
        d = first;
        if (!sc.Number(m, 1, 2) || !sc.Take('.') || !sc.Number(y, 4, 4)) return false;
    } else {
        return false;
    }
    return y >= 100 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

bool ParseTimePart(Scanner& sc, int& h, int& mi, int& s) {
    s = 0;
    if (!sc.Number(h, 1, 2) || !sc.Take(':') || !sc.Number(mi, 1, 2)) return false;
    if (sc.Take(':') && !sc.Number(s, 1, 2)) return false;
    return h <= 23 && mi <= 59 && s <= 59;
}

}  // namespace

double DateSerialTime(int y, int mo, int d, int h, int mi, int s) {
    // Months form one running number with January as 0, so a month outside 1..12 moves the year:
    // 2024 with month 0 gives 24287, which splits into 2023 and December.
    const int64_t months = static_cast<int64_t>(y) * 12 + (static_cast<int64_t>(mo) - 1);
    int64_t days = DaysFromCivil(FloorDiv(months, 12), FloorMod(months, 12) + 1, 1) +
                   (static_cast<int64_t>(d) - 1) + kOleEpochOffset;
    // Hour -1 is -3600 seconds, which becomes one day back and 82800 seconds, or 23:00. The range
    // check has to follow this carry.
    int64_t secs = static_cast<int64_t>(h) * 3600 + static_cast<int64_t>(mi) * 60 + s;
    days += FloorDiv(secs, kSecondsPerDay);
    secs = FloorMod(secs, kSecondsPerDay);
    if (days < kMinOleDay || days > kMaxOleDay) RaiseError(vbErrInvalidCall);
    const double time = static_cast<double>(secs) / kSecondsPerDay;
    // Before day 0 the time still counts forward, so it moves the value away from zero.
    return days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
}

DateParts SplitOleDate(double oleDate) {
    // The negated form also rejects NaN, for which both comparisons are false. The lower limit is
    // a day below kMinOleDate because times on the first day run from -657434 towards -657435.
    if (!(oleDate > kMinOleDate - 1.0 && oleDate < kMaxOleDay + 1.0)) RaiseError(vbErrOverflow);
    const double datePart = std::trunc(oleDate);
    int64_t days = static_cast<int64_t>(datePart);
    // The distance from the truncated day is the time for either sign: -1.25 gives day -1 and
    // 21600 seconds. Rounding can reach 86400, which must then carry into the next day.
    int64_t secs = std::llround(std::fabs(oleDate - datePart) * kSecondsPerDay);
    if (secs >= kSecondsPerDay) {
        secs -= kSecondsPerDay;
        ++days;
    }
    if (days > kMaxOleDay) {  // 9999-12-31 23:59:59.5 and later stay on the last second
        days = kMaxOleDay;
        secs = kSecondsPerDay - 1;
    }
    DateParts p{};
    CivilFromDays(days - kOleEpochOffset, p.Year, p.Month, p.Day);
    p.Hour = static_cast<int>(secs / 3600);
    p.Minute = static_cast<int>(secs / 60 % 60);
    p.Second = static_cast<int>(secs % 60);
    // OLE day 0 (1899-12-30) was a Saturday.
    p.Weekday = static_cast<int>(FloorMod(days + 6, 7)) + 1;
    return p;
}

std::string FormatGeneralDate(double oleDate) {
    const DateParts p = SplitOleDate(oleDate);
    char date[16];
    char time[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", p.Year, p.Month, p.Day);
    std::snprintf(time, sizeof time, "%02d:%02d:%02d", p.Hour, p.Minute, p.Second);
    // Day 0 is tested before midnight, so the value 0 shows as 00:00:00 and not as a date.
    if (p.Year == 1899 && p.Month == 12 && p.Day == 30) return time;
    if (p.Hour == 0 && p.Minute == 0 && p.Second == 0) return date;
    return std::string(date) + ' ' + time;
}

std::optional<double> ParseDateText(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    Scanner sc{text};
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    if (ParseDatePart(sc, y, m, d)) {
        if (!sc.AtEnd()) {
            if (!IsBlank(sc.s[sc.i])) return std::nullopt;
            while (!sc.AtEnd() && IsBlank(sc.s[sc.i])) ++sc.i;
            if (!ParseTimePart(sc, h, mi, s)) return std::nullopt;
        }
        if (!sc.AtEnd()) return std::nullopt;
        return DateSerialTime(y, m, d, h, mi, s);
    }
    // The failed date attempt may have moved the cursor: for 12:30 it has already read the 12.
    sc.i = 0;
    if (!ParseTimePart(sc, h, mi, s) || !sc.AtEnd()) return std::nullopt;
    return static_cast<double>(h * 3600 + mi * 60 + s) / kSecondsPerDay;
}

}  // namespace platform
