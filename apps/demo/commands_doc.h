#pragma once
// The terminal's print command: a print item of the navigation's print drop-down ("all",
// "current" or a printable function) becomes the DTM's print request, which the reference
// frame answers by printing the documentation of that function call; the command shows what
// was printed as doc shows a documentation document. Row of the command table in
// commands.cpp.

namespace CLI {
class App;
}

namespace demo {

class Session;
struct CommandArgs;

void DeclarePrint(CLI::App& app, CommandArgs& args);
bool RunPrint(Session& session, const CommandArgs& args);

}  // namespace demo
