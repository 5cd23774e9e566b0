// The repeated requests of a step (the trim's test current, the current calibration's loop) on
// a bad line: a lost or damaged answer ends no write but closes the measured-value row and has
// the step say that the output may not drive its current; a refusal ends the writes until Next
// writes again; a failed write of the trim points leaves step 3 driving 20 mA, and Back 4 mA.
// Until the first answer a step waits without a claim; while nothing drives the output the step
// says so, its row takes no value, and Next drives it again instead of writing a calibration.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/ctl_parameter.h"
#include "method_fixture.h"

namespace ui_methods_test {
namespace {

using Answer = device::SimulatedDevice::Answer;
using device::Target;
using ui::methods::MethodTemplate;

class RepeatedRequestTest : public MethodTest {
  protected:
    void SetUp() override {
        pipe.SetDelayByWireTime(true);
        ConnectedInstance();
    }
    int Writes(uint16_t object, uint8_t sub) const { return ObjectRequests(object, sub, true); }
    bool UntilWrites(uint16_t object, uint8_t sub, int n) {
        return RunUntil([&] { return Writes(object, sub) >= n; });
    }
    // The caption of the shown step's label that says what the output drives.
    std::string DrivingText(const MethodTemplate& method) const {
        return method.Find(method.ShownStep() == 1 ? "lblcalibrate4mA" : "lblcalibrate20mA")
            ->Caption();
    }
    bool RowOpen(const MethodTemplate& method, int row) const {
        return method.Get<framework::ctlParameter>("ctlParameter", row)->Enabled();
    }
};

// Each method at each of its driving steps, each with one lost answer and with a refusal.
TEST_F(RepeatedRequestTest, ALostAnswerEndsNoWriteARefusalEndsThemUntilNext) {
    struct Step {
        const char* Name;
        const char* Method;
        int Step;         // the panel shown
        uint16_t Object;  // what the step writes again and again
        uint8_t Sub;
        int Row;              // the measured-value row
        const char* Driving;  // the label's text while the output drives
    };
    const Step steps[] = {
        {"trim A, 4 mA", "Trim_Curr_Out_A", 1, 5140, 17, 16, "The output drives 4 mA"},
        {"trim A, 20 mA", "Trim_Curr_Out_A", 2, 5140, 17, 17, "The output drives 20 mA"},
        {"trim B, 4 mA", "Trim_Curr_Out_B", 1, 5396, 17, 26, "The output drives 4 mA"},
        {"current calibration A, point 1", "Calib_Curr_out_A", 1, 23561, 5, 0,
         "The output now drives its 4 mA"},
        {"current calibration B, point 2", "Calib_Curr_out_B", 2, 23817, 5, 1,
         "The output now drives its 20 mA"},
    };
    const std::string unanswered = Text("repeat_unanswered");
    const std::string refused = Text("repeat_refused");
    for (const Step& s : steps) {
        for (const bool refusal : {false, true}) {
            SCOPED_TRACE(std::string(s.Name) + (refusal ? ", refused" : ", answer lost"));
            const size_t boxes = host->MsgBoxes().size();
            const auto method = OpenMethod(s.Method, "nav.repeat$");
            ASSERT_NE(method, nullptr);
            for (int step = 1; step <= s.Step; ++step) {
                if (step == 2) Enter(*method, s.Row - 1, s.Method[0] == 'T' ? "4.05" : "4.1");
                ASSERT_TRUE(NextUntilStep(*method, step));
            }
            ASSERT_TRUE(RunUntil([&] { return !method->ExchangeUnderWay(); }));
            EXPECT_TRUE(RowOpen(*method, s.Row));
            EXPECT_EQ(DrivingText(*method).rfind(s.Driving, 0), 0u) << DrivingText(*method);

            const int before = Writes(s.Object, s.Sub);
            if (refusal) {
                device->SetResponseCode(Target::Object(s.Object, s.Sub), 16);
            } else {
                // Every try of one write: the exchange fails for want of an answer.
                device->RewriteAnswers(
                    Target::Object(s.Object, s.Sub),
                    [](Answer& a) {
                        a = {0x88, {}};
                    },
                    4);
            }
            const std::string& note = refusal ? refused : unanswered;
            ASSERT_TRUE(RunUntil([&] { return DrivingText(*method) == note; }));
            EXPECT_FALSE(RowOpen(*method, s.Row));
            if (refusal) {
                // The writes have ended; Next writes again and stays on the step.
                loop.AdvanceTime(3000);
                const int stopped = Writes(s.Object, s.Sub);
                loop.AdvanceTime(3000);
                EXPECT_EQ(Writes(s.Object, s.Sub), stopped);
                device->ClearResponseCode(Target::Object(s.Object, s.Sub));
                Press(*method, "cmdNext");
                EXPECT_EQ(method->ShownStep(), s.Step);
            }
            // The writes go on (again) and are answered: the row opens, the step drives.
            const int going = Writes(s.Object, s.Sub);
            ASSERT_TRUE(UntilWrites(s.Object, s.Sub, going + 2));
            ASSERT_TRUE(RunUntil([&] { return RowOpen(*method, s.Row); }));
            EXPECT_EQ(DrivingText(*method).rfind(s.Driving, 0), 0u) << DrivingText(*method);
            EXPECT_EQ(method->ShownStep(), s.Step);
            EXPECT_GT(Writes(s.Object, s.Sub), before + 2);
            EXPECT_EQ(host->MsgBoxes().size(), boxes) << Messages().back();

            Press(*method, "cmdCancel");
            loop.AdvanceTime(10000);
            EXPECT_EQ(method->ShownStep(), 0);
            EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
        }
    }
}

// From the step's entry until the first answer to what it drives, the step says that it waits:
// neither that the output drives its current nor that the converter does not answer; Next
// meanwhile takes nothing as measured.
TEST_F(RepeatedRequestTest, AStepWaitsForTheFirstAnswerWithoutAClaim) {
    struct Step {
        const char* Method;
        int Row;
        const char* Driving;
    };
    const Step steps[] = {
        {"Trim_Curr_Out_A", 16, "The output drives 4 mA"},
        {"Calib_Curr_out_A", 0, "The output now drives its 4 mA"},
    };
    const std::string waiting = Text("repeat_waiting");
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Method);
        const auto method = OpenMethod(s.Method, "nav.wait$");
        ASSERT_NE(method, nullptr);
        Press(*method, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return method->ShownStep() == 1; }));
        // Next while the step waits takes nothing as measured: the step stays where it is.
        Press(*method, "cmdNext");
        int waited = 0;
        while (DrivingText(*method).rfind(s.Driving, 0) != 0) {
            ASSERT_LT(++waited, 10000);
            ASSERT_EQ(DrivingText(*method), waiting) << waited << " ms";
            ASSERT_FALSE(RowOpen(*method, s.Row)) << waited << " ms";
            loop.AdvanceTime(1);
        }
        EXPECT_GT(waited, 10);
        EXPECT_EQ(method->ShownStep(), 1);
        EXPECT_TRUE(RowOpen(*method, s.Row));
        Press(*method, "cmdCancel");
        loop.AdvanceTime(10000);
    }
    EXPECT_TRUE(host->MsgBoxes().empty()) << Messages().front();
}

// The point-2 read fails after the point-1 current was written: no loop drives the output. The
// step (and step 2 after Back) says so and takes no value; Next reads point 2 again where that
// read failed, drives the output again and writes no calibration current.
TEST_F(RepeatedRequestTest, WhileNoLoopRunsTheStepSaysSoAndNextDrivesAgain) {
    struct Case {
        const char* Name;
        std::function<void(bool)> Fail;  // the point-2 read fails (true) or no more (false)
        bool Back;
    };
    const auto target = Target::Object(23558, 29);
    const auto lost = [&](bool on) {
        device->RewriteAnswers(
            target,
            [](Answer& a) {
                a = {0x88, {}};
            },
            on ? 100 : 0);
    };
    const auto refused = [&](bool on) {
        if (on) {
            device->SetResponseCode(target, 16);
        } else {
            device->ClearResponseCode(target);
        }
    };
    const auto busy = [&](bool on) { device->SetBusyCount(target, on ? 7 : 0); };
    const Case cases[] = {
        {"every answer lost, point 2", lost, false},
        {"every answer lost, Back to point 1", lost, true},
        {"refused, point 2", refused, false},
        {"refused, Back to point 1", refused, true},
        {"busy, point 2", busy, false},
    };
    const std::string stopped = Text("repeat_stopped");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto method = OpenMethod("Calib_Curr_out_A", "nav.stop$");
        ASSERT_NE(method, nullptr);
        ASSERT_TRUE(NextUntilStep(*method, 1));
        Enter(*method, 0, "4.01");
        c.Fail(true);
        const size_t boxes = host->MsgBoxes().size();
        Press(*method, "cmdNext");
        ASSERT_TRUE(RunUntil([&] { return host->MsgBoxes().size() > boxes; }));
        EXPECT_EQ(MessagesSince(boxes), std::vector<std::string>{Text("error_during_connection")});
        loop.AdvanceTime(3000);  // a pass of the loop still on the line ends
        EXPECT_EQ(method->ShownStep(), 2);
        if (c.Back) Press(*method, "cmdBack");
        const int step = c.Back ? 1 : 2;
        const int row = step - 1;
        ASSERT_EQ(method->ShownStep(), step);
        c.Fail(false);

        const int loopWrites = Writes(23561, 5);
        const int point1Writes = Writes(23557, 29);
        const int point2Writes = Writes(23558, 29);
        const int point2Reads = ObjectRequests(23558, 29, false);
        loop.AdvanceTime(3000);
        EXPECT_EQ(Writes(23561, 5), loopWrites);
        EXPECT_EQ(DrivingText(*method), stopped);
        EXPECT_FALSE(RowOpen(*method, row));

        // Next drives the output again (point 2 read again first) and writes no current.
        Press(*method, "cmdNext");
        ASSERT_TRUE(UntilWrites(23561, 5, loopWrites + 2));
        ASSERT_TRUE(RunUntil([&] { return RowOpen(*method, row); }));
        EXPECT_EQ(method->ShownStep(), step);
        EXPECT_EQ(DrivingText(*method).rfind(step == 1 ? "The output now drives its 4 mA"
                                                       : "The output now drives its 20 mA",
                                             0),
                  0u)
            << DrivingText(*method);
        EXPECT_EQ(Writes(23557, 29), point1Writes);
        EXPECT_EQ(Writes(23558, 29), point2Writes);
        EXPECT_EQ(ObjectRequests(23558, 29, false), point2Reads + (c.Back ? 0 : 1));
        EXPECT_EQ(host->MsgBoxes().size(), boxes + 1);

        Press(*method, "cmdCancel");
        loop.AdvanceTime(10000);
        EXPECT_TRUE(method->IDtmActiveXControl_PrepareToRelease());
    }
}

// A write of the trim points that fails leaves step 3 driving 20 mA again; Back drives 4 mA.
TEST_F(RepeatedRequestTest, AFailedTrimPointWriteDrivesTheTestCurrentAgain) {
    const auto method = OpenMethod("Trim_Curr_Out_A", "nav.trim$");
    ASSERT_NE(method, nullptr);
    ASSERT_TRUE(NextUntilStep(*method, 1));
    Enter(*method, 16, "4.05");
    ASSERT_TRUE(NextUntilStep(*method, 2));
    Enter(*method, 17, "19.9");
    device->SetResponseCode(Target::Object(23557, 33), 16);
    device->SetResponseCode(Target::Object(23558, 33), 16);
    Press(*method, "cmdNext");
    ASSERT_TRUE(RunUntil([&] { return !host->MsgBoxes().empty(); }));
    EXPECT_EQ(Messages(), std::vector<std::string>{Text("calibration_failed")});
    device->ClearResponseCode(Target::Object(23557, 33));
    device->ClearResponseCode(Target::Object(23558, 33));
    EXPECT_EQ(method->ShownStep(), 2);

    const int written = Writes(5140, 17);
    ASSERT_TRUE(UntilWrites(5140, 17, written + 2));
    EXPECT_FLOAT_EQ(static_cast<float>(DeviceNumber(5140, 17)), 0.02f);
    ASSERT_TRUE(RunUntil([&] { return !method->ExchangeUnderWay(); }));
    EXPECT_TRUE(RowOpen(*method, 17));
    EXPECT_EQ(Buttons(*method), "BNC");

    Press(*method, "cmdBack");
    EXPECT_EQ(method->ShownStep(), 1);
    const int back = Writes(5140, 17);
    ASSERT_TRUE(UntilWrites(5140, 17, back + 2));
    EXPECT_FLOAT_EQ(static_cast<float>(DeviceNumber(5140, 17)), 0.004f);
    ASSERT_TRUE(RunUntil([&] { return RowOpen(*method, 16); }));
    EXPECT_EQ(host->MsgBoxes().size(), 1u);
}

}  // namespace
}  // namespace ui_methods_test
