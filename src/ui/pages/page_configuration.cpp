/*
 * Lays out fourteen configuration rows in a constant form and supplies the block images for the
 * page's diagram. The constructor gives the form to BarPage as a diagram page, and the
 * ConfigureOrientationArea override fills the diagram in. Row indexes, table order and screen
 * order are separate here: the index identifies the control, the table order serves transfers and
 * print lists, and Top decides where a row appears.
 */
#include "ui/pages/page_configuration.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// Fixes what the rows have in common, so a row states only index, top, tag, label and type. Tops
// run in steps of 360 from 360 to 5040; the last row ends at 5040 + 315 = 5355, well inside panel
// 0, which ends at 120 + 7335 = 7455.
#define CONFIGURATION_ROW(index, top, tag, label, type) \
    DTM_PAGE_ROW_EX(index, 360, top, 4700, tag, label, type, -45, -15, "0.0##", true)

// In the form's order of controls (transfers and print lists). The array has no index 12.
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9885, 9435),
    DTM_PAGE_BAR(4560, 8280),
    DTM_PAGE_HELP("ctlParamHelp1", 7080, 8280),
    DTM_PAGE_DIAGRAM(240, 7680, 9375, 1215),
    CONFIGURATION_ROW(5, 360, "p1875_28_f_tube_amplitude/p1875_28_f_tube_amplitude", "TUBE_AMP", 1),
    CONFIGURATION_ROW(10, 720, "p53812_32_uc_pt_device/p53812_32_uc_pt_device", "TEMP_DEV_TYPE", 3),
    CONFIGURATION_ROW(
        0, 1080,
        "p53814_32_f_ignore_number_of_startup_messa/p53814_32_f_ignore_number_of_startup_messa",
        "IGNORE_STARTUP", 1),
    CONFIGURATION_ROW(1, 1440, "p53816_32_f_internal_cutoff/p53816_32_f_internal_cutoff",
                      "INTERNAL_CUTOFF", 1),
    CONFIGURATION_ROW(2, 1800, "p53818_32_f_cf5_error/p53818_32_f_cf5_error", "CF5_ERROR", 1),
    CONFIGURATION_ROW(3, 2160, "s53584_32_f_empty_density_s520/p53820_32_f_empty_density",
                      "EMPTY_DENSITY", 1),
    CONFIGURATION_ROW(4, 2520, "p1881_28_f_fe_lp_duration_s28/p1881_28_f_fe_lp_duration_s28", "LP",
                      1),
    CONFIGURATION_ROW(6, 2880, "p1882_28_f_minimum_frequency/p1882_28_f_minimum_frequency",
                      "MIN_FREQ", 1),
    CONFIGURATION_ROW(7, 3240, "p1883_28_f_start_frequency/p1883_28_f_start_frequency",
                      "START_FREQ", 1),
    CONFIGURATION_ROW(8, 3600, "p1884_28_f_maximmum_frequency/p1884_28_f_maximmum_frequency",
                      "MAX_FREQ", 1),
    CONFIGURATION_ROW(9, 3960, "p1885_28_uc_multiplex_mode/p1885_28_uc_multiplex_mode", "MUX_MODE",
                      1),
    CONFIGURATION_ROW(11, 4320,
                      "p53832_32_f_zero_calibration_duration/p53832_32_f_zero_calibration_duration",
                      "ZERO_CAL_DUR", 1),
    CONFIGURATION_ROW(13, 4680, "p53836_32_2__phase_scaling/p53836_32_2__phase_scaling",
                      "2PH_REF_LIMIT", 1),
    CONFIGURATION_ROW(
        14, 5040,
        "p1716_28_a_recorded_temperature_password/p1716_28_a_recorded_temperature_password",
        "REC_TEMP_PWD", 1),
    DTM_PAGE_PANEL(1, 120, 7560, 9615, 1455),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 7335),
    DTM_PAGE_SITE,
};

#undef CONFIGURATION_ROW

// The measuring chain with the calibration block highlighted.
constexpr ctlOrientationArea::BlockImages kBlocks = {
    oabim_Sensor_N, oabim_Calib_H,   oabim_Filter_N,   oabim_Selftest_N,     oabim_Selection_N,
    oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, oabim_Current_Out_A_N};

}  // namespace

// Only the name, form and variant are given; the fourth PageDesign field, which the control input
// and counter pages set to 2, keeps its default.
configuration::configuration()
    : BarPage(PageDesign{"configuration", kForm, PageVariant::Diagram}) {}

void configuration::ConfigureOrientationArea() {
    const auto area = std::dynamic_pointer_cast<ctlOrientationArea>(OrientationArea());
    // Without an orientation diagram on the page the step is skipped silently, where
    // ConfigureOutputDiagram raises an error.
    if (area) {
        area->Configure(oast_Size125, oabrp_None, slt_Standard, slt_Standard, slt_Standard,
                        kBlocks);
    }
}

}  // namespace ui::pages
