#pragma once
// DeviceRules: the device rules of the converter as the data model calls them
// (datamodel::IDeviceRules). EvaluateParamDependencies and SyncTwinParameters dispatch the
// changed element by its exact name to the rules registered in their tables (rule_table.h);
// a name without a rule changes nothing. The DTM object hands an instance to its data model
// (clsDataModel::SetDeviceRules).
//
// Rules run synchronously inside Parameters::DataChanged and cascade: every change a rule
// makes is announced, which runs the rules of the announced element before the rule goes on.
// The cascade ends because the operations write and announce only real changes (rule
// operations: rule_primitives.h and the variant operations beside it). The rules trap no
// error: an element path that the container does not hold ends the rule with run-time error 5,
// which reaches the change handling of the data model and from there the caller of the notice.
//
// Rule operations, by the names older callers use for them:
//   SetIntegerWhenDifferent              -> SetIntegerValue
//   ApplyUnitCodeToElement               -> ApplyUnitCode
//   SetUnitFamilyElements                -> SetUnitFamily
//   UpdateMeasuredValueLists             -> SelectConcentrationValueLists
//   UpdateConcentrationFlowVariants      -> SelectConcentrationFlowVariants
//   UpdateCommunicationSelect            -> SelectHartVariableSources
//   ResetStatusSourcesX                  -> ResetStatusOutputXSelectors
//   SelectStatusSourceXFromY             -> SelectStatusOutputXByY
//   UpdateCounterXElements               -> SelectCounterXVariants
//   UpdateDisplayNLineVariants           -> UpdateDisplayNLines

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/device_rules.h"
#include "rules/rule_table.h"

namespace rules {

// Registers every rules file's rules (rule_registry.cpp): the tables of DeviceRules().
void RegisterDeviceRules(RuleTables& Tables);

class DeviceRules final : public datamodel::IDeviceRules {
  public:
    // The converter's rules (RegisterDeviceRules). A duplicate path raises 457.
    DeviceRules();
    // The rules that `registration` registers, in place of the converter's.
    explicit DeviceRules(const std::function<void(RuleTables&)>& registration);

    const RuleTables& Tables() const { return m_Tables; }

    // Runs the part-1 rule whose trigger path equals Element's name, if any.
    void EvaluateParamDependencies(const datamodel::DataElementRef& Element,
                                   framework::DTMContext& DTMContext, int32_t Depth) override;
    // Runs the part-2 rule whose trigger path equals Element's name, if any.
    void SyncTwinParameters(const datamodel::DataElementRef& Element,
                            framework::DTMContext& DTMContext, int32_t Depth) override;
    // Runs again the rules that read Element and saw something else (rule_follow.h).
    void FollowReaders(const datamodel::DataElementRef& Element, framework::DTMContext& DTMContext,
                       int32_t Depth) override;
    // The hardware-function elements offer the lists of their detected modules
    // (hardware_value_lists.h).
    void SelectHardwareValueLists(framework::DTMContext& DTMContext) override;
    // The hardware-function lists and the curve lists (hardware_value_lists.h).
    std::vector<datamodel::ListFollowingValues> ListsFollowingValues(
        const framework::Parameters& Params) const override;
    // The use of the slots' simulation elements and current observations
    // (status_hardware_rules.h).
    std::vector<datamodel::UseFollowingValues> UsesFollowingValues(
        const framework::Parameters& Params) const override;
    // The order-code fit check before a download (cnumber_fit_check.h).
    bool CheckCNumbersFit(framework::DTMContext& DTMContext) override;
    // The factor element of the user unit (unit_rules.h).
    std::string UserUnitFactor(int32_t UnitCode) const override;
    int32_t UserUnitPassage(int32_t UnitCode) const override;
    void DefineUserUnits(const framework::Parameters& Params,
                         framework::HartUnits& units) const override;
    // The settings that decide a value the rules reset (value_resets.h).
    std::vector<std::string> SettingsDeciding(std::string_view path) const override;
    std::vector<std::string> SettingsDecidingNow(const framework::Parameters& Params,
                                                 std::string_view path,
                                                 std::optional<int32_t> code) const override;
    bool ConfigurationRefuses(const framework::Parameters& Params,
                              const datamodel::clsDataElement& element,
                              const platform::Variant& value) const override;

  private:
    RuleTables m_Tables;
};

}  // namespace rules
