#pragma once
// LanguageDictionary: the texts of the DTM by language, section, key and attribute, read from
// an XML file in the component's XMLData folder:
//
//   <DTMDictionary>
//     <Language id="9" name="English">
//       <Section name="keys">
//         <Entry key="deviceLink" text="..." tooltip="..."/>
//       </Section>
//     </Language>
//   </DTMDictionary>
//
// A language is identified by its primary language id (the locale id's lowest 10 bits: English
// 9, German 7). Keys and names compare exactly (case included); the first of several equal
// keys wins. A key holding "/" (an element path) is also found in its dotted form, with every
// "/" written as ".", and the other way round.
//
// Until a language is selected, sections and look-ups read the file's first language, so that
// a frame language without texts of its own shows that language rather than bare keys;
// CurrentLanguageNode stays Nothing until SelectLanguage succeeds. Sections and entries are
// indexed when the language is selected or the file loaded.
//
// The texts are constant: every dictionary of the process that loads the same unchanged file
// shares one document and one index per language (a dictionary that loads its own file again
// reads it anew). The document must not be changed through Document().

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/variant.h"
#include "platform/xml.h"

namespace framework {

class DTMContext;

class LanguageDictionary : public virtual platform::Object {
  public:
    LanguageDictionary();
    ~LanguageDictionary() override;
    std::string ClassName() const override { return "LanguageDictionary"; }

    // Loads "<name>.xml" of the XMLData folder. False when the file is missing, does not parse
    // or has no DTMDictionary root; the previous document then stays. After a successful load
    // the previously selected language is selected again when the new file has it.
    bool Load(DTMContext& context, const std::string& name);
    // The loaded document; nullptr before a successful load.
    std::shared_ptr<platform::XmlDocument> Document() const { return m_Document; }

    // Selects the language whose id equals languageId; failing that, with usePrimary, the
    // language whose primary language equals languageId's (1033 and 2057 select 9). False when
    // the dictionary has no such language (the selection stays as it was).
    bool SelectLanguage(int32_t languageId, bool usePrimary);
    // The selected "Language" element; Nothing until a language is selected.
    platform::XmlNode CurrentLanguageNode() const { return m_CurrentLanguage; }
    // The id of a "Language" element; 0 for Nothing or an element without a valid id.
    int32_t GetLanguageId(platform::XmlNode languageNode) const;
    int32_t GetLanguageId() const { return GetLanguageId(m_CurrentLanguage); }

    // The section of the current language; Nothing when there is none.
    platform::XmlNode Section(const std::string& name) const;
    // The entry of a section; Nothing when the section is Nothing or has no such key.
    platform::XmlNode Item(platform::XmlNode section, const std::string& key) const;
    platform::XmlNode Item(const std::string& section, const std::string& key) const;
    // An attribute of an entry as a String; Empty when the section, entry or attribute is
    // missing (an attribute written as "" gives the empty String).
    platform::Variant Lookup(const std::string& section, const std::string& key,
                             const std::string& attribute) const;
    platform::Variant Lookup(platform::XmlNode section, const std::string& key,
                             const std::string& attribute) const;

    // Translates a text (a tree caption) against a section and attribute: the attribute of the
    // entry keyed by the whole text; otherwise the text with its references "$(key)" replaced,
    // first from section "keys" (attribute "text"), then from the given section and attribute,
    // one pass each; a reference without entry stays as written.
    std::string TranslateText(DTMContext& context, const std::string& text,
                              const std::string& section, const std::string& attribute) const;

    // The primary language of a locale id: its remainder modulo 1024, sign kept.
    static int32_t PrimaryLanguageId(int32_t languageId) { return languageId % 1024; }

    // Every "$(" key ")" of text replaced by the key's attribute in the given section, one pass
    // from left to right; a reference without such an entry stays as it is. The pass ends
    // early once the text is longer than maxLength (the rest stays unexpanded).
    std::string ExpandReferences(const std::string& text, const platform::XmlNode& section,
                                 const std::string& attribute,
                                 size_t maxLength = std::string::npos) const;

  private:
    struct SectionIndex {
        platform::XmlNode Node;
        std::unordered_map<std::string, platform::XmlNode> Entries;
    };
    // The sections of one language, indexed.
    struct LanguageIndex {
        std::vector<SectionIndex> Sections;
        std::unordered_map<std::string, size_t> SectionByName;
    };
    // A loaded file and the language indexes built on it so far (language_dictionary.cpp).
    struct SharedFile;

    std::vector<platform::XmlNode> Languages() const;
    // Indexes the sections of the current language, or of the first language when none is
    // selected.
    void BuildIndex();
    const SectionIndex* FindSection(const std::string& name) const;
    const SectionIndex* FindSection(const platform::XmlNode& node) const;
    static platform::XmlNode FindEntry(const SectionIndex& section, const std::string& key);
    std::string ExpandReferences(const std::string& text, const std::string& section,
                                 const std::string& attribute) const;

    std::shared_ptr<SharedFile> m_File;
    std::shared_ptr<platform::XmlDocument> m_Document;
    platform::XmlNode m_CurrentLanguage;
    std::shared_ptr<const LanguageIndex> m_Index;
};

}  // namespace framework
