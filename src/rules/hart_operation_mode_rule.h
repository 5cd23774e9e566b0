#pragma once
// Rule of the HART operation mode ("p14021_32_hart_op_mode": 0 off, 1 on). Current outputs A
// and C each have a HART and a non-HART variant of their range and current-limit records; the
// rule selects them from the mode and, with HART on, from the communication select (1 HART
// over output A, 2 over output C, 3 to 6 over neither). The HART identification elements are
// valid only while HART is on. A later change of the communication select alone does not
// re-select the current variants: they follow it the next time the mode is announced.

#include "rules/rule_table.h"

namespace rules {

// Registers the rule of "p14021_32_hart_op_mode".
void RegisterHartOperationModeRules(RuleTables& Tables);

}  // namespace rules
