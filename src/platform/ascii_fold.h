#pragma once
// Case-blind (ASCII) comparison and hashing of names, eight bytes at a time: the keyed
// containers compare element paths of fifty characters and more, most of them sharing long
// prefixes, many thousand times per data set.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace platform {

// The eight bytes of w with 'A'..'Z' turned into 'a'..'z'; other bytes unchanged.
inline uint64_t FoldAsciiWord(uint64_t w) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    const uint64_t low7 = w & ~kHigh;
    const uint64_t atLeastA = low7 + (0x80 - 'A') * kOnes;    // high bit set where byte >= 'A'
    const uint64_t aboveZ = low7 + (0x80 - 'Z' - 1) * kOnes;  // high bit set where byte > 'Z'
    const uint64_t upper = atLeastA & ~aboveZ & ~w & kHigh;   // ASCII 'A'..'Z' only
    return w | (upper >> 2);                                  // 0x80 >> 2 = 0x20
}

inline unsigned char FoldAsciiByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}

// Big-endian load, so that words compare as the bytes would.
inline uint64_t LoadWordForOrder(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::little) w = __builtin_bswap64(w);
    return w;
}

// <0, 0 or >0 as a is ordered before, equal to or after b by their lower-case bytes
// (unsigned).
inline int CompareNoCase(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t x = FoldAsciiWord(LoadWordForOrder(a.data() + i));
        const uint64_t y = FoldAsciiWord(LoadWordForOrder(b.data() + i));
        if (x != y) return x < y ? -1 : 1;
    }
    for (; i < n; ++i) {
        const unsigned char x = FoldAsciiByte(a[i]);
        const unsigned char y = FoldAsciiByte(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a.data() + i, sizeof x);
        std::memcpy(&y, b.data() + i, sizeof y);
        if (x != y && FoldAsciiWord(x) != FoldAsciiWord(y)) return false;
    }
    for (; i < a.size(); ++i) {
        if (FoldAsciiByte(a[i]) != FoldAsciiByte(b[i])) return false;
    }
    return true;
}

// True when text begins with prefix, compared without regard to ASCII case.
inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

// A hash of the lower-case form.
inline size_t HashNoCase(std::string_view s) {
    constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
    uint64_t h = s.size() * kMul;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, sizeof w);
        h = (h ^ FoldAsciiWord(w)) * kMul;
        h ^= h >> 32;
    }
    uint64_t tail = 0;
    for (size_t k = 0; i < s.size(); ++i, ++k) {
        tail |= static_cast<uint64_t>(FoldAsciiByte(s[i])) << (8 * k);
    }
    h = (h ^ tail) * kMul;
    return static_cast<size_t>(h ^ (h >> 29));
}

}  // namespace platform
