/*
 * Converts between bytes and hex text, with Variant wrappers over the plain functions.
 * HexDigitValue reports a bad character as -1, which lets a caller test for it; HexDigit turns the
 * same result into a raised error for HexToBytes.
 */
#include "platform/hex.h"

#include "platform/vb_error.h"

namespace platform {

namespace {

uint8_t HexDigit(char c) {
    const int value = HexDigitValue(c);
    if (value < 0) RaiseError(vbErrTypeMismatch);
    return static_cast<uint8_t>(value);
}

}  // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::vector<uint8_t> HexToBytes(std::string_view text) {
    std::vector<uint8_t> bytes((text.size() + 1) / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const size_t at = 2 * i;
        // For "ABC" the second byte starts at 2 and position 3 is past the end, so 'C' is taken
        // alone as 0x0C, not shifted to 0xC0.
        bytes[i] = at + 1 < text.size()
                       ? static_cast<uint8_t>(HexDigit(text[at]) << 4 | HexDigit(text[at + 1]))
                       : HexDigit(text[at]);
    }
    return bytes;
}

std::string BytesToHex(const std::vector<uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0F]);
    }
    return out;
}

Variant HexStringToBytes(std::string_view Text) {
    if (Text.empty()) return Variant();
    return Variant::FromBytes(HexToBytes(Text));
}

std::string BytesToHexString(const Variant& Bytes) {
    if (!Bytes.IsByteArray()) return {};
    return BytesToHex(Bytes.BytesRef().Items);
}

}  // namespace platform
