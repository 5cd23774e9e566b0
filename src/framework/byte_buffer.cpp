/*
 * Encodes and decodes HART data fields in a byte array that grows on writing. The typed writes
 * check their value, turn it into bytes and hand them to Put; the typed reads fetch theirs through
 * Take. Both directions share one position, so after writing it has to be set back before the same
 * bytes can be read. Checks run before Put, so a refused value leaves array and position
 * untouched.
 */
#include "framework/byte_buffer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/vb_date.h"
#include "platform/vb_error.h"

namespace framework {

using platform::RaiseError;
using platform::Variant;

namespace {

// Both bounds are inclusive. Callers run it before the first byte is put, so no partial field is
// left behind.
void CheckRange(int64_t value, int64_t low, int64_t high, const char* what) {
    if (value < low || value > high) {
        RaiseError(platform::vbErrOverflow,
                   std::string(what) + " value out of range: " + std::to_string(value));
    }
}

// The bytes of a Byte array or of an array of numbers.
std::vector<uint8_t> BytesOf(const Variant& value) {
    if (value.IsByteArray()) return value.BytesRef().Items;
    if (value.IsEmpty()) return {};
    if (!value.IsArray()) RaiseError(platform::vbErrTypeMismatch, "Byte array expected");
    std::vector<uint8_t> bytes;
    // CByte raises for an item outside 0 to 255; the bytes are gathered in a local vector, so the
    // buffer is still unchanged then.
    for (const Variant& item : value.ArrayRef().Items) bytes.push_back(platform::CByte(item));
    return bytes;
}

// Case is folded before the range check, because lower-case letters lie above 95 and would
// otherwise become "?". The low six bits map "A" (65) to 1 and leave a space at 32; UnpackedChar
// reverses this.
uint8_t PackedCode(unsigned char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
    if (c < 32 || c > 95) c = '?';
    return static_cast<uint8_t>(c & 0x3F);
}

char UnpackedChar(uint8_t code) {
    // Codes 0-31 stand for "@" to "_", 32-63 for " " to "?".
    return static_cast<char>(code < 32 ? code + 64 : code);
}

}  // namespace

void ByteBuffer::SetPosition(int32_t position) {
    // An index beyond the end is accepted; the array grows only when Put runs there.
    if (position < 0) RaiseError(platform::vbErrInvalidCall, "Negative buffer position");
    m_Position = position;
}

Variant ByteBuffer::Data() const {
    return Variant::FromBytes(m_Bytes);
}

void ByteBuffer::SetData(const Variant& data) {
    m_Bytes = BytesOf(data);
    m_Position = 0;
}

// --- Writes ----------------------------------------------------------------------------------

void ByteBuffer::Put(const uint8_t* bytes, size_t count) {
    // With 2 bytes held and position 5, putting 3 bytes gives end 8: the array grows to 8 and
    // bytes 2 to 4 become 0. A write inside the array overwrites and keeps its length. The source
    // must not point into m_Bytes, since resizing can move it.
    const size_t end = static_cast<size_t>(m_Position) + count;
    if (end > m_Bytes.size()) m_Bytes.resize(end, 0);
    if (count > 0) std::memcpy(m_Bytes.data() + m_Position, bytes, count);
    m_Position = static_cast<int32_t>(end);
}

// Takes at most 8 bytes and fills them from the last one: 0x1234 in 2 bytes becomes 12 34. Higher
// bits are dropped silently, hence the range checks in the callers.
void ByteBuffer::PutBigEndian(uint64_t value, int byteCount) {
    uint8_t bytes[8];
    for (int i = byteCount - 1; i >= 0; --i) {
        bytes[i] = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
    Put(bytes, static_cast<size_t>(byteCount));
}

void ByteBuffer::WriteByte(int32_t value) {
    CheckRange(value, 0, 255, "Byte");
    PutBigEndian(static_cast<uint64_t>(value), 1);
}

void ByteBuffer::WriteUInt16(int32_t value) {
    CheckRange(value, 0, 0xFFFF, "Unsigned 16-bit");
    PutBigEndian(static_cast<uint64_t>(value), 2);
}

void ByteBuffer::WriteUInt24(int32_t value) {
    CheckRange(value, 0, 0xFFFFFF, "Unsigned 24-bit");
    PutBigEndian(static_cast<uint64_t>(value), 3);
}

void ByteBuffer::WriteInt16(int32_t value) {
    CheckRange(value, -32768, 32767, "Signed 16-bit");
    PutBigEndian(static_cast<uint16_t>(value), 2);
}

void ByteBuffer::WriteInt24(int32_t value) {
    CheckRange(value, -8388608, 8388607, "Signed 24-bit");
    // The cast gives two's complement and the mask keeps 24 bits: -2 becomes 0xFFFFFE.
    PutBigEndian(static_cast<uint32_t>(value) & 0xFFFFFF, 3);
}

void ByteBuffer::WriteInt32(int32_t value) {
    PutBigEndian(static_cast<uint32_t>(value), 4);
}

void ByteBuffer::WriteUInt32(double value) {
    const double rounded = std::nearbyint(value);
    // Written as a negated condition so that NaN, which fails every comparison, is refused too.
    // The test uses the rounded value: 4294967295.4 still passes.
    if (!(rounded >= 0 && rounded <= 4294967295.0)) {
        RaiseError(platform::vbErrOverflow, "Unsigned 32-bit value out of range");
    }
    PutBigEndian(static_cast<uint64_t>(rounded), 4);
}

void ByteBuffer::WriteSingle(float value) {
    PutBigEndian(std::bit_cast<uint32_t>(value), 4);
}

void ByteBuffer::WriteDate(const Variant& value, int32_t format) {
    if (format != 0) RaiseError(platform::vbErrInvalidCall, "Unknown date format");
    const double date = platform::CDate(value).NumericValue();
    // The Date 0 (a time alone) carries no date.
    if (date >= 0 && date < 1) {
        const uint8_t none[3] = {kNoDateByte, 0, kNoDateByte};
        Put(none, 3);
        return;
    }
    const platform::DateParts parts = platform::SplitOleDate(date);
    // Keeps year - 1900 within one byte. Dates before 1900, including negative ones, pass the
    // no-date test above and are refused here.
    CheckRange(parts.Year, 1900, 2155, "Date year");
    // 15 March 2024 becomes 15, 3, 124. The year 2150 also gives 250, but a real day is at most
    // 31, so it cannot be taken for the marker.
    const uint8_t bytes[3] = {static_cast<uint8_t>(parts.Day), static_cast<uint8_t>(parts.Month),
                              static_cast<uint8_t>(parts.Year - 1900)};
    Put(bytes, 3);
}

std::vector<uint8_t> ByteBuffer::PackAscii(std::string_view text, int32_t byteCount) {
    // The bytes start at 0 because the loop only sets bits. "AB" in 3 bytes has the codes 1, 2,
    // 32, 32 and becomes 04 28 20. byteCount must not be negative; WriteString checks that first.
    std::vector<uint8_t> bytes(static_cast<size_t>(byteCount), 0);
    const size_t characters = static_cast<size_t>(byteCount) * 8 / 6;
    for (size_t i = 0; i < characters; ++i) {
        const uint8_t code =
            PackedCode(i < text.size() ? static_cast<unsigned char>(text[i]) : ' ');
        // Six bits from bit position i * 6, most significant bit first.
        for (int bit = 0; bit < 6; ++bit) {
            if ((code >> (5 - bit)) & 1) {
                const size_t at = i * 6 + static_cast<size_t>(bit);
                bytes[at / 8] |= static_cast<uint8_t>(0x80 >> (at % 8));
            }
        }
    }
    return bytes;
}

std::string ByteBuffer::UnpackAscii(const std::vector<uint8_t>& bytes) {
    // Bits left over after the last whole character are ignored: 4 bytes give 5 characters and 2
    // unused bits.
    const size_t characters = bytes.size() * 8 / 6;
    std::string text;
    text.reserve(characters);
    for (size_t i = 0; i < characters; ++i) {
        uint8_t code = 0;
        for (int bit = 0; bit < 6; ++bit) {
            const size_t at = i * 6 + static_cast<size_t>(bit);
            code = static_cast<uint8_t>((code << 1) | ((bytes[at / 8] >> (7 - at % 8)) & 1));
        }
        text.push_back(UnpackedChar(code));
    }
    return text;
}

void ByteBuffer::WriteString(std::string_view text, int32_t byteCount, bool plain) {
    if (byteCount < 0) RaiseError(platform::vbErrInvalidCall, "Negative byte count");
    std::vector<uint8_t> bytes;
    if (plain) {
        bytes.assign(static_cast<size_t>(byteCount), 0);
        // A text of byteCount bytes or more fills the field without a terminating 0.
        std::memcpy(bytes.data(), text.data(), std::min(text.size(), bytes.size()));
    } else {
        bytes = PackAscii(text, byteCount);
    }
    Put(bytes.data(), bytes.size());
}

void ByteBuffer::WriteBytes(const Variant& value, int32_t byteCount) {
    const std::vector<uint8_t> bytes = BytesOf(value);
    if (byteCount < -1) RaiseError(platform::vbErrInvalidCall, "Negative byte count");
    const size_t count = byteCount == -1 ? bytes.size() : static_cast<size_t>(byteCount);
    // Must precede Put, which copies count bytes without knowing the size of its source.
    if (count > bytes.size()) {
        RaiseError(platform::vbErrSubscript, "Byte array holds " + std::to_string(bytes.size()) +
                                                 " bytes, " + std::to_string(count) + " to write");
    }
    Put(bytes.data(), count);
}

// --- Reads -----------------------------------------------------------------------------------

const uint8_t* ByteBuffer::Take(int32_t count) {
    // Checked before the cast, which would turn a negative count into a huge one.
    if (count < 0) RaiseError(platform::vbErrInvalidCall, "Negative byte count");
    const size_t end = static_cast<size_t>(m_Position) + static_cast<size_t>(count);
    if (end > m_Bytes.size()) {
        RaiseError(platform::vbErrSubscript, "Read of " + std::to_string(count) + " bytes at " +
                                                 std::to_string(m_Position) + " beyond the " +
                                                 std::to_string(m_Bytes.size()) + " bytes held");
    }
    // Points into m_Bytes, so it holds only until the next write or SetData; the readers decode or
    // copy at once.
    const uint8_t* bytes = m_Bytes.data() + m_Position;
    m_Position = static_cast<int32_t>(end);
    return bytes;
}

uint64_t ByteBuffer::TakeBigEndian(int byteCount) {
    const uint8_t* bytes = Take(byteCount);
    uint64_t value = 0;
    for (int i = 0; i < byteCount; ++i) value = (value << 8) | bytes[i];
    return value;
}

uint8_t ByteBuffer::ReadByte() {
    return static_cast<uint8_t>(TakeBigEndian(1));
}
int32_t ByteBuffer::ReadUInt16() {
    return static_cast<int32_t>(TakeBigEndian(2));
}
int32_t ByteBuffer::ReadUInt24() {
    return static_cast<int32_t>(TakeBigEndian(3));
}
int16_t ByteBuffer::ReadInt16() {
    return static_cast<int16_t>(TakeBigEndian(2));
}

int32_t ByteBuffer::ReadInt24() {
    const auto raw = static_cast<int32_t>(TakeBigEndian(3));
    // Bit 23 is the sign: 0xFFFFFE is 16777214, less 16777216 gives -2.
    return (raw & 0x800000) ? raw - 0x1000000 : raw;
}

int32_t ByteBuffer::ReadInt32() {
    return static_cast<int32_t>(TakeBigEndian(4));
}
double ByteBuffer::ReadUInt32() {
    // A double, because an int32_t cannot hold values above 2147483647.
    return static_cast<double>(TakeBigEndian(4));
}

float ByteBuffer::ReadSingle() {
    return std::bit_cast<float>(static_cast<uint32_t>(TakeBigEndian(4)));
}

Variant ByteBuffer::ReadDate(int32_t format) {
    if (format != 0) RaiseError(platform::vbErrInvalidCall, "Unknown date format");
    const uint8_t* b = Take(3);
    if (b[0] == kNoDateByte && b[2] == kNoDateByte && (b[1] == 0 || b[1] == kNoDateByte)) {
        return Variant::FromDate(0);
    }
    // Bytes 31, 2, 124 roll over to 2 March 2024.
    return Variant::FromDate(platform::DateSerialTime(1900 + b[2], b[1], b[0]));
}

std::string ByteBuffer::ReadString(int32_t byteCount, bool plain) {
    const uint8_t* bytes = Take(byteCount);
    // The explicit length keeps 0 bytes within the text.
    if (plain) return std::string(reinterpret_cast<const char*>(bytes), byteCount);
    return UnpackAscii(std::vector<uint8_t>(bytes, bytes + byteCount));
}

Variant ByteBuffer::ReadBytes(int32_t byteCount) {
    const uint8_t* bytes = Take(byteCount);
    return Variant::FromBytes(std::vector<uint8_t>(bytes, bytes + byteCount));
}

}  // namespace framework
