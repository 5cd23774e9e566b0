// Local-display rules on the real model: the line-1 range record of each display by the
// measured value of line 1, the line formats and objects by display mode and counter-1
// selection, the line-2 object rule and the graphic page's y scaling.
#include "rules/local_display_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

// The codes in this file are stored as unsigned 8-bit values, so an argument must lie within 0 to
// 255; a larger one would wrap, 256 becoming 0. The top value 255 has its own meaning below as a
// line-2 object.
Variant Byte(int value) {
    return Variant(static_cast<uint8_t>(value));
}

// The tests use this selection, minus 1, as the index into Line2Objects and Line3Objects. A
// selection of 0 therefore has no entry, and one test covers just that.
const std::string kCounter1 = ValueMember("p43330_32_zaehler_1_auswahl");
// The enable flag and the two concentration types together settle what the measured values 25 to
// 28 stand for. For example, 26 with type 2 for concentration 2 picks that concentration's record
// when enabled, but diagnosis 3's record when not enabled.
const std::string kEnable = ValueMember("p4354_32_concentration_enable");
const std::string kConc1 = ValueMember("p4352_32_concentration_1");
const std::string kConc2 = ValueMember("p4353_32_concentration_2");

// The two member paths of one range record. Different records can hold a member of the same name,
// as both concentration records of a display do, so only the full path with its record prefix
// tells them apart.
struct Range {
    std::string Zero, Full;
};
// The two parts are joined as they are, so the record argument has to end in a slash.
Range Rec(const std::string& record, const std::string& zero, const std::string& full) {
    return {record + zero, record + full};
}

// Line-1 range records by index: velocity, volume flow, mass flow, coil temperature, density,
// concentration 1, concentration 2, diagnosis 1, 2, 3.
const std::vector<Range> kDisplay1Ranges{
    Rec("s43110_32_messbereich_disp1_durchflussgesc/", "p43101_32_0xxwert_geschwindigkeit_disp1",
        "p43100_32_100xxwert_geschwindigkeit_disp1"),
    Rec("s43111_32_messbereich_disp1_volumendurchfl/", "p43103_32_0xxwert_volumendurchfluss_disp1",
        "p43102_32_100xxwert_volumendurchfl__disp1"),
    Rec("s43112_32_messbereich_disp1_massedurchflus/", "p43105_32_0xxwert_massendurchfluss_disp1",
        "p43104_32_100xxwert_massendurchfluss_disp1"),
    Rec("s43113_32_messbereich_disp1_spulentemperat/", "p43107_32_0xxwert_spulentemperatur_disp1",
        "p43106_32_100xxwert_spulentemperatur_disp1"),
    Rec("s43114_32_messbereich_disp1_dichte/", "p43109_32_0xxwert_dichte_disp1",
        "p43108_32_100xxwert_dichte_disp1"),
    Rec("s4660_32_range_disp1_line1__conc_1/", "p4653_32_0xxwert_conc_disp1_line1",
        "p4652_32_100xxwert_conc_disp1_line1"),
    Rec("s4661_32_range_disp1_line1__conc_2/", "p4653_32_0xxwert_conc_disp1_line1",
        "p4652_32_100xxwert_conc_disp1_line1"),
    Rec("s4662_32_range_disp1_line1__diag_1/", "p42971_32_0xxwert_diagnose_disp1",
        "p42972_32_100xxwert_diagnose_disp1"),
    Rec("s4663_32_range_disp1_line1__diag_2/", "p42971_32_0xxwert_diagnose_disp1",
        "p42972_32_100xxwert_diagnose_disp1"),
    Rec("s4664_32_range_disp1_line1__diag_3/", "p42971_32_0xxwert_diagnose_disp1",
        "p42972_32_100xxwert_diagnose_disp1"),
};
// The order must match kDisplay1Ranges entry by entry, because one Record index in the test cases
// is applied to both tables: index 6 has to be concentration 2 here as well. The AI-line test also
// counts on velocity to density being the first five entries.
const std::vector<Range> kDisplay2Ranges{
    Rec("s43150_32_messbereich_disp2_durchflussgesc/", "p43141_32_0xxwert_geschwindigkeit_disp2",
        "p43140_32_100xxwert_geschwindigkeit_disp2"),
    Rec("s43151_32_messbereich_disp2_volumendurchfl/", "p43143_32_0xxwert_volumendurchfluss_disp2",
        "p43142_32_100xxwert_volumendurchfl__disp2"),
    Rec("s43152_32_messbereich_disp2_massedurchflus/", "p43145_32_0xxwert_massendurchfluss_disp2",
        "p43144_32_100xxwert_massendurchfluss_disp2"),
    Rec("s43153_32_messbereich_disp2_spulentemperat/", "p43147_32_0xxwert_spulentemperatur_disp2",
        "p43146_32_100xxwert_spulentemperatur_disp2"),
    Rec("s43154_32_messbereich_disp2_dichte/", "p43149_32_0xxwert_dichte_disp2",
        "p43148_32_100xxwert_dichte_disp2"),
    Rec("s4680_32_range_disp2_line1__conc_1/", "p4673_32_0xxwert_conc_disp2_line1",
        "p4672_32_100xxwert_conc_disp2_line1"),
    Rec("s4681_32_range_disp2_line1__conc_2/", "p4673_32_0xxwert_conc_disp2_line1",
        "p4672_32_100xxwert_conc_disp2_line1"),
    Rec("s4682_32_range_disp2_line1__diag_1/", "p42974_32_0xxwert_diagnose_disp2",
        "p42975_32_100xxwert_diagnose_disp2"),
    Rec("s4683_32_range_disp2_line1__diag_2/", "p42974_32_0xxwert_diagnose_disp2",
        "p42975_32_100xxwert_diagnose_disp2"),
    Rec("s4684_32_range_disp2_line1__diag_3/", "p42974_32_0xxwert_diagnose_disp2",
        "p42975_32_100xxwert_diagnose_disp2"),
};

// The elements of a display's mode rule.
struct DisplayElements {
    // The element whose change runs the mode rule. It is left out of All(), so a test that cares
    // about its own validity has to check it separately.
    std::string Mode;
    // The index is the mode minus 1, so mode 2 uses the second entry, the two-line format.
    std::vector<std::string> Line1Formats;  // modes 1, 2, 3
    std::vector<std::string> Line2Objects;  // counter-1 selections 1, 2, 3
    std::vector<std::string> Line3Objects;  // counter-1 selections 1, 2, 3
    // Unlike the objects, these two formats are shared by the three counter-1 selections.
    std::string Line2Format, Line3Format;
    std::vector<std::string> All() const {
        std::vector<std::string> all = Line1Formats;
        all.insert(all.end(), Line2Objects.begin(), Line2Objects.end());
        all.insert(all.end(), Line3Objects.begin(), Line3Objects.end());
        all.push_back(Line2Format);
        all.push_back(Line3Format);
        return all;
    }
};
// The entries of the two object lists have to stay in the order of counter-1 selections 1, 2 and
// 3. With selection 2 the expected objects are the second entries, p42329 and p42332.
const DisplayElements kDisplay1{
    ValueMember("p42325_32_display_1_darstellung"),
    {ValueMember("p43117_32_display_1_format_l1_einzeilig"),
     ValueMember("p43118_32_display_1_format_l1_zweizeilig"),
     ValueMember("p43119_32_display_1_format_l1_dreizeilig")},
    {ValueMember("p42745_32_display_1b_objekt_l2"), ValueMember("p42329_32_display_1_objekt_l2"),
     ValueMember("p42850_32_display_1f_objekt_l2")},
    {ValueMember("p42746_32_display_1b_objekt_l3"), ValueMember("p42332_32_display_1_objekt_l3"),
     ValueMember("p42858_32_display_1f_objekt_l3")},
    ValueMember("p42331_32_display_1_format_l2"),
    ValueMember("p42334_32_display_1_format_l3"),
};
// The third entries of both object lists are AI line elements. Selection 3 makes display 2 behave
// differently from display 1, so it is left out of the common test and has one of its own.
const DisplayElements kDisplay2{
    ValueMember("p42375_32_display_2_darstellung"),
    {ValueMember("p43157_32_display_2_format_l1_einzeilig"),
     ValueMember("p43158_32_display_2_format_l1_zweizeilig"),
     ValueMember("p43159_32_display_2_format_l1_dreizeilig")},
    {ValueMember("p42747_32_display_2b_objekt_l2"), ValueMember("p42379_32_display_2_objekt_l2"),
     ValueMember("p23024_32_ui16_displayailine2")},
    {ValueMember("p42748_32_display_2b_objekt_l3"), ValueMember("p42382_32_display_2_objekt_l3"),
     ValueMember("p23025_32_ui16_displayailine3")},
    ValueMember("p42381_32_display_2_format_l2"),
    ValueMember("p42384_32_display_2_format_l3"),
};
// Belongs to selection 3 of display 2 only. DisplayElements has no place for a line-1 object, so
// this element is not part of kDisplay2.All() and the tests set and check it by name.
const std::string kAiLine1 = ValueMember("p23023_32_ui16_displayailine1");

class LocalDisplayRulesTest : public RealModelTest {
  protected:
    // A change as the framework reports it: the rules run at depth 1 and cascade.
    static void Change(const std::string& path, const Variant& value) {
        // DataChanged receives the element but no value, so the new value has to be in the model
        // before the rules run.
        M().Set(path, value);
        M().Params().DataChanged(M().Element(path), "");
    }
    // Tests that expect hiding start from valid elements and tests that expect showing start from
    // invalid ones; otherwise a rule that did nothing could pass.
    static void SetAllValid(const std::vector<std::string>& paths, bool valid) {
        for (const std::string& p : paths) M().SetValid(p, valid);
    }
    // Returning a set makes the comparison independent of order, and one EXPECT_EQ then reports
    // both elements that are wrongly valid and elements that are wrongly hidden.
    static std::set<std::string> ValidAmong(const std::vector<std::string>& paths) {
        std::set<std::string> valid;
        for (const std::string& p : paths) {
            if (M().Valid(p)) valid.insert(p);
        }
        return valid;
    }
    // Lists the Zero members of the whole table first and the Full members after them, not pair by
    // pair. With ten records, record 1 stands at positions 1 and 11. The order test relies on this
    // layout, because the line-1 rule switches the members off in the same sequence.
    static std::vector<std::string> Members(const std::vector<Range>& ranges) {
        std::vector<std::string> all;
        for (const Range& r : ranges) all.push_back(r.Zero);
        for (const Range& r : ranges) all.push_back(r.Full);
        return all;
    }
};

// The twenty members of a display start valid, so a case passes only if the rule hides the other
// eighteen and leaves both ends of the chosen record valid, or hides all twenty when no record
// applies.
TEST_F(LocalDisplayRulesTest, Line1ValueSelectsExactlyOneRangeRecord) {
    struct Case {
        int Code;
        int Enable, Conc1, Conc2;
        // Index into both range tables, so one case serves both displays.
        int Record;  // -1: none
    };
    // 20 to 24 lead to records 0 to 4, and 29 and 30 to records 7 and 8, whatever the
    // concentrations are. 25 to 28 are the values tied to a concentration. 31 and 0 lie outside
    // the known codes and must leave no record valid.
    const std::vector<Case> cases{
        {20, 0, 0, 0, 0},
        {21, 0, 0, 0, 1},
        {22, 0, 0, 0, 2},
        {23, 0, 0, 0, 3},
        {24, 0, 0, 0, 4},
        {25, 1, 3, 3, 5},
        {29, 0, 0, 0, 7},
        {30, 0, 0, 0, 8},
        // 26: diagnosis 3 while concentration 2 is not in use (type 1), even when enabled.
        {26, 1, 3, 1, 9},
        {26, 1, 3, 2, 6},
        {26, 0, 3, 2, 9},
        // 27 and 28: the concentration's flow as volume (type 8) or mass, never a concentration.
        {27, 1, 8, 3, 1},
        {27, 1, 3, 8, 2},
        {28, 1, 3, 8, 1},
        {28, 1, 8, 3, 2},
        {31, 1, 3, 3, -1},
        {0, 0, 0, 0, -1},
    };
    for (const auto& [trigger, ranges] :
         {std::pair{ValueMember("p42300_32_display_1_v_objektnummer"), &kDisplay1Ranges},
          std::pair{ValueMember("p42350_32_display_2_v_objektnummer"), &kDisplay2Ranges}}) {
        const std::vector<std::string> members = Members(*ranges);
        for (const Case& c : cases) {
            SCOPED_TRACE(trigger + " = " + std::to_string(c.Code) + ", concentration " +
                         std::to_string(c.Enable) + "/" + std::to_string(c.Conc1) + "/" +
                         std::to_string(c.Conc2));
            // Without the reset, concentration settings and validity from the previous case would
            // carry over. The settings are stored before the trigger changes, because the rule
            // reads them while it handles that change.
            M().Reset();
            M().Set(kEnable, Byte(c.Enable));
            M().Set(kConc1, Byte(c.Conc1));
            M().Set(kConc2, Byte(c.Conc2));
            SetAllValid(members, true);
            Change(trigger, Byte(c.Code));
            std::set<std::string> expected;
            // With -1 the expected set stays empty; the check also keeps a negative index away
            // from the table.
            if (c.Record >= 0) {
                expected = {(*ranges)[c.Record].Zero, (*ranges)[c.Record].Full};
            }
            EXPECT_EQ(ValidAmong(members), expected);
        }
    }
}

// Pins down the sequence of switches, not just the result. For code 21 that is twenty steps
// switching members off, then Zero and Full of record 1 switched on, 22 in all.
TEST_F(LocalDisplayRulesTest, Line1RuleSwitchesOffZeroMembersThenFullMembersThenOnTheChosen) {
    const std::vector<std::string> members = Members(kDisplay1Ranges);
    SetAllValid(members, true);
    Change(ValueMember("p42300_32_display_1_v_objektnummer"), Byte(21));
    std::vector<std::string> expected = members;
    expected.push_back(kDisplay1Ranges[1].Zero);
    expected.push_back(kDisplay1Ranges[1].Full);
    EXPECT_EQ(M().Order(members), expected);
    // The chosen member is first switched off with the rest and then on again, hence the two
    // digits 0 and 1.
    EXPECT_EQ(M().Validities(kDisplay1Ranges[1].Zero), "01");
}

TEST_F(LocalDisplayRulesTest, DisplayModeWithCounterSelectionPicksFormatsAndLines) {
    struct Case {
        const DisplayElements* Display;
        int Selection;
    };
    // Display 2 stops at selection 2, since selection 3 brings in the AI lines and follows other
    // expectations.
    for (const Case& c : {Case{&kDisplay1, 1}, Case{&kDisplay1, 2}, Case{&kDisplay1, 3},
                          Case{&kDisplay2, 1}, Case{&kDisplay2, 2}}) {
        const DisplayElements& d = *c.Display;
        // Modes 0 and 4 lie just outside the range 1 to 3; for them the expected set stays empty
        // and the rule has to hide everything.
        for (int mode = 0; mode <= 4; ++mode) {
            // A line-2 object of 255 takes away the line-2 format but not the object itself; 22
            // stands for an object that needs the format.
            for (const int line2 : {255, 22}) {
                SCOPED_TRACE(d.Mode + " = " + std::to_string(mode) + ", selection " +
                             std::to_string(c.Selection) + ", line-2 object " +
                             std::to_string(line2));
                M().Reset();
                SetAllValid(d.All(), true);
                M().Set(kCounter1, Byte(c.Selection));
                // The three objects get the same value, so the expected line-2 format does not
                // depend on which of them the selection picks.
                for (const std::string& object : d.Line2Objects) M().Set(object, Byte(line2));
                Change(d.Mode, Byte(mode));

                // Example for display 1 with selection 2, mode 2 and object 22: Line1Formats[1],
                // Line2Objects[1] and Line2Format stay valid. With object 255 only the first two
                // do. Mode 3 would add Line3Objects[1] and Line3Format.
                std::set<std::string> expected;
                if (mode >= 1 && mode <= 3) expected.insert(d.Line1Formats[mode - 1]);
                if (mode >= 2 && mode <= 3) {
                    expected.insert(d.Line2Objects[c.Selection - 1]);
                    if (line2 != 255) expected.insert(d.Line2Format);
                }
                if (mode == 3) {
                    expected.insert(d.Line3Objects[c.Selection - 1]);
                    expected.insert(d.Line3Format);
                }
                EXPECT_EQ(ValidAmong(d.All()), expected);
            }
        }
    }
}

TEST_F(LocalDisplayRulesTest, Display1WithoutCounterSelectionKeepsOnlyTheLine1Format) {
    SetAllValid(kDisplay1.All(), true);
    M().Set(kCounter1, Byte(0));
    Change(kDisplay1.Mode, Byte(3));
    EXPECT_EQ(ValidAmong(kDisplay1.All()), std::set<std::string>{kDisplay1.Line1Formats[2]});
}

TEST_F(LocalDisplayRulesTest, Display2UnderCounterSelection3ShowsTheAiLines) {
    // Mode 1: the AI lines and the three-line format replace the mode element and its formats.
    SetAllValid(kDisplay2.All(), true);
    // Starts as the opposite of what is expected at the end, so the AI line can only be valid if
    // the rule switched it on.
    M().SetValid(kAiLine1, false);
    M().SetValid(kDisplay2.Mode, true);
    M().Set(kCounter1, Byte(3));
    Change(kDisplay2.Mode, Byte(1));
    // The rule hides the very element whose change triggered it.
    EXPECT_FALSE(M().Valid(kDisplay2.Mode));
    // Mode 1 would otherwise pick Line1Formats[0]; under selection 3 it is the three-line format
    // at index 2, together with both further lines.
    EXPECT_EQ(ValidAmong(kDisplay2.All()),
              (std::set<std::string>{kDisplay2.Line1Formats[2], kDisplay2.Line2Objects[2],
                                     kDisplay2.Line3Objects[2], kDisplay2.Line2Format,
                                     kDisplay2.Line3Format}));
    EXPECT_TRUE(M().Valid(kAiLine1));
    // Covers the records for velocity, volume flow, mass flow, coil temperature and density. The
    // concentration and diagnosis records from index 5 on are not looked at here.
    for (const Range& r :
         std::vector<Range>(kDisplay2Ranges.begin(), kDisplay2Ranges.begin() + 5)) {
        EXPECT_FALSE(M().Valid(r.Zero)) << r.Zero;
        EXPECT_FALSE(M().Valid(r.Full)) << r.Full;
    }

    // Another mode: everything the mode rule hides stays hidden, the AI lines included.
    M().Reset();
    SetAllValid(kDisplay2.All(), true);
    M().SetValid(kAiLine1, true);
    M().Set(kCounter1, Byte(3));
    Change(kDisplay2.Mode, Byte(5));
    EXPECT_TRUE(ValidAmong(kDisplay2.All()).empty());
    EXPECT_FALSE(M().Valid(kAiLine1));
}

TEST_F(LocalDisplayRulesTest, Line2ObjectRuleFollowsTheObjectWithoutHidingFirst) {
    const std::string& object = kDisplay1.Line2Objects[1];
    // Selection 2 makes the second entry of Line2Objects the one in use, which is the object this
    // test changes. The steps build on each other without a reset, so mode 2 holds until the end
    // of the display 1 part.
    M().Set(kCounter1, Byte(2));
    Change(kDisplay1.Mode, Byte(2));
    Change(object, Byte(255));
    EXPECT_TRUE(M().Valid(object));
    EXPECT_FALSE(M().Valid(kDisplay1.Line2Format));

    // The mode rule read the object and follows it too: a line element the mode does not show
    // is not used, whatever it was before.
    M().SetValid(kDisplay1.Line3Objects[0], true);
    // Mode 2 has no third line, and selection 2 would not pick the first entry anyway, so
    // Line3Objects[0] has to go.
    Change(object, Byte(22));
    EXPECT_TRUE(M().Valid(kDisplay1.Line2Format));
    EXPECT_FALSE(M().Valid(kDisplay1.Line3Objects[0]));

    // Display 2's third line-2 object triggers display 2's rule.
    M().Set(kCounter1, Byte(1));
    // Mode and selection are only stored here; the change of the third object further down is what
    // should run the rule.
    M().Set(kDisplay2.Mode, Byte(3));
    SetAllValid(kDisplay2.All(), false);
    // Selection 1 makes the first object count, although the third one is the trigger. Its value
    // must differ from 255 for the line-2 format to be expected.
    M().Set(kDisplay2.Line2Objects[0], Byte(22));
    Change(kDisplay2.Line2Objects[2], Byte(22));
    // The three-line line-1 format is not in the set although the mode is 3: the elements started
    // invalid, and a change of a line-2 object does not switch line-1 formats on.
    EXPECT_EQ(ValidAmong(kDisplay2.All()),
              (std::set<std::string>{kDisplay2.Line2Objects[0], kDisplay2.Line2Format,
                                     kDisplay2.Line3Objects[0], kDisplay2.Line3Format}));
}

TEST_F(LocalDisplayRulesTest, GraphicScalingModeShowsOrHidesTheYScaling) {
    const std::string trigger = ValueMember("p14400_32_skalierungsmode_grafik");
    const std::vector<std::string> scaling{
        "s14404_32_skalierung_y/p14401_32_skalierung_y_x_mittelwert",
        "s14404_32_skalierung_y/p14402_32_skalierung_y_x_xxx_bereich"};
    SetAllValid(scaling, true);
    Change(trigger, Byte(1));
    EXPECT_TRUE(ValidAmong(scaling).empty());
    // The order of the hiding matters too: mean value first, then the range.
    EXPECT_EQ(M().Order(scaling), scaling);
    M().ClearNotices();
    // Another mode claims neither: both are used as in a new data set.
    Change(trigger, Byte(2));
    EXPECT_EQ(ValidAmong(scaling).size(), 2u);
    // Follows mode 2 without hiding in between, so this shows that mode 0 leaves both members
    // valid.
    Change(trigger, Byte(0));
    EXPECT_EQ(ValidAmong(scaling).size(), 2u);
}

}  // namespace
}  // namespace rules_test
