/*
 * Describes the password page purely as data: a form table with one label and one masked field,
 * handed to StyledPage in the variant without a bar.
 */
#include "ui/pages/page_password.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// Label and field start at 480, and the label ends at 480 + 7815 = 8295, inside the panel that
// spans 120 to 8775. A wider control has to stay within that edge.
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(8880, 7140),
    DTM_PAGE_PANEL(0, 120, 120, 8655, 6255),
    {New<widgets::Label>,
     "lblPwdQuestion",
     -1,
     "",
     480,
     480,
     7815,
     255,
     "",
     {{"BackColor", widgets::vbWhite}, {"FontName", "Arial"}, {"FontSize", 9.0}}},
    {New<framework::ctlParameter>,
     "ctlParameter",
     22,
     "",
     480,
     1200,
     2865,
     315,
     "",
     {{"ParameterTag", "ServicePassword"},
      {"LabelText", "SERVICE PWD"},
      {"ControlType", 1},
      {"ValuePassword", true},
      {"LabelWidth", -70},
      {"UnitWidth", 0},
      {"ValueUpperCase", true},
      {"ValueFormat", "0.0##"},
      {"FontName", "Arial"},
      {"FontSize", 9.0},
      {"BackColor", 16777215},
      {"ValueForeColor", -2147483640}}},
    DTM_PAGE_HELP_PLAIN("ctlParamHelp", 6120, 5880),
    DTM_PAGE_SITE,
};

}  // namespace

// The template's single-panel order without a bar is this page's order.
Password::Password() : StyledPage(PageDesign{"Password", kForm, PageVariant::WithoutBar}) {}

}  // namespace ui::pages
