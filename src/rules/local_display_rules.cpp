/*
 * Registers the dependency rules that decide which settings of the two local displays, and of the
 * graphic page's scaling, are valid for the present selections. Both displays share the same rule
 * functions: a constant Display record for each supplies the element paths and the line-update
 * function. The range rule and the mode rule first make everything they govern invalid and then
 * make valid what fits the new value, so these two steps must keep their order. The line-2 rule
 * hides nothing itself; it reads the display's mode back from the container and repeats the line
 * update for it.
 */
#include "rules/local_display_rules.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/variant.h"
#include "rules/container_access.h"
#include "rules/display_lines.h"
#include "rules/element_paths.h"
#include "rules/rule_primitives.h"

namespace rules {

namespace {

// The two members of a line-1 range record: the values at 0 % and at 100 %.
struct RangeRecord {
    // Both members are container paths, not values. They view string literals, so a record owns
    // nothing and can be copied freely.
    std::string_view Zero;
    std::string_view Full;
};

// The line-1 range records of a display, by what line 1 shows.
enum RangeIndex : size_t {
    // An enumerator is used directly as the index into Display::Ranges, so this order must match
    // the rows in Display1() and Display2(). A new entry in the middle without a row at the same
    // place would make the wrong range valid.
    kVelocity,
    kVolumeFlow,
    kMassFlow,
    kCoilTemperature,
    kDensity,
    kConcentration1,
    kConcentration2,
    kDiagnosis1,
    kDiagnosis2,
    kDiagnosis3,
    // Must stay last, because its value, 10 here, sizes RangeRecords. An enumerator added without
    // a row would still compile and leave a record of empty paths at the end of each table.
    kRangeCount
};

using RangeRecords = std::array<RangeRecord, kRangeCount>;

// What the shared rules need to know about one display. Ranges is indexed by RangeIndex and
// Line1Formats by the mode minus 1.
struct Display {
    RangeRecords Ranges;
    // Path of the mode element. The mode rule is registered under it, and the line-2 rule reads
    // the present mode from it.
    std::string_view Mode;
    // Line-1 formats of the modes 1, 2 and 3.
    std::array<std::string_view, 3> Line1Formats;
    // What the mode rule makes invalid before it picks, in this order.
    std::vector<std::string_view> ModeElements;
    // The last argument is the mode; both callers have checked that it is 1, 2 or 3 before they
    // call.
    void (*UpdateLines)(framework::DTMContext&, framework::Parameters&, uint8_t);
};

// The record is a function-local static, built on the first call and kept afterwards, so the
// reference stays valid for the callbacks that ask for it later. The two concentration rows share
// their member names, and so do the three diagnosis rows; only the part before the slash tells
// them apart, so take care when copying a row.
const Display& Display1() {
    static const Display display{
        {{
            {"s43110_32_messbereich_disp1_durchflussgesc/p43101_32_0xxwert_geschwindigkeit_disp1",
             "s43110_32_messbereich_disp1_durchflussgesc/"
             "p43100_32_100xxwert_geschwindigkeit_disp1"},
            {"s43111_32_messbereich_disp1_volumendurchfl/"
             "p43103_32_0xxwert_volumendurchfluss_disp1",
             "s43111_32_messbereich_disp1_volumendurchfl/"
             "p43102_32_100xxwert_volumendurchfl__disp1"},
            {"s43112_32_messbereich_disp1_massedurchflus/p43105_32_0xxwert_massendurchfluss_disp1",
             "s43112_32_messbereich_disp1_massedurchflus/"
             "p43104_32_100xxwert_massendurchfluss_disp1"},
            {"s43113_32_messbereich_disp1_spulentemperat/"
             "p43107_32_0xxwert_spulentemperatur_disp1",
             "s43113_32_messbereich_disp1_spulentemperat/"
             "p43106_32_100xxwert_spulentemperatur_disp1"},
            {"s43114_32_messbereich_disp1_dichte/p43109_32_0xxwert_dichte_disp1",
             "s43114_32_messbereich_disp1_dichte/p43108_32_100xxwert_dichte_disp1"},
            {"s4660_32_range_disp1_line1__conc_1/p4653_32_0xxwert_conc_disp1_line1",
             "s4660_32_range_disp1_line1__conc_1/p4652_32_100xxwert_conc_disp1_line1"},
            {"s4661_32_range_disp1_line1__conc_2/p4653_32_0xxwert_conc_disp1_line1",
             "s4661_32_range_disp1_line1__conc_2/p4652_32_100xxwert_conc_disp1_line1"},
            {"s4662_32_range_disp1_line1__diag_1/p42971_32_0xxwert_diagnose_disp1",
             "s4662_32_range_disp1_line1__diag_1/p42972_32_100xxwert_diagnose_disp1"},
            {"s4663_32_range_disp1_line1__diag_2/p42971_32_0xxwert_diagnose_disp1",
             "s4663_32_range_disp1_line1__diag_2/p42972_32_100xxwert_diagnose_disp1"},
            {"s4664_32_range_disp1_line1__diag_3/p42971_32_0xxwert_diagnose_disp1",
             "s4664_32_range_disp1_line1__diag_3/p42972_32_100xxwert_diagnose_disp1"},
        }},
        "p42325_32_display_1_darstellung/p42325_32_display_1_darstellung",
        {"p43117_32_display_1_format_l1_einzeilig/p43117_32_display_1_format_l1_einzeilig",
         "p43118_32_display_1_format_l1_zweizeilig/p43118_32_display_1_format_l1_zweizeilig",
         "p43119_32_display_1_format_l1_dreizeilig/p43119_32_display_1_format_l1_dreizeilig"},
        {
            "p43117_32_display_1_format_l1_einzeilig/p43117_32_display_1_format_l1_einzeilig",
            "p43118_32_display_1_format_l1_zweizeilig/p43118_32_display_1_format_l1_zweizeilig",
            "p43119_32_display_1_format_l1_dreizeilig/p43119_32_display_1_format_l1_dreizeilig",
            "p42745_32_display_1b_objekt_l2/p42745_32_display_1b_objekt_l2",
            "p42329_32_display_1_objekt_l2/p42329_32_display_1_objekt_l2",
            "p42850_32_display_1f_objekt_l2/p42850_32_display_1f_objekt_l2",
            "p42331_32_display_1_format_l2/p42331_32_display_1_format_l2",
            "p42746_32_display_1b_objekt_l3/p42746_32_display_1b_objekt_l3",
            "p42332_32_display_1_objekt_l3/p42332_32_display_1_objekt_l3",
            "p42858_32_display_1f_objekt_l3/p42858_32_display_1f_objekt_l3",
            "p42334_32_display_1_format_l3/p42334_32_display_1_format_l3",
        },
        UpdateDisplay1Lines,
    };
    return display;
}

// Same layout as Display1(), with the ranges in the same RangeIndex order. ModeElements has twelve
// entries against eleven, because display 2 has an additional line-1 element at the head of the
// list.
const Display& Display2() {
    static const Display display{
        {{
            {"s43150_32_messbereich_disp2_durchflussgesc/p43141_32_0xxwert_geschwindigkeit_disp2",
             "s43150_32_messbereich_disp2_durchflussgesc/"
             "p43140_32_100xxwert_geschwindigkeit_disp2"},
            {"s43151_32_messbereich_disp2_volumendurchfl/"
             "p43143_32_0xxwert_volumendurchfluss_disp2",
             "s43151_32_messbereich_disp2_volumendurchfl/"
             "p43142_32_100xxwert_volumendurchfl__disp2"},
            {"s43152_32_messbereich_disp2_massedurchflus/p43145_32_0xxwert_massendurchfluss_disp2",
             "s43152_32_messbereich_disp2_massedurchflus/"
             "p43144_32_100xxwert_massendurchfluss_disp2"},
            {"s43153_32_messbereich_disp2_spulentemperat/"
             "p43147_32_0xxwert_spulentemperatur_disp2",
             "s43153_32_messbereich_disp2_spulentemperat/"
             "p43146_32_100xxwert_spulentemperatur_disp2"},
            {"s43154_32_messbereich_disp2_dichte/p43149_32_0xxwert_dichte_disp2",
             "s43154_32_messbereich_disp2_dichte/p43148_32_100xxwert_dichte_disp2"},
            {"s4680_32_range_disp2_line1__conc_1/p4673_32_0xxwert_conc_disp2_line1",
             "s4680_32_range_disp2_line1__conc_1/p4672_32_100xxwert_conc_disp2_line1"},
            {"s4681_32_range_disp2_line1__conc_2/p4673_32_0xxwert_conc_disp2_line1",
             "s4681_32_range_disp2_line1__conc_2/p4672_32_100xxwert_conc_disp2_line1"},
            {"s4682_32_range_disp2_line1__diag_1/p42974_32_0xxwert_diagnose_disp2",
             "s4682_32_range_disp2_line1__diag_1/p42975_32_100xxwert_diagnose_disp2"},
            {"s4683_32_range_disp2_line1__diag_2/p42974_32_0xxwert_diagnose_disp2",
             "s4683_32_range_disp2_line1__diag_2/p42975_32_100xxwert_diagnose_disp2"},
            {"s4684_32_range_disp2_line1__diag_3/p42974_32_0xxwert_diagnose_disp2",
             "s4684_32_range_disp2_line1__diag_3/p42975_32_100xxwert_diagnose_disp2"},
        }},
        "p42375_32_display_2_darstellung/p42375_32_display_2_darstellung",
        {"p43157_32_display_2_format_l1_einzeilig/p43157_32_display_2_format_l1_einzeilig",
         "p43158_32_display_2_format_l1_zweizeilig/p43158_32_display_2_format_l1_zweizeilig",
         "p43159_32_display_2_format_l1_dreizeilig/p43159_32_display_2_format_l1_dreizeilig"},
        {
            // The AI line 1 of counter-1 selection 3 goes first on display 2.
            "p23023_32_ui16_displayailine1/p23023_32_ui16_displayailine1",
            "p43157_32_display_2_format_l1_einzeilig/p43157_32_display_2_format_l1_einzeilig",
            "p43158_32_display_2_format_l1_zweizeilig/p43158_32_display_2_format_l1_zweizeilig",
            "p43159_32_display_2_format_l1_dreizeilig/p43159_32_display_2_format_l1_dreizeilig",
            "p42747_32_display_2b_objekt_l2/p42747_32_display_2b_objekt_l2",
            "p42379_32_display_2_objekt_l2/p42379_32_display_2_objekt_l2",
            "p23024_32_ui16_displayailine2/p23024_32_ui16_displayailine2",
            "p42381_32_display_2_format_l2/p42381_32_display_2_format_l2",
            "p42748_32_display_2b_objekt_l3/p42748_32_display_2b_objekt_l3",
            "p42382_32_display_2_objekt_l3/p42382_32_display_2_objekt_l3",
            "p23025_32_ui16_displayailine3/p23025_32_ui16_displayailine3",
            "p42384_32_display_2_format_l3/p42384_32_display_2_format_l3",
        },
        UpdateDisplay2Lines,
    };
    return display;
}

// Measured-quantity codes of line 1.
constexpr int32_t kCodeConcentration2OrDiagnosis3 = 26;
// Codes 27 and 28 have no range record of their own. They borrow the volume-flow or mass-flow
// record, depending on the type of the concentration they stand for.
constexpr int32_t kCodeConcentration1Flow = 27;
constexpr int32_t kCodeConcentration2Flow = 28;
// A concentration of this type flows as volume; concentration 2 of type 1 is not in use.
constexpr int32_t kVolumeConcentrationType = 8;
constexpr int32_t kConcentration2Off = 1;

// The range record that line 1 uses for a measured-quantity code; none for other codes.
std::optional<size_t> RangeOfLine1(const framework::Parameters& Params,
                                   const platform::Variant& code) {
    // Codes with a record of their own: 20 to 25 in record order, then 29 and 30.
    constexpr std::array<std::pair<int32_t, size_t>, 8> kOwnRecords{{
        {20, kVelocity},
        {21, kVolumeFlow},
        {22, kMassFlow},
        {23, kCoilTemperature},
        {24, kDensity},
        {25, kConcentration1},
        {29, kDiagnosis1},
        {30, kDiagnosis2},
    }};
    // Codes 26 to 28 are absent from the table because their record depends on other elements;
    // they fall through to the branches below. Code 23, for example, returns kCoilTemperature at
    // once.
    for (const auto& [c, range] : kOwnRecords) {
        if (ValueIs(code, c)) return range;
    }
    if (ValueIs(code, kCodeConcentration2OrDiagnosis3)) {
        // Code 26 is concentration 2 only while concentration is on and concentration 2 in use.
        if (ElementValueIs(Params, paths::kConcentration2Type, kConcentration2Off)) {
            // The type is tested before the enable element, so with type 1 code 26 means diagnosis
            // 3 even while concentration is on.
            return kDiagnosis3;
        }
        // An enable value other than 1 falls back to diagnosis 3, so code 26 yields a record in
        // each case. With concentration 2 of type 8, enable 1 gives kConcentration2 and enable 0
        // gives kDiagnosis3.
        return ElementValueIs(Params, paths::kConcentrationEnable, 1) ? kConcentration2
                                                                      : kDiagnosis3;
    }
    if (ValueIs(code, kCodeConcentration1Flow) || ValueIs(code, kCodeConcentration2Flow)) {
        // The code decides whose type counts: 27 looks at concentration 1 and 28 at concentration
        // 2.
        const std::string_view type = ValueIs(code, kCodeConcentration1Flow)
                                          ? paths::kConcentration1Type
                                          : paths::kConcentration2Type;
        // Code 28 with concentration 2 of type 8 gives kVolumeFlow, with another type kMassFlow.
        // The enable element plays no part in this choice.
        return ElementValueIs(Params, type, kVolumeConcentrationType) ? kVolumeFlow : kMassFlow;
    }
    // Not an error: SelectLine1Range then leaves the whole set of ranges invalid.
    return std::nullopt;
}

// Line 1's measured value: all range members invalid (every 0 % member, then every 100 %
// member), then the two of line 1's record valid.
void SelectLine1Range(const RuleCall& call, const Display& display) {
    // Clears the twenty members of the ten records, so that the range of the quantity shown before
    // cannot stay valid beside the new one.
    for (const RangeRecord& record : display.Ranges) SetValidity(call.Params, record.Zero, false);
    for (const RangeRecord& record : display.Ranges) SetValidity(call.Params, record.Full, false);
    // For example, code 25 gives kConcentration1, index 5. On display 1 the two members of the
    // s4660 record become valid and the other eighteen stay invalid.
    const std::optional<size_t> range = RangeOfLine1(call.Params, call.Value());
    // The check must come before the lines below, since dereferencing an empty optional is
    // undefined behaviour.
    if (!range) return;
    SetValidity(call.Params, display.Ranges[*range].Zero, true);
    SetValidity(call.Params, display.Ranges[*range].Full, true);
}

// The display mode (1 to 3 lines): every mode-dependent element invalid, then the mode's line-1
// format and the lines of the counter-1 selection valid.
void SelectDisplayMode(const RuleCall& call, const Display& display) {
    // Hiding first means that a change from mode 3 to mode 1 keeps nothing over from the larger
    // layout. Hiding a line-2 object can run UpdateLinesOfMode while this loop is still under way,
    // so the order of the list can affect the result; keep it when adding elements.
    for (const std::string_view path : display.ModeElements) SetValidity(call.Params, path, false);
    for (uint8_t mode = 1; mode <= 3; ++mode) {
        // A value outside 1 to 3 matches in no pass. The function then ends with the mode's
        // elements hidden and without a line update.
        if (!ValueIs(call.Value(), mode)) continue;
        // The formats are stored from index 0, so mode 2 makes Line1Formats[1] valid and leaves
        // the formats of modes 1 and 3 hidden.
        SetValidity(call.Params, display.Line1Formats[mode - 1], true);
        // Has to follow the hiding loop, which would otherwise take away again the lines made
        // valid here.
        display.UpdateLines(call.Context, call.Params, mode);
        return;
    }
}

// A line-2 object: the lines again under the display's present mode, nothing made invalid
// first. Outside the modes 1 to 3 the mode rule shows no line, and this rule keeps it so: it
// also runs inside the mode rule, for each line-2 object the mode rule hides.
void UpdateLinesOfMode(const RuleCall& call, const Display& display) {
    // The mode comes from the container because call.Value() belongs to the line-2 object that
    // triggered the rule, not to the mode element.
    const platform::Variant mode = ElementAt(call.Params, display.Mode)->TransientValue;
    // This test also guards the conversion below: CByte sees only a value that equals 1, 2 or 3.
    if (!ValueIsAnyOf(mode, {1, 2, 3})) return;
    display.UpdateLines(call.Context, call.Params, platform::CByte(mode));
}

// The graphic page's y scaling: mode 0 uses centre value and range, mode 1 neither.
void SelectGraphicScaling(const RuleCall& call) {
    constexpr std::array<std::string_view, 2> kScalingY{
        "s14404_32_skalierung_y/p14401_32_skalierung_y_x_mittelwert",
        "s14404_32_skalierung_y/p14402_32_skalierung_y_x_xxx_bereich",
    };
    // One flag serves both modes: it is true for mode 0 and makes the two elements valid, and
    // false for mode 1, which makes them invalid.
    const bool zero = ValueIs(call.Value(), 0);
    // Other scaling modes leave both elements as they were. SelectDisplayMode differs here, as it
    // hides its elements for a mode it does not know.
    if (!zero && !ValueIs(call.Value(), 1)) return;
    for (const std::string_view path : kScalingY) SetValidity(call.Params, path, zero);
}

}  // namespace

// Ties each trigger element to its rule. The callbacks capture nothing and fetch their Display
// record when they run, so they do not depend on anything local to this function.
void RegisterLocalDisplayRules(RuleTables& Tables) {
    Tables.RegisterDependencyRule(
        "p42300_32_display_1_v_objektnummer/p42300_32_display_1_v_objektnummer",
        [](const RuleCall& call) { SelectLine1Range(call, Display1()); });
    Tables.RegisterDependencyRule(
        "p42350_32_display_2_v_objektnummer/p42350_32_display_2_v_objektnummer",
        [](const RuleCall& call) { SelectLine1Range(call, Display2()); });
    // Registering under Display1().Mode, not under a second copy of the path, keeps this trigger
    // and the element read by UpdateLinesOfMode the same.
    Tables.RegisterDependencyRule(
        Display1().Mode, [](const RuleCall& call) { SelectDisplayMode(call, Display1()); });
    Tables.RegisterDependencyRule(
        Display2().Mode, [](const RuleCall& call) { SelectDisplayMode(call, Display2()); });
    // The three line-2 objects of display 1 share one rule, which does not look at which of them
    // changed. The line-3 objects are hidden by the mode rule too, but they trigger nothing here.
    Tables.RegisterDependencyRule(
        {"p42745_32_display_1b_objekt_l2/p42745_32_display_1b_objekt_l2",
         "p42329_32_display_1_objekt_l2/p42329_32_display_1_objekt_l2",
         "p42850_32_display_1f_objekt_l2/p42850_32_display_1f_objekt_l2"},
        [](const RuleCall& call) { UpdateLinesOfMode(call, Display1()); });
    // These three elements are also in display 2's ModeElements, so the mode rule can reach this
    // callback while it hides them.
    Tables.RegisterDependencyRule(
        {"p42747_32_display_2b_objekt_l2/p42747_32_display_2b_objekt_l2",
         "p42379_32_display_2_objekt_l2/p42379_32_display_2_objekt_l2",
         "p23024_32_ui16_displayailine2/p23024_32_ui16_displayailine2"},
        [](const RuleCall& call) { UpdateLinesOfMode(call, Display2()); });
    // Needs no Display record, so the function itself is registered without a lambda around it.
    Tables.RegisterDependencyRule(
        "p14400_32_skalierungsmode_grafik/p14400_32_skalierungsmode_grafik", SelectGraphicScaling);
}

}  // namespace rules
