#pragma once
// What a finished density calibration does to the converter's stored density points (objects
// 53206 to 53218, sub-number 33) and its calibration state (53317/33), which counts the points
// calibrated: the single-point function (1741) and the first point of a two-point calibration
// (1740) take point 1 from the first reference density (53224/33: type byte, value); the
// second point (1742) takes point 2 from the second reference density (53251/33). A function
// that reports a failure (a response other than 0) changes nothing.

#include <cstdint>

#include "object_store.h"

namespace device {

void ApplyDensityCalibration(ObjectStore& store, uint16_t function, uint8_t response);

}  // namespace device
