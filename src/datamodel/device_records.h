#pragma once
// Device records of the device-specific HART commands 128 (read or write one object) and 129
// (start a system function): a record element "name/" and its 5-byte request header member
// "name/header" (object number high and low byte, sub-number, control byte or system command
// code, length byte). The caller then creates the value members and addresses them with
// SetCmd128Access; the first value of a record lies at data position 5.

#include <cstdint>
#include <string>

#include "datamodel/data_element.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace datamodel {

// High and low byte of a 16-bit object number.
uint8_t HighByteOf(int32_t Number);
uint8_t LowByteOf(int32_t Number);

// A command-128 record, uploaded (and downloaded unless bReadOnly) with its header. A "/" is
// appended to RecordName when it has none.
void CreateGdcRecord(framework::Parameters& Parameters, std::string RecordName, bool bReadOnly,
                     int32_t ObjectNumber, uint8_t SubNumber, uint8_t LengthByte);
// A write-only command-128 record (a device function) with its header.
void CreateGdcWriteRecord(framework::Parameters& Parameters, std::string RecordName,
                          int32_t ObjectNumber, uint8_t SubNumber, uint8_t LengthByte);
// A command-129 system record with its header; header byte 0 carries the high byte plus 128
// and byte 3 the command code. bReadOnly is not used. A command code outside 0-255 or an
// object number of 32768 or more raises error 6 before anything is created.
void CreateGdcCmd129Record(framework::Parameters& Parameters, std::string RecordName,
                           bool bReadOnly, int32_t ObjectNumber, uint8_t SubNumber,
                           const platform::Variant& CommandCode, uint8_t LengthByte);

// Reads and writes the element with command 128 at Position of the request and responses.
void SetCmd128Access(clsDataElement& Element, int32_t Position);

}  // namespace datamodel
