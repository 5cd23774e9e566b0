#pragma once
// What the property bag's two readers (the document tree and the written layout read straight
// from the text) and its writer share of the file format: the type codes, the numbers' text
// and the decoding of a value from its text and attributes. Internal to the property bag.

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/variant.h"

namespace platform::bag_format {

inline constexpr int kByteArray = vbArray | vbByte;
inline constexpr int kVariantArray = vbArray | vbVariant;
// Deepest nesting of arrays in arrays that is written and read (keeps recursion bounded).
inline constexpr int kMaxArrayNesting = 64;

inline constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The whole text must be the number (no blanks, no sign other than a leading '-').
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

inline bool ParseNumber(std::string_view text, unsigned& value, int base) {
    if (text.empty()) return false;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Of the eight bytes at p, the position of the first that is a control character or one of
// & < > ", or 8 when none is. (A borrow only runs towards later bytes, so the lowest flag is
// exact.)
inline size_t FirstMarkupByte(const char* p) {
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    const auto zeroBytes = [](uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    const uint64_t flags = ((w - 0x20 * kOnes) & ~w & kHigh) |  // a byte below 0x20
                           zeroBytes(w ^ ('&' * kOnes)) | zeroBytes(w ^ ('<' * kOnes)) |
                           zeroBytes(w ^ ('>' * kOnes)) | zeroBytes(w ^ ('"' * kOnes));
    return static_cast<size_t>(std::countr_zero(flags)) / 8;
}

// The bytes of hex text (two digits a byte); false for an odd length or a non-digit.
bool FromHex(std::string_view hex, std::string& bytes);

// What a value is read from besides its type: the element's text and its attributes encoding
// and lbound (nullopt when absent).
struct ValueParts {
    std::string Text;
    std::optional<std::string_view> Encoding;
    std::optional<std::string_view> LowerBound;
};

// The lower bound of an array from its attribute (0 when absent); false when unreadable.
bool ReadLowerBound(const std::optional<std::string_view>& attribute, int32_t& lowerBound);
// A value of any type but an array of Variants; false for an unknown type or unreadable text.
bool DecodeScalar(int32_t type, ValueParts& parts, Variant& value);

}  // namespace platform::bag_format
