#pragma once
// graphic_page: the scaling of the local display's graphic page: scaling mode, the y axis as a
// mean value and a range, and the time scale. The " ±" between the two y fields is shown for
// scaling mode 0 and hidden for mode 1; any other mode leaves it as it is. Every refresh reads
// the mode again before the rows.

#include "ui/pages/page_template.h"

namespace ui::pages {

class graphic_page final : public BarPage {
  public:
    graphic_page();

  protected:
    void UpdateParameterControl(const framework::DataElementPtr& pda) override;
    void UpdateAllControls() override;

  private:
    void UpdateSelectorLabels() override;
};

}  // namespace ui::pages
