#pragma once
// The columns of a parameter row in a picture, side by side from its left edge: label, value
// box, unit. A negative label or unit width is a share of the row's width in per cent. The
// label column is as the form gives it; the unit column holds the row's unit whole: a row whose
// form gives no unit width and that has no unit has none, and a unit column narrower than its
// unit widens to hold it. Both take their room from the value box, which has the rest.

namespace framework {
class ctlParameter;
}

namespace ui {

// Where a label starts inside its column, and the room it has there: it keeps the same
// distance from the value box.
inline constexpr int kLabelIndent = 30;
inline constexpr int LabelRoom(int labelWidth) {
    return labelWidth - 2 * kLabelIndent;
}
// Where a value starts inside its box and a unit inside its column; a unit keeps the label's
// distance from the row's right edge.
inline constexpr int kTextIndent = 45;
inline constexpr int kUnitEnd = kLabelIndent;

// Widths in twips; they add up to the row's width (0 for a row of no width).
struct RowColumns {
    int Label = 0;
    int Value = 0;
    int Unit = 0;
};

RowColumns ColumnsOf(const framework::ctlParameter& row);

}  // namespace ui
