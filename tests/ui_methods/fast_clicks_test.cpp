// Device methods clicked quickly while their exchanges are still on the line (the line's wire
// time holds them in flight): Next before a read has filled what it writes, a new run while an
// earlier run's read or write is under way, the release of a page right after Cancel, and the
// data set's rows around a method.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "frame/parameter_view.h"
#include "framework/ctl_parameter.h"
#include "method_fixture.h"
#include "platform/vb_string.h"
#include "ui/methods/calibration/calib_curr_out.h"
#include "ui/methods/calibration/calib_density_elements.h"

namespace ui_methods_test {
namespace {

using ui::methods::MethodTemplate;
namespace density = ui::methods::density;

constexpr const char* kZeroMode = "Zero_Calib_Mode";
constexpr const char* kZeroDataSetOffset =
    "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
constexpr const char* kZeroWorkingOffset =
    "s53200_32_zero_calib_value_t/p53201_32_f_zero_flow_offset_percent_t";
constexpr const char* kDensityPoint1 =
    "p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r";
constexpr const char* kDensityPoint2 =
    "p53216_32_f_density_pt2_value_r/p53216_32_f_density_pt2_value_r";
constexpr const char* kTrimPoint2 =
    "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2";
constexpr const char* kCalibrationPoint2 =
    "p23558_28_calibration_point_2_current/p23558_28_calibration_point_2_current";
// Rows of the zero point's working offset and of the density's working point values.
constexpr int kZeroWorkingRow = 3;
constexpr int kDensityPoint1Row = 10;
constexpr int kDensityPoint2Row = 14;
constexpr int kTrimPoint2Row = 17;
constexpr uint8_t kWarmStart = 3;

class FastClickTest : public MethodTest {
  protected:
    void SetUp() override {
        pipe.SetDelayByWireTime(true);
        ConnectedInstance();
    }
    void Choose(const char* element, int value) {
        SetValue(element, platform::Variant(static_cast<int16_t>(value)));
    }
    double Number(const std::string& path) { return platform::CDbl(Value(path)); }
    datamodel::clsDataElement& Data(const std::string& path) {
        return *datamodel::AsDataElement(Params().Item(path));
    }
    // Presses Next once the converter has received a write of the object (after `received`).
    bool UntilWritten(uint16_t object, uint8_t sub, int received) {
        return RunUntil([&] { return ObjectRequests(object, sub, true) > received; });
    }
    // Every exchange of the method has ended: idle pointer, Next on, and the line quiet.
    bool Settled(MethodTemplate& method) {
        const bool idle = RunUntil(
            [&] { return method.MousePointer() == 0 && method.ProgBar()->CmdNextEnabled(); });
        loop.AdvanceTime(10000);
        return idle;
    }
    // The texts of the message boxes shown since `from` boxes had been shown.
    std::vector<std::string> MessagesSince(size_t from) const {
        const std::vector<std::string> all = Messages();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
    }
    size_t WarmStarts() const {
        const auto& codes = device->SystemCommands();
        return static_cast<size_t>(std::count(codes.begin(), codes.end(), kWarmStart));
    }
};

// Next on step 3 of the current-output calibration writes point 2 only once the point-2 read
// has filled it: Next is off while the read is on the line, and after a failed read Next reads
// again.
TEST_F(FastClickTest, CurrentCalibrationWritesPointTwoOnlyAfterItsRead) {
    struct Case {
        const char* Method;
        uint16_t First;  // object of the point-1 current
        bool ReadFails;
    };
    const Case cases[] = {{"Calib_Curr_out_A", 23557, false},
                          {"Calib_Curr_out_B", 23813, false},
                          {"Calib_Curr_out_C", 24069, false},
                          {"Calib_Curr_out_A", 23557, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Method) + (c.ReadFails ? ", read fails" : ""));
        const uint16_t point2 = c.First + 1;
        device->SetValue({point2, 29}, 5, platform::Variant(0.0201f));
        const size_t shown = host->MsgBoxes().size();
        const int written = ObjectRequests(point2, 29, true);
        const auto method = OpenMethod<ui::methods::CalibCurrOut>(c.Method, "nav.fast$");
        ASSERT_NE(method, nullptr);
        ASSERT_TRUE(NextUntilStep(*method, 1));
        Enter(*method, 0, "4.1");
        if (c.ReadFails) device->SetResponseCode(device::Target::Object(point2, 29), 5);
        Press(*method, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return method->ShownStep() == 2; }));
        EXPECT_EQ(Buttons(*method), "B-C");
        // Next is off; a click that reaches the method all the same writes nothing.
        Press(*method, "cmdNext");
        if (c.ReadFails) {
            ASSERT_TRUE(RunUntil([&] { return host->MsgBoxes().size() > shown; }));
            EXPECT_EQ(MessagesSince(shown),
                      (std::vector<std::string>{Text("error_during_connection")}));
            device->ClearResponseCode(device::Target::Object(point2, 29));
            EXPECT_EQ(Buttons(*method), "BNC");
            Press(*method, "cmdNext");  // reads point 2 again
        }
        // Idle once the loop of step 3 has been answered: the row takes the value then.
        ASSERT_TRUE(
            RunUntil([&] { return method->MousePointer() == 0 && !method->ExchangeUnderWay(); }));
        EXPECT_EQ(method->ShownStep(), 2);
        EXPECT_EQ(Buttons(*method), "BNC");
        EXPECT_EQ(ObjectRequests(point2, 29, true), written);
        Enter(*method, 1, "19.9");
        ASSERT_TRUE(NextUntilStep(*method, 3));
        EXPECT_NEAR(DeviceNumber(point2, 29), 0.0199, 1e-7);
        ASSERT_TRUE(NextUntilStep(*method, 0));
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
        EXPECT_EQ(host->MsgBoxes().size(), shown + (c.ReadFails ? 1 : 0));
    }
}

// Cancel on step 3 of the current-output calibration while the point-2 read is on the line, then
// Next at once: the new run waits for that read (hourglass, Next off), then reads point 1 and
// shows step 2, with no connection error.
TEST_F(FastClickTest, NextRightAfterCancelWaitsForThePointTwoRead) {
    struct Case {
        const char* Method;
        uint16_t First;  // object of the point-1 current
    };
    for (const Case& c : {Case{"Calib_Curr_out_A", 23557}, Case{"Calib_Curr_out_C", 24069}}) {
        SCOPED_TRACE(c.Method);
        const auto method = OpenMethod(c.Method, "nav.fast$");
        ASSERT_NE(method, nullptr);
        ASSERT_TRUE(NextUntilStep(*method, 1));
        Enter(*method, 0, "4.1");
        Press(*method, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return method->ShownStep() == 2; }));
        ASSERT_TRUE(method->ExchangeUnderWay());  // the point-2 read
        const int point1Reads = ObjectRequests(c.First, 29, false);
        Press(*method, "cmdCancel");
        EXPECT_EQ(Buttons(*method), "-N-");
        Press(*method, "cmdNext");
        EXPECT_EQ(method->MousePointer(), ui::methods::kHourglass);
        EXPECT_EQ(Buttons(*method), "---");
        ASSERT_TRUE(
            RunUntil([&] { return method->ShownStep() == 1 && method->MousePointer() == 0; }));
        EXPECT_EQ(ObjectRequests(c.First, 29, false), point1Reads + 1);
        EXPECT_EQ(Buttons(*method), "-NC");
        Press(*method, "cmdCancel");
        ASSERT_TRUE(Settled(*method));
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

// The zero point's source "data set" chosen while the read of "the converter's offset" is on
// the line: that read's answer must not overwrite the data set's offset in the working record,
// whether Next on step 3 comes after the read's answer or before it.
TEST_F(FastClickTest, ZeroPointReadOfAnEarlierRunNeverReachesTheWorkingRecord) {
    for (const bool nextAtOnce : {false, true}) {
        SCOPED_TRACE(nextAtOnce ? "Next at once" : "Next after the read's answer");
        device->SetValue({53200, 33}, 5, platform::Variant(0.0f));
        SetValue(kZeroDataSetOffset, platform::Variant(1.234f));
        const auto method = OpenMethod("Calib_Zero", "nav.fast$");
        ASSERT_NE(method, nullptr);
        Choose(kZeroMode, 2);
        Press(*method, "cmdNext");
        Choose(kZeroMode, 3);
        Press(*method, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return method->ShownStep() == 2; }));
        if (!nextAtOnce) loop.AdvanceTime(3000);
        EXPECT_FLOAT_EQ(platform::CSng(Value(kZeroWorkingOffset)), 1.234f);
        Press(*method, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return method->ShownStep() == 3; }));
        loop.AdvanceTime(3000);
        EXPECT_NEAR(DeviceNumber(53200, 33), 1.234, 1e-6);
        EXPECT_FLOAT_EQ(platform::CSng(Value(kZeroDataSetOffset)), 1.234f);
        ASSERT_TRUE(NextUntilStep(*method, 0));
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

// A write cancelled on the line, then a new run that refills the working copy and is cancelled
// too: the converter and the data set end with the values of the cancelled write.
TEST_F(FastClickTest, NewRunDoesNotRefillTheWorkingCopyOfAWriteStillOnTheLine) {
    struct Case {
        const char* Method;
        std::function<void(MethodTemplate&)> ToWritingStep;
        uint16_t Object;  // the first record of the write
        const char* ModeElement;
        int NewMode;
        int NewRunStep;  // the step the new run shows
        std::function<void()> Check;
    };
    const Case cases[] = {
        {"Calib_Zero",
         [&](MethodTemplate& method) {
             SetValue(kZeroDataSetOffset, platform::Variant(0.0f));
             Choose(kZeroMode, 2);
             ASSERT_TRUE(NextUntilStep(method, 2));
             Enter(method, kZeroWorkingRow, "1.5");
         },
         53200, kZeroMode, 3, 2,
         [&] {
             EXPECT_NEAR(DeviceNumber(53200, 33), 1.5, 1e-6);
             EXPECT_FLOAT_EQ(platform::CSng(Value(kZeroDataSetOffset)), 1.5f);
         }},
        {"Calib_Density",
         [&](MethodTemplate& method) {
             // The converter's point 2 differs from the data set's read-back copy (0).
             device->SetValue({53216, 33}, 5, platform::Variant(1400.0f));
             Choose(density::kMode, 3);
             ASSERT_TRUE(NextUntilStep(method, 1));
             Enter(method, kDensityPoint1Row, "1002");
             Enter(method, kDensityPoint2Row, "1500");
         },
         53206, density::kMode, 5, 1,
         [&] {
             EXPECT_NEAR(DeviceNumber(53208, 33), 1002.0, 1e-3);
             EXPECT_NEAR(DeviceNumber(53216, 33), 1500.0, 1e-3);
             EXPECT_NEAR(Number(kDensityPoint1), 1002.0, 1e-3);
             EXPECT_NEAR(Number(kDensityPoint2), 1500.0, 1e-3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Method);
        const auto method = OpenMethod(c.Method, "nav.fast$");
        ASSERT_NE(method, nullptr);
        c.ToWritingStep(*method);
        const int received = ObjectRequests(c.Object, 33, true);
        Press(*method, "cmdNext");
        ASSERT_TRUE(UntilWritten(c.Object, 33, received));
        Press(*method, "cmdCancel");
        Choose(c.ModeElement, c.NewMode);
        Press(*method, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return method->ShownStep() == c.NewRunStep; }));
        Press(*method, "cmdCancel");
        ASSERT_TRUE(Settled(*method));
        EXPECT_EQ(method->ShownStep(), 0);
        c.Check();
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

// The page is released right after Cancel while what Cancel still owes is on the line (the
// restore and warm start of the trim, a late write): the release is refused until it has
// completed, so the converter ends as Cancel promised. Meanwhile the page does not look idle:
// the hourglass shows and Next is off.
TEST_F(FastClickTest, ReleaseRightAfterCancelWaitsForWhatCancelOwes) {
    struct Case {
        const char* Name;
        const char* Method;
        std::function<void(MethodTemplate&)> ToCancel;  // up to the moment of Cancel
        std::function<void()> Check;
    };
    size_t warmStarts = 0;
    const auto trimToStepTwo = [&](MethodTemplate& method) {
        device->SetValue({23557, 33}, 5, platform::Variant(0.0042f));
        device->SetValue({23558, 33}, 5, platform::Variant(0.0201f));
        ASSERT_TRUE(Upload("up"));
        ASSERT_TRUE(NextUntilStep(method, 1));
        Enter(method, 16, "4.05");
        warmStarts = WarmStarts();
    };
    const auto trimRestored = [&] {
        EXPECT_NEAR(DeviceNumber(23557, 33), 0.0042, 1e-7);
        EXPECT_NEAR(DeviceNumber(23558, 33), 0.0201, 1e-7);
        EXPECT_EQ(WarmStarts(), warmStarts + 1);
    };
    const Case cases[] = {
        {"trim, Cancel once point 1 has reached the converter", "Trim_Curr_Out_A",
         [&](MethodTemplate& method) {
             trimToStepTwo(method);
             ASSERT_TRUE(NextUntilStep(method, 2));
             Enter(method, 17, "19.9");
             warmStarts = WarmStarts();
             const int received = ObjectRequests(23557, 33, true);
             Press(method, "cmdNext");
             ASSERT_TRUE(UntilWritten(23557, 33, received));
         },
         trimRestored},
        {"trim, Cancel on step 2", "Trim_Curr_Out_A", trimToStepTwo, trimRestored},
        {"density, Cancel once point 2 is on the line", "Calib_Density",
         [&](MethodTemplate& method) {
             Choose(density::kMode, 3);
             ASSERT_TRUE(NextUntilStep(method, 1));
             Enter(method, kDensityPoint1Row, "1002");
             Enter(method, kDensityPoint2Row, "1500");
             const int received = ObjectRequests(53211, 33, true);
             Press(method, "cmdNext");
             ASSERT_TRUE(UntilWritten(53211, 33, received));
         },
         [&] {
             EXPECT_NEAR(DeviceNumber(53216, 33), 1500.0, 1e-3);
             EXPECT_NEAR(Number(kDensityPoint2), 1500.0, 1e-3);
         }},
        {"zero point, Cancel while the write is on the line", "Calib_Zero",
         [&](MethodTemplate& method) {
             Choose(kZeroMode, 2);
             ASSERT_TRUE(NextUntilStep(method, 2));
             Enter(method, kZeroWorkingRow, "1.5");
             Press(method, "cmdNext");
         },
         [&] {
             EXPECT_NEAR(DeviceNumber(53200, 33), 1.5, 1e-6);
             EXPECT_FLOAT_EQ(platform::CSng(Value(kZeroDataSetOffset)), 1.5f);
         }},
        {"current calibration, Cancel while point 1 is being written", "Calib_Curr_out_A",
         [&](MethodTemplate& method) {
             ASSERT_TRUE(NextUntilStep(method, 1));
             Enter(method, 0, "4.1");
             Press(method, "cmdNext");
         },
         [&] { EXPECT_NEAR(DeviceNumber(23557, 29), 0.0041, 1e-7); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const size_t shown = host->MsgBoxes().size();
        const auto method = OpenMethod(c.Method, "nav.fast$");
        ASSERT_NE(method, nullptr);
        c.ToCancel(*method);
        Press(*method, "cmdCancel");
        EXPECT_EQ(method->IDDMethod_MethodState(), 0);
        EXPECT_EQ(method->MousePointer(), ui::methods::kHourglass);
        EXPECT_EQ(Buttons(*method), "---");
        EXPECT_FALSE(method->IDtmActiveXControl_PrepareToRelease());
        EXPECT_EQ(MessagesSince(shown),
                  (std::vector<std::string>{Text("err_cant_terminate_method_in_process")}));
        EXPECT_FALSE(method->InvokeId().empty());
        ASSERT_TRUE(Settled(*method));
        EXPECT_EQ(Comm().RetryCount(), 3);
        c.Check();
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
        EXPECT_EQ(host->MsgBoxes().size(), shown + 1);
    }
}

// After a write the converter took, the written row of the data set shows the written value as
// its device value (neither "differs from device" nor "not yet downloaded"), while the data set
// has an unsaved change.
TEST_F(FastClickTest, WrittenRowTakesTheWrittenValueAsItsDeviceValue) {
    struct Case {
        const char* Method;
        std::function<void(MethodTemplate&)> ToWritingStep;
        int DoneStep;
        const char* Row;
        double Written;
    };
    const Case cases[] = {
        {"Calib_Zero",
         [&](MethodTemplate& method) {
             Choose(kZeroMode, 2);
             ASSERT_TRUE(NextUntilStep(method, 2));
             Enter(method, kZeroWorkingRow, "1.234");
         },
         3, kZeroDataSetOffset, 1.234},
        {"Calib_Density",
         [&](MethodTemplate& method) {
             Choose(density::kMode, 3);
             ASSERT_TRUE(NextUntilStep(method, 1));
             Enter(method, kDensityPoint1Row, "1002");
         },
         6, kDensityPoint1, 1002.0},
    };
    ASSERT_TRUE(Upload("up"));
    const platform::Variant uploaded = Value("DataStatus");
    ASSERT_NE(platform::CLng(uploaded), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Method);
        Data("DataStatus").TransientValue = uploaded;
        const auto method = OpenMethod(c.Method, "nav.fast$");
        ASSERT_NE(method, nullptr);
        c.ToWritingStep(*method);
        ASSERT_TRUE(NextUntilStep(*method, c.DoneStep));
        const datamodel::clsDataElement& row = Data(c.Row);
        EXPECT_NEAR(platform::CDbl(row.TransientValue), c.Written, 1e-4);
        EXPECT_NEAR(platform::CDbl(row.DeviceValue), c.Written, 1e-4);
        const frame::ParameterDetail detail = frame::ParameterDetailOf(row, Ctx());
        EXPECT_FALSE(detail.DiffersFromDevice);
        EXPECT_FALSE(detail.Row.Changed);
        ASSERT_TRUE(NextUntilStep(*method, 0));
        loop.DoEvents();
        // Weighed at the run's end: the project file still holds the old value.
        EXPECT_EQ(DataStatus(), 2);
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

// A value typed while a method's read or write is on the line: the rows take no input until it
// has completed. So a write's completion puts into the data set, as value and device value,
// what the converter received, and a read never overwrites a typed value unseen.
TEST_F(FastClickTest, RowsTakeNoInputWhileAnExchangeIsOnTheLine) {
    struct Case {
        const char* Name;
        const char* Method;
        std::function<void(MethodTemplate&)> ToExchange;  // until the exchange is on the line
        int Row;                                          // the row typed into meanwhile
        std::function<void(MethodTemplate&)> Check;       // once it has completed
    };
    const auto writtenRow = [&](const char* path, double value) {
        const datamodel::clsDataElement& row = Data(path);
        EXPECT_NEAR(platform::CDbl(row.TransientValue), value, 1e-4);
        EXPECT_NEAR(platform::CDbl(row.DeviceValue), value, 1e-4);
    };
    const Case cases[] = {
        {"zero point, its write", "Calib_Zero",
         [&](MethodTemplate& method) {
             Choose(kZeroMode, 2);
             ASSERT_TRUE(NextUntilStep(method, 2));
             Enter(method, kZeroWorkingRow, "1.5");
             const int received = ObjectRequests(53200, 33, true);
             Press(method, "cmdNext");
             ASSERT_TRUE(UntilWritten(53200, 33, received));
         },
         kZeroWorkingRow,
         [&](MethodTemplate&) {
             EXPECT_NEAR(DeviceNumber(53200, 33), 1.5, 1e-6);
             writtenRow(kZeroDataSetOffset, 1.5);
         }},
        {"density, the write of its points", "Calib_Density",
         [&](MethodTemplate& method) {
             Choose(density::kMode, 3);
             ASSERT_TRUE(NextUntilStep(method, 1));
             Enter(method, kDensityPoint1Row, "1002");
             const int received = ObjectRequests(53208, 33, true);
             Press(method, "cmdNext");
             ASSERT_TRUE(UntilWritten(53208, 33, received));
         },
         kDensityPoint1Row,
         [&](MethodTemplate&) {
             EXPECT_NEAR(DeviceNumber(53208, 33), 1002.0, 1e-3);
             writtenRow(kDensityPoint1, 1002.0);
         }},
        {"trim, the write of its points", "Trim_Curr_Out_A",
         [&](MethodTemplate& method) {
             ASSERT_TRUE(NextUntilStep(method, 1));
             Enter(method, kTrimPoint2Row - 1, "4.05");
             ASSERT_TRUE(NextUntilStep(method, 2));
             Enter(method, kTrimPoint2Row, "19.9");
             const int received = ObjectRequests(23558, 33, true);
             Press(method, "cmdNext");
             ASSERT_TRUE(UntilWritten(23558, 33, received));
         },
         kTrimPoint2Row,
         [&](MethodTemplate&) {
             EXPECT_NEAR(DeviceNumber(23558, 33), 0.0199, 1e-7);
             writtenRow(kTrimPoint2, 19.9);
         }},
        {"current calibration, the read of point 2", "Calib_Curr_out_A",
         [&](MethodTemplate& method) {
             device->SetValue({23558, 29}, 5, platform::Variant(0.0201f));
             ASSERT_TRUE(NextUntilStep(method, 1));
             Enter(method, 0, "4.1");
             const int read = ObjectRequests(23558, 29, false);
             Press(method, "cmdNext");
             ASSERT_TRUE(RunUntil([&] {
                 return method.ShownStep() == 2 && ObjectRequests(23558, 29, false) > read;
             }));
         },
         1,
         [&](MethodTemplate& method) {
             EXPECT_NEAR(Number(kCalibrationPoint2), 20.1, 1e-3);
             // Typed now, the value stays.
             Enter(method, 1, "19.5");
             loop.AdvanceTime(3000);
             EXPECT_NEAR(Number(kCalibrationPoint2), 19.5, 1e-3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto method = OpenMethod(c.Method, "nav.fast$");
        ASSERT_NE(method, nullptr);
        c.ToExchange(*method);
        ASSERT_TRUE(method->ExchangeUnderWay());
        const auto row = method->Get<framework::ctlParameter>("ctlParameter", c.Row);
        EXPECT_FALSE(row->Enabled());
        EXPECT_FALSE(row->StartEdit() && row->Type(platform::Variant(std::string("7"))));
        ASSERT_TRUE(RunUntil([&] { return !method->ExchangeUnderWay(); }));
        EXPECT_TRUE(row->Enabled());
        c.Check(*method);
        Press(*method, method->ProgBar()->CmdCancelEnabled() ? "cmdCancel" : "cmdNext");
        ASSERT_TRUE(Settled(*method));
        EXPECT_EQ(method->ShownStep(), 0);
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

// Opening a method and leaving it on step 1 changes nothing in the data set.
TEST_F(FastClickTest, OpeningAMethodLeavesTheDataSetUnchanged) {
    ASSERT_TRUE(Upload("up"));
    const int32_t uploaded = DataStatus();
    ASSERT_NE(uploaded, 2);
    for (const char* name : {"Calib_Curr_out_A", "Calib_Curr_out_B", "Calib_Curr_out_C",
                             "Calib_Zero", "Calib_Density", "Trim_Curr_Out_A"}) {
        SCOPED_TRACE(name);
        const auto method = OpenMethod(name, "nav.fast$");
        ASSERT_NE(method, nullptr);
        loop.DoEvents();
        EXPECT_EQ(DataStatus(), uploaded);
        // The method's own rows, nothing read or entered yet, are no change either.
        for (const auto& element : Params().Snapshot()) {
            const auto data = datamodel::AsDataElement(element);
            if (!data || !data->Temporary || !frame::IsListedParameter(*data)) continue;
            EXPECT_FALSE(frame::ParameterRowOf(*data, Ctx()).Changed) << data->Name;
        }
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
        EXPECT_EQ(DataStatus(), uploaded);
    }
}

}  // namespace
}  // namespace ui_methods_test
