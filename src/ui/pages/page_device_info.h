#pragma once
// device_info: who the device is: its tag, C number and the two serial numbers. The converter
// keeps one tag per kind of communication interface; the page has a row for each, all four in
// the HART tag row's place, and the device rules leave the one of the device's interface
// valid, so only that one shows.

#include "ui/pages/page_template.h"

namespace ui::pages {

class device_info final : public BarPage {
  public:
    device_info();

  protected:
    // The three other tag rows take the HART tag row's Top.
    void ArrangeAlternativeRows() override;
};

}  // namespace ui::pages
