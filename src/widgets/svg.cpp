/*
 * Turns a user control and the controls on it into an SVG document. RenderSvg starts a Renderer,
 * which paints a surface in order (back colour, canvas operations, child controls) and descends
 * into containers and nested user controls, adding each child's offset to its parent's origin. A
 * control's type name selects its paint function, the caller's table before the built-in one, with
 * a dashed box for types in neither. Paint functions read the control's properties and append
 * markup to the one SvgWriter passed along, so call order is stacking order: what is written later
 * covers what came before.
 */
#include "widgets/svg.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "platform/code_page.h"
#include "platform/variant.h"
#include "platform/xml.h"
#include "widgets/canvas.h"
#include "widgets/common_controls.h"
#include "widgets/standard_controls.h"
#include "widgets/text_metrics.h"
#include "widgets/user_control.h"

namespace widgets {

namespace {

// Fixed values of the system colours 0 to 24 (0xRRGGBB).
constexpr std::array<uint32_t, 25> kSystemColors = {
    0xC8C8C8, 0x000000, 0x99B4D1, 0xBFCDDB, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000,
    0x000000, 0xB4B4B4, 0xF4F7FC, 0xABABAB, 0x0078D7, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D,
    0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xFFFFE1};

constexpr OleColor kOutline = RGB(105, 105, 105);
constexpr OleColor kFieldBorder = RGB(122, 122, 122);

// U+FFFD, the replacement character.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Whether a character of a UTF-8 text is one that XML 1.0 allows, written in its shortest form.
bool IsXmlCharacter(std::string_view bytes, uint32_t point) {
    // Shortest UTF-8 length for the point: 1 byte below 0x80, 2 below 0x800, 3 below 0x10000, else
    // 4. For example U+20AC needs 3 bytes, so a span of any other length is refused.
    const size_t shortest = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
    if (bytes.size() != shortest) return false;  // a stray byte, or a longer form
    // The gaps between the ranges keep out the surrogates 0xD800 to 0xDFFF and the points 0xFFFE
    // and 0xFFFF, which XML 1.0 forbids even as character references.
    return point == 0x9 || point == 0xA || point == 0xD || (point >= 0x20 && point <= 0xD7FF) ||
           (point >= 0xE000 && point <= 0xFFFD) || (point >= 0x10000 && point <= 0x10FFFF);
}

// A text for the picture's markup: every character XML 1.0 does not allow (a control character
// other than tab, line feed and return, a stray byte) is shown as U+FFFD, for which no character
// reference could stand; the rest is escaped.
std::string Escape(std::string_view text) {
    // The two vectors are read with one index, so both calls must split the text alike: points[i]
    // has to be the code point of characters[i].
    const std::vector<std::string_view> characters = platform::Utf8Characters(text);
    const std::vector<uint32_t> points = platform::Utf8CodePoints(text);
    std::string allowed;
    // A first estimate only: a stray byte grows from one byte to the three of U+FFFD, and the
    // string then reallocates as needed.
    allowed.reserve(text.size());
    for (size_t i = 0; i < characters.size(); ++i) {
        allowed += IsXmlCharacter(characters[i], points[i]) ? characters[i] : kReplacement;
    }
    // The result goes both into quoted attributes (font name, file) and between tags (titles,
    // text), so it has to suit either place.
    return platform::EscapeXmlAttribute(allowed);
}

// An absent colour becomes SVG's keyword none. It has to be written out, because an SVG shape
// without a fill attribute is filled black.
std::string Paint(std::optional<OleColor> color) {
    return color ? SvgColor(*color) : std::string("none");
}

// Reads a property by name as an integer. The fallback is returned both when the control lacks the
// property and when its value does not convert, so a paint function never fails on an odd value;
// each caller passes the default that suits its control, for example BorderStyle 1 for a frame but
// 0 for a label.
int Number(const Control& control, std::string_view name, int fallback) {
    const std::optional<platform::Variant> value = control.FindProperty(name);
    if (!value) return fallback;
    try {
        return platform::CLng(*value);
    } catch (const std::exception&) {
        return fallback;
    }
}

// The disabled state is tested first and so wins over the control's own ForeColor. Each Has test
// comes before the matching accessor, so controls without the feature get the default button text
// colour.
OleColor TextColor(const Control& control) {
    if (control.Has(kEnabled) && !control.Enabled()) return vbGrayText;
    return control.Has(kForeColor) ? control.ForeColor() : vbButtonText;
}

StdFont FontOf(const Control& control) {
    return control.Has(kFont) ? control.Font() : StdFont{};
}

// Lines of text in a box: vertical start at top, or centred when middle is set.
void BoxText(SvgWriter& out, const Control& control, const std::string& text, int x, int y,
             int width, int height, SvgWriter::Anchor anchor, bool middle, bool wrap) {
    if (text.empty()) return;
    const StdFont font = FontOf(control);
    // Without wrapping, the text is one entry however long it is, so it may run past the width; a
    // caller that needs it cut sets a clip around the call.
    const std::vector<std::string> lines =
        wrap ? WrapText(text, font, width) : std::vector<std::string>{text};
    const int lineHeight = LineHeightTwips(font);
    int top = y;
    // Centres the block of lines as a whole: with height 600 and two lines of 200 the first starts
    // at y + 100. A block taller than the box gives a negative offset and sticks out equally above
    // and below.
    if (middle) top = y + (height - lineHeight * static_cast<int>(lines.size())) / 2;
    // The anchor point rather than the left edge: SVG places the start, middle or end of each line
    // on it, so no line has to be measured here.
    const int left = anchor == SvgWriter::Anchor::Start    ? x
                     : anchor == SvgWriter::Anchor::Middle ? x + width / 2
                                                           : x + width;
    for (const std::string& line : lines) {
        out.Text(left, top, line, font, TextColor(control), anchor);
        top += lineHeight;
    }
}

// Alignment 1 is right and 2 is centred; 0, any other value and a missing property are left.
SvgWriter::Anchor AlignmentAnchor(const Control& control) {
    switch (Number(control, "Alignment", 0)) {
        case 1:
            return SvgWriter::Anchor::End;
        case 2:
            return SvgWriter::Anchor::Middle;
        default:
            return SvgWriter::Anchor::Start;
    }
}

void PaintLabel(const Control& c, int x, int y, SvgWriter& out) {
    const bool opaque = Number(c, "BackStyle", 1) == 1;
    const bool border = Number(c, "BorderStyle", 0) == 1;
    // A label that is neither opaque nor bordered writes no rectangle, so what lies behind it
    // shows through.
    if (opaque || border) {
        out.Rect(x, y, c.Width(), c.Height(),
                 opaque ? std::optional<OleColor>(c.BackColor()) : std::nullopt,
                 border ? std::optional<OleColor>(vbBlack) : std::nullopt);
    }
    // The caption is cut at the label's edges: a line that does not fit is not drawn below it.
    if (c.Caption().empty()) return;
    // Compared with 0 because a True variant converts to -1. With AutoSize on, the label was
    // already sized to its caption, so the text is not wrapped; otherwise it wraps at the label's
    // width.
    const bool autoSize = Number(c, "AutoSize", 0) != 0;
    out.BeginClip(x, y, c.Width(), c.Height());
    BoxText(out, c, c.Caption(), x, y, c.Width(), c.Height(), AlignmentAnchor(c), false, !autoSize);
    out.EndClip();
}

void PaintCommandButton(const Control& c, int x, int y, SvgWriter& out) {
    out.Rect(x, y, c.Width(), c.Height(), c.BackColor(), kOutline);
    BoxText(out, c, c.Caption(), x, y, c.Width(), c.Height(), SvgWriter::Anchor::Middle, true,
            false);
}

// Shared by check boxes and option buttons: back colour, then the 13 pixel mark centred
// vertically, then the caption in the width left over. Round selects the circle and dot instead of
// the square and tick.
void PaintChoice(const Control& c, int x, int y, SvgWriter& out, bool round, bool checked) {
    out.Rect(x, y, c.Width(), c.Height(), c.BackColor());
    const int box = 13 * kScreenTwipsPerPixelX;
    const int top = y + (c.Height() - box) / 2;
    // Alignment 1 puts the box at the right edge, the caption left of it.
    const bool boxRight = Number(c, "Alignment", 0) == 1;
    // The limit at 0 keeps the mark from starting left of the control when the control is narrower
    // than the mark.
    const int left = boxRight ? x + std::max(0, c.Width() - box) : x;
    if (round) {
        out.Ellipse(left + box / 2, top + box / 2, box / 2, box / 2, vbWhite, kFieldBorder);
        if (checked) out.Ellipse(left + box / 2, top + box / 2, box / 5, box / 5, vbBlack);
    } else {
        out.Rect(left, top, box, box, vbWhite, kFieldBorder);
        if (checked) {
            // The tick is two strokes meeting at its lowest point. At 15 twips a pixel the box is
            // 195, and relative to its corner the strokes run from (39, 97) to (82, 147) and on to
            // (156, 48). Both strokes must use the same middle point or the tick breaks apart.
            out.Line(left + box / 5, top + box / 2, left + box / 2 - 15, top + box - box / 4,
                     vbBlack, 30);
            out.Line(left + box / 2 - 15, top + box - box / 4, left + box - box / 5, top + box / 4,
                     vbBlack, 30);
        }
    }
    // Mark plus 4 pixels of space. At 15 twips a pixel this is 255: the caption starts 255 from
    // the left edge, or, with the mark at the right, ends 255 before the right edge.
    const int gap = box + 4 * kScreenTwipsPerPixelX;
    BoxText(out, c, c.Caption(), boxRight ? x : x + gap, y, std::max(0, c.Width() - gap),
            c.Height(), SvgWriter::Anchor::Start, true, false);
}

void PaintCheckBox(const Control& c, int x, int y, SvgWriter& out) {
    // Null when a control carries this type name but is of another class; the mark is then drawn
    // unchecked.
    const auto* box = dynamic_cast<const CheckBox*>(&c);
    if (Number(c, "Style", 0) == 1) {  // graphical: a button that stays down while ticked
        out.Rect(x, y, c.Width(), c.Height(), c.BackColor(), kOutline);
        BoxText(out, c, c.Caption(), x, y, c.Width(), c.Height(), SvgWriter::Anchor::Middle, true,
                false);
        return;
    }
    PaintChoice(c, x, y, out, false, box != nullptr && box->Value() == vbChecked);
}

void PaintOptionButton(const Control& c, int x, int y, SvgWriter& out) {
    const auto* option = dynamic_cast<const OptionButton*>(&c);
    PaintChoice(c, x, y, out, true, option != nullptr && option->Value());
}

// Paints text boxes and also the body of combo boxes. Text is fetched by name, since this function
// serves classes that share no text accessor here, and only after Has, so a control without the
// feature yields an empty field.
void PaintField(const Control& c, int x, int y, SvgWriter& out) {
    out.Rect(x, y, c.Width(), c.Height(), c.BackColor(), kFieldBorder);
    const int pad = 2 * kScreenTwipsPerPixelX;
    const std::string text = c.Has(kText) ? platform::CStr(c.GetProperty("Text")) : std::string();
    // The padding is taken off both sides, and the width is held at 0 for a field narrower than 4
    // pixels.
    BoxText(out, c, text, x + pad, y, std::max(0, c.Width() - 2 * pad), c.Height(),
            SvgWriter::Anchor::Start, true, false);
}

// The field goes first because the 17 pixel arrow button is drawn over its right end and hides any
// text that reaches there. The arrow is two lines meeting at the bottom, 120 twips wide and 60
// high.
void PaintComboBox(const Control& c, int x, int y, SvgWriter& out) {
    PaintField(c, x, y, out);
    const int arrow = 17 * kScreenTwipsPerPixelX;
    out.Rect(x + c.Width() - arrow, y, arrow, c.Height(), vbButtonFace, kFieldBorder);
    const int cx = x + c.Width() - arrow / 2;
    const int cy = y + c.Height() / 2;
    out.Line(cx - 60, cy - 30, cx, cy + 30, vbBlack);
    out.Line(cx, cy + 30, cx + 60, cy - 30, vbBlack);
}

void PaintListBox(const Control& c, int x, int y, SvgWriter& out) {
    out.Rect(x, y, c.Width(), c.Height(), c.BackColor(), kFieldBorder);
    const auto* list = dynamic_cast<const ListControl*>(&c);
    if (list == nullptr) return;
    const StdFont font = FontOf(c);
    const int lineHeight = LineHeightTwips(font);
    // Draws from item 0 and stops at the first row that would not fit whole: with height 1000 and
    // rows of 195 five rows are drawn, since a sixth would end at 1170.
    for (int i = 0; i < list->ListCount() && (i + 1) * lineHeight <= c.Height(); ++i) {
        if (i == list->ListIndex()) {
            // The highlight must precede the row's text or it would cover it. It stays 15 twips
            // inside each edge, which leaves the list's border visible.
            out.Rect(x + 15, y + i * lineHeight, c.Width() - 30, lineHeight, vbHighlight);
        }
        out.Text(x + 30, y + i * lineHeight, list->List(i), font,
                 i == list->ListIndex() ? vbHighlightText : TextColor(c));
    }
}

// The lines of the text that fit, the last ones (the insertion point at the end keeps them in
// view), each in the colour of its first character; tabs as four blanks.
void PaintRichTextBox(const Control& c, int x, int y, SvgWriter& out) {
    out.Rect(x, y, c.Width(), c.Height(), c.BackColor(), kFieldBorder);
    const auto* box = dynamic_cast<const RichTextBox*>(&c);
    if (box == nullptr) return;
    const std::string& text = box->Text();
    // Byte offsets at which lines start. The text "ab\ncd\n" gives 0 and 3: a final line feed ends
    // the last line and opens no new one, and an empty text gives no lines.
    std::vector<size_t> starts;
    for (size_t at = 0; at < text.size();) {
        starts.push_back(at);
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    const StdFont font = FontOf(c);
    const int lineHeight = LineHeightTwips(font);
    const int pad = 2 * kScreenTwipsPerPixelX;
    // Whole lines between the top and bottom padding. The inner limit prevents a division by zero,
    // the outer one a negative count for a box lower than its padding.
    const int fit = std::max(0, (c.Height() - 2 * pad) / std::max(1, lineHeight));
    const size_t first = starts.size() > static_cast<size_t>(fit) ? starts.size() - fit : 0;
    out.BeginClip(x, y, c.Width(), c.Height());
    int top = y + pad;
    for (size_t i = first; i < starts.size(); ++i) {
        const size_t end = text.find('\n', starts[i]);
        std::string line =
            text.substr(starts[i], end == std::string::npos ? std::string::npos : end - starts[i]);
        // Splitting at the line feed leaves the return of a CR LF pair at the end of the line; it
        // is no visible character and is dropped.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Ends because the blanks put in contain no tab, so each pass removes one.
        for (size_t tab; (tab = line.find('\t')) != std::string::npos;) {
            line.replace(tab, 1, "    ");
        }
        // Asked with the offset in the full text, which the tab replacement in the copied line
        // does not shift. For an empty line this is the colour of its line feed.
        const OleColor color = box->ColorAt(static_cast<int>(starts[i]));
        out.Text(x + pad, top, line, font, color == -1 ? vbBlack : color);
        top += lineHeight;
    }
    out.EndClip();
}

void PaintFrame(const Control& c, int x, int y, SvgWriter& out) {
    // Drawn in three layers: the back colour, the border, then a strip in the back colour under
    // the caption that interrupts the border line. With a line height of 240 the border starts 120
    // below the frame's top; the caption must come last or the line would run through it.
    const StdFont font = FontOf(c);
    // The border runs through the middle of the caption; without one it is the frame's edge.
    const int half = c.Caption().empty() ? 0 : std::min(LineHeightTwips(font) / 2, c.Height());
    out.Rect(x, y, c.Width(), c.Height(), c.BackColor());
    if (Number(c, "BorderStyle", 1) == 1) {
        out.Rect(x, y + half, c.Width(), std::max(0, c.Height() - half), std::nullopt,
                 RGB(220, 220, 220));
    }
    if (!c.Caption().empty()) {
        // The caption's width plus 4 pixels of space at each side; the text below starts after the
        // first 4.
        const int width = TextWidthTwips(c.Caption(), font) + 8 * kScreenTwipsPerPixelX;
        out.Rect(x + 90, y, width, LineHeightTwips(font), c.BackColor());
        out.Text(x + 90 + 4 * kScreenTwipsPerPixelX, y, c.Caption(), font, TextColor(c));
    }
}

// Without stretch the picture keeps its own size, converted from pixels to twips, whatever the
// control's size; with stretch it fills the given width and height. A control with no picture
// draws nothing here.
void PaintPicture(const PicturePtr& picture, int x, int y, int width, int height, bool stretch,
                  SvgWriter& out) {
    if (!picture) return;
    const int w = stretch ? width : picture->Width() * kScreenTwipsPerPixelX;
    const int h = stretch ? height : picture->Height() * kScreenTwipsPerPixelY;
    out.Image(x, y, w, h, picture->File().string());
}

void PaintPictureBox(const Control& c, int x, int y, SvgWriter& out) {
    const bool border = Number(c, "BorderStyle", 1) == 1;
    out.Rect(x, y, c.Width(), c.Height(), c.BackColor(),
             border ? std::optional<OleColor>(kFieldBorder) : std::nullopt);
    if (const auto* box = dynamic_cast<const PictureBox*>(&c)) {
        PaintPicture(box->Picture(), x, y, c.Width(), c.Height(), false, out);
    }
}

void PaintImage(const Control& c, int x, int y, SvgWriter& out) {
    if (const auto* image = dynamic_cast<const Image*>(&c)) {
        PaintPicture(image->Picture(), x, y, c.Width(), c.Height(), Number(c, "Stretch", 0) != 0,
                     out);
    }
    // The border follows the picture, which could otherwise cover it.
    if (Number(c, "BorderStyle", 0) == 1) {
        out.Rect(x, y, c.Width(), c.Height(), std::nullopt, vbBlack);
    }
}

void PaintShape(const Control& c, int x, int y, SvgWriter& out) {
    const int kind = Number(c, "Shape", 0);
    std::optional<OleColor> fill;
    // A solid FillStyle (0) takes FillColor and wins over BackStyle; failing that an opaque
    // BackStyle takes the back colour; failing both the figure stays hollow.
    if (Number(c, "FillStyle", 1) == 0) {
        fill = Number(c, "FillColor", vbBlack);
    } else if (Number(c, "BackStyle", 0) == 1) {
        fill = c.BackColor();
    }
    std::optional<OleColor> stroke;
    if (Number(c, "BorderStyle", 1) != 0) stroke = Number(c, "BorderColor", vbWindowText);
    const int strokeWidth = Number(c, "BorderWidth", 1) * kScreenTwipsPerPixelX;
    int w = c.Width();
    int h = c.Height();
    int left = x;
    int top = y;
    // The odd kinds are the equal-sided forms of square, circle and rounded square; the kinds
    // before them fill the whole bounds.
    const bool square = kind == 1 || kind == 3 || kind == 5;
    if (square) {  // the largest square centred in the bounds
        // For example bounds of 600 by 400 give a side of 400, moved 100 to the right and not
        // down.
        const int side = std::min(w, h);
        left += (w - side) / 2;
        top += (h - side) / 2;
        w = h = side;
    }
    if (kind == 2 || kind == 3) {
        out.Ellipse(left + w / 2, top + h / 2, w / 2, h / 2, fill, stroke, strokeWidth);
    } else {
        // Rounded kinds get corners of an eighth of the shorter side, so 400 by 800 gives a radius
        // of 50; 0 makes the writer leave the radius out.
        const int radius = (kind == 4 || kind == 5) ? std::min(w, h) / 8 : 0;
        out.Rect(left, top, w, h, fill, stroke, strokeWidth, radius);
    }
}

void PaintLine(const Control& c, int x, int y, SvgWriter& out) {
    // A line's ends are in its container's coordinates; x, y is that container's origin.
    out.Line(x + Number(c, "X1", 0), y + Number(c, "Y1", 0), x + Number(c, "X2", 0),
             y + Number(c, "Y2", 0), Number(c, "BorderColor", vbWindowText),
             Number(c, "BorderWidth", 1) * kScreenTwipsPerPixelX);
}

void PaintProgressBar(const Control& c, int x, int y, SvgWriter& out) {
    out.Rect(x, y, c.Width(), c.Height(), RGB(230, 230, 230), RGB(188, 188, 188));
    if (const auto* bar = dynamic_cast<const ProgressBar*>(&c)) {
        const float span = bar->Max() - bar->Min();
        // Guards the division below: with Max equal to or below Min only the empty bar is drawn.
        if (span > 0) {
            // Multiplied in float, so the fraction is not lost: width 2000, range 0 to 100 and
            // value 25 give 500.
            const int filled = static_cast<int>(static_cast<float>(c.Width()) *
                                                (bar->Value() - bar->Min()) / span);
            out.Rect(x, y, filled, c.Height(), RGB(6, 176, 37));
        }
    }
}

// For types with nothing to show on the surface. They need this entry in the table: without it the
// lookup would fail and PaintUnknown would draw a box for them.
void PaintNothing(const Control&, int, int, SvgWriter&) {}

// Built once at the first call and shared afterwards. The keys must match what TypeName returns
// exactly, otherwise the control falls through to PaintUnknown.
const SvgPainters& BuiltInPainters() {
    static const SvgPainters painters = {
        {"Label", PaintLabel},
        {"CommandButton", PaintCommandButton},
        {"CheckBox", PaintCheckBox},
        {"OptionButton", PaintOptionButton},
        {"TextBox", PaintField},
        {"ComboBox", PaintComboBox},
        {"ListBox", PaintListBox},
        {"Frame", PaintFrame},
        {"PictureBox", PaintPictureBox},
        {"Image", PaintImage},
        {"Shape", PaintShape},
        {"Line", PaintLine},
        {"ProgressBar", PaintProgressBar},
        {"RichTextBox", PaintRichTextBox},
        {"Timer", PaintNothing},
        {"ImageList", PaintNothing},
        {"CommonDialog", PaintNothing},
        {"Menu", PaintNothing},
    };
    return painters;
}

void PaintUnknown(const Control& c, int x, int y, SvgWriter& out) {
    if (!c.Has(kPosition | kSize)) return;
    out.Rect(x, y, c.Width(), c.Height(),
             c.Has(kBackColor) ? std::optional<OleColor>(c.BackColor()) : std::nullopt,
             RGB(160, 160, 160), 15, 0, true);
    if (c.Has(kCaption)) {
        BoxText(out, c, c.Caption(), x, y, c.Width(), c.Height(), SvgWriter::Anchor::Middle, true,
                false);
    }
}

// Walks the control tree. It keeps references to the painter table and the writer, so both must
// outlive it.
class Renderer {
  public:
    Renderer(const SvgPainters& painters, SvgWriter& out) : painters_(painters), out_(out) {}

    // The surface of a user control at x, y: back colour, canvas, controls.
    void PaintSurface(const UserControl& host, int x, int y) {
        // The back colour must come first, since it covers the whole surface, and the children
        // last, so that they lie over the canvas drawing.
        out_.Rect(x, y, host.Width(), host.Height(), host.BackColor());
        PaintCanvas(host.Canvas(), x, y);
        PaintChildren(host, host, x, y);
    }

  private:
    void PaintCanvas(const Canvas& canvas, int x, int y) {
        for (const DrawOperation& op : canvas.Operations()) {
            switch (op.What) {
                case DrawOperation::Kind::Line:
                    out_.Line(x + op.X1, y + op.Y1, x + op.X2, y + op.Y2, op.Color);
                    break;
                case DrawOperation::Kind::Rectangle:
                    // The two corners may come in any order, so the smaller coordinate is the
                    // origin: X1 = 300 and X2 = 100 give x = 100 and width 200.
                    out_.Rect(x + std::min(op.X1, op.X2), y + std::min(op.Y1, op.Y2),
                              std::abs(op.X2 - op.X1), std::abs(op.Y2 - op.Y1), std::nullopt,
                              op.Color);
                    break;
                case DrawOperation::Kind::Text:
                    out_.Text(x + op.X1, y + op.Y1, op.Text, op.Font, op.Color);
                    break;
            }
        }
    }

    // The controls of owner that sit directly in container, back to front: the graphical
    // controls (shapes, lines, labels, images) are drawn on the container's own surface, so
    // they all lie behind its windowed controls; each layer in z-order.
    void PaintChildren(const UserControl& owner, const Control& container, int x, int y) {
        std::vector<ControlPtr> children = owner.ChildrenOf(container);
        // Sorts the local vector, not the owner's. Stable, so controls of one layer with equal
        // ZIndex keep the order ChildrenOf gave them.
        std::stable_sort(children.begin(), children.end(),
                         [](const ControlPtr& a, const ControlPtr& b) {
                             const bool aWindowed = a->Has(kWindow);
                             const bool bWindowed = b->Has(kWindow);
                             // If just one of the two is windowed, the other sorts first and is
                             // painted behind it, whatever their ZIndex.
                             if (aWindowed != bWindowed) return bWindowed;
                             return a->ZIndex() < b->ZIndex();
                         });
        for (const ControlPtr& child : children) PaintControl(owner, *child, x, y);
    }

    void PaintControl(const UserControl& owner, const Control& c, int originX, int originY) {
        // Returning here leaves out everything inside a hidden container too, even children that
        // are themselves visible.
        if (c.Has(kVisible) && !c.Visible()) return;
        const bool placed = c.Has(kPosition);
        // Positions are relative to the container, so the offsets add up on the way down: a
        // control at 100 in a frame at 500 is drawn at 600. A control without a position stays at
        // the container's origin, which PaintLine relies on to place its ends.
        const int x = originX + (placed ? c.Left() : 0);
        const int y = originY + (placed ? c.Top() : 0);
        // Tested before the painter tables, so a nested user control is drawn from its own surface
        // and no table entry for its type is consulted. Its children get it as their owner through
        // PaintSurface.
        if (const auto* nested = dynamic_cast<const UserControl*>(&c)) {
            out_.BeginClip(x, y, nested->Width(), nested->Height());
            PaintSurface(*nested, x, y);
            out_.EndClip();
            return;
        }
        // The caller's table is searched first, so an entry there replaces the built-in painter of
        // the same type.
        const auto own = painters_.find(c.TypeName());
        if (own != painters_.end()) {
            own->second(c, placed ? x : originX, placed ? y : originY, out_);
        } else {
            const auto builtIn = BuiltInPainters().find(c.TypeName());
            if (builtIn != BuiltInPainters().end()) {
                builtIn->second(c, placed ? x : originX, placed ? y : originY, out_);
            } else {
                PaintUnknown(c, x, y, out_);
            }
        }
        // After the container's own painter, so the children lie on top of it; the clip cuts them
        // at its edges. The owner stays the same, because the container's children belong to the
        // same user control.
        if (c.IsContainer() && c.Has(kSize)) {
            out_.BeginClip(x, y, c.Width(), c.Height());
            PaintChildren(owner, c, x, y);
            out_.EndClip();
        }
    }

    const SvgPainters& painters_;
    SvgWriter& out_;
};

}  // namespace

std::string SvgColor(OleColor color) {
    // Unsigned, so that the test of the top bit and the shifts are not affected by the sign: a
    // system colour is negative as an OleColor.
    auto value = static_cast<uint32_t>(color);
    uint32_t rgb = 0;
    if ((value & 0x80000000u) != 0) {
        // With the top bit set the low 16 bits are an index into kSystemColors: 0x8000000F gives
        // entry 15, #f0f0f0. An index past the table gives black.
        const uint32_t index = value & 0xFFFFu;
        rgb = index < kSystemColors.size() ? kSystemColors[index] : 0;
    } else {
        // An ordinary colour holds red in its lowest byte, SVG wants it first: 0x0000FF becomes
        // #ff0000.
        const uint32_t r = value & 0xFF;
        const uint32_t g = (value >> 8) & 0xFF;
        const uint32_t b = (value >> 16) & 0xFF;
        rgb = (r << 16) | (g << 8) | b;
    }
    // Exactly fits the number sign, six digits and the closing zero; rgb never exceeds 0xFFFFFF,
    // so nothing is cut.
    char text[8];
    std::snprintf(text, sizeof text, "#%06x", rgb);
    return text;
}

void SvgWriter::Rect(int x, int y, int width, int height, std::optional<OleColor> fill,
                     std::optional<OleColor> stroke, int strokeWidth, int cornerRadius,
                     bool dashed) {
    // Negative sizes are written as 0, because SVG treats a negative width or height as an error.
    // Coordinates are in twips, the unit of the viewBox that RenderSvg sets.
    body_ += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(std::max(0, width)) + "\" height=\"" +
             std::to_string(std::max(0, height)) + "\"";
    if (cornerRadius > 0) body_ += " rx=\"" + std::to_string(cornerRadius) + "\"";
    body_ += " fill=\"" + Paint(fill) + "\" stroke=\"" + Paint(stroke) + "\"";
    if (stroke) body_ += " stroke-width=\"" + std::to_string(strokeWidth) + "\"";
    if (dashed) body_ += " stroke-dasharray=\"60 45\"";
    body_ += "/>\n";
}

void SvgWriter::Ellipse(int cx, int cy, int rx, int ry, std::optional<OleColor> fill,
                        std::optional<OleColor> stroke, int strokeWidth) {
    body_ += "<ellipse cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\" rx=\"" +
             std::to_string(std::max(0, rx)) + "\" ry=\"" + std::to_string(std::max(0, ry)) +
             "\" fill=\"" + Paint(fill) + "\" stroke=\"" + Paint(stroke) + "\"";
    if (stroke) body_ += " stroke-width=\"" + std::to_string(strokeWidth) + "\"";
    body_ += "/>\n";
}

void SvgWriter::Line(int x1, int y1, int x2, int y2, OleColor color, int strokeWidth) {
    body_ += "<line x1=\"" + std::to_string(x1) + "\" y1=\"" + std::to_string(y1) + "\" x2=\"" +
             std::to_string(x2) + "\" y2=\"" + std::to_string(y2) + "\" stroke=\"" +
             SvgColor(color) + "\" stroke-width=\"" + std::to_string(strokeWidth) + "\"/>\n";
}

void SvgWriter::Text(int x, int y, std::string_view text, const StdFont& font, OleColor color,
                     Anchor anchor) {
    const char* anchorText = anchor == Anchor::Start    ? "start"
                             : anchor == Anchor::Middle ? "middle"
                                                        : "end";
    char size[32];
    // Points to twips, 20 to the point: a size of 8.25 is written as 165.
    std::snprintf(size, sizeof size, "%g", font.Size * 20.0);
    // Callers pass the top of the line, while SVG's y is the baseline, hence the added ascent.
    body_ += "<text x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y + AscentTwips(font)) +
             "\" font-family=\"" + Escape(font.Name) + ", sans-serif\" font-size=\"" + size + "\"";
    if (font.Bold) body_ += " font-weight=\"bold\"";
    if (font.Italic) body_ += " font-style=\"italic\"";
    // Preserving space keeps runs of blanks, which SVG would otherwise collapse; the four blanks
    // that replace a tab in PaintRichTextBox depend on it.
    body_ += " fill=\"" + SvgColor(color) + "\" text-anchor=\"" + anchorText +
             "\" xml:space=\"preserve\">" + Escape(text) + "</text>\n";
}

void SvgWriter::Image(int x, int y, int width, int height, const std::string& file) {
    // With preserveAspectRatio none the picture fills exactly the given size, distorted if the
    // proportions differ; that is what a stretched image control needs.
    body_ += "<image x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
             std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" href=\"" +
             Escape(file) + "\" preserveAspectRatio=\"none\"/>\n";
}

// Leaves a group open; each call needs its EndGroup, or the document is not well-formed.
void SvgWriter::BeginGroup(std::string_view title) {
    body_ += "<g><title>" + Escape(title) + "</title>\n";
}

void SvgWriter::EndGroup() {
    body_ += "</g>\n";
}

void SvgWriter::BeginClip(int x, int y, int width, int height) {
    // The counter gives every clip of the document its own id (clip1, clip2, ...), since the group
    // refers to its path by id and a repeated one would be ambiguous.
    const std::string id = "clip" + std::to_string(++clipCount_);
    // The group stays open until EndClip, and all that is written in between is cut to the
    // rectangle. Clips may be nested, and the inner content is then cut by both; they must be
    // closed in reverse order.
    body_ += "<clipPath id=\"" + id + "\"><rect x=\"" + std::to_string(x) + "\" y=\"" +
             std::to_string(y) + "\" width=\"" + std::to_string(std::max(0, width)) +
             "\" height=\"" + std::to_string(std::max(0, height)) +
             "\"/></clipPath>\n<g clip-path=\"url(#" + id + ")\">\n";
}

void SvgWriter::EndClip() {
    body_ += "</g>\n";
}

std::string RenderSvg(const UserControl& host, const SvgPainters& painters) {
    SvgWriter out;
    // Calls PaintSurface directly, so the host's own position and Visible play no part: its
    // surface always starts at 0, 0.
    Renderer(painters, out).PaintSurface(host, 0, 0);
    const int width = host.Width();
    const int height = host.Height();
    char size[96];
    // The outer size is in pixels and the viewBox in twips, so a viewer scales the drawing. At 15
    // twips a pixel a host 4800 wide gets width 320 and a viewBox 4800 wide, and the painters can
    // work in twips throughout.
    std::snprintf(size, sizeof size, "width=\"%g\" height=\"%g\"",
                  static_cast<double>(width) / kScreenTwipsPerPixelX,
                  static_cast<double>(height) / kScreenTwipsPerPixelY);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" " +
           std::string(size) + " viewBox=\"0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "\">\n<title>" + Escape(host.TypeName()) + "</title>\n" +
           out.Body() + "</svg>\n";
}

}  // namespace widgets
