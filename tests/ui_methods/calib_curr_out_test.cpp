// The current-output calibration against the simulated converter: a whole run of each output,
// the calibration-function loop, failures that do not advance the wizard, Cancel and the
// temporary elements.

#include "ui/methods/calibration/calib_curr_out.h"

#include "datamodel/data_element.h"
#include "method_fixture.h"
#include "platform/property_bag.h"

namespace ui_methods_test {
namespace {

using ui::methods::CalibCurrOut;

struct Output {
    const char* Method;
    uint16_t First;  // object number of the point-1 current
};
constexpr Output kOutputs[] = {
    {"Calib_Curr_out_A", 23557}, {"Calib_Curr_out_B", 23813}, {"Calib_Curr_out_C", 24069}};

class CalibCurrOutTest : public MethodTest {
  protected:
    void SetUp() override { ConnectedInstance(); }

    // The loop has copied the binary value into the calibration function on the device.
    bool LoopWrote(uint16_t first, uint16_t binary, double expected) {
        const int before = ObjectRequests(first + 4, 5, true);
        return RunUntil([&] {
            return ObjectRequests(first + 4, 5, true) > before + 1 &&
                   DeviceNumber(first + 4, 5) == expected && ObjectRequests(binary, 29, false) > 1;
        });
    }
};

TEST_F(CalibCurrOutTest, WholeRunOfEachOutputStoresTheEnteredCurrents) {
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.Method);
        device->ClearRequests();
        const auto method = OpenMethod<CalibCurrOut>(output.Method);
        ASSERT_NE(method, nullptr);
        EXPECT_EQ(method->ShownStep(), 0);
        EXPECT_EQ(Buttons(*method), "-N-");
        EXPECT_EQ(method->ProgBar()->MaxValue(), 3);

        // Step 1 -> 2: the point-1 current is read first; the loop copies point 1's binary
        // value (13107 on the converter) into the calibration function.
        ASSERT_TRUE(NextUntilStep(*method, 1));
        EXPECT_EQ(method->IDDMethod_MethodState(), 1);
        EXPECT_EQ(Buttons(*method), "-NC");
        EXPECT_TRUE(RunningFlag());
        EXPECT_EQ(ObjectRequests(output.First, 29, false), 1);
        EXPECT_TRUE(LoopWrote(output.First, output.First + 2, 13107));

        // Step 2 -> 3: the entered current (mA) goes to the converter (in A), then point 2.
        Enter(*method, 0, "4.012");
        ASSERT_TRUE(NextUntilStep(*method, 2));
        EXPECT_EQ(Buttons(*method), "BNC");
        EXPECT_NEAR(DeviceNumber(output.First, 29), 0.004012, 1e-7);
        EXPECT_EQ(Comm().RetryCount(), 3);
        EXPECT_TRUE(LoopWrote(output.First, output.First + 3, 65535));

        // Step 3 -> 4 -> 1.
        Enter(*method, 1, "19.97");
        ASSERT_TRUE(NextUntilStep(*method, 3));
        EXPECT_EQ(Buttons(*method), "-N-");
        EXPECT_NEAR(DeviceNumber(output.First + 1, 29), 0.01997, 1e-7);
        ASSERT_TRUE(NextUntilStep(*method, 0));
        EXPECT_EQ(method->IDDMethod_MethodState(), 0);
        EXPECT_FALSE(RunningFlag());
        loop.DoEvents();
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
        EXPECT_FALSE(Params().Exists(std::string(method->Output().Point1Current)));
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

// Next on steps 2 and 3 writes the entered current; on step 2 the point-2 read follows. While
// Next is off waiting for them, the hourglass shows, whatever the loop's passes complete
// meanwhile (on the line's time, millisecond by millisecond).
TEST_F(CalibCurrOutTest, TheHourglassShowsWhileNextWaitsForTheWriteAndThePointTwoRead) {
    pipe.SetDelayByWireTime(true);
    const auto method = OpenMethod<CalibCurrOut>("Calib_Curr_out_A");
    ASSERT_TRUE(NextUntilStep(*method, 1));
    for (const int step : {2, 3}) {
        SCOPED_TRACE(step);
        // The row takes a value once the loop of the step has been answered.
        ASSERT_TRUE(RunUntil([&] { return !method->ExchangeUnderWay(); }));
        Enter(*method, step - 2, step == 2 ? "4.012" : "19.97");
        loop.AdvanceTime(500);  // a loop pass is on the line
        const int point2Reads = ObjectRequests(23558, 29, false);
        Press(*method, "cmdNext");
        int waited = 0;
        while (!(method->ShownStep() == step && method->ProgBar()->CmdNextEnabled())) {
            ASSERT_LT(++waited, 10000);
            ASSERT_EQ(method->MousePointer(), ui::methods::kHourglass) << waited << " ms";
            loop.AdvanceTime(1);
        }
        EXPECT_GT(waited, 300);
        EXPECT_EQ(method->MousePointer(), 0);
        EXPECT_EQ(ObjectRequests(23558, 29, false), point2Reads + (step == 2 ? 1 : 0));
    }
}

TEST_F(CalibCurrOutTest, TemporaryElementsAreNeverStoredNorTransferred) {
    const auto method = OpenMethod<CalibCurrOut>("Calib_Curr_out_A");
    ASSERT_NE(method, nullptr);
    const std::string current =
        "p23557_28_calibration_point_1_current/p23557_28_calibration_point_1_current";
    const auto element = datamodel::AsDataElement(Params().Item(current));
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->Temporary);
    EXPECT_EQ(element->nInitUnit, 180);
    EXPECT_FALSE(element->IPrivateDataElement_IsUploadParam(Ctx()));
    EXPECT_FALSE(element->IPrivateDataElement_IsDownloadParam(Ctx()));
    EXPECT_FALSE(datamodel::AsDataElement(Params().Item("p23557_28_calibration_point_1_current/"))
                     ->IPrivateDataElement_IsUploadParam(Ctx()));

    platform::PropertyBag bag;
    ASSERT_TRUE(Ctx().WriteToPropBag(bag));
    EXPECT_TRUE(bag.ReadProperty(current, platform::Variant("absent")).IsString());

    // An upload reads none of the five records.
    device->ClearRequests();
    ASSERT_TRUE(Upload("up"));
    for (uint16_t object = 23557; object <= 23561; ++object) {
        EXPECT_EQ(ObjectRequests(object, object == 23561 ? 5 : 29, false), 0) << object;
    }
}

TEST_F(CalibCurrOutTest, SecondPageOfTheSameMethodDoesNotOpenAndRemovesNothing) {
    const auto first = OpenMethod<CalibCurrOut>("Calib_Curr_out_A");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(OpenMethod("Calib_Curr_out_A", "nav.2$"), nullptr);
    EXPECT_TRUE(Params().Exists("p23561_4_cal_function/p23561_4_cal_function"));
    ASSERT_TRUE(NextUntilStep(*first, 1));
    // Another output's calibration opens beside it, but cannot start while this one runs.
    const auto other = OpenMethod<CalibCurrOut>("Calib_Curr_out_B", "nav.3$");
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(NextUntilStep(*other, 0));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("unable_to_start_method")}));
    EXPECT_EQ(other->IDDMethod_MethodState(), 0);
    EXPECT_TRUE(RunningFlag());
    EXPECT_TRUE(first->HoldsRunningFlag());
}

TEST_F(CalibCurrOutTest, FailedCurrentWriteShowsCalibrationFailedAndStaysOnItsStep) {
    const auto method = OpenMethod<CalibCurrOut>("Calib_Curr_out_A");
    ASSERT_TRUE(NextUntilStep(*method, 1));
    device->SetResponseCode(device::Target::Object(23557, 29), 7);
    Enter(*method, 0, "4.1");
    Press(*method, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return !host->MsgBoxes().empty(); }));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("calibration_failed")}));
    EXPECT_EQ(method->ShownStep(), 1);
    EXPECT_EQ(Buttons(*method), "-NC");
    EXPECT_EQ(method->MousePointer(), 0);
    EXPECT_EQ(Comm().RetryCount(), 3);
    // The loop goes on, so the second attempt finds the calibration running.
    EXPECT_TRUE(method->LoopRunning());
    device->ClearResponseCode(device::Target::Object(23557, 29));
    ASSERT_TRUE(NextUntilStep(*method, 2));
    EXPECT_NEAR(DeviceNumber(23557, 29), 0.0041, 1e-7);
}

// A refused pass ends the loop without a box: the step says so, and Next starts it again.
TEST_F(CalibCurrOutTest, RefusedLoopPassEndsTheLoopUntilNext) {
    const auto method = OpenMethod<CalibCurrOut>("Calib_Curr_out_A");
    ASSERT_TRUE(NextUntilStep(*method, 1));
    device->SetWriteProtected(true);
    ASSERT_TRUE(RunUntil([&] { return !method->LoopRunning(); }));
    loop.AdvanceTime(5000);
    EXPECT_FALSE(method->LoopRunning());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(method->Find("lblcalibrate4mA")->Caption(), Text("repeat_refused"));
    EXPECT_EQ(Buttons(*method), "-NC");
    device->SetWriteProtected(false);
    Press(*method, "cmdNext");
    EXPECT_EQ(method->ShownStep(), 1);
    ASSERT_TRUE(RunUntil([&] { return method->LoopRunning(); }));
}

TEST_F(CalibCurrOutTest, CancelInEveryStateReturnsToStepOneAndLateCompletionsChangeNothing) {
    const auto method = OpenMethod<CalibCurrOut>("Calib_Curr_out_A");
    // During the current write (Cancel stays on): the write's completion only restores the
    // retry count, it does not move the method on.
    ASSERT_TRUE(NextUntilStep(*method, 1));
    Press(*method, "cmdNext");
    EXPECT_EQ(Comm().RetryCount(), 0);
    Press(*method, "cmdCancel");
    EXPECT_EQ(method->ShownStep(), 0);
    EXPECT_FALSE(RunningFlag());
    loop.AdvanceTime(3000);
    EXPECT_EQ(method->ShownStep(), 0);
    EXPECT_EQ(method->IDDMethod_MethodState(), 0);
    EXPECT_EQ(Comm().RetryCount(), 3);
    EXPECT_FALSE(RunningFlag());
    EXPECT_FALSE(method->LoopRunning());

    // States 1 and 2: Cancel stops the loop; nothing further goes to the converter.
    for (int step : {1, 2}) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(NextUntilStep(*method, 1));
        if (step == 2) {
            ASSERT_TRUE(NextUntilStep(*method, 2));
        }
        Press(*method, "cmdCancel");
        EXPECT_EQ(Buttons(*method), "-N-");
        loop.AdvanceTime(2000);
        const size_t sent = device->Requests().size();
        loop.AdvanceTime(5000);
        EXPECT_EQ(device->Requests().size(), sent);
        EXPECT_EQ(method->ShownStep(), 0);
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

TEST_F(CalibCurrOutTest, ReleaseIsRefusedWhileTheMethodRuns) {
    const auto method = OpenMethod<CalibCurrOut>("Calib_Curr_out_A");
    ASSERT_TRUE(NextUntilStep(*method, 1));
    EXPECT_FALSE(method->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("err_cant_terminate_method_in_process")}));
    EXPECT_FALSE(method->InvokeId().empty());
    EXPECT_TRUE(Params().Exists("p23557_28_calibration_point_1_current/"));
    Press(*method, "cmdCancel");
    loop.AdvanceTime(3000);
    EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    EXPECT_TRUE(method->InvokeId().empty());
    for (const char* record :
         {"p23557_28_calibration_point_1_current/", "p23558_28_calibration_point_2_current/",
          "p23559_28_calibration_point_1_binary/", "p23560_28_calibration_point_2_binary/",
          "p23561_4_cal_function/"}) {
        EXPECT_FALSE(Params().Exists(std::string(record) + "header")) << record;
    }
    EXPECT_FALSE(datamodel::AsDataElement(Params().Item("Current_Unit"))
                     ->IsInUnitDependendCollection("p23557_28_calibration_point_1_current/"
                                                   "p23557_28_calibration_point_1_current"));
}

}  // namespace
}  // namespace ui_methods_test
