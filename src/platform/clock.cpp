/*
 * Supplies monotonic milliseconds and local wall time as an OLE date, either from the system's
 * clocks or from counters moved by hand. The system clock builds its date from a calendar day
 * count and the time of day; the manual one adds elapsed milliseconds to a base date.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace platform {
namespace {

constexpr double kMsPerDay = 86400000.0;

// Days from 1970-01-01 to the given proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day last. For 1970-01-01, y becomes 1969,
    // era 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 gives 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr int64_t kOleEpochToUnixDays = 25569;  // 1899-12-30 .. 1970-01-01

}  // namespace

int64_t SystemClock::NowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double SystemClock::NowOleDate() const {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // Taken from the same reading as the seconds, so both parts belong to one instant.
    const auto ms = duration_cast<milliseconds>(now - system_clock::from_time_t(secs)).count();
    std::tm local{};
    localtime_r(&secs, &local);
    const int64_t days =
        DaysFromCivil(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                      static_cast<unsigned>(local.tm_mday)) +
        kOleEpochToUnixDays;
    // 18:00 gives 64800000 ms, a fraction of 0.75.
    const double msOfDay =
        (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) * 1000.0 + ms;
    return static_cast<double>(days) + msOfDay / kMsPerDay;
}

ManualClock::ManualClock() : baseOleDate_(SystemClock().NowOleDate()) {}

ManualClock::ManualClock(double oleDate) : baseOleDate_(oleDate) {}

double ManualClock::NowOleDate() const {
    // Computed from a base instead of accumulated so that many small steps do not drift.
    return baseOleDate_ + static_cast<double>(ms_ - msAtBase_) / kMsPerDay;
}

void ManualClock::Advance(int64_t ms) {
    if (ms < 0) throw std::invalid_argument("ManualClock::Advance: negative step");
    ms_ += ms;
}

void ManualClock::SetOleDate(double oleDate) {
    // Both bases change together, so the elapsed part restarts at zero.
    baseOleDate_ = oleDate;
    msAtBase_ = ms_;
}

}  // namespace platform
