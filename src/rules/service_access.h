#pragma once
// Service access. The password typed into "ServicePassword" sets the access level
// "AccessProtection" that every command-128 request carries: 192 (service) when it equals the
// service access code, 64 otherwise. The rule acts only while the parameter container tracks
// changes; it first has the navigation tree recomputed (the service pages show only while the
// password holds the code), then writes the level without announcing it.
//
// The service access code is a setting of the installation: key "ServiceAccessCode" of section
// [Advanced] in Resources\DTM.ini, which the installation ships with the code. The program holds
// no code of its own. It is never traced or shown. The level is never taken from a
// project: a loaded data set starts at 64 with an empty password, until the password is typed
// again.
//
// ServiceAccessCode and IsServiceAccessCode rely on the platform layer alone, so that the
// navigation tree, which lies below the rules, can include this header for its own test.

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/component_info.h"
#include "platform/ini_file.h"
#include "platform/variant.h"

namespace rules {

inline constexpr uint8_t kServiceAccessLevel = 192;  // &HC0
inline constexpr uint8_t kStandardAccessLevel = 64;  // &H40

// The service access code, read from the INI file at each call. Without the file or the key,
// or with a value that is not exactly four digits, it is "", for which no password grants
// service access.
inline std::string ServiceAccessCode() {
    std::optional<std::string> value;
    if (const auto ini = platform::IniFile::Load(platform::ComponentPath("\\Resources\\DTM.ini"))) {
        value = ini->GetString("Advanced", "ServiceAccessCode");
    }
    if (!value || value->size() != 4) return {};
    for (const char c : *value) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return {};
    }
    return *value;
}

// True when Password is a text equal to the service access code (the whole text, with case).
inline bool IsServiceAccessCode(const platform::Variant& Password) {
    if (!Password.IsString()) return false;
    const std::string code = ServiceAccessCode();
    return !code.empty() && Password.StringRef() == code;
}

class RuleTables;

// The rule of "ServicePassword".
void RegisterServiceAccessRules(RuleTables& Tables);

}  // namespace rules
