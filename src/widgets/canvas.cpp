/*
 * Records drawing calls as a list of operations for later painting. Coordinates arrive in the
 * scale unit and are stored as whole twips, while the print position stays unrounded in the scale
 * unit. Line and Print both move that position, so the order of calls decides where text lands.
 */
#include "widgets/canvas.h"

#include <cmath>

#include "widgets/text_metrics.h"

namespace widgets {

void Canvas::SetScaleMode(int mode) {
    if (mode != vbTwips && mode != vbPixels) RaiseInvalidPropertyValue();
    // The print position is not converted: 10 twips becomes 10 pixels. Recorded operations keep
    // their twips.
    scaleMode_ = mode;
}

int Canvas::ToTwipsX(double value) const {
    // Halves round away from zero: 10.5 twips gives 11, -10.5 gives -11.
    return static_cast<int>(
        std::lround(scaleMode_ == vbPixels ? value * kScreenTwipsPerPixelX : value));
}
int Canvas::ToTwipsY(double value) const {
    return static_cast<int>(
        std::lround(scaleMode_ == vbPixels ? value * kScreenTwipsPerPixelY : value));
}
double Canvas::FromTwipsX(int twips) const {
    return scaleMode_ == vbPixels ? static_cast<double>(twips) / kScreenTwipsPerPixelX : twips;
}
double Canvas::FromTwipsY(int twips) const {
    return scaleMode_ == vbPixels ? static_cast<double>(twips) / kScreenTwipsPerPixelY : twips;
}

void Canvas::Cls() {
    operations_.clear();
    currentX_ = 0;
    currentY_ = 0;
}

void Canvas::Line(double x1, double y1, double x2, double y2, OleColor color, bool box) {
    DrawOperation op;
    op.What = box ? DrawOperation::Kind::Rectangle : DrawOperation::Kind::Line;
    op.X1 = ToTwipsX(x1);
    op.Y1 = ToTwipsY(y1);
    op.X2 = ToTwipsX(x2);
    op.Y2 = ToTwipsY(y2);
    op.Color = color;
    operations_.push_back(std::move(op));
    currentX_ = x2;
    currentY_ = y2;
}

void Canvas::Print(const std::string& text) {
    DrawOperation op;
    op.What = DrawOperation::Kind::Text;
    op.X1 = ToTwipsX(currentX_);
    op.Y1 = ToTwipsY(currentY_);
    op.Text = text;
    op.Font = owner_.Has(kFont) ? owner_.Font() : StdFont{};
    op.Color = owner_.Has(kForeColor) ? owner_.ForeColor() : vbBlack;
    operations_.push_back(op);
    // Returns to 0, not to the starting column: after printing at 50, 10 with height 12, the next
    // text starts at 0, 22.
    currentX_ = 0;
    currentY_ += TextHeight(text);
}

double Canvas::TextWidth(const std::string& text) const {
    return FromTwipsX(TextWidthTwips(text, owner_.Has(kFont) ? owner_.Font() : StdFont{}));
}

double Canvas::TextHeight(const std::string& text) const {
    return FromTwipsY(TextHeightTwips(text, owner_.Has(kFont) ? owner_.Font() : StdFont{}));
}

}  // namespace widgets
