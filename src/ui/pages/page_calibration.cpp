/*
 * Defines the calibration page purely as constant data: a form table of three parameter rows with
 * the page frame, and the block chain for its diagram. The constructor hands both to
 * DiagramBarPage, and no behaviour is added here. The table's order matters for transfers and
 * print lists, so a row should be moved on screen by its Top and not by its position in the table.
 */
#include "ui/pages/page_calibration.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// Form order (transfers and print lists); screen order is by Top.
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9885, 9450),
    DTM_PAGE_BAR(4560, 8280),
    DTM_PAGE_HELP_AUTO("ctlParamHelp1", 7080, 8280),
    DTM_PAGE_DIAGRAM(240, 7680, 9375, 1215),
    DTM_PAGE_ROW_UNIT(0, 360, 360, 5775,
                      "s53198_32_f_zero_flow_add_offset_s520/p53213_32_f_zero_flow_add_offset",
                      "ZERO_ADD_OFFSET", 1, -35, -25, "0.0##"),
    DTM_PAGE_ROW_UNIT(1, 360, 720, 5775, "s53276_32_f_pipe_diameter_s520/p53455_32_f_pipe_diameter",
                      "PIPE_DIA", 1, -35, -25, "0.0##"),
    DTM_PAGE_ROW_UNIT(2, 360, 1080, 5775,
                      "p53457_32_f_meter_correction_factor/p53457_32_f_meter_correction_factor",
                      "METER_CORR", 1, -35, -25, "0.0##"),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 7335),
    DTM_PAGE_SITE,
    DTM_PAGE_PANEL(1, 120, 7560, 9615, 1455),
};

// Sensor, calibration (highlighted), filter, self test, selection, filter, scaling, self test,
// current output A.
constexpr OrientationChain kChain = {
    oast_Size125,
    oabrp_None,
    {slt_Standard, slt_Standard, slt_Standard},
    {oabim_Sensor_N, oabim_Calib_H, oabim_Filter_N, oabim_Selftest_N, oabim_Selection_N,
     oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, oabim_Current_Out_A_N, oabim_None,
     oabim_None, oabim_None, oabim_None, oabim_None},
};

}  // namespace

// Both tables have static storage and so outlive every page built on them. The second block of
// kChain is the highlighted one.
calibration::calibration() : DiagramBarPage(PageDesign{"calibration", kForm}, kChain) {}

}  // namespace ui::pages
