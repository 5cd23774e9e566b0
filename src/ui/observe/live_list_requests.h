#pragma once
// The records the live list of measured values reads (page measured_values2), as a list of
// record paths built from the converter's selections when it is built: the device values its
// reads leave (they change no value the project keeps), the data set's while none is known.
//
// First pass: the concentration enable, the 16 fixed records, the three counter quantities
// and the counter-1 selection, then the conditional records. Later passes: the 16 fixed
// records, then the conditional records. Conditional records, in this order: the
// concentration records (when concentration is enabled; volume or mass variant by the kind of
// each concentration, none of concentration 2 when it is switched off), the counter records
// (D, then counter 1 as B or C, then A with counter 1 as B; volume or mass by each counter's
// quantity), the current outputs of the terminals whose hardware is a current output.

#include <string>
#include <vector>

#include "framework/parameters.h"

namespace ui::observe {

// The fixed records every pass reads, in list order.
const std::vector<std::string>& LiveListFixedRecords();
std::vector<std::string> LiveListRecords(const framework::Parameters& parameters, bool firstPass);

}  // namespace ui::observe
