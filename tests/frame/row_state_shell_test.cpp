// The state a row shows for values no transfer sends: a DTM setting waits for no download, the
// service password is never changed, and an IO-HART view row, which mirrors a terminal's
// measured-value selector, shows the selector's state.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "demo_session_fixture.h"
#include "session.h"

namespace {

class RowStateShellTest : public demo::testing::DemoKeptSessionTest {
  protected:
    // The line of the last output that holds text ("" when none).
    std::string LineWith(const std::string& text) const {
        std::istringstream lines(out_.str());
        std::string line;
        std::string found;
        while (std::getline(lines, line)) {
            if (line.find(text) != std::string::npos) found = line;
        }
        return found;
    }
};

// Typed, written, uploaded and downloaded, a DTM setting stays changed until the data set is
// saved, and never waits for a download.
TEST_F(RowStateShellTest, ADtmSettingIsNeverSent) {
    ASSERT_TRUE(
        Run("new\nupload\nnode Units\nenter \"Time unit\" min\nwrite\nupload\ndownload\n"
            "show Time_Unit\n"))
        << err_.str();
    EXPECT_NE(LineWith("  state ").find("changed"), std::string::npos) << out_.str();
    EXPECT_NE(LineWith("not yet downloaded").find("no: a DTM setting, never sent"),
              std::string::npos)
        << out_.str();
    out_.str("");
    // The page computes the row's flags again when it shows it next.
    ASSERT_TRUE(Run("save\nnode Counters\nnode Units\nshow Time_Unit\n")) << err_.str();
    EXPECT_NE(LineWith("  state ").find("ok"), std::string::npos) << out_.str();
}

// The service password, which no project holds and no transfer sends, is never changed: typed
// and saved, its row and show say ok. Empty, it shows empty.
TEST_F(RowStateShellTest, TheServicePasswordIsNeverChangedAndShowsEmptyWhenEmpty) {
    ASSERT_TRUE(Run("new\nupload\nshow ServicePassword\n")) << err_.str();
    EXPECT_EQ(LineWith("  value "), "  value                  ") << out_.str();
    EXPECT_EQ(LineWith("  default "), "  default                (none)") << out_.str();
    out_.str("");
    ASSERT_TRUE(
        Run("set ServicePassword 5190\nnode Password\nsave\nshow ServicePassword\n"
            "node Password\nform\n"))
        << err_.str();
    EXPECT_NE(LineWith("  value ").find("********"), std::string::npos) << out_.str();
    EXPECT_NE(LineWith("  state ").find("ok"), std::string::npos) << out_.str();
    const std::string row = LineWith("Service password ");
    EXPECT_NE(row.find("********"), std::string::npos) << out_.str();
    EXPECT_TRUE(row.ends_with(" ok")) << out_.str();
}

// The selector of terminal A changes on its page: the view row on the HART variables page shows
// it changed until the page writes it, and then as written, as the selector's row.
TEST_F(RowStateShellTest, AMirrorRowShowsItsSelectorsState) {
    constexpr const char* kMirror = "Measured value terminal A (PV)";
    ASSERT_TRUE(
        Run("new\nupload\nnode \"Current output A\"\n"
            "enter \"Measured value of terminal A\" 21\nnode \"HART variables\"\n"))
        << err_.str();
    EXPECT_NE(LineWith(kMirror).find("changed"), std::string::npos) << out_.str();
    ASSERT_TRUE(Run("node \"Current output A\"\nwrite\n")) << err_.str();
    out_.str("");
    ASSERT_TRUE(Run("node \"HART variables\"\n")) << err_.str();
    const std::string row = LineWith(kMirror);
    EXPECT_NE(row.find("Volume flow"), std::string::npos) << out_.str();
    EXPECT_NE(row.find(" ok"), std::string::npos) << out_.str();
    EXPECT_EQ(row.find("changed"), std::string::npos) << out_.str();
}

}  // namespace
