#pragma once
// clsISO639: two-letter language codes (ISO 639-1) to a value list of English language names,
// in the form data elements use ("|"-separated entries of number, ":" and text). The number of
// an entry is the position of its code in the input, counted from 0 and written with one
// leading blank; a code the table lacks writes nothing but uses up its number.

#include <span>
#include <string>

#include "platform/variant.h"

namespace ui {

// One row of the language table.
struct ISO639_1 {
    const char* id;        // the two-letter code, lower case
    const char* Lng_Name;  // English name
    const char* Nat_Name;  // name in the language itself, in Latin letters; "" where not given
};

// The 186 rows, in alphabetical order of the code.
std::span<const ISO639_1> ISO639Table();

class clsISO639 {
  public:
    // Walks ISO639_IDs two characters at a time (a last single character is ignored) and
    // looks each pair up exactly (case-sensitive). More than 32,767 codes raise 6.
    platform::Variant LanguageNamesFromISO639(const std::string& ISO639_IDs) const;
};

}  // namespace ui
