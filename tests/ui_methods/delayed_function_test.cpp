// The delayed device function on the manual clock, through a test-only host that carries the
// zero-point calibration's records, against the simulated converter (its wire delay on).

#include "ui/methods/delayed_function.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/gui_manager.h"
#include "method_fixture.h"

namespace ui_methods_test {
namespace {

using ui::methods::DelayedFunction;

constexpr const char* kFunction = "s1691_12_fkt_calib_zero_flow/";

class TestHost : public ui::methods::IDelayedFunctionHost, public framework::IPrivateProcess {
  public:
    explicit TestHost(framework::DTMContext& context)
        : m_Context(context), Function(ui::methods::kZeroCalibrationFunction, *this) {}

    std::shared_ptr<framework::IPrivateProcess> DelayedCallback() override { return Self.lock(); }
    void DelayedPointer(int pointer) override { Pointer = pointer; }
    void DelayedMessage(const std::string& key) override {
        Messages.push_back(key);
        MessageTimes.push_back(platform::EventLoop::Current().clock().NowMs());
    }
    void DelayedTrace(const std::string&, const std::string&) override {}
    void OnFunctionAccepted() override {
        ++Accepted;
        AcceptedAt = platform::EventLoop::Current().clock().NowMs();
        LockedAtAcceptance = m_Context.GUIManager()->LockState();
        TimerAtAcceptance = Function.TimerEnabled();
    }
    void OnFunctionFinished() override {
        ++Finished;
        Function.UnlockPages();
    }
    void OnFunctionFailed() override { ++Failed; }
    void IPrivateProcess_OnProcessProgress(const std::string&, int32_t,
                                           const platform::Variant&) override {}
    void IPrivateProcess_OnProcessFinished(const std::string& id,
                                           const platform::Variant& extra) override {
        Function.OnProcessFinished(id, extra);
    }

    framework::DTMContext& m_Context;
    std::weak_ptr<TestHost> Self;
    DelayedFunction Function;
    int Pointer = 0;
    int Accepted = 0, Finished = 0, Failed = 0;
    int64_t AcceptedAt = -1;
    bool LockedAtAcceptance = false;
    bool TimerAtAcceptance = false;
    std::vector<std::string> Messages;
    std::vector<int64_t> MessageTimes;
};

class DelayedFunctionTest : public MethodTest {
  protected:
    void SetUp() override {
        ConnectedInstance();
        host_ = std::make_shared<TestHost>(Ctx());
        host_->Self = host_;
        progress_ = std::make_shared<widgets::ProgressBar>();
        text_ = std::make_shared<widgets::TextBox>();
        host_->Function.Init(dtm->DTMContext(), progress_, text_);
        host_->Function.AddCalibCmdParam();
    }
    void TearDown() override { host_->Function.Terminate(); }
    bool Ended() { return host_->Finished + host_->Failed > 0; }
    int Polls() const {
        int n = 0;
        for (const auto& r : device->Requests()) n += r.Command == 131 ? 1 : 0;
        return n;
    }
    bool PagesLocked() { return Ctx().GUIManager()->LockState(); }

    std::shared_ptr<TestHost> host_;
    std::shared_ptr<widgets::ProgressBar> progress_;
    std::shared_ptr<widgets::TextBox> text_;
};

TEST_F(DelayedFunctionTest, AcceptedFunctionIsPolledToItsEndWithThePagesLocked) {
    for (const auto& [running, finished] : {std::pair{128, 64}, std::pair{160, 96}}) {
        SCOPED_TRACE(running);
        host_->Finished = 0;
        host_->Function.AddCalibCmdParam();
        device->SetDelayedStatus(static_cast<uint8_t>(running), static_cast<uint8_t>(finished));
        device->SetFunctionDurationMs(2500);  // announced as 25 tenths: a delay of 2 s
        loop.AdvanceTime(10000);
        ASSERT_TRUE(host_->Function.Start(kFunction));
        EXPECT_EQ(host_->Pointer, 11);
        ASSERT_TRUE(RunUntil([&] { return host_->Accepted > 0; }));
        EXPECT_EQ(host_->Function.DelaySeconds(), 2);
        EXPECT_TRUE(host_->LockedAtAcceptance);
        EXPECT_TRUE(host_->TimerAtAcceptance);
        EXPECT_FLOAT_EQ(progress_->Max(), 2.0f);
        ASSERT_TRUE(RunUntil([&] { return Ended(); }));
        EXPECT_EQ(host_->Finished, 1);
        EXPECT_FALSE(PagesLocked());
        EXPECT_FALSE(host_->Function.TimerEnabled());
        EXPECT_FLOAT_EQ(progress_->Value(), 2.0f);
        EXPECT_EQ(text_->Text(), "0");
        EXPECT_FLOAT_EQ(platform::CSng(Value("ZERO_CAL_DELAYED/ZERO_FLOW_OFFSET_PERCENT")),
                        0.0125f);
        host_->Accepted = 0;
    }
    EXPECT_TRUE(host_->Messages.empty());
}

TEST_F(DelayedFunctionTest, EachPollStartsFromThePreviousCompletion) {
    device->SetFunctionDurationMs(3000);
    ASSERT_TRUE(host_->Function.Start(kFunction));
    ASSERT_TRUE(RunUntil([&] { return Ended(); }));
    // One poll at a time: each 131 request follows the answer to the one before; the zero
    // instance pauses 200 ms after each poll it starts from a poll's completion.
    std::vector<int64_t> times;
    for (const auto& r : device->Requests()) {
        if (r.Command == 131) times.push_back(r.TimeMs);
    }
    ASSERT_GE(times.size(), 3u);
    for (size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 200) << i;
    EXPECT_LE(times.back() - host_->AcceptedAt, 3000 + 2000);
}

TEST_F(DelayedFunctionTest, StartAnswersThatAreNotDelayedEndTheRunAndGiveControlBack) {
    struct Case {
        uint8_t Control;
        int Busy;
        const char* Message;
    };
    const Case cases[] = {
        {65, 0, "calibration_failed"}, {129, 0, "calibration_failed"}, {1, 1, "device_busy"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.Control));
        host_->Messages.clear();
        host_->Failed = 0;
        host_->Function.AddCalibCmdParam();
        device->SetFunctionStartControlByte(c.Control);
        device->SetFunctionBusyCount(c.Busy);
        ASSERT_TRUE(host_->Function.Start(kFunction));
        ASSERT_TRUE(RunUntil([&] { return Ended(); }));
        EXPECT_EQ(host_->Messages, (std::vector<std::string>{c.Message}));
        EXPECT_EQ(host_->Pointer, 0);
        EXPECT_EQ(host_->Accepted, 0);
        EXPECT_FALSE(PagesLocked());
        EXPECT_FALSE(Params().Exists(kFunction));
        EXPECT_EQ(Polls(), 0);
    }
    // Control byte 3 is "delayed" too.
    device->SetFunctionStartControlByte(3);
    host_->Function.AddCalibCmdParam();
    ASSERT_TRUE(host_->Function.Start(kFunction));
    ASSERT_TRUE(RunUntil([&] { return host_->Accepted > 0; }));
}

TEST_F(DelayedFunctionTest, FunctionThatNeverFinishesTimesOutAfterItsDelayAndFiveSeconds) {
    struct Case {
        const char* Name;
        uint8_t Running;
        bool NeverEnds;
        bool PollsFail;  // every answer to a poll is lost
    };
    // The function that never ends comes last: it leaves the converter busy.
    const Case cases[] = {{"status 0", 0, false, false},
                          {"polls answered 0x88", 128, false, true},
                          {"running on", 128, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        host_->Messages.clear();
        host_->MessageTimes.clear();
        host_->Failed = 0;
        host_->Accepted = 0;
        loop.AdvanceTime(60000);
        host_->Function.AddCalibCmdParam();
        device->SetDelayedStatus(c.Running, 64);
        device->SetFunctionNeverEnds(c.NeverEnds);
        device->SetFunctionDurationMs(2000);
        device->RewriteAnswers(device::Target::Command(131),
                               c.PollsFail ? device::SimulatedDevice::AnswerRewrite(
                                                 [](device::SimulatedDevice::Answer& a) {
                                                     a = {0x88, {}};
                                                 })
                                           : device::SimulatedDevice::AnswerRewrite(),
                               c.PollsFail ? 1000 : 0);
        device->ClearRequests();
        ASSERT_TRUE(host_->Function.Start(kFunction));
        ASSERT_TRUE(RunUntil([&] { return Ended(); }));
        EXPECT_EQ(host_->Messages, (std::vector<std::string>{"calibration_failed"}));
        const int64_t after = host_->MessageTimes[0] - host_->AcceptedAt;
        EXPECT_GE(after, (2 + 5) * 1000);
        EXPECT_LE(after, (2 + 6) * 1000);
        EXPECT_FALSE(PagesLocked());
        EXPECT_EQ(text_->Text(), "0");
        EXPECT_FLOAT_EQ(progress_->Value(), 0.0f);
        // A lost answer is polled again at the next tick, until the time-out.
        if (c.PollsFail) {
            EXPECT_GE(Polls(), 7);
        }
        // No poll follows the failure.
        const int polls = Polls();
        loop.AdvanceTime(10000);
        EXPECT_EQ(Polls(), polls);
    }
    device->RewriteAnswers(device::Target::Command(131), nullptr, 0);
}

// A busy answer to a start whose read went out twice (its first answer echoed another object)
// is checked with one poll, sent again after a lost answer as a single exchange is: the
// converter running this very function lets the run go on without a known duration; anything
// else is "device_busy". A run of unknown duration ends at
// a status neither running nor finished or after three lost polls in a row.
TEST_F(DelayedFunctionTest, BusyAnswerToARepeatedStartIsCheckedWithOnePoll) {
    using Answer = device::SimulatedDevice::Answer;
    struct Case {
        const char* Name;
        int BusyStarts;  // starts the converter answers busy without starting anything
        device::SimulatedDevice::AnswerRewrite Polls;  // rewrites the answers to command 131
        bool Accepted;
        const char* Message;  // nullptr: the run ends with its result
        int PollsSent;
    };
    // The n-th answer to command 131 and those after it. The device copies a rewrite for each
    // answer: the counts live outside it.
    const auto nth = [](int from, std::function<void(Answer&)> rewrite) {
        return [from, rewrite, n = std::make_shared<int>(0)](Answer& a) {
            if (++*n >= from) rewrite(a);
        };
    };
    // Only the first answer to command 131.
    const auto first = [](std::function<void(Answer&)> rewrite) {
        return [rewrite, n = std::make_shared<int>(0)](Answer& a) {
            if (++*n == 1) rewrite(a);
        };
    };
    const auto lost = [](Answer& a) { a = {0x88, {}}; };
    // In this order: the first finds no function run yet, the third the second's finished.
    const Case cases[] = {
        {"nothing running", 2, nullptr, false, "device_busy", 1},
        {"own function running", 0, nullptr, true, nullptr, -1},
        {"an earlier function finished", 2, nullptr, false, "device_busy", 1},
        {"another object running", 0, nth(1, [](Answer& a) { a.Data[2] ^= 1; }), false,
         "device_busy", 1},
        {"check poll lost", 0, nth(1, lost), false, "device_busy", 4},
        {"check poll's first answer lost", 0, first(lost), true, nullptr, -1},
        {"unknown status later", 0, nth(2, [](Answer& a) { a.Data[0] = 32; }), true,
         "calibration_failed", 2},
        {"three polls lost in a row", 0,
         nth(2,
             [n = std::make_shared<int>(0), lost](Answer& a) {
                 if (++*n != 3) lost(a);  // lost, lost, answered, lost, lost, lost
             }),
         true, "calibration_failed", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        loop.AdvanceTime(60000);
        host_->Messages.clear();
        host_->Accepted = host_->Finished = host_->Failed = 0;
        host_->Function.AddCalibCmdParam();
        device->SetFunctionDurationMs(3000);
        device->SetFunctionBusyCount(c.BusyStarts);
        device->RewriteAnswers(device::Target::Object(1691, 13), [](Answer& a) { a.Data[1] ^= 1; });
        device->RewriteAnswers(device::Target::Command(131), c.Polls, c.Polls ? 1000 : 0);
        device->ClearRequests();
        ASSERT_TRUE(host_->Function.Start(kFunction));
        ASSERT_TRUE(RunUntil([&] { return Ended(); }));
        EXPECT_EQ(ObjectRequests(1691, 13, false), 2);
        EXPECT_EQ(host_->Accepted, c.Accepted ? 1 : 0);
        if (c.Message) {
            EXPECT_EQ(host_->Messages, (std::vector<std::string>{c.Message}));
            EXPECT_EQ(host_->Finished, 0);
        } else {
            EXPECT_TRUE(host_->Messages.empty());
            EXPECT_EQ(host_->Finished, 1);
            EXPECT_FLOAT_EQ(platform::CSng(Value("ZERO_CAL_DELAYED/ZERO_FLOW_OFFSET_PERCENT")),
                            0.0125f);
        }
        if (c.PollsSent >= 0) {
            EXPECT_EQ(Polls(), c.PollsSent);
        }
        if (c.Accepted) {
            EXPECT_TRUE(host_->LockedAtAcceptance);
            EXPECT_TRUE(host_->Function.DurationUnknown());
            EXPECT_FLOAT_EQ(progress_->Max(), 0.0f);
        }
        EXPECT_FALSE(PagesLocked());
        EXPECT_FALSE(host_->Function.TimerEnabled());
        EXPECT_EQ(host_->Pointer, 0);
        const int polls = Polls();
        loop.AdvanceTime(10000);
        EXPECT_EQ(Polls(), polls);
    }
    device->RewriteAnswers(device::Target::Command(131), nullptr, 0);
}

TEST_F(DelayedFunctionTest, CancelWhilePollingStopsThePollsAndUnlocks) {
    device->SetFunctionNeverEnds(true);
    ASSERT_TRUE(host_->Function.Start(kFunction));
    ASSERT_TRUE(RunUntil([&] { return Polls() >= 2; }));
    host_->Function.Cancel();
    EXPECT_FALSE(PagesLocked());
    EXPECT_FALSE(host_->Function.TimerEnabled());
    EXPECT_FALSE(Params().Exists("ZERO_CAL_DELAYED/"));
    loop.AdvanceTime(2000);
    const int polls = Polls();
    loop.AdvanceTime(20000);
    EXPECT_EQ(Polls(), polls);
    EXPECT_TRUE(host_->Messages.empty());
    host_->Function.RemoveCalibCmdParam();  // again: nothing left, no error
}

TEST_F(DelayedFunctionTest, DeadlineIsAFileTimeOfTheLoopClock) {
    const uint64_t deadline = DelayedFunction::ComputeDeadline(2);
    EXPECT_EQ(deadline - DelayedFunction::FileTimeNow(), 20000000u);
    loop.AdvanceTime(2500);
    EXPECT_FLOAT_EQ(DelayedFunction::SecondsRemaining(deadline), -0.5f);
    // The records are temporary elements: never uploaded.
    EXPECT_FALSE(Params().Item(kFunction)->IPrivateDataElement_IsUploadParam(Ctx()));
}

}  // namespace
}  // namespace ui_methods_test
