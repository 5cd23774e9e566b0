#pragma once
// Operation_Mode and Conc_Selector: one selection row each, the converter's operation mode
// (its system state) and the concentration coefficient selector. Diagram pages; the
// operation mode page highlights the sensor block, the selector page the calibration block.

#include <cstdint>
#include <span>

#include "ui/pages/page_template.h"

namespace ui::pages {

class SingleSelectionPage : public BarPage {
  protected:
    SingleSelectionPage(const char* name, std::span<const widgets::FormRow> form, int32_t block0,
                        int32_t block1, int32_t block8);

    void ConfigureOrientationArea() override;

  private:
    int32_t m_Block0;
    int32_t m_Block1;
    int32_t m_Block8;
};

class Operation_Mode final : public SingleSelectionPage {
  public:
    Operation_Mode();
};
class Conc_Selector final : public SingleSelectionPage {
  public:
    Conc_Selector();
};

}  // namespace ui::pages
