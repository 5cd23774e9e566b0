/*
 * Keeps the range, limit and pulse parameters of the terminals in step with their measured-value
 * selectors. Registration ties one rule to each of seven selectors. A terminal rule copies the
 * selected code to the view elements, makes all ten variant rows invalid and then makes the row of
 * that code valid. A pulse rule does likewise with a volume and a mass variant, but the two pulse
 * units are shared, so their validity depends on the selectors of all three pulse outputs. Both
 * kinds of rule work on a copy of the selector's value and switch off before they switch on.
 */
#include "rules/terminal_measured_value_rules.h"

#include <array>
#include <string>
#include <string_view>

#include "rules/container_access.h"
#include "rules/element_paths.h"
#include "rules/rule_primitives.h"

namespace rules {

using platform::Variant;

namespace {

// One row for each of the ten results that TerminalRowOfQuantity can name. RunTerminalRule indexes
// without a bounds check, so a new enumerator needs a row in all four terminals.
constexpr size_t kRowCount = 10;

// One variant row: the range record with its 0 % and 100 % members, the limit record with its
// limit-value and hysteresis members (the temperature limit has no hysteresis). The
// concentration and diagnosis records of one terminal share member names.
struct VariantRow {
    // Ends with a slash, because MemberPath joins record and member with nothing in between.
    std::string_view RangeRecord;
    std::string_view ZeroMember;
    std::string_view FullMember;
    std::string_view LimitRecord;
    std::string_view LimitMember;
    // Empty means that there is no such element. Test for this before building a path, or the path
    // would be the bare record.
    std::string_view HysteresisMember;
};

// One terminal as data, so that a single rule body serves all four; the two flags carry the
// differences in writing and order. Unused Views slots are empty: A fills three, B two, C and D
// one.
struct Terminal {
    // Path the terminal's rule is registered under, and the result of TerminalSelectorOfView.
    std::string_view Selector;
    // IO-HART view elements that mirror the selector.
    std::array<std::string_view, 3> Views;
    // Terminal A writes a view element only when it differs; B to D write them every time.
    bool CopyOnlyWhenDifferent;
    // Terminal A switches limit value and hysteresis off row by row; B to D all limit values
    // first, then all hysteresis members.
    bool LimitsRowByRow;
    // In the order of TerminalRow.
    std::array<VariantRow, kRowCount> Rows;
};

// A row is found by its position, not by the names in its paths: code 24 gives
// TerminalRow::Density and so the fifth row. Swapping two rows would make the wrong elements valid
// without raising an error. The registered rules keep references to these entries, which therefore
// must live as long as the rules do.
const std::array<Terminal, 4> kTerminals{{
    {"p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a",
     {"p42103_32_messwert_klemme_io_hart_a/", "p42103_32_messwert_klemme_io_hart_a_curr/",
      "p42103_32_messwert_klemme_io_hart_a_freq/"},
     true,
     true,
     {{
         {"s42408_32_messbereich_a_durchflussgeschwin/", "p42201_32_0xxwert_geschwindigkeit_a",
          "p42200_32_100xxwert_geschwindigkeit_a", "s42459_32_grenzwert_a_durchflussgeschwindi/",
          "p43024_32_schwelle_geschwindigkeit_a", "p43029_32_hysterese_geschwindigkeit_a"},
         {"s42409_32_messbereich_a_volumendurchfluss/", "p42205_32_0xxwert_volumendurchfluss_a",
          "p42204_32_100xxwert_volumendurchfluss_a", "s42460_32_grenzwert_a_volumendurchfluss/",
          "p43025_32_schwelle_volumendurchf_a", "p43030_32_hysterese_volumendurchf_a"},
         {"s42410_32_messbereich_a_massedurchfluss/", "p42209_32_0xxwert_massendurchfluss_a",
          "p42208_32_100xxwert_massendurchfluss_a", "s42461_32_grenzwert_a_massedurchfluss/",
          "p43026_32_schwelle_massedurchf_a", "p43031_32_hysterese_massedurchf_a"},
         {"s42411_32_messbereich_a_spulentemperatur/", "p42213_32_0xxwert_spulentemperatur_a",
          "p42212_32_100xxwert_spulentemperatur_a", "s42462_32_grenzwert_a_spulentemperatur/",
          "p43027_32_schwelle_spulentemperatur_a", ""},
         {"s42412_32_messbereich_a_leitfaehigkeit/", "p42217_32_0xxwert_dichte_a",
          "p42216_32_100xxwert_dichte_a", "s42463_32_grenzwert_a_leitfaehigkeit/",
          "p43028_32_schwelle_dichte_a", "p43033_32_hysterese_dichte_a"},
         {"s4430_32_range_a_conc_1/", "p4423_32_0xxwert_conc_a", "p4422_32_100xxwert_conc_a",
          "s4448_32_limit_a_conc1/", "p4440_32_limit_value_conc_a", "p4441_32_hysteresis_conc_a"},
         {"s4431_32_range_a_conc_2/", "p4423_32_0xxwert_conc_a", "p4422_32_100xxwert_conc_a",
          "s4449_32_limit_a_conc2/", "p4440_32_limit_value_conc_a", "p4441_32_hysteresis_conc_a"},
         {"s4432_32_range_a_diag_1/", "p42950_32_0xxwert_diagnose_a",
          "p42951_32_100xxwert_diagnose_a", "s4450_32_limit_a_diag1/",
          "p42962_32_schwelle_diagnose_a", "p42963_32_hysterese_diagnose_a"},
         {"s4433_32_range_a_diag_2/", "p42950_32_0xxwert_diagnose_a",
          "p42951_32_100xxwert_diagnose_a", "s4451_32_limit_a_diag2/",
          "p42962_32_schwelle_diagnose_a", "p42963_32_hysterese_diagnose_a"},
         {"s4434_32_range_a_diag_3/", "p42950_32_0xxwert_diagnose_a",
          "p42951_32_100xxwert_diagnose_a", "s4452_32_limit_a_diag3/",
          "p42962_32_schwelle_diagnose_a", "p42963_32_hysterese_diagnose_a"},
     }}},
    {"p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b",
     {"p42113_32_messwert_klemme_io_hart_b_curr/", "p42113_32_messwert_klemme_io_hart_b_freq/"},
     false,
     false,
     {{
         {"s42472_32_messbereich_b_durchflussgeschwin/", "p42223_32_0xxwert_geschwindigkeit_b",
          "p42222_32_100xxwert_geschwindigkeit_b", "s42445_32_grenzwert_b_durchflussgeschwindi/",
          "p43012_32_schwelle_geschwindigkeit_b", "p43017_32_hysterese_geschwindigkeit_b"},
         {"s42473_32_messbereich_b_volumendurchfluss/", "p42227_32_0xxwert_volumendurchfluss_b",
          "p42226_32_100xxwert_volumendurchfluss_b", "s42446_32_grenzwert_b_volumendurchfluss/",
          "p43013_32_schwelle_volumendurchf_b", "p43018_32_hysterese_volumendurchf_b"},
         {"s42474_32_messbereich_b_massedurchfluss/", "p42231_32_0xxwert_massendurchfluss_b",
          "p42230_32_100xxwert_massendurchfluss_b", "s42447_32_grenzwert_b_massedurchfluss/",
          "p43014_32_schwelle_massedurchf_b", "p43019_32_hysterese_massedurchf_b"},
         {"s42475_32_messbereich_b_spulentemperatur/", "p42235_32_0xxwert_spulentemperatur_b",
          "p42234_32_100xxwert_spulentemperatur_b", "s42448_32_grenzwert_b_spulentemperatur/",
          "p43015_32_schwelle_spulentemperatur_b", ""},
         {"s42476_32_messbereich_b_leitfaehigkeit/", "p42239_32_0xxwert_dichte_b",
          "p42238_32_100xxwert_dichte_b", "s42449_32_grenzwert_b_dichte/",
          "p43016_32_schwelle_dichte_b", "p43021_32_hysterese_dichte_b"},
         {"s4480_32_range_b_conc_1/", "p4473_32_0xxwert_conc_b", "p4472_32_100xxwert_conc_b",
          "s4498_32_limit_b_conc1/", "p4490_32_limit_value_conc_b", "p4491_32_hysteresis_conc_b"},
         {"s4481_32_range_b_conc_2/", "p4473_32_0xxwert_conc_b", "p4472_32_100xxwert_conc_b",
          "s4499_32_limit_b_conc2/", "p4490_32_limit_value_conc_b", "p4491_32_hysteresis_conc_b"},
         {"s4482_32_range_b_diag_1/", "p42953_32_0xxwert_diagnose_b",
          "p42954_32_100xxwert_diagnose_b", "s4500_32_limit_b_diag1/",
          "p42965_32_schwelle_diagnose_b", "p42966_32_hysterese_diagnose_b"},
         {"s4483_32_range_b_diag_2/", "p42953_32_0xxwert_diagnose_b",
          "p42954_32_100xxwert_diagnose_b", "s4501_32_limit_b_diag2/",
          "p42965_32_schwelle_diagnose_b", "p42966_32_hysterese_diagnose_b"},
         {"s4484_32_range_b_diag_3/", "p42953_32_0xxwert_diagnose_b",
          "p42954_32_100xxwert_diagnose_b", "s4502_32_limit_b_diag3/",
          "p42965_32_schwelle_diagnose_b", "p42966_32_hysterese_diagnose_b"},
     }}},
    {"p42123_32_messwert_klemme_c/p42123_32_messwert_klemme_c",
     {"p42123_32_messwert_klemme_io_hart_c_curr/"},
     false,
     false,
     {{
         {"s42416_32_messbereich_c_durchflussgeschwin/", "p42263_32_0xxwert_geschwindigkeit_c",
          "p42262_32_100xxwert_geschwindigkeit_c", "s42440_32_grenzwert_c_durchflussgeschwindi/",
          "p43000_32_schwelle_geschwindigkeit_c", "p43005_32_hysterese_geschwindigkeit_c"},
         {"s42417_32_messbereich_c_volumendurchfluss/", "p42265_32_0xxwert_volumendurchfluss_c",
          "p42264_32_100xxwert_volumendurchfluss_c", "s42441_32_grenzwert_c_volumendurchfluss/",
          "p43001_32_schwelle_volumendurchf_c", "p43006_32_hysterese_volumendurchf_c"},
         {"s42418_32_messbereich_c_massedurchfluss/", "p42267_32_0xxwert_massendurchfluss_c",
          "p42266_32_100xxwert_massendurchfluss_c", "s42442_32_grenzwert_c_massedurchfluss/",
          "p43002_32_schwelle_massedurchf_c", "p43007_32_hysterese_massedurchf_c"},
         {"s42419_32_messbereich_c_spulentemperatur/", "p42269_32_0xxwert_spulentemperatur_c",
          "p42268_32_100xxwert_spulentemperatur_c", "s42443_32_grenzwert_c_spulentemperatur/",
          "p43003_32_schwelle_spulentemperatur_c", ""},
         {"s42420_32_messbereich_c_dichte/", "p42271_32_0xxwert_dichte_c",
          "p42270_32_100xxwert_dichte_c", "s42444_32_grenzwert_c_dichte/",
          "p43004_32_schwelle_dichte_c", "p43009_32_hysterese_dichte_c"},
         {"s4530_32_range_c_conc_1/", "p4523_32_0xxwert_conc_c", "p4522_32_100xxwert_conc_c",
          "s4548_32_limit_c_conc1/", "p4540_32_limit_value_conc_c", "p4541_32_hysteresis_conc_c"},
         {"s4531_32_range_c_conc_2/", "p4523_32_0xxwert_conc_c", "p4522_32_100xxwert_conc_c",
          "s4549_32_limit_c_conc2/", "p4540_32_limit_value_conc_c", "p4541_32_hysteresis_conc_c"},
         {"s4532_32_range_c_diag_1/", "p42956_32_0xxwert_diagnose_c",
          "p42957_32_100xxwert_diagnose_c", "s4550_32_limit_c_diag1/",
          "p42968_32_schwelle_diagnose_c", "p42969_32_hysterese_diagnose_c"},
         {"s4533_32_range_c_diag_2/", "p42956_32_0xxwert_diagnose_c",
          "p42957_32_100xxwert_diagnose_c", "s4551_32_limit_c_diag2/",
          "p42968_32_schwelle_diagnose_c", "p42969_32_hysterese_diagnose_c"},
         {"s4534_32_range_c_diag_3/", "p42956_32_0xxwert_diagnose_c",
          "p42957_32_100xxwert_diagnose_c", "s4552_32_limit_c_diag3/",
          "p42968_32_schwelle_diagnose_c", "p42969_32_hysterese_diagnose_c"},
     }}},
    {"p42133_32_messwert_klemme_d/p42133_32_messwert_klemme_d",
     {"p42133_32_messwert_klemme_io_hart_d_freq/"},
     false,
     false,
     {{
         {"s42424_32_messbereich_d_durchflussgeschwin/", "p42221_32_0xxwert_geschwindigkeit_d",
          "p42220_32_100xxwert_geschwindigkeit_d", "s42435_32_grenzwert_d_durchflussgeschwindi/",
          "p42279_32_schwelle_geschwindigkeit_d", "p42284_32_hysterese_geschwindigkeit_d"},
         {"s42425_32_messbereich_d_volumendurchfluss/", "p42225_32_0xxwert_volumendurchfluss_d",
          "p42224_32_100xxwert_volumendurchfluss_d", "s42436_32_grenzwert_d_volumendurchfluss/",
          "p42280_32_schwelle_volumendurchf_d", "p42285_32_hysterese_volumendurchf_d"},
         {"s42426_32_messbereich_d_massedurchfluss/", "p42229_32_0xxwert_massendurchfluss_d",
          "p42228_32_100xxwert_massendurchfluss_d", "s42437_32_grenzwert_d_massedurchfluss/",
          "p42281_32_schwelle_massedurchf_d", "p42286_32_hysterese_massedurchf_d"},
         {"s42427_32_messbereich_d_spulentemperatur/", "p42233_32_0xxwert_spulentemperatur_d",
          "p42232_32_100xxwert_spulentemperatur_d", "s42438_32_grenzwert_d_spulentemperatur/",
          "p42282_32_schwelle_spulentemperatur_d", ""},
         {"s42428_32_messbereich_d_dichte/", "p42237_32_0xxwert_dichte_d",
          "p42236_32_100xxwert_dichte_d", "s42439_32_grenzwert_d_dichte/",
          "p42283_32_schwelle_dichte_d", "p42288_32_hysterese_dichte_d"},
         {"s4580_32_range_d_conc_1/", "p4573_32_0xxwert_conc_d", "p4572_32_100xxwert_conc_d",
          "s4598_32_limit_d_conc1/", "p4590_32_limit_value_conc_d", "p4591_32_hysteresis_conc_d"},
         {"s4581_32_range_d_conc_2/", "p4573_32_0xxwert_conc_d", "p4572_32_100xxwert_conc_d",
          "s4599_32_limit_d_conc2/", "p4590_32_limit_value_conc_d", "p4591_32_hysteresis_conc_d"},
         {"s4582_32_range_d_diag_1/", "p42959_32_0xxwert_diagnose_d",
          "p42960_32_100xxwert_diagnose_d", "s4600_32_limit_d_diag1/",
          "p42977_32_schwelle_diagnose_d", "p42978_32_hysterese_diagnose_d"},
         {"s4583_32_range_d_diag_2/", "p42959_32_0xxwert_diagnose_d",
          "p42960_32_100xxwert_diagnose_d", "s4601_32_limit_d_diag2/",
          "p42977_32_schwelle_diagnose_d", "p42978_32_hysterese_diagnose_d"},
         {"s4584_32_range_d_diag_3/", "p42959_32_0xxwert_diagnose_d",
          "p42960_32_100xxwert_diagnose_d", "s4602_32_limit_d_diag3/",
          "p42977_32_schwelle_diagnose_d", "p42978_32_hysterese_diagnose_d"},
     }}},
}};

// A pulse output's volume or mass variant: pulse unit, pulse value, low-flow threshold,
// low-flow hysteresis. The two pulse units are shared by pulse outputs A, B and D.
using PulseVariant = std::array<std::string_view, 4>;

// Index 0 of either variant is an element that the other outputs use as well; indexes 1 to 3
// belong to this output alone.
struct PulseOutput {
    // Read by the rules of the other pulse outputs too, through CountedByAnother, to learn what
    // this output counts.
    std::string_view Selector;
    PulseVariant Volume;
    PulseVariant Mass;
    // Pulse output B switches its variants off side by side after the pulse values (volume
    // threshold and hysteresis, then mass) and counts only while its phase shift is 0.
    bool IsPulseB;
};

// One element for all three pulse outputs, so a single output's rule may not just switch it off:
// it stays valid while another output counts volume.
constexpr std::string_view kVolumePulseUnit =
    "p42192_32_einheit_volumen_pro_puls/p42192_32_einheit_volumen_pro_puls";
// Both units can be valid at once, for example with pulse output A on code 21 and D on code 22.
constexpr std::string_view kMassPulseUnit =
    "p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls";

// CountedByAnother tells the entries apart by address, so pass references to these entries. A copy
// would not be recognised as the output to leave out.
constexpr std::array<PulseOutput, 3> kPulseOutputs{{
    {"p42273_32_messwert_puls_a/p42273_32_messwert_puls_a",
     {kVolumePulseUnit,
      "s42455_32_puls_a_pulswertigkeit_volumen/p42295_32_puls_a_pulsgewicht_volumen",
      "s42457_32_puls_a_scheichmenge_volumen/p42387_32_puls_a_smu_schwellw_volumen",
      "s42457_32_puls_a_scheichmenge_volumen/p42389_32_puls_a_smu_hysterese_volumen"},
     {kMassPulseUnit, "s42456_32_puls_a_pulswertigkeit_masse/p42296_32_puls_a_pulsgewicht_masse",
      "s42458_32_puls_a_schleichmenge_masse/p42388_32_puls_a_smu_schwellw_masse",
      "s42458_32_puls_a_schleichmenge_masse/p42390_32_puls_a_smu_hysterese_masse"},
     false},
    {"p42397_32_messwert_puls_b/p42397_32_messwert_puls_b",
     {kVolumePulseUnit,
      "s42480_32_puls_a_pulswertigkeit_volumen/p42297_32_puls_b_pulsgewicht_volumen",
      "s42482_32_puls_b_scheichmenge_volumen/p42393_32_puls_b_smu_schwellw_volumen",
      "s42482_32_puls_b_scheichmenge_volumen/p42395_32_puls_b_smu_hysterese_volumen"},
     {kMassPulseUnit, "s42481_32_puls_b_pulswertigkeit_masse/p42298_32_puls_b_pulsgewicht_masse",
      "s42483_32_puls_b_schleichmenge_masse/p42394_32_puls_b_smu_schwellw_masse",
      "s42483_32_puls_b_schleichmenge_masse/p42396_32_puls_b_smu_hysterese_masse"},
     true},
    {"p42272_32_messwert_puls_d/p42272_32_messwert_puls_d",
     {kVolumePulseUnit,
      "s42431_32_puls_d_pulswertigkeit_volumen/p42293_32_puls_d_pulsgewicht_volumen",
      "s42433_32_puls_d_scheichmenge_volumen/p42275_32_puls_d_smu_schwellw_volumen",
      "s42433_32_puls_d_scheichmenge_volumen/p42277_32_puls_d_smu_hysterese_volumen"},
     {kMassPulseUnit, "s42432_32_puls_d_pulswertigkeit_masse/p42294_32_puls_d_pulsgewicht_masse",
      "s42434_32_puls_d_schleichmenge_masse/p42276_32_puls_d_smu_schwellw_masse",
      "s42434_32_puls_d_schleichmenge_masse/p42278_32_puls_d_smu_hysterese_masse"},
     false},
}};

// Measured-quantity codes.
constexpr int32_t kQuantityVolumeFlow = 21;
constexpr int32_t kQuantityMassFlow = 22;
// Leads to the Concentration2 or the Diagnosis3 row, depending on two further elements.
constexpr int32_t kQuantityConcentration2 = 26;
// Codes 27 and 28 do not say by themselves whether the flow is volume or mass; the type element of
// concentration 1 or 2 decides.
constexpr int32_t kQuantityFlow1 = 27;
constexpr int32_t kQuantityFlow2 = 28;

// The value of a concentration's type element that means volume flow. With codes 27 and 28 any
// other value counts as mass flow.
constexpr int32_t kVolumeFlowKind = 8;

// True when the flow of concentration 1 (code 27) or 2 (code 28) is a volume flow.
bool ConcentrationFlowIsVolume(const framework::Parameters& Params, int32_t flowCode) {
    // A code other than 27 reads concentration 2, so callers must pass 27 or 28. The element is
    // read at the time of the call, so a later call may answer differently.
    return ElementValueIs(
        Params,
        flowCode == kQuantityFlow1 ? paths::kConcentration1Type : paths::kConcentration2Type,
        kVolumeFlowKind);
}

// The record prefix is what keeps rows apart: member p4423 of terminal A joined with s4430 and
// with s4431 gives two different elements. The result owns its text and does not depend on the
// arguments afterwards.
std::string MemberPath(std::string_view record, std::string_view member) {
    return std::string(record) + std::string(member);
}

// The value must be the caller's own copy: announcing one view may run rules that write to the
// selector, and the remaining views must still get the same code.
void CopyToViews(framework::Parameters& Params, const Terminal& terminal, const Variant& value) {
    for (const std::string_view path : terminal.Views) {
        // Terminal C fills one of three slots; without this test ElementAt would be asked for an
        // empty path.
        if (path.empty()) continue;
        const datamodel::DataElementRef view = ElementAt(Params, path);
        // If a view of terminal A already holds 21 and the selector is 21, the view is neither
        // written nor announced. For B to D the flag is false, so the comparison is not made and
        // equal values are announced too.
        if (terminal.CopyOnlyWhenDifferent && platform::VbEquals(view->TransientValue, value)) {
            continue;
        }
        // Stored before it is announced, so that rules run by the notice find the new value.
        view->StoreValue(nullptr, value);
        Announce(Params, view);
    }
}

// Switches off 39 elements per terminal: ten 0 % members, ten 100 % members, ten limit values and
// nine hysteresis members, as the temperature row has none. The flag changes just the order of the
// last nineteen. Keep the order, because SetValidity can send notices and other rules may then see
// the steps in between.
void InvalidateRows(framework::Parameters& Params, const Terminal& terminal) {
    for (const VariantRow& row : terminal.Rows) {
        SetValidity(Params, MemberPath(row.RangeRecord, row.ZeroMember), false);
    }
    for (const VariantRow& row : terminal.Rows) {
        SetValidity(Params, MemberPath(row.RangeRecord, row.FullMember), false);
    }
    if (terminal.LimitsRowByRow) {
        for (const VariantRow& row : terminal.Rows) {
            SetValidity(Params, MemberPath(row.LimitRecord, row.LimitMember), false);
            if (!row.HysteresisMember.empty()) {
                SetValidity(Params, MemberPath(row.LimitRecord, row.HysteresisMember), false);
            }
        }
        // The loops below cover the same members, so going on would switch them all off a second
        // time.
        return;
    }
    for (const VariantRow& row : terminal.Rows) {
        SetValidity(Params, MemberPath(row.LimitRecord, row.LimitMember), false);
    }
    for (const VariantRow& row : terminal.Rows) {
        if (!row.HysteresisMember.empty()) {
            SetValidity(Params, MemberPath(row.LimitRecord, row.HysteresisMember), false);
        }
    }
}

// Makes three elements valid for the temperature row and four for the others. It must run after
// InvalidateRows, which would otherwise switch the row off again.
void ValidateRow(framework::Parameters& Params, const VariantRow& row) {
    SetValidity(Params, MemberPath(row.RangeRecord, row.ZeroMember), true);
    SetValidity(Params, MemberPath(row.RangeRecord, row.FullMember), true);
    SetValidity(Params, MemberPath(row.LimitRecord, row.LimitMember), true);
    if (!row.HysteresisMember.empty()) {
        SetValidity(Params, MemberPath(row.LimitRecord, row.HysteresisMember), true);
    }
}

// With terminal A's selector at 24 the views get 24, the 39 elements go invalid, and the Density
// row then makes p42217, p42216, p43028 and p43033 valid. Views and row thus come from the same
// code.
void RunTerminalRule(const RuleCall& call, const Terminal& terminal) {
    // A copy: the notices below may change the selector again.
    const Variant value = call.Value();
    CopyToViews(call.Params, terminal, value);
    InvalidateRows(call.Params, terminal);
    // Looked up after the notices, so for codes 26 to 28 the concentration elements are read as
    // they stand now. A code without a row gives nullopt and leaves all rows invalid.
    const std::optional<TerminalRow> row = TerminalRowOfQuantity(value, call.Params);
    if (row) ValidateRow(call.Params, terminal.Rows[static_cast<size_t>(*row)]);
}

// Covers the shared unit at index 0 as well. Passing false would switch that unit off even while
// another output counts the flow, which is why RunPulseRule switches off element by element and
// uses this for the valid case.
void SetPulseVariant(framework::Parameters& Params, const PulseVariant& variant, bool valid) {
    for (const std::string_view path : variant) SetValidity(Params, path, valid);
}

// None stands both for a code without a pulse variant and for pulse output B while its phase shift
// is not 0.
enum class PulseFlow { None, Volume, Mass };

// The flow a pulse output counts: its selector's code, for 27 and 28 by the concentration's
// kind; pulse output B counts only while its phase shift is 0.
PulseFlow FlowOf(const framework::Parameters& Params, const PulseOutput& output,
                 const Variant& value) {
    // Tested before the code, so pulse output B on code 21 with a phase shift other than 0 gives
    // None. It then has no valid variant of its own and does not keep a shared unit valid for
    // others either.
    if (output.IsPulseB && !ElementValueIs(Params, paths::kPulseBPhaseShift, 0)) {
        return PulseFlow::None;
    }
    if (ValueIs(value, kQuantityVolumeFlow)) return PulseFlow::Volume;
    if (ValueIs(value, kQuantityMassFlow)) return PulseFlow::Mass;
    if (ValueIsAnyOf(value, {kQuantityFlow1, kQuantityFlow2})) {
        // ValueIsAnyOf tells that one of the two codes matched but not which, and the code picks
        // the type element to read. Code 28 with concentration 2 of kind 8 gives Volume, with
        // another kind Mass.
        const int32_t code = ValueIs(value, kQuantityFlow1) ? kQuantityFlow1 : kQuantityFlow2;
        return ConcentrationFlowIsVolume(Params, code) ? PulseFlow::Volume : PulseFlow::Mass;
    }
    // Reached by codes such as 23, which have a terminal row but no pulse variant.
    return PulseFlow::None;
}

// Whether a pulse output other than `except` counts the flow.
bool CountedByAnother(const framework::Parameters& Params, const PulseOutput* except,
                      PulseFlow flow) {
    // A null `except` matches no entry, so all three outputs are asked. The selectors are read
    // from Params at this moment, not from a rule's copy.
    for (const PulseOutput& output : kPulseOutputs) {
        if (&output == except) continue;
        if (FlowOf(Params, output, ElementAt(Params, output.Selector)->TransientValue) == flow) {
            return true;
        }
    }
    return false;
}

// Both variants go off before the selected one comes on, so a change from volume to mass leaves
// none of the old output's own elements valid.
void RunPulseRule(const RuleCall& call, const PulseOutput& output) {
    const Variant value = call.Value();
    const PulseVariant& volume = output.Volume;
    const PulseVariant& mass = output.Mass;
    // Units and pulse values in pairs, then the low-flow cut-off. The shared units stay in use
    // while another output counts their flow.
    SetValidity(call.Params, volume[0], CountedByAnother(call.Params, &output, PulseFlow::Volume));
    // The output leaves itself out, since its own share is added at the end. If A changes from 21
    // to 22 while D counts volume and B counts nothing, the volume unit stays valid, the mass unit
    // goes invalid here and becomes valid with the mass variant below.
    SetValidity(call.Params, mass[0], CountedByAnother(call.Params, &output, PulseFlow::Mass));
    SetValidity(call.Params, volume[1], false);
    SetValidity(call.Params, mass[1], false);
    // Same four elements in both branches, in a different order: B takes volume threshold, volume
    // hysteresis, mass threshold, mass hysteresis; A and D take both thresholds and then both
    // hysteresis members.
    if (output.IsPulseB) {
        SetValidity(call.Params, volume[2], false);
        SetValidity(call.Params, volume[3], false);
        SetValidity(call.Params, mass[2], false);
        SetValidity(call.Params, mass[3], false);
    } else {
        for (size_t i = 2; i < 4; ++i) {
            SetValidity(call.Params, volume[i], false);
            SetValidity(call.Params, mass[i], false);
        }
    }
    // Uses the copied code, but phase shift and concentration kind as they stand after the
    // switching above.
    const PulseFlow flow = FlowOf(call.Params, output, value);
    if (flow != PulseFlow::None) {
        // Sets the unit valid again even if another output had kept it valid.
        SetPulseVariant(call.Params, flow == PulseFlow::Volume ? volume : mass, true);
    }
}

}  // namespace

// Recomputes the two shared units from all three selectors and leaves pulse values and low-flow
// elements alone. If pulse output B on 21 is the sole output counting volume, a phase shift other
// than 0 makes the volume unit invalid.
void ApplyPulseUnitValidity(framework::Parameters& Params) {
    SetValidity(Params, kVolumePulseUnit, CountedByAnother(Params, nullptr, PulseFlow::Volume));
    SetValidity(Params, kMassPulseUnit, CountedByAnother(Params, nullptr, PulseFlow::Mass));
}

// Reads Params for codes 26 to 28 alone; the rest depend on the code. Two codes may share a row:
// 27 with concentration 1 of kind 8 gives VolumeFlow, just as 21 does.
std::optional<TerminalRow> TerminalRowOfQuantity(const Variant& Quantity,
                                                 const framework::Parameters& Params) {
    // Codes 20 to 25, 29 and 30 name their row directly.
    constexpr std::array<std::pair<int32_t, TerminalRow>, 8> kDirect{{
        {20, TerminalRow::Velocity},
        {21, TerminalRow::VolumeFlow},
        {22, TerminalRow::MassFlow},
        {23, TerminalRow::Temperature},
        {24, TerminalRow::Density},
        {25, TerminalRow::Concentration1},
        {29, TerminalRow::Diagnosis1},
        {30, TerminalRow::Diagnosis2},
    }};
    for (const auto& [code, row] : kDirect) {
        if (ValueIs(Quantity, code)) return row;
    }
    // The type element is asked first and wins: type 1 gives Diagnosis3 even when the enable
    // element is 1. With another type, enable 1 gives Concentration2 and any other enable value
    // gives Diagnosis3 again.
    if (ValueIs(Quantity, kQuantityConcentration2)) {
        if (ElementValueIs(Params, paths::kConcentration2Type, 1)) return TerminalRow::Diagnosis3;
        if (ElementValueIs(Params, paths::kConcentrationEnable, 1)) {
            return TerminalRow::Concentration2;
        }
        return TerminalRow::Diagnosis3;
    }
    // The loop code doubles as the argument that picks the concentration, so 27 asks concentration
    // 1 and 28 concentration 2.
    for (const int32_t code : {kQuantityFlow1, kQuantityFlow2}) {
        if (ValueIs(Quantity, code)) {
            return ConcentrationFlowIsVolume(Params, code) ? TerminalRow::VolumeFlow
                                                           : TerminalRow::MassFlow;
        }
    }
    // Codes such as 19 or 31 end here. The caller must test the optional before using it as an
    // index.
    return std::nullopt;
}

// Leads from a view element back to the terminal selector it mirrors. The match is exact,
// including the trailing slash, and a path that is no view gives an empty result.
std::string_view TerminalSelectorOfView(std::string_view viewPath) {
    for (const Terminal& terminal : kTerminals) {
        for (const std::string_view view : terminal.Views) {
            // Without the test for empty, an empty viewPath would match the first unused slot and
            // return terminal B's selector.
            if (!view.empty() && view == viewPath) return terminal.Selector;
        }
    }
    return {};
}

// Adds four terminal rules and three pulse rules, with one rule body per kind.
void RegisterTerminalMeasuredValueRules(RuleTables& Tables) {
    for (const Terminal& terminal : kTerminals) {
        // The capture refers to the table entry itself, not to the loop variable's scope, so the
        // rule stays usable after the loop ends.
        Tables.RegisterDependencyRule(terminal.Selector, [&terminal](const RuleCall& call) {
            RunTerminalRule(call, terminal);
        });
    }
    // Here the reference also matters for identity: RunPulseRule passes the entry's address on as
    // the output to leave out.
    for (const PulseOutput& output : kPulseOutputs) {
        Tables.RegisterDependencyRule(
            output.Selector, [&output](const RuleCall& call) { RunPulseRule(call, output); });
    }
}

}  // namespace rules
