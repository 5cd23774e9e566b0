#pragma once
// An in-process HART line between a master end and a slave end. A block sent at one end is
// delivered whole to the receiver of the other end from the event loop, never inside Send,
// in sending order. The pipe counts blocks, bytes and wire time per direction; with
// DelayByWireTime on, a block arrives when its last byte would have crossed the line, and a
// block sent while the line is still busy in that direction waits for the one before.
//
// Wire delays are whole milliseconds on the loop clock (the wire time rounded up); the
// statistics keep the exact wire time. The pipe must outlive the users of its ends.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "hart/wire_time.h"
#include "platform/event_loop.h"

namespace hart {

enum class PipeSide { Master, Slave };

class BytePipe {
  private:
    struct Impl;

  public:
    using Receiver = std::function<void(const std::vector<uint8_t>& block)>;

    struct Stats {
        uint64_t Blocks = 0;
        uint64_t Bytes = 0;
        double WireTimeMs = 0;
    };

    class End {
      public:
        End(const End&) = delete;
        End& operator=(const End&) = delete;

        PipeSide Side() const { return side_; }

        // Queues the block for the other end and returns the loop clock time at which its
        // last byte has left this end (now, unless the pipe delays by wire time).
        int64_t Send(std::vector<uint8_t> block);

        // Receives the blocks arriving at this end; a block arriving with no receiver is
        // dropped. May be changed from inside the receiver.
        void SetReceiver(Receiver receiver);

        // While a block for this end is on the line (its first byte sent, its last not yet
        // delivered): the clock time of its delivery.
        std::optional<int64_t> ReceivingUntilMs() const;

        platform::EventLoop& Loop() const;

      private:
        friend class BytePipe;
        End(Impl& pipe, PipeSide side) : pipe_(pipe), side_(side) {}
        Impl& pipe_;
        PipeSide side_;
    };

    explicit BytePipe(platform::EventLoop& loop = platform::EventLoop::Current());
    ~BytePipe();
    BytePipe(const BytePipe&) = delete;
    BytePipe& operator=(const BytePipe&) = delete;

    End& MasterEnd() { return *masterEnd_; }
    End& SlaveEnd() { return *slaveEnd_; }

    bool DelayByWireTime() const;
    // Affects blocks sent from now on.
    void SetDelayByWireTime(bool delay);

    // What has been sent from the given side.
    const Stats& SentFrom(PipeSide side) const;
    void ResetStats();

  private:
    std::shared_ptr<Impl> impl_;  // shared so posted deliveries can tell it is gone
    std::unique_ptr<End> masterEnd_;
    std::unique_ptr<End> slaveEnd_;
};

}  // namespace hart
