#pragma once
// Conversion between byte arrays and hexadecimal text.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant.h"

namespace platform {

// Two hex digits per byte (either case, first digit is the high half); the result has
// (Len + 1) / 2 bytes. A lone trailing digit is read as the value of the last byte ("ABC"
// gives {0xAB, 0x0C}). Any non-hex character raises error 13.
std::vector<uint8_t> HexToBytes(std::string_view text);
// The value 0-15 of one hex digit (either case); -1 for any other character.
int HexDigitValue(char c);
// Two upper-case hex digits per byte.
std::string BytesToHex(const std::vector<uint8_t>& bytes);

// Variant forms: a Byte array from index 0, Empty for the empty text (error 13 on a
// non-hex digit); the text of a one-dimensional Byte array, "" for anything else.
Variant HexStringToBytes(std::string_view Text);
std::string BytesToHexString(const Variant& Bytes);

}  // namespace platform
