#pragma once
// concentration_1, concentration_2: the main settings of concentration measurement 1 and 2
// (concentration selection, calibration offset, product). Twin diagram pages on one form
// table with a column of tags per twin; the diagram highlights the calibration block of the
// chain that ends in status output A.

#include "ui/pages/diagram_bar_page.h"
#include "ui/pages/form_rows.h"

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

// The rows the forms of the concentration and concentration coefficient pages start with.
// clang-format off
#define DTM_CONCENTRATION_FRAME                                                               \
    DTM_PAGE_FORM(9885, 8610),                                                                \
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6495),                                                  \
    DTM_PAGE_PANEL(1, 120, 6720, 9615, 1455),                                                 \
    DTM_PAGE_DIAGRAM(240, 6840, 9375, 1215),                                                  \
    DTM_PAGE_BAR(4560, 7440),                                                                 \
    DTM_PAGE_HELP_AUTO("ctlParamHelp1", 7080, 7440),                                          \
    DTM_PAGE_SITE
// clang-format on

}  // namespace ui::pages
