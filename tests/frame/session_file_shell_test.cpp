// What the project file holds after a session, in the terminal session: a reopened project
// saves the bytes it was opened from, but for the DTM's state; a validity a page clears marks
// the set as a changed value does, and the release saves it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "datamodel/dtm_state_elements.h"
#include "demo_session_fixture.h"
#include "project_file_entries.h"
#include "session.h"

namespace session_file_shell_test {
namespace {

constexpr const char* kSaved = "The data set is saved";
constexpr const char* kNotSaved = "The data set has changes that are not saved";

using demo::testing::Differences;
using demo::testing::KeptEntries;

std::string ReadFile(const std::filesystem::path& path) {
    return demo::testing::ReadProjectFile(path);
}

class SessionFileShellTest : public demo::testing::DemoSessionTest {};

// A load takes neither the records' headers (a write leaves its access byte there) nor the
// access level (the service password raises it): a save writes what a load leaves, so a project
// opened and saved again keeps its bytes, but for the DTM's state ("DataStatus", "CommStatus").
TEST_F(SessionFileShellTest, AReopenedProjectSavesTheBytesItWasOpenedFrom) {
    struct Row {
        const char* Name;
        std::vector<std::string> Sessions;  // each a program of its own
    };
    const Row rows[] = {
        {"transfers", {"new\nupload\ndownload\nsave\nclose\n"}},
        {"a page's write",
         {"new\nupload\nsave\nclose\n",
          "open\nnav\nnode \"Current output A\"\nwrite\nsave\nclose\n"}},
        {"the service password set", {"new\nupload\nset ServicePassword 5190\nsave\nclose\n"}},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string project = "p" + std::to_string(index++);
        for (const std::string& script : row.Sessions) {
            ASSERT_TRUE(RunIn(project, script)) << err_.str();
        }
        const std::filesystem::path file = session_->Frame().InstanceFile(session_->Tag());
        const std::string before = ReadFile(file);
        ASSERT_FALSE(before.empty()) << file;
        ASSERT_TRUE(RunIn(project, "open\nnav\n")) << err_.str();
        EXPECT_EQ(LastDataSetStatus(out_.str()), kSaved) << out_.str();
        ASSERT_TRUE(RunIn(project, "open\nsave\nclose\n")) << err_.str();
        EXPECT_EQ(Differences(KeptEntries(before), KeptEntries(ReadFile(file))), "");
    }
}

// A page that clears a validity the project keeps (the service parameters clear the use of
// their rows, the trend page its CSV box and with it the use of the log's path) marks the set
// "not saved", and the release saves the cleared validity.
TEST_F(SessionFileShellTest, AValidityAPageClearsMarksTheSetAndTheReleaseSavesIt) {
    struct Row {
        const char* Name;
        std::string Script;  // after a new project's upload and save
        const char* Path;
    };
    const Row rows[] = {
        {"service parameters", "set ServicePassword 5190\nnav\nnode \"Service parameters\"\nnav\n",
         "p4354_32_concentration_enable/p4354_32_concentration_enable"},
        {"trend page", "open-ui 40\nclose-ui\nnav\n", "PathToMeasuredValueFile"},
    };
    // Whether the last `show` gives the row as not used.
    const auto shownUnused = [this] {
        const std::string out = out_.str();
        const size_t show = out.rfind("> show");
        return show != std::string::npos && out.find("not used", show) != std::string::npos;
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string project = "p" + std::to_string(index++);
        const std::string show = std::string("show ") + row.Path + "\n";
        ASSERT_TRUE(RunIn(project, "new\nupload\nsave\n" + show)) << err_.str();
        EXPECT_FALSE(shownUnused()) << out_.str();
        ASSERT_TRUE(Script(row.Script + show)) << err_.str();
        EXPECT_TRUE(shownUnused()) << out_.str();
        EXPECT_EQ(LastDataSetStatus(out_.str()), kNotSaved) << out_.str();
        ASSERT_TRUE(Script("close\nopen\n" + show)) << err_.str();
        EXPECT_TRUE(shownUnused()) << out_.str();
    }
}

}  // namespace
}  // namespace session_file_shell_test
