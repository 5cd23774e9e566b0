#pragma once
// OutputPage: what the pages of the converter's outputs share on top of the diagram page. Twin
// pages of one output kind (the current outputs, the frequency outputs) share one row table with
// a column per page: a row's place and kind once, and per page its index in the control array
// ctlParameter, its tag and its design-time label (tags are copied, never computed from the
// terminal letter). A page builds its rows from its column, in its form order, which is the
// order of transfers and print lists.
//
// Rows of one alternative group (variants of one setting that the device rules never make
// valid together) are laid on the line of the group's first row in the table, column by
// column, once at the end of the set-up. The page never tests a setting to show a row: the
// rows' links show what the rules make valid.
//
// The set-up configures the orientation diagram with the output pages' eight leading blocks,
// the page's own block highlighted as the ninth and five empty blocks, then aligns the initial
// unit of the page's concentration and diagnosis range values with their shown unit and
// announces each (so that the range check of an entered value counts in the shown unit).

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "ui/pages/page_template.h"

namespace ui::pages {

// A row's cell on one page of the family; Tag null: the page has no such row.
struct OutputRowCell {
    int Index = -1;
    const char* Tag = nullptr;
    const char* Label = nullptr;
};

enum class OutputColumn { Left, Right };

// The alternative group of a row; kNoGroup for a row that stands alone.
inline constexpr int kNoGroup = 0;

inline constexpr size_t kOutputFamilyPages = 3;

struct OutputFamilyRow {
    int Top;
    OutputColumn Column;
    int Type;  // 1 value field, 3 selection list
    int UnitWidth;
    int Group;
    std::array<OutputRowCell, kOutputFamilyPages> Pages;
};

// Places and label widths of a family's two columns; a row is 315 twips high.
struct OutputColumns {
    int LeftLeft;
    int LeftWidth;
    int LeftLabelWidth;
    int RightLeft;
    int RightWidth;
    int RightLabelWidth;
};

struct OutputPageLayout {
    // Name, the family's fixed controls (panels, diagram, hidden bar, help pane, site) and the
    // diagram variant.
    PageDesign Design;
    // The page's own form rows: its size and look, and its labels.
    std::span<const widgets::FormRow> PageForm;
    std::span<const OutputFamilyRow> Rows;
    OutputColumns Columns;
    size_t Page;  // the page's column in Rows
    // Row indexes in form order; empty: the order of the table.
    std::span<const int> FormOrder;
    int32_t HighlightedBlock;  // BlockImage8 of the diagram
    // The 100 % values of the concentration and diagnosis ranges, in this order.
    std::span<const char* const> InitialUnitKeys;
};

class OutputPage : public BarPage {
  protected:
    explicit OutputPage(const OutputPageLayout& layout);

    void ConfigureOrientationArea() override;
    void ArrangeAlternativeRows() override;

  private:
    void AddRows();
    void AlignInitialUnits();

    const OutputPageLayout& m_Layout;
};

}  // namespace ui::pages
