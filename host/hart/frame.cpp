/*
 * Turns HART frames into wire bytes and back. Frame::Encode and Frame::Decode hold the layout for
 * both directions; the request and answer helpers add what differs between the two, namely the
 * frame type and, for answers, the two status bytes in front of the data. No state is kept between
 * calls. Encoding rejects bad arguments by exception, while decoding stops at the first check that
 * fails and names it in Error.
 */
#include "hart/frame.h"

#include <stdexcept>
#include <string>

namespace hart {
namespace {

// Links the short and long delimiter of one type: 0x02 | 0x80 is 0x82 and 0x06 | 0x80 is 0x86.
constexpr uint8_t kLongFrameBit = 0x80;

// Compares the whole byte, so any other value, such as 0x42, gives nullopt and becomes
// BadDelimiter in Decode.
std::optional<FrameType> TypeOf(uint8_t delimiter) {
    switch (delimiter) {
        case kDelimiterShortRequest:
        case kDelimiterLongRequest:
            return FrameType::Request;
        case kDelimiterShortResponse:
        case kDelimiterLongResponse:
            return FrameType::Response;
        default:
            return std::nullopt;
    }
}

}  // namespace

const char* DecodeErrorName(DecodeError error) {
    switch (error) {
        case DecodeError::None:
            return "None";
        case DecodeError::ShortFrame:
            return "ShortFrame";
        case DecodeError::NoPreamble:
            return "NoPreamble";
        case DecodeError::BadDelimiter:
            return "BadDelimiter";
        case DecodeError::BadCheckByte:
            return "BadCheckByte";
        case DecodeError::ByteCountBeyondData:
            return "ByteCountBeyondData";
        case DecodeError::AddressMismatch:
            return "AddressMismatch";
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can point out an enumerator left without a name.
    return "Unknown";
}

uint8_t CheckByte(std::span<const uint8_t> bytes) {
    uint8_t check = 0;
    // The bytes 02 80 00 00 give 0x82; an empty span gives 0.
    for (uint8_t b : bytes) check ^= b;
    return check;
}

uint8_t Frame::Delimiter() const {
    const uint8_t type =
        Type == FrameType::Request ? kDelimiterShortRequest : kDelimiterShortResponse;
    return static_cast<uint8_t>(type | (IsLong(Addr) ? kLongFrameBit : 0));
}

std::vector<uint8_t> Frame::Encode(int preambles) const {
    // Tested before the cast to size_t below, where a negative count would become a huge length.
    if (preambles < kMinPreambles) {
        throw std::invalid_argument("hart::Frame::Encode: " + std::to_string(preambles) +
                                    " preambles");
    }
    // The byte count is a single byte on the wire, so 256 data bytes would go out as a count of 0.
    if (Data.size() > kMaxDataBytes) {
        throw std::length_error("hart::Frame::Encode: " + std::to_string(Data.size()) +
                                " data bytes");
    }
    std::vector<uint8_t> wire(static_cast<size_t>(preambles), kPreamble);
    // Sized for the long address; the 3 stands for command, byte count and check byte. A short
    // frame leaves some of it unused.
    wire.reserve(wire.size() + 1 + LongAddress::kSize + 3 + Data.size());
    const size_t start = wire.size();
    wire.push_back(Delimiter());
    if (const auto* longAddress = std::get_if<LongAddress>(&Addr)) {
        const auto bytes = longAddress->Bytes();
        wire.insert(wire.end(), bytes.begin(), bytes.end());
    } else {
        wire.push_back(std::get<ShortAddress>(Addr).Byte());
    }
    wire.push_back(Command);
    wire.push_back(static_cast<uint8_t>(Data.size()));
    wire.insert(wire.end(), Data.begin(), Data.end());
    // start skips the preambles, which the check byte does not cover.
    wire.push_back(CheckByte(std::span(wire).subspan(start)));
    return wire;
}

// Each length test has to pass before the bytes behind it are read, so the order of the steps
// matters. Preambles is filled in on failure too, Length only on success.
Frame::DecodeResult Frame::Decode(std::span<const uint8_t> wire) {
    DecodeResult result;
    size_t pos = 0;
    while (pos < wire.size() && wire[pos] == kPreamble) ++pos;
    result.Preambles = pos;
    // Empty input and input of nothing but preambles end here, so frame[0] below exists. A lone
    // 0xFF is therefore a ShortFrame, not a NoPreamble.
    if (pos == wire.size()) {
        result.Error = DecodeError::ShortFrame;
        return result;
    }
    if (pos < static_cast<size_t>(kMinPreambles)) {
        result.Error = DecodeError::NoPreamble;
        return result;
    }

    const std::span<const uint8_t> frame = wire.subspan(pos);  // delimiter onwards
    const uint8_t delimiter = frame[0];
    const auto type = TypeOf(delimiter);
    if (!type) {
        result.Error = DecodeError::BadDelimiter;
        return result;
    }
    const bool isLong = (delimiter & kLongFrameBit) != 0;
    const size_t addressSize = isLong ? LongAddress::kSize : 1;
    // For a short frame this is 1 + 1 + 2 = 4, with the command at frame[2] and the byte count at
    // frame[3].
    const size_t header = 1 + addressSize + 2;  // delimiter, address, command, byte count
    if (frame.size() < header) {
        result.Error = DecodeError::ShortFrame;
        return result;
    }
    const size_t byteCount = frame[header - 1];
    // The subtraction cannot wrap, as the header is known to fit. With a 4-byte header and a count
    // of 2, seven bytes are needed; six leave 2 < 3 and fail.
    if (frame.size() - header < byteCount + 1) {
        result.Error = DecodeError::ByteCountBeyondData;
        return result;
    }
    const size_t checked = header + byteCount;
    if (CheckByte(frame.first(checked)) != frame[checked]) {
        result.Error = DecodeError::BadCheckByte;
        return result;
    }

    // Filled only once the check byte has matched, so a failed decode leaves the default frame
    // here.
    Frame& value = result.Value;
    value.Type = *type;
    if (isLong) {
        value.Addr = LongAddress::FromBytes(frame.subspan(1).first<LongAddress::kSize>());
    } else {
        value.Addr = ShortAddress::FromByte(frame[1]);
    }
    value.Command = frame[header - 2];
    const auto data = frame.subspan(header, byteCount);
    value.Data.assign(data.begin(), data.end());
    result.Length = pos + checked + 1;
    return result;
}

std::vector<uint8_t> EncodeRequest(const Address& address, uint8_t command,
                                   std::span<const uint8_t> data, int preambles) {
    Frame frame{FrameType::Request, address, command, {data.begin(), data.end()}};
    return frame.Encode(preambles);
}

ResponseDecodeResult DecodeResponse(std::span<const uint8_t> wire,
                                    const std::optional<Address>& expected) {
    ResponseDecodeResult result;
    auto decoded = Frame::Decode(wire);
    if (!decoded.Ok()) {
        result.Error = decoded.Error;
        return result;
    }
    Frame& frame = decoded.Value;
    if (frame.Type != FrameType::Response) {
        result.Error = DecodeError::BadDelimiter;
        return result;
    }
    // Also keeps begin() + 2 below within the data.
    if (frame.Data.size() < 2) {
        result.Error = DecodeError::ShortFrame;
        return result;
    }
    // Without an expected address an answer from any station is accepted.
    if (expected && !AddressMatches(frame.Addr, *expected)) {
        result.Error = DecodeError::AddressMismatch;
        return result;
    }
    result.Addr = frame.Addr;
    result.Command = frame.Command;
    result.Response.ResponseCode = frame.Data[0];
    result.Response.DeviceStatus = frame.Data[1];
    result.Response.Data.assign(frame.Data.begin() + 2, frame.Data.end());
    return result;
}

RequestDecodeResult DecodeRequest(std::span<const uint8_t> wire) {
    RequestDecodeResult result;
    auto decoded = Frame::Decode(wire);
    // Copied ahead of the error test, so the count is known for a damaged request as well.
    result.Preambles = decoded.Preambles;
    if (!decoded.Ok()) {
        result.Error = decoded.Error;
        return result;
    }
    if (decoded.Value.Type != FrameType::Request) {
        result.Error = DecodeError::BadDelimiter;
        return result;
    }
    result.Addr = decoded.Value.Addr;
    result.Command = decoded.Value.Command;
    result.Data = std::move(decoded.Value.Data);
    return result;
}

std::vector<uint8_t> EncodeResponse(const Address& address, uint8_t command, uint8_t responseCode,
                                    uint8_t deviceStatus, std::span<const uint8_t> data,
                                    int preambles) {
    Frame frame{FrameType::Response, address, command, {}};
    // The two status bytes count towards the limit in Encode, which leaves 253 bytes for data.
    frame.Data.reserve(data.size() + 2);
    frame.Data.push_back(responseCode);
    frame.Data.push_back(deviceStatus);
    frame.Data.insert(frame.Data.end(), data.begin(), data.end());
    return frame.Encode(preambles);
}

}  // namespace hart
