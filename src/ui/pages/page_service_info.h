#pragma once
// Service_Info: the order code (C number) the device reports about itself. A single-panel page
// with one row.

#include "ui/pages/page_template.h"

namespace ui::pages {

class Service_Info final : public BarPage {
  public:
    Service_Info();
};

}  // namespace ui::pages
