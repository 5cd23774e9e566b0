#pragma once
// The two looks of the user interfaces. The DTM-setting element "UsedStyleGuide" chooses,
// per instance: 1 the private look (blue surround, light-blue page area, white panels and
// controls), 0, 2 and 3 the FDT look (the system's button face everywhere), any other value
// no look (nothing is painted, the colour functions give 0). Every call reads the element
// again; a user interface applies the look once, when it sets up its controls.
//
// Also the fixed pixel-to-twips rule of the page layouts and the look-up of a parameter row
// by its tag.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/ctl_parameter.h"
#include "framework/dtm_context.h"
#include "widgets/control.h"

namespace ui {

inline constexpr widgets::OleColor StandardBlue = widgets::RGB(57, 115, 188);
inline constexpr widgets::OleColor PageBackColor = widgets::RGB(203, 225, 241);

// Paints BackColor of every frame, parameter row, label, check box, command button, option
// button, shape and picture box among Controls (the whole collection of one user control):
// button face in the FDT look, white in the private look, nothing without a look. Other
// kinds keep their colours.
void SetStyleGuideBackColors(framework::DTMContext& DTMContext,
                             const std::vector<widgets::ControlPtr>& Controls);
// Private look: StandardBlue for the frame area, else PageBackColor; FDT look: button face;
// no look: 0.
int32_t GetStyleGuideColor(framework::DTMContext& DTMContext, bool bFrameArea);
// As GetStyleGuideColor with bFrameArea False.
int32_t GetStyleGuideBackColor(framework::DTMContext& DTMContext);
// Pixels * 15 for 0 to 2184, else 0.
int16_t PixelsToTwips(int16_t Pixels);
// The first parameter row of Controls whose tag equals ParameterTag exactly. Without one the
// user sees "No control for <tag> found" (critical, titled "Citical Error") and the call
// raises 91: callers use the result directly, so a page that lacks the row stops there
// instead of working on a null row.
std::shared_ptr<framework::ctlParameter> GetParamControl(
    const std::string& ParameterTag, const std::vector<widgets::ControlPtr>& Controls);
// The look value as a number; 0 without a context.
int32_t GetUsedStyleGuide(framework::DTMContext* DTMContext);

}  // namespace ui
