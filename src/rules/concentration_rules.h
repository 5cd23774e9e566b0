#pragma once
// Rules of the concentration set-up: the enable element and the kinds of concentrations 1 and
// 2. They keep the observed concentration values, the value lists of the measured-quantity
// selectors, the unit codes of the concentration range and limit records, diagnosis value 3
// (which shares selector code 26 with concentration 2) and the volume/mass flow variants of
// every consumer of a concentration flow consistent with the set-up.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/variant.h"
#include "rules/rule_primitives.h"
#include "rules/rule_table.h"

namespace rules {

// HART unit code of a concentration kind: 1 -> 246 (no unit), 2 -> 101, 3, 6 and 8 -> 57,
// 4 -> 103, 5 -> 102, 7 -> 160, 9 -> 104; none for any other value. Compared as numbers.
std::optional<int16_t> ConcentrationUnitCode(const platform::Variant& Kind);

inline constexpr size_t kConcentrationUnitPairCount = 11;
// The unit table of concentration 1 or 2: range and limit of terminals A to D, the line-1
// ranges of displays 1 and 2, and the observed concentration, which takes the unit of the
// display-2 range. Another number raises 5.
std::array<UnitPair, kConcentrationUnitPairCount> ConcentrationUnitPairs(int32_t ConcentrationNo);

// Registers the rules of "p4354_32_concentration_enable", "p4352_32_concentration_1" and
// "p4353_32_concentration_2".
void RegisterConcentrationRules(RuleTables& Tables);

}  // namespace rules
