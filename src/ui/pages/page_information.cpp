#include "ui/pages/page_information.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/ctl_read_write.h"
#include "ui/controls/ctl_orientation_area.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// A value row of this page: as the common page row, with a unit column.
// clang-format off
#define INFORMATION_ROW(index, top, tag, label)                                               \
    {New<framework::ctlParameter>, "ctlParameter", index, "", 360, top, 4200, 315, "",         \
     {{"ParameterTag", tag}, {"LabelText", label}, {"ControlType", 1}, {"LabelWidth", -50},   \
      {"UnitWidth", -10}, {"ValueFormat", "0.0##"}, {"ValueUpperCase", true},                 \
      {"BackColor", 16777215}, {"ValueForeColor", -2147483640}, {"FontName", "Arial"},        \
      {"FontSize", 9.0}}}
// clang-format on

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
    INFORMATION_ROW(5, 360, "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent",
                    "ZERO_CAL%"),
    INFORMATION_ROW(10, 720,
                    "s53200_32_zero_calib_value/p53203_32_f_temperature_when_zero_calibrat",
                    "TEMP_AT_CALIB"),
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

#undef INFORMATION_ROW

}  // namespace

information::information() : BarPage(PageDesign{"information", kForm, PageVariant::Diagram, 2}) {}

// The calibration page's blocks with the highlight on the sensor.
void information::ConfigureOrientationArea() {
    const auto area = std::dynamic_pointer_cast<ctlOrientationArea>(OrientationArea());
    if (!area) return;
    area->Configure(
        oast_Size125, oabrp_None, slt_Standard, slt_Standard, slt_Standard,
        {oabim_Sensor_H, oabim_Calib_N, oabim_Filter_N, oabim_Selftest_N, oabim_Selection_N,
         oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, oabim_Current_Out_A_N});
}

}  // namespace ui::pages
