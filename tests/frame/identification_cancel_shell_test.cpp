// The identification's Cancel after the cancelled code's hardware reached the converter (a
// page write, a download) or the user's hands: the hardware rows agree with the order code the
// data set holds again. A terminal whose function the old code's module cannot hold takes the
// old code's mapping, not yet downloaded while the converter holds another; one the user set
// to a function the old module offers keeps it; the status bar does not claim the set equals
// the device; and the project the next session opens downloads without a refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "converter_change_fixture.h"
#include "datamodel/data_model.h"
#include "datamodel/run_end_view.h"
#include "demo_session_fixture.h"
#include "device/device_options.h"
#include "platform/variant.h"

namespace {

constexpr const char* kHardwareA = "p42096_32_hardware_a/p42096_32_hardware_a";
constexpr const char* kHardwareB = "p42097_32_hardware_b/p42097_32_hardware_b";
constexpr const char* kHardwareC = "p42098_32_hardware_c/p42098_32_hardware_c";
constexpr const char* kHardwareD = "p42099_32_hardware_d/p42099_32_hardware_d";

class IdentificationCancelShellTest : public demo::testing::ConverterChangeTest {
  protected:
    // The lines `show path` printed last in the output, up to the next command.
    static std::string Shown(const std::string& out, const std::string& path) {
        const size_t show = out.rfind("\n> show " + path + "\n");
        if (show == std::string::npos) return {};
        const size_t next = out.find("\n> ", show + 1);
        return out.substr(show, next == std::string::npos ? std::string::npos : next - show);
    }
    static std::string ValueIn(const std::string& shown) {
        std::smatch value;
        return std::regex_search(shown, value, std::regex(R"(\n  value +([^\n]*))"))
                   ? value[1].str()
                   : "";
    }

    // QH520114GG, its converter's terminal B at Status output (4), which B's module does not
    // offer: the set uploaded keeps it, marked, and is saved; then the identification of the same
    // code stands on its comparison step and the Hardware page is open.
    void OpenTheRunBesideTheHardwarePage() {
        options_.OrderCode = "QH520114GG";
        Start("p");
        ASSERT_TRUE(Script("new\n")) << err_.str();
        Change({{42097, 4}});
        ASSERT_TRUE(
            Script("upload\nsave\nidentify open\npress next\nidentify option 2\n"
                   "identify code QH520114GG\npress next\nnav\nnode Hardware\n"))
            << err_.str() << out_.str();
    }
};

// The converter holds QH520114CC (pulse outputs on A and B, a current output on C); the
// project, saved with the default QH52011100, holds a current output on A and status outputs
// on B and C. The identification reads the converter's code; its Cancel brings the old one
// back.
TEST_F(IdentificationCancelShellTest, TheHardwareAgreesWithTheCodeItGivesBack) {
    const std::string read = "new\nconnect\nsave\nidentify open\npress next\npress next\nnav\n";
    const std::string cancel =
        "identify open\npress cancel\nnav\nshow " + std::string(kHardwareA) + "\n";
    struct Row {
        const char* Name;
        std::string Script;
        const char* A;  // terminal A's function after the Cancel and once reopened
        bool Ends;      // the script ends with the run at work: the program's end cancels it
    };
    const Row rows[] = {
        {"page write, then Cancel", read + "node Hardware\nwrite\n" + cancel, "Current output",
         false},
        {"download, then Cancel", read + "download --accept-misfit\n" + cancel, "Current output",
         false},
        {"page write, then the program's end", read + "node Hardware\nwrite\n", "Current output",
         true},
        {"page write, A set to a function the old module offers, then Cancel",
         read + "node Hardware\nwrite\nset " + kHardwareA + " \"No function\"\n" + cancel,
         "No function", false},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        options_.OrderCode = "QH520114CC";
        const std::string project = "p" + std::to_string(index++);
        ASSERT_TRUE(RunIn(project, row.Script) || row.Ends) << err_.str() << out_.str();
        if (!row.Ends) {
            const std::string out = out_.str();
            const std::string shown = Shown(out, kHardwareA);
            EXPECT_EQ(ValueIn(shown), row.A) << out;
            // The converter holds a pulse output on A.
            EXPECT_TRUE(std::regex_search(shown, std::regex(R"(not yet downloaded +yes)")))
                << shown;
            EXPECT_NE(LastDataSetStatus(out), "The data set equals the device") << out;
        }

        ASSERT_TRUE(RunIn(project, std::string("open\nshow ") + kHardwareA + "\nshow " +
                                       kHardwareB + "\nshow " + kHardwareC +
                                       "\ndownload --accept-misfit\n"))
            << err_.str() << out_.str();
        const std::string out = out_.str();
        EXPECT_EQ(ValueIn(Shown(out, kHardwareA)), row.A) << out;
        EXPECT_EQ(ValueIn(Shown(out, kHardwareB)), "Status output") << out;
        EXPECT_EQ(ValueIn(Shown(out, kHardwareC)), "Status output") << out;
        EXPECT_NE(out.find("download finished"), std::string::npos) << out << err_.str();
    }
}

// The converter QH520114GG (control input modules, which offer no pulse output), its data set
// uploaded and saved, beside the identification of QH50011100 (a status output on B).
// - The converter switched terminal B to a pulse output itself; an upload or a Hardware read
//   beside the run takes it as it does without the run, kept and marked. The Cancel keeps it
//   too, and so do a save, a reopen and a download, which refuses naming it; the converter
//   keeps its 3. Before, the Cancel mapped the code's control input over the converter's answer.
// - A page write or a download beside the run sends the typed code's status output: the Cancel
//   maps the code given back, a control input not yet downloaded, which the next download
//   sends, also where the modules were uploaded before the run.
// - The converter's status output read before the run (kept and marked), an upload beside it
//   cut off at B's function after it stored the same modules again: the Cancel gives the
//   status output back, as it was. Before, the modules' store made it map the control input.
// - The converter switched module B itself (99, which numbers no list, or a current output
//   module), an upload beside the run cut off at B's function: the module it stored stays, and
//   so do the function given back (kept and marked where the module does not offer it) and a
//   function the user typed after it (not sent: not yet downloaded). Before, the Cancel mapped
//   the old code's module and function over both.
// A save beside the run writes what its Cancel leaves.
TEST_F(IdentificationCancelShellTest,
       TheCancelKeepsWhatTheConverterAnsweredBesideItAndMapsWhatWasSent) {
    const std::string identify =
        "identify open\npress next\nidentify option 2\nidentify code QH50011100\npress next\n";
    const std::string read = "nav\nnode \"Hardware\"\nread\nnav close\n";
    const struct {
        const char* Door;
        uint8_t Converter;   // terminal B's function the converter switched to itself (0 none)
        std::string Before;  // before the run, after the converter's switch
        std::string Script;
        bool CutOff;  // the converter answers no read of B's function while the door is on
        int32_t B;    // terminal B's function after the Cancel, save, close and open
        bool Marked;
        // Typed after the door (empty: nothing): it stays as given, not yet sent, and the
        // converter keeps its own.
        std::string Set = "";
        // The converter switched module B to this code beside the run, before the door (0:
        // not): the upload stores it, and it stays.
        uint8_t Module = 0;
    } rows[] = {
        {"upload", 3, "", "upload\n", false, 3, true},
        {"Hardware read", 3, "", read, false, 3, true},
        {"Hardware write", 0, "", "nav\nnode \"Hardware\"\nwrite\nnav close\n", false, 6, false},
        {"download", 0, "", "download --accept-misfit\n", false, 6, false},
        {"upload cut off after the modules", 4, read, "upload\n", true, 4, true},
        // The converter's new module the upload stored stays, a code that numbers no list
        // among them, and so does the function the user typed beside it, which the module of
        // before does not offer, kept and marked.
        {"upload cut off after a module numbering no list, B typed", 0, "", "upload\n", true, 4,
         true, std::string("set ") + kHardwareB + " 4\n", 99},
        {"upload cut off after a current output module", 0, "", "upload\n", true, 6, true, "", 1},
    };
    const device::Target functionB = device::Target::Object(42097, 33);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Door);
        options_.OrderCode = "QH520114GG";
        Start(row.Door);
        ASSERT_TRUE(Script("new\nupload\nsave\n")) << err_.str();
        if (row.Converter != 0) Change({{42097, row.Converter}});
        ASSERT_TRUE(Script(row.Before + identify)) << err_.str() << out_.str();
        if (row.Module != 0) Change({{42060, row.Module}});
        const int32_t converterB = ConverterHolds(42097);
        if (row.CutOff) Device().SetResponseCode(functionB, 0x88);
        EXPECT_EQ(Script(row.Script), !row.CutOff) << err_.str() << out_.str();
        Device().ClearResponseCode(functionB);
        ASSERT_TRUE(Script(row.Set)) << err_.str() << out_.str();
        const auto module = [&] {
            if (row.Module != 0) {
                EXPECT_EQ(Holds("p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b"),
                          row.Module);
            }
        };
        // A save beside the run writes what its Cancel leaves.
        ASSERT_TRUE(Script("save\n")) << err_.str();
        std::ifstream file(std::filesystem::path(options_.Project) / "FT-101.bag.xml");
        const std::string saved{std::istreambuf_iterator<char>(file), {}};
        std::smatch written;
        EXPECT_TRUE(std::regex_search(
            saved, written,
            std::regex("name=\"" + std::string(kHardwareB) + "\" type=\"17\">(\\d+)<")));
        EXPECT_EQ(written[1].str(), std::to_string(row.B));
        ASSERT_TRUE(Script("identify open\npress cancel\n")) << err_.str() << out_.str();
        EXPECT_EQ(Holds(kHardwareB), row.B) << out_.str();
        EXPECT_EQ(Marked(kHardwareB), row.Marked);
        EXPECT_EQ(Element(kHardwareB)->UnsentChange(), !row.Marked || !row.Set.empty());
        module();
        ASSERT_TRUE(Script("save\nclose\nopen\n")) << err_.str();
        EXPECT_EQ(Holds(kHardwareB), row.B);
        EXPECT_EQ(Marked(kHardwareB), row.Marked);
        module();
        const bool downloaded = Script("download\n");
        EXPECT_EQ(downloaded, !row.Marked) << out_.str();
        if (row.Marked) {
            EXPECT_NE(
                out_.str().find(std::string(kHardwareB) + " (\"Function of terminal B\") holds " +
                                std::to_string(row.B)),
                std::string::npos)
                << out_.str();
        }
        EXPECT_EQ(ConverterHolds(42097), row.Set.empty() ? row.B : converterB);
    }
}

// An upload beside the identification of a typed code stores the converter's code, and is cut
// off (a communication error) or answered with a failure at one object; the set is saved and
// the run finished. The Finish leaves what it leaves after the same upload in full: the slots
// the upload did not reach hold what they held before the run, as the converter holds them,
// not the typed code's mapping beside the converter's code and modules.
// - QH520114GG (control input modules on A and B), its converter's terminal B switched to a
//   status output and read before the run (kept and marked), QH520114CC (pulse outputs) typed,
//   the upload stopped at B's function: B keeps the status output, marked as after the full
//   upload, and the download refuses it as it refuses it then; the converter keeps 4. Before,
//   B kept the typed code's pulse output, which the control input module does not offer.
// - The same code stopped at A's function: A and B hold the converter's control inputs.
// - QH52011D10 (no function on C and D, counter variant 3), QH520114GG typed (a current output
//   on C, a pulse output on D, counter variant 1), stopped at C's function or at counter 1's
//   selection: C and D hold "No function" and counter 1 variant 3, the converter's. Before, C
//   and D kept the typed code's functions, marked, and the counter variant 1, not yet
//   downloaded, under "changes that are not saved".
TEST_F(IdentificationCancelShellTest,
       TheFinishAfterAnUploadStoppedBesideItLeavesWhatItsFullUploadLeaves) {
    const std::string read = "nav\nnode \"Hardware\"\nread\nnav close\n";
    constexpr const char* kCounter1 = "p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl";
    const struct {
        const char* Name;
        const char* Converter;  // the converter's order code
        uint8_t SwitchB;        // terminal B's function the converter switched to itself (0 none)
        const char* Typed;
        uint16_t StoppedAt;  // the object whose answer stops the upload
        uint8_t Code;        // its response code: 0x88 a communication error, else a failure
        std::vector<std::pair<const char*, int32_t>> Left;  // what the Finish leaves
    } rows[] = {
        {"B's function cut off",
         "QH520114GG",
         4,
         "QH520114CC",
         42097,
         0x88,
         {{kHardwareA, 6}, {kHardwareB, 4}}},
        {"B's function answered with a failure",
         "QH520114GG",
         4,
         "QH520114CC",
         42097,
         2,
         {{kHardwareA, 6}, {kHardwareB, 4}}},
        {"A's function cut off",
         "QH520114GG",
         0,
         "QH520114CC",
         42096,
         0x88,
         {{kHardwareA, 6}, {kHardwareB, 6}}},
        {"C's function cut off",
         "QH52011D10",
         0,
         "QH520114GG",
         42098,
         0x88,
         {{kHardwareC, 7}, {kHardwareD, 7}, {kCounter1, 3}}},
        {"counter 1's selection answered with a failure",
         "QH52011D10",
         0,
         "QH520114GG",
         43330,
         6,
         {{kHardwareC, 7}, {kHardwareD, 7}, {kCounter1, 3}}},
    };
    struct Slot {
        int32_t Value = 0;
        bool Marked = false;
        bool Unsent = false;
        bool operator==(const Slot&) const = default;
    };
    struct Left {
        std::vector<Slot> Slots;
        std::string Status;
    };
    int index = 0;
    // The run finished after the upload, stopped or in full, and a save beside it.
    const auto finish = [&](const auto& row, bool stopped) {
        Left left;
        options_.OrderCode = row.Converter;
        Start("p" + std::to_string(index++));
        EXPECT_TRUE(Script("new\nupload\nsave\n")) << err_.str();
        if (row.SwitchB != 0) {
            Change({{42097, row.SwitchB}});
            EXPECT_TRUE(Script(read)) << err_.str() << out_.str();
        }
        EXPECT_TRUE(Script("identify open\npress next\nidentify option 2\nidentify code " +
                           std::string(row.Typed) + "\npress next\n"))
            << err_.str() << out_.str();
        const device::Target at = device::Target::Object(row.StoppedAt, 33);
        if (stopped) Device().SetResponseCode(at, row.Code);
        EXPECT_EQ(Script("upload\n"), !stopped) << err_.str() << out_.str();
        Device().ClearResponseCode(at);
        EXPECT_TRUE(Script("save\nidentify open\npress next\npress next\nnav\n"))
            << err_.str() << out_.str();
        left.Status = LastDataSetStatus(out_.str());
        for (const auto& [path, value] : row.Left) {
            left.Slots.push_back({Holds(path), Marked(path), Element(path)->UnsentChange()});
        }
        return left;
    };
    std::map<std::string, Left> full;  // by the converter's code, its switch and the typed code
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const Left stopped = finish(row, true);
        for (size_t i = 0; i < row.Left.size(); ++i) {
            EXPECT_EQ(stopped.Slots[i].Value, row.Left[i].second) << row.Left[i].first;
        }
        EXPECT_EQ(stopped.Status, "The data set is saved");
        // The next session's download refuses a function its module does not offer, and the
        // converter keeps its own.
        const bool marked = std::any_of(stopped.Slots.begin(), stopped.Slots.end(),
                                        [](const Slot& slot) { return slot.Marked; });
        ASSERT_TRUE(Script("save\nclose\nopen\n")) << err_.str();
        EXPECT_EQ(Script("download\n"), !marked) << out_.str();
        for (const auto& [path, value] : row.Left) {
            EXPECT_EQ(Holds(path), value) << path;
            EXPECT_EQ(ConverterHolds(static_cast<uint16_t>(std::stoi(path + 1))), value) << path;
        }
        const std::string key =
            std::string(row.Converter) + std::to_string(row.SwitchB) + row.Typed;
        if (!full.contains(key)) full.emplace(key, finish(row, false));
        EXPECT_EQ(stopped.Slots, full.at(key).Slots);
        EXPECT_EQ(stopped.Status, full.at(key).Status);
    }
}

// The identification's Finish took QH520114AA (current output modules); opened again on the
// converter's own QH50011100 (status outputs on B and C), the download beside its result step
// succeeds. A document made then holds what the Cancel leaves: the code given back has no
// module for a status output, so B and C take its mapping again, as in a document made after
// the Cancel.
TEST_F(IdentificationCancelShellTest, ADocumentBesideTheRunHoldsTheHardwareItsCancelLeaves) {
    options_.OrderCode = "QH50011100";
    const std::string during = (folder_ / "during.xml").string();
    const std::string after = (folder_ / "after.xml").string();
    const std::string typed = "identify open\npress next\nidentify option 2\nidentify code ";
    ASSERT_TRUE(RunIn("p", "new\nupload\nsave\n" + typed +
                               "QH520114AA\npress next\npress next\npress next\nclose-method\n" +
                               typed + "QH50011100\npress next\ndownload\nexport " + during +
                               "\nidentify open\npress cancel\nexport " + after + "\n"))
        << err_.str() << out_.str();
    ASSERT_NE(out_.str().find("download finished"), std::string::npos) << out_.str();
    const auto function = [](const std::string& file, const std::string& path) {
        std::ifstream in(file, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        std::smatch value;
        return std::regex_search(text, value,
                                 std::regex("name=\"" + path +
                                            "\"[^>]*>\\s*<fdt:Value[^>]*>\\s*<fdt:Display "
                                            "string=\"([^\"]*)\""))
                   ? value[1].str()
                   : "";
    };
    EXPECT_EQ(function(after, kHardwareB), "1");
    for (const char* path : {kHardwareA, kHardwareB, kHardwareC}) {
        EXPECT_EQ(function(during, path), function(after, path)) << path;
    }
}

// After an upload that is not saved the set equals the device, and the order-code positions
// the upload derived differ from the file `new` wrote: they are the converter's, so their rows
// say "ok" before the wizard opens, while it shows them and after its Cancel. The
// identification reads the same code, or takes it or another code typed, and is cancelled on
// the comparison step: it left nothing changed, so the status bar and the rows (the functions'
// choices among them) are as before the run, and so they are after a save, close and open. A
// module code the converter changed to one no list is numbered by left its terminal's function
// the list it held; the Cancel gives that list back with the code.
TEST_F(IdentificationCancelShellTest, ACancelThatChangedNothingLeavesTheStateAsItWas) {
    std::string shows;
    for (const char* path : {"cbCNumberDetectPos1", "cbCNumberDetectPos8", "cbCNumberDetectPos9",
                             "cbCNumberDetectPos10", kHardwareA, kHardwareC, kHardwareD,
                             "p39100_32_hardware_platform/p39100_32_hardware_platform"}) {
        shows += std::string("show ") + path + "\n";
    }
    struct Row {
        const char* Name;
        const char* OrderCode;  // the converter's; `new` writes the project's own code
        const char* Steps;      // from the options step to the comparison step
        std::vector<demo::testing::AtConverter> Changed;  // by the converter before the upload
    };
    const Row rows[] = {
        {"the code read", "QH520114AA", "press next\npress next\n", {}},
        {"the code read, another product family", "QH50011100", "press next\npress next\n", {}},
        {"the same code typed",
         "QH520114AA",
         "identify option 2\nidentify code QH520114AA\npress next\npress next\n",
         {}},
        {"another code typed",
         "QH520114AA",
         "identify option 2\nidentify code QH520114CC\npress next\npress next\n",
         {}},
        {"another code typed, the modules of C and D at codes no list is numbered by",
         "QH52011D10",
         "identify option 2\nidentify code QH52011E0A\npress next\npress next\n",
         {{42080, 0}, {42050, 17}}},
    };
    const auto states = [](const std::string& text) {
        std::string found;
        const std::regex state(R"(\n  (path|value|state|choices) +([^\n]*))");
        for (auto m = std::sregex_iterator(text.begin(), text.end(), state);
             m != std::sregex_iterator(); ++m) {
            found += (*m)[2].str() + "\n";
        }
        return found;
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        options_.OrderCode = row.OrderCode;
        Start("p" + std::to_string(index++));
        Change(row.Changed);
        ASSERT_TRUE(Script("new\nupload\nnav\n" + shows + "open-ui 101\npress next\n" + row.Steps +
                           "press cancel\nnav\n" + shows + "save\nclose\nopen\nnav\n" + shows))
            << err_.str() << out_.str();
        const std::string out = out_.str();
        const size_t open = out.find("\n> open-ui 101\n");
        const size_t cancel = out.find("\n> press cancel\n");
        const size_t save = out.find("\n> save\n");
        ASSERT_TRUE(open != std::string::npos && cancel != std::string::npos &&
                    save != std::string::npos)
            << out;
        const std::string before = out.substr(0, open);
        const std::string after = out.substr(cancel, save - cancel);
        const std::string reopened = out.substr(save);
        EXPECT_EQ(LastDataSetStatus(before), "The data set equals the device") << out;
        EXPECT_EQ(LastDataSetStatus(after), "The data set equals the device") << out;
        EXPECT_EQ(LastDataSetStatus(reopened), "The data set is saved") << out;
        EXPECT_EQ(states(before).find("changed"), std::string::npos) << before;
        EXPECT_EQ(states(after), states(before.substr(before.rfind("\n> nav\n"))));
        EXPECT_EQ(states(reopened), states(after));
    }
}

// The identification's Finish with another code marks the positions it changed until the
// save; an upload then derives the converter's positions again, which differ from the file
// but are the converter's: "ok", as the order code's own row. A later identification that
// reads the converter's code stores the converter's positions (no mark), and its Cancel gives
// back the value and the mark the Finish left, until the save.
TEST_F(IdentificationCancelShellTest, OnlyTheIdentificationsChangeMarksThePositions) {
    const std::string show = "nav\nshow cbCNumberDetectPos9\n";
    const std::string finish = "new\nupload\nopen-ui 101\npress next\nidentify option 2\n";
    const std::string cancel =
        "nav\nnode \"Device identification\"\npress next\nidentify option 1\npress next\n"
        "press next\npress cancel\n";
    struct Row {
        const char* Name;
        const char* OrderCode;  // the converter's
        std::string Script;
        std::vector<std::string> Wanted;  // position 9's value and state at each `show`
    };
    const Row rows[] = {
        {"Finish, save, upload",
         "QH520114AA",
         finish + "identify code QH520114CC\npress next\npress next\npress next\n" + show +
             "save\n" + show + "upload\n" + show,
         {"\"C\": pulse/frequency output | changed, read-only",
          "\"C\": pulse/frequency output | ok, read-only",
          "\"A\": current output | ok, read-only"}},
        {"Finish, the converter's code read and cancelled, save, close, open",
         "QH520114CC",
         finish + "identify code QH520114AA\npress next\npress next\npress next\n" + show + cancel +
             show + "save\n" + show + "close\nopen\n" + show,
         {"\"A\": current output | changed, read-only",
          "\"A\": current output | changed, read-only", "\"A\": current output | ok, read-only",
          "\"A\": current output | ok, read-only"}},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        options_.OrderCode = row.OrderCode;
        ASSERT_TRUE(RunIn("p" + std::to_string(index++), row.Script)) << err_.str() << out_.str();
        const std::string out = out_.str();
        std::vector<std::string> shown;
        for (size_t at = out.find("\n> show cbCNumberDetectPos9\n"); at != std::string::npos;
             at = out.find("\n> show cbCNumberDetectPos9\n", at + 1)) {
            const size_t next = out.find("\n> ", at + 1);
            const std::string one = out.substr(at, next == std::string::npos ? next : next - at);
            std::smatch state;
            ASSERT_TRUE(std::regex_search(one, state, std::regex(R"(\n  state +([^\n]*))"))) << one;
            shown.push_back(ValueIn(one) + " | " + state[1].str());
        }
        EXPECT_EQ(shown, row.Wanted) << out;
    }
}

// Pulse output D's synchronisation and pulse output B's phase shift, beside the
// identification of QH520114AA on a converter QH520114CC: the typed code's current output on B
// cannot pulse, so the run resets them to Off. A document offering On is imported then.
// - The set's own export made beside the run offers the On the converter switched on itself
//   (the set uploaded holds it), which the run's end would leave: no refusal, nothing changed;
//   the Cancel and the program's end give the On back, the Finish keeps Off. Before, the import
//   stored the On, the rules reset it, and that store from outside the run outlived the Cancel:
//   Off, "not yet downloaded", beside the converter's On.
// - An export made before the run with On typed, the set then Off again: the configuration the
//   run shows does not offer On, so the import refuses it and names it with the reason; every
//   way out leaves Off.
TEST_F(IdentificationCancelShellTest, AnImportOfAValueTheTypedCodeDoesNotOfferChangesNothing) {
    const std::string identify =
        "identify open\npress next\nidentify option 2\nidentify code QH520114AA\npress next\n";
    const std::string document = (folder_ / "document.xml").string();
    const struct {
        const char* Path;
        uint16_t Object;
    } values[] = {
        {"p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati",
         38829},
        {"p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung", 38823},
    };
    const struct {
        const char* Name;
        bool Converter;  // the converter switched it on itself before the upload
        // Before the run (set PATH stands for a `set` of the value), and beside it before the
        // import.
        const char* Before;
        const char* Beside;
        bool Taken;    // the import answers True
        int32_t Left;  // what the Cancel and the program's end leave
    } documents[] = {
        {"the set's own export", true, "", "export DOC\n", true, 1},
        {"an export with On typed", false, "set PATH 1\nexport DOC\nset PATH 0\nsave\n", "", false,
         0},
    };
    const struct {
        const char* Name;
        const char* Script;  // the way out; none: the program's end, then the project opened
        bool Finish;
    } ends[] = {
        {"Cancel", "identify open\npress cancel\n", false},
        {"Finish", "identify open\npress next\npress next\nclose-method\n", true},
        {"the program's end", nullptr, false},
    };
    int index = 0;
    for (const auto& value : values) {
        const auto filled = [&](std::string script) {
            for (const auto& [from, to] :
                 {std::pair<std::string, std::string>{"PATH", value.Path}, {"DOC", document}}) {
                for (size_t at = script.find(from); at != std::string::npos;
                     at = script.find(from, at + to.size())) {
                    script.replace(at, from.size(), to);
                }
            }
            return script;
        };
        for (const auto& doc : documents) {
            for (const auto& end : ends) {
                SCOPED_TRACE(std::string(value.Path) + ", " + doc.Name + ", " + end.Name);
                options_.OrderCode = "QH520114CC";
                const std::string project = "p" + std::to_string(index++);
                Start(project);
                ASSERT_TRUE(Script("new\n")) << err_.str();
                if (doc.Converter) Change({{value.Object, 1}});
                ASSERT_TRUE(
                    Script("upload\nsave\n" + filled(doc.Before) + identify + filled(doc.Beside)))
                    << err_.str() << out_.str();
                EXPECT_EQ(Holds(value.Path), 0);
                EXPECT_EQ(Script("import " + document + "\n"), doc.Taken) << out_.str();
                const std::string out = out_.str();
                const size_t named = out.find(std::string(value.Path) + ": offered 1, holds 0 (1");
                EXPECT_EQ(named != std::string::npos, !doc.Taken) << out;
                // Not among the elements the import changed.
                EXPECT_EQ(out.substr(0, out.find("read otherwise")).find(value.Path),
                          std::string::npos)
                    << out;
                EXPECT_EQ(Holds(value.Path), 0);
                if (end.Script) {
                    ASSERT_TRUE(Script(end.Script)) << err_.str() << out_.str();
                } else {
                    Start(project);
                    ASSERT_TRUE(Script("open\n")) << err_.str();
                }
                const int32_t left = end.Finish ? 0 : doc.Left;
                EXPECT_EQ(Holds(value.Path), left);
                EXPECT_FALSE(Marked(value.Path));
                // Where the set holds the converter's On again, nothing waits for a download.
                if (end.Script && doc.Converter) {
                    EXPECT_EQ(Element(value.Path)->UnsentChange(),
                              left != ConverterHolds(value.Object));
                }
            }
        }
    }
}

// The converter QH520114GG switched terminal B to a status output, which its control input
// module does not offer; the set uploaded keeps it, marked. Beside the identification of the
// same code typed, a read of the Hardware page fails after its fifth answer: a failed read
// stores nothing, so the Cancel gives back the status output, kept and marked, as it does
// without the read. Before, the read's undone stores still counted as stores from outside the
// run, and the Cancel mapped the code's control input over it, "not yet downloaded".
TEST_F(IdentificationCancelShellTest, AFailedReadBesideTheRunLeavesItsCancelAsWithoutIt) {
    ASSERT_NO_FATAL_FAILURE(OpenTheRunBesideTheHardwarePage());
    EXPECT_EQ(Holds(kHardwareB), 6);
    Device().RewriteAnswers(
        device::Target::Command(128),
        [n = 0](device::SimulatedDevice::Answer& a) mutable {
            if (++n < 6) return;
            a.Code = 136;
            a.Data.clear();
        },
        100000);
    EXPECT_FALSE(Script("read\n"));
    Device().RewriteAnswers(device::Target::Command(128), nullptr, 0);
    ASSERT_TRUE(Script("identify open\npress cancel\n")) << err_.str() << out_.str();
    EXPECT_EQ(Holds(kHardwareB), 4);
    EXPECT_TRUE(Marked(kHardwareB));
    EXPECT_FALSE(Element(kHardwareB)->UnsentChange());
}

// The converter QH520114CC (a pulse/frequency output module on B, a current output module on
// C), its data set uploaded with B at Pulse output (3) and saved; a document exported before
// with B at Status output (4), which that module offers. Beside the identification of
// QH520114AA (current output modules on B and C), B's row shows Current output (1): the import
// refuses the 4 the configuration the rows show does not offer, and names it with the value
// the row holds, as its reason names that configuration, and the 3 the run's end would leave
// beside it. A document giving B the 1 its row shows names it so too (the run's end leaves 3,
// the DTM answers by that end), and C's 4 with the 1 C holds. Before, the refusal named only
// what the run's end leaves ("holds 3", a code B's list then lacks) as the value held. The
// Cancel gives back the 3.
TEST_F(IdentificationCancelShellTest, AnImportRefusedBesideTheRunNamesWhatTheRowHolds) {
    const std::string document = (folder_ / "document.xml").string();
    const std::string other = (folder_ / "other.xml").string();
    options_.OrderCode = "QH520114CC";
    Start("p");
    ASSERT_TRUE(Script(std::string("new\nupload\nset ") + kHardwareB + " 4\nexport " + document +
                       "\nset " + kHardwareB + " 3\nsave\n"))
        << err_.str() << out_.str();
    // The document with B at 1 and C at 4.
    {
        std::ifstream in(document, std::ios::binary);
        std::string text{std::istreambuf_iterator<char>(in), {}};
        for (const auto& [path, code] :
             {std::pair<const char*, const char*>{kHardwareB, "1"}, {kHardwareC, "4"}}) {
            text = std::regex_replace(
                text,
                std::regex("(name=\"" + std::string(path) +
                           "\"[^>]*>\\s*<fdt:Value[^>]*>\\s*<fdt:Display string=\")[^\"]*"),
                std::string("$01") + code);
        }
        std::ofstream(other, std::ios::binary) << text;
    }
    ASSERT_TRUE(Script(
        "identify open\npress next\nidentify option 2\nidentify code QH520114AA\npress next\n"))
        << err_.str() << out_.str();
    ASSERT_EQ(Holds(kHardwareB), 1);
    // The line naming the path in the last import's refusal.
    const auto named = [&](const char* path) {
        const std::string out = out_.str();
        const size_t at = out.rfind(std::string("\n    ") + path + ": offered ");
        return at == std::string::npos ? std::string()
                                       : out.substr(at + 5, out.find('\n', at + 1) - at - 5);
    };
    const std::string reason = " (4 (\"Status output\"), which the configuration does not offer";
    EXPECT_FALSE(Script("import " + document + "\n"));
    EXPECT_TRUE(named(kHardwareB)
                    .starts_with(std::string(kHardwareB) +
                                 ": offered 4, holds 1, the open run's end leaves 3" + reason))
        << out_.str();
    EXPECT_FALSE(Script("import " + other + "\n"));
    EXPECT_EQ(named(kHardwareB),
              std::string(kHardwareB) + ": offered 1, holds 1, the open run's end leaves 3")
        << out_.str();
    EXPECT_TRUE(
        named(kHardwareC).starts_with(std::string(kHardwareC) + ": offered 4, holds 1" + reason))
        << out_.str();
    EXPECT_EQ(Holds(kHardwareB), 1);
    ASSERT_TRUE(Script("identify open\npress cancel\n")) << err_.str() << out_.str();
    EXPECT_EQ(Holds(kHardwareB), 3);
}

// The converter switched terminals to functions their modules do not offer, which the set
// uploaded keeps, marked, and saves. Beside the identification of QH520114CC, whose
// pulse/frequency output modules offer them, the rows hold the run's own mapping, and a document
// of a QH520114CC converter (False for that converter's order code) offers the converter's
// functions: the rows take them, but the run's end gives back the modules the code it leaves
// names, which do not offer them, so the document the DTM gives leaves them out. The import
// names each with what the end leaves and why, as the same import names it without the run, and
// not among the elements it changed; the Cancel leaves them kept and marked. Before, it named
// only "offered 4, holds 4", as if the value read as offered.
TEST_F(IdentificationCancelShellTest, AValueTakenBesideTheRunThatItsEndLeavesOutNamesWhy) {
    const std::string document = (folder_ / "document.xml").string();
    struct Function {
        uint16_t Object;
        const char* Path;
        int32_t Code;
        const char* Text;
        const char* Module;  // the detected module that decides the function's list
    };
    const Function a{42096, kHardwareA, 2, "Frequency output",
                     "p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a"};
    const Function b{42097, kHardwareB, 4, "Status output",
                     "p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b"};
    const struct {
        const char* OrderCode;  // the converter's
        std::vector<Function> Switched;
    } rows[] = {
        {"QH520114GG", {a, b}},  // control input modules on A and B
        {"QH50011100", {a}},     // a current output on A
    };
    options_.OrderCode = "QH520114CC";
    Start("doc");
    std::string set;
    for (const Function& f : {a, b})
        set += "set " + std::string(f.Path) + " " + std::to_string(f.Code) + "\n";
    ASSERT_TRUE(Script("new\nupload\n" + set + "export " + document + "\n"))
        << err_.str() << out_.str();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.OrderCode);
        options_ = {};
        options_.OrderCode = row.OrderCode;
        Start(row.OrderCode);
        ASSERT_TRUE(Script("new\n")) << err_.str();
        for (const Function& f : row.Switched) Change({{f.Object, static_cast<uint8_t>(f.Code)}});
        ASSERT_TRUE(
            Script("upload\nsave\nidentify open\npress next\nidentify option 2\n"
                   "identify code QH520114CC\npress next\n"))
            << err_.str() << out_.str();
        for (const Function& f : row.Switched) ASSERT_NE(Holds(f.Path), f.Code) << f.Path;
        EXPECT_FALSE(Script("import " + document + "\n"));
        const std::string out = out_.str();
        for (const Function& f : row.Switched) {
            const std::string path = f.Path;
            const std::string code = std::to_string(f.Code);
            EXPECT_EQ(Holds(path), f.Code) << path;
            const size_t at = out.find("\n    " + path + ": offered ");
            ASSERT_NE(at, std::string::npos) << out;
            const std::string line = out.substr(at + 5, out.find('\n', at + 1) - at - 5);
            EXPECT_TRUE(line.starts_with(
                path + ": offered " + code + ", holds " + code + ", the open run's end leaves " +
                code + " (" + code + " (\"" + f.Text +
                "\"), which the configuration does not offer while " + f.Module))
                << line;
            EXPECT_EQ(out.substr(0, out.find("read otherwise")).find(path), std::string::npos)
                << out;
        }
        ASSERT_TRUE(Script("identify open\npress cancel\n")) << err_.str() << out_.str();
        for (const Function& f : row.Switched) {
            EXPECT_EQ(Holds(f.Path), f.Code) << f.Path;
            EXPECT_TRUE(Marked(f.Path)) << f.Path;
        }
    }
}

// The converter QH52011D10 with a pulse/frequency output module (6) in one slot, its data set
// uploaded and saved, beside the identification of QH52011E0A (modules 5, 1, 5, 5). The
// converter then changes that module itself to a code no list is numbered by, and an upload or
// a Hardware read beside the run brings it: as without the
// run, that terminal's function keeps the list it held before (a code that numbers no list
// selects none), after the Cancel and once reopened. Before, it kept the run's list: terminal D
// offered only "No function". An upload cut off at that terminal's function after it stored the
// modules keeps the converter's code too, in a save beside the run and after the Cancel. Before,
// that code, which its module's list does not offer, made the Cancel map the old code's module
// over it. Cut off at the slot's own function, which the converter's new module does not offer,
// the Cancel gives that function back and keeps the module the converter answered, a code that
// names a list (2) too, as the upload leaves them without the run. Before, the function given
// back made the Cancel map the old code's module over the converter's. A Hardware read beside
// the run that failed after it answered the slot's module changes none of it. Before, its
// answer ended the run's note of the function's list: the Cancel, a save beside the run and
// the program's end left the function on the run's list, an input error.
TEST_F(IdentificationCancelShellTest, AModuleCodeWithNoListBesideTheRunLeavesTheListOfBefore) {
    const std::string identify =
        "identify open\npress next\nidentify option 2\nidentify code QH52011E0A\npress next\n"
        "press next\n";
    const struct {
        const char* Door;
        uint16_t Module;
        const char* ModulePath;
        uint8_t Code;
        const char* Function;
        // The upload is cut off at this function object, after it stored the modules: the
        // module it stored is the converter's, kept as the upload keeps it.
        uint16_t CutOffAt = 0;
        // The converter's function of the slot before the first upload (0: its own), one the
        // module 6 does not offer: the set uploaded keeps it, marked.
        uint8_t ConverterFunction = 0;
        // A Hardware read before the converter's change fails at this object (0: none), after
        // it answered the slot's module: it stores nothing.
        uint16_t ReadFailsAt = 0;
    } rows[] = {
        {"upload\n", 42050, "p42050_32_hardware_detekt_d/p42050_32_hardware_detekt_d", 17,
         kHardwareD},
        {"nav\nnode \"Hardware\"\nread\nnav close\n", 42070,
         "p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a", 0, kHardwareA},
        {"upload\n", 42080, "p42080_32_hardware_detekt_c/p42080_32_hardware_detekt_c", 255,
         kHardwareC},
        {"nav\nnode \"Hardware\"\nread\nnav close\n", 42060,
         "p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b", 8, kHardwareB},
        {"upload\n", 42050, "p42050_32_hardware_detekt_d/p42050_32_hardware_detekt_d", 17,
         kHardwareD, 42099},
        {"upload\n", 42070, "p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a", 0,
         kHardwareA, 42097},
        {"upload\n", 42080, "p42080_32_hardware_detekt_c/p42080_32_hardware_detekt_c", 200,
         kHardwareC, 42098},
        // Cut off at the slot's own function, which the module the upload stored does not
        // offer: the run gives the function back, and the slot is left as without the run.
        {"upload\n", 42070, "p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a", 200,
         kHardwareA, 42096},
        {"upload\n", 42060, "p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b", 8,
         kHardwareB, 42097, 1},
        {"upload\n", 42080, "p42080_32_hardware_detekt_c/p42080_32_hardware_detekt_c", 255,
         kHardwareC, 42098, 1},
        {"upload\n", 42050, "p42050_32_hardware_detekt_d/p42050_32_hardware_detekt_d", 17,
         kHardwareD, 42099, 1},
        {"upload\n", 42070, "p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a", 2,
         kHardwareA, 42096},
        // A read beside the run that failed after it answered the module: as without it.
        {"upload\n", 42070, "p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a", 0,
         kHardwareA, 42096, 0, 42080},
        {"upload\n", 42060, "p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b", 8,
         kHardwareB, 42097, 0, 42080},
        {"upload\n", 42070, "p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a", 200,
         kHardwareA, 42099, 0, 42099},
        {"upload\n", 42060, "p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b", 200,
         kHardwareB, 42097, 0, 42099},
    };
    const auto list = [&](const char* path) {
        const datamodel::DataElementRef function = Element(path);
        return std::make_pair(function->CurValueListIndex(), function->ValueList());
    };
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.Door) + std::to_string(row.Module) + " at " +
                     std::to_string(row.Code) + ", cut off at " + std::to_string(row.CutOffAt) +
                     ", a read failed at " + std::to_string(row.ReadFailsAt));
        // Without the run the upload or read leaves the list it finds, the one of before (the
        // first row shows it; DeviceDetectTest compares every slot with the same stores). A
        // module code that names a list (1 to 7) selects it: the Cancel leaves the list the
        // upload leaves without the run.
        const bool namesAList = row.Code >= 1 && row.Code <= 7;
        std::optional<std::pair<int16_t, std::string>> without;
        for (const bool run : {false, true}) {
            if (!run && &row != &rows[0] && !namesAList) continue;
            options_ = {};
            options_.OrderCode = "QH52011D10";
            Start("p" + std::to_string(index++));
            Change({{row.Module, 6}});
            if (row.ConverterFunction != 0) Change({{row.CutOffAt, row.ConverterFunction}});
            ASSERT_TRUE(Script("new\nupload\nsave\n")) << err_.str();
            const auto before = list(row.Function);
            const int32_t function = Holds(row.Function);
            if (run) {
                ASSERT_TRUE(Script(identify)) << err_.str() << out_.str();
                ASSERT_NE(list(row.Function), before);
            }
            if (row.ReadFailsAt != 0) {
                const device::Target fails = device::Target::Object(row.ReadFailsAt, 33);
                Device().SetResponseCode(fails, 0x88);
                ASSERT_TRUE(Script("nav\nnode \"Hardware\"\n")) << err_.str();
                EXPECT_FALSE(Script("read\n"));
                ASSERT_TRUE(Script("nav close\n")) << err_.str();
                Device().ClearResponseCode(fails);
            }
            Change({{row.Module, row.Code}});
            const device::Target cutOff = device::Target::Object(row.CutOffAt, 33);
            if (row.CutOffAt != 0) Device().SetResponseCode(cutOff, 0x88);
            EXPECT_EQ(Script(row.Door), row.CutOffAt == 0) << err_.str() << out_.str();
            if (row.CutOffAt != 0) Device().ClearResponseCode(cutOff);
            if (run && row.CutOffAt != 0) {
                // A save beside the run writes what its Cancel leaves.
                ASSERT_TRUE(Script("save\n")) << err_.str();
                std::ifstream file(std::filesystem::path(options_.Project) / "FT-101.bag.xml");
                const std::string saved{std::istreambuf_iterator<char>(file), {}};
                std::smatch written;
                EXPECT_TRUE(std::regex_search(saved, written,
                                              std::regex("name=\"" + std::string(row.ModulePath) +
                                                         "\" type=\"\\d+\">(\\d+)<")));
                EXPECT_EQ(written[1].str(), std::to_string(row.Code));
            }
            if (run) {
                ASSERT_TRUE(Script("identify open\npress cancel\n")) << err_.str() << out_.str();
            }
            EXPECT_EQ(Holds(row.ModulePath), row.Code);
            if (!run && namesAList) without = list(row.Function);
            const auto left = without.value_or(before);
            EXPECT_EQ(list(row.Function), left);
            EXPECT_EQ(Holds(row.Function), function);
            if (!run) continue;
            ASSERT_TRUE(Script("save\nclose\nopen\n")) << err_.str();
            EXPECT_EQ(Holds(row.ModulePath), row.Code);
            EXPECT_EQ(list(row.Function), left);
            EXPECT_EQ(Holds(row.Function), function);
        }
    }
}

// The same converter, slot and codes, the run finished instead: an upload beside the run brings
// the module at a code no list is numbered by (0, 8, 200, 255) and the converter's function, and
// the Finish leaves what the same upload leaves without the run: the function's list of before,
// the function valid in it and the module kept, so the download goes through, also once
// reopened. Before, the full upload's Finish kept the list the typed code's mapping selected, the
// converter's function stood as an input error in it, and the download was refused. Cut off at
// A's or B's own function, the Finish gives the function back with its list, as before.
TEST_F(IdentificationCancelShellTest,
       TheFinishAfterAnUploadOfAModuleCodeWithNoListLeavesTheListOfBefore) {
    const std::string identify =
        "identify open\npress next\nidentify option 2\nidentify code QH52011E0A\npress next\n";
    const struct Slot {
        uint16_t Module;
        const char* ModulePath;
        uint16_t FunctionObject;
        const char* Function;
    } slots[] = {
        {42070, "p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a", 42096, kHardwareA},
        {42060, "p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b", 42097, kHardwareB},
        {42080, "p42080_32_hardware_detekt_c/p42080_32_hardware_detekt_c", 42098, kHardwareC},
        {42050, "p42050_32_hardware_detekt_d/p42050_32_hardware_detekt_d", 42099, kHardwareD},
    };
    struct Left {
        int16_t Index = 0;
        std::string List;
        int32_t Function = 0;
        int32_t Module = 0;
        bool NoValid = false;
        bool Marked = false;
        bool Downloaded = false;
        bool operator==(const Left&) const = default;
    };
    int index = 0;
    const auto left = [&](const Slot& slot, uint8_t code, bool run, bool cutOff) {
        options_ = {};
        options_.OrderCode = "QH52011D10";
        Start("p" + std::to_string(index++));
        // A pulse output, which the module 6 offers: the set uploaded holds it valid.
        Change({{slot.Module, 6}, {slot.FunctionObject, 3}});
        EXPECT_TRUE(Script("new\nupload\nsave\n")) << err_.str();
        const auto function = Element(slot.Function);
        const std::pair<int16_t, std::string> before{function->CurValueListIndex(),
                                                     function->ValueList()};
        if (run) {
            EXPECT_TRUE(Script(identify)) << err_.str() << out_.str();
            EXPECT_NE(std::make_pair(function->CurValueListIndex(), function->ValueList()), before);
        }
        Change({{slot.Module, code}});
        const device::Target at = device::Target::Object(slot.FunctionObject, 33);
        if (cutOff) Device().SetResponseCode(at, 0x88);
        EXPECT_EQ(Script("upload\n"), !cutOff) << err_.str() << out_.str();
        Device().ClearResponseCode(at);
        if (run) {
            EXPECT_TRUE(Script("identify open\npress next\npress next\n"))
                << err_.str() << out_.str();
        }
        Left l{function->CurValueListIndex(), function->ValueList(),         Holds(slot.Function),
               Holds(slot.ModulePath),        function->HoldsNoValidValue(), Marked(slot.Function)};
        EXPECT_TRUE(Script("save\nclose\nopen\n")) << err_.str();
        const auto reopened = Element(slot.Function);
        EXPECT_EQ(reopened->CurValueListIndex(), l.Index);
        EXPECT_EQ(Holds(slot.Function), l.Function);
        EXPECT_EQ(Holds(slot.ModulePath), l.Module);
        l.Downloaded = Script("download\n");
        return l;
    };
    for (const Slot& slot : slots) {
        for (const uint8_t code : {0, 8, 200, 255}) {
            for (const bool cutOff : {false, true}) {
                // Cut off at A's or B's own function (after the upload stored the converter's
                // order code), the Finish gives the function back with its list.
                if (cutOff && (code != 200 || slot.FunctionObject > 42097)) continue;
                SCOPED_TRACE(std::string(slot.Function) + " module at " + std::to_string(code) +
                             (cutOff ? ", cut off at the function" : ""));
                const Left without = left(slot, code, false, cutOff);
                const Left finished = left(slot, code, true, cutOff);
                EXPECT_EQ(finished.Module, code);
                EXPECT_EQ(finished.Index, without.Index);
                EXPECT_EQ(finished.List, without.List);
                EXPECT_EQ(finished.Function, without.Function);
                EXPECT_EQ(finished.NoValid, without.NoValid);
                EXPECT_FALSE(finished.NoValid);
                EXPECT_EQ(finished.Marked, without.Marked);
                EXPECT_TRUE(finished.Downloaded) << out_.str();
                EXPECT_EQ(finished, without);
            }
        }
    }
}

// The same, the read on the line: what the program's end would leave now cuts the read off first,
// which undoes its stores, so the Cancel maps nothing beside it and leaves terminal B the status
// output the set held. A save or the status bar weighs that end at every answer of the read.
// Before, the view counted the read's store of the detected module as a store from outside the
// run, laid the module's control input into B, and the status bar said "not saved" for a file
// the save left as it was.
TEST_F(IdentificationCancelShellTest, AReadOnTheLineBesideTheRunLeavesItsCancelAsWithoutIt) {
    ASSERT_NO_FATAL_FAILURE(OpenTheRunBesideTheHardwarePage());
    const auto context = session_->Frame().Dtm(session_->Tag())->DTMContext();
    const auto status = Element("DataStatus");
    int answers = 0;
    Device().RewriteAnswers(
        device::Target::Command(128),
        [&](device::SimulatedDevice::Answer&) {
            SCOPED_TRACE(++answers);
            // The answers before this one are stored.
            EXPECT_NE(datamodel::ShownDataStatus(*context, platform::CLng(status->TransientValue)),
                      2);
            const datamodel::RunEndView end(*context);
            EXPECT_EQ(Holds(kHardwareB), 4);
        },
        100000);
    ASSERT_TRUE(Script("read\n")) << err_.str();
    Device().RewriteAnswers(device::Target::Command(128), nullptr, 0);
    EXPECT_GT(answers, 4);
}

}  // namespace
