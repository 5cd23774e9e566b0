// HART operation mode rule on the real model: current-output variants of outputs A and C by
// mode and communication select, the HART identification elements, the HART-variable sources
// and the navigation tree.
#include "rules/hart_operation_mode_rule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "dtm/dtm_state.h"
#include "dtm/i_navigation.h"
#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

// The tests drive these two elements: the mode is announced to start the rule, and the
// communication select is mostly set silently beforehand, so that the rule finds it when it runs.
const std::string kMode = ValueMember("p14021_32_hart_op_mode");
const std::string kCommSelect = ValueMember("p43333_32_communication_select");
const std::string kPvA = "p42103_32_messwert_klemme_io_hart_a/";
const std::string kPvC = "p42123_32_messwert_klemme_io_hart_c_curr/";

// Current at 0 % and 100 %, minimum and maximum current.
using Variant4 = std::vector<std::string>;
// The position in each list matters: entries 0 and 1 form the range, 2 and 3 the limits, and the
// switching-order test picks them by index. The 100 % and maximum members have the same name in
// the HART and non-HART lists, so only the structure in front of the slash tells them apart.
const Variant4 kANonHart{
    "s42466_32_0x100x_strom_a_non_hart/p38050_32_stromausgang_a_0x_strom_non_hart",
    "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom",
    "s42467_32_uexbereich_strom_a_non_hart/p38042_32_strom_a_minimalstrom_non_hart",
    "s42467_32_uexbereich_strom_a_non_hart/p38032_32_stromausgang_a_maximalstrom"};
const Variant4 kAHart{"s42400_32_0x100x_strom_a_hart/p38049_32_stromausgang_a_0x_strom_hart",
                      "s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom",
                      "s42407_32_uexbereich_strom_a/p38040_32_strom_a_minimalstrom_hart",
                      "s42407_32_uexbereich_strom_a/p38032_32_stromausgang_a_maximalstrom"};
const Variant4 kCNonHart{
    "s42465_32_0x100x_strom_c_non_hart/p38143_32_stromausgang_c_0x_strom_non_hart",
    "s42465_32_0x100x_strom_c_non_hart/p38131_32_stromausgang_c_100x_strom",
    "s42468_32_uexbereich_strom_c_non_hart/p38145_32_strom_c_minimalstrom_non_hart",
    "s42468_32_uexbereich_strom_c_non_hart/p38132_32_stromausgang_c_maximalstrom"};
const Variant4 kCHart{"s42450_32_0x100x_strom_c_hart/p38142_32_stromausgang_c_0x_strom_hart",
                      "s42450_32_0x100x_strom_c_hart/p38131_32_stromausgang_c_100x_strom",
                      "s42451_32_uexbereich_strom_c/p38140_32_strom_c_minimalstrom_hart",
                      "s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom"};

// The order decides the starting state in the first test: even positions begin valid and odd ones
// invalid, so of these 15 entries 8 start valid and 7 invalid.
const std::vector<std::string> kIdentification{
    "p14003_32_hart_polling_address/p14003_32_hart_polling_address",
    "UC000/ManuId",
    "UC000/DevTypeId",
    "UC000/Preambles",
    "UC000/UCRev",
    "UC000/SCRev",
    "UC000/SoftRev",
    "UC000/HardRev",
    "UC000/DevIdNum",
    "UC012",
    "p14004_32_hart_tag/p14004_32_hart_tag",
    "p14006_32_hart_description/p14006_32_hart_description",
    "p14008_32_hart_date/p14008_32_hart_date",
    "p14007_32_hart_final_assembly_nr/p14007_32_hart_final_assembly_nr",
    "CC059",
};

// Joins the lists in the fixed order A non-HART, A HART, C non-HART, C HART, 16 paths in all.
// Expected lists are compared as vectors, so they must be written in this same order.
std::vector<std::string> AllCurrentMembers() {
    std::vector<std::string> all;
    for (const Variant4* v : {&kANonHart, &kAHart, &kCNonHart, &kCHart}) {
        all.insert(all.end(), v->begin(), v->end());
    }
    return all;
}

Variant Byte(int value) {
    return Variant(static_cast<uint8_t>(value));
}

// Counts the tree recomputations and the notices seen before the first one.
class CountingNavigation final : public dtm::INavigation {
  public:
    explicit CountingNavigation(const NoticeRecorder& recorder) : m_Recorder(recorder) {}
    std::string ClassName() const override { return "CountingNavigation"; }
    void UpdateCurTreeStructure() override {
        // The post-increment lets just the first call store the notice count; later calls raise
        // Calls and leave the stored number alone. Setting Calls back to 0 therefore arms the
        // measurement again.
        if (Calls++ == 0) NoticesBeforeFirstCall = m_Recorder.Notices.size();
    }
    int Calls = 0;
    size_t NoticesBeforeFirstCall = 0;

  private:
    // Held by reference, so the recorder has to outlive this object; the count is read live at the
    // moment of the call.
    const NoticeRecorder& m_Recorder;
};

class HartOperationModeRuleTest : public RealModelTest {
  protected:
    // Puts the counting navigation in place of the one held by the DTM state, so that the tests
    // can see when the rule asks for a new tree. Tracking is switched on explicitly because the
    // tree step depends on it.
    void SetUp() override {
        RealModelTest::SetUp();
        Navigation = std::make_shared<CountingNavigation>(*M().Recorder);
        m_State = dtm::DTMStateOf(M().Ctx());
        ASSERT_NE(m_State, nullptr);
        // Saved before the next line overwrites it; TearDown needs the old object to put the state
        // back.
        m_SavedNavigation = m_State->Navigation;
        m_State->Navigation = Navigation;
        M().Params().SetTrackChanges(true);
    }
    void TearDown() override {
        m_State->Navigation = m_SavedNavigation;
        // The untracked test leaves tracking off, so it is switched on again here for whatever
        // runs next.
        M().Params().SetTrackChanges(true);
    }

    // A change as the framework reports it: the rules run at depth 1 and cascade.
    static void Change(const std::string& path, const Variant& value) {
        // The value has to be stored before DataChanged is called, because the rules started by
        // that call read the element's current value.
        M().Set(path, value);
        M().Params().DataChanged(M().Element(path), "");
    }
    // Keeps the order of the paths passed in, so comparing the result with a list checks both
    // which members are valid and that no other member of the group is.
    static std::vector<std::string> ValidAmong(const std::vector<std::string>& paths) {
        std::vector<std::string> valid;
        for (const std::string& p : paths) {
            if (M().Valid(p)) valid.push_back(p);
        }
        return valid;
    }

    std::shared_ptr<CountingNavigation> Navigation;

  private:
    std::shared_ptr<dtm::DTMState> m_State;
    platform::ObjectPtr m_SavedNavigation;
};

// Each case prepares a known state, announces the mode once and then checks four results: the
// current variants, the identification elements, the two PV sources and the tree call. For
// example, mode 1 with select 1 leaves A HART and C non-HART valid, while select 2 swaps the roles
// of the outputs.
TEST_F(HartOperationModeRuleTest, ModeAndCommunicationSelectChooseTheCurrentVariants) {
    enum class Ident { Valid, Invalid, Kept };
    struct Case {
        // A Variant rather than an int, because the cases also pass a 16-bit 1 and an Empty value,
        // which must act like the Byte 1 and the Byte 0.
        Variant Mode;
        int Select;
        std::vector<const Variant4*> Valid;  // in AllCurrentMembers order
        Ident Identification;
        bool SourcesSelected;  // the HART-variable sources follow the communication select
    };
    // Mode 0 gives the non-HART variants whatever the select. Mode 1 looks at the select: 1 and 2
    // move HART to A or C, 3 and 6 leave both outputs non-HART, 0 and 7 leave no variant valid.
    // Modes 2 and 255 also leave none valid, but do not touch the identification.
    const std::vector<Case> cases{
        {Byte(0), 1, {&kANonHart, &kCNonHart}, Ident::Invalid, false},
        {Byte(0), 2, {&kANonHart, &kCNonHart}, Ident::Invalid, false},
        {Byte(1), 1, {&kAHart, &kCNonHart}, Ident::Valid, true},
        {Byte(1), 2, {&kANonHart, &kCHart}, Ident::Valid, true},
        {Byte(1), 3, {&kANonHart, &kCNonHart}, Ident::Valid, false},
        {Byte(1), 6, {&kANonHart, &kCNonHart}, Ident::Valid, false},
        {Byte(1), 0, {}, Ident::Valid, false},
        {Byte(1), 7, {}, Ident::Valid, false},
        {Variant(int16_t{1}), 2, {&kANonHart, &kCHart}, Ident::Valid, true},
        {Variant(), 1, {&kANonHart, &kCNonHart}, Ident::Invalid, false},  // Empty counts as 0
        {Byte(2), 1, {}, Ident::Kept, false},
        {Byte(255), 2, {}, Ident::Kept, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + platform::CStr(c.Mode) + ", communication select " +
                     std::to_string(c.Select));
        M().Reset();
        // Identification half valid, to see whether the rule writes it; both PV sources valid.
        for (size_t i = 0; i < kIdentification.size(); ++i) {
            // With a uniform start, a rule that writes the value already there would look the same
            // as one that writes nothing. The alternating pattern tells Valid, Invalid and Kept
            // apart.
            M().SetValid(kIdentification[i], i % 2 == 0);
        }
        M().Set(kCommSelect, Byte(c.Select));
        Change(kMode, c.Mode);

        std::vector<std::string> expected;
        // Looping over the members on the outside puts the expected paths in AllCurrentMembers
        // order, however the case lists its variants.
        for (const std::string& member : AllCurrentMembers()) {
            for (const Variant4* v : c.Valid) {
                if (std::find(v->begin(), v->end(), member) != v->end()) expected.push_back(member);
            }
        }
        EXPECT_EQ(ValidAmong(AllCurrentMembers()), expected);
        for (size_t i = 0; i < kIdentification.size(); ++i) {
            // Must use the same parity as the preparation above, since it stands for the value a
            // Kept element should still have.
            const bool before = i % 2 == 0;
            const bool want = c.Identification == Ident::Valid     ? true
                              : c.Identification == Ident::Invalid ? false
                                                                   : before;
            EXPECT_EQ(M().Valid(kIdentification[i]), want) << kIdentification[i];
        }
        // Communication select 1 or 2 leaves one PV source valid; otherwise both stay.
        EXPECT_EQ(M().Valid(kPvA), !c.SourcesSelected || c.Select == 1);
        // With mode 1 and select 2 the A source goes invalid and C stays valid; with mode 1 and
        // select 3 SourcesSelected is false, so both remain valid.
        EXPECT_EQ(M().Valid(kPvC), !c.SourcesSelected || c.Select == 2);
        // The tree is recomputed in every case, before any validity changes.
        EXPECT_EQ(Navigation->Calls, 1);
        EXPECT_EQ(Navigation->NoticesBeforeFirstCall, 1u);  // the mode's own notice
        // The navigation object lives for the whole test, so its counter is cleared by hand
        // between cases. Without this the second case would see 2 calls and a stale notice count.
        Navigation->Calls = 0;
    }
}

TEST_F(HartOperationModeRuleTest, VariantsAreSwitchedOffRangesBeforeLimitsAndOnPerOutput) {
    M().Set(kCommSelect, Byte(1));
    Change(kMode, Byte(1));
    // The expected list has 24 entries: 16 for switching every variant off, then 8 for switching
    // the chosen ones on. Within the off part each output goes non-HART range, HART range, HART
    // limits, non-HART limits, with A complete before C.
    const std::vector<std::string> all = AllCurrentMembers();
    // A HART range and limits, C non-HART range and limits: off, then on.
    std::vector<std::string> expected{
        kANonHart[0], kANonHart[1], kAHart[0],    kAHart[1],    kAHart[2],    kAHart[3],
        kANonHart[2], kANonHart[3], kCNonHart[0], kCNonHart[1], kCHart[0],    kCHart[1],
        kCHart[2],    kCHart[3],    kCNonHart[2], kCNonHart[3], kAHart[0],    kAHart[1],
        kAHart[2],    kAHart[3],    kCNonHart[0], kCNonHart[1], kCNonHart[2], kCNonHart[3]};
    EXPECT_EQ(M().Order(all), expected);
}

TEST_F(HartOperationModeRuleTest, RepeatedModeReannouncesOnlyTheChosenVariants) {
    M().Set(kCommSelect, Byte(1));
    Change(kMode, Byte(1));
    // Drops the notices of the first change, so the counts below belong to the repeated one alone.
    M().ClearNotices();
    Change(kMode, Byte(1));
    // "01" is one notice for going invalid followed by one for going valid: the rule clears the
    // chosen variant again before setting it, even though the outcome is the same.
    for (const std::string& member : kAHart) EXPECT_EQ(M().Validities(member), "01") << member;
    for (const std::string& member : kCNonHart) EXPECT_EQ(M().Validities(member), "01") << member;
    // These members are already invalid after the first run, and switching an invalid member off
    // again gives no notice.
    for (const std::string& member : kANonHart) EXPECT_EQ(M().Count(member), 0) << member;
    for (const std::string& member : kCHart) EXPECT_EQ(M().Count(member), 0) << member;
    for (const std::string& id : kIdentification) EXPECT_EQ(M().Count(id), 0) << id;
}

TEST_F(HartOperationModeRuleTest, CommunicationSelectAloneReselectsTheCurrentVariants) {
    M().Set(kCommSelect, Byte(1));
    Change(kMode, Byte(1));
    std::vector<std::string> aHartCNonHart = kAHart;
    aHartCNonHart.insert(aHartCNonHart.end(), kCNonHart.begin(), kCNonHart.end());
    // An ASSERT, because the change of selection below proves nothing unless the variants really
    // start on the select 1 side.
    ASSERT_EQ(ValidAmong(AllCurrentMembers()), aHartCNonHart);

    // The mode's rule read the selection: the variants follow the new selection at once, as a
    // new data set with these values has them.
    Change(kCommSelect, Byte(2));
    std::vector<std::string> aNonHartCHart = kANonHart;
    aNonHartCHart.insert(aNonHartCHart.end(), kCHart.begin(), kCHart.end());
    EXPECT_EQ(ValidAmong(AllCurrentMembers()), aNonHartCHart);
    // Announcing the mode afterwards must give the same variants, so the result does not depend on
    // which of the two elements changed last.
    Change(kMode, Byte(1));
    EXPECT_EQ(ValidAmong(AllCurrentMembers()), aNonHartCHart);
}

TEST_F(HartOperationModeRuleTest, UntrackedChangesSkipOnlyTheTree) {
    // Has to be done in the test body, since SetUp has just switched tracking on.
    M().Params().SetTrackChanges(false);
    M().Set(kCommSelect, Byte(2));
    Change(kMode, Byte(1));
    EXPECT_EQ(Navigation->Calls, 0);
    // The variants must still come out as for mode 1 and select 2 with tracking on, which shows
    // that the rule itself ran.
    std::vector<std::string> expected = kANonHart;
    expected.insert(expected.end(), kCHart.begin(), kCHart.end());
    EXPECT_EQ(ValidAmong(AllCurrentMembers()), expected);
}

}  // namespace
}  // namespace rules_test
