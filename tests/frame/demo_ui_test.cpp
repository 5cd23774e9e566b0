// The current user interface in the terminal session: a parameter page of the navigation shown
// as a form, typed into by label and tag, written and read; buttons clicked; user interfaces
// opened and closed by function id; the zero-point calibration run from the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>

#include "commands.h"
#include "demo_session_fixture.h"
#include "platform/guid.h"
#include "platform/variant.h"
#include "session.h"
#include "ui/observe/page_measured_values.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTimeConstant =
    "p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante";

class DemoUiTest : public demo::testing::DemoKeptSessionTest {
  protected:
    // Each script's output on its own.
    bool Run(const std::string& script) {
        out_.str("");
        err_.str("");
        return DemoKeptSessionTest::Run(script);
    }
    device::SimulatedDevice& Device() { return session_->Converter()->Device; }
};

// The page of current output A: typed into by label and by tag (a refused value names the
// reason), written to the converter, read back after the converter changed, and drawn.
TEST_F(DemoUiTest, OutputPageIsTypedIntoWrittenReadAndDrawn) {
    ASSERT_TRUE(Run("new\nconnect\nnav\nnode \"Current output A\"\n")) << err_.str();
    const fs::path svg = folder_ / "page.svg";
    EXPECT_FALSE(
        Run("form\n"
            "enter \"Current output A time constant\" 2.5\n"
            "enter \"Current output A time constant\" 5000\n"
            "enter \"no such row\" 1\n"
            "write\n"
            "svg " +
            svg.string() + "\n"));
    std::string out = out_.str();
    std::string err = err_.str();
    SCOPED_TRACE(out + "\n--- errors:\n" + err);
    EXPECT_NE(out.find("  page current_out_a: "), std::string::npos);
    EXPECT_TRUE(
        std::regex_search(out, std::regex("\n  Current output A time constant +[0-9.]+ +s")));
    EXPECT_NE(out.find("  Current output A time constant = 2.5 s\n"), std::string::npos);
    EXPECT_NE(err.find("error: Current output A time constant: out of range: allowed"),
              std::string::npos);
    EXPECT_NE(err.find("error: current_out_a shows no row no such row"), std::string::npos);
    EXPECT_NE(out.find("  page written to the converter\n"), std::string::npos);
    EXPECT_NEAR(Device().Value(38004, 33).NumericValue(), 2.5, 1e-6);
    std::ifstream picture(svg);
    const std::string text((std::istreambuf_iterator<char>(picture)), {});
    EXPECT_NE(text.find("<title>current_out_a</title>"), std::string::npos);

    // The converter's value changes behind the page's back; read shows it.
    Device().SetValue(device::ObjectKey{38004, 33}, 5, platform::Variant(4.0f));
    ASSERT_TRUE(Run("read\nenter " + std::string(kTimeConstant) + " 3\n")) << err_.str();
    out = out_.str();
    EXPECT_NE(out.find("  page read from the converter\n"), std::string::npos) << out;
    EXPECT_TRUE(std::regex_search(out, std::regex("\n  Current output A time constant +4 +s")))
        << out;
    EXPECT_NE(out.find("  Current output A time constant = 3 s\n"), std::string::npos) << out;
}

// User interfaces by function id: each opened one becomes current; buttons are shown and
// clicked by caption or NAME(INDEX); close-ui without a function closes the current one.
TEST_F(DemoUiTest, UserInterfacesOpenedByFunctionAreWorkedAsForms) {
    ASSERT_TRUE(Run("new\n"));
    EXPECT_FALSE(Run("form\n"));
    EXPECT_NE(err_.str().find("no user interface is open"), std::string::npos) << err_.str();

    ASSERT_TRUE(Run("open-ui 40\nform\nclick cmdStartStop\nwait 5s\n")) << err_.str();
    std::string out = out_.str();
    EXPECT_NE(out.find("user interface of function 40 open"), std::string::npos) << out;
    EXPECT_NE(out.find("  page measured_values: "), std::string::npos) << out;
    EXPECT_NE(out.find("  buttons: ["), std::string::npos) << out;
    EXPECT_NE(out.find("  clicked cmdStartStop\n"), std::string::npos) << out;
    const auto trend = std::dynamic_pointer_cast<ui::observe::measured_values>(
        session_->Interfaces().Control(session_->Interfaces().OpenIds().back()));
    ASSERT_NE(trend, nullptr);
    EXPECT_TRUE(trend->Running());

    // Refusals: read on a page without read and write, a click on nothing, a name several
    // controls share.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"read", "measured_values has no read and write"},
        {"click \"no such button\"", "shows nothing to click named no such button"},
        {"close-ui 41", "function 41 is not open"},
        {"open-ui 4711", "error:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(Run(std::string(c.line) + "\n"));
        EXPECT_NE(err_.str().find(c.error), std::string::npos) << err_.str();
    }

    ASSERT_TRUE(Run("open-ui 60\nform\nclose-ui\nform\nclose-ui\n")) << err_.str();
    out = out_.str();
    EXPECT_NE(out.find("  page simulation: "), std::string::npos) << out;
    EXPECT_NE(out.find("user interface of function 60 closed"), std::string::npos) << out;
    EXPECT_NE(out.rfind("  page measured_values: "), std::string::npos) << "40 is current again";
    EXPECT_NE(out.find("user interface of function 40 closed"), std::string::npos) << out;
    EXPECT_TRUE(session_->Interfaces().OpenIds().empty());
}

// The communication monitor after an upload: its log in the form and the picture, saved only
// when the click names the file that answers the save dialog.
TEST_F(DemoUiTest, MonitorShowsItsLogAndSavesItToTheFileTheClickNames) {
    const fs::path file = folder_ / "monitor.log";
    const fs::path picture = folder_ / "monitor.svg";
    ASSERT_TRUE(Run("new\nconnect\nopen-ui 102\nupload\nform\nclick Save\n")) << err_.str();
    std::string out = out_.str();
    EXPECT_TRUE(std::regex_search(out, std::regex("\n  log: [0-9]+ lines\n"))) << out;
    EXPECT_NE(out.find("\n    |  CmdNr = 128\n"), std::string::npos) << out;
    EXPECT_NE(out.find("(save dialog: no file name given"), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(file));

    ASSERT_TRUE(Run("click Save " + file.string() + "\nsvg " + picture.string() + "\n"))
        << err_.str();
    std::ifstream saved(file, std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(saved)), {});
    EXPECT_NE(log.find("IFdtCommunication_OnTransactionResponse()\r\n CmdNr = 128\r\n"),
              std::string::npos);
    std::ifstream svg(picture);
    const std::string drawn((std::istreambuf_iterator<char>(svg)), {});
    EXPECT_NE(drawn.find("> CmdNr = 128</text>"), std::string::npos);

    // A file for a click that opens no save dialog is refused, not kept for a later one.
    EXPECT_FALSE(Run("click Clear " + (folder_ / "other.log").string() + "\nclick Save\n"));
    EXPECT_NE(err_.str().find("the click asked for no file name"), std::string::npos);
    EXPECT_NE(out_.str().find("(save dialog: no file name given"), std::string::npos);
}

// The zero-point calibration from its node in the tree, on the manual clock: mode 0, the
// converter measures, the polls run to the end, the result is shown and written.
TEST_F(DemoUiTest, ZeroPointCalibrationRunsFromTheTreeToItsEnd) {
    ASSERT_TRUE(Run("new\nconnect\n"));
    Device().SetZeroCalibrationResult(0.125f, 297.15f);
    const bool ok =
        Run("nav\n"
            "node \"Zero-point calibration\"\n"
            "press next   # mode 0: the converter measures\n"
            "press next   # the measured offset is written\n"
            "step\n"
            "press next   # back to the first step\n"
            "nav close\n");
    const std::string out = out_.str();
    SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
    EXPECT_TRUE(ok);
    EXPECT_NE(out.find("Calib_Zero  step 0 of 3  (state 0)"), std::string::npos);
    EXPECT_NE(out.find("Calib_Zero  step 2 of 3"), std::string::npos);
    EXPECT_TRUE(std::regex_search(out, std::regex("0\\.125 +%")));
    EXPECT_NE(out.find("Calib_Zero  step 3 of 3"), std::string::npos);
    EXPECT_NE(out.find("navigation closed"), std::string::npos);
    EXPECT_NEAR(Device().Value(53200, 33).NumericValue(), 0.125, 1e-6);
    EXPECT_EQ(err_.str().find("error:"), std::string::npos);
}

// One help text: every command of the table under a group heading, in the table's order.
TEST_F(DemoUiTest, HelpListsEveryCommandOnce) {
    ASSERT_TRUE(Run("help\n"));
    const std::string out = out_.str();
    EXPECT_TRUE(out.starts_with("commands (")) << out;
    EXPECT_NE(out.find("\n project and instance\n  new "), std::string::npos) << out;
    // The heading says what makes a user interface current, as the README does.
    EXPECT_NE(out.find("\n the current user interface: the one opened or selected last that is "
                       "still open"),
              std::string::npos)
        << out;
    size_t last = 0;
    for (const demo::Command& c : demo::Commands()) {
        SCOPED_TRACE(c.Name);
        const std::string line = std::string("\n  ") + c.Name + " ";
        const size_t at = out.find(line);
        ASSERT_NE(at, std::string::npos);
        EXPECT_GT(at, last);
        EXPECT_EQ(out.find(line, at + 1), std::string::npos);
        last = at;
    }
}

}  // namespace
