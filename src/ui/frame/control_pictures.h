#pragma once
// Pictures of the user controls as SVG: the control-tree picture of widgets/svg.h with the
// painters of the framework's controls (a parameter row shows its label, its value box with
// the shown value and its unit; the parameter site and a hidden help pane show nothing). A
// navigation container shows its browser instead (nav_picture.h).

#include <string>

#include "widgets/svg.h"
#include "widgets/user_control.h"

namespace ui {

const widgets::SvgPainters& ControlPainters();
std::string ControlPicture(const widgets::UserControl& control);

}  // namespace ui
