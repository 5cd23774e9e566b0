#include "datamodel/change_element_unit.h"

#include <array>

#include "datamodel/data_element.h"
#include "datamodel/value_types.h"
#include "platform/vb_error.h"

namespace datamodel {

void ChangeElementUnit(const framework::HartUnits& units, clsDataElement& Element,
                       int32_t NewUnit) {
    if (NewUnit == Element.nUnit) return;
    if (NewUnit < 0 || NewUnit > 255) {
        platform::RaiseError(platform::vbErrOverflow, "Unit code out of range");
    }
    if (Element.nUnit == kUnitNotSpecified || NewUnit == kUnitNotSpecified) {
        Element.nUnit = static_cast<uint8_t>(NewUnit);
        return;
    }
    const std::array<platform::Variant*, 3> values = {&Element.DeviceValue, &Element.TransientValue,
                                                      &Element.PersistentValue};
    std::array<platform::Variant, 3> converted;
    for (size_t i = 0; i < values.size(); ++i) {
        const platform::Variant& value = *values[i];
        converted[i] = value;
        if (value.IsEmpty() || !platform::IsNumeric(value) || platform::IsInvalidFloat(value)) {
            continue;
        }
        const double result = units.Convert(platform::CDbl(value), Element.nUnit, NewUnit);
        converted[i] = platform::Variant(platform::CSng(platform::Variant(result)));
    }
    for (size_t i = 0; i < values.size(); ++i) *values[i] = std::move(converted[i]);
    Element.nUnit = static_cast<uint8_t>(NewUnit);
}

void TakeUnitOfSource(const framework::HartUnits* units, clsDataElement& copy,
                      const clsDataElement& source) {
    if (source.nInitUnit == 0 || copy.nInitUnit == 0 || source.nUnit == copy.nUnit) return;
    if (!units) platform::RaiseError(platform::vbErrObjectNotSet, "No unit table");
    ChangeElementUnit(*units, copy, source.nUnit);
}

}  // namespace datamodel
