#pragma once
// Password: the service password. One masked value field bound to the DTM-setting element
// "ServicePassword", which is never transferred or stored; the device rules raise the access
// level while it holds the service access code. A single-panel page without read/write bar.

#include "ui/pages/page_template.h"

namespace ui::pages {

class Password final : public StyledPage {
  public:
    Password();
};

}  // namespace ui::pages
