#include "ui/pages/page_information.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 9855, 9375, "", {{"BackColor", 0x00F1E1CBu}}},
    {New<framework::ctlReadWrite>,
     "ctlReadWrite1",
     -1,
     "",
     4440,
     8280,
     2295,
     375,
     "",
     {{"Visible", false}}},
    {New<framework::ctlParamHelp>,
     "ctlParamHelp1",
     -1,
     "",
     7080,
     8280,
     2415,
     375,
     "",
     {{"Visible", false}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}}},
    {New<ctlOrientationArea>, "ctlOrientationArea", -1, "", 240, 7680, 9375, 1215, ""},
    DTM_PAGE_ROW_UNIT(5, 360, 360, 4200,
                      "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent",
                      "ZERO_CAL%", 1, -50, -10, "0.0##"),
    DTM_PAGE_ROW_UNIT(10, 360, 720, 4200,
                      "s53200_32_zero_calib_value/p53203_32_f_temperature_when_zero_calibrat",
                      "TEMP_AT_CALIB", 1, -50, -10, "0.0##"),
    {New<widgets::Shape>,
     "Shape",
     1,
     "",
     120,
     7560,
     9615,
     1455,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}},
    {New<widgets::Shape>,
     "Shape",
     0,
     "",
     120,
     120,
     9615,
     7335,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}},
    {New<framework::ctlParamSite>, "ctlParamSite", -1, "", 0, 0, 0, 0, ""},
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
