// The zero-flow calibration against the simulated converter on the manual clock: the measuring
// run to its end, the three other sources, a busy converter, the time-out, Cancel while
// polling, a failed write and the running flag held by another method.

#include "ui/methods/calibration/calib_zero.h"

#include <set>
#include <vector>

#include "datamodel/data_element.h"
#include "framework/gui_manager.h"
#include "method_fixture.h"
#include "widgets/common_controls.h"

namespace ui_methods_test {
namespace {

using ui::methods::Calib_Zero;

// The working path differs from the data set's only by its "_t" endings. The offset is shown and
// edited in the working row and reaches the data set's element only once the converter has taken
// the write.
constexpr const char* kDataSetOffset =
    "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
constexpr const char* kWorkingOffset =
    "s53200_32_zero_calib_value_t/p53201_32_f_zero_flow_offset_percent_t";

// ASSERT_NE in SetUp is fatal, so a failed open skips the test body and the tests can use method_
// without checking it.
class CalibZeroTest : public MethodTest {
  protected:
    void SetUp() override {
        ConnectedInstance();
        method_ = OpenMethod<Calib_Zero>("Calib_Zero");
        ASSERT_NE(method_, nullptr);
    }
    int Starts() const { return ObjectRequests(1691, 13, false); }
    // Counts command 131 in the device's whole request log. The figure is cumulative over a test
    // until ClearRequests, so a test compares it with zero or with a count taken earlier.
    int Polls() const {
        int n = 0;
        for (const auto& r : device->Requests()) n += r.Command == 131 ? 1 : 0;
        return n;
    }
    bool PagesLocked() { return Ctx().GUIManager()->LockState(); }
    // Validity stands for whether the row is shown, not whether its number is right: the method
    // hides the data set's row by clearing it and has to give the old state back when it ends or
    // is released.
    bool DataSetValid() {
        return datamodel::AsDataElement(Params().Item(kDataSetOffset))->Validity();
    }
    float DataSetOffset() { return platform::CSng(Value(kDataSetOffset)); }
    // 0 is the measuring run, 1 to 3 are the other sources. Tests that never call this get the
    // measuring run.
    void Mode(int mode) { SetValue("Zero_Calib_Mode", platform::Variant(int16_t(mode))); }

    std::shared_ptr<Calib_Zero> method_;
};

// ShownStep counts from 0, so 2 is the step the comments call step 3. Buttons gives one place per
// button with a dash where it is not offered: "-NC" means Next and Cancel.
TEST_F(CalibZeroTest, MeasuringRunIsPolledToItsEndAndStoresTheMeasuredOffset) {
    // Kept as the baseline for the last check, so the test does not depend on what the connected
    // instance starts with.
    const bool validity = DataSetValid();
    device->SetFunctionDurationMs(4000);
    device->SetZeroCalibrationResult(0.25f, 300.0f);
    EXPECT_EQ(Buttons(*method_), "-N-");
    Press(*method_, "cmdNext");
    EXPECT_EQ(Buttons(*method_), "---");
    // Pressing Next only sends the start. Until the converter accepts it the method does not count
    // as running, and no button is offered.
    EXPECT_EQ(method_->IDDMethod_MethodState(), 0);

    // On the manual clock the polls (200 ms apart) run to the function's end in one go; step 2
    // itself is looked at in the Cancel test.
    ASSERT_TRUE(RunUntil([&] { return method_->ShownStep() == 2; }));
    // Three polls give the loop below at least two gaps to compare; with fewer it could pass
    // almost without checking anything.
    EXPECT_GE(Polls(), 3);
    // Every poll started from the completion of the one before follows it after 200 ms.
    std::vector<int64_t> polled;
    for (const auto& r : device->Requests()) {
        if (r.Command == 131) polled.push_back(r.TimeMs);
    }
    // Only a lower bound: the 200 ms run from the completion of the previous poll, so the time
    // that poll took comes on top.
    for (size_t i = 1; i < polled.size(); ++i) EXPECT_GE(polled[i] - polled[i - 1], 200) << i;
    const auto bar = method_->Get<widgets::ProgressBar>("ProgressBar1");
    // The bar counts in seconds: the 4000 ms set above become 4.0.
    EXPECT_FLOAT_EQ(bar->Max(), 4.0f);
    EXPECT_FLOAT_EQ(bar->Value(), bar->Max());
    EXPECT_FALSE(PagesLocked());
    EXPECT_FALSE(method_->Function().TimerEnabled());
    EXPECT_FALSE(Params().Exists("ZERO_CAL_DELAYED/"));

    // Step 3 shows the measured value in the working row; the data set's row is hidden.
    EXPECT_EQ(Buttons(*method_), "-NC");
    EXPECT_FLOAT_EQ(platform::CSng(Value(kWorkingOffset)), 0.25f);
    EXPECT_FALSE(DataSetValid());
    const float before = DataSetOffset();

    // Next writes; step 4 follows the write's completion, then the data set has the value.
    EXPECT_EQ(ObjectRequests(53200, 33, true), 0);
    Press(*method_, "cmdNext");
    EXPECT_EQ(Buttons(*method_), "--C");
    // Press returns while the write is still under way, so the old step and the old data set value
    // must still be there, with only Cancel offered.
    EXPECT_EQ(method_->ShownStep(), 2);
    EXPECT_FLOAT_EQ(DataSetOffset(), before);
    ASSERT_TRUE(RunUntil([&] { return method_->ShownStep() == 3; }));
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_FLOAT_EQ(DataSetOffset(), 0.25f);
    EXPECT_EQ(ObjectRequests(53200, 33, true), 1);
    EXPECT_NEAR(DeviceNumber(53200, 33), 0.25, 1e-6);
    // The temperature from the simulated result sits in the same object as the offset and must
    // survive the write of the offset.
    EXPECT_NEAR(device->Value(53200, 33, 9).NumericValue(), 300.0, 1e-2);

    // Next on the last step leads back to step 0, which is where the running flag is given up and
    // the row's validity restored.
    ASSERT_TRUE(NextUntilStep(*method_, 0));
    EXPECT_FALSE(RunningFlag());
    EXPECT_EQ(DataSetValid(), validity);
    EXPECT_TRUE(host->MsgBoxes().empty());
}

TEST_F(CalibZeroTest, OtherSourcesWriteTheirValueAndTheDataSetTakesItAfterTheWrite) {
    // The three sources hold different values (-0.5, 1.25 and 2.5), so a mode that takes the wrong
    // one cannot pass.
    device->SetValue(device::ObjectKey{53201, 37}, 5, platform::Variant(-0.5f));
    device->SetValue(device::ObjectKey{53200, 33}, 5, platform::Variant(1.25f));
    SetValue(kDataSetOffset, platform::Variant(2.5f));
    struct Case {
        int Mode;
        // Which row is shown on the result step: neither for mode 1, the working row for mode 2,
        // the data set's own row for mode 3.
        bool WorkingShown, DataSetShown;
        float Written;
    };
    const Case cases[] = {
        {1, false, false, -0.5f}, {2, true, false, 1.25f}, {3, false, true, 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        // Each pass overwrites both places. After mode 1 they hold -0.5, and without this mode 2
        // would read -0.5 instead of 1.25.
        device->SetValue(device::ObjectKey{53200, 33}, 5, platform::Variant(1.25f));
        SetValue(kDataSetOffset, platform::Variant(2.5f));
        Mode(c.Mode);
        device->ClearRequests();
        ASSERT_TRUE(NextUntilStep(*method_, 2));
        // Mode 3 takes its value from the data set and needs no read. Mode 2 also reads 53201/37,
        // although its value comes from 53200/33.
        EXPECT_EQ(ObjectRequests(53201, 37, false), c.Mode == 3 ? 0 : 1);
        EXPECT_EQ(datamodel::AsDataElement(Params().Item(kWorkingOffset))->Validity(),
                  c.WorkingShown);
        EXPECT_EQ(DataSetValid(), c.DataSetShown);
        // The working element holds the value in every mode, also where its row is hidden.
        EXPECT_FLOAT_EQ(platform::CSng(Value(kWorkingOffset)), c.Written);
        ASSERT_TRUE(NextUntilStep(*method_, 3));
        EXPECT_NEAR(DeviceNumber(53200, 33), c.Written, 1e-6);
        EXPECT_FLOAT_EQ(DataSetOffset(), c.Written);
        ASSERT_TRUE(NextUntilStep(*method_, 0));
        EXPECT_FALSE(RunningFlag());
        EXPECT_EQ(Starts(), 0);
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

// Next hides the data set's row at once, before the read completes, so a release in between has to
// restore it and remove the working entries.
TEST_F(CalibZeroTest, ReleaseDuringTheReadGivesTheDataSetItsValidityBack) {
    const bool validity = DataSetValid();
    Mode(1);
    Press(*method_, "cmdNext");
    EXPECT_FALSE(DataSetValid());
    EXPECT_TRUE(method_->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(DataSetValid(), validity);
    EXPECT_FALSE(Params().Exists("s53200_32_zero_calib_value_t/"));
    loop.AdvanceTime(3000);  // the read's late completion changes nothing
    EXPECT_EQ(DataSetValid(), validity);
}

TEST_F(CalibZeroTest, SecondNextWhileTheReadRunsGoesOnWithTheLastRead) {
    device->SetValue(device::ObjectKey{53200, 33}, 5, platform::Variant(1.25f));
    Mode(2);
    Press(*method_, "cmdNext");
    Press(*method_, "cmdNext");  // the first read is still under way
    ASSERT_TRUE(RunUntil([&] { return method_->ShownStep() == 2; }));
    // Time runs on after the result step appears, so a leftover completion of either read would
    // show up as a message box, another step or a busy pointer.
    loop.AdvanceTime(3000);
    EXPECT_TRUE(host->MsgBoxes().empty());
    EXPECT_EQ(method_->ShownStep(), 2);
    EXPECT_EQ(Buttons(*method_), "-NC");
    EXPECT_EQ(method_->MousePointer(), 0);
    // Both presses sent their read; the second does not wait for the first or get dropped.
    EXPECT_EQ(ObjectRequests(53201, 37, false), 2);
    EXPECT_FLOAT_EQ(platform::CSng(Value(kWorkingOffset)), 1.25f);
    ASSERT_TRUE(NextUntilStep(*method_, 3));
    EXPECT_FLOAT_EQ(DataSetOffset(), 1.25f);
    ASSERT_TRUE(NextUntilStep(*method_, 0));
}

TEST_F(CalibZeroTest, FailedWriteStaysOnStepThreeAndLeavesTheDataSetAlone) {
    Mode(2);
    ASSERT_TRUE(NextUntilStep(*method_, 2));
    Enter(*method_, 3, "0.75");
    const float before = DataSetOffset();
    device->SetWriteProtected(true);
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return !host->MsgBoxes().empty(); }));
    // Goes on past the first box so that a second one for the same failure would be caught by the
    // exact list below.
    loop.AdvanceTime(2000);
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("error_during_connection")}));
    EXPECT_EQ(method_->ShownStep(), 2);
    EXPECT_EQ(Buttons(*method_), "-NC");
    EXPECT_EQ(method_->MousePointer(), 0);
    EXPECT_FLOAT_EQ(DataSetOffset(), before);
    // Written again once the converter takes it.
    device->SetWriteProtected(false);
    // Nothing is typed again before this Next, so the 0.75 that arrives shows that the failed
    // write kept the entry.
    ASSERT_TRUE(NextUntilStep(*method_, 3));
    EXPECT_FLOAT_EQ(DataSetOffset(), 0.75f);
    ASSERT_TRUE(NextUntilStep(*method_, 0));
}

TEST_F(CalibZeroTest, StartThatIsNotAcceptedGivesNextBack) {
    const bool validity = DataSetValid();
    // The two refusals differ in their message: a busy answer gives "device_busy", a start
    // answered with control byte 65 gives "calibration_failed".
    struct Case {
        int Busy;
        uint8_t Control;
        const char* Message;
    };
    const Case cases[] = {{1, 1, "device_busy"}, {0, 65, "calibration_failed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        // The host keeps the boxes of earlier passes. In the second pass this is 1, so exactly 2
        // are expected afterwards.
        const size_t shown = host->MsgBoxes().size();
        device->SetFunctionBusyCount(c.Busy);
        device->SetFunctionStartControlByte(c.Control);
        Press(*method_, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return host->MsgBoxes().size() > shown; }));
        EXPECT_EQ(Messages().back(), Text(c.Message));
        EXPECT_EQ(Messages().size(), shown + 1);
        EXPECT_EQ(method_->ShownStep(), 0);
        EXPECT_EQ(Buttons(*method_), "-N-");
        EXPECT_EQ(method_->MousePointer(), 0);
        EXPECT_FALSE(RunningFlag());
        EXPECT_FALSE(PagesLocked());
        EXPECT_EQ(DataSetValid(), validity);
        EXPECT_FALSE(Params().Exists("s1691_12_fkt_calib_zero_flow/"));
        EXPECT_EQ(Polls(), 0);
    }
}

TEST_F(CalibZeroTest, TimeOutLeavesStepTwoWithCancel) {
    device->SetFunctionDurationMs(2000);
    device->SetFunctionNeverEnds(true);
    Press(*method_, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return !host->MsgBoxes().empty(); }));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("calibration_failed")}));
    // The time-out unlocks the pages and stops the timer but does not leave the step; Cancel is
    // the only way back to step 0.
    EXPECT_EQ(method_->ShownStep(), 1);
    EXPECT_EQ(Buttons(*method_), "--C");
    EXPECT_FALSE(PagesLocked());
    EXPECT_FALSE(method_->Function().TimerEnabled());
    Press(*method_, "cmdCancel");
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_FALSE(RunningFlag());
    EXPECT_TRUE(method_->IDtmActiveXControl_PrepareToRelease());
}

TEST_F(CalibZeroTest, CancelWhilePollingUnlocksReleasesTheFlagAndARestartFindsTheDeviceBusy) {
    device->SetFunctionDurationMs(20000);
    // With polls answered, the manual clock would run through to the result step in one go.
    // Silence holds the method on the measuring step so that its state can be looked at.
    device->SetSilent(device::Target::Command(131), true);
    Press(*method_, "cmdNext");
    // The first poll goes unanswered: step 2 waits for it.
    ASSERT_TRUE(RunUntil([&] { return method_->ShownStep() == 1 && Polls() >= 1; }));
    EXPECT_EQ(method_->IDDMethod_MethodState(), 1);
    EXPECT_EQ(Buttons(*method_), "--C");
    EXPECT_TRUE(RunningFlag());
    EXPECT_TRUE(PagesLocked());
    EXPECT_TRUE(method_->Function().TimerEnabled());
    const auto bar = method_->Get<widgets::ProgressBar>("ProgressBar1");
    EXPECT_FLOAT_EQ(bar->Max(), 20.0f);
    EXPECT_LT(bar->Value(), 1.0f);
    Press(*method_, "cmdCancel");
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_FALSE(RunningFlag());
    EXPECT_FALSE(PagesLocked());
    EXPECT_FALSE(method_->Function().TimerEnabled());
    device->SetSilent(device::Target::Command(131), false);
    loop.AdvanceTime(5000);
    // The count is taken 5 s after Cancel, so a request still under way then does not matter; from
    // here on it must not grow.
    const int polls = Polls();
    loop.AdvanceTime(10000);
    EXPECT_EQ(Polls(), polls);
    EXPECT_EQ(method_->ShownStep(), 0);
    // Cancel said that the converter goes on with its function.
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("function_runs_on")}));

    // The converter still runs the function.
    Press(*method_, "cmdNext");
    // About 15 s have passed since Cancel, less than the function's 20 s, so the converter still
    // refuses a new start.
    ASSERT_TRUE(RunUntil([&] { return host->MsgBoxes().size() > 1; }));
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{Text("function_runs_on"), Text("device_busy")}));
    EXPECT_EQ(Buttons(*method_), "-N-");
}

// The converter stores what it measures when its function ends, also after a Cancel: from its
// acceptance on, the data set's offset and temperature claim no device value until a read.
TEST_F(CalibZeroTest, CancelAfterTheConverterAcceptedTheFunctionLeavesItsValuesUnknown) {
    constexpr const char* kDataSetTemperature =
        "s53200_32_zero_calib_value/p53203_32_f_temperature_when_zero_calibrat";
    const struct {
        const char* Name;
        int Step;           // shown when Cancel is pressed
        const char* Named;  // in the box Cancel shows: what the converter keeps
    } cases[] = {{"while measuring", 1, "goes on with the calibration function"},
                 {"on the result step", 2, "stored the offset it measured"}};
    float offset = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Gives 0.125, then 0.25: each pass stores a different offset, so the second cannot pass
        // on what the first left behind.
        offset += 0.125f;
        ASSERT_TRUE(Upload("up" + std::to_string(c.Step)));
        const auto dataSetOffset = datamodel::AsDataElement(Params().Item(kDataSetOffset));
        const auto temperature = datamodel::AsDataElement(Params().Item(kDataSetTemperature));
        // Without a device value at the start, the IsEmpty checks after Cancel would prove
        // nothing.
        ASSERT_FALSE(dataSetOffset->DeviceValue.IsEmpty());
        const platform::Variant before = dataSetOffset->TransientValue;
        device->SetFunctionDurationMs(4000);
        device->SetZeroCalibrationResult(offset, 300.0f);
        Mode(0);
        // While measuring, the polls go unanswered: step 2 waits for them.
        device->SetSilent(device::Target::Command(131), c.Step == 1);
        Press(*method_, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return method_->ShownStep() == c.Step; }));
        const size_t shown = host->MsgBoxes().size();
        Press(*method_, "cmdCancel");
        device->SetSilent(device::Target::Command(131), false);
        // Longer than the 4 s function, so the converter has ended it and stored its offset before
        // the next upload.
        loop.AdvanceTime(10000);
        EXPECT_EQ(method_->ShownStep(), 0);
        ASSERT_EQ(Messages().size(), shown + 1);
        EXPECT_NE(Messages().back().find(c.Named), std::string::npos) << Messages().back();
        EXPECT_TRUE(dataSetOffset->DeviceValue.IsEmpty());
        EXPECT_TRUE(temperature->DeviceValue.IsEmpty());
        // Only the device value is dropped; the number the data set shows stays as it was before
        // the run.
        EXPECT_EQ(DataSetOffset(), platform::CSng(before));

        // The next read tells the values the converter stored when its function ended.
        ASSERT_TRUE(Upload("again" + std::to_string(c.Step)));
        EXPECT_NEAR(DeviceNumber(53200, 33), offset, 1e-6);
        EXPECT_NEAR(platform::CDbl(dataSetOffset->DeviceValue), offset, 1e-6);
        EXPECT_FALSE(temperature->DeviceValue.IsEmpty());
    }
}

TEST_F(CalibZeroTest, FlagHeldByAnotherMethodSendsNothing) {
    const auto other = OpenMethod("Calib_Curr_out_A", "nav.2$");
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(NextUntilStep(*other, 1));
    // Drops the requests the other method made on its way to step 1, where it holds the running
    // flag.
    device->ClearRequests();
    Press(*method_, "cmdNext");
    loop.AdvanceTime(3000);
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("unable_to_start_method")}));
    EXPECT_EQ(Starts(), 0);
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_TRUE(other->HoldsRunningFlag());
    Press(*other, "cmdCancel");
}

TEST_F(CalibZeroTest, FlagTakenBeforeAcceptanceStopsTheFunction) {
    // Far longer than the 5 s waited below, so the absence of polls cannot come from the function
    // having ended by itself.
    device->SetFunctionDurationMs(20000);
    Press(*method_, "cmdNext");
    // Another method claims the flag while the start is under way.
    SetValue("IsMethodRunning", platform::Variant(true));
    ASSERT_TRUE(RunUntil([&] { return !host->MsgBoxes().empty(); }));
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("unable_to_start_method")}));
    EXPECT_EQ(method_->IDDMethod_MethodState(), 0);
    EXPECT_EQ(method_->ShownStep(), 0);
    EXPECT_EQ(Buttons(*method_), "-N-");
    EXPECT_EQ(method_->MousePointer(), 0);
    EXPECT_FALSE(PagesLocked());
    EXPECT_FALSE(method_->Function().TimerEnabled());
    loop.AdvanceTime(5000);
    EXPECT_EQ(Polls(), 0);
    // The method must not clear a flag it did not take. No real method holds it here, so the test
    // resets it itself.
    EXPECT_TRUE(RunningFlag());  // still the other one's
    SetValue("IsMethodRunning", platform::Variant(false));
}

}  // namespace
}  // namespace ui_methods_test
