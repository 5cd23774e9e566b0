// The terminal session of the command-line program, run from a script as a person would type
// it: results on the output stream, errors on the error stream, a refused command reported and
// the session going on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "demo_session_fixture.h"
#include "platform/guid.h"
#include "platform/property_bag.h"
#include "platform/variant.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kRangePath =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
constexpr const char* kZeroPath =
    "s42410_32_messbereich_a_massedurchfluss/p42209_32_0xxwert_massendurchfluss_a";

class DemoShellTest : public demo::testing::DemoSessionTest {};
class DemoKeptShellTest : public demo::testing::DemoKeptSessionTest {};

// Two values set, shown before and after, downloaded and saved; a refused set in between is
// reported on the error stream and the session goes on.
TEST_F(DemoShellTest, ScriptSetsShowsDownloadsAndSaves) {
    const std::string script = std::string() +
                               "new\n"
                               "upload\n"
                               "show " +
                               kRangePath + "\n" + "set " + kRangePath + " 250\n" + "set " +
                               kRangePath + " abc   # refused, the session goes on\n" + "set " +
                               kZeroPath + " 12.5\n" +
                               "show --filter \"of terminal A (mass flow)\"\n"
                               "download\n"
                               "show " +
                               kRangePath + "\n" + "save\n";
    EXPECT_FALSE(Run(script)) << "one command was refused";
    const std::string out = out_.str();
    const std::string err = err_.str();
    SCOPED_TRACE(out + "\n--- errors:\n" + err);

    EXPECT_NE(out.find("  value                  200 kg/s"), std::string::npos);
    EXPECT_NE(out.find("set Value at 100 % of terminal A (mass flow) = 250 kg/s"),
              std::string::npos);
    EXPECT_NE(out.find("set Value at 0 % of terminal A (mass flow) = 12.5 kg/s"),
              std::string::npos);
    EXPECT_TRUE(
        std::regex_search(out, std::regex("terminal A \\(mass flow\\) +250 kg/s +changed")));
    EXPECT_NE(out.find("download finished"), std::string::npos);
    EXPECT_NE(out.find("  value                  250 kg/s\n"), std::string::npos);
    EXPECT_NE(out.find("  differs from device    no"), std::string::npos);
    EXPECT_NE(out.find("saved to"), std::string::npos);
    EXPECT_EQ(err.find("error:"), err.rfind("error:")) << "exactly one error";
    EXPECT_NE(err.find("error: " + std::string(kRangePath) + ": not a number"), std::string::npos);
    EXPECT_EQ(out.find("error"), std::string::npos) << "no error on the result stream";

    auto& device = session_->Converter()->Device;
    EXPECT_DOUBLE_EQ(platform::CDbl(device.Value(42410, 33, 9)), 250.0);
    EXPECT_DOUBLE_EQ(platform::CDbl(device.Value(42410, 33, 5)), 12.5);
    const auto bag = platform::PropertyBag::LoadFromFile(folder_ / "FT-101.bag.xml");
    ASSERT_TRUE(bag.has_value());
    EXPECT_DOUBLE_EQ(platform::CDbl(bag->ReadProperty(kRangePath)), 250.0);
    EXPECT_DOUBLE_EQ(platform::CDbl(bag->ReadProperty(kZeroPath)), 12.5);
}

// Options and arguments are checked; each refusal is one error line and the next command runs.
TEST_F(DemoShellTest, RefusedCommandsReportAndTheSessionGoesOn) {
    const struct {
        std::string line;
        const char* error;
    } cases[] = {
        {"show --limit -1", "--limit takes a number >= 0"},
        {"show --limit many", "--limit takes a number >= 0"},
        {"doc 999", "the DTM offers no function 999"},
        {"wait soon", "'soon' is no duration"},
        {"set " + std::string(kRangePath), "value is required"},
        {"frobnicate", "unknown command 'frobnicate'"},
        {"show \"unclosed", "unclosed quote"},
        {"new", "the project has an instance FT-101"},
    };
    ASSERT_TRUE(Run("new\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        err_.str("");
        std::istringstream lines(c.line + "\nlist\n");
        EXPECT_FALSE(demo::RunShell(*session_, lines, false));
        const std::string err = err_.str();
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        EXPECT_EQ(err.find("error:"), err.rfind("error:")) << err;
    }
    // The session is still there: time passes on the converter's clock.
    out_.str("");
    std::istringstream waits("wait 90s\nwait 250ms\n");
    EXPECT_TRUE(demo::RunShell(*session_, waits, false));
    EXPECT_EQ(session_->Loop().clock().NowMs(), 90250);
    EXPECT_NE(out_.str().find("the converter's clock is at 90.250 s"), std::string::npos);
}

// A command that prints a document prints only the document on the result stream.
TEST_F(DemoShellTest, DocumentsAloneOnTheResultStream) {
    ASSERT_TRUE(Run("new\n"));
    ASSERT_TRUE(session_->Close());
    session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
    out_.str("");
    ASSERT_TRUE(demo::RunCommandWords(*session_, {"functions", "--xml"}));
    EXPECT_TRUE(out_.str().starts_with("<?xml") || out_.str().starts_with("<FDT"))
        << out_.str().substr(0, 200);
    EXPECT_NE(err_.str().find("opened from"), std::string::npos) << "the step is noted apart";
}

// The session opens a function's user interface, prints its controls and writes its picture;
// a function without a user interface is refused and the session goes on.
TEST_F(DemoShellTest, UserInterfaceShownAsTextAndPicture) {
    const fs::path svg = folder_ / "style_guide.svg";
    EXPECT_FALSE(Run("new\nui 100 --svg " + svg.string() + "\nui 4711\n"));
    EXPECT_NE(out_.str().find("user interface of function 100"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("lblHeader"), std::string::npos) << out_.str();
    ASSERT_TRUE(fs::exists(svg));
    std::ifstream file(svg);
    const std::string picture((std::istreambuf_iterator<char>(file)), {});
    EXPECT_TRUE(picture.find("<svg") != std::string::npos);
    EXPECT_NE(err_.str().find("error:"), std::string::npos) << "function 4711 has no control";
}

// Every own control can be looked at on its own: the session lists the samples and writes
// each picture; an unknown name is refused.
TEST_F(DemoShellTest, ControlSamplesWrittenAsPictures) {
    std::string script = "new\nsample\n";
    const char* names[] = {"ctlMonitor",         "ctlSeparator",        "ctlVmProgBar",
                           "ctlOrientationArea", "ctlOrientationArea2", "ctlVmScale",
                           "ctlVmScaleH"};
    for (const char* name : names) {
        script += std::string("sample ") + name + " --svg " + (folder_ / name).string() + ".svg\n";
    }
    script += "sample ctlNothing --svg " + (folder_ / "x.svg").string() + "\n";
    EXPECT_FALSE(Run(script));
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_NE(out_.str().find(std::string("  ") + name), std::string::npos) << out_.str();
        std::ifstream file(folder_ / (std::string(name) + ".svg"));
        const std::string picture((std::istreambuf_iterator<char>(file)), {});
        EXPECT_NE(picture.find("<svg"), std::string::npos);
    }
    EXPECT_NE(err_.str().find("no sample 'ctlNothing'"), std::string::npos) << err_.str();
    EXPECT_FALSE(fs::exists(folder_ / "x.svg"));
}

// No command writes a picture over a file that is not a regular file: each one refuses a FIFO
// (made in the test's own folder) with an error, and the FIFO stays as it was.
TEST_F(DemoKeptShellTest, PicturesAreNotWrittenOverAFifo) {
    ASSERT_TRUE(Run("new\nopen-ui 40\nnav\nnode \"Current output A\"\n")) << err_.str();
    const fs::path pipe = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string target = pipe.string();
    const std::string refused = "cannot write " + target + ": it exists and is not a regular file";
    for (const std::string& command :
         {"svg " + target, "sample ctlVmScale --svg " + target, "trend svg " + target,
          "ui 100 --svg " + target, "node \"Pulse output D\" --svg " + target,
          "nav --svg " + target}) {
        SCOPED_TRACE(command);
        err_.str("");
        EXPECT_FALSE(Run(command + "\n"));
        EXPECT_NE(err_.str().find(refused), std::string::npos) << err_.str();
        EXPECT_TRUE(fs::is_fifo(pipe));
    }
    std::vector<std::string> scratch;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        if (entry.path().filename().string().find("pipe") != std::string::npos) {
            scratch.push_back(entry.path().filename().string());
        }
    }
    EXPECT_EQ(scratch, std::vector<std::string>{"pipe"}) << "no temporary file is left behind";
}

// A command line runs every command given, in order: a command given again (with or without
// words) is a command of its own, and takes only its own words, its options back at their
// defaults.
TEST(DemoCommandsTest, ChainHoldsEveryCommandGivenAlsoRepeatedOnes) {
    const auto parse = [](const std::vector<std::string>& words) {
        CLI::App app;
        std::vector<demo::ChainedCommand> chain;
        demo::DeclareChain(app, chain);
        app.parse(std::vector<std::string>(words.rbegin(), words.rend()));
        return chain;
    };
    const auto names = [](const std::vector<demo::ChainedCommand>& chain) {
        std::vector<std::string> list;
        for (const auto& c : chain) list.push_back(c.Row->Name);
        return list;
    };
    EXPECT_EQ(names(parse({"upload", "download", "upload"})),
              (std::vector<std::string>{"upload", "download", "upload"}));
    EXPECT_EQ(names(parse({"save", "save", "save"})),
              (std::vector<std::string>{"save", "save", "save"}));

    // "set" after show is the command again, not show's optional path.
    const auto chain = parse({"set", "a/b", "1", "show", "--filter", "flow", "set", "c/d", "2",
                              "show", "nav", "--svg", "n.svg", "nav"});
    ASSERT_EQ(names(chain), (std::vector<std::string>{"set", "show", "set", "show", "nav", "nav"}));
    EXPECT_EQ(chain[0].Args.Path + "=" + chain[0].Args.Value, "a/b=1");
    EXPECT_EQ(chain[2].Args.Path + "=" + chain[2].Args.Value, "c/d=2");
    EXPECT_EQ(chain[1].Args.Filter, "flow");
    EXPECT_EQ(chain[3].Args.Filter, "");
    EXPECT_EQ(chain[4].Args.SvgFile, "n.svg");
    EXPECT_EQ(chain[5].Args.SvgFile, "");
    EXPECT_EQ(chain[5].Args.Value, "open");
}

TEST(DemoCommandsTest, LinesSplitIntoWords) {
    std::string error;
    EXPECT_EQ(*demo::SplitCommandLine("set a/b \"Current output\"  # comment", error),
              (std::vector<std::string>{"set", "a/b", "Current output"}));
    EXPECT_EQ(*demo::SplitCommandLine("  show --filter 'x y'", error),
              (std::vector<std::string>{"show", "--filter", "x y"}));
    EXPECT_EQ(*demo::SplitCommandLine("set T \"\"", error),
              (std::vector<std::string>{"set", "T", ""}));
    EXPECT_TRUE(demo::SplitCommandLine("# only a comment", error)->empty());
    EXPECT_FALSE(demo::SplitCommandLine("set T \"open", error).has_value());
    // Every command of the table can be found by its name.
    for (const demo::Command& c : demo::Commands()) EXPECT_EQ(demo::FindCommand(c.Name), &c);
}

}  // namespace

namespace {

// A device method run step by step in the terminal session: the trim of output A, with a
// refused button and a wrong row reported and the session going on.
TEST_F(DemoShellTest, TerminalRunsTheTrimOfOutputAStepByStep) {
    const std::string script =
        "new\n"
        "set ServicePassword 5190    # a service method\n"
        "method Trim_Curr_Out_A\n"
        "press back          # refused: Back is off on step 1\n"
        "press next\n"
        "enter \"no such row\" 4\n"
        "enter p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1 "
        "4.02\n"
        "press next\n"
        "enter p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2 "
        "19.95\n"
        "press next\n"
        "step\n"
        "press next\n"
        "close-method\n";
    EXPECT_FALSE(Run(script)) << "two commands were refused";
    const std::string out = out_.str();
    const std::string err = err_.str();
    SCOPED_TRACE(out + "\n--- errors:\n" + err);
    EXPECT_NE(out.find("Trim_Curr_Out_A  step 0 of 3  (state 0)"), std::string::npos);
    EXPECT_NE(out.find("Trim_Curr_Out_A  step 1 of 3  (state 1)"), std::string::npos);
    EXPECT_NE(out.find("Trim_Curr_Out_A  step 3 of 3  (state 3)"), std::string::npos);
    EXPECT_NE(out.find("The output drives 4 mA."), std::string::npos);
    EXPECT_NE(out.find("[Next >]"), std::string::npos);
    EXPECT_NE(out.find("[Finish]"), std::string::npos);
    EXPECT_NE(out.find("device method closed"), std::string::npos);
    EXPECT_NE(err.find("the button back is not enabled"), std::string::npos);
    EXPECT_NE(err.find("Trim_Curr_Out_A shows no row no such row"), std::string::npos);
    const auto& device = session_->Converter()->Device;
    EXPECT_NEAR(device.Value(23557, 33).NumericValue(), 0.00402, 1e-7);
    EXPECT_NEAR(device.Value(23558, 33).NumericValue(), 0.01995, 1e-7);
}

}  // namespace

namespace {

// The density calibration in the terminal session: a single-point calibration by the
// converter to its end, then the data set's points written back (restore).
TEST_F(DemoShellTest, TerminalRunsTheDensityCalibration) {
    const std::string script =
        "new\n"
        "set ServicePassword 5190    # a service method\n"
        "method Calib_Density\n"
        "enter p53246_32_dens_cal_start/p53246_32_dens_cal_start 1\n"
        "press next\n"
        "enter s53224_32_density_for_calibration/p53250_32_uc_density_ed1_type 3\n"
        "enter s53224_32_density_for_calibration/p53229_32_f_density_ed1_value 1001.5\n"
        "press next          # the converter calibrates; the session waits for the end\n"
        "press next\n"
        "enter p53246_32_dens_cal_start/p53246_32_dens_cal_start 5\n"
        "press next\n"
        "press next\n"
        "close-method        # refused: the method shows its last step\n"
        "press next\n"
        "close-method\n";
    EXPECT_FALSE(Run(script)) << "one command was refused";
    const std::string out = out_.str();
    SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
    EXPECT_NE(out.find("Calib_Density  step 0 of 6  (state 0)"), std::string::npos);
    EXPECT_NE(out.find("Calib_Density  step 3 of 6  (state 3)"), std::string::npos);
    EXPECT_NE(out.find("Calib_Density  step 6 of 6  (state 6)"), std::string::npos);
    EXPECT_NE(out.find("Calib_Density  step 1 of 6  (state 1)"), std::string::npos);
    EXPECT_NE(out.find("The density calibration has ended."), std::string::npos);
    EXPECT_EQ(out.find("The density calibration failed."), std::string::npos);
    EXPECT_NE(out.find("[Finish]"), std::string::npos);
    EXPECT_EQ(out.find("Edit the calibration points"), std::string::npos);
    EXPECT_NE(out.find("device method closed"), std::string::npos);
    EXPECT_NE(err_.str().find("refused its release"), std::string::npos);
    const auto& device = session_->Converter()->Device;
    EXPECT_NEAR(device.Value(53208, 33).NumericValue(), 1001.5, 1e-3);
    EXPECT_EQ(device.Value(53206, 33).NumericValue(), 3);
    // Restore wrote the read-back points with calibration state 0.
    EXPECT_EQ(device.Value(53317, 33).NumericValue(), 0);
    const std::vector<uint8_t>& commands = device.SystemCommands();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 3), 1);
}

}  // namespace
