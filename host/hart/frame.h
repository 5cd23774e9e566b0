#pragma once
// HART frames as they travel on the wire: preambles (0xFF), delimiter, address, command,
// byte count, data, check byte (XOR of delimiter through the last data byte). Requests use
// the STX delimiter (0x82 long, 0x02 short), answers the ACK delimiter (0x86 long, 0x06
// short); answer data begins with the response code and the field-device status.
//
// Decoding never throws and never reads outside the given bytes: bad input comes back as a
// DecodeError. The master-side helpers (EncodeRequest, DecodeResponse) and the slave-side
// helpers (DecodeRequest, EncodeResponse) share this file so a simulated device can frame
// its answers without any DTM code.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "hart/address.h"

namespace hart {

constexpr uint8_t kPreamble = 0xFF;
constexpr int kDefaultPreambles = 5;
constexpr int kMinPreambles = 2;  // fewest preambles a receiver accepts
constexpr size_t kMaxDataBytes = 255;

constexpr uint8_t kDelimiterShortRequest = 0x02;
constexpr uint8_t kDelimiterLongRequest = 0x82;
constexpr uint8_t kDelimiterShortResponse = 0x06;
constexpr uint8_t kDelimiterLongResponse = 0x86;

// Set in the response code when the device saw a communication error in the request; the
// other bits then name the error and the frame carries no command data.
constexpr uint8_t kCommunicationErrorBit = 0x80;

enum class DecodeError {
    None,
    ShortFrame,           // the bytes end before the byte count, or an answer lacks its status
    NoPreamble,           // fewer than kMinPreambles preambles before the delimiter
    BadDelimiter,         // not a short/long STX or ACK, or not the kind of frame expected
    BadCheckByte,         // the check byte does not match
    ByteCountBeyondData,  // the byte count claims more data (and check byte) than arrived
    AddressMismatch,      // an answer from another station or for another master
};

// The enumerator name, for traces and messages.
const char* DecodeErrorName(DecodeError error);

enum class FrameType { Request, Response };

struct Frame {
    FrameType Type = FrameType::Request;
    Address Addr = ShortAddress{};
    uint8_t Command = 0;
    std::vector<uint8_t> Data;  // the data field as sent; an answer's starts with two status bytes

    uint8_t Delimiter() const;

    // Throws std::invalid_argument for fewer than kMinPreambles preambles and
    // std::length_error for more than kMaxDataBytes data bytes.
    std::vector<uint8_t> Encode(int preambles = kDefaultPreambles) const;

    struct DecodeResult;
    // Decodes the frame at the start of wire. Bytes after the check byte are ignored.
    static DecodeResult Decode(std::span<const uint8_t> wire);
};

struct Frame::DecodeResult {
    DecodeError Error = DecodeError::None;
    Frame Value;           // valid when Error is None
    size_t Preambles = 0;  // preambles counted before the delimiter
    size_t Length = 0;     // wire bytes up to and including the check byte
    bool Ok() const { return Error == DecodeError::None; }
};

uint8_t CheckByte(std::span<const uint8_t> bytes);

// ---- master side ----

struct ParsedResponse {
    uint8_t ResponseCode = 0;
    uint8_t DeviceStatus = 0;
    std::vector<uint8_t> Data;  // command data after the two status bytes
};

std::vector<uint8_t> EncodeRequest(const Address& address, uint8_t command,
                                   std::span<const uint8_t> data,
                                   int preambles = kDefaultPreambles);

struct ResponseDecodeResult {
    DecodeError Error = DecodeError::None;
    Address Addr = ShortAddress{};
    uint8_t Command = 0;
    ParsedResponse Response;
    bool Ok() const { return Error == DecodeError::None; }
};

// Decodes an answer; with an expected address, an answer from any other station (or for
// the other master) is an AddressMismatch. A request frame is a BadDelimiter.
ResponseDecodeResult DecodeResponse(std::span<const uint8_t> wire,
                                    const std::optional<Address>& expected = std::nullopt);

// ---- slave side ----

struct RequestDecodeResult {
    DecodeError Error = DecodeError::None;
    Address Addr = ShortAddress{};  // as received; answer with the same address
    uint8_t Command = 0;
    std::vector<uint8_t> Data;
    size_t Preambles = 0;
    bool Ok() const { return Error == DecodeError::None; }
};

// Decodes a request; an answer frame is a BadDelimiter. The caller decides whether the
// address is its own.
RequestDecodeResult DecodeRequest(std::span<const uint8_t> wire);

// Throws std::length_error when the status bytes and data exceed kMaxDataBytes.
std::vector<uint8_t> EncodeResponse(const Address& address, uint8_t command, uint8_t responseCode,
                                    uint8_t deviceStatus, std::span<const uint8_t> data,
                                    int preambles = kDefaultPreambles);

}  // namespace hart
