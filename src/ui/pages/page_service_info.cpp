/*
 * Sets out a page with one parameter row, a help pane and the read/write bar as a static table;
 * the base class builds the controls from it and supplies the set-up, the transfers and the
 * release.
 */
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
    DTM_PAGE_FORM(8910, 6480),
    DTM_PAGE_BAR(2400, 5880),
    DTM_PAGE_HELP("ctlParamHelp", 5040, 5880),
    DTM_PAGE_ROW(1, 360, 360, 4095, "TC_C_Number_Detected/C_NUMBER_DETECTED", "C NUMBER DETECTED",
                 1, -50, "0.0##"),
    DTM_PAGE_SITE,
    DTM_PAGE_PANEL(0, 120, 120, 8655, 6255),
};

}  // namespace

Service_Info::Service_Info() : BarPage(PageDesign{"Service_Info", kForm}) {}

}  // namespace ui::pages
