/*
 * Supplies a form table and a diagram chain to DiagramBarPage and adds no behaviour of its own;
 * both value rows share one layout.
 */
#include "ui/pages/page_information.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// Panel 1 frames the diagram with 120 on each side: left 240 - 120, right 9735 - 9615, top 7680 -
// 7560, bottom 9015 - 8895. Moving or resizing one means adjusting the other.
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9855, 9375),
    DTM_PAGE_BAR(4440, 8280),
    DTM_PAGE_HELP("ctlParamHelp1", 7080, 8280),
    DTM_PAGE_DIAGRAM(240, 7680, 9375, 1215),
    DTM_PAGE_ROW_UNIT(5, 360, 360, 4200,
                      "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent",
                      "ZERO_CAL%", 1, -50, -10, "0.0##"),
    DTM_PAGE_ROW_UNIT(10, 360, 720, 4200,
                      "s53200_32_zero_calib_value/p53203_32_f_temperature_when_zero_calibrat",
                      "TEMP_AT_CALIB", 1, -50, -10, "0.0##"),
    DTM_PAGE_PANEL(1, 120, 7560, 9615, 1455),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 7335),
    DTM_PAGE_SITE,
};

// The calibration page's chain with the highlight on the sensor.
constexpr OrientationChain kChain = {
    oast_Size125,
    oabrp_None,
    {slt_Standard, slt_Standard, slt_Standard},
    {oabim_Sensor_H, oabim_Calib_N, oabim_Filter_N, oabim_Selftest_N, oabim_Selection_N,
     oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, oabim_Current_Out_A_N, oabim_None,
     oabim_None, oabim_None, oabim_None, oabim_None},
};

}  // namespace

information::information() : DiagramBarPage(PageDesign{"information", kForm}, kChain) {}

}  // namespace ui::pages
