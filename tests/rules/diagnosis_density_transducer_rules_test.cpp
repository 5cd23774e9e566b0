// Diagnosis-unit, density, system-control, transducer, density-calibration and
// communication-select rules on the real model (the density-calibration elements are created
// as the calibration method creates them).
#include "rules/diagnosis_density_transducer_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "datamodel/element_creation.h"
#include "dtm/dtm_state.h"
#include "dtm/i_navigation.h"
#include "real_model.h"
#include "rules/rule_primitives.h"

namespace rules_test {
namespace {

using platform::Variant;

// Wraps a number as an unsigned byte. The cast would wrap around outside 0 to 255, so the tables
// keep their values in that range and use -1 only as a marker that is not passed in here.
Variant Byte(int value) {
    return Variant(static_cast<uint8_t>(value));
}

// Some elements are named through ValueMember and others by a written-out path whose part before
// the slash differs from the member name. The tests rely on the exact spelling, since elements are
// looked up by these strings.
const std::string kDensityMode = ValueMember("p53325_32_uc_density_mode");
const std::string kFixedDensity = "s53266_32_f_fixed_density_s520/p53337_32_f_fixed_density";
const std::string kReferredTemperature =
    "s53270_32_f_refered_temperature_s520/p53339_32_f_refered_temperature";
const std::string kSlope = ValueMember("p53347_32_f_ref_density_slope");
const std::string kDensityAvailable = ValueMember("p53637_32_density_available");
const std::string kSystemControl = ValueMember("p53487_32_uc_system_control_mode");
const std::string kDensityMax = "s53376_32_f_sys_cntr_dens_max_s520/p53495_32_f_sys_cntr_dens_max";
const std::string kDensityMin = "s53382_32_f_sys_cntr_dens_min_s520/p53501_32_f_sys_cntr_dens_min";
const std::string kTempMax = "s53378_32_f_sys_cntr_temp_max_s520/p53497_32_f_sys_cntr_temp_max";
const std::string kTempMin = "s53384_32_f_sys_cntr_temp_min_s520/p53503_32_f_sys_cntr_temp_min";
const std::string kType = ValueMember("p53636_32_uc_transducer_type");
const std::string kSize = ValueMember("p53843_32_uc_transducer_size_union");
const std::string kMaterial = ValueMember("p53844_32_uc_transducer_material_union");
// A plain name without a slash. It holds the type seen last, against which the transducer rule
// tells a real change from a repeated one.
const std::string kOldType = "Old_p53636_32_transducer_type";
const std::string kCalStart = ValueMember("p53246_32_dens_cal_start");
const std::string kCalSecond = ValueMember("p53237_32_dens_cal_2");
const std::string kCalState = ValueMember("p53317_32_uc_density_calib_state");
const std::string kEntry1Type = "s53224_32_density_for_calibration/p53250_32_uc_density_ed1_type";
const std::string kEntry1Value = "s53224_32_density_for_calibration/p53229_32_f_density_ed1_value";
const std::string kEntry2Type = "s53251_32_density2_for_calibration/p53273_32_uc_density_ed2_type";
const std::string kEntry2Value = "s53251_32_density2_for_calibration/p53238_32_f_density_ed2_value";
// The order counts: the communication-select test refers to these tags by position, 0 to 3.
const std::vector<std::string> kTags{
    ValueMember("p14004_32_hart_tag"), ValueMember("p15414_32_ui8_tagdescrx0x"),
    ValueMember("p19470_28_ff_tag"), ValueMember("p24736_32_rs485_userapplicationname")};

// Takes the place of the real navigation in the DTM state and counts the requests to rebuild the
// tree. The count is not cleared within a test, so expectations on it are running totals.
class CountingNavigation final : public dtm::INavigation {
  public:
    std::string ClassName() const override { return "CountingNavigation"; }
    void UpdateCurTreeStructure() override { ++Calls; }
    int Calls = 0;
};

// The model is reached through M() from static helpers as well and does not belong to this object.
// Whatever a test swaps, creates or switches on it therefore has to be put back in TearDown.
class DiagnosisDensityTransducerRulesTest : public RealModelTest {
  protected:
    void SetUp() override {
        RealModelTest::SetUp();
        m_State = dtm::DTMStateOf(M().Ctx());
        ASSERT_NE(m_State, nullptr);
        // The old navigation must be saved before the next line overwrites it, or TearDown would
        // have nothing to restore.
        m_SavedNavigation = m_State->Navigation;
        m_State->Navigation = Navigation;
        // Tracking on and device update off is the state of a user edit, which the rules treat
        // differently from a load or a device read. Tests that need another state set it
        // themselves.
        M().Params().SetTrackChanges(true);
        M().Params().SetDeviceUpdate(false);
    }
    void TearDown() override {
        // Takes the counting object out of the state again, so that later tests do not report to
        // the navigation of a finished one.
        m_State->Navigation = m_SavedNavigation;
        M().Params().SetTrackChanges(true);
        M().Params().SetDeviceUpdate(false);
        // Goes by the list of what was really created, so nothing is removed in tests that did not
        // call CreateCalibrationElements.
        for (const std::string& path : m_Created) M().Params().Remove(path);
        // Runs after every test, although only the transducer-type test gives these two elements
        // lists of its own.
        for (const std::string& path : {kSize, kMaterial})
            M().Element(path)->SetValueLists(M().Ctx(), "");
    }

    // Stores the value first and announces it second, because the rule started by DataChanged
    // reads the value that is held at that moment.
    static void Change(const std::string& path, const Variant& value) {
        M().Set(path, value);
        M().Params().DataChanged(M().Element(path), "");
    }
    static void SetAllValid(const std::vector<std::string>& paths, bool valid) {
        for (const std::string& p : paths) M().SetValid(p, valid);
    }
    // Returns a set, so the comparison does not depend on the order of the paths, and a failure
    // prints the elements that are valid.
    static std::set<std::string> ValidAmong(const std::vector<std::string>& paths) {
        std::set<std::string> valid;
        for (const std::string& p : paths) {
            if (M().Valid(p)) valid.insert(p);
        }
        return valid;
    }
    // The density calibration method's elements, for this test.
    void CreateCalibrationElements() {
        // The start, state and type members are created as bytes holding 0. This has to happen
        // before a test sets or reads them, as they are not part of the model otherwise.
        for (const std::string& path :
             {kCalStart, kCalSecond, kCalState, kEntry1Type, kEntry2Type}) {
            datamodel::CreateDataElement(M().Params(), path, Byte(0), datamodel::dvtUInt8, -1);
            // Recorded only after the creation succeeded, so TearDown does not try to remove an
            // element that was not made.
            m_Created.push_back(path);
        }
        for (const std::string& path : {kEntry1Value, kEntry2Value}) {
            datamodel::CreateDataElement(M().Params(), path, Variant(0.0f), datamodel::dvtFloat,
                                         -1);
            m_Created.push_back(path);
        }
    }

    // Created anew with each fixture object, and googletest makes one per test, so Calls starts at
    // 0 in every test.
    const std::shared_ptr<CountingNavigation> Navigation = std::make_shared<CountingNavigation>();

  private:
    std::shared_ptr<dtm::DTMState> m_State;
    platform::ObjectPtr m_SavedNavigation;
    std::vector<std::string> m_Created;
};

// Runs every diagnosis value against each of the three diagnoses. Each diagnosis has its own list
// of pairs, in which a unit member holds the code and a value member is shown in that unit.
TEST_F(DiagnosisDensityTransducerRulesTest, DiagnosisValueSetsTheUnitOfItsTenRecords) {
    struct Case {
        int Value;
        int Unit;  // -1: none
    };
    // Several values may share a unit, such as 10 and 11 with 37. The values 12 and 0 have no unit
    // and must leave all the pairs alone.
    const std::vector<Case> cases{{9, 38},  {10, 37},   {11, 37}, {14, 57}, {31, 57},
                                  {32, 57}, {255, 246}, {12, -1}, {0, -1}};
    // Indexed with n - 1 below, so the order must match the diagnosis number given to
    // DiagnosisUnitPairs.
    const std::vector<std::string> triggers{ValueMember("p4360_32_diagnosis_1"),
                                            ValueMember("p4361_32_diagnosis_2"),
                                            ValueMember("p4362_32_diagnosis_3")};
    for (int n = 1; n <= 3; ++n) {
        const auto pairs = rules::DiagnosisUnitPairs(n);
        for (const Case& c : cases) {
            SCOPED_TRACE("diagnosis " + std::to_string(n) + " = " + std::to_string(c.Value));
            M().Reset();
            // Position 0 already carries the unit code and its value member the unit (246
            // cannot be carried: its value member shows no unit).
            const bool carried = c.Unit >= 0 && c.Unit != 246;
            for (size_t i = 0; i < pairs.size(); ++i) {
                // The filler 7 is not the unit of any case, so a pair that the rule skipped is
                // noticed. For value 9, pair 0 starts with 38 and the others with 7; for 255
                // nothing is carried and pair 0 starts with 7 too.
                const uint8_t held = i == 0 && carried ? static_cast<uint8_t>(c.Unit) : 7;
                M().Set(pairs[i].UnitPath, Variant(held));
                M().Element(pairs[i].ValuePath)->nUnit = held;
                M().Element(pairs[i].ValuePath)->nInitUnit = held;
            }
            Change(triggers[n - 1], Byte(c.Value));
            for (size_t i = 0; i < pairs.size(); ++i) {
                SCOPED_TRACE(pairs[i].ValuePath);
                const auto value = M().Element(pairs[i].ValuePath);
                // Without a unit the rule must neither write nor announce, so the 7 laid above is
                // still there and both counts are 0. The checks below apply only to cases with a
                // unit.
                if (c.Unit < 0) {
                    EXPECT_EQ(platform::CInt(M().Element(pairs[i].UnitPath)->TransientValue), 7);
                    EXPECT_EQ(M().Count(pairs[i].UnitPath), 0);
                    EXPECT_EQ(M().Count(pairs[i].ValuePath), 0);
                    continue;
                }
                EXPECT_EQ(platform::CInt(M().Element(pairs[i].UnitPath)->TransientValue), c.Unit);
                // Every unit member is announced, also one that held the code already.
                EXPECT_GE(M().Count(pairs[i].UnitPath), 1);
                // Code 246 shows as unit 0 in the value member while nInitUnit still keeps 246.
                // For the other codes both fields hold the same number.
                EXPECT_EQ(value->nUnit, c.Unit == 246 ? 0 : c.Unit);
                EXPECT_EQ(value->nInitUnit, c.Unit);
                // A value member is announced only if its unit changes. For value 9, pair 0
                // already had 38 and stays silent, while every other pair goes from 7 to 38 and
                // gives one notice.
                EXPECT_EQ(M().Count(pairs[i].ValuePath), i == 0 && carried ? 0 : 1);
            }
        }
    }
}

// After code 246 the value member holds unit 0, so it does not match the code when the rule runs
// again. It is therefore announced each time, unlike a unit that is already carried.
TEST_F(DiagnosisDensityTransducerRulesTest, NoUnitAnnouncesThePairedMembersOnEveryRun) {
    const auto pairs = rules::DiagnosisUnitPairs(2);
    const std::string trigger = ValueMember("p4361_32_diagnosis_2");
    Change(trigger, Byte(255));
    // Only the second, identical change is counted; the first one just brings the members into the
    // state left by value 255.
    M().ClearNotices();
    Change(trigger, Byte(255));
    for (const auto& pair : pairs) EXPECT_EQ(M().Count(pair.ValuePath), 1) << pair.ValuePath;
}

TEST_F(DiagnosisDensityTransducerRulesTest, DensityAndSystemControlModes) {
    struct Case {
        std::string Trigger;
        int Value;
        std::vector<std::string> Elements;
        std::set<std::string> Valid;  // with all elements valid before
    };
    const std::vector<std::string> density{kFixedDensity, kReferredTemperature, kSlope};
    const std::vector<std::string> control{kDensityMax, kDensityMin, kTempMax, kTempMin};
    // The two triggers treat 0 differently: density mode 0 hides all three elements, whereas
    // system control 0 still shows the density limits. Mode 3 and control 2 each show their whole
    // group.
    const std::vector<Case> cases{
        {kDensityMode, 0, density, {}},
        {kDensityMode, 1, density, {kFixedDensity}},
        {kDensityMode, 2, density, {kReferredTemperature, kSlope}},
        {kDensityMode, 3, density, {kFixedDensity, kReferredTemperature, kSlope}},
        {kSystemControl, 0, control, {kDensityMax, kDensityMin}},
        {kSystemControl, 1, control, {kTempMax, kTempMin}},
        {kSystemControl, 2, control, {kDensityMax, kDensityMin, kTempMax, kTempMin}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Trigger + " = " + std::to_string(c.Value));
        M().Reset();
        // Starting with everything valid makes the rule prove that it hides elements. It also
        // keeps the outcome of the previous row from counting.
        SetAllValid(c.Elements, true);
        Change(c.Trigger, Byte(c.Value));
        EXPECT_EQ(ValidAmong(c.Elements), c.Valid);
    }
}

// One sequence on a single model: each step starts from the validities and the navigation count
// that the step before left behind.
TEST_F(DiagnosisDensityTransducerRulesTest, DensityAvailable) {
    const std::vector<std::string> elements{kDensityMode, kFixedDensity, kReferredTemperature,
                                            kSlope};
    // None: only the fixed density applies.
    SetAllValid(elements, true);
    // Set to the opposite of the expected result, like the three others that start valid, so the
    // rule has to change all four elements.
    M().SetValid(kFixedDensity, false);
    Change(kDensityAvailable, Byte(0));
    EXPECT_EQ(ValidAmong(elements), std::set<std::string>{kFixedDensity});
    EXPECT_EQ(Navigation->Calls, 1);

    // Available while the mode is valid already: the mode is announced once and its rule runs.
    M().SetValid(kDensityMode, true);
    // Mode 2 is laid without a notice. The fixed density can only disappear if the availability
    // rule announces the mode and the mode's own rule then runs.
    M().Set(kDensityMode, Byte(2));
    M().ClearNotices();
    Change(kDensityAvailable, Byte(1));
    EXPECT_EQ(M().Count(kDensityMode), 1);
    EXPECT_EQ(ValidAmong(elements),
              (std::set<std::string>{kDensityMode, kReferredTemperature, kSlope}));
    EXPECT_EQ(Navigation->Calls, 2);

    // Hidden before: shown (one notice) and announced once more.
    M().SetValid(kDensityMode, false);
    M().ClearNotices();
    Change(kDensityAvailable, Byte(1));
    // Both notices find the mode valid: the first comes from switching it on, the second is the
    // announcement that starts its rule.
    EXPECT_EQ(M().Validities(kDensityMode), "11");

    // Untracked changes leave the tree alone; other values change only the tree.
    M().Params().SetTrackChanges(false);
    Change(kDensityAvailable, Byte(0));
    // Still 3, the total reached by the three tracked changes above; the untracked change adds
    // nothing.
    EXPECT_EQ(Navigation->Calls, 3);
    M().Params().SetTrackChanges(true);
    // Another value claims no row: the mode (2) decides its rows, the mode itself is used as in
    // a new data set.
    Change(kDensityAvailable, Byte(5));
    EXPECT_EQ(ValidAmong(elements),
              (std::set<std::string>{kDensityMode, kReferredTemperature, kSlope}));
    // An availability value that no row is tied to still asks for a rebuild of the tree, as long
    // as changes are tracked.
    EXPECT_EQ(Navigation->Calls, 4);
}

// Checks three results of a type change: which list the size and material use, whether their
// values are reset, and what is remembered as the old type.
TEST_F(DiagnosisDensityTransducerRulesTest, TransducerTypeSelectsListsAndResetsOnARealChange) {
    // Five lists numbered 1, 2, 3, 5 and 8, each with the single entry 0. The list index expected
    // below is the type itself, and a size reset to 0 is an entry of every list.
    const std::string lists = "1:{0:a}2:{0:b}3:{0:c}5:{0:d}8:{0:e}";
    M().Element(kSize)->SetValueLists(M().Ctx(), lists);
    M().Element(kMaterial)->SetValueLists(M().Ctx(), lists);
    struct Case {
        const char* Name;
        bool Track, DeviceUpdate;
        int OldType, NewType;
        bool Reset;
        int Material;  // after the rule; 9 is the value before
    };
    // A reset needs a tracked change, no device update and a type other than the old one. Material
    // then becomes 2 for type 5, 1 for type 1 and 0 for type 3. Type 8 has no material of its own,
    // so 9 stays while the size still goes to 0.
    const std::vector<Case> cases{
        {"user edit", true, false, 1, 5, true, 2},
        {"user edit, the type it holds", true, false, 5, 5, false, 9},
        {"user edit, type 1", true, false, 5, 1, true, 1},
        {"user edit, type 3", true, false, 5, 3, true, 0},
        {"user edit, unknown type", true, false, 1, 8, true, 9},
        {"from the device", false, true, 1, 5, false, 9},
        // The pass of a load resets no value: a size outside the type's list stays, marked.
        {"loaded, new type", false, false, 1, 5, false, 9},
        {"loaded, type seen", false, false, 5, 5, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        M().Reset();
        M().Params().SetTrackChanges(c.Track);
        M().Params().SetDeviceUpdate(c.DeviceUpdate);
        // Old type, size and material are laid silently, so the change of the type below is the
        // only trigger of the row.
        M().Set(kOldType, Byte(c.OldType));
        M().Set(kSize, Byte(4));
        M().Set(kMaterial, Byte(9));
        Change(kType, Byte(c.NewType));
        // The lists follow the type in every row, including those without a reset.
        EXPECT_EQ(M().Element(kSize)->CurValueListIndex(), c.NewType);
        EXPECT_EQ(M().Element(kMaterial)->CurValueListIndex(), c.NewType);
        EXPECT_EQ(platform::CInt(M().Element(kSize)->TransientValue), c.Reset ? 0 : 4);
        EXPECT_EQ(platform::CInt(M().Element(kMaterial)->TransientValue), c.Material);
        EXPECT_EQ(M().Count(kSize), c.Reset ? 1 : 0);
        // On a reset the material is announced once even if its value stays, as with type 8, where
        // 9 is kept.
        EXPECT_EQ(M().Count(kMaterial), c.Reset ? 1 : 0);
        // Size 4 is in none of the lists: kept, it is marked.
        EXPECT_EQ((M().Element(kSize)->StatusFlags() & datamodel::sfInputErrorMask) != 0, !c.Reset);
        // The old type catches up in every row, also for loads and device reads, so the next edit
        // is compared with the type held now. It does so without a notice, as the next check
        // shows.
        EXPECT_EQ(platform::CInt(M().Element(kOldType)->TransientValue), c.NewType);
        EXPECT_EQ(M().Count(kOldType), 0);
    }
}

TEST_F(DiagnosisDensityTransducerRulesTest, DensityCalibrationEntries) {
    // Must come first, because the rows below set values and validities on elements that exist
    // only after this call.
    CreateCalibrationElements();
    // Validity of entry 1 type, entry 1 value, entry 2 type, entry 2 value as "1"/"0".
    const std::vector<std::string> entries{kEntry1Type, kEntry1Value, kEntry2Type, kEntry2Value};
    // Before and After each need four characters, in the order of entries. The After text "1011",
    // for example, means that only the value of entry 1 is hidden.
    struct Case {
        const char* Name;
        std::string Trigger;
        int Start, Second, State, Type1, Type2;
        const char* Before;
        const char* After;
    };
    // Entry type 3 means by value and shows the value field; types 1 and 2 mean by table and hide
    // it. In a double calibration the state decides whether the first point is done: with start 2
    // and second 2, state 0 leaves all four fields visible, while state 2 leaves only entry 2.
    const std::vector<Case> cases{
        // Calibration start: entry 1 for a single calibration and the first point of a double.
        {"start 1, by value", kCalStart, 1, 0, 0, 3, 0, "0000", "1100"},
        {"start 1, by table", kCalStart, 1, 0, 0, 2, 0, "1111", "1011"},
        {"start 2, second 1", kCalStart, 2, 1, 5, 3, 0, "0000", "1100"},
        {"start 2, second 2, state 0", kCalStart, 2, 2, 0, 3, 0, "0000", "1100"},
        {"start 2, second 2, state 1", kCalStart, 2, 2, 1, 3, 0, "0000", "0000"},
        {"start 3", kCalStart, 3, 1, 0, 3, 0, "0000", "0000"},
        // Entry 1 type.
        {"type 1 by value", kEntry1Type, 1, 0, 0, 3, 0, "0000", "0100"},
        {"type 1 by value, second point", kEntry1Type, 2, 2, 1, 3, 0, "1111", "1011"},
        {"type 1 by table", kEntry1Type, 1, 0, 0, 2, 0, "1111", "1011"},
        // Second calibration.
        {"second 1", kCalSecond, 1, 1, 0, 3, 3, "0011", "1100"},
        {"second 1, type 1 by table", kCalSecond, 1, 1, 0, 2, 3, "0000", "1000"},
        {"second 2", kCalSecond, 1, 2, 0, 3, 3, "0000", "0011"},
        // Showing entry 2's type runs its rule, which hides the value of a type by table.
        {"second 2, type 2 by table", kCalSecond, 1, 2, 0, 3, 2, "0001", "0010"},
        {"second 2, first point done", kCalSecond, 2, 2, 2, 3, 3, "1111", "0011"},
        {"second 2, first point open", kCalSecond, 2, 2, 0, 3, 3, "1111", "1111"},
        {"second 4", kCalSecond, 2, 4, 2, 3, 3, "0000", "0000"},
        // Entry 2 type.
        {"type 2 by value", kEntry2Type, 1, 2, 0, 0, 3, "0000", "0001"},
        {"type 2 by value, single calibration", kEntry2Type, 1, 1, 0, 0, 3, "0000", "0000"},
        {"type 2 by table", kEntry2Type, 1, 2, 0, 0, 1, "1111", "1110"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears what is remembered of the rules run for earlier rows. A rule can run again when
        // something it has read changes, so a rule of one row could otherwise interfere with the
        // next.
        M().ForgetRuleRuns();
        M().Set(kCalStart, Byte(c.Start));
        M().Set(kCalSecond, Byte(c.Second));
        M().Set(kCalState, Byte(c.State));
        M().Set(kEntry1Type, Byte(c.Type1));
        M().Set(kEntry2Type, Byte(c.Type2));
        // Validities are laid after the values, and only the trigger is announced below, so the
        // change from Before to After comes from that one notice and the rules it sets off.
        for (size_t i = 0; i < entries.size(); ++i) M().SetValid(entries[i], c.Before[i] == '1');
        // Calls DataChanged directly instead of Change, since the trigger's value has been laid
        // with the other inputs already.
        M().Params().DataChanged(M().Element(c.Trigger), "");
        std::string after;
        // Joining the four flags into one text lets a failure show the whole pattern at once.
        for (const std::string& e : entries) after += M().Valid(e) ? '1' : '0';
        EXPECT_EQ(after, c.After);
    }
}

TEST_F(DiagnosisDensityTransducerRulesTest, CommunicationSelectShowsOneTag) {
    // Pairs of a selection and a position in kTags; -1 means that no tag is shown. Selections 1
    // and 2 share tag 0, and 3 and 4 share tag 1.
    const std::vector<std::pair<int, int>> cases{{1, 0}, {2, 0}, {3, 1},  {4, 1},
                                                 {5, 2}, {6, 3}, {7, -1}, {0, -1}};
    for (const auto& [select, tag] : cases) {
        SCOPED_TRACE(select);
        M().Reset();
        // With all tags valid before, selections 7 and 0 have to hide all four, and every other
        // selection has to hide three.
        SetAllValid(kTags, true);
        Change(ValueMember("p43333_32_communication_select"), Byte(select));
        std::set<std::string> expected;
        // The check keeps -1 from being used as an index; the expected set then stays empty.
        if (tag >= 0) expected.insert(kTags[tag]);
        EXPECT_EQ(ValidAmong(kTags), expected);
        // A tag valid before and chosen again goes off and on: two notices.
        if (tag >= 0) {
            // The rule hides all the tags first and then shows the chosen one, so even a tag that
            // ends as it began sends an off and an on notice.
            EXPECT_EQ(M().Validities(kTags[tag]), "01");
        }
    }
}

}  // namespace
}  // namespace rules_test
