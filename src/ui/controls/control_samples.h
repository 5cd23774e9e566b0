#pragma once
// Pictures of the own controls on their own, for a person to look at (the terminal session
// writes them to files): each builds the control as a page would, renders its SVG and lets
// the control go again.

#include <cstdint>
#include <string>

#include "platform/variant.h"

namespace ui {

// The orientation diagram of a device page: sensor, calibration, filter and self test, then
// selection, filter, scaling, self test and the page's own current output A (dark). twoRows
// adds the lower output row with a summing block and the branch line after the fourth upper
// block. With a DTM object the diagram runs as a nested control ("sample.1$") and takes its
// captions and tool tips from the dictionary; without one it keeps its design captions.
std::string OrientationAreaSvg(const platform::ObjectPtr& dtm, bool twoRows);

// A scale from 0 to 100 kg/h with 8 thin ticks and the value 62.5; orientation 0 stands
// vertically (1800 x 3600 twips), any other value lies horizontally (4800 x 900 twips).
std::string ScaleSvg(int16_t orientation);

}  // namespace ui
