#include "rules/status_hardware_rules.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "datamodel/data_model.h"
#include "platform/variant.h"
#include "rules/container_access.h"
#include "rules/element_paths.h"
#include "rules/hardware_value_lists.h"
#include "rules/hart_variable_sources.h"
#include "rules/rule_primitives.h"
#include "rules/status_sources.h"

namespace rules {

namespace {

using datamodel::DataElementRef;

constexpr int32_t kCurrentOutput = 1;
constexpr int32_t kFrequencyOutput = 2;
constexpr int32_t kPulseOutput = 3;
constexpr int32_t kStatusOutput = 4;
constexpr int32_t kSimulationKinds = 6;  // hardware codes 1 to 6 have a simulation element

constexpr std::string_view kNone{};

struct Slot {
    char Letter;
    std::string_view DetectedModule;
    std::string_view Hardware;
    std::string_view StatusFunction;
    std::string_view CurrentObservation;  // empty: the slot has none
    std::string_view MeasuredValue;       // source of the IO-HART view copies; empty: none
    std::array<std::string_view, 2> Views;
    bool CommunicationSelect;
    bool GraphSelectionLists;
    // By hardware code 1 to 6: current, frequency, pulse, status, limit, control; empty where
    // the slot has no such element.
    std::array<std::string_view, kSimulationKinds> Simulations;
};

constexpr std::array<Slot, 4> kSlots{{
    {'A',
     paths::kDetectedModuleA,
     paths::kHardwareA,
     "p42499_32_funktion_statusausgang_a/p42499_32_funktion_statusausgang_a",
     "TC_current_output_A/observe_current_output",
     "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a",
     {"p42103_32_messwert_klemme_io_hart_a_curr/", "p42103_32_messwert_klemme_io_hart_a_freq/"},
     true,
     true,
     {"simulation_current_a", "simulation_frequency_a", "simulation_pulse_a", "simulation_status_a",
      "simulation_limit_a", "simulation_control_a"}},
    {'B',
     paths::kDetectedModuleB,
     paths::kHardwareB,
     "p42500_32_funktion_statusausgang_b/p42500_32_funktion_statusausgang_b",
     "TC_current_output_B/observe_current_output",
     "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b",
     {"p42113_32_messwert_klemme_io_hart_b_freq/", "p42113_32_messwert_klemme_io_hart_b_curr/"},
     true,
     true,
     {"simulation_current_b", "simulation_frequency_b", "simulation_pulse_b", "simulation_status_b",
      "simulation_limit_b", "simulation_control_b"}},
    {'C',
     paths::kDetectedModuleC,
     paths::kHardwareC,
     "p42497_32_funktion_statusausgang_c/p42497_32_funktion_statusausgang_c",
     "TC_current_output_C/observe_current_output",
     kNone,
     {kNone, kNone},
     false,
     true,
     {"simulation_current_c", kNone, kNone, "simulation_status_c", "simulation_limit_c", kNone}},
    {'D',
     paths::kDetectedModuleD,
     paths::kHardwareD,
     "p42498_32_funktion_statusausgang_d/p42498_32_funktion_statusausgang_d",
     kNone,
     "p42133_32_messwert_klemme_d/p42133_32_messwert_klemme_d",
     {"p42133_32_messwert_klemme_io_hart_d_freq/", kNone},
     true,
     false,
     {kNone, "simulation_frequency_d", "simulation_pulse_d", "simulation_status_d",
      "simulation_limit_d", kNone}},
}};

constexpr std::string_view kSynchronisationD = paths::kSynchronisationD;

const Slot& SlotOf(char letter) {
    return kSlots[static_cast<size_t>(letter - 'A')];
}

// The status-function code under which status output `output` follows slot `source`: 9, 10
// or 11 for the first, second or third of the other slots in the order A to D.
int32_t FollowCode(char output, char source) {
    return 9 + (source - 'A') - (source > output ? 1 : 0);
}

// The slot that status-function code 9, 10 or 11 of status output `output` follows.
char FollowedSlot(char output, int32_t code) {
    const char source = static_cast<char>('A' + (code - 9));
    return source >= output ? static_cast<char>(source + 1) : source;
}

bool HardwareIs(const framework::Parameters& Params, const Slot& slot, int32_t code) {
    return ElementValueIs(Params, slot.Hardware, code);
}

// The slot's simulation element for hardware code `code`, when the slot has one and its
// condition holds: frequency and pulse of slot B only without phase shift, status only while
// the slot's status function is not 1.
std::string_view SimulationFor(const framework::Parameters& Params, const Slot& slot,
                               const platform::Variant& code) {
    for (int32_t kind = 1; kind <= kSimulationKinds; ++kind) {
        if (!ValueIs(code, kind)) continue;
        const std::string_view simulation = slot.Simulations[static_cast<size_t>(kind - 1)];
        if (simulation.empty()) return {};
        if (slot.Letter == 'B' && (kind == kFrequencyOutput || kind == kPulseOutput) &&
            !ElementValueIs(Params, paths::kPulseBPhaseShift, 0)) {
            return {};
        }
        if (kind == kStatusOutput && ElementValueIs(Params, slot.StatusFunction, 1)) return {};
        return simulation;
    }
    return {};
}

// Slot B that can no longer be a pulse or frequency output drops the phase shift of pulse
// output B and the synchronisation of pulse output D (both to their initial values through
// ResetValue, a reset announced without comparing first) and hides the synchronisation; one
// that can pulse lets them hold any value of their lists again.
bool CannotPulse(const platform::Variant& code) {
    return ValueIsAnyOf(code, {7, 1, 4, 5, 6});
}

void ResetPulseSynchronisation(framework::Parameters& Params, const platform::Variant& code) {
    if (CannotPulse(code)) {
        for (const std::string_view path : {paths::kPulseBPhaseShift, kSynchronisationD}) {
            const DataElementRef element = ElementAt(Params, path);
            if (ResetValue(Params, element, element->InitialValue)) Announce(Params, element);
        }
        SetValidity(Params, kSynchronisationD, false);
        return;
    }
    if (ValueIsAnyOf(code, {kFrequencyOutput, kPulseOutput})) {
        SetValidity(Params, kSynchronisationD, true);
    }
}

void HardwareFunction(const RuleCall& call, const Slot& slot) {
    framework::Parameters& params = call.Params;
    UpdateNavigationTreeWhenTracked(call.Context);
    if (!slot.CurrentObservation.empty()) {
        SetValidity(params, slot.CurrentObservation, ValueIs(call.Value(), kCurrentOutput));
    }
    if (!slot.MeasuredValue.empty()) {
        const DataElementRef measuredValue = ElementAt(params, slot.MeasuredValue);
        for (const std::string_view view : slot.Views) {
            if (!view.empty()) CopyValueWhenDifferent(params, measuredValue, view);
        }
    }
    if (slot.CommunicationSelect) SelectHartVariableSources(call.Context);
    if (slot.Letter == 'B') ResetPulseSynchronisation(params, call.Value());

    for (const Slot& follower : kSlots) {
        if (follower.Letter == slot.Letter) continue;
        if (ElementValueIs(params, follower.StatusFunction,
                           FollowCode(follower.Letter, slot.Letter))) {
            SelectStatusOutputSource(follower.Letter, slot.Letter, call.Element, params);
        }
    }

    for (const std::string_view simulation : slot.Simulations) {
        if (!simulation.empty()) SetValidity(params, simulation, false);
    }
    const std::string_view chosen = SimulationFor(params, slot, call.Value());
    if (!chosen.empty()) SetValidity(params, chosen, true);

    if (slot.GraphSelectionLists) UpdateGraphSelectionLists(call.Context);
}

// What status-function code `code` of status output `output` does with the output's
// control-source selectors: the slot it follows (9, 10, 11), whose hardware chooses the valid
// one; '\0' where it makes them all invalid (off, the status signals); none where it gives them
// no use (2 of output A, 13 of the others, a code out of the list).
std::optional<char> SelectorSourceUnder(char output, const platform::Variant& code) {
    for (int32_t follow = 9; follow <= 11; ++follow) {
        if (ValueIs(code, follow)) return FollowedSlot(output, follow);
    }
    if (ValueIsAnyOf(code, {1, 3, 4, 5, 6, 7, 8, 12}) || ValueIs(code, output == 'A' ? 13 : 2)) {
        return '\0';
    }
    return std::nullopt;
}

void StatusFunction(const RuleCall& call, const Slot& output) {
    framework::Parameters& params = call.Params;
    const std::string_view simulation = output.Simulations[kStatusOutput - 1];
    if (HardwareIs(params, output, kStatusOutput)) SetValidity(params, simulation, true);

    const platform::Variant code = call.Value();
    if (ValueIs(code, 1) && HardwareIs(params, output, kStatusOutput)) {
        SetValidity(params, simulation, false);
    }
    const std::optional<char> source = SelectorSourceUnder(output.Letter, code);
    if (!source) return;
    if (*source == '\0') {
        ResetStatusOutputSelectors(output.Letter, params);
    } else {
        SelectStatusOutputSource(output.Letter, *source,
                                 ElementAt(params, SlotOf(*source).Hardware), params);
    }
}

// Module codes of slot C and the hardware-function code that fits each (current output,
// status output, no function).
constexpr std::array<std::pair<int32_t, int16_t>, 3> kSlotCDefaults{{{1, 1}, {2, 4}, {5, 7}}};

void DetectedModule(const RuleCall& call, const Slot& slot) {
    const DataElementRef hardware = ElementAt(call.Params, slot.Hardware);
    if (const std::optional<int32_t> index = DetectedModuleListIndex(call.Value())) {
        hardware->SelectValueList(*index, call.Context);
    }
    // The module resets no function: the converter's modules may come before its functions (an
    // upload cut off between them keeps the project's), so a function the new list does not
    // offer is kept, its mark derived (StatusFlags); the notice below judges it again with its
    // rule.
    if (slot.Letter == 'C') {
        // The default function of slot C follows its module; it seeds the hardware function
        // when the data set is initialised. Not announced.
        for (const auto& [module, function] : kSlotCDefaults) {
            if (ValueIs(call.Value(), module)) {
                datamodel::ChangeInitialValue(call.Context, hardware, platform::Variant(function));
            }
        }
    }
    Announce(call.Params, hardware);
}

}  // namespace

bool SlotBCannotHold(const framework::Parameters& Params, const datamodel::clsDataElement& element,
                     const platform::Variant& value) {
    if (element.Name != paths::kPulseBPhaseShift && element.Name != kSynchronisationD) {
        return false;
    }
    // Slot B's hardware first: the rules of both read it whatever they hold.
    return CannotPulse(ElementAt(Params, paths::kHardwareB)->TransientValue) &&
           !platform::StrictEquals(value, element.InitialValue);
}

std::vector<datamodel::UseFollowingValues> SlotUsesFollowingValues(
    const framework::Parameters& Params) {
    std::vector<datamodel::UseFollowingValues> uses;
    for (const Slot& slot : kSlots) {
        const DataElementRef hardware = TargetAt(Params, slot.Hardware);
        const std::vector<DataElementRef> follows{hardware, TargetAt(Params, slot.StatusFunction),
                                                  TargetAt(Params, paths::kPulseBPhaseShift)};
        if (!slot.CurrentObservation.empty()) {
            uses.push_back({TargetAt(Params, slot.CurrentObservation),
                            ValueIs(hardware->TransientValue, kCurrentOutput),
                            {hardware}});
        }
        const std::string_view chosen = SimulationFor(Params, slot, hardware->TransientValue);
        for (const std::string_view simulation : slot.Simulations) {
            if (simulation.empty()) continue;
            uses.push_back({TargetAt(Params, simulation), simulation == chosen, follows});
        }
    }
    // The status outputs' control-source selectors: claimed by the output's status-function
    // rule and by the hardware rule of the slot it follows, which agree; where the function
    // follows no slot and resets nothing, no rule claims them and they are used.
    for (const Slot& output : kSlots) {
        const DataElementRef function = TargetAt(Params, output.StatusFunction);
        std::vector<DataElementRef> follows{function};
        for (const Slot& source : kSlots) {
            if (source.Letter != output.Letter) {
                follows.push_back(TargetAt(Params, source.Hardware));
            }
        }
        const std::optional<char> source =
            SelectorSourceUnder(output.Letter, function->TransientValue);
        const std::string_view chosen =
            source && *source != '\0'
                ? StatusOutputSelectorFor(
                      output.Letter, *source,
                      TargetAt(Params, SlotOf(*source).Hardware)->TransientValue)
                : std::string_view{};
        for (const std::string_view path : StatusOutputSelectorPaths(output.Letter)) {
            const DataElementRef selector = TargetAt(Params, path);
            const bool unclaimed = selector->KeptValidity() ? selector->Validity() : true;
            uses.push_back({selector, source ? path == chosen : unclaimed, follows});
        }
    }
    return uses;
}

bool ResetWhereSlotBCannotPulse(framework::Parameters& Params, const DataElementRef& element) {
    if (!SlotBCannotHold(Params, *element, element->TransientValue) ||
        !ResetValue(Params, element, element->InitialValue)) {
        return false;
    }
    Announce(Params, element);
    return true;
}

void RegisterStatusHardwareRules(RuleTables& Tables) {
    for (const Slot& slot : kSlots) {
        Tables.RegisterDependencyRule(
            slot.Hardware, [&slot](const RuleCall& call) { HardwareFunction(call, slot); });
        Tables.RegisterDependencyRule(
            slot.StatusFunction, [&slot](const RuleCall& call) { StatusFunction(call, slot); });
        Tables.RegisterDependencyRule(
            slot.DetectedModule, [&slot](const RuleCall& call) { DetectedModule(call, slot); });
    }
}

}  // namespace rules
