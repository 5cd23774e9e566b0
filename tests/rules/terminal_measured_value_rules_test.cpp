// Terminal and pulse measured-value rules on the real model: for every measured-quantity code
// and concentration set-up, exactly the range and limit members of the selected quantity are
// valid on each terminal; the IO-HART view elements follow the selector; pulse outputs get
// their volume or mass variant.
#include "rules/terminal_measured_value_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

// The three elements that decide what codes 25 to 28 mean. The rules read them when a selector is
// announced.
const std::string kEnable = ValueMember("p4354_32_concentration_enable");
const std::string kConc1 = ValueMember("p4352_32_concentration_1");
const std::string kConc2 = ValueMember("p4353_32_concentration_2");
const std::string kPhaseShiftB = ValueMember("p38823_32_puls_b_phasenverschiebung");

// A range record with its 0 % and 100 % members, a limit record with its limit value and
// hysteresis ("" for none).
struct Row {
    // Range and Limit end in '/' and are joined with the member names to form full paths, for
    // example Range + Zero.
    std::string Range, Zero, Full, Limit, LimitValue, Hysteresis;
};
// Used as an index into TerminalData::Rows, so the order must match the tables below. kNoRow has
// the value 10, one past the last row, and must never be used as an index.
enum RowId {
    kVelocity,
    kVolume,
    kMass,
    kTemperature,
    kDensity,
    kConc1Row,
    kConc2Row,
    kDiag1,
    kDiag2,
    kDiag3,
    kNoRow
};

// What one terminal needs for its checks: the selector that is changed, the view elements that
// copy it and the ten rows it chooses from.
struct TerminalData {
    std::string Name;
    std::string Selector;
    std::vector<std::string> Views;
    std::array<Row, 10> Rows;  // in RowId order
};

// Both concentration rows use the same member names, and so do the three diagnosis rows, but each
// under its own record. The joined paths are therefore different, and a test can tell which row is
// valid.
const std::vector<TerminalData> kTerminals{
    {"A",
     ValueMember("p42103_32_messwert_klemme_a"),
     {"p42103_32_messwert_klemme_io_hart_a/", "p42103_32_messwert_klemme_io_hart_a_curr/",
      "p42103_32_messwert_klemme_io_hart_a_freq/"},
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
    {"B",
     ValueMember("p42113_32_messwert_klemme_b"),
     {"p42113_32_messwert_klemme_io_hart_b_curr/", "p42113_32_messwert_klemme_io_hart_b_freq/"},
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
    {"C",
     ValueMember("p42123_32_messwert_klemme_c"),
     {"p42123_32_messwert_klemme_io_hart_c_curr/"},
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
    {"D",
     ValueMember("p42133_32_messwert_klemme_d"),
     {"p42133_32_messwert_klemme_io_hart_d_freq/"},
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
};

// The members of a row that a selection makes valid: 0 %, 100 %, limit value, hysteresis.
std::vector<std::string> RowMembers(const Row& row) {
    // The order is part of the result: the tests compare it with the output of ValidAmong(), which
    // keeps the order of AllMembers().
    std::vector<std::string> members{row.Range + row.Zero, row.Range + row.Full,
                                     row.Limit + row.LimitValue};
    // The temperature rows have no hysteresis and give three members; the others give four.
    if (!row.Hysteresis.empty()) members.push_back(row.Limit + row.Hysteresis);
    return members;
}

// All 39 variant members of a terminal in row order.
std::vector<std::string> AllMembers(const TerminalData& terminal) {
    // Ten rows of four members less the missing temperature hysteresis make 10 * 4 - 1 = 39.
    std::vector<std::string> members;
    for (const Row& row : terminal.Rows) {
        for (const std::string& m : RowMembers(row)) members.push_back(m);
    }
    return members;
}

// A pulse output's volume and mass variants: unit, pulse value, threshold, hysteresis.
struct PulseData {
    // Volume and Mass are parallel: index 0 is the unit, 1 the pulse value, 2 the threshold and 3
    // the hysteresis. The order checks rely on these positions.
    std::string Name;
    std::string Selector;
    std::vector<std::string> Volume;
    std::vector<std::string> Mass;
};

// Both units are shared by all three pulse outputs, so their validity depends on more than one
// selector. They must be defined before kPulses, which copies them while it is initialised.
const std::string kVolumeUnit = ValueMember("p42192_32_einheit_volumen_pro_puls");
const std::string kMassUnit = ValueMember("p42191_32_einheitxmasse_pro_puls");

// Index 0 is output A, 1 is B and 2 is D; there is no pulse output C. The tests address the
// outputs by these indices.
const std::vector<PulseData> kPulses{
    {"A",
     ValueMember("p42273_32_messwert_puls_a"),
     {kVolumeUnit, "s42455_32_puls_a_pulswertigkeit_volumen/p42295_32_puls_a_pulsgewicht_volumen",
      "s42457_32_puls_a_scheichmenge_volumen/p42387_32_puls_a_smu_schwellw_volumen",
      "s42457_32_puls_a_scheichmenge_volumen/p42389_32_puls_a_smu_hysterese_volumen"},
     {kMassUnit, "s42456_32_puls_a_pulswertigkeit_masse/p42296_32_puls_a_pulsgewicht_masse",
      "s42458_32_puls_a_schleichmenge_masse/p42388_32_puls_a_smu_schwellw_masse",
      "s42458_32_puls_a_schleichmenge_masse/p42390_32_puls_a_smu_hysterese_masse"}},
    {"B",
     ValueMember("p42397_32_messwert_puls_b"),
     {kVolumeUnit, "s42480_32_puls_a_pulswertigkeit_volumen/p42297_32_puls_b_pulsgewicht_volumen",
      "s42482_32_puls_b_scheichmenge_volumen/p42393_32_puls_b_smu_schwellw_volumen",
      "s42482_32_puls_b_scheichmenge_volumen/p42395_32_puls_b_smu_hysterese_volumen"},
     {kMassUnit, "s42481_32_puls_b_pulswertigkeit_masse/p42298_32_puls_b_pulsgewicht_masse",
      "s42483_32_puls_b_schleichmenge_masse/p42394_32_puls_b_smu_schwellw_masse",
      "s42483_32_puls_b_schleichmenge_masse/p42396_32_puls_b_smu_hysterese_masse"}},
    {"D",
     ValueMember("p42272_32_messwert_puls_d"),
     {kVolumeUnit, "s42431_32_puls_d_pulswertigkeit_volumen/p42293_32_puls_d_pulsgewicht_volumen",
      "s42433_32_puls_d_scheichmenge_volumen/p42275_32_puls_d_smu_schwellw_volumen",
      "s42433_32_puls_d_scheichmenge_volumen/p42277_32_puls_d_smu_hysterese_volumen"},
     {kMassUnit, "s42432_32_puls_d_pulswertigkeit_masse/p42294_32_puls_d_pulsgewicht_masse",
      "s42434_32_puls_d_schleichmenge_masse/p42276_32_puls_d_smu_schwellw_masse",
      "s42434_32_puls_d_schleichmenge_masse/p42278_32_puls_d_smu_hysterese_masse"}},
};

// Each name once, at its last notice. A pulse unit's notice first re-announces the values in
// that unit (the unit-dependent update), so a value's last notice is the rule's own.
std::vector<std::string> LastNotices(const std::vector<std::string>& order) {
    // Keeps an entry only if the same name does not occur later. The order {u, v, w, v} becomes
    // {u, w, v}: the first v is dropped and the last one keeps its place.
    std::vector<std::string> last;
    for (size_t i = 0; i < order.size(); ++i) {
        // The search starts one past the entry itself, otherwise each entry would find itself and
        // nothing would be kept.
        if (std::find(order.begin() + static_cast<std::ptrdiff_t>(i) + 1, order.end(), order[i]) ==
            order.end()) {
            last.push_back(order[i]);
        }
    }
    return last;
}

// Gives an 8-bit unsigned Variant, used for the set-up elements and to show that a selector of
// another subtype is understood as well.
Variant Byte(int value) {
    return Variant(static_cast<uint8_t>(value));
}
// Gives a 16-bit unsigned Variant, the subtype most of the selector codes below are passed in.
Variant Word(int value) {
    return Variant(static_cast<uint16_t>(value));
}

// Adds helpers that keep two kinds of change apart: values prepared silently, and the one
// announced change whose effect is tested.
class TerminalMeasuredValueRulesTest : public RealModelTest {
  protected:
    // The concentration set-up, without notices.
    static void SetConcentration(int enable, int kind1, int kind2) {
        // Since nothing is announced here, the new set-up shows only when a selector is announced
        // afterwards. Call this before Change().
        M().Set(kEnable, Byte(enable));
        M().Set(kConc1, Byte(kind1));
        M().Set(kConc2, Byte(kind2));
    }
    // A change as the framework reports it: the rules run at depth 1 and cascade.
    static void Change(const std::string& path, const Variant& value) {
        // The value has to be stored before the notice, because the rules read it from the model
        // while DataChanged() runs.
        M().Set(path, value);
        M().Params().DataChanged(M().Element(path), "");
    }
    // The pulse outputs other than `output` count no flow (without notices), so that the shared
    // pulse units follow `output` alone.
    static void CountNothingButOne(size_t output) {
        for (size_t i = 0; i < kPulses.size(); ++i) {
            // Code 0 names no flow. Without this, another output that counts volume or mass would
            // keep its unit valid and hide what `output` does.
            if (i != output) M().Set(kPulses[i].Selector, Word(0));
        }
    }
    // Returns the valid paths in the order given, so that comparing with an expected list checks
    // for missing and surplus members at once.
    static std::vector<std::string> ValidAmong(const std::vector<std::string>& paths) {
        std::vector<std::string> valid;
        for (const std::string& p : paths) {
            if (M().Valid(p)) valid.push_back(p);
        }
        return valid;
    }
};

// Goes through the codes in and around 20 to 30, through other number types and through several
// concentration set-ups, on all four terminals.
TEST_F(TerminalMeasuredValueRulesTest, EachCodeLeavesExactlyItsRowValidOnEveryTerminal) {
    // The enable value and the kinds of concentration 1 and 2, in the order SetConcentration()
    // takes them.
    struct Setup {
        int Enable, Kind1, Kind2;
    };
    struct Case {
        Setup Conc;
        Variant Code;
        RowId Expected;
    };
    // Concentration enabled and both kinds 3, so 26 means concentration 2, and the flows 27 and 28
    // both count as mass.
    const Setup on{1, 3, 3};
    // Codes 27 and 28 are the flows of concentration 1 and 2: kind 8 makes them volume, the other
    // kinds tried here make them mass. With kinds 3 and 8, code 28 therefore expects the volume
    // row. 19, 31, 0 and an empty value lie outside the codes and expect no row, and 21.5 must not
    // be rounded to a neighbour.
    const std::vector<Case> cases{
        {on, Word(20), kVelocity},
        {on, Word(21), kVolume},
        {on, Word(22), kMass},
        {on, Word(23), kTemperature},
        {on, Word(24), kDensity},
        {on, Word(25), kConc1Row},
        {on, Word(26), kConc2Row},
        {on, Word(27), kMass},
        {on, Word(28), kMass},
        {on, Word(29), kDiag1},
        {on, Word(30), kDiag2},
        {on, Word(19), kNoRow},
        {on, Word(31), kNoRow},
        {on, Word(0), kNoRow},
        {on, Variant(), kNoRow},
        // Other subtypes compare as numbers.
        {on, Byte(24), kDensity},
        {on, Variant(21.0), kVolume},
        {on, Variant("29"), kDiag1},
        {on, Variant(21.5), kNoRow},
        // Concentration 2 not in use: 26 is diagnosis value 3; the flows by kind 8.
        {{1, 8, 1}, Word(26), kDiag3},
        {{1, 8, 1}, Word(27), kVolume},
        {{1, 8, 1}, Word(28), kMass},
        {{1, 3, 8}, Word(28), kVolume},
        // Concentration off: 26 is diagnosis value 3, 25 still concentration 1, and the flows
        // follow the kind without looking at the enable.
        {{0, 2, 8}, Word(26), kDiag3},
        {{0, 2, 8}, Word(25), kConc1Row},
        {{0, 2, 8}, Word(27), kMass},
        {{0, 2, 8}, Word(28), kVolume},
        {{0, 8, 3}, Word(27), kVolume},
    };
    // The model is not reset between the cases, so each one also has to switch off the row the
    // case before it left valid.
    for (const TerminalData& terminal : kTerminals) {
        const std::vector<std::string> all = AllMembers(terminal);
        // A guard on the tables: a row with a missing or surplus name would otherwise weaken the
        // comparison below.
        ASSERT_EQ(all.size(), 39u);
        for (const Case& c : cases) {
            SCOPED_TRACE("terminal " + terminal.Name + ", code " + platform::CStr(c.Code) +
                         ", enable " + std::to_string(c.Conc.Enable) + ", kinds " +
                         std::to_string(c.Conc.Kind1) + "/" + std::to_string(c.Conc.Kind2));
            // Has to precede the change, because the row is chosen from the set-up found at that
            // moment.
            SetConcentration(c.Conc.Enable, c.Conc.Kind1, c.Conc.Kind2);
            Change(terminal.Selector, c.Code);
            // kNoRow is handled first, since Rows has no element at that index.
            const std::vector<std::string> expected = c.Expected == kNoRow
                                                          ? std::vector<std::string>{}
                                                          : RowMembers(terminal.Rows[c.Expected]);
            // Both sides are in row order, so equality means that the chosen row is valid in full
            // and no other member is.
            EXPECT_EQ(ValidAmong(all), expected);
            for (const std::string& view : terminal.Views) {
                // The views take over the code even when it selects no row, so this holds for 0,
                // 21.5 and the empty value too.
                EXPECT_TRUE(platform::VbEquals(M().Element(view)->TransientValue, c.Code)) << view;
            }
        }
    }
}

// Asks the lookup directly, without a notice or any validity, to show how the row depends on the
// set-up.
TEST_F(TerminalMeasuredValueRulesTest, TerminalRowOfQuantityReadsTheConcentrationSetUp) {
    // Kind 8 on concentration 1 turns 27 into volume flow; kind 3 on concentration 2 turns 28 into
    // mass flow and leaves 26 as concentration 2.
    SetConcentration(1, 8, 3);
    EXPECT_EQ(rules::TerminalRowOfQuantity(Word(26), M().Params()),
              rules::TerminalRow::Concentration2);
    EXPECT_EQ(rules::TerminalRowOfQuantity(Word(27), M().Params()), rules::TerminalRow::VolumeFlow);
    EXPECT_EQ(rules::TerminalRowOfQuantity(Word(28), M().Params()), rules::TerminalRow::MassFlow);
    // A code outside the table gives an empty optional, not some default row.
    EXPECT_EQ(rules::TerminalRowOfQuantity(Word(32), M().Params()), std::nullopt);
}

// Fixes the sequence of the switch-offs, which the notices make visible: all 0 % members, then all
// 100 % members, then the limits.
TEST_F(TerminalMeasuredValueRulesTest, VariantsAreSwitchedOffInRowOrderLimitsByTerminal) {
    for (const TerminalData& terminal : kTerminals) {
        SCOPED_TRACE("terminal " + terminal.Name);
        M().Reset();  // every member valid, so each is announced once
        // Code 0 chooses no row, so nothing is switched on again and each member appears exactly
        // once in the order.
        Change(terminal.Selector, Word(0));
        std::vector<std::string> expected;
        // The range part is the same on all terminals: ten 0 % members in row order, followed by
        // ten 100 % members.
        for (const Row& row : terminal.Rows) expected.push_back(row.Range + row.Zero);
        for (const Row& row : terminal.Rows) expected.push_back(row.Range + row.Full);
        if (terminal.Name == "A") {
            // Limit value and hysteresis row by row.
            for (const Row& row : terminal.Rows) {
                expected.push_back(row.Limit + row.LimitValue);
                // Skipped for the temperature row, whose hysteresis is "" and would otherwise
                // leave the bare record path in the list.
                if (!row.Hysteresis.empty()) expected.push_back(row.Limit + row.Hysteresis);
            }
        } else {
            // Terminals B to D finish all ten limit values before the first hysteresis, where A
            // takes both of a row together.
            for (const Row& row : terminal.Rows) expected.push_back(row.Limit + row.LimitValue);
            for (const Row& row : terminal.Rows) {
                if (!row.Hysteresis.empty()) expected.push_back(row.Limit + row.Hysteresis);
            }
        }
        // AllMembers() only names the elements to look for; the sequence compared is that of the
        // notices.
        EXPECT_EQ(M().Order(AllMembers(terminal)), expected);
    }
}

// A code announced twice must still refresh its row, but terminal A treats its views differently
// from B, C and D.
TEST_F(TerminalMeasuredValueRulesTest, RepeatedValueReannouncesTheRowAndViewsOfBToDOnly) {
    for (const TerminalData& terminal : kTerminals) {
        SCOPED_TRACE("terminal " + terminal.Name);
        SetConcentration(1, 3, 3);
        // Brings the terminal into the state for code 24; its notices are then cleared so that
        // only the repetition is counted.
        Change(terminal.Selector, Word(24));
        M().ClearNotices();
        Change(terminal.Selector, Word(24));

        // The chosen row is switched off and on again; no other member is announced.
        const std::vector<std::string> density = RowMembers(terminal.Rows[kDensity]);
        for (const std::string& member : AllMembers(terminal)) {
            const bool chosen = std::find(density.begin(), density.end(), member) != density.end();
            // "01" is off and then on. The other members were off already, so nothing is expected
            // for them.
            EXPECT_EQ(M().Validities(member), chosen ? "01" : "") << member;
        }
        // Terminal A writes a view element only when it differs; B to D every time.
        for (const std::string& view : terminal.Views) {
            // The views already hold 24. Terminal A compares first and stays quiet, while the
            // others write the same value again and announce it once.
            EXPECT_EQ(M().Count(view), terminal.Name == "A" ? 0 : 1) << view;
        }
    }
}

// The test above covers views that are all equal; here just one of the three already holds the new
// value.
TEST_F(TerminalMeasuredValueRulesTest, TerminalAWritesOnlyTheViewElementsThatDiffer) {
    const TerminalData& a = kTerminals[0];
    // Puts 23 into the middle view without a notice, so that this view alone matches when the
    // selector changes.
    M().Set(a.Views[1], Word(23));
    Change(a.Selector, Word(23));
    EXPECT_EQ(M().Count(a.Views[0]), 1);
    EXPECT_EQ(M().Count(a.Views[1]), 0);
    EXPECT_EQ(M().Count(a.Views[2]), 1);
    // The temperature row has no hysteresis: range and limit value only.
    EXPECT_EQ(ValidAmong(AllMembers(a)), RowMembers(a.Rows[kTemperature]));
    // Makes sure that the comparison above really ran on a row of three members and not on one
    // with a hysteresis.
    EXPECT_EQ(RowMembers(a.Rows[kTemperature]).size(), 3u);
}

// Each pulse output has one set of members for volume and one for mass. A code that names no flow
// leaves both sets invalid.
TEST_F(TerminalMeasuredValueRulesTest, PulseOutputsGetTheVariantOfTheirFlow) {
    // None stands for codes that count no flow and for output B while its phase shift is on.
    enum class Side { Volume, Mass, None };
    struct Case {
        size_t Output;
        Variant Code;
        int Kind1, Kind2, PhaseShift;
        Side Expected;
    };
    // Output 0 with code 28 and kinds 8 and 1 expects mass: 28 looks at concentration 2, whose
    // kind 1 is not 8, and the 8 of concentration 1 plays no part. For output 1, phase shifts 1
    // and 2 both suppress a flow that would otherwise count.
    const std::vector<Case> cases{
        {0, Word(21), 3, 3, 0, Side::Volume},
        {0, Word(22), 3, 3, 0, Side::Mass},
        {0, Word(27), 8, 3, 0, Side::Volume},
        {0, Word(27), 3, 8, 0, Side::Mass},
        {0, Word(28), 3, 8, 0, Side::Volume},
        {0, Word(28), 8, 1, 0, Side::Mass},
        {0, Word(20), 8, 8, 0, Side::None},
        {0, Word(25), 8, 8, 0, Side::None},
        {0, Variant(), 8, 8, 0, Side::None},
        {1, Word(21), 3, 3, 0, Side::Volume},
        {1, Word(28), 3, 8, 0, Side::Volume},
        {1, Word(22), 3, 3, 0, Side::Mass},
        {1, Word(21), 3, 3, 1, Side::None},
        {1, Word(22), 3, 3, 2, Side::None},
        {2, Word(22), 3, 3, 0, Side::Mass},
        {2, Byte(27), 8, 3, 0, Side::Volume},
        {2, Word(0), 3, 3, 0, Side::None},
        // The phase shift of B does not gate D.
        {2, Word(21), 3, 3, 1, Side::Volume},
    };
    for (const Case& c : cases) {
        const PulseData& pulse = kPulses[c.Output];
        SCOPED_TRACE("pulse output " + pulse.Name + ", code " + platform::CStr(c.Code));
        // A fresh model for each case, because the cases change the output, the set-up and the
        // phase shift together.
        M().Reset();
        SetConcentration(1, c.Kind1, c.Kind2);
        // Set silently like the rest of the set-up, so the rule has to look it up when the
        // selector is announced.
        M().Set(kPhaseShiftB, Byte(c.PhaseShift));
        // Needed because both variants contain a shared unit: a flow on another output would keep
        // that unit valid and add it to the result.
        CountNothingButOne(c.Output);
        Change(pulse.Selector, c.Code);
        std::vector<std::string> all = pulse.Volume;
        // Volume first and then mass, so a result with members of both sides would match neither
        // expected list.
        all.insert(all.end(), pulse.Mass.begin(), pulse.Mass.end());
        const std::vector<std::string> expected = c.Expected == Side::Volume ? pulse.Volume
                                                  : c.Expected == Side::Mass
                                                      ? pulse.Mass
                                                      : std::vector<std::string>{};
        EXPECT_EQ(ValidAmong(all), expected);
    }
}

// As with the terminals, code 0 switches everything off, and the order of the notices is compared.
// Output B has a sequence of its own.
TEST_F(TerminalMeasuredValueRulesTest, PulseVariantsAreSwitchedOffInTheirOutputsOrder) {
    for (const PulseData& pulse : kPulses) {
        SCOPED_TRACE("pulse output " + pulse.Name);
        M().Reset();
        // Gets the output's index from its address. This works because `pulse` is a reference into
        // kPulses; a copy would give a meaningless distance.
        CountNothingButOne(static_cast<size_t>(&pulse - kPulses.data()));
        Change(pulse.Selector, Word(0));
        const auto& v = pulse.Volume;
        const auto& m = pulse.Mass;
        // All outputs begin with both units and both pulse values. After that, B takes the
        // threshold and hysteresis of volume and then those of mass, while A and D alternate
        // between volume and mass.
        const std::vector<std::string> expected =
            pulse.Name == "B"
                ? std::vector<std::string>{v[0], m[0], v[1], m[1], v[2], v[3], m[2], m[3]}
                : std::vector<std::string>{v[0], m[0], v[1], m[1], v[2], m[2], v[3], m[3]};
        std::vector<std::string> all = v;
        all.insert(all.end(), m.begin(), m.end());
        // The notice of a unit announces dependent values early, so a value can occur twice; only
        // its last place shows the rule's own order.
        EXPECT_EQ(LastNotices(M().Order(all)), expected);
    }
}

// The shared pulse units are in use while any pulse output counts their flow, whichever pulse
// rule ran last: every order of the three rules gives the same units (a load, an upload and a
// set run them in different orders).
TEST_F(TerminalMeasuredValueRulesTest, ThePulseUnitsAreInUseWhileAnyOutputCountsTheirFlow) {
    struct Case {
        std::string Name;
        // Same order as kPulses, so Codes[i] belongs to kPulses[i].
        std::array<int, 3> Codes;  // pulse outputs A, B, D
        int PhaseShift;
        // Whether the shared volume unit and the shared mass unit are expected to be valid. Both
        // can be, when the outputs count different flows.
        bool Volume, Mass;
    };
    const std::vector<Case> cases{
        {"A volume, D mass", {21, 0, 22}, 0, true, true},
        {"A and B volume, D mass", {21, 21, 22}, 0, true, true},
        {"B mass, A and D volume", {21, 22, 21}, 0, true, true},
        {"D mass only", {0, 0, 22}, 0, false, true},
        {"B volume only", {20, 21, 0}, 0, true, false},
        {"B volume while its phase shift is on", {20, 21, 0}, 1, false, false},
        {"B mass under phase shift, A volume", {21, 22, 20}, 1, true, false},
        // Concentration 1 of kind 8 counts volume, concentration 2 of kind 3 mass.
        {"A on concentration 1, D on concentration 2", {27, 0, 28}, 0, true, true},
        {"none counts a flow", {20, 25, 0}, 0, false, false},
    };
    // All six permutations of the three outputs, as indices into kPulses. A rule that looked only
    // at its own output would pass in some of them and fail in others.
    const std::vector<std::array<size_t, 3>> orders{{0, 1, 2}, {0, 2, 1}, {1, 0, 2},
                                                    {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const Case& c : cases) {
        for (const auto& order : orders) {
            SCOPED_TRACE(c.Name + ", rules run in the order " + kPulses[order[0]].Name +
                         kPulses[order[1]].Name + kPulses[order[2]].Name);
            M().Reset();
            // Kind 8 and kind 3 are the same for all cases, so 27 counts volume and 28 counts mass
            // throughout.
            SetConcentration(1, 8, 3);
            M().Set(kPhaseShiftB, Byte(c.PhaseShift));
            // All three codes are in place before the first rule runs. Otherwise the early rules
            // would see old codes on the other outputs, and the order of the notices would not be
            // the only difference.
            for (size_t i = 0; i < kPulses.size(); ++i)
                M().Set(kPulses[i].Selector, Word(c.Codes[i]));
            // Stores the same code again and announces it, so this loop only decides which rule
            // runs last.
            for (const size_t i : order) Change(kPulses[i].Selector, Word(c.Codes[i]));
            // For "B mass under phase shift, A volume" the phase shift takes B out, so its 22 does
            // not count and only the volume unit from A's 21 remains.
            EXPECT_EQ(M().Valid(kVolumeUnit), c.Volume);
            EXPECT_EQ(M().Valid(kMassUnit), c.Mass);
            // Each output keeps its own pulse value by its own flow.
            EXPECT_EQ(M().Valid(kPulses[0].Volume[1]), c.Codes[0] == 21 || c.Codes[0] == 27);
            // The counterpart on D: 22 is mass flow and 28 is concentration 2 of kind 3, also
            // mass.
            EXPECT_EQ(M().Valid(kPulses[2].Mass[1]), c.Codes[2] == 22 || c.Codes[2] == 28);
        }
    }
}

}  // namespace
}  // namespace rules_test
