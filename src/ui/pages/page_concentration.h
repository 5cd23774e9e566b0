#pragma once
// concentration_1, concentration_2: the main settings of concentration measurement 1 and 2
// (concentration selection, calibration offset, product). Twin diagram pages on one form
// table with a column of tags per twin; the diagram highlights the calibration block of the
// chain that ends in status output A.

#include "ui/pages/diagram_bar_page.h"

namespace ui::pages {

class concentration_1 final : public DiagramBarPage {
  public:
    concentration_1();
};

class concentration_2 final : public DiagramBarPage {
  public:
    concentration_2();
};

// The chain of the concentration and concentration coefficient pages.
extern const OrientationChain kConcentrationChain;

}  // namespace ui::pages
