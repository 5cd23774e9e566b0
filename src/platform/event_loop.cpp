#include "platform/event_loop.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/timer.h"

namespace platform {
namespace {

thread_local EventLoop* tCurrent = nullptr;

EventLoop& DefaultLoop() {
    thread_local EventLoop loop;
    return loop;
}

// Longest real sleep of RunUntil between two looks at the queue.
constexpr int64_t kMaxIdleSleepMs = 5;

}  // namespace

EventLoop::EventLoop(std::shared_ptr<Clock> clock)
    : clock_(std::move(clock)), manual_(dynamic_cast<ManualClock*>(clock_.get())) {
    if (!clock_) throw std::invalid_argument("EventLoop: null clock");
}

EventLoop::~EventLoop() {
    for (auto& [id, timer] : timers_) timer->loop_ = nullptr;
}

EventLoop& EventLoop::Current() {
    return tCurrent ? *tCurrent : DefaultLoop();
}

EventLoop::ScopedCurrent::ScopedCurrent(EventLoop& loop) : previous_(tCurrent) {
    tCurrent = &loop;
}

EventLoop::ScopedCurrent::~ScopedCurrent() {
    tCurrent = previous_;
}

void EventLoop::Post(std::function<void()> task) {
    if (task) tasks_.push_back(std::move(task));
}

void EventLoop::DrainTasks() {
    for (size_t n = 0; n < kMaxTasksPerDrain && !tasks_.empty(); ++n) {
        // Taken off the queue first: a nested DoEvents inside the task sees the rest only.
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        task();
    }
}

void EventLoop::FireDueTimers() {
    const int64_t now = clock_->NowMs();
    std::vector<std::pair<int64_t, uint64_t>> due;  // (due time, id)
    for (const auto& [id, timer] : timers_) {
        if (timer->Armed() && timer->due_ <= now) due.emplace_back(timer->due_, id);
    }
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        // An earlier handler may have destroyed, stopped or restarted this timer.
        const auto it = timers_.find(id);
        if (it == timers_.end()) continue;
        Timer& timer = *it->second;
        if (!timer.Armed() || timer.due_ > now) continue;
        // Keep the phase of the period but skip the periods already missed, so an overdue
        // timer fires once rather than in a burst.
        const int64_t interval = timer.interval_;
        int64_t next = timer.due_ + interval;
        if (next <= now) next += ((now - next) / interval + 1) * interval;
        timer.due_ = next;
        // A copy, because the handler may destroy the timer that owns OnTimer.
        auto handler = timer.OnTimer;
        if (handler) handler();
    }
}

void EventLoop::DoEvents() {
    DrainTasks();
    FireDueTimers();
    DrainTasks();
}

void EventLoop::Sleep(int ms) {
    if (ms <= 0) return;
    if (manual_) {
        manual_->Advance(ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

std::optional<int64_t> EventLoop::NextTimerDue() const {
    std::optional<int64_t> next;
    for (const auto& [id, timer] : timers_) {
        if (timer->Armed() && (!next || timer->due_ < *next)) next = timer->due_;
    }
    return next;
}

ManualClock& EventLoop::RequireManualClock(const char* what) const {
    if (!manual_) throw std::logic_error(std::string(what) + " needs a ManualClock");
    return *manual_;
}

void EventLoop::AdvanceTime(int64_t ms) {
    ManualClock& clock = RequireManualClock("EventLoop::AdvanceTime");
    if (ms < 0) throw std::invalid_argument("EventLoop::AdvanceTime: negative time");
    const int64_t end = clock.NowMs() + ms;
    for (;;) {
        DrainTasks();
        const auto next = NextTimerDue();
        if (!next || *next > end) break;
        // A nested AdvanceTime may already have moved past this point; never go back.
        if (*next > clock.NowMs()) clock.Advance(*next - clock.NowMs());
        FireDueTimers();
    }
    if (end > clock.NowMs()) clock.Advance(end - clock.NowMs());
    DrainTasks();
}

bool EventLoop::RunUntil(const std::function<bool()>& done, int64_t timeoutMs) {
    const int64_t deadline = clock_->NowMs() + std::max<int64_t>(timeoutMs, 0);
    for (;;) {
        DoEvents();
        if (done()) return true;
        const int64_t now = clock_->NowMs();
        if (now >= deadline) return false;
        if (!tasks_.empty()) continue;  // the drain cap left work behind
        const auto next = NextTimerDue();
        const int64_t wakeAt = next ? std::clamp(*next, now, deadline) : deadline;
        if (manual_) {
            manual_->Advance(wakeAt - now);
        } else {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::clamp<int64_t>(wakeAt - now, 1, kMaxIdleSleepMs)));
        }
    }
}

uint64_t EventLoop::RegisterTimer(Timer* timer) {
    const uint64_t id = nextTimerId_++;
    timers_.emplace(id, timer);
    return id;
}

void EventLoop::UnregisterTimer(uint64_t id) {
    timers_.erase(id);
}

}  // namespace platform
