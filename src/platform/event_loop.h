#pragma once
// The event loop of the single user-interface thread the component lives on: a FIFO of
// posted tasks plus the timers registered with it. Nothing here is thread-safe; every
// loop, its tasks and its timers belong to one thread.
//
// Tasks and timer handlers may re-enter the loop (DoEvents inside an event handler):
// a task is removed from the queue before it runs, so it never runs twice, and timers
// are re-armed before their handler runs. Exceptions from tasks and handlers propagate
// to the caller of DoEvents/AdvanceTime/RunUntil; the loop stays usable.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/clock.h"

namespace platform {

class Timer;

class EventLoop {
  public:
    // Upper bound of tasks one DoEvents runs, so a task that keeps posting itself cannot
    // hang the caller.
    static constexpr size_t kMaxTasksPerDrain = 10000;

    explicit EventLoop(std::shared_ptr<Clock> clock = std::make_shared<SystemClock>());
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // The loop of the calling thread: the innermost ScopedCurrent, else a default loop on
    // a SystemClock created on first use.
    static EventLoop& Current();

    // Makes a loop current for this thread for its lifetime; restores the previous one.
    class ScopedCurrent {
      public:
        explicit ScopedCurrent(EventLoop& loop);
        ~ScopedCurrent();
        ScopedCurrent(const ScopedCurrent&) = delete;
        ScopedCurrent& operator=(const ScopedCurrent&) = delete;

      private:
        EventLoop* previous_;
    };

    // Queues a task to run later, in posting order; never runs it inside Post.
    void Post(std::function<void()> task);

    // Runs queued tasks until the queue is empty (including tasks they post, at most
    // kMaxTasksPerDrain), then fires each timer due at the current time once, then runs
    // the tasks those handlers posted.
    void DoEvents();

    // Blocks without processing events. A manual clock is advanced instead of sleeping.
    void Sleep(int ms);

    // Manual clock only (std::logic_error otherwise): moves time forward by ms, stopping at
    // every timer due time in order to fire the timers due then, running posted tasks
    // before each step and at the end.
    void AdvanceTime(int64_t ms);

    // Processes events until done() is true or timeoutMs has passed; returns done().
    // A manual clock jumps to the next timer due time whenever nothing else is queued.
    bool RunUntil(const std::function<bool()>& done, int64_t timeoutMs);

    size_t PendingTasks() const { return tasks_.size(); }
    const Clock& clock() const { return *clock_; }

  private:
    friend class Timer;

    uint64_t RegisterTimer(Timer* timer);
    void UnregisterTimer(uint64_t id);

    void DrainTasks();
    void FireDueTimers();
    std::optional<int64_t> NextTimerDue() const;
    ManualClock& RequireManualClock(const char* what) const;

    std::shared_ptr<Clock> clock_;
    ManualClock* manual_;  // clock_ when it is a ManualClock, else null
    std::deque<std::function<void()>> tasks_;
    std::map<uint64_t, Timer*> timers_;  // by registration order
    uint64_t nextTimerId_ = 1;
};

}  // namespace platform
