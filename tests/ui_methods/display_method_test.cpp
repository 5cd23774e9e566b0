// The local-display language against the simulated converter on the manual clock: the run to
// its end, the device's codes as the index's list, a failed read and a failed write, the
// running flag held by another method, Cancel with the write's late completion, and a user
// level that may not write the index.

#include "ui/methods/display/display_method.h"

#include "datamodel/data_element.h"
#include "framework/user_access.h"
#include "method_fixture.h"

namespace ui_methods_test {
namespace {

using ui::methods::Display_Method;

constexpr const char* kIndex = "p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache";
constexpr const char* kCodesRecord = "p14510_32_language_codes/";
constexpr const char* kCodes = "p14510_32_language_codes/p14510_32_language_codes";

class DisplayMethodTest : public MethodTest {
  protected:
    void SetUp() override {
        ConnectedInstance();
        method_ = OpenMethod<Display_Method>("Display_Method");
        ASSERT_NE(method_, nullptr);
    }
    void DeviceLanguages(const char* codes, int index) {
        ASSERT_TRUE(device->SetValue(device::ObjectKey{14510, 33}, 5, platform::Variant(codes)));
        ASSERT_TRUE(device->SetValue(device::ObjectKey{14336, 33}, 5, platform::Variant(index)));
    }
    std::string IndexList() { return datamodel::AsDataElement(Params().Item(kIndex))->ValueList(); }
    std::string Shown() {
        return method_->Get<framework::ctlParameter>("ctlParameter", 0)->DisplayText();
    }
    bool CodesExist() {
        return Params().Exists(kCodes) || Params().Exists(std::string(kCodesRecord) + "header") ||
               Params().Exists(kCodesRecord);
    }
    int Reads() const { return ObjectRequests(14510, 33, false); }
    int Writes() const { return ObjectRequests(14336, 33, true); }

    std::shared_ptr<Display_Method> method_;
};

TEST_F(DisplayMethodTest, RunReadsTheLanguagesWritesTheChoiceAndKeepsTheList) {
    DeviceLanguages("endefr", 1);
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_FALSE(CodesExist());  // made by Next, not when the page opens

    Press(*method_, "cmdNext");
    EXPECT_EQ(Buttons(*method_), "---");  // Cancel stays off while the read runs
    EXPECT_EQ(method_->MousePointer(), 11);
    EXPECT_TRUE(CodesExist());
    ASSERT_TRUE(
        RunUntil([&] { return method_->ShownStep() == 1 && method_->MousePointer() == 0; }));
    EXPECT_EQ(ObjectRequests(14336, 33, false), 1);
    EXPECT_EQ(Reads(), 1);
    EXPECT_EQ(Buttons(*method_), "-NC");
    EXPECT_TRUE(RunningFlag());
    EXPECT_EQ(IndexList(), " 0:English| 1:German| 2:French");
    EXPECT_EQ(Shown(), "German");

    Enter(*method_, 0, "2");
    Press(*method_, "cmdNext");
    EXPECT_EQ(Buttons(*method_), "--C");
    ASSERT_TRUE(RunUntil([&] { return method_->ShownStep() == 2; }));
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(DeviceNumber(14336, 33), 2);
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_EQ(method_->MousePointer(), 0);
    EXPECT_FALSE(CodesExist());

    ASSERT_TRUE(NextUntilStep(*method_, 0));
    EXPECT_FALSE(RunningFlag());
    EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
    EXPECT_EQ(IndexList(), " 0:English| 1:German| 2:French");  // stays after the method
    EXPECT_TRUE(host->MsgBoxes().empty());
    EXPECT_TRUE(method_->IDtmActiveXControl_PrepareToRelease());
}

TEST_F(DisplayMethodTest, DeviceCodesBecomeTheIndexList) {
    // Each run starts again from step 1; an empty code text leaves the list of the run before.
    struct Case {
        const char* Codes;
        int Index;
        const char* Shown;
    };
    const Case cases[] = {{"xxdefr", 2, "French"}, {"dexx", 0, "German"}, {"", 0, "German"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Codes);
        DeviceLanguages(c.Codes, c.Index);
        ASSERT_TRUE(NextUntilStep(*method_, 1));
        EXPECT_EQ(Shown(), c.Shown);
        Press(*method_, "cmdCancel");
        EXPECT_EQ(method_->ShownStep(), 0);
        EXPECT_FALSE(CodesExist());
        EXPECT_FALSE(RunningFlag());
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

TEST_F(DisplayMethodTest, FailedReadRemovesTheCodesAndStaysOnStepOne) {
    struct Case {
        const char* Name;
        device::Target Target;
        bool Silent;
    };
    const Case cases[] = {
        {"command error on the code record", device::Target::Object(14510, 33), false},
        {"no answer to the index", device::Target::Object(14336, 33), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t shown = host->MsgBoxes().size();
        if (c.Silent) {
            device->SetSilent(c.Target, true);
        } else {
            device->SetResponseCode(c.Target, 2);
        }
        Press(*method_, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return host->MsgBoxes().size() > shown; }));
        EXPECT_EQ(Messages().size(), shown + 1);
        EXPECT_EQ(Messages().back(), Text("error_during_communication"));
        EXPECT_EQ(method_->ShownStep(), 0);
        EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
        EXPECT_EQ(Buttons(*method_), "-N-");
        EXPECT_EQ(method_->MousePointer(), 0);
        EXPECT_FALSE(CodesExist());
        EXPECT_FALSE(RunningFlag());
        device->SetSilent(c.Target, false);
        device->ClearResponseCode(c.Target);
    }
    // The converter answers again: the next Next runs.
    ASSERT_TRUE(NextUntilStep(*method_, 1));
    Press(*method_, "cmdCancel");
}

TEST_F(DisplayMethodTest, FailedWriteStaysOnStepTwo) {
    ASSERT_TRUE(NextUntilStep(*method_, 1));
    Enter(*method_, 0, "3");
    device->SetWriteProtected(true);
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return !host->MsgBoxes().empty(); }));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("error_during_communication")}));
    EXPECT_EQ(method_->ShownStep(), 1);
    EXPECT_EQ(Buttons(*method_), "-NC");
    EXPECT_EQ(method_->MousePointer(), 0);
    EXPECT_TRUE(CodesExist());
    EXPECT_TRUE(RunningFlag());
    device->SetWriteProtected(false);
    ASSERT_TRUE(NextUntilStep(*method_, 2));
    EXPECT_EQ(DeviceNumber(14336, 33), 3);
    ASSERT_TRUE(NextUntilStep(*method_, 0));
}

// A choice typed on step 2 and never written is no value of the project: Cancel gives the
// index back as the read gave it.
TEST_F(DisplayMethodTest, CancelGivesBackTheIndexTheReadGave) {
    DeviceLanguages("endefr", 1);
    ASSERT_TRUE(NextUntilStep(*method_, 1));
    const auto index = datamodel::AsDataElement(Params().Item(kIndex));
    const platform::Variant read = index->TransientValue;
    Enter(*method_, 0, "2");
    ASSERT_FALSE(platform::VariantsEqual(index->TransientValue, read));
    Press(*method_, "cmdCancel");
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_TRUE(platform::VariantsEqual(index->TransientValue, read));
    EXPECT_EQ(Writes(), 0);
}

TEST_F(DisplayMethodTest, WriteCompletingAfterCancelChangesNothing) {
    ASSERT_TRUE(NextUntilStep(*method_, 1));
    Enter(*method_, 0, "4");
    Press(*method_, "cmdNext");
    Press(*method_, "cmdCancel");
    EXPECT_EQ(method_->ShownStep(), 0);
    // The write is owed: Next waits for its answer.
    EXPECT_EQ(Buttons(*method_), "---");
    EXPECT_FALSE(RunningFlag());
    EXPECT_FALSE(CodesExist());
    // The write goes on in the converter; its completion is stale.
    loop.AdvanceTime(5000);
    EXPECT_EQ(Writes(), 1);
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_FALSE(RunningFlag());
    EXPECT_FALSE(CodesExist());
    EXPECT_TRUE(host->MsgBoxes().empty());
    EXPECT_TRUE(method_->IDtmActiveXControl_PrepareToRelease());
}

TEST_F(DisplayMethodTest, FlagHeldByAnotherMethodKeepsStepOne) {
    SetValue("IsMethodRunning", platform::Variant(true));
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return !host->MsgBoxes().empty(); }));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("unable_to_start_method")}));
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_EQ(method_->MousePointer(), 0);
    EXPECT_TRUE(RunningFlag());  // still the other one's
    // Once it is free, Next makes the code record again (the leftover removed first).
    SetValue("IsMethodRunning", platform::Variant(false));
    ASSERT_TRUE(NextUntilStep(*method_, 1));
    Press(*method_, "cmdCancel");
    EXPECT_FALSE(CodesExist());
}

TEST_F(DisplayMethodTest, UserBelowTheIndexLevelWritesNothing) {
    ASSERT_TRUE(NextUntilStep(*method_, 1));
    Ctx().UserAccess()->SetUserLevel(framework::kUserLevelObserver);
    Press(*method_, "cmdNext");
    loop.AdvanceTime(3000);
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("user_level_too_low")}));
    EXPECT_EQ(Writes(), 0);
    EXPECT_EQ(method_->ShownStep(), 1);
    EXPECT_EQ(Buttons(*method_), "-NC");
    Ctx().UserAccess()->SetUserLevel(framework::kUserLevelOperator);
    ASSERT_TRUE(NextUntilStep(*method_, 2));
    EXPECT_EQ(Writes(), 1);
    ASSERT_TRUE(NextUntilStep(*method_, 0));
}

TEST_F(DisplayMethodTest, ReleaseInStepOneIsRefusedAndInStepZeroRemovesTheCodes) {
    ASSERT_TRUE(NextUntilStep(*method_, 1));
    EXPECT_FALSE(method_->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("err_cant_terminate_method_in_process")}));
    EXPECT_TRUE(CodesExist());
    Press(*method_, "cmdCancel");
    // Released while a new read runs: the codes go, the read's completion never arrives.
    Press(*method_, "cmdNext");
    EXPECT_TRUE(CodesExist());
    EXPECT_TRUE(method_->IDtmActiveXControl_PrepareToRelease());
    EXPECT_FALSE(CodesExist());
    loop.AdvanceTime(5000);
    EXPECT_FALSE(RunningFlag());
}

}  // namespace
}  // namespace ui_methods_test
