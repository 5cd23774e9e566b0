#pragma once
// The picture of a navigation container as SVG, for people to look at: the headline (device
// name), the tool bar's shown buttons, the shown tree nodes indented by level with the selected
// one marked, the hosted page's own picture in the page area, and the info line (the selected
// node's caption) at the bottom. Geometry in twips like every control picture.

#include <string>

namespace ui {

class ctlNavigContainer;

std::string NavigationPicture(const ctlNavigContainer& container);

}  // namespace ui
