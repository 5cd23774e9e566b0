#pragma once
// io_HART: which measurement the converter reports as each HART dynamic variable (PV, SV, TV
// and 4V). A single-panel page of thirteen selection rows on four lines: on each line either
// a locked row that follows an output terminal's measurement or a free row the user chooses.
// The device rules keep one row of a line valid; the page puts all rows of a line on the top
// of the line's reference row.

#include "ui/pages/page_template.h"

namespace ui::pages {

class io_HART final : public BarPage {
  public:
    io_HART();

  protected:
    void ArrangeAlternativeRows() override;
};

}  // namespace ui::pages
