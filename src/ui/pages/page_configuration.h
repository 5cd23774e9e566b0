#pragma once
// configuration: the sensor configuration values (tube amplitude, temperature device type,
// start-up messages to ignore, internal cut-off, CF5 error, empty density, LP duration,
// frequencies, multiplex mode, zero calibration duration, two-phase reference limit and the
// recorded-temperature password, which its row masks as every row of a secret element). A
// diagram page without alternative rows; the diagram highlights the calibration block.

#include "ui/pages/page_template.h"

namespace ui::pages {

class configuration final : public BarPage {
  public:
    configuration();

  protected:
    void ConfigureOrientationArea() override;
};

}  // namespace ui::pages
