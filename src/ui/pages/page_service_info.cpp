#include "ui/pages/page_service_info.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 8910, 6480, "", {{"BackColor", 0x00F1E1CBu}}},
    {New<framework::ctlReadWrite>,
     "ctlReadWrite1",
     -1,
     "",
     2400,
     5880,
     2295,
     375,
     "",
     {{"Visible", false}}},
    {New<framework::ctlParamHelp>,
     "ctlParamHelp",
     -1,
     "",
     5040,
     5880,
     2415,
     375,
     "",
     {{"Visible", false}, {"FontName", "MS Sans Serif"}, {"FontSize", 8.25}}},
    DTM_PAGE_ROW(1, 360, 360, 4095, "TC_C_Number_Detected/C_NUMBER_DETECTED", "C NUMBER DETECTED",
                 1, -50, "0.0##"),
    {New<framework::ctlParamSite>, "ctlParamSite", -1, "", 0, 0, 0, 0, ""},
    {New<widgets::Shape>,
     "Shape",
     0,
     "",
     120,
     120,
     8655,
     6255,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}},
};

}  // namespace

Service_Info::Service_Info() : BarPage(PageDesign{"Service_Info", kForm}) {}

}  // namespace ui::pages
