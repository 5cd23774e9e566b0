// The list of rules files whose rules the converter's DeviceRules carry. Each rules file adds
// one line here: its registration function (see rule_table.h).
#include "rules/device_rules.h"

namespace rules {

void RegisterDeviceRules(RuleTables& /*Tables*/) {
    // No trigger rules are registered yet: the rule operations of this library are called by
    // the rules files that register here.
}

}  // namespace rules
