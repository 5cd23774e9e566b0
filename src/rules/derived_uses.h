#pragma once
// The uses the counter and local-display rules give (counter variants, display lines and line-1
// ranges), derived from the data set's values by the rules' own code with nothing claimed, set
// or announced (UsesAsDerived), and settled between the rules as their claims are
// (rule_follow.h). A view laying other values (RunEndView) gives these the use the values it
// lays decide, as the rules do when a run's end gives those values back.

#include <vector>

#include "datamodel/device_rules.h"
#include "framework/parameters.h"
#include "rules/rule_table.h"

namespace rules {

// For each element these rules give a use: the use they derive from the values held now, and
// what it follows (the element itself, the deciding rules' triggers and what they read). Only
// elements whose every claim comes from one of these rules: the others' claims are not
// derived again. `table` is the dependency table the rules are registered in.
std::vector<datamodel::UseFollowingValues> DerivedUsesFollowingValues(
    const RuleTable& table, const framework::Parameters& Params);

}  // namespace rules
