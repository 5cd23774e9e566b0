#pragma once
// The warning two pages give when the user works a row that ends HART communication while
// the HART operation mode of the data set is 1: the hart page's operation-mode row and the
// RS485Modbus page's baud-rate row.

#include "framework/dtm_context.h"

namespace ui::pages {

// Reads the HART operation mode "p14021_32_hart_op_mode/p14021_32_hart_op_mode" (whatever
// the row) and, when Index is WarningRow and the mode is 1, shows the text of
// "msg_HART_communication_will_be_canceled" (section "common_use") with an OK button. Changes
// nothing and keeps no state: every such event warns again.
void WarnIfHartCommunicationEnds(framework::DTMContext& DTMContext, int Index, int WarningRow);

}  // namespace ui::pages
