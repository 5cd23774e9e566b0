/*
 * Checks the reading of INI text, which is split into sections and entries and then searched by
 * section and key. ReadIniString loads and searches in one call and gives an empty string for
 * whatever it can't find. IniFile::Load and GetString return optionals, so a key with an empty
 * value can be told from a missing one. The fixture tests write real files, while the last test
 * parses text directly.
 */
#include "platform/ini_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::IsEmpty;

// A private temporary directory per test, removed afterwards.
class IniFileTest : public testing::Test {
  protected:
    void SetUp() override {
        // The random number keeps parallel runs apart, the test name keeps the tests of one run
        // apart.
        dir_ = fs::temp_directory_path() /
               ("ini_file_test_" + std::to_string(std::random_device{}()) + "_" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error_code, a failed cleanup is ignored instead of throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        // Binary mode keeps the CR LF pairs as given. The temporary stream closes at the end of
        // the statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path dir_;
};

// Shared by the lookup test and the listing test: a line added or changed here has to be matched
// in both sets of expectations.
const char kSample[] =
    "; leading comment\r\n"
    "orphan=before any section\r\n"
    "[Paths]\r\n"
    "  XmlDir  =  XMLData\\Sub  \r\n"
    "\r\n"
    "; Pictures=commented out\r\n"
    "Pictures=Pics\r\n"
    "pictures=second\r\n"
    "JustAWord\r\n"
    "Quoted=\"  keep inner  \"\r\n"
    "Single='x'\r\n"
    "Mismatched=\"x'\r\n"
    "Inner=a\"b\"\r\n"
    "Empty=\r\n"
    "[ Other ]\r\n"
    "Key=other\r\n"
    "[paths]\r\n"
    "Extra=from duplicate section\r\n";

TEST_F(IniFileTest, LooksUpValuesLikeTheProfileFunctions) {
    const fs::path file = Write("sample.ini", kSample);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"Paths", "XmlDir", "XMLData\\Sub"},    // trimmed around key and value
        {"PATHS", "xmldir", "XMLData\\Sub"},    // names ignore case
        {"Paths", "Pictures", "Pics"},          // first key wins; comment skipped
        {"Paths", "Quoted", "  keep inner  "},  // one pair of quotes stripped
        {"Paths", "Single", "x"},
        {"Paths", "Mismatched", "\"x'"},  // unmatched quotes stay
        {"Paths", "Inner", "a\"b\""},     // quote only at the end stays
        {"Paths", "Empty", ""},
        {"Other", "Key", "other"},   // blanks inside brackets ignored
        {"Paths", "Extra", ""},      // only the first section is searched
        {"Paths", "JustAWord", ""},  // line without '=' is no key
        {"Paths", "Missing", ""},
        {"NoSuchSection", "Key", ""},
        {"", "orphan", ""},  // lines before any section belong to none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.section << "] " << c.key);
        EXPECT_EQ(ReadIniString(file, c.section, c.key), c.expected);
    }

    const std::optional<IniFile> ini = IniFile::Load(file);
    ASSERT_TRUE(ini);
    // Here the present but empty key gives an empty string, where the missing key and the missing
    // section below give nullopt.
    EXPECT_EQ(ini->GetString("Paths", "Empty"), "");
    EXPECT_EQ(ini->GetString("Paths", "Missing"), std::nullopt);
    EXPECT_EQ(ini->GetString("Nope", "Key"), std::nullopt);
}

TEST_F(IniFileTest, SectionEntriesInFileOrder) {
    const std::optional<IniFile> ini = IniFile::Load(Write("sample.ini", kSample));
    ASSERT_TRUE(ini);
    // Entries are trimmed only at their ends: blanks around '=' and the quotes stay, unlike in a
    // lookup. The repeated key and the line without '=' are listed, comments and blank lines are
    // not, nor is Extra from the second such section.
    EXPECT_THAT(ini->GetSectionEntries("paths"),
                ElementsAre("XmlDir  =  XMLData\\Sub", "Pictures=Pics", "pictures=second",
                            "JustAWord", "Quoted=\"  keep inner  \"", "Single='x'",
                            "Mismatched=\"x'", "Inner=a\"b\"", "Empty="));
    EXPECT_THAT(ini->GetSectionEntries("Other"), ElementsAre("Key=other"));
    EXPECT_THAT(ini->GetSectionEntries("Missing"), IsEmpty());
}

TEST_F(IniFileTest, BomLfLineEndsAndLongValues) {
    const std::string longValue(300, 'v');
    const fs::path file =
        Write("bom.ini", "\xEF\xBB\xBF[Main]\nA=1\nLong=" + longValue + "\nLast=no newline");
    // The byte order mark has to be dropped first, or the first line would not begin with '[' and
    // the section would not be found.
    EXPECT_EQ(ReadIniString(file, "main", "a"), "1");
    EXPECT_EQ(ReadIniString(file, "Main", "Long"), longValue);
    EXPECT_EQ(ReadIniString(file, "Main", "Last"), "no newline");
}

TEST_F(IniFileTest, MissingFileGivesNothing) {
    EXPECT_EQ(IniFile::Load(dir_ / "absent.ini"), std::nullopt);
    EXPECT_EQ(IniFile::Load(dir_), std::nullopt);  // a directory is not a file
    EXPECT_EQ(ReadIniString(dir_ / "absent.ini", "Main", "A"), "");
}

TEST(IniFileParseTest, EmptyAndCommentOnlyTextHasNoSections) {
    for (const char* text : {"", "\xEF\xBB\xBF", "; only\n\n  ; comments\n"}) {
        SCOPED_TRACE(text);
        const IniFile ini = IniFile::Parse(text);
        // None of these texts has a section header, so there must be no unnamed default section to
        // search.
        EXPECT_EQ(ini.GetString("", ""), std::nullopt);
        EXPECT_THAT(ini.GetSectionEntries(""), IsEmpty());
    }
}

}  // namespace
}  // namespace platform
