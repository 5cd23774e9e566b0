#include "ui/pages/page_concentration.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// What differs between the twins: the page name, the tags of the three rows and the label of
// the selection row.
struct ConcentrationTwin {
    const char* Name;
    const char* SelectionTag;
    const char* SelectionLabel;
    const char* OffsetTag;
    const char* ProductTag;
};

constexpr ConcentrationTwin kTwins[] = {
    {"concentration_1", "p4352_32_concentration_1/p4352_32_concentration_1", "CONCENTR 1",
     "p53373_32_f_concentration_1_calibration_of/p53373_32_f_concentration_1_calibration_of",
     "p53381_32_uc_concentration_1_coef_1/p53381_32_uc_concentration_1_coef_1"},
    {"concentration_2", "p4353_32_concentration_2/p4353_32_concentration_2", "CONCENTR 2",
     "p53421_32_f_concentration_2_calibration_of/p53421_32_f_concentration_2_calibration_of",
     "p53425_32_uc_concentration_2_coef_1/p53425_32_uc_concentration_2_coef_1"},
};

// The form of twin t; the rows in form order 12, 0, 1, which is also their screen order.
// clang-format off
#define DTM_CONCENTRATION_FORM(t)                                                               \
    {                                                                                           \
        DTM_CONCENTRATION_FRAME,                                                                \
        DTM_PAGE_ROW_UNIT(12, 360, 360, 4695, kTwins[t].SelectionTag, kTwins[t].SelectionLabel, \
                          3, -45, -5, "0.0##"),                                                 \
        DTM_PAGE_ROW_UNIT(0, 360, 720, 4695, kTwins[t].OffsetTag, "CONCENTR OFFS", 1, -45, -5,  \
                          "0.0##"),                                                             \
        DTM_PAGE_ROW_UNIT(1, 360, 1080, 4695, kTwins[t].ProductTag, "CONCENTR PROD", 3, -45,    \
                          -5, "0.0##"),                                                         \
    }
// clang-format on

const widgets::FormRow kForm1[] = DTM_CONCENTRATION_FORM(0);
const widgets::FormRow kForm2[] = DTM_CONCENTRATION_FORM(1);

#undef DTM_CONCENTRATION_FORM

}  // namespace

// Sensor, calibration (highlighted), filter, self test, selection, filter, scaling, self test,
// status output A.
const OrientationChain kConcentrationChain = {
    oast_Size125,
    oabrp_None,
    {slt_Standard, slt_Standard, slt_Standard},
    {oabim_Sensor_N, oabim_Calib_H, oabim_Filter_N, oabim_Selftest_N, oabim_Selection_N,
     oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, oabim_Digital_Status_Out_A_N, oabim_None,
     oabim_None, oabim_None, oabim_None, oabim_None},
};

concentration_1::concentration_1()
    : DiagramBarPage(PageDesign{kTwins[0].Name, kForm1}, kConcentrationChain) {}

concentration_2::concentration_2()
    : DiagramBarPage(PageDesign{kTwins[1].Name, kForm2}, kConcentrationChain) {}

}  // namespace ui::pages
