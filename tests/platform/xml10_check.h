#pragma once
// The character rule of XML 1.0, checked on a document's text as a strict reader checks it:
// the text is well-formed UTF-8, and every character, written as it is or given by a
// character reference, is one XML 1.0 allows (tab, line feed, carriage return, U+0020 to
// U+D7FF, U+E000 to U+FFFD, U+10000 to U+10FFFF).
#include <cstdint>
#include <string>
#include <string_view>

namespace testing_xml {

inline bool IsXml10Char(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// "" when the document keeps the rule; otherwise what breaks it and where.
inline std::string Xml10CharacterFault(std::string_view doc) {
    for (size_t i = 0; i < doc.size();) {
        const auto lead = static_cast<unsigned char>(doc[i]);
        const size_t length = lead < 0x80           ? 1
                              : (lead >> 5) == 0x06 ? 2
                              : (lead >> 4) == 0x0E ? 3
                              : (lead >> 3) == 0x1E ? 4
                                                    : 0;
        if (length == 0 || i + length > doc.size()) return "no UTF-8 at " + std::to_string(i);
        uint32_t c = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(doc[i + k]);
            if ((next & 0xC0) != 0x80) return "no UTF-8 at " + std::to_string(i);
            c = c << 6 | (next & 0x3Fu);
        }
        const size_t shortest = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (length != shortest) return "a longer UTF-8 form at " + std::to_string(i);
        if (!IsXml10Char(c)) return "character " + std::to_string(c) + " at " + std::to_string(i);
        if (c == '&' && i + 2 < doc.size() && doc[i + 1] == '#') {
            const bool hex = doc[i + 2] == 'x';
            const size_t end = doc.find(';', i);
            if (end == std::string_view::npos) return "an open reference at " + std::to_string(i);
            const std::string digits(doc.substr(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2)));
            const unsigned long code = std::stoul(digits, nullptr, hex ? 16 : 10);
            if (!IsXml10Char(static_cast<uint32_t>(code))) {
                return "a reference to character " + std::to_string(code) + " at " +
                       std::to_string(i);
            }
        }
        i += length;
    }
    return "";
}

}  // namespace testing_xml
