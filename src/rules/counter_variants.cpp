/*
 * Decides which of a counter's paired volume and mass elements are valid. Each Select procedure
 * switches both sides off, reads the control, turns the quantity into a FlowVariant and switches
 * the matching side on; the counter-1 selection then has the last word on the measured values.
 * Counters A and D share one routine and differ in their path tables, while counter C has its own
 * because it settles counter B's set elements as well. No state is kept between runs, so the
 * outcome follows from the element values at the time of the call.
 */
#include "rules/counter_variants.h"

#include <string_view>

#include "rules/container_access.h"
#include "rules/element_paths.h"
#include "rules/rule_primitives.h"

namespace rules {

namespace {

enum class FlowVariant { None, Volume, Mass };

// Low-flow cutoff and preset of a counter, each as volume and mass element.
struct CounterCutoffElements {
    std::string_view Control;
    std::string_view CutoffValueVolume;
    std::string_view CutoffHysteresisVolume;
    std::string_view CutoffValueMass;
    std::string_view CutoffHysteresisMass;
    std::string_view PresetVolume;
    std::string_view PresetMass;
};

// Set value, set command and measured value of a counter.
struct CounterSetElements {
    std::string_view SetValueVolume;
    std::string_view SetValueMass;
    std::string_view SetCommandVolume;
    std::string_view SetCommandMass;
    std::string_view MeasuredVolume;
    std::string_view MeasuredMass;
};

// These tables are filled by position and every member is a string_view, so a volume path swapped
// with a mass path still compiles and then shows the wrong element.
constexpr CounterCutoffElements kCutoffC{
    "p39002_32_zaehler_c_steuerung/p39002_32_zaehler_c_steuerung",
    "s43300_32_zaehler_c_smu_volumendurchfl/p43301_32_zaehler_c_smu_wert_volumendurchfl",
    "s43300_32_zaehler_c_smu_volumendurchfl/p43302_32_zaehler_c_smu_hysterese_volumendu",
    "s43303_32_zaehler_c_smu_massedfl/p43304_32_zaehler_c_smu_wert_massedfl",
    "s43303_32_zaehler_c_smu_massedfl/p43305_32_zaehler_c_smu_hysteres_massedfl",
    "s43307_32_zaehler_c_vorwahlwert_volumen_ein/p43306_32_zaehler_c_vorwahlwert_volumen",
    "s43309_32_zaehler_c_vorwahlwert_masse_einhe/p43308_32_zaehler_c_vorwahlwert_masse",
};
constexpr CounterCutoffElements kCutoffD{
    "p39027_32_zaehler_d_steuerung/p39027_32_zaehler_d_steuerung",
    "s43320_32_zaehler_d_smu_volumendurchfl/p43321_32_zaehler_d_smu_wert_volumendurchfl",
    "s43320_32_zaehler_d_smu_volumendurchfl/p43322_32_zaehler_d_smu_hysterese_volumendu",
    "s43323_32_zaehler_d_smu_massedfl/p43324_32_zaehler_d_smu_wert_massedfl",
    "s43323_32_zaehler_d_smu_massedfl/p43325_32_zaehler_d_smu_hysteres_massedfl",
    "s43327_32_zaehler_d_vorwahlwert_volumen_ein/p43326_32_zaehler_d_vorwahlwert_volumen",
    "s43329_32_zaehler_d_vorwahlwert_masse_einhe/p43328_32_zaehler_d_vorwahlwert_masse",
};
constexpr CounterCutoffElements kCutoffA{
    "p38202_32_zaehler_a_steuerung/p38202_32_zaehler_a_steuerung",
    "s43340_32_zaehler_a_smu_volumendurchfl/p43341_32_zaehler_a_smu_wert_volumendurchfl",
    "s43340_32_zaehler_a_smu_volumendurchfl/p43342_32_zaehler_a_smu_hysterese_volumendu",
    "s43343_32_zaehler_a_smu_massedfl/p43344_32_zaehler_a_smu_wert_massedfl",
    "s43343_32_zaehler_a_smu_massedfl/p43345_32_zaehler_a_smu_hysteres_massedfl",
    "s43347_32_zaehler_a_vorwahlwert_volumen_ein/p43346_32_zaehler_a_vorwahlwert_volumen",
    "s43349_32_zaehler_a_vorwahlwert_masse_einhe/p43348_32_zaehler_a_vorwahlwert_masse",
};

constexpr CounterSetElements kSetA{
    "s42814_32_setzwert_zaehler_a_vol_x_einh/p42812_32_setzwert_zaehler_a_volumen",
    "s42815_32_setzwert_zaehler_a_masse_x_einh/p42813_32_setzwert_zaehler_a_masse",
    "p6146_28_Set_Zaehler_A_volume/",
    "p6146_28_Set_Zaehler_A_mass/",
    "TC_Counter_A_Volume/TC_Counter_A_Volume",
    "TC_Counter_A_Mass/TC_Counter_A_Mass",
};
constexpr CounterSetElements kSetB{
    "s42794_32_setzwert_zaehler_b_vol_x_einh/p42792_32_setzwert_zaehler_b_volumen",
    "s42795_32_setzwert_zaehler_b_masse_x_einh/p42793_32_setzwert_zaehler_b_masse",
    "p6402_28_Set_Zaehler_B_volume/",
    "p6402_28_Set_Zaehler_B_mass/",
    "TC_Counter_B_Volume/TC_Counter_B_Volume",
    "TC_Counter_B_Mass/TC_Counter_B_Mass",
};
constexpr CounterSetElements kSetC{
    "s42788_32_setzwert_zaehler_c_vol_x_einh/p42786_32_setzwert_zaehler_c_volumen",
    "s42789_32_setzwert_zaehler_c_masse_x_einh/p42787_32_setzwert_zaehler_c_masse",
    "p10242_28_Set_Zaehler_C_volume/",
    "p10242_28_Set_Zaehler_C_mass/",
    "TC_Counter_C_Volume/TC_Counter_C_Volume",
    "TC_Counter_C_Mass/TC_Counter_C_Mass",
};
constexpr CounterSetElements kSetD{
    "s42782_32_setzwert_zaehler_d_vol_x_einh/p42780_32_setzwert_zaehler_d_volumen",
    "s42783_32_setzwert_zaehler_d_masse_x_einh/p42781_32_setzwert_zaehler_d_masse",
    "p10498_28_Set_Zaehler_D_volume/",
    "p10498_28_Set_Zaehler_D_mass/",
    "TC_Counter_D_Volume/TC_Counter_D_Volume",
    "TC_Counter_D_Mass/TC_Counter_D_Mass",
};

// The concentration type whose flow is a volume flow.
constexpr int32_t kVolumeFlowConcentrationType = 8;

// 21 and 22 decide alone; 27 and 28 need the type of concentration 1 or 2. With 28 and
// concentration 2 of type 8 the result is Volume, with type 3 it is Mass. A Null or Empty type is
// not 8 either and gives Mass.
FlowVariant VariantOfQuantity(const platform::Variant& quantity,
                              const framework::Parameters& Params) {
    if (ValueIs(quantity, 21)) return FlowVariant::Volume;
    if (ValueIs(quantity, 22)) return FlowVariant::Mass;
    std::string_view type;
    if (ValueIs(quantity, 27)) {
        type = paths::kConcentration1Type;
    } else if (ValueIs(quantity, 28)) {
        type = paths::kConcentration2Type;
    } else {
        return FlowVariant::None;
    }
    return ElementValueIs(Params, type, kVolumeFlowConcentrationType) ? FlowVariant::Volume
                                                                      : FlowVariant::Mass;
}

// Goes through the list one SetValidity at a time, so the order in the braces is the order in
// which the changes are made and announced.
void SetAll(framework::Parameters& Params, std::initializer_list<std::string_view> paths,
            bool valid) {
    for (const std::string_view path : paths) SetValidity(Params, path, valid);
}

// Makes the counter measured values invalid that the counter-1 selection excludes.
void HideExcludedMeasuredValues(const platform::Variant& selection, framework::Parameters& Params) {
    // Selection 3 or any other value hides nothing. The hidden values may belong to another
    // counter than the one being settled: a run for D under selection 1 switches off C's.
    if (ValueIs(selection, 1)) {
        SetAll(Params, {kSetC.MeasuredVolume, kSetC.MeasuredMass}, false);
    } else if (ValueIs(selection, 2)) {
        SetAll(Params,
               {kSetB.MeasuredVolume, kSetB.MeasuredMass, kSetA.MeasuredVolume, kSetA.MeasuredMass},
               false);
    }
}

// Counters D and A: `massFirst` is the order in which the two measured values are switched off.
void SelectCounterVariants(framework::DTMContext& DTMContext,
                           const datamodel::DataElementRef& pdaQuantity,
                           framework::Parameters& Params, const CounterCutoffElements& cutoff,
                           const CounterSetElements& set, bool massFirst) {
    // Both sides go off first, so a quantity changed from 21 to 22 leaves no volume element valid.
    // With control 0 or a quantity of no variant, this remains the final state of the counter's
    // elements.
    SetAll(Params,
           {cutoff.CutoffValueVolume, cutoff.CutoffHysteresisVolume, cutoff.CutoffValueMass,
            cutoff.CutoffHysteresisMass, cutoff.PresetVolume, cutoff.PresetMass,
            set.SetCommandVolume, set.SetCommandMass},
           false);
    // Both branches switch off the same pair; the flag decides only which of the two goes first.
    if (massFirst) {
        SetAll(Params, {set.MeasuredMass, set.MeasuredVolume}, false);
    } else {
        SetAll(Params, {set.MeasuredVolume, set.MeasuredMass}, false);
    }
    SetAll(Params, {set.SetValueVolume, set.SetValueMass}, false);

    // Empty counts as 0 and keeps the variants off, whereas Null equals no code and lets them
    // through.
    if (!ElementValueIs(Params, cutoff.Control, 0)) {
        switch (VariantOfQuantity(pdaQuantity->TransientValue, Params)) {
            case FlowVariant::Volume:
                SetAll(
                    Params,
                    {cutoff.CutoffValueVolume, cutoff.CutoffHysteresisVolume, cutoff.PresetVolume,
                     set.SetValueVolume, set.SetCommandVolume, set.MeasuredVolume},
                    true);
                break;
            case FlowVariant::Mass:
                SetAll(Params,
                       {cutoff.CutoffValueMass, cutoff.CutoffHysteresisMass, cutoff.PresetMass,
                        set.SetValueMass, set.SetCommandMass, set.MeasuredMass},
                       true);
                break;
            case FlowVariant::None:
                break;
        }
    }
    // Must come after the switch, which may have validated a measured value the selection rules
    // out: counter A with quantity 21 and selection 2 gets TC_Counter_A_Volume on above and off
    // again here. It also runs for control 0. The selection comes from the context's container, so
    // a context without one raises 91.
    HideExcludedMeasuredValues(
        ElementAt(ParametersOf(DTMContext), paths::kCounter1Selection)->TransientValue, Params);
}

}  // namespace

void SelectCounterCVariants(framework::DTMContext& DTMContext,
                            const datamodel::DataElementRef& pdaQuantity,
                            framework::Parameters& Params) {
    const CounterCutoffElements& cutoff = kCutoffC;
    // All 18 elements of B and C go off, so once the selection has moved from 1 to 2, this run
    // leaves none of B's set elements valid beside C's.
    SetAll(
        Params,
        {cutoff.CutoffValueVolume, cutoff.CutoffHysteresisVolume, cutoff.PresetVolume,
         cutoff.CutoffValueMass, cutoff.CutoffHysteresisMass, cutoff.PresetMass,
         kSetC.SetCommandVolume, kSetC.SetCommandMass, kSetB.SetCommandVolume, kSetB.SetCommandMass,
         kSetC.MeasuredVolume, kSetC.MeasuredMass, kSetB.MeasuredVolume, kSetB.MeasuredMass,
         kSetB.SetValueVolume, kSetB.SetValueMass, kSetC.SetValueVolume, kSetC.SetValueMass},
        false);

    // This exit and the next skip HideExcludedMeasuredValues: the measured values of B and C are
    // already off, and A's are left as they are.
    if (ElementValueIs(Params, cutoff.Control, 0)) return;
    const FlowVariant variant = VariantOfQuantity(pdaQuantity->TransientValue, Params);
    if (variant == FlowVariant::None) return;
    const bool volume = variant == FlowVariant::Volume;
    if (volume) {
        SetAll(Params,
               {cutoff.CutoffValueVolume, cutoff.CutoffHysteresisVolume, cutoff.PresetVolume},
               true);
    } else {
        SetAll(Params, {cutoff.CutoffValueMass, cutoff.CutoffHysteresisMass, cutoff.PresetMass},
               true);
    }

    // Held by value, so the choice of owner and the hiding at the end use one selection, even if a
    // rule run by the notices in between changes the element.
    const platform::Variant selection =
        ElementAt(ParametersOf(DTMContext), paths::kCounter1Selection)->TransientValue;
    const CounterSetElements* owner = nullptr;
    if (ValueIs(selection, 1)) {
        owner = &kSetB;
    } else if (ValueIs(selection, 2)) {
        owner = &kSetC;
    } else {
        // With selection 3, control 1 and quantity 21, the volume cutoff and preset set above stay
        // valid, while the set values, set commands and measured values of B and C stay off.
        return;
    }
    if (volume) {
        SetAll(Params, {owner->SetValueVolume, owner->SetCommandVolume, owner->MeasuredVolume},
               true);
    } else {
        SetAll(Params, {owner->SetValueMass, owner->SetCommandMass, owner->MeasuredMass}, true);
    }
    // Cannot undo the owner's measured value: 1 picks B and hides C's, 2 picks C and hides B's and
    // A's. The other of B and C is already off, so what this adds is the hiding of A's under
    // selection 2.
    HideExcludedMeasuredValues(selection, Params);
}

void SelectCounterDVariants(framework::DTMContext& DTMContext,
                            const datamodel::DataElementRef& pdaQuantity,
                            framework::Parameters& Params) {
    // Counter D switches its mass measured value off before the volume one; counter A passes false
    // for the reverse order.
    SelectCounterVariants(DTMContext, pdaQuantity, Params, kCutoffD, kSetD, true);
}

void SelectCounterAVariants(framework::DTMContext& DTMContext,
                            const datamodel::DataElementRef& pdaQuantity,
                            framework::Parameters& Params) {
    SelectCounterVariants(DTMContext, pdaQuantity, Params, kCutoffA, kSetA, false);
}

}  // namespace rules
