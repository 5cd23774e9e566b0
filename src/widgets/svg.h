#pragma once
// The picture of a control tree as SVG, for people to look at (tests read the text dump of
// dump.h instead). Coordinates are twips, the unit of every layout; the document's view box
// is the host's size in twips and its width and height are that size in screen pixels.
//
// What is painted, back to front: the host's back colour and what its Paint drew on its
// canvas; then every visible control inside the host: first the graphical controls (shapes,
// lines, labels, images) in z-order, then the windowed ones in z-order, as a window always
// covers what is drawn on its container's surface (a frame, picture box or nested user
// control with its own controls on top of it, clipped to its bounds). A hidden
// control is left out together with everything inside it. Each kind has its painter: shapes
// (rectangle, square, oval, circle, rounded) with back style, fill and border; lines; labels
// with back style, alignment and word wrap; buttons, check boxes, option buttons, text and
// list boxes, frames with their captions; rich-text boxes with their last lines, each in its
// colour; images and picture boxes with their picture file.
// Colours follow the control's colours; system colours are given fixed values. Fonts are named
// as the control names them; text is placed by the measurement of text_metrics.h.
//
// Kinds of higher layers bring their own painter (SvgPainters, by type name); a kind without
// a painter shows its bounds in its back colour with a dashed outline.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "widgets/control.h"

namespace widgets {

class UserControl;

// "#rrggbb" of an OLE colour; a system colour by its fixed value.
std::string SvgColor(OleColor color);

// Collects SVG elements; all coordinates in twips.
class SvgWriter {
  public:
    enum class Anchor { Start, Middle, End };

    // fill or stroke nullopt: none.
    void Rect(int x, int y, int width, int height, std::optional<OleColor> fill,
              std::optional<OleColor> stroke = std::nullopt, int strokeWidth = 15,
              int cornerRadius = 0, bool dashed = false);
    void Ellipse(int cx, int cy, int rx, int ry, std::optional<OleColor> fill,
                 std::optional<OleColor> stroke = std::nullopt, int strokeWidth = 15);
    void Line(int x1, int y1, int x2, int y2, OleColor color, int strokeWidth = 15);
    // One line of text whose top is at y; x is its left end, middle or right end.
    void Text(int x, int y, std::string_view text, const StdFont& font, OleColor color,
              Anchor anchor = Anchor::Start);
    void Image(int x, int y, int width, int height, const std::string& file);
    // Everything written between BeginGroup and EndGroup is one thing with this title (a
    // viewer shows it as the thing's tool tip).
    void BeginGroup(std::string_view title);
    void EndGroup();
    // Everything written between BeginClip and EndClip is cut to the rectangle.
    void BeginClip(int x, int y, int width, int height);
    void EndClip();

    const std::string& Body() const { return body_; }

  private:
    std::string body_;
    int clipCount_ = 0;
};

// Paints one control whose top-left corner lies at x, y (twips, in the picture).
using SvgPainter = std::function<void(const Control& control, int x, int y, SvgWriter& out)>;
using SvgPainters = std::map<std::string, SvgPainter, std::less<>>;

// The whole picture of host. painters add to (or replace) the painters of the kinds here.
std::string RenderSvg(const UserControl& host, const SvgPainters& painters = {});

}  // namespace widgets
