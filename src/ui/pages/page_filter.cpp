/*
 * Defines the filter page by two constants, a table of controls and a chain of diagram blocks, and
 * leaves the behaviour to DiagramBarPage. A row's index identifies its control and does not give
 * the screen order: by Top the rows run 0, 3, 1, 2, 4, from 360 to 1800 in steps of 360. The chain
 * has nine real blocks followed by five oabim_None entries. Of its two filter blocks only the
 * first carries the _H image.
 */
#include "ui/pages/page_filter.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// Form order (transfers and print lists): pressure suppression time comes first; screen order
// is by Top.
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9900, 9435),
    DTM_PAGE_BAR(4560, 8280),
    DTM_PAGE_HELP_AUTO("ctlParamHelp1", 7200, 8280),
    DTM_PAGE_DIAGRAM(240, 7680, 9375, 1215),
    DTM_PAGE_ROW_UNIT(3, 360, 720, 5775,
                      "p53469_32_f_pressure_supression_time/p53469_32_f_pressure_supression_time",
                      "PRESS_SUPR_TIME", 1, -35, -25, "0.0##"),
    DTM_PAGE_ROW_UNIT(0, 360, 360, 5775, "p53461_32_uc_flow_direction/p53461_32_uc_flow_direction",
                      "FLOW_DIRECTION", 3, -35, -25, "0.0##"),
    DTM_PAGE_ROW_UNIT(
        1, 360, 1080, 5775,
        "p53471_32_f_pressure_supression_cutoff/p53471_32_f_pressure_supression_cutoff",
        "PRESS_SUPR_CUTOFF", 1, -35, -25, "0.0##"),
    DTM_PAGE_ROW_UNIT(2, 360, 1440, 5775,
                      "p53473_32_f_density_averaging/p53473_32_f_density_averaging",
                      "DENSITY_AVERAGING", 1, -35, -25, "0.0##"),
    DTM_PAGE_ROW_UNIT(4, 360, 1800, 5775,
                      "p53366_32_f_low_flow_threshold/p53366_32_f_low_flow_threshold",
                      "LOW_FLOW_THRETHOLD", 1, -35, -25, "0.0##"),
    DTM_PAGE_PANEL(1, 120, 7560, 9615, 1455),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 7335),
    DTM_PAGE_SITE,
};

// Sensor, calibration, filter (highlighted), self test, selection, filter, scaling, self test,
// current output A.
constexpr OrientationChain kChain = {
    oast_Size125,
    oabrp_None,
    {slt_Standard, slt_Standard, slt_Standard},
    {oabim_Sensor_N, oabim_Calib_N, oabim_Filter_H, oabim_Selftest_N, oabim_Selection_N,
     oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, oabim_Current_Out_A_N, oabim_None,
     oabim_None, oabim_None, oabim_None, oabim_None},
};

}  // namespace

// Nothing is overridden, so the page is changed through its constants: rows in kForm, the
// highlighted block by exchanging _N and _H images in kChain.
filter::filter() : DiagramBarPage(PageDesign{"filter", kForm}, kChain) {}

}  // namespace ui::pages
