#pragma once
// self_test: the self-test block of the measuring chain (two-phase norm limit and the three
// diagnosis selections). A diagram page; the diagram highlights the first self-test block of
// the chain that ends in current output A.

#include "ui/pages/diagram_bar_page.h"

namespace ui::pages {

class self_test final : public DiagramBarPage {
  public:
    self_test();
};

}  // namespace ui::pages
