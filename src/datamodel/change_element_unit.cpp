/*
 * Converts the numbers an element holds when its unit code or the unit table behind it changes,
 * and tells beforehand which values would not survive that. Changes of unit go through ChangeUnit
 * and ConvertValues, which compute each result before storing any, so a failed conversion leaves
 * the values and the code as they were. ValueNotCarriedOver and DependentNotConvertingInto run the
 * arithmetic without touching an element and return the first value that fails. The remaining
 * functions choose the unit that applies, find the elements tied to a code, and mark on the
 * current thread that a conversion is under way.
 */
#include "datamodel/change_element_unit.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <unordered_set>

#include "datamodel/data_element.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/value_types.h"
#include "framework/parameters.h"
#include "framework/store_notes.h"
#include "platform/vb_error.h"

namespace datamodel {

// Decides for the conversions and the trial runs alike which values are converted. Whatever fails
// here, such as Empty or plain text, keeps its content while the unit code changes around it.
bool ConvertsNumber(const platform::Variant& value) {
    return !value.IsEmpty() && platform::IsNumeric(value) && !platform::IsInvalidFloat(value);
}

namespace {

// Converts the element's DeviceValue, TransientValue and PersistentValue with `convert`, each a
// finite number or numeric text, into the Single `single` makes of the number and its converted
// number; all or nothing (error 6 for a converted number a Single cannot hold). The number the
// project file noted as the converter's goes with them: a value that was the converter's own
// before the conversion is so after it.
template <typename Convert, typename Single>
void ConvertValues(clsDataElement& Element, const Convert& convert, const Single& single) {
    platform::Variant none;
    platform::Variant* const noted = Element.FileConvertersValue();
    // Without a noted number the fourth place points at a local Empty, which ConvertsNumber turns
    // down, so the loops need no special case.
    const std::array<platform::Variant*, 4> values = {&Element.DeviceValue, &Element.TransientValue,
                                                      &Element.PersistentValue,
                                                      noted != nullptr ? noted : &none};
    std::array<platform::Variant, 4> converted;
    for (size_t i = 0; i < values.size(); ++i) {
        const platform::Variant& value = *values[i];
        converted[i] = value;
        if (!ConvertsNumber(value)) continue;
        const double number = platform::CDbl(value);
        const double result = convert(number);
        // The check comes before the narrowing and before the first write to the element, so an
        // overflow in the third value cannot leave the first two converted.
        if (!FitsNormalSingle(result)) {
            platform::RaiseError(platform::vbErrOverflow,
                                 "A value of " + Element.Name + " leaves the range of a Single");
        }
        converted[i] = platform::Variant(single(number, result));
    }
    for (size_t i = 0; i < values.size(); ++i) *values[i] = std::move(converted[i]);
}

// The converted number as the nearest Single.
float NearestSingle(double /*number*/, double converted) {
    return platform::CSng(platform::Variant(converted));
}

// Moves the element to NewUnit; fewestDigits: each value becomes SingleInUnit's Single, else the
// nearest Single (a redefinition's passage through another unit, which the run notes count so).
void ChangeUnit(const framework::HartUnits& units, clsDataElement& Element, int32_t NewUnit,
                bool fewestDigits) {
    if (NewUnit == Element.nUnit) return;
    // nUnit is a uint8_t, and the cast below would wrap a larger code: 256 would become 0.
    if (NewUnit < 0 || NewUnit > 255) {
        platform::RaiseError(platform::vbErrOverflow, "Unit code out of range");
    }
    framework::TellStoreNotes(Element, framework::StoredPart::Conversion);
    // With no specified unit on one side there is no factor to apply, so only the code changes and
    // the numbers stay.
    if (Element.nUnit == kUnitNotSpecified || NewUnit == kUnitNotSpecified) {
        Element.nUnit = static_cast<uint8_t>(NewUnit);
        return;
    }
    const int32_t from = Element.nUnit;
    const auto convert = [&](double value) { return units.Convert(value, from, NewUnit); };
    if (fewestDigits) {
        ConvertValues(Element, convert, [&](double number, double) {
            return SingleInUnit(units, number, from, NewUnit);
        });
    } else {
        ConvertValues(Element, convert, NearestSingle);
    }
    // The code follows the values: had ConvertValues raised an error, the element would still
    // carry the old code beside the old numbers.
    Element.nUnit = static_cast<uint8_t>(NewUnit);
    // The initial value that stands in for a refused stored value stays the initial value.
    Element.StandInForRefusedValue(&units);
}

}  // namespace

// Finds the shortest decimal number that still converts back to the same Single. With a factor of
// 100, 1.2 is held as 1.2000000477 and becomes 120.00000477, whose nearest Single is about
// 120.0000076. The loop tries 0, 0, 100 and then 120, which converts back to 1.2 and is returned.
float SingleInUnit(const framework::HartUnits& units, double value, int32_t From, int32_t To) {
    const double converted = units.Convert(value, From, To);
    const float nearest = platform::CSng(platform::Variant(converted));
    // A zero or non-finite result must leave here, since the logarithm below has no usable value
    // for it.
    if (From == To || converted == 0 || !std::isfinite(converted)) return nearest;
    const auto source = static_cast<float>(value);
    // The way back is compared as Singles, because a Double comparison would fail on digits that
    // the element cannot hold.
    const auto convertsBack = [&](float candidate) {
        return static_cast<float>(units.Convert(candidate, To, From)) == source;
    };
    // The converted number rounded to ever finer powers of ten, from one that rounds it to 0,
    // until the rounding is the nearest Single itself.
    const int top = static_cast<int>(std::floor(std::log10(std::fabs(converted)))) + 2;
    // Thirteen steps are tried: for 120 the logarithm gives 2, so the powers run from 4 down to
    // -8. That reaches beyond the nine significant digits that tell any two Singles apart.
    for (int power = top; power >= top - 12; --power) {
        const double step = std::pow(10.0, std::abs(power));
        const double rounded =
            power >= 0 ? std::round(converted / step) * step : std::round(converted * step) / step;
        // Rounding up can pass the largest Single, and the cast would then be undefined; a finer
        // step may fall back into range.
        if (std::fabs(rounded) > std::numeric_limits<float>::max()) continue;
        // A rounding to 0 of a negative number is 0, not -0.
        const float candidate = static_cast<float>(rounded) + 0.0F;
        if (candidate == nearest) break;
        if (convertsBack(candidate)) return candidate;
    }
    return nearest;
}

bool CountsInAUnit(int32_t code) {
    return code != 0 && code != kUnitNotSpecified;
}

// A base unit of 0 lets the code through unchecked. Otherwise the code applies only if the table
// converts the base unit into it, and the dependents stay in the base unit when it does not.
int32_t DependentsUnitOf(const framework::HartUnits& units, const clsDataElement& unitElement,
                         int32_t code) {
    const int32_t base = unitElement.nBaseUnit;
    if (base == 0) return code;
    return CountsInAUnit(code) && units.CanConvert(base, code) ? code : base;
}

// Gives what 1.0 in the unit amounts to in the element's nInitUnit. A null table, a code that
// counts in no unit, a pair that does not convert and a conversion error all give no value, so
// callers see no exception from the table.
std::optional<double> UnitScale(const framework::HartUnits* units, const clsDataElement& element,
                                int32_t unit) {
    if (!units || !CountsInAUnit(unit) || !CountsInAUnit(element.nInitUnit) ||
        !units->CanConvert(unit, element.nInitUnit)) {
        return std::nullopt;
    }
    try {
        return units->Convert(1.0, unit, element.nInitUnit);
    } catch (const platform::VbError&) {
        return std::nullopt;
    }
}

void ChangeElementUnit(const framework::HartUnits& units, clsDataElement& Element,
                       int32_t NewUnit) {
    ChangeUnit(units, Element, NewUnit, true);
}

// Moves values from one table's definition of a unit to another's while the unit code ends up the
// same. Without a via unit ConvertInto does it in one step. With one, the old table converts into
// it and the new table converts back: for unit 7 and via 11, from takes 7 to 11 and to takes 11 to
// 7.
void CarryOverDefinition(const framework::HartUnits& from, const framework::HartUnits& to,
                         clsDataElement& Element, int32_t via) {
    const int32_t unit = Element.nUnit;
    if (!CountsInAUnit(unit)) return;
    if (via == 0 || via == unit) {
        framework::TellStoreNotes(Element, framework::StoredPart::Conversion);
        ConvertValues(
            Element, [&](double value) { return from.ConvertInto(value, unit, to, unit); },
            NearestSingle);
        return;
    }
    // These copies are for a failure of the second leg. A first leg that fails has stored nothing,
    // but after it succeeds the element stands in the via unit and has to be put back by hand.
    const platform::Variant device = Element.DeviceValue;
    const platform::Variant transient = Element.TransientValue;
    const platform::Variant persistent = Element.PersistentValue;
    ChangeUnit(from, Element, via, false);
    try {
        ChangeUnit(to, Element, unit, false);
    } catch (...) {
        Element.DeviceValue = device;
        Element.TransientValue = transient;
        Element.PersistentValue = persistent;
        Element.nUnit = static_cast<uint8_t>(unit);
        throw;
    }
}

std::optional<ValueNotCarried> ValueNotCarriedOver(const framework::HartUnits& from,
                                                   const framework::HartUnits& to,
                                                   const clsDataElement& Element, int32_t via) {
    const int32_t unit = Element.nUnit;
    if (!CountsInAUnit(unit)) return std::nullopt;
    const bool straight = via == 0 || via == unit;
    for (const platform::Variant* value :
         {&Element.DeviceValue, &Element.TransientValue, &Element.PersistentValue}) {
        if (!ConvertsNumber(*value)) continue;
        // Tells the caller which leg failed: true while the value is on its way into the via unit,
        // false on the way back or when there is no via unit. The catch below reads it, so it must
        // change between the two legs.
        bool out = !straight;
        try {
            const double number = platform::CDbl(*value);
            if (straight) {
                const double carried = from.ConvertInto(number, unit, to, unit);
                if (!FitsNormalSingle(carried)) return ValueNotCarried{*value, false, carried};
                continue;
            }
            const double there = from.Convert(number, unit, via);
            if (!FitsNormalSingle(there)) return ValueNotCarried{*value, true, there};
            out = false;
            // The number passes through a Single between the legs because CarryOverDefinition
            // stores it as one there; the second leg has to start from the same rounded number.
            const double back =
                to.Convert(platform::CDbl(platform::CSng(platform::Variant(there))), via, unit);
            if (!FitsNormalSingle(back)) return ValueNotCarried{*value, false, back};
        } catch (const platform::VbError&) {
            return ValueNotCarried{*value, out, std::nullopt};
        }
    }
    return std::nullopt;
}

// A value that cannot be converted comes back as it was, with its own type, and so does one whose
// conversion raises an error. Only a real conversion returns a Single.
platform::Variant ValueInElementUnit(const framework::HartUnits* units,
                                     const clsDataElement& element, const platform::Variant& value,
                                     int32_t From) {
    const int32_t to = element.nUnit;
    if (!units || From == to || From == 0 || to == 0 || From == kUnitNotSpecified ||
        to == kUnitNotSpecified || value.IsEmpty() || !platform::IsNumeric(value) ||
        platform::IsInvalidFloat(value) || !units->CanConvert(From, to)) {
        return value;
    }
    try {
        return platform::Variant(SingleInUnit(*units, platform::CDbl(value), From, to));
    } catch (const platform::VbError&) {
        return value;
    }
}

bool DependentsConvertInto(const framework::Parameters& parameters, const clsDataElement& unit,
                           const framework::HartUnits& from, const framework::HartUnits& to,
                           int32_t Code) {
    return !DependentNotConvertingInto(parameters, unit, from, to, Code);
}

std::optional<DependentValue> DependentNotConvertingInto(const framework::Parameters& parameters,
                                                         const clsDataElement& unit,
                                                         const framework::HartUnits& from,
                                                         const framework::HartUnits& to,
                                                         int32_t Code) {
    // Changing to the unspecified unit converts nothing in ChangeUnit, so no dependent can fail.
    if (Code == kUnitNotSpecified) return std::nullopt;
    const int32_t base = unit.nBaseUnit;
    for (const std::string& name : unit.UnitDependedParameters()) {
        const DataElementRef dependent = AsDataElement(parameters.Find(name));
        if (!dependent || dependent->nUnit == kUnitNotSpecified) continue;
        // In one table a value already in Code stays as it is (ChangeElementUnit).
        if (&from == &to && dependent->nUnit == Code) continue;
        for (const platform::Variant* value :
             {&dependent->DeviceValue, &dependent->TransientValue, &dependent->PersistentValue}) {
            if (!ConvertsNumber(*value)) continue;
            try {
                const double number = platform::CDbl(*value);
                // With two different tables and a base unit, the old table brings the value to the
                // base unit and the new one takes it from there to Code. With a single table, or a
                // base unit of 0, the new table converts directly.
                const double converted =
                    &from == &to || base == 0
                        ? to.Convert(number, dependent->nUnit, Code)
                        : to.Convert(from.Convert(number, dependent->nUnit, base), base, Code);
                if (!FitsNormalSingle(converted)) {
                    return DependentValue{dependent, *value, converted};
                }
            } catch (const platform::VbError&) {
                return DependentValue{dependent, *value, std::nullopt};
            }
        }
    }
    return std::nullopt;
}

// Keeps the unit elements whose TransientValue equals the code. One that stands in for a refused
// value is dropped even if its number matches.
std::vector<DataElementRef> UnitElementsNaming(const framework::Parameters& parameters,
                                               int32_t code) {
    std::vector<DataElementRef> named = UnitElementsOf(parameters);
    std::erase_if(named, [code](const DataElementRef& element) {
        return element->StandsInForRefusedValue() ||
               !platform::VbEquals(element->TransientValue, platform::Variant(code));
    });
    return named;
}

std::vector<DataElementRef> ValuesHeldIn(const framework::Parameters& parameters, int32_t code) {
    std::vector<DataElementRef> held;
    std::unordered_set<const clsDataElement*> seen;
    for (const DataElementRef& unitElement : UnitElementsOf(parameters)) {
        if (unitElement->StandsInForRefusedValue()) continue;
        for (const std::string& name : unitElement->UnitDependedParameters()) {
            DataElementRef dependent = AsDataElement(parameters.Find(name));
            // Two unit elements may name the same dependent. The insert comes last in the
            // condition, so only a match is recorded, and a second naming of it adds nothing to
            // the list.
            if (dependent && dependent->nUnit == code && seen.insert(dependent.get()).second) {
                held.push_back(std::move(dependent));
            }
        }
    }
    return held;
}

void TakeUnitOfSource(const framework::HartUnits* units, clsDataElement& copy,
                      const clsDataElement& source) {
    // A copy or source whose nInitUnit is 0 is left alone, as is a copy already in the source's
    // unit. The table is asked for only after that, so a null one raises an error just when the
    // codes differ.
    if (source.nInitUnit == 0 || copy.nInitUnit == 0 || source.nUnit == copy.nUnit) return;
    if (!units) platform::RaiseError(platform::vbErrObjectNotSet, "No unit table");
    ChangeElementUnit(*units, copy, source.nUnit);
}

namespace {
// A count rather than a flag, so that the end of an inner scope does not end the outer one. Each
// thread has its own, so a UnitConversionScope must be destroyed on the thread that created it.
thread_local int conversionDepth = 0;
}  // namespace

bool ConvertingUnits() {
    return conversionDepth > 0;
}

UnitConversionScope::UnitConversionScope() {
    ++conversionDepth;
}

UnitConversionScope::~UnitConversionScope() {
    --conversionDepth;
}

}  // namespace datamodel
