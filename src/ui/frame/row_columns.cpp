#include "ui/frame/row_columns.h"

#include <algorithm>

#include "framework/ctl_parameter.h"
#include "widgets/text_metrics.h"

namespace ui {

namespace {

int ColumnWidth(int designWidth, int rowWidth) {
    return designWidth < 0 ? rowWidth * -designWidth / 100 : designWidth;
}

// The unit column the row's design gives, before it is fitted into the row.
int DesignUnitWidth(const framework::ctlParameter& row) {
    if (!row.UnitWidthGiven() && row.UnitText().empty()) return 0;
    const int design = ColumnWidth(row.UnitWidth(), row.Width());
    // A column of 0 is no unit column: the form shows the unit elsewhere (a pair's right-hand
    // row) or not at all.
    if (design <= 0 || row.UnitText().empty()) return design;
    return std::max(design,
                    kTextIndent + widgets::TextWidthTwips(row.UnitText(), row.Font()) + kUnitEnd);
}

}  // namespace

RowColumns ColumnsOf(const framework::ctlParameter& row) {
    const int width = std::max(0, row.Width());
    RowColumns columns;
    columns.Label = std::clamp(ColumnWidth(row.LabelWidth(), width), 0, width);
    columns.Unit = std::clamp(DesignUnitWidth(row), 0, width - columns.Label);
    columns.Value = width - columns.Label - columns.Unit;
    return columns;
}

}  // namespace ui
