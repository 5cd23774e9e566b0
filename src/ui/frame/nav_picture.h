#pragma once
// The picture of a navigation container as SVG, for people to look at: the headline (device
// name), the tool bar's shown buttons, the shown tree nodes indented by level with the selected
// one marked (a tree taller than its control with a scroll bar, scrolled to the selected node
// as a tree control scrolls to the node it selects), the hosted page's own picture in the page
// area; where the layout has their frames (the private look) the status window and the info line,
// and at the bottom the status bar (a lamp for the connection, the connection's and the data set's
// texts). Geometry in twips like every control picture.

#include <string>

namespace ui {

class ctlNavigContainer;

std::string NavigationPicture(const ctlNavigContainer& container);

}  // namespace ui
