#include "commands_method.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <string>

#include "commands_nav.h"
#include "commands_ui.h"
#include "datamodel/data_element.h"
#include "frame/parameter_view.h"
#include "frame/user_interfaces.h"
#include "framework/ctl_parameter.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/host_services.h"
#include "platform/vb_string.h"
#include "session.h"
#include "ui/frame/control_registry.h"
#include "ui/methods/identification/device_detect.h"
#include "ui/methods/method_template.h"
#include "widgets/common_controls.h"
#include "widgets/standard_controls.h"

namespace demo {

namespace {

// The longest a method may work between two step buttons (time on the converter's clock).
constexpr int64_t kMethodBusyLimitMs = 120000;

constexpr const char* kNoMethod =
    "no device method is open (method NAME, or node with a method's node, opens one)";

// The current user interface when it is a method (also a method the navigation hosts); null
// (the reason reported, naming the current one) when it is not: a step is worked only on what
// the user has in front of them.
std::shared_ptr<ui::methods::MethodTemplate> CurrentMethod(Session& s) {
    return CurrentOfKind<ui::methods::MethodTemplate>(
        s, kNoMethod, "a device method",
        "method NAME, or node with a method's node, makes one current");
}

std::string ButtonText(const ui::methods::MethodTemplate& method, const char* name, bool enabled) {
    const std::string caption = method.ProgBar()->Button(name)->Caption();
    return enabled ? "[" + caption + "]" : "(" + caption + ")";
}

bool MethodIdle(const ui::methods::MethodTemplate& method) {
    if (method.MousePointer() == ui::methods::kHourglass) return false;
    // A read or write of the method still on the line (a loop or test current aside).
    if (method.ExchangeUnderWay()) return false;
    // A method at work (a read under way) offers no step button until it is done.
    const auto bar = method.ProgBar();
    return !bar || bar->CmdBackEnabled() || bar->CmdNextEnabled() || bar->CmdCancelEnabled();
}

void SettleMethod(Session& s, const ui::methods::MethodTemplate& method) {
    Settle(s, method);
    s.Loop().RunUntil([&method] { return MethodIdle(method); }, kMethodBusyLimitMs);
}

// Why the tree no longer offers the method the command method opened (as a node's page: its
// invoke id ends in "$"); "" while it does, and for a method opened by its function.
std::string DroppedByTree(Session& s, const ui::methods::MethodTemplate& method) {
    if (ui::IsTopLevelInvokeId(method.InvokeId())) return "";
    return RefusedByTree(s, std::string(ui::kProjectName) + "." + method.TypeName(),
                         method.TypeName());
}

// "  comm error", "  device error: Access restricted": the state of a row whose element holds
// an error (its command's outcome on a command row); "" otherwise.
std::string ErrorStateOf(const ui::methods::MethodTemplate& method,
                         const framework::ctlParameter& row) {
    const auto context = method.GetDTMContext();
    if (!context || !context->Parameters()) return "";
    const auto element = datamodel::AsDataElement(context->Parameters()->Find(row.ParameterTag()));
    if (!element) return "";
    const frame::ParameterRow state = frame::ParameterRowOf(*element, *context);
    return frame::IsErrorState(state) ? "  " + frame::StateText(state) : "";
}

}  // namespace

void PrintStep(Session& s, const ui::methods::MethodTemplate& method) {
    const auto bar = method.ProgBar();
    const int step = method.ShownStep();
    // The step the bar marks of the numbers it shows (1 to its maximum; 0 at the start, when
    // it marks none), not the panel shown: a wizard may show one panel in several states.
    s.Out() << fmt::format("  {}  step {} of {}  (state {})\n", method.TypeName(), bar->Value(),
                           bar->MaxValue(), method.IDDMethod_MethodState());
    if (step >= 0) {
        const auto panel = method.Find("picStep" + std::to_string(step + 1));
        for (const widgets::ControlPtr& control : method.ChildrenOf(*panel)) {
            if (const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control)) {
                if (!row->Visible()) continue;
                const std::string line = fmt::format("    {:<40} {} {}", row->LabelText(),
                                                     row->DisplayText(), row->UnitText());
                s.Out() << platform::RTrim(line) << ErrorStateOf(method, *row) << "\n";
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

std::string KeptMethodRefusal(Session& s) {
    if (s.MethodId.empty() || !s.Interfaces().IsOpen(s.MethodId)) return "";
    const auto open =
        std::dynamic_pointer_cast<ui::methods::MethodTemplate>(s.Interfaces().Control(s.MethodId));
    if (!open) return "";
    const std::string makes = std::dynamic_pointer_cast<ui::methods::device_detect>(open)
                                  ? std::string("identify open")
                                  : "method " + open->TypeName();
    // A method at work refuses its close until it is back at its start.
    return fmt::format("{} is open already: one device method at a time ({} makes it current{})",
                       s.Interfaces().Name(s.MethodId), makes,
                       open->Idle() ? ", close-method then closes it"
                                    : "; once Cancel or its last step has brought it back to "
                                      "its start, close-method closes it");
}

void DeclareMethod(CLI::App& app, CommandArgs& args) {
    app.add_option("name", args.Path, "the method's control, e.g. Trim_Curr_Out_A")->required();
}

bool RunMethod(Session& s, const CommandArgs& a) {
    const std::string progId = std::string(ui::kProjectName) + "." + a.Path;
    // The method open already (also as function 50 or a node's page) becomes current again.
    if (const auto open = FindOpen(s, progId); open.Control) return MakeCurrent(s, open);
    if (const std::string refused = KeptMethodRefusal(s); !refused.empty()) {
        return s.Error(refused);
    }
    if (!s.EnsureConnected()) return false;
    const auto* row = ui::FindControlClass(progId);
    if (!row) return s.Error("the component has no control " + a.Path);
    // A method opens as its tree node does: only when the tree shows that node to the user.
    if (const std::string refused = RefusedByTree(s, progId, a.Path); !refused.empty()) {
        return s.Error(refused);
    }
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
    s.Focus(id);
    PrintStep(s, *method);
    return true;
}

bool FollowKeptMethod(Session& s) {
    if (s.MethodId.empty() || !s.Interfaces().IsOpen(s.MethodId)) return false;
    const auto method =
        std::dynamic_pointer_cast<ui::methods::MethodTemplate>(s.Interfaces().Control(s.MethodId));
    if (!method || !method->Idle()) return false;
    const std::string dropped = DroppedByTree(s, *method);
    // Not the user's close: the commands on the current user interface name the method.
    if (dropped.empty() || !s.CloseUserInterface(s.MethodId, false)) return false;
    s.Out() << fmt::format("  device method {} closed: {}\n", method->TypeName(), dropped);
    return true;
}

bool RunStep(Session& s, const CommandArgs&) {
    const auto method = CurrentMethod(s);
    if (!method) return false;
    PrintStep(s, *method);
    return true;
}

void DeclarePress(CLI::App& app, CommandArgs& args) {
    app.add_option("button", args.Value, "back, next or cancel")
        ->required()
        ->check(CLI::IsMember({"back", "next", "cancel"}, CLI::ignore_case));
}

bool RunPress(Session& s, const CommandArgs& a) {
    auto method = CurrentMethod(s);
    if (!method) return false;
    // A method the navigation hosts works on the converter as one that method opens: the
    // session connects first.
    if (method == NavigationPage(s)) {
        if (!s.EnsureConnected()) return false;
        method = CurrentMethod(s);
        if (!method) return false;
    }
    const std::string button = platform::LCase(a.Value);
    const auto bar = method->ProgBar();
    const char* name = button == "back" ? "cmdBack" : button == "next" ? "cmdNext" : "cmdCancel";
    const bool enabled = button == "back"   ? bar->CmdBackEnabled()
                         : button == "next" ? bar->CmdNextEnabled()
                                            : bar->CmdCancelEnabled();
    if (!enabled || !bar->Button(name)->Click()) {
        return s.Error("the button " + button + " is not enabled");
    }
    SettleMethod(s, *method);
    // The method the press brought back to its start closed, its closing line printed.
    if (FollowKeptMethod(s) && method->InvokeId().empty()) return true;
    PrintStep(s, *method);
    return true;
}

void DeclareAnswer(CLI::App& app, CommandArgs& args) {
    app.add_option("answer", args.Value,
                   "ok, cancel, yes or no: the answer to the next message box")
        ->required()
        ->check(CLI::IsMember({"ok", "cancel", "yes", "no"}, CLI::ignore_case));
}

bool RunAnswer(Session& s, const CommandArgs& a) {
    const std::string answer = platform::LCase(a.Value);
    s.Host().Answers.push_back(answer == "yes"      ? platform::vbYes
                               : answer == "no"     ? platform::vbNo
                               : answer == "cancel" ? platform::vbCancel
                                                    : platform::vbOK);
    s.Out() << fmt::format("  the next message box is answered {}\n", answer);
    return true;
}

bool RunCloseMethod(Session& s, const CommandArgs&) {
    // The method used last, current or not; none while a method that was current closed on
    // its own (the user has not chosen another since).
    if (!s.ClosedOnItsOwn().empty()) return s.Error(FindCurrent(s).Refusal);
    const auto method = LatestOfKind<ui::methods::MethodTemplate>(s);
    if (!method) return s.Error(kNoMethod);
    for (const std::string& id : s.Interfaces().OpenIds()) {
        if (s.Interfaces().Control(id) != method) continue;
        if (!s.CloseUserInterface(id)) return false;
        s.Out() << "  device method closed\n";
        return true;
    }
    return s.Error(NavigationPageCloseRefusal(frame::ControlName(*method), *method));
}

std::string NavigationPageCloseRefusal(const std::string& subject,
                                       const widgets::UserControl& page) {
    // Another node releases the page, which a method at work refuses.
    const auto* method = dynamic_cast<const ui::methods::MethodTemplate*>(&page);
    if (!method || method->Idle()) {
        return subject + " is the navigation's page: another node or nav close closes it";
    }
    return subject +
           " is the navigation's page and at work: once Cancel or its last step has brought it "
           "back to its start, another node or nav close closes it";
}

}  // namespace demo
