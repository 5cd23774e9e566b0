#pragma once
// units: the device's units of the process quantities, the user-defined units of five of them
// (text and factor), and the DTM's own length and time units, in two columns. A single-panel
// page without rules of its own: the device rules show a quantity's free-unit rows only while
// its selection holds the user unit code, and define the unit from them.

#include "ui/pages/page_template.h"

namespace ui::pages {

class units final : public BarPage {
  public:
    units();
};

}  // namespace ui::pages
