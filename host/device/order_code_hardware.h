#pragma once
// The I/O hardware a converter with a given order code is built with. Position 8 of the
// 10-character order code names the I/O platform, positions 9 and 10 the modules in terminals
// A and B; terminals C and D and the counters follow the platform. The converter keeps the
// result in its hardware records (platform, module and function of each terminal, counter
// selections), which the DTM reads when it identifies the device.

#include <optional>
#include <string_view>

#include "device_options.h"

namespace device {

// Nullopt for a code of another length or one whose positions 8 to 10 name no hardware.
std::optional<IoHardware> IoHardwareForOrderCode(std::string_view orderCode);

}  // namespace device
