/*
 * Makes the line-2 and line-3 elements of a display valid after reading the counter-1 selection
 * from the context's container. For displays 1 and 2 the selection picks a pair of object paths,
 * and ShowLines applies the line count to that pair and the display's two formats. Display 2 under
 * selection 3 bypasses ShowLines and works through two fixed path lists instead. The tables are
 * indexed by selection minus 1, so their order is part of the logic.
 */
#include "rules/display_lines.h"

#include <array>
#include <string_view>

#include "rules/container_access.h"
#include "rules/element_paths.h"
#include "rules/rule_primitives.h"

namespace rules {

namespace {

struct LineObjects {
    std::string_view Line2;
    std::string_view Line3;
};

// A line-2 object holding this shows nothing on line 2.
constexpr int32_t kNoObject = 255;

// Line objects of display 1 for counter-1 selections 1 ("b"), 2 and 3 ("f").
constexpr std::array<LineObjects, 3> kDisplay1Objects{{
    {"p42745_32_display_1b_objekt_l2/p42745_32_display_1b_objekt_l2",
     "p42746_32_display_1b_objekt_l3/p42746_32_display_1b_objekt_l3"},
    {"p42329_32_display_1_objekt_l2/p42329_32_display_1_objekt_l2",
     "p42332_32_display_1_objekt_l3/p42332_32_display_1_objekt_l3"},
    {"p42850_32_display_1f_objekt_l2/p42850_32_display_1f_objekt_l2",
     "p42858_32_display_1f_objekt_l3/p42858_32_display_1f_objekt_l3"},
}};
// The formats belong to the display and not to a set: whichever of the three object pairs is
// picked, the same two format elements are switched.
constexpr std::string_view kDisplay1Line2Format =
    "p42331_32_display_1_format_l2/p42331_32_display_1_format_l2";
constexpr std::string_view kDisplay1Line3Format =
    "p42334_32_display_1_format_l3/p42334_32_display_1_format_l3";

// Line objects of display 2 for counter-1 selections 1 ("b") and 2.
constexpr std::array<LineObjects, 2> kDisplay2Objects{{
    {"p42747_32_display_2b_objekt_l2/p42747_32_display_2b_objekt_l2",
     "p42748_32_display_2b_objekt_l3/p42748_32_display_2b_objekt_l3"},
    {"p42379_32_display_2_objekt_l2/p42379_32_display_2_objekt_l2",
     "p42382_32_display_2_objekt_l3/p42382_32_display_2_objekt_l3"},
}};
// Both display 2 formats also stand in kDisplay2AiShown, so selection 3 makes them valid too,
// there without the test for 255.
constexpr std::string_view kDisplay2Line2Format =
    "p42381_32_display_2_format_l2/p42381_32_display_2_format_l2";
constexpr std::string_view kDisplay2Line3Format =
    "p42384_32_display_2_format_l3/p42384_32_display_2_format_l3";

// Display 2 under counter-1 selection 3: made invalid, then made valid, in this order.
constexpr std::array<std::string_view, 13> kDisplay2AiHidden{
    "p42375_32_display_2_darstellung/p42375_32_display_2_darstellung",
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
    "p43157_32_display_2_format_l1_einzeilig/p43157_32_display_2_format_l1_einzeilig",
    "p43158_32_display_2_format_l1_zweizeilig/p43158_32_display_2_format_l1_zweizeilig",
};
constexpr std::array<std::string_view, 6> kDisplay2AiShown{
    "p23023_32_ui16_displayailine1/p23023_32_ui16_displayailine1",
    "p43159_32_display_2_format_l1_dreizeilig/p43159_32_display_2_format_l1_dreizeilig",
    "p23024_32_ui16_displayailine2/p23024_32_ui16_displayailine2",
    "p42381_32_display_2_format_l2/p42381_32_display_2_format_l2",
    "p23025_32_ui16_displayailine3/p23025_32_ui16_displayailine3",
    "p42384_32_display_2_format_l3/p42384_32_display_2_format_l3",
};

void ShowLines(framework::Parameters& Params, const LineObjects& objects,
               std::string_view line2Format, std::string_view line3Format, uint8_t LineCount) {
    if (LineCount > 1) {
        SetValidity(Params, objects.Line2, true);
        // Read after the notice: the object's own rules have run.
        const bool showsObject = !ElementValueIs(Params, objects.Line2, kNoObject);
        SetValidity(Params, line2Format, showsObject);
    }
    if (LineCount == 3) {
        SetValidity(Params, objects.Line3, true);
        SetValidity(Params, line3Format, true);
    }
}

// Returns the selection by value, so the callers keep working with what they read even when a
// notice from SetValidity runs rules that change the element.
platform::Variant Counter1Selection(const framework::DTMContext& DTMContext) {
    return ElementAt(ParametersOf(DTMContext), paths::kCounter1Selection)->TransientValue;
}

}  // namespace

void UpdateDisplay1Lines(framework::DTMContext& DTMContext, framework::Parameters& Params,
                         uint8_t LineCount) {
    const platform::Variant selection = Counter1Selection(DTMContext);
    // Selection 2 takes entry 1 of the table, the plain set. A selection outside 1 to 3 matches no
    // round, and the loop ends without a change.
    for (int32_t number = 1; number <= 3; ++number) {
        if (!ValueIs(selection, number)) continue;
        ShowLines(Params, kDisplay1Objects[number - 1], kDisplay1Line2Format, kDisplay1Line3Format,
                  LineCount);
        return;
    }
}

void UpdateDisplay2Lines(framework::DTMContext& DTMContext, framework::Parameters& Params,
                         uint8_t LineCount) {
    const platform::Variant selection = Counter1Selection(DTMContext);
    if (ValueIs(selection, 1) || ValueIs(selection, 2)) {
        // The table has only two entries, so selection 1 takes index 0 and selection 2 index 1;
        // selection 3 must not reach this line.
        const LineObjects& objects = kDisplay2Objects[ValueIs(selection, 1) ? 0 : 1];
        ShowLines(Params, objects, kDisplay2Line2Format, kDisplay2Line3Format, LineCount);
    } else if (ValueIs(selection, 3)) {
        // The two lists share no path, so the second loop does not undo the first. All the
        // replaced elements are invalid before the first AI line becomes valid, and the notices go
        // out in list order.
        for (const std::string_view path : kDisplay2AiHidden) SetValidity(Params, path, false);
        for (const std::string_view path : kDisplay2AiShown) SetValidity(Params, path, true);
    }
}

}  // namespace rules
