/*
 * Offers two restart commands, two copy commands and three option rows, and changes shared state
 * while it is open. InitControls runs the normal set-up, marks the three option elements not valid
 * and turns off transfer retries. RestoreRetryCount undoes the retry change from whichever comes
 * first, AfterUnregistered or the Terminate event; the validity of the elements is not put back.
 */
#include "ui/pages/page_service_parameters.h"

#include "datamodel/data_element.h"
#include "framework/communication_manager.h"
#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "framework/parameters.h"
#include "framework/store_notes.h"
#include "platform/vb_error.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

constexpr const char* kConcentrationEnable =
    "p4354_32_concentration_enable/p4354_32_concentration_enable";
constexpr const char* kDensityAvailable = "p53637_32_density_available/p53637_32_density_available";
constexpr const char* kCommunicationSelect =
    "p43333_32_communication_select/p43333_32_communication_select";

// What the page writes: none while it is open, the usual number after it.
constexpr int32_t kRetriesWhileOpen = 0;
// A fixed number: the count in force before the page opened is neither read nor remembered.
constexpr int32_t kRetriesAfterwards = 3;

// Rows in screen order (also the order of transfers and print lists).
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(8940, 6705),
    DTM_PAGE_PANEL(0, 120, 120, 8655, 6255),
    {New<widgets::Label>,
     "txtWarmColdStartWarning",
     -1,
     "",
     480,
     600,
     6495,
     855,
     "",
     {{"BackColor", widgets::vbWhite}, {"FontName", "Arial"}, {"FontSize", 9.0}}},
    DTM_PAGE_ROW(0, 480, 1560, 4095, "WARMSTART/", "Warmstart", 5, -20, ""),
    DTM_PAGE_ROW(3, 480, 1920, 4095, "COLDSTART/", "Coldstart", 5, -20, ""),
    DTM_PAGE_ROW(5, 480, 2640, 4095, "p32767_28_copy_data_active_to_factory/", "PARAM_TRANS", 5,
                 -20, ""),
    DTM_PAGE_ROW(6, 480, 3000, 4095, "p32767_28_copy_data_active_sensor_to_fact/", "PARAM_TRANS", 5,
                 -20, ""),
    DTM_PAGE_ROW(2, 480, 3720, 4095, kConcentrationEnable, "CONCENTR ENA", 3, -50, "0.0##"),
    DTM_PAGE_ROW(1, 480, 4080, 4095, kDensityAvailable, "DENSITY AVAILABLE", 3, -50, "0.0##"),
    DTM_PAGE_ROW(4, 480, 4440, 4095, kCommunicationSelect, "COM_SELECT", 3, -50, "0.0##"),
    DTM_PAGE_SITE,
    DTM_PAGE_HELP_PLAIN("ctlParamHelp", 5520, 5760),
    DTM_PAGE_BAR(2880, 5760),
};

}  // namespace

service_parameters::service_parameters() : BarPage(PageDesign{"service_parameters", kForm}) {
    // A page that is dropped without release gives the setting back all the same.
    Subscribe("Terminate", [this] { RestoreRetryCount(); });
}

// The base set-up goes first, so the rows are bound to their links before the validity changes are
// announced.
void service_parameters::InitControls() {
    BarPage::InitControls();
    const auto context = RequireContext();
    framework::Parameters& parameters = *context->Parameters();
    for (const char* key : {kConcentrationEnable, kDensityAvailable, kCommunicationSelect}) {
        SetElementValidity(parameters, key, false);
    }
    // A missing manager raises here, after the validities were changed but before any retry count
    // was touched, so there is nothing for RestoreRetryCount to undo.
    const auto& communication = context->CommunicationManager();
    if (!communication) {
        platform::RaiseError(platform::vbErrObjectNotSet, "No communication manager");
    }
    communication->SetRetryCount(kRetriesWhileOpen);
    // Remembered only once the count is really 0; this pointer is what tells RestoreRetryCount
    // that it has work to do. Being weak, it does not keep the manager alive.
    m_RetryCountZeroed = communication;
}

// The base class goes first: it may still exit the controls and release the bar, and the retries
// come back after that.
void service_parameters::AfterUnregistered() {
    BarPage::AfterUnregistered();
    RestoreRetryCount();
}

void service_parameters::RestoreRetryCount() {
    if (const auto communication = m_RetryCountZeroed.lock()) {
        communication->SetRetryCount(kRetriesAfterwards);
    }
    // Makes a second call do nothing, as when Terminate follows a normal release.
    m_RetryCountZeroed.reset();
}

void service_parameters::SetElementValidity(framework::Parameters& Parameters, std::string_view Key,
                                            bool Validity) {
    const framework::DataElementPtr item = Parameters.Item(Key);
    const auto element = std::dynamic_pointer_cast<datamodel::clsDataElement>(item);
    if (!element) platform::RaiseError(platform::vbErrTypeMismatch, "Not a data element");
    // An unchanged validity ends here, so opening the page again sends no needless change notice.
    if (element->Validity() == Validity) return;
    element->KeepValidity(Validity);
    // The page keeps a use; it stores no value of the setting, so the rules reset nothing.
    const framework::UseOnlyNotice useOnly;
    // useOnly lives until the function returns and so covers this call; it has to be declared
    // before the notice goes out.
    Parameters.DataChanged(item, "");
}

}  // namespace ui::pages
