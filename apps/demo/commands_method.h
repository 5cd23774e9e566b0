#pragma once
// The terminal session's commands for a device method (wizard): open a method by its control
// name on the open instance and keep it open, show its current step, press Back, Next or
// Cancel, queue answers for its message boxes, close it. A row of a step takes input through
// enter (commands_ui.h). step and press work on the current user interface only, when it is a
// method (also one the navigation hosts for a node); close-method closes the method used last.

#include <cstdint>
#include <string>

#include "commands.h"

namespace CLI {
class App;
}

namespace ui::methods {
class MethodTemplate;
}
namespace widgets {
class UserControl;
}

namespace demo {

class Session;

// The shown step as a form: its texts, its rows, the step bar's buttons.
void PrintStep(Session& s, const ui::methods::MethodTemplate& method);

// Why a close of the page the navigation hosts (close-ui N, close-method) is refused, the page
// named as subject says: another node or nav close closes it, and for a method at work once
// Cancel or its last step has brought it back to its start.
std::string NavigationPageCloseRefusal(const std::string& subject,
                                       const widgets::UserControl& page);

// Why another method does not open while the one the session keeps open (method, identify
// open) is open, with what makes it current and closes it; "" while none is kept open.
std::string KeptMethodRefusal(Session& s);

void DeclareMethod(CLI::App& app, CommandArgs& args);
bool RunMethod(Session& s, const CommandArgs& args);
bool RunStep(Session& s, const CommandArgs& args);
void DeclarePress(CLI::App& app, CommandArgs& args);
bool RunPress(Session& s, const CommandArgs& args);
void DeclareAnswer(CLI::App& app, CommandArgs& args);
bool RunAnswer(Session& s, const CommandArgs& args);
bool RunCloseMethod(Session& s, const CommandArgs& args);

// Closes the method the command method opened once the tree no longer shows its node and it is
// back at its start with nothing owed on the line, as the navigation closes its page, and says
// why; true when it closed it. Runs after every command.
bool FollowKeptMethod(Session& s);

}  // namespace demo
