#pragma once
// Rules of the five user-defined units (volume flow 245, mass flow 247, volume 242, mass 244,
// density 248). The unit table holds each user unit as the data set defines it, whichever unit
// elements name it (its own unit element, a pulse unit, or none): one function puts the
// definition of the data set into a table (DefineUserUnits), the load's and the rules'. A new
// factor or text, seen at rule depth 1, redefines the unit at once and carries every value held
// in it over to the quantity it stood for: values held in the unit go out into an intermediate
// unit of the same quantity under the old definition and back under the new one (the own unit
// element, while it selects the unit, passes through the intermediate unit with its
// dependents). Selecting the user unit in its own unit element shows its factor and text
// elements; another unit hides them.
//
// A factor that is not a finite number above 0 defines nothing: the unit keeps its factor and
// takes the text; while the own unit element selects the unit the factor element carries an
// input error (not a number, or out of range) until a usable factor arrives. A redefinition
// that would not change the unit converts nothing, so repeated passes over the data set leave
// the values as they are.

#include <cstdint>
#include <span>
#include <string_view>

#include "framework/hart_units.h"
#include "rules/rule_table.h"

namespace framework {
class Parameters;
}

namespace rules {

// Part-1 rules of the five unit elements ("p42206_32_einheitxvolumendurchfluss", ...) and of
// their factor and text elements.
void RegisterUnitRules(RuleTables& Tables);

// A user unit and the elements that define and select it.
struct UserUnit {
    int16_t Code;
    std::string_view UnitElement;
    std::string_view FactorElement;
    std::string_view TextElement;
    std::string_view HelpKey;
    // Another unit of the same quantity that values pass through on a redefinition.
    int16_t IntermediateCode;
};

// The five user units.
std::span<const UserUnit> UserUnits();

// The factor element of the user unit code, "" for a code that is no user unit.
std::string_view UserUnitFactorElement(int32_t code);

// Puts every user unit into `units` as the data set defines it: its factor, where that is one
// a unit can be defined by (IsUsableUnitFactor), and its text; an unusable factor leaves the
// unit's factor as it is. Converts no value: the load calls it before the values count, and
// the rules call it once the values held in a redefined unit were taken out of it.
void DefineUserUnits(const framework::Parameters& Params, framework::HartUnits& units);

}  // namespace rules
