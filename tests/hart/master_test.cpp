/*
 * Exercises the HART Master over a BytePipe and a manual clock, with the test playing the device.
 * Transact and Identify put a request on the line when it is idle and queue it otherwise; an
 * answer, a timeout, Abort or a refusal ends it, and its callback then runs from the loop with a
 * TransactResult. After an answer or a timeout the next queued request goes out. Blocks that
 * arrive when no answer is due are counted by IgnoredBlocks and otherwise dropped. A typical test
 * sends, runs the loop, answers, runs it again and looks at requests_ and results_.
 */
#include "hart/master.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "hart_test_util.h"
#include "platform/clock.h"

namespace {

using hart::Address;
using hart::BytePipe;
using hart::DecodeError;
using hart::LongAddress;
using hart::Master;
using hart::ShortAddress;
using hart::TransactResult;
using hart::TransactStatus;
using hart_test::Bytes;
using hart_test::Hex;

const LongAddress kDevice{true, false, 0x2A, 0x5C, 0x123456};
const char* const kCommand0Answer =
    "FF FF FF FF FF 06 80 00 0E 00 00 FE 2A 5C 05 05 01 01 08 00 12 34 56 78";

// A master on a pipe whose slave end records the requests; tests answer by hand.
class HartMasterTest : public ::testing::Test {
  protected:
    HartMasterTest() {
        pipe_.SlaveEnd().SetReceiver([this](const auto& block) { requests_.push_back(block); });
    }

    Master::Callback Record() {
        return [this](const TransactResult& r) { results_.push_back(r); };
    }

    // Encodes the answer as kDevice to the primary master; Send only posts the block, so the
    // master sees it when the loop next runs.
    void Answer(uint8_t command, uint8_t responseCode, uint8_t deviceStatus,
                const std::vector<uint8_t>& data = {}) {
        pipe_.SlaveEnd().Send(
            hart::EncodeResponse(kDevice, command, responseCode, deviceStatus, data));
    }

    // Results by status name, for readable failures.
    std::vector<std::string> Statuses() const {
        std::vector<std::string> names;
        for (const auto& r : results_) names.push_back(hart::TransactStatusName(r.Status));
        return names;
    }

    // The clock, the loop and the current-loop scope come before pipe_, which takes its loop from
    // them, and master_ comes after pipe_ so that it is destroyed before the end it uses.
    std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
    platform::EventLoop loop_{clock_};
    platform::EventLoop::ScopedCurrent current_{loop_};
    BytePipe pipe_;
    // Held by pointer so that a test can destroy or replace the master while the pipe and the loop
    // live on.
    std::unique_ptr<Master> master_ = std::make_unique<Master>(pipe_.MasterEnd());
    std::vector<std::vector<uint8_t>> requests_;
    std::vector<TransactResult> results_;
};

TEST_F(HartMasterTest, IdentifyLearnsTheLongAddressThatLaterRequestsUse) {
    master_->Identify(0, Record());
    loop_.DoEvents();
    ASSERT_EQ(requests_.size(), 1u);
    EXPECT_EQ(Hex(requests_[0]), "FF FF FF FF FF 02 80 00 00 82");

    pipe_.SlaveEnd().Send(Bytes(kCommand0Answer));
    loop_.DoEvents();
    ASSERT_EQ(Statuses(), std::vector<std::string>{"Ok"});
    EXPECT_EQ(master_->DeviceAddress(), kDevice);

    // No address was set by hand: the AA 5C 12 34 56 expected below comes from the command 0
    // answer.
    master_->Transact(3, {}, Record());
    loop_.DoEvents();
    ASSERT_EQ(requests_.size(), 2u);
    EXPECT_EQ(Hex(requests_[1]), "FF FF FF FF FF 82 AA 5C 12 34 56 03 00 07");

    Answer(3, 0x00, 0x10, Bytes("41 20 00 00"));
    loop_.DoEvents();
    ASSERT_EQ(results_.size(), 2u);
    const TransactResult& r = results_[1];
    EXPECT_EQ(r.Status, TransactStatus::Ok);
    EXPECT_EQ(r.Command, 3);
    EXPECT_EQ(r.Response.ResponseCode, 0x00);
    EXPECT_EQ(r.Response.DeviceStatus, 0x10);
    EXPECT_EQ(r.Response.Data, Bytes("41 20 00 00"));
    EXPECT_FALSE(master_->Busy());
}

TEST_F(HartMasterTest, ACommand0AnswerWithACommunicationErrorTeachesNoAddress) {
    master_->Identify(0, Record());
    // The request is already in the pipe and this answer is posted behind it, so one DoEvents
    // carries both. In 0x88 the top bit marks a communication error, and no data follows to learn
    // an address from.
    pipe_.SlaveEnd().Send(hart::EncodeResponse(ShortAddress{}, 0, 0x88, 0x00, {}));
    loop_.DoEvents();
    ASSERT_EQ(Statuses(), std::vector<std::string>{"Ok"});
    EXPECT_EQ(results_[0].Response.ResponseCode, 0x88);  // reported, the caller decides
    EXPECT_FALSE(master_->DeviceAddress());
}

TEST_F(HartMasterTest, RefusedRequestsAreReportedFromTheLoopAndSendNothing) {
    // The refusal is decided at the call: this one stays NoAddress although an address is set
    // before the loop runs.
    master_->Transact(3, {}, Record());  // no address learnt yet
    master_->Identify(64, Record());     // polling addresses end at 63
    master_->SetDeviceAddress(kDevice);
    master_->Transact(130, std::vector<uint8_t>(256), Record());
    EXPECT_TRUE(results_.empty());

    loop_.DoEvents();
    EXPECT_EQ(Statuses(),
              (std::vector<std::string>{"NoAddress", "InvalidRequest", "InvalidRequest"}));
    EXPECT_EQ(results_[0].Command, 3);
    EXPECT_EQ(results_[2].Command, 130);
    EXPECT_TRUE(requests_.empty());
}

TEST_F(HartMasterTest, TimesOutOnTheLoopClockAndIgnoresTheLateAnswer) {
    master_->SetDeviceAddress(kDevice);
    master_->Transact(3, {}, Record());
    // The default timeout is 300 ms. Without wire delay the request has no travel time, so the
    // timeout runs from 0: at 299 it is still open, at 300 it ends.
    loop_.AdvanceTime(299);
    EXPECT_TRUE(results_.empty());
    loop_.AdvanceTime(1);
    ASSERT_EQ(Statuses(), std::vector<std::string>{"Timeout"});
    EXPECT_EQ(results_[0].Command, 3);

    Answer(3, 0, 0);  // too late
    loop_.DoEvents();
    EXPECT_EQ(results_.size(), 1u);
    EXPECT_EQ(master_->IgnoredBlocks(), 1u);

    master_->SetTimeoutMs(50);
    master_->Transact(1, {}, Record());
    loop_.AdvanceTime(50);
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Timeout", "Timeout"}));
    EXPECT_THROW(master_->SetTimeoutMs(0), std::invalid_argument);
}

TEST_F(HartMasterTest, BadAnswersEndTheTransactionWithTheirReason) {
    master_->SetDeviceAddress(kDevice);
    LongAddress other = kDevice;
    other.DeviceId = 0x654321;
    auto damaged = hart::EncodeResponse(kDevice, 3, 0, 0, Bytes("01 02"));
    damaged.back() ^= 0x01;

    struct Case {
        const char* Name;
        std::vector<uint8_t> Answer;
        TransactStatus Status;
        DecodeError Error;
    };
    const Case cases[] = {
        {"damaged check byte", damaged, TransactStatus::FrameError, DecodeError::BadCheckByte},
        {"another device", hart::EncodeResponse(other, 3, 0, 0, {}), TransactStatus::FrameError,
         DecodeError::AddressMismatch},
        {"truncated", Bytes("FF FF FF FF FF 86 AA 5C"), TransactStatus::FrameError,
         DecodeError::ShortFrame},
        {"answer to another command", hart::EncodeResponse(kDevice, 1, 0, 0, {}),
         TransactStatus::CommandMismatch, DecodeError::None},
        {"busy device answers soundly", hart::EncodeResponse(kDevice, 3, 32, 0, {}),
         TransactStatus::Ok, DecodeError::None},
    };
    // One master serves all rows, so each must leave it idle; a transaction that hung would keep
    // the next row's request in the queue.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        results_.clear();
        master_->Transact(3, {}, Record());
        pipe_.SlaveEnd().Send(c.Answer);
        loop_.DoEvents();
        ASSERT_EQ(results_.size(), 1u);
        EXPECT_EQ(hart::TransactStatusName(results_[0].Status), hart::TransactStatusName(c.Status));
        EXPECT_EQ(hart::DecodeErrorName(results_[0].Error), hart::DecodeErrorName(c.Error));
        EXPECT_FALSE(master_->Busy());
    }
    // The last row is still in results_: a response code that reports a busy device counts as an
    // Ok transaction, and the caller has to look at the code.
    EXPECT_EQ(results_[0].Response.ResponseCode, 32);
}

TEST_F(HartMasterTest, RequestsWaitTheirTurnAndEachHasItsOwnTimeout) {
    master_->SetDeviceAddress(kDevice);
    master_->Transact(1, {}, Record());
    master_->Transact(2, Bytes("AA"), Record());
    master_->Transact(3, {}, Record());
    loop_.DoEvents();
    EXPECT_EQ(requests_.size(), 1u);
    EXPECT_EQ(master_->QueuedCount(), 2u);

    loop_.AdvanceTime(100);
    Answer(1, 0, 0);
    loop_.DoEvents();
    ASSERT_EQ(requests_.size(), 2u);  // the second goes out once the first is answered
    EXPECT_EQ(hart::DecodeRequest(requests_[1]).Data, Bytes("AA"));

    loop_.AdvanceTime(299);  // 399: the second's timeout runs from 100
    EXPECT_EQ(results_.size(), 1u);
    // At 400 ms the second request ends, and the same step already carries the third to the slave:
    // a timeout moves the queue on just as an answer does.
    loop_.AdvanceTime(1);
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Ok", "Timeout"}));
    ASSERT_EQ(requests_.size(), 3u);
    Answer(3, 0, 0);
    loop_.DoEvents();
    ASSERT_EQ(results_.size(), 3u);
    EXPECT_EQ(results_[2].Command, 3);
    EXPECT_FALSE(master_->Busy());
}

TEST_F(HartMasterTest, WithWireDelayTheTimeoutRunsFromTheLastRequestByteToTheFirstAnswerByte) {
    pipe_.SetDelayByWireTime(true);
    master_->SetDeviceAddress(kDevice);

    // 14 request bytes take 129 ms; the device thinks for 250 ms, and its 40-byte answer
    // takes 367 ms: complete at 746 ms, long after 129 + 300, but begun in time.
    master_->Transact(3, {}, Record());
    loop_.AdvanceTime(129);
    ASSERT_EQ(requests_.size(), 1u);
    loop_.AdvanceTime(250);
    Answer(3, 0, 0, std::vector<uint8_t>(24, 0x00));  // 5 + 9 + 2 + 24 = 40 bytes
    // Sent at 379 ms, the answer is complete 366.7 ms later at 745.7, rounded up to 746; 379 + 366
    // = 745 is one short.
    loop_.AdvanceTime(366);
    EXPECT_TRUE(results_.empty());
    loop_.AdvanceTime(1);
    ASSERT_EQ(Statuses(), std::vector<std::string>{"Ok"});
    EXPECT_EQ(clock_->NowMs(), 746);

    // A silent device: the timeout comes 300 ms after the request's last byte.
    master_->Transact(3, {}, Record());
    // 129 + 300 = 429, so 428 is the last millisecond without a result.
    loop_.AdvanceTime(428);
    EXPECT_EQ(results_.size(), 1u);
    loop_.AdvanceTime(1);
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Ok", "Timeout"}));
}

TEST_F(HartMasterTest, AbortEndsTheRequestOnTheLineAndTheQueuedOnes) {
    master_->SetDeviceAddress(kDevice);
    master_->Transact(1, {}, Record());
    master_->Transact(2, {}, Record());
    // Transact had already handed the first request to the pipe, so the slave still gets it; the
    // second was only queued and is not sent.
    master_->Abort();
    EXPECT_FALSE(master_->Busy());
    EXPECT_TRUE(results_.empty());

    loop_.DoEvents();
    EXPECT_EQ(Statuses(), (std::vector<std::string>{"Aborted", "Aborted"}));
    EXPECT_EQ(results_[1].Command, 2);
    EXPECT_EQ(requests_.size(), 1u);

    Answer(1, 0, 0);
    loop_.AdvanceTime(1000);
    EXPECT_EQ(results_.size(), 2u);
    EXPECT_EQ(master_->IgnoredBlocks(), 1u);
}

TEST_F(HartMasterTest, ACallbackMayChainTheNextRequestOrDestroyTheMaster) {
    master_->SetDeviceAddress(kDevice);
    int answers = 0;
    // Repeat a busy answer, as the DTM does, then drop the master from its own callback.
    std::function<void(const TransactResult&)> onAnswer = [&](const TransactResult& r) {
        ++answers;
        if (r.Response.ResponseCode == 32) {
            // The callback hands itself on, which takes a named std::function captured by
            // reference; the loop runs inside this test, so the variable outlives the calls.
            master_->Transact(3, {}, onAnswer);
        } else {
            // This destroys the object that is making the call, so Master must not touch its
            // members once the callback has returned.
            master_.reset();
        }
    };
    master_->Transact(3, {}, onAnswer);
    Answer(3, 32, 0);
    loop_.DoEvents();
    ASSERT_EQ(requests_.size(), 2u);
    Answer(3, 0, 0);
    loop_.DoEvents();
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(master_, nullptr);
    loop_.AdvanceTime(1000);  // no timer of the gone master fires
    EXPECT_EQ(answers, 2);
}

TEST_F(HartMasterTest, DestroyingTheMasterDropsItsPendingCallbacks) {
    master_->SetDeviceAddress(kDevice);
    master_->Transact(1, {}, Record());
    master_->Transact(2, {}, Record());
    master_->Abort();                    // posts two results
    master_->Transact(3, {}, Record());  // on the line
    // Two posted results and one request awaiting its answer are pending now, and none of them may
    // reach a callback. The pipe lives on, so the answer below still travels to an end without a
    // master.
    master_.reset();
    Answer(3, 0, 0);
    loop_.AdvanceTime(1000);
    EXPECT_TRUE(results_.empty());
}

// A master that takes over a line on which the device still answers the request of the master
// before it (its channel closed meanwhile) ignores that late answer: its first byte was on the
// line before the new request had left. The answer to its own request follows.
TEST_F(HartMasterTest, ALateAnswerToTheMasterBeforeIsIgnored) {
    pipe_.SetDelayByWireTime(true);
    master_->SetDeviceAddress(kDevice);
    master_->Transact(3, {}, Record());
    loop_.AdvanceTime(129);
    master_.reset();                                  // its answer is on its way
    Answer(3, 0, 0, std::vector<uint8_t>(24, 0x00));  // 40 bytes, complete at 496 ms
    master_ = std::make_unique<Master>(pipe_.MasterEnd());
    master_->SetDeviceAddress(kDevice);
    loop_.AdvanceTime(250);
    master_->Transact(1, {}, Record());  // its last byte leaves at 508 ms
    // It is now 129 + 250 + 250 = 629 ms. The late answer was complete at 496, before the new
    // request was out at 508, and has been dropped without ending it.
    loop_.AdvanceTime(250);
    EXPECT_TRUE(results_.empty());
    Answer(1, 0, 0, {0x20, 0x41, 0x20, 0x00, 0x00});
    // 21 bytes take 192.5 ms, so this answer is complete at 822 ms. The timeout would fall at 508
    // + 300 = 808, but the answer began at 629, in time.
    loop_.AdvanceTime(200);
    ASSERT_EQ(Statuses(), std::vector<std::string>{"Ok"});
    EXPECT_EQ(results_[0].Command, 1);
}

TEST(HartMasterOptionsTest, NonsenseOptionsAreRefused) {
    auto clock = std::make_shared<platform::ManualClock>();
    platform::EventLoop loop(clock);
    BytePipe pipe(loop);
    // A timeout of zero would leave the device no time to answer, and the decoder needs at least
    // two preambles.
    EXPECT_THROW(Master(pipe.MasterEnd(), {.TimeoutMs = 0}), std::invalid_argument);
    EXPECT_THROW(Master(pipe.MasterEnd(), {.Preambles = 1}), std::invalid_argument);

    // A secondary master with 2 preambles.
    std::vector<uint8_t> sent;
    pipe.SlaveEnd().SetReceiver([&](const auto& b) { sent = b; });
    Master secondary(pipe.MasterEnd(), {.Preambles = 2, .PrimaryMaster = false});
    secondary.SetDeviceAddress(kDevice);  // its master bit is the master's own
    secondary.Transact(3, {}, nullptr);
    loop.DoEvents();
    // kDevice has the primary bit set, yet 2A goes out instead of AA, and the check byte changes
    // with it from 07 to 87.
    EXPECT_EQ(Hex(sent), "FF FF 82 2A 5C 12 34 56 03 00 87");
}

}  // namespace
