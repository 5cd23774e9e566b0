/*
 * Loads dictionary files and answers text look-ups from hash indexes over their XML. Load takes a
 * parsed document from a process-wide map keyed by path, or reads the file, and then restores the
 * selection. SelectLanguage picks a language node and BuildIndex attaches the matching index,
 * which dictionaries of the same shared file reuse. Look-ups go through FindSection and FindEntry
 * to an entry's attribute, and TranslateText puts the replacement of references on top. Load must
 * succeed before SelectLanguage can find a language, and m_Index has to follow each change of file
 * or language.
 */
#include "framework/language_dictionary.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>

#include "framework/dtm_context.h"
#include "framework/xml_helpers.h"
#include "platform/component_info.h"

namespace framework {

namespace {

constexpr char kRootName[] = "DTMDictionary";
constexpr char kLanguageName[] = "Language";
constexpr char kSectionName[] = "Section";
constexpr char kEntryName[] = "Entry";

// The other spelling of a key that holds "/": the element path with "/" written as ".".
std::string DottedKey(const std::string& key) {
    std::string dotted = key;
    std::replace(dotted.begin(), dotted.end(), '/', '.');
    return dotted;
}

// The whole text must be one decimal int32_t: "9" gives 9, while "", "9x", " 9", "+9" and a number
// out of range give nullopt.
std::optional<int32_t> ParseId(const std::string& text) {
    int32_t id = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, id);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return id;
}

// Looks at direct children only and keeps document order, on which the rule that the first of
// equal keys wins depends.
std::vector<platform::XmlNode> ChildElements(const platform::XmlNode& parent, const char* name) {
    std::vector<platform::XmlNode> result;
    for (auto& child : parent.ChildNodes()) {
        if (child.NodeName() == name) result.push_back(child);
    }
    return result;
}

// The entry of an unindexed section node, found by walking its entries.
platform::XmlNode ScanEntries(const platform::XmlNode& section, const std::string& key) {
    const bool hasSlash = key.find('/') != std::string::npos;
    const std::string dotted = hasSlash ? DottedKey(key) : std::string();
    // An exact key returns at once, but an alias is only remembered until the walk ends. With
    // entries "a/b" and then "a.b", the key "a.b" therefore gives the second entry, as the index
    // does.
    platform::XmlNode alias;
    for (auto& entry : ChildElements(section, kEntryName)) {
        auto entryKey = entry.GetAttribute("key");
        if (!entryKey) continue;
        if (*entryKey == key) return entry;
        if (!alias && ((hasSlash && *entryKey == dotted) || DottedKey(*entryKey) == key)) {
            alias = entry;
        }
    }
    return alias;
}

// Keeps a missing attribute (Empty) apart from one written as "" (an empty String); callers tell
// them apart with IsString.
platform::Variant AttributeOf(const platform::XmlNode& entry, const std::string& attribute) {
    if (entry.IsNothing()) return {};
    auto value = entry.GetAttribute(attribute);
    if (!value) return {};
    return platform::Variant(std::move(*value));
}

}  // namespace

// One loaded file, shared by the dictionaries that use it. Written and Size are the stamp that
// Load compares with the file on disk to notice a change.
struct LanguageDictionary::SharedFile {
    std::shared_ptr<platform::XmlDocument> Document;
    std::filesystem::file_time_type Written;
    uintmax_t Size = 0;
    // Built on first use, one per language node.
    std::vector<std::pair<platform::XmlNode, std::shared_ptr<const LanguageIndex>>> Indexes;
};

namespace {

// The files loaded in this process, by path: kept for the life of the process, so that an
// instance opened later finds its texts without reading the file again.
template <class File>
std::map<std::string, std::shared_ptr<File>>& LoadedFiles() {
    // The map is reached through a template because SharedFile is a private nested type that a
    // free function cannot name; Load, as a member, supplies it.
    static std::map<std::string, std::shared_ptr<File>> files;
    return files;
}

}  // namespace

LanguageDictionary::LanguageDictionary() = default;
LanguageDictionary::~LanguageDictionary() = default;

bool LanguageDictionary::Load(DTMContext& context, const std::string& name) {
    // The dictionary lies in the context's XML data folder, beside the other XML files.
    const auto& helpers = context.XMLHelpers();
    const std::filesystem::path file = helpers
                                           ? helpers->XMLDataPath() / (name + ".xml")
                                           : platform::ComponentPath("\\XMLData\\" + name + ".xml");
    std::error_code writtenError;
    std::error_code sizeError;
    const auto written = std::filesystem::last_write_time(file, writtenError);
    const auto size = std::filesystem::file_size(file, sizeError);
    // A file whose time or size cannot be read is neither taken from the map nor stored in it,
    // because a later change could not be noticed.
    const bool stamped = !writtenError && !sizeError;
    auto& loaded = LoadedFiles<SharedFile>();
    const std::string key = file.string();
    std::shared_ptr<SharedFile> shared;
    if (const auto it = loaded.find(key); it != loaded.end()) {
        shared = it->second;
        // The file changed, or this dictionary loads its own file again: read it anew.
        if (shared &&
            (!stamped || shared->Written != written || shared->Size != size || shared == m_File)) {
            shared.reset();
        }
    }
    if (!shared) {
        auto document = platform::XmlDocument::Create();
        // Both failure exits come before any member is assigned, which is what leaves the previous
        // document, selection and index in place.
        if (!document->Load(file)) return false;
        if (document->DocumentElement().NodeName() != kRootName) return false;
        shared = std::make_shared<SharedFile>();
        shared->Document = std::move(document);
        if (stamped) {
            shared->Written = written;
            shared->Size = size;
            // Replaces an outdated entry for this path. Dictionaries still on the old file keep it
            // alive through their own m_File.
            loaded[key] = shared;
        }
    }

    // The id must be read before m_CurrentLanguage is cleared below. The separate flag is needed
    // because 0 stands both for no selection and for an element with id "0".
    const int32_t selectedId = GetLanguageId(m_CurrentLanguage);
    const bool wasSelected = !m_CurrentLanguage.IsNothing();
    m_File = std::move(shared);
    m_Document = m_File->Document;
    m_CurrentLanguage = platform::XmlNode();
    // SelectLanguage builds the index itself when it succeeds. Otherwise nothing is selected now,
    // and BuildIndex falls back to the first language of the new file.
    if (!wasSelected || !SelectLanguage(selectedId, false)) BuildIndex();
    return true;
}

std::vector<platform::XmlNode> LanguageDictionary::Languages() const {
    if (!m_Document) return {};
    return ChildElements(m_Document->DocumentElement(), kLanguageName);
}

bool LanguageDictionary::SelectLanguage(int32_t languageId, bool usePrimary) {
    const auto languages = Languages();
    platform::XmlNode found;
    // The exact id is tried over all languages first, so for 1033 a language with id 1033 wins
    // over an earlier one with id 9.
    for (auto& language : languages) {
        auto id = ParseId(language.GetAttribute("id").value_or(""));
        if (id && *id == languageId) {
            found = language;
            break;
        }
    }
    if (!found && usePrimary) {
        // For example 1033 % 1024 and 2057 % 1024 are both 9, so either request finds a language
        // with id 9, or one with another id of the same primary language.
        const int32_t primary = PrimaryLanguageId(languageId);
        for (auto& language : languages) {
            auto id = ParseId(language.GetAttribute("id").value_or(""));
            if (id && PrimaryLanguageId(*id) == primary) {
                found = language;
                break;
            }
        }
    }
    if (!found) return false;
    m_CurrentLanguage = found;
    BuildIndex();
    return true;
}

int32_t LanguageDictionary::GetLanguageId(platform::XmlNode languageNode) const {
    if (languageNode.IsNothing()) return 0;
    return ParseId(languageNode.GetAttribute("id").value_or("")).value_or(0);
}

void LanguageDictionary::BuildIndex() {
    // Dropped first, so that a file without languages leaves no index and look-ups find nothing
    // instead of reading the previous file's texts.
    m_Index.reset();
    platform::XmlNode language = m_CurrentLanguage;
    if (language.IsNothing()) {
        const auto languages = Languages();
        if (languages.empty()) return;
        language = languages.front();
    }
    // Another dictionary on the same file, or an earlier selection here, may have indexed this
    // language node already.
    for (const auto& [node, index] : m_File->Indexes) {
        if (node == language) {
            m_Index = index;
            return;
        }
    }
    auto built = std::make_shared<LanguageIndex>();
    for (auto& section : ChildElements(language, kSectionName)) {
        SectionIndex index{section, {}};
        const auto entries = ChildElements(section, kEntryName);
        std::vector<std::string> slashKeys;
        for (auto& entry : entries) {
            auto key = entry.GetAttribute("key");
            if (!key) continue;
            // emplace leaves an existing key alone, so the first of several equal keys stays.
            index.Entries.emplace(*key, entry);
            if (key->find('/') != std::string::npos) slashKeys.push_back(*key);
        }
        // Dotted aliases after all exact keys, so that a key written with "." wins over the
        // alias of another entry.
        for (const auto& key : slashKeys) {
            // at(key) yields the entry that won among equal keys, so "a/b" and its alias "a.b"
            // lead to the same node.
            index.Entries.emplace(DottedKey(key), index.Entries.at(key));
        }
        built->Sections.push_back(std::move(index));
        auto name = section.GetAttribute("name");
        // Stores a position, not a pointer, because Sections may reallocate while it grows. The
        // first of equal names wins; a section without a name can be found only by its node.
        if (name) built->SectionByName.emplace(*name, built->Sections.size() - 1);
    }
    // Published in the shared file for other dictionaries to reuse; from here on the index is held
    // as const.
    m_File->Indexes.emplace_back(language, built);
    m_Index = std::move(built);
}

const LanguageDictionary::SectionIndex* LanguageDictionary::FindSection(
    const std::string& name) const {
    if (!m_Index) return nullptr;
    auto it = m_Index->SectionByName.find(name);
    return it == m_Index->SectionByName.end() ? nullptr : &m_Index->Sections[it->second];
}

// Gives null for a section outside the indexed language, for example one taken before another
// language was selected; Item then scans the node's entries instead.
const LanguageDictionary::SectionIndex* LanguageDictionary::FindSection(
    const platform::XmlNode& node) const {
    if (!m_Index) return nullptr;
    for (const auto& section : m_Index->Sections) {
        if (section.Node == node) return &section;
    }
    return nullptr;
}

platform::XmlNode LanguageDictionary::Section(const std::string& name) const {
    const SectionIndex* section = FindSection(name);
    return section ? section->Node : platform::XmlNode();
}

platform::XmlNode LanguageDictionary::FindEntry(const SectionIndex& section,
                                                const std::string& key) {
    auto it = section.Entries.find(key);
    if (it != section.Entries.end()) return it->second;
    // Finds an entry written as "a.b" for the key "a/b". The opposite direction needs no second
    // look-up, since BuildIndex stored the dotted aliases.
    if (key.find('/') != std::string::npos) {
        it = section.Entries.find(DottedKey(key));
        if (it != section.Entries.end()) return it->second;
    }
    return {};
}

platform::XmlNode LanguageDictionary::Item(platform::XmlNode section,
                                           const std::string& key) const {
    if (section.IsNothing()) return {};
    const SectionIndex* index = FindSection(section);
    return index ? FindEntry(*index, key) : ScanEntries(section, key);
}

platform::XmlNode LanguageDictionary::Item(const std::string& section,
                                           const std::string& key) const {
    const SectionIndex* index = FindSection(section);
    return index ? FindEntry(*index, key) : platform::XmlNode();
}

platform::Variant LanguageDictionary::Lookup(const std::string& section, const std::string& key,
                                             const std::string& attribute) const {
    return AttributeOf(Item(section, key), attribute);
}

platform::Variant LanguageDictionary::Lookup(platform::XmlNode section, const std::string& key,
                                             const std::string& attribute) const {
    return AttributeOf(Item(section, key), attribute);
}

std::string LanguageDictionary::TranslateText(DTMContext& /*context*/, const std::string& text,
                                              const std::string& section,
                                              const std::string& attribute) const {
    // An entry for the whole text wins even when its attribute is "", which then is the
    // translation.
    platform::Variant whole = Lookup(section, text, attribute);
    if (whole.IsString()) return whole.StringRef();
    if (text.find("$(") == std::string::npos) return text;
    std::string result = ExpandReferences(text, "keys", "text");
    // The second pass also sees text inserted by the first, so a reference inside a "keys" text
    // can still be resolved from the given section. It is skipped when it would repeat the first
    // pass.
    if (section != "keys" || attribute != "text") {
        result = ExpandReferences(result, section, attribute);
    }
    return result;
}

std::string LanguageDictionary::ExpandReferences(const std::string& text,
                                                 const std::string& section,
                                                 const std::string& attribute) const {
    // Resolves the section name once. An unknown name gives Nothing, and the references then stay
    // as written.
    return ExpandReferences(text, Section(section), attribute);
}

std::string LanguageDictionary::ExpandReferences(const std::string& text,
                                                 const platform::XmlNode& section,
                                                 const std::string& attribute,
                                                 size_t maxLength) const {
    std::string result = text;
    size_t position = 0;
    // The length is tested before each replacement, so the result can exceed maxLength by the last
    // inserted text. The default npos sets no practical limit.
    while (result.size() <= maxLength) {
        const size_t open = result.find("$(", position);
        if (open == std::string::npos) break;
        const size_t close = result.find(')', open + 2);
        if (close == std::string::npos) break;
        // In "A $(k) B", open is 2 and close is 5: the key is the one character at 4, and the four
        // characters from 2 are replaced.
        const platform::Variant value =
            Lookup(section, result.substr(open + 2, close - open - 2), attribute);
        if (value.IsString()) {
            const std::string& inserted = value.StringRef();
            result.replace(open, close + 1 - open, inserted);
            // Continues behind the inserted text. If the entry "a" held "$(a)", searching it again
            // would never end.
            position = open + inserted.size();
        } else {
            position = close + 1;
        }
    }
    return result;
}

}  // namespace framework
