#pragma once
// The commands of the observation and simulation user interfaces, which stay open between
// commands while time passes (wait): open-ui and close-ui for functions 40 (trend), 41 (live
// list) and 60 (simulation), trend (start, stop, clear, the CSV log through the file dialog,
// the picture, the state), live (the rows of the live list) and simulate (a row of the
// simulation page with its value, or stop).

#include "commands.h"

namespace demo {

void DeclareOpenUi(CLI::App& app, CommandArgs& args);
bool RunOpenUi(Session& s, const CommandArgs& args);
bool RunCloseUi(Session& s, const CommandArgs& args);
void DeclareTrend(CLI::App& app, CommandArgs& args);
bool RunTrend(Session& s, const CommandArgs& args);
void DeclareLive(CLI::App& app, CommandArgs& args);
bool RunLive(Session& s, const CommandArgs& args);
void DeclareSimulate(CLI::App& app, CommandArgs& args);
bool RunSimulate(Session& s, const CommandArgs& args);

}  // namespace demo
