#pragma once
// Dates of the original run time: an OLE date is a double counting days since 1899-12-30,
// the fraction being the time of day. Before 1899-12-30 the value is negative and the
// fraction still counts forward from midnight: -1.25 is 1899-12-29 06:00. The locale is
// fixed: dates read and show as yyyy-mm-dd, times as 24-hour hh:mm:ss.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The range of valid dates: 0100-01-01 00:00:00 to 9999-12-31 23:59:59.
inline constexpr double kMinOleDate = -657434.0;
inline constexpr double kMaxOleDate = 2958465.0 + 86399.0 / 86400.0;

// The OLE date of a calendar date and time. Out-of-range parts carry over as DateSerial
// does (month 13 is January of the next year, day 0 the last day of the previous month,
// hour 24 the next day). Years are taken as given (no two-digit year window). A result
// outside 0100-01-01 .. 9999-12-31 raises error 5.
double DateSerialTime(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);

struct DateParts {
    int Year, Month, Day, Hour, Minute, Second;
    int Weekday;  // 1 = Sunday .. 7 = Saturday
};

// Calendar parts of an OLE date, rounded to the nearest second. A value outside the valid
// date range (or not finite) raises error 6.
DateParts SplitOleDate(double oleDate);

// The general date: "yyyy-mm-dd hh:mm:ss"; the date alone at exact midnight, the time alone
// when the date part is 1899-12-30 (0 <= value < 1).
std::string FormatGeneralDate(double oleDate);

// Reads date text in the forms "yyyy-mm-dd", "mm/dd/yyyy" and "dd.mm.yyyy" (month and day
// of one or two digits, four-digit year), each optionally followed by blanks and a time
// "hh:mm" or "hh:mm:ss", or a time alone; blanks around are allowed. nullopt for anything
// else, impossible dates included.
std::optional<double> ParseDateText(std::string_view text);

}  // namespace platform
