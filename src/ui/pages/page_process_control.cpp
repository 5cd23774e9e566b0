/*
 * Builds the system control page from one form table and adds two set-up steps to the diagram
 * page. One fills the orientation diagram with a fixed chain of images; the other moves the
 * temperature limits onto the lines of the density limits. The tags of the four limits are shared
 * between the table and the second step, which looks the controls up by tag and so needs the form
 * built first.
 */
#include "ui/pages/page_process_control.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/frame/style_guide_services.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// Named because both the form table and ArrangeAlternativeRows use these paths; a spelling that
// differed between them would break the lookup by tag.
constexpr const char* kDensityMax =
    "s53376_32_f_sys_cntr_dens_max_s520/p53495_32_f_sys_cntr_dens_max";
constexpr const char* kTemperatureMax =
    "s53378_32_f_sys_cntr_temp_max_s520/p53497_32_f_sys_cntr_temp_max";
constexpr const char* kDensityMin =
    "s53382_32_f_sys_cntr_dens_min_s520/p53501_32_f_sys_cntr_dens_min";
constexpr const char* kTemperatureMin =
    "s53384_32_f_sys_cntr_temp_min_s520/p53503_32_f_sys_cntr_temp_min";

// Fixes what the six rows have in common, such as left edge 360 and width 5775, so that an
// alternative needs only a new Top to cover its reference.
#define PROCESS_ROW(index, top, tag, label, type) \
    DTM_PAGE_ROW_EX(index, 360, top, 5775, tag, label, type, -35, -25, "0.0##", true)

// In the form's order of controls (transfers, print lists, rows sharing a place).
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9945, 9450),
    DTM_PAGE_BAR(4560, 8280),
    PROCESS_ROW(5, 1560, kTemperatureMin, "SYS_CTRL_MIN_TEMP", 1),
    PROCESS_ROW(4, 1440, kDensityMin, "SYS_CTRL_MIN_DENSITY", 1),
    PROCESS_ROW(2, 1200, kTemperatureMax, "SYS_CTRL_MAX_TEMP", 1),
    DTM_PAGE_HELP("ctlParamHelp1", 7080, 8280),
    DTM_PAGE_DIAGRAM(240, 7680, 9375, 1215),
    PROCESS_ROW(3, 1080, kDensityMax, "SYS_CTRL_MAX_DENSITY", 1),
    PROCESS_ROW(0, 360, "p53479_32_uc_system_control_function/p53479_32_uc_system_control_function",
                "SYS_CTRL_FCT", 3),
    PROCESS_ROW(1, 720, "p53487_32_uc_system_control_mode/p53487_32_uc_system_control_mode",
                "SYS_CTRL_COND", 3),
    DTM_PAGE_PANEL(1, 120, 7560, 9615, 1455),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 7335),
    DTM_PAGE_SITE,
};

#undef PROCESS_ROW

// The measuring chain ending in status output A, which is highlighted.
constexpr ctlOrientationArea::BlockImages kBlocks = {
    oabim_Sensor_N,   oabim_Calib_N,     oabim_Filter_N,
    oabim_Selftest_N, oabim_Selection_N, oabim_Filter_N,
    oabim_Scaling_N,  oabim_Selftest_N,  oabim_Digital_Status_Out_a_H};

}  // namespace

process_control::process_control()
    : BarPage(PageDesign{"process_control", kForm, PageVariant::Diagram}) {}

// The diagram is configured only if the area really is a ctlOrientationArea; with none, or another
// kind of control, the step does nothing.
void process_control::ConfigureOrientationArea() {
    const auto area = std::dynamic_pointer_cast<ctlOrientationArea>(OrientationArea());
    if (area) {
        area->Configure(oast_Size125, oabrp_None, slt_Standard, slt_Standard, slt_Standard,
                        kBlocks);
    }
}

// The form gives each pair two places 120 apart: maxima at 1080 and 1200, minima at 1440 and 1560.
// Unless the layout has moved the references, the temperature rows end at 1080 and 1440.
void process_control::ArrangeAlternativeRows() {
    const std::pair<const char*, const char*> places[] = {{kDensityMax, kTemperatureMax},
                                                          {kDensityMin, kTemperatureMin}};
    for (const auto& [reference, alternative] : places) {
        // The Top is read from the control and not from the form table, so a reference that was
        // moved earlier takes its alternative along. Both tags must have a row on the page,
        // because the lookup result is used directly.
        const int top = GetParamControl(reference, Controls())->Top();
        GetParamControl(alternative, Controls())->SetTop(top);
    }
}

}  // namespace ui::pages
