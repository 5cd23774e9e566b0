/*
 * Tests the clocks, the task queue and the timers that make up an event loop. Posted tasks wait
 * until DoEvents, AdvanceTime or RunUntil runs them, and the same calls fire timers that have come
 * due; Sleep only lets time pass. A timer belongs to the loop passed to it or else to the current
 * one. The fixtures share a manual clock, a loop made current for the length of the test, and a
 * log in which handlers record what ran and when.
 */
#include "platform/event_loop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/timer.h"
#include "platform/vb_error.h"

namespace platform {
namespace {

TEST(ClockTest, ManualClockMovesWallAndMonotonicTimeTogether) {
    ManualClock clock(46023.0);
    EXPECT_EQ(clock.NowMs(), 0);
    EXPECT_DOUBLE_EQ(clock.NowOleDate(), 46023.0);  // 2026-01-01 00:00

    clock.Advance(90 * 60 * 1000);
    EXPECT_EQ(clock.NowMs(), 90 * 60 * 1000);
    // Dates count in days, so 90 minutes add 1.5 / 24 = 0.0625.
    EXPECT_DOUBLE_EQ(clock.NowOleDate(), 46023.0 + 1.5 / 24);

    clock.SetOleDate(45000.5);  // wall time jumps, monotonic time does not
    EXPECT_EQ(clock.NowMs(), 90 * 60 * 1000);
    clock.Advance(6 * 3600 * 1000);
    EXPECT_DOUBLE_EQ(clock.NowOleDate(), 45000.75);

    // Advance refuses to go back; only SetOleDate may move the wall time backwards, as it did
    // above.
    EXPECT_THROW(clock.Advance(-1), std::invalid_argument);
}

// Without a wall time the clock starts at the machine's local time, then runs only as it is
// moved.
TEST(ClockTest, ManualClockStartsAtTheMachinesLocalTime) {
    // The readings before and after construction bracket the start time, which can't be known
    // exactly.
    const double before = SystemClock().NowOleDate();
    ManualClock clock;
    const double after = SystemClock().NowOleDate();
    EXPECT_EQ(clock.NowMs(), 0);
    EXPECT_GE(clock.NowOleDate(), before);
    EXPECT_LE(clock.NowOleDate(), after);
    const double start = clock.NowOleDate();
    clock.Advance(12 * 3600 * 1000);
    EXPECT_NEAR(clock.NowOleDate(), start + 0.5, 1e-9);
}

TEST(ClockTest, ManualClockDoesNotDriftOverManySmallSteps) {
    ManualClock clock(46023.0);
    // 86400 steps of one second make exactly one day. Adding 1/86400 to a double at each step
    // would pile up rounding errors.
    for (int i = 0; i < 86400; ++i) clock.Advance(1000);
    EXPECT_DOUBLE_EQ(clock.NowOleDate(), 46024.0);
}

TEST(ClockTest, SystemClockGivesLocalWallTimeAsOleDate) {
    SystemClock clock;
    const double ole = clock.NowOleDate();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // timegm reads the local broken-down time as if it were UTC: seconds of local wall time.
    const double expected = static_cast<double>(timegm(&local)) / 86400.0 + 25569.0;
    // Two seconds of slack cover the fraction that time() cuts off and the delay between the two
    // readings.
    EXPECT_NEAR(ole, expected, 2.0 / 86400);

    const int64_t a = clock.NowMs();
    const int64_t b = clock.NowMs();
    EXPECT_LE(a, b);
}

class EventLoopTest : public ::testing::Test {
  protected:
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    EventLoop loop_{clock_};
    // Declared after loop_, so it is destroyed first and the previous current loop is back before
    // loop_ goes away.
    EventLoop::ScopedCurrent current_{loop_};
    std::vector<std::string> log_;

    // The entry is captured by value because the handler runs after this call has returned.
    std::function<void()> Log(std::string entry) {
        return [this, entry] { log_.push_back(entry); };
    }
};

TEST_F(EventLoopTest, PostedTasksRunInOrderOnlyFromDoEvents) {
    loop_.Post(Log("a"));
    loop_.Post([this] {
        log_.push_back("b");
        loop_.Post(Log("d"));  // posted from a task: runs in the same DoEvents, after c
    });
    loop_.Post(Log("c"));
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(loop_.PendingTasks(), 3u);

    loop_.DoEvents();
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(loop_.PendingTasks(), 0u);
}

TEST_F(EventLoopTest, NestedDoEventsRunsEveryTaskExactlyOnce) {
    loop_.Post(Log("1"));
    loop_.Post([this] {
        log_.push_back("2 begin");
        // The inner call drains the rest of the queue, so 3 and 4 run inside task 2 and "2 end"
        // comes last. The outer call then finds nothing left to run.
        loop_.DoEvents();
        log_.push_back("2 end");
    });
    loop_.Post(Log("3"));
    loop_.Post([this] {
        log_.push_back("4");
        loop_.DoEvents();  // nothing left: must not rerun anything
    });
    loop_.DoEvents();
    EXPECT_EQ(log_, (std::vector<std::string>{"1", "2 begin", "3", "4", "2 end"}));
}

TEST_F(EventLoopTest, TaskThatKeepsPostingItselfDoesNotHangDoEvents) {
    size_t runs = 0;
    std::function<void()> again = [&] {
        ++runs;
        loop_.Post(again);
    };
    loop_.Post(again);
    loop_.DoEvents();
    // DoEvents stops after a bounded number of tasks. Each run posts one successor, so exactly one
    // task is left waiting.
    EXPECT_GE(runs, EventLoop::kMaxTasksPerDrain);
    EXPECT_EQ(loop_.PendingTasks(), 1u);
}

TEST_F(EventLoopTest, ExceptionFromTaskPropagatesAndLeavesLaterTasksQueued) {
    loop_.Post([] { throw std::runtime_error("boom"); });
    loop_.Post(Log("after"));
    EXPECT_THROW(loop_.DoEvents(), std::runtime_error);
    // The throwing task has already left the queue, so the next DoEvents starts with "after" and
    // does not throw again.
    EXPECT_EQ(loop_.PendingTasks(), 1u);
    loop_.DoEvents();
    EXPECT_EQ(log_, std::vector<std::string>{"after"});
}

TEST_F(EventLoopTest, SleepMovesTheClockWithoutProcessingEvents) {
    Timer timer;
    timer.SetInterval(100);
    int fired = 0;
    timer.OnTimer = [&] { ++fired; };
    loop_.Post(Log("task"));

    // Passes the due times 100, 200 and 300 while neither the timer nor the queued task runs.
    loop_.Sleep(350);
    EXPECT_EQ(clock_->NowMs(), 350);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(fired, 0);

    loop_.DoEvents();  // three periods missed: one event, not a burst
    EXPECT_EQ(log_, std::vector<std::string>{"task"});
    EXPECT_EQ(fired, 1);
    loop_.DoEvents();
    EXPECT_EQ(fired, 1);

    loop_.AdvanceTime(49);  // the period keeps its phase: next event at 400
    EXPECT_EQ(fired, 1);
    loop_.AdvanceTime(1);
    EXPECT_EQ(fired, 2);
}

TEST_F(EventLoopTest, CurrentFollowsScopedCurrentAndRestoresIt) {
    EXPECT_EQ(&EventLoop::Current(), &loop_);
    {
        EventLoop inner(std::make_shared<ManualClock>());
        EventLoop::ScopedCurrent scope(inner);
        EXPECT_EQ(&EventLoop::Current(), &inner);
        Timer timer;  // registers with the current loop
        timer.SetInterval(10);
        bool fired = false;
        timer.OnTimer = [&] { fired = true; };
        // Each loop has its own clock and timers, so moving the outer loop can't fire a timer
        // registered with the inner one.
        loop_.AdvanceTime(100);
        EXPECT_FALSE(fired);
        inner.AdvanceTime(10);
        EXPECT_TRUE(fired);
    }
    EXPECT_EQ(&EventLoop::Current(), &loop_);
}

TEST(EventLoopDefaultTest, DefaultCurrentLoopRunsOnSystemClock) {
    EventLoop& loop = EventLoop::Current();
    EXPECT_EQ(&loop, &EventLoop::Current());
    // Only a loop on a manual clock can have its time moved by hand; the default loop refuses with
    // logic_error.
    EXPECT_THROW(loop.AdvanceTime(1), std::logic_error);
    bool ran = false;
    loop.Post([&] { ran = true; });
    loop.DoEvents();
    EXPECT_TRUE(ran);
}

TEST_F(EventLoopTest, RunUntilJumpsToTimersAndStopsAtTheDeadline) {
    Timer timer;
    timer.SetInterval(300);
    int fired = 0;
    timer.OnTimer = [&] { ++fired; };

    // The clock jumps from one due time to the next, 300 then 600, and stays at 600 because the
    // condition holds there, well before the deadline of 1000.
    EXPECT_TRUE(loop_.RunUntil([&] { return fired == 2; }, 1000));
    EXPECT_EQ(clock_->NowMs(), 600);

    timer.SetEnabled(false);
    // With no timer enabled and no task queued, the clock goes straight to the deadline: 600 + 250
    // = 850.
    EXPECT_FALSE(loop_.RunUntil([] { return false; }, 250));
    EXPECT_EQ(clock_->NowMs(), 850);

    // Work already queued finishes it without moving time.
    bool done = false;
    // The condition holds only after a task posted by another task has run, so both must be
    // drained before the clock may move.
    loop_.Post([&] { loop_.Post([&] { done = true; }); });
    EXPECT_TRUE(loop_.RunUntil([&] { return done; }, 1000));
    EXPECT_EQ(clock_->NowMs(), 850);
}

TEST(EventLoopSystemClockTest, RunUntilWaitsInRealTime) {
    EventLoop loop;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 30));
    // The clock counts whole milliseconds, so up to one may be lost to rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(29));

    // The loop is passed explicitly because it was not made the current one.
    Timer timer(loop);
    timer.SetInterval(10);
    int fired = 0;
    timer.OnTimer = [&] { ++fired; };
    // 5000 is only an upper limit; the call returns once the second event has fired.
    EXPECT_TRUE(loop.RunUntil([&] { return fired >= 2; }, 5000));
}

class TimerTest : public EventLoopTest {
  protected:
    void Attach(Timer& timer, std::string name) {
        timer.OnTimer = [this, name] {
            log_.push_back(name + "@" + std::to_string(clock_->NowMs()));
        };
    }
};

TEST_F(TimerTest, TimersFireAtTheirDueTimesInOrder) {
    Timer a, b, c, idle, off;
    a.SetInterval(300);
    b.SetInterval(200);
    c.SetInterval(500);
    off.SetInterval(100);
    off.SetEnabled(false);
    Attach(a, "a");
    Attach(b, "b");
    Attach(c, "c");
    Attach(idle, "idle");  // interval 0: never fires
    Attach(off, "off");
    EXPECT_TRUE(idle.Enabled());
    EXPECT_EQ(idle.Interval(), 0);

    // Timers due together fire in the order they were created: a before b at 600, and b before c
    // at 1000, although c's due time was settled earlier, at 500.
    loop_.AdvanceTime(1000);
    EXPECT_EQ(log_, (std::vector<std::string>{"b@200", "a@300", "b@400", "c@500", "a@600", "b@600",
                                              "b@800", "a@900", "b@1000", "c@1000"}));
    EXPECT_EQ(clock_->NowMs(), 1000);
}

TEST_F(TimerTest, TasksPostedByHandlersRunBeforeTimeMovesOn) {
    Timer timer;
    timer.SetInterval(100);
    timer.OnTimer = [this] {
        loop_.Post([this] { log_.push_back("task@" + std::to_string(clock_->NowMs())); });
    };
    // Each task logs the due time that posted it, not 250: the queue is drained at 100 and at 200
    // before the clock goes further.
    loop_.AdvanceTime(250);
    EXPECT_EQ(log_, (std::vector<std::string>{"task@100", "task@200"}));
}

TEST_F(TimerTest, HandlerThatDisablesItsTimerStopsIt) {
    Timer timer;
    timer.SetInterval(100);
    int fired = 0;
    timer.OnTimer = [&] {
        ++fired;
        timer.SetEnabled(false);
    };
    loop_.AdvanceTime(1000);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.Enabled());
}

TEST_F(TimerTest, ChangingIntervalOrReenablingRestartsThePeriod) {
    Timer timer;
    Attach(timer, "t");
    timer.SetInterval(1000);
    loop_.AdvanceTime(600);
    timer.SetInterval(500);  // from now: 1100, 1600
    // Runs from 600 to 1700. The old due time of 1000 is dropped, and 2100 is the next one
    // pending.
    loop_.AdvanceTime(1100);
    EXPECT_EQ(log_, (std::vector<std::string>{"t@1100", "t@1600"}));

    log_.clear();
    loop_.AdvanceTime(200);  // 1900
    timer.SetInterval(500);  // same value: period unchanged, next at 2100
    timer.SetEnabled(true);  // already on: unchanged too
    loop_.AdvanceTime(200);
    EXPECT_EQ(log_, std::vector<std::string>{"t@2100"});

    log_.clear();
    loop_.AdvanceTime(300);  // 2400
    // Drops the due time at 2600. Periods that pass while the timer is off are not made up later.
    timer.SetEnabled(false);
    loop_.AdvanceTime(1000);  // 3400
    timer.SetEnabled(true);   // from now: 3900
    loop_.AdvanceTime(500);
    EXPECT_EQ(log_, std::vector<std::string>{"t@3900"});
}

TEST_F(TimerTest, HandlerMayDestroyItsOwnTimerOrALaterOne) {
    auto self = std::make_unique<Timer>();
    auto victim = std::make_unique<Timer>();
    self->SetInterval(100);
    victim->SetInterval(100);  // due together with self, but after it
    victim->OnTimer = [this] { log_.push_back("victim"); };
    std::string captured = "captured state";
    self->OnTimer = [&, captured] {
        // The victim is due at 100 too, so the loop must notice that it has gone before its turn
        // comes.
        victim.reset();
        self.reset();              // destroys the timer that owns this handler
        log_.push_back(captured);  // its captures must still be alive
    };
    loop_.AdvanceTime(500);
    EXPECT_EQ(log_, std::vector<std::string>{"captured state"});
    EXPECT_EQ(self, nullptr);
}

TEST_F(TimerTest, NestedDoEventsInHandlerDoesNotRefireTheSameTimer) {
    Timer timer;
    timer.SetInterval(100);
    int fired = 0;
    timer.OnTimer = [&] {
        ++fired;
        // The next due time must be set before the handler runs; otherwise this call would find
        // the timer still due and fire it again, without end.
        loop_.DoEvents();
    };
    loop_.AdvanceTime(300);
    EXPECT_EQ(fired, 3);
}

TEST_F(TimerTest, NegativeIntervalIsAnInvalidPropertyValue) {
    Timer timer;
    try {
        timer.SetInterval(-1);
        FAIL() << "no error raised";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number(), 380);
    }
    // The refused value leaves the interval as it was.
    EXPECT_EQ(timer.Interval(), 0);
}

TEST(TimerLifetimeTest, TimerMayOutliveItsLoop) {
    std::unique_ptr<Timer> timer;
    {
        EventLoop loop(std::make_shared<ManualClock>());
        timer = std::make_unique<Timer>(loop);
        timer->SetInterval(10);
    }
    timer->SetInterval(20);  // detached: keeps the value, fires nowhere
    timer->SetEnabled(false);
    EXPECT_EQ(timer->Interval(), 20);
    // Destruction is part of the test: the timer has no loop left to deregister from.
    timer.reset();
}

}  // namespace
}  // namespace platform
