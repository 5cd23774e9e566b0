/*
 * Runs HART transactions one at a time over a byte pipe. Identify and Transact turn a call into a
 * Request and queue it; StartNext encodes the front one, sends it and arms the timer; OnBlock or
 * OnTimeout then closes it through Finish, which starts the next. Abort ends all of them at once
 * and posts their results. Pending and Queue carry this state without locks, so calls belong on
 * the thread of the pipe's event loop.
 */
#include "hart/master.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <stdexcept>
#include <utility>

#include "hart/wire_time.h"
#include "platform/timer.h"

namespace hart {

namespace {

// Catches a bad preamble count when the options are set; otherwise Encode would throw later, out
// of StartNext.
void RequireValid(const MasterOptions& options) {
    if (options.TimeoutMs < 1) throw std::invalid_argument("hart::Master: TimeoutMs below 1");
    if (options.Preambles < kMinPreambles) {
        throw std::invalid_argument("hart::Master: too few preambles");
    }
}

// A deadline already past gives a wait of 1 ms. Clamping before the cast keeps a large value from
// being cut down to a wrong int.
int ClampToInt(int64_t ms) {
    return static_cast<int>(std::clamp<int64_t>(ms, 1, std::numeric_limits<int>::max()));
}

}  // namespace

const char* TransactStatusName(TransactStatus status) {
    switch (status) {
        case TransactStatus::Ok:
            return "Ok";
        case TransactStatus::Timeout:
            return "Timeout";
        case TransactStatus::FrameError:
            return "FrameError";
        case TransactStatus::CommandMismatch:
            return "CommandMismatch";
        case TransactStatus::NoAddress:
            return "NoAddress";
        case TransactStatus::InvalidRequest:
            return "InvalidRequest";
        case TransactStatus::Aborted:
            return "Aborted";
    }
    return "Unknown";
}

struct Master::Impl : std::enable_shared_from_this<Impl> {
    struct Request {
        Address To;
        uint8_t Command = 0;
        std::vector<uint8_t> Data;
        Callback Done;
        bool LearnAddress = false;  // a command 0 from Identify
        int64_t SentMs = 0;         // when the request was handed to the line
        int64_t LastByteMs = 0;     // when its last byte left
    };

    Impl(BytePipe::End& end, MasterOptions options)
        : End(end), Options(options), TimeoutTimer(end.Loop()) {
        TimeoutTimer.SetEnabled(false);
    }

    // Separate from the constructor because weak_from_this() is empty until make_shared has
    // finished.
    void Attach() {
        std::weak_ptr<Impl> weak = weak_from_this();
        End.SetReceiver([weak](const std::vector<uint8_t>& block) {
            if (auto self = weak.lock()) self->OnBlock(block);
        });
        // The timer is a member, so its handler captures plain this; self then keeps the object
        // alive until OnTimeout returns, even if the result callback destroys the master.
        TimeoutTimer.OnTimer = [this] {
            auto self = shared_from_this();
            OnTimeout();
        };
    }

    int64_t NowMs() const { return End.Loop().clock().NowMs(); }

    void ArmTimeout(int64_t ms) {
        TimeoutTimer.SetEnabled(false);
        TimeoutTimer.SetInterval(ClampToInt(ms));
        TimeoutTimer.SetEnabled(true);
    }

    // Takes results known without an answer, such as NoAddress, through the loop so that no
    // callback runs inside the call that caused it. An empty callback is skipped.
    void PostResult(Callback done, TransactResult result) {
        if (!done) return;
        End.Loop().Post([weak = weak_from_this(), done = std::move(done), result] {
            if (weak.lock()) done(result);
        });
    }

    void Enqueue(Request request) {
        Queue.push_back(std::move(request));
        if (!Pending) StartNext();
    }

    void StartNext() {
        if (Pending || Queue.empty()) return;
        Pending = std::move(Queue.front());
        Queue.pop_front();
        // Preambles and data size were checked before the request was queued, so neither limit in
        // Encode is hit here.
        auto wire = EncodeRequest(Pending->To, Pending->Command, Pending->Data, Options.Preambles);
        Pending->SentMs = NowMs();
        const int64_t lastByteMs = End.Send(std::move(wire));
        Pending->LastByteMs = lastByteMs;
        // With the last byte leaving at 1000, a timeout of 300 and the clock at 900, the timer is
        // set to 400 ms.
        ArmTimeout(lastByteMs + Options.TimeoutMs - NowMs());
    }

    // Ends the pending request, sends the next one and then reports, so the callback may
    // queue more work or destroy the master.
    void Finish(TransactResult result) {
        TimeoutTimer.SetEnabled(false);
        // Moved out and reset first, because StartNext returns at once while Pending is set.
        Request request = std::move(*Pending);
        Pending.reset();
        // With a communication error the answer carries no command data to take an address from.
        // If FromCommand0 yields nothing, the old Device stays.
        if (request.LearnAddress && result.Ok() &&
            (result.Response.ResponseCode & kCommunicationErrorBit) == 0) {
            if (auto address =
                    LongAddress::FromCommand0(result.Response.Data, Options.PrimaryMaster)) {
                Device = address;
            }
        }
        StartNext();
        if (request.Done) request.Done(result);
    }

    // A block that passes the first test ends the request, even if damaged or from another
    // station; an ignored block leaves the request and its timer running.
    void OnBlock(const std::vector<uint8_t>& block) {
        // A block whose first byte was on the line before the request had left answers no
        // request of ours: the late answer to a request of a master that used the line before.
        if (!Pending || !StartedAfterRequest(block.size())) {
            ++Ignored;
            return;
        }
        auto decoded = DecodeResponse(block, Pending->To);
        TransactResult result;
        result.Command = Pending->Command;
        if (!decoded.Ok()) {
            result.Status = TransactStatus::FrameError;
            result.Error = decoded.Error;
        } else if (decoded.Command != Pending->Command) {
            result.Status = TransactStatus::CommandMismatch;
        } else {
            result.Response = std::move(decoded.Response);
        }
        Finish(std::move(result));
    }

    // Where the line delays by wire time, a block arrives with its last byte.
    bool StartedAfterRequest(size_t blockBytes) const {
        // A 12-byte block takes 12 * 11 * 1000 / 1200 = 110 ms. Arriving at 1200, it began at 1090
        // and counts for a request whose last byte left at 1000, but not for one that left at
        // 1095. The extra millisecond evens out a whole-millisecond clock against fractional wire
        // times.
        const bool delayed = Pending->LastByteMs > Pending->SentMs;
        const double firstByteMs =
            static_cast<double>(NowMs()) - (delayed ? WireTimeMs(blockBytes) : 0.0);
        return firstByteMs + 1.0 >= static_cast<double>(Pending->LastByteMs);
    }

    void OnTimeout() {
        TimeoutTimer.SetEnabled(false);
        if (!Pending) return;
        // An answer already on the line is awaited to its last byte.
        if (auto until = End.ReceivingUntilMs()) {
            // One millisecond past the last byte, so the block can be delivered first: with until
            // at 1500 and the clock at 1450 the wait is 51 ms.
            ArmTimeout(*until - NowMs() + 1);
            return;
        }
        TransactResult result;
        result.Status = TransactStatus::Timeout;
        result.Command = Pending->Command;
        Finish(std::move(result));
    }

    void Abort() {
        TimeoutTimer.SetEnabled(false);
        // The request on the line goes in first, so results are posted in the order the requests
        // were made, after both Pending and Queue are empty.
        std::deque<Request> ended;
        if (Pending) ended.push_back(std::move(*Pending));
        Pending.reset();
        for (auto& request : Queue) ended.push_back(std::move(request));
        Queue.clear();
        for (auto& request : ended) {
            TransactResult result;
            result.Status = TransactStatus::Aborted;
            result.Command = request.Command;
            PostResult(std::move(request.Done), std::move(result));
        }
    }

    BytePipe::End& End;
    MasterOptions Options;
    platform::Timer TimeoutTimer;
    std::optional<LongAddress> Device;
    std::deque<Request> Queue;
    std::optional<Request> Pending;  // on the line, waiting for its answer
    uint64_t Ignored = 0;
};

Master::Master(BytePipe::End& end, MasterOptions options) {
    RequireValid(options);
    impl_ = std::make_shared<Impl>(end, options);
    impl_->Attach();
}

Master::~Master() {
    impl_->End.SetReceiver(nullptr);
}

const MasterOptions& Master::Options() const {
    return impl_->Options;
}

void Master::SetTimeoutMs(int ms) {
    // Checked on a copy, so a throw leaves the current options as they were.
    MasterOptions options = impl_->Options;
    options.TimeoutMs = ms;
    RequireValid(options);
    impl_->Options = options;
}

const std::optional<LongAddress>& Master::DeviceAddress() const {
    return impl_->Device;
}

void Master::SetDeviceAddress(const LongAddress& address) {
    impl_->Device = address;
}

void Master::Identify(uint8_t pollingAddress, Callback done) {
    constexpr uint8_t kCommand0 = 0;
    if (pollingAddress > kMaxPollingAddress) {
        impl_->PostResult(std::move(done), {TransactStatus::InvalidRequest, {}, kCommand0, {}});
        return;
    }
    const ShortAddress to{impl_->Options.PrimaryMaster, false, pollingAddress};
    impl_->Enqueue({to, kCommand0, {}, std::move(done), true});
}

void Master::Transact(uint8_t command, std::vector<uint8_t> data, Callback done) {
    if (!impl_->Device) {
        impl_->PostResult(std::move(done), {TransactStatus::NoAddress, {}, command, {}});
        return;
    }
    // Refused here because Encode would throw for it, perhaps only once the queue reaches it.
    if (data.size() > kMaxDataBytes) {
        impl_->PostResult(std::move(done), {TransactStatus::InvalidRequest, {}, command, {}});
        return;
    }
    // The address is fixed at this call, not at sending: an Identify still in the queue does not
    // redirect requests made after it.
    LongAddress to = *impl_->Device;
    to.PrimaryMaster = impl_->Options.PrimaryMaster;
    to.Burst = false;
    impl_->Enqueue({to, command, std::move(data), std::move(done), false});
}

void Master::Abort() {
    impl_->Abort();
}

bool Master::Busy() const {
    return impl_->Pending.has_value() || !impl_->Queue.empty();
}

size_t Master::QueuedCount() const {
    // Leaves out the request on the line, so 0 does not mean idle; Busy covers both.
    return impl_->Queue.size();
}

uint64_t Master::IgnoredBlocks() const {
    return impl_->Ignored;
}

}  // namespace hart
