#pragma once
// The terminal session's commands for a device method (wizard): open a method by its control
// name on the open instance and keep it open, show its current step, press Back, Next or
// Cancel, enter a value into a row, queue answers for its message boxes, close it.

#include <cstdint>

#include "commands.h"

namespace CLI {
class App;
}

namespace demo {

class Session;

void DeclareMethod(CLI::App& app, CommandArgs& args);
bool RunMethod(Session& s, const CommandArgs& args);
bool RunStep(Session& s, const CommandArgs& args);
void DeclarePress(CLI::App& app, CommandArgs& args);
bool RunPress(Session& s, const CommandArgs& args);
void DeclareEnter(CLI::App& app, CommandArgs& args);
bool RunEnter(Session& s, const CommandArgs& args);
void DeclareAnswer(CLI::App& app, CommandArgs& args);
bool RunAnswer(Session& s, const CommandArgs& args);
bool RunCloseMethod(Session& s, const CommandArgs& args);

// open-ui and close-ui of a function whose user interface is a device method (50, the
// diagnosis): the method opened by the frame becomes the session's open method, so step,
// press, enter and answer drive it.
bool OpenMethodOfFunction(Session& s, int32_t function);
bool CloseMethodOfFunction(Session& s, int32_t function);

}  // namespace demo
