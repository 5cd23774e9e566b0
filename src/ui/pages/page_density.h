#pragma once
// density: the density settings. The density mode decides what else applies: nothing (0), a
// fixed density (1) or a reference temperature with a reference density slope (2); the device
// rules set the elements' validity. A diagram page: the fixed-density and reference-temperature
// rows share one place, and the diagram highlights the calibration block.

#include "ui/pages/page_template.h"

namespace ui::pages {

class density final : public BarPage {
  public:
    density();

  protected:
    void ConfigureOrientationArea() override;
    void ArrangeAlternativeRows() override;
};

}  // namespace ui::pages
