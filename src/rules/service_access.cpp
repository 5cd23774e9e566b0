#include "rules/service_access.h"

#include <string_view>

#include "rules/container_access.h"
#include "rules/rule_table.h"

namespace rules {

namespace {

constexpr std::string_view kServicePassword = "ServicePassword";
constexpr std::string_view kAccessProtection = "AccessProtection";

void ApplyServicePassword(const RuleCall& call) {
    if (!call.Params.TrackChanges()) return;
    UpdateNavigationTreeWhenTracked(call.Context);
    // The level is the data model's own and goes out with the next request; no notice.
    ElementAt(call.Params, kAccessProtection)
        ->StoreValue(nullptr,
                     platform::Variant(IsServiceAccessCode(call.Value()) ? kServiceAccessLevel
                                                                         : kStandardAccessLevel));
}

}  // namespace

void RegisterServiceAccessRules(RuleTables& Tables) {
    Tables.RegisterDependencyRule(kServicePassword, ApplyServicePassword);
}

}  // namespace rules
