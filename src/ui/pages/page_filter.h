#pragma once
// filter: the filter block of the measuring chain (flow direction, pressure suppression time
// and cut-off, density averaging, low-flow threshold). A diagram page; the diagram highlights
// the first filter block of the chain that ends in current output A.

#include "ui/pages/diagram_bar_page.h"

namespace ui::pages {

class filter final : public DiagramBarPage {
  public:
    filter();
};

}  // namespace ui::pages
