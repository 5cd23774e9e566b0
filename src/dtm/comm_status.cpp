/*
 * Writes the communication state into one data element and announces it when it changed. A status
 * of 0 is first replaced by the mapped connection state, then compared with the held value, stored
 * and announced, in that order.
 */
#include "dtm/comm_status.h"

#include "framework/communication_manager.h"
#include "framework/dtm_context.h"
#include "framework/gui_manager.h"
#include "framework/online_process_manager.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace dtm {

namespace {
constexpr const char* kCommStatusElement = "CommStatus";
}

int32_t CommStatusOfConnectionState(int32_t connectionState) {
    if (connectionState == framework::csDisconnected) return kCommStatusReleased;
    if (connectionState >= 1 && connectionState <= 5) return connectionState;
    return 0;
}

void SetCommStatus(framework::DTMContext* DTMContext, int32_t Status) {
    if (!DTMContext || !DTMContext->Parameters()) return;
    framework::Parameters& parameters = *DTMContext->Parameters();
    framework::DataElementPtr element;
    try {
        element = parameters.Find(kCommStatusElement);
    } catch (const std::exception&) {
        return;
    }
    if (!element) return;

    // Without a communication manager the 0 stays and is stored as it is.
    if (Status == 0 && DTMContext->CommunicationManager()) {
        Status = CommStatusOfConnectionState(DTMContext->CommunicationManager()->ConnectionState());
    }
    const platform::Variant current = element->IPrivateDataElement_TransientValue();
    // A held value that is not numeric never counts as equal, so it is overwritten and announced.
    if (current.IsNumericType() && current.NumericValue() == static_cast<double>(Status)) return;

    // Stored before either announcement, so that a listener reading the element finds the new
    // status.
    element->IPrivateDataElement_SetTransientValue(platform::Variant(Status));
    // No process manager counts as no transfer running, which leads to the announcement through
    // the container.
    const int32_t active = DTMContext->OnlineProcessManager()
                               ? DTMContext->OnlineProcessManager()->ActiveProcess()
                               : 0;
    if (active == framework::apUpload || active == framework::apDownload) {
        // The container is bypassed during a transfer: no change dispatch, no tree refresh.
        DTMContext->GUIManager()->ParameterChanged(element, "");
    } else {
        parameters.DataChanged(element, "");
    }
}

}  // namespace dtm
