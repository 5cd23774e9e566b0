/*
 * Converts between Variants and the bytes of device records, and supplies the big-endian,
 * packed-ASCII and date coding that the command code uses. A ValueFormat selects the coding:
 * RecordWidth gives the byte count, EncodeRecordValue writes that many bytes and DecodeRecordValue
 * reads them back. Numbers in records are little-endian, whereas the BigEndian helpers serve
 * command data. Input that does not fit is cut, padded or replaced by 0 or "?" rather than
 * reported. The functions keep no state between calls.
 */
#include "value_coding.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/vb_date.h"

namespace device {
namespace {

// Stands in both the day and the year byte when there is no date. As a day number it is
// impossible, so no real date can carry it in both places.
constexpr uint8_t kNoDate = 250;

// Any Variant as a number: numbers as they are, number texts read, everything else 0.
double NumberOf(const platform::Variant& value) {
    if (value.IsNumericType()) return value.NumericValue();
    if (value.IsString()) {
        double number = 0;
        if (platform::TryParseNumber(value.StringRef(), number)) return number;
    }
    return 0;
}

std::string TextOf(const platform::Variant& value) {
    if (value.IsString()) return value.StringRef();
    if (value.IsEmpty() || value.IsNull()) return {};
    return platform::CStr(value);
}

// Whole numbers wrap into the target width as two's complement does.
uint64_t WholeNumberBits(double number) {
    // Infinities and NaN have no whole-number form and become 0.
    if (!std::isfinite(number)) return 0;
    // With the default rounding mode, halves go to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4.
    const double rounded = std::nearbyint(number);
    // The limits are 2 to the 64th and minus 2 to the 63rd. Converting a double outside the
    // target's range is undefined, so such numbers become 0 before any cast.
    if (rounded >= 18446744073709551616.0 || rounded <= -9223372036854775808.0) return 0;
    // A negative number must pass through int64_t, since a direct cast to an unsigned type is
    // undefined. The caller then keeps the low bytes: -1 in two bytes is FF FF, and 300 in one
    // byte is 44.
    if (rounded < 0) return static_cast<uint64_t>(static_cast<int64_t>(rounded));
    return static_cast<uint64_t>(rounded);
}

void PutLittleEndian(std::vector<uint8_t>& out, uint64_t value, size_t byteCount) {
    for (size_t i = 0; i < byteCount; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// The span must hold at least byteCount bytes, and byteCount must not exceed 8, or the shift would
// leave the 64-bit value.
uint64_t GetLittleEndian(std::span<const uint8_t> bytes, size_t byteCount) {
    uint64_t value = 0;
    for (size_t i = 0; i < byteCount; ++i) value |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    return value;
}

// Always returns exactly width bytes: longer input is cut and shorter input is filled with zeros.
// An array gives one byte per item.
std::vector<uint8_t> BytesOf(const platform::Variant& value, size_t width) {
    std::vector<uint8_t> bytes;
    if (value.IsByteArray()) {
        bytes = value.BytesRef().Items;
    } else if (value.IsArray()) {
        for (const auto& item : value.ArrayRef().Items) {
            bytes.push_back(static_cast<uint8_t>(WholeNumberBits(NumberOf(item))));
        }
    } else if (!value.IsEmpty()) {
        // A single value is repeated over the whole field: 7 with width 3 gives 07 07 07.
        bytes.assign(width, static_cast<uint8_t>(WholeNumberBits(NumberOf(value))));
    }
    bytes.resize(width, 0);
    return bytes;
}

std::string TrimRight(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// Plain texts travel one byte per character in Windows-1252; the device keeps them as UTF-8.
// The characters of the bytes 80 to 9F hex that are not the control character of the same
// number (81, 8D, 8F, 90 and 9D are).
struct CodePageEntry {
    uint8_t Byte;
    char32_t Character;
};
constexpr CodePageEntry kCodePageHigh[] = {
    {0x80, U'\u20AC'}, {0x82, U'\u201A'}, {0x83, U'\u0192'}, {0x84, U'\u201E'}, {0x85, U'\u2026'},
    {0x86, U'\u2020'}, {0x87, U'\u2021'}, {0x88, U'\u02C6'}, {0x89, U'\u2030'}, {0x8A, U'\u0160'},
    {0x8B, U'\u2039'}, {0x8C, U'\u0152'}, {0x8E, U'\u017D'}, {0x91, U'\u2018'}, {0x92, U'\u2019'},
    {0x93, U'\u201C'}, {0x94, U'\u201D'}, {0x95, U'\u2022'}, {0x96, U'\u2013'}, {0x97, U'\u2014'},
    {0x98, U'\u02DC'}, {0x99, U'\u2122'}, {0x9A, U'\u0161'}, {0x9B, U'\u203A'}, {0x9C, U'\u0153'},
    {0x9E, U'\u017E'}, {0x9F, U'\u0178'},
};

char32_t CharacterOfByte(uint8_t byte) {
    for (const CodePageEntry& entry : kCodePageHigh) {
        if (entry.Byte == byte) return entry.Character;
    }
    // Bytes missing from the table equal their Unicode number, as E9 hex does for U+00E9.
    return byte;
}

// The code-page byte of a character; "?" for one the code page lacks.
uint8_t ByteOfCharacter(char32_t character) {
    if (character <= 0xFF) {
        // U+0080 has no byte of its own here, because 80 hex means the euro sign, so it becomes
        // "?". U+0081 is not redefined and passes unchanged.
        const bool redefined = character >= 0x80 && character <= 0x9F &&
                               CharacterOfByte(static_cast<uint8_t>(character)) != character;
        return redefined ? '?' : static_cast<uint8_t>(character);
    }
    for (const CodePageEntry& entry : kCodePageHigh) {
        if (entry.Character == character) return entry.Byte;
    }
    return '?';
}

// UTF-8 text to code-page bytes; a byte that starts no valid sequence goes as "?".
std::string ToCodePage(std::string_view text) {
    std::string bytes;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        int following = lead < 0x80    ? 0
                        : lead >= 0xF0 ? 3
                        : lead >= 0xE0 ? 2
                        : lead >= 0xC0 ? 1
                                       : -1;
        char32_t character = following == 0 ? lead : lead & (0x3F >> following);
        // The whole sequence must lie inside the text. This test also guards the loop below, which
        // reads the following bytes without a check of its own.
        bool ok = following >= 0 && i + static_cast<size_t>(following) < text.size();
        for (int k = 1; ok && k <= following; ++k) {
            const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            ok = (next & 0xC0) == 0x80;
            character = (character << 6) | (next & 0x3F);
        }
        bytes.push_back(static_cast<char>(ok ? ByteOfCharacter(character) : '?'));
        // After a bad sequence only one byte is skipped, so a valid character right behind it is
        // still found.
        i += ok ? static_cast<size_t>(following) + 1 : 1;
    }
    return bytes;
}

// Three UTF-8 bytes are enough, since every character the table yields is below U+10000. Byte 80
// hex becomes U+20AC and goes out as E2 82 AC.
std::string FromCodePage(std::string_view bytes) {
    std::string text;
    for (const char byte : bytes) {
        const char32_t c = CharacterOfByte(static_cast<uint8_t>(byte));
        if (c < 0x80) {
            text.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            text.push_back(static_cast<char>(0xC0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            text.push_back(static_cast<char>(0xE0 | (c >> 12)));
            text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return text;
}

// Packed ASCII covers only 20 to 5F hex, so small letters are raised to capitals first and
// anything else outside the range becomes "?". The low six bits are kept: "A", 41 hex, gives 1.
uint8_t SixBitsOf(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code > 0x5F) return '?' & 0x3F;
    return code & 0x3F;
}

}  // namespace

// Length counts only for byte arrays and texts; the other types have a fixed width. A length of 0
// or less and an unknown type both give 0, which DecodeRecordValue answers with an empty Variant.
size_t RecordWidth(const ValueFormat& format) {
    switch (format.Type) {
        case kTypeBytes:
            return static_cast<size_t>(std::max(format.Length, 0));
        case kTypeUInt8:
        case kTypeBoolean:
            return 1;
        case kTypeUInt16:
        case kTypeInt16:
            return 2;
        case kTypeUInt24:
        case kTypeInt24:
        case kTypeDate:
            return 3;
        case kTypeInt32:
        case kTypeFloat:
        case kTypeUInt32:
            return 4;
        case kTypeDouble:
            return 8;
        case kTypeText:
            if (format.Length <= 0) return 0;
            if (!format.Packed) return static_cast<size_t>(format.Length);
            // Round half to even: 6 characters take 4 bytes, 10 take 8.
            return static_cast<size_t>(std::nearbyint(format.Length * 3.0 / 4.0));
        default:
            return 0;
    }
}

std::vector<uint8_t> EncodeRecordValue(const ValueFormat& format, const platform::Variant& value) {
    const size_t width = RecordWidth(format);
    std::vector<uint8_t> out;
    switch (format.Type) {
        case kTypeBytes:
            return BytesOf(value, width);
        case kTypeFloat:
            PutLittleEndian(out, std::bit_cast<uint32_t>(static_cast<float>(NumberOf(value))), 4);
            return out;
        case kTypeDouble:
            PutLittleEndian(out, std::bit_cast<uint64_t>(NumberOf(value)), 8);
            return out;
        case kTypeDate: {
            const auto date = EncodeDate(NumberOf(value));
            return {date.begin(), date.end()};
        }
        case kTypeText: {
            const std::string text = TextOf(value);
            if (format.Packed) return PackAscii(text, width);
            // The text is converted before it is cut to the field. At one byte per character the
            // cut cannot split a character, as it could in UTF-8.
            const std::string bytes = ToCodePage(text);
            out.assign(width, ' ');
            std::memcpy(out.data(), bytes.data(), std::min(bytes.size(), width));
            return out;
        }
        default:
            // Signed and unsigned whole numbers share this path, because two's complement makes
            // their low bytes the same.
            PutLittleEndian(out, WholeNumberBits(NumberOf(value)), width);
            return out;
    }
}

platform::Variant DecodeRecordValue(const ValueFormat& format, std::span<const uint8_t> bytes) {
    const size_t width = RecordWidth(format);
    if (width == 0 || bytes.size() < width) return {};
    // Bytes beyond the record's width are dropped here, since the byte-array and text cases take
    // the whole span.
    bytes = bytes.first(width);
    // Only byte arrays and texts can be wider than 8 bytes, and neither uses the raw number.
    const uint64_t raw = width <= 8 ? GetLittleEndian(bytes, width) : 0;
    switch (format.Type) {
        case kTypeBytes:
            return platform::Variant::FromBytes({bytes.begin(), bytes.end()});
        case kTypeUInt8:
        case kTypeUInt16:
        case kTypeUInt24:
            return platform::Variant(static_cast<int32_t>(raw));
        case kTypeInt16:
            // The detour through int16_t restores the sign: FFFF hex becomes -1, not 65535.
            return platform::Variant(static_cast<int32_t>(static_cast<int16_t>(raw)));
        case kTypeInt24: {
            // No 24-bit type exists to extend the sign, so bit 23 is copied into the top byte by
            // hand: FFFFFE hex becomes FFFFFFFE, which is -2.
            const uint32_t extended = (raw & 0x800000) ? static_cast<uint32_t>(raw) | 0xFF000000u
                                                       : static_cast<uint32_t>(raw);
            return platform::Variant(static_cast<int32_t>(extended));
        }
        case kTypeInt32:
            return platform::Variant(static_cast<int32_t>(static_cast<uint32_t>(raw)));
        case kTypeUInt32:
            // Values above 2147483647 do not fit an int32_t, while a double holds every 32-bit
            // number exactly.
            return platform::Variant(static_cast<double>(raw));
        case kTypeFloat:
            return platform::Variant(std::bit_cast<float>(static_cast<uint32_t>(raw)));
        case kTypeDouble:
            return platform::Variant(std::bit_cast<double>(raw));
        case kTypeBoolean:
            return platform::Variant(raw != 0);
        case kTypeDate:
            return platform::Variant::FromDate(DecodeDate(bytes.first<3>()));
        case kTypeText:
            if (format.Packed) return platform::Variant(TrimRight(UnpackAscii(bytes)));
            return platform::Variant(
                FromCodePage(TrimRight(std::string(bytes.begin(), bytes.end()))));
        default:
            return {};
    }
}

void AppendBigEndian(std::vector<uint8_t>& out, uint64_t value, int byteCount) {
    for (int i = byteCount - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// There is no bounds check: the caller must make sure that offset + byteCount stays within the
// span. The bytes 01 02 03 give 66051.
uint64_t ReadBigEndian(std::span<const uint8_t> bytes, size_t offset, int byteCount) {
    uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i) value = (value << 8) | bytes[offset + i];
    return value;
}

void AppendFloatBigEndian(std::vector<uint8_t>& out, float value) {
    AppendBigEndian(out, std::bit_cast<uint32_t>(value), 4);
}

float ReadFloatBigEndian(std::span<const uint8_t> bytes, size_t offset) {
    return std::bit_cast<float>(static_cast<uint32_t>(ReadBigEndian(bytes, offset, 4)));
}

// Packs four characters into three bytes, padding short text with spaces and ignoring characters
// that do not fit. "AB" in three bytes has the codes 01, 02, 20 and 20 hex, which pack to 04 28
// 20.
std::vector<uint8_t> PackAscii(std::string_view text, size_t byteCount) {
    const size_t characters = byteCount * 4 / 3;
    std::vector<uint8_t> out;
    out.reserve(byteCount + 3);
    uint32_t group = 0;
    int inGroup = 0;
    // The loop runs past the last character until its group of four is full, because bytes are
    // written only for full groups. For 4 bytes it takes 5 characters, pads to 8 and produces 6
    // bytes, which the resize below cuts to 4.
    for (size_t i = 0; i < characters || inGroup != 0; ++i) {
        const char c = i < text.size() && i < characters ? text[i] : ' ';
        group = (group << 6) | SixBitsOf(c);
        if (++inGroup == 4) {
            AppendBigEndian(out, group, 3);
            group = 0;
            inGroup = 0;
        }
    }
    out.resize(byteCount, 0);
    return out;
}

// Reverses PackAscii but keeps the padding spaces, which callers trim themselves.
std::string UnpackAscii(std::span<const uint8_t> bytes) {
    std::string text;
    const size_t characters = bytes.size() * 4 / 3;
    for (size_t i = 0; i < characters; ++i) {
        // Character i occupies bits [6i, 6i + 6) of the byte stream, most significant first.
        const size_t bit = i * 6;
        const size_t index = bit / 8;
        // Two neighbouring bytes hold any six-bit code in full. For character 1 of 04 28 20 the
        // window is 0428 hex and the shift is 4, giving code 2, "B". Past the last byte a 0 is
        // enough, as its bits are shifted out.
        const uint32_t window = (static_cast<uint32_t>(bytes[index]) << 8) |
                                (index + 1 < bytes.size() ? bytes[index + 1] : 0);
        const uint8_t code = static_cast<uint8_t>((window >> (10 - bit % 8)) & 0x3F);
        // Six-bit codes 0x00-0x1F stand for "@" to "_", 0x20-0x3F for " " to "?".
        text.push_back(static_cast<char>(code < 0x20 ? code + 0x40 : code));
    }
    return text;
}

std::array<uint8_t, 3> EncodeDate(double oleDate) {
    // The OLE date 0 counts as no date, matching what DecodeDate returns for the marker, so an
    // absent date survives a round trip.
    if (oleDate == 0 || !std::isfinite(oleDate)) return {kNoDate, 0, kNoDate};
    const platform::DateParts parts = platform::SplitOleDate(oleDate);
    // The year is kept as an offset from 1900 in one byte: 26 March 2024 becomes 26, 3, 124.
    // Offsets above 255, from the year 2156 on, wrap.
    return {static_cast<uint8_t>(parts.Day), static_cast<uint8_t>(parts.Month),
            static_cast<uint8_t>((parts.Year - 1900) & 0xFF)};
}

double DecodeDate(std::span<const uint8_t, 3> bytes) {
    // Day and year must both hold the marker. A year byte of 250 with an ordinary day is the year
    // 2150, and the month byte plays no part in the test.
    if (bytes[0] == kNoDate && bytes[2] == kNoDate) return 0;
    return platform::DateSerialTime(1900 + bytes[2], bytes[1], bytes[0]);
}

}  // namespace device
