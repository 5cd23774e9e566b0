#pragma once
// The number of platform::Timer objects that exist now in the process, each registered with
// its event loop (counted by the timer's constructor and destructor; single-threaded). Tests
// see with it that a released user interface leaves no timer behind.

#include <cstddef>

namespace platform {

size_t LiveTimerCount();

}  // namespace platform
