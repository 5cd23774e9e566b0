#pragma once
// The commands of the observation and simulation user interfaces, which stay open between
// commands while time passes (wait; open-ui opens them): trend (start, stop, clear, the CSV
// log through the file dialog, the picture, the state) on function 40, live (the rows of the
// live list) on function 41 and simulate (a row of the simulation page with its value, or
// stop) on function 60. Each works on the current user interface when it is of its kind (also
// a page the navigation hosts), else on the one open-ui opened.

#include "commands.h"

namespace demo {

void DeclareTrend(CLI::App& app, CommandArgs& args);
bool RunTrend(Session& s, const CommandArgs& args);
void DeclareLive(CLI::App& app, CommandArgs& args);
bool RunLive(Session& s, const CommandArgs& args);
void DeclareSimulate(CLI::App& app, CommandArgs& args);
bool RunSimulate(Session& s, const CommandArgs& args);

}  // namespace demo
