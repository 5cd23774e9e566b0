/*
 * Reads INI text into sections in file order and answers lookups by linear search. Load hands the
 * whole file to Parse, which trims lines, drops blank and comment lines and stores the rest
 * unsplit; key and value are separated only when GetString asks. ReadIniString loads the file on
 * every call, so it sees later edits, while a kept IniFile does not.
 */
#include "platform/ini_file.h"

#include <fstream>
#include <sstream>

#include "platform/vb_string.h"

namespace platform {

namespace {

// Blanks around names and values: spaces and tabs (and a stray CR of a CR LF line end).
std::string_view TrimBlanks(std::string_view s) {
    constexpr std::string_view kBlanks = " \t\r";
    const size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::string_view StripQuotes(std::string_view value) {
    // The size check keeps a lone quote character from counting as both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

std::optional<IniFile> IniFile::Load(const std::filesystem::path& fileName) {
    std::error_code ec;
    // Rejects directories and other special files before a stream is opened on them.
    if (!std::filesystem::is_regular_file(fileName, ec)) return std::nullopt;
    std::ifstream in(fileName, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return Parse(text.str());
}

IniFile IniFile::Parse(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.starts_with(kBom)) text.remove_prefix(kBom.size());

    IniFile ini;
    Section* current = nullptr;  // lines before the first section header belong to none
    while (!text.empty()) {
        const size_t eol = text.find('\n');
        const std::string_view line = TrimBlanks(text.substr(0, eol));
        // A last line without a line end must consume all the remaining text; npos + 1 would wrap
        // to 0 and the loop would not end.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);

        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            // The name starts at 1, so its length is close - 1: in "[Main]" close is 5 and the
            // length 4. Without ']' the rest of the line is the name; text after ']' is ignored.
            const std::string_view name = line.substr(
                1, close == std::string_view::npos ? std::string_view::npos : close - 1);
            // Growing the vector may move the sections, so current is replaced in the same step. A
            // repeated header makes a separate section, which FindSection does not reach.
            current = &ini.sections_.emplace_back(Section{std::string(TrimBlanks(name)), {}});
            continue;
        }
        if (current) current->entries.emplace_back(line);
    }
    return ini;
}

const IniFile::Section* IniFile::FindSection(std::string_view name) const {
    const std::string_view wanted = TrimBlanks(name);
    for (const Section& s : sections_) {
        if (SameText(s.name, wanted)) return &s;
    }
    return nullptr;
}

std::optional<std::string> IniFile::GetString(std::string_view section,
                                              std::string_view key) const {
    const Section* s = FindSection(section);
    if (!s) return std::nullopt;
    const std::string_view wanted = TrimBlanks(key);
    for (const std::string& entry : s->entries) {
        // Splits at the first '=', so "a = b=c" gives "b=c" for key "a".
        const size_t eq = entry.find('=');
        if (eq == std::string::npos) continue;
        const std::string_view view(entry);
        if (SameText(TrimBlanks(view.substr(0, eq)), wanted)) {
            // Trimming comes before quote removal, so blanks inside the quotes survive.
            return std::string(StripQuotes(TrimBlanks(view.substr(eq + 1))));
        }
    }
    return std::nullopt;
}

std::vector<std::string> IniFile::GetSectionEntries(std::string_view section) const {
    const Section* s = FindSection(section);
    return s ? s->entries : std::vector<std::string>{};
}

std::string ReadIniString(const std::filesystem::path& FileName, std::string_view Section,
                          std::string_view Key) {
    const std::optional<IniFile> ini = IniFile::Load(FileName);
    if (!ini) return {};
    return ini->GetString(Section, Key).value_or(std::string());
}

}  // namespace platform
