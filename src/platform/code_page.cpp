/*
 * Splits UTF-8 text into characters and converts it to and from Windows-1252. CharacterAt alone
 * decides where a character ends, and the functions that list, count or cut characters step
 * through the text with it, so they agree on the boundaries even in malformed text. Conversion
 * goes through code points in both directions, with one table serving the bytes 80 to 9F hex.
 */
#include "platform/code_page.h"

#include <array>
#include <utility>

namespace platform {

namespace {

// The characters of the bytes 80 to 9F hex; the undefined bytes keep their own value.
constexpr std::array<uint16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

uint32_t CodePointOf(uint8_t byte) {
    return byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : byte;
}

// The code point of the character that starts at text[i] and the number of bytes it takes; a
// byte that starts no valid sequence is a character of one byte, its own value.
std::pair<uint32_t, size_t> CharacterAt(std::string_view text, size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80           ? 1
                          : (lead >> 5) == 0x06 ? 2
                          : (lead >> 4) == 0x0E ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 0;
    // A sequence cut off by the end of the text is not valid, and this test also keeps the loop
    // below from reading past the end.
    bool valid = length >= 1 && i + length <= text.size();
    // The mask strips the length bits of the lead byte. For E2 82 AC it leaves 2; the next bytes
    // make that 82 and then 20AC hex, the euro sign.
    uint32_t point = length == 1 ? lead : lead & (0xFFu >> (length + 1));
    for (size_t k = 1; valid && k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        valid = (next & 0xC0) == 0x80;
        point = point << 6 | (next & 0x3Fu);
    }
    // The length is at least 1 in both cases, which is what lets the callers' loops end.
    return valid ? std::pair{point, length} : std::pair{uint32_t{lead}, size_t{1}};
}

}  // namespace

void AppendUtf8(std::string& out, uint32_t point) {
    if (point < 0x80) {
        out.push_back(static_cast<char>(point));
    } else if (point < 0x800) {
        // E9 hex becomes the bytes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (point >> 6)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (point >> 12)));
        out.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (point & 0x3F)));
    }
}

std::vector<uint32_t> Utf8CodePoints(std::string_view text) {
    std::vector<uint32_t> points;
    points.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto [point, length] = CharacterAt(text, i);
        points.push_back(point);
        i += length;
    }
    return points;
}

// The views point into the caller's text, which must outlive them.
std::vector<std::string_view> Utf8Characters(std::string_view text) {
    std::vector<std::string_view> characters;
    characters.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharacterAt(text, i).second;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

size_t Utf8Length(std::string_view text) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++count) i += CharacterAt(text, i).second;
    return count;
}

std::string Utf8Left(std::string_view text, size_t n) {
    size_t i = 0;
    for (size_t count = 0; count < n && i < text.size(); ++count) {
        i += CharacterAt(text, i).second;
    }
    return std::string(text.substr(0, i));
}

// With a one-byte letter followed by a three-byte character and maxBytes 3, the second would end
// at byte 4, so the result is 1.
size_t Utf8CutWithin(std::string_view text, size_t maxBytes) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t next = i + CharacterAt(text, i).second;
        if (next > maxBytes) break;
        i = next;
    }
    return i;
}

std::string_view TextBeforePadding(std::string_view text) {
    // Without a zero character find gives npos, and substr then keeps the whole text.
    return text.substr(0, text.find('\0'));
}

std::optional<uint8_t> Windows1252ByteOf(uint32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<uint8_t>(codePoint);
    }
    // Code points 80 to 9F hex match only where the table keeps a byte's own value: U+0081 gives
    // byte 81, while U+0080 is not found, since byte 80 stands for U+20AC.
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint) return static_cast<uint8_t>(0x80 + i);
    }
    return std::nullopt;
}

std::optional<std::string> Utf8ToWindows1252(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (const uint32_t point : Utf8CodePoints(text)) {
        const std::optional<uint8_t> byte = Windows1252ByteOf(point);
        // One character without a byte fails the whole text; nothing is replaced or dropped. A
        // stray byte E9 counts as U+00E9 and so comes out as E9 again.
        if (!byte) return std::nullopt;
        bytes.push_back(static_cast<char>(*byte));
    }
    return bytes;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) AppendUtf8(text, CodePointOf(static_cast<uint8_t>(c)));
    return text;
}

}  // namespace platform
