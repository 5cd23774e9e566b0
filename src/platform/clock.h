#pragma once
// Time sources for the event loop: monotonic milliseconds for timers and the local wall
// time as an OLE Automation date (what Now returns). SystemClock reads the real clocks;
// ManualClock is moved by hand so tests and the demo run timers deterministically.

#include <cstdint>

namespace platform {

class Clock {
  public:
    virtual ~Clock() = default;
    // Monotonic milliseconds from an arbitrary origin.
    virtual int64_t NowMs() const = 0;
    // Local wall time: days since 1899-12-30 00:00, the fraction being the time of day.
    virtual double NowOleDate() const = 0;
};

class SystemClock : public Clock {
  public:
    int64_t NowMs() const override;
    double NowOleDate() const override;
};

// Starts at 0 ms and at the machine's local time when it is made (a loop's clock is made as the
// loop starts), or at the wall time given; only Advance and SetOleDate move it. So dates and
// trace lines are real while the run's time stays under the owner's control.
class ManualClock : public Clock {
  public:
    ManualClock();
    explicit ManualClock(double oleDate);

    int64_t NowMs() const override { return ms_; }
    double NowOleDate() const override;

    // Moves monotonic and wall time forward together; negative steps throw
    // std::invalid_argument.
    void Advance(int64_t ms);
    // Sets the wall time only; the monotonic time keeps running from where it is.
    void SetOleDate(double oleDate);

  private:
    int64_t ms_ = 0;
    double baseOleDate_;
    int64_t msAtBase_ = 0;
};

}  // namespace platform
