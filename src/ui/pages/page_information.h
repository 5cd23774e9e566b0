#pragma once
// information: the converter's zero-point calibration values (zero-flow offset in percent and
// the temperature of the calibration). A diagram page whose diagram highlights the sensor.

#include "ui/pages/diagram_bar_page.h"

namespace ui::pages {

class information final : public DiagramBarPage {
  public:
    information();
};

}  // namespace ui::pages
