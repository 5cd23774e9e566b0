#pragma once
// Byte blocks written as spaced hex text ("FF 02 80") for the HART tests.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hex.h"

namespace hart_test {

inline std::vector<uint8_t> Bytes(std::string_view spacedHex) {
    std::string compact;
    for (char c : spacedHex) {
        if (c != ' ') compact += c;
    }
    return platform::HexToBytes(compact);
}

inline std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char* const kDigits = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : bytes) {
        if (!text.empty()) text += ' ';
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
    }
    return text;
}

}  // namespace hart_test
