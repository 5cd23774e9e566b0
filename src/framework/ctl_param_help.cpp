/*
 * Implements a help pane control that starts hidden in the info colours, records the window it is
 * shown for, and offers its text and its show and hide calls by name as well as directly.
 */
#include "framework/ctl_param_help.h"

#include "platform/vb_error.h"

namespace framework {

using platform::Variant;

ctlParamHelp::ctlParamHelp()
    : Control("ctlParamHelp", widgets::kPlacement | widgets::kBackColor | widgets::kForeColor |
                                  widgets::kFont | widgets::kWindow) {
    DeclareProperty("AutoPosition", Variant(static_cast<int32_t>(0)));
    SetVisible(false);
    SetBackColor(widgets::vbInfoBackground);
    SetForeColor(widgets::vbInfoText);
}

void ctlParamHelp::ShowHelp(int32_t hWnd) {
    // Only the handle is recorded; the pane is not moved here.
    m_AnchorWindow = hWnd;
    ++m_ShowCount;
    SetVisible(true);
    ZOrder(0);
}

void ctlParamHelp::HideHelp() {
    SetVisible(false);
}

std::string ctlParamHelp::DumpDetails() const {
    return "help=" + m_HelpText;
}

bool ctlParamHelp::TryGetProperty(std::string_view n, Variant& v) const {
    // Names are compared with lower-case literals, so they must arrive in lower case; others fall
    // through to Control.
    if (n == "helptext") {
        v = m_HelpText;
        return true;
    }
    return Control::TryGetProperty(n, v);
}

bool ctlParamHelp::TrySetProperty(std::string_view n, const Variant& v) {
    if (n == "helptext") {
        m_HelpText = platform::CStr(v);
        return true;
    }
    return Control::TrySetProperty(n, v);
}

bool ctlParamHelp::TryCallMethod(std::string_view n, widgets::EventParams& args, Variant& result) {
    if (n == "showhelp") {
        // The window handle is required, so a call without arguments raises an error before
        // args[0] is read.
        if (args.empty()) platform::RaiseError(platform::vbErrInvalidCall);
        ShowHelp(platform::CLng(args[0]));
        return true;
    }
    if (n == "hidehelp") {
        HideHelp();
        return true;
    }
    return Control::TryCallMethod(n, args, result);
}

}  // namespace framework
