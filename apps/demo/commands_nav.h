#pragma once
// The terminal's commands on the navigation (function 10): the instance's tree, opening and
// closing the navigation container, selecting a node and printing its page as a form, and the
// pictures of the container and of the page. Rows of the command table in commands.cpp.

#include <memory>
#include <string>

namespace CLI {
class App;
}
namespace ui {
class ctlNavigContainer;
}
namespace widgets {
class UserControl;
}

namespace widgets {
class UserControl;
}

namespace demo {

class Session;
struct CommandArgs;

// The navigation container the session keeps open, opened when it is not, and with makeCurrent
// made current (Session::Focus), else one it opens joins the order of use behind those used;
// null (the error reported) when it cannot be opened.
std::shared_ptr<ui::ctlNavigContainer> OpenNavigation(Session& s, bool makeCurrent = true);
// The selected node and its page as a form.
bool PrintSelection(Session& s, const ui::ctlNavigContainer& container);

void DeclareTree(CLI::App& app, CommandArgs& args);
bool RunTree(Session& session, const CommandArgs& args);
void DeclareNav(CLI::App& app, CommandArgs& args);
bool RunNav(Session& session, const CommandArgs& args);
void DeclareNode(CLI::App& app, CommandArgs& args);
bool RunNode(Session& session, const CommandArgs& args);

// Why the tree does not let the current user open the control ctl (a ProgID) named name: its
// node (or one above it) is hidden, and the access that node needs, or that the converter does
// not offer it; "" when a node of it is shown.
std::string RefusedByTree(Session& session, const std::string& ctl, const std::string& name);

// The page the open navigation hosts for its selected node; null when there is none.
std::shared_ptr<widgets::UserControl> NavigationPage(Session& session);

}  // namespace demo
