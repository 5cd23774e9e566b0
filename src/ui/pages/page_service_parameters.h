#pragma once
// service_parameters: restarts of the converter (warm start, cold start) and the copies of the
// active data into the factory data set, for service staff. A single-panel page with the bar.
//
// Its rules: opening it marks the elements of its three option rows (concentration enabled,
// density available, communication variant) not valid, announcing each element whose validity
// changed, so those rows stay hidden. While it is open, failed transfers are not repeated: a
// page that reached the end of its set-up sets the communication manager's RetryCount to 0 and
// puts it back to 3 when it is released or terminated; a page that never got that far leaves
// the setting alone.

#include <memory>
#include <string_view>

#include "ui/pages/page_template.h"

namespace framework {
class CommunicationManager;
class Parameters;
}  // namespace framework

namespace ui::pages {

class service_parameters final : public BarPage {
  public:
    service_parameters();

  protected:
    // The single-panel set-up, then the three option elements not valid, then RetryCount 0.
    void InitControls() override;
    void AfterUnregistered() override;

  private:
    // Sets the element's validity and announces it, unless it already has that validity.
    // A key the container does not hold raises.
    static void SetElementValidity(framework::Parameters& Parameters, std::string_view Key,
                                   bool Validity);
    // RetryCount back to 3, once, when this page set it to 0.
    void RestoreRetryCount();

    std::weak_ptr<framework::CommunicationManager> m_RetryCountZeroed;
};

}  // namespace ui::pages
