#pragma once
// Whether two values of an element are one value for the device. A text goes out filled up
// with code 0 to its element's length, and the answer of a device-specific element keeps that
// fill, so a text typed or imported without it is the value the device holds.

#include "datamodel/data_element.h"
#include "platform/variant.h"

namespace datamodel {

// For a text element: two texts equal once their trailing code-0 characters are dropped (code
// 0 inside a text still counts). Every other pair compares as platform::VariantsEqual.
bool SameValueOnTheWire(const clsDataElement& element, const platform::Variant& a,
                        const platform::Variant& b);

}  // namespace datamodel
