#pragma once
// The commands that take the instance's parameter document out of the frame and bring one in:
// export writes the DTM's FDT parameter document to a file, import hands a file's document to
// the DTM and reports its answer, the elements whose values it changed and, when it answered
// False, the document's variables the instance's document reads otherwise afterwards.

namespace CLI {
class App;
}

namespace demo {

class Session;
struct CommandArgs;

void DeclareParameterFile(CLI::App& app, CommandArgs& args);
bool RunExport(Session& s, const CommandArgs& args);
bool RunImport(Session& s, const CommandArgs& args);

}  // namespace demo
