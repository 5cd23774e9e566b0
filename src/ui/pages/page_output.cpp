/*
 * Builds an output page from a layout description and finishes it in later set-up steps. The
 * constructor creates the fixed controls, the page's own form and then the parameter rows, taking
 * from the shared table the cells of column m_Layout.Page. The later steps read the same layout:
 * the diagram step also needs a context for the initial units, and the arranging step names rows
 * by tag, so the rows must exist by then.
 */
#include "ui/pages/page_output.h"

#include <string>
#include <vector>

#include "framework/ctl_parameter.h"
#include "framework/parameters.h"
#include "platform/vb_error.h"
#include "ui/pages/diagram_bar_page.h"
#include "ui/pages/input_page_steps.h"
#include "widgets/form.h"

namespace ui::pages {

namespace {

// Adds one parameter row as the form gives it.
void AddRow(widgets::UserControl& host, const OutputFamilyRow& row, const OutputRowCell& cell,
            const OutputColumns& columns) {
    // The row's column chooses left edge, width and label width together; the height is the same
    // on both sides.
    const bool left = row.Column == OutputColumn::Left;
    const widgets::FormRow form{
        widgets::New<framework::ctlParameter>,
        "ctlParameter",
        cell.Index,
        "",
        left ? columns.LeftLeft : columns.RightLeft,
        row.Top,
        left ? columns.LeftWidth : columns.RightWidth,
        315,
        "",
        {{"ParameterTag", cell.Tag},
         {"LabelText", cell.Label},
         {"ControlType", row.Type},
         {"LabelWidth", left ? columns.LeftLabelWidth : columns.RightLabelWidth},
         {"UnitWidth", row.UnitWidth},
         {"ValueFormat", "0.0##"},
         {"ValueUpperCase", true},
         {"BackColor", 16777215},
         {"ValueForeColor", -2147483640},
         {"FontName", "Arial"},
         {"FontSize", 9.0}}};
    widgets::BuildForm(host, std::span(&form, 1));
}

}  // namespace

// The layout is kept by reference, so it must outlive the page.
OutputPage::OutputPage(const OutputPageLayout& layout) : BarPage(layout.Design), m_Layout(layout) {
    widgets::BuildForm(*this, m_Layout.PageForm);
    AddRows();
}

void OutputPage::AddRows() {
    const size_t page = m_Layout.Page;
    // Without a form order the table order decides, and rows whose cell has no tag are passed
    // over.
    if (m_Layout.FormOrder.empty()) {
        for (const OutputFamilyRow& row : m_Layout.Rows) {
            if (row.Pages[page].Tag != nullptr)
                AddRow(*this, row, row.Pages[page], m_Layout.Columns);
        }
        return;
    }
    // The list decides what is built as well as the order: a row of this page whose index is not
    // listed gets no control.
    for (const int index : m_Layout.FormOrder) {
        // The search runs through the whole table, so if two rows of the page had the same index,
        // the later one would be taken.
        const OutputFamilyRow* found = nullptr;
        for (const OutputFamilyRow& row : m_Layout.Rows) {
            if (row.Pages[page].Tag != nullptr && row.Pages[page].Index == index) found = &row;
        }
        // An index without a row is an error in the layout data, reported with index and page
        // name.
        if (found == nullptr) {
            platform::RaiseError(platform::vbErrInvalidCall,
                                 "No row " + std::to_string(index) + " on " + Design().Name);
        }
        AddRow(*this, *found, found->Pages[page], m_Layout.Columns);
    }
}

// The page's own steps between the diagram and the layout: the diagram, then the initial units.
void OutputPage::ConfigureOrientationArea() {
    ConfigureOrientationChain(
        OrientationArea(), SignalChain(oabim_Sensor_N, oabim_Calib_N, m_Layout.HighlightedBlock));
    AlignInitialUnits();
}

void OutputPage::AlignInitialUnits() {
    for (const char* key : m_Layout.InitialUnitKeys) AlignInitialUnit(*RequireContext(), key);
}

// Per group and column, in the order of the table: the first row of the page is the
// reference, the others take its line.
void OutputPage::ArrangeAlternativeRows() {
    const size_t page = m_Layout.Page;
    std::vector<int> groups;
    // Collects each group number once, in order of first appearance, leaving out rows that stand
    // alone.
    for (const OutputFamilyRow& row : m_Layout.Rows) {
        if (row.Group == kNoGroup) continue;
        bool known = false;
        for (const int group : groups) known = known || group == row.Group;
        if (!known) groups.push_back(row.Group);
    }
    for (const int group : groups) {
        for (const OutputColumn column : {OutputColumn::Left, OutputColumn::Right}) {
            std::string reference;
            std::vector<std::string> alternatives;
            for (const OutputFamilyRow& row : m_Layout.Rows) {
                const char* tag = row.Pages[page].Tag;
                // Rows the page lacks are skipped before the reference is chosen. With tags X,
                // null and Z in one group and column, X becomes the reference and Z its only
                // alternative.
                if (row.Group != group || row.Column != column || tag == nullptr) continue;
                if (reference.empty()) {
                    reference = tag;
                } else {
                    alternatives.emplace_back(tag);
                }
            }
            // A group with a single row on this page stays where the form put it.
            if (!alternatives.empty()) PlaceAlternativeRows(reference, alternatives);
        }
    }
}

}  // namespace ui::pages
