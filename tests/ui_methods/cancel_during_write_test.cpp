// Cancel pressed while a method's write is on the line, in each method that writes to the
// converter. The line's wire time holds the write in flight: Cancel comes once the converter
// has received the first record of the write and before it has answered.

#include <algorithm>
#include <functional>

#include "method_fixture.h"
#include "ui/methods/calibration/calib_density_elements.h"

namespace ui_methods_test {
namespace {

using ui::methods::MethodTemplate;

constexpr uint8_t kWarmStart = 3;
constexpr const char* kZeroDataSetOffset =
    "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
constexpr const char* kDensityPoint1ReadBack =
    "p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r";

class CancelDuringWriteTest : public MethodTest {
  protected:
    void SetUp() override {
        pipe.SetDelayByWireTime(true);
        ConnectedInstance();
    }
    size_t WarmStarts() const {
        const auto& codes = device->SystemCommands();
        return static_cast<size_t>(std::count(codes.begin(), codes.end(), kWarmStart));
    }
};

TEST_F(CancelDuringWriteTest, MethodEndsOnStepOneWithNextAndTheConverterAgreesWithTheDataSet) {
    struct Case {
        const char* Method;
        // Brings the opened method to the step whose Next writes.
        std::function<void(MethodTemplate&)> ToWritingStep;
        uint16_t Object;  // the first record of the write, and its sub-number
        uint8_t Sub;
        std::function<void()> Check;  // once every late completion has arrived
    };
    size_t warmStarts = 0;
    const Case cases[] = {
        {"Trim_Curr_Out_A",
         [&](MethodTemplate& method) {
             device->SetValue({23557, 33}, 5, platform::Variant(0.0042f));
             device->SetValue({23558, 33}, 5, platform::Variant(0.0201f));
             ASSERT_TRUE(Upload("up"));
             ASSERT_TRUE(NextUntilStep(method, 1));
             Enter(method, 16, "4.05");
             ASSERT_TRUE(NextUntilStep(method, 2));
             Enter(method, 17, "19.9");
             warmStarts = WarmStarts();
         },
         23557, 33,
         [&] {
             // The points the converter held before the run, then one warm start.
             EXPECT_NEAR(DeviceNumber(23557, 33), 0.0042, 1e-7);
             EXPECT_NEAR(DeviceNumber(23558, 33), 0.0201, 1e-7);
             EXPECT_EQ(WarmStarts(), warmStarts + 1);
         }},
        {"Calib_Curr_out_A",
         [&](MethodTemplate& method) {
             ASSERT_TRUE(NextUntilStep(method, 1));
             Enter(method, 0, "4.1");
         },
         23557, 29,
         [&] {
             // The run does not go on to point 2.
             EXPECT_EQ(ObjectRequests(23558, 29, false), 0);
         }},
        {"Calib_Zero",
         [&](MethodTemplate& method) {
             SetValue("Zero_Calib_Mode", platform::Variant(int16_t{2}));
             ASSERT_TRUE(NextUntilStep(method, 2));
             Enter(method, 3, "1.5");
         },
         53200, 33,
         [&] {
             EXPECT_NEAR(DeviceNumber(53200, 33), 1.5, 1e-6);
             EXPECT_FLOAT_EQ(platform::CSng(Value(kZeroDataSetOffset)), 1.5f);
         }},
        {"Calib_Density",
         [&](MethodTemplate& method) {
             SetValue(ui::methods::density::kMode, platform::Variant(int16_t{3}));
             ASSERT_TRUE(NextUntilStep(method, 1));
             Enter(method, 10, "1002");
         },
         53206, 33,
         [&] {
             EXPECT_NEAR(DeviceNumber(53208, 33), 1002.0, 1e-3);
             EXPECT_NEAR(platform::CDbl(Value(kDensityPoint1ReadBack)), 1002.0, 1e-3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Method);
        const auto method = OpenMethod(c.Method);
        ASSERT_NE(method, nullptr);
        c.ToWritingStep(*method);
        const size_t shown = host->MsgBoxes().size();
        const int received = ObjectRequests(c.Object, c.Sub, true);
        Press(*method, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return ObjectRequests(c.Object, c.Sub, true) > received; }));
        ASSERT_TRUE(method->ProgBar()->CmdCancelEnabled());
        Press(*method, "cmdCancel");
        EXPECT_EQ(method->ShownStep(), 0);
        EXPECT_FALSE(RunningFlag());

        EXPECT_TRUE(RunUntil(
            [&] { return method->MousePointer() == 0 && method->ProgBar()->CmdNextEnabled(); }));
        loop.AdvanceTime(10000);
        EXPECT_EQ(method->ShownStep(), 0);
        EXPECT_EQ(method->IDDMethod_MethodState(), 0);
        EXPECT_EQ(Buttons(*method), "-N-");
        EXPECT_EQ(method->MousePointer(), 0);
        EXPECT_EQ(Comm().RetryCount(), 3);
        EXPECT_FALSE(RunningFlag());
        EXPECT_EQ(host->MsgBoxes().size(), shown);
        c.Check();
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

// The zero point with the source "data set" and the density's restore, started again right
// after Cancel: the new run waits for the write Cancel left on the line before it refills the
// working copy, then writes again.
TEST_F(CancelDuringWriteTest, WriteRightAfterCancelWaitsForTheWriteStillOnTheLine) {
    struct Case {
        const char* Method;
        const char* ModeElement;
        int16_t Mode;
        int WritingStep;  // shown at once by Next on step 1
        uint16_t Object;  // the first record of the write
        int DoneStep;
    };
    const Case cases[] = {
        {"Calib_Zero", "Zero_Calib_Mode", 3, 2, 53200, 3},
        {"Calib_Density", ui::methods::density::kMode, 5, 1, 53206, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Method);
        const auto method = OpenMethod(c.Method);
        ASSERT_NE(method, nullptr);
        SetValue(c.ModeElement, platform::Variant(c.Mode));
        Press(*method, "cmdNext");
        ASSERT_EQ(method->ShownStep(), c.WritingStep);
        const int received = ObjectRequests(c.Object, 33, true);
        Press(*method, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return ObjectRequests(c.Object, 33, true) > received; }));
        Press(*method, "cmdCancel");
        Press(*method, "cmdNext");
        EXPECT_EQ(method->ShownStep(), 0);
        EXPECT_EQ(Buttons(*method), "---");
        ASSERT_TRUE(RunUntil([&] { return method->ShownStep() == c.WritingStep; }));
        Press(*method, "cmdNext");
        EXPECT_EQ(method->MousePointer(), ui::methods::kHourglass);
        EXPECT_FALSE(method->ProgBar()->CmdNextEnabled());
        ASSERT_TRUE(RunUntil([&] { return method->ShownStep() == c.DoneStep; }));
        EXPECT_EQ(ObjectRequests(c.Object, 33, true), received + 2);
        EXPECT_EQ(Buttons(*method), "-N-");
        ASSERT_TRUE(NextUntilStep(*method, 0));
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

}  // namespace
}  // namespace ui_methods_test
