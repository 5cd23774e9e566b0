#pragma once
// ctlVmProgBar: the bottom bar of every device method (wizard). A Back button at the left, the
// step numbers 1 to MaxValue in the middle and Next and Cancel buttons at the right. The
// current step's number is black and underlined, passed steps black, steps to come light grey;
// on the last step Next shows the finish caption. A click on a button raises
// StepButtonClick(Index) with 0 for Back, 1 for Next and 2 for Cancel; the method page then
// sets the bar's state again (Value and the three enabled flags).
//
// A nested DTM control (FrameControl): the page starts it with a "page.n$" id, and it follows
// the language through the GUI manager; the captions come from the dictionary keys
// "ctlVmProgBar_cmdBack", "_cmdNext", "_cmdFinish" and "_cmdCancel" (a missing key gives an
// empty caption). Without a DTM context the Next caption is left as it is.
//
// MaxValue takes the absolute value, at most 9; Value the absolute value, at most MaxValue,
// and a Value below 2 disables Back. -32768, whose absolute value a 16-bit integer cannot
// hold, raises overflow (6) and changes nothing. Geometry in twips, from pixels at the screen's
// twips per pixel: the bar is 21 pixels high and at least 326 pixels wide; the numbers are
// centred between Back and Next when they fit there, else they start 21 pixels right of Back.
// The property bag keeps "VmColorStyle" (default 1) and "MaxValue" (default 5).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/property_bag.h"
#include "ui/controls/ctl_vm_button.h"
#include "ui/frame/frame_control.h"

namespace ui {

class ctlVmProgBar final : public FrameControl {
  public:
    // The number colour of steps still to come.
    static constexpr widgets::OleColor kComingColor = widgets::RGB(185, 185, 185);

    ctlVmProgBar();

    int16_t VmColorStyle() const { return m_VmColorStyle; }
    void SetVmColorStyle(int16_t Val);
    int16_t MaxValue() const { return m_MaxValue; }
    void SetMaxValue(int16_t Val);
    int16_t Value() const { return m_Value; }
    void SetValue(int16_t Val);
    bool CmdBackEnabled() const { return m_CmdBackEnabled; }
    void SetCmdBackEnabled(bool Val);
    bool CmdNextEnabled() const { return m_CmdNextEnabled; }
    void SetCmdNextEnabled(bool Val);
    bool CmdCancelEnabled() const { return m_CmdCancelEnabled; }
    void SetCmdCancelEnabled(bool Val);
    std::string CmdBackCaption() const { return Button("cmdBack")->Caption(); }
    void SetCmdBackCaption(const std::string& Val) { Button("cmdBack")->SetCaption(Val); }
    std::string CmdNextCaption() const { return Button("cmdNext")->Caption(); }
    void SetCmdNextCaption(const std::string& Val) { Button("cmdNext")->SetCaption(Val); }
    std::string CmdCancelCaption() const { return Button("cmdCancel")->Caption(); }
    void SetCmdCancelCaption(const std::string& Val) { Button("cmdCancel")->SetCaption(Val); }

    // Writes the two design-time properties, each left out when it equals its default.
    void WriteProperties(platform::PropertyBag& bag) const;

    std::shared_ptr<ctlVmButton> Button(std::string_view name) const {
        return Get<ctlVmButton>(name);
    }

    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override {}
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override {}

  protected:
    void InitLanguageDependedControls(int32_t LanguageId) override;
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;

  private:
    void ArrangeSteps();
    void UpdateSteps();
    void ApplyColorStyle();
    void SetNextCaptionByStep(framework::DTMContext& context);
    void RaiseStepButtonClick(int16_t Index);
    void AnnounceChange(const std::string& name);
    void OnReadProperties();

    int16_t m_VmColorStyle = 0;
    int16_t m_MaxValue = 0;
    int16_t m_Value = 0;
    bool m_CmdBackEnabled = false;
    bool m_CmdNextEnabled = true;
    bool m_CmdCancelEnabled = false;
    int m_PixelX;
    int m_PixelY;
    widgets::OleColor m_NumberColor = widgets::RGB(66, 66, 66);
    bool m_Arranging = false;
};

}  // namespace ui
