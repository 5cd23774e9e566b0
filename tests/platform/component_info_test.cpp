/*
 * Checks the component's identity data, how its folder is chosen and how relative paths in Windows
 * style are joined to it. The folder is state shared by the whole process: SetComponentFolder
 * changes it, App().Path and ComponentPath read it. A folder set explicitly beats
 * DTM_COMPONENT_DIR, which beats the built-in default.
 */
#include "platform/component_info.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Restores the default folder and DTM_COMPONENT_DIR after each test.
class ComponentInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Copied into a string because a later setenv may invalidate the pointer getenv returned.
        // The optional keeps "not set" apart from "set to an empty value".
        if (const char* env = std::getenv("DTM_COMPONENT_DIR")) savedEnv_ = env;
    }
    void TearDown() override {
        if (savedEnv_) {
            setenv("DTM_COMPONENT_DIR", savedEnv_->c_str(), 1);
        } else {
            unsetenv("DTM_COMPONENT_DIR");
        }
        // Done after the variable is back, so a default folder worked out from here on sees the
        // restored value.
        SetComponentFolder({});
    }

  private:
    std::optional<std::string> savedEnv_;
};

TEST_F(ComponentInfoTest, IdentityOfTheComponent) {
    const ComponentInfo& app = App();
    EXPECT_EQ(app.Title, "kv83mt06_1_00");
    EXPECT_EQ(app.EXEName, "kv83mt06_1_00");
    EXPECT_EQ(app.CompanyName, "TQZ Flow Instruments");
    EXPECT_EQ(app.Major, 1);
    EXPECT_EQ(app.Minor, 0);
    EXPECT_EQ(app.Revision, 0);
    EXPECT_EQ(app.FileDescription, "TQZ410 HART DTM");
    EXPECT_EQ(app.ReleaseDate, "2026-12-12");
}

TEST_F(ComponentInfoTest, JoinsWindowsStyleRelativePaths) {
    SetComponentFolder("/opt/dtm");
    struct Case {
        const char* relative;
        fs::path expected;
    };
    // Leading separators, none, one or two, must be dropped: joining an fs::path with an absolute
    // right side would discard the folder. Separators alone, or nothing, give the folder without a
    // trailing slash.
    const Case cases[] = {
        {"\\Resources\\DTM.ini", "/opt/dtm/Resources/DTM.ini"},
        {"Resources\\DTM.ini", "/opt/dtm/Resources/DTM.ini"},
        {"\\\\XMLData\\device.xml", "/opt/dtm/XMLData/device.xml"},
        {"/Resources/pic.gif", "/opt/dtm/Resources/pic.gif"},
        {"\\Resources\\Sub Folder\\a b.txt", "/opt/dtm/Resources/Sub Folder/a b.txt"},
        {"\\", "/opt/dtm"},
        {"", "/opt/dtm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        EXPECT_EQ(ComponentPath(c.relative), c.expected);
    }
}

TEST_F(ComponentInfoTest, FolderOverrideAndRestoreOfDefault) {
    SetComponentFolder({});
    const fs::path builtIn = App().Path;
    // The tests may themselves run with the variable set; the default then comes from it and can't
    // be compared with the built-in folder.
    if (!std::getenv("DTM_COMPONENT_DIR")) {
        EXPECT_EQ(builtIn, fs::path(DTM_DEFAULT_COMPONENT_DIR));
    }

    SetComponentFolder("/tmp/component");
    EXPECT_EQ(App().Path, fs::path("/tmp/component"));
    EXPECT_EQ(ComponentPath("\\Resources\\DTM.ini"), fs::path("/tmp/component/Resources/DTM.ini"));

    setenv("DTM_COMPONENT_DIR", "/srv/from_env", 1);
    EXPECT_EQ(App().Path, fs::path("/tmp/component"));  // an explicit folder wins
    SetComponentFolder({});
    EXPECT_EQ(App().Path, fs::path("/srv/from_env"));

    setenv("DTM_COMPONENT_DIR", "", 1);  // empty counts as unset
    SetComponentFolder({});
    EXPECT_EQ(App().Path, fs::path(DTM_DEFAULT_COMPONENT_DIR));
}

}  // namespace
}  // namespace platform
