// The method template on a real instance: life cycle, data-set lock and lock state, the
// running flag and its holder, states, panels and the look.

#include "ui/methods/method_template.h"

#include "framework/gui_manager.h"
#include "method_fixture.h"

namespace ui_methods_test {
namespace {

using ui::methods::MethodTemplate;

class MethodTemplateTest : public MethodTest {
  protected:
    void SetUp() override { ConnectedInstance(); }
    framework::GUIManager& Gm() { return *Ctx().GUIManager(); }
};

TEST_F(MethodTemplateTest, InitRegistersTheMethodAndItsStepBarBelowTheTopLevel) {
    const auto method = OpenMethod("Trim_Curr_Out_A", "nav.7$");
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(Gm().InvokeIds(), (std::vector<std::string>{"nav.7$", "nav.7$.1$"}));
    EXPECT_FALSE(Gm().IsTopLevel("nav.7$"));
    EXPECT_TRUE(Params().IsLocked());  // the data-set lock all the same
    EXPECT_EQ(method->ShownStep(), 0);
    EXPECT_EQ(method->ProgBar()->Value(), 0);
    EXPECT_EQ(Buttons(*method), "-N-");
    // Every panel lies where the first one lies.
    for (const char* panel : {"picStep2", "picStep3", "picStep4"}) {
        EXPECT_EQ(method->Find(panel)->Left(), method->Find("picStep1")->Left()) << panel;
        EXPECT_EQ(method->Find(panel)->Top(), method->Find("picStep1")->Top()) << panel;
    }

    // Released as the last user interface: unregistered, the data set unlocked.
    EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    EXPECT_TRUE(Gm().InvokeIds().empty());
    EXPECT_FALSE(Params().IsLocked());

    // An empty invoke id opens nothing; a release that follows answers True at once.
    const auto empty = std::dynamic_pointer_cast<MethodTemplate>(
        ui::CreateControl(std::string(ui::kProjectName) + ".Trim_Curr_Out_A"));
    EXPECT_FALSE(empty->IDtmActiveXControl_Init("", "", dtm));
    EXPECT_TRUE(empty->Initialised());
    EXPECT_TRUE(empty->IDtmActiveXControl_PrepareToRelease());
}

TEST_F(MethodTemplateTest, RefusedDataSetLockLocksThePagesUntilTheLastReleaseIsDone) {
    Params().OnLockDataSet(dtm_main_test::kSystemTag, "somebody else");
    const auto method = OpenMethod("Trim_Curr_Out_A");
    ASSERT_NE(method, nullptr);
    EXPECT_TRUE(Gm().LockState());
    EXPECT_FALSE(method->ParamSite()->Enabled());
    // A delayed function's lock and the refused lock are separate reasons.
    Gm().SetLockReason("function", true);
    Gm().SetLockReason("function", false);
    EXPECT_TRUE(Gm().LockState());

    EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    EXPECT_FALSE(Gm().LockState());
    EXPECT_TRUE(Params().IsForeignLocked());  // never released by us
}

TEST_F(MethodTemplateTest, CloseAsksTheFrame) {
    const auto method = OpenMethod("Trim_Curr_Out_A");
    EXPECT_TRUE(method->IPrivateGUI_CloseGUI());  // the fake frame agrees, releases nothing
    EXPECT_FALSE(method->InvokeId().empty());
}

TEST_F(MethodTemplateTest, StatesButtonsPanelsAndTheRunningFlag) {
    const auto method = OpenMethod("Trim_Curr_Out_A");
    struct Step {
        int16_t State;
        const char* Buttons;
        int Panel;
        bool Flag;
    };
    // 1 claims, 2 and 3 keep, back to 1 from 2 does not claim again, 0 releases.
    const Step steps[] = {{1, "-NC", 1, true}, {2, "BNC", 2, true}, {3, "-N-", 3, true},
                          {2, "BNC", 2, true}, {1, "-NC", 1, true}, {0, "-N-", 0, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.State);
        method->IDDMethod_ChangeState(step.State);
        EXPECT_EQ(method->IDDMethod_MethodState(), step.State);
        EXPECT_EQ(Buttons(*method), step.Buttons);
        EXPECT_EQ(method->ShownStep(), step.Panel);
        EXPECT_EQ(method->ProgBar()->Value(), step.State);
        EXPECT_EQ(RunningFlag(), step.Flag);
    }
    // A state without a case only stores the state; a negative one stores 0.
    method->IDDMethod_ChangeState(7);
    EXPECT_EQ(method->IDDMethod_MethodState(), 7);
    EXPECT_EQ(method->ShownStep(), 0);
    method->IDDMethod_SetMethodState(-3);
    EXPECT_EQ(method->IDDMethod_MethodState(), 0);
    EXPECT_FALSE(method->IDDMethod_IsMethodRunning());
}

TEST_F(MethodTemplateTest, OnlyTheHolderReleasesTheRunningFlag) {
    const auto first = OpenMethod("Trim_Curr_Out_A", "nav.1$");
    const auto second = OpenMethod("Trim_Curr_Out_B", "nav.2$");
    first->IDDMethod_ChangeState(1);
    EXPECT_TRUE(first->IDDMethod_SetRunningFlag());  // may claim again what it holds
    second->IDDMethod_ChangeState(1);
    EXPECT_EQ(second->IDDMethod_MethodState(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("unable_to_start_method")}));
    // The second one, put into a running state by hand, does not clear the first one's flag.
    second->IDDMethod_SetMethodState(2);
    second->IDDMethod_ChangeState(0);
    EXPECT_TRUE(RunningFlag());
    first->IDDMethod_ChangeState(0);
    EXPECT_FALSE(RunningFlag());
}

// A window terminated while the trim is at work (a release forced on the page): the run ends as
// its Cancel does, but the restore that starts goes with the requests; the data set's points get
// their values of before the start at once, so a point typed is never kept, the running flag
// goes back, and the method notes what the converter may now hold.
TEST_F(MethodTemplateTest, AForcedReleaseGivesTheDataSetWhatCancelOwed) {
    const std::string point1 =
        "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1";
    const double before = platform::CDbl(Value(point1));
    const auto method = OpenMethod("Trim_Curr_Out_A", "nav.forced$");
    ASSERT_NE(method, nullptr);
    ASSERT_TRUE(NextUntilStep(*method, 1));
    Enter(*method, 16, "4.05");
    ASSERT_NEAR(platform::CDbl(Value(point1)), 4.05, 1e-4);
    EXPECT_EQ(method->IPrivateEndWork_LeftOnDevice(), "");

    method->Terminate();
    EXPECT_EQ(method->IDDMethod_MethodState(), 0);
    EXPECT_NEAR(platform::CDbl(Value(point1)), before, 1e-4);
    EXPECT_FALSE(RunningFlag());
    EXPECT_EQ(Comm().RetryCount(), 3);
    EXPECT_NE(method->IPrivateEndWork_LeftOnDevice().find(
                  "The trim points of the converter could not be restored."),
              std::string::npos)
        << method->IPrivateEndWork_LeftOnDevice();
    EXPECT_TRUE(Gm().InvokeIds().empty());
}

TEST_F(MethodTemplateTest, LayoutAndLook) {
    const auto method = OpenMethod("Trim_Curr_Out_A");
    method->SetWidth(8000);
    method->SetHeight(6000);
    method->IPrivateGUIStyleGuide_ChangeControlsPosition();
    const auto background = method->Find("ShapeBackground");
    EXPECT_EQ(background->Left(), 0);
    EXPECT_EQ(background->Top(), 0);
    EXPECT_EQ(background->Width(), 8010);
    EXPECT_EQ(background->Height(), 6010);
    const auto band = method->Find("Shape", 0);
    EXPECT_EQ(band->Left(), 0);
    EXPECT_EQ(band->Top(), 0);
    EXPECT_EQ(band->Width(), 8010);

    for (const auto& [style, colorStyle] : {std::pair{2, 0}, std::pair{1, 1}, std::pair{0, 0}}) {
        SetValue("UsedStyleGuide", platform::Variant(static_cast<uint8_t>(style)));
        method->IPrivateGUIStyleGuide_ChangeStyleGuideColors();
        EXPECT_EQ(method->ProgBar()->VmColorStyle(), colorStyle) << style;
    }
}

}  // namespace
}  // namespace ui_methods_test
