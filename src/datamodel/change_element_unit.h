#pragma once
// Moving a unit-dependent element to a new unit.

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "framework/hart_units.h"
#include "platform/variant.h"

namespace framework {
class Parameters;
}

namespace datamodel {

class clsDataElement;

// Whether a user unit's factor, held as a Single, can define the unit: a finite number not below
// the least normal Single. Below it a Single keeps too few digits (1e-44 is held as
// 9.809089E-45), and every value converted through the unit loses its own.
inline bool IsUsableUnitFactor(float factor) {
    return std::isfinite(factor) && factor >= std::numeric_limits<float>::min();
}

// Whether a converted value can be held as a Single without losing digits: 0, or a finite
// number from the least normal Single up to the largest, either sign.
inline bool FitsNormalSingle(double value) {
    const double magnitude = std::fabs(value);
    return value == 0 || (std::isfinite(value) && magnitude >= std::numeric_limits<float>::min() &&
                          magnitude <= std::numeric_limits<float>::max());
}

// Whether every number the unit element's dependents hold (device, transient and saved value)
// converts into Code and stays FitsNormalSingle: each value is taken from its own unit into the
// unit element's base unit with `from`, and from there into Code with `to` (two tables compare
// a redefined unit with its old definition; pass the same table twice otherwise).
bool DependentsConvertInto(const framework::Parameters& parameters, const clsDataElement& unit,
                           const framework::HartUnits& from, const framework::HartUnits& to,
                           int32_t Code);

// A value of a dependent, in the dependent's unit, and the number it would become in Code
// (none where the unit table does not convert it).
struct DependentValue {
    std::shared_ptr<clsDataElement> Element;
    platform::Variant Value;
    std::optional<double> Converted;
};
// The first dependent value that DependentsConvertInto finds not converting; nullopt when
// every one converts.
std::optional<DependentValue> DependentNotConvertingInto(const framework::Parameters& parameters,
                                                         const clsDataElement& unit,
                                                         const framework::HartUnits& from,
                                                         const framework::HartUnits& to,
                                                         int32_t Code);

// Every unit element whose value names the unit code (a user unit's own unit element, a pulse
// unit, ...): the values held in the unit are their dependents. One standing in for a refused
// unit is none: its dependents stand as they were written. Both look through the model's index
// of unit elements (UnitElementsOf), not through every element of the container.
std::vector<std::shared_ptr<clsDataElement>> UnitElementsNaming(
    const framework::Parameters& parameters, int32_t code);
// The values held in the unit code among the dependents of every unit element, each once,
// whichever unit the unit element names now (a dependent that could not follow its unit element
// into another unit stays held in code): what a redefinition of the unit carries over. A unit
// element standing in for a refused unit holds none: its dependents stand as they were written.
std::vector<std::shared_ptr<clsDataElement>> ValuesHeldIn(const framework::Parameters& parameters,
                                                          int32_t code);

// A value in the unit code is counted in a unit: it is neither none (0) nor 252.
bool CountsInAUnit(int32_t code);
// The unit the dependents of a unit element are held in while it holds code. A unit element
// with a base unit (a device's) counts them in code only where code is a unit of its quantity
// the table converts; any other code (0, one of another quantity, 252, one without a conversion)
// counts no value, and they stay in the base unit, as the converter counts them. A unit element
// without a base unit holds them in code.
int32_t DependentsUnitOf(const framework::HartUnits& units, const clsDataElement& unitElement,
                         int32_t code);
// A finite number or numeric text: what a conversion converts.
bool ConvertsNumber(const platform::Variant& value);

// One `unit` in the element's catalogue unit, as the table defines it now (a user unit's factor
// included); none where the two do not convert or either is none (0) or 252.
std::optional<double> UnitScale(const framework::HartUnits* units, const clsDataElement& element,
                                int32_t unit);

// value, counted in From, in To as a Single: of the Singles that convert back into value's own
// Single, the one of the fewest significant digits, so that a value converted there and back is
// the value it was (20 degC held in K as 293.149994 comes back as 20, not 19.999994) and a
// converter's Single read into a unit is one number whatever units it passed through. Where no
// Single converts back into it (the units count in other steps), the Single nearest to the
// converted number. Raises as the table's Convert and platform::CSng do.
float SingleInUnit(const framework::HartUnits& units, double value, int32_t From, int32_t To);

// Converts the element's DeviceValue, TransientValue and PersistentValue from its unit (nUnit)
// to NewUnit with the model's unit table and sets nUnit. Only numbers and numeric text that are
// finite are converted; each comes back as a Single (SingleInUnit). From or to unit 252 only nUnit
// changes. The change is all or nothing: a code outside 0-255 raises error 6, a conversion the
// table refuses raises its error, a result a Single cannot hold (FitsNormalSingle) raises error 6,
// and in each case the element stays unchanged. An element that holds the initial value in
// place of a refused stored value holds it again in NewUnit (StandInForRefusedValue). The run
// notes of the element's instance are told of the conversion first (StoredPart::Conversion).
void ChangeElementUnit(const framework::HartUnits& units, clsDataElement& Element, int32_t NewUnit);

// Carries the element's DeviceValue, TransientValue and PersistentValue over from its unit as
// `from` defines it to the same unit as `to` defines it (a user unit redefined): each keeps its
// quantity, passing through the unit `via` of the same quantity (out of the unit as `from`
// defines it, back as `to` does; 0: straight), and comes back as the nearest Single at each
// step, as the run notes count it. All or nothing, raising as ChangeElementUnit does; a value in
// no unit (0) or in 252 stays. The run notes are told as by ChangeElementUnit.
void CarryOverDefinition(const framework::HartUnits& from, const framework::HartUnits& to,
                         clsDataElement& Element, int32_t via);
// The first value of the element that CarryOverDefinition would not carry over within a Single,
// without changing the element: whether the step that fails is the one out into `via` (as
// `from` defines the unit) or the one back (as `to` does), and the number it would become there
// (none where the table does not convert it); nullopt when every one carries, so that
// CarryOverDefinition raises nothing.
struct ValueNotCarried {
    platform::Variant Value;
    bool Out = false;
    std::optional<double> Number;
};
std::optional<ValueNotCarried> ValueNotCarriedOver(const framework::HartUnits& from,
                                                   const framework::HartUnits& to,
                                                   const clsDataElement& Element, int32_t via);

// value, counted in unit From, as the element counts it in its unit of the moment (nUnit),
// converted as ChangeElementUnit converts a value: a finite number or numeric text comes back as
// a Single (SingleInUnit). The value comes back as it is when it counts in the element's unit
// already, when either unit is none (0) or 252, when the two do not convert into each other or the
// result does not fit a Single, and without a unit table.
platform::Variant ValueInElementUnit(const framework::HartUnits* units,
                                     const clsDataElement& element, const platform::Variant& value,
                                     int32_t From);

// Brings `copy` into the unit of `source` before it takes a value copied from there, where both
// elements have units: ChangeElementUnit converts the copy's own values (its device and saved
// values stay its own, now in the new unit), so the copy's own unit update later finds nothing
// left to convert. Raises 91 when a conversion is due and there is no unit table, otherwise as
// ChangeElementUnit does; an element without units stays as it is.
void TakeUnitOfSource(const framework::HartUnits* units, clsDataElement& copy,
                      const clsDataElement& source);

// Whether a unit element is converting its dependents on this thread: what they announce
// meanwhile is each value in the new unit, no change of the value itself.
bool ConvertingUnits();

// Marks the conversion of a unit element's dependents for as long as it lives.
class UnitConversionScope {
  public:
    UnitConversionScope();
    ~UnitConversionScope();
    UnitConversionScope(const UnitConversionScope&) = delete;
    UnitConversionScope& operator=(const UnitConversionScope&) = delete;
};

}  // namespace datamodel
