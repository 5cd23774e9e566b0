#pragma once
// special_functions: the converter's one-shot functions and its display passwords on three
// stacked white panels: reset (error reset, reset of the configuration-changed flag), backup
// (the parameter-block copy function and the command that runs it) and passwords (quick-setup
// and setup password). A single-panel page with the bar whose layout stacks three panels.
//
// The password rows are masked: a device password is never shown, dumped or drawn in clear.

#include "ui/pages/page_template.h"

namespace ui::pages {

class special_functions final : public BarPage {
  public:
    special_functions();
};

}  // namespace ui::pages
