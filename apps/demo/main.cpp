// The command-line program on the reference frame: the main job of a plant engineer with the
// TQZ410 DTM. It creates or opens a project, connects the instance to the simulated converter,
// uploads, shows and sets parameters, downloads (with the order-code check and its question),
// saves, and shows the function list and documentation documents.
//
// Without arguments (or with --script) it runs a short scripted session of that job.
// Commands may be chained and run in the order given:
//   dtm_demo --project DIR new upload show --filter "terminal A" set PATH 250 download save
// Each run starts a fresh simulated converter; the project keeps the data set between runs.
#include <fmt/core.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <deque>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/frame_app.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/host_services.h"
#include "platform/vb_string.h"
#include "platform/xml.h"

namespace {

namespace fs = std::filesystem;

// --- Message boxes ---------------------------------------------------------------------------

const char* AnswerName(int answer) {
    switch (answer) {
        case platform::vbOK:
            return "OK";
        case platform::vbCancel:
            return "Cancel";
        case platform::vbAbort:
            return "Abort";
        case platform::vbRetry:
            return "Retry";
        case platform::vbIgnore:
            return "Ignore";
        case platform::vbYes:
            return "Yes";
        case platform::vbNo:
            return "No";
    }
    return "?";
}

// Shows the DTM's message boxes on the console. Answers come from the queue (options of the
// command line), else from the user when stdin is a terminal, else the default button.
class CliHost : public platform::ConsoleHost {
  public:
    std::deque<int> Answers;
    bool Interactive = false;

    int MsgBox(const std::string& prompt, int buttons, const std::string& title) override {
        fmt::print("    +-- message box{}\n", title.empty() ? "" : ": " + title);
        std::string text = prompt;
        std::erase(text, '\r');
        size_t start = 0;
        while (start <= text.size()) {
            const size_t end = std::min(text.find('\n', start), text.size());
            fmt::print("    | {}\n", text.substr(start, end - start));
            start = end + 1;
        }
        int answer = 0;
        std::string how;
        if (!Answers.empty()) {
            answer = Answers.front();
            Answers.pop_front();
            how = "given";
        } else if (Interactive && (buttons & 7) != platform::vbOKOnly) {
            answer = Ask(buttons);
            how = "typed";
        } else {
            answer = platform::DefaultMsgBoxAnswer(buttons);
            how = "default button";
        }
        fmt::print("    +-> {} ({})\n", AnswerName(answer), how);
        return answer;
    }

  private:
    static int Ask(int buttons) {
        const bool yesNo =
            (buttons & 7) == platform::vbYesNo || (buttons & 7) == platform::vbYesNoCancel;
        for (;;) {
            fmt::print("    | {} ", yesNo ? "[y/n]" : "[o]k/[c]ancel");
            std::fflush(stdout);
            std::string line;
            if (!std::getline(std::cin, line)) return platform::DefaultMsgBoxAnswer(buttons);
            const std::string a = platform::LCase(platform::Trim(line));
            if (yesNo && (a == "y" || a == "yes")) return platform::vbYes;
            if (yesNo && (a == "n" || a == "no")) return platform::vbNo;
            if (!yesNo && (a == "o" || a == "ok")) return platform::vbOK;
            if (!yesNo && (a == "c" || a == "cancel")) return platform::vbCancel;
        }
    }
};

// --- Options ---------------------------------------------------------------------------------

struct Options {
    std::string Project;
    std::string Tag = "FT-101";
    std::string OrderCode;
    int DeviceType = 65;
    std::vector<std::string> Answers;
    bool Verbose = false;

    std::string Filter;
    size_t Limit = 0;
    std::string SetPath;
    std::string SetValue;
    bool AcceptMisfit = false;
    int32_t DocFunction = 10;
    size_t DocLimit = 20;
    bool Xml = false;
};

// --- The session -----------------------------------------------------------------------------

class Session {
  public:
    explicit Session(Options options) : options_(std::move(options)) {
        host_->Interactive = isatty(STDIN_FILENO) != 0;
        for (const std::string& a : options_.Answers) {
            host_->Answers.push_back(platform::LCase(a).starts_with("y") ? platform::vbYes
                                                                         : platform::vbNo);
        }
        platform::SetHost(host_);
        frame::FrameSettings settings;
        settings.ProjectName = fs::path(options_.Project).filename().string();
        frame_ = std::make_unique<frame::ReferenceFrame>(settings, loop_);
        frame_->OnLog = [this](const std::string& line) {
            if (options_.Verbose) fmt::print("    {}\n", line);
        };
    }
    ~Session() {
        frame_.reset();  // releases the instance while the converter still answers
        converter_.reset();
        platform::SetHost(nullptr);
    }

    CliHost& Host() { return *host_; }
    frame::ReferenceFrame& Frame() { return *frame_; }
    frame::SimulatedConverter* Converter() { return converter_.get(); }
    const std::string& Tag() const { return options_.Tag; }
    Options& Opt() { return options_; }

    bool Check(bool ok) {
        if (!ok) fmt::print("    failed: {}\n", frame_->LastError());
        return ok;
    }

    bool New() {
        const fs::path folder = options_.Project;
        if (!fs::exists(folder / frame::ReferenceFrame::kProjectFile)) {
            if (!Check(frame_->NewProject(folder))) return false;
            fmt::print("  project {} created\n", folder.string());
        } else if (!Check(frame_->OpenProject(folder))) {
            return false;
        }
        if (!Check(frame_->NewInstance(Tag()))) return false;
        fmt::print("  instance {} created: {}\n", Tag(), DeviceTypeText());
        return true;
    }

    // Opens the project and the instance unless they are open.
    bool EnsureOpen() {
        if (frame_->IsOpen(Tag())) return true;
        if (frame_->ProjectFolder().empty() && !Check(frame_->OpenProject(options_.Project))) {
            return false;
        }
        if (!Check(frame_->OpenInstance(Tag()))) return false;
        fmt::print("  instance {} opened from {}\n", Tag(), frame_->InstanceFile(Tag()).string());
        return true;
    }

    bool Connect() {
        if (!EnsureOpen()) return false;
        if (frame_->Channel(Tag())) return true;
        if (!converter_) {
            device::DeviceOptions device;
            device.DeviceType = static_cast<uint8_t>(options_.DeviceType);
            device.OrderCode = options_.OrderCode;
            converter_ = std::make_unique<frame::SimulatedConverter>(device, true, loop_);
        }
        if (!Check(frame_->Connect(Tag(), converter_->Line.MasterEnd()))) return false;
        const auto& o = converter_->Device.Options();
        fmt::print(
            "  channel to the simulated converter (manufacturer {}, device type {}, order code "
            "{}, polling address {})\n",
            o.ManufacturerId, o.DeviceType, converter_->Device.OrderCode(), o.PollingAddress);
        return true;
    }

    bool Upload() {
        if (!Connect()) return false;
        const Measure m(*this);
        const bool ok = frame_->Upload(Tag());
        fmt::print("  upload {}: {}\n", ok ? "finished" : "failed", m.Text());
        return Check(ok);
    }

    bool Download() {
        if (!Connect()) return false;
        const size_t queued = host_->Answers.size();
        if (options_.AcceptMisfit) host_->Answers.push_back(platform::vbYes);
        const Measure m(*this);
        const bool ok = frame_->Download(Tag());
        // An answer given for a question that did not come is not left for later boxes.
        while (host_->Answers.size() > queued) host_->Answers.pop_back();
        fmt::print("  download {}: {}\n", ok ? "finished" : "not carried out", m.Text());
        return Check(ok);
    }

    bool Show(const std::string& filter, size_t limit) {
        if (!EnsureOpen()) return false;
        const auto rows = frame_->Parameters(Tag(), filter);
        const size_t shown = limit == 0 ? rows.size() : std::min(limit, rows.size());
        for (size_t i = 0; i < shown; ++i) PrintRow(rows[i]);
        if (shown < rows.size())
            fmt::print("  ... {} more (--limit 0 shows all)\n", rows.size() - shown);
        if (rows.empty()) fmt::print("  no parameter matches '{}'\n", filter);
        return true;
    }

    bool ShowPaths(const std::vector<std::string>& paths) {
        for (const auto& path : paths) {
            if (const auto row = frame_->Parameter(Tag(), path)) PrintRow(*row);
        }
        return true;
    }

    bool Set(const std::string& path, const std::string& value) {
        if (!EnsureOpen()) return false;
        if (!Check(frame_->SetParameter(Tag(), path, value))) return false;
        const auto row = frame_->Parameter(Tag(), path);
        fmt::print("  set {} = {}{}\n", row->Label.empty() ? row->Path : row->Label, row->Value,
                   row->Unit.empty() ? "" : " " + row->Unit);
        return true;
    }

    bool Save() {
        if (!EnsureOpen()) return false;
        if (!Check(frame_->SaveInstance(Tag()))) return false;
        fmt::print("  saved to {}\n", frame_->InstanceFile(Tag()).string());
        return true;
    }

    bool Close() {
        if (!frame_->IsOpen(Tag())) return true;
        const bool ok = Check(frame_->CloseInstance(Tag()));
        fmt::print("  instance {} released\n", Tag());
        return ok;
    }

    bool Functions(bool xml) {
        if (!EnsureOpen()) return false;
        if (xml) {
            fmt::print("{}\n", frame_->FunctionsXml(Tag()));
            return true;
        }
        for (const auto& f : frame_->Functions(Tag())) {
            fmt::print("  {:>5}  {:<34} {}\n", f.Id,
                       f.Standard ? "[" + f.ApplicationId + "]" : f.Label,
                       f.Enabled ? "enabled" : "disabled");
        }
        return true;
    }

    bool Doc(int32_t functionId, size_t limit, bool xml) {
        if (!EnsureOpen()) return false;
        const std::string document = frame_->Documentation(Tag(), functionId);
        if (document.empty()) return Check(false);
        if (xml) {
            fmt::print("{}\n", document);
            return true;
        }
        const auto rows = frame::ParseDocumentation(document);
        const size_t shown = limit == 0 ? rows.size() : std::min(limit, rows.size());
        fmt::print("  documentation of function {}: {} variables\n", functionId, rows.size());
        for (size_t i = 0; i < shown; ++i) {
            const auto& r = rows[i];
            const std::string line = fmt::format("  {:<7} {:<46} {:<18} {}", r.NodeId,
                                                 Cut(r.Name, 46), r.Display, r.StatusFlag);
            fmt::print("{}\n", platform::RTrim(line));
        }
        if (shown < rows.size())
            fmt::print("  ... {} more (--limit 0 shows all)\n", rows.size() - shown);
        return true;
    }

    std::string DeviceTypeText() {
        const std::string info = frame_->Information(Tag());
        const std::string type = frame::DeviceTypeDocument(info);
        auto doc = platform::XmlDocument::Create();
        if (type.empty() || !doc->LoadXml(type)) return "device type unknown";
        for (const auto& node : doc->DocumentElement().ChildNodes()) {
            std::string name;
            for (const auto& child : node.ChildNodes()) {
                if (child.BaseName() == "VersionInformation") {
                    name = child.GetAttribute("name").value_or("");
                }
            }
            return fmt::format("\"{}\" (manufacturer {}, device type {})", name,
                               node.GetAttribute("manufacturerId").value_or("?"),
                               node.GetAttribute("deviceTypeId").value_or("?"));
        }
        return "device type unknown";
    }

    platform::EventLoop& Loop() { return loop_; }

  private:
    // Line statistics and times of one transfer.
    class Measure {
      public:
        explicit Measure(Session& s)
            : s_(s),
              blocks_(s.Blocks()),
              loopMs_(s.loop_.clock().NowMs()),
              wall_(std::chrono::steady_clock::now()) {}
        std::string Text() const {
            const double wallS =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
            return fmt::format(
                "{} HART requests, {:.1f} s on the line, {:.2f} s here", s_.Blocks() - blocks_,
                static_cast<double>(s_.loop_.clock().NowMs() - loopMs_) / 1000.0, wallS);
        }

      private:
        Session& s_;
        uint64_t blocks_;
        int64_t loopMs_;
        std::chrono::steady_clock::time_point wall_;
    };

    uint64_t Blocks() const {
        return converter_ ? converter_->Line.SentFrom(hart::PipeSide::Master).Blocks : 0;
    }

    static std::string Cut(const std::string& text, size_t width) {
        return text.size() <= width ? text : text.substr(0, width - 3) + "...";
    }

    static void PrintRow(const frame::ParameterRow& r) {
        std::string value = r.Value + (r.Unit.empty() ? "" : " " + r.Unit);
        fmt::print("  {:<46} {:<22} {}{}\n", Cut(r.Label.empty() ? "(no label)" : r.Label, 46),
                   value, r.State, r.ReadOnly ? ", read-only" : "");
        fmt::print("      {}\n", r.Path);
    }

    Options options_;
    platform::EventLoop loop_{std::make_shared<platform::ManualClock>()};
    platform::EventLoop::ScopedCurrent current_{loop_};
    std::shared_ptr<CliHost> host_ = std::make_shared<CliHost>();
    std::unique_ptr<frame::SimulatedConverter> converter_;
    std::unique_ptr<frame::ReferenceFrame> frame_;
};

// --- The scripted session ----------------------------------------------------------------------

constexpr const char* kRangePath =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";

void Heading(int step, const std::string& text) {
    fmt::print("\n{}. {}\n", step, text);
}

int RunScript(Options options) {
    const bool ownFolder = options.Project.empty();
    if (ownFolder) options.Project = (fs::temp_directory_path() / "tqz410-demo-project").string();
    if (ownFolder) fs::remove_all(options.Project);
    options.Answers.clear();
    Session s(options);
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
    Heading(4, "Set a parameter");
    ok = s.Set(kRangePath, "250") && ok;

    Heading(5, "Download, after the converter was exchanged for one with other I/O hardware");
    std::string code = device.OrderCode();
    if (code.size() == 10) code[7] = code[7] == '4' ? '1' : '4';
    device.SetOrderCode(code);
    fmt::print("  the converter's order code is now {}; the engineer accepts the misfit\n", code);
    s.Opt().AcceptMisfit = true;
    ok = s.Download() && ok;
    s.Opt().AcceptMisfit = false;
    fmt::print("  the converter holds {} as its 100 % value of terminal A\n",
               platform::CStr(device.Value(42410, 33, 9)));

    Heading(6, "Save the project");
    ok = s.Save() && ok;

    Heading(7, "Close the instance and open it again from the project");
    ok = s.Close() && ok;
    if (!s.EnsureOpen()) return 1;
    s.ShowPaths(shown);

    Heading(8, "Function list");
    ok = s.Functions(false) && ok;

    Heading(9, "Documentation of function 10 (first 8 variables)");
    ok = s.Doc(10, 8, false) && ok;

    fmt::print("\n{}\n", ok ? "Done." : "Done, with failed steps.");
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{
        "TQZ410 DTM on the reference frame with the simulated converter.\n"
        "Without a command the scripted demo session runs. Commands may be chained:\n"
        "  dtm_demo --project DIR new upload show --filter \"terminal A\" save"};
    Options options;
    bool script = false;
    app.add_option("--project", options.Project, "project folder");
    app.add_option("--tag", options.Tag, "system tag of the instance")->capture_default_str();
    app.add_flag("--script", script, "run the scripted demo session");
    app.add_option("--order-code", options.OrderCode, "order code of the simulated converter");
    app.add_option("--device-type", options.DeviceType, "device type id of the simulated converter")
        ->capture_default_str();
    app.add_option("--answer", options.Answers, "answers (yes/no) for the next message boxes");
    app.add_flag("-v,--verbose", options.Verbose, "show the FDT calls and notifications");
    app.require_subcommand(0);

    auto* cmdNew = app.add_subcommand("new", "create the project (when missing) and the instance");
    auto* cmdOpen = app.add_subcommand("open", "open the project and the instance");
    auto* cmdConnect = app.add_subcommand("connect", "connect to the simulated converter");
    auto* cmdUpload = app.add_subcommand("upload", "upload the parameter set");
    auto* cmdShow = app.add_subcommand("show", "show parameters: path, label, value, unit, state");
    cmdShow->add_option("--filter", options.Filter, "text in the path or label");
    cmdShow->add_option("--limit", options.Limit, "at most this many (0: all)");
    auto* cmdSet = app.add_subcommand("set", "set a parameter by its path");
    cmdSet->add_option("path", options.SetPath, "parameter path")->required();
    cmdSet->add_option("value", options.SetValue, "value as displayed")->required();
    auto* cmdDownload = app.add_subcommand("download", "download the parameter set");
    cmdDownload->add_flag("--accept-misfit", options.AcceptMisfit,
                          "answer Yes when the order codes do not fit");
    auto* cmdSave = app.add_subcommand("save", "save the instance into the project");
    auto* cmdFunctions = app.add_subcommand("functions", "show the function list");
    cmdFunctions->add_flag("--xml", options.Xml, "print the document");
    auto* cmdDoc = app.add_subcommand("doc", "show the documentation document of a function");
    cmdDoc->add_option("function", options.DocFunction, "function id")->required();
    cmdDoc->add_option("--limit", options.DocLimit, "at most this many variables (0: all)")
        ->capture_default_str();
    cmdDoc->add_flag("--xml", options.Xml, "print the document");

    CLI11_PARSE(app, argc, argv);

    const auto commands = app.get_subcommands();
    if (script || commands.empty()) return RunScript(options);
    if (options.Project.empty()) options.Project = "tqz410-project";

    Session s(options);
    for (const CLI::App* c : commands) {
        fmt::print("{}\n", c->get_name());
        bool ok = true;
        if (c == cmdNew) {
            ok = s.New();
        } else if (c == cmdOpen) {
            ok = s.EnsureOpen();
        } else if (c == cmdConnect) {
            ok = s.Connect();
        } else if (c == cmdUpload) {
            ok = s.Upload();
        } else if (c == cmdShow) {
            ok = s.Show(options.Filter, options.Limit);
        } else if (c == cmdSet) {
            ok = s.Set(options.SetPath, options.SetValue);
        } else if (c == cmdDownload) {
            ok = s.Download();
        } else if (c == cmdSave) {
            ok = s.Save();
        } else if (c == cmdFunctions) {
            ok = s.Functions(options.Xml);
        } else if (c == cmdDoc) {
            ok = s.Doc(options.DocFunction, options.DocLimit, options.Xml);
        }
        if (!ok) return 1;
    }
    return s.Close() ? 0 : 1;
}
