// The one writer of the DTM state element "CommStatus", which mirrors the state of the
// communication for the pages and the navigation tree.
#pragma once

#include <cstdint>

namespace framework {
class DTMContext;
}

namespace dtm {

// Values of "CommStatus" (other than those mirrored from the connection state).
inline constexpr int32_t kCommStatusChannelSet = 1;
inline constexpr int32_t kCommStatusValidated = 3;
inline constexpr int32_t kCommStatusValidationCancelled = 4;
inline constexpr int32_t kCommStatusReleasePrepared = 5;
inline constexpr int32_t kCommStatusReleased = 6;
inline constexpr int32_t kCommStatusAborted = 7;

// The value "CommStatus" takes for a connection state of the communication manager: 0 becomes
// 6, 1 to 5 stay, anything else gives 0.
int32_t CommStatusOfConnectionState(int32_t connectionState);

// Sets "CommStatus" to Status (0: the mirror of the communication manager's connection state)
// and announces a change: while an upload or download runs (ActiveProcess exactly 1 or 2) only
// to the user interfaces, otherwise through the parameter container (change dispatch, tree
// refresh). An equal value is not announced. Without context, parameter container or element
// nothing happens. Errors of the announcement reach the caller.
void SetCommStatus(framework::DTMContext* DTMContext, int32_t Status);

}  // namespace dtm
