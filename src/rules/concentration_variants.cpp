/*
 * Keeps the measured-quantity selectors, and the volume and mass elements that depend on them, in
 * step with the concentration set-up, driven by two constant tables. SelectConcentrationValueLists
 * turns the enable value and the type of concentration 2 into one list number and hands it with
 * the selectors to SelectValueListOfElements. SelectConcentrationFlowVariants walks the consumer
 * table, passes over entries whose guard or selector does not match, and switches the rest between
 * their two groups. Concentration2Rule calls the first before the second, because selecting a list
 * can return a selector to its initial value and the second has to see that result.
 */
#include "rules/concentration_variants.h"

#include <vector>

#include "platform/variant.h"
#include "rules/container_access.h"
#include "rules/element_paths.h"
#include "rules/rule_primitives.h"
#include "rules/terminal_measured_value_rules.h"

namespace rules {

using datamodel::DataElementRef;

namespace {

// The order counts: SelectConcentrationValueLists passes the selectors on in this sequence. The
// list and kMeasuredQuantitySelectorCount must change together. Too many entries do not compile,
// but too few do, and they leave empty paths at the end that would then be looked up as elements.
constexpr std::array<std::string_view, kMeasuredQuantitySelectorCount> kSelectors{
    // Terminals, pulse outputs and counters.
    "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a",
    "p42273_32_messwert_puls_a/p42273_32_messwert_puls_a",
    "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b",
    "p42397_32_messwert_puls_b/p42397_32_messwert_puls_b",
    "p42123_32_messwert_klemme_c/p42123_32_messwert_klemme_c",
    "p42133_32_messwert_klemme_d/p42133_32_messwert_klemme_d",
    "p42272_32_messwert_puls_d/p42272_32_messwert_puls_d",
    "p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c",
    "p42153_32_messwert_zaehler_d/p42153_32_messwert_zaehler_d",
    "p42154_32_messwert_zaehler_a/p42154_32_messwert_zaehler_a",
    // Display 1: line 1, line 2 and line 3 of the "b", plain and "f" sets.
    "p42300_32_display_1_v_objektnummer/p42300_32_display_1_v_objektnummer",
    "p42745_32_display_1b_objekt_l2/p42745_32_display_1b_objekt_l2",
    "p42329_32_display_1_objekt_l2/p42329_32_display_1_objekt_l2",
    "p42850_32_display_1f_objekt_l2/p42850_32_display_1f_objekt_l2",
    "p42746_32_display_1b_objekt_l3/p42746_32_display_1b_objekt_l3",
    "p42332_32_display_1_objekt_l3/p42332_32_display_1_objekt_l3",
    "p42858_32_display_1f_objekt_l3/p42858_32_display_1f_objekt_l3",
    // Display 2: line 1, then lines 2 and 3 of the "b" and plain sets.
    "p42350_32_display_2_v_objektnummer/p42350_32_display_2_v_objektnummer",
    "p42747_32_display_2b_objekt_l2/p42747_32_display_2b_objekt_l2",
    "p42748_32_display_2b_objekt_l3/p42748_32_display_2b_objekt_l3",
    "p42379_32_display_2_objekt_l2/p42379_32_display_2_objekt_l2",
    "p42382_32_display_2_objekt_l3/p42382_32_display_2_objekt_l3",
    // HART variables: PV mirrors, then SV, TV and QV as free forms (io2, display) and mirrors.
    "p42123_32_messwert_klemme_io_hart_c_curr/",
    "p42103_32_messwert_klemme_io_hart_a/",
    "p14118_32_hartvarfreesvin_io2/p14118_32_hartvarfreesvin_io2",
    "p14117_32_hartvarfreesvin_display_io/p14117_32_hartvarfreesvin_display_io",
    "p42133_32_messwert_klemme_io_hart_d_freq/",
    "p14120_32_hartvarfreetvin_io2/p14120_32_hartvarfreetvin_io2",
    "p14119_32_hartvarfreetvin_display_io/p14119_32_hartvarfreetvin_display_io",
    "p42103_32_messwert_klemme_io_hart_a_curr/",
    "p42103_32_messwert_klemme_io_hart_a_freq/",
    "p14122_32_hartvarfreeqvin_io2/p14122_32_hartvarfreeqvin_io2",
    "p14121_32_hartvarfreeqvin_display_io/p14121_32_hartvarfreeqvin_display_io",
    "p42113_32_messwert_klemme_io_hart_b_curr/",
    "p42113_32_messwert_klemme_io_hart_b_freq/",
};

// In which order a consumer's elements are set.
enum class FlowConsumerKind {
    // Places 0 and 1 hold the range, places 2 and 3 the limit. An entry with one pair only, such
    // as the two of terminal B, leaves places 2 and 3 empty.
    Terminal,  // pairs: volume range, mass range, volume limit, mass limit
    // Differs from Counter in two ways: place 0, the pulse unit shared by the pulse outputs, is
    // left out of the switch, and a switched entry leads to ApplyPulseUnitValidity after the loop.
    Pulse,     // the volume elements, then the mass elements
    Counter,   // the volume elements, then the mass elements
    // The one kind whose order depends on the flow. The others treat volume before mass whichever
    // of the two becomes valid.
    Display,   // the pair made valid, then the pair made invalid
};

// A guard covers a whole entry. Terminal B therefore has two entries with the same selector: its
// range is guarded, while its limit follows the flow without a condition.
enum class Guard {
    None,
    TerminalBRange,  // terminal B is 1, or 2 while pulse output B's phase shift is 0
    PulseB,          // pulse output B's phase shift is 0
};

// One row of the table: who consumes the flow, when it may be switched, and which elements belong
// to each flow. The position of a path matters, since SwitchConsumer picks places by index
// according to Kind, so a new path cannot simply be put in any free place.
struct FlowConsumer {
    FlowConsumerKind Kind;
    // Tested before the selector is read, so an entry whose guard fails is left as it is, even if
    // its selector holds the concentration's flow code.
    Guard Condition;
    // Path of the element whose value is compared with 27 or 28. Several entries may name the same
    // selector, and each is then tested and switched separately.
    std::string_view Selector;
    std::array<std::string_view, 4> Volume;  // unused places stay empty
    std::array<std::string_view, 4> Mass;
};

// The pulse-unit elements belong to the groups of pulse outputs A, B and D alike; they are in use
// while any pulse output counts their flow.
constexpr std::array<FlowConsumer, 13> kFlowConsumers{{
    // 1 terminal A range and limit
    {FlowConsumerKind::Terminal,
     Guard::None,
     "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a",
     {"s42409_32_messbereich_a_volumendurchfluss/p42205_32_0xxwert_volumendurchfluss_a",
      "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a",
      "s42460_32_grenzwert_a_volumendurchfluss/p43025_32_schwelle_volumendurchf_a",
      "s42460_32_grenzwert_a_volumendurchfluss/p43030_32_hysterese_volumendurchf_a"},
     {"s42410_32_messbereich_a_massedurchfluss/p42209_32_0xxwert_massendurchfluss_a",
      "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a",
      "s42461_32_grenzwert_a_massedurchfluss/p43026_32_schwelle_massedurchf_a",
      "s42461_32_grenzwert_a_massedurchfluss/p43031_32_hysterese_massedurchf_a"}},
    // 2 pulse output A
    {FlowConsumerKind::Pulse,
     Guard::None,
     "p42273_32_messwert_puls_a/p42273_32_messwert_puls_a",
     {"p42192_32_einheit_volumen_pro_puls/p42192_32_einheit_volumen_pro_puls",
      "s42455_32_puls_a_pulswertigkeit_volumen/p42295_32_puls_a_pulsgewicht_volumen",
      "s42457_32_puls_a_scheichmenge_volumen/p42387_32_puls_a_smu_schwellw_volumen",
      "s42457_32_puls_a_scheichmenge_volumen/p42389_32_puls_a_smu_hysterese_volumen"},
     {"p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls",
      "s42456_32_puls_a_pulswertigkeit_masse/p42296_32_puls_a_pulsgewicht_masse",
      "s42458_32_puls_a_schleichmenge_masse/p42388_32_puls_a_smu_schwellw_masse",
      "s42458_32_puls_a_schleichmenge_masse/p42390_32_puls_a_smu_hysterese_masse"}},
    // 3 terminal B range
    {FlowConsumerKind::Terminal,
     Guard::TerminalBRange,
     "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b",
     {"s42473_32_messbereich_b_volumendurchfluss/p42227_32_0xxwert_volumendurchfluss_b",
      "s42473_32_messbereich_b_volumendurchfluss/p42226_32_100xxwert_volumendurchfluss_b"},
     {"s42474_32_messbereich_b_massedurchfluss/p42231_32_0xxwert_massendurchfluss_b",
      "s42474_32_messbereich_b_massedurchfluss/p42230_32_100xxwert_massendurchfluss_b"}},
    // 4 pulse output B
    {FlowConsumerKind::Pulse,
     Guard::PulseB,
     "p42397_32_messwert_puls_b/p42397_32_messwert_puls_b",
     {"p42192_32_einheit_volumen_pro_puls/p42192_32_einheit_volumen_pro_puls",
      "s42480_32_puls_a_pulswertigkeit_volumen/p42297_32_puls_b_pulsgewicht_volumen",
      "s42482_32_puls_b_scheichmenge_volumen/p42393_32_puls_b_smu_schwellw_volumen",
      "s42482_32_puls_b_scheichmenge_volumen/p42395_32_puls_b_smu_hysterese_volumen"},
     {"p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls",
      "s42481_32_puls_b_pulswertigkeit_masse/p42298_32_puls_b_pulsgewicht_masse",
      "s42483_32_puls_b_schleichmenge_masse/p42394_32_puls_b_smu_schwellw_masse",
      "s42483_32_puls_b_schleichmenge_masse/p42396_32_puls_b_smu_hysterese_masse"}},
    // 5 terminal B limit
    {FlowConsumerKind::Terminal,
     Guard::None,
     "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b",
     {"s42446_32_grenzwert_b_volumendurchfluss/p43013_32_schwelle_volumendurchf_b",
      "s42446_32_grenzwert_b_volumendurchfluss/p43018_32_hysterese_volumendurchf_b"},
     {"s42447_32_grenzwert_b_massedurchfluss/p43014_32_schwelle_massedurchf_b",
      "s42447_32_grenzwert_b_massedurchfluss/p43019_32_hysterese_massedurchf_b"}},
    // 6 terminal C range and limit
    {FlowConsumerKind::Terminal,
     Guard::None,
     "p42123_32_messwert_klemme_c/p42123_32_messwert_klemme_c",
     {"s42417_32_messbereich_c_volumendurchfluss/p42265_32_0xxwert_volumendurchfluss_c",
      "s42417_32_messbereich_c_volumendurchfluss/p42264_32_100xxwert_volumendurchfluss_c",
      "s42441_32_grenzwert_c_volumendurchfluss/p43001_32_schwelle_volumendurchf_c",
      "s42441_32_grenzwert_c_volumendurchfluss/p43006_32_hysterese_volumendurchf_c"},
     {"s42418_32_messbereich_c_massedurchfluss/p42267_32_0xxwert_massendurchfluss_c",
      "s42418_32_messbereich_c_massedurchfluss/p42266_32_100xxwert_massendurchfluss_c",
      "s42442_32_grenzwert_c_massedurchfluss/p43002_32_schwelle_massedurchf_c",
      "s42442_32_grenzwert_c_massedurchfluss/p43007_32_hysterese_massedurchf_c"}},
    // 7 terminal D range and limit
    {FlowConsumerKind::Terminal,
     Guard::None,
     "p42133_32_messwert_klemme_d/p42133_32_messwert_klemme_d",
     {"s42425_32_messbereich_d_volumendurchfluss/p42225_32_0xxwert_volumendurchfluss_d",
      "s42425_32_messbereich_d_volumendurchfluss/p42224_32_100xxwert_volumendurchfluss_d",
      "s42436_32_grenzwert_d_volumendurchfluss/p42280_32_schwelle_volumendurchf_d",
      "s42436_32_grenzwert_d_volumendurchfluss/p42285_32_hysterese_volumendurchf_d"},
     {"s42426_32_messbereich_d_massedurchfluss/p42229_32_0xxwert_massendurchfluss_d",
      "s42426_32_messbereich_d_massedurchfluss/p42228_32_100xxwert_massendurchfluss_d",
      "s42437_32_grenzwert_d_massedurchfluss/p42281_32_schwelle_massedurchf_d",
      "s42437_32_grenzwert_d_massedurchfluss/p42286_32_hysterese_massedurchf_d"}},
    // 8 pulse output D
    {FlowConsumerKind::Pulse,
     Guard::None,
     "p42272_32_messwert_puls_d/p42272_32_messwert_puls_d",
     {"p42192_32_einheit_volumen_pro_puls/p42192_32_einheit_volumen_pro_puls",
      "s42431_32_puls_d_pulswertigkeit_volumen/p42293_32_puls_d_pulsgewicht_volumen",
      "s42433_32_puls_d_scheichmenge_volumen/p42275_32_puls_d_smu_schwellw_volumen",
      "s42433_32_puls_d_scheichmenge_volumen/p42277_32_puls_d_smu_hysterese_volumen"},
     {"p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls",
      "s42432_32_puls_d_pulswertigkeit_masse/p42294_32_puls_d_pulsgewicht_masse",
      "s42434_32_puls_d_schleichmenge_masse/p42276_32_puls_d_smu_schwellw_masse",
      "s42434_32_puls_d_schleichmenge_masse/p42278_32_puls_d_smu_hysterese_masse"}},
    // 9 counter C
    {FlowConsumerKind::Counter,
     Guard::None,
     "p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c",
     {"s43300_32_zaehler_c_smu_volumendurchfl/p43301_32_zaehler_c_smu_wert_volumendurchfl",
      "s43300_32_zaehler_c_smu_volumendurchfl/p43302_32_zaehler_c_smu_hysterese_volumendu",
      "s43307_32_zaehler_c_vorwahlwert_volumen_ein/p43306_32_zaehler_c_vorwahlwert_volumen"},
     {"s43303_32_zaehler_c_smu_massedfl/p43304_32_zaehler_c_smu_wert_massedfl",
      "s43303_32_zaehler_c_smu_massedfl/p43305_32_zaehler_c_smu_hysteres_massedfl",
      "s43309_32_zaehler_c_vorwahlwert_masse_einhe/p43308_32_zaehler_c_vorwahlwert_masse"}},
    // 10 counter D
    {FlowConsumerKind::Counter,
     Guard::None,
     "p42153_32_messwert_zaehler_d/p42153_32_messwert_zaehler_d",
     {"s43320_32_zaehler_d_smu_volumendurchfl/p43321_32_zaehler_d_smu_wert_volumendurchfl",
      "s43320_32_zaehler_d_smu_volumendurchfl/p43322_32_zaehler_d_smu_hysterese_volumendu",
      "s43327_32_zaehler_d_vorwahlwert_volumen_ein/p43326_32_zaehler_d_vorwahlwert_volumen"},
     {"s43323_32_zaehler_d_smu_massedfl/p43324_32_zaehler_d_smu_wert_massedfl",
      "s43323_32_zaehler_d_smu_massedfl/p43325_32_zaehler_d_smu_hysteres_massedfl",
      "s43329_32_zaehler_d_vorwahlwert_masse_einhe/p43328_32_zaehler_d_vorwahlwert_masse"}},
    // 11 counter A
    {FlowConsumerKind::Counter,
     Guard::None,
     "p42154_32_messwert_zaehler_a/p42154_32_messwert_zaehler_a",
     {"s43340_32_zaehler_a_smu_volumendurchfl/p43341_32_zaehler_a_smu_wert_volumendurchfl",
      "s43340_32_zaehler_a_smu_volumendurchfl/p43342_32_zaehler_a_smu_hysterese_volumendu",
      "s43347_32_zaehler_a_vorwahlwert_volumen_ein/p43346_32_zaehler_a_vorwahlwert_volumen"},
     {"s43343_32_zaehler_a_smu_massedfl/p43344_32_zaehler_a_smu_wert_massedfl",
      "s43343_32_zaehler_a_smu_massedfl/p43345_32_zaehler_a_smu_hysteres_massedfl",
      "s43349_32_zaehler_a_vorwahlwert_masse_einhe/p43348_32_zaehler_a_vorwahlwert_masse"}},
    // 12 display 1 line 1
    {FlowConsumerKind::Display,
     Guard::None,
     "p42300_32_display_1_v_objektnummer/p42300_32_display_1_v_objektnummer",
     {"s43111_32_messbereich_disp1_volumendurchfl/p43103_32_0xxwert_volumendurchfluss_disp1",
      "s43111_32_messbereich_disp1_volumendurchfl/p43102_32_100xxwert_volumendurchfl__disp1"},
     {"s43112_32_messbereich_disp1_massedurchflus/p43105_32_0xxwert_massendurchfluss_disp1",
      "s43112_32_messbereich_disp1_massedurchflus/p43104_32_100xxwert_massendurchfluss_disp1"}},
    // 13 display 2 line 1
    {FlowConsumerKind::Display,
     Guard::None,
     "p42350_32_display_2_v_objektnummer/p42350_32_display_2_v_objektnummer",
     {"s43151_32_messbereich_disp2_volumendurchfl/p43143_32_0xxwert_volumendurchfluss_disp2",
      "s43151_32_messbereich_disp2_volumendurchfl/p43142_32_100xxwert_volumendurchfl__disp2"},
     {"s43152_32_messbereich_disp2_massedurchflus/p43145_32_0xxwert_massendurchfluss_disp2",
      "s43152_32_messbereich_disp2_massedurchflus/p43144_32_100xxwert_massendurchfluss_disp2"}},
}};

// Any value that does not equal 8 leads to the mass elements, type 1 included. kVolumeFlowKind in
// concentration_rules.cpp holds the same number and picks the observed flow value, so both must
// stay equal or the observed values and the consumers would follow different flows.
constexpr int32_t kVolumeFlowType = 8;

// Reads the current elements at each call instead of taking values from the caller, so a change
// made by the notices of an earlier consumer counts for the entries after it.
bool GuardHolds(Guard condition, const framework::Parameters& Params) {
    switch (condition) {
        case Guard::None:
            return true;
        case Guard::TerminalBRange:
            // Value 1 settles the answer alone, and the phase shift is then not read. With value 2
            // the range is switched at phase shift 0 but left untouched at any other phase shift.
            if (ElementValueIs(Params, paths::kHardwareB, 1)) return true;
            return ElementValueIs(Params, paths::kHardwareB, 2) &&
                   ElementValueIs(Params, paths::kPulseBPhaseShift, 0);
        case Guard::PulseB:
            return ElementValueIs(Params, paths::kPulseBPhaseShift, 0);
    }
    // Reached only if condition holds none of the enumerators. Such an entry would be left
    // unswitched.
    return false;
}

// Sets the places from first up to, but not including, first + count, in rising order. The order
// is visible outside, because each SetValidity call may give notice and let other rules run before
// the next place is set.
void SetGroup(framework::Parameters& Params, const std::array<std::string_view, 4>& group,
              size_t first, size_t count, bool valid) {
    // The second bound keeps the loop inside the array if first + count goes past its end. The
    // calls below end at place 4 at most, which just fits.
    for (size_t i = first; i < first + count && i < group.size(); ++i) {
        // An empty place has no element to look up. This lets callers pass the full width: a
        // counter has three paths, so its place 3 is passed over, and a display line has two, so
        // places 2 and 3 are.
        if (!group[i].empty()) SetValidity(Params, group[i], valid);
    }
}

// The volume and mass groups get opposite validity, so after a switch one flow's elements are
// valid and the other's are not. Kind decides only the order of the calls and which places take
// part.
void SwitchConsumer(framework::Parameters& Params, const FlowConsumer& consumer, bool volume) {
    switch (consumer.Kind) {
        case FlowConsumerKind::Terminal:
            // Steps through the places two at a time so that the range is finished for both flows
            // before the limit begins. For terminal A with volume true: volume range valid, mass
            // range invalid, volume limit valid, mass limit invalid.
            for (size_t pair = 0; pair < consumer.Volume.size(); pair += 2) {
                SetGroup(Params, consumer.Volume, pair, 2, volume);
                SetGroup(Params, consumer.Mass, pair, 2, !volume);
            }
            break;
        case FlowConsumerKind::Pulse:
            // The shared pulse units (first place) follow every pulse output's flow at the end.
            SetGroup(Params, consumer.Volume, 1, consumer.Volume.size() - 1, volume);
            // Starts at place 1 with a count of 3, so places 1 to 3 are set and the mass unit in
            // place 0 stays out, as the volume unit does above.
            SetGroup(Params, consumer.Mass, 1, consumer.Mass.size() - 1, !volume);
            break;
        case FlowConsumerKind::Counter:
            SetGroup(Params, consumer.Volume, 0, consumer.Volume.size(), volume);
            SetGroup(Params, consumer.Mass, 0, consumer.Mass.size(), !volume);
            break;
        case FlowConsumerKind::Display:
            // The group to be made valid is chosen first. With volume false that is Mass, and the
            // volume pair is made invalid after it.
            SetGroup(Params, volume ? consumer.Volume : consumer.Mass, 0, 4, true);
            SetGroup(Params, volume ? consumer.Mass : consumer.Volume, 0, 4, false);
            break;
    }
}

}  // namespace

// Hands out a reference to the constant table itself, so the result stays usable for the whole run
// of the program.
const std::array<std::string_view, kMeasuredQuantitySelectorCount>& MeasuredQuantitySelectors() {
    return kSelectors;
}

// Works on values alone and touches no element. For example, enable 1 with type2 1 gives list 1,
// enable 1 with type2 8 gives list 2, and enable 0 gives list 0 whatever type2 holds.
std::optional<int16_t> ConcentrationListIndex(const platform::Variant& enable,
                                              const platform::Variant& type2) {
    if (ValueIs(enable, 0)) return 0;
    if (ValueIs(enable, 1)) return static_cast<int16_t>(ValueIs(type2, 1) ? 1 : 2);
    return std::nullopt;
}

// All selectors are looked up before the set-up is read and before a list is selected. A path that
// leads to no data element thus raises its error while the value lists are still unchanged.
void SelectConcentrationValueLists(framework::DTMContext& DTMContext) {
    framework::Parameters& params = ParametersOf(DTMContext);
    std::vector<DataElementRef> selectors;
    selectors.reserve(kSelectors.size());
    // ElementAt rather than TargetAt, so each selector is also noted as read, even when the enable
    // value then selects no list.
    for (const std::string_view path : kSelectors) selectors.push_back(ElementAt(params, path));

    // Copies, not references: selecting the lists announces changed selectors, and rules that run
    // on those notices must not alter the values this call works with.
    const platform::Variant enable = ElementAt(params, paths::kConcentrationEnable)->TransientValue;
    const platform::Variant type2 = ElementAt(params, paths::kConcentration2Type)->TransientValue;
    const std::optional<int16_t> list = ConcentrationListIndex(enable, type2);
    // Leaves before the conversions below, so enable reaches CInt only when it has compared equal
    // to 0 or 1.
    if (!list) return;
    SelectValueListOfElements(*list, selectors, platform::CInt(enable), platform::CInt(type2),
                              DTMContext);
}

// ChangedElement and ConcentrationNo must belong to the same concentration: the number only picks
// the selector code, while the element's value picks the flow. With number 1, type 8 and terminal
// A's selector on 27, the s42409 and s42460 elements become valid and the s42410 and s42461
// elements invalid.
void SelectConcentrationFlowVariants(const DataElementRef& ChangedElement,
                                     framework::DTMContext& DTMContext, int16_t ConcentrationNo) {
    framework::Parameters& params = ParametersOf(DTMContext);
    bool pulseSwitched = false;
    for (const FlowConsumer& consumer : kFlowConsumers) {
        if (!GuardHolds(consumer.Condition, params)) continue;
        const platform::Variant& quantity = ElementAt(params, consumer.Selector)->TransientValue;
        // Number and code must match as a pair. A call for concentration 2 leaves a consumer on 27
        // alone, since that one follows the type of concentration 1.
        const bool applies = (ConcentrationNo == 1 && ValueIs(quantity, 27)) ||
                             (ConcentrationNo == 2 && ValueIs(quantity, 28));
        if (!applies) continue;
        // Read for each consumer: the notices of the ones before may have changed it.
        const bool volume = ValueIs(ChangedElement->TransientValue, kVolumeFlowType);
        SwitchConsumer(params, consumer, volume);
        // Once set, the flag stays set, so one switched pulse output is enough and later consumers
        // of other kinds do not clear it.
        pulseSwitched = pulseSwitched || consumer.Kind == FlowConsumerKind::Pulse;
    }
    // Runs once, after the loop, because the pulse units are shared. If output A changes to volume
    // while output D still counts a mass flow, setting the units from A alone would make the mass
    // unit invalid although D needs it.
    if (pulseSwitched) ApplyPulseUnitValidity(params);
}

}  // namespace rules
