// The command-line program on the reference frame: the main job of a plant engineer with the
// TQZ410 DTM. It creates or opens a project, connects the instance to the simulated converter,
// uploads, shows and sets parameters, downloads (with the order-code check and its question),
// saves, shows the function list and documentation documents, shows the navigation tree and a
// page as a form, records a short trend of two measured values with its CSV log, trims current
// output A step by step and runs the zero-point calibration from the tree.
//
// Without a command (or with --script) it runs a short scripted session of that job in a
// temporary folder of its own. Commands may be chained and run in the order given:
//   dtm_demo --project DIR new upload show --filter "terminal A" set PATH 250 download save
// or typed one per line in a terminal session (shell), or read from a file (shell FILE).
// Each run starts a fresh simulated converter; the project keeps the data set between runs.
#include <fmt/core.h>
#include <fmt/ranges.h>
#include <stdlib.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "framework/ctl_parameter.h"
#include "platform/variant.h"
#include "rules/service_access.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRangePath =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";

void Heading(int step, const std::string& text) {
    fmt::print("\n{}. {}\n", step, text);
}

// A new folder of the scripted session's own below the temporary folder; removed at the end,
// so nothing of another run or another program is touched.
class OwnFolder {
  public:
    OwnFolder() {
        std::string pattern = (fs::temp_directory_path() / "tqz410-demo-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) m_Path = pattern;
    }
    ~OwnFolder() {
        std::error_code ec;
        if (!m_Path.empty()) fs::remove_all(m_Path, ec);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    const fs::path& Path() const { return m_Path; }

  private:
    fs::path m_Path;
};

// The trend of function 40 for 20 seconds of the converter's clock, logged to a CSV file in
// the project folder, which is printed, and its picture beside it.
bool RecordTrend(demo::Session& s, const fs::path& folder) {
    const std::string csv = (folder / "trend.csv").string();
    const std::string svg = (folder / "trend.svg").string();
    const std::vector<std::vector<std::string>> steps = {
        {"open-ui", "40"}, {"trend", "csv", csv}, {"trend", "start"}, {"wait", "20s"},
        {"trend", "stop"}, {"trend", "svg", svg}, {"close-ui", "40"},
    };
    bool ok = true;
    for (const auto& words : steps) {
        ok = demo::RunCommandWords(s, words) && ok;
        std::cout << std::flush;
    }
    std::ifstream in(csv, std::ios::binary);
    std::string line;
    int shown = 0;
    while (std::getline(in, line) && shown < 8) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        for (char& c : line) {
            if (c == '\t') c = ' ';
        }
        fmt::print("  | {}\n", line);
        ++shown;
    }
    return ok && shown > 0;
}

// Sets a parameter after saying what is tried (a password's value masked), so that an error
// line follows the attempt it belongs to.
bool TrySet(demo::Session& s, const std::string& path, const std::string& value) {
    const auto row = s.Frame().Parameter(s.Tag(), path);
    const std::string name = row && !row->Label.empty() ? row->Label : path;
    const std::string unit = row && !row->Unit.empty() ? " " + row->Unit : "";
    const bool secret = row && row->Secret;
    fmt::print("  try {} = {}\n", name, secret ? framework::kMaskedValue : value + unit);
    std::cout << std::flush;
    const bool ok = s.Set(path, value);
    std::cout << std::flush;
    std::cerr << std::flush;
    return ok;
}

// Runs commands as if typed in the terminal session, each echoed first; false when one failed.
bool RunTyped(demo::Session& s, const std::vector<std::vector<std::string>>& commands) {
    bool ok = true;
    for (const auto& words : commands) {
        fmt::print("> {}\n", fmt::join(words, " "));
        std::cout << std::flush;
        ok = demo::RunCommandWords(s, words) && ok;
        std::cerr << std::flush;
    }
    return ok;
}

int RunScript(demo::SessionOptions options) {
    std::optional<OwnFolder> own;
    if (options.Project.empty()) {
        own.emplace();
        if (own->Path().empty()) {
            std::cerr << "error: cannot create a temporary folder\n";
            return 1;
        }
        options.Project = (own->Path() / "project").string();
    }
    options.Answers.clear();
    demo::Session s(options, std::cout, std::cerr, std::cin);
    s.Host().Interactive = false;

    fmt::print("TQZ410 DTM: a session of the reference frame with the simulated converter\n");
    fmt::print("project folder: {}\n", options.Project);
    const std::vector<std::string> shown = {
        "TC_C_Number_Detected/C_NUMBER_DETECTED",
        "p42096_32_hardware_a/p42096_32_hardware_a",
        "s42410_32_messbereich_a_massedurchfluss/p42210_32_einheitxmassendurchfluss",
        "s42410_32_messbereich_a_massedurchfluss/p42209_32_0xxwert_massendurchfluss_a",
        kRangePath,
    };

    Heading(1, "New project with one instance of the DTM");
    if (!s.New()) return 1;

    Heading(2, "Connect the instance to the simulated converter");
    if (!s.Connect()) return 1;
    auto& device = s.Converter()->Device;
    device.SetValue({42410, 33}, 9, platform::Variant(180.0f));
    fmt::print("  (the converter's 100 % value of terminal A is preset to 180)\n");

    Heading(3, "Upload the parameter set from the converter");
    if (!s.Upload()) return 1;
    s.ShowPaths(shown);

    // From here on a failed step is reported and the session goes on.
    bool ok = true;
    Heading(4, "Set a parameter; a value out of range is refused");
    ok = TrySet(s, kRangePath, "250") && ok;
    if (TrySet(s, "p43160_32_passwort_quick_setup/p43160_32_passwort_quick_setup", "12345")) {
        ok = false;
    }

    Heading(5, "Download, after the converter was exchanged for one with other I/O hardware");
    std::string code = device.OrderCode();
    if (code.size() == 10) code[7] = code[7] == '4' ? '1' : '4';
    device.SetOrderCode(code);
    fmt::print("  the converter's order code is now {}; the engineer accepts the misfit\n", code);
    ok = s.Download(true) && ok;
    fmt::print("  the converter holds {} as its 100 % value of terminal A\n",
               platform::CStr(device.Value(42410, 33, 9)));

    Heading(6, "Save the project");
    ok = s.Save() && ok;

    Heading(7, "Close the instance and open it again from the project");
    ok = s.Close() && ok;
    if (!s.Open()) return 1;
    s.ShowPaths(shown);

    Heading(8, "Function list");
    ok = s.Functions(false) && ok;

    Heading(9, "Documentation of function 10 (first 8 variables)");
    ok = s.Doc(10, 8, false) && ok;

    Heading(10, "The navigation: the tree and the page of pulse output D as a form");
    ok = RunTyped(s, {{"tree"}, {"nav"}, {"node", "Pulse output D"}, {"nav", "close"}}) && ok;

    Heading(11, "Record a short trend of two measured values with its CSV log");
    ok = RecordTrend(s, fs::path(options.Project)) && ok;

    Heading(12, "Trim of current output A, step by step as in the terminal session");
    const std::vector<std::vector<std::string>> trim = {
        {"method", "Trim_Curr_Out_A"},
        {"press", "next"},
        {"enter", "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1",
         "4.02"},
        {"press", "next"},
        {"enter", "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2",
         "19.95"},
        {"press", "next"},
        {"press", "next"},
        {"close-method"},
    };
    // The trim is a service method: its node shows with service access only.
    fmt::print("  (the service password is typed)\n");
    std::cout << std::flush;
    ok = s.Set("ServicePassword", rules::ServiceAccessCode()) && ok;
    ok = RunTyped(s, trim) && ok;
    fmt::print("  the converter holds the trim points {} A and {} A\n",
               platform::CStr(device.Value(23557, 33)), platform::CStr(device.Value(23558, 33)));

    Heading(13, "Zero-point calibration from the tree: the converter measures the offset");
    device.SetZeroCalibrationResult(0.125f, 297.15f);
    const std::vector<std::vector<std::string>> zero = {
        {"nav"},           {"node", "Zero-point calibration"},
        {"press", "next"},  // mode 0: the converter measures; polled to its end
        {"press", "next"},  // the measured offset is written
        {"press", "next"},  // finished: back on the first step
        {"nav", "close"},
    };
    ok = RunTyped(s, zero) && ok;
    fmt::print("  the converter holds the zero-point offset {} %\n",
               platform::CStr(device.Value(53200, 33)));

    Heading(14, "Identify the converter by its order code (function 101)");
    device.SetOrderCode("QH52011D10");
    device.FitIoHardwareToOrderCode();
    fmt::print("  the converter is exchanged for one with order code {} (I/O variant D)\n",
               device.OrderCode());
    const std::vector<std::vector<std::string>> identify = {
        {"identify", "open"}, {"press", "next"}, {"identify", "option", "1"},
        {"press", "next"},    {"wait", "5"},     {"step"},
        {"press", "next"},    {"press", "next"}, {"close-method"},
    };
    ok = RunTyped(s, identify) && ok;
    s.ShowPaths(shown);

    ok = s.Close() && ok;
    fmt::print("\n{}\n", ok ? "Done." : "Done, with failed steps.");
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "TQZ410 DTM on the reference frame with the simulated converter.\n"
        "Without a command the scripted demo session runs. Commands may be chained:\n"
        "  dtm_demo --project DIR new upload show --filter \"terminal A\" save\n"
        "or typed one per line:  dtm_demo --project DIR shell [FILE]"};
    demo::SessionOptions options;
    bool script = false;
    app.add_option("--project", options.Project, "project folder");
    app.add_option("--tag", options.Tag, "system tag of the instance")->capture_default_str();
    app.add_flag("--script", script, "run the scripted demo session");
    app.add_option("--order-code", options.OrderCode, "order code of the simulated converter");
    app.add_flag("--concentration", options.Concentration,
                 "the simulated converter measures concentration (its pages are offered)");
    app.add_option("--interface", options.Interface,
                   "communication interface of the simulated converter, as its communication "
                   "selection reports it (2: HART on terminal C, 6: RS485 Modbus)")
        ->check(CLI::Range(1, 6))
        ->capture_default_str();
    app.add_option("--device-type", options.DeviceType, "device type id of the simulated converter")
        ->check(CLI::Range(0, 255))
        ->capture_default_str();
    app.add_option("--answer", options.Answers, "answers (yes/no) for the next message boxes")
        ->check(CLI::IsMember({"yes", "no"}, CLI::ignore_case));
    app.add_flag("-v,--verbose", options.Verbose, "show the FDT calls and notifications");
    app.require_subcommand(0);

    std::vector<demo::ChainedCommand> chain;
    demo::DeclareChain(app, chain);
    std::string shellFile;
    CLI::App* shell = app.add_subcommand(
        "shell",
        "a terminal session: one command per line (help lists them), or the lines of FILE");
    shell->add_option("file", shellFile, "run the commands of this file");

    CLI11_PARSE(app, argc, argv);

    if (script || (chain.empty() && !shell->parsed())) return RunScript(options);
    if (options.Project.empty()) options.Project = "tqz410-project";
    if (shell->parsed() && !chain.empty()) {
        std::cerr << "error: shell runs alone; give the other commands to the session\n";
        return 2;
    }

    if (!shell->parsed()) {
        return demo::RunChain(options, chain, std::cout, std::cerr, std::cin,
                              isatty(STDIN_FILENO) != 0);
    }
    demo::Session s(options, std::cout, std::cerr, std::cin);
    s.Host().Interactive = isatty(STDIN_FILENO) != 0;
    bool ok = true;
    if (shellFile.empty()) {
        const bool terminal = isatty(STDIN_FILENO) != 0;
        ok = demo::RunShell(s, std::cin, terminal);
    } else {
        std::ifstream file(shellFile);
        if (!file) {
            std::cerr << "error: cannot read " << shellFile << "\n";
            return 1;
        }
        ok = demo::RunShell(s, file, false);
    }
    return demo::EndRun(s, ok);
}
