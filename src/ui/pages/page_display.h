#pragma once
// display: the local display's standard measuring page, one row. A single-panel page that,
// once its panel is placed, lays its rows out itself (one column from 30 pixels below the
// panel's top); Resize places the panel only.

#include <vector>

#include "ui/pages/page_template.h"

namespace ui::pages {

class display final : public BarPage {
  public:
    display();

  protected:
    void InitControls() override;
};

// Lays out the members of the control array ctlParameter among Controls in ascending order of
// index: 4000 x 315, label width -50, the first at FirstTop. With Mode 1 (one column) each
// stands at Left 315, 23 pixels below the one before; any other mode sets Top FirstTop on
// every row and leaves Left alone.
void LayoutParameterControls(int FirstTop, const std::vector<widgets::ControlPtr>& Controls,
                             int Mode);

}  // namespace ui::pages
