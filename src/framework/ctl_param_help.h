#pragma once
// ctlParamHelp: the help pane of a page or method form, hidden until a parameter link shows
// the help text of a row beside that row (ShowHelp with the row's window handle). Pages hand
// it out through IPrivateGUIExtenstions_GetParamHelpCtl. By name: HelpText, AutoPosition and
// the methods ShowHelp(hWnd) and HideHelp.

#include <cstdint>
#include <string>

#include "widgets/control.h"

namespace framework {

class ctlParamHelp : public widgets::Control {
  public:
    ctlParamHelp();

    const std::string& HelpText() const { return m_HelpText; }
    void SetHelpText(std::string value) { m_HelpText = std::move(value); }
    // Shows the pane beside the window hWnd (visible from now on).
    void ShowHelp(int32_t hWnd);
    void HideHelp();
    // The window the pane was last shown beside; 0 before the first ShowHelp.
    int32_t AnchorWindow() const { return m_AnchorWindow; }
    int32_t ShowCount() const { return m_ShowCount; }

    std::string DumpDetails() const override;

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;
    bool TryCallMethod(std::string_view lname, widgets::EventParams& args,
                       platform::Variant& result) override;

  private:
    std::string m_HelpText;
    int32_t m_AnchorWindow = 0;
    int32_t m_ShowCount = 0;
};

}  // namespace framework
