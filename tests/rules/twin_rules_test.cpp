// Twin rules on the real model: every twin group is registered and kept equal, copies keep
// their type, each element is written and announced at most once per change, and nothing
// ping-pongs, NaN included.
#include "rules/twin_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "real_model.h"
#include "rules/rule_primitives.h"
#include "twin_families.h"

namespace rules_test {
namespace {

using platform::Variant;

const std::string kRangeA1 = "s4430_32_range_a_conc_1/p4423_32_0xxwert_conc_a";
const std::string kRangeA2 = "s4431_32_range_a_conc_2/p4423_32_0xxwert_conc_a";
const std::string kRangeBDiag1 = "s4482_32_range_b_diag_1/p42954_32_100xxwert_diagnose_b";
const std::string kRangeBDiag2 = "s4483_32_range_b_diag_2/p42954_32_100xxwert_diagnose_b";
const std::string kRangeBDiag3 = "s4484_32_range_b_diag_3/p42954_32_100xxwert_diagnose_b";

class TwinRulesTest : public RealModelTest {
  protected:
    void TearDown() override {
        M().Params().SetTrackChanges(true);
        M().Params().SetDeviceUpdate(false);
    }
    static void Change(const std::string& path, const Variant& value) {
        M().Set(path, value);
        M().Params().DataChanged(M().Element(path), "");
    }
    static const Variant& Value(const std::string& path) {
        return M().Element(path)->TransientValue;
    }
};

TEST(TwinValuesEqualTest, NumbersByValueTextsAsTextsEmptyAsZero) {
    struct Case {
        Variant A, B;
        bool Equal;
    };
    const std::vector<Case> cases{
        {Variant(uint8_t{5}), Variant(5.0), true},
        {Variant(1.5f), Variant(1.5), true},
        {Variant(1.1f), Variant(1.1), false},  // a Single is not the Double it came from
        {Variant(5), Variant("5"), false},
        {Variant("a"), Variant("A"), false},
        {Variant("a"), Variant("a"), true},
        {Variant(), Variant(0), true},
        {Variant(), Variant(""), true},
        {Variant(), Variant(), true},
        {Variant(), Variant(1), false},
        {Variant(std::nan("")), Variant(std::nanf("")), true},
        {Variant(std::nan("")), Variant(0.0), false},
        {Variant::Null(), Variant::Null(), true},
        {Variant::Null(), Variant(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::TypeName(c.A) + " " + platform::TypeName(c.B));
        EXPECT_EQ(rules::TwinValuesEqual(c.A, c.B), c.Equal);
        EXPECT_EQ(rules::TwinValuesEqual(c.B, c.A), c.Equal);
    }
}

// Every member of every family listed, as the trigger: its twins are the same member in the
// family's other records, lower record first, and a change reaches each of them once.
TEST_F(TwinRulesTest, EveryListedTwinGroupIsKeptEqual) {
    float value = 1000.5f;
    size_t triggers = 0;
    for (const TwinFamily& family : TwinFamilyTable()) {
        for (const std::string& member : family.Members) {
            for (const std::string& record : family.Records) {
                const std::string path = record + member;
                SCOPED_TRACE(path);
                ++triggers;
                std::vector<std::string> twins;
                for (const std::string& other : family.Records) {
                    if (other != record) twins.push_back(other + member);
                }
                EXPECT_EQ(rules::TwinsOf(path), twins);
                M().ClearNotices();
                value += 1.0f;
                Change(path, Variant(value));
                for (const std::string& twin : twins) {
                    EXPECT_EQ(Value(twin).VarType(), platform::vbSingle) << twin;
                    EXPECT_EQ(platform::CSng(Value(twin)), value) << twin;
                    EXPECT_EQ(M().Count(twin), 1) << twin;
                }
            }
        }
    }
    EXPECT_EQ(triggers, 100u);
}

// The twin members, the HART and non-HART copies of a current range and the counters' set
// values and their commands all decide "differs" alike: a value the copy holds already, in
// another form, is neither written nor announced.
TEST_F(TwinRulesTest, EveryCopyComparesAsTwinsDo) {
    const std::vector<std::pair<std::string, std::string>> copies{
        {kRangeA1, kRangeA2},
        {"s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom",
         "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom"},
        {"s42814_32_setzwert_zaehler_a_vol_x_einh/p42812_32_setzwert_zaehler_a_volumen",
         "p6146_28_Set_Zaehler_A_volume/p6146_28_Set_Zaehler_A_volume"},
    };
    struct Case {
        const char* Why;
        Variant Held;  // by the copy
        Variant New;   // of the changed element
        bool Copied;
    };
    const std::vector<Case> cases{
        {"Empty against 0", Variant(), Variant(0.0), false},
        {"0 against Empty", Variant(0.0f), Variant(), false},
        {"Empty against the empty text", Variant(), Variant(""), false},
        {"a Byte against the same Double", Variant(uint8_t{5}), Variant(5.0), false},
        {"NaN against NaN", Variant(std::nanf("")), Variant(std::nan("")), false},
        {"a number against its text", Variant(20.0), Variant("20"), true},
        {"another number", Variant(1.0), Variant(2.0), true},
    };
    for (const auto& [changed, copy] : copies) {
        for (const Case& c : cases) {
            SCOPED_TRACE(changed + ": " + c.Why);
            M().Set(copy, c.Held);
            M().ClearNotices();
            Change(changed, c.New);
            EXPECT_EQ(M().Count(copy), c.Copied ? 1 : 0);
            EXPECT_TRUE(platform::StrictEquals(Value(copy), c.Copied ? c.New : c.Held) ||
                        std::isnan(platform::CDbl(Value(copy))));
        }
    }
}

TEST_F(TwinRulesTest, ConcentrationTwinCopiedOnceAndNotBack) {
    M().Set(kRangeA2, Variant(0.0f));
    Change(kRangeA1, Variant(5.0f));
    EXPECT_EQ(platform::CSng(Value(kRangeA2)), 5.0f);
    EXPECT_EQ(M().Count(kRangeA2), 1);
    EXPECT_EQ(M().Count(kRangeA1), 1);  // only the change itself

    // The twin already holds the value: nothing is written or announced.
    M().ClearNotices();
    Change(kRangeA1, Variant(5.0));
    EXPECT_EQ(Value(kRangeA2).VarType(), platform::vbSingle);
    EXPECT_EQ(M().Count(kRangeA2), 0);
}

TEST_F(TwinRulesTest, DiagnosisTwinsCopiedLowerRecordFirstEachOnce) {
    // Both twins differ: diagnosis 1 goes first, diagnosis 3 is brought along by its notice.
    M().Set(kRangeBDiag1, Variant(1.0f));
    M().Set(kRangeBDiag3, Variant(3.0f));
    Change(kRangeBDiag2, Variant(7.0f));
    EXPECT_EQ(platform::CSng(Value(kRangeBDiag1)), 7.0f);
    EXPECT_EQ(platform::CSng(Value(kRangeBDiag3)), 7.0f);
    EXPECT_EQ(M().Order({kRangeBDiag1, kRangeBDiag2, kRangeBDiag3}),
              (std::vector<std::string>{kRangeBDiag2, kRangeBDiag1, kRangeBDiag3}));

    // Diagnosis 1 already holds the new value: only diagnosis 3 is written.
    M().ClearNotices();
    M().Set(kRangeBDiag1, Variant(9.0f));
    M().Set(kRangeBDiag3, Variant(3.0f));
    Change(kRangeBDiag2, Variant(9.0f));
    EXPECT_EQ(M().Count(kRangeBDiag1), 0);
    EXPECT_EQ(M().Count(kRangeBDiag3), 1);
    EXPECT_EQ(platform::CSng(Value(kRangeBDiag3)), 9.0f);
}

TEST_F(TwinRulesTest, NaNIsCopiedOnceWithoutPingPong) {
    M().Set(kRangeBDiag2, Variant(0.0f));
    M().Set(kRangeBDiag3, Variant(0.0f));
    EXPECT_NO_THROW(Change(kRangeBDiag1, Variant(std::nanf(""))));
    EXPECT_TRUE(std::isnan(platform::CSng(Value(kRangeBDiag2))));
    EXPECT_TRUE(std::isnan(platform::CSng(Value(kRangeBDiag3))));
    EXPECT_EQ(M().Count(kRangeBDiag1), 1);
    EXPECT_EQ(M().Count(kRangeBDiag2), 1);
    EXPECT_EQ(M().Count(kRangeBDiag3), 1);
}

// A user's change (an import's too) reaches the twin at every depth of its notice; a load or
// the data set's pass (untracked) and an upload (a device update) leave the twin, a value the
// converter reports, what that door gave it.
TEST_F(TwinRulesTest, CopiesAUsersChangeAtEveryDepthOnly) {
    const struct {
        const char* name;
        bool tracked, deviceUpdate;
        int32_t depth;
        bool copied;
    } cases[] = {
        {"a user's change", true, false, 0, true},
        {"the rules following a user's change", true, false, 3, true},
        {"a load or the data set's pass", false, false, 1, false},
        {"an upload", true, true, 1, false},
    };
    float value = 4.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        M().Set(kRangeA2, Variant(0.0f));
        M().Params().SetTrackChanges(c.tracked);
        M().Params().SetDeviceUpdate(c.deviceUpdate);
        M().Set(kRangeA1, Variant(value));
        M().Recorder->SyncTwinParameters(M().Element(kRangeA1), M().Ctx(), c.depth);
        M().Params().SetTrackChanges(true);
        M().Params().SetDeviceUpdate(false);
        EXPECT_EQ(platform::CSng(Value(kRangeA2)), c.copied ? value : 0.0f);
        value += 1.0f;
    }
}

TEST_F(TwinRulesTest, UnitMembersRecordsAndOtherCaseAreNoTriggers) {
    M().Set(kRangeA2, Variant(0.0f));
    for (const std::string path :
         {"s4430_32_range_a_conc_1/p4390_32_unit_conc_1", "s4430_32_range_a_conc_1/",
          "S4430_32_RANGE_A_CONC_1/P4423_32_0XXWERT_CONC_A"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(rules::TwinsOf(path).empty());
    }
    const std::string unit1 = "s4430_32_range_a_conc_1/p4390_32_unit_conc_1";
    const std::string unit2 = "s4431_32_range_a_conc_2/p4391_32_unit_conc_2";
    const Variant before = Value(unit2);
    Change(unit1, Variant(uint8_t{57}));
    EXPECT_TRUE(platform::StrictEquals(Value(unit2), before));
}

}  // namespace
}  // namespace rules_test
