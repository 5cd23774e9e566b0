#pragma once
// Moving a unit-dependent element to a new unit.

#include <cstdint>

#include "framework/hart_units.h"

namespace datamodel {

class clsDataElement;

// Converts the element's DeviceValue, TransientValue and PersistentValue from its unit (nUnit)
// to NewUnit with the model's unit table and sets nUnit. Only numbers and numeric text that are
// finite are converted; each comes back as a Single. From or to unit 252 only nUnit changes.
// The change is all or nothing: a code outside 0-255 raises error 6, a conversion the table
// refuses raises its error, and in both cases the element stays unchanged.
void ChangeElementUnit(const framework::HartUnits& units, clsDataElement& Element, int32_t NewUnit);

}  // namespace datamodel
