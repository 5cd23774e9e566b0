#pragma once
// Rules of the current, frequency and pulse outputs (EvaluateParamDependencies):
//   - range twins: the 100 % and maximum currents of current outputs A and C exist in a HART
//     and a non-HART record; a change of either copy is copied into the other;
//   - current-output control of A, B and C: threshold and hysteresis by the control code
//     (0 neither, 1 both, 3 the threshold only);
//   - signal form of pulse outputs A, B and D: the pulse width by the form (1 and 3 hide it,
//     2 shows it; pulse output B hides it whenever its phase shift is on);
//   - phase shift of pulse output B: 0 shows terminal B's own output settings, 1 hides them all,
//     the pulse units that pulse outputs A and D share with B included;
//   - synchronisation of pulse output D: 0 the plain signal form and pulse rates, 1 to 3 the
//     phase-shifted pulse rates.

#include <string_view>

#include "datamodel/data_element.h"
#include "framework/parameters.h"
#include "platform/variant.h"
#include "rules/rule_table.h"

namespace rules {

void RegisterOutputVariantRules(RuleTables& Tables);

}  // namespace rules
