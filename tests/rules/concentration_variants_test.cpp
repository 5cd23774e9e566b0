// Concentration variants on the real model: value lists of the measured-quantity selectors by
// the concentration set-up, and volume/mass variants of the flow consumers by concentration
// type.
#include "rules/concentration_variants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

// Written through M().Set before a rule runs. Enable and the type of concentration 2 together
// decide the value list, while the type of concentration 1 matters only for the flow variants
// below.
const std::string kEnable = ValueMember("p4354_32_concentration_enable");
const std::string kConc1 = ValueMember("p4352_32_concentration_1");
const std::string kConc2 = ValueMember("p4353_32_concentration_2");
// These two guard terminal B's range and pulse output B. The fixture sets them to 1 and 0, the
// pair under which both follow the concentration type.
const std::string kHardwareB = ValueMember("p42097_32_hardware_b");
const std::string kPhaseShiftB = ValueMember("p38823_32_puls_b_phasenverschiebung");

// Each list is written as index:{code:text|code:text}, and the adjacent literals join into one
// string. List 0 offers only 22, list 1 adds 25 and 27 for concentration 1, and list 2 adds 26 and
// 28 for concentration 2. A selector that moves to a shorter list can therefore be left holding a
// code the list no longer offers.
const std::string kLists =
    "0:{22:mass flow}1:{22:mass flow|25:conc 1|27:flow 1}"
    "2:{22:mass flow|25:conc 1|26:conc 2|27:flow 1|28:flow 2}";

// A flow consumer: its selector, volume elements and mass elements.
struct Consumer {
    // Looked up by exact match in ConsumerNamed, and the prefix "pulse output" is what
    // IsPulseOutput tests, so renaming an entry can change which consumers a test silences.
    std::string Name;
    std::string Selector;
    // The order carries meaning, because tests index into it: a terminal with range and limit has
    // the range pair at 0 and 1 and the limit pair at 2 and 3, and a pulse output has the shared
    // unit element first.
    std::vector<std::string> Volume;
    // Holds the mass counterparts in the same order and number as Volume, so the same index names
    // the same kind of element in both.
    std::vector<std::string> Mass;
};

// Terminal B appears twice with one selector, since its range depends on the hardware and phase
// shift while its limit does not. Setting that selector through either entry therefore moves both.
// Pulse outputs A, B and D list the same two unit elements at the front of their groups, so the
// validity of those depends on all three selectors together.
const std::vector<Consumer> kConsumers{
    {"terminal A range and limit",
     "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a",
     {"s42409_32_messbereich_a_volumendurchfluss/p42205_32_0xxwert_volumendurchfluss_a",
      "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a",
      "s42460_32_grenzwert_a_volumendurchfluss/p43025_32_schwelle_volumendurchf_a",
      "s42460_32_grenzwert_a_volumendurchfluss/p43030_32_hysterese_volumendurchf_a"},
     {"s42410_32_messbereich_a_massedurchfluss/p42209_32_0xxwert_massendurchfluss_a",
      "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a",
      "s42461_32_grenzwert_a_massedurchfluss/p43026_32_schwelle_massedurchf_a",
      "s42461_32_grenzwert_a_massedurchfluss/p43031_32_hysterese_massedurchf_a"}},
    {"pulse output A",
     "p42273_32_messwert_puls_a/p42273_32_messwert_puls_a",
     {"p42192_32_einheit_volumen_pro_puls/p42192_32_einheit_volumen_pro_puls",
      "s42455_32_puls_a_pulswertigkeit_volumen/p42295_32_puls_a_pulsgewicht_volumen",
      "s42457_32_puls_a_scheichmenge_volumen/p42387_32_puls_a_smu_schwellw_volumen",
      "s42457_32_puls_a_scheichmenge_volumen/p42389_32_puls_a_smu_hysterese_volumen"},
     {"p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls",
      "s42456_32_puls_a_pulswertigkeit_masse/p42296_32_puls_a_pulsgewicht_masse",
      "s42458_32_puls_a_schleichmenge_masse/p42388_32_puls_a_smu_schwellw_masse",
      "s42458_32_puls_a_schleichmenge_masse/p42390_32_puls_a_smu_hysterese_masse"}},
    {"terminal B range",
     "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b",
     {"s42473_32_messbereich_b_volumendurchfluss/p42227_32_0xxwert_volumendurchfluss_b",
      "s42473_32_messbereich_b_volumendurchfluss/p42226_32_100xxwert_volumendurchfluss_b"},
     {"s42474_32_messbereich_b_massedurchfluss/p42231_32_0xxwert_massendurchfluss_b",
      "s42474_32_messbereich_b_massedurchfluss/p42230_32_100xxwert_massendurchfluss_b"}},
    {"pulse output B",
     "p42397_32_messwert_puls_b/p42397_32_messwert_puls_b",
     {"p42192_32_einheit_volumen_pro_puls/p42192_32_einheit_volumen_pro_puls",
      "s42480_32_puls_a_pulswertigkeit_volumen/p42297_32_puls_b_pulsgewicht_volumen",
      "s42482_32_puls_b_scheichmenge_volumen/p42393_32_puls_b_smu_schwellw_volumen",
      "s42482_32_puls_b_scheichmenge_volumen/p42395_32_puls_b_smu_hysterese_volumen"},
     {"p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls",
      "s42481_32_puls_b_pulswertigkeit_masse/p42298_32_puls_b_pulsgewicht_masse",
      "s42483_32_puls_b_schleichmenge_masse/p42394_32_puls_b_smu_schwellw_masse",
      "s42483_32_puls_b_schleichmenge_masse/p42396_32_puls_b_smu_hysterese_masse"}},
    {"terminal B limit",
     "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b",
     {"s42446_32_grenzwert_b_volumendurchfluss/p43013_32_schwelle_volumendurchf_b",
      "s42446_32_grenzwert_b_volumendurchfluss/p43018_32_hysterese_volumendurchf_b"},
     {"s42447_32_grenzwert_b_massedurchfluss/p43014_32_schwelle_massedurchf_b",
      "s42447_32_grenzwert_b_massedurchfluss/p43019_32_hysterese_massedurchf_b"}},
    {"terminal C range and limit",
     "p42123_32_messwert_klemme_c/p42123_32_messwert_klemme_c",
     {"s42417_32_messbereich_c_volumendurchfluss/p42265_32_0xxwert_volumendurchfluss_c",
      "s42417_32_messbereich_c_volumendurchfluss/p42264_32_100xxwert_volumendurchfluss_c",
      "s42441_32_grenzwert_c_volumendurchfluss/p43001_32_schwelle_volumendurchf_c",
      "s42441_32_grenzwert_c_volumendurchfluss/p43006_32_hysterese_volumendurchf_c"},
     {"s42418_32_messbereich_c_massedurchfluss/p42267_32_0xxwert_massendurchfluss_c",
      "s42418_32_messbereich_c_massedurchfluss/p42266_32_100xxwert_massendurchfluss_c",
      "s42442_32_grenzwert_c_massedurchfluss/p43002_32_schwelle_massedurchf_c",
      "s42442_32_grenzwert_c_massedurchfluss/p43007_32_hysterese_massedurchf_c"}},
    {"terminal D range and limit",
     "p42133_32_messwert_klemme_d/p42133_32_messwert_klemme_d",
     {"s42425_32_messbereich_d_volumendurchfluss/p42225_32_0xxwert_volumendurchfluss_d",
      "s42425_32_messbereich_d_volumendurchfluss/p42224_32_100xxwert_volumendurchfluss_d",
      "s42436_32_grenzwert_d_volumendurchfluss/p42280_32_schwelle_volumendurchf_d",
      "s42436_32_grenzwert_d_volumendurchfluss/p42285_32_hysterese_volumendurchf_d"},
     {"s42426_32_messbereich_d_massedurchfluss/p42229_32_0xxwert_massendurchfluss_d",
      "s42426_32_messbereich_d_massedurchfluss/p42228_32_100xxwert_massendurchfluss_d",
      "s42437_32_grenzwert_d_massedurchfluss/p42281_32_schwelle_massedurchf_d",
      "s42437_32_grenzwert_d_massedurchfluss/p42286_32_hysterese_massedurchf_d"}},
    {"pulse output D",
     "p42272_32_messwert_puls_d/p42272_32_messwert_puls_d",
     {"p42192_32_einheit_volumen_pro_puls/p42192_32_einheit_volumen_pro_puls",
      "s42431_32_puls_d_pulswertigkeit_volumen/p42293_32_puls_d_pulsgewicht_volumen",
      "s42433_32_puls_d_scheichmenge_volumen/p42275_32_puls_d_smu_schwellw_volumen",
      "s42433_32_puls_d_scheichmenge_volumen/p42277_32_puls_d_smu_hysterese_volumen"},
     {"p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls",
      "s42432_32_puls_d_pulswertigkeit_masse/p42294_32_puls_d_pulsgewicht_masse",
      "s42434_32_puls_d_schleichmenge_masse/p42276_32_puls_d_smu_schwellw_masse",
      "s42434_32_puls_d_schleichmenge_masse/p42278_32_puls_d_smu_hysterese_masse"}},
    {"counter C",
     "p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c",
     {"s43300_32_zaehler_c_smu_volumendurchfl/p43301_32_zaehler_c_smu_wert_volumendurchfl",
      "s43300_32_zaehler_c_smu_volumendurchfl/p43302_32_zaehler_c_smu_hysterese_volumendu",
      "s43307_32_zaehler_c_vorwahlwert_volumen_ein/p43306_32_zaehler_c_vorwahlwert_volumen"},
     {"s43303_32_zaehler_c_smu_massedfl/p43304_32_zaehler_c_smu_wert_massedfl",
      "s43303_32_zaehler_c_smu_massedfl/p43305_32_zaehler_c_smu_hysteres_massedfl",
      "s43309_32_zaehler_c_vorwahlwert_masse_einhe/p43308_32_zaehler_c_vorwahlwert_masse"}},
    {"counter D",
     "p42153_32_messwert_zaehler_d/p42153_32_messwert_zaehler_d",
     {"s43320_32_zaehler_d_smu_volumendurchfl/p43321_32_zaehler_d_smu_wert_volumendurchfl",
      "s43320_32_zaehler_d_smu_volumendurchfl/p43322_32_zaehler_d_smu_hysterese_volumendu",
      "s43327_32_zaehler_d_vorwahlwert_volumen_ein/p43326_32_zaehler_d_vorwahlwert_volumen"},
     {"s43323_32_zaehler_d_smu_massedfl/p43324_32_zaehler_d_smu_wert_massedfl",
      "s43323_32_zaehler_d_smu_massedfl/p43325_32_zaehler_d_smu_hysteres_massedfl",
      "s43329_32_zaehler_d_vorwahlwert_masse_einhe/p43328_32_zaehler_d_vorwahlwert_masse"}},
    {"counter A",
     "p42154_32_messwert_zaehler_a/p42154_32_messwert_zaehler_a",
     {"s43340_32_zaehler_a_smu_volumendurchfl/p43341_32_zaehler_a_smu_wert_volumendurchfl",
      "s43340_32_zaehler_a_smu_volumendurchfl/p43342_32_zaehler_a_smu_hysterese_volumendu",
      "s43347_32_zaehler_a_vorwahlwert_volumen_ein/p43346_32_zaehler_a_vorwahlwert_volumen"},
     {"s43343_32_zaehler_a_smu_massedfl/p43344_32_zaehler_a_smu_wert_massedfl",
      "s43343_32_zaehler_a_smu_massedfl/p43345_32_zaehler_a_smu_hysteres_massedfl",
      "s43349_32_zaehler_a_vorwahlwert_masse_einhe/p43348_32_zaehler_a_vorwahlwert_masse"}},
    {"display 1 line 1",
     "p42300_32_display_1_v_objektnummer/p42300_32_display_1_v_objektnummer",
     {"s43111_32_messbereich_disp1_volumendurchfl/p43103_32_0xxwert_volumendurchfluss_disp1",
      "s43111_32_messbereich_disp1_volumendurchfl/p43102_32_100xxwert_volumendurchfl__disp1"},
     {"s43112_32_messbereich_disp1_massedurchflus/p43105_32_0xxwert_massendurchfluss_disp1",
      "s43112_32_messbereich_disp1_massedurchflus/p43104_32_100xxwert_massendurchfluss_disp1"}},
    {"display 2 line 1",
     "p42350_32_display_2_v_objektnummer/p42350_32_display_2_v_objektnummer",
     {"s43151_32_messbereich_disp2_volumendurchfl/p43143_32_0xxwert_volumendurchfluss_disp2",
      "s43151_32_messbereich_disp2_volumendurchfl/p43142_32_100xxwert_volumendurchfl__disp2"},
     {"s43152_32_messbereich_disp2_massedurchflus/p43145_32_0xxwert_massendurchfluss_disp2",
      "s43152_32_messbereich_disp2_massedurchflus/p43144_32_100xxwert_massendurchfluss_disp2"}},

};

// Returns a reference into kConsumers itself, not a copy, so it stays usable for the whole run and
// callers may keep it across several SetUp calls.
const Consumer& ConsumerNamed(const std::string& name) {
    for (const Consumer& c : kConsumers) {
        if (c.Name == name) return c;
    }
    // An unknown name throws, so a misspelt name in a test ends that test instead of checking some
    // other consumer.
    throw std::out_of_range(name);
}

// Runs the value-list rule by direct call on a model set up by the fixture without rules, so the
// recorded notices can be counted per selector. SetUp leaves every selector on list 2, which makes
// 2 the index to expect wherever the rule changes nothing.
class ConcentrationValueListsTest : public RealModelWithoutRulesTest {
  protected:
    // Tests also call this themselves to start a table row afresh, so it must leave the same state
    // however often it runs.
    void SetUp() override {
        RealModelWithoutRulesTest::SetUp();
        // The lists come from the dictionary in a running DTM; here every selector gets three
        // and starts on list 2.
        for (const std::string_view path : rules::MeasuredQuantitySelectors()) {
            const auto selector = M().Element(path);
            selector->SetValueLists(M().Ctx(), kLists);
            // List 2 is the longest of the three, so codes 25 to 28 are all on offer before the
            // rule runs, and a move to list 0 or 1 is visible as a change of index.
            selector->SelectValueList(2, M().Ctx());
        }
    }
    // The index follows the order of MeasuredQuantitySelectors, and at() throws if it runs past
    // the end.
    static datamodel::DataElementRef Selector(size_t index) {
        return M().Element(rules::MeasuredQuantitySelectors().at(index));
    }
};

// Each row sets enable and the type of concentration 2, runs the rule once and compares list, held
// value and notice count for every selector, then runs it again to show that the result is stable.
TEST_F(ConcentrationValueListsTest, ListAndResetChoicesByEnableAndConcentration2Type) {
    struct Case {
        Variant Enable;
        Variant Type2;
        int List;           // -1: nothing changes
        bool Reset25And27;  // 28 is reset whenever 25 and 27 are, and also under list 1
        bool Reset28;
    };
    // An empty enable acts like 0 and gives list 0. With enable 1, type 1 gives list 1, while type
    // 8 or an empty type gives list 2. Enable 2 leaves everything alone even with type 1, which
    // under enable 1 would have chosen list 1 and reset code 28.
    const std::vector<Case> cases{
        {Variant(uint8_t{0}), Variant(uint8_t{8}), 0, true, true},
        {Variant(), Variant(uint8_t{8}), 0, true, true},
        {Variant(uint8_t{1}), Variant(uint8_t{1}), 1, false, true},
        {Variant(uint8_t{1}), Variant(uint8_t{8}), 2, false, false},
        {Variant(uint8_t{1}), Variant(), 2, false, false},
        {Variant(uint8_t{2}), Variant(uint8_t{1}), -1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("enable " + platform::CStr(c.Enable) + " type 2 " + platform::CStr(c.Type2));
        // Without a fresh model, lists, resets and notices from the previous row would leak into
        // this one: after a row ending on list 0, the row expecting "nothing changes" would no
        // longer find list 2.
        SetUp();
        M().Set(kEnable, c.Enable);
        M().Set(kConc2, c.Type2);
        // Terminal A holds 25, pulse A 26, terminal B 27, pulse B 28; the others their initial
        // values.
        const std::vector<int> held{25, 26, 27, 28};
        for (size_t i = 0; i < held.size(); ++i) {
            // Written straight into the transient value, so the selector holds the code without a
            // notice from this line being counted against the rule.
            Selector(i)->TransientValue = Variant(static_cast<uint8_t>(held[i]));
        }
        // Called once for all selectors, after both inputs and all held codes are in place,
        // because the rule reads them together.
        rules::SelectConcentrationValueLists(M().Ctx());

        for (size_t i = 0; i < rules::kMeasuredQuantitySelectorCount; ++i) {
            const auto selector = Selector(i);
            SCOPED_TRACE(selector->Name);
            // A row with List -1 expects the starting index 2.
            EXPECT_EQ(selector->CurValueListIndex(), c.List < 0 ? 2 : c.List);
            // Code 26 falls through to false in every row, so pulse A keeps 26 even under list 0,
            // which offers only 22. For code 27 and enable 0 the result is true, for code 27 under
            // list 1 false, and for code 28 true in both. Selectors past the first four are never
            // expected to reset.
            const bool reset = i < held.size() && ((held[i] == 25 || held[i] == 27) ? c.Reset25And27
                                                   : held[i] == 28                  ? c.Reset28
                                                                                    : false);
            if (i < held.size()) {
                // A reset means going back to the element's own InitialValue, not to a fixed code.
                // Otherwise the held code must survive unchanged.
                EXPECT_TRUE(platform::VbEquals(
                    selector->TransientValue,
                    reset ? selector->InitialValue : Variant(static_cast<uint8_t>(held[i]))));
            }
            // One notice for a new list and a reset together.
            EXPECT_EQ(M().Count(selector->Name), (c.List >= 0 && c.List != 2) || reset ? 1 : 0);
        }
        // Nothing left to change: the same call again is quiet.
        M().ClearNotices();
        // The second run must find each list already chosen and each dropped code already
        // replaced. A rule that announced without comparing first would fail here.
        rules::SelectConcentrationValueLists(M().Ctx());
        EXPECT_TRUE(M().Recorder->Notices.empty());
    }
}

// Enable 0 takes every selector from list 2 to list 0, so each one leaves a notice and the whole
// sequence can be compared, not just part of it.
TEST_F(ConcentrationValueListsTest, SelectorsAreTreatedInTheirOrder) {
    M().Set(kEnable, Variant(uint8_t{0}));
    rules::SelectConcentrationValueLists(M().Ctx());
    const std::vector<std::string> selectors(rules::MeasuredQuantitySelectors().begin(),
                                             rules::MeasuredQuantitySelectors().end());
    EXPECT_EQ(M().Order(selectors), selectors);
}

// Tests the volume/mass switch of the flow consumers. A test points selectors at a concentration
// flow code, 27 for concentration 1 or 28 for concentration 2, changes that concentration's type
// through ChangeType and reads the validity of the two element groups. In these tests type 8
// selects volume and types 2 and 3 select mass.
class ConcentrationFlowVariantsTest : public RealModelTest {
  protected:
    // rfind with start position 0 can only match at the beginning, so this is a prefix test. It
    // holds for pulse outputs A, B and D.
    static bool IsPulseOutput(const Consumer& c) { return c.Name.rfind("pulse output", 0) == 0; }
    void SetUp() override {
        RealModelTest::SetUp();
        // Terminal B's range and pulse output B follow.
        M().Set(kHardwareB, Variant(uint8_t{1}));
        // With hardware 1 the range would follow under either phase shift, but pulse output B
        // needs 0 here.
        M().Set(kPhaseShiftB, Variant(uint8_t{0}));
        // Code 22 is neither 27 nor 28, so no consumer depends on a concentration type until a
        // test says so. It also means that every pulse output counts mass, which keeps the shared
        // mass unit in use.
        for (const Consumer& c : kConsumers) M().Set(c.Selector, Variant(uint8_t{22}));
    }
    // Stores the type first, because the rule is handed the element and works from its current
    // value. The concentration number is passed separately from the path, so callers must keep
    // them matched: kConc1 with 1 and kConc2 with 2.
    static void ChangeType(const std::string& typePath, int type, int16_t concentration) {
        M().Set(typePath, Variant(static_cast<uint8_t>(type)));
        rules::SelectConcentrationFlowVariants(M().Element(typePath), M().Ctx(), concentration);
    }
    // Demands both halves of the switch: with volume true, each volume path must be valid and each
    // mass path invalid. A rule that only shows the new group without hiding the old one fails.
    static void ExpectVariant(const Consumer& c, bool volume) {
        for (const std::string& path : c.Volume) EXPECT_EQ(M().Valid(path), volume) << path;
        for (const std::string& path : c.Mass) EXPECT_EQ(M().Valid(path), !volume) << path;
    }
};

// Goes through every consumer with both concentrations, and in each case through both directions
// of the switch, to volume and then to mass.
TEST_F(ConcentrationFlowVariantsTest, EveryConsumerOnTheFlowCodeFollowsTheConcentrationType) {
    for (const Consumer& c : kConsumers) {
        for (const int16_t concentration : {1, 2}) {
            SCOPED_TRACE(c.Name + ", concentration " + std::to_string(concentration));
            // Restores code 22 on all selectors and the guards for terminal B and pulse B, so that
            // only the consumer under test is on 27 or 28.
            SetUp();
            const std::string& type = concentration == 1 ? kConc1 : kConc2;
            // The other pulse outputs count nothing, so the shared pulse units follow this one.
            for (const Consumer& other : kConsumers) {
                // Comparing addresses works because both loops walk kConsumers by reference.
                // Without this step the others would still count mass (22), the shared mass unit
                // would stay valid, and the volume check of a pulse output would fail.
                if (IsPulseOutput(other) && &other != &c)
                    M().Set(other.Selector, Variant(uint8_t{20}));
            }
            // Pairs the code with the concentration: 27 for 1, 28 for 2. For terminal B this moves
            // range and limit alike, as they share the selector.
            M().Set(c.Selector, Variant(static_cast<uint8_t>(concentration == 1 ? 27 : 28)));
            // Type 8 comes first and type 3 second, so the mass result has to come from a real
            // change and cannot be left over from the start.
            ChangeType(type, 8, concentration);
            ExpectVariant(c, true);
            ChangeType(type, 3, concentration);
            ExpectVariant(c, false);
            // Unchanged: nothing more to announce.
            M().ClearNotices();
            // Repeating type 3 must find each element already in its wanted state, so the rule may
            // announce only what it really changes.
            ChangeType(type, 3, concentration);
            EXPECT_TRUE(M().Recorder->Notices.empty());
        }
    }
}

// Three selectors leave code 22: one for the other concentration's flow (28), one for another
// quantity (21) and one for the flow of concentration 1 (27). Only the last may react to a change
// of concentration 1.
TEST_F(ConcentrationFlowVariantsTest, ConsumersOnTheOtherConcentrationOrAnotherQuantityStay) {
    M().Set(ConsumerNamed("terminal C range and limit").Selector, Variant(uint8_t{28}));
    M().Set(ConsumerNamed("counter A").Selector, Variant(uint8_t{21}));
    M().Set(ConsumerNamed("display 1 line 1").Selector, Variant(uint8_t{27}));
    ChangeType(kConc1, 8, 1);
    // Shows that the rule did something, so the zero counts below are not the result of a call
    // without effect.
    EXPECT_TRUE(M().Recorder->Notices.size() > 0);
    for (const Consumer& c : kConsumers) {
        if (c.Name == "display 1 line 1") continue;
        for (const auto& group : {c.Volume, c.Mass}) {
            for (const std::string& path : group) {
                // Both groups are expected valid, since set-up leaves them so and only a rule that
                // treated this consumer would have invalidated one of them.
                EXPECT_TRUE(M().Valid(path)) << path;
                EXPECT_EQ(M().Count(path), 0) << path;
            }
        }
    }
    ExpectVariant(ConsumerNamed("display 1 line 1"), true);
    // A concentration number other than 1 and 2 changes nothing.
    M().ClearNotices();
    // Type 2 would turn display 1 from volume to mass if the number were 1, so the silence here is
    // due to the number 3 and not to an unchanged type.
    ChangeType(kConc1, 2, 3);
    EXPECT_TRUE(M().Recorder->Notices.empty());
}

// The range follows with hardware 1 under either phase shift, with hardware 2 only at phase shift
// 0, and not with hardware 3. Pulse output B follows in the rows with phase shift 0, whatever the
// hardware.
TEST_F(ConcentrationFlowVariantsTest, TerminalBRangeAndPulseBFollowOnlyWhileTheirGuardsHold) {
    const Consumer& range = ConsumerNamed("terminal B range");
    const Consumer& limit = ConsumerNamed("terminal B limit");
    const Consumer& pulse = ConsumerNamed("pulse output B");
    struct Case {
        int Hardware;
        int PhaseShift;
        bool RangeFollows;
        bool PulseFollows;
    };
    for (const Case& c : std::vector<Case>{{1, 0, true, true},
                                           {1, 1, true, false},
                                           {2, 0, true, true},
                                           {2, 1, false, false},
                                           {3, 0, false, true}}) {
        SCOPED_TRACE("hardware B " + std::to_string(c.Hardware) + ", phase shift " +
                     std::to_string(c.PhaseShift));
        SetUp();
        M().Set(kHardwareB, Variant(static_cast<uint8_t>(c.Hardware)));
        M().Set(kPhaseShiftB, Variant(static_cast<uint8_t>(c.PhaseShift)));
        // Also the selector of the terminal B limit, which is why the limit can be checked without
        // being set separately.
        M().Set(range.Selector, Variant(uint8_t{27}));
        M().Set(pulse.Selector, Variant(uint8_t{27}));
        ChangeType(kConc1, 8, 1);
        // The limit follows whatever the hardware.
        ExpectVariant(limit, true);
        // Looks at mass because volume tells nothing: both groups start valid and type 8 keeps
        // volume valid in either case. If the range follows, mass becomes invalid; if the guard
        // blocks it, mass stays valid.
        for (const std::string& path : range.Mass) EXPECT_EQ(M().Valid(path), !c.RangeFollows);
        // B's own mass elements; the shared mass unit stays in use for pulse outputs A and D,
        // which count mass (22).
        for (size_t i = 1; i < pulse.Mass.size(); ++i) {
            EXPECT_EQ(M().Valid(pulse.Mass[i]), !c.PulseFollows) << pulse.Mass[i];
        }
        EXPECT_TRUE(M().Valid(pulse.Mass.front()));
    }
}

// A shared unit is valid as long as some pulse output needs it. With A on 27 and type 2, and B and
// D on mass, nobody counts volume, so the volume unit goes and the mass unit stays.
TEST_F(ConcentrationFlowVariantsTest, PulseUnitsAreSwitchedForAnyPulseOutputOnTheFlowCode) {
    const Consumer& pulseA = ConsumerNamed("pulse output A");
    M().Set(pulseA.Selector, Variant(uint8_t{27}));
    ChangeType(kConc1, 2, 1);
    // The unit elements are the first of each pulse group and belong to B and D too.
    EXPECT_FALSE(M().Valid(ConsumerNamed("pulse output D").Volume.front()));
    EXPECT_TRUE(M().Valid(ConsumerNamed("pulse output B").Mass.front()));
    ExpectVariant(pulseA, false);
    // Pulse output D counting volume keeps the shared volume unit in use, whichever way A goes.
    M().Set(ConsumerNamed("pulse output D").Selector, Variant(uint8_t{21}));
    // With type 8, A counts volume and B, still on 22, keeps the mass unit. With type 2, A counts
    // mass and D, on 21, keeps the volume unit. Both units are thus needed each time.
    for (const int type : {8, 2}) {
        ChangeType(kConc1, type, 1);
        EXPECT_TRUE(M().Valid(pulseA.Volume.front())) << type;
        EXPECT_TRUE(M().Valid(pulseA.Mass.front())) << type;
    }
}

// The order of the notices differs by kind of consumer, so one consumer of each kind is watched.
TEST_F(ConcentrationFlowVariantsTest, ElementsAreSetInTheOrderOfTheirKind) {
    // Puts a consumer wholly into one variant, so that the opposite type has to change every
    // element. An element already in its target state would be missing from the order.
    const auto startWith = [](const Consumer& c, bool volumeValid) {
        for (const std::string& path : c.Volume) M().SetValid(path, volumeValid);
        for (const std::string& path : c.Mass) M().SetValid(path, !volumeValid);
    };
    // Volume paths followed by mass paths, which is also the sequence expected of the counter at
    // the end.
    const auto watched = [](const Consumer& c) {
        std::vector<std::string> all = c.Volume;
        all.insert(all.end(), c.Mass.begin(), c.Mass.end());
        return all;
    };
    const Consumer& terminal = ConsumerNamed("terminal A range and limit");
    const Consumer& display = ConsumerNamed("display 2 line 1");
    const Consumer& counter = ConsumerNamed("counter D");
    for (const Consumer* c : {&terminal, &display, &counter}) {
        M().Set(c->Selector, Variant(uint8_t{27}));
    }
    // The terminal starts on mass, so type 8 moves all eight of its elements. Display and counter
    // start on volume, already match type 8, and move only with the later change to type 2.
    startWith(terminal, false);
    startWith(display, true);
    startWith(counter, true);
    ChangeType(kConc1, 8, 1);
    // Terminal: volume range, mass range, volume limit, mass limit.
    const std::vector<std::string>& v = terminal.Volume;
    const std::vector<std::string>& m = terminal.Mass;
    EXPECT_EQ(M().Order(watched(terminal)),
              (std::vector<std::string>{v[0], v[1], m[0], m[1], v[2], v[3], m[2], m[3]}));

    M().ClearNotices();
    // Now mass becomes valid. The display announces its mass pair before its volume pair, while
    // the counter keeps volume first although volume is the group being hidden.
    ChangeType(kConc1, 2, 1);
    // Display: the pair made valid first; counter: volume first, then mass.
    EXPECT_EQ(M().Order(watched(display)),
              (std::vector<std::string>{display.Mass[0], display.Mass[1], display.Volume[0],
                                        display.Volume[1]}));
    EXPECT_EQ(M().Order(watched(counter)), watched(counter));
}

}  // namespace
}  // namespace rules_test
