#pragma once
// information: the converter's zero-point calibration values (zero-flow offset in percent and
// the temperature of the calibration). A diagram page whose diagram highlights the sensor.

#include "ui/pages/page_template.h"

namespace ui::pages {

class information final : public BarPage {
  public:
    information();

  protected:
    void ConfigureOrientationArea() override;
};

}  // namespace ui::pages
