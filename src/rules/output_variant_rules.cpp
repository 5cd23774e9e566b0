/*
 * Registers the dependency rules that keep paired current-output ranges equal and switch the
 * validity of current-output and pulse-output settings. Constant tables hold the element paths,
 * and small shared helpers turn a code into valid or invalid elements. Terminal B takes the
 * longest path: its phase shift shows or hides the whole group, and when it is shown, the stored
 * signal form, measured quantities and hardware code pick the parts that apply. Pulse output D
 * follows its synchronisation code in a similar way, hiding its settings before it picks. Apart
 * from the copying between pairs and the resets tied to slot B, the rules work on validity and
 * leave values alone.
 */
#include "rules/output_variant_rules.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

#include "rules/container_access.h"
#include "rules/element_paths.h"
#include "rules/rule_primitives.h"
#include "rules/status_hardware_rules.h"
#include "rules/terminal_measured_value_rules.h"

namespace rules {

namespace {

using datamodel::DataElementRef;

// --- Range twins of current outputs A and C ---------------------------------------------

struct TwinPair {
    // The two paths of a pair name the same member in two different groups: the part after the
    // slash is identical in each row of the table below.
    std::string_view Hart;
    std::string_view NonHart;
};

// Each row yields two rules, one for each direction, so these four rows give eight registrations.
constexpr std::array<TwinPair, 4> kRangeTwins{{
    {"s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom",
     "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom"},
    {"s42407_32_uexbereich_strom_a/p38032_32_stromausgang_a_maximalstrom",
     "s42467_32_uexbereich_strom_a_non_hart/p38032_32_stromausgang_a_maximalstrom"},
    {"s42450_32_0x100x_strom_c_hart/p38131_32_stromausgang_c_100x_strom",
     "s42465_32_0x100x_strom_c_non_hart/p38131_32_stromausgang_c_100x_strom"},
    {"s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom",
     "s42468_32_uexbereich_strom_c_non_hart/p38132_32_stromausgang_c_maximalstrom"},
}};

// --- Current-output control -------------------------------------------------------------

struct CurrentControl {
    // A change of Control triggers the rule; Threshold and Hysteresis are the elements whose
    // validity follows its code.
    std::string_view Control;
    std::string_view Threshold;
    std::string_view Hysteresis;
};

// One row for each of the current outputs A, B and C. The registration loop makes a rule of each
// row, so a further output needs a row and a larger array size but no new code.
constexpr std::array<CurrentControl, 3> kCurrentControls{{
    {"p38017_32_stromausgang_a_ctrl_bu/p38017_32_stromausgang_a_ctrl_bu",
     "s42415_32_stromausgang_a_bu/p38011_32_stromausgang_a_bu_schwelle",
     "s42415_32_stromausgang_a_bu/p38012_32_stromausgang_a_bu_hysterese"},
    {"p38717_32_stromausgang_b_ctrl_bu/p38717_32_stromausgang_b_ctrl_bu",
     "s42479_32_stromausgang_b_bu/p38711_32_stromausgang_b_bu_schwelle",
     "s42479_32_stromausgang_b_bu/p38712_32_stromausgang_b_bu_hysterese"},
    {"p38092_32_stromausgang_c_ctrl_bu/p38092_32_stromausgang_c_ctrl_bu",
     "s42454_32_stromausgang_c_bu/p38086_32_stromausgang_c_bu_schwelle",
     "s42454_32_stromausgang_c_bu/p38087_32_stromausgang_c_bu_hysterese"},
}};

// --- Pulse outputs ----------------------------------------------------------------------

constexpr std::string_view kSignalFormA =
    "p38103_32_pulsausgang_a_ctrl_signalform/p38103_32_pulsausgang_a_ctrl_signalform";
constexpr std::string_view kPulseWidthA =
    "p38101_32_pulsausgang_a_pulslaenge/p38101_32_pulsausgang_a_pulslaenge";
constexpr std::string_view kSignalFormB =
    "p38803_32_pulsausgang_b_ctrl_signalform/p38803_32_pulsausgang_b_ctrl_signalform";
constexpr std::string_view kPulseWidthB =
    "p38801_32_pulsausgang_b_pulslaenge/p38801_32_pulsausgang_b_pulslaenge";
constexpr std::string_view kSignalFormD =
    "p38828_32_pulsausgang_d_ctrl_signalform/p38828_32_pulsausgang_d_ctrl_signalform";
constexpr std::string_view kPulseWidthD =
    "p38826_32_pulsausgang_d_pulslaenge/p38826_32_pulsausgang_d_pulslaenge";

// Terminal B's own output settings, switched by the phase shift of pulse output B.
constexpr std::string_view kPulseRateB =
    "p38808_32_frequenzausgang_b_100x_pulsrate/p38808_32_frequenzausgang_b_100x_pulsrate";
// Doubles as a selector: its stored value decides which record of kRangesB becomes valid when
// terminal B is shown.
constexpr std::string_view kMeasuredValueB =
    "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b";

// A range record of terminal B: its 0 % and 100 % members.
struct RangeRecord {
    std::string_view Zero;
    std::string_view Full;
};

// In the order of the measured quantities 20 to 24, concentration 1 and 2, diagnosis 1 to 3.
constexpr std::array<RangeRecord, 10> kRangesB{{
    {"s42472_32_messbereich_b_durchflussgeschwin/p42223_32_0xxwert_geschwindigkeit_b",
     "s42472_32_messbereich_b_durchflussgeschwin/p42222_32_100xxwert_geschwindigkeit_b"},
    {"s42473_32_messbereich_b_volumendurchfluss/p42227_32_0xxwert_volumendurchfluss_b",
     "s42473_32_messbereich_b_volumendurchfluss/p42226_32_100xxwert_volumendurchfluss_b"},
    {"s42474_32_messbereich_b_massedurchfluss/p42231_32_0xxwert_massendurchfluss_b",
     "s42474_32_messbereich_b_massedurchfluss/p42230_32_100xxwert_massendurchfluss_b"},
    {"s42475_32_messbereich_b_spulentemperatur/p42235_32_0xxwert_spulentemperatur_b",
     "s42475_32_messbereich_b_spulentemperatur/p42234_32_100xxwert_spulentemperatur_b"},
    {"s42476_32_messbereich_b_leitfaehigkeit/p42239_32_0xxwert_dichte_b",
     "s42476_32_messbereich_b_leitfaehigkeit/p42238_32_100xxwert_dichte_b"},
    {"s4480_32_range_b_conc_1/p4473_32_0xxwert_conc_b",
     "s4480_32_range_b_conc_1/p4472_32_100xxwert_conc_b"},
    {"s4481_32_range_b_conc_2/p4473_32_0xxwert_conc_b",
     "s4481_32_range_b_conc_2/p4472_32_100xxwert_conc_b"},
    {"s4482_32_range_b_diag_1/p42953_32_0xxwert_diagnose_b",
     "s4482_32_range_b_diag_1/p42954_32_100xxwert_diagnose_b"},
    {"s4483_32_range_b_diag_2/p42953_32_0xxwert_diagnose_b",
     "s4483_32_range_b_diag_2/p42954_32_100xxwert_diagnose_b"},
    {"s4484_32_range_b_diag_3/p42953_32_0xxwert_diagnose_b",
     "s4484_32_range_b_diag_3/p42954_32_100xxwert_diagnose_b"},
}};
// Indexes kRangesB, so the order must follow its rows. The first five values must also equal the
// quantity code minus 20, because RangeOfTerminalB computes them that way.
enum RangeB : size_t {
    kVelocity,
    kVolume,
    kMass,
    kCoil,
    kDensity,
    kConc1,
    kConc2,
    kDiag1,
    kDiag2,
    kDiag3
};

// Sign control, limitation (lower, upper) and low-flow suppression of current output B.
constexpr std::array<std::string_view, 5> kCurrentSettingsB{
    "p38716_32_stromausgang_b_ctrl_vorzeichen/p38716_32_stromausgang_b_ctrl_vorzeichen",
    "s42478_32_stromausgang_b_begrenzung/p38703_32_stromausgang_b_untere_grenze",
    "s42478_32_stromausgang_b_begrenzung/p38702_32_stromausgang_b_obere_grenze",
    "s42477_32_stromausgang_b_smu/p38705_32_stromausgang_b_smu_schwelle",
    "s42477_32_stromausgang_b_smu/p38706_32_stromausgang_b_smu_hysterese",
};
// Time constant and maximum pulse rate of pulse output B.
constexpr std::array<std::string_view, 2> kPulseSettingsB{
    "p38754_32_pulsausgang_b_zeitkonstante/p38754_32_pulsausgang_b_zeitkonstante",
    "p38818_32_pulsausgang_b_max__pulsrate/p38818_32_pulsausgang_b_max__pulsrate",
};
// Selects between the volume and the mass settings that follow: 21 makes the volume ones valid, 22
// the mass ones, and another quantity neither.
constexpr std::string_view kPulseMeasuredValueB =
    "p42397_32_messwert_puls_b/p42397_32_messwert_puls_b";
constexpr std::string_view kVolumePulseValueB =
    "s42480_32_puls_a_pulswertigkeit_volumen/p42297_32_puls_b_pulsgewicht_volumen";
constexpr std::string_view kMassPulseValueB =
    "s42481_32_puls_b_pulswertigkeit_masse/p42298_32_puls_b_pulsgewicht_masse";
// The show and hide functions name the two entries as [0] and [1] and do not loop over them, so a
// third entry would have to be added in both places. The same holds for kMassCutoffB.
constexpr std::string_view kVolumeCutoffB[] = {
    "s42482_32_puls_b_scheichmenge_volumen/p42393_32_puls_b_smu_schwellw_volumen",
    "s42482_32_puls_b_scheichmenge_volumen/p42395_32_puls_b_smu_hysterese_volumen",
};
constexpr std::string_view kMassCutoffB[] = {
    "s42483_32_puls_b_schleichmenge_masse/p42394_32_puls_b_smu_schwellw_masse",
    "s42483_32_puls_b_schleichmenge_masse/p42396_32_puls_b_smu_hysterese_masse",
};
// These two paths are plain names without a slash, unlike the other paths spelled out here.
constexpr std::string_view kSimulationFrequencyB = "simulation_frequency_b";
constexpr std::string_view kSimulationPulseB = "simulation_pulse_b";

// Synchronisation of pulse output D and the settings it switches.
constexpr std::string_view kSynchronisationD =
    "p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati";
// Made valid for synchronisation 0, whereas the shifted rate below is made valid for 1 to 3. The
// maximum pulse rates are split in the same way.
constexpr std::string_view kPulseRateD =
    "p38833_32_frequenzausgang_d_100x_pulsrate/p38833_32_frequenzausgang_d_100x_pulsrate";
constexpr std::string_view kShiftedPulseRateD =
    "p38845_32_frequ_d_100x_pulsrate_phasenvers/p38845_32_frequ_d_100x_pulsrate_phasenvers";
constexpr std::string_view kMaxPulseRateD =
    "p38843_32_pulsausgang_d_max__pulsrate/p38843_32_pulsausgang_d_max__pulsrate";
constexpr std::string_view kShiftedMaxPulseRateD =
    "p38844_32_puls_d_max__pulsrate_phasenversc/p38844_32_puls_d_max__pulsrate_phasenversc";

// Codes compared with the quantity of pulse output B. They agree with the numbering that
// RangeOfTerminalB uses, where 21 and 22 lead to the volume and mass records.
constexpr int32_t kVolumeFlow = 21;
constexpr int32_t kMassFlow = 22;
constexpr int32_t kVolumeFlowConcentrationType = 8;
constexpr int32_t kConcentration2Off = 1;
// Codes of slot B's hardware element: 2 goes with the frequency simulation and 3 with the pulse
// simulation.
constexpr int32_t kFrequencyOutput = 2;
constexpr int32_t kPulseOutput = 3;

// Sets the paths one after the other in the order written. It takes braced lists only; the
// constant arrays are handled by plain loops because an array does not convert to an
// initializer_list.
void SetAll(framework::Parameters& Params, std::initializer_list<std::string_view> elements,
            bool valid) {
    for (const std::string_view path : elements) SetValidity(Params, path, valid);
}

// The pulse width by the signal form: 1 and 3 hide it, 2 shows it, other forms leave it.
void ApplySignalForm(framework::Parameters& Params, const platform::Variant& form,
                     std::string_view pulseWidth) {
    // A form other than 1, 2 or 3 passes both branches, so a caller that needs a defined result
    // must set the width itself beforehand.
    if (ValueIsAnyOf(form, {1, 3})) {
        SetValidity(Params, pulseWidth, false);
    } else if (ValueIs(form, 2)) {
        SetValidity(Params, pulseWidth, true);
    }
}

// The range record of terminal B for a measured quantity; none for a code outside 20 to 30.
const RangeRecord* RangeOfTerminalB(const framework::Parameters& Params,
                                    const platform::Variant& quantity) {
    // Chooses the flow record for a concentration by its type: 8 gives volume, another type gives
    // mass. The pointers refer to the constant table, so they remain valid after the function
    // returns.
    const auto flowRange = [&](std::string_view concentrationType) {
        return ElementValueIs(Params, concentrationType, kVolumeFlowConcentrationType)
                   ? &kRangesB[kVolume]
                   : &kRangesB[kMass];
    };
    // The quantity stays a Variant and is compared with one code at a time; the code that matches
    // then drives the switch.
    for (int32_t code = 20; code <= 30; ++code) {
        if (!ValueIs(quantity, code)) continue;
        switch (code) {
            case 25:
                return &kRangesB[kConc1];
            case 26:
                // Type 1 is decided first and gives diagnosis 3 whatever the enable element says.
                if (ElementValueIs(Params, paths::kConcentration2Type, kConcentration2Off)) {
                    return &kRangesB[kDiag3];
                }
                // With concentration 2 of type 8, enable 1 gives the record of concentration 2 and
                // enable 0 that of diagnosis 3.
                return ElementValueIs(Params, paths::kConcentrationEnable, 1) ? &kRangesB[kConc2]
                                                                              : &kRangesB[kDiag3];
            // Code 27 with concentration 1 of type 8 returns kRangesB[1], the volume record; with
            // another type it returns kRangesB[2], the mass record.
            case 27:
                return flowRange(paths::kConcentration1Type);
            case 28:
                return flowRange(paths::kConcentration2Type);
            case 29:
                return &kRangesB[kDiag1];
            case 30:
                return &kRangesB[kDiag2];
            default:
                // Codes 25 to 30 have their own cases, so only 20 to 24 arrive here and the index
                // stays within 0 to 4. Code 22 gives 2, which is kMass.
                return &kRangesB[static_cast<size_t>(code - 20)];
        }
    }
    // The caller has to test for null before it uses the record.
    return nullptr;
}

// Runs for phase shift 0. Each selector is made valid and its stored value then picks the settings
// that depend on it. Alternatives are not hidden first, apart from the pulse width, which signal
// forms 1 and 3 hide; the clearing is the job of HideTerminalBOutputs.
void ShowTerminalBOutputs(framework::Parameters& Params) {
    SetValidity(Params, kSignalFormB, true);
    // The form is read from its element because the rule call at hand belongs to the phase shift.
    // With form 1 the width stays hidden although the terminal is shown.
    ApplySignalForm(Params, ElementAt(Params, kSignalFormB)->TransientValue, kPulseWidthB);
    SetValidity(Params, kPulseRateB, true);

    SetValidity(Params, kMeasuredValueB, true);
    // Only the record of the present quantity becomes valid. Quantity 21, for example, gives the
    // two members of kRangesB[1]; a quantity without a record adds nothing.
    if (const RangeRecord* range =
            RangeOfTerminalB(Params, ElementAt(Params, kMeasuredValueB)->TransientValue)) {
        SetAll(Params, {range->Zero, range->Full}, true);
    }
    for (const std::string_view path : kCurrentSettingsB) SetValidity(Params, path, true);
    for (const std::string_view path : kPulseSettingsB) SetValidity(Params, path, true);

    SetValidity(Params, kPulseMeasuredValueB, true);
    const platform::Variant pulseQuantity = ElementAt(Params, kPulseMeasuredValueB)->TransientValue;
    // Volume and mass each bring their own pulse value and two cut-off elements. Another quantity
    // makes neither set valid.
    if (ValueIs(pulseQuantity, kVolumeFlow)) {
        SetAll(Params, {kVolumePulseValueB, kVolumeCutoffB[0], kVolumeCutoffB[1]}, true);
    } else if (ValueIs(pulseQuantity, kMassFlow)) {
        SetAll(Params, {kMassPulseValueB, kMassCutoffB[0], kMassCutoffB[1]}, true);
    }
    // Outputs A and D use the same pulse units, so their validity is left to the common function
    // and not simply switched on. The call comes after B's pulse quantity has become valid.
    ApplyPulseUnitValidity(Params);

    const platform::Variant hardware = ElementAt(Params, paths::kHardwareB)->TransientValue;
    // A hardware code other than 2 or 3 leaves both simulation elements as they were.
    if (ValueIs(hardware, kFrequencyOutput)) {
        SetValidity(Params, kSimulationFrequencyB, true);
    } else if (ValueIs(hardware, kPulseOutput)) {
        SetValidity(Params, kSimulationPulseB, true);
    }
}

// Hides all of terminal B's output settings; the pulse units shared with pulse outputs A and D
// stay in use while one of those counts their flow.
void HideTerminalBOutputs(framework::Parameters& Params) {
    // The pulse width goes whatever the signal form says; the signal-form rule of output B keeps
    // it hidden as long as the phase shift is not 0.
    SetAll(Params, {kSignalFormB, kPulseWidthB, kPulseRateB, kMeasuredValueB}, false);
    // Hides the ten records without asking for the present quantity, so one that became valid
    // under an earlier quantity cannot remain.
    for (const RangeRecord& range : kRangesB) SetAll(Params, {range.Zero, range.Full}, false);
    for (const std::string_view path : kCurrentSettingsB) SetValidity(Params, path, false);
    for (const std::string_view path : kPulseSettingsB) SetValidity(Params, path, false);
    SetValidity(Params, kPulseMeasuredValueB, false);
    // Runs after B's pulse quantity has been made invalid, so that B is already out of use when
    // the shared units are judged.
    ApplyPulseUnitValidity(Params);
    SetAll(Params,
           {kVolumePulseValueB, kMassPulseValueB, kVolumeCutoffB[0], kVolumeCutoffB[1],
            kMassCutoffB[0], kMassCutoffB[1]},
           false);

    // Uses the same test as the end of ShowTerminalBOutputs, so for a given hardware code both
    // functions switch the same simulation element.
    const platform::Variant hardware = ElementAt(Params, paths::kHardwareB)->TransientValue;
    if (ValueIs(hardware, kFrequencyOutput)) {
        SetValidity(Params, kSimulationFrequencyB, false);
    } else if (ValueIs(hardware, kPulseOutput)) {
        SetValidity(Params, kSimulationPulseB, false);
    }
}

// Phase shift 0 shows terminal B's own outputs and 1 hides them; another value changes nothing.
// After a reset the function returns early, because going on would repeat work already done for
// the new value.
void PhaseShiftB(const RuleCall& call) {
    // Its notice ran the rule for the value reset.
    if (ResetWhereSlotBCannotPulse(call.Params, call.Element)) return;
    if (ValueIs(call.Value(), 0)) {
        ShowTerminalBOutputs(call.Params);
    } else if (ValueIs(call.Value(), 1)) {
        HideTerminalBOutputs(call.Params);
    }
}

// Sorts six settings of pulse output D by the synchronisation code: 0 brings its signal form and
// normal rates, 1 to 3 only the two shifted rates. Another code leaves the six hidden.
void SynchronisationD(const RuleCall& call) {
    framework::Parameters& params = call.Params;
    // As in PhaseShiftB, a reset ends this call, so the hiding below does not run again on top of
    // the result for the reset value.
    if (ResetWhereSlotBCannotPulse(params, call.Element)) return;
    // Hiding the six first lets the branches below simply add what applies, whichever code was set
    // before.
    SetAll(params,
           {kSignalFormD, kPulseWidthD, kPulseRateD, kShiftedPulseRateD, kMaxPulseRateD,
            kShiftedMaxPulseRateD},
           false);
    if (ValueIs(call.Value(), 0)) {
        SetValidity(params, kSignalFormD, true);
        // The width was hidden a moment ago, so testing for form 2 is enough; other forms need no
        // action.
        if (ElementValueIs(params, kSignalFormD, 2)) SetValidity(params, kPulseWidthD, true);
        SetAll(params, {kPulseRateD, kMaxPulseRateD}, true);
    } else if (ValueIsAnyOf(call.Value(), {1, 2, 3})) {
        SetAll(params, {kShiftedPulseRateD, kShiftedMaxPulseRateD}, true);
    }
}

// Code 0 hides both elements, 1 shows both and 3 shows the threshold alone. Another code, 2
// included, leaves them as they were.
void CurrentOutputControl(const RuleCall& call, const CurrentControl& output) {
    const platform::Variant& code = call.Value();
    if (ValueIs(code, 0)) {
        SetAll(call.Params, {output.Threshold, output.Hysteresis}, false);
    } else if (ValueIs(code, 1)) {
        SetAll(call.Params, {output.Threshold, output.Hysteresis}, true);
    } else if (ValueIs(code, 3)) {
        // Both elements are set here so that the result does not depend on the code before: coming
        // from 0 the threshold appears, coming from 1 the hysteresis disappears.
        SetValidity(call.Params, output.Threshold, true);
        SetValidity(call.Params, output.Hysteresis, false);
    }
}

}  // namespace

void RegisterOutputVariantRules(RuleTables& Tables) {
    for (const TwinPair& pair : kRangeTwins) {
        // The callback keeps its own copy of the pair, which is just two views of string literals,
        // and so does not depend on the loop variable.
        Tables.RegisterDependencyRule(pair.Hart, [pair](const RuleCall& call) {
            CopyValueInItsUnitWhenDifferent(call.Params, call.Element, pair.NonHart);
        });
        // The opposite direction. The two rules point at each other, so an unconditional copy
        // could go back and forth; copying only a value that differs lets the chain end once the
        // twins agree.
        Tables.RegisterDependencyRule(pair.NonHart, [pair](const RuleCall& call) {
            CopyValueInItsUnitWhenDifferent(call.Params, call.Element, pair.Hart);
        });
    }

    for (const CurrentControl& output : kCurrentControls) {
        Tables.RegisterDependencyRule(
            output.Control, [output](const RuleCall& call) { CurrentOutputControl(call, output); });
    }

    // For output A the signal form alone decides; no phase shift or synchronisation is consulted.
    Tables.RegisterDependencyRule(kSignalFormA, [](const RuleCall& call) {
        ApplySignalForm(call.Params, call.Value(), kPulseWidthA);
    });
    Tables.RegisterDependencyRule(kSignalFormB, [](const RuleCall& call) {
        // Without this test, choosing form 2 while the phase shift is 1 would bring back a width
        // that HideTerminalBOutputs had taken away. With phase shift 0, form 2 shows the width and
        // forms 1 and 3 hide it.
        if (ElementValueIs(call.Params, paths::kPulseBPhaseShift, 0)) {
            ApplySignalForm(call.Params, call.Value(), kPulseWidthB);
        } else {
            SetValidity(call.Params, kPulseWidthB, false);
        }
    });
    // The synchronisation of pulse output D is not consulted here.
    Tables.RegisterDependencyRule(kSignalFormD, [](const RuleCall& call) {
        ApplySignalForm(call.Params, call.Value(), kPulseWidthD);
    });

    // Works together with the signal-form rule of output B: ShowTerminalBOutputs applies the
    // stored form, so forms 1 to 3 give the same pulse-width validity whichever of the two
    // elements changes last.
    Tables.RegisterDependencyRule(paths::kPulseBPhaseShift, PhaseShiftB);
    Tables.RegisterDependencyRule(kSynchronisationD, SynchronisationD);
}

}  // namespace rules
