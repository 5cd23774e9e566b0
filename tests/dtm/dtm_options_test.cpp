/*
 * Exercises the five flags that clsDTMOptions takes from the [DTMOptions] section of an INI file.
 * A test usually writes the file into the fixture's temporary folder, constructs the object from
 * its path and compares the flags together with an expected set, so a key that changes a
 * neighbouring flag fails too. The default constructor takes no path, so its test points the
 * process-wide component folder at the temporary one and puts it back.
 */
#include "dtm/dtm_options.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/component_info.h"

namespace dtm {
namespace {

namespace fs = std::filesystem;

// Filled by position, in Read() and in the rows below, so the field order is part of the contract:
// swapping two bools still compiles. {true, true, true, false, false} means visibleOptional is
// off.
struct Options {
    bool parameterToolTips, navigationToolTips, autoSwitch, visibleOptional, autoConnect;
};

Options Read(const clsDTMOptions& o) {
    return {o.DisplayParameterToolTips(), o.DisplayNavigationToolTips(),
            o.AutoSwitchOptionalParameters(), o.VisibleOptionalParameters(), o.AutoConnect()};
}

void ExpectOptions(const clsDTMOptions& o, const Options& want) {
    const Options got = Read(o);
    EXPECT_EQ(got.parameterToolTips, want.parameterToolTips) << "DisplayParameterToolTips";
    EXPECT_EQ(got.navigationToolTips, want.navigationToolTips) << "DisplayNavigationToolTips";
    EXPECT_EQ(got.autoSwitch, want.autoSwitch) << "AutoSwitchOptionalParameters";
    EXPECT_EQ(got.visibleOptional, want.visibleOptional) << "VisibleOptionalParameters";
    EXPECT_EQ(got.autoConnect, want.autoConnect) << "AutoConnect";
}

// AutoConnect is the one flag that starts off. A row can therefore show that a key was read only
// with YES for AutoConnect and NO for the others; the opposite values look like the defaults.
constexpr Options kDefaults{true, true, true, true, false};

class DTMOptionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/dtm_options_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        folder_ = tmpl;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    fs::path WriteIni(const std::string& text) {
        const fs::path path = folder_ / "DTM.ini";
        // The stream is a temporary, so it is closed at the end of this statement and the text is
        // on disk before a reader opens the path. A second call replaces the earlier text.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    fs::path folder_;
};

TEST_F(DTMOptionsTest, MissingFileOrSectionKeepsTheDefaults) {
    ExpectOptions(clsDTMOptions(folder_ / "missing.ini"), kDefaults);
    ExpectOptions(clsDTMOptions(WriteIni("[TimeCritical]\nTrace=ExternalFile\n")), kDefaults);
    ExpectOptions(clsDTMOptions(WriteIni("[DTMOptions]\nDisplayStyleGuide=VELMOR\nOther=NO\n")),
                  kDefaults);
}

TEST_F(DTMOptionsTest, ValuesAndKeysFollowTheReadingRules) {
    struct Case {
        const char* section;
        Options want;
    };
    // YES and NO count in any letter case and with blanks around them, while TRUE, 1, 0 and an
    // empty value leave the default. Rows expecting kDefaults use a value that would show if it
    // were wrongly taken: with YES then NO, a first-entry rule would give autoConnect true.
    const Case cases[] = {
        {"AutoConnect=yes", {true, true, true, true, true}},
        {"AutoConnect=TRUE", kDefaults},
        {"AutoConnect=1", kDefaults},
        {"AutoConnect=  Yes  ", {true, true, true, true, true}},
        {"VisibleOptionalParameters=No", {true, true, true, false, false}},
        {"VisibleOptionalParameters=0", kDefaults},
        {"VisibleOptionalParameters=", kDefaults},
        {"DisplayParameterToolTips=NO\nDisplayNavigationToolTips=no\n"
         "AutoSwitchOptionalParameters= nO ",
         {false, false, false, true, false}},
        // Keys match exactly: other case or blanks before "=" are other keys.
        {"autoconnect=YES\nvisibleoptionalparameters=NO", kDefaults},
        {"AutoConnect =YES", kDefaults},
        // The last entry of a key wins.
        {"AutoConnect=YES\nAutoConnect=NO", kDefaults},
        {"VisibleOptionalParameters=NO\nVisibleOptionalParameters=YES", kDefaults},
        // Lines without "=" and unknown keys are skipped.
        {"AutoConnect\nFoo=NO\nAutoConnect=YES", {true, true, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section);
        ExpectOptions(clsDTMOptions(WriteIni(std::string("[DTMOptions]\n") + c.section + "\n")),
                      c.want);
    }
}

TEST_F(DTMOptionsTest, OnlyTheFirstDTMOptionsSectionCounts) {
    const fs::path path = WriteIni(
        "[DTMOptions]\nAutoConnect=YES\n[Other]\nVisibleOptionalParameters=NO\n"
        "[DTMOptions]\nDisplayParameterToolTips=NO\n");
    // AutoConnect comes from the first section. The two NO entries sit in [Other] and in the
    // repeated section, so both flags stay true.
    ExpectOptions(clsDTMOptions(path), {true, true, true, true, true});
}

TEST_F(DTMOptionsTest, FileIsReadOnceAtConstruction) {
    const fs::path path = WriteIni("[DTMOptions]\nAutoConnect=YES\n");
    clsDTMOptions options(path);
    WriteIni("[DTMOptions]\nAutoConnect=NO\n");
    EXPECT_TRUE(options.AutoConnect());
    EXPECT_FALSE(clsDTMOptions(path).AutoConnect());
}

TEST_F(DTMOptionsTest, DefaultPathIsResourcesDtmIniOfTheComponentFolder) {
    fs::create_directories(folder_ / "Resources");
    // The CRLF endings matter here: a carriage return left on the value would make it "YES\r",
    // which is not a yes, and both flags would keep their defaults.
    std::ofstream(folder_ / "Resources" / "DTM.ini", std::ios::binary)
        << "[DTMOptions]\r\nAutoConnect=YES\r\nDisplayNavigationToolTips=NO\r\n";
    const fs::path oldFolder = platform::App().Path;
    platform::SetComponentFolder(folder_);
    const clsDTMOptions options;
    // The folder can go back before the check because the flags were read in the constructor.
    platform::SetComponentFolder(oldFolder);
    ExpectOptions(options, {true, false, true, true, true});
}

}  // namespace
}  // namespace dtm
