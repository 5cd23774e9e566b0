#pragma once
// frequency_out_a, frequency_out_b, frequency_out_d: the pages of the frequency outputs on
// terminals A, B and D (pulse shape and width, pulse rate at 100 %, the measured value with its
// measuring range, polarity, limitation, low-flow cut-off, time constant, signal inversion). B
// adds its special function (the phase shift of output B), D its phase shift relative to
// output B with the pulse rate that goes with it.
//
// On B the special function shows (0, or no value) or hides (1) the labels between the value
// columns; any other value leaves them as they are.

#include "ui/pages/page_output.h"

namespace ui::pages {

class frequency_out_a final : public OutputPage {
  public:
    frequency_out_a();
};

class frequency_out_b final : public OutputPage {
  public:
    frequency_out_b();

  protected:
    void UpdateSelectorLabels() override;
};

class frequency_out_d final : public OutputPage {
  public:
    frequency_out_d();
};

}  // namespace ui::pages
