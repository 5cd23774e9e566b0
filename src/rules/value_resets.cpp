#include "rules/value_resets.h"

#include <array>
#include <span>

#include "rules/concentration_variants.h"
#include "rules/element_paths.h"
#include "rules/status_hardware_rules.h"

namespace rules {

namespace {

// The values a rule resets by a setting other than the concentration set-up, and their
// settings.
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

constexpr std::array<ResetBy, 6> kResets{{
    {paths::kPulseBPhaseShift, kSlotB},
    {paths::kSynchronisationD, kSlotB},
    {paths::kTransducerSize, kTransducer},
    {paths::kTransducerMaterial, kTransducer},
    {paths::kCurve1, kCurrentOutputs},
    {paths::kCurve2, kCurrentOutputs},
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
