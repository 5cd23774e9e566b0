// Values a read brings from the converter outside an upload, in the terminal session: a page's
// read, the identification's read and a method's read that change what the project holds mark
// the data set as not saved, and the release saves them; values that are only shown mark
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "demo_session_fixture.h"

namespace {

constexpr const char* kNotSaved = "The data set has changes that are not saved";
constexpr const char* kLanguage = "p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache";

class ReadValuesKeptShellTest : public demo::testing::DemoSessionTest {
  protected:
    void SetUp() override {
        DemoSessionTest::SetUp();
        // The converter's order code and I/O hardware differ from a new data set's.
        options_.OrderCode = "QH520114CC";
    }
    // A session of its own in a project folder of its own below the test's folder.
    bool RunIn(const std::string& project, const std::string& script) {
        session_.reset();  // the earlier session ends before the next begins
        options_.Project = (folder_ / project).string();
        out_.str("");
        err_.str("");
        return Run(script);
    }
};

// Each read stores a value the new data set does not hold: the status bar says so, and after
// close and open the project holds the value.
TEST_F(ReadValuesKeptShellTest, AReadThatChangesTheDataSetMarksItAndTheReleaseSavesIt) {
    struct Member {
        const char* Name;
        std::string Script;  // after "new"
        const char* Path;
        const char* Kept;  // the value `show` gives after close and open
    };
    const Member members[] = {
        {"identification option 1",
         "nav\nnode \"Device identification\"\npress next\nidentify option 1\n"
         "press next\npress next\npress next\n",
         "TC_C_Number_Detected/C_NUMBER_DETECTED", "QH520114CC"},
        {"hardware page read", "nav\nnode Hardware\nread\n",
         "p42096_32_hardware_a/p42096_32_hardware_a", "Pulse output"},
        {"device information page read", "nav\nnode \"Device information\"\nread\n",
         "p14004_32_hart_tag/p14004_32_hart_tag", "FT-410"},
        {"HART page read", "nav\nnode HART\nread\n", "UC000/DevTypeId", "65"},
        // The project is saved with language 1; the method's read brings the converter's 0.
        {"display language read",
         std::string("set ") + kLanguage + " 1\nsave\nnav\nnode \"Display language\"\n" +
             "press next\npress cancel\n",
         kLanguage, "Display language 0"},
    };
    int index = 0;
    for (const Member& member : members) {
        SCOPED_TRACE(member.Name);
        ASSERT_TRUE(RunIn("p" + std::to_string(index++),
                          "new\n" + member.Script + "nav\nclose\nopen\nshow " + member.Path + "\n"))
            << err_.str();
        const std::string out = out_.str();
        const size_t close = out.find("\n> close");
        ASSERT_NE(close, std::string::npos) << out;
        const size_t statusBar = out.rfind("status bar:", close);
        ASSERT_NE(statusBar, std::string::npos) << out;
        EXPECT_EQ(out.substr(statusBar, out.find('\n', statusBar) - statusBar),
                  std::string("status bar: Connected to the device | ") + kNotSaved);
        const std::regex kept(std::string(R"(\n  value +)") + member.Kept + "\n");
        EXPECT_TRUE(std::regex_search(out.substr(close), kept)) << out.substr(close);
    }
}

// The live list, the trend and the diagnosis read what the converter measures and its status:
// shown, never kept, so a data set saved after an upload stays saved.
TEST_F(ReadValuesKeptShellTest, ValuesOnlyShownLeaveTheDataSetSaved) {
    ASSERT_TRUE(RunIn("shown",
                      "new\nupload\nsave\n"
                      "open-ui 41\nlive\nwait 5\nlive\nclose-ui\n"
                      "open-ui 40\ntrend start\nwait 10\ntrend stop\nclose-ui\n"
                      "method diagnosis\npress next\npress cancel\nclose-method\nnav\n"))
        << err_.str();
    EXPECT_NE(out_.str().find("diagnosis  step 1 of 8"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("status bar: Connected to the device | The data set is saved"),
              std::string::npos)
        << out_.str();
}

}  // namespace
