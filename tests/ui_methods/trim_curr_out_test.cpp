// The current-output trim against the simulated converter: a whole run of each output, the
// test current in the unit selected, Cancel's restore, a refused flag, failed starts and warm
// starts.

#include "ui/methods/calibration/trim_curr_out.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "frame/parameter_view.h"
#include "method_fixture.h"
#include "platform/vb_string.h"

namespace ui_methods_test {
namespace {

using ui::methods::TrimCurrOut;

constexpr uint8_t kWarmStart = 3;

struct Output {
    const char* Method;
    uint16_t TrimPoint1;   // sub 33; point 2 is the next number
    uint16_t TestCurrent;  // sub 17
    int FirstRow;          // index of the step-2 row
};
constexpr Output kOutputs[] = {{"Trim_Curr_Out_A", 23557, 5140, 16},
                               {"Trim_Curr_Out_B", 23813, 5396, 26},
                               {"Trim_Curr_Out_C", 24069, 9236, 26}};

class TrimCurrOutTest : public MethodTest {
  protected:
    void SetUp() override { ConnectedInstance(); }

    size_t WarmStarts() const {
        const auto& codes = device->SystemCommands();
        return static_cast<size_t>(std::count(codes.begin(), codes.end(), kWarmStart));
    }
    float TestCurrentSent(uint16_t object) const {
        return static_cast<float>(DeviceNumber(object, 17));
    }
};

TEST_F(TrimCurrOutTest, WholeRunOfEachOutputTrimsThePointsAndWarmStartsTwice) {
    for (const Output& output : kOutputs) {
        SCOPED_TRACE(output.Method);
        device->SetValue({output.TrimPoint1, 33}, 5, platform::Variant(0.0041f));
        const size_t warmStarts = WarmStarts();
        const auto method = OpenMethod<TrimCurrOut>(output.Method);
        ASSERT_NE(method, nullptr);

        // Next: both points back to 4 mA and 20 mA, written, warm start, then step 2 with the
        // test current 4 mA (the converter holds amperes).
        ASSERT_TRUE(NextUntilStep(*method, 1));
        EXPECT_TRUE(RunningFlag());
        EXPECT_EQ(Buttons(*method), "-NC");
        EXPECT_FLOAT_EQ(static_cast<float>(DeviceNumber(output.TrimPoint1, 33)), 0.004f);
        EXPECT_FLOAT_EQ(static_cast<float>(DeviceNumber(output.TrimPoint1 + 1, 33)), 0.02f);
        EXPECT_EQ(WarmStarts(), warmStarts + 1);
        EXPECT_EQ(Comm().RetryCount(), 3);
        ASSERT_TRUE(RunUntil([&] { return TestCurrentSent(output.TestCurrent) > 0; }));
        EXPECT_FLOAT_EQ(TestCurrentSent(output.TestCurrent), 0.004f);

        Enter(*method, output.FirstRow, "4.05");
        ASSERT_TRUE(NextUntilStep(*method, 2));
        EXPECT_EQ(Buttons(*method), "BNC");
        ASSERT_TRUE(RunUntil([&] { return TestCurrentSent(output.TestCurrent) > 0.01f; }));
        EXPECT_FLOAT_EQ(TestCurrentSent(output.TestCurrent), 0.02f);

        Enter(*method, output.FirstRow + 1, "19.9");
        ASSERT_TRUE(NextUntilStep(*method, 3));
        EXPECT_EQ(Buttons(*method), "-N-");
        EXPECT_NEAR(DeviceNumber(output.TrimPoint1, 33), 0.00405, 1e-7);
        EXPECT_NEAR(DeviceNumber(output.TrimPoint1 + 1, 33), 0.0199, 1e-7);
        EXPECT_EQ(WarmStarts(), warmStarts + 2);

        ASSERT_TRUE(NextUntilStep(*method, 0));
        EXPECT_FALSE(RunningFlag());
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

// A first point typed out of its range and not confirmed stops Next on the step that shows it,
// naming it; confirmed in range, the run goes on.
TEST_F(TrimCurrOutTest, APointItsRowRefusesStopsTheStepThatShowsIt) {
    device->SetValue({23557, 33}, 5, platform::Variant(0.0041f));
    const auto method = OpenMethod<TrimCurrOut>("Trim_Curr_Out_A");
    ASSERT_TRUE(NextUntilStep(*method, 1));
    const auto row = method->Get<framework::ctlParameter>("ctlParameter", 16);
    ASSERT_TRUE(row->StartEdit());
    ASSERT_TRUE(row->Type(platform::Variant("9")));  // 3.6 .. 5.5 mA
    const size_t shown = host->MsgBoxes().size();
    Press(*method, "cmdNext");
    loop.AdvanceTime(1000);
    EXPECT_EQ(method->ShownStep(), 1);
    const std::vector<std::string> said = MessagesSince(shown);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("set p23557_32_customer_calibration_point_1/"
                           "p23557_32_customer_calibration_point_1"),
              std::string::npos)
        << said[0];

    Enter(*method, 16, "4.05");
    ASSERT_TRUE(NextUntilStep(*method, 2));
    Enter(*method, 17, "19.9");
    ASSERT_TRUE(NextUntilStep(*method, 3));
    EXPECT_NEAR(DeviceNumber(23557, 33), 0.00405, 1e-7);
    EXPECT_EQ(MessagesSince(shown).size(), 1u);
}

// A point typed and not yet taken by its row (the edit not ended, as in a frame whose edit box
// does not commit on the click) is taken by the step's button: Back and Next go on with it, and
// one the row refuses stops the button.
TEST_F(TrimCurrOutTest, AStepsButtonsTakeAPointTypedButNotYetTaken) {
    const auto method = OpenMethod<TrimCurrOut>("Trim_Curr_Out_A");
    ASSERT_TRUE(NextUntilStep(*method, 1));
    const auto typeOnly = [&](int index, const char* text) {
        const auto row = method->Get<framework::ctlParameter>("ctlParameter", index);
        ASSERT_TRUE(row->StartEdit());
        ASSERT_TRUE(row->Type(platform::Variant(text)));
    };
    typeOnly(16, "4.3");
    ASSERT_TRUE(NextUntilStep(*method, 2));
    // One the row refuses stops the button, named.
    typeOnly(17, "30");
    Press(*method, "cmdBack");
    loop.AdvanceTime(1000);
    EXPECT_EQ(method->ShownStep(), 2);
    const std::vector<std::string> said = MessagesSince(0);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("set p23558_32_customer_calibration_point_2/"
                           "p23558_32_customer_calibration_point_2"),
              std::string::npos)
        << said[0];
    typeOnly(17, "19.7");
    Press(*method, "cmdBack");
    ASSERT_TRUE(RunUntil([&] { return method->ShownStep() == 1; }));
    EXPECT_NEAR(platform::CDbl(Value("p23558_32_customer_calibration_point_2/"
                                     "p23558_32_customer_calibration_point_2")),
                19.7, 1e-5);
    ASSERT_TRUE(NextUntilStep(*method, 2));
    typeOnly(17, "19.8");
    ASSERT_TRUE(NextUntilStep(*method, 3));
    EXPECT_NEAR(DeviceNumber(23557, 33), 0.0043, 1e-7);
    EXPECT_NEAR(DeviceNumber(23558, 33), 0.0198, 1e-7);
    EXPECT_EQ(host->MsgBoxes().size(), 1u);
}

TEST_F(TrimCurrOutTest, TestCurrentIsFourMilliamperesWhateverTheCurrentUnit) {
    SetValue("Current_Unit", platform::Variant(static_cast<uint8_t>(180)));  // A
    const auto method = OpenMethod<TrimCurrOut>("Trim_Curr_Out_A");
    ASSERT_TRUE(NextUntilStep(*method, 1));
    ASSERT_TRUE(RunUntil([&] { return TestCurrentSent(5140) > 0; }));
    EXPECT_FLOAT_EQ(TestCurrentSent(5140), 0.004f);
    EXPECT_FLOAT_EQ(static_cast<float>(DeviceNumber(23557, 33)), 0.004f);
    ASSERT_TRUE(NextUntilStep(*method, 2));
    ASSERT_TRUE(RunUntil([&] { return TestCurrentSent(5140) > 0.01f; }));
    EXPECT_FLOAT_EQ(TestCurrentSent(5140), 0.02f);
}

TEST_F(TrimCurrOutTest, CancelWritesBackTheSavedPointsAndWarmStarts) {
    device->SetValue({23557, 33}, 5, platform::Variant(0.0042f));
    device->SetValue({23558, 33}, 5, platform::Variant(0.0201f));
    ASSERT_TRUE(Upload("up"));
    const auto method = OpenMethod<TrimCurrOut>("Trim_Curr_Out_A");
    ASSERT_TRUE(NextUntilStep(*method, 1));
    EXPECT_FLOAT_EQ(method->SavedTrimPoint1(), 4.2f);  // in mA, as shown
    ASSERT_TRUE(NextUntilStep(*method, 2));
    const size_t warmStarts = WarmStarts();

    Press(*method, "cmdCancel");
    EXPECT_EQ(method->ShownStep(), 0);
    EXPECT_FALSE(RunningFlag());
    EXPECT_EQ(Buttons(*method), "---");
    EXPECT_EQ(method->MousePointer(), ui::methods::kHourglass);
    ASSERT_TRUE(RunUntil([&] { return method->MousePointer() == 0; }));
    EXPECT_EQ(Buttons(*method), "-N-");
    EXPECT_EQ(WarmStarts(), warmStarts + 1);
    EXPECT_NEAR(DeviceNumber(23557, 33), 0.0042, 1e-7);
    EXPECT_NEAR(DeviceNumber(23558, 33), 0.0201, 1e-7);
    EXPECT_EQ(Comm().RetryCount(), 3);
    // The test current is no longer written.
    const int written = ObjectRequests(5140, 17, true);
    loop.AdvanceTime(5000);
    EXPECT_EQ(ObjectRequests(5140, 17, true), written);
}

// Cancel writes back what the converter held before the start, also when the data set's points
// say otherwise (typed after an upload, or never uploaded); the data set's points keep their
// values with the converter's as device values. A failed read before the reset resets nothing.
TEST_F(TrimCurrOutTest, CancelRestoresWhatTheConverterHeldBeforeTheStart) {
    constexpr const char* kPoint1 =
        "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1";
    constexpr const char* kPoint2 =
        "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2";
    struct Point {
        double Value;
        double DeviceValue;
        bool Differs;
    };
    struct Case {
        const char* Name;
        std::function<void()> Before;
        Point Point1;
        Point Point2;
    };
    const Case cases[] = {
        {"never uploaded", [] {}, {4.0, 4.2, true}, {20.0, 20.1, true}},
        {"a point typed after an upload",
         [&] {
             ASSERT_TRUE(Upload("up"));
             SetValue(kPoint1, platform::Variant(4.1f));
         },
         {4.1, 4.2, true},
         {20.1, 20.1, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        device->SetValue({23557, 33}, 5, platform::Variant(0.0042f));
        device->SetValue({23558, 33}, 5, platform::Variant(0.0201f));
        c.Before();
        const auto method = OpenMethod<TrimCurrOut>("Trim_Curr_Out_A", "nav.cancel$");
        ASSERT_NE(method, nullptr);
        ASSERT_TRUE(NextUntilStep(*method, 1));
        EXPECT_FLOAT_EQ(static_cast<float>(DeviceNumber(23557, 33)), 0.004f);
        Press(*method, "cmdCancel");
        ASSERT_TRUE(RunUntil([&] { return method->MousePointer() == 0; }));
        EXPECT_EQ(Buttons(*method), "-N-");
        EXPECT_NEAR(DeviceNumber(23557, 33), 0.0042, 1e-7);
        EXPECT_NEAR(DeviceNumber(23558, 33), 0.0201, 1e-7);
        for (const auto& [path, point] :
             {std::pair{kPoint1, c.Point1}, std::pair{kPoint2, c.Point2}}) {
            SCOPED_TRACE(path);
            const auto& element = *datamodel::AsDataElement(Params().Item(path));
            EXPECT_NEAR(platform::CDbl(element.TransientValue), point.Value, 1e-4);
            EXPECT_NEAR(platform::CDbl(element.DeviceValue), point.DeviceValue, 1e-4);
            EXPECT_EQ(frame::ParameterDetailOf(element, Ctx()).DiffersFromDevice, point.Differs);
        }
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

// Cancel after "Current_Unit" changed during the trim (mA to A, A to mA; on step 2 and on step
// 3): the converter gets back the currents it held, the data set's points the currents they
// showed, both in the points' unit of the moment and within their ranges.
TEST_F(TrimCurrOutTest, CancelAfterAChangeOfTheCurrentUnitRestoresTheSameCurrents) {
    constexpr uint8_t kMilliamperes = 39;
    constexpr uint8_t kAmperes = 180;
    struct Case {
        Output Trim;
        int Step;  // the step shown at Cancel
        uint8_t From;
        uint8_t To;
    };
    std::vector<Case> cases;
    for (const Output& output : kOutputs) {
        for (const int step : {1, 2}) {
            cases.push_back({output, step, kMilliamperes, kAmperes});
            cases.push_back({output, step, kAmperes, kMilliamperes});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Trim.Method) + " step " + std::to_string(c.Step + 1) +
                     (c.To == kAmperes ? ", mA to A" : ", A to mA"));
        SetValue("Current_Unit", platform::Variant(c.From));
        device->SetValue({c.Trim.TrimPoint1, 33}, 5, platform::Variant(0.0042f));
        device->SetValue({static_cast<uint16_t>(c.Trim.TrimPoint1 + 1), 33}, 5,
                         platform::Variant(0.0201f));
        const auto method = OpenMethod<TrimCurrOut>(c.Trim.Method);
        ASSERT_NE(method, nullptr);
        std::string paths[2];
        for (int i = 0; i < 2; ++i) {
            const std::string record =
                i == 0 ? method->Output().TrimPoint1 : method->Output().TrimPoint2;
            paths[i] = record + record.substr(0, record.size() - 1);
        }
        const double before[2] = {platform::CDbl(Value(paths[0])), platform::CDbl(Value(paths[1]))};
        for (int step = 1; step <= c.Step; ++step) ASSERT_TRUE(NextUntilStep(*method, step));
        SetValue("Current_Unit", platform::Variant(c.To));

        Press(*method, "cmdCancel");
        ASSERT_TRUE(RunUntil([&] { return method->MousePointer() == 0; }));
        EXPECT_NEAR(DeviceNumber(c.Trim.TrimPoint1, 33), 0.0042, 1e-7);
        EXPECT_NEAR(DeviceNumber(c.Trim.TrimPoint1 + 1, 33), 0.0201, 1e-7);
        // Values in mA before the change, in the unit of the moment after it.
        const double toNow = c.To == kAmperes ? 0.001 : 1.0;
        const double fromBefore = c.From == kAmperes ? 1000.0 : 1.0;
        const double device[2] = {4.2, 20.1};
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(paths[i]);
            const auto& element = *datamodel::AsDataElement(Params().Item(paths[i]));
            EXPECT_NEAR(platform::CDbl(element.TransientValue), before[i] * fromBefore * toNow,
                        1e-4 * toNow);
            EXPECT_NEAR(platform::CDbl(element.DeviceValue), device[i] * toNow, 1e-4 * toNow);
            EXPECT_NE(frame::ParameterRowOf(element, Ctx()).State, "input error");
        }
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
}

TEST_F(TrimCurrOutTest, FailedReadBeforeTheResetResetsNothing) {
    device->SetValue({23557, 33}, 5, platform::Variant(0.0042f));
    device->SetResponseCode(device::Target::Object(23558, 33), 5);
    const auto method = OpenMethod<TrimCurrOut>("Trim_Curr_Out_A");
    const platform::Variant point1 =
        Value("p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1");
    const int written = ObjectRequests(23557, 33, true);
    const size_t warmStarts = WarmStarts();
    Press(*method, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return !host->MsgBoxes().empty(); }));
    loop.AdvanceTime(5000);
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("error_during_connection")}));
    EXPECT_EQ(ObjectRequests(23557, 33, true), written);
    EXPECT_EQ(WarmStarts(), warmStarts);
    EXPECT_NEAR(DeviceNumber(23557, 33), 0.0042, 1e-7);
    EXPECT_EQ(method->ShownStep(), 0);
    EXPECT_EQ(Buttons(*method), "-N-");
    EXPECT_EQ(method->MousePointer(), 0);
    EXPECT_FALSE(RunningFlag());
    EXPECT_TRUE(platform::VbEquals(
        Value("p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1"),
        point1));
}

// A start that fails once both points have been read, on each output: a reset write the
// converter refused changed nothing there; one whose answer was lost or damaged, or a failed
// warm start, ends as Cancel does (the points it held written back, warm start). Either way the
// converter ends with its trim, the data set with its points as uploaded, step 1 with Next, and
// a second run saves the converter's trim again; or a message names the points it held.
TEST_F(TrimCurrOutTest, FailedStartLeavesTheConverterAndTheDataSetTheirTrim) {
    using Answer = device::SimulatedDevice::Answer;
    using device::Target;
    // The reset write of point 1 is sent once and again for each of the three retries.
    constexpr int kResetAttempts = 4;
    struct Failure {
        const char* Name;
        // Spoils the converter once it has received the read of point 2.
        std::function<void(device::SimulatedDevice&, uint16_t point1)> Spoil;
        std::vector<std::string> Messages;
        // The reset write of point 1 got no answer: the DTM cannot know what the converter
        // holds there, so the data set's device value is unknown.
        bool Point1Unknown = false;
    };
    const std::string notStarted = Text("trim_not_started");
    const std::string notRestored = platform::Replace(
        platform::Replace(Text("trim_not_restored"), "%1", "4.2 mA"), "%2", "20.1 mA");
    const auto damaged = [](Answer& a) { a = {0x88, {}}; };
    const Failure failures[] = {
        {"reset write refused",
         [](device::SimulatedDevice& d, uint16_t p) {
             d.SetResponseCode(Target::Object(p, 33), 16);
             d.SetResponseCode(Target::Object(static_cast<uint16_t>(p + 1), 33), 16);
         },
         {notStarted}},
        {"reset write damaged",
         [&](device::SimulatedDevice& d, uint16_t p) {
             d.RewriteAnswers(Target::Object(p, 33), damaged, kResetAttempts);
         },
         {notStarted}},
        // Still silent when the restore goes out: the message names the points.
        {"reset write silent",
         [](device::SimulatedDevice& d, uint16_t p) { d.SetSilent(Target::Object(p, 33), true); },
         {notStarted, notRestored},
         true},
        {"reset write write-protected",
         [](device::SimulatedDevice& d, uint16_t) { d.SetWriteProtected(true); },
         {notStarted}},
        {"warm start damaged",
         [&](device::SimulatedDevice& d, uint16_t) {
             d.RewriteAnswers(Target::Command(129), damaged);
         },
         {notStarted}},
        // The restore's warm start is refused too.
        {"warm start refused",
         [](device::SimulatedDevice& d, uint16_t) { d.SetResponseCode(Target::Command(129), 16); },
         {notStarted, Text("restart_not_confirmed")}},
    };
    for (const Output& output : kOutputs) {
        device->SetValue({output.TrimPoint1, 33}, 5, platform::Variant(0.0042f));
        device->SetValue({static_cast<uint16_t>(output.TrimPoint1 + 1), 33}, 5,
                         platform::Variant(0.0201f));
    }
    ASSERT_TRUE(Upload("up"));
    // The reads and writes follow each other on the line's time: the converter is spoiled
    // between them.
    pipe.SetDelayByWireTime(true);
    for (const Output& output : kOutputs) {
        const auto method =
            OpenMethod<TrimCurrOut>(output.Method, "nav." + std::string(output.Method) + "$");
        ASSERT_NE(method, nullptr);
        const uint16_t p1 = output.TrimPoint1;
        const auto p2 = static_cast<uint16_t>(p1 + 1);
        std::string paths[2];
        for (int i = 0; i < 2; ++i) {
            const std::string record =
                i == 0 ? method->Output().TrimPoint1 : method->Output().TrimPoint2;
            paths[i] = record + record.substr(0, record.size() - 1);
        }
        for (const Failure& f : failures) {
            SCOPED_TRACE(std::string(output.Method) + ", " + f.Name);
            const size_t boxes = host->MsgBoxes().size();
            const int reads = ObjectRequests(p2, 33, false);
            Press(*method, "cmdNext");
            ASSERT_TRUE(RunUntil([&] { return ObjectRequests(p2, 33, false) > reads; }));
            f.Spoil(*device, p1);
            ASSERT_TRUE(RunUntil([&] {
                return method->MousePointer() == 0 && method->ProgBar()->CmdNextEnabled();
            }));
            loop.AdvanceTime(5000);
            for (const uint16_t object : {p1, p2}) {
                device->ClearResponseCode(Target::Object(object, 33));
                device->SetSilent(Target::Object(object, 33), false);
            }
            device->RewriteAnswers(Target::Object(p1, 33), nullptr, 0);
            device->RewriteAnswers(Target::Command(129), nullptr, 0);
            device->ClearResponseCode(Target::Command(129));
            device->SetWriteProtected(false);

            EXPECT_EQ(MessagesSince(boxes), f.Messages);
            EXPECT_EQ(method->ShownStep(), 0);
            EXPECT_EQ(Buttons(*method), "-N-");
            EXPECT_FALSE(RunningFlag());
            EXPECT_EQ(Comm().RetryCount(), 3);
            EXPECT_TRUE(method->Idle());
            EXPECT_NEAR(DeviceNumber(p1, 33), 0.0042, 1e-7);
            EXPECT_NEAR(DeviceNumber(p2, 33), 0.0201, 1e-7);
            const double shown[2] = {4.2, 20.1};
            for (int i = 0; i < 2; ++i) {
                SCOPED_TRACE(paths[i]);
                const auto& element = *datamodel::AsDataElement(Params().Item(paths[i]));
                EXPECT_NEAR(platform::CDbl(element.TransientValue), shown[i], 1e-4);
                if (f.Point1Unknown && i == 0) {
                    EXPECT_TRUE(element.DeviceValue.IsEmpty());
                } else {
                    EXPECT_NEAR(platform::CDbl(element.DeviceValue), shown[i], 1e-4);
                }
                EXPECT_FALSE(frame::ParameterRowOf(element, Ctx()).Changed);
            }

            // A second run saves the converter's trim, and its Cancel writes it back.
            ASSERT_TRUE(NextUntilStep(*method, 1));
            EXPECT_FLOAT_EQ(method->SavedTrimPoint1(), 4.2f);
            EXPECT_FLOAT_EQ(method->SavedTrimPoint2(), 20.1f);
            Press(*method, "cmdCancel");
            ASSERT_TRUE(RunUntil([&] { return method->MousePointer() == 0; }));
            EXPECT_NEAR(DeviceNumber(p1, 33), 0.0042, 1e-7);
            EXPECT_NEAR(DeviceNumber(p2, 33), 0.0201, 1e-7);
            EXPECT_EQ(host->MsgBoxes().size(), boxes + f.Messages.size());
        }
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
}

// A restore that fails names the points the converter held in the unit shown, each in the
// fewest digits that read back as the converter's Single, so that typing them in restores them.
TEST_F(TrimCurrOutTest, FailedRestoreNamesTheConvertersPointsExactly) {
    struct Case {
        const char* Unit;
        uint8_t Code;
        float Device1, Device2;  // the converter's points, in A
        const char* Point1;
        const char* Point2;
    };
    const Case cases[] = {{"mA", 39, 0.0042f, 0.0201f, "4.2 mA", "20.1 mA"},
                          {"A", 180, 0.0042f, 0.0201f, "0.0042 A", "0.0201 A"},
                          {"mA", 39, 0.004f, 0.02f, "4 mA", "20 mA"},
                          {"mA", 39, 0.004012f, 0.019985f, "4.012 mA", "19.985 mA"}};
    pipe.SetDelayByWireTime(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Point1);
        device->SetValue({23557, 33}, 5, platform::Variant(c.Device1));
        device->SetValue({23558, 33}, 5, platform::Variant(c.Device2));
        ASSERT_TRUE(Upload("up"));
        SetValue("Current_Unit", platform::Variant(c.Code));
        const auto method =
            OpenMethod<TrimCurrOut>("Trim_Curr_Out_A", "nav." + std::to_string(&c - cases) + "$");
        ASSERT_NE(method, nullptr);
        const size_t boxes = host->MsgBoxes().size();
        const int reads = ObjectRequests(23558, 33, false);
        Press(*method, "cmdNext");
        // The line falls silent once the points have been read: the reset write and the restore
        // get no answer.
        ASSERT_TRUE(RunUntil([&] { return ObjectRequests(23558, 33, false) > reads; }));
        device->SetSilent(true);
        ASSERT_TRUE(RunUntil([&] { return host->MsgBoxes().size() >= boxes + 2; }));
        device->SetSilent(false);
        ASSERT_TRUE(RunUntil([&] { return method->Idle(); }));
        const std::string notRestored = platform::Replace(
            platform::Replace(Text("trim_not_restored"), "%1", c.Point1), "%2", c.Point2);
        EXPECT_EQ(MessagesSince(boxes),
                  (std::vector<std::string>{Text("trim_not_started"), notRestored}));
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
}

TEST_F(TrimCurrOutTest, RefusedRunningFlagSendsNothing) {
    const auto calibration = OpenMethod("Calib_Curr_out_A", "nav.1$");
    ASSERT_TRUE(NextUntilStep(*calibration, 1));
    const auto method = OpenMethod<TrimCurrOut>("Trim_Curr_Out_A", "nav.2$");
    const int trimWrites = ObjectRequests(23557, 33, true);
    Press(*method, "cmdNext");
    loop.AdvanceTime(5000);
    EXPECT_EQ(Messages(), (std::vector<std::string>{Text("unable_to_start_method")}));
    EXPECT_EQ(ObjectRequests(23557, 33, true), trimWrites);
    EXPECT_EQ(method->IDDMethod_MethodState(), 0);
    EXPECT_EQ(Buttons(*method), "-N-");
    // The calibration still holds the flag: the trim's refusal did not release it.
    EXPECT_TRUE(RunningFlag());
    Press(*calibration, "cmdCancel");
    EXPECT_FALSE(RunningFlag());
}

// The start's warm start and the restore's after it both fail: the points are back, the
// restart is in doubt.
TEST_F(TrimCurrOutTest, FailedWarmStartGivesTheRetryCountAndNextBack) {
    const std::vector<std::string> expected{Text("trim_not_started"),
                                            Text("restart_not_confirmed")};
    device->SetResponseCode(device::Target::Command(129), 16);
    const auto method = OpenMethod<TrimCurrOut>("Trim_Curr_Out_A");
    Press(*method, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return host->MsgBoxes().size() >= 2; }));
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(Comm().RetryCount(), 3);
    EXPECT_EQ(method->ShownStep(), 0);
    EXPECT_EQ(Buttons(*method), "-N-");
    EXPECT_EQ(method->MousePointer(), 0);
    EXPECT_FALSE(RunningFlag());

    // A warm start the converter never answers.
    device->ClearResponseCode(device::Target::Command(129));
    device->SetSilent(device::Target::Command(129), true);
    Press(*method, "cmdNext");
    ASSERT_TRUE(RunUntil(
        [&] { return host->MsgBoxes().size() >= 4 || method->IDDMethod_MethodState() != 0; }));
    EXPECT_EQ(MessagesSince(2), expected);
    EXPECT_EQ(Comm().RetryCount(), 3);
    EXPECT_EQ(Buttons(*method), "-N-");
    EXPECT_FALSE(RunningFlag());
}

}  // namespace
}  // namespace ui_methods_test
