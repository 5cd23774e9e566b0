#pragma once
// One HART transaction as the exchange engine and the data model share it: the command and the
// data field of the request, and the status bytes and data field of the answer. Framing
// (preambles, delimiter, address, byte count, check byte) is the channel's business.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/variant.h"

namespace framework {

class HartTransaction : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "HartTransaction"; }

    int32_t CommandNumber = 0;
    platform::Variant RequestData;   // Byte array: the data field of the request
    platform::Variant ResponseCode;  // first status byte of the answer; Empty when no answer
    platform::Variant DeviceStatus;  // second status byte (field-device status); Empty when none
    platform::Variant ResponseData;  // Byte array: the data bytes after the two status bytes
    // 0, or the communication-error code when the channel failed (no answer, bad frame, timeout)
    int32_t CommunicationError = 0;
    // The data belong to a secret element (a password or its record): diagnostic output shows
    // them masked. Set by whoever builds the request.
    bool SecretData = false;
    // The number of request bytes the answer repeats at the start of its data: the object
    // number and sub-number of a device record (3), and a system command's code (4); the
    // structure number of an identification structure (2). 0: none.
    // Set by whoever builds the request.
    int32_t EchoedRequestBytes = 0;
    // How often the request went to the channel since SendTransaction: retries of a failed
    // answer and repeats of a busy one included. Set by the communication manager.
    int32_t Sends = 0;

    // A value a write request carries: the element's transient value (in its scale and in unit
    // code Unit) when the request was built. Once the device has carried the request out it
    // holds that value, whatever the element was given meanwhile.
    struct CarriedValue {
        std::string Element;  // the element's path
        platform::Variant Value;
        int32_t Unit = 0;
        // Value in the base unit of the element's unit element, as Unit was defined then (a
        // user unit's factor may change before the answer); nullopt for an element without one.
        std::optional<double> InBaseUnit;
    };
    // The values of a write request, one per element whose value it carries. Set by whoever
    // builds the request.
    std::vector<CarriedValue> CarriedValues;
    // A value a write carries that its writer gave with the request, not read from the element
    // when the request is built (a way out that writes the converter back what it held): in the
    // element's scale, counted in unit code Unit.
    struct GivenValue {
        std::string Element;  // the element's path
        platform::Variant Value;
        int32_t Unit = 0;
    };
    // Set by the exchange engine from the request's list; the builder sends these values in
    // place of the elements' own.
    std::vector<GivenValue> GivenValues;
    // The answer is read only to be shown (an observation page, a check of the device): it
    // changes no value the project keeps, only the device values. Set by the exchange engine.
    bool ShownOnly = false;
    // Where the data model could not decode a value of the answer (its class is then "too few
    // data bytes" though the converter answered with success): the first such value's path and
    // label, and why. Set by the data model with each answer it reads.
    std::string Unreadable;
};

// Bit 7 of the first status byte: the device saw a communication error in the request (parity,
// overrun, framing, check byte, buffer overflow) and did not carry it out. The other bits
// then describe that error, not the command.
inline constexpr int32_t kHartCommunicationErrorBit = 0x80;

inline bool ReportsCommunicationError(int32_t responseCode) {
    return (responseCode & kHartCommunicationErrorBit) != 0;
}

// The answer's data repeat the echoed request bytes, or are too short to hold them (an answer
// without the echo carries nothing that could be taken for another request's).
inline bool EchoesRequest(const HartTransaction& transaction, const std::vector<uint8_t>& data) {
    const auto count = static_cast<size_t>(std::max(transaction.EchoedRequestBytes, 0));
    if (count == 0 || data.size() < count) return true;
    if (!transaction.RequestData.IsByteArray()) return false;
    const std::vector<uint8_t>& request = transaction.RequestData.BytesRef().Items;
    return request.size() >= count &&
           std::equal(data.begin(), data.begin() + count, request.begin());
}

// The command-error class field (&HF00000 of an element's status flags) of a HART response
// code; bit 7 (the communication-error bit) is ignored. 0 success, 1 not implemented, 2 busy,
// 3 refused (7 write-protected, 16 access restricted), 4 invalid value (2-4), 5 too few bytes,
// 6 device specific, 7 warning (8-15), &HF any other code.
inline int32_t HartCommandErrorClass(int32_t responseCode) {
    const int32_t code = responseCode & 127;
    int32_t cls = 0xF;
    if (code == 0) {
        cls = 0;
    } else if (code >= 2 && code <= 4) {
        cls = 4;
    } else if (code == 5) {
        cls = 5;
    } else if (code == 6) {
        cls = 6;
    } else if (code == 7 || code == 16) {
        cls = 3;
    } else if (code >= 8 && code <= 15) {
        cls = 7;
    } else if (code == 32) {
        cls = 2;
    } else if (code == 64) {
        cls = 1;
    }
    return cls << 20;
}

}  // namespace framework
