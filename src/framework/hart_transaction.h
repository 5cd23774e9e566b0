#pragma once
// One HART transaction as the exchange engine and the data model share it: the command and the
// data field of the request, and the status bytes and data field of the answer. Framing
// (preambles, delimiter, address, byte count, check byte) is the channel's business.

#include <cstdint>
#include <string>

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
};

}  // namespace framework
