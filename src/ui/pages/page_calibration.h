#pragma once
// calibration: the calibration block of the measuring chain (zero-flow add offset, pipe
// diameter, meter correction factor). A diagram page; the diagram highlights the calibration
// block of the chain that ends in current output A.

#include "ui/pages/diagram_bar_page.h"

namespace ui::pages {

class calibration final : public DiagramBarPage {
  public:
    calibration();
};

}  // namespace ui::pages
