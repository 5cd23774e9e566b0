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

// Starts at 0 ms and the given wall time; only Advance moves it.
class ManualClock : public Clock {
  public:
    static constexpr double kDefaultOleDate = 46023.0;  // 2026-01-01 00:00:00

    explicit ManualClock(double oleDate = kDefaultOleDate);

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
