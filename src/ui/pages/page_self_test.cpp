#include "ui/pages/page_self_test.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// Form order (transfers and print lists): the diagnoses first, the two-phase limit last;
// screen order is by Top.
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9915, 9420),
    DTM_PAGE_BAR(4560, 8280),
    DTM_PAGE_HELP_AUTO("ctlParamHelp1", 7080, 8280),
    DTM_PAGE_DIAGRAM(240, 7680, 9375, 1215),
    DTM_PAGE_ROW(3, 360, 720, 4305, "p4360_32_diagnosis_1/p4360_32_diagnosis_1", "DIAG 1", 3, -40,
                 "0.0##"),
    DTM_PAGE_ROW(0, 360, 1080, 4305, "p4361_32_diagnosis_2/p4361_32_diagnosis_2", "DIAG 2", 3, -40,
                 "0.0##"),
    DTM_PAGE_ROW(1, 360, 1440, 4305, "p4362_32_diagnosis_3/p4362_32_diagnosis_3", "DIAG 3", 3, -40,
                 "0.0##"),
    DTM_PAGE_ROW(12, 360, 360, 4305, "p53834_32_2__ph__threshold/p53834_32_2__ph__threshold",
                 "2PH_NORM_LIMIT", 1, -40, "0.0##"),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 7335),
    DTM_PAGE_PANEL(1, 120, 7560, 9615, 1455),
    DTM_PAGE_SITE,
};

// Sensor, calibration, filter, self test (highlighted), selection, filter, scaling, self test,
// current output A.
constexpr OrientationChain kChain = {
    oast_Size125,
    oabrp_None,
    {slt_Standard, slt_Standard, slt_Standard},
    {oabim_Sensor_N, oabim_Calib_N, oabim_Filter_N, oabim_Selftest_H, oabim_Selection_N,
     oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, oabim_Current_Out_A_N, oabim_None,
     oabim_None, oabim_None, oabim_None, oabim_None},
};

}  // namespace

self_test::self_test() : DiagramBarPage(PageDesign{"self_test", kForm}, kChain) {}

}  // namespace ui::pages
