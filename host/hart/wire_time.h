#pragma once
// Time a block of bytes takes on a HART line: 1200 bit/s, 11 bits per character (start bit,
// 8 data bits, odd parity, stop bit).

#include <cstddef>

namespace hart {

constexpr int kBitRate = 1200;
constexpr int kBitsPerCharacter = 11;

constexpr double WireTimeMs(size_t bytes) {
    return static_cast<double>(bytes) * kBitsPerCharacter * 1000.0 / kBitRate;
}

}  // namespace hart
