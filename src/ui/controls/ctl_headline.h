#pragma once
// ctlHeadline: the white strip with the maker's logo at its right end that the user
// interfaces the frame opens by themselves place along their top edge. The logo is the
// picture "\Resources\manufacturer_logo.bmp" beside the component, loaded once when the
// control is initialised, in its own size; a missing or unreadable file leaves the strip
// plain. The logo stays 10 twips from the right edge whatever width the host gives. Title
// accepts any value and keeps nothing. No DTM user interface: no data, no events.

#include "platform/variant.h"
#include "widgets/standard_controls.h"
#include "widgets/user_control.h"

namespace ui {

class ctlHeadline : public widgets::UserControl {
  public:
    ctlHeadline();

    // Write-only; the value is dropped.
    void SetTitle(const platform::Variant& value);

    std::shared_ptr<widgets::Image> Logo() const;

  protected:
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;

  private:
    void LoadLogo();
    void ArrangeLogo();
};

}  // namespace ui
