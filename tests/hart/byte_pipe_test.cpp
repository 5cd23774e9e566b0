/*
 * Drives the two ends of a BytePipe on an event loop with a manual clock, so delivery times are
 * exact. Send returns the arrival time in milliseconds and leaves the block to the loop; the
 * receiver of the opposite end is called once the test runs DoEvents or AdvanceTime. With the wire
 * delay on, blocks in one direction queue behind each other, while the other direction runs on its
 * own. The fixture logs arrivals as receiver, time and bytes, and most tests compare that log.
 */
#include "hart/byte_pipe.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hart_test_util.h"
#include "platform/clock.h"

namespace {

using hart::BytePipe;
using hart::PipeSide;
using hart_test::Bytes;
using hart_test::Hex;

class BytePipeTest : public ::testing::Test {
  protected:
    BytePipeTest() {
        pipe_.MasterEnd().SetReceiver([this](const auto& b) { Log("master", b); });
        pipe_.SlaveEnd().SetReceiver([this](const auto& b) { Log("slave", b); });
    }

    void Log(const std::string& who, const std::vector<uint8_t>& block) {
        log_.push_back(who + "@" + std::to_string(clock_->NowMs()) + ": " + Hex(block));
    }

    // Order matters here: the loop needs the clock, and pipe_ is built without a loop argument, so
    // current_ must have made loop_ the current one first.
    std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
    platform::EventLoop loop_{clock_};
    platform::EventLoop::ScopedCurrent current_{loop_};
    BytePipe pipe_;
    std::vector<std::string> log_;
};

TEST_F(BytePipeTest, BlocksArriveFromTheLoopInSendingOrder) {
    EXPECT_EQ(pipe_.MasterEnd().Send(Bytes("01 02")), 0);
    pipe_.MasterEnd().Send(Bytes("03"));
    pipe_.SlaveEnd().Send(Bytes("A0"));
    EXPECT_TRUE(log_.empty());  // nothing inside Send

    loop_.DoEvents();
    EXPECT_EQ(log_, (std::vector<std::string>{"slave@0: 01 02", "slave@0: 03", "master@0: A0"}));
}

TEST_F(BytePipeTest, AnAnswerSentFromTheReceiverArrivesLater) {
    bool insideSlave = false;
    bool masterRanInsideSlave = false;
    // Both receivers replace the logging ones of the fixture, which is why the log holds no slave
    // entry below.
    pipe_.SlaveEnd().SetReceiver([&](const auto&) {
        insideSlave = true;
        pipe_.SlaveEnd().Send(Bytes("06"));
        insideSlave = false;
    });
    pipe_.MasterEnd().SetReceiver([&](const auto& b) {
        masterRanInsideSlave = insideSlave;
        Log("master", b);
    });
    pipe_.MasterEnd().Send(Bytes("02"));
    loop_.DoEvents();
    EXPECT_EQ(log_, std::vector<std::string>{"master@0: 06"});
    EXPECT_FALSE(masterRanInsideSlave);
}

TEST_F(BytePipeTest, WireTimeIsElevenBitsPerByteAt1200Baud) {
    EXPECT_DOUBLE_EQ(hart::WireTimeMs(0), 0.0);
    EXPECT_NEAR(hart::WireTimeMs(20), 183.333, 0.001);  // 20 * 11 / 1200 s
    EXPECT_NEAR(hart::WireTimeMs(1200), 11000.0, 1e-9);

    pipe_.MasterEnd().Send(std::vector<uint8_t>(20, 0xFF));
    pipe_.MasterEnd().Send(std::vector<uint8_t>(10, 0xFF));
    pipe_.SlaveEnd().Send(std::vector<uint8_t>(25, 0xFF));
    const auto& fromMaster = pipe_.SentFrom(PipeSide::Master);
    const auto& fromSlave = pipe_.SentFrom(PipeSide::Slave);
    EXPECT_EQ(fromMaster.Blocks, 2u);
    EXPECT_EQ(fromMaster.Bytes, 30u);
    // The sum is kept in fractions: 183.33 + 91.67 = 275 ms. Adding times rounded up per block
    // would give 184 + 92 = 276.
    EXPECT_NEAR(fromMaster.WireTimeMs, 275.0, 1e-9);
    EXPECT_EQ(fromSlave.Blocks, 1u);
    EXPECT_EQ(fromSlave.Bytes, 25u);
    EXPECT_NEAR(fromSlave.WireTimeMs, 229.1667, 0.001);

    pipe_.ResetStats();
    EXPECT_EQ(pipe_.SentFrom(PipeSide::Master).Bytes, 0u);
    EXPECT_EQ(pipe_.SentFrom(PipeSide::Slave).WireTimeMs, 0.0);
}

TEST_F(BytePipeTest, WithWireDelayABlockArrivesWhenItsLastByteHasCrossed) {
    pipe_.SetDelayByWireTime(true);
    const std::vector<uint8_t> twenty(20, 0x11);
    const std::vector<uint8_t> eleven(11, 0x22);  // 100.8 ms

    EXPECT_EQ(pipe_.MasterEnd().Send(twenty), 184);  // 183.3 ms, rounded up
    // 183.3 + 100.8 = 284.2 ms, rounded up to 285.
    EXPECT_EQ(pipe_.MasterEnd().Send(eleven), 285);  // waits for the line
    EXPECT_EQ(pipe_.SlaveEnd().ReceivingUntilMs(), 184);
    EXPECT_EQ(pipe_.MasterEnd().ReceivingUntilMs(), std::nullopt);

    loop_.AdvanceTime(183);
    EXPECT_TRUE(log_.empty());
    loop_.AdvanceTime(1);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].substr(0, 10), "slave@184:");
    EXPECT_EQ(pipe_.SlaveEnd().ReceivingUntilMs(), 285);  // the second is now on the line

    // 184 + 100 = 284, one millisecond short of the second arrival.
    loop_.AdvanceTime(100);
    EXPECT_EQ(log_.size(), 1u);
    loop_.AdvanceTime(1);
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[1].substr(0, 10), "slave@285:");
    EXPECT_EQ(pipe_.SlaveEnd().ReceivingUntilMs(), std::nullopt);

    // An idle line starts at once; the other direction never waited for this one.
    loop_.AdvanceTime(715);  // 1000
    // Two bytes take 18.3 ms, so the block sent at 1000 is through at 1018.3, rounded up to 1019.
    EXPECT_EQ(pipe_.SlaveEnd().Send(Bytes("06 80")), 1019);
    loop_.AdvanceTime(19);
    EXPECT_EQ(log_.back(), "master@1019: 06 80");
}

TEST_F(BytePipeTest, SwitchingTheDelayOffKeepsTheOrderOfBlocksOnTheLine) {
    pipe_.SetDelayByWireTime(true);
    pipe_.MasterEnd().Send(Bytes("01 01 01 01 01"));  // 46 ms
    pipe_.SetDelayByWireTime(false);
    EXPECT_EQ(pipe_.MasterEnd().Send(Bytes("02")), 46);  // behind the first, no wire time
    // DoEvents does not move the clock, so at time 0 neither block is due: the undelayed one must
    // not overtake the one still on the line.
    loop_.DoEvents();
    EXPECT_TRUE(log_.empty());
    loop_.AdvanceTime(46);
    EXPECT_EQ(log_, (std::vector<std::string>{"slave@46: 01 01 01 01 01", "slave@46: 02"}));
}

TEST(BytePipeLifetimeTest, UnheardBlocksAreDroppedAndAGonePipeDeliversNothing) {
    auto clock = std::make_shared<platform::ManualClock>();
    platform::EventLoop loop(clock);
    int heard = 0;
    {
        BytePipe pipe(loop);
        pipe.SlaveEnd().Send(Bytes("01"));  // the master end has no receiver
        loop.DoEvents();
        pipe.SetDelayByWireTime(true);
        pipe.MasterEnd().SetReceiver([&](const auto&) { ++heard; });
        // One byte takes 9.2 ms and the clock stands still, so this block is still on its way when
        // the pipe is destroyed.
        pipe.SlaveEnd().Send(Bytes("02"));
        pipe.SetDelayByWireTime(false);
        pipe.MasterEnd().Send(Bytes("03"));  // posted, then the pipe goes
    }
    // This goes far past both due times, so a delivery left behind in the loop would run now.
    loop.AdvanceTime(1000);
    EXPECT_EQ(heard, 0);
}

}  // namespace
