/*
 * Stacks three panels of commands, a backup selection, explanatory texts and masked password
 * fields, all described in one static table. Local macros hold the properties that rows of the
 * same kind share, and are undefined again after the table. The page has no logic of its own
 * beyond telling the base class how many panels to lay out.
 */
#include "ui/pages/page_special_functions.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/ctl_read_write.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// A password row: a value field whose value never shows.
// clang-format off
#define DTM_PASSWORD_ROW(index, top, tag, label)                                              \
    {New<framework::ctlParameter>, "ctlParameter", index, "", 360, top, 4320, 315, "",       \
     {{"ParameterTag", tag}, {"LabelText", label}, {"ControlType", 1},                        \
      {"ValuePassword", true}, {"LabelWidth", -50}, {"UnitWidth", 0}, {"ValueFormat", ""},    \
      {"ValueUpperCase", true}, {"BackColor", 16777215}, {"ValueForeColor", -2147483640},     \
      {"FontName", "Arial"}, {"FontSize", 9.0}}}

// A heading of a panel, and an explanatory text with a border.
#define DTM_HEADING(name, top)                                                                \
    {New<widgets::Label>, name, -1, "", 360, top, 4335, 375, "",                              \
     {{"BackColor", widgets::vbWhite}, {"FontName", "Arial"}, {"FontSize", 12.75},            \
      {"FontBold", true}}}
// The height is a parameter because the text must end above whatever follows it: the first remark
// starts at 2400 and is 735 high, so it ends at 3135, clear of the row at 3360.
#define DTM_REMARK(name, top, height)                                                         \
    {New<widgets::Label>, name, -1, "", 360, top, 3975, height, "",                           \
     {{"BackColor", widgets::vbWhite}, {"BorderStyle", 1}, {"FontName", "Arial"},             \
      {"FontSize", 9.0}}}

// Left edge and width are the same for the three panels. Number them from 0 downwards without a
// gap, since the layout step looks them up by index and stops at the first one it does not find.
#define DTM_PANEL(index, top, height)                                                         \
    DTM_PAGE_PANEL(index, 120, top, 9615, height)
// clang-format on

// Rows in screen order (also the order of transfers and print lists).
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9915, 7680),
    DTM_PANEL(0, 120, 1695),
    DTM_PANEL(1, 1920, 3855),
    DTM_PANEL(2, 5880, 1695),
    DTM_HEADING("lblReset", 120),
    DTM_PAGE_ROW(0, 360, 600, 4320, "ERRORRESET/", "ERROR RESET", 5, -20, ""),
    DTM_PAGE_ROW(1, 360, 960, 4320, "CC038", "RESET CHANGED FLAG (CC038)", 5, -20, ""),
    DTM_HEADING("lblBackup", 1920),
    DTM_REMARK("lblCommunicationErrorInfo", 2400, 735),
    DTM_PAGE_ROW(7, 360, 3360, 4320, "backup_function", "BACKUP_FCT", 3, -25, ""),
    DTM_PAGE_ROW(5, 360, 3720, 4320, "p32767_28_kopiere_parameterblock/", "PARAM_TRANS", 5, -20,
                 ""),
    DTM_REMARK("lblRemarkUpload", 4320, 975),
    DTM_HEADING("lblPassword", 5880),
    DTM_PASSWORD_ROW(2, 6360, "p43160_32_passwort_quick_setup/p43160_32_passwort_quick_setup",
                     "PASSWORD QUICK SETUP"),
    DTM_PASSWORD_ROW(3, 6720, "p43161_32_passwort_setup/p43161_32_passwort_setup",
                     "PASSWORD SETUP"),
    DTM_PAGE_SITE,
    DTM_PAGE_HELP_PLAIN("ctlParamHelp", 7320, 7080),
    DTM_PAGE_BAR(4920, 7080),
};

#undef DTM_PASSWORD_ROW
#undef DTM_HEADING
#undef DTM_REMARK
#undef DTM_PANEL

}  // namespace

// The 3 is the panel count. The layout step puts each panel 5 pixels below the one before: at 15
// twips to the pixel, panel 1 goes to 1695 + 75 = 1770 and panel 2 to 1770 + 3855 + 75 = 5700.
// With a smaller count the lower panels would keep their design place and width.
special_functions::special_functions()
    : BarPage(PageDesign{"special_functions", kForm, PageVariant::SinglePanel, 3}) {}

}  // namespace ui::pages
