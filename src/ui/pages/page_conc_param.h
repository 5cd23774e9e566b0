#pragma once
// conc__param__1, conc__param__2: the twelve coefficient settings CCF01 to CCF12 of
// concentration measurement 1 and 2. Twin diagram pages on one form table with a column of
// tags per twin, and the diagram of the concentration pages. Coefficient 1 is not among them:
// it is the product row of the concentration page; CCF01 is the measurement's type.

#include "ui/pages/diagram_bar_page.h"

namespace ui::pages {

class conc_param_1 final : public DiagramBarPage {
  public:
    conc_param_1();
};

class conc_param_2 final : public DiagramBarPage {
  public:
    conc_param_2();
};

}  // namespace ui::pages
