#pragma once
// Rules of the five user-defined units (volume flow 245, mass flow 247, volume 242, mass 244,
// density 248). Selecting a user unit in its unit element shows its factor and text elements
// and defines the unit in the model's unit table from them; another unit hides them. A new
// factor or text of the selected user unit, seen at rule depth 1, redefines the unit and carries
// every unit-dependent value over: the unit element passes through an intermediate unit of the
// same quantity (values converted under the old definition), the unit is redefined, and the
// unit element returns to the user unit (values converted under the new one).
//
// A factor that is not a finite number above 0 defines nothing: the unit keeps its definition
// and the factor element carries an input error (not a number, or out of range) until a usable
// factor arrives. A redefinition that would not change the unit converts nothing, so repeated
// passes over the data set leave the values as they are.

#include <cstdint>
#include <string_view>

#include "rules/rule_table.h"

namespace rules {

// Part-1 rules of the five unit elements ("p42206_32_einheitxvolumendurchfluss", ...) and of
// their factor and text elements.
void RegisterUnitRules(RuleTables& Tables);

// The factor element of the user unit code, "" for a code that is no user unit.
std::string_view UserUnitFactorElement(int32_t code);

}  // namespace rules
