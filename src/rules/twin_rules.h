#pragma once
// Twin rules: the value members that the variant records of one range or limit share by name
// (the concentration-1 and -2 records, the diagnosis-1 to -3 records of the ranges and limits of
// terminals A to D and of the line-1 ranges of displays 1 and 2) are kept equal. A change of
// one member is copied, with its stored type, into every twin that differs and each copy is
// announced; the notice of a copy finds its group equal, so nothing is copied back. Unit
// members are no twins. The rules act at every depth and in every state of the container.

#include <string>
#include <vector>

#include "rules/rule_table.h"

namespace rules {

// The twins of a trigger path in copy order (lower record first); empty for no twin member.
std::vector<std::string> TwinsOf(const std::string& path);

// Part-2 rules of the 100 twin members.
void RegisterTwinRules(RuleTables& Tables);

}  // namespace rules
