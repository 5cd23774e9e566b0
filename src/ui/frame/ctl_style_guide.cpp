/*
 * Builds the page for choosing the look from one table of controls and supplies the two steps that
 * depend on the look and on the size. The constructor creates the controls; the base class then
 * runs the colour step while it sets up the controls and the layout step on each Resize event.
 * Both steps find their controls by the names in the table, so a renamed row must be renamed there
 * too.
 */
#include "ui/frame/ctl_style_guide.h"

#include <algorithm>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "ui/controls/ctl_headline.h"
#include "ui/frame/style_guide_services.h"
#include "widgets/form.h"
#include "widgets/standard_controls.h"

namespace ui {

namespace {

using widgets::New;

// The row without a factory describes the form itself. Positions are left, top, width and height
// in twips, and the index (-1 for none) tells the two "Shape" panels apart. The base class looks
// up "ctlParamSite1" and "ctlParamHelp1" by name and skips their steps silently when they are not
// found.
const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 8640, 3945, "", {{"BackColor", StandardBlue}}},
    {New<ctlHeadline>, "ctlHeadline1", -1, "", 0, 0, 8535, 315, ""},
    {New<widgets::Shape>,
     "ShapeBackground",
     -1,
     "",
     120,
     435,
     8415,
     3375,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", PageBackColor}}},
    {New<widgets::Shape>,
     "Shape",
     0,
     "",
     120,
     435,
     7935,
     735,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}},
    {New<widgets::Shape>,
     "Shape",
     1,
     "",
     120,
     1245,
     7935,
     1695,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}},
    {New<widgets::Label>,
     "lblHeader",
     -1,
     "",
     360,
     675,
     3975,
     255,
     "Style guide",
     {{"FontName", "Arial"},
      {"FontSize", 9.75},
      {"FontBold", true},
      {"BackColor", widgets::vbWhite}}},
    {New<widgets::Label>,
     "lblDesc",
     -1,
     "",
     360,
     1440,
     5415,
     735,
     "Look of the user interfaces",
     {{"FontName", "Arial"}, {"FontSize", 9.0}, {"BackColor", widgets::vbWhite}}},
    {New<framework::ctlParameter>,
     "ctlParameter",
     1,
     "",
     360,
     2295,
     5775,
     315,
     "",
     {{"ParameterTag", "UsedStyleGuide"},
      {"LabelWidth", -50},
      {"UnitWidth", 0},
      {"BackColor", widgets::vbWhite},
      {"FontName", "Arial"},
      {"FontSize", 9.0},
      {"ValueUpperCase", true},
      {"ValueForeColor", widgets::vbWindowText}}},
    {New<framework::ctlParamSite>, "ctlParamSite1", -1, "", 0, 0, 0, 0, ""},
    {New<framework::ctlParamHelp>, "ctlParamHelp1", -1, "", 2280, 3360, 1095, 495, ""},
};

}  // namespace

ctlStyleGuide::ctlStyleGuide() : FrameControl("ctlStyleGuide", LifeCycleKind::TopLevel) {
    widgets::BuildForm(*this, kForm);
}

// Needs the DTM context and raises an error without one. The background shape is coloured after
// the pass over all controls, so its own page colour is the one that stays.
void ctlStyleGuide::IPrivateGUIStyleGuide_ChangeStyleGuideColors() {
    const auto context = RequireContext();
    SetStyleGuideBackColors(*context, Controls());
    SetBackColor(GetStyleGuideColor(*context, true));
    Item("ShapeBackground")->SetBackColor(GetStyleGuideBackColor(*context));
}

// Uses no context, so a Resize that comes before Init is handled too.
void ctlStyleGuide::IPrivateGUIStyleGuide_ChangeControlsPosition() {
    const auto headline = Item("ctlHeadline1");
    headline->Move(0, headline->Top(), Width(), PixelsToTwips(21));
    const auto background = Item("ShapeBackground");
    // At 15 twips per pixel a form of 8640 by 3945 gives 8640 - 240 = 8400 wide and 3945 - 555 =
    // 3390 high. The floor of 6400 keeps the parameter row, which ends at 360 + 5775 = 6135, on
    // the background, and the height cannot become negative.
    background->Move(PixelsToTwips(8), PixelsToTwips(29),
                     std::max(Width() - PixelsToTwips(16), 6400),
                     std::max(Height() - PixelsToTwips(37), 0));
    // The panels copy left and width from the background, so it must have been moved first; top
    // and height stay as the form table set them.
    for (const int index : {0, 1}) {
        const auto panel = Item("Shape", index);
        panel->Move(background->Left(), panel->Top(), background->Width(), panel->Height());
    }
}

}  // namespace ui
