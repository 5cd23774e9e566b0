#pragma once
// no_contents: the placeholder of tree nodes without parameters of their own: one line of
// text on a white panel asking the user to choose a sub-node. No rows, no read/write bar. The
// documentation skips every node whose page ProgID contains "no_contents".

#include "ui/pages/page_template.h"

namespace ui::pages {

class no_contents final : public StyledPage {
  public:
    no_contents();

  protected:
    // Site with online links, lock state, captions, values, help pane, colours, layout.
    void InitControls() override;
};

}  // namespace ui::pages
