/*
 * Shows one dictionary text in a message box when the caller's row matches and the stored mode
 * equals 1; in any other case it returns without effect.
 */
#include "ui/pages/hart_mode_warning.h"

#include "framework/language_dictionary.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace ui::pages {

namespace {

constexpr const char* kOperationMode = "p14021_32_hart_op_mode/p14021_32_hart_op_mode";

}  // namespace

void WarnIfHartCommunicationEnds(framework::DTMContext& DTMContext, int Index, int WarningRow) {
    const auto mode = DTMContext.Parameters()->Item(kOperationMode);
    // The row is compared first, so the value is read only for WarningRow, though the lookup above
    // runs for every row.
    if (Index != WarningRow ||
        !platform::VbEquals(mode->IPrivateDataElement_TransientValue(), platform::Variant(1))) {
        return;
    }
    const platform::Variant text = DTMContext.Dictionary()->Lookup(
        "common_use", "msg_HART_communication_will_be_canceled", "text");
    DTMContext.MessageBox(platform::CStr(text), 0);
}

}  // namespace ui::pages
