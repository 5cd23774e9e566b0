#pragma once
// limit_switch_a to limit_switch_d: a terminal working as a limit switch. The measured
// quantity it watches, the limit value and hysteresis of that quantity, polarity, time
// constant and signal inversion. Diagram pages; one form per terminal, the rules shared.
//
// The device rules keep valid only the limit value and hysteresis of the selected quantity;
// the page puts every limit value row on the line of the flow-velocity limit value and every
// hysteresis row on the line of its hysteresis, with the " ±" sign between them. The sign
// shows for every quantity whose rows have a hysteresis (20 to 22, 24 to 30) and hides for
// temperature (23); other values leave it as it is. At set-up each page aligns the initial
// units of its concentration and diagnosis hysteresis elements with their units.

#include <cstdint>
#include <span>

#include "ui/pages/page_template.h"

namespace ui::pages {

class LimitSwitchPage : public BarPage {
  protected:
    LimitSwitchPage(const char* name, std::span<const widgets::FormRow> form, int32_t block8);

    void ConfigureOrientationArea() override;
    void UpdateSelectorLabels() override;
    void ArrangeAlternativeRows() override;

  private:
    // The tag of row Index as the form gives it.
    std::string TagOf(int Index) const;

    int32_t m_Block8;
};

class limit_switch_a final : public LimitSwitchPage {
  public:
    limit_switch_a();
};
class limit_switch_b final : public LimitSwitchPage {
  public:
    limit_switch_b();
};
class limit_switch_c final : public LimitSwitchPage {
  public:
    limit_switch_c();
};
class limit_switch_d final : public LimitSwitchPage {
  public:
    limit_switch_d();
};

}  // namespace ui::pages
