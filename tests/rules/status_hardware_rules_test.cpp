// Detected-module, hardware-function and status-function rules on the real model, each change
// announced as the framework does (depth 1) so that the rules cascade.
#include "rules/status_hardware_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dtm/dtm_state.h"
#include "dtm/i_navigation.h"
#include "real_model.h"
#include "rules/status_sources.h"

namespace rules_test {
namespace {

using platform::Variant;

// Wraps `v` as a 16-bit integer Variant. The cast picks the subtype the Variant holds, so `v` has
// to fit into int16_t.
Variant Int(int v) {
    return Variant(static_cast<int16_t>(v));
}

// Stands in for the real navigation and only counts the refresh requests, so that a test can tell
// how often the rules asked for the tree.
class CountingNavigation final : public dtm::INavigation {
  public:
    void UpdateCurTreeStructure() override { ++Updates; }
    int Updates = 0;
};

// The element paths of one slot. A simulation is looked up at index code - 1, so a slot without a
// simulation for a code needs an "" in that place to keep the later ones at their index.
struct SlotPaths {
    std::string Detected, Hardware, StatusFunction;
    std::vector<std::string> Simulations;  // by hardware code 1 to 6; "" where none
};

// The order A, B, C, D is fixed, because Slot() turns a letter into an index. The table is built
// on the first call and lives until the program ends, so references into it stay valid.
const std::vector<SlotPaths>& Slots() {
    static const std::vector<SlotPaths> slots{
        {ValueMember("p42070_32_hardware_detekt_a"),
         ValueMember("p42096_32_hardware_a"),
         ValueMember("p42499_32_funktion_statusausgang_a"),
         {"simulation_current_a", "simulation_frequency_a", "simulation_pulse_a",
          "simulation_status_a", "simulation_limit_a", "simulation_control_a"}},
        {ValueMember("p42060_32_hardware_detekt_b"),
         ValueMember("p42097_32_hardware_b"),
         ValueMember("p42500_32_funktion_statusausgang_b"),
         {"simulation_current_b", "simulation_frequency_b", "simulation_pulse_b",
          "simulation_status_b", "simulation_limit_b", "simulation_control_b"}},
        {ValueMember("p42080_32_hardware_detekt_c"),
         ValueMember("p42098_32_hardware_c"),
         ValueMember("p42497_32_funktion_statusausgang_c"),
         {"simulation_current_c", "", "", "simulation_status_c", "simulation_limit_c", ""}},
        {ValueMember("p42050_32_hardware_detekt_d"),
         ValueMember("p42099_32_hardware_d"),
         ValueMember("p42498_32_funktion_statusausgang_d"),
         {"", "simulation_frequency_d", "simulation_pulse_d", "simulation_status_d",
          "simulation_limit_d", ""}},
    };
    return slots;
}
// Takes 'A' to 'D' only: 'C' - 'A' gives index 2, and operator[] checks no bounds.
const SlotPaths& Slot(char letter) {
    return Slots()[static_cast<size_t>(letter - 'A')];
}

// These constants are built during static initialisation, so ValueMember runs here before any
// fixture has set up.
const std::string kPhaseShiftB = ValueMember("p38823_32_puls_b_phasenverschiebung");
const std::string kSyncD = ValueMember("p38829_32_pulsausgang_d_ctrl_synchronisati");
const std::string kObserveA = "TC_current_output_A/observe_current_output";
const std::string kObserveC = "TC_current_output_C/observe_current_output";
const std::string kMeasuredA = ValueMember("p42103_32_messwert_klemme_a");
const std::string kViewACurr = "p42103_32_messwert_klemme_io_hart_a_curr/";
const std::string kViewAFreq = "p42103_32_messwert_klemme_io_hart_a_freq/";
const std::string kMeasuredB = ValueMember("p42113_32_messwert_klemme_b");
const std::string kViewBFreq = "p42113_32_messwert_klemme_io_hart_b_freq/";
const std::string kViewBCurr = "p42113_32_messwert_klemme_io_hart_b_curr/";

// The paths come as string_view and are copied into std::string, which is what ValidOf() and
// SetAllValid() take. Their order is kept.
std::vector<std::string> Selectors(char output) {
    std::vector<std::string> paths;
    for (const std::string_view path : rules::StatusOutputSelectorPaths(output)) {
        paths.emplace_back(path);
    }
    return paths;
}

// Swaps a counting navigation into the DTM state for the length of a test and gives each hardware
// element value lists that the detected-module rule can select. What it replaces is put back in
// TearDown().
class StatusHardwareRulesTest : public RealModelTest {
  protected:
    // The base set-up has to come first, since everything below works on the model through M().
    void SetUp() override {
        RealModelTest::SetUp();
        m_State = dtm::DTMStateOf(M().Ctx());
        // Kept so that TearDown() can hand the state its own navigation back; from the next line
        // on, refresh requests reach the counter.
        m_SavedNavigation = m_State->Navigation;
        m_State->Navigation = Navigation;
        // The detected module of slot C rewrites this initial value, so it is saved before a test
        // can change it.
        m_SavedInitialC = M().Element(Slot('C').Hardware)->InitialValue;
        M().Params().SetTrackChanges(true);
        for (const SlotPaths& slot : Slots()) {
            std::string lists;
            // Builds "1:{1:x}2:{2:x}" and so on up to list 7. The list number equals the module
            // code, so a test can read the selected list straight from CurValueListIndex().
            for (int n = 1; n <= 7; ++n)
                lists += std::to_string(n) + ":{" + std::to_string(n) + ":x}";
            M().Element(slot.Hardware)->SetValueLists(M().Ctx(), lists);
        }
        // Comes last, so that the tests count only notices caused by their own changes.
        M().ClearNotices();
    }
    // GoogleTest also runs this after a failed assertion has ended a test early, so tracking comes
    // back on even if the test stopped while it was off.
    void TearDown() override {
        m_State->Navigation = m_SavedNavigation;
        M().Element(Slot('C').Hardware)->InitialValue = m_SavedInitialC;
        M().Params().SetTrackChanges(true);
    }

    // Set() stores the value without a notice; DataChanged() then announces it and runs the rules
    // before it returns. Tests that only prepare a value call Set() alone, so that no rule runs
    // yet.
    static void Change(const std::string& path, const Variant& value) {
        M().Set(path, value);
        M().Params().DataChanged(M().Element(path), "");
    }
    // The valid ones among `paths`.
    static std::vector<std::string> ValidOf(const std::vector<std::string>& paths) {
        std::vector<std::string> valid;
        for (const std::string& path : paths) {
            // An "" stands for a code without a simulation and is skipped. The result keeps the
            // order of `paths`, so it can be compared directly with an expected vector.
            if (!path.empty() && M().Valid(path)) valid.push_back(path);
        }
        return valid;
    }
    // Used to make a switch-off visible: a rule that invalidates elements can only be told from
    // one that does nothing if they were valid before.
    static void SetAllValid(const std::vector<std::string>& paths, bool valid) {
        for (const std::string& path : paths) {
            if (!path.empty()) M().SetValid(path, valid);
        }
    }

    // Shared, because the DTM state holds the same object while the test reads its counter.
    const std::shared_ptr<CountingNavigation> Navigation = std::make_shared<CountingNavigation>();

  private:
    std::shared_ptr<dtm::DTMState> m_State;
    platform::ObjectPtr m_SavedNavigation;
    Variant m_SavedInitialC;
};

// An integer, a numeric text, a text that is no number and Null are tried on each slot; only the
// first two may select a list.
TEST_F(StatusHardwareRulesTest, DetectedModuleSelectsTheHardwareListAndAnnouncesIt) {
    for (const SlotPaths& slot : Slots()) {
        for (const Variant& code : {Int(5), Variant("3"), Variant("module"), Variant::Null()}) {
            // Null is replaced by a text before CStr, which turns the value into the trace
            // message.
            SCOPED_TRACE(slot.Detected + " = " +
                         platform::CStr(code.IsNull() ? Variant("Null") : code));
            // List 7 is the starting point because neither 5 nor 3 selects it. If the index is
            // still 7 afterwards, nothing was selected.
            M().Element(slot.Hardware)->SelectValueList(7, M().Ctx());
            M().ClearNotices();
            // Neither the text "module" nor Null may raise an error out of the rule.
            EXPECT_NO_THROW(Change(slot.Detected, code));
            // Null is ruled out first, so IsNumeric and CLng below never see it.
            const bool number = !code.IsNull() && platform::IsNumeric(code);
            // The integer 5 gives list 5 and the text "3" gives list 3; "module" and Null leave 7.
            EXPECT_EQ(M().Element(slot.Hardware)->CurValueListIndex(),
                      number ? platform::CLng(code) : 7);
            // Announced whether a list was selected or not.
            EXPECT_EQ(M().Count(slot.Hardware), 1);
        }
    }
}

// Module 1 gives the default 1, module 2 gives 4 and module 5 gives 7. The default is the
// element's InitialValue, not its current value.
TEST_F(StatusHardwareRulesTest, ModuleOfSlotCSetsTheDefaultFunction) {
    const datamodel::DataElementRef hardwareC = M().Element(Slot('C').Hardware);
    struct Case {
        Variant Module;
        int Default;
    };
    for (const Case& c : std::vector<Case>{{Int(1), 1}, {Variant("2"), 4}, {Int(5), 7}}) {
        SCOPED_TRACE(platform::CStr(c.Module));
        // Read before the change, so that the comparison below shows that only the initial value
        // moved.
        const Variant value = hardwareC->TransientValue;
        Change(Slot('C').Detected, c.Module);
        EXPECT_TRUE(platform::VbEquals(hardwareC->InitialValue, Int(c.Default)));
        // The value itself stays.
        EXPECT_TRUE(platform::StrictEquals(hardwareC->TransientValue, value));
    }
    // Other modules keep the default.
    Change(Slot('C').Detected, Int(3));
    // The 7 is what module 5, the last case of the loop, left behind; module 3 must not replace
    // it.
    EXPECT_TRUE(platform::VbEquals(hardwareC->InitialValue, Int(7)));
    // Other slots have none.
    const Variant initialA = M().Element(Slot('A').Hardware)->InitialValue;
    // Module 5 sets a default on slot C, so the same code on slot A shows that the step belongs to
    // slot C alone.
    Change(Slot('A').Detected, Int(5));
    EXPECT_TRUE(platform::StrictEquals(M().Element(Slot('A').Hardware)->InitialValue, initialA));
}

// Codes 0 to 8 reach past both ends of the range 1 to 6 that has simulations, so 0, 7 and 8 must
// leave none valid.
TEST_F(StatusHardwareRulesTest, HardwareCodeChoosesTheSimulationOfTheSlot) {
    for (const SlotPaths& slot : Slots()) {
        for (int code = 0; code <= 8; ++code) {
            SCOPED_TRACE(slot.Hardware + " = " + std::to_string(code));
            // Phase shift 0 and status function 3 are the conditions under which codes 2, 3 and 4
            // give a simulation at all. Any other choice would mix the cases of
            // SimulationConditions into this one.
            M().Set(kPhaseShiftB, Int(0));
            M().Set(slot.StatusFunction, Int(3));
            // Starting with all of them valid proves that the rule switches the others off, not
            // just the chosen one on.
            SetAllValid(slot.Simulations, true);
            Change(slot.Hardware, Int(code));
            std::vector<std::string> expected;
            // For slot C, code 4 expects simulation_status_c, while code 2 finds "" and expects
            // nothing. The range check has to come first, because code 0 would index -1.
            if (code >= 1 && code <= 6 && !slot.Simulations[code - 1].empty()) {
                expected.push_back(slot.Simulations[code - 1]);
            }
            EXPECT_EQ(ValidOf(slot.Simulations), expected);
        }
    }
}

TEST_F(StatusHardwareRulesTest, SimulationConditions) {
    // Slot B as frequency or pulse output only without phase shift.
    for (const int code : {2, 3}) {
        // Set without a notice, so the hardware rule alone has to read the phase shift when the
        // code is announced.
        M().Set(kPhaseShiftB, Int(1));
        Change(Slot('B').Hardware, Int(code));
        EXPECT_EQ(ValidOf(Slot('B').Simulations), std::vector<std::string>{});
    }
    // A status output whose function is 1 has no simulation; function 3 brings it back.
    M().Set(Slot('A').StatusFunction, Int(1));
    // The code is given as text and must count as the number 4. The status function is already 1,
    // so the simulation must stay off.
    Change(Slot('A').Hardware, Variant("4"));
    EXPECT_FALSE(M().Valid("simulation_status_a"));
    // From here on the hardware stays at 4 and only the function changes, so the status-function
    // rule has to decide on the simulation by itself.
    Change(Slot('A').StatusFunction, Int(3));
    EXPECT_TRUE(M().Valid("simulation_status_a"));
    Change(Slot('A').StatusFunction, Int(1));
    EXPECT_FALSE(M().Valid("simulation_status_a"));
    // Function 1 once more: the hardware rule's claim keeps it unused, so it never flickers.
    M().ClearNotices();
    Change(Slot('A').StatusFunction, Int(1));
    // An empty string means that no notice about this element was sent at all.
    EXPECT_EQ(M().Validities("simulation_status_a"), "");
    EXPECT_FALSE(M().Valid("simulation_status_a"));
}

// Checks which slots take part in the current observation, the curve lists and the view copies,
// and that a repeated code writes nothing again.
TEST_F(StatusHardwareRulesTest, StepsDifferBySlot) {
    // Current observation: slots A, B and C.
    Change(Slot('A').Hardware, Int(1));
    EXPECT_TRUE(M().Valid(kObserveA));
    Change(Slot('A').Hardware, Int(4));
    EXPECT_FALSE(M().Valid(kObserveA));
    Change(Slot('C').Hardware, Int(1));
    EXPECT_TRUE(M().Valid(kObserveC));

    // Slot C copies no view and leaves the curve lists; slot D has no current observation and
    // leaves the curve lists.
    for (const char letter : {'C', 'D'}) {
        SCOPED_TRACE(letter);
        M().ClearNotices();
        // Code 4 is a status output, which slots C and D both offer.
        Change(Slot(letter).Hardware, Int(4));
        // Slot C's own rule announces the curve lists; the lists' rule may follow a slot it read.
        if (letter == 'C') {
            // At least one and not exactly one, because a second rule may announce the list too.
            EXPECT_GE(M().Count("GRAF_SELECTION_1"), 1);
        }
        EXPECT_EQ(M().Count(kViewACurr) + M().Count(kViewBCurr), 0);
        EXPECT_EQ(M().Count(kObserveA) + M().Count("TC_current_output_B/observe_current_output"),
                  0);
    }

    // View copies of slots A and B, in table order, only when they differ.
    M().Set(kMeasuredA, Int(24));
    M().Set(kMeasuredB, Int(23));
    M().ClearNotices();
    Change(Slot('A').Hardware, Int(1));
    Change(Slot('B').Hardware, Int(1));
    // The views of A are written current first and those of B frequency first. Order() returns the
    // notices in the order they came, so the expected list is the rules' own sequence.
    EXPECT_EQ(M().Order({kViewACurr, kViewAFreq, kViewBFreq, kViewBCurr}),
              (std::vector<std::string>{kViewACurr, kViewAFreq, kViewBFreq, kViewBCurr}));
    EXPECT_TRUE(platform::VbEquals(M().Element(kViewAFreq)->TransientValue, Int(24)));
    EXPECT_TRUE(platform::VbEquals(M().Element(kViewBCurr)->TransientValue, Int(23)));
    M().ClearNotices();
    Change(Slot('A').Hardware, Int(1));
    // The views already hold 24 and the observation is already valid, so the second run has
    // nothing to write.
    EXPECT_EQ(M().Count(kViewACurr) + M().Count(kViewAFreq) + M().Count(kObserveA), 0);
}

TEST_F(StatusHardwareRulesTest, SlotBWithoutPulseFunctionResetsThePulseSynchronisation) {
    M().Set(kPhaseShiftB, Int(0));
    M().Set(kSyncD, Int(0));
    M().SetValid(kSyncD, true);
    // Prepared silently as a pulse output, so that the change to code 1 is the only run of the
    // rule that is counted.
    M().Set(Slot('B').Hardware, Int(3));
    M().ClearNotices();
    Change(Slot('B').Hardware, Int(1));
    // Announced although both held their initial values already.
    EXPECT_EQ(M().Count(kPhaseShiftB), 1);
    // Validities() strings together the validity at each notice: "10" is one notice while still
    // valid, from the reset of the value, and one after it was switched off.
    EXPECT_EQ(M().Validities(kSyncD), "10");
    EXPECT_FALSE(M().Valid(kSyncD));

    // Values other than the initial 0, so that the reset by code 7 can be seen in the values too.
    M().Set(kPhaseShiftB, Int(1));
    M().Set(kSyncD, Int(2));
    Change(Slot('B').Hardware, Int(7));
    EXPECT_TRUE(platform::VbEquals(M().Element(kPhaseShiftB)->TransientValue, Int(0)));
    EXPECT_TRUE(platform::VbEquals(M().Element(kSyncD)->TransientValue, Int(0)));

    M().ClearNotices();
    Change(Slot('B').Hardware, Int(2));
    // As a frequency output, slot B makes the synchronisation valid again without touching the
    // phase shift.
    EXPECT_EQ(M().Count(kPhaseShiftB), 0);
    EXPECT_TRUE(M().Valid(kSyncD));
    // Codes outside the table change neither.
    M().ClearNotices();
    Change(Slot('B').Hardware, Int(9));
    EXPECT_EQ(M().Count(kPhaseShiftB) + M().Count(kSyncD), 0);
}

// A converter's answer (untracked) of a slot B that cannot pulse keeps the phase shift and the
// synchronisation, marked although their lists offer the codes; a slot B that can pulse again
// ends the marks and keeps the values.
TEST_F(StatusHardwareRulesTest, SlotBWithoutPulseFunctionKeepsAConvertersPulseSettingsMarked) {
    // Masks out the input-error bits first, so other status flags of the element do not disturb
    // the comparison.
    const auto marked = [](const std::string& path) {
        return (M().Element(path)->StatusFlags() & datamodel::sfInputErrorMask) ==
               datamodel::sfInputOutOfRange;
    };
    M().Set(Slot('B').Hardware, Int(3));
    M().Set(kPhaseShiftB, Int(1));
    M().Set(kSyncD, Int(2));
    // With tracking off, the change counts as a converter's answer and not as an edit. The same
    // code 7 reset both values in the previous test.
    M().Params().SetTrackChanges(false);
    Change(Slot('B').Hardware, Int(7));
    M().Params().SetTrackChanges(true);
    for (const std::string& path : {kPhaseShiftB, kSyncD}) {
        SCOPED_TRACE(path);
        // Both values are still choices of their lists, so the mark can only come from the
        // hardware rule.
        EXPECT_TRUE(M().Element(path)->IsListChoice(M().Element(path)->TransientValue));
        EXPECT_TRUE(marked(path));
    }
    EXPECT_TRUE(platform::VbEquals(M().Element(kPhaseShiftB)->TransientValue, Int(1)));
    EXPECT_TRUE(platform::VbEquals(M().Element(kSyncD)->TransientValue, Int(2)));

    // Announced with tracking on again: ending the marks must not reset the values either.
    Change(Slot('B').Hardware, Int(3));
    for (const std::string& path : {kPhaseShiftB, kSyncD}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(marked(path));
    }
    EXPECT_TRUE(platform::VbEquals(M().Element(kPhaseShiftB)->TransientValue, Int(1)));
    EXPECT_TRUE(platform::VbEquals(M().Element(kSyncD)->TransientValue, Int(2)));
}

TEST_F(StatusHardwareRulesTest, StatusOutputsFollowingTheSlotAreReselected) {
    // C follows D (11), A follows B (9).
    M().Set(Slot('C').StatusFunction, Int(11));
    M().Set(Slot('A').StatusFunction, Int(9));
    // All valid on purpose: if the change on D touched output A, some of these would go off.
    SetAllValid(Selectors('A'), true);
    Change(Slot('D').Hardware, Int(3));
    EXPECT_EQ(ValidOf(Selectors('C')),
              std::vector<std::string>{ValueMember("p42576_32_status_c_pulsxfreq_d_ctrl_")});
    EXPECT_EQ(ValidOf(Selectors('A')).size(), Selectors('A').size());  // A does not follow D
    Change(Slot('D').Hardware, Int(1));  // slot D cannot be a current output
    EXPECT_EQ(ValidOf(Selectors('C')), std::vector<std::string>{});

    // Code 0 on slot A: no simulation, and B following A (9) is left without a source.
    M().Set(Slot('B').StatusFunction, Int(9));
    SetAllValid(Selectors('B'), true);
    // A itself is set to follow B, but the change concerns A's hardware, so it is B's selectors
    // that must be chosen anew.
    Change(Slot('A').Hardware, Int(0));
    EXPECT_EQ(ValidOf(Slot('A').Simulations), std::vector<std::string>{});
    EXPECT_EQ(ValidOf(Selectors('B')), std::vector<std::string>{});

    // Run again unchanged: the chosen selector and simulation go off and on, views stay quiet.
    Change(Slot('A').Hardware, Int(2));
    M().ClearNotices();
    Change(Slot('A').Hardware, Int(2));
    EXPECT_EQ(M().Validities(ValueMember("p42569_32_status_b_pulsxfreq_a_ctrl_")), "01");
    EXPECT_EQ(M().Validities("simulation_frequency_a"), "01");
    EXPECT_EQ(M().Count(kViewACurr) + M().Count(kObserveA), 0);
}

// Some codes clear the selectors and others leave them alone, and this differs by output: 2 clears
// B, C and D but not A, while 13 clears A but not B or D.
TEST_F(StatusHardwareRulesTest, StatusFunctionCodes) {
    struct Case {
        char Output;
        int Code;
        bool Reset;  // all selectors invalid; otherwise left as they were
    };
    const std::vector<Case> cases{
        {'A', 2, false},  {'B', 2, true},   {'C', 2, true},  {'D', 2, true}, {'A', 13, true},
        {'B', 13, false}, {'D', 13, false}, {'A', 3, true},  {'B', 8, true}, {'C', 12, true},
        {'D', 1, true},   {'A', 14, false}, {'C', 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.Output) + " = " + std::to_string(c.Code));
        // With every selector valid beforehand, a size of 0 means cleared and the full size means
        // untouched.
        SetAllValid(Selectors(c.Output), true);
        Change(Slot(c.Output).StatusFunction, Int(c.Code));
        EXPECT_EQ(ValidOf(Selectors(c.Output)).size(), c.Reset ? 0 : Selectors(c.Output).size());
    }

    // 9, 10, 11 follow the other slots in order: C follows A, B, D.
    M().Set(Slot('A').Hardware, Int(1));
    M().Set(Slot('B').Hardware, Int(4));
    M().Set(Slot('D').Hardware, Int(5));
    const std::vector<std::pair<int, std::string>> follows{
        {9, ValueMember("p42572_32_status_c_strom_a_ctrl_")},
        {10, ValueMember("p42916_32_status_c_status_b_ctrl_")},
        {11, ValueMember("p42913_32_stat_c_ausgang_d_keine_funktion")}};
    for (const auto& [code, selector] : follows) {
        Change(Slot('C').StatusFunction, Int(code));
        EXPECT_EQ(ValidOf(Selectors('C')), std::vector<std::string>{selector});
    }
}

// The selectors' uses derived from values held without a notice (as a view of a run's end lays
// them) are the uses the rules give once those values are announced: for every status function
// of every output, each hardware code of the slots it can follow, and whatever uses the step
// before left.
TEST_F(StatusHardwareRulesTest, SelectorUsesFollowTheValuesHeld) {
    for (const char output : {'A', 'B', 'C', 'D'}) {
        // The derived uses carry an element and no path, so the selectors are found by their
        // element's address.
        std::map<const datamodel::clsDataElement*, std::string> selectors;
        for (const std::string& path : Selectors(output)) selectors[M().Element(path).get()] = path;
        // Hardware 0 to 8 and function 0 to 14 include codes without any meaning. The model is not
        // reset in between, so each step starts from the uses the last one left.
        for (int hardware = 0; hardware <= 8; ++hardware) {
            for (int code = 0; code <= 14; ++code) {
                SCOPED_TRACE(std::string(1, output) + " = " + std::to_string(code) +
                             ", the other slots' hardware " + std::to_string(hardware));
                // Remembers what was set silently, so that the same values can be announced below.
                std::vector<std::string> held{Slot(output).StatusFunction};
                M().Set(Slot(output).StatusFunction, Int(code));
                for (const SlotPaths& slot : Slots()) {
                    if (slot.StatusFunction == Slot(output).StatusFunction) continue;
                    held.push_back(slot.Hardware);
                    M().Set(slot.Hardware, Int(hardware));
                }
                // Derived before anything is announced. After the notices the rules would already
                // have changed the uses, and the comparison would prove nothing.
                std::map<std::string, bool> derived;
                for (const datamodel::UseFollowingValues& use :
                     rules::SlotUsesFollowingValues(M().Params())) {
                    const auto selector = selectors.find(use.Element.get());
                    // Uses of other outputs and of elements that are no selectors are passed over.
                    if (selector == selectors.end()) continue;
                    // emplace() reports false for a key that exists, so a selector listed twice
                    // fails here.
                    EXPECT_TRUE(derived.emplace(selector->second, use.Valid).second)
                        << selector->second;
                }
                for (const std::string& path : held) {
                    M().Params().DataChanged(M().Element(path), "");
                }
                for (const auto& [element, path] : selectors) {
                    const auto found = derived.find(path);
                    // Each selector needs a derived use, even for codes that leave the selectors
                    // as they were. The assertion also guards the dereference below.
                    ASSERT_NE(found, derived.end()) << path;
                    EXPECT_EQ(found->second, element->Validity()) << path;
                }
            }
        }
    }
}

// With tracking off the tree is left alone, but the validity rules still run, as the simulation at
// the end shows.
TEST_F(StatusHardwareRulesTest, TreeRefreshOnlyWhileChangesAreTracked) {
    Change(Slot('D').Hardware, Int(2));
    EXPECT_EQ(Navigation->Updates, 1);
    M().Params().SetTrackChanges(false);
    Change(Slot('D').Hardware, Int(4));
    EXPECT_EQ(Navigation->Updates, 1);
    EXPECT_TRUE(M().Valid("simulation_status_d"));
}

// Hardware that comes from the device recomputes the tree once, when its transfer ends.
TEST_F(StatusHardwareRulesTest, DeviceValuesLeaveTheTreeToTheEndOfTheirTransfer) {
    // Two hardware changes arrive during the transfer; they only leave a refresh pending, so the
    // count is still 0 after the flag is cleared.
    M().Params().SetDeviceUpdate(true);
    Change(Slot('D').Hardware, Int(2));
    Change(Slot('C').Hardware, Int(2));
    M().Params().SetDeviceUpdate(false);
    EXPECT_EQ(Navigation->Updates, 0);
    dtm::UpdatePendingNavigationTree(M().Ctx());
    EXPECT_EQ(Navigation->Updates, 1);
    // The first call has used up the pending refresh, so this one finds nothing to do.
    dtm::UpdatePendingNavigationTree(M().Ctx());
    EXPECT_EQ(Navigation->Updates, 1) << "once per transfer";
}

TEST_F(StatusHardwareRulesTest, CurveListsFollowTheCurrentOutputs) {
    M().Set(Slot('A').Hardware, Int(1));
    M().Set(Slot('B').Hardware, Int(1));
    M().Set(Slot('C').Hardware, Int(1));
    M().Element("GRAF_SELECTION_1")->SetValueLists(M().Ctx(), "6:{1:x}7:{1:y}");
    // The value 5 is in neither list, so selecting list 6 has to replace it by 1, the one entry
    // there.
    M().Set("GRAF_SELECTION_1", Int(5));
    // A stops being a current output while B and C remain, and the curve list must move to index
    // 6.
    Change(Slot('A').Hardware, Int(4));
    EXPECT_TRUE(platform::VbEquals(M().Element("GRAF_SELECTION_1")->TransientValue, Int(1)));
    EXPECT_EQ(M().Element("GRAF_SELECTION_1")->CurValueListIndex(), 6);
    // Takes the lists made for this test off the element again.
    M().Element("GRAF_SELECTION_1")->SetValueLists(M().Ctx(), "");
}

}  // namespace
}  // namespace rules_test
