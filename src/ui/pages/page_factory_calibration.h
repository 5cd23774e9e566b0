#pragma once
// factory_calibration: the sensor's factory data (type, size, material, the specified
// instrument temperatures and the calibration factors CF1 to CF8 and CF11 to CF27). A diagram
// page with the bar.
//
// The page is editable only when the function call it is started with holds the text
// functionId="8193" (a plain, case-sensitive text search); opened with any other call it
// locks every control at the end of its set-up and again after every refresh, since a row's
// parameter link sets the row's lock anew at each refresh. An editable page leaves each row's
// lock to its link (a read-only element or a user level too low keeps the row locked).

#include "ui/pages/diagram_bar_page.h"

namespace ui::pages {

class factory_calibration final : public DiagramBarPage {
  public:
    factory_calibration();

    // The function call did not name the factory calibration: every control stays locked.
    bool ControlsLocked() const { return m_bControlsLocked; }

    void IPrivateGUI_ParameterChanged(const framework::DataElementPtr& pda) override;
    void IPrivateGUI_ParameterSetChanged() override;

  protected:
    // Decides the lock from the function call, before the diagram and the set-up run.
    void AfterDtmKept() override;
    void InitControls() override;

  private:
    // True: sets Locked on every control that has it. False: unlocks the controls that have
    // no owner of their lock; parameter rows are left to their links.
    void SetControlsLocked(bool bLocked);

    bool m_bControlsLocked = false;
};

}  // namespace ui::pages
