// Counter variants on the real model: by counter, control, counted quantity, concentration type
// and counter-1 selection, exactly the specified elements of the counters are valid.
#include "rules/counter_variants.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

// Short names of the counter elements in the tests' expectations; the whole paths below.
// Counter letter, then: cv/ch/cp volume cutoff value, hysteresis and preset, mv/mh/mp the
// mass ones; sv/sm set values, kv/km set commands, tv/tm measured values.
const std::map<std::string, std::string>& Paths() {
    // Built on the first call and shared by the helpers and tests from then on. The first
    // character of a key must be the counter letter, because OthersThan and the repeated-call test
    // sort the elements by name[0]. Counter B has only set values, set commands and measured
    // values here, six names against twelve each for A, C and D, so an expectation cannot name a
    // cutoff or preset of B.
    static const std::map<std::string, std::string> paths{
        {"C.cv",
         "s43300_32_zaehler_c_smu_volumendurchfl/p43301_32_zaehler_c_smu_wert_volumendurchfl"},
        {"C.ch",
         "s43300_32_zaehler_c_smu_volumendurchfl/p43302_32_zaehler_c_smu_hysterese_volumendu"},
        {"C.mv", "s43303_32_zaehler_c_smu_massedfl/p43304_32_zaehler_c_smu_wert_massedfl"},
        {"C.mh", "s43303_32_zaehler_c_smu_massedfl/p43305_32_zaehler_c_smu_hysteres_massedfl"},
        {"C.cp",
         "s43307_32_zaehler_c_vorwahlwert_volumen_ein/p43306_32_zaehler_c_vorwahlwert_volumen"},
        {"C.mp",
         "s43309_32_zaehler_c_vorwahlwert_masse_einhe/p43308_32_zaehler_c_vorwahlwert_masse"},
        {"D.cv",
         "s43320_32_zaehler_d_smu_volumendurchfl/p43321_32_zaehler_d_smu_wert_volumendurchfl"},
        {"D.ch",
         "s43320_32_zaehler_d_smu_volumendurchfl/p43322_32_zaehler_d_smu_hysterese_volumendu"},
        {"D.mv", "s43323_32_zaehler_d_smu_massedfl/p43324_32_zaehler_d_smu_wert_massedfl"},
        {"D.mh", "s43323_32_zaehler_d_smu_massedfl/p43325_32_zaehler_d_smu_hysteres_massedfl"},
        {"D.cp",
         "s43327_32_zaehler_d_vorwahlwert_volumen_ein/p43326_32_zaehler_d_vorwahlwert_volumen"},
        {"D.mp",
         "s43329_32_zaehler_d_vorwahlwert_masse_einhe/p43328_32_zaehler_d_vorwahlwert_masse"},
        {"A.cv",
         "s43340_32_zaehler_a_smu_volumendurchfl/p43341_32_zaehler_a_smu_wert_volumendurchfl"},
        {"A.ch",
         "s43340_32_zaehler_a_smu_volumendurchfl/p43342_32_zaehler_a_smu_hysterese_volumendu"},
        {"A.mv", "s43343_32_zaehler_a_smu_massedfl/p43344_32_zaehler_a_smu_wert_massedfl"},
        {"A.mh", "s43343_32_zaehler_a_smu_massedfl/p43345_32_zaehler_a_smu_hysteres_massedfl"},
        {"A.cp",
         "s43347_32_zaehler_a_vorwahlwert_volumen_ein/p43346_32_zaehler_a_vorwahlwert_volumen"},
        {"A.mp",
         "s43349_32_zaehler_a_vorwahlwert_masse_einhe/p43348_32_zaehler_a_vorwahlwert_masse"},
        {"A.sv", "s42814_32_setzwert_zaehler_a_vol_x_einh/p42812_32_setzwert_zaehler_a_volumen"},
        {"A.sm", "s42815_32_setzwert_zaehler_a_masse_x_einh/p42813_32_setzwert_zaehler_a_masse"},
        {"B.sv", "s42794_32_setzwert_zaehler_b_vol_x_einh/p42792_32_setzwert_zaehler_b_volumen"},
        {"B.sm", "s42795_32_setzwert_zaehler_b_masse_x_einh/p42793_32_setzwert_zaehler_b_masse"},
        {"C.sv", "s42788_32_setzwert_zaehler_c_vol_x_einh/p42786_32_setzwert_zaehler_c_volumen"},
        {"C.sm", "s42789_32_setzwert_zaehler_c_masse_x_einh/p42787_32_setzwert_zaehler_c_masse"},
        {"D.sv", "s42782_32_setzwert_zaehler_d_vol_x_einh/p42780_32_setzwert_zaehler_d_volumen"},
        {"D.sm", "s42783_32_setzwert_zaehler_d_masse_x_einh/p42781_32_setzwert_zaehler_d_masse"},
        {"A.kv", "p6146_28_Set_Zaehler_A_volume/"},
        {"A.km", "p6146_28_Set_Zaehler_A_mass/"},
        {"B.kv", "p6402_28_Set_Zaehler_B_volume/"},
        {"B.km", "p6402_28_Set_Zaehler_B_mass/"},
        {"C.kv", "p10242_28_Set_Zaehler_C_volume/"},
        {"C.km", "p10242_28_Set_Zaehler_C_mass/"},
        {"D.kv", "p10498_28_Set_Zaehler_D_volume/"},
        {"D.km", "p10498_28_Set_Zaehler_D_mass/"},
        {"A.tv", "TC_Counter_A_Volume/TC_Counter_A_Volume"},
        {"A.tm", "TC_Counter_A_Mass/TC_Counter_A_Mass"},
        {"B.tv", "TC_Counter_B_Volume/TC_Counter_B_Volume"},
        {"B.tm", "TC_Counter_B_Mass/TC_Counter_B_Mass"},
        {"C.tv", "TC_Counter_C_Volume/TC_Counter_C_Volume"},
        {"C.tm", "TC_Counter_C_Mass/TC_Counter_C_Mass"},
        {"D.tv", "TC_Counter_D_Volume/TC_Counter_D_Volume"},
        {"D.tm", "TC_Counter_D_Mass/TC_Counter_D_Mass"},
    };
    return paths;
}

// One selection serves all three counters under test, so Run sets it apart from the control and
// quantity that each Counter brings along.
const std::string kCounter1 = ValueMember("p43330_32_zaehler_1_auswahl");
// These decide the rows with quantity 27 or 28: 27 goes by the first type and 28 by the second.
// Type 8 in the deciding place gives the volume variant; type 2 or no type gives the mass variant.
const std::string kConc1 = ValueMember("p4352_32_concentration_1");
const std::string kConc2 = ValueMember("p4353_32_concentration_2");

// Ties a counter's letter and its two input paths to the procedure under test, so one table and
// one Run can drive all three procedures.
struct Counter {
    char Letter;
    std::string Control;
    std::string Quantity;
    // The procedure is called directly with the quantity element as its trigger, so the result
    // does not depend on how the rule is registered.
    std::function<void(framework::DTMContext&, const datamodel::DataElementRef&,
                       framework::Parameters&)>
        Select;
};

// Cases point at these objects instead of copying them, so they have to outlive every Case.
// Counter B has no entry; its elements are checked through their side effects in the rows of the
// other counters.
const Counter kC{'C', ValueMember("p39002_32_zaehler_c_steuerung"),
                 ValueMember("p42143_32_messwert_zaehler_c"), rules::SelectCounterCVariants};
const Counter kD{'D', ValueMember("p39027_32_zaehler_d_steuerung"),
                 ValueMember("p42153_32_messwert_zaehler_d"), rules::SelectCounterDVariants};
const Counter kA{'A', ValueMember("p38202_32_zaehler_a_steuerung"),
                 ValueMember("p42154_32_messwert_zaehler_a"), rules::SelectCounterAVariants};

// One table row: five inputs and the state expected afterwards. A name in neither set must end
// invalid, so leaving one out is itself an expectation. In the D row with quantity 21 and
// selection 1, C.tv and C.tm are in neither set and must therefore be hidden.
struct Case {
    const Counter* Target;
    int Control;
    int Quantity;
    Variant Conc1Type;
    Variant Conc2Type;
    int Selection;
    std::set<std::string> Valid;      // short names; every other counter element starts valid...
    std::set<std::string> Untouched;  // ...and these keep that, all others end invalid
};

// The concentration types are not part of the text, so two rows that differ only in them, such as
// the D rows with quantity 27, show the same trace.
std::string Describe(const Case& c) {
    return std::string("counter ") + c.Target->Letter + " control " + std::to_string(c.Control) +
           " quantity " + std::to_string(c.Quantity) + " selection " + std::to_string(c.Selection);
}

class CounterVariantsTest : public RealModelTest {
  protected:
    // Neither resets the model nor clears notices, which lets a test call it twice and look at the
    // second run alone. The int inputs are narrowed to uint8_t, so a row must keep them within 0
    // to 255.
    static void Run(const Case& c) {
        // All five inputs are laid before the procedure starts, as it may read any of them; Set
        // only stores a value and does not announce it.
        M().Set(c.Target->Control, Variant(static_cast<uint8_t>(c.Control)));
        M().Set(c.Target->Quantity, Variant(static_cast<uint8_t>(c.Quantity)));
        M().Set(kConc1, c.Conc1Type);
        M().Set(kConc2, c.Conc2Type);
        M().Set(kCounter1, Variant(static_cast<uint8_t>(c.Selection)));
        c.Target->Select(M().Ctx(), M().Element(c.Target->Quantity), M().Params());
    }
};

// The short names of every counter element except those of `counters`.
std::set<std::string> OthersThan(const std::set<char>& counters) {
    // An empty argument excludes nothing and gives all 42 names, which is how the full set is
    // obtained for counter C below.
    std::set<std::string> others;
    for (const auto& [name, path] : Paths()) {
        if (counters.count(name[0]) == 0) others.insert(name);
    }
    return others;
}

// The first set is taken by value, so the caller's set keeps its names. A name in b that a does
// not hold is passed over without an error.
std::set<std::string> Minus(std::set<std::string> a, const std::set<std::string>& b) {
    for (const std::string& name : b) a.erase(name);
    return a;
}

TEST_F(CounterVariantsTest, ValidElementsByQuantityControlAndCounter1Selection) {
    // A default-constructed Variant stands for a concentration that has no type set.
    const Variant none;
    const Variant type8(uint8_t{8});
    const Variant type2(uint8_t{2});
    // Each set is one complete variant of counter D: cutoff value, hysteresis, preset, set value,
    // set command and measured value. Together the two sets hold all twelve D names, so a row that
    // expects one of them also expects the other six to be off.
    const std::set<std::string> dVolume{"D.cv", "D.ch", "D.cp", "D.sv", "D.kv", "D.tv"};
    const std::set<std::string> dMass{"D.mv", "D.mh", "D.mp", "D.sm", "D.km", "D.tm"};
    const std::set<std::string> aVolume{"A.cv", "A.ch", "A.cp", "A.sv", "A.kv", "A.tv"};
    const std::set<std::string> aMass{"A.mv", "A.mh", "A.mp", "A.sm", "A.km", "A.tm"};
    // Selection 2 hides these when the procedure of counter D or A runs, and selection 1 hides the
    // measured values of C instead. Selection 3 hides neither group.
    const std::set<std::string> measuredBA{"B.tv", "B.tm", "A.tv", "A.tm"};
    const std::set<std::string> measuredC{"C.tv", "C.tm"};
    // Counter C's procedure touches C's cutoff and the set elements of B and C.
    const std::set<std::string> cTouched{"C.cv", "C.ch", "C.cp", "C.mv", "C.mh", "C.mp",
                                         "B.sv", "B.sm", "B.kv", "B.km", "B.tv", "B.tm",
                                         "C.sv", "C.sm", "C.kv", "C.km", "C.tv", "C.tm"};
    // Leaves the 24 names of A and D. B is missing because selection 1 makes C's procedure switch
    // B's set elements, so they cannot be expected to stay untouched.
    const std::set<std::string> outsideC = Minus(OthersThan({}), cTouched);

    // Each row is counter, control, quantity, the two concentration types, selection, the valid
    // names and the untouched names. Quantity 21 gives the volume variant and 22 the mass variant;
    // 20 and 24 give none, even where both concentrations are of type 8.
    const std::vector<Case> cases{
        // Counter D: the quantity picks the variant; the selection hides other measured values.
        {&kD, 1, 21, none, none, 3, dVolume, OthersThan({'D'})},
        {&kD, 2, 22, none, none, 3, dMass, OthersThan({'D'})},
        {&kD, 1, 27, type8, none, 3, dVolume, OthersThan({'D'})},
        {&kD, 1, 27, type2, type8, 3, dMass, OthersThan({'D'})},
        {&kD, 1, 28, type2, type8, 3, dVolume, OthersThan({'D'})},
        {&kD, 1, 28, type8, none, 3, dMass, OthersThan({'D'})},
        {&kD, 1, 20, type8, type8, 3, {}, OthersThan({'D'})},
        {&kD, 1, 21, none, none, 1, dVolume, Minus(OthersThan({'D'}), measuredC)},
        {&kD, 1, 21, none, none, 2, dVolume, Minus(OthersThan({'D'}), measuredBA)},
        // Control 0: nothing of the counter valid, the selection step still runs.
        {&kD, 0, 21, none, none, 2, {}, Minus(OthersThan({'D'}), measuredBA)},
        // Counter A.
        {&kA, 3, 22, none, none, 3, aMass, OthersThan({'A'})},
        {&kA, 1, 21, none, none, 1, aVolume, Minus(OthersThan({'A'}), measuredC)},
        // Selection 2 hides A's own measured value again.
        {&kA, 1, 22, none, none, 2, Minus(aMass, {"A.tm"}),
         Minus(OthersThan({'A'}), {"B.tv", "B.tm"})},
        // Counter C: selection 1 gives it counter B's set elements and hides C's measured values.
        {&kC, 1, 21, none, none, 1, {"C.cv", "C.ch", "C.cp", "B.sv", "B.kv", "B.tv"}, outsideC},
        {&kC,
         1,
         22,
         none,
         none,
         2,
         {"C.mv", "C.mh", "C.mp", "C.sm", "C.km", "C.tm"},
         Minus(outsideC, {"A.tv", "A.tm"})},
        {&kC,
         1,
         27,
         type8,
         none,
         2,
         {"C.cv", "C.ch", "C.cp", "C.sv", "C.kv", "C.tv"},
         Minus(outsideC, {"A.tv", "A.tm"})},
        {&kC, 1, 21, none, none, 3, {"C.cv", "C.ch", "C.cp"}, outsideC},
        // Control 0 or no flow quantity: counter C stops before the selection step.
        {&kC, 0, 21, none, none, 2, {}, outsideC},
        {&kC, 1, 24, none, none, 2, {}, outsideC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c));
        // Rows must not build on each other: an element hidden by one row would otherwise start
        // invalid in the next, where Untouched expects it to be valid.
        M().Reset();
        Run(c);
        for (const auto& [name, path] : Paths()) {
            const bool expected = c.Valid.count(name) > 0 || c.Untouched.count(name) > 0;
            EXPECT_EQ(M().Valid(path), expected) << name;
            if (c.Untouched.count(name) > 0) {
                // Validity alone would miss an element that was switched off and on again. Such an
                // element ends valid as expected, but its notice count is no longer 0.
                EXPECT_EQ(M().Count(path), 0) << name;
            }
        }
    }
}

// Pins the order of notices when nothing has changed: the procedure first switches the counter's
// elements off and then the chosen variant on, even if that variant was valid already.
TEST_F(CounterVariantsTest, RepeatedCallAnnouncesTheValidElementsTwiceAndNothingElse) {
    // The two expectation sets stay empty because Run reads only the inputs; the loop below works
    // out what to expect by itself.
    const Case c{&kD, 1, 22, Variant(), Variant(), 3, {}, {}};
    Run(c);
    // Drops the notices of the first run, which only brings the model into the state that the
    // second run repeats.
    M().ClearNotices();
    Run(c);
    for (const auto& [name, path] : Paths()) {
        const bool valid = M().Valid(path);
        // With quantity 22 the six mass elements of D go off and on, which reads "01". D's volume
        // elements are off already and stay silent, and valid elements of the other counters are
        // not announced at all.
        EXPECT_EQ(M().Validities(path), valid && name[0] == 'D' ? "01" : "") << name;
    }
}

// The counterpart to the "01" of the previous test: here the first run leaves the measured value
// hidden, so the second run starts from off and the sequence is reversed.
TEST_F(CounterVariantsTest, CounterAUnderSelection2ShowsItsMeasuredValueOnAndOff) {
    const Case c{&kA, 1, 21, Variant(), Variant(), 2, {}, {}};
    Run(c);
    M().ClearNotices();
    Run(c);
    // Off at the start is no change; on in the variant step, off in the selection step.
    EXPECT_EQ(M().Validities(Paths().at("A.tv")), "10");
    // The last notice and the state held must agree, so the element ends hidden just as it was
    // before the second run.
    EXPECT_FALSE(M().Valid(Paths().at("A.tv")));
}

}  // namespace
}  // namespace rules_test
