// Output variant rules on the real model, each change announced as the framework does (depth 1)
// so that the rules cascade: the current-range twins, current-output control, pulse signal
// form, the phase shift of pulse output B and the synchronisation of pulse output D.
#include "rules/output_variant_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

// The selection codes of the outputs are stored as signed 16-bit values. Cases that need a text,
// an empty value or a floating-point number build their Variant directly.
Variant Int(int v) {
    return Variant(static_cast<int16_t>(v));
}

// Pulse outputs.
const std::string kSignalFormA = ValueMember("p38103_32_pulsausgang_a_ctrl_signalform");
// Shown by signal form 2, hidden by forms 1 and 3, and left as it was by form 4. The widths of B
// and D are tested against the same codes where they appear.
const std::string kPulseWidthA = ValueMember("p38101_32_pulsausgang_a_pulslaenge");
const std::string kSignalFormB = ValueMember("p38803_32_pulsausgang_b_ctrl_signalform");
const std::string kPulseWidthB = ValueMember("p38801_32_pulsausgang_b_pulslaenge");
const std::string kSignalFormD = ValueMember("p38828_32_pulsausgang_d_ctrl_signalform");
const std::string kPulseWidthD = ValueMember("p38826_32_pulsausgang_d_pulslaenge");
// 1 hides terminal B's own settings, 0 brings back those that fit the chosen quantities, and
// another code such as 2 changes nothing. While it is 1, the pulse width of B stays hidden
// whatever the signal form says.
const std::string kPhaseShiftB = ValueMember("p38823_32_puls_b_phasenverschiebung");
// 0 selects the plain pulse rates of D, 1 and 3 select the phase-shifted ones, and an unknown code
// such as 5 selects neither.
const std::string kSyncD = ValueMember("p38829_32_pulsausgang_d_ctrl_synchronisati");
const std::string kRateD = ValueMember("p38833_32_frequenzausgang_d_100x_pulsrate");
// Counterpart of kRateD: the synchronisation of D shows one or the other, and in none of the cases
// below are both valid.
const std::string kShiftedRateD = ValueMember("p38845_32_frequ_d_100x_pulsrate_phasenvers");
const std::string kMaxRateD = ValueMember("p38843_32_pulsausgang_d_max__pulsrate");
const std::string kShiftedMaxRateD = ValueMember("p38844_32_puls_d_max__pulsrate_phasenversc");

// Terminal B's own output settings that the phase shift switches, in the rule's order.
const std::string kRateB = ValueMember("p38808_32_frequenzausgang_b_100x_pulsrate");
// Chooses which range record in kRangesB is shown. Pulse output B has a selector of its own,
// kPulseMeasuredB, which governs the pulse variants and units instead.
const std::string kMeasuredB = ValueMember("p42113_32_messwert_klemme_b");
// Two entries for each record, the 0 value before the 100 value, so record n stands at 2n and 2n +
// 1. The test for switching the phase shift off relies on this when it expects only entries 2 and
// 3, the volume-flow range, to be valid.
const std::vector<std::string> kRangesB{
    "s42472_32_messbereich_b_durchflussgeschwin/p42223_32_0xxwert_geschwindigkeit_b",
    "s42472_32_messbereich_b_durchflussgeschwin/p42222_32_100xxwert_geschwindigkeit_b",
    "s42473_32_messbereich_b_volumendurchfluss/p42227_32_0xxwert_volumendurchfluss_b",
    "s42473_32_messbereich_b_volumendurchfluss/p42226_32_100xxwert_volumendurchfluss_b",
    "s42474_32_messbereich_b_massedurchfluss/p42231_32_0xxwert_massendurchfluss_b",
    "s42474_32_messbereich_b_massedurchfluss/p42230_32_100xxwert_massendurchfluss_b",
    "s42475_32_messbereich_b_spulentemperatur/p42235_32_0xxwert_spulentemperatur_b",
    "s42475_32_messbereich_b_spulentemperatur/p42234_32_100xxwert_spulentemperatur_b",
    "s42476_32_messbereich_b_leitfaehigkeit/p42239_32_0xxwert_dichte_b",
    "s42476_32_messbereich_b_leitfaehigkeit/p42238_32_100xxwert_dichte_b",
    "s4480_32_range_b_conc_1/p4473_32_0xxwert_conc_b",
    "s4480_32_range_b_conc_1/p4472_32_100xxwert_conc_b",
    "s4481_32_range_b_conc_2/p4473_32_0xxwert_conc_b",
    "s4481_32_range_b_conc_2/p4472_32_100xxwert_conc_b",
    "s4482_32_range_b_diag_1/p42953_32_0xxwert_diagnose_b",
    "s4482_32_range_b_diag_1/p42954_32_100xxwert_diagnose_b",
    "s4483_32_range_b_diag_2/p42953_32_0xxwert_diagnose_b",
    "s4483_32_range_b_diag_2/p42954_32_100xxwert_diagnose_b",
    "s4484_32_range_b_diag_3/p42953_32_0xxwert_diagnose_b",
    "s4484_32_range_b_diag_3/p42954_32_100xxwert_diagnose_b",
};
// Settings that the phase shift switches as a block, whatever quantity terminal B measures: hidden
// with 1, shown with 0.
const std::vector<std::string> kCurrentB{
    ValueMember("p38716_32_stromausgang_b_ctrl_vorzeichen"),
    "s42478_32_stromausgang_b_begrenzung/p38703_32_stromausgang_b_untere_grenze",
    "s42478_32_stromausgang_b_begrenzung/p38702_32_stromausgang_b_obere_grenze",
    "s42477_32_stromausgang_b_smu/p38705_32_stromausgang_b_smu_schwelle",
    "s42477_32_stromausgang_b_smu/p38706_32_stromausgang_b_smu_hysterese",
    ValueMember("p38754_32_pulsausgang_b_zeitkonstante"),
    ValueMember("p38818_32_pulsausgang_b_max__pulsrate"),
};
const std::string kPulseMeasuredB = ValueMember("p42397_32_messwert_puls_b");
const std::string kPulseMeasuredA = ValueMember("p42273_32_messwert_puls_a");
const std::string kPulseMeasuredD = ValueMember("p42272_32_messwert_puls_d");
// Shared by pulse outputs A, B and D.
const std::string kVolumePulseUnit = ValueMember("p42192_32_einheit_volumen_pro_puls");
// Because outputs A, B and D share the two units, hiding B alone must not hide a unit that A or D
// still needs.
const std::string kMassPulseUnit = ValueMember("p42191_32_einheitxmasse_pro_puls");
// The shared unit has to stay first: the tests skip it with begin() + 1 to get B's own settings
// and use index 1 for B's pulse weight.
const std::vector<std::string> kVolumePulseB{
    kVolumePulseUnit,
    "s42480_32_puls_a_pulswertigkeit_volumen/p42297_32_puls_b_pulsgewicht_volumen",
    "s42482_32_puls_b_scheichmenge_volumen/p42393_32_puls_b_smu_schwellw_volumen",
    "s42482_32_puls_b_scheichmenge_volumen/p42395_32_puls_b_smu_hysterese_volumen"};
// Same layout as kVolumePulseB, with the shared unit first and B's own settings after it.
const std::vector<std::string> kMassPulseB{
    kMassPulseUnit, "s42481_32_puls_b_pulswertigkeit_masse/p42298_32_puls_b_pulsgewicht_masse",
    "s42483_32_puls_b_schleichmenge_masse/p42394_32_puls_b_smu_schwellw_masse",
    "s42483_32_puls_b_schleichmenge_masse/p42396_32_puls_b_smu_hysterese_masse"};
// Decides whether the phase shift touches the frequency simulation of B: with 2 it is shown again
// when the shift goes off, with 3 (a pulse output) it is left alone.
const std::string kHardwareB = ValueMember("p42097_32_hardware_b");
const std::string kLimitVolumeB =
    "s42446_32_grenzwert_b_volumendurchfluss/p43013_32_schwelle_volumendurchf_b";
const std::string kLimitMassB =
    "s42447_32_grenzwert_b_massedurchfluss/p43014_32_schwelle_massedurchf_b";

class OutputVariantRulesTest : public RealModelTest {
  protected:
    // Sets the value and announces it as the framework does after an edit.
    static void Change(const std::string& path, const Variant& value) {
        M().Set(path, value);
        // Announcing the change, and not just storing it, is what starts the rules. When a rule
        // writes another trigger, that element's rule runs as well, which is what the twin tests
        // count.
        M().Params().DataChanged(M().Element(path), "");
    }
    static void SetValid(const std::vector<std::string>& paths, bool valid) {
        for (const std::string& path : paths) M().SetValid(path, valid);
    }
    // Uses EXPECT and names the path, so one wrong element does not hide the results of those
    // after it.
    static void ExpectValid(const std::vector<std::string>& paths, bool valid) {
        for (const std::string& path : paths) EXPECT_EQ(M().Valid(path), valid) << path;
    }
    // Notices other than those of the trigger and of the data-set state.
    static std::vector<std::string> OtherNotices(const std::string& trigger) {
        // Names keep their order and repeats, and an empty result means that the change reached no
        // other element.
        std::vector<std::string> names;
        for (const Notice& n : M().Recorder->Notices) {
            if (n.Name != trigger && n.Name != "DataStatus") names.push_back(n.Name);
        }
        return names;
    }
};

// Editing either twin must write the same value into the other. That write triggers the other
// twin's rule, which must find both equal and stop; without this check the two rules would keep
// calling each other.
TEST_F(OutputVariantRulesTest, RangeTwinsCopyOnceAndSettle) {
    const std::vector<std::pair<std::string, std::string>> twins{
        {"s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom",
         "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom"},
        {"s42407_32_uexbereich_strom_a/p38032_32_stromausgang_a_maximalstrom",
         "s42467_32_uexbereich_strom_a_non_hart/p38032_32_stromausgang_a_maximalstrom"},
        {"s42450_32_0x100x_strom_c_hart/p38131_32_stromausgang_c_100x_strom",
         "s42465_32_0x100x_strom_c_non_hart/p38131_32_stromausgang_c_100x_strom"},
        {"s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom",
         "s42468_32_uexbereich_strom_c_non_hart/p38132_32_stromausgang_c_maximalstrom"},
    };
    for (const auto& [hart, nonHart] : twins) {
        // Runs each pair in both directions, since the rule must not depend on which twin was
        // edited.
        for (const auto& [changed, other] : {std::pair(hart, nonHart), std::pair(nonHart, hart)}) {
            SCOPED_TRACE(changed);
            // The other twin starts at 0.02, different from the 0.0205 to come, so a copy is
            // really needed. Notices are cleared after this, so that the counts below cover the
            // change alone.
            M().Set(other, Variant(0.02));
            M().ClearNotices();
            Change(changed, Variant(0.0205));
            // Strict comparison looks at the type as well as the value, so a copy that converted
            // the number would fail.
            EXPECT_TRUE(
                platform::StrictEquals(M().Element(other)->TransientValue, Variant(0.0205)));
            EXPECT_EQ(M().Count(other), 1);
            EXPECT_EQ(M().Count(changed), 1);  // the copy's rule finds both equal

            // The same value again: nothing to copy.
            M().ClearNotices();
            Change(changed, Variant(0.0205));
            // Both twins already hold 0.0205, so the rule has to leave the other one untouched and
            // not write the same value again.
            EXPECT_EQ(M().Count(other), 0);
        }
    }
    // A copy is exact: a text stays a text.
    const auto& [hart, nonHart] = twins[0];
    // The number 20.0 and the text "20" may look equal in a loose comparison, which would skip the
    // copy. The text must still arrive, so the rule has to tell the two types apart.
    M().Set(nonHart, Variant(20.0));
    Change(hart, Variant("20"));
    EXPECT_TRUE(platform::StrictEquals(M().Element(nonHart)->TransientValue, Variant("20")));
}

TEST_F(OutputVariantRulesTest, RangeTwinsHoldingNaNSettle) {
    // NaN equals nothing, itself included; the twins must still stop copying.
    const std::string hart = "s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom";
    const std::string nonHart =
        "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom";
    M().Set(nonHart, Variant(0.02));
    // With a plain equality test the twins would look different even after the copy, and each rule
    // would write to the other again. One notice for each twin shows that the copying stops after
    // the first write.
    Change(hart, Variant(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(std::isnan(M().Element(nonHart)->TransientValue.NumericValue()));
    EXPECT_EQ(M().Count(hart), 1);
    EXPECT_EQ(M().Count(nonHart), 1);
}

// The control code switches threshold and hysteresis separately. 1 shows both, 3 shows only the
// threshold, 0 and an empty value hide both, and 2 leaves each as it was. The text "1" counts as
// the number 1.
TEST_F(OutputVariantRulesTest, CurrentOutputControlSwitchesThresholdAndHysteresis) {
    // Each inner list holds the control element, the threshold and the hysteresis, in this order;
    // the loop addresses them by index.
    const std::vector<std::vector<std::string>> outputs{
        {ValueMember("p38017_32_stromausgang_a_ctrl_bu"),
         "s42415_32_stromausgang_a_bu/p38011_32_stromausgang_a_bu_schwelle",
         "s42415_32_stromausgang_a_bu/p38012_32_stromausgang_a_bu_hysterese"},
        {ValueMember("p38717_32_stromausgang_b_ctrl_bu"),
         "s42479_32_stromausgang_b_bu/p38711_32_stromausgang_b_bu_schwelle",
         "s42479_32_stromausgang_b_bu/p38712_32_stromausgang_b_bu_hysterese"},
        {ValueMember("p38092_32_stromausgang_c_ctrl_bu"),
         "s42454_32_stromausgang_c_bu/p38086_32_stromausgang_c_bu_schwelle",
         "s42454_32_stromausgang_c_bu/p38087_32_stromausgang_c_bu_hysterese"},
    };
    struct Case {
        Variant Code;
        // The two start in opposite states so that leaving them alone can be told from showing or
        // hiding both: only code 2 ends with the same false and true that it began with.
        bool Threshold, Hysteresis;  // from threshold invalid, hysteresis valid
    };
    const std::vector<Case> cases{{Int(0), false, false},    {Int(1), true, true},
                                  {Int(3), true, false},     {Int(2), false, true},
                                  {Variant(), false, false}, {Variant("1"), true, true}};
    for (const std::vector<std::string>& output : outputs) {
        for (const Case& c : cases) {
            SCOPED_TRACE(output[0] + " = " + platform::CStr(c.Code));
            M().ForgetRuleRuns();
            // Set again for each case, because the case before has switched them and the model is
            // not reset in between.
            M().SetValid(output[1], false);
            M().SetValid(output[2], true);
            Change(output[0], c.Code);
            EXPECT_EQ(M().Valid(output[1]), c.Threshold);
            EXPECT_EQ(M().Valid(output[2]), c.Hysteresis);
        }
    }
}

TEST_F(OutputVariantRulesTest, SignalFormSwitchesThePulseWidth) {
    struct Case {
        std::string Form, Width;
        // Stored before the signal form is announced, because the rule for B reads the phase shift
        // at that moment.
        int PhaseShiftB, SyncD;
        int Code;
        // The state before matters for code 4, which leaves the width alone: hidden stays hidden
        // and valid stays valid. The other codes start from the opposite of the expected result.
        bool WidthBefore, WidthAfter;
    };
    // Form 4 for B shows the difference the phase shift makes: with the shift off it would change
    // nothing, but with the shift on a width that was valid must be hidden.
    const std::vector<Case> cases{
        {kSignalFormA, kPulseWidthA, 0, 0, 1, true, false},
        {kSignalFormA, kPulseWidthA, 0, 0, 3, true, false},
        {kSignalFormA, kPulseWidthA, 0, 0, 2, false, true},
        {kSignalFormA, kPulseWidthA, 0, 0, 4, false, false},
        {kSignalFormA, kPulseWidthA, 0, 0, 4, true, true},
        {kSignalFormB, kPulseWidthB, 0, 0, 2, false, true},
        {kSignalFormB, kPulseWidthB, 0, 0, 3, true, false},
        // Phase shift on: the width of B is hidden whatever the form.
        {kSignalFormB, kPulseWidthB, 1, 0, 2, true, false},
        {kSignalFormB, kPulseWidthB, 1, 0, 4, true, false},
        // The synchronisation of D is not consulted.
        {kSignalFormD, kPulseWidthD, 0, 2, 2, false, true},
        {kSignalFormD, kPulseWidthD, 0, 0, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Form + " = " + std::to_string(c.Code));
        M().Reset();
        M().Set(kPhaseShiftB, Int(c.PhaseShiftB));
        M().Set(kSyncD, Int(c.SyncD));
        M().SetValid(c.Width, c.WidthBefore);
        Change(c.Form, Int(c.Code));
        EXPECT_EQ(M().Valid(c.Width), c.WidthAfter);
    }
}

// The synchronisation decides three things for D at once: whether the signal form is shown,
// whether the pulse width may appear, and whether the plain or the phase-shifted rates apply.
TEST_F(OutputVariantRulesTest, SynchronisationOfPulseOutputD) {
    // The order is fixed by the Valid lists of the cases: form and width first, then rate and
    // maximum rate, the plain one at 2 and 4 and the shifted one at 3 and 5.
    const std::vector<std::string> six{kSignalFormD,  kPulseWidthD, kRateD,
                                       kShiftedRateD, kMaxRateD,    kShiftedMaxRateD};
    struct Case {
        Variant Code;
        int Form;
        std::vector<bool> Valid;  // in the order of `six`
    };
    // With code 0 the signal form is shown and the width follows it: form 1 hides the width, form
    // 2 shows it. With 1 or 3 form and width are hidden even for form 2, and only the shifted
    // rates remain. Code 5 hides all six.
    const std::vector<Case> cases{
        {Int(0), 1, {true, false, true, false, true, false}},
        {Int(0), 2, {true, true, true, false, true, false}},
        {Int(1), 2, {false, false, false, true, false, true}},
        {Int(3), 1, {false, false, false, true, false, true}},
        {Int(5), 2, {false, false, false, false, false, false}},
    };
    M().Set(kHardwareB, Int(3));  // slot B pulses: the synchronisation holds any code
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::CStr(c.Code) + " with form " + std::to_string(c.Form));
        // Starting from six valid elements means that each false entry of a case must come from
        // the rule.
        SetValid(six, true);
        // The form has to be stored first, since the rule for code 0 reads it to decide about the
        // pulse width.
        M().Set(kSignalFormD, Int(c.Form));
        Change(kSyncD, c.Code);
        for (size_t i = 0; i < six.size(); ++i) EXPECT_EQ(M().Valid(six[i]), c.Valid[i]) << six[i];
    }
}

TEST_F(OutputVariantRulesTest, PhaseShiftOnHidesTerminalBOutputsButNotThePulseUnitsOthersUse) {
    // Everything collected in this list must be hidden by the phase shift. The two shared units
    // and the frequency simulation stay out of it because they follow other conditions.
    std::vector<std::string> all{kSignalFormB, kPulseWidthB,    kRateB,
                                 kMeasuredB,   kPulseMeasuredB, "simulation_pulse_b"};
    all.insert(all.end(), kRangesB.begin(), kRangesB.end());
    all.insert(all.end(), kCurrentB.begin(), kCurrentB.end());
    // B's own pulse variants; the shared units are checked below.
    all.insert(all.end(), kVolumePulseB.begin() + 1, kVolumePulseB.end());
    all.insert(all.end(), kMassPulseB.begin() + 1, kMassPulseB.end());
    SetValid(all, true);
    SetValid({kVolumePulseUnit, kMassPulseUnit}, true);
    M().Set(kHardwareB, Int(3));
    M().SetValid("simulation_frequency_b", true);
    // Pulse output A counts volume, D mass: both shared units stay in use for them.
    M().Set(kPulseMeasuredA, Int(21));
    M().Set(kPulseMeasuredD, Int(22));

    // B's own pulse settings go, but the shared units survive: A with 21 needs the volume unit and
    // D with 22 the mass unit.
    Change(kPhaseShiftB, Int(1));
    ExpectValid(all, false);
    EXPECT_TRUE(M().Valid(kVolumePulseUnit));
    EXPECT_TRUE(M().Valid(kMassPulseUnit));
    // With no other output counting a flow, B's hiding leaves both units unused.
    SetValid({kVolumePulseUnit, kMassPulseUnit}, true);
    // 20 counts neither volume nor mass, so A and D no longer need a unit.
    M().Set(kPulseMeasuredA, Int(20));
    M().Set(kPulseMeasuredD, Int(20));
    // The phase shift is already 1, so it goes to 0 first to make the second 1 a real change that
    // runs the rule with the new selections.
    Change(kPhaseShiftB, Int(0));
    Change(kPhaseShiftB, Int(1));
    EXPECT_FALSE(M().Valid(kVolumePulseUnit));
    EXPECT_FALSE(M().Valid(kMassPulseUnit));
    // Hardware B is a pulse output: its frequency simulation is left alone.
    EXPECT_TRUE(M().Valid("simulation_frequency_b"));
}

// Switching off does not simply undo switching on. It shows the fixed settings of B in full, but
// of the ranges only the one that fits the measured value, and it leaves some elements as they
// were.
TEST_F(OutputVariantRulesTest, PhaseShiftOffShowsTheSettingsOfTheChosenQuantities) {
    std::vector<std::string> hidden{kSignalFormB, kPulseWidthB, kRateB, "simulation_frequency_b"};
    hidden.insert(hidden.end(), kRangesB.begin(), kRangesB.end());
    hidden.insert(hidden.end(), kCurrentB.begin(), kCurrentB.end());
    // All of these start hidden, so the ones found valid later were switched on by the rule.
    SetValid(hidden, false);
    // Selectors valid already, so that only this rule acts on the variants.
    SetValid({kMeasuredB, kPulseMeasuredB}, true);
    // 27 is the flow of concentration 1, and type 8, set next, makes it a volume flow. It
    // therefore leads to the same range record as a plain volume flow.
    M().Set(kMeasuredB, Int(27));
    M().Set(ValueMember("p4352_32_concentration_1"), Int(8));
    M().Set(kPulseMeasuredB, Int(27));
    // Form 2 is the one that shows the pulse width; with form 1 or 3 the width would not be
    // expected back.
    M().Set(kSignalFormB, Int(2));
    // With 2 the frequency simulation of B has to come back, unlike the hardware code 3 in the
    // previous test.
    M().Set(kHardwareB, Int(2));
    // The limits start the wrong way round for a volume flow, mass valid and volume not, so a rule
    // that adjusted them would be noticed.
    M().SetValid(kLimitVolumeB, false);
    M().SetValid(kLimitMassB, true);
    // Units and pulse weights also start the wrong way round. The shared units must flip to match
    // the volume flow, while B's own weights must stay as set here.
    SetValid({kVolumePulseUnit, kVolumePulseB[1]}, false);
    SetValid({kMassPulseUnit, kMassPulseB[1]}, true);
    // Pulse outputs A and D count nothing: only B decides the shared units.
    M().Set(kPulseMeasuredA, Int(20));
    M().Set(kPulseMeasuredD, Int(20));
    // Stored without running the rule, so that the change to 0 below is the single step under
    // test.
    M().Set(kPhaseShiftB, Int(1));

    Change(kPhaseShiftB, Int(0));
    ExpectValid({kSignalFormB, kPulseWidthB, kRateB, "simulation_frequency_b"}, true);
    ExpectValid(kCurrentB, true);
    // 27 with concentration 1 of type 8: the volume-flow range, nothing else of the ranges.
    for (size_t i = 0; i < kRangesB.size(); ++i) {
        // Entries 2 and 3 are the 0 and 100 values of the volume-flow record; the other eighteen
        // must stay hidden.
        EXPECT_EQ(M().Valid(kRangesB[i]), i == 2 || i == 3) << kRangesB[i];
    }
    // Limit records and, for 27, the pulse variants stay as they were.
    EXPECT_FALSE(M().Valid(kLimitVolumeB));
    EXPECT_TRUE(M().Valid(kLimitMassB));
    // The pulse weight of B stays hidden although the shared volume unit next to it in the list
    // becomes valid: for 27 only the units follow the concentration type.
    EXPECT_FALSE(M().Valid(kVolumePulseB[1]));
    EXPECT_TRUE(M().Valid(kMassPulseB[1]));
    // The shared units follow what the outputs count: B counts volume (27, type 8).
    EXPECT_TRUE(M().Valid(kVolumePulseUnit));
    EXPECT_FALSE(M().Valid(kMassPulseUnit));

    // Pulse output B counting volume: its volume variant comes back.
    M().Set(kPulseMeasuredB, Int(21));
    M().Set(kPhaseShiftB, Int(1));
    Change(kPhaseShiftB, Int(0));
    // The whole list is checked, from the shared unit at index 0 to B's own pulse weight,
    // threshold and hysteresis.
    ExpectValid(kVolumePulseB, true);
}

TEST_F(OutputVariantRulesTest, PhaseShiftOtherThanZeroOrOneChangesNothing) {
    M().Set(kHardwareB, Int(3));  // slot B pulses: the phase shift holds any code
    Change(kPhaseShiftB, Int(2));
    // The trigger's own notice and the data-set state are filtered out; one more notice from
    // another element would show that code 2 was treated like 0 or 1.
    EXPECT_EQ(OtherNotices(kPhaseShiftB), std::vector<std::string>{});
}

}  // namespace
}  // namespace rules_test
