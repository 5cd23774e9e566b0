#include "ui/pages/page_operation_mode.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/pages/diagram_bar_page.h"
#include "ui/pages/input_page_rows.h"
#include "ui/pages/input_page_steps.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// clang-format off
#define SS_SHAPE(index, top, height)                                                  \
    {New<widgets::Shape>, "Shape", index, "", 120, top, 9615, height, "",             \
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}}
#define SS_BAR(left, top)                                                                 \
    {New<framework::ctlReadWrite>, "ctlReadWrite1", -1, "", left, top, 2295, 375, "",   \
     {{"Visible", false}}}
#define SS_HELP(top)                                                                       \
    {New<framework::ctlParamHelp>, "ctlParamHelp1", -1, "", 7080, top, 2415, 375, "",    \
     {{"Visible", false}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}}}
// clang-format on

const widgets::FormRow kOperationModeForm[] = {
    {nullptr, "", -1, "", 0, 0, 9840, 9450, "", {{"BackColor", 0x00F1E1CBu}}},
    DTM_INPUT_ROW(5, 360, 360, 4200, "p53149_32_uc_system_state/p53149_32_uc_system_state",
                  "OPERATION_MODE", 3, -50, -10, "0.0##"),
    {New<ctlOrientationArea>, "ctlOrientationArea", -1, "", 240, 7680, 9375, 1215, ""},
    SS_SHAPE(0, 120, 7335),
    SS_SHAPE(1, 7560, 1455),
    SS_BAR(4440, 8280),
    SS_HELP(8280),
    {New<framework::ctlParamSite>, "ctlParamSite", -1, "", 0, 0, 0, 0, ""},
};

const widgets::FormRow kConcSelectorForm[] = {
    {nullptr, "", -1, "", 0, 0, 9945, 8700, "", {{"BackColor", 0x00F1E1CBu}}},
    DTM_INPUT_ROW(0, 360, 360, 4695,
                  "p53449_32_uc_concentration_coef_selector/"
                  "p53449_32_uc_concentration_coef_selector",
                  "CONC_SEL", 3, -45, -5, "0.0##"),
    {New<ctlOrientationArea>, "ctlOrientationArea", -1, "", 240, 6840, 9375, 1215, ""},
    SS_SHAPE(0, 120, 6495),
    SS_SHAPE(1, 6720, 1455),
    SS_BAR(4560, 7440),
    SS_HELP(7440),
    {New<framework::ctlParamSite>, "ctlParamSite", -1, "", 0, 0, 0, 0, ""},
};

}  // namespace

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
Conc_Selector::Conc_Selector()
    : SingleSelectionPage("Conc_Selector", kConcSelectorForm, oabim_Sensor_N, oabim_Calib_H,
                          oabim_Digital_Status_Out_A_N) {}

}  // namespace ui::pages
