#pragma once
// The orientation diagram of an output page: the signal path's eight leading blocks in their
// plain form (sensor, calibration, filter, self test, selection, filter, scaling, self test),
// the page's own output block highlighted as the ninth and the last five empty, on the one-row
// style without branch line and with the standard captions.

#include <cstdint>

#include "widgets/control.h"

namespace ui::pages {

// Configures the page's "ctlOrientationArea" with `HighlightedBlock` at position 8; raises 91
// when the control is missing or no orientation diagram.
void ConfigureOutputDiagram(const widgets::ControlPtr& Area, int32_t HighlightedBlock);

}  // namespace ui::pages
