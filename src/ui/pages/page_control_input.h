#pragma once
// control_input_a and control_input_b: the selection and the mode (signal inverted or not) of
// a control input. Diagram pages with two rows and nothing of their own but the diagram,
// whose block 8 shows the terminal's status output highlighted.

#include <cstdint>
#include <span>

#include "ui/pages/page_template.h"

namespace ui::pages {

class ControlInputPage : public BarPage {
  protected:
    ControlInputPage(const char* name, std::span<const widgets::FormRow> form, int32_t block8);

    void ConfigureOrientationArea() override;

  private:
    int32_t m_Block8;
};

class control_input_a final : public ControlInputPage {
  public:
    control_input_a();
};
class control_input_b final : public ControlInputPage {
  public:
    control_input_b();
};

}  // namespace ui::pages
