/*
 * Drives the device identification wizard from text commands. RunIdentify sends "open" to Open,
 * which brings back a wizard that is open already or opens function 101 and keeps it as the
 * session's method; "option" and "code" work on the wizard only while it is the current user
 * interface. Both act through the wizard's own controls, so a control that cannot be used refuses
 * the command.
 */
#include "commands_ident.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <string>

#include "commands_method.h"
#include "commands_ui.h"
#include "session.h"
#include "ui/methods/identification/device_detect.h"
#include "widgets/standard_controls.h"

namespace demo {

namespace {

constexpr int32_t kIdentificationFunction = 101;

// The current user interface when it is the wizard (also the one the navigation hosts for its
// node); null (the reason reported, naming the current one) when it is not.
std::shared_ptr<ui::methods::device_detect> CurrentWizard(Session& s) {
    return CurrentOfKind<ui::methods::device_detect>(
        s, "the device identification is not open (identify open)", "the device identification",
        "identify open makes it current");
}

bool Open(Session& s, const CommandArgs& a) {
    // The identification open already (function 101 or the navigation's node) becomes current
    // again.
    if (const auto open = FindOpen(s, s.Interfaces().ControlOf(s.Tag(), kIdentificationFunction));
        open.Control) {
        return MakeCurrent(s, open);
    }
    // Another kept method is refused before EnsureConnected, so that a refused command does not
    // connect first.
    if (const std::string refused = KeptMethodRefusal(s); !refused.empty()) {
        return s.Error(refused);
    }
    if (!s.EnsureConnected()) return false;
    const std::string id = s.OpenFunction(kIdentificationFunction);
    if (id.empty()) return s.Error(s.Interfaces().LastError());
    // The type is checked before the id is kept; a control of another kind is closed again, so
    // that it does not stay open behind the error.
    if (!std::dynamic_pointer_cast<ui::methods::device_detect>(s.Interfaces().Control(id))) {
        s.CloseUserInterface(id);
        return s.Error("function 101 is not the device identification");
    }
    // MethodId is what KeptMethodRefusal and FollowKeptMethod look at later.
    s.MethodId = id;
    s.Focus(id);
    s.Out() << fmt::format("  device identification open (function 101, invoke id {})\n", id);
    return RunStep(s, a);
}

bool ChooseOption(Session& s, ui::methods::device_detect& wizard, const std::string& option) {
    // Option "2" clicks the control "lblOption2"; a missing control and a refused click give the
    // same error.
    const auto button = wizard.Find("lblOption" + option);
    if (!button || !button->Click()) return s.Error("option " + option + " cannot be chosen now");
    s.Out() << fmt::format("  option {}: {}\n", option, button->Caption());
    return true;
}

bool TypeCode(Session& s, ui::methods::device_detect& wizard, const std::string& code) {
    const auto box = wizard.Get<widgets::TextBox>("txtEnteredCNumber");
    if (!box->Visible() || !box->Enabled()) return s.Error("the order code cannot be typed now");
    // The text box takes at most its MaxLength characters; leaving it turns them upper case.
    TypeText(*box, code);
    // The handler is called directly, as no focus moves here. The line below prints the box's text
    // afterwards, which may differ from what was typed.
    wizard.txtEnteredCNumber_LostFocus();
    s.Out() << fmt::format("  order code typed: {}\n", box->Text());
    return true;
}

}  // namespace

void DeclareIdentify(CLI::App& app, CommandArgs& args) {
    app.add_option("action", args.Path,
                   "open (function 101), option 1|2|3 (read, type, questions), code TEXT")
        ->required()
        ->check(CLI::IsMember({"open", "option", "code"}));
    // Optional for the parser because open takes no value; an option without one is refused in
    // RunIdentify.
    app.add_option("value", args.Value, "the option's number or the order code");
}

bool RunIdentify(Session& s, const CommandArgs& a) {
    if (a.Path == "open") return Open(s, a);
    const auto wizard = CurrentWizard(s);
    if (!wizard) return false;
    if (a.Path == "option") {
        if (a.Value != "1" && a.Value != "2" && a.Value != "3") {
            return s.Error("identify option takes 1, 2 or 3");
        }
        return ChooseOption(s, *wizard, a.Value);
    }
    // Only "code" is left: the parser's IsMember check lets no other action through.
    return TypeCode(s, *wizard, a.Value);
}

}  // namespace demo
