/*
 * Builds four similar pages from tables, with one class doing the work. Each page has its row
 * tables, a list of rows that share one line, and a StatusOutputLayout tying them together; the
 * four final classes just pass their layout on. The constructor creates the controls in form
 * order, the template then runs the set-up, and its last step calls ArrangeAlternativeRows, which
 * turns row indexes into tags through TagOf and moves the listed rows to the reference row's Top.
 * The pages keep a reference to their layout, so layouts and tables need static lifetime.
 */
#include "ui/pages/page_status_output.h"

#include <string>
#include <vector>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/ctl_read_write.h"
#include "platform/vb_error.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/pages/diagram_bar_page.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// --- The rows of the four pages, in form order ---------------------------------------------------

constexpr StatusOutputRow kRowsABeforeHelp[] = {
    {7, "p38251_32_statusausgang_a_signal/p38251_32_statusausgang_a_signal", "INVERT SIGNAL", 1440},
    {12, "p42905_32_status_a_status_d_ctrl_/p42905_32_status_a_status_d_ctrl_", "OUT D - STAT",
     1800},
    {6, "p42567_32_status_a_pulsxfreq_d_ctrl_/p42567_32_status_a_pulsxfreq_d_ctrl_",
     "OUT D - FREQ/PULS", 1680},
    {11, "p42902_32_stat_a_ausgang_d_keine_funktion/p42902_32_stat_a_ausgang_d_keine_funktion",
     "OUT D -  OFF", 1560},
    {10, "p42904_32_status_a_status_c_ctrl_/p42904_32_status_a_status_c_ctrl_", "OUT C - STAT",
     1440},
    {5, "p42566_32_status_a_strom_c_ctrl_/p42566_32_status_a_strom_c_ctrl_", "OUT C - CURR", 1320},
    {9, "p42901_32_stat_a_ausgang_c_keine_funktion/p42901_32_stat_a_ausgang_c_keine_funktion",
     "OUT C -  OFF", 1200},
    {4, "p42903_32_status_a_status_b_ctrl_/p42903_32_status_a_status_b_ctrl_", "OUT B - STAT",
     1080},
    {3, "p42565_32_status_a_pulsxfreq_b_ctrl_/p42565_32_status_a_pulsxfreq_b_ctrl_",
     "OUT B - FREQ/PULS", 960},
    {1, "p42564_32_status_a_strom_b_ctrl_/p42564_32_status_a_strom_b_ctrl_", "OUT B - CURR", 840},
};
// MODE stands topmost on screen at 360 but comes after the help pane in form order. Row 0 at 720
// is the reference row, whose line the rows in kMovedA take over.
constexpr StatusOutputRow kRowsAAfterHelp[] = {
    {2, "p42499_32_funktion_statusausgang_a/p42499_32_funktion_statusausgang_a", "MODE", 360},
    {0, "p42900_32_stat_a_ausgang_b_keine_funktion/p42900_32_stat_a_ausgang_b_keine_funktion",
     "OUT B -  OFF", 720},
};
// Holds the rows of A except 7 (signal), 2 (mode) and 0 (the reference row itself), sorted by
// design Top from 840 to 1800. A row left out would stay at its design Top: row 10, for example,
// would cover the signal row, as both are designed at 1440.
constexpr int kMovedA[] = {1, 3, 4, 9, 5, 10, 11, 6, 12};

// The indexes carry the same roles as on page A, with terminal A in the place of terminal B.
constexpr StatusOutputRow kRowsBBeforeHelp[] = {
    {7, "p38301_32_statusausgang_b_signal/p38301_32_statusausgang_b_signal", "INVERT SIGNAL", 1440},
    {12, "p42920_32_status_b_status_d_ctrl_/p42920_32_status_b_status_d_ctrl_", "OUT D - STAT",
     1800},
    {6, "p42571_32_status_b_pulsxfreq_d_ctrl_/p42571_32_status_b_pulsxfreq_d_ctrl_",
     "OUT D - FREQ/PULS", 1680},
    {11, "p42912_32_stat_b_ausgang_d_keine_funktion/p42912_32_stat_b_ausgang_d_keine_funktion",
     "OUT D - OFF", 1560},
    {10, "p42918_32_status_b_status_c_ctrl_/p42918_32_status_b_status_c_ctrl_", "OUT C - STAT",
     1440},
    {5, "p42570_32_status_b_strom_c_ctrl_/p42570_32_status_b_strom_c_ctrl_", "OUT C - CURR", 1320},
    {9, "p42910_32_stat_b_ausgang_c_keine_funktion/p42910_32_stat_b_ausgang_c_keine_funktion",
     "OUT C - OFF", 1200},
    {4, "p42577_32_status_b_status_a_ctrl_/p42577_32_status_b_status_a_ctrl_", "OUT A - STAT",
     1080},
    {3, "p42569_32_status_b_pulsxfreq_a_ctrl_/p42569_32_status_b_pulsxfreq_a_ctrl_",
     "OUT A - FREQ/PULS", 960},
    {1, "p42568_32_status_b_strom_a_ctrl_/p42568_32_status_b_strom_a_ctrl_", "OUT A - CURR", 840},
};
constexpr StatusOutputRow kRowsBAfterHelp[] = {
    {2, "p42500_32_funktion_statusausgang_b/p42500_32_funktion_statusausgang_b", "MODE", 360},
    {0, "p42578_32_stat_b_ausgang_a_keine_funktion/p42578_32_stat_b_ausgang_a_keine_funktion",
     "OUT A - OFF", 720},
};
// Sorted by index here, not by Top: row 5 (1320) comes before row 9 (1200). The result is the
// same, since every listed row receives the same Top.
constexpr int kMovedB[] = {1, 3, 4, 5, 6, 9, 10, 11, 12};

// Indexes from 8 upwards do not mean the same as on the other pages: 12 is OUT D - OFF here, OUT D
// - STAT on A and B, and OUT C - STAT on D. Look an index up in the table of its own page.
constexpr StatusOutputRow kRowsCBeforeHelp[] = {
    {7, "p38351_32_statusausgang_c_signal/p38351_32_statusausgang_c_signal", "INVERT SIGNAL", 1440},
    {13, "p42921_32_status_c_status_d_ctrl_/p42921_32_status_c_status_d_ctrl_", "OUT D - STAT",
     1920},
    {6, "p42576_32_status_c_pulsxfreq_d_ctrl_/p42576_32_status_c_pulsxfreq_d_ctrl_",
     "OUT D - FREQ/PULS", 1800},
    {12, "p42913_32_stat_c_ausgang_d_keine_funktion/p42913_32_stat_c_ausgang_d_keine_funktion",
     "OUT D - OFF", 1680},
    {11, "p42916_32_status_c_status_b_ctrl_/p42916_32_status_c_status_b_ctrl_", "OUT B - STAT",
     1560},
    {9, "p42575_32_status_c_pulsxfreq_b_ctrl_/p42575_32_status_c_pulsxfreq_b_ctrl_",
     "OUT B - FREQ/PULS", 1440},
    {5, "p42574_32_status_c_strom_b_ctrl_/p42574_32_status_c_strom_b_ctrl_", "OUT B - CURR", 1320},
    {10, "p42908_32_stat_c_ausgang_b_keine_funktion/p42908_32_stat_c_ausgang_b_keine_funktion",
     "OUT B - OFF", 1200},
    {4, "p42914_32_status_c_status_a_ctrl_/p42914_32_status_c_status_a_ctrl_", "OUT A - STAT",
     1080},
    {3, "p42573_32_status_c_pulsxfreq_a_ctrl_/p42573_32_status_c_pulsxfreq_a_ctrl_",
     "OUT A - FREQ/PULS", 960},
    {1, "p42572_32_status_c_strom_a_ctrl_/p42572_32_status_c_strom_a_ctrl_", "OUT A - CURR", 840},
    {0, "p42906_32_stat_c_ausgang_a_keine_funktion/p42906_32_stat_c_ausgang_a_keine_funktion",
     "OUT A - OFF", 720},
};
// Only MODE follows the help pane here; the reference row 0 closes the list above. TagOf searches
// both lists, so either place works.
constexpr StatusOutputRow kRowsCAfterHelp[] = {
    {2, "p42497_32_funktion_statusausgang_c/p42497_32_funktion_statusausgang_c", "MODE", 360},
};
// Ten rows instead of the nine of A and B, because both other terminals with a frequency or pulse
// row, A and B, also have a current row here. Rows 0, 2 and 7 stay where they are.
constexpr int kMovedC[] = {1, 3, 4, 10, 5, 9, 11, 12, 6, 13};

// OUT B - OFF has index 8 on this page, where page C uses 10, so a list of moved rows cannot be
// copied from one page to the other.
constexpr StatusOutputRow kRowsDBeforeHelp[] = {
    {7, "p38830_32_pulsausgang_d_ausgang/p38830_32_pulsausgang_d_ausgang", "INVERT SIGNAL", 1440},
    {12, "p42919_32_status_d_status_c_ctrl_/p42919_32_status_d_status_c_ctrl_", "OUT C - STAT",
     1920},
    {6, "p42704_32_status_d_strom_c_ctrl_/p42704_32_status_d_strom_c_ctrl_", "OUT C - CURR", 1800},
    {11, "p42911_32_stat_d_ausgang_c_keine_funktion/p42911_32_stat_d_ausgang_c_keine_funktion",
     "OUT C - OFF", 1680},
    {10, "p42917_32_status_d_status_b_ctrl_/p42917_32_status_d_status_b_ctrl_", "OUT B - STAT",
     1560},
    {9, "p42703_32_status_d_pulsxfreq_b_ctrl_/p42703_32_status_d_pulsxfreq_b_ctrl_",
     "OUT B - FREQ/PULSE", 1440},
    {5, "p42702_32_status_d_strom_b_ctrl_/p42702_32_status_d_strom_b_ctrl_", "OUT B - CURR", 1320},
    {8, "p42909_32_stat_d_ausgang_b_keine_funktion/p42909_32_stat_d_ausgang_b_keine_funktion",
     "OUT B - OFF", 1200},
    {4, "p42915_32_status_d_status_a_ctrl_/p42915_32_status_d_status_a_ctrl_", "OUT A - STAT",
     1080},
    {3, "p42701_32_status_d_pulsxfreq_a_ctrl_/p42701_32_status_d_pulsxfreq_a_ctrl_",
     "OUT A - FREQ/PULS", 960},
    {1, "p42700_32_status_d_strom_a_ctrl_/p42700_32_status_d_strom_a_ctrl_", "OUT A - CURR", 840},
    {0, "p42907_32_stat_d_ausgang_a_keine_funktion/p42907_32_stat_d_ausgang_a_keine_funktion",
     "OUT A - OFF", 720},
};
constexpr StatusOutputRow kRowsDAfterHelp[] = {
    {2, "p42498_32_funktion_statusausgang_d/p42498_32_funktion_statusausgang_d", "MODE", 360},
};
// Sorted by design Top, 840 to 1920; again 0, 2 and 7 are left out.
constexpr int kMovedD[] = {1, 3, 4, 8, 5, 9, 10, 11, 6, 12};

// The 0 before the list of moved rows is ReferenceIndex, a row index and not a Top. It must occur
// in one of the two row lists, or the set-up of the page raises.
const StatusOutputLayout kLayoutA{"status_output_a",
                                  9945,
                                  oabim_Digital_Status_Out_a_H,
                                  kRowsABeforeHelp,
                                  kRowsAAfterHelp,
                                  0,
                                  kMovedA};
const StatusOutputLayout kLayoutB{"status_output_b",
                                  9915,
                                  oabim_Digital_Status_Out_b_H,
                                  kRowsBBeforeHelp,
                                  kRowsBAfterHelp,
                                  0,
                                  kMovedB};
const StatusOutputLayout kLayoutC{"status_output_c",
                                  9870,
                                  oabim_Digital_Status_Out_C_H,
                                  kRowsCBeforeHelp,
                                  kRowsCAfterHelp,
                                  0,
                                  kMovedC};
const StatusOutputLayout kLayoutD{"status_output_d",
                                  9900,
                                  oabim_Digital_Status_Out_d_H,
                                  kRowsDBeforeHelp,
                                  kRowsDAfterHelp,
                                  0,
                                  kMovedD};

// --- The controls the four pages share -----------------------------------------------------------

// First in form order; the template subscribes to the bar when it builds this part.
const widgets::FormRow kHead[] = {
    DTM_PAGE_BAR(4560, 7440),
};

// Kept apart from kHead and kTail because the help pane is created between the two groups of
// parameter rows.
const widgets::FormRow kHelp[] = {
    DTM_PAGE_HELP_AUTO("ctlParamHelp1", 7080, 7440),
};

// The panels are created after the rows they lie under; the template sends them to the back as the
// first step of its set-up.
const widgets::FormRow kTail[] = {
    DTM_PAGE_DIAGRAM(240, 6840, 9375, 1215),
    DTM_PAGE_PANEL(1, 120, 6720, 9615, 1455),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6495),
    DTM_PAGE_SITE,
};

// Creates one ctlParameter per table entry, in table order. Only index, Top, tag and label vary; a
// property to be changed for the rows of all four pages is changed here.
void AddRows(widgets::UserControl& page, std::span<const StatusOutputRow> rows) {
    for (const StatusOutputRow& row : rows) {
        const widgets::FormRow form[] = {
            {New<framework::ctlParameter>,
             "ctlParameter",
             row.Index,
             "",
             360,
             row.Top,
             4500,
             315,
             "",
             {{"ParameterTag", row.Tag},
              {"LabelText", row.Label},
              {"ControlType", 3},
              {"LabelWidth", -45},
              {"UnitWidth", 0},
              {"ValueUpperCase", true},
              {"BackColor", 16777215},
              {"ValueForeColor", -2147483640},
              {"FontName", "Arial"},
              {"FontSize", 9.0}}},
        };
        widgets::BuildForm(page, form);
    }
}

}  // namespace

// The base constructor looks for the bar as soon as it has built its form, so kHead must contain
// it; the other controls are added afterwards. The base runs before m_Layout is bound, which is
// why the name comes from the parameter.
StatusOutputPage::StatusOutputPage(const StatusOutputLayout& layout)
    : BarPage(PageDesign{layout.Name, kHead, PageVariant::Diagram}), m_Layout(layout) {
    // Takes its width from the layout, so it cannot be part of a table the four pages share.
    const widgets::FormRow page[] = {
        DTM_PAGE_FORM(layout.Width, 8700),
    };
    widgets::BuildForm(*this, page);
    // The sequence of these calls fixes the form order: rows, help pane, remaining rows, then
    // diagram, panels and site.
    AddRows(*this, layout.RowsBeforeHelp);
    widgets::BuildForm(*this, kHelp);
    AddRows(*this, layout.RowsAfterHelp);
    widgets::BuildForm(*this, kTail);
}

// Finds the tag by a plain search through both lists. For index 0 it goes through the first list
// in vain on A and B and finds the row in the second; on C and D the first list has it.
const char* StatusOutputPage::TagOf(int Index) const {
    for (const auto rows : {m_Layout.RowsBeforeHelp, m_Layout.RowsAfterHelp}) {
        for (const StatusOutputRow& row : rows) {
            if (row.Index == Index) return row.Tag;
        }
    }
    // An index without a row is a mistake in the layout tables and raises, naming the index and
    // the page.
    platform::RaiseError(platform::vbErrInvalidCall,
                         "No row " + std::to_string(Index) + " on " + m_Layout.Name);
}

// Called by the template for the diagram variant only. The layout supplies the highlighted block;
// sensor and calibration are passed alike for the four pages.
void StatusOutputPage::ConfigureOrientationArea() {
    ConfigureOrientationChain(
        OrientationArea(), SignalChain(oabim_Sensor_N, oabim_Calib_N, m_Layout.HighlightedBlock));
}

// Runs as the last step of the set-up, after the panels have been placed. On page A, TagOf(0)
// gives the row designed at 720, and the nine rows of kMovedA are set to its Top.
void StatusOutputPage::ArrangeAlternativeRows() {
    std::vector<std::string> moved;
    // The indexes are turned into tags before any row moves, so an unknown index raises while the
    // rows are still in their places.
    for (const int index : m_Layout.AlternativeIndexes) moved.emplace_back(TagOf(index));
    PlaceAlternativeRows(TagOf(m_Layout.ReferenceIndex), moved);
}

status_output_a::status_output_a() : StatusOutputPage(kLayoutA) {}
status_output_b::status_output_b() : StatusOutputPage(kLayoutB) {}
status_output_c::status_output_c() : StatusOutputPage(kLayoutC) {}
status_output_d::status_output_d() : StatusOutputPage(kLayoutD) {}

}  // namespace ui::pages
