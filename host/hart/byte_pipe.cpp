#include "hart/byte_pipe.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>

#include "platform/timer.h"

namespace hart {

namespace {

struct InFlight {
    std::vector<uint8_t> Bytes;
    int64_t StartMs = 0;  // first byte on the line
    int64_t EndMs = 0;    // last byte arrived: delivery time
};

size_t Index(PipeSide side) {
    return side == PipeSide::Master ? 0 : 1;
}

}  // namespace

struct BytePipe::Impl : std::enable_shared_from_this<Impl> {
    // One direction of the line, named by its sending side.
    struct Direction {
        std::deque<InFlight> Queue;
        Stats Sent;
        int64_t LineFreeAtMs = std::numeric_limits<int64_t>::min();
        std::unique_ptr<platform::Timer> DeliveryTimer;
        Receiver Destination;  // receiver of the other end
    };

    explicit Impl(platform::EventLoop& loop) : Loop(loop) {}

    void CreateTimers() {
        for (size_t i = 0; i < 2; ++i) {
            auto& timer = Directions[i].DeliveryTimer;
            timer = std::make_unique<platform::Timer>(Loop);
            timer->SetEnabled(false);
            timer->OnTimer = [this, i] {
                auto self = shared_from_this();
                DeliverOne(i);
            };
        }
    }

    int64_t NowMs() const { return Loop.clock().NowMs(); }

    int64_t Send(size_t from, std::vector<uint8_t> bytes) {
        Direction& d = Directions[from];
        const double wireMs = WireTimeMs(bytes.size());
        ++d.Sent.Blocks;
        d.Sent.Bytes += bytes.size();
        d.Sent.WireTimeMs += wireMs;

        const int64_t now = NowMs();
        const int64_t delay = Delay ? static_cast<int64_t>(std::ceil(wireMs)) : 0;
        InFlight item{std::move(bytes), std::max(now, d.LineFreeAtMs), 0};
        item.EndMs = item.StartMs + delay;
        d.LineFreeAtMs = item.EndMs;
        const int64_t endMs = item.EndMs;
        d.Queue.push_back(std::move(item));
        // Delivery times never decrease along the queue: a block due now has only due
        // blocks before it, and a later one waits for the timer of the front block.
        if (endMs <= now) {
            PostDelivery(from);
        } else if (d.Queue.size() == 1) {
            ArmTimer(from);
        }
        return endMs;
    }

    void PostDelivery(size_t from) {
        Loop.Post([weak = weak_from_this(), from] {
            if (auto self = weak.lock()) self->DeliverOne(from);
        });
    }

    void ArmTimer(size_t from) {
        Direction& d = Directions[from];
        const int64_t wait = d.Queue.front().EndMs - NowMs();
        d.DeliveryTimer->SetEnabled(false);
        d.DeliveryTimer->SetInterval(
            static_cast<int>(std::clamp<int64_t>(wait, 1, std::numeric_limits<int>::max())));
        d.DeliveryTimer->SetEnabled(true);
    }

    // Delivers the front block of a direction when it is due. Spare calls (a posted
    // delivery whose block an earlier call took) find nothing due and change nothing.
    void DeliverOne(size_t from) {
        Direction& d = Directions[from];
        if (d.Queue.empty() || d.Queue.front().EndMs > NowMs()) return;
        d.DeliveryTimer->SetEnabled(false);
        InFlight item = std::move(d.Queue.front());
        d.Queue.pop_front();
        if (!d.Queue.empty()) {
            if (d.Queue.front().EndMs <= NowMs()) {
                PostDelivery(from);
            } else {
                ArmTimer(from);
            }
        }
        // A copy: the receiver may replace itself.
        Receiver receiver = d.Destination;
        if (receiver) receiver(item.Bytes);
    }

    std::optional<int64_t> ReceivingUntilMs(size_t to) const {
        const Direction& d = Directions[1 - to];
        if (d.Queue.empty() || d.Queue.front().StartMs > NowMs()) return std::nullopt;
        return d.Queue.front().EndMs;
    }

    platform::EventLoop& Loop;
    bool Delay = false;
    Direction Directions[2];  // by sending side
};

int64_t BytePipe::End::Send(std::vector<uint8_t> block) {
    return pipe_.Send(Index(side_), std::move(block));
}

void BytePipe::End::SetReceiver(Receiver receiver) {
    pipe_.Directions[1 - Index(side_)].Destination = std::move(receiver);
}

std::optional<int64_t> BytePipe::End::ReceivingUntilMs() const {
    return pipe_.ReceivingUntilMs(Index(side_));
}

platform::EventLoop& BytePipe::End::Loop() const {
    return pipe_.Loop;
}

BytePipe::BytePipe(platform::EventLoop& loop) : impl_(std::make_shared<Impl>(loop)) {
    impl_->CreateTimers();
    masterEnd_.reset(new End(*impl_, PipeSide::Master));
    slaveEnd_.reset(new End(*impl_, PipeSide::Slave));
}

BytePipe::~BytePipe() = default;

bool BytePipe::DelayByWireTime() const {
    return impl_->Delay;
}

void BytePipe::SetDelayByWireTime(bool delay) {
    impl_->Delay = delay;
}

const BytePipe::Stats& BytePipe::SentFrom(PipeSide side) const {
    return impl_->Directions[Index(side)].Sent;
}

void BytePipe::ResetStats() {
    for (auto& d : impl_->Directions) d.Sent = Stats{};
}

}  // namespace hart
