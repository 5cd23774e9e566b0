#pragma once
// The records the live list of measured values (page measured_values2) reads, as a list of
// record paths. The records a selection chooses are chosen by the converter's selections: the
// device values the first pass reads (its reads change no value the project keeps), the data
// set's only while none is known.
//
// First pass: the concentration enable, the 16 fixed records and the selections (the three
// counter quantities, the counter-1 selection, the two concentration kinds and the three
// terminals' hardware), nothing they choose. Later passes: the 16 fixed records, then the
// conditional records. Conditional records, in this order: the concentration records (when
// concentration is enabled; volume or mass variant by the kind of each concentration, none of
// concentration 2 when it is switched off), the counter records (D, then counter 1 as B or C,
// then A with counter 1 as B; volume or mass by each counter's quantity), the current outputs
// of the terminals whose hardware is a current output.

#include <string>
#include <vector>

#include "framework/parameters.h"

namespace ui::observe {

// The fixed records every pass reads, in list order.
const std::vector<std::string>& LiveListFixedRecords();
std::vector<std::string> LiveListRecords(const framework::Parameters& parameters, bool firstPass);

}  // namespace ui::observe
