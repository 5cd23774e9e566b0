#pragma once
// Volume and mass variants of the counters A, C and D. The low-flow cutoff, preset, set value,
// set command and measured value of a counter exist as a volume and a mass element; which one
// is valid follows the counted quantity: 21 volume, 22 mass, 27 and 28 (flow of concentration
// 1 or 2) volume when that concentration's type is 8, else mass; any other quantity neither.
//
// Each procedure first makes all of the counter's variant elements invalid, then, unless the
// counter's control element holds 0, the variant of its quantity valid (SetValidity), so an
// element that stays valid is announced twice (off, on). The counter-1 selection
// "p43330_32_zaehler_1_auswahl" hides the counter measured values the device does not have
// (1: counter C's; 2: counters B's and A's) and decides for counter C whether the set value,
// set command and measured value of counter B (1) or of counter C (2) belong to it.

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"

namespace rules {

// Counter C (with the set elements of counter B or C); control "p39002_32_zaehler_c_steuerung".
void SelectCounterCVariants(framework::DTMContext& DTMContext,
                            const datamodel::DataElementRef& pdaQuantity,
                            framework::Parameters& Params);
// Counter D; control "p39027_32_zaehler_d_steuerung".
void SelectCounterDVariants(framework::DTMContext& DTMContext,
                            const datamodel::DataElementRef& pdaQuantity,
                            framework::Parameters& Params);
// Counter A; control "p38202_32_zaehler_a_steuerung".
void SelectCounterAVariants(framework::DTMContext& DTMContext,
                            const datamodel::DataElementRef& pdaQuantity,
                            framework::Parameters& Params);

}  // namespace rules
