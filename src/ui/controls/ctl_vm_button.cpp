/*
 * Builds a push button from three child controls and turns the raw clicks of its face into single
 * Click events for the host. A style number selects a colour set, which the object keeps so that
 * the mouse handlers can repaint the face without selecting again. The enabled state and the
 * caption have no fields of their own; both are read back from the face. Values arrive through the
 * setters, the access by name or the property bag, while the layout runs from the Resize event.
 */
#include "ui/controls/ctl_vm_button.h"

#include <algorithm>

#include "widgets/form.h"
#include "widgets/text_metrics.h"

namespace ui {

namespace {

// The high bit marks an index into the system colours instead of an RGB value, so the shade
// follows the desktop's colour scheme.
constexpr widgets::OleColor vbButtonShadow = static_cast<widgets::OleColor>(0x80000010u);
constexpr const char* kDefaultCaption = "Command";

// The panel and its label lie under the face (rows later in the table are in front).
const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 1215, 315, "", {{"FontName", "Arial"}, {"FontSize", 9.75}}},
    {widgets::New<widgets::Shape>,
     "Shape1",
     -1,
     "",
     0,
     0,
     1215,
     315,
     "",
     {{"FillStyle", 0},
      {"FillColor", widgets::vbWhite},
      {"BorderColor", widgets::RGB(99, 99, 99)}}},
    {widgets::New<widgets::Label>,
     "Label1",
     -1,
     "",
     15,
     45,
     1185,
     240,
     kDefaultCaption,
     {{"BackStyle", 0},
      {"Alignment", 2},
      {"ForeColor", widgets::RGB(99, 99, 99)},
      {"FontName", "Arial"},
      {"FontSize", 9.75}}},
    {widgets::New<widgets::CheckBox>,
     "Check1",
     -1,
     "",
     0,
     0,
     1215,
     315,
     kDefaultCaption,
     {{"Style", 1}, {"FontName", "Arial"}, {"FontSize", 9.75}}},
};

}  // namespace

// The values are positional and must keep the field order of ColorSet. Zero is the one special
// case: 1, 2 and -1 all give the blue set.
ctlVmButton::ColorSet ctlVmButton::ColorSetOf(int16_t style) {
    if (style == 0) {
        return {widgets::vbButtonFace, vbButtonShadow,   widgets::vbBlack,
                widgets::vbWhite,      widgets::vbWhite, widgets::RGB(99, 99, 99)};
    }
    return {
        widgets::RGB(230, 241, 250), widgets::RGB(75, 115, 188), widgets::vbBlack, widgets::vbWhite,
        widgets::RGB(203, 225, 241), widgets::RGB(66, 66, 66)};
}

ctlVmButton::ctlVmButton()
    : widgets::UserControl("ctlVmButton"),
      m_PixelX(widgets::kScreenTwipsPerPixelX),
      m_PixelY(widgets::kScreenTwipsPerPixelY) {
    // The children must exist before Face() can look one up and its events can be subscribed.
    widgets::BuildForm(*this, kForm);
    Subscribe("Resize", [this] { ArrangeParts(); });
    Subscribe("ReadProperties", [this] { OnReadProperties(); });
    const auto face = Face();
    face->Subscribe("Click", [this] { OnFaceClick(); });
    face->Subscribe("MouseDown", [this] { PaintPressed(); });
    // A press changes just the two face colours, so the release restores these and leaves the
    // panel alone.
    face->Subscribe("MouseUp", [this] {
        if (m_HasColors) {
            Face()->SetBackColor(m_Colors.FaceNormal);
            Face()->SetForeColor(m_Colors.CaptionNormal);
        }
    });
}

void ctlVmButton::AnnounceChange(const std::string& name) {
    widgets::EventParams params{platform::Variant(name)};
    RaiseEvent("PropertyChanged", params);
}

void ctlVmButton::SetVmColorStyle(int16_t Val) {
    m_VmColorStyle = Val;
    SelectColorSet();
    PaintNormal();
    AnnounceChange("VmColorStyle");
}

// Also sets m_HasColors, which lets the mouse handlers paint. Until then m_Colors is all zeros,
// and a press would turn both face and text black.
void ctlVmButton::SelectColorSet() {
    m_Colors = ColorSetOf(m_VmColorStyle);
    m_HasColors = true;
}

void ctlVmButton::PaintNormal() {
    const auto face = Face();
    face->SetBackColor(m_Colors.FaceNormal);
    face->SetForeColor(m_Colors.CaptionNormal);
    const auto panel = Panel();
    panel->SetProperty("FillColor", m_Colors.PanelFill);
    panel->SetProperty("BorderColor", m_Colors.PanelBorder);
    PanelLabel()->SetForeColor(m_Colors.PanelBorder);
}

void ctlVmButton::PaintPressed() {
    if (!m_HasColors) return;
    Face()->SetBackColor(m_Colors.FacePressed);
    Face()->SetForeColor(m_Colors.CaptionPressed);
}

bool ctlVmButton::Enabled() const {
    return Face()->Visible();
}

// Hiding the face uncovers the panel and its label. Enabled() reads the same visibility back, so
// the two cannot disagree.
void ctlVmButton::SetEnabled(bool value) {
    Face()->SetVisible(value);
}

std::string ctlVmButton::Caption() const {
    return Face()->Caption();
}

// Both children get the text, so the wording stays the same when the face is hidden.
void ctlVmButton::SetCaption(const std::string& value) {
    Face()->SetCaption(value);
    PanelLabel()->SetCaption(value);
    AnnounceChange("Caption");
}

void ctlVmButton::OnFaceClick() {
    const auto face = Face();
    if (face->Value() != widgets::vbChecked) return;  // the notification of the reset below
    // The face is released before Click is raised, so a handler already finds it up. The reset
    // notifies this method again, and the test above ends that second call.
    face->SetValue(widgets::vbUnchecked);
    RaiseEvent("Click");
}

void ctlVmButton::ArrangeParts() {
    // At 15 twips per pixel this is 315, the height in the form table.
    const int height = 21 * m_PixelY;
    if (Height() != height) {
        SetHeight(height);  // raises Resize again, which arranges the parts
        return;
    }
    Face()->Move(0, 0, Width(), Height());
    const auto panel = Panel();
    panel->Move(0, 0, Width(), Height());
    const auto label = PanelLabel();
    // One pixel stays free at each side so that the label does not cover the panel's border: 1215
    // wide gives 1185. The lower bound of 0 keeps a very narrow button from passing a negative
    // width.
    label->Move(m_PixelX, label->Top(), std::max(0, panel->Width() - 2 * m_PixelX),
                label->Height());
    // Centres the label vertically; a panel of 315 and a label of 240 give 37, the half twip being
    // dropped.
    label->SetTop((panel->Height() - label->Height()) / 2);
}

void ctlVmButton::OnReadProperties() {
    const platform::PropertyBag& bag = PropertyBag();
    // Going through the setter selects and paints the colours, and also announces VmColorStyle
    // during loading.
    SetVmColorStyle(static_cast<int16_t>(
        platform::CInt(bag.ReadProperty("VmColorStyle", platform::Variant(int16_t{0})))));
    // The caption goes straight to the children, so loading it makes no Caption announcement.
    Face()->SetCaption(
        platform::CStr(bag.ReadProperty("Caption", platform::Variant(kDefaultCaption))));
    PanelLabel()->SetCaption(Face()->Caption());
}

// The defaults must match those in OnReadProperties, because a value left out here comes back as
// the default there. The enabled state is not stored.
void ctlVmButton::WriteProperties(platform::PropertyBag& bag) const {
    bag.WriteProperty("VmColorStyle", platform::Variant(m_VmColorStyle),
                      platform::Variant(int16_t{0}));
    bag.WriteProperty("Caption", platform::Variant(Caption()), platform::Variant(kDefaultCaption));
}

bool ctlVmButton::TryGetProperty(std::string_view n, platform::Variant& v) const {
    if (n == "vmcolorstyle") {
        v = m_VmColorStyle;
        return true;
    }
    if (n == "enabled") {
        v = Enabled();
        return true;
    }
    if (n == "caption") {
        v = Caption();
        return true;
    }
    return widgets::UserControl::TryGetProperty(n, v);
}

// The names are compared with lower-case literals. Assignments go through the setters, so they
// repaint and announce like direct calls.
bool ctlVmButton::TrySetProperty(std::string_view n, const platform::Variant& v) {
    if (n == "vmcolorstyle") {
        SetVmColorStyle(static_cast<int16_t>(platform::CInt(v)));
    } else if (n == "enabled") {
        SetEnabled(platform::CBool(v));
    } else if (n == "caption") {
        SetCaption(platform::CStr(v));
    } else {
        return widgets::UserControl::TrySetProperty(n, v);
    }
    return true;
}

}  // namespace ui
