/*
 * Builds two diagram pages that differ only in data. Each constructor hands a form table and three
 * block images to SingleSelectionPage, which passes the name and the table on to BarPage and keeps
 * the images. ConfigureOrientationArea puts these images into the signal chain; they are stored
 * after the BarPage part is built, so the step belongs after construction.
 */
#include "ui/pages/page_operation_mode.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/pages/diagram_bar_page.h"
#include "ui/pages/form_rows.h"
#include "ui/pages/input_page_rows.h"
#include "ui/pages/input_page_steps.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// clang-format off
#define SS_SHAPE(index, top, height)                                                  \
    DTM_PAGE_PANEL(index, 120, top, 9615, height)
#define SS_BAR(left, top)                                                                 \
    DTM_PAGE_BAR(left, top)
#define SS_HELP(top)                                                                       \
    DTM_PAGE_HELP("ctlParamHelp1", 7080, top)
// clang-format on

const widgets::FormRow kOperationModeForm[] = {
    DTM_PAGE_FORM(9840, 9450),
    DTM_INPUT_ROW(5, 360, 360, 4200, "p53149_32_uc_system_state/p53149_32_uc_system_state",
                  "OPERATION_MODE", 3, -50, -10, "0.0##"),
    DTM_PAGE_DIAGRAM(240, 7680, 9375, 1215),
    SS_SHAPE(0, 120, 7335),
    SS_SHAPE(1, 7560, 1455),
    SS_BAR(4440, 8280),
    SS_HELP(8280),
    DTM_PAGE_SITE,
};

// From the lower edge of the upper panel down, everything sits 840 higher than in the table above:
// panel 7560 to 6720, diagram 7680 to 6840, bar and help 8280 to 7440. Move these together, or the
// diagram leaves its panel.
const widgets::FormRow kConcSelectorForm[] = {
    DTM_PAGE_FORM(9945, 8700),
    DTM_INPUT_ROW(0, 360, 360, 4695,
                  "p53449_32_uc_concentration_coef_selector/"
                  "p53449_32_uc_concentration_coef_selector",
                  "CONC_SEL", 3, -45, -5, "0.0##"),
    DTM_PAGE_DIAGRAM(240, 6840, 9375, 1215),
    SS_SHAPE(0, 120, 6495),
    SS_SHAPE(1, 6720, 1455),
    SS_BAR(4560, 7440),
    SS_HELP(7440),
    DTM_PAGE_SITE,
};

}  // namespace

// The span does not own its rows; both tables passed here have static storage.
SingleSelectionPage::SingleSelectionPage(const char* name, std::span<const widgets::FormRow> form,
                                         int32_t block0, int32_t block1, int32_t block8)
    : BarPage(PageDesign{name, form, PageVariant::Diagram, 2}),
      m_Block0(block0),
      m_Block1(block1),
      m_Block8(block8) {}

void SingleSelectionPage::ConfigureOrientationArea() {
    ConfigureOrientationChain(OrientationArea(), SignalChain(m_Block0, m_Block1, m_Block8));
}

Operation_Mode::Operation_Mode()
    : SingleSelectionPage("Operation_Mode", kOperationModeForm, oabim_Sensor_H, oabim_Calib_N,
                          oabim_Current_Out_A_N) {}
// Here the _H image is the second block, and the chain ends in a status output instead of a
// current output.
Conc_Selector::Conc_Selector()
    : SingleSelectionPage("Conc_Selector", kConcSelectorForm, oabim_Sensor_N, oabim_Calib_H,
                          oabim_Digital_Status_Out_A_N) {}

}  // namespace ui::pages
