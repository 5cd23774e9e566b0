#pragma once
// Line elements of the local displays 1 and 2. The counter-1 selection
// "p43330_32_zaehler_1_auswahl" (1, 2 or 3) picks one of three sets of line-2 and line-3
// object elements; these operations make the picked set's lines valid that the display's line
// count (its presentation, 1 to 3) calls for, with the shared line formats. Making the other
// line elements invalid is the caller's step before; the operations make invalid only the
// line-2 format (when the line-2 object holds 255, no object) and, for display 2 under
// selection 3, the presentation, line-1 ranges and formats that its AI lines replace. Every
// change goes through SetValidity; any other selection changes nothing.

#include <cstdint>

#include "framework/dtm_context.h"
#include "framework/parameters.h"

namespace rules {

// Display 1: selection 1 the "b" set, 2 the plain set, 3 the "f" set.
void UpdateDisplay1Lines(framework::DTMContext& DTMContext, framework::Parameters& Params,
                         uint8_t LineCount);
// Display 2: selection 1 the "b" set, 2 the plain set; selection 3 the three AI lines with the
// three-line format, whatever LineCount holds.
void UpdateDisplay2Lines(framework::DTMContext& DTMContext, framework::Parameters& Params,
                         uint8_t LineCount);

}  // namespace rules
