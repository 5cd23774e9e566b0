/*
 * Loads dictionary XML files, selects a language and looks up or translates texts in it. The
 * fixture writes small dictionaries into a temporary component folder, and the last test reads the
 * shipped dictionary. The normal order is Load, SelectLanguage, then lookups; without a selection
 * the first language of the file answers. A failed load or a refused selection leaves the former
 * state in place, and a lookup without a result gives an Empty variant, which differs from an
 * empty text.
 */
#include "framework/language_dictionary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "framework/dtm_context.h"
#include "framework/hart_units.h"
#include "platform/component_info.h"

namespace framework {
namespace {

namespace fs = std::filesystem;

// Several entries exist for one rule each: hello and Hello differ in case, twice is a duplicate
// key, both occurs in two sections, and a/b and a.b differ in the separator alone. Language 7
// precedes 2055, which matters when a primary language is searched. Changing an entry or the order
// affects the expected values in the tables below.
constexpr char kTestDictionary[] = R"xml(<?xml version="1.0" encoding="utf-8"?>
<DTMDictionary>
  <Language id="9" name="English">
    <Section name="keys">
      <Entry key="hello" text="Hello" tooltip="Greeting"/>
      <Entry key="Hello" text="Upper-case key"/>
      <Entry key="empty" text=""/>
      <Entry key="twice" text="first"/>
      <Entry key="twice" text="second"/>
      <Entry key="both" text="from keys"/>
    </Section>
    <Section name="parameters">
      <Entry key="UC000/ManuId" label="Manufacturer"/>
      <Entry key="Calib.CC040.1" label="Loop current 1"/>
      <Entry key="a/b" label="slash"/>
      <Entry key="a.b" label="dot"/>
    </Section>
    <Section name="DTMFunctions">
      <Entry key="func_10" label="Parameter"/>
      <Entry key="Device setup" label="Device set-up"/>
      <Entry key="both" label="from functions"/>
    </Section>
  </Language>
  <Language id="7" name="Deutsch">
    <Section name="keys">
      <Entry key="hello" text="Hallo"/>
    </Section>
  </Language>
  <Language id="2055" name="Deutsch (Schweiz)">
    <Section name="keys">
      <Entry key="hello" text="Grüezi"/>
    </Section>
  </Language>
</DTMDictionary>
)xml";

// Gives each test real files to load. The component folder is global to the process, so SetUp
// saves it and TearDown puts it back, even after a failed assertion.
class LanguageDictionaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_SavedFolder = platform::App().Path;
        // The process id and the test name keep tests that run at the same time from deleting each
        // other's files.
        m_Folder = fs::temp_directory_path() /
                   ("dictionary_test_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Load takes a bare name and finds name.xml in the XMLData folder below the component
        // folder.
        fs::create_directories(m_Folder / "XMLData");
        platform::SetComponentFolder(m_Folder);
        Write("TestDict", kTestDictionary);
        m_Context = DTMContext::Create();
    }
    void TearDown() override {
        platform::SetComponentFolder(m_SavedFolder);
        fs::remove_all(m_Folder);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when a following Load opens it. Writing an existing name replaces that file.
    void Write(const std::string& name, const std::string& content) {
        std::ofstream(m_Folder / "XMLData" / (name + ".xml"), std::ios::binary) << content;
    }
    // Selects by exact id without the primary language fallback, so the id has to be in the file.
    // A failed load skips the selection.
    bool LoadAndSelect(int32_t languageId = 9) {
        return m_Dictionary.Load(*m_Context, "TestDict") &&
               m_Dictionary.SelectLanguage(languageId, false);
    }
    // Turns a missing value into the marker <Empty>, so that a comparison can tell it from an
    // entry whose text is the empty string.
    std::string Text(const std::string& section, const std::string& key,
                     const std::string& attribute = "text") {
        platform::Variant value = m_Dictionary.Lookup(section, key, attribute);
        return value.IsString() ? value.StringRef() : "<Empty>";
    }

    fs::path m_SavedFolder;
    fs::path m_Folder;
    DTMContextPtr m_Context;
    LanguageDictionary m_Dictionary;
};

// Every query has a defined answer before the first load: null nodes, language 0, false or Empty.
// TranslateText returns its input, so labels stay readable without a dictionary.
TEST_F(LanguageDictionaryTest, NothingBeforeALoad) {
    EXPECT_EQ(nullptr, m_Dictionary.Document());
    EXPECT_TRUE(m_Dictionary.CurrentLanguageNode().IsNothing());
    EXPECT_EQ(0, m_Dictionary.GetLanguageId());
    EXPECT_FALSE(m_Dictionary.SelectLanguage(9, true));
    EXPECT_TRUE(m_Dictionary.Section("keys").IsNothing());
    EXPECT_TRUE(m_Dictionary.Lookup("keys", "hello", "text").IsEmpty());
    EXPECT_EQ("Device setup",
              m_Dictionary.TranslateText(*m_Context, "Device setup", "DTMFunctions", "label"));
}

TEST_F(LanguageDictionaryTest, FailedLoadKeepsThePreviousDocument) {
    ASSERT_TRUE(LoadAndSelect());
    const auto document = m_Dictionary.Document();
    Write("Broken", "<DTMDictionary><Language id=\"9\">");
    // The three names fail in different ways: there is no such file, the XML is not closed, and
    // the XML is well-formed but has another root element.
    Write("OtherRoot", "<Texts><Language id=\"9\"/></Texts>");
    for (const char* name : {"Missing", "Broken", "OtherRoot"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(m_Dictionary.Load(*m_Context, name));
        // The very same document must still be there, so a new one may replace it only after it
        // has been read and checked in full.
        EXPECT_EQ(document, m_Dictionary.Document());
        EXPECT_EQ("Hello", Text("keys", "hello"));
    }
}

TEST_F(LanguageDictionaryTest, SelectsByIdOrPrimaryLanguage) {
    struct Case {
        int32_t languageId;
        bool usePrimary;
        bool selected;
        int32_t selectedId;
        const char* hello;
    };
    // The low ten bits of a language id are its primary language: 1033 is 1024 + 9 and 3079 is 3 *
    // 1024 + 7. An exact id wins over the primary one, so 2055 (2 * 1024 + 7) finds its own entry.
    // 1024 has primary language 0, and -1 matches nothing. Refused rows give 0 and "" as fillers
    // that are not compared.
    const Case cases[] = {
        {1033, true, true, 9, "Hello"},       // en-US
        {2057, true, true, 9, "Hello"},       // en-GB
        {9, false, true, 9, "Hello"},         // a primary language as such
        {1031, true, true, 7, "Hallo"},       // de-DE
        {3079, true, true, 7, "Hallo"},       // de-AT: the first language of primary 7
        {2055, true, true, 2055, "Grüezi"},   // de-CH has a language of its own
        {2055, false, true, 2055, "Grüezi"},  //
        {1033, false, false, 0, ""},          // without usePrimary only the exact id
        {1036, true, false, 0, ""},           // French is not in the dictionary
        {0, true, false, 0, ""},
        {1024, true, false, 0, ""},
        {-1, true, false, 0, ""},
    };
    ASSERT_TRUE(m_Dictionary.Load(*m_Context, "TestDict"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.languageId) + (c.usePrimary ? " primary" : " exact"));
        // Starts each case from German, so that a refused selection can be seen to keep 7 and
        // Hallo whatever the case before selected.
        ASSERT_TRUE(m_Dictionary.SelectLanguage(7, false));
        EXPECT_EQ(c.selected, m_Dictionary.SelectLanguage(c.languageId, c.usePrimary));
        // A refused language leaves the selection as it was.
        EXPECT_EQ(c.selected ? c.selectedId : 7, m_Dictionary.GetLanguageId());
        EXPECT_EQ(c.selected ? c.hello : "Hallo", Text("keys", "hello"));
        EXPECT_EQ(m_Dictionary.GetLanguageId(),
                  m_Dictionary.GetLanguageId(m_Dictionary.CurrentLanguageNode()));
    }
}

TEST_F(LanguageDictionaryTest, FirstLanguageServesUntilOneIsSelected) {
    ASSERT_TRUE(m_Dictionary.Load(*m_Context, "TestDict"));
    // The fallback is not a selection: CurrentLanguageNode stays Nothing although lookups already
    // answer from the first language.
    EXPECT_TRUE(m_Dictionary.CurrentLanguageNode().IsNothing());
    EXPECT_EQ("Hello", Text("keys", "hello"));
    ASSERT_TRUE(m_Dictionary.SelectLanguage(1031, true));
    EXPECT_EQ("Hallo", Text("keys", "hello"));
    // Once German is selected, an entry it lacks has no value: no fall-back to English.
    EXPECT_EQ("<Empty>", Text("keys", "empty"));
}

TEST_F(LanguageDictionaryTest, LookupTellsMissingFromEmpty) {
    ASSERT_TRUE(LoadAndSelect());
    struct Case {
        const char* section;
        const char* key;
        const char* attribute;
        const char* expected;
    };
    // Section names and keys both compare with case. Of two entries with the same key the first
    // one counts, and an attribute that the entry lacks is Empty even though the entry exists.
    const Case cases[] = {
        {"keys", "hello", "text", "Hello"},
        {"keys", "hello", "tooltip", "Greeting"},
        {"keys", "Hello", "text", "Upper-case key"},  // keys compare exactly
        {"keys", "HELLO", "text", "<Empty>"},
        {"keys", "empty", "text", ""},  // an empty text is a value
        {"keys", "empty", "tooltip", "<Empty>"},
        {"keys", "missing", "text", "<Empty>"},
        {"keys", "twice", "text", "first"},
        {"Keys", "hello", "text", "<Empty>"},
        {"nosection", "hello", "text", "<Empty>"},
        {"DTMFunctions", "func_10", "label", "Parameter"},
    };
    const platform::XmlNode keys = m_Dictionary.Section("keys");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key + "@" + c.attribute);
        EXPECT_EQ(c.expected, Text(c.section, c.key, c.attribute));
        if (std::string(c.section) == "keys") {
            // The overload that takes a section node must agree with the one that takes the
            // section name, including the missing values.
            platform::Variant byNode = m_Dictionary.Lookup(keys, c.key, c.attribute);
            EXPECT_EQ(c.expected, byNode.IsString() ? byNode.StringRef() : "<Empty>");
        }
    }
    // A null section node gives Empty and no error, so the result of Section can be passed on
    // without a check.
    EXPECT_TRUE(m_Dictionary.Lookup(platform::XmlNode(), "hello", "text").IsEmpty());
    EXPECT_EQ("keys", keys.GetAttribute("name").value_or(""));
    // Item returns the entry node itself, and both overloads have to find the same one.
    EXPECT_EQ(m_Dictionary.Item("keys", "hello"), m_Dictionary.Item(keys, "hello"));
    EXPECT_TRUE(m_Dictionary.Item(keys, "missing").IsNothing());
}

TEST_F(LanguageDictionaryTest, ElementPathsAreFoundWithSlashesOrDots) {
    ASSERT_TRUE(LoadAndSelect());
    const platform::XmlNode parameters = m_Dictionary.Section("parameters");
    struct Case {
        const char* key;
        const char* label;
    };
    // The stored key may use either separator: UC000/ManuId is found as UC000.ManuId, and
    // Calib.CC040.1 as Calib/CC040.1. The other spelling is a second attempt after the exact key,
    // otherwise a/b and a.b would return each other's label.
    const Case cases[] = {
        {"UC000/ManuId", "Manufacturer"},
        {"UC000.ManuId", "Manufacturer"},
        {"Calib/CC040.1", "Loop current 1"},
        {"Calib.CC040.1", "Loop current 1"},
        {"a/b", "slash"},  // an exact key wins over the other spelling
        {"a.b", "dot"},
        {"UC000/Missing", "<Empty>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.label, Text("parameters", c.key, "label"));
        // Item and Lookup must agree on whether the entry exists, since both follow the separator
        // rule.
        EXPECT_EQ(std::string(c.label) == "<Empty>",
                  m_Dictionary.Item(parameters, c.key).IsNothing());
    }
}

TEST_F(LanguageDictionaryTest, SectionOfAnotherLanguageIsSearchedToo) {
    ASSERT_TRUE(LoadAndSelect(7));
    // A section node keeps pointing to its own language after another one is selected. The lookup
    // searches that node, so German texts stay reachable while English is current.
    const platform::XmlNode germanKeys = m_Dictionary.Section("keys");
    ASSERT_TRUE(m_Dictionary.SelectLanguage(9, false));
    EXPECT_EQ("Hallo", m_Dictionary.Lookup(germanKeys, "hello", "text").StringRef());
    // English has an entry "empty", but the German section does not. The lookup must not slip over
    // to the current language.
    EXPECT_TRUE(m_Dictionary.Lookup(germanKeys, "empty", "text").IsEmpty());
}

TEST_F(LanguageDictionaryTest, ReloadKeepsTheSelectedLanguage) {
    ASSERT_TRUE(LoadAndSelect(7));
    const auto before = m_Dictionary.Document();
    ASSERT_TRUE(m_Dictionary.Load(*m_Context, "TestDict"));
    EXPECT_NE(before, m_Dictionary.Document());
    EXPECT_EQ(7, m_Dictionary.GetLanguageId());
    // The language is selected again by its id in the new document. A node kept from the old
    // document would go on giving old texts after the reload.
    EXPECT_EQ(m_Dictionary.Document(), m_Dictionary.CurrentLanguageNode().OwnerDocument());
    EXPECT_EQ("Hallo", Text("keys", "hello"));

    // A new file without that language: nothing selected, its first language serves.
    Write("EnglishOnly", R"(<DTMDictionary><Language id="9"><Section name="keys">)"
                         R"(<Entry key="hello" text="Hi"/></Section></Language></DTMDictionary>)");
    // Language 7 is not in this file. The load still succeeds, and the earlier selection is
    // dropped instead of being carried over.
    ASSERT_TRUE(m_Dictionary.Load(*m_Context, "EnglishOnly"));
    EXPECT_TRUE(m_Dictionary.CurrentLanguageNode().IsNothing());
    EXPECT_EQ("Hi", Text("keys", "hello"));
}

TEST_F(LanguageDictionaryTest, TranslateText) {
    ASSERT_TRUE(LoadAndSelect());
    struct Case {
        const char* text;
        const char* expected;
    };
    // A text without placeholders is looked up as a whole key in the given section. Each $(key) is
    // replaced on its own, with "keys" searched before that section, which is how $(hello)
    // resolves although DTMFunctions has no such entry. An unknown key or an unclosed placeholder
    // stays as written.
    const Case cases[] = {
        {"Device setup", "Device set-up"},  // the entry keyed by the whole text
        {"func_10", "Parameter"},
        {"No entry", "No entry"},  // the text itself
        {"", ""},
        {"$(func_10) - $(hello) - $(missing)", "Parameter - Hello - $(missing)"},
        {"$(both)", "from keys"},  // "keys" first, as the tree shows it
        {"$(func_10", "$(func_10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.expected,
                  m_Dictionary.TranslateText(*m_Context, c.text, "DTMFunctions", "label"));
    }
}

TEST(ShippedDictionaryTest, HasTheSystemsSectionsKeysAndEveryUnit) {
    // There is no fixture here, so the test saves and restores the component folder itself.
    const fs::path saved = platform::App().Path;
    // DTM_TEST_DATA_DIR is <source>/tests/data; the shipped files lie in <source>/resources.
    platform::SetComponentFolder(fs::path(DTM_TEST_DATA_DIR).parent_path().parent_path() /
                                 "resources");
    auto context = DTMContext::Create();
    LanguageDictionary dictionary;
    const bool loaded = dictionary.Load(*context, "DTMDictionary");
    // Restored before the first assertion, because a failing ASSERT_TRUE leaves the function and
    // would leave the changed folder to the tests that follow.
    platform::SetComponentFolder(saved);
    ASSERT_TRUE(loaded);
    // The file is asked for 1033 and answers with its primary language: 1033 - 1024 = 9.
    ASSERT_TRUE(dictionary.SelectLanguage(1033, true));
    EXPECT_EQ(9, dictionary.GetLanguageId());

    for (const char* section : {"keys", "common_use", "parameters", "units", "DTMFunctions"}) {
        EXPECT_FALSE(dictionary.Section(section).IsNothing()) << section;
    }

    HartUnits units;
    const platform::XmlNode unitSection = dictionary.Section("units");
    int keyed = 0;
    for (int32_t code = 1; code <= 255; ++code) {
        const std::string key = units.UnitKey(code);
        // Codes without a dictionary key have nothing to compare and are skipped.
        if (key.empty()) continue;
        ++keyed;
        platform::Variant text = dictionary.Lookup(unitSection, key, "text");
        ASSERT_TRUE(text.IsString()) << "code " << code << " key " << key;
        // The built-in unit text and the shipped one must be identical, so a change to either has
        // to be made in both places.
        EXPECT_EQ(units.UnitText(code), text.StringRef()) << key;
    }
    // Guards the skip above: if UnitKey returned an empty key for more codes, the loop would pass
    // while checking less. The number has to follow when a unit gains or loses its key.
    EXPECT_EQ(195, keyed);

    struct Text {
        const char* section;
        const char* key;
        const char* attribute;
        const char* mustContain;
    };
    // The fragments are parts the text cannot lose, such as the markers %2 and %3. An empty
    // fragment is found in any string, so for those rows the check that the text is not empty is
    // what counts.
    const Text texts[] = {
        {"keys", "devtype_not_supported", "text", "%3"},
        {"keys", "devicetype_not_supported", "text", "%2"},
        {"keys", "error_codes", "text", "32:"},
        {"common_use", "cannot_start_param_upload", "text", "upload"},
        {"common_use", "unable_to_start_method", "text", "method"},
        {"common_use", "device_busy", "text", "busy"},
        {"DTMFunctions", "func_doc", "path", ".pdf"},
        {"DTMFunctions", "func_10", "label", ""},
        {"DTMFunctions", "func_102", "label", "monitor"},
        {"DTMFunctions", "func_fdtOfflineParameterize", "label", ""},
    };
    for (const auto& t : texts) {
        SCOPED_TRACE(std::string(t.section) + "/" + t.key);
        platform::Variant value = dictionary.Lookup(t.section, t.key, t.attribute);
        // Has to stop the test here, because the next lines use the value as a string.
        ASSERT_TRUE(value.IsString());
        EXPECT_FALSE(value.StringRef().empty());
        EXPECT_NE(std::string::npos, value.StringRef().find(t.mustContain));
    }
    // Each function id needs an entry named func_ plus the id; an id without one would have no
    // label.
    for (int id : {10, 20, 30, 40, 41, 50, 60, 100, 101, 102, 110, 501, 502}) {
        EXPECT_TRUE(
            dictionary.Lookup("DTMFunctions", "func_" + std::to_string(id), "label").IsString())
            << id;
    }
    // The same eleven help keys that the unit definitions pass to AddUnit in the HartUnits tests.
    // Keys compare exactly, so their spelling here must match the dictionary letter for letter.
    for (const char* helpKey : {"miligrams_help", "mililiters_help", "siemens_per_meter_help",
                                "milliseconds_help", "Amperes_help", "SG_help", "volume_flow_help",
                                "mass_flow_help", "volume_help", "mass_help", "density_help"}) {
        EXPECT_TRUE(dictionary.Lookup("keys", helpKey, "text").IsString()) << helpKey;
    }
}

}  // namespace
}  // namespace framework
