#include "ui/pages/page_no_contents.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/gui_manager.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 9900, 8700, "", {{"BackColor", 0x00F1E1CBu}}},
    {New<widgets::Shape>,
     "Shape",
     0,
     "",
     120,
     120,
     9615,
     6735,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}},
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
    {New<framework::ctlParamSite>, "ctlParamSite", -1, "", 0, 0, 0, 0, ""},
};

}  // namespace

no_contents::no_contents()
    : PageTemplate(PageDesign{"no_contents", kForm, PageVariant::WithoutBar, 1, true}) {}

void no_contents::InitControls() {
    InitParamSite(true);
    ApplyLockState();
    InitLanguageDependedControls(RequireContext()->GUIManager()->LanguageId());
    UpdateAllControls();
    BringHelpToFront();
    IPrivateGUIStyleGuide_ChangeStyleGuideColors();
    IPrivateGUIStyleGuide_ChangeControlsPosition();
}

}  // namespace ui::pages
