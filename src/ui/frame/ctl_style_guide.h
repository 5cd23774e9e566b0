#pragma once
// ctlStyleGuide: the page the frame opens by itself for function 100, where the user chooses
// the look of the DTM's user interfaces. One parameter row bound to "UsedStyleGuide" under a
// heading and a description, on white panels over the page area, with the headline along the
// top. Everything it does runs through the top-level life cycle (FrameControl); a changed look
// repaints nothing that is open, this page included: the next user interface opened shows it.

#include "ui/frame/frame_control.h"

namespace ui {

class ctlStyleGuide final : public FrameControl, public dtm::IPrivateGUIStyleGuide {
  public:
    ctlStyleGuide();

    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override;
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override;
};

}  // namespace ui
