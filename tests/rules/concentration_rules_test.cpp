// Concentration rules on the real model: observed concentration values, unit codes of the
// concentration range and limit records by kind, diagnosis value 3, value lists and the flow
// variants of the selectors standing on a concentration flow, with their cascades.
#include "rules/concentration_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dtm/dtm_state.h"
#include "dtm/i_navigation.h"
#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

// Elements that the tests change or watch: the enable switch, the kind of each concentration,
// diagnosis value 3, and three selectors that hold the number of the measured value they output.
const std::string kEnable = ValueMember("p4354_32_concentration_enable");
const std::string kConc1 = ValueMember("p4352_32_concentration_1");
const std::string kConc2 = ValueMember("p4353_32_concentration_2");
const std::string kDiag3 = ValueMember("p4362_32_diagnosis_3");
const std::string kTerminalA = ValueMember("p42103_32_messwert_klemme_a");
const std::string kTerminalC = ValueMember("p42123_32_messwert_klemme_c");
const std::string kPulseA = ValueMember("p42273_32_messwert_puls_a");

// Observed values of a concentration: concentration, mass flow, volume flow.
struct Observed {
    std::string Concentration, MassFlow, VolumeFlow;
};
// The member order here is the order All() returns, and the index lists of the validity test rely
// on it: 0 concentration, 1 mass flow, 2 volume flow.
const Observed kObserved1{"TC_Concentration_1/observe_Concentration_1",
                          "TC_Concentration_mass_flow_1/observe_Concentration_mass_flow_1",
                          "TC_Concentration_vol_flow_1/observe_Concentration_vol_flow_1"};
const Observed kObserved2{"TC_Concentration_2/observe_Concentration_2",
                          "TC_Concentration_mass_flow_2/observe_Concentration_mass_flow_2",
                          "TC_Concentration_vol_flow_2/observe_Concentration_vol_flow_2"};

using Pairs = std::vector<std::pair<std::string, std::string>>;
// Each row names a unit element first and then the element whose unit follows it. The order of the
// rows counts, because the rule's list is compared position by position. The last row reuses the
// unit element of the row before it: the observed concentration has none of its own in this list.
const Pairs kUnits1{
    {"s4430_32_range_a_conc_1/p4390_32_unit_conc_1",
     "s4430_32_range_a_conc_1/p4422_32_100xxwert_conc_a"},
    {"s4448_32_limit_a_conc1/p4390_32_unit_conc_1",
     "s4448_32_limit_a_conc1/p4441_32_hysteresis_conc_a"},
    {"s4480_32_range_b_conc_1/p4390_32_unit_conc_1",
     "s4480_32_range_b_conc_1/p4472_32_100xxwert_conc_b"},
    {"s4498_32_limit_b_conc1/p4390_32_unit_conc_1",
     "s4498_32_limit_b_conc1/p4491_32_hysteresis_conc_b"},
    {"s4530_32_range_c_conc_1/p4390_32_unit_conc_1",
     "s4530_32_range_c_conc_1/p4522_32_100xxwert_conc_c"},
    {"s4548_32_limit_c_conc1/p4390_32_unit_conc_1",
     "s4548_32_limit_c_conc1/p4541_32_hysteresis_conc_c"},
    {"s4580_32_range_d_conc_1/p4390_32_unit_conc_1",
     "s4580_32_range_d_conc_1/p4572_32_100xxwert_conc_d"},
    {"s4598_32_limit_d_conc1/p4390_32_unit_conc_1",
     "s4598_32_limit_d_conc1/p4591_32_hysteresis_conc_d"},
    {"s4660_32_range_disp1_line1__conc_1/p4390_32_unit_conc_1",
     "s4660_32_range_disp1_line1__conc_1/p4652_32_100xxwert_conc_disp1_line1"},
    {"s4680_32_range_disp2_line1__conc_1/p4390_32_unit_conc_1",
     "s4680_32_range_disp2_line1__conc_1/p4672_32_100xxwert_conc_disp2_line1"},
    {"s4680_32_range_disp2_line1__conc_1/p4390_32_unit_conc_1",
     "TC_Concentration_1/observe_Concentration_1"},
};
// Mirrors the first table row by row. The record numbers are one higher and the unit member is
// p4391 instead of p4390, while the value members inside the records keep their names.
const Pairs kUnits2{
    {"s4431_32_range_a_conc_2/p4391_32_unit_conc_2",
     "s4431_32_range_a_conc_2/p4422_32_100xxwert_conc_a"},
    {"s4449_32_limit_a_conc2/p4391_32_unit_conc_2",
     "s4449_32_limit_a_conc2/p4441_32_hysteresis_conc_a"},
    {"s4481_32_range_b_conc_2/p4391_32_unit_conc_2",
     "s4481_32_range_b_conc_2/p4472_32_100xxwert_conc_b"},
    {"s4499_32_limit_b_conc2/p4391_32_unit_conc_2",
     "s4499_32_limit_b_conc2/p4491_32_hysteresis_conc_b"},
    {"s4531_32_range_c_conc_2/p4391_32_unit_conc_2",
     "s4531_32_range_c_conc_2/p4522_32_100xxwert_conc_c"},
    {"s4549_32_limit_c_conc2/p4391_32_unit_conc_2",
     "s4549_32_limit_c_conc2/p4541_32_hysteresis_conc_c"},
    {"s4581_32_range_d_conc_2/p4391_32_unit_conc_2",
     "s4581_32_range_d_conc_2/p4572_32_100xxwert_conc_d"},
    {"s4599_32_limit_d_conc2/p4391_32_unit_conc_2",
     "s4599_32_limit_d_conc2/p4591_32_hysteresis_conc_d"},
    {"s4661_32_range_disp1_line1__conc_2/p4391_32_unit_conc_2",
     "s4661_32_range_disp1_line1__conc_2/p4652_32_100xxwert_conc_disp1_line1"},
    {"s4681_32_range_disp2_line1__conc_2/p4391_32_unit_conc_2",
     "s4681_32_range_disp2_line1__conc_2/p4672_32_100xxwert_conc_disp2_line1"},
    {"s4681_32_range_disp2_line1__conc_2/p4391_32_unit_conc_2",
     "TC_Concentration_2/observe_Concentration_2"},
};

// The Variant takes its type from the C++ argument, so the cast decides between a byte and, in the
// next helper, a 16-bit integer. The tests write enable and kinds as bytes and selector values as
// integers.
Variant Byte(int value) {
    return Variant(static_cast<uint8_t>(value));
}
Variant Integer(int value) {
    return Variant(static_cast<int16_t>(value));
}

// Counts the navigation-tree recomputations.
class CountingNavigation final : public dtm::INavigation {
  public:
    std::string ClassName() const override { return "CountingNavigation"; }
    void UpdateCurTreeStructure() override { ++Calls; }
    int Calls = 0;
};

// Swaps the model's navigation for a counting one during each test. The helpers then either
// prepare values silently (SetConcentration) or report a change that runs the rules (Change).
class ConcentrationRulesTest : public RealModelTest {
  protected:
    void SetUp() override {
        RealModelTest::SetUp();
        m_State = dtm::DTMStateOf(M().Ctx());
        ASSERT_NE(m_State, nullptr);
        // Kept so that TearDown can put it back; the state object belongs to the model's context
        // and not to this fixture.
        m_SavedNavigation = m_State->Navigation;
        m_State->Navigation = Navigation;
        // Recomputing the tree depends on tracking, so it is switched on explicitly instead of
        // relying on what an earlier test left.
        M().Params().SetTrackChanges(true);
    }
    void TearDown() override {
        m_State->Navigation = m_SavedNavigation;
        // One test switches tracking off, and this undoes it even if that test fails halfway.
        M().Params().SetTrackChanges(true);
    }

    // Stores the three values without reporting them, so no rule has reacted yet. A test can set
    // up a starting point this way and then watch the effect of a single Change.
    static void SetConcentration(int enable, int kind1, int kind2) {
        M().Set(kEnable, Byte(enable));
        M().Set(kConc1, Byte(kind1));
        M().Set(kConc2, Byte(kind2));
    }
    // A change as the framework reports it: the rules run at depth 1 and cascade.
    static void Change(const std::string& path, const Variant& value) {
        M().Set(path, value);
        M().Params().DataChanged(M().Element(path), "");
    }
    // Keeps the order of the input, so results can be compared with an expected list directly and
    // a failure names the paths.
    static std::vector<std::string> ValidAmong(const std::vector<std::string>& paths) {
        std::vector<std::string> valid;
        for (const std::string& p : paths) {
            if (M().Valid(p)) valid.push_back(p);
        }
        return valid;
    }
    static std::vector<std::string> All(const Observed& o) {
        return {o.Concentration, o.MassFlow, o.VolumeFlow};
    }

    // Created with the fixture, so Calls starts at 0 in each test.
    const std::shared_ptr<CountingNavigation> Navigation = std::make_shared<CountingNavigation>();

  private:
    std::shared_ptr<dtm::DTMState> m_State;
    platform::ObjectPtr m_SavedNavigation;
};

TEST_F(ConcentrationRulesTest, UnitPairsOfBothConcentrations) {
    // The list holds pointers to the tables so that they are not copied. The same loop body then
    // checks both concentrations.
    for (const auto& [number, expected] : {std::pair{1, &kUnits1}, std::pair{2, &kUnits2}}) {
        const auto pairs = rules::ConcentrationUnitPairs(number);
        // Equal sizes are required before the loop, which indexes both lists with the same i.
        ASSERT_EQ(pairs.size(), expected->size());
        for (size_t i = 0; i < pairs.size(); ++i) {
            SCOPED_TRACE("concentration " + std::to_string(number) + ", position " +
                         std::to_string(i));
            EXPECT_EQ(pairs[i].UnitPath, (*expected)[i].first);
            EXPECT_EQ(pairs[i].ValuePath, (*expected)[i].second);
        }
    }
    // A number without a concentration raises an error instead of returning an empty list, which a
    // caller could take for "nothing to update".
    EXPECT_THROW(rules::ConcentrationUnitPairs(3), platform::VbError);
}

// Runs each kind for both concentrations and checks three places per pair: the unit element, the
// target's nUnit and its nInitUnit. With kind 2 all three hold 101. Code 246 is the special one:
// the unit element and nInitUnit hold 246, but nUnit holds 0.
TEST_F(ConcentrationRulesTest, KindSetsTheUnitOfEveryRangeLimitAndObservedValue) {
    struct Case {
        Variant Kind;
        int Unit;  // -1: no unit changes
    };
    // A code no kind has (the converter may hold any byte) names no unit, whatever unit the
    // members held: the units follow the kind alone, as a new instance derives them.
    const std::vector<Case> cases{
        {Byte(1), 246},  {Byte(2), 101},  {Byte(3), 57},       {Byte(4), 103},    {Byte(5), 102},
        {Byte(6), 57},   {Byte(7), 160},  {Byte(8), 57},       {Integer(9), 104}, {Byte(0), 246},
        {Byte(10), 246}, {Variant(), -1}, {Variant(2.5), 246}, {Byte(11), 246},   {Byte(255), 246},
    };
    for (const int number : {1, 2}) {
        const Pairs& pairs = number == 1 ? kUnits1 : kUnits2;
        const std::string& selector = number == 1 ? kConc1 : kConc2;
        for (const Case& c : cases) {
            SCOPED_TRACE("concentration " + std::to_string(number) + ", kind " +
                         platform::CStr(c.Kind));
            M().Reset();
            // Both kinds start at 3, so the other concentration has a defined kind while one of
            // them is changed.
            SetConcentration(1, 3, 3);
            // A marker in every unit element, to see which ones the rule writes.
            for (const auto& [unit, value] : pairs) {
                // No case expects unit 7, so a 7 found afterwards shows that the rule left the
                // element alone.
                M().Set(unit, Byte(7));
                M().Element(value)->nUnit = 7;
                M().Element(value)->nInitUnit = 7;
            }
            Change(selector, c.Kind);
            for (const auto& [unit, value] : pairs) {
                SCOPED_TRACE(value);
                const int held = platform::CInt(M().Element(unit)->TransientValue);
                const auto target = M().Element(value);
                // A missing kind is different from an unknown one: the empty Variant leaves the
                // units as they were, while 11, 255 or 2.5 set them to 246.
                if (c.Unit < 0) {
                    EXPECT_EQ(held, 7);
                    EXPECT_EQ(target->nUnit, 7);
                    continue;
                }
                EXPECT_EQ(held, c.Unit);
                // The two fields part just for code 246: nUnit becomes 0 while nInitUnit keeps the
                // code. For kind 4 both are 103.
                EXPECT_EQ(target->nUnit, c.Unit == 246 ? 0 : c.Unit);
                EXPECT_EQ(target->nInitUnit, c.Unit);
            }
        }
    }
    // A kind given as text is converted first, so "8" yields the same 57 as the byte 8.
    EXPECT_EQ(rules::ConcentrationUnitCode(Variant("8")), std::optional<int16_t>(57));
}

// The observed values need enable to be exactly 1; with 0 or 2 none is valid. Kind 8 then selects
// the volume flow and the other kinds listed select the mass flow. Kind 1 differs between the two:
// concentration 1 keeps its values, while concentration 2 loses all three and diagnosis value 3
// becomes valid in their place.
TEST_F(ConcentrationRulesTest, ObservedValuesFollowEnableAndKind) {
    struct Case {
        int Number, Enable;
        Variant Kind;
        // Indices into All(), so {0, 2} means the concentration and its volume flow.
        std::vector<int> Valid;  // 0 concentration, 1 mass flow, 2 volume flow
        bool Diagnosis3;         // concentration 2 only
    };
    // Diagnosis value 3 depends on the kind of concentration 2 and not on enable: with enable 0 it
    // is valid for kind 1 and not for kind 8. A missing kind is treated like an ordinary one here
    // and leaves the concentration and its mass flow valid.
    const std::vector<Case> cases{
        {1, 1, Byte(3), {0, 1}, true},    {1, 1, Byte(8), {0, 2}, true},
        {1, 1, Byte(1), {0, 1}, true},    {1, 0, Byte(8), {}, true},
        {1, 2, Byte(3), {}, true},        {1, 1, Byte(10), {0, 1}, true},
        {2, 1, Byte(3), {0, 1}, false},   {2, 1, Byte(8), {0, 2}, false},
        {2, 1, Byte(1), {}, true},        {2, 0, Byte(8), {}, false},
        {2, 0, Byte(1), {}, true},        {2, 1, Byte(10), {0, 1}, false},
        {2, 1, Variant(), {0, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("concentration " + std::to_string(c.Number) + ", enable " +
                     std::to_string(c.Enable) + ", kind " + platform::CStr(c.Kind));
        M().Reset();
        SetConcentration(c.Enable, 3, 3);
        const Observed& observed = c.Number == 1 ? kObserved1 : kObserved2;
        Change(c.Number == 1 ? kConc1 : kConc2, c.Kind);
        std::vector<std::string> expected;
        for (const int i : c.Valid) expected.push_back(All(observed)[i]);
        EXPECT_EQ(ValidAmong(All(observed)), expected);
        // The other concentration's values are not touched.
        const Observed& other = c.Number == 1 ? kObserved2 : kObserved1;
        // The other three values must still be valid although enable may be 0. The change reported
        // is that of one kind, and its rule looks after its own concentration.
        EXPECT_EQ(ValidAmong(All(other)), All(other));
        // Rows for concentration 1 carry a filler in Diagnosis3, so it is compared just for
        // concentration 2.
        if (c.Number == 2) {
            EXPECT_EQ(M().Valid(kDiag3), c.Diagnosis3);
        }
    }
}

TEST_F(ConcentrationRulesTest, DiagnosisThreeIsSwitchedOffBeforeAndOnAfterTheUnitStep) {
    SetConcentration(1, 3, 3);
    Change(kConc2, Byte(1));
    // Diagnosis value 3 goes off, then on (rules that read what changed follow it and may
    // switch it again), and ends used.
    const std::string validities = M().Validities(kDiag3);
    // The string has one digit per notice, 0 for invalid and 1 for valid, so "01" reads as off,
    // then on.
    EXPECT_EQ(validities.substr(0, 2), "01");
    EXPECT_EQ(validities.back(), '1');
    // The observed concentration is switched off first, then takes the unit (kind 1 announces
    // it on every run) between diagnosis value 3 off and on.
    const std::vector<std::string> order = M().Order({kDiag3, kObserved2.Concentration});
    // Needed before begin() + 4 is formed below, which would run past the end of a shorter list.
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{kObserved2.Concentration, kDiag3, kObserved2.Concentration,
                                        kDiag3}));
    // Concentration 1 leaves it alone.
    M().ClearNotices();
    // The same kind 1 that switches diagnosis value 3 through concentration 2 must not send a
    // single notice for it through concentration 1.
    Change(kConc1, Byte(1));
    EXPECT_EQ(M().Count(kDiag3), 0);
}

// Reports the same kind twice and counts the notices of the second run alone. Kind 1 has unit code
// 246 and announces each range and limit value again; kind 4 has code 103 and stays silent because
// nothing is new.
TEST_F(ConcentrationRulesTest, KindOneReannouncesItsUnitTargetsOtherKindsSettle) {
    for (const int kind : {1, 4}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        M().Reset();
        SetConcentration(1, 3, 3);
        Change(kConc1, Byte(kind));
        // Drops the notices of the first run, in which the units really changed.
        M().ClearNotices();
        Change(kConc1, Byte(kind));
        for (const auto& [unit, value] : kUnits1) {
            // The unit elements themselves are quiet on the second run for both kinds; the
            // repeated notice concerns the value elements.
            EXPECT_EQ(M().Count(unit), 0) << unit;
            if (value == kObserved1.Concentration) continue;  // also switched off and on
            EXPECT_EQ(M().Count(value), kind == 1 ? 1 : 0) << value;
        }
    }
}

TEST_F(ConcentrationRulesTest, EnableOffHidesObservedValuesAndResetsConcentrationChoices) {
    // Enable starts at 1 and the selectors are set without being reported, so whatever happens to
    // them below comes from switching enable off.
    SetConcentration(1, 3, 3);
    // Three selectors stand on concentration values. 25 on terminal A and 27 on pulse A are no
    // longer offered once enable is off and must go back to their initial values, while 26 on
    // terminal C stays.
    M().Set(kTerminalA, Integer(25));
    M().Set(kPulseA, Integer(27));
    M().Set(kTerminalC, Integer(26));
    Change(kEnable, Byte(0));

    std::vector<std::string> observed = All(kObserved1);
    for (const std::string& p : All(kObserved2)) observed.push_back(p);
    EXPECT_TRUE(ValidAmong(observed).empty());
    // The order goes by type of value and not by concentration: both concentrations, then both
    // mass flows, then both volume flows. Each path appears once, so none is announced twice.
    EXPECT_EQ(M().Order(observed),
              (std::vector<std::string>{kObserved1.Concentration, kObserved2.Concentration,
                                        kObserved1.MassFlow, kObserved2.MassFlow,
                                        kObserved1.VolumeFlow, kObserved2.VolumeFlow}));
    // Terminal A is back on its initial mass flow, and its rule followed in the cascade.
    const auto a = M().Element(kTerminalA);
    EXPECT_TRUE(platform::VbEquals(a->TransientValue, a->InitialValue));
    EXPECT_TRUE(M().Valid(
        "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a"));
    // The range of the value that terminal A stood on before must not stay valid beside the mass
    // flow range.
    EXPECT_FALSE(M().Valid("s4430_32_range_a_conc_1/p4422_32_100xxwert_conc_a"));
    // The io_hart element of terminal A has to follow the reset as well, so that both show the
    // same measured value.
    EXPECT_TRUE(platform::VbEquals(
        M().Element("p42103_32_messwert_klemme_io_hart_a/")->TransientValue, a->InitialValue));
    const auto pulse = M().Element(kPulseA);
    EXPECT_TRUE(platform::VbEquals(pulse->TransientValue, pulse->InitialValue));
    // 26 is still offered: it means diagnosis value 3 now.
    EXPECT_TRUE(platform::VbEquals(M().Element(kTerminalC)->TransientValue, Integer(26)));
    // One change of enable recomputes the tree once, however many selectors it resets in its
    // cascade.
    EXPECT_EQ(Navigation->Calls, 1);
}

// Switching on is not the reverse of switching off. Enable hides the observed values, but they
// become valid again through a change of kind, which decides between mass flow and volume flow.
TEST_F(ConcentrationRulesTest, EnableOnValidatesNoObservedValue) {
    SetConcentration(0, 3, 3);
    for (const Observed* o : {&kObserved1, &kObserved2}) {
        // Made invalid by hand first; otherwise values that were already valid would hide whether
        // enable had touched them.
        for (const std::string& p : All(*o)) M().SetValid(p, false);
    }
    Change(kEnable, Byte(1));
    EXPECT_TRUE(ValidAmong(All(kObserved1)).empty());
    EXPECT_TRUE(ValidAmong(All(kObserved2)).empty());
}

// Starts with tracking on. Enable brings the count to 1, the two kind changes leave it there, and
// so does a second change of enable once tracking is off.
TEST_F(ConcentrationRulesTest, TreeIsRecomputedOnlyByEnableAndOnlyWhileTracked) {
    Change(kEnable, Byte(1));
    EXPECT_EQ(Navigation->Calls, 1);
    Change(kConc1, Byte(2));
    Change(kConc2, Byte(2));
    EXPECT_EQ(Navigation->Calls, 1);
    M().Params().SetTrackChanges(false);
    Change(kEnable, Byte(0));
    EXPECT_EQ(Navigation->Calls, 1);
    // The rest of the rule still acts.
    EXPECT_FALSE(M().Valid(kObserved1.Concentration));
}

// Value 27 stands on the flow of concentration 1, which is a mass flow for kind 3 and a volume
// flow for kind 8. The selector keeps its number; what changes is which of the two range or pulse
// records is valid.
TEST_F(ConcentrationRulesTest, KindEightSwitchesTheSelectorsOnItsFlowToVolume) {
    SetConcentration(1, 3, 3);
    M().Set(kTerminalA, Integer(27));
    M().Set(kPulseA, Integer(27));
    // Reports the value that is already stored, so that the selector's own rule runs and sets the
    // mass flow variant as the starting point.
    Change(kTerminalA, Integer(27));
    Change(kPulseA, Integer(27));
    const std::string volumeRange =
        "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a";
    const std::string massRange =
        "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
    const std::string volumePulse =
        "s42455_32_puls_a_pulswertigkeit_volumen/p42295_32_puls_a_pulsgewicht_volumen";
    const std::string massPulse =
        "s42456_32_puls_a_pulswertigkeit_masse/p42296_32_puls_a_pulsgewicht_masse";
    // Without this starting state the checks after the change could pass although nothing had
    // switched.
    ASSERT_TRUE(M().Valid(massRange));
    ASSERT_FALSE(M().Valid(volumeRange));

    Change(kConc1, Byte(8));
    EXPECT_TRUE(M().Valid(volumeRange));
    EXPECT_FALSE(M().Valid(massRange));
    EXPECT_TRUE(M().Valid(volumePulse));
    EXPECT_FALSE(M().Valid(massPulse));
    EXPECT_TRUE(M().Valid(kObserved1.VolumeFlow));
    EXPECT_FALSE(M().Valid(kObserved1.MassFlow));
    // The first pair is the concentration range of terminal A. It takes unit 57 of kind 8 in the
    // same change that moves the selectors.
    EXPECT_EQ(M().Element(kUnits1[0].second)->nUnit, 57);

    // Concentration 2's kind does not move the selectors on concentration 1's flow.
    Change(kConc2, Byte(8));
    // Concentration 2 goes to kind 8 and back to 3. If its kind reached terminal A, the step back
    // would switch the range to mass flow again.
    Change(kConc2, Byte(3));
    EXPECT_TRUE(M().Valid(volumeRange));
}

// Kind 1 means that concentration 2 is not used, so a selector standing on its flow loses its
// value and falls back to the initial one. Enable stays at 1 here: the kind alone causes the
// reset.
TEST_F(ConcentrationRulesTest, ConcentrationTwoUnusedResetsTheSelectorsOnItsFlow) {
    SetConcentration(1, 3, 8);
    // 28 is to concentration 2 what 27 is to concentration 1. It is stored without a report, so
    // the reset comes from the kind change that follows.
    M().Set(kTerminalA, Integer(28));
    Change(kConc2, Byte(1));
    const auto a = M().Element(kTerminalA);
    EXPECT_TRUE(platform::VbEquals(a->TransientValue, a->InitialValue));
    EXPECT_TRUE(M().Valid(
        "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a"));
}

}  // namespace
}  // namespace rules_test
