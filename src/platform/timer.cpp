/*
 * Keeps a timer's settings and next due time, and ties its registration with the event loop to its
 * lifetime: the constructor obtains id_, the destructor gives it back.
 */
#include "platform/timer.h"

#include "platform/live_timers.h"
#include "platform/vb_error.h"

namespace platform {

namespace {
constexpr int kErrInvalidPropertyValue = 380;
size_t g_LiveTimers = 0;  // Timer objects that exist
}  // namespace

Timer::Timer(EventLoop& loop) : loop_(&loop) {
    id_ = loop.RegisterTimer(this);
    ++g_LiveTimers;
}

Timer::~Timer() {
    --g_LiveTimers;
    if (loop_) loop_->UnregisterTimer(id_);
}

size_t LiveTimerCount() {
    return g_LiveTimers;
}

void Timer::Restart() {
    if (loop_) due_ = loop_->clock().NowMs() + interval_;
}

void Timer::SetInterval(int ms) {
    if (ms < 0) RaiseError(kErrInvalidPropertyValue, "Invalid property value", "Timer");
    // Setting the same interval again must not push back an event already due.
    if (ms == interval_) return;
    interval_ = ms;
    Restart();
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled_) Restart();
}

}  // namespace platform
