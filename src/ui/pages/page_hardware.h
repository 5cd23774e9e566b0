#pragma once
// hardware: the I/O module in each of the four terminal slots A to D. Each slot's choice list
// is the value list that the module detected in the slot selects; a read fetches the platform,
// the four detections and the four settings, and every finished transfer recomputes the
// navigation tree, which hides the nodes of outputs and inputs the hardware lacks.

#include "ui/pages/page_template.h"

namespace ui::pages {

class hardware final : public BarPage {
  public:
    hardware();

  protected:
    // The diagram order up to the help pane: the panel takes its place from Resize only.
    void InitControls() override;
    // The slot lists of the last detection first, so the rows show them.
    void InitLanguageDependedControls(int32_t LanguageId) override;
    // A read takes the nine hardware records, whatever rows are shown.
    void FillTransferRequest(framework::DataExchangeRequest& Request, bool bWrite) override;
    // The tree follows the hardware; a newly detected module shows its own choices.
    void OnTransferDone(const platform::Variant& Extra) override;
};

}  // namespace ui::pages
