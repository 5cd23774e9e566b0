#pragma once
// The HART master on the master end of a BytePipe: sends one request at a time, matches
// the answer and times out on the event loop clock. Requests made while one is on the line
// wait in a queue, in order. Retries are the caller's business (the DTM repeats busy
// answers itself).
//
// Command 0 goes in a short frame to a polling address (Identify) and teaches the master
// the device's long address; Transact sends every other command in a long frame to it.
// Results always arrive from the event loop, never inside Transact, Identify or Abort.
// Each block arriving from the pipe is taken as one answer frame.
//
// The timeout runs from the moment the request's last byte has left; when it expires while
// an answer is arriving (with the pipe delaying by wire time), the master waits for that
// answer, as a receiver that has seen the carrier would.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "hart/address.h"
#include "hart/byte_pipe.h"
#include "hart/frame.h"

namespace hart {

struct MasterOptions {
    int TimeoutMs = 300;  // from the last byte of the request to the first of the answer
    int Preambles = kDefaultPreambles;
    bool PrimaryMaster = true;
};

enum class TransactStatus {
    Ok,               // Response holds the answer (whatever its response code)
    Timeout,          // no answer in time
    FrameError,       // the answer was damaged or from another station; see Error
    CommandMismatch,  // a sound answer to another command
    NoAddress,        // Transact before the long address is known
    InvalidRequest,   // too many data bytes, or a polling address above 63
    Aborted,          // ended by Abort
};

const char* TransactStatusName(TransactStatus status);

struct TransactResult {
    TransactStatus Status = TransactStatus::Ok;
    DecodeError Error = DecodeError::None;  // the reason of a FrameError
    uint8_t Command = 0;                    // the command requested
    ParsedResponse Response;                // valid when Status is Ok
    bool Ok() const { return Status == TransactStatus::Ok; }
};

class Master {
  public:
    using Callback = std::function<void(const TransactResult& result)>;

    // Takes over the receiver of the end; uses the end's event loop. Throws
    // std::invalid_argument for a TimeoutMs below 1 or fewer than kMinPreambles preambles.
    explicit Master(BytePipe::End& end, MasterOptions options = {});
    // Drops queued requests and pending results without calling their callbacks.
    ~Master();
    Master(const Master&) = delete;
    Master& operator=(const Master&) = delete;

    const MasterOptions& Options() const;
    // Takes effect from the next request sent.
    void SetTimeoutMs(int ms);

    // The long address requests go to; the master and burst bits are set by the master.
    const std::optional<LongAddress>& DeviceAddress() const;
    void SetDeviceAddress(const LongAddress& address);

    // Sends command 0 in a short frame; a sound answer with at least 12 data bytes and no
    // communication error sets DeviceAddress before done is called.
    void Identify(uint8_t pollingAddress, Callback done);

    // Sends the command with the data (at most 255 bytes) to DeviceAddress.
    void Transact(uint8_t command, std::vector<uint8_t> data, Callback done);

    // Ends the request on the line and every queued one with Aborted; an answer that arrives
    // afterwards is ignored.
    void Abort();

    // A request is on the line or queued.
    bool Busy() const;
    size_t QueuedCount() const;
    // Blocks that arrived while no request was waiting for an answer.
    uint64_t IgnoredBlocks() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;  // shared so posted work can tell the master is gone
};

}  // namespace hart
