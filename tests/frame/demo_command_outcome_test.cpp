// The terminal session reports what happened, not what was asked for: a command returns once
// the work it started has settled, a refused or failed action ends in an error line and a
// failed run, and what it prints is what the user interface shows.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "demo_session_fixture.h"
#include "dtm/dtm_state.h"
#include "dtm/main/dtm_main.h"
#include "session.h"

namespace {

// Adds nothing to its base: the streams, options_, folder_ and session_ the test works with are
// inherited. The whole table runs inside one TEST_F, so the base is set up and torn down once for
// all rows, and what one row leaves in these members is still there for the next unless the loop
// resets it.
class CommandOutcomeTest : public demo::testing::DemoSessionTest {};

// One row of the table, filled by position. Three neighbouring fields have the same type, so
// swapping Out and NotOut still compiles and turns the check around; an unused list has to be
// written as {} to keep the later ones in place. In the patterns, [^\n]* stays within one line
// while [\s\S]* runs across line ends, which is how a single pattern demands that one text comes
// after another.
struct OutcomeCase {
    // Goes into the failure trace, the only thing that tells which row of the loop failed.
    const char* Name;
    // The rows use 65 and 66. With 66 the expected messages say that the converter is of another
    // device type and a connection raises a question, so such a script puts an answer line before
    // the command that connects, or expects that command to fail.
    int DeviceType;                   // of the simulated converter
    // Applied after the project has been created and before the first script line, so a script can
    // rely on it from its first command.
    bool AutoConnect;                 // [DTMOptions] AutoConnect=YES
    // One command a line, names with spaces in quotes. An answer is typed before the command that
    // raises the question, and one is given for each question: the row about the user's cancel
    // types yes, yes and no, and its pattern looks for the question three times.
    std::string Script;               // after "new"; {folder} stands for the project folder
    // One failed command makes this false even when later ones succeed. In the row about method,
    // the first try is refused, the second opens the method after the password is set, and the run
    // still counts as failed.
    bool Ok;                          // the run's result
    std::vector<std::string> Out;     // patterns the result stream holds
    // Mostly the text a wrong success would print, such as "simulating Simulated density" for a
    // refused start. In the row about defaults it is the same value in another unit: 0.0205 must
    // not appear where 20.5 mA is expected.
    std::vector<std::string> NotOut;  // patterns it must not hold
    // Text here does not by itself mean failure: successful rows expect notes on this stream too,
    // for example that the converter is a fresh one of this run. A failure is marked by "error:".
    std::vector<std::string> Err;     // patterns the error stream holds
};

// Works on its own copy of the text, and takes the searched text literally, not as a pattern, so
// the braces of {folder} need no escaping. That text must not be empty: an empty one is found at
// every position and the loop would not end.
std::string Replace(std::string text, const std::string& what, const std::string& by) {
    // A text without the mark ends the loop at once and comes back unchanged, which lets every
    // script go through here whether or not it names the folder.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) {
        text.replace(at, what.size(), by);
        // The search goes on behind the inserted text, so a replacement that itself contains the
        // mark is not replaced again without end. With "Save {folder}" and "/tmp/p", the mark is
        // found at 5, six characters are put in, and the next search starts at 11.
        at += by.size();
    }
    return text;
}

// Each row gets a session and an instance of its own, then its script runs and both streams are
// compared. Apart from the creation of the instance, the checks in the loop are EXPECT, so a row
// that fails does not keep the later ones from running.
TEST_F(CommandOutcomeTest, CommandsReportWhatHappened) {
    // The lengths in the order code row are chosen with care. QH500ÄÄ€40XY has 12 characters and
    // is cut to the 10 of QH500ÄÄ€40, which take 14 bytes in UTF-8; a cut after 10 bytes would end
    // inside the € sign. QH5001Ä400 has 10 characters but 11 bytes, so it must be refused for its
    // letter and not for its length.
    const OutcomeCase cases[] = {
        {"connect waits for the automatic connection",
         65,
         true,
         "nav\nconnect\nfunctions\nnode Trend\n",
         true,
         {"connected to the converter \\(automatic connection\\)", "Observe +enabled",
          "node Trend \\(Node4001\\)"},
         {},
         {"\\(the simulated converter is a fresh one of this run, with factory values and order "
          "code QH50011100: an upload or a page read brings its values into the project\\)"}},
        {"a simulation the converter refuses does not start",
         66,
         false,
         "open-ui 60\nanswer yes\nsimulate mass 1.5\nwait 3s\nanswer yes\nsimulate density 0.9\n",
         false,
         // Each start connects and asks again; the user's cancel fails the write.
         {"Cancel the connection\\?\n[^\n]*Yes \\(given\\)\n[^\n]*\n[^\n]*An error occurred during "
          "the communication with the device\\.[\\s\\S]*Cancel the connection\\?"},
         {"simulating Simulated density"},
         {"error: the simulation of Simulated density did not start"}},
        {"a trend the converter refuses does not start",
         66,
         false,
         "open-ui 40\nanswer yes\ntrend start\nwait 3s\nanswer yes\ntrend start\n",
         false,
         {"trend stopped: 0 and 0 points"},
         {},
         {"error: the trend did not start"}},
        {"the user's cancel ends the connection; a read connects and asks again",
         66,
         true,
         "set UsedStyleGuide 1\nanswer yes\nconnect\nnav\nnode \"Current output A\"\nanswer yes\n"
         "read\nanswer no\nconnect\nnav\n",
         false,
         {"  status bar: Not connected to the device \\|[^\n]*\n  status window: Disconnected \\|",
          "Cancel the connection\\?[\\s\\S]*Cancel the connection\\?[\\s\\S]*Cancel the "
          "connection\\?\n[^\n]*No \\(given\\)",
          "connected to the converter \\(automatic connection\\)[\\s\\S]*  status bar: "
          "Connected to the device \\|[^\n]*\n  status window: Connected \\|"},
         {"status window: Connected[\\s\\S]*Cancel the connection"},
         {"error: the connection was cancelled \\(the converter is of another device type",
          "error: the page's read failed: the connection was cancelled \\("}},
        {"a log the monitor could not save",
         65,
         false,
         "open-ui 102\nclick Save {folder}\n",
         false,
         {"The log could not be saved\\."},
         {},
         {"error: .* was not saved"}},
        {"press waits until the identification has read the converter",
         65,
         false,
         "identify open\npress next\nidentify option 1\npress next\npress next\npress next\n",
         true,
         {"device_detect  step 8 of 9  \\(state 8\\)\n +Order code +QH50011100",
          "device_detect  step 9 of 9  \\(state 9\\)", "\\[Finish\\]"},
         {"step 1 of 9  \\(state 8\\)"},
         {}},
        {"press waits until the current calibration has read point 2",
         65,
         false,
         "upload\nnav\nnode \"Current output A calibration\"\npress next\n"
         "enter \"Measured current, point 1 (4 mA)\" 4.1\npress next\n"
         "enter \"Measured current, point 2 (20 mA)\" 20.1\nwait 5s\nstep\npress cancel\n",
         true,
         {"Measured current, point 2 \\(20 mA\\) = 20\\.1 mA",
          "point 2 \\(20 mA\\) +20\\.1 mA\n +\\[< Back\\] \\[Next >\\] \\[Cancel\\]"},
         {"\\(Next >\\) \\[Cancel\\]"},
         {}},
        {"the order code is cut by characters",
         65,
         false,
         "identify open\npress next\nidentify option 2\nidentify code QH5001Ä400\npress next\n"
         "identify code QH500ÄÄ€40XY\npress cancel\n",
         true,
         {"order code typed: QH5001Ä400\n",
          "may hold only the letters A to Z and the digits 0 to 9",
          "order code typed: QH500ÄÄ€40\n"},
         {"must have exactly 10 characters"},
         {}},
        {"identify and enter work on the wizard the navigation hosts",
         65,
         false,
         "node \"Device identification\"\npress next\nidentify option 2\n"
         "identify code qh520114cc\nenter txtEnteredCNumber qh520114aaxx\npress next\n"
         "press cancel\n",
         true,
         {"option 2: Enter the order code", "order code typed: QH520114CC",
          "txtEnteredCNumber = qh520114aa\n",
          "step 8 of 9  \\(state 8\\)\n +Order code +QH520114AA"},
         {},
         {}},
        {"press connects for the identification the navigation hosts",
         65,
         false,
         "nav\nnode \"Device identification\"\npress next\nidentify option 1\npress next\npress "
         "cancel\n",
         true,
         {"device_detect  step 8 of 9  \\(state 8\\)\n +Order code +QH50011100"},
         {"An error occurred while connecting to the device\\."},
         {"\\(connected to the simulated converter\\)\n +\\(the simulated converter is a fresh "
          "one of this run, with factory values and order code QH50011100: an upload or a page "
          "read brings its values into the project\\)"}},
        {"press connects for a calibration the navigation hosts",
         65,
         false,
         "nav\nnode \"Current output A calibration\"\npress next\npress cancel\n",
         true,
         {"Calib_Curr_out_A  step 1 of 3  \\(state 1\\)"},
         {"An error occurred while connecting to the device\\."},
         {"\\(connected to the simulated converter\\)"}},
        {"a simulation whose first write fails did not start",
         66,
         false,
         "open-ui 60\nsimulate mass 1.5\nform\n",
         false,
         {"An error occurred during the communication with the device\\.",
          "\\[Start simulation\\]"},
         {"simulating Simulated mass flow", "\\[Stop"},
         {"error: the simulation of Simulated mass flow did not start"}},
        {"a trend whose first read fails did not start",
         66,
         false,
         "open-ui 40\ntrend start\n",
         false,
         {"trend stopped: 0 and 0 points"},
         {"trend running"},
         {"error: the trend did not start"}},
        {"simulate, trend and live reach the pages the navigation hosts",
         65,
         false,
         "connect\nnav\nnode Simulation\nsimulate a 9\nopen-ui 41\nwait 30s\n"
         "live --filter \"Current output\"\nsimulate stop\nclose-ui 41\n"
         "node Trend\ntrend start\nopen-ui 60\ntrend stop\nclose-ui 60\n"
         "node \"Measured values\"\nopen-ui 40\nlive --filter Temperature\n",
         true,
         {"simulating [^\n]*: 9 mA", "simulation stopped",
          "trend running: ", "trend stopped: ", "live list: reading[^\n]*\n +Temperature"},
         {},
         {}},
        {"simulate works on the page opened or selected last",
         65,
         false,
         "open-ui 60\nnav\nnode Simulation\nopen-ui 41\nsimulate a 9\nnode Trend\n"
         "simulate stop\n",
         false,
         {"simulating [^\n]*: 9 mA"},
         {"simulation stopped"},
         {"error: no simulation runs"}},
        {"stop stops the simulation and the trend that run, not an idle page current since",
         65,
         false,
         "connect\nopen-ui 60\nsimulate a 9\nnav\nnode Simulation\nsimulate stop\n"
         "open-ui 40\ntrend start\nnode Trend\ntrend stop\n",
         true,
         {"simulating [^\n]*: 9 mA", "simulation stopped", "trend running: ", "trend stopped: "},
         {},
         {}},
        {"identify open makes the open identification current again",
         65,
         false,
         "connect\nidentify open\npress next\nnav\nnode \"Display language\"\n"
         "node \"Start page\"\nidentify open\npress cancel\n",
         true,
         {"function 101 \\(device identification\\) is open: current again\n"
          "  device_detect  step 1 of 9  \\(state 1\\)\n"},
         {},
         {}},
        {"identify open makes the identification the navigation hosts current again",
         65,
         false,
         "connect\nnav\nnode \"Device identification\"\npress next\nidentify open\npress cancel\n",
         true,
         {"device identification is open in the navigation: current again\n"
          "  device_detect  step 1 of 9  \\(state 1\\)\n"},
         {"device identification open \\(function 101"},
         {}},
        {"a command row whose question was answered No was not carried out",
         65,
         false,
         "connect\nset ServicePassword 5190\nnode \"Special functions\"\nanswer no\n"
         "click \"Parameter ERRORRESET\"\n",
         false,
         {"\\+-> No \\(given\\)"},
         {"clicked ctlParameter"},
         {"error: ctlParameter\\(0\\) was not carried out: its question was answered No"}},
        {"live says how many rows its first pass has still to read",
         65,
         false,
         "connect\nopen-ui 41\nlive\nwait 30s\nlive --filter Temperature\n",
         true,
         {"live list: reading; [1-9][0-9]* of [1-9][0-9]* rows still to be read",
          "live list: reading\n +Temperature"},
         {},
         {}},
        {"a current calibration's point drives output A at its current",
         65,
         false,
         "connect\nopen-ui 41\nnode \"Current output A calibration\"\npress next\nwait 40s\n"
         "live --filter \"Current output A\"\npress cancel\n",
         true,
         {"Current output A +4\\.000 mA\n"},
         {},
         {}},
        {"method opens only what the tree shows the user",
         65,
         false,
         "method Trim_Curr_Out_A\nset ServicePassword 5190\nmethod Trim_Curr_Out_A\n",
         false,
         {"Trim_Curr_Out_A  step 0 of 3"},
         {},
         {"error: the tree does not show the node of Trim_Curr_Out_A \\(Service > Current output "
          "A trim\\): it needs service access \\(set ServicePassword to the service code\\)"}},
        {"a save ends the changed of a DTM setting",
         65,
         false,
         "upload\nset Time_Unit min\nshow Time_Unit\nsave\nshow Time_Unit\n",
         true,
         {"state +changed\n[\\s\\S]*saved to [\\s\\S]*state +ok\n"},
         {},
         {}},
        {"show prints the default in the row's unit",
         65,
         false,
         "show p1660_16_test_density/p1660_16_test_density\n"
         "show s42407_32_uexbereich_strom_a/p38032_32_stromausgang_a_maximalstrom\n",
         true,
         {"default +1 kg/L\n", "default +20\\.5 mA\n"},
         {"default +1000", "default +0\\.0205"},
         {}},
        {"an upload whose connection the user cancelled says so",
         66,
         false,
         "answer yes\nupload\n",
         false,
         {},
         {},
         {"error: the upload failed: the connection was cancelled \\(the converter is of another "
          "device type"}},
        {"a download whose connection the user cancelled says so",
         66,
         false,
         "answer yes\ndownload\n",
         false,
         {},
         {},
         {"error: the download was not carried out: the connection was cancelled \\(the "
          "converter is of another device type"}},
        {"close-method names what closes the navigation's method at work",
         65,
         false,
         "nav\nnode \"Zero-point calibration\"\npress next\nclose-method\n",
         false,
         {},
         {},
         {"error: device method Calib_Zero is the navigation's page and at work: once Cancel or "
          "its last step has brought it back to its start, another node or nav close closes it"}},
        {"close-method names what closes the navigation's method",
         65,
         false,
         "nav\nnode \"Zero-point calibration\"\nclose-method\n",
         false,
         {},
         {},
         {"error: device method Calib_Zero is the navigation's page: another node or nav close "
          "closes it"}},
        {"close-ui names what closes the navigation's method at work",
         65,
         false,
         "connect\nnav\nnode Diagnosis\npress next\nclose-ui 50\npress cancel\n",
         false,
         {},
         {},
         {"error: function 50 \\(device method diagnosis\\) is the navigation's page and at "
          "work: once Cancel or its last step has brought it back to its start, another node or "
          "nav close closes it"}},
        {"close-ui names what closes the navigation's identification at work",
         65,
         false,
         "nav\nnode \"Device identification\"\npress next\nclose-ui 101\npress cancel\n",
         false,
         {},
         {},
         {"error: function 101 \\(device identification\\) is the navigation's page and at "
          "work: once Cancel or its last step has brought it back to its start, another node or "
          "nav close closes it"}},
        {"close-ui names what closes the navigation's page",
         65,
         false,
         "connect\nnav\nnode Diagnosis\nclose-ui 50\n",
         false,
         {},
         {},
         {"error: function 50 \\(device method diagnosis\\) is the navigation's page: another "
          "node or nav close closes it"}},
    };
    int n = 0;
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The loop leaves the project option alone, so the rows differ by tag instead: the first
        // creates FT-1, the second FT-2, and no "new" meets the instance of an earlier row.
        options_.Tag = "FT-" + std::to_string(++n);
        // Has to be set, like the tag, before the session is built from these options.
        options_.DeviceType = c.DeviceType;
        // The assignment below would build the new session while the old one still lived. Ending
        // the old one first keeps two sessions from working on the same streams at once, and
        // anything it writes as it goes is dropped by the clearing further down.
        session_.reset();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        // Run apart from the script because the automatic connection is set on the instance this
        // creates, which must exist by then.
        std::istringstream start("new\n");
        // An ASSERT, because the next statement dereferences the instance; a failure here leaves
        // the test, and the remaining rows do not run.
        ASSERT_TRUE(demo::RunShell(*session_, start, false)) << err_.str();
        // Set in every row, for false as well, so no row depends on the default.
        dtm::DTMStateOf(*session_->Frame().Dtm(session_->Tag())->DTMContext())
            ->DTMOptions->SetAutoConnect(c.AutoConnect);
        // Drops what "new" printed and what earlier rows left. Without this, an expected "error:"
        // of one row would fail the next row that has to succeed.
        out_.str("");
        err_.str("");
        std::istringstream lines(Replace(c.Script, "{folder}", folder_.string()));
        // Runs in the same session as "new", so the script finds the instance already there.
        EXPECT_EQ(demo::RunShell(*session_, lines, false), c.Ok);
        const std::string out = out_.str();
        const std::string err = err_.str();
        // Can only come after the run, as it carries the text of both streams; it is attached to
        // the failures reported from here to the end of the row.
        SCOPED_TRACE(out + "\n--- errors:\n" + err);
        demo::testing::ExpectStreams(out, err, c.Out, c.NotOut, c.Err);
        // A successful row must not print an error line even if its patterns all match. Notes
        // pass, since they lack the colon form "error:"; the rows that fail name their expected
        // error in Err instead.
        if (c.Ok) {
            EXPECT_EQ(err.find("error:"), std::string::npos);
        }
    }
}

}  // namespace
