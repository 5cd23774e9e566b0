/*
 * Sets up a page that has no parameter rows and no bar, just a panel, one text label and a help
 * pane that starts hidden. It runs the common set-up steps without a read/write bar, unit step or
 * row alignment.
 */
#include "ui/pages/page_no_contents.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/gui_manager.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9900, 8700),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6735),
    {New<widgets::Label>,
     "lblChooseSubParam",
     -1,
     "",
     480,
     600,
     7455,
     375,
     "",
     {{"FontName", "Arial"}, {"FontSize", 9.0}}},
    {New<framework::ctlParamHelp>,
     "ctlParamHelp1",
     -1,
     "",
     120,
     6960,
     1695,
     855,
     "",
     {{"Visible", false}}},
    DTM_PAGE_SITE,
};

}  // namespace

no_contents::no_contents()
    : StyledPage(PageDesign{"no_contents", kForm, PageVariant::WithoutBar, 1, true}) {}

void no_contents::InitControls() {
    InitParamSite(true);
    ApplyLockState();
    InitLanguageDependedControls(RequireContext()->GUIManager()->LanguageId());
    UpdateAllControls();
    BringHelpToFront();
    // Colours and positions come last here, after the texts, whereas the measuring pages set their
    // colours before the texts.
    IPrivateGUIStyleGuide_ChangeStyleGuideColors();
    IPrivateGUIStyleGuide_ChangeControlsPosition();
}

}  // namespace ui::pages
