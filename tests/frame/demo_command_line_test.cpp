// Runs of the program on a project folder as a user starts them from the command line: a
// document printed with --xml is all that standard output holds, and two runs on one project
// never overwrite what the other saved.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <fstream>
#include <functional>
#include <pugixml.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "demo_session_fixture.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRangePath =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
constexpr const char* kVolumeUnitPath =
    "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss";

using demo::testing::Edit;

class CommandLineTest : public demo::testing::DemoSessionTest {
  protected:
    // One run of the program with the command words as given after --project DIR; its exit
    // code, standard output and standard error.
    int RunCommandLine(const std::vector<std::string>& words) {
        CLI::App app;
        std::vector<demo::ChainedCommand> chain;
        demo::DeclareChain(app, chain);
        std::vector<std::string> reversed(words.rbegin(), words.rend());
        app.parse(reversed);
        out_.str("");
        err_.str("");
        return demo::RunChain(options_, chain, out_, err_, in_, false);
    }
    // A terminal session kept open as a second run works.
    std::unique_ptr<demo::Session> StartSession(const std::string& script, bool ok = true) {
        auto session = std::make_unique<demo::Session>(options_, heldOut_, heldErr_, in_);
        std::istringstream lines(script);
        EXPECT_EQ(demo::RunShell(*session, lines, false), ok) << heldErr_.str();
        return session;
    }

    std::ostringstream heldOut_;
    std::ostringstream heldErr_;
};

struct DocumentCase {
    const char* Name;
    std::string BagFrom;  // a stored value the run meets (regex on the instance file) ...
    std::string BagTo;    // ... and what it becomes
    std::vector<std::string> Words;
    std::vector<std::string> Err;  // patterns standard error holds
};

TEST_F(CommandLineTest, AnXmlDocumentIsAllThatStandardOutputHolds) {
    const std::string currentUnit = "\"Current_Unit\" type=\"17\">39<";
    const std::string deviceType = "DeviceTypeId\" type=\"3\">65<";
    const std::string notLoaded = "message box: kv83mt06_1_00\n +\\| Values of the project";
    const DocumentCase cases[] = {
        {"print all after the load report",
         currentUnit,
         "\"Current_Unit\" type=\"17\">252<",
         {"print", "all", "--xml"},
         {notLoaded}},
        {"functions after the load report",
         currentUnit,
         "\"Current_Unit\" type=\"17\">252<",
         {"functions", "--xml"},
         {notLoaded}},
        {"doc after the load report",
         currentUnit,
         "\"Current_Unit\" type=\"17\">252<",
         {"doc", "10", "--xml"},
         {notLoaded}},
        {"print current of a stored device type the DTM does not support",
         deviceType,
         "DeviceTypeId\" type=\"3\">99<",
         {"print", "current", "--xml"},
         {"This DTM does not support the device type"}},
        {"print current after the page of a node",
         "",
         "",
         {"node", "Device information", "print", "current", "--xml"},
         {"node Device information \\(", "page "}},
    };
    int n = 0;
    for (const DocumentCase& c : cases) {
        SCOPED_TRACE(c.Name);
        options_.Project = (folder_ / ("case" + std::to_string(++n))).string();
        ASSERT_EQ(RunCommandLine({"new"}), 0) << err_.str();
        if (!c.BagFrom.empty())
            Edit(fs::path(options_.Project) / "FT-101.bag.xml", c.BagFrom, c.BagTo);
        EXPECT_EQ(RunCommandLine(c.Words), 0);
        const std::string out = out_.str();
        const std::string err = err_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err);
        demo::testing::ExpectStreams(out, err, {}, {"message box"}, c.Err);
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_string(out.c_str());
        EXPECT_TRUE(parsed) << parsed.description() << " at " << parsed.offset;
        // Nothing before the document and nothing after it.
        EXPECT_EQ(out.find_first_not_of(" \n"), out.find('<'));
        EXPECT_EQ(out.find_last_not_of(" \n"), out.rfind('>'));
    }
}

// Run A holds the instance open with a change while run B sets and saves another value: A's
// save at its end is refused with the file named, and B's change is kept. Runs that only read
// work meanwhile.
TEST_F(CommandLineTest, TwoRunsOnOneProjectNeverOverwriteEachOther) {
    ASSERT_EQ(RunCommandLine({"new"}), 0) << err_.str();
    const std::string file = (fs::path(options_.Project) / "FT-101.bag.xml").string();
    {
        auto a = StartSession(std::string("open\nset ") + kRangePath + " 70\n");
        EXPECT_EQ(RunCommandLine({"list", "show", kVolumeUnitPath, "tree"}), 0) << err_.str();
        EXPECT_EQ(RunCommandLine({"set", kVolumeUnitPath, "L/s"}), 0) << err_.str();

        std::istringstream save("save\n");
        EXPECT_FALSE(demo::RunShell(*a, save, false));
        EXPECT_NE(heldErr_.str().find("error: " + file + " was changed on disk by another run"),
                  std::string::npos)
            << heldErr_.str();
        // The end of A's run: still refused, said with the file, and a failed exit code.
        EXPECT_EQ(demo::EndRun(*a, true), 1);
        const std::string err = heldErr_.str();
        EXPECT_TRUE(std::regex_search(
            err, std::regex("error: the program ends with FT-101 open \\(.*" + file +
                            " was changed on disk.*\\); what it holds beyond its last save "
                            "is lost")))
            << err;
    }
    EXPECT_EQ(RunCommandLine({"show", kVolumeUnitPath, "show", kRangePath}), 0) << err_.str();
    EXPECT_TRUE(std::regex_search(out_.str(), std::regex("value +L/s\n"))) << out_.str();
    EXPECT_FALSE(std::regex_search(out_.str(), std::regex("value +70 kg/s\n"))) << out_.str();

    // A run that saved last is the one whose values the file holds; the next run saves again.
    {
        auto a = StartSession(std::string("open\nset ") + kRangePath + " 70\nsave\n");
        EXPECT_EQ(demo::EndRun(*a, true), 0) << heldErr_.str();
    }
    EXPECT_EQ(RunCommandLine({"show", kRangePath}), 0) << err_.str();
    EXPECT_TRUE(std::regex_search(out_.str(), std::regex("value +70 kg/s\n"))) << out_.str();
}

// A file that still holds what the run read or last saved is the run's own, whatever became of
// its metadata meanwhile: the run saves over it at its close, and its end reports no loss.
TEST_F(CommandLineTest, AFileHoldingWhatTheRunKnowsIsItsOwnWhateverItsMetadata) {
    using Meddle = std::function<void(const fs::path&, demo::Session&)>;
    const auto moveBack = [](const fs::path& file) { fs::rename(file.string() + ".away", file); };
    const struct {
        const char* name;
        const char* before;  // typed before the file is meddled with
        Meddle meddle;
    } cases[] = {
        {"access rights changed", "",
         [](const fs::path& file, demo::Session&) {
             fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
         }},
        {"access rights changed after a save of its own", "save\n",
         [](const fs::path& file, demo::Session&) {
             fs::permissions(
                 file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
         }},
        {"moved away and back", "",
         [&](const fs::path& file, demo::Session&) {
             fs::rename(file, file.string() + ".away");
             moveBack(file);
         }},
        {"a hard link made and removed", "",
         [](const fs::path& file, demo::Session&) {
             const fs::path link = file.parent_path() / "link.xml";
             fs::create_hard_link(file, link);
             fs::remove(link);
         }},
        {"a backup's copy put in its place", "",
         [](const fs::path& file, demo::Session&) {
             const fs::path backup = file.parent_path() / "backup.xml";
             fs::copy_file(file, backup);
             fs::remove(file);
             fs::copy_file(backup, file);
         }},
        {"a failed save repaired", "",
         [&](const fs::path& file, demo::Session& run) {
             fs::rename(file, file.string() + ".away");
             fs::create_directory(file);
             std::istringstream save("save\n");
             EXPECT_FALSE(demo::RunShell(run, save, false));
             fs::remove(file);
             moveBack(file);
         }},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options_.Project = (folder_ / ("case" + std::to_string(++n))).string();
        ASSERT_EQ(RunCommandLine({"new"}), 0) << err_.str();
        const fs::path file = fs::path(options_.Project) / "FT-101.bag.xml";
        heldErr_.str("");
        {
            auto a = StartSession(std::string("open\nset ") + kRangePath + " 250\n" + c.before);
            c.meddle(file, *a);
            std::istringstream close("close\n");
            EXPECT_TRUE(demo::RunShell(*a, close, false)) << heldErr_.str();
            EXPECT_EQ(demo::EndRun(*a, true), 0) << heldErr_.str();
        }
        EXPECT_EQ(heldErr_.str().find("changed on disk"), std::string::npos) << heldErr_.str();
        EXPECT_EQ(RunCommandLine({"show", kRangePath}), 0) << err_.str();
        EXPECT_TRUE(std::regex_search(out_.str(), std::regex("value +250 kg/s\n"))) << out_.str();
    }
}

}  // namespace
