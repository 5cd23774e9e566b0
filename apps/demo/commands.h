#pragma once
// The commands of the program as one table. The same rows serve the commands chained on the
// command line and the lines of the terminal session (shell). A command is one row: its name,
// its help, the options and arguments it declares (CLI11) and the function that runs it on a
// session. Adding a command is adding a row and its function.

#include <cstdint>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
}

namespace demo {

class Session;
struct SessionOptions;

// What the command words may carry; each command declares the fields it takes.
struct CommandArgs {
    std::string Path;
    std::string Value;
    std::string Filter;
    int64_t Limit = 0;
    bool AcceptMisfit = false;
    int32_t Function = 0;
    bool Xml = false;
    std::string Duration;
    std::string SvgFile;
};

struct Command {
    const char* Name;
    const char* Help;
    void (*Declare)(CLI::App& app, CommandArgs& args);
    bool (*Run)(Session& session, const CommandArgs& args);
};

std::span<const Command> Commands();
const Command* FindCommand(std::string_view name);

// Splits a command line into words: blanks separate words, double or single quotes group
// (the quotes are dropped), a "#" that begins a word begins a comment. nullopt (with the
// reason in error) for an unclosed quote.
std::optional<std::vector<std::string>> SplitCommandLine(const std::string& line,
                                                         std::string& error);

// One command of a command line and the arguments given to it there.
struct ChainedCommand {
    const Command* Row;  // the command's row of the table
    CommandArgs Args;
};

// Declares every command of the table as a subcommand of app, for a command line that chains
// commands. Each time app's parse meets a command, also one given before, the arguments given
// to it there are added to chain: chain holds every command given, in the order given.
void DeclareChain(CLI::App& app, std::vector<ChainedCommand>& chain);

// A run of chained commands: a session on out and err runs them in the order given, up to the
// first that fails, then the run ends (EndRun); returns the program's exit code. When a command
// of the chain prints a document as XML (--xml), out holds that document alone: the session's
// other output (results, message boxes) goes to err.
int RunChain(const SessionOptions& options, const std::vector<ChainedCommand>& chain,
             std::ostream& out, std::ostream& err, std::istream& in, bool interactive);

// The end of a run whose commands succeeded (ok) or not: a device method at work ends as its
// Cancel does (on its last step as Finish does), what that owes the converter answered, then
// the instance is closed (saved when its data set needs it); one that stays open is let go all
// the same and the outcome reported as an error, and the last error lines name the methods
// that ended as Cancel does and what the converter may hold that nobody chose. The exit code:
// 0 when ok, the instance was closed and no method ended as its Cancel does, else 1.
int EndRun(Session& session, bool ok);

// Runs one command given as words (its name first): parses them with the command's
// declarations and runs it. Parse errors and refusals go to the session's error stream.
bool RunCommandWords(Session& session, const std::vector<std::string>& words);

// The terminal session: runs the command of every line of in until its end or "quit"; "help"
// lists the commands. A refused command reports its error and the session goes on. With
// prompt, a prompt is shown before each line (a person types). True when every command
// succeeded.
bool RunShell(Session& session, std::istream& in, bool prompt);

}  // namespace demo
