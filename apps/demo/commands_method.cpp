#include "commands_method.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <string>

#include "commands_nav.h"
#include "dtm/main/function_man.h"
#include "framework/ctl_parameter.h"
#include "platform/host_services.h"
#include "platform/vb_string.h"
#include "session.h"
#include "ui/frame/control_registry.h"
#include "ui/methods/method_template.h"
#include "widgets/common_controls.h"
#include "widgets/standard_controls.h"

namespace demo {

namespace {

// How long a pressed button may keep the method busy on the converter's clock.
constexpr int64_t kBusyLimitMs = 120000;
constexpr int64_t kSettleMs = 1000;

// The method opened with `method`, else the one the navigation hosts for its selected node.
std::shared_ptr<ui::methods::MethodTemplate> OpenMethod(Session& s) {
    if (s.MethodId.empty()) {
        return std::dynamic_pointer_cast<ui::methods::MethodTemplate>(NavigationPage(s));
    }
    return std::dynamic_pointer_cast<ui::methods::MethodTemplate>(
        s.Interfaces().Control(s.MethodId));
}

bool NoMethod(Session& s) {
    return s.Error("no device method is open (method NAME opens one)");
}

std::string ButtonText(const ui::methods::MethodTemplate& method, const char* name, bool enabled) {
    const std::string caption = method.ProgBar()->Button(name)->Caption();
    return enabled ? "[" + caption + "]" : "(" + caption + ")";
}

// The shown panel as a form: its texts, its rows, the step bar.
void PrintStep(Session& s, const ui::methods::MethodTemplate& method) {
    const auto bar = method.ProgBar();
    const int step = method.ShownStep();
    s.Out() << fmt::format("  {}  step {} of {}  (state {})\n", method.TypeName(), step + 1,
                           bar->MaxValue() + 1, method.IDDMethod_MethodState());
    if (step >= 0) {
        const auto panel = method.Find("picStep" + std::to_string(step + 1));
        for (const widgets::ControlPtr& control : method.ChildrenOf(*panel)) {
            if (const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control)) {
                if (!row->Visible()) continue;
                s.Out() << fmt::format("    {:<40} {} {}\n", row->LabelText(), row->DisplayText(),
                                       row->UnitText());
            } else if (control->Has(widgets::kVisible) && !control->Visible()) {
                continue;
            } else if (const auto option =
                           std::dynamic_pointer_cast<widgets::OptionButton>(control)) {
                s.Out() << (option->Value() ? "    (*) " : "    ( ) ") << control->Caption()
                        << "\n";
            } else if (std::dynamic_pointer_cast<widgets::TextBox>(control)) {
                s.Out() << "    [" << control->Text() << "]\n";
            } else if (const auto bar = std::dynamic_pointer_cast<widgets::ProgressBar>(control)) {
                s.Out() << fmt::format("    [progress {} of {}]\n", bar->Value(), bar->Max());
            } else if (control->Has(widgets::kCaption) && !control->Caption().empty()) {
                s.Out() << "    " << control->Caption() << "\n";
            }
        }
    }
    s.Out() << fmt::format("  {} {} {}{}\n", ButtonText(method, "cmdBack", bar->CmdBackEnabled()),
                           ButtonText(method, "cmdNext", bar->CmdNextEnabled()),
                           ButtonText(method, "cmdCancel", bar->CmdCancelEnabled()),
                           method.MousePointer() == ui::methods::kHourglass ? "  (busy)" : "");
}

}  // namespace

void DeclareMethod(CLI::App& app, CommandArgs& args) {
    app.add_option("name", args.Path, "the method's control, e.g. Trim_Curr_Out_A")->required();
}

bool RunMethod(Session& s, const CommandArgs& a) {
    if (!s.MethodId.empty()) return s.Error("a device method is open already (close-method)");
    if (!s.EnsureConnected()) return false;
    const std::string progId = std::string(ui::kProjectName) + "." + a.Path;
    const auto* row = ui::FindControlClass(progId);
    if (!row) return s.Error("the component has no control " + a.Path);
    const std::string id =
        s.Interfaces().OpenControl(s.Tag(), progId, "<FunctionCall functionId=\"-1\"/>");
    if (id.empty()) return s.Error(s.Interfaces().LastError());
    const auto method =
        std::dynamic_pointer_cast<ui::methods::MethodTemplate>(s.Interfaces().Control(id));
    if (!method) {
        s.Interfaces().Close(id);
        return s.Error(a.Path + " is no device method");
    }
    s.MethodId = id;
    PrintStep(s, *method);
    return true;
}

bool RunStep(Session& s, const CommandArgs&) {
    const auto method = OpenMethod(s);
    if (!method) return NoMethod(s);
    PrintStep(s, *method);
    return true;
}

void DeclarePress(CLI::App& app, CommandArgs& args) {
    app.add_option("button", args.Value, "back, next or cancel")
        ->required()
        ->check(CLI::IsMember({"back", "next", "cancel"}, CLI::ignore_case));
}

bool RunPress(Session& s, const CommandArgs& a) {
    const auto method = OpenMethod(s);
    if (!method) return NoMethod(s);
    const std::string button = platform::LCase(a.Value);
    const auto bar = method->ProgBar();
    const char* name = button == "back" ? "cmdBack" : button == "next" ? "cmdNext" : "cmdCancel";
    const bool enabled = button == "back"   ? bar->CmdBackEnabled()
                         : button == "next" ? bar->CmdNextEnabled()
                                            : bar->CmdCancelEnabled();
    if (!enabled || !bar->Button(name)->Click()) {
        return s.Error("the button " + button + " is not enabled");
    }
    // The method's exchanges run until it is idle again (the default pointer).
    s.Loop().AdvanceTime(kSettleMs);
    s.Loop().RunUntil([&] { return method->MousePointer() != ui::methods::kHourglass; },
                      kBusyLimitMs);
    PrintStep(s, *method);
    return true;
}

void DeclareEnter(CLI::App& app, CommandArgs& args) {
    app.add_option("row", args.Path, "the row's label or parameter tag")->required();
    app.add_option("value", args.Value, "the value as typed")->required();
}

bool RunEnter(Session& s, const CommandArgs& a) {
    const auto method = OpenMethod(s);
    if (!method) return NoMethod(s);
    for (const widgets::ControlPtr& control : method->Controls()) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (!row || !row->Visible()) continue;
        if (!platform::SameText(row->LabelText(), a.Path) && row->ParameterTag() != a.Path)
            continue;
        if (!row->StartEdit() || !row->Type(platform::Variant(a.Value)) || !row->EndEdit(true)) {
            return s.Error("the row " + a.Path + " takes no input now");
        }
        s.Out() << fmt::format("  {} = {} {}\n", row->LabelText(), row->DisplayText(),
                               row->UnitText());
        return true;
    }
    return s.Error("the method shows no row " + a.Path);
}

void DeclareAnswer(CLI::App& app, CommandArgs& args) {
    app.add_option("answer", args.Value, "ok, yes or no: the answer to the next message box")
        ->required()
        ->check(CLI::IsMember({"ok", "yes", "no"}, CLI::ignore_case));
}

bool RunAnswer(Session& s, const CommandArgs& a) {
    const std::string answer = platform::LCase(a.Value);
    s.Host().Answers.push_back(answer == "yes"  ? platform::vbYes
                               : answer == "no" ? platform::vbNo
                                                : platform::vbOK);
    return true;
}

bool RunCloseMethod(Session& s, const CommandArgs&) {
    if (s.MethodId.empty()) return NoMethod(s);
    if (!s.Interfaces().Close(s.MethodId)) return s.Error(s.Interfaces().LastError());
    s.MethodId.clear();
    s.Out() << "  device method closed\n";
    return true;
}

bool OpenMethodOfFunction(Session& s, int32_t function) {
    const std::string progId = dtm::FunctionProgId(function);
    // The registry's class tells whether the function's control is a device method.
    const auto probe = progId.empty() ? nullptr : ui::CreateControl(progId);
    if (!std::dynamic_pointer_cast<ui::methods::MethodTemplate>(probe)) {
        return s.Error(
            "open-ui opens the functions 40, 41, 60 and those of device methods (ui shows the "
            "others)");
    }
    if (!s.MethodId.empty()) return s.Error("a device method is open already (close-method)");
    if (!s.EnsureConnected()) return false;
    const std::string id = s.Interfaces().Open(s.Tag(), function);
    if (id.empty()) return s.Error(s.Interfaces().LastError());
    const auto method =
        std::dynamic_pointer_cast<ui::methods::MethodTemplate>(s.Interfaces().Control(id));
    if (!method) {
        s.Interfaces().Close(id);
        return s.Error(fmt::format("function {} is no device method", function));
    }
    s.MethodId = id;
    s.Out() << fmt::format("  user interface of function {} open (invoke id {})\n", function, id);
    PrintStep(s, *method);
    return true;
}

bool CloseMethodOfFunction(Session& s, int32_t function) {
    const auto method = OpenMethod(s);
    const std::string progId = dtm::FunctionProgId(function);
    if (!method || progId.empty() ||
        !platform::SameText(ui::kProjectName + std::string(".") + method->TypeName(), progId)) {
        return s.Error(fmt::format("function {} is not open", function));
    }
    if (!s.Interfaces().Close(s.MethodId)) return s.Error(s.Interfaces().LastError());
    s.MethodId.clear();
    s.Out() << fmt::format("  user interface of function {} closed\n", function);
    return true;
}

}  // namespace demo
