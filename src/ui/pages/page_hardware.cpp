/*
 * Runs the page that shows the module of each terminal slot and lets it be changed. Opening the
 * page, changing the language and finishing a transfer each select the slots' value lists before
 * the rows are brought up to date, because the texts a row offers depend on the detected module.
 * Reads use a fixed record list; writes take the base page's way.
 */
#include "ui/pages/page_hardware.h"

#include "datamodel/data_model.h"
#include "dtm/dtm_state.h"
#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "framework/gui_manager.h"
#include "framework/parameters.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// Row indices don't follow the slots: A is row 0, but B, C and D are 17, 16 and 15. The tops, 360
// apart, give the screen order.
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9900, 8700),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6495),
    DTM_PAGE_BAR(4680, 6120),
    DTM_PAGE_HELP("ctlParamHelp1", 7200, 6120),
    {New<framework::ctlParamSite>, "ctlParamSite1", -1, "", 0, 0, 0, 0, ""},
    DTM_PAGE_ROW(0, 360, 360, 4005, "p42096_32_hardware_a/p42096_32_hardware_a", "HW DETECT A", 3,
                 -43, ""),
    DTM_PAGE_ROW(17, 360, 720, 4005, "p42097_32_hardware_b/p42097_32_hardware_b", "HW DETECT B", 3,
                 -43, ""),
    DTM_PAGE_ROW(16, 360, 1080, 4005, "p42098_32_hardware_c/p42098_32_hardware_c", "HW DETECT C", 3,
                 -43, ""),
    DTM_PAGE_ROW(15, 360, 1440, 4005, "p42099_32_hardware_d/p42099_32_hardware_d", "HW DETECT D", 3,
                 -43, ""),
};

// What a read of the page fetches, in this order.
constexpr const char* kReadRecords[] = {
    "p39100_32_hardware_platform/", "p42070_32_hardware_detekt_a/", "p42060_32_hardware_detekt_b/",
    "p42080_32_hardware_detekt_c/", "p42050_32_hardware_detekt_d/", "p42096_32_hardware_a/",
    "p42097_32_hardware_b/",        "p42098_32_hardware_c/",        "p42099_32_hardware_d/",
};

}  // namespace

hardware::hardware() : BarPage(PageDesign{"hardware", kForm, PageVariant::SinglePanel, 1, true}) {}

// The parameter site and the bar come first, then the lock state; the language step selects the
// value lists, so it has to precede UpdateAllControls.
void hardware::InitControls() {
    InitParamSite(true);
    InitReadWriteBar();
    ApplyLockState();
    InitLanguageDependedControls(RequireContext()->GUIManager()->LanguageId());
    UpdateAllControls();
    IPrivateGUIStyleGuide_ChangeStyleGuideColors();
    BringHelpToFront();
}

void hardware::InitLanguageDependedControls(int32_t LanguageId) {
    const auto context = RequireContext();
    datamodel::DeviceRulesOf(*context).SelectHardwareValueLists(*context);
    BarPage::InitLanguageDependedControls(LanguageId);
}

void hardware::FillTransferRequest(framework::DataExchangeRequest& Request, bool bWrite) {
    // Writes return before the loop, so the fixed read list, with its detection records, isn't
    // added to a write request.
    if (bWrite) {
        BarPage::FillTransferRequest(Request, bWrite);
        return;
    }
    const auto context = RequireContext();
    for (const char* record : kReadRecords) {
        int32_t status = 0;
        Request.AddRequest(context->Parameters()->Item(record), false, status);
    }
}

void hardware::OnTransferDone(const platform::Variant& /*Extra*/) {
    const auto context = RequireContext();
    dtm::UpdateNavigationTree(*context);
    // A newly detected module shows its own choice texts at once, not at the next language
    // change.
    datamodel::DeviceRulesOf(*context).SelectHardwareValueLists(*context);
    // The site may be absent; then just its language step is skipped and the controls are still
    // updated.
    if (const auto site = ParamSite()) site->SetLanguage(context->GUIManager()->LanguageId());
    UpdateAllControls();
}

}  // namespace ui::pages
