#pragma once
// Rules of the counters (EvaluateParamDependencies):
//   - counter-1 selection: the status-function elements of status outputs A to D offer value
//     list 1 (selection 1 or 3) or 2 (any other selection) and are announced each time;
//   - control of counters A, C and D: 0 hides the counter's settings and command records
//     (counter C's control governs counters B and C), 1 to 3 shows the selector, time constant
//     and the counter-value, stop and start commands and settles the quantity variants;
//   - measured value of counters A, C and D: settles the quantity variants;
//   - set values of counters A to D: copied into the value member of the matching set command.

#include "rules/rule_table.h"

namespace rules {

void RegisterCounterRules(RuleTables& Tables);

}  // namespace rules
