#pragma once
// The list texts of a data element (value lists, key lists, command-error lists): entries
// separated by "|", each a decimal key, ":" and a text that may itself hold ":". In a bit list
// the keys are bit numbers 0 to 31 of a bit field.

#include <cstdint>
#include <string>
#include <string_view>

namespace datamodel {

// The key of a list entry's key text: a whole number within 32 bits, else -1.
int32_t ListEntryKey(std::string_view keyText);

// Not a bit list: the text of the first entry whose key is Key, "" when none is.
// Bit list: every entry with a key 0 to 31 in list order as "[x] text" when Key has that bit
// set, else "[ ] text", joined with ", ".
std::string GetListEntryText(std::string_view List, int32_t Key, bool BitList);

// The text of the first entry with key Key in any list of a set of value lists
// ("0:{0:off|1:on}1:{0:closed|1:open}": each list's index, ":{", its entries and "}"), in
// their order; "" when none has one.
std::string GetListEntryTextOfAnyList(std::string_view Lists, int32_t Key);

// The text of the entry with key Key in the list of index Index of such a set; "" when that
// list has none or the set has no list of that index.
std::string GetListEntryTextOfList(std::string_view Lists, int32_t Index, int32_t Key);

// Gives the entry with key Key the text Text: the first entry whose key is exactly Key is
// replaced (other entries stay untouched, also those whose key text merely contains Key's
// digits); without such an entry "Key:Text" is appended, behind a "|" when List is not empty.
void SetListEntryText(std::string& List, int32_t Key, std::string_view Text);

}  // namespace datamodel
