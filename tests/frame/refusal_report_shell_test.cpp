// How a write the gate refuses reaches the user, in the terminal session on a project file
// whose entries were spoilt: one message names what frees each value (a path `set` takes and a
// row the page shows, or the reads that give a value read from the converter), nothing speaks
// of the line when nothing was sent, and a value a method or page writes of its own (a test
// current) is never waited for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "session.h"

namespace {

// Relative to the project folder in options_.Project. Spoil rewrites this file between two
// openings of the project.
constexpr const char* kBagFile = "FT-101.bag.xml";

using Entry = demo::testing::BagEntry;

// Spoil edits the saved project behind the session's back, and Device reads the simulated
// converter directly. The test can thus set up bad data no command would type and check the
// converter without trusting the terminal's text.
class RefusalReportShellTest : public demo::testing::DemoSessionTest {
  protected:
    // Replaces the entries in the instance file of the project of the current session.
    void Spoil(const std::vector<Entry>& entries) {
        const std::filesystem::path file = std::filesystem::path(options_.Project) / kBagFile;
        // Binary here and in the write below, so line endings pass through unchanged and the
        // entries are the only difference in the file.
        std::ifstream in(file, std::ios::binary);
        // The braces matter: with parentheses this line would declare a function. The
        // stream-buffer iterators also keep whitespace, which formatted reading would skip.
        std::string xml{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // Released before the same path is opened again for truncation.
        in.close();
        xml = demo::testing::WithEntries(std::move(xml), entries);
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the next `open` finds the whole file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << xml;
    }
    // Needs a live session_. The reference is into that session's converter, so fetch it anew
    // after each session change instead of keeping it.
    device::SimulatedDevice& Device() { return session_->EnsureConverter().Device; }
};

// Each case prepares a project and closes it, spoils entries in its file, then reopens it and
// tries a write. It is judged by the text shown, by the number of refusal messages and by the
// converter objects that must not change.
TEST_F(RefusalReportShellTest, ARefusalIsReportedOnceAndNamesWhatFreesTheValue) {
    const std::string testCurrent =
        "p5140_16_stromausgang_a_test_harware/p5140_16_stromausgang_a_test_harware";
    // Its row is read-only, so the message must offer reads; the case also forbids a ": set" hint
    // with this path.
    const std::string zeroOffset =
        "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
    const std::string massUnit =
        "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss";
    const std::string densityPoint =
        "p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r";
    const std::string pulseUnitCopy =
        "s42455_32_puls_a_pulswertigkeit_volumen/p42192_32_einheit_volumen_pro_puls";
    // Spoilt with "500" in a record the configuration does not use, so the page write must succeed
    // and the row must stay out of the output.
    const std::string buThreshold =
        "s42415_32_stromausgang_a_bu/p38011_32_stromausgang_a_bu_schwelle";
    // A piece of the expected pattern, not a path; the entries that get spoilt use the plain name
    // simulation_current_a.
    const std::string simulation =
        demo::testing::NamedPattern("simulation_current_a", "Simulated current, output A");
    const std::string volumeFactor =
        "p32381_32_user_unit_factor_volume/p32381_32_user_unit_factor_volume";
    // One pattern with two alternatives, so a single notOut item forbids both texts.
    const std::string lineError = "An error occurred|does not answer";
    const struct {
        const char* name;
        const char* orderCode;  // of the simulated converter, "" the default
        // Ending closed matters because Spoil then changes a file no open instance is using.
        std::string prepare;    // in a new project folder, ends with the instance closed
        std::vector<Entry> entries;
        // Starts with `open`, which is what loads the spoilt entries.
        std::string script;  // goes on in the session
        // Regular expressions, hence the escaped bars and parentheses in the cases.
        std::vector<std::string> out;
        std::vector<std::string> notOut;
        // Read before and after the script. It also serves a write that succeeds: the
        // hidden-threshold case writes its page, yet {42415, 33} must stay as it was.
        std::vector<device::ObjectKey> kept;  // what the converter keeps
    } cases[] = {
        {"the trim's own test current is never waited for",
         "",
         "new\nupload\nclose\n",
         {{testCurrent, 8, "abc"}},
         "open\nconnect\nset ServicePassword 5190\nnav\nnode \"Current output A trim\"\n"
         "press next\nform\n",
         {"The output drives 4 mA"},
         {"nothing was sent", lineError},
         {}},
        {"a simulation value the load refused",
         "",
         "new\nclose\n",
         {{"simulation_current_a", 8, "abc"}},
         "open\nconnect\nopen-ui 60\nsimulate a\n",
         {"\\| p5140_16_stromausgang_a_test_harware/: set " + simulation + "\n"},
         {"simulating", lineError},
         {{5140, 17}}},
        {"a simulation value with an input error",
         "",
         "new\nclose\n",
         {{"simulation_current_a", 4, "99"}},
         "open\nconnect\nopen-ui 60\nsimulate a\n",
         {"\\| p5140_16_stromausgang_a_test_harware/: set " + simulation + "\n"},
         {"simulating", lineError},
         {{5140, 17}}},
        {"a read-only value is named with the reads that give it: the pages that read it",
         "",
         "new\nupload\nclose\n",
         {{zeroOffset, 8, "abc"}},
         "open\nconnect\nset ServicePassword 5190\nnav\nnode \"Zero-point calibration\"\n"
         "enter Zero_Calib_Mode 3\npress next\npress next\n",
         {"\\| s53200_32_zero_calib_value_t/: read " +
          demo::testing::NamedPattern(zeroOffset, "Zero calibration offset") +
          " from the converter \\(upload, or node \"Information\", read\\)\n"},
         {": set " + zeroOffset, lineError},
         {{53200, 33}}},
        {"the upload alone where no page reads it",
         "",
         "new\nupload\nclose\n",
         {{densityPoint, 8, "abc"}},
         "open\nconnect\nset ServicePassword 5190\nnav\nnode \"Density calibration\"\n"
         "enter \"Density calibration\" 5\npress next\npress next\n",
         {"\\| p53208_32_f_density_pt1_value_t/: read " +
          demo::testing::NamedPattern(densityPoint, "Density point 1 value") +
          " from the converter \\(upload\\)\n"},
         {": set " + densityPoint},
         {{53208, 33}}},
        {"the HART units method speaks of no communication",
         "",
         "new\nclose\n",
         {{massUnit, 8, "abc"}},
         "open\nconnect\nnav\nnode \"HART units\"\npress next\n",
         {"\\| p14178_32_HART_UNIT_Massflow/: set " +
          demo::testing::NamedPattern(massUnit, "Mass flow unit") + "\n"},
         {lineError},
         {{14178, 33}}},
        {"the density calibration speaks of no communication",
         "",
         "new\nupload\nclose\n",
         {{"p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r", 8, "abc"}},
         "open\nconnect\nset ServicePassword 5190\nnav\nnode \"Density calibration\"\n"
         "enter \"Density calibration\" 5\npress next\npress next\n",
         {"nothing was sent:"},
         {lineError},
         {{53208, 33}}},
        {"a record's copy of a unit takes the value and state of the row it copies",
         "QH520114CC",
         "new\nupload\nclose\n",
         {{pulseUnitCopy, 8, "abc"}},
         "open\nconnect\nnode \"Pulse output A\"\nwrite\nshow " + pulseUnitCopy + "\n",
         {"page written to the converter", "state                  ok\n"},
         {"nothing was sent", lineError},
         {}},
        {"a command row refused before it went out is not clicked",
         "",
         "new\nset p42198_32_einheitxvolumen/p42198_32_einheitxvolumen 242\nset " + volumeFactor +
             " 100\nclose\n",
         {{volumeFactor, 8, "abc"}},
         "open\nconnect\nnode \"Counter 1\"\nanswer yes\nclick \"Set counter C (volume)\"\n",
         {"nothing was sent:"},
         {"  clicked ", lineError},
         {}},
        {"a value the page hides, in a record the configuration does not use, refuses nothing",
         "",
         "new\nupload\nclose\n",
         {{buThreshold, 2, "500"}},
         "open\nconnect\nnode \"Current output A\"\nwrite\n",
         {"page written to the converter"},
         {"nothing was sent", "Current output A BU threshold +[0-9]", lineError},
         {{42415, 33}}},
    };
    // Counted up before use, giving refusal-1, refusal-2 and so on, so no case sees another's
    // project.
    int project = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before Start so that this case's session runs with it.
        options_.OrderCode = c.orderCode;
        Start("refusal-" + std::to_string(++project));
        // An assertion, since a case whose preparation failed would prove nothing about refusals.
        ASSERT_TRUE(Script(c.prepare)) << out_.str() << err_.str();
        Spoil(c.entries);
        std::vector<platform::Variant> before;
        // Taken after the preparation, so what that sends does not count as a change; before[i]
        // belongs to c.kept[i].
        for (const device::ObjectKey& key : c.kept) before.push_back(Device().Value(key));
        // The result is deliberately left unasserted, unlike that of the preparation: the text and
        // the converter's values decide.
        Script(c.script);
        const std::string out = out_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
        demo::testing::ExpectStreams(out, err_.str(), c.out, c.notOut, {});
        // One message for each refusal, however often the method or page would write.
        int boxes = 0;
        // Each search resumes one character past the last hit, so two messages count as 2 and fail
        // the check below.
        for (size_t at = out.find("nothing was sent:"); at != std::string::npos;
             at = out.find("nothing was sent:", at + 1)) {
            ++boxes;
        }
        // An upper bound, because cases whose write goes through show no message. Where a case's
        // out list also demands "nothing was sent:", the two checks together mean exactly one.
        EXPECT_LE(boxes, 1);
        for (size_t i = 0; i < c.kept.size(); ++i) {
            // Compared as text, so a failure prints both values readably, followed by the object
            // number.
            EXPECT_EQ(platform::CStr(Device().Value(c.kept[i])), platform::CStr(before[i]))
                << c.kept[i].Object;
        }
    }
    // Ends the last case's session while the fixture's options and streams still exist.
    session_.reset();
}

}  // namespace
