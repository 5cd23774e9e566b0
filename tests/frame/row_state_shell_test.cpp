// The state a row shows for values no transfer sends: a DTM setting waits for no download, the
// service password is never changed, and an IO-HART view row, which mirrors a terminal's
// measured-value selector, shows the selector's state. A row waits for a download after a
// change of the user or the identification until a transfer sends it; reads that are only shown
// leave that as it was, and the device value names what the converter holds; after a reopen it
// is not known whether the converter holds a value a download sends.
#include <gtest/gtest.h>

#include <regex>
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

// One session per case, on a converter of the case's own.
class RowChangeShellTest : public demo::testing::DemoSessionTest {
  protected:
    bool RunOn(const std::string& project, const std::string& orderCode, bool concentration,
               const std::string& script) {
        session_.reset();
        options_.Project = (folder_ / project).string();
        options_.OrderCode = orderCode;
        options_.Concentration = concentration;
        out_.str("");
        err_.str("");
        return Run(script);
    }
    // The detail line of the last `show` that starts with name ("" when none).
    std::string Shown(const std::string& name) const {
        const std::string out = out_.str();
        const size_t show = out.rfind("  path ");
        if (show == std::string::npos) return {};
        std::istringstream lines(out.substr(show));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.starts_with("  " + name + " ")) return line;
        }
        return {};
    }
};

constexpr const char* kHardwareA = "p42096_32_hardware_a/p42096_32_hardware_a";
constexpr const char* kHardwareB = "p42097_32_hardware_b/p42097_32_hardware_b";
constexpr const char* kHardwareC = "p42098_32_hardware_c/p42098_32_hardware_c";
constexpr const char* kRange =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";

// Reads that are only shown (the live list, the identification's read the user cancelled)
// leave the rows unchanged; "differs from device" tells that
// the converter holds another value, which the device value names, also a code the element's
// list in use lacks. A value no download sends never waits for one.
TEST_F(RowChangeShellTest, ReadsOnlyShownLeaveTheRowsAsTheyWere) {
    struct Case {
        const char* Name;
        const char* OrderCode;
        bool Concentration;
        std::string Script;
        const char* Path;
    };
    const Case cases[] = {
        {"live list", "QH520114AA", false, "new\nconnect\nopen-ui 41\nwait 30s\n", kHardwareB},
        {"identification read cancelled", "QH520114AA", false,
         "new\nconnect\nidentify open\npress next\nidentify option 1\npress next\npress cancel\n",
         kHardwareC},
        {"read-only value the live list read", "", true, "new\nconnect\nopen-ui 41\nwait 30s\n",
         "p4354_32_concentration_enable/p4354_32_concentration_enable"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(RunOn("p" + std::to_string(index++), c.OrderCode, c.Concentration,
                          c.Script + "show " + c.Path + "\n"))
            << err_.str();
        SCOPED_TRACE(out_.str());
        EXPECT_TRUE(std::regex_match(Shown("state"), std::regex(" +state +ok(, read-only)?")));
        EXPECT_TRUE(std::regex_match(Shown("device value"), std::regex(" +device value +\\S.*")));
        EXPECT_TRUE(Shown("differs from device").ends_with(" yes"));
        EXPECT_TRUE(Shown("not yet downloaded").ends_with(" no"));
    }
}

// A Finish of the identification with a typed order code changes the hardware the code names:
// those rows wait for a download as a `set` does, until a download sends them; a row the
// mapping left alone keeps its state; the read of option 1 brings the converter's values,
// which wait for nothing. One session, step by step.
TEST_F(RowChangeShellTest, TheIdentificationsChangesWaitForADownload) {
    struct Step {
        const char* Name;
        std::string Script;
        const char* HardwareA;  // the end of its "not yet downloaded" line
        const char* Range;      // the same for the range the user set
    };
    const std::string finish = "press next\npress next\nclose-ui\n";
    const Step steps[] = {
        {"option 2",
         "identify open\npress next\nidentify option 2\nidentify code QH520114CC\n"
         "press next\n" +
             finish,
         " yes, changed", " yes, changed"},
        {"download", "download\n", " no", " no"},
        {"option 1", "identify open\npress next\nidentify option 1\npress next\n" + finish, " no",
         " no"},
    };
    ASSERT_TRUE(
        RunOn("finish", "QH520114CC", false, std::string("new\nset ") + kRange + " 250\nsave\n"))
        << err_.str();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        ASSERT_TRUE(Script(step.Script + "show " + kRange + "\n")) << err_.str();
        EXPECT_TRUE(Shown("not yet downloaded").ends_with(step.Range)) << out_.str();
        ASSERT_TRUE(Script(std::string("show ") + kHardwareA + "\n")) << err_.str();
        SCOPED_TRACE(out_.str());
        EXPECT_TRUE(Shown("value").ends_with(" Pulse output"));
        EXPECT_TRUE(
            Shown("state").ends_with(std::string(step.HardwareA) == " no" ? " ok" : " changed"));
        EXPECT_TRUE(Shown("not yet downloaded").ends_with(step.HardwareA));
    }
    ASSERT_TRUE(Script("close\n")) << err_.str();
}

// A reopened project knows none of the converter's values: whether the converter holds a value
// a download sends is not known, whether the user set it before the save (the changed mark
// does not outlast the file) or not; a download tells. One project, a session per step.
TEST_F(RowChangeShellTest, AfterAReopenItIsNotKnownWhetherTheConverterHoldsAValue) {
    constexpr const char* kTimeConstant =
        "p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante";
    constexpr const char* kUnknown = " unknown: not known whether the converter holds it";
    struct Step {
        const char* Name;
        std::string Script;
        const char* Path;
        const char* Waits;  // the end of its "not yet downloaded" line
    };
    const Step steps[] = {
        {"set", std::string("open\nset ") + kTimeConstant + " 6\nsave\n", kTimeConstant,
         " yes, changed"},
        {"set and reopened", "open\n", kTimeConstant, kUnknown},
        {"left as uploaded and reopened", "open\n", kRange, kUnknown},
        {"downloaded", "open\ndownload\n", kTimeConstant, " no"},
        {"read-only, reopened", "open\n", "TC_C_Number_Detected/C_NUMBER_DETECTED", " no"},
        {"a DTM setting, reopened", "open\n", "Time_Unit", " no: a DTM setting, never sent"},
    };
    ASSERT_TRUE(RunOn("reopen", "", false, "new\nupload\nsave\n")) << err_.str();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        ASSERT_TRUE(RunOn("reopen", "", false, step.Script + "show " + step.Path + "\n"))
            << err_.str();
        EXPECT_TRUE(Shown("not yet downloaded").ends_with(step.Waits)) << out_.str();
    }
}

}  // namespace
