#pragma once
// Canvas: what a user control draws on its own surface in its Paint event, kept as a list of
// drawing operations (rectangles, lines, texts) in twips. The picture of a control (svg.h)
// paints them over the control's back colour and under its child controls.
//
// As on the original surface: ScaleMode chooses the unit of the coordinates (twips or
// pixels), CurrentX and CurrentY are where Print writes next, TextWidth and TextHeight
// measure in the scale unit with the owner's font (text_metrics.h), Line draws a line or,
// boxed, a rectangle, and Cls clears everything and puts the print position at 0, 0.

#include <string>
#include <vector>

#include "widgets/control.h"

namespace widgets {

inline constexpr int vbTwips = 1;
inline constexpr int vbPixels = 3;

struct DrawOperation {
    enum class Kind { Line, Rectangle, Text };
    Kind What = Kind::Line;
    // Twips: the two ends of a line, two corners of a rectangle, the top-left of a text.
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    OleColor Color = vbBlack;
    std::string Text;
    StdFont Font;
};

class Canvas {
  public:
    // The control whose font and fore colour the drawing uses.
    explicit Canvas(const Control& owner) : owner_(owner) {}

    int ScaleMode() const { return scaleMode_; }
    // vbTwips or vbPixels, else 380.
    void SetScaleMode(int mode);
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }
    void SetCurrentX(double value) { currentX_ = value; }
    void SetCurrentY(double value) { currentY_ = value; }

    void Cls();
    // A line from (x1, y1) to (x2, y2), or with box a rectangle with these corners, in the
    // scale unit; the print position moves to (x2, y2).
    void Line(double x1, double y1, double x2, double y2, OleColor color, bool box = false);
    // Writes text at the print position in the owner's font and fore colour; the print
    // position then moves to the start of the next line.
    void Print(const std::string& text);
    double TextWidth(const std::string& text) const;
    double TextHeight(const std::string& text) const;

    const std::vector<DrawOperation>& Operations() const { return operations_; }

  private:
    int ToTwipsX(double value) const;
    int ToTwipsY(double value) const;
    double FromTwipsX(int twips) const;
    double FromTwipsY(int twips) const;

    const Control& owner_;
    int scaleMode_ = vbTwips;
    double currentX_ = 0;
    double currentY_ = 0;
    std::vector<DrawOperation> operations_;
};

}  // namespace widgets
