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
//
// A run's header puts a new file in place of the old one (the old name is removed first, so a
// file the name was a hard link of keeps its content), and the run's lines go only into that
// file: a name that no longer names it (replaced or linked anew meanwhile) is refused. So a log
// written in place never writes into a file it did not make.

#include <sys/types.h>

#include <string>

namespace ui::observe {

// Line 1 of the file, without its line end.
inline constexpr const char* kTrendCsvHeader = "Time\tMeasured_Value_1\t\tMeasured_Value_2";

struct TrendCsvLine {
    std::string Time;  // "hh:mm:ss"
    std::string Value0, Unit0, Value1, Unit1;
};

// The log file of one run.
class TrendCsvLog {
  public:
    // Makes the file anew at path and writes the header line and the empty line. False with
    // the reason in error when the path is refused or a step fails.
    bool Start(const std::string& path, std::string& error);
    // Appends one sample line to the file Start made (making it again when it is missing).
    bool Append(const TrendCsvLine& line, std::string& error);

  private:
    std::string m_Path;
    bool m_Made = false;  // m_Device and m_Inode name the file Start made
    dev_t m_Device = 0;
    ino_t m_Inode = 0;
};

}  // namespace ui::observe
