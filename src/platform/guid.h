#pragma once
// Globally unique identifiers and their registry text form
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct Guid {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};

    friend bool operator==(const Guid&, const Guid&) = default;
};

// Fills g with a new random GUID; false when none could be made.
bool CreateGuid(Guid& g);
// 38 characters: braces, upper-case hex; Data1, Data2, Data3, Data4[0..1], Data4[2..7].
std::string GuidToString(const Guid& g);
// Parses the 36-character form, with or without surrounding braces, either case. On bad
// text returns false and leaves g unchanged.
bool GuidFromString(std::string_view text, Guid& g);
// Text of a new GUID (38 characters with braces, 36 without); "" if creation fails.
std::string NewGuidString(bool WithBraces);

}  // namespace platform
