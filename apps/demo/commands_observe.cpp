#include "commands_observe.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <array>
#include <memory>
#include <vector>

#include "commands_ui.h"
#include "datamodel/data_element.h"
#include "datamodel/value_types.h"
#include "dtm/main/dtm_main.h"
#include "frame/parameter_edit.h"
#include "frame/parameter_view.h"
#include "framework/ctl_parameter.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/atomic_file.h"
#include "platform/vb_string.h"
#include "session.h"
#include "ui/frame/control_pictures.h"
#include "ui/observe/page_measured_values.h"
#include "ui/observe/page_measured_values2.h"
#include "ui/observe/page_simulation.h"
#include "widgets/standard_controls.h"

namespace demo {

namespace {

// The longest the first write of a simulation or the first read of a trend may take, the
// connection included (time on the converter's clock).
constexpr int64_t kFirstTransferLimitMs = 120000;

bool Press(Session& s, widgets::UserControl& page, const std::string& name, int index = -1) {
    const auto control = page.Find(name, index);
    if (!control || !control->Click()) {
        return s.Error(fmt::format("{} cannot be pressed now", name));
    }
    return true;
}

void ShowTrend(Session& s, const ui::observe::measured_values& page) {
    const auto trend = page.Trend();
    s.Out() << fmt::format("  trend {}: {} and {} points\n", page.Running() ? "running" : "stopped",
                           trend->Points(0).size(), trend->Points(1).size());
    for (int i = 0; i < 2; ++i) {
        const std::string value = page.Item("Value", i)->Caption();
        if (value.empty()) continue;
        s.Out() << fmt::format("  curve {}: {} {}\n", i, value, page.Item("Unit", i)->Caption());
    }
}

bool TrendRuns(const ui::observe::measured_values& page) {
    return page.Running();
}

bool SimulationRuns(const ui::observe::simulation& page) {
    return page.RunningRow() >= 0;
}

// The value the running simulation writes, as its test record holds it, in the row's unit; a
// list row also names the entry.
std::string SentValue(const framework::DTMContext& context, const ui::observe::simulation& page,
                      const framework::ctlParameter& row) {
    const std::string record = page.RunningRecord();
    const auto member = std::dynamic_pointer_cast<datamodel::clsDataElement>(
        context.Parameters()->Find(record + record.substr(0, record.size() - 1)));
    if (!member) return "(unknown)";
    const frame::ParameterRow sent = frame::ParameterRowOf(*member, context);
    std::string text = sent.Value + (sent.Unit.empty() ? "" : " " + sent.Unit);
    if (row.ControlType() == datamodel::pctList) {
        for (const auto& [key, choice] : frame::ListChoices(row.ValueList())) {
            if (std::to_string(key) == sent.Value) text = frame::CleanDisplayText(choice);
        }
    }
    return text;
}

}  // namespace

void DeclareTrend(CLI::App& app, CommandArgs& args) {
    app.add_option("action", args.Path,
                   "start, stop, clear, show, csv FILE (log to FILE), svg FILE")
        ->required()
        ->check(CLI::IsMember({"start", "stop", "clear", "show", "csv", "svg"}));
    app.add_option("file", args.Value, "the file of csv and svg");
}

bool RunTrend(Session& s, const CommandArgs& a) {
    const std::string& action = a.Path;
    // A stop stops the trend that runs, also when another trend page is current.
    auto page =
        action == "stop" ? LatestOfKind<ui::observe::measured_values>(s, TrendRuns) : nullptr;
    if (!page) page = LatestOfKind<ui::observe::measured_values>(s);
    if (!page) return s.Error("the trend is not open (open-ui 40)");
    if ((action == "csv" || action == "svg") && a.Value.empty()) {
        return s.Error("trend " + action + " needs a file");
    }
    if (action == "start" || action == "stop") {
        if (page->Running() == (action == "start")) {
            return s.Error(fmt::format("the trend is {}", page->Running() ? "running" : "stopped"));
        }
        if (!Press(s, *page, "cmdStartStop")) return false;
        if (action == "start" && page->Running()) {
            // The command ends with the first read (the connection made and validated first);
            // one that fails stops the run.
            const std::string first = page->Request() ? page->Request()->InvokeId() : "";
            s.Loop().RunUntil(
                [&] {
                    return !page->Running() || !page->Request() ||
                           page->Request()->InvokeId() != first || !page->Request()->IsRunning();
                },
                kFirstTransferLimitMs);
        }
        if (page->Running() != (action == "start")) {
            ShowTrend(s, *page);
            return s.Error(fmt::format("the trend did not {}", action));
        }
    } else if (action == "clear") {
        if (!Press(s, *page, "cmdDeleteTrend")) return false;
    } else if (action == "csv") {
        const auto box = page->Get<widgets::CheckBox>("chkAddValuesToFile");
        if (box->Value() == widgets::vbUnchecked && !Press(s, *page, "chkAddValuesToFile")) {
            return false;
        }
        s.Host().OpenFileNames.push_back(a.Value);
        s.Host().Refused.clear();
        if (!Press(s, *page, "cmdSelectFile")) return false;
        if (page->ChosenCsvFile() != a.Value) {
            return s.Error(s.Host().Refused.empty() ? "the file was not taken" : s.Host().Refused);
        }
        s.Out() << fmt::format("  each run logs to {}\n", a.Value);
        return true;
    } else if (action == "svg") {
        std::string error;
        if (!platform::WriteFileAtomically(a.Value, ui::ControlPicture(*page), error)) {
            return s.Error(error);
        }
        s.Out() << fmt::format("  picture written to {}\n", a.Value);
        return true;
    }
    ShowTrend(s, *page);
    return true;
}

void DeclareLive(CLI::App& app, CommandArgs& args) {
    app.add_option("--filter", args.Filter, "text in the label");
}

bool RunLive(Session& s, const CommandArgs& a) {
    const auto page = LatestOfKind<ui::observe::measured_values2>(s);
    if (!page) return s.Error("the live list is not open (open-ui 41)");
    using State = ui::observe::measured_values2::ReadState;
    std::vector<std::shared_ptr<framework::ctlParameter>> rows;
    size_t unread = 0;
    for (const auto& control : page->Controls()) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (!row || !row->Visible()) continue;
        rows.push_back(row);
        if (!row->ValueRead()) ++unread;
    }
    if (page->State() == State::Stopped) {
        s.Out() << "  live list: stopped\n";
    } else if (unread > 0) {
        // The first pass takes seconds of the converter's clock: the rows it has not read yet
        // show no value until then.
        s.Out() << fmt::format(
            "  live list: reading; {} of {} rows still to be read (wait lets the first pass "
            "end)\n",
            unread, rows.size());
    } else {
        s.Out() << "  live list: reading\n";
    }
    for (const auto& row : rows) {
        if (!a.Filter.empty() &&
            platform::InStr(platform::LCase(row->LabelText()), platform::LCase(a.Filter)) == 0)
            continue;
        s.Out() << fmt::format("  {:<40} {:>14} {}\n", row->LabelText(), row->DisplayText(),
                               row->UnitText());
    }
    return true;
}

void DeclareSimulate(CLI::App& app, CommandArgs& args) {
    app.add_option("row", args.Path, "a, b, c, d (outputs), mass, density, temperature, or stop")
        ->required()
        ->check(CLI::IsMember({"a", "b", "c", "d", "mass", "density", "temperature", "stop"}));
    app.add_option("value", args.Value, "the simulated value, as the row shows it");
}

bool RunSimulate(Session& s, const CommandArgs& a) {
    if (a.Path == "stop") {
        // The simulation that runs, also when another simulation page is current.
        const auto page = LatestOfKind<ui::observe::simulation>(s, SimulationRuns);
        if (!page) {
            return s.Error(LatestOfKind<ui::observe::simulation>(s)
                               ? "no simulation runs"
                               : "the simulation page is not open (open-ui 60)");
        }
        const int row = page->RunningRow();
        if (!Press(s, *page, "CmdStopSimulation", row)) return false;
        s.Out() << "  simulation stopped\n";
        return true;
    }
    const auto page = LatestOfKind<ui::observe::simulation>(s);
    if (!page) return s.Error("the simulation page is not open (open-ui 60)");
    static constexpr std::array<const char*, 7> kRows = {"a",    "b",       "c",          "d",
                                                         "mass", "density", "temperature"};
    int row = 0;
    while (a.Path != kRows[static_cast<size_t>(row)]) ++row;
    const int top = page->Item("CmdStartSimulation", row)->Top();
    std::shared_ptr<framework::ctlParameter> field;
    for (const auto& control : page->ArrayMembers("ctlParameter1")) {
        auto candidate = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (candidate && candidate->Visible() && candidate->Top() == top) field = candidate;
    }
    if (!field) return s.Error("the row offers no simulation for this hardware");
    const std::string label = frame::CleanDisplayText(field->LabelText());
    const auto dtm = s.Frame().Dtm(s.Tag());
    const auto context = dtm ? dtm->DTMContext() : nullptr;
    if (!a.Value.empty()) {
        // Typed as enter types it: a list takes one of its entries by key or text, and a
        // refused value starts nothing (the row keeps the value it had).
        const std::string refused = frame::EditRow(context, *field, a.Value);
        if (!refused.empty()) {
            s.Err() << fmt::format("  ({} refused: {})\n", a.Value, refused);
            return s.Error(fmt::format("the simulation of {} did not start", label));
        }
    }
    const int boxes = s.Host().Boxes;
    if (!Press(s, *page, "CmdStartSimulation", row)) return false;
    // A start that could not reach the converter said so in a box and runs nothing; a row
    // with an input error writes nothing.
    if (page->RunningRow() != row || !context) {
        return s.Error(fmt::format("the simulation of {} did not start", label));
    }
    const std::string sent = SentValue(*context, *page, *field);
    // The command ends with the first write (the connection made and validated first): a
    // repeated simulation runs on with the next write, one that fails stops the row.
    const std::string first = page->Request() ? page->Request()->InvokeId() : "";
    s.Loop().RunUntil(
        [&] {
            return page->RunningRow() != row || !page->Request() ||
                   page->Request()->InvokeId() != first || !page->Request()->IsRunning();
        },
        kFirstTransferLimitMs);
    // A simulation written once (a pulse output) ends by itself: it started when no box
    // told of a failure.
    const bool started = page->RepeatWrite() ? page->RunningRow() == row
                                             : page->RunningRow() < 0 && s.Host().Boxes == boxes;
    if (!started) return s.Error(fmt::format("the simulation of {} did not start", label));
    s.Out() << fmt::format("  simulating {}: {}\n", label, sent);
    return true;
}

}  // namespace demo
