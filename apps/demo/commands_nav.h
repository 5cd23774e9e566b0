#pragma once
// The terminal's commands on the navigation (function 10): the instance's tree, opening and
// closing the navigation container, selecting a node and printing its page as a form, and the
// pictures of the container and of the page. Rows of the command table in commands.cpp.

#include <memory>

namespace CLI {
class App;
}

namespace widgets {
class UserControl;
}

namespace demo {

class Session;
struct CommandArgs;

void DeclareTree(CLI::App& app, CommandArgs& args);
bool RunTree(Session& session, const CommandArgs& args);
void DeclareNav(CLI::App& app, CommandArgs& args);
bool RunNav(Session& session, const CommandArgs& args);
void DeclareNode(CLI::App& app, CommandArgs& args);
bool RunNode(Session& session, const CommandArgs& args);

// The page the open navigation hosts for its selected node; null when there is none.
std::shared_ptr<widgets::UserControl> NavigationPage(Session& session);

}  // namespace demo
