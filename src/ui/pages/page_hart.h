#pragma once
// hart: the HART communication settings and identity of the converter (operation mode,
// polling address, the command-0 identity, message, tag, descriptor, date, final assembly
// number, response preambles). A single-panel page; its one rule warns, after the value is
// stored, that HART communication will end when the operation mode is set to 1.

#include "ui/pages/page_template.h"

namespace ui::pages {

class hart final : public BarPage {
  public:
    hart();

  protected:
    void OnParameterClick(int Index) override;
};

}  // namespace ui::pages
