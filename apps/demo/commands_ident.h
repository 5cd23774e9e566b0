#pragma once
// The terminal session's commands for the device identification (function 101): open the
// wizard as the frame opens it for the function and keep it as the open method (step, press,
// enter, answer and close-method then work on it), choose one of its three options, type the
// order code of option 2.

#include "commands.h"

namespace CLI {
class App;
}

namespace demo {

class Session;

void DeclareIdentify(CLI::App& app, CommandArgs& args);
bool RunIdentify(Session& s, const CommandArgs& args);

}  // namespace demo
