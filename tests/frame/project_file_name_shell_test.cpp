// A file name given to a command that writes (FILE, --svg, the answer to a dialog of the DTM)
// never names a file of the project: the command fails, names the file, asks nothing and
// leaves every file of the project as it was, so the project opens again with its values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include "demo_session_fixture.h"
#include "platform/vb_string.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFullMassA =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";

class ProjectFileNameShellTest : public demo::testing::DemoSessionTest {
  protected:
    // Every file of the folder (hidden ones too) with its content.
    static std::map<std::string, std::string> Files(const fs::path& folder) {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            files[entry.path().filename().string()] = text.str();
        }
        return files;
    }
};

TEST_F(ProjectFileNameShellTest, ANameOfAProjectFileIsRefusedBeforeAnythingIsWritten) {
    struct Row {
        const char* Name;
        const char* Before;   // run first; must succeed
        const char* Command;  // {P}: the project folder, {O}: a folder beside it
        const char* Target;
    };
    const Row rows[] = {
        {"export", "", "export {P}/FT-101.bag.xml", "{P}/FT-101.bag.xml"},
        {"export, another spelling", "", "export {P}/../P/FT-101.bag.xml",
         "{P}/../P/FT-101.bag.xml"},
        {"export, an instance still to come", "", "export {P}/FT-102.bag.xml",
         "{P}/FT-102.bag.xml"},
        {"svg", "nav\n", "svg {P}/project.xml", "{P}/project.xml"},
        {"ui --svg", "", "ui 100 --svg {P}/project.xml", "{P}/project.xml"},
        {"sample, no instance open", "close\n", "sample ctlVmScale --svg {P}/project.xml",
         "{P}/project.xml"},
        {"trend csv", "open-ui 40\n", "trend csv {P}/FT-101.bag.xml", "{P}/FT-101.bag.xml"},
        {"trend csv, a hard link", "open-ui 40\n", "trend csv {O}/hard.csv", "{O}/hard.csv"},
        {"trend svg, a symbolic link", "open-ui 40\n", "trend svg {O}/soft.svg", "{O}/soft.svg"},
        {"the monitor's Save", "open-ui 102\n", "click Save {P}/FT-101.bag.xml",
         "{P}/FT-101.bag.xml"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const fs::path base = folder_ / std::to_string(++n);
        const fs::path other = base / "O";
        const auto place = [&](std::string text) {
            text = platform::Replace(text, "{P}", (base / "P").string());
            return platform::Replace(text, "{O}", other.string());
        };
        session_.reset();
        options_.Project = (base / "P").string();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(Script(std::string("new\nset ") + kFullMassA + " 250\n")) << err_.str();
        fs::create_directories(other);
        fs::create_hard_link(base / "P" / "FT-101.bag.xml", other / "hard.csv");
        fs::create_symlink(base / "P" / "project.xml", other / "soft.svg");
        ASSERT_TRUE(Script(row.Before)) << err_.str();
        const auto before = Files(base / "P");

        EXPECT_FALSE(Script(place(row.Command) + "\n"));
        const std::string target = place(row.Target);
        EXPECT_NE(err_.str().find("error: " + target + " is "), std::string::npos) << err_.str();
        EXPECT_NE(err_.str().find("of the project"), std::string::npos) << err_.str();
        EXPECT_EQ(out_.str().find("message box"), std::string::npos) << out_.str();
        EXPECT_EQ(Files(base / "P"), before);

        // The project is whole: the run's end saves the value, and the next run opens it.
        session_.reset();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(Script(std::string("open\nshow ") + kFullMassA + "\n")) << err_.str();
        EXPECT_TRUE(std::regex_search(out_.str(), std::regex("value +250 kg/s"))) << out_.str();
    }
}

// A project's files are refused whichever project a run is given: a slip of the folder while
// moving settings between projects leaves the other project whole, and it opens again.
TEST_F(ProjectFileNameShellTest, AFileOfAnotherProjectIsRefusedBeforeAnythingIsWritten) {
    struct Row {
        const char* Name;
        const char* Command;  // {R}: the other project's folder, {O}: a folder of no project
        const char* Target;
    };
    const Row rows[] = {
        {"export onto its instance", "export {R}/FT-101.bag.xml", "{R}/FT-101.bag.xml"},
        {"export, another spelling", "export {R}/../R/./FT-101.bag.xml",
         "{R}/../R/./FT-101.bag.xml"},
        {"export, an instance still to come", "export {R}/FT-105.bag.xml", "{R}/FT-105.bag.xml"},
        {"export, a save's temporary file", "export {R}/.FT-101.bag.xml.tmp-Ab12Cd",
         "{R}/.FT-101.bag.xml.tmp-Ab12Cd"},
        {"svg onto its project file", "nav\nsvg {R}/project.xml", "{R}/project.xml"},
        {"a project file where none is yet", "export {O}/project.xml", "{O}/project.xml"},
        {"trend svg, a symbolic link", "open-ui 40\ntrend svg {O}/soft.svg", "{O}/soft.svg"},
        {"export, a linked folder", "export {O}/R-link/FT-101.bag.xml",
         "{O}/R-link/FT-101.bag.xml"},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const fs::path base = folder_ / std::to_string(++n);
        const fs::path other = base / "O";
        const auto place = [&](std::string text) {
            text = platform::Replace(text, "{R}", (base / "R").string());
            return platform::Replace(text, "{O}", other.string());
        };
        Start((base / "R").lexically_relative(folder_).string());
        ASSERT_TRUE(Script(std::string("new\nset ") + kFullMassA + " 250\nclose\n")) << err_.str();
        fs::create_directories(other);
        fs::create_symlink(base / "R" / "FT-101.bag.xml", other / "soft.svg");
        fs::create_directory_symlink(base / "R", other / "R-link");
        const auto before = Files(base / "R");

        Start((base / "P").lexically_relative(folder_).string());
        ASSERT_TRUE(Script("new\n")) << err_.str();
        EXPECT_FALSE(Script(place(row.Command) + "\n"));
        const std::string target = place(row.Target);
        EXPECT_NE(err_.str().find("error: " + target + " is "), std::string::npos) << err_.str();
        EXPECT_NE(err_.str().find("a project's files are written only by its saves; nothing was "
                                  "written"),
                  std::string::npos)
            << err_.str();
        EXPECT_EQ(Files(base / "R"), before);
        EXPECT_FALSE(fs::exists(other / "project.xml"));

        Start((base / "R").lexically_relative(folder_).string());
        ASSERT_TRUE(Script(std::string("open\nshow ") + kFullMassA + "\n")) << err_.str();
        EXPECT_TRUE(std::regex_search(out_.str(), std::regex("value +250 kg/s"))) << out_.str();
    }
}

}  // namespace
