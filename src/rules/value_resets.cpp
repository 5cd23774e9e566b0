/*
 * Works out which settings a user would have to change before an element can hold a refused value.
 * SettingsDeciding matches a path against the measured quantity selectors, the concentration unit
 * members and the table kResets, and gives the full list of settings. SettingsDecidingNow narrows
 * that list for a given code by trying other setting values in memory and asking whether the list
 * they select offers the code. Nothing is written to the data set, and no state is kept between
 * calls.
 */
#include "rules/value_resets.h"

#include <algorithm>
#include <array>
#include <functional>
#include <span>
#include <string>

#include "datamodel/list_text.h"
#include "rules/concentration_rules.h"
#include "rules/concentration_variants.h"
#include "rules/container_access.h"
#include "rules/element_paths.h"
#include "rules/hardware_value_lists.h"
#include "rules/status_hardware_rules.h"

namespace rules {

namespace {

// The values a rule resets or marks by a setting other than the concentration set-up, and
// their settings.
struct ResetBy {
    std::string_view Value;
    // A span owns nothing, so it must point to an array with static storage, as the constants
    // below are.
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

constexpr std::array<std::string_view, 2> kConcentrationKinds{paths::kConcentration1Type,
                                                              paths::kConcentration2Type};

// A setting that selects a list, with a value of each kind that selects differently.
struct Selecting {
    std::string_view Setting;
    std::array<int32_t, 2> Tried;
};

// The order is positional: FewestThatFree hands the values on in this order, and the callback
// reads the switch as values[0] and the type as values[1].
constexpr std::array<Selecting, 2> kConcentrationSelecting{
    {{paths::kConcentrationEnable, {0, 1}}, {paths::kConcentration2Type, {1, 2}}}};
// CurveListIndex takes the functions of A, B and C in this order. D is not tried, so for a curve
// it is named only when the full list is returned.
constexpr std::array<Selecting, 3> kCurveSelecting{
    {{paths::kHardwareA, {1, 0}}, {paths::kHardwareB, {1, 0}}, {paths::kHardwareC, {1, 0}}}};

// The fewest of the settings whose change to one of their tried values lets `offers` hold, for
// the values the data set holds; none where no change does. Every setting missing: none.
std::vector<std::string_view> FewestThatFree(
    const framework::Parameters& Params, std::span<const Selecting> settings,
    const std::function<bool(std::span<const platform::Variant>)>& offers) {
    std::vector<platform::Variant> held;
    for (const Selecting& setting : settings) {
        const datamodel::DataElementRef element =
            datamodel::AsDataElement(Params.Find(std::string(setting.Setting)));
        // An empty result makes SettingsDecidingNow fall back to the full list.
        if (!element) return {};
        held.push_back(element->TransientValue);
    }
    // Each setting kept (0) or given its first or second tried value (1, 2).
    size_t fewest = settings.size() + 1;
    std::vector<bool> named(settings.size(), false);
    std::vector<platform::Variant> values(settings.size());
    size_t combinations = 1;
    for (size_t i = 0; i < settings.size(); ++i) combinations *= 3;
    // Each combination is read as a base-3 number, the first setting being the lowest digit. With
    // two settings there are 9; combination 5 has the digits 2 and 1, so the first setting gets
    // its second tried value and the second its first. The count triples with each further
    // setting.
    for (size_t combination = 0; combination < combinations; ++combination) {
        size_t changed = 0;
        std::vector<bool> changes(settings.size(), false);
        size_t rest = combination;
        for (size_t i = 0; i < settings.size(); ++i, rest /= 3) {
            const size_t choice = rest % 3;
            // Starts again from the held value, since values still carries what the previous
            // combination put there.
            values[i] = held[i];
            if (choice == 0) continue;
            const int32_t tried = settings[i].Tried[choice - 1];
            // Trying the value already held is no change. Counting it would name a setting that
            // need not be touched.
            if (ValueIs(held[i], tried)) continue;
            values[i] = platform::Variant(tried);
            changes[i] = true;
            ++changed;
        }
        // The cheap tests come first, so the list is looked up only for combinations that could
        // still count. The unchanged one is skipped because it names no setting.
        if (changed == 0 || changed > fewest || !offers(values)) continue;
        // A smaller change can turn up after a larger one: combination 4 changes both of two
        // settings, combination 6 only the second. What the larger one named is dropped then.
        if (changed < fewest) {
            fewest = changed;
            std::fill(named.begin(), named.end(), false);
        }
        // Equally small changes are joined: where either of two settings alone frees the code,
        // both are named.
        for (size_t i = 0; i < settings.size(); ++i) named[i] = named[i] || changes[i];
    }
    std::vector<std::string_view> result;
    for (size_t i = 0; i < settings.size(); ++i) {
        if (named[i]) result.push_back(settings[i].Setting);
    }
    return result;
}

// Whether the list of the given index among the element's lists offers code.
bool ListOffers(const framework::Parameters& Params, std::string_view path, int32_t index,
                int32_t code) {
    const datamodel::DataElementRef element =
        datamodel::AsDataElement(Params.Find(std::string(path)));
    return element &&
           !datamodel::GetListEntryTextOfList(element->ValueLists(), index, code).empty();
}

bool IsConcentrationUnitMember(std::string_view path, int32_t concentration) {
    for (const UnitPair& pair : ConcentrationUnitPairs(concentration)) {
        if (pair.UnitPath == path) return true;
    }
    return false;
}

}  // namespace

std::vector<std::string_view> SettingsDeciding(std::string_view path) {
    for (const std::string_view selector : MeasuredQuantitySelectors()) {
        if (selector == path) return {kConcentrationSetUp.begin(), kConcentrationSetUp.end()};
    }
    // Concentrations count from 1 and kConcentrationKinds from 0, hence the subtraction below.
    for (int32_t concentration = 1; concentration <= 2; ++concentration) {
        if (IsConcentrationUnitMember(path, concentration)) {
            return {kConcentrationKinds[static_cast<size_t>(concentration - 1)]};
        }
    }
    for (const ResetBy& reset : kResets) {
        if (reset.Value == path) return {reset.Settings.begin(), reset.Settings.end()};
    }
    return {};
}

std::vector<std::string_view> SettingsDecidingNow(const framework::Parameters& Params,
                                                  std::string_view path,
                                                  std::optional<int32_t> code) {
    std::vector<std::string_view> all = SettingsDeciding(path);
    // Without a code there is nothing to test against a list.
    if (!code) return all;
    std::vector<std::string_view> now;
    const auto& selectors = MeasuredQuantitySelectors();
    if (std::find(selectors.begin(), selectors.end(), path) != selectors.end()) {
        now = FewestThatFree(
            Params, kConcentrationSelecting, [&](std::span<const platform::Variant> values) {
                const std::optional<int16_t> index = ConcentrationListIndex(values[0], values[1]);
                // Values that select no list offer nothing, so that combination is passed over.
                return index && ListOffers(Params, path, *index, *code);
            });
    } else if (path == paths::kCurve1 || path == paths::kCurve2) {
        now =
            FewestThatFree(Params, kCurveSelecting, [&](std::span<const platform::Variant> values) {
                return ListOffers(Params, path, CurveListIndex(values[0], values[1], values[2]),
                                  *code);
            });
    }
    // Paths outside both branches also arrive here with an empty result and get their full list.
    return now.empty() ? all : now;
}

bool ConfigurationRefuses(const framework::Parameters& Params,
                          const datamodel::clsDataElement& element,
                          const platform::Variant& value) {
    // Adds no list check of its own; the answer is entirely that of the slot B rule.
    return SlotBCannotHold(Params, element, value);
}

}  // namespace rules
