/*
 * Lays out and paints a wizard's step bar and reports which of its three buttons was pressed. The
 * setters store the state in fields, and two methods bring it to the screen: ArrangeSteps places
 * the buttons, numbers and lines, and UpdateSteps sets enabled states, colours, the underline and
 * the Next caption. ArrangeSteps makes the line of each used step visible, so UpdateSteps has to
 * follow it to leave just the current one. A click does not move the step; the host does that by
 * setting the value.
 */
#include "ui/controls/ctl_vm_prog_bar.h"

#include <algorithm>
#include <cstdlib>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/language_dictionary.h"
#include "platform/vb_error.h"
#include "widgets/form.h"
#include "widgets/standard_controls.h"
#include "widgets/text_metrics.h"

namespace ui {

namespace {

using widgets::New;

// The number of labels and lines created in the constructor, and therefore the upper limit for
// m_MaxValue, which is used to index them.
constexpr int kSteps = 9;
// Reading and writing the property bag share these two defaults. The fields themselves start at 0
// until the bag is read or a setter is called.
constexpr int16_t kDefaultColorStyle = 1;
constexpr int16_t kDefaultMaxValue = 5;

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 6375, 315, ""},
    {New<ctlVmButton>, "cmdBack", -1, "", 315, 0, 1320, 315, ""},
    {New<ctlVmButton>, "cmdNext", -1, "", 3270, 0, 1320, 315, ""},
    {New<ctlVmButton>, "cmdCancel", -1, "", 4740, 0, 1320, 315, ""},
    {New<framework::ctlParamHelp>,
     "ctlParamHelp1",
     -1,
     "",
     0,
     0,
     1575,
     255,
     "",
     {{"Visible", false}}},
    {New<framework::ctlParamSite>, "ctlParamSite1", -1, "", 0, 0, 0, 0, ""},
};

// The absolute value of a 16-bit integer; -32768 has none (overflow, nothing changed).
int16_t Abs16(int16_t value) {
    // The negation, 32768, would not fit the return type. Callers use the result before storing
    // anything, so the error leaves their fields as they were.
    if (value == INT16_MIN) platform::RaiseError(platform::vbErrOverflow);
    return static_cast<int16_t>(std::abs(value));
}

std::string KeyText(framework::DTMContext& context, const std::string& key) {
    return platform::CStr(context.Dictionary()->Lookup("keys", key, "text"));
}

}  // namespace

ctlVmProgBar::ctlVmProgBar()
    : FrameControl("ctlVmProgBar", LifeCycleKind::Nested),
      m_PixelX(widgets::kScreenTwipsPerPixelX),
      m_PixelY(widgets::kScreenTwipsPerPixelY) {
    // The three buttons come from the form table; the numbers and lines are added below as arrays
    // with index 0 to 8 for the steps 1 to 9.
    widgets::BuildForm(*this, kForm);
    for (int i = 0; i < kSteps; ++i) {
        const auto number = Add<widgets::Label>("lblNo", i);
        number->Move(0, 0, 255, 255);
        number->SetProperty("BackStyle", 0);
        number->SetProperty("FontName", "Arial");
        number->SetProperty("FontSize", 9.75);
        number->SetProperty("FontBold", true);
        number->SetCaption(std::to_string(i + 1));
        const auto line = Add<widgets::Line>("UnderLine", i);
        line->SetProperty("BorderWidth", 2);
    }
    // The form places the buttons without a Resize; their parts follow their designed size.
    for (const char* name : {"cmdBack", "cmdNext", "cmdCancel"}) Button(name)->RaiseEvent("Resize");
    // Back and Next repaint the bar from the present state before the host hears of the click.
    // Neither changes m_Value, so the host's handler still sees the step on which the button was
    // pressed.
    Button("cmdBack")->Subscribe("Click", [this] {
        UpdateSteps();
        RaiseStepButtonClick(0);
    });
    Button("cmdNext")->Subscribe("Click", [this] {
        UpdateSteps();
        RaiseStepButtonClick(1);
    });
    Button("cmdCancel")->Subscribe("Click", [this] { RaiseStepButtonClick(2); });
    Subscribe("Resize", [this] {
        // ArrangeSteps changes the bar's own height and perhaps its width, which can raise Resize
        // again; without this test it would re-enter itself.
        if (m_Arranging) return;
        ArrangeSteps();
        UpdateSteps();
    });
    Subscribe("ReadProperties", [this] { OnReadProperties(); });
}

void ctlVmProgBar::RaiseStepButtonClick(int16_t Index) {
    widgets::EventParams params{platform::Variant(Index)};
    RaiseEvent("StepButtonClick", params);
}

void ctlVmProgBar::AnnounceChange(const std::string& name) {
    widgets::EventParams params{platform::Variant(name)};
    RaiseEvent("PropertyChanged", params);
}

// --- Properties ------------------------------------------------------------------------------

void ctlVmProgBar::SetVmColorStyle(int16_t Val) {
    // The style is passed on to the buttons, which keep their own colour sets, and then applied to
    // the bar.
    m_VmColorStyle = Val;
    for (const char* name : {"cmdBack", "cmdNext", "cmdCancel"}) Button(name)->SetVmColorStyle(Val);
    ApplyColorStyle();
    AnnounceChange("VmColorStyle");
}

void ctlVmProgBar::SetMaxValue(int16_t Val) {
    // The sign is dropped before the limit applies: -4 gives 4, and -12 gives 9. m_Value is not
    // adjusted here; UpdateSteps copes with a value above the new maximum.
    m_MaxValue = std::min<int16_t>(Abs16(Val), kSteps);
    ArrangeSteps();
    UpdateSteps();
    AnnounceChange("MaxValue");
}

void ctlVmProgBar::SetValue(int16_t Val) {
    m_Value = std::min(Abs16(Val), m_MaxValue);
    // The flag is cleared but not set again when the value rises, so a host that wants Back must
    // set CmdBackEnabled after the value. With a maximum of 5, a value of 8 becomes 5 and one of
    // -3 becomes 3.
    if (m_Value < 2) m_CmdBackEnabled = false;
    UpdateSteps();
}

void ctlVmProgBar::SetCmdBackEnabled(bool Val) {
    // The flag is kept here and UpdateSteps hands it to the button, so later repaints apply it
    // again.
    m_CmdBackEnabled = Val;
    UpdateSteps();
}

void ctlVmProgBar::SetCmdNextEnabled(bool Val) {
    m_CmdNextEnabled = Val;
    UpdateSteps();
}

void ctlVmProgBar::SetCmdCancelEnabled(bool Val) {
    m_CmdCancelEnabled = Val;
    UpdateSteps();
}

// --- Drawing ---------------------------------------------------------------------------------

void ctlVmProgBar::ArrangeSteps() {
    m_Arranging = true;
    // The destructor clears the flag on every way out, including the early return below and an
    // exception; a flag left set would make the bar ignore each later Resize.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_Arranging};
    const int px = m_PixelX;
    SetHeight(21 * m_PixelY);
    const auto back = Button("cmdBack");
    back->Move(21 * px, 0, back->Width(), back->Height());
    // The minimum must be settled before Cancel and Next are placed, because both are measured
    // from the right edge. With buttons 88 pixels wide, 326 pixels leave 10 between Back and Next.
    if (Width() < 326 * px) SetWidth(326 * px);
    const auto cancel = Button("cmdCancel");
    cancel->Move(Width() - 109 * px, 0, cancel->Width(), cancel->Height());
    const auto next = Button("cmdNext");
    next->Move(cancel->Left() - 98 * px, 0, next->Width(), next->Height());
    // All nine steps are hidden first, so lowering the maximum leaves no numbers behind.
    for (int i = 0; i < kSteps; ++i) {
        const auto number = Item("lblNo", i);
        number->SetVisible(false);
        number->SetTop(0);
        number->SetCaption(std::to_string(i + 1));
        const auto line = Item("UnderLine", i);
        line->SetVisible(false);
        line->SetProperty("Y1", 19 * m_PixelY);
        line->SetProperty("Y2", 19 * m_PixelY);
    }
    // Without steps the buttons are already in place and there is nothing to centre.
    if (m_MaxValue == 0) return;
    const int backEnd = back->Left() + back->Width();
    const int gap = next->Left() - backEnd;
    int start = backEnd + 21 * px;
    // Steps stand 20 pixels apart, and the last one counts as a single pixel: five steps span 81
    // pixels.
    const int span = ((m_MaxValue - 1) * 20 + 1) * px;
    // Centres the numbers in the gap if 21 pixels stay free before Next. At 15 twips per pixel and
    // a width of 6375, Back ends at pixel 109 and Next starts at 218. Three steps span 41, and
    // since 197 exceeds 171 they start at 109 + 34 = 143. Five steps would need 211, so they stay
    // at 130.
    if (next->Left() - 21 * px > start + span) start = start - 21 * px + (gap - span) / 2;
    for (int k = 1; k <= m_MaxValue; ++k) {
        const auto number = Item("lblNo", k - 1);
        number->SetVisible(true);
        number->SetLeft(start + (k - 1) * 20 * px);
        const auto line = Item("UnderLine", k - 1);
        line->SetVisible(true);
        // Multiplying before dividing keeps the fraction of a pixel: 150 / 3 gives 50 twips, where
        // 10 / 3 first would give 45.
        line->SetProperty("X1", number->Left() - (10 * px) / 3);
        line->SetProperty("X2", number->Left() + 10 * px);
    }
}

// Brings the buttons and steps in line with the fields. It moves nothing, so it can run after any
// change of state.
void ctlVmProgBar::UpdateSteps() {
    Button("cmdBack")->SetEnabled(m_CmdBackEnabled);
    Button("cmdNext")->SetEnabled(m_CmdNextEnabled);
    Button("cmdCancel")->SetEnabled(m_CmdCancelEnabled);
    if (const auto context = GetDTMContext()) SetNextCaptionByStep(*context);
    // Puts the used steps into a neutral look first, which also removes the underline of the
    // previous step.
    for (int k = 1; k <= m_MaxValue; ++k) {
        Item("UnderLine", k - 1)->SetVisible(false);
        Item("lblNo", k - 1)->SetForeColor(m_NumberColor);
    }
    // A value of 0, or one above a maximum lowered later, marks no step: all numbers keep the
    // neutral colour.
    if (m_Value < 1 || m_Value > m_MaxValue) return;
    for (int k = 1; k <= m_MaxValue; ++k) {
        Item("lblNo", k - 1)->SetForeColor(k <= m_Value ? widgets::vbBlack : kComingColor);
    }
    Item("UnderLine", m_Value - 1)->SetVisible(true);
}

// Finish replaces Next when the value reaches the maximum, so this runs on a change of step as
// well as on a change of language.
void ctlVmProgBar::SetNextCaptionByStep(framework::DTMContext& context) {
    SetCmdNextCaption(KeyText(
        context, m_Value == m_MaxValue ? "ctlVmProgBar_cmdFinish" : "ctlVmProgBar_cmdNext"));
}

// The number colours equal the PanelBorder colours of ctlVmButton::ColorSetOf, and the blue
// background equals its PanelFill, so a disabled button blends into the bar. Change them together.
void ctlVmProgBar::ApplyColorStyle() {
    if (m_VmColorStyle == 0) {
        SetBackColor(widgets::vbButtonFace);
        m_NumberColor = widgets::RGB(99, 99, 99);
    } else {
        SetBackColor(widgets::RGB(203, 225, 241));
        m_NumberColor = widgets::RGB(66, 66, 66);
    }
}

// --- Language --------------------------------------------------------------------------------

void ctlVmProgBar::InitLanguageDependedControls(int32_t LanguageId) {
    FrameControl::InitLanguageDependedControls(LanguageId);
    const auto context = RequireContext();
    SetCmdBackCaption(KeyText(*context, "ctlVmProgBar_cmdBack"));
    // The text of Next depends on the step as well as on the language, so the choice is left to
    // the shared method.
    SetNextCaptionByStep(*context);
    SetCmdCancelCaption(KeyText(*context, "ctlVmProgBar_cmdCancel"));
}

// --- Persistence and generic access ------------------------------------------------------------

void ctlVmProgBar::OnReadProperties() {
    const platform::PropertyBag& bag = PropertyBag();
    // The style comes first because SetMaxValue repaints the numbers and needs the colour chosen
    // here. A stored maximum above 9 is limited by the setter.
    SetVmColorStyle(static_cast<int16_t>(
        platform::CInt(bag.ReadProperty("VmColorStyle", platform::Variant(kDefaultColorStyle)))));
    SetMaxValue(static_cast<int16_t>(
        platform::CInt(bag.ReadProperty("MaxValue", platform::Variant(kDefaultMaxValue)))));
}

void ctlVmProgBar::WriteProperties(platform::PropertyBag& bag) const {
    // The current step and the enabled flags are run-time state and are not written.
    bag.WriteProperty("VmColorStyle", platform::Variant(m_VmColorStyle),
                      platform::Variant(kDefaultColorStyle));
    bag.WriteProperty("MaxValue", platform::Variant(m_MaxValue),
                      platform::Variant(kDefaultMaxValue));
}

bool ctlVmProgBar::TryGetProperty(std::string_view n, platform::Variant& v) const {
    if (n == "vmcolorstyle") {
        v = m_VmColorStyle;
    } else if (n == "maxvalue") {
        v = m_MaxValue;
    } else if (n == "value") {
        v = m_Value;
    } else {
        return FrameControl::TryGetProperty(n, v);
    }
    return true;
}

// Values go through the setters, so the limits and repaints apply here too. Names not listed, such
// as those of the enabled flags, are left to the base class.
bool ctlVmProgBar::TrySetProperty(std::string_view n, const platform::Variant& v) {
    if (n == "vmcolorstyle") {
        SetVmColorStyle(static_cast<int16_t>(platform::CInt(v)));
    } else if (n == "maxvalue") {
        SetMaxValue(static_cast<int16_t>(platform::CInt(v)));
    } else if (n == "value") {
        SetValue(static_cast<int16_t>(platform::CInt(v)));
    } else {
        return FrameControl::TrySetProperty(n, v);
    }
    return true;
}

}  // namespace ui
