#pragma once
// The two builders of the device parameter catalogue. Each appends its elements to the context's
// parameter container in one fixed order; the data model calls the first, then the second,
// when it builds the model.

#include "framework/dtm_context.h"

namespace catalogue {

// Groups 1 to 32: trend, simulation, service, order-code and hardware elements, units,
// measured values, system commands, test values, measuring ranges, outputs of terminals A to C.
void BuildParameterCatalog1(framework::DTMContext& DTMContext);
// Terminal C/D outputs, counters, identity and local display, passwords and user units, HART
// variables, sensor and factory records, counter commands and wizard elements.
void BuildParameterCatalog2(framework::DTMContext& DTMContext);

}  // namespace catalogue
