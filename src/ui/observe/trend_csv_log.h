#pragma once
// The CSV log file of the trend recorder: a header line, an empty line, then one line per
// sample ("hh:mm:ss", value and unit of curve 0, value and unit of curve 1), fields separated
// by a TAB, every line ended by CR LF, text in the system's code page (Windows-1252; a
// character it lacks is written "?"). The file is opened and closed for every write, so
// another program may read it while a run goes on.
//
// The log writes only to a regular file: a path that names a symbolic link, a folder, a
// device or anything else that is no regular file is refused, before anything is emptied.
// A missing file is created (the folder must exist).

#include <string>

namespace ui::observe {

// Line 1 of the file, without its line end.
inline constexpr const char* kTrendCsvHeader = "Time\tMeasured_Value_1\t\tMeasured_Value_2";

struct TrendCsvLine {
    std::string Time;  // "hh:mm:ss"
    std::string Value0, Unit0, Value1, Unit1;
};

// Creates the file or empties it, then writes the header line and the empty line. False
// with the reason in error when the path is refused or a step fails.
bool WriteTrendCsvHeader(const std::string& path, std::string& error);
// Appends one sample line (creating the file when it is missing).
bool AppendTrendCsvLine(const std::string& path, const TrendCsvLine& line, std::string& error);

}  // namespace ui::observe
