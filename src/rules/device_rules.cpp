/*
 * Forwards the data model's calls to the rule operations and holds the rule tables that some of
 * them need. The constructor fills m_Tables through a registration function; afterwards a changed
 * element goes to the dependency rules or the twin rules, with the context and cascade depth
 * passed through. UsesFollowingValues reads the same dependency table, so its answer follows what
 * was registered. The remaining calls go to free functions that take their state from the
 * arguments and do not use m_Tables.
 */
#include "rules/device_rules.h"

#include <iterator>
#include <vector>

#include "rules/cnumber_fit_check.h"
#include "rules/derived_uses.h"
#include "rules/hardware_value_lists.h"
#include "rules/rule_follow.h"
#include "rules/rule_primitives.h"
#include "rules/status_hardware_rules.h"
#include "rules/unit_rules.h"
#include "rules/value_resets.h"

namespace rules {

DeviceRules::DeviceRules() : DeviceRules(RegisterDeviceRules) {}

// An empty function leaves the tables without rules; the test is needed because calling an empty
// std::function throws std::bad_function_call.
DeviceRules::DeviceRules(const std::function<void(RuleTables&)>& registration) {
    if (registration) registration(m_Tables);
}

void DeviceRules::EvaluateParamDependencies(const datamodel::DataElementRef& Element,
                                            framework::DTMContext& DTMContext, int32_t Depth) {
    // Noted before Run, because the rules it starts can cascade into further changes. Deeper
    // calls, such as Depth 2, and a null Element skip the note but still reach Run.
    if (Depth == 1 && Element) NoteOutermostStore(*Element);
    m_Tables.Dependencies().Run(Element, DTMContext, Depth);
}

void DeviceRules::SyncTwinParameters(const datamodel::DataElementRef& Element,
                                     framework::DTMContext& DTMContext, int32_t Depth) {
    m_Tables.Twins().Run(Element, DTMContext, Depth);
}

void DeviceRules::FollowReaders(const datamodel::DataElementRef& Element,
                                framework::DTMContext& DTMContext, int32_t Depth) {
    // The namespace qualifier is needed: inside the member, the bare name finds the member itself,
    // which would call itself without end. The same holds for the other forwards to functions of
    // the same name.
    rules::FollowReaders(Element, DTMContext, Depth);
}

void DeviceRules::SelectHardwareValueLists(framework::DTMContext& DTMContext) {
    rules::SelectHardwareValueLists(DTMContext);
}

std::vector<datamodel::ListFollowingValues> DeviceRules::ListsFollowingValues(
    const framework::Parameters& Params) const {
    return rules::HardwareListsFollowingValues(Params);
}

bool DeviceRules::CheckCNumbersFit(framework::DTMContext& DTMContext) {
    return rules::CheckCNumbersFit(DTMContext);
}

std::string DeviceRules::UserUnitFactor(int32_t UnitCode) const {
    return std::string(UserUnitFactorElement(UnitCode));
}

// The first entry of UserUnits with this code decides; a code that is not listed gives 0.
int32_t DeviceRules::UserUnitPassage(int32_t UnitCode) const {
    for (const UserUnit& unit : UserUnits()) {
        if (unit.Code == UnitCode) return unit.IntermediateCode;
    }
    return 0;
}

void DeviceRules::DefineUserUnits(const framework::Parameters& Params,
                                  framework::HartUnits& units) const {
    rules::DefineUserUnits(Params, units);
}

std::vector<datamodel::UseFollowingValues> DeviceRules::UsesFollowingValues(
    const framework::Parameters& Params) const {
    std::vector<datamodel::UseFollowingValues> uses = rules::SlotUsesFollowingValues(Params);
    std::vector<datamodel::UseFollowingValues> derived =
        rules::DerivedUsesFollowingValues(m_Tables.Dependencies(), Params);
    // The slot uses stay in front and the derived ones follow in their own order. The entries are
    // moved, so derived must not be read afterwards.
    uses.insert(uses.end(), std::make_move_iterator(derived.begin()),
                std::make_move_iterator(derived.end()));
    return uses;
}

std::vector<std::string> DeviceRules::SettingsDeciding(std::string_view path) const {
    const std::vector<std::string_view> settings = rules::SettingsDeciding(path);
    // Copies the views into strings, so the caller's result owns its text.
    return {settings.begin(), settings.end()};
}

std::vector<std::string> DeviceRules::SettingsDecidingNow(const framework::Parameters& Params,
                                                          std::string_view path,
                                                          std::optional<int32_t> code) const {
    const std::vector<std::string_view> settings = rules::SettingsDecidingNow(Params, path, code);
    return {settings.begin(), settings.end()};
}

bool DeviceRules::ConfigurationRefuses(const framework::Parameters& Params,
                                       const datamodel::clsDataElement& element,
                                       const platform::Variant& value) const {
    return rules::ConfigurationRefuses(Params, element, value);
}

}  // namespace rules
