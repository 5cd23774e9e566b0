/*
 * Splits list texts into entries and compares their keys as numbers through ListEntryKey, not as
 * text. Entries without a colon are passed over. The two lookups in a set of lists share
 * TextInLists, which cuts out one list at a time and searches it with GetListEntryText; they
 * differ only in the list indexes they accept.
 */
#include "datamodel/list_text.h"

#include <cmath>
#include <limits>

#include "platform/variant.h"
#include "platform/vb_string.h"

namespace datamodel {

int32_t ListEntryKey(std::string_view keyText) {
    double number = 0;
    if (!platform::TryParseNumber(keyText, number)) return -1;
    if (!std::isfinite(number) || number != std::floor(number)) return -1;
    // Tested before the cast, because converting a double outside the range of int32_t is
    // undefined behaviour.
    if (number < std::numeric_limits<int32_t>::min() ||
        number > std::numeric_limits<int32_t>::max()) {
        return -1;
    }
    return static_cast<int32_t>(number);
}

std::string GetListEntryText(std::string_view List, int32_t Key, bool BitList) {
    std::string result;
    bool first = true;
    for (const std::string& entry : platform::Split(List, "|")) {
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) continue;
        const int32_t key = ListEntryKey(std::string_view(entry).substr(0, colon));
        const std::string_view text = std::string_view(entry).substr(colon + 1);
        if (!BitList) {
            if (key == Key) return std::string(text);
            continue;
        }
        if (key < 0 || key > 31) continue;
        // Unsigned, so that bit 31 can be shifted and tested too. Example: "0:off|1:on" with Key 2
        // gives "[ ] off, [x] on".
        const uint32_t bit = uint32_t{1} << key;
        if (!first) result += ", ";
        first = false;
        result += (static_cast<uint32_t>(Key) & bit) ? "[x] " : "[ ] ";
        result += text;
    }
    return result;
}

namespace {

// The text of Key in the lists of a set "0:{…}1:{…}" in their order, among the lists whose
// index `take` accepts; "" when none of them has one.
template <typename Take>
std::string TextInLists(std::string_view Lists, int32_t Key, Take take) {
    // In "0:{0:off|1:on}1:{0:closed|1:open}" start moves from 0 to 14, just behind the first "}",
    // so the next index read is "1".
    size_t start = 0;
    for (size_t open = Lists.find(":{"); open != std::string_view::npos;
         open = Lists.find(":{", open)) {
        const std::string_view index = Lists.substr(start, open - start);
        open += 2;
        const size_t close = Lists.find('}', open);
        if (take(index)) {
            std::string text = GetListEntryText(Lists.substr(open, close - open), Key, false);
            // An entry with an empty text counts as not found, and the search goes on in the next
            // accepted list.
            if (!text.empty()) return text;
        }
        // Without a closing brace the rest of the text was searched as the last list.
        if (close == std::string_view::npos) break;
        start = close + 1;
        open = start;
    }
    return {};
}

}  // namespace

std::string GetListEntryTextOfAnyList(std::string_view Lists, int32_t Key) {
    return TextInLists(Lists, Key, [](std::string_view) { return true; });
}

std::string GetListEntryTextOfList(std::string_view Lists, int32_t Index, int32_t Key) {
    return TextInLists(Lists, Key,
                       [Index](std::string_view index) { return ListEntryKey(index) == Index; });
}

void SetListEntryText(std::string& List, int32_t Key, std::string_view Text) {
    // Text must not hold "|", which would split it into two entries at the next read.
    const std::string newEntry = std::to_string(Key) + ":" + std::string(Text);
    std::vector<std::string> entries = platform::Split(List, "|");
    for (std::string& entry : entries) {
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) continue;
        if (ListEntryKey(std::string_view(entry).substr(0, colon)) == Key) {
            entry = newEntry;
            List = platform::Join(entries, "|");
            return;
        }
    }
    if (!List.empty()) List += "|";
    List += newEntry;
}

}  // namespace datamodel
