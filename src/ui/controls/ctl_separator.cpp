/*
 * A separator line with a caption box over it. Two child controls stand for the line, a flat shape
 * and an etched frame, and the appearance decides which one shows. Most setters work alike: an
 * unchanged value returns early, a new one is stored, announced through PropertyChanged and then
 * applied to the child controls, so a listener is called before the layout has followed. A changed
 * caption is measured through the title's Change event. Loading saved properties runs mostly
 * through the same setters, in an order that the layout depends on.
 */
#include "ui/controls/ctl_separator.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "widgets/form.h"
#include "widgets/text_metrics.h"

namespace ui {

namespace {

using widgets::New;

// FontText and FontOf must agree on this character, or saved fonts can no longer be read.
constexpr const char* kFontSeparator = "|";

// The etched line lies under the flat line, both under the caption box (later rows in front).
const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 4800, 375, ""},
    {New<widgets::Frame>,
     "frmSeparator",
     -1,
     "",
     -30,
     0,
     4860,
     30,
     "",
     {{"BorderStyle", 1}, {"Appearance", 1}}},
    {New<widgets::Shape>,
     "shpLine",
     -1,
     "",
     30,
     0,
     4815,
     0,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"FillStyle", 0}, {"FillColor", widgets::vbBlack}}},
    {New<widgets::Frame>,
     "frmHlp",
     -1,
     "",
     0,
     0,
     1000,
     240,
     "",
     {{"BorderStyle", 0}, {"BackColor", static_cast<int>(ctlSeparator::kCaptionBoxColor)}}},
    {New<widgets::Label>,
     "lblTitle",
     -1,
     "frmHlp",
     0,
     0,
     1000,
     240,
     "Title",
     {{"FontName", "Ms Sans Serif"},
      {"FontSize", 9.75},
      {"FontBold", false},
      {"BackColor", static_cast<int>(ctlSeparator::kCaptionBoxColor)}}},
};

// Rounds to the nearest twip, halves away from zero: 12.5 gives 13 and -12.5 gives -13.
int Twips(float value) {
    return static_cast<int>(std::lround(value));
}

// Joins name, size, bold and italic in the order FontOf expects: Arial at 9.75 in bold gives
// Arial|9.75|1|0.
std::string FontText(const widgets::StdFont& font) {
    std::ostringstream text;
    text << font.Name << kFontSeparator << font.Size << kFontSeparator << (font.Bold ? 1 : 0)
         << kFontSeparator << (font.Italic ? 1 : 0);
    return text.str();
}

// The font of a stored text; nullopt for a text that is no stored font.
std::optional<widgets::StdFont> FontOf(const std::string& text) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(kFontSeparator, from)) != std::string::npos; from = at + 1) {
        parts.push_back(text.substr(from, at - from));
    }
    // The rest after the last separator is a part too, even when empty, so a valid text with three
    // separators gives four parts.
    parts.push_back(text.substr(from));
    if (parts.size() != 4 || parts[0].empty()) return std::nullopt;
    widgets::StdFont font;
    font.Name = parts[0];
    try {
        // Throws when the text does not start with a number or the number is out of range; both
        // count as no stored font.
        font.Size = std::stod(parts[1]);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Written as a negated comparison so that a NaN, which stod can return, is refused along with
    // zero and negative sizes.
    if (!(font.Size > 0)) return std::nullopt;
    font.Bold = parts[2] == "1";
    font.Italic = parts[3] == "1";
    return font;
}

}  // namespace

ctlSeparator::ctlSeparator() : FrameControl("ctlSeparator", LifeCycleKind::Nested) {
    widgets::BuildForm(*this, kForm);
    const auto flat = Item("shpLine");
    flat->SetVisible(false);
    const auto title = Title();
    // Taken over before the Change handler is attached, so that the first measurement is compared
    // with the width the title really has.
    m_CaptionWidth = static_cast<float>(title->Width());
    // However the caption is set (the property, the dictionary), it is measured again.
    title->Subscribe("Change", [this] { UpdateCaptionWidth(); });
    Subscribe("Resize", [this] { OnResize(); });
    Subscribe("ReadProperties", [this] { OnReadProperties(); });
}

// The event's one parameter is the name of the changed property; listeners fetch the value
// themselves.
void ctlSeparator::Announce(const std::string& name) {
    widgets::EventParams params{platform::Variant(name)};
    RaiseEvent("PropertyChanged", params);
}

// --- Properties ------------------------------------------------------------------------------

std::string ctlSeparator::Caption() const {
    return Title()->Caption();
}

void ctlSeparator::SetCaption(const std::string& Val) {
    if (Val == Caption()) return;
    Title()->SetCaption(Val);  // its Change measures the caption
    Announce("Caption");
}

void ctlSeparator::SetCaptionOffsetLeft(float Val) {
    if (Val == m_CaptionOffsetLeft) return;
    m_CaptionOffsetLeft = Val;
    Announce("CaptionOffsetLeft");
    PlaceCaptionLeft();
}

void ctlSeparator::SetCaptionOffsetBottom(float Val) {
    if (Val == m_CaptionOffsetBottom) return;
    m_CaptionOffsetBottom = Val;
    Announce("CaptionOffsetBottom");
    PlaceCaptionBottom();
}

const widgets::StdFont& ctlSeparator::CaptionFont() const {
    return Title()->Font();
}

// Has no test for an equal font, so each call announces and lays out again. The box is hidden
// meanwhile so that the steps between do not show. Width and height are measured first, because
// PlaceCaptionBottom subtracts the box height and PlaceCaptionLeft adds the caption width.
void ctlSeparator::SetCaptionFont(const widgets::StdFont& Val) {
    Title()->SetFont(Val);
    Announce("CaptionFont");
    const auto box = Item("frmHlp");
    box->SetVisible(false);
    UpdateCaptionWidth();
    UpdateCaptionHeight();
    PlaceCaptionBottom();
    PlaceCaptionLeft();
    box->SetVisible(true);
}

void ctlSeparator::SetLineVisible(bool Val) {
    if (Val == m_LineVisible) return;
    m_LineVisible = Val;
    Announce("LineVisible");
    UpdateLineVisibility();
}

widgets::OleColor ctlSeparator::LineBackColor() const {
    return platform::CLng(Item("shpLine")->GetProperty("FillColor"));
}

void ctlSeparator::SetLineBackColor(widgets::OleColor Val) {
    // The shape itself holds the colour; there is no member to keep in step.
    if (Val == LineBackColor()) return;
    Item("shpLine")->SetProperty("FillColor", Val);
    Announce("LineBackColor");
}

void ctlSeparator::SetLineAppearance(int32_t Val) {
    if (Val == m_LineAppearance) return;
    m_LineAppearance = Val;
    Announce("LineAppearance");
    UpdateLineVisibility();
    // A change to the etched look resets the height, so a height of one's own must be set after
    // the appearance. Going back to the flat look does not bring the earlier height back.
    if (Val == ap3D) SetLineHeight(kEtchedHeight);
}

void ctlSeparator::SetLineTop(float Val) {
    if (Val == m_LineTop) return;
    m_LineTop = Val;
    Announce("LineTop");
    PlaceLineTop();
}

void ctlSeparator::SetLineHeight(float Val) {
    // The flat line cannot be less than nothing high.
    Val = std::max(Val, 0.0f);
    if (Val == m_LineHeight) return;
    m_LineHeight = Val;
    Announce("LineHeight");
    PlaceLineHeight();
}

// The box and the title take the colour too, so that the caption keeps covering the line in the
// control's own background.
void ctlSeparator::SetBackColor(widgets::OleColor Val) {
    if (Val == BackColor()) return;
    widgets::Control::SetBackColor(Val);
    Item("frmHlp")->SetBackColor(Val);
    Title()->SetBackColor(Val);
    Announce("BackColor");
}

// --- Layout ----------------------------------------------------------------------------------

void ctlSeparator::PlaceCaptionLeft() {
    const int left = Twips(m_CaptionOffsetLeft);
    const auto title = Title();
    title->SetLeft(left);
    const auto box = Item("frmHlp");
    // The box itself stays at the left edge and widens while the title moves inside it: offset 100
    // and caption width 960 give 1060. A strongly negative offset would make the sum negative,
    // hence the floor of 0.
    box->SetWidth(std::max(left + Twips(m_CaptionWidth), 0));
}

void ctlSeparator::PlaceCaptionBottom() {
    const auto box = Item("frmHlp");
    // The offset names the bottom edge of the box: offset 300 with a height of 240 gives a top of
    // 60. A new height therefore needs this step again.
    box->SetTop(Twips(m_CaptionOffsetBottom) - box->Height());
}

// Both lines move, the hidden one too, so that a change of appearance keeps the position.
void ctlSeparator::PlaceLineTop() {
    Item("shpLine")->SetTop(Twips(m_LineTop));
    Item("frmSeparator")->SetTop(Twips(m_LineTop));
}

void ctlSeparator::PlaceLineHeight() {
    // The etched frame keeps its design height of 30 twips; only the flat line follows the
    // property.
    Item("shpLine")->SetHeight(Twips(m_LineHeight));
}

// At most one of the two lines shows; an appearance other than ap2D and ap3D shows neither.
void ctlSeparator::UpdateLineVisibility() {
    Item("shpLine")->SetVisible(m_LineVisible && m_LineAppearance == ap2D);
    Item("frmSeparator")->SetVisible(m_LineVisible && m_LineAppearance == ap3D);
}

void ctlSeparator::UpdateCaptionWidth() {
    const auto title = Title();
    const int w = widgets::TextWidthTwips(title->Caption(), title->Font()) + 60;
    // An unchanged width ends here without an event. Otherwise a text of 900 twips gives 960 with
    // the margin, and with the title at 120 the box becomes 1080 wide.
    if (static_cast<float>(w) == m_CaptionWidth) return;
    m_CaptionWidth = static_cast<float>(w);
    Announce("CaptionWidth");
    const auto box = Item("frmHlp");
    box->SetWidth(std::max(title->Left() + w, 0));
    title->SetWidth(w);
}

// Leaves the top of the box alone, so the caller has to run PlaceCaptionBottom afterwards, as
// SetCaptionFont does.
void ctlSeparator::UpdateCaptionHeight() {
    const auto title = Title();
    const int h = widgets::TextHeightTwips(title->Caption(), title->Font());
    Item("frmHlp")->SetHeight(h);
    title->SetHeight(h);
}

void ctlSeparator::OnResize() {
    // The overhang matches the form table: 4800 gives 4815 here and 4860 below. As the frame
    // starts at -30, it reaches 30 twips past both edges and its side borders stay out of view.
    Item("shpLine")->SetWidth(Width() + 15);
    Item("frmSeparator")->SetWidth(Width() + 60);
}

// --- Persistence -----------------------------------------------------------------------------

void ctlSeparator::InitProperties() {
    SetBackColor(widgets::vbButtonFace);
    SetLineVisible(true);
    SetLineAppearance(ap3D);
    SetLineTop(0);
    SetLineHeight(kEtchedHeight);
    SetLineBackColor(LineBackColor());
    const auto title = Title();
    // Set on the title directly, so Caption is not announced, though the Change handler still
    // measures the text.
    title->SetCaption("Caption");
    widgets::StdFont font = title->Font();
    font.Name = "Ms Sans Serif";
    font.Bold = false;
    title->SetFont(font);
    m_CaptionWidth = static_cast<float>(title->Width());
    SetCaptionOffsetLeft(0);
    // A bottom offset equal to the box height puts the top of the box at 0.
    SetCaptionOffsetBottom(static_cast<float>(Item("frmHlp")->Height()));
}

// The defaults given here must equal those in OnReadProperties, since a value equal to its default
// may be left out of the bag and is then replaced by the reader's default. BackColor, CaptionFont
// and Caption are written without one.
void ctlSeparator::WriteProperties(platform::PropertyBag& bag) const {
    using platform::Variant;
    bag.WriteProperty("BackColor", Variant(BackColor()));
    bag.WriteProperty("LineVisible", Variant(m_LineVisible), Variant(true));
    bag.WriteProperty("LineAppearance", Variant(m_LineAppearance), Variant(int32_t{ap3D}));
    bag.WriteProperty("LineTop", Variant(m_LineTop), Variant(0.0f));
    bag.WriteProperty("LineHeight", Variant(m_LineHeight), Variant(kEtchedHeight));
    bag.WriteProperty("LineBackColor", Variant(LineBackColor()), Variant(int32_t{0}));
    bag.WriteProperty("CaptionFont", Variant(FontText(CaptionFont())));
    bag.WriteProperty("CaptionWidth", Variant(m_CaptionWidth),
                      Variant(static_cast<float>(Title()->Width())));
    bag.WriteProperty("Caption", Variant(Caption()));
    bag.WriteProperty("CaptionOffsetLeft", Variant(m_CaptionOffsetLeft), Variant(0.0f));
    bag.WriteProperty("CaptionOffsetBottom", Variant(m_CaptionOffsetBottom), Variant(0.0f));
}

// The order matters: LineHeight follows LineAppearance, which may reset the height; Caption
// follows CaptionFont, so that the text is measured in its final font; the offsets come last
// because they use the box size.
void ctlSeparator::OnReadProperties() {
    using platform::Variant;
    const platform::PropertyBag& bag = PropertyBag();
    SetBackColor(platform::CLng(bag.ReadProperty("BackColor", Variant(widgets::vbButtonFace))));
    SetLineVisible(platform::CBool(bag.ReadProperty("LineVisible", Variant(true))));
    SetLineAppearance(platform::CLng(bag.ReadProperty("LineAppearance", Variant(int32_t{ap3D}))));
    SetLineTop(platform::CSng(bag.ReadProperty("LineTop", Variant(0.0f))));
    SetLineHeight(platform::CSng(bag.ReadProperty("LineHeight", Variant(kEtchedHeight))));
    SetLineBackColor(platform::CLng(bag.ReadProperty("LineBackColor", Variant(int32_t{0}))));
    if (bag.Contains("CaptionFont")) {
        // A text that FontOf refuses leaves the present font in place.
        if (const auto font = FontOf(platform::CStr(bag.ReadProperty("CaptionFont")))) {
            SetCaptionFont(*font);
        }
    }
    m_CaptionWidth = platform::CSng(
        bag.ReadProperty("CaptionWidth", Variant(static_cast<float>(Title()->Width()))));
    SetCaption(platform::CStr(bag.ReadProperty("Caption", Variant("Caption"))));
    SetCaptionOffsetLeft(platform::CSng(bag.ReadProperty("CaptionOffsetLeft", Variant(0.0f))));
    SetCaptionOffsetBottom(platform::CSng(bag.ReadProperty("CaptionOffsetBottom", Variant(0.0f))));
}

bool ctlSeparator::TryGetProperty(std::string_view n, platform::Variant& v) const {
    if (n == "caption") {
        v = Caption();
    } else if (n == "linevisible") {
        v = m_LineVisible;
    } else if (n == "lineappearance") {
        v = m_LineAppearance;
    } else if (n == "lineheight") {
        v = m_LineHeight;
    } else if (n == "linetop") {
        v = m_LineTop;
    } else {
        // BackColor is not among the names above, as the base class can report it; setting it
        // needs the branch in TrySetProperty, which colours the box and title as well.
        return FrameControl::TryGetProperty(n, v);
    }
    return true;
}

bool ctlSeparator::TrySetProperty(std::string_view n, const platform::Variant& v) {
    if (n == "caption") {
        SetCaption(platform::CStr(v));
    } else if (n == "linevisible") {
        SetLineVisible(platform::CBool(v));
    } else if (n == "lineappearance") {
        SetLineAppearance(platform::CLng(v));
    } else if (n == "lineheight") {
        SetLineHeight(platform::CSng(v));
    } else if (n == "linetop") {
        SetLineTop(platform::CSng(v));
    } else if (n == "backcolor") {
        SetBackColor(platform::CLng(v));
    } else {
        return FrameControl::TrySetProperty(n, v);
    }
    return true;
}

}  // namespace ui
