#pragma once
// The simulated converter's own value coding. Device-specific records (commands 128 and 131)
// hold their values least significant byte first; the universal and common-practice
// commands code them as the HART standard does (most significant byte first, packed ASCII,
// day/month/year dates). Written independently of the DTM's coding on purpose, so that a
// coding fault on one side shows up instead of cancelling itself out.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant.h"

namespace device {

// Value type codes, as the device's parameter catalogue numbers them.
enum ValueTypeCode : int {
    kTypeBytes = 1,
    kTypeUInt8 = 2,
    kTypeUInt16 = 3,
    kTypeUInt24 = 4,
    kTypeInt16 = 5,
    kTypeInt24 = 6,
    kTypeInt32 = 7,
    kTypeFloat = 8,
    kTypeDouble = 9,
    kTypeBoolean = 10,
    kTypeDate = 11,
    kTypeText = 14,
    kTypeUInt32 = 16,
};

// How one value sits in a record: its type, its length (characters of a text, bytes of a
// byte array; ignored for the other types) and, for texts, packed ASCII or one byte per
// character.
struct ValueFormat {
    int Type = kTypeUInt8;
    int Length = 0;
    bool Packed = false;

    bool operator==(const ValueFormat&) const = default;
};

// Bytes the value takes in a record; 0 for a type the device cannot hold. A packed text of n
// characters takes n * 3 / 4 bytes, rounded to the nearest whole number (a half to even).
size_t RecordWidth(const ValueFormat& format);

// The value as record bytes (RecordWidth of them), least significant byte first. Numbers are
// rounded to whole numbers for the integer types and wrap into their width; texts are cut or
// filled up with spaces, plain ones one byte per character in Windows-1252 (a character it
// lacks as "?"); a scalar given for a byte array fills every byte; Empty is 0 or "".
std::vector<uint8_t> EncodeRecordValue(const ValueFormat& format, const platform::Variant& value);

// The value of record bytes (at least RecordWidth of them; fewer give Empty): integers as
// Long (unsigned 32-bit as Double), Single, Double, Boolean, Date, texts (UTF-8) without
// trailing spaces and NUL characters, byte arrays as Byte arrays.
platform::Variant DecodeRecordValue(const ValueFormat& format, std::span<const uint8_t> bytes);

// --- HART standard coding ------------------------------------------------------------------

void AppendBigEndian(std::vector<uint8_t>& out, uint64_t value, int byteCount);
uint64_t ReadBigEndian(std::span<const uint8_t> bytes, size_t offset, int byteCount);
void AppendFloatBigEndian(std::vector<uint8_t>& out, float value);
float ReadFloatBigEndian(std::span<const uint8_t> bytes, size_t offset);

// Packed ASCII: four characters (" " to "_", six bits each) in three bytes. The text is cut
// or filled up with spaces to byteCount * 4 / 3 characters; lower-case letters go in upper
// case, any other character outside " " to "_" as "?".
std::vector<uint8_t> PackAscii(std::string_view text, size_t byteCount);
// Every character the bytes hold (byteCount * 4 / 3), trailing spaces included.
std::string UnpackAscii(std::span<const uint8_t> bytes);

// A date as day, month and year - 1900 (modulo 256), and back. The date 0 codes as
// 250, 0, 250; 250 as day and year reads as the date 0.
std::array<uint8_t, 3> EncodeDate(double oleDate);
double DecodeDate(std::span<const uint8_t, 3> bytes);

}  // namespace device
