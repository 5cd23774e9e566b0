/*
 * Binds the counter elements to handlers that react when they change. RegisterCounterRules walks
 * the constant path tables below and registers the handlers; nothing else happens until a rule is
 * called. A control change hides or shows the counter's elements and, when showing, hands the
 * measured-value element to the counter's Select procedure, which a change of that element also
 * reaches directly. Handlers keep no state of their own: what they read and change lies in the
 * container and context of the RuleCall.
 */
#include "rules/counter_rules.h"

#include <array>
#include <span>
#include <string_view>

#include "rules/container_access.h"
#include "rules/counter_variants.h"
#include "rules/element_paths.h"
#include "rules/rule_primitives.h"

namespace rules {

namespace {

using datamodel::DataElementRef;

using CounterVariantsProcedure = void (*)(framework::DTMContext&, const DataElementRef&,
                                          framework::Parameters&);

// The command records of one counter.
struct CounterCommands {
    std::string_view CounterValue;
    std::string_view SetVolume;
    std::string_view SetMass;
    std::string_view Stop;
    std::string_view Start;
};

constexpr CounterCommands kCommandsA{"p6146_28_Zaehler_A/", "p6146_28_Set_Zaehler_A_volume/",
                                     "p6146_28_Set_Zaehler_A_mass/", "p6195_28_Stop_Zaehler_A/",
                                     "p6194_28_Start_Zaehler_A/"};
constexpr CounterCommands kCommandsB{"p6402_28_Zaehler_B/", "p6402_28_Set_Zaehler_B_volume/",
                                     "p6402_28_Set_Zaehler_B_mass/", "p6451_28_Stop_Zaehler_B/",
                                     "p6450_28_Start_Zaehler_B/"};
constexpr CounterCommands kCommandsC{"p10242_28_Zaehler_C/", "p10242_28_Set_Zaehler_C_volume/",
                                     "p10242_28_Set_Zaehler_C_mass/", "p10291_28_Stop_Zaehler_C/",
                                     "p10290_28_Start_Zaehler_C/"};
constexpr CounterCommands kCommandsD{"p10498_28_Zaehler_D/", "p10498_28_Set_Zaehler_D_volume/",
                                     "p10498_28_Set_Zaehler_D_mass/", "p10547_28_Stop_Zaehler_D/",
                                     "p10546_28_Start_Zaehler_D/"};

// A set value and the set-command value member it feeds.
struct SetValueCopy {
    std::string_view SetValue;
    std::string_view CommandValue;
};

// Ordered by counter A, B, C, D, volume before mass, because the spans below cut the table by
// position: entries 0 and 1 are A's, 2 to 5 B's and C's, 6 and 7 D's. A moved or inserted row
// shifts the spans without a compile error.
constexpr std::array<SetValueCopy, 8> kSetValues{{
    {"s42814_32_setzwert_zaehler_a_vol_x_einh/p42812_32_setzwert_zaehler_a_volumen",
     "p6146_28_Set_Zaehler_A_volume/p6146_28_Set_Zaehler_A_volume"},
    {"s42815_32_setzwert_zaehler_a_masse_x_einh/p42813_32_setzwert_zaehler_a_masse",
     "p6146_28_Set_Zaehler_A_mass/p6146_28_Set_Zaehler_A_mass"},
    {"s42794_32_setzwert_zaehler_b_vol_x_einh/p42792_32_setzwert_zaehler_b_volumen",
     "p6402_28_Set_Zaehler_B_volume/p6402_28_Set_Zaehler_B_volume"},
    {"s42795_32_setzwert_zaehler_b_masse_x_einh/p42793_32_setzwert_zaehler_b_masse",
     "p6402_28_Set_Zaehler_B_mass/p6402_28_Set_Zaehler_B_mass"},
    {"s42788_32_setzwert_zaehler_c_vol_x_einh/p42786_32_setzwert_zaehler_c_volumen",
     "p10242_28_Set_Zaehler_C_volume/p10242_28_Set_Zaehler_C_volume"},
    {"s42789_32_setzwert_zaehler_c_masse_x_einh/p42787_32_setzwert_zaehler_c_masse",
     "p10242_28_Set_Zaehler_C_mass/p10242_28_Set_Zaehler_C_mass"},
    {"s42782_32_setzwert_zaehler_d_vol_x_einh/p42780_32_setzwert_zaehler_d_volumen",
     "p10498_28_Set_Zaehler_D_volume/p10498_28_Set_Zaehler_D_volume"},
    {"s42783_32_setzwert_zaehler_d_masse_x_einh/p42781_32_setzwert_zaehler_d_masse",
     "p10498_28_Set_Zaehler_D_mass/p10498_28_Set_Zaehler_D_mass"},
}};
// The set values (volume, mass) of each counter within kSetValues.
constexpr std::span<const SetValueCopy> kSetValuesA{kSetValues.data(), 2};
constexpr std::span<const SetValueCopy> kSetValuesBC{kSetValues.data() + 2, 4};
constexpr std::span<const SetValueCopy> kSetValuesD{kSetValues.data() + 6, 2};

// ControlledCounter holds only spans, which do not keep their storage alive, so these arrays must
// stay at namespace scope.
constexpr std::array<CounterCommands, 1> kCommandsOfA{kCommandsA};
constexpr std::array<CounterCommands, 2> kCommandsOfC{kCommandsB, kCommandsC};
constexpr std::array<CounterCommands, 1> kCommandsOfD{kCommandsD};

// A counter with a control element: counter C's control governs counters B and C.
struct ControlledCounter {
    std::string_view Control;
    // Holds the code of the counted quantity (21, 22, 27 and 28 are told apart in
    // counter_variants.cpp), not a reading; the TC_Counter_ elements there are separate.
    std::string_view MeasuredValue;
    std::array<std::string_view, 4> Cutoffs;  // volume value, hysteresis; mass value, hysteresis
    std::string_view TimeConstant;
    std::string_view PresetVolume;
    std::string_view PresetMass;
    std::span<const SetValueCopy> SetValues;
    std::span<const CounterCommands> Commands;
    CounterVariantsProcedure SelectVariants;
};

// The cutoff and preset paths stand a second time in kCutoffA, kCutoffC and kCutoffD of
// counter_variants.cpp. HideCounter works from these, the Select procedures from those, so change
// both together.
constexpr std::array<ControlledCounter, 3> kCounters{{
    {"p38202_32_zaehler_a_steuerung/p38202_32_zaehler_a_steuerung",
     "p42154_32_messwert_zaehler_a/p42154_32_messwert_zaehler_a",
     {"s43340_32_zaehler_a_smu_volumendurchfl/p43341_32_zaehler_a_smu_wert_volumendurchfl",
      "s43340_32_zaehler_a_smu_volumendurchfl/p43342_32_zaehler_a_smu_hysterese_volumendu",
      "s43343_32_zaehler_a_smu_massedfl/p43344_32_zaehler_a_smu_wert_massedfl",
      "s43343_32_zaehler_a_smu_massedfl/p43345_32_zaehler_a_smu_hysteres_massedfl"},
     "p38154_32_zaehler_a_zeitkonstante/p38154_32_zaehler_a_zeitkonstante",
     "s43347_32_zaehler_a_vorwahlwert_volumen_ein/p43346_32_zaehler_a_vorwahlwert_volumen",
     "s43349_32_zaehler_a_vorwahlwert_masse_einhe/p43348_32_zaehler_a_vorwahlwert_masse",
     kSetValuesA,
     kCommandsOfA,
     SelectCounterAVariants},
    {"p39002_32_zaehler_c_steuerung/p39002_32_zaehler_c_steuerung",
     "p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c",
     {"s43300_32_zaehler_c_smu_volumendurchfl/p43301_32_zaehler_c_smu_wert_volumendurchfl",
      "s43300_32_zaehler_c_smu_volumendurchfl/p43302_32_zaehler_c_smu_hysterese_volumendu",
      "s43303_32_zaehler_c_smu_massedfl/p43304_32_zaehler_c_smu_wert_massedfl",
      "s43303_32_zaehler_c_smu_massedfl/p43305_32_zaehler_c_smu_hysteres_massedfl"},
     "p38954_32_zaehler_c_zeitkonstante/p38954_32_zaehler_c_zeitkonstante",
     "s43307_32_zaehler_c_vorwahlwert_volumen_ein/p43306_32_zaehler_c_vorwahlwert_volumen",
     "s43309_32_zaehler_c_vorwahlwert_masse_einhe/p43308_32_zaehler_c_vorwahlwert_masse",
     kSetValuesBC,
     kCommandsOfC,
     SelectCounterCVariants},
    {"p39027_32_zaehler_d_steuerung/p39027_32_zaehler_d_steuerung",
     "p42153_32_messwert_zaehler_d/p42153_32_messwert_zaehler_d",
     {"s43320_32_zaehler_d_smu_volumendurchfl/p43321_32_zaehler_d_smu_wert_volumendurchfl",
      "s43320_32_zaehler_d_smu_volumendurchfl/p43322_32_zaehler_d_smu_hysterese_volumendu",
      "s43323_32_zaehler_d_smu_massedfl/p43324_32_zaehler_d_smu_wert_massedfl",
      "s43323_32_zaehler_d_smu_massedfl/p43325_32_zaehler_d_smu_hysteres_massedfl"},
     "p38979_32_zaehler_d_zeitkonstante/p38979_32_zaehler_d_zeitkonstante",
     "s43327_32_zaehler_d_vorwahlwert_volumen_ein/p43326_32_zaehler_d_vorwahlwert_volumen",
     "s43329_32_zaehler_d_vorwahlwert_masse_einhe/p43328_32_zaehler_d_vorwahlwert_masse",
     kSetValuesD,
     kCommandsOfD,
     SelectCounterDVariants},
}};

// The status-function elements of status outputs A to D.
constexpr std::array<std::string_view, 4> kStatusFunctions{
    "p42499_32_funktion_statusausgang_a/p42499_32_funktion_statusausgang_a",
    "p42500_32_funktion_statusausgang_b/p42500_32_funktion_statusausgang_b",
    "p42497_32_funktion_statusausgang_c/p42497_32_funktion_statusausgang_c",
    "p42498_32_funktion_statusausgang_d/p42498_32_funktion_statusausgang_d",
};

void Counter1Selection(const RuleCall& call) {
    // The selection chooses the counter pages the tree shows.
    UpdateNavigationTreeWhenTracked(call.Context);
    // Empty and Null match neither code and take list 2, so the index is 1 or 2 whatever the
    // value.
    const int32_t index = ValueIsAnyOf(call.Value(), {1, 3}) ? 1 : 2;
    for (const std::string_view path : kStatusFunctions) {
        const DataElementRef element = ElementAt(call.Params, path);
        // The list is selected before the notice because Announce runs the element's rules before
        // it returns. The outputs are finished one by one: rules run for output A may still meet B
        // to D with their earlier lists.
        element->SelectValueList(index, call.Context);
        Announce(call.Params, element);
    }
}

// Switches off the volume and mass forms alike, so the result does not depend on the measured
// value. For counter C the two spans reach four set values and ten command records, those of B and
// C.
void HideCounter(framework::Parameters& Params, const ControlledCounter& counter) {
    SetValidity(Params, counter.MeasuredValue, false);
    for (const std::string_view path : counter.Cutoffs) SetValidity(Params, path, false);
    SetValidity(Params, counter.TimeConstant, false);
    SetValidity(Params, counter.PresetVolume, false);
    SetValidity(Params, counter.PresetMass, false);
    for (const SetValueCopy& set : counter.SetValues) SetValidity(Params, set.SetValue, false);
    for (const CounterCommands& commands : counter.Commands) {
        for (const std::string_view path : {commands.CounterValue, commands.SetVolume,
                                            commands.SetMass, commands.Stop, commands.Start}) {
            SetValidity(Params, path, false);
        }
    }
}

// Empty counts as 0 and hides; Null or a code such as 4 enters neither branch and changes nothing.
// DerivedUsesFollowingValues also runs this handler just to learn its uses, so it must do no other
// work: storing a value here would break that.
void CounterControl(const RuleCall& call, const ControlledCounter& counter) {
    framework::Parameters& params = call.Params;
    if (ValueIs(call.Value(), 0)) {
        HideCounter(params, counter);
    } else if (ValueIsAnyOf(call.Value(), {1, 2, 3})) {
        SetValidity(params, counter.MeasuredValue, true);
        SetValidity(params, counter.TimeConstant, true);
        // SetVolume and SetMass are absent from this loop because at most one of them may be
        // valid; SelectVariants chooses by the quantity.
        for (const CounterCommands& commands : counter.Commands) {
            for (const std::string_view path :
                 {commands.CounterValue, commands.Stop, commands.Start}) {
                SetValidity(params, path, true);
            }
        }
        // The changed element is the control, so the quantity must be fetched. ElementAt also
        // notes it as read, which lets a derived use follow it. For counter A, control 2 with
        // quantity 21 ends with the volume cutoff, preset and set command valid.
        counter.SelectVariants(call.Context, ElementAt(params, counter.MeasuredValue), params);
    }
}

}  // namespace

// Registers 15 rules: one for the selection, two for each of three counters, one for each of eight
// set values. The lambdas refer to table rows, so those rows must outlive the registered rules; a
// local table would leave them dangling.
void RegisterCounterRules(RuleTables& Tables) {
    Tables.RegisterDependencyRule(paths::kCounter1Selection, Counter1Selection);
    for (const ControlledCounter& counter : kCounters) {
        Tables.RegisterDependencyRule(
            counter.Control, [&counter](const RuleCall& call) { CounterControl(call, counter); });
        Tables.RegisterDependencyRule(counter.MeasuredValue, [&counter](const RuleCall& call) {
            // Here the changed element is itself the quantity. The control needs no test at this
            // point, since the Select procedure reads it and leaves the variants off at 0.
            counter.SelectVariants(call.Context, call.Element, call.Params);
        });
    }
    for (const SetValueCopy& set : kSetValues) {
        // Covers counter B too, which has no row in kCounters. The handler itself tests neither
        // control nor quantity before the copy.
        Tables.RegisterDependencyRule(set.SetValue, [&set](const RuleCall& call) {
            CopyValueInItsUnitWhenDifferent(call.Params, call.Element, set.CommandValue);
        });
    }
}

}  // namespace rules
