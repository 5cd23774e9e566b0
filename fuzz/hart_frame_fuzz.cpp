// HART frames off the wire: the frame decoder and the master's and slave's readers. An accepted
// frame is framed again and must read back as the same frame.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "fuzz_support.h"
#include "hart/address.h"
#include "hart/frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> wire(data, size);

    // Decoded first because the two readers below are held against this result.
    const hart::Frame::DecodeResult frame = hart::Frame::Decode(wire);
    if (frame.Ok()) {
        dtm_fuzz::Check(frame.Length <= size, "frame longer than the input");
        dtm_fuzz::Check(frame.Value.Data.size() <= hart::kMaxDataBytes, "too many data bytes");
        // A count outside kMinPreambles to 20 is moved to the nearer end, so 50 becomes 20. The
        // second frame may therefore differ in its preambles, which is why they are not compared
        // below.
        const int preambles =
            static_cast<int>(std::clamp<size_t>(frame.Preambles, hart::kMinPreambles, 20));
        const std::vector<uint8_t> again = frame.Value.Encode(preambles);
        const hart::Frame::DecodeResult back = hart::Frame::Decode(again);
        // Equal lengths mean that the decoder took in the whole encoded frame and left no bytes
        // over.
        dtm_fuzz::Check(back.Ok() && back.Length == again.size(), "re-framed frame unreadable");
        dtm_fuzz::Check(
            back.Value.Type == frame.Value.Type && back.Value.Addr == frame.Value.Addr &&
                back.Value.Command == frame.Value.Command && back.Value.Data == frame.Value.Data,
            "re-framed frame differs");
    }

    const hart::ResponseDecodeResult response = hart::DecodeResponse(wire);
    if (response.Ok()) {
        dtm_fuzz::Check(frame.Ok() && frame.Value.Type == hart::FrameType::Response,
                        "answer read that the frame decoder refuses");
        // Six data bytes in the frame must give four in the answer. Adding on the left keeps the
        // unsigned sizes from wrapping below zero.
        dtm_fuzz::Check(response.Response.Data.size() + 2 == frame.Value.Data.size(),
                        "answer data without its status bytes");
        // The same answer is a mismatch for any other station.
        hart::Address other = response.Addr;
        if (auto* address = std::get_if<hart::LongAddress>(&other)) {
            // The mask keeps the id in 24 bits: 0xFFFFFF goes on to 0, still a different station.
            address->DeviceId = (address->DeviceId + 1) & 0xFFFFFF;
        } else {
            auto& polling = std::get<hart::ShortAddress>(other);
            // The mask wraps the highest address to 0. This holds only while kMaxPollingAddress is
            // one less than a power of two.
            polling.PollingAddress = (polling.PollingAddress + 1) & hart::kMaxPollingAddress;
        }
        // The exact error matters: the frame itself was just accepted, so only the address may be
        // the reason for refusing it.
        dtm_fuzz::Check(
            hart::DecodeResponse(wire, other).Error == hart::DecodeError::AddressMismatch,
            "answer of another station accepted");
        dtm_fuzz::Check(hart::DecodeResponse(wire, response.Addr).Ok(), "own answer refused");
    }

    const hart::RequestDecodeResult request = hart::DecodeRequest(wire);
    if (request.Ok()) {
        dtm_fuzz::Check(frame.Ok() && frame.Value.Type == hart::FrameType::Request,
                        "request read that the frame decoder refuses");
        dtm_fuzz::Check(!response.Ok(), "one frame read as request and as answer");
    }
    return 0;
}
