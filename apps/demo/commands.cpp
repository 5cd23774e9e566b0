/*
 * One constexpr table of rows drives two ways of running commands. For a command line,
 * DeclareChain turns the rows into CLI11 subcommands that fill a vector, and RunChain runs that
 * vector on one session until a row fails, then leaves the exit code to EndRun. For a terminal,
 * RunShell splits each line into words and RunCommandWords parses them with a CLI11 app built from
 * the same row. Both ways meet in RunChecked, which checks the name of an output file before the
 * row's function runs. A false result ends a chain, while the terminal session only remembers it.
 */
#include "commands.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <memory>

#include "commands_doc.h"
#include "commands_ident.h"
#include "commands_method.h"
#include "commands_nav.h"
#include "commands_observe.h"
#include "commands_parameter_file.h"
#include "commands_sample.h"
#include "commands_ui.h"
#include "platform/vb_string.h"
#include "session.h"

namespace demo {

namespace {

// --- Declarations ----------------------------------------------------------------------------

void NoArguments(CLI::App&, CommandArgs&) {}

// The default goes into args.Limit before the option is added, so that capture_default_str can
// show it in the help and DeclareChain finds it when it copies the defaults. The option keeps a
// reference to args.Limit, so args has to outlive the parse.
void LimitOption(CLI::App& app, CommandArgs& args, int64_t byDefault, const char* what) {
    args.Limit = byDefault;
    app.add_option("--limit", args.Limit, fmt::format("at most this many {} (0: all)", what))
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                // For CLI11 an empty result accepts the word and any other text is the error. Only
                // digits pass: "-1" and "1.5" are refused here with their own message, "20" goes
                // on to the conversion to int64_t.
                return text.find_first_not_of("0123456789") == std::string::npos
                           ? std::string()
                           : "--limit takes a number >= 0, not '" + text + "'";
            },
            "NUMBER >= 0"))
        ->capture_default_str();
}

// The parser lets path and --filter stand together; RunShow refuses the pair. The path being
// optional, DeclareChain also guards it against command names.
void DeclareShow(CLI::App& app, CommandArgs& args) {
    app.add_option("path", args.Path, "one parameter in detail");
    app.add_option("--filter", args.Filter, "text in the path or label");
    LimitOption(app, args, 0, "parameters");
}

// Both words are required, so DeclareChain puts no command-name check on them: a value that
// happens to spell a command is still a value.
void DeclareSet(CLI::App& app, CommandArgs& args) {
    app.add_option("path", args.Path, "parameter path (as show prints it)")->required();
    app.add_option("value", args.Value, "value as show prints it; a choice by number or text")
        ->required();
}

void DeclareDownload(CLI::App& app, CommandArgs& args) {
    app.add_flag("--accept-misfit", args.AcceptMisfit,
                 "answer Yes when the order codes do not fit");
}

void DeclareFunctions(CLI::App& app, CommandArgs& args) {
    app.add_flag("--xml", args.Xml, "print the document");
}

// Unlike show, which lists everything by default, doc stops after 20 variables; --limit 0 gives
// them all.
void DeclareDoc(CLI::App& app, CommandArgs& args) {
    app.add_option("function", args.Function, "function id (as functions lists it)")->required();
    LimitOption(app, args, 20, "variables");
    app.add_flag("--xml", args.Xml, "print the document");
}

// The duration stays text here and is read by RunWait, so in a chain a malformed one is refused
// only when its turn comes, after the commands before it have run.
void DeclareWait(CLI::App& app, CommandArgs& args) {
    app.add_option("duration", args.Duration, "time that passes: 90, 90s, 250ms, 2min, 1h")
        ->required();
}

void DeclareUi(CLI::App& app, CommandArgs& args) {
    app.add_option("function", args.Function, "function id (100: the style-guide page)")
        ->required();
    app.add_option("--svg", args.SvgFile, "write the picture of the controls to this file");
}

// --- Runs ------------------------------------------------------------------------------------

bool RunNew(Session& s, const CommandArgs&) {
    return s.New();
}
bool RunOpen(Session& s, const CommandArgs&) {
    return s.Open();
}
bool RunConnect(Session& s, const CommandArgs&) {
    return s.Connect();
}
bool RunUpload(Session& s, const CommandArgs&) {
    return s.Upload();
}
// Without a path the list is shown, narrowed by the filter and the limit; with a path one
// parameter is shown in detail and the limit has no bearing.
bool RunShow(Session& s, const CommandArgs& a) {
    if (a.Path.empty()) return s.Show(a.Filter, a.Limit);
    if (!a.Filter.empty()) return s.Error("show takes a path or --filter, not both");
    return s.ShowDetail(a.Path);
}
bool RunSet(Session& s, const CommandArgs& a) {
    return s.Set(a.Path, a.Value);
}
bool RunDownload(Session& s, const CommandArgs& a) {
    return s.Download(a.AcceptMisfit);
}
bool RunSave(Session& s, const CommandArgs&) {
    return s.Save();
}
bool RunList(Session& s, const CommandArgs&) {
    return s.List();
}
bool RunFunctions(Session& s, const CommandArgs& a) {
    return s.Functions(a.Xml);
}
bool RunDoc(Session& s, const CommandArgs& a) {
    return s.Doc(a.Function, a.Limit, a.Xml);
}
bool RunUi(Session& s, const CommandArgs& a) {
    // The function's control open already is shown, not opened a second time (one monitor).
    if (const auto open = FindOpen(s, s.Interfaces().ControlOf(s.Tag(), a.Function));
        open.Control) {
        return ShowOpen(s, open, a.SvgFile);
    }
    return s.ShowUserInterface(a.Function, a.SvgFile);
}
bool RunWait(Session& s, const CommandArgs& a) {
    const int64_t ms = ParseDuration(a.Duration);
    // A negative result marks text that is no duration; 0 is let through to Wait.
    if (ms < 0) {
        return s.Error("'" + a.Duration +
                       "' is no duration (90, 90s, 250ms, 2min, 1h; at most a week)");
    }
    return s.Wait(ms);
}

// An instance that is not open is an error of its own. When Close returns false, that is passed on
// and the closing line is not printed.
bool RunClose(Session& s, const CommandArgs&) {
    if (!s.Frame().IsOpen(s.Tag())) return s.Error("the instance " + s.Tag() + " is not open");
    if (!s.Close()) return false;
    s.Out() << fmt::format("  instance {} closed (its user interfaces with it)\n", s.Tag());
    return true;
}

// One row per command, in the order help lists them; a heading of kSections begins a group.
constexpr std::array kCommands = {
    // Project and instance.
    Command{"new", "create the project (when missing) and the instance", NoArguments, RunNew},
    Command{"open", "open the project and the instance", NoArguments, RunOpen},
    Command{"close", "close the instance (open opens it again from the project)", NoArguments,
            RunClose},
    Command{"list", "list the instances of the project", NoArguments, RunList},
    Command{"save", "save the instance into the project", NoArguments, RunSave},
    Command{"connect", "connect to the simulated converter", NoArguments, RunConnect},
    Command{"upload", "upload the parameter set", NoArguments, RunUpload},
    Command{"download", "download the parameter set", DeclareDownload, RunDownload},
    Command{"wait", "let time pass on the converter's clock", DeclareWait, RunWait},
    // Parameters and documents.
    Command{"show", "show parameters (path, label, value, unit, state), or one in detail",
            DeclareShow, RunShow},
    Command{"set", "set a parameter by its path", DeclareSet, RunSet},
    Command{"functions", "show the function list", DeclareFunctions, RunFunctions},
    Command{"doc", "show the documentation document of a function", DeclareDoc, RunDoc},
    Command{"print", "print from the navigation: all, current or a function id", DeclarePrint,
            RunPrint},
    Command{"export", "write the parameter document (FDT) to FILE", DeclareParameterFile,
            RunExport},
    Command{"import",
            "hand the parameter document of FILE to the DTM; True or False and what changed",
            DeclareParameterFile, RunImport},
    // User interfaces.
    Command{"open-ui", "open a function's user interface and keep it open (it becomes current)",
            DeclareOpenUi, RunOpenUi},
    Command{"close-ui", "close a function's user interface, or the current one", DeclareCloseUi,
            RunCloseUi},
    Command{"ui", "open a function's user interface, show its controls and close it", DeclareUi,
            RunUi},
    Command{"sample", "write the picture of an own control on its own", DeclareSample, RunSample},
    // Navigation.
    Command{"tree", "show the navigation tree (captions and keys)", DeclareTree, RunTree},
    Command{"nav", "open (and keep open) or close the navigation (function 10); shows its status",
            DeclareNav, RunNav},
    Command{"node", "select a tree node by key or caption and show its page", DeclareNode, RunNode},
    // The current user interface.
    Command{"form", "show the current page as a form (rows, buttons, log) or the method's step",
            NoArguments, RunForm},
    Command{"enter", "type a value into a row of the current page or method (label or tag)",
            DeclareEnter, RunEnter},
    Command{"click",
            "click a button or command row of the current page or method (FILE: the file a "
            "save dialog gets)",
            DeclareClick, RunClick},
    Command{"read", "read the current page from the converter", NoArguments, RunRead},
    Command{"write", "write the current page to the converter", NoArguments, RunWrite},
    Command{"svg", "write the picture of the current page or control", DeclareSvg, RunSvg},
    Command{"answer", "answer the next message box: ok, cancel, yes or no", DeclareAnswer,
            RunAnswer},
    // Device methods.
    Command{"method", "open a device method by its control name and keep it open", DeclareMethod,
            RunMethod},
    Command{"step", "show the method's current step", NoArguments, RunStep},
    Command{"press", "press the step bar's back, next or cancel", DeclarePress, RunPress},
    Command{"close-method", "close the device method", NoArguments, RunCloseMethod},
    Command{"identify", "device identification (function 101): open, option N, code TEXT",
            DeclareIdentify, RunIdentify},
    // Observation and simulation.
    Command{"trend", "trend (40): start, stop, clear, show, csv FILE, svg FILE", DeclareTrend,
            RunTrend},
    Command{"live", "show the rows of the live list of measured values (41)", DeclareLive, RunLive},
    Command{"simulate", "simulate an output or process value (60): a row and its value, or stop",
            DeclareSimulate, RunSimulate},
};

// The group headings of help, each before the command that begins its group.
constexpr std::pair<const char*, const char*> kSections[] = {
    {"new", "project and instance"},
    {"show", "parameters and documents"},
    {"open-ui", "user interfaces (by function id)"},
    {"tree", "navigation"},
    {"form",
     "the current user interface: the one opened or selected last that is still open (for the "
     "navigation its node's page); open-ui, identify open, method or node makes an open one "
     "current again"},
    {"method", "device methods"},
    {"trend", "observation and simulation"},
};

// The commands whose argument names a file they write (or that answers a save or log file
// dialog), and that argument: the name is checked before the command runs, so a name of a
// file of the project writes, removes and asks nothing.
constexpr std::pair<const char*, std::string CommandArgs::*> kWrittenFiles[] = {
    {"export", &CommandArgs::Value},   {"click", &CommandArgs::Value},
    {"trend", &CommandArgs::Value},    {"ui", &CommandArgs::SvgFile},
    {"sample", &CommandArgs::SvgFile}, {"nav", &CommandArgs::SvgFile},
    {"node", &CommandArgs::SvgFile},   {"svg", &CommandArgs::SvgFile},
};

// Runs the command once the file it writes passed the check.
bool RunChecked(Session& s, const Command& command, const CommandArgs& args) {
    // The pointer to member picks the field that holds the name: for "ui --svg a.svg" the row "ui"
    // leads to args.SvgFile, and "a.svg" is checked. An empty name skips the check, since the file
    // is optional for some commands. The string_view makes the comparison go by content; two const
    // char* would compare addresses. A new command that writes a file needs its row in
    // kWrittenFiles, or its name goes unchecked.
    for (const auto& [name, file] : kWrittenFiles) {
        if (std::string_view(name) == command.Name && !(args.*file).empty() &&
            !s.CheckWrittenFile(args.*file)) {
            return false;
        }
    }
    // The result is kept rather than returned at once, because FindCurrent has to run after a
    // failed command too.
    const bool ok = command.Run(s, args);
    // The method the command left current is noted before the session may close it: should it
    // close on its own later, the commands on the current user interface name it.
    FindCurrent(s);
    return ok;
}

void PrintHelp(Session& s) {
    s.Out() << "commands (\"COMMAND --help\" shows its arguments):\n";
    for (const Command& c : kCommands) {
        // A heading is tied to its group by the name of the group's first command. When that row
        // is renamed or another is put before it, kSections must follow, or the heading disappears
        // or lands in the middle of the group.
        for (const auto& [first, heading] : kSections) {
            if (std::string_view(first) == c.Name) s.Out() << fmt::format(" {}\n", heading);
        }
        // The column is 13 wide, one more than the longest name, "close-method".
        s.Out() << fmt::format("  {:<13} {}\n", c.Name, c.Help);
    }
    // These two are not rows of the table: RunShell handles them itself before any lookup, so they
    // are listed by hand.
    s.Out() << fmt::format(" {}\n", "session");
    s.Out() << fmt::format("  {:<13} {}\n", "help", "this list");
    s.Out() << fmt::format("  {:<13} {}\n", "quit", "end the session (also: end of input)");
}

}  // namespace

// The span points at the constexpr table, which lives as long as the program; the row pointers
// kept in a chain rely on that.
std::span<const Command> Commands() {
    return kCommands;
}

// The name must match exactly, case included; null means that no row has it. The pointer leads
// into the table and is not owned by the caller.
const Command* FindCommand(std::string_view name) {
    const auto it = std::find_if(kCommands.begin(), kCommands.end(),
                                 [&](const Command& c) { return name == c.Name; });
    return it == kCommands.end() ? nullptr : &*it;
}

// One pass with two pieces of state: the open quote, if any, and whether a word has begun. The
// line set "a b"c '' # x gives the three words set, a bc and an empty one: a quote may begin or
// end inside a word, and the comment ends the scan. A backslash is an ordinary character, so there
// are no escapes.
std::optional<std::vector<std::string>> SplitCommandLine(const std::string& line,
                                                         std::string& error) {
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word.empty(), because a pair of quotes with nothing between them is a word
    // too, and the only way to pass an empty value.
    bool inWord = false;
    char quote = 0;
    for (const char c : line) {
        // Inside quotes only the same quote character ends the group; blanks, "#" and the other
        // kind of quote are plain text, so "it's" in double quotes stays whole.
        if (quote != 0) {
            if (c == quote) {
                quote = 0;
            } else {
                word += c;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            // The exchange hands the word over and leaves an empty one for the next. Runs of
            // blanks add nothing, as no word has begun.
            if (inWord) words.push_back(std::exchange(word, {}));
            inWord = false;
        } else if (c == '#' && !inWord) {
            // Only a "#" at the start of a word gets here; in "a#1" it falls to the last branch
            // and belongs to the word.
            break;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The line ended inside a quote, so the whole line is refused and the words found so far are
    // dropped.
    if (quote != 0) {
        error = std::string("unclosed quote ") + quote;
        return std::nullopt;
    }
    // The last word has no blank after it to push it.
    if (inWord) words.push_back(word);
    return words;
}

// The callbacks set here keep a reference to chain, so chain must outlive every parse of app.
// Nothing runs during the parse; it only collects rows and arguments for RunChain.
void DeclareChain(CLI::App& app, std::vector<ChainedCommand>& chain) {
    for (const Command& command : Commands()) {
        CLI::App* sub = app.add_subcommand(command.Name, command.Help);
        // The options write here; each time the command's words are parsed they are taken
        // into the chain and the defaults put back for the command's next appearance.
        auto args = std::make_shared<CommandArgs>();
        // The options are bound to the fields of *args by address. The shared pointer captured by
        // the callback below keeps that object alive after this loop has moved on.
        command.Declare(*sub, *args);
        // The copy is taken after Declare, which may itself set defaults: doc puts 20 into Limit,
        // and a copy taken earlier would put back 0, so a second doc would print all variables.
        const CommandArgs defaults = *args;
        // A command given again is parsed afresh (CLI11 would otherwise take it as the first
        // one's continuation, or drop it).
        sub->immediate_callback();
        // A command's name is never the word of an optional argument: "show set a 1" is show
        // and set whether set was given before or not (the name of a command given before
        // would otherwise be taken as show's path).
        sub->validate_positionals();
        // Only optional positionals get the check. A lone command run by RunCommandWords has no
        // such check, as no other command can follow on its line.
        for (CLI::Option* option : sub->get_options()) {
            if (option->get_positional() && !option->get_required()) {
                option->check(CLI::Validator(
                    [](std::string& word) {
                        return FindCommand(word) ? "a command" : std::string();
                    },
                    "", "not a command"));
            }
        }
        // For "doc 101 --xml doc 102" this is called twice: the first entry gets Function 101 and
        // Xml true, then the defaults return, so the second gets 102 with Xml false and Limit 20.
        sub->parse_complete_callback([&chain, &command, args, defaults] {
            chain.push_back({&command, *args});
            *args = defaults;
        });
    }
}

int RunChain(const SessionOptions& options, const std::vector<ChainedCommand>& chain,
             std::ostream& out, std::ostream& err, std::istream& in, bool interactive) {
    // One command with --xml moves the output of the whole run to err, also that of the commands
    // before it, because the session gets its streams once, when it is built.
    const bool document =
        std::any_of(chain.begin(), chain.end(), [](const ChainedCommand& c) { return c.Args.Xml; });
    Session session(options, document ? err : out, err, in, document ? &out : nullptr);
    session.Host().Interactive = interactive;
    bool ok = true;
    // The first failure skips the remaining commands but not the end of the run: EndRun still
    // closes the instance. An empty chain counts as succeeded.
    for (const ChainedCommand& c : chain) {
        if (!RunChecked(session, *c.Row, c.Args)) {
            ok = false;
            break;
        }
    }
    return EndRun(session, ok);
}

// The order matters: work at hand is ended first, then the instance is closed, and what is left to
// tell is reported last, so that it stands at the end of the output.
int EndRun(Session& session, bool ok) {
    // A method at work ends as its Cancel does (on its last step as Finish does) before the
    // close, what that owes the converter answered.
    session.EndWork();
    const bool closed = session.Close();
    int code = closed && ok ? 0 : 1;
    // Close can fail with the instance no longer open; only one that is still open is let go here.
    if (!closed && session.Frame().IsOpen(session.Tag())) {
        // The program ends all the same; the line tells what became of the instance.
        session.EndWithInstanceOpen();
        code = 1;
    }
    // The last lines name what the converter may hold that nobody chose.
    if (!session.ReportEndedWork()) code = 1;
    // The report is made whatever the code already is, and it can only turn 0 into 1: a run whose
    // commands and close all succeeded still returns 1 when ReportEndedWork returns false.
    return code;
}

// Arguments and parser are made anew for each call, so nothing carries over from an earlier line
// and no defaults need putting back as in DeclareChain. No words at all count as success.
bool RunCommandWords(Session& session, const std::vector<std::string>& words) {
    if (words.empty()) return true;
    const Command* command = FindCommand(words.front());
    if (!command) {
        return session.Error("unknown command '" + words.front() + "' (help lists the commands)");
    }
    CommandArgs args;
    CLI::App app{command->Help, command->Name};
    command->Declare(app, args);
    // CLI11 takes the words in reverse order.
    std::vector<std::string> rest(words.rbegin(), words.rend() - 1);
    // The command's own name is left out of rest: "set a 1" is parsed as {"1", "a"}. CallForHelp
    // is caught first because it derives from ParseError and would otherwise be reported as an
    // error.
    try {
        app.parse(rest);
    } catch (const CLI::CallForHelp& e) {
        // Prints the command's help; asking for it counts as success, and the command does not
        // run.
        app.exit(e, session.Out(), session.Err());
        return true;
    } catch (const CLI::ParseError& e) {
        session.Err() << "error: " << command->Name << ": " << e.what() << "\n";
        return false;
    }
    const bool ok = RunChecked(session, *command, args);
    // After every parsed command, failed ones included, a kept method that the navigation tree has
    // dropped is closed. Its result does not change that of the command.
    FollowKeptMethod(session);
    return ok;
}

bool RunShell(Session& session, std::istream& in, bool prompt) {
    bool ok = true;
    std::string line;
    for (;;) {
        // Flushed because getline waits for input next, and the prompt has no line end that might
        // push it out.
        if (prompt) session.Out() << "dtm> " << std::flush;
        if (!std::getline(in, line)) break;
        std::string error;
        const auto words = SplitCommandLine(line, error);
        // A line that cannot be split counts as a failure for the final result, but the session
        // reads on.
        if (!words) {
            ok = session.Error(error);
            continue;
        }
        if (words->empty()) continue;
        const std::string& name = words->front();
        // Only the first word is looked at, after splitting, so quotes and comments are already
        // gone; "exit" does the same as "quit".
        if (name == "quit" || name == "exit") break;
        if (name == "help") {
            PrintHelp(session);
            continue;
        }
        // Without a prompt the input is not visible in the output, so each command line is echoed
        // before its results.
        if (!prompt) session.Out() << "> " << platform::Trim(line) << "\n";
        // The call stands left of the && on purpose: the other way round, one failure would keep
        // every later command from running.
        ok = RunCommandWords(session, *words) && ok;
        // Both streams are flushed after each command, so that results and errors do not wait in a
        // buffer while the next line is read.
        session.Out() << std::flush;
        session.Err() << std::flush;
    }
    // Ends the line on which the last prompt stands, so that later output begins on a fresh one.
    if (prompt) session.Out() << "\n";
    return ok;
}

}  // namespace demo
