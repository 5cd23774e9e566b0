#pragma once
// A Timer control: raises OnTimer every Interval milliseconds while Enabled, from the
// event loop it is registered with. Like the original control it starts Enabled with
// Interval 0 (not firing); missed periods coalesce into one event.

#include <cstdint>
#include <functional>

#include "platform/event_loop.h"

namespace platform {

class Timer {
  public:
    explicit Timer(EventLoop& loop = EventLoop::Current());
    // Safe inside the timer's own OnTimer handler.
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    int Interval() const { return interval_; }
    // 0 stops firing; negative raises error 380. A changed value restarts the period now.
    void SetInterval(int ms);

    bool Enabled() const { return enabled_; }
    // Switching on restarts the period from now; switching off stops it.
    void SetEnabled(bool enabled);

    std::function<void()> OnTimer;

  private:
    friend class EventLoop;

    bool Armed() const { return loop_ != nullptr && enabled_ && interval_ > 0; }
    void Restart();

    EventLoop* loop_;  // null once the loop is gone
    uint64_t id_ = 0;
    int interval_ = 0;
    bool enabled_ = true;
    int64_t due_ = 0;  // clock NowMs of the next event while armed
};

}  // namespace platform
