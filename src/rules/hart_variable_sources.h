#pragma once
// Sources of the HART dynamic variables PV, SV, TV and QV. Each row of the HART-variable page
// holds alternatives at one place: terminal mirrors (view elements holding a copy of a
// terminal's measured-value code) and a free HART-variable element in a display and an io2
// form. SelectHartVariableSources makes the alternative that applies valid and the others of
// its row invalid, from the communication select (1 HART on current output A, 2 on current
// output C; other values change nothing), the hardware of terminals A, B and D and, for the
// free elements under communication select 2, the counter-1 selection (1 the io2 form, 2 or 3
// the display form). A row whose inputs decide nothing keeps its validity.

#include "framework/dtm_context.h"

namespace rules {

void SelectHartVariableSources(framework::DTMContext& DTMContext);

}  // namespace rules
