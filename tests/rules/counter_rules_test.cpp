// Counter rules on the real model, each change announced as the framework does (depth 1) so
// that the rules cascade: counter-1 selection, counter control, counted quantity, set values.
#include "rules/counter_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

// Gives the 16-bit integer Variant used for codes in these tests. Int(0) is a stored zero and
// differs from Variant(), which is empty; the selection test covers both.
Variant Int(int v) {
    return Variant(static_cast<int16_t>(v));
}

const std::string kCounter1Selection = ValueMember("p43330_32_zaehler_1_auswahl");
// In the order A, B, C, D in which the rule is expected to announce them. Index 0, status output
// A, is also used on its own to test the cascade.
const std::vector<std::string> kStatusFunctions{ValueMember("p42499_32_funktion_statusausgang_a"),
                                                ValueMember("p42500_32_funktion_statusausgang_b"),
                                                ValueMember("p42497_32_funktion_statusausgang_c"),
                                                ValueMember("p42498_32_funktion_statusausgang_d")};

// Groups the element paths that one control code governs, so the tests can run the same checks for
// A, C and D. Positions inside the lists are fixed, because tests pick elements by index, for
// example Cutoffs[2] for the mass value.
struct CounterPaths {
    std::string Control, Measured, TimeConstant;
    std::vector<std::string> Cutoffs;  // volume value, hysteresis, mass value, hysteresis
    std::vector<std::string> Presets;  // volume, mass
    // Volume then mass for each counter. Each position has its command at the same position in
    // SetCommands.
    std::vector<std::string> SetValues;
    // These paths end in a slash with no member name after it, whereas the copy test reaches the
    // command's value by repeating the name after the slash.
    std::vector<std::string> Commands;     // counter value, stop, start of each counter
    std::vector<std::string> SetCommands;  // volume, mass of each counter
};

// The static local is built on the first call and shared afterwards, so the returned reference
// stays valid and tests may take its address.
const CounterPaths& CounterA() {
    static const CounterPaths paths{
        ValueMember("p38202_32_zaehler_a_steuerung"),
        ValueMember("p42154_32_messwert_zaehler_a"),
        ValueMember("p38154_32_zaehler_a_zeitkonstante"),
        {"s43340_32_zaehler_a_smu_volumendurchfl/p43341_32_zaehler_a_smu_wert_volumendurchfl",
         "s43340_32_zaehler_a_smu_volumendurchfl/p43342_32_zaehler_a_smu_hysterese_volumendu",
         "s43343_32_zaehler_a_smu_massedfl/p43344_32_zaehler_a_smu_wert_massedfl",
         "s43343_32_zaehler_a_smu_massedfl/p43345_32_zaehler_a_smu_hysteres_massedfl"},
        {"s43347_32_zaehler_a_vorwahlwert_volumen_ein/p43346_32_zaehler_a_vorwahlwert_volumen",
         "s43349_32_zaehler_a_vorwahlwert_masse_einhe/p43348_32_zaehler_a_vorwahlwert_masse"},
        {"s42814_32_setzwert_zaehler_a_vol_x_einh/p42812_32_setzwert_zaehler_a_volumen",
         "s42815_32_setzwert_zaehler_a_masse_x_einh/p42813_32_setzwert_zaehler_a_masse"},
        {"p6146_28_Zaehler_A/", "p6195_28_Stop_Zaehler_A/", "p6194_28_Start_Zaehler_A/"},
        {"p6146_28_Set_Zaehler_A_volume/", "p6146_28_Set_Zaehler_A_mass/"}};
    return paths;
}

// One control governs two counters here: the set values and commands list counter B first and then
// counter C, which doubles those three lists. The cutoffs, presets and measured quantity exist
// once, for C.
const CounterPaths& CounterC() {
    static const CounterPaths paths{
        ValueMember("p39002_32_zaehler_c_steuerung"),
        ValueMember("p42143_32_messwert_zaehler_c"),
        ValueMember("p38954_32_zaehler_c_zeitkonstante"),
        {"s43300_32_zaehler_c_smu_volumendurchfl/p43301_32_zaehler_c_smu_wert_volumendurchfl",
         "s43300_32_zaehler_c_smu_volumendurchfl/p43302_32_zaehler_c_smu_hysterese_volumendu",
         "s43303_32_zaehler_c_smu_massedfl/p43304_32_zaehler_c_smu_wert_massedfl",
         "s43303_32_zaehler_c_smu_massedfl/p43305_32_zaehler_c_smu_hysteres_massedfl"},
        {"s43307_32_zaehler_c_vorwahlwert_volumen_ein/p43306_32_zaehler_c_vorwahlwert_volumen",
         "s43309_32_zaehler_c_vorwahlwert_masse_einhe/p43308_32_zaehler_c_vorwahlwert_masse"},
        {"s42794_32_setzwert_zaehler_b_vol_x_einh/p42792_32_setzwert_zaehler_b_volumen",
         "s42795_32_setzwert_zaehler_b_masse_x_einh/p42793_32_setzwert_zaehler_b_masse",
         "s42788_32_setzwert_zaehler_c_vol_x_einh/p42786_32_setzwert_zaehler_c_volumen",
         "s42789_32_setzwert_zaehler_c_masse_x_einh/p42787_32_setzwert_zaehler_c_masse"},
        {"p6402_28_Zaehler_B/", "p6451_28_Stop_Zaehler_B/", "p6450_28_Start_Zaehler_B/",
         "p10242_28_Zaehler_C/", "p10291_28_Stop_Zaehler_C/", "p10290_28_Start_Zaehler_C/"},
        {"p6402_28_Set_Zaehler_B_volume/", "p6402_28_Set_Zaehler_B_mass/",
         "p10242_28_Set_Zaehler_C_volume/", "p10242_28_Set_Zaehler_C_mass/"}};
    return paths;
}

// Same layout as counter A, with a single counter behind the control.
const CounterPaths& CounterD() {
    static const CounterPaths paths{
        ValueMember("p39027_32_zaehler_d_steuerung"),
        ValueMember("p42153_32_messwert_zaehler_d"),
        ValueMember("p38979_32_zaehler_d_zeitkonstante"),
        {"s43320_32_zaehler_d_smu_volumendurchfl/p43321_32_zaehler_d_smu_wert_volumendurchfl",
         "s43320_32_zaehler_d_smu_volumendurchfl/p43322_32_zaehler_d_smu_hysterese_volumendu",
         "s43323_32_zaehler_d_smu_massedfl/p43324_32_zaehler_d_smu_wert_massedfl",
         "s43323_32_zaehler_d_smu_massedfl/p43325_32_zaehler_d_smu_hysteres_massedfl"},
        {"s43327_32_zaehler_d_vorwahlwert_volumen_ein/p43326_32_zaehler_d_vorwahlwert_volumen",
         "s43329_32_zaehler_d_vorwahlwert_masse_einhe/p43328_32_zaehler_d_vorwahlwert_masse"},
        {"s42782_32_setzwert_zaehler_d_vol_x_einh/p42780_32_setzwert_zaehler_d_volumen",
         "s42783_32_setzwert_zaehler_d_masse_x_einh/p42781_32_setzwert_zaehler_d_masse"},
        {"p10498_28_Zaehler_D/", "p10547_28_Stop_Zaehler_D/", "p10546_28_Start_Zaehler_D/"},
        {"p10498_28_Set_Zaehler_D_volume/", "p10498_28_Set_Zaehler_D_mass/"}};
    return paths;
}

// Everything the control code 0 hides.
std::vector<std::string> Hidden(const CounterPaths& c) {
    // The control element itself is left out, since it is the trigger and not something its own
    // code 0 hides.
    std::vector<std::string> paths{c.Measured, c.TimeConstant};
    // Walks pointers to the lists, so no list is copied before its paths are appended. Counter A
    // yields 2 + 4 + 2 + 2 + 3 + 2 = 15 paths, and counter C 2 + 4 + 2 + 4 + 6 + 4 = 22.
    for (const auto* list : {&c.Cutoffs, &c.Presets, &c.SetValues, &c.Commands, &c.SetCommands}) {
        paths.insert(paths.end(), list->begin(), list->end());
    }
    return paths;
}

// Tests drive the rules through Change, which announces a value, and use M().Set or SetValid where
// a starting state must be in place without asking for a rule run.
class CounterRulesTest : public RealModelTest {
  protected:
    void SetUp() override {
        RealModelTest::SetUp();
        for (const std::string& path : kStatusFunctions) {
            // Both lists 1 and 2 must exist on each status function, because the counter-1
            // selection switches between exactly these indexes.
            M().Element(path)->SetValueLists(M().Ctx(), "1:{1:with counter}2:{1:without}");
        }
    }
    // The value is stored before the announcement, so that the rules started by DataChanged read
    // the new value. Setting alone does not replace the announcement.
    static void Change(const std::string& path, const Variant& value) {
        M().Set(path, value);
        M().Params().DataChanged(M().Element(path), "");
    }
    static void SetValid(const std::vector<std::string>& paths, bool valid) {
        for (const std::string& path : paths) M().SetValid(path, valid);
    }
    static void ExpectValid(const std::vector<std::string>& paths, bool valid) {
        for (const std::string& path : paths) EXPECT_EQ(M().Valid(path), valid) << path;
    }
    // Returns the names in the order recorded, repeats included, without the trigger's own notice
    // and the "DataStatus" entries. Comparing names instead of a count makes a failure show which
    // element was touched.
    static std::vector<std::string> OtherNotices(const std::string& trigger) {
        std::vector<std::string> names;
        for (const Notice& n : M().Recorder->Notices) {
            if (n.Name != trigger && n.Name != "DataStatus") names.push_back(n.Name);
        }
        return names;
    }
};

// Selections 1 and 3 give list 1; 2, 0 and empty give list 2. The text "3" must act like the
// number 3.
TEST_F(CounterRulesTest, Counter1SelectionChoosesTheStatusFunctionLists) {
    const std::vector<std::pair<Variant, int16_t>> cases{
        {Int(1), 1}, {Int(2), 2}, {Int(3), 1}, {Variant("3"), 1}, {Int(0), 2}, {Variant(), 2}};
    for (const auto& [selection, index] : cases) {
        SCOPED_TRACE(platform::CStr(selection));
        // The second run repeats the same selection, so the list is already right, yet each status
        // function must still be announced once.
        for (int run = 0; run < 2; ++run) {
            M().ClearNotices();
            Change(kCounter1Selection, selection);
            for (const std::string& path : kStatusFunctions) {
                EXPECT_EQ(M().Element(path)->CurValueListIndex(), index) << path;
                // Announced on every run, the list changed or not.
                EXPECT_EQ(M().Count(path), 1) << path;
            }
            EXPECT_EQ(M().Order(kStatusFunctions), kStatusFunctions);
        }
    }
    // The notices run the status-function rules: status output A with function 3 drops its
    // sources.
    M().Set(kStatusFunctions[0], Int(3));
    const std::string selector = ValueMember("p42564_32_status_a_strom_b_ctrl_");
    // Made valid beforehand, so that finding it invalid afterwards proves the status-function rule
    // ran.
    M().SetValid(selector, true);
    // The last case above already left the lists on index 2, so this relies on the notice being
    // sent even without a list change. That notice starts the rule for function 3.
    Change(kCounter1Selection, Int(2));
    EXPECT_FALSE(M().Valid(selector));
}

TEST_F(CounterRulesTest, ControlZeroHidesTheCounterAndOneToThreeShowsIt) {
    for (const CounterPaths* counter : {&CounterA(), &CounterC(), &CounterD()}) {
        SCOPED_TRACE(counter->Control);
        const std::vector<std::string> hidden = Hidden(*counter);
        // Everything starts valid, otherwise an element that was hidden already would pass without
        // the rule having touched it.
        SetValid(hidden, true);
        Change(counter->Control, Int(0));
        ExpectValid(hidden, false);

        // Counting volume flow: the variants procedure settles the quantity-dependent ones.
        M().Set(counter->Measured, Int(21));
        // The quantity 21 was stored without an announcement, so the control change alone has to
        // bring the matching variant: volume cutoffs and preset appear, mass ones are hidden.
        Change(counter->Control, Int(2));
        ExpectValid({counter->Measured, counter->TimeConstant}, true);
        ExpectValid(counter->Commands, true);
        ExpectValid({counter->Cutoffs[0], counter->Cutoffs[1], counter->Presets[0]}, true);
        ExpectValid({counter->Cutoffs[2], counter->Cutoffs[3], counter->Presets[1]}, false);
    }
    // Counter C's control governs counter B's commands too: all of them hidden by 0.
    Change(CounterC().Control, Int(0));
    ExpectValid(CounterC().Commands, false);
    ExpectValid(CounterC().SetCommands, false);
}

// Code 3 is the highest that shows the counter; 4 and 255 lie beyond the handled range and must
// touch neither validity nor values.
TEST_F(CounterRulesTest, OtherControlCodesChangeNothing) {
    for (const int code : {4, 255}) {
        M().ClearNotices();
        Change(CounterA().Control, Int(code));
        EXPECT_EQ(OtherNotices(CounterA().Control), std::vector<std::string>{});
    }
}

TEST_F(CounterRulesTest, MeasuredValueSettlesTheQuantityVariants) {
    // Control 0: nothing becomes valid.
    M().Set(CounterD().Control, Int(0));
    // Both variants start valid, so with control 0 the rule must actively hide all of them;
    // leaving the unwanted group alone would not be enough.
    SetValid(CounterD().Cutoffs, true);
    SetValid(CounterD().Presets, true);
    Change(CounterD().Measured, Int(22));
    ExpectValid(CounterD().Cutoffs, false);
    ExpectValid(CounterD().Presets, false);

    // Stored only, not announced: the elements stay hidden until the measured value is announced
    // next, which then shows mass for 22.
    M().Set(CounterD().Control, Int(1));
    Change(CounterD().Measured, Int(22));
    ExpectValid({CounterD().Cutoffs[2], CounterD().Cutoffs[3], CounterD().Presets[1]}, true);
    ExpectValid({CounterD().Cutoffs[0], CounterD().Cutoffs[1], CounterD().Presets[0]}, false);

    // Repeats the check for the other two controls with codes 3 and 1, so each counter's measured
    // element is shown to be tied to its own control.
    M().Set(CounterA().Control, Int(3));
    Change(CounterA().Measured, Int(21));
    ExpectValid({CounterA().Cutoffs[0], CounterA().Presets[0]}, true);
    M().Set(CounterC().Control, Int(1));
    Change(CounterC().Measured, Int(22));
    ExpectValid({CounterC().Cutoffs[2], CounterC().Presets[1]}, true);
}

TEST_F(CounterRulesTest, SetValuesAreCopiedIntoTheirCommands) {
    // For counter C's paths, positions 0 and 1 belong to counter B's commands and 2 and 3 to
    // counter C's, so a mix-up of the two counters would show here.
    const std::vector<std::pair<std::string, std::string>> copies{
        {CounterA().SetValues[0], "p6146_28_Set_Zaehler_A_volume/p6146_28_Set_Zaehler_A_volume"},
        {CounterA().SetValues[1], "p6146_28_Set_Zaehler_A_mass/p6146_28_Set_Zaehler_A_mass"},
        {CounterC().SetValues[0], "p6402_28_Set_Zaehler_B_volume/p6402_28_Set_Zaehler_B_volume"},
        {CounterC().SetValues[1], "p6402_28_Set_Zaehler_B_mass/p6402_28_Set_Zaehler_B_mass"},
        {CounterC().SetValues[2], "p10242_28_Set_Zaehler_C_volume/p10242_28_Set_Zaehler_C_volume"},
        {CounterC().SetValues[3], "p10242_28_Set_Zaehler_C_mass/p10242_28_Set_Zaehler_C_mass"},
        {CounterD().SetValues[0], "p10498_28_Set_Zaehler_D_volume/p10498_28_Set_Zaehler_D_volume"},
        {CounterD().SetValues[1], "p10498_28_Set_Zaehler_D_mass/p10498_28_Set_Zaehler_D_mass"},
    };
    for (const auto& [setValue, command] : copies) {
        SCOPED_TRACE(setValue);
        M().ClearNotices();
        // A fractional number shows that the copy is not rounded to a whole one on its way to the
        // command.
        Change(setValue, Variant(1234.5));
        EXPECT_TRUE(platform::StrictEquals(M().Element(command)->TransientValue, Variant(1234.5)));
        EXPECT_EQ(M().Count(command), 1);
        // The value the command holds already: no notice.
        M().ClearNotices();
        // The set value is announced again, but its command already holds 1234.5, so the rule must
        // compare before it announces.
        Change(setValue, Variant(1234.5));
        EXPECT_EQ(M().Count(command), 0);
    }
}

}  // namespace
}  // namespace rules_test
