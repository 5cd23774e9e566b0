// Display line variants on the real model: by counter-1 selection, line count and line-2
// object, exactly the specified line elements of displays 1 and 2 are valid.
#include "rules/display_lines.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

// Both displays are driven by this one element, so the tests below set it before calling either
// update function.
const std::string kCounter1 = ValueMember("p43330_32_zaehler_1_auswahl");

// Line elements by display and counter-1 selection (line-2 object, line-3 object).
struct LineSet {
    std::string Line2;
    std::string Line3;
};
// The position carries meaning: selection n picks entry n - 1, so selection 1 takes the "1b" pair
// and selection 3 the "1f" pair. Reordering the entries changes what the tests expect, because
// they also use the indices 0, 1 and 2 directly.
const std::vector<LineSet> kDisplay1Sets{
    {ValueMember("p42745_32_display_1b_objekt_l2"), ValueMember("p42746_32_display_1b_objekt_l3")},
    {ValueMember("p42329_32_display_1_objekt_l2"), ValueMember("p42332_32_display_1_objekt_l3")},
    {ValueMember("p42850_32_display_1f_objekt_l2"), ValueMember("p42858_32_display_1f_objekt_l3")},
};
// The two format elements belong to the display, not to a set: whichever set is picked, the same
// formats go with its lines. That is why LineSet has no place for them.
const std::string kDisplay1Format2 = ValueMember("p42331_32_display_1_format_l2");
const std::string kDisplay1Format3 = ValueMember("p42334_32_display_1_format_l3");

// With two entries, selection 3 lies outside this table, although it picks a set on display 1.
const std::vector<LineSet> kDisplay2Sets{
    {ValueMember("p42747_32_display_2b_objekt_l2"), ValueMember("p42748_32_display_2b_objekt_l3")},
    {ValueMember("p42379_32_display_2_objekt_l2"), ValueMember("p42382_32_display_2_objekt_l3")},
};
// Must stay above kDisplay2AiShown, which copies both formats. Constants in one source file are
// initialized in the order of their definitions, so a later definition would put empty strings
// into that list.
const std::string kDisplay2Format2 = ValueMember("p42381_32_display_2_format_l2");
const std::string kDisplay2Format3 = ValueMember("p42384_32_display_2_format_l3");

// What display 2 shows and hides under counter-1 selection 3.
const std::vector<std::string> kDisplay2AiShown{
    ValueMember("p23023_32_ui16_displayailine1"),
    ValueMember("p43159_32_display_2_format_l1_dreizeilig"),
    ValueMember("p23024_32_ui16_displayailine2"),
    kDisplay2Format2,
    ValueMember("p23025_32_ui16_displayailine3"),
    kDisplay2Format3,
};
// The order of the entries is tested too, since the notices are compared with this list followed
// by kDisplay2AiShown. The line-2 and line-3 objects are left out and checked separately, without
// regard to order.
const std::vector<std::string> kDisplay2AiHidden{
    ValueMember("p42375_32_display_2_darstellung"),
    "s43150_32_messbereich_disp2_durchflussgesc/p43141_32_0xxwert_geschwindigkeit_disp2",
    "s43150_32_messbereich_disp2_durchflussgesc/p43140_32_100xxwert_geschwindigkeit_disp2",
    "s43151_32_messbereich_disp2_volumendurchfl/p43143_32_0xxwert_volumendurchfluss_disp2",
    "s43151_32_messbereich_disp2_volumendurchfl/p43142_32_100xxwert_volumendurchfl__disp2",
    "s43152_32_messbereich_disp2_massedurchflus/p43145_32_0xxwert_massendurchfluss_disp2",
    "s43152_32_messbereich_disp2_massedurchflus/p43144_32_100xxwert_massendurchfluss_disp2",
    "s43153_32_messbereich_disp2_spulentemperat/p43147_32_0xxwert_spulentemperatur_disp2",
    "s43153_32_messbereich_disp2_spulentemperat/p43146_32_100xxwert_spulentemperatur_disp2",
    "s43154_32_messbereich_disp2_dichte/p43149_32_0xxwert_dichte_disp2",
    "s43154_32_messbereich_disp2_dichte/p43148_32_100xxwert_dichte_disp2",
    ValueMember("p43157_32_display_2_format_l1_einzeilig"),
    ValueMember("p43158_32_display_2_format_l1_zweizeilig"),
};

// Collects the elements that the tests hide beforehand and check afterwards, including those of
// sets that are not picked. Display 1 gives 2 + 3 * 2 = 8 paths, display 2 gives 2 + 2 * 2 = 6.
std::vector<std::string> LineElements(const std::vector<LineSet>& sets, const std::string& format2,
                                      const std::string& format3) {
    std::vector<std::string> all{format2, format3};
    for (const LineSet& set : sets) {
        all.push_back(set.Line2);
        all.push_back(set.Line3);
    }
    return all;
}

class DisplayLinesTest : public RealModelWithoutRulesTest {
  protected:
    // The caller's step before the operation: every line element invalid.
    static void HideLines(const std::vector<std::string>& elements) {
        // Starting from invalid means that an element found valid later was made so by the update
        // under test.
        for (const std::string& path : elements) M().SetValid(path, false);
    }
};

// The valid line elements after the operation, for a selection that picks `set`.
std::set<std::string> ExpectedValid(const LineSet& set, const std::string& format2,
                                    const std::string& format3, int lineCount, bool line2Shown) {
    std::set<std::string> valid;
    if (lineCount > 1) {
        valid.insert(set.Line2);
        // A line-2 object without a value to show loses its format but stays valid itself, so the
        // user can still choose an object there.
        if (line2Shown) valid.insert(format2);
    }
    if (lineCount == 3) {
        valid.insert(set.Line3);
        valid.insert(format3);
    }
    return valid;
}

TEST_F(DisplayLinesTest, DisplayLinesBySelectionLineCountAndLine2Object) {
    struct Display {
        const char* Name;
        // A reference, so the table must outlive the Display entry; the tables at namespace scope
        // do.
        const std::vector<LineSet>& Sets;
        std::string Format2, Format3;
        void (*Update)(framework::DTMContext&, framework::Parameters&, uint8_t);
    };
    const std::vector<Display> displays{
        {"display 1", kDisplay1Sets, kDisplay1Format2, kDisplay1Format3,
         rules::UpdateDisplay1Lines},
        {"display 2", kDisplay2Sets, kDisplay2Format2, kDisplay2Format3,
         rules::UpdateDisplay2Lines},
    };
    // Display 1 runs through five selections and display 2 through four, each with three line
    // counts and two line-2 objects: 9 * 3 * 2 = 54 combinations.
    for (const Display& display : displays) {
        const std::vector<std::string> elements =
            LineElements(display.Sets, display.Format2, display.Format3);
        for (int selection = 0; selection <= 4; ++selection) {
            // Selections 0 and 4 pick no set on either display and must leave the line elements
            // invalid. The upper bound follows the table size: 3 for display 1, 2 for display 2.
            const bool picks = selection >= 1 && selection <= static_cast<int>(display.Sets.size());
            if (!picks && selection == 3) continue;  // display 2's AI lines: a test of their own
            for (int lineCount = 1; lineCount <= 3; ++lineCount) {
                // 255 stands for no object; 22 serves as an example of a chosen one.
                for (const int line2Object : {255, 22}) {
                    SCOPED_TRACE(std::string(display.Name) + " selection " +
                                 std::to_string(selection) + " lines " + std::to_string(lineCount) +
                                 " line-2 object " + std::to_string(line2Object));
                    // Reset has to come before the hiding and the new values, so that no
                    // combination builds on the result of the previous one.
                    M().Reset();
                    HideLines(elements);
                    M().Set(kCounter1, Variant(static_cast<uint8_t>(selection)));
                    // Every set gets the same object, so the expected line-2 format does not
                    // depend on which set is picked.
                    for (const LineSet& set : display.Sets) {
                        M().Set(set.Line2, Variant(static_cast<uint8_t>(line2Object)));
                    }
                    display.Update(M().Ctx(), M().Params(), static_cast<uint8_t>(lineCount));

                    // The index selection - 1 is evaluated only when picks is true; for selection
                    // 0 it would lie outside the table.
                    const std::set<std::string> expected =
                        picks ? ExpectedValid(display.Sets[selection - 1], display.Format2,
                                              display.Format3, lineCount, line2Object != 255)
                              : std::set<std::string>{};
                    // Going through all elements, not just the expected ones, also catches a line
                    // left visible by mistake.
                    for (const std::string& path : elements) {
                        EXPECT_EQ(M().Valid(path), expected.count(path) > 0) << path;
                    }
                    // Idempotent: the same call again announces nothing.
                    M().ClearNotices();
                    display.Update(M().Ctx(), M().Params(), static_cast<uint8_t>(lineCount));
                    EXPECT_TRUE(M().Recorder->Notices.empty());
                }
            }
        }
    }
}

TEST_F(DisplayLinesTest, Line2FormatFollowsTheLine2Object) {
    // Entry 1 is the set that selection 2 picks.
    const LineSet& set = kDisplay1Sets[1];
    HideLines(LineElements(kDisplay1Sets, kDisplay1Format2, kDisplay1Format3));
    M().Set(kCounter1, Variant(uint8_t{2}));
    M().Set(set.Line2, Variant(uint8_t{255}));
    rules::UpdateDisplay1Lines(M().Ctx(), M().Params(), 2);
    EXPECT_FALSE(M().Valid(kDisplay1Format2));

    M().Set(set.Line2, Variant(uint8_t{24}));
    rules::UpdateDisplay1Lines(M().Ctx(), M().Params(), 2);
    EXPECT_TRUE(M().Valid(kDisplay1Format2));
    // The expected record is a single "1": the earlier call with object 255 must not add an entry
    // for a format that was already invalid.
    EXPECT_EQ(M().Validities(kDisplay1Format2), "1");

    // No reset in between: the format is valid from the previous call, so this step checks that it
    // is withdrawn again, while the third line appears independently of it.
    M().Set(set.Line2, Variant(uint8_t{255}));
    rules::UpdateDisplay1Lines(M().Ctx(), M().Params(), 3);
    EXPECT_FALSE(M().Valid(kDisplay1Format2));
    EXPECT_TRUE(M().Valid(set.Line3));
    EXPECT_TRUE(M().Valid(kDisplay1Format3));
}

TEST_F(DisplayLinesTest, Display2UnderSelection3ShowsTheAiLinesForEveryLineCount) {
    for (int lineCount = 1; lineCount <= 3; ++lineCount) {
        SCOPED_TRACE("lines " + std::to_string(lineCount));
        M().Reset();
        HideLines(LineElements(kDisplay2Sets, kDisplay2Format2, kDisplay2Format3));
        // The elements to be shown start invalid, so each one has to change and be announced for
        // the order check below.
        for (const std::string& path : kDisplay2AiShown) M().SetValid(path, false);
        M().Set(ValueMember("p42375_32_display_2_darstellung"), Variant(uint8_t{1}));
        M().Set(kCounter1, Variant(uint8_t{3}));
        // Line-2 objects of 255 do not matter here.
        for (const LineSet& set : kDisplay2Sets) M().Set(set.Line2, Variant(uint8_t{255}));
        rules::UpdateDisplay2Lines(M().Ctx(), M().Params(), static_cast<uint8_t>(lineCount));

        for (const std::string& path : kDisplay2AiHidden) EXPECT_FALSE(M().Valid(path)) << path;
        for (const std::string& path : kDisplay2AiShown) EXPECT_TRUE(M().Valid(path)) << path;
        for (const LineSet& set : kDisplay2Sets) {
            // Even with three lines the objects of both sets stay invalid, although the two line
            // formats they otherwise go with are shown.
            EXPECT_FALSE(M().Valid(set.Line2)) << set.Line2;
            EXPECT_FALSE(M().Valid(set.Line3)) << set.Line3;
        }
        // Everything hidden first, then shown, each in its order and announced once.
        std::vector<std::string> expectedOrder = kDisplay2AiHidden;
        // The expected sequence has 13 hidden paths followed by 6 shown ones, the same 19 for each
        // line count.
        expectedOrder.insert(expectedOrder.end(), kDisplay2AiShown.begin(), kDisplay2AiShown.end());
        EXPECT_EQ(M().Order(expectedOrder), expectedOrder);
    }
}

TEST_F(DisplayLinesTest, Display1UnderSelection3UsesTheFSet) {
    HideLines(LineElements(kDisplay1Sets, kDisplay1Format2, kDisplay1Format3));
    M().Set(kCounter1, Variant(uint8_t{3}));
    rules::UpdateDisplay1Lines(M().Ctx(), M().Params(), 3);
    // The "f" line-2 object starts at 255 (no object): its format stays hidden.
    EXPECT_TRUE(M().Valid(kDisplay1Sets[2].Line2));
    EXPECT_TRUE(M().Valid(kDisplay1Sets[2].Line3));
    EXPECT_FALSE(M().Valid(kDisplay1Format2));
    EXPECT_TRUE(M().Valid(kDisplay1Format3));
    // The sets for selections 1 and 2 must stay hidden although the line count of 3 would show
    // their lines if they were picked.
    EXPECT_FALSE(M().Valid(kDisplay1Sets[0].Line2));
    EXPECT_FALSE(M().Valid(kDisplay1Sets[1].Line2));
}

}  // namespace
}  // namespace rules_test
