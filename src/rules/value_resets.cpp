#include "rules/value_resets.h"

#include <array>
#include <span>

#include "rules/concentration_variants.h"
#include "rules/element_paths.h"
#include "rules/status_hardware_rules.h"

namespace rules {

namespace {

// The values a rule resets or marks by a setting other than the concentration set-up, and
// their settings.
struct ResetBy {
    std::string_view Value;
    std::span<const std::string_view> Settings;
};

constexpr std::array<std::string_view, 2> kConcentrationSetUp{paths::kConcentrationEnable,
                                                              paths::kConcentration2Type};
constexpr std::array<std::string_view, 1> kSlotB{paths::kHardwareB};
constexpr std::array<std::string_view, 1> kTransducer{paths::kTransducerType};
constexpr std::array<std::string_view, 4> kCurrentOutputs{paths::kHardwareA, paths::kHardwareB,
                                                          paths::kHardwareC, paths::kHardwareD};

constexpr std::array<std::string_view, 1> kModuleA{paths::kDetectedModuleA};
constexpr std::array<std::string_view, 1> kModuleB{paths::kDetectedModuleB};
constexpr std::array<std::string_view, 1> kModuleC{paths::kDetectedModuleC};
constexpr std::array<std::string_view, 1> kModuleD{paths::kDetectedModuleD};

constexpr std::array<ResetBy, 10> kResets{{
    {paths::kPulseBPhaseShift, kSlotB},
    {paths::kSynchronisationD, kSlotB},
    {paths::kTransducerSize, kTransducer},
    {paths::kTransducerMaterial, kTransducer},
    {paths::kCurve1, kCurrentOutputs},
    {paths::kCurve2, kCurrentOutputs},
    // The detected module resets no function: one its list lacks is only kept and marked.
    {paths::kHardwareA, kModuleA},
    {paths::kHardwareB, kModuleB},
    {paths::kHardwareC, kModuleC},
    {paths::kHardwareD, kModuleD},
}};

}  // namespace

std::vector<std::string_view> SettingsDeciding(std::string_view path) {
    for (const std::string_view selector : MeasuredQuantitySelectors()) {
        if (selector == path) return {kConcentrationSetUp.begin(), kConcentrationSetUp.end()};
    }
    for (const ResetBy& reset : kResets) {
        if (reset.Value == path) return {reset.Settings.begin(), reset.Settings.end()};
    }
    return {};
}

bool ConfigurationRefuses(const framework::Parameters& Params,
                          const datamodel::clsDataElement& element,
                          const platform::Variant& value) {
    return SlotBCannotHold(Params, element, value);
}

}  // namespace rules
