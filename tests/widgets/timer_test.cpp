/*
 * Runs timer controls against a manually advanced clock, so no test waits for real time. Each test
 * adds timers to the host, subscribes to their Timer event and calls AdvanceTime, which runs the
 * handlers that fall due before the assertions read what they recorded.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/clock.h"
#include "platform/event_loop.h"
#include "widgets/common_controls.h"
#include "widgets/user_control.h"
#include "widgets_test_util.h"

namespace widgets {
namespace {

using platform::Variant;
using testing::ErrorNumber;

class TimerControlTest : public ::testing::Test {
  protected:
    // Declaration order matters: the loop is built from the clock and current from the loop.
    // Destruction runs in reverse, so the host and its timers go while the loop still exists.
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::EventLoop loop{clock};
    platform::EventLoop::ScopedCurrent current{loop};
    UserControl host{"page"};
};

TEST_F(TimerControlTest, FiresEveryIntervalWhileEnabled) {
    auto timer = host.Add<Timer>("tmrTimer");
    std::vector<int64_t> ticks;
    timer->Subscribe("Timer", [&] { ticks.push_back(clock->NowMs()); });

    loop.AdvanceTime(1000);  // Interval 0 does not fire
    EXPECT_TRUE(ticks.empty());

    timer->SetProperty("Interval", Variant(100));
    // The clock moves from 1000 to 1350, and each handler sees its own due time, not 1350.
    loop.AdvanceTime(350);
    EXPECT_EQ(ticks, (std::vector<int64_t>{1100, 1200, 1300}));

    timer->SetProperty("Enabled", Variant(false));
    loop.AdvanceTime(500);
    EXPECT_EQ(ticks.size(), 3u);

    timer->SetEnabled(true);  // the period starts again from now (1850)
    loop.AdvanceTime(120);
    EXPECT_EQ(ticks.back(), 1950);
    EXPECT_EQ(platform::CLng(timer->GetProperty("interval")), 100);
    EXPECT_EQ(ErrorNumber([&] { timer->SetInterval(-1); }), 380);
}

TEST_F(TimerControlTest, AHandlerMayStopOrUnloadItsTimer) {
    auto poll = host.Add<Timer>("tmrPoll");
    auto once = host.Add<Timer>("tmrOnce");
    int polls = 0;
    int onces = 0;
    poll->Subscribe("Timer", [&] {
        if (++polls == 2) poll->SetEnabled(false);  // as a deferred release ends its polling
    });
    once->Subscribe("Timer", [&] {
        ++onces;
        host.Remove(*host.Item("tmrOnce"));
    });
    poll->SetInterval(100);
    once->SetInterval(150);
    // The test gives up its own reference, so the handler removes the timer during that timer's
    // own event.
    once.reset();
    loop.AdvanceTime(1000);
    EXPECT_EQ(polls, 2);
    EXPECT_EQ(onces, 1);
    EXPECT_EQ(host.Find("tmrOnce"), nullptr);
}

}  // namespace
}  // namespace widgets
