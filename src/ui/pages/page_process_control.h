#pragma once
// process_control: the system control. A function and a condition, and either the density
// limits (condition 0) or the temperature limits (condition 1); the device rules set the
// validity. A diagram page: each maximum and each minimum share one place, and the diagram
// highlights status output A at the end of the chain.

#include "ui/pages/page_template.h"

namespace ui::pages {

class process_control final : public BarPage {
  public:
    process_control();

  protected:
    void ConfigureOrientationArea() override;
    void ArrangeAlternativeRows() override;
};

}  // namespace ui::pages
