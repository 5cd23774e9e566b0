#pragma once
// A text dump of a control tree for tests and the command line: one line per control, the
// user control first, then every control of its Controls, each inside its container in
// form order and indented by two spaces per container level:
//
//   hart 0,0 9855x9645
//     Shape Shape(0) 120,120 9615x8535
//     Frame Frame1 120,600 4000x2000 "Settings"
//       CheckBox Check1 240,240 1500x255 "Log" value=1
//       TextBox Text1 240,600 1500x315 "" hidden disabled
//
// Fields, separated by one space, each left out where the kind lacks it: type name; name
// with "(index)" for an array member; geometry ("left,top widthxheight", a line as
// "(x1,y1)-(x2,y2)"); caption or text in double quotes (with \", \\, \r, \n, \t escaped);
// "hidden" when not Visible; "disabled" when not Enabled; the kind's own state (value,
// list index, interval, ...).

#include <string>

#include "widgets/control.h"

namespace widgets {

class UserControl;

// The line of one control, without indent or line end.
std::string DumpControl(const Control& control);
// The whole tree, each line ended by "\n".
std::string DumpControlTree(const UserControl& host);

}  // namespace widgets
