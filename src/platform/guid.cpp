/*
 * Creates GUIDs with libuuid and converts them to and from registry text. Creation and parsing
 * both produce 16 bytes in text order and meet in FromBytes, which builds the fields by shifting,
 * so the result does not depend on the machine's byte order.
 */
#include "platform/guid.h"

#include <uuid/uuid.h>

#include <cstdio>

#include "platform/hex.h"

namespace platform {

namespace {

// The 16 bytes in text order (RFC 4122 order): Data1..Data3 big-endian, then Data4.
Guid FromBytes(const uint8_t* b) {
    Guid g;
    // Widened before shifting, because a first byte of 0x80 or more shifted by 24 would not fit a
    // signed int.
    g.Data1 = (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
    g.Data2 = static_cast<uint16_t>((b[4] << 8) | b[5]);
    g.Data3 = static_cast<uint16_t>((b[6] << 8) | b[7]);
    for (int i = 0; i < 8; ++i) g.Data4[i] = b[8 + i];
    return g;
}

// Reads the 32 hex digits of the 36-character dashed form, in order, into 16 bytes.
bool ParseDashed(std::string_view text, uint8_t (&bytes)[16]) {
    if (text.size() != 36) return false;
    size_t b = 0;
    for (size_t i = 0; i < text.size();) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i++] != '-') return false;
            continue;
        }
        // Digit groups have even lengths, so a pair never straddles a dash; the last pair sits at
        // 34 and 35, which keeps i + 1 in range.
        const int hi = HexDigitValue(text[i]), lo = HexDigitValue(text[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[b++] = static_cast<uint8_t>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

}  // namespace

bool CreateGuid(Guid& g) {
    uuid_t u;
    uuid_generate(u);
    if (uuid_is_null(u)) return false;
    g = FromBytes(u);
    return true;
}

std::string GuidToString(const Guid& g) {
    // 38 characters plus the terminating null.
    char buf[39];
    std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(g.Data1), unsigned{g.Data2}, unsigned{g.Data3},
                  unsigned{g.Data4[0]}, unsigned{g.Data4[1]}, unsigned{g.Data4[2]},
                  unsigned{g.Data4[3]}, unsigned{g.Data4[4]}, unsigned{g.Data4[5]},
                  unsigned{g.Data4[6]}, unsigned{g.Data4[7]});
    return buf;
}

bool GuidFromString(std::string_view text, Guid& g) {
    if (text.size() == 38) {
        if (text.front() != '{' || text.back() != '}') return false;
        text = text.substr(1, 36);
    }
    // Parsed into a local buffer because ParseDashed may fail after writing some bytes; g is
    // assigned only after full success.
    uint8_t b[16];
    if (!ParseDashed(text, b)) return false;
    g = FromBytes(b);
    return true;
}

std::string NewGuidString(bool WithBraces) {
    Guid g;
    if (!CreateGuid(g)) return {};
    const std::string text = GuidToString(g);
    return WithBraces ? text : text.substr(1, 36);
}

}  // namespace platform
