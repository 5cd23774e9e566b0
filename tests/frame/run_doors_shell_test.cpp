// The doors into and out of an element a run has noted, in the terminal session: an import
// leaves out what a running trim holds as its own and names what it would change; a `set`
// from outside is kept, not yet downloaded; a document exported mid-run carries what the
// project would keep if the run ended now; a calibration's hidden rows come back whatever
// transfer stored their values meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/dtm_state_elements.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "platform/variant.h"
#include "project_file_entries.h"
#include "session.h"

namespace {

constexpr const char* kTrimPoint1 =
    "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1";
constexpr const char* kTestCurrent =
    "p5140_16_stromausgang_a_test_harware/p5140_16_stromausgang_a_test_harware";
constexpr const char* kZeroOffset =
    "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
constexpr const char* kDensityPoint1 =
    "p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r";
constexpr const char* kTrimStart = "set ServicePassword 5190\nmethod Trim_Curr_Out_A\npress next\n";
constexpr const char* kEnterPoint1 =
    "enter \"Current output A customer trim point 1 (4 mA)\" 4.1\n";
constexpr const char* kEnterPoint2 =
    "enter \"Current output A customer trim point 2 (20 mA)\" 20.3\n";

std::string ReadFile(const std::filesystem::path& path) {
    return demo::testing::ReadProjectFile(path);
}

// The entries of a project file but the session state a load resets, by name.
std::map<std::string, std::string> KeptEntries(const std::filesystem::path& file) {
    return demo::testing::KeptEntries(ReadFile(file));
}

using demo::testing::Differences;

// The display text of the variable `path` in a parameter document; "" when it has none.
std::string DocumentText(const std::string& document, const std::string& path) {
    std::smatch found;
    const std::regex variable("name=\"" + path + R"re("[^]*?string="([^"]*)")re");
    return std::regex_search(document, found, variable) ? found[1].str() : "";
}

class RunDoorsShellTest : public demo::testing::DemoSessionTest {
  protected:
    struct Row {
        const char* Name;
        std::string Script;            // in one session, after `new`; DOC names the document file
        std::vector<std::string> Out;  // patterns of the last script's output
        std::vector<std::string> Err;  // patterns of its errors
        std::vector<std::string> NotErr = {};
        // The converter's trim point 1 in amperes at the end (none: unchecked).
        std::optional<double> Converter = std::nullopt;
        // Variables of the document and the texts they carry (document written by the script).
        std::vector<std::pair<std::string, std::string>> Document = {};
        std::string Later = "";                    // a script after the first ("" none)
        const char* OrderCode = "";                // the converter's order code ("" the default)
        std::vector<std::string> InDocument = {};  // patterns of the document
    };

    void CheckAll(const std::vector<Row>& rows) {
        int index = 0;
        for (const Row& row : rows) {
            SCOPED_TRACE(row.Name);
            const std::string project = "p" + std::to_string(index++);
            const std::string doc = (folder_ / (project + ".xml")).string();
            const auto withDoc = [&](std::string script) {
                return std::regex_replace(script, std::regex("DOC"), doc);
            };
            options_.OrderCode = row.OrderCode;
            Start(project);
            session_->EnsureConverter();
            Script("new\n" + withDoc(row.Script));
            if (!row.Later.empty()) {
                for (const auto& [path, text] : row.Document) {
                    EXPECT_EQ(DocumentText(ReadFile(doc), path), text) << path;
                }
                Script(withDoc(row.Later));
            }
            const std::string out = out_.str();
            const std::string err = err_.str();
            for (const std::string& pattern : row.Out) {
                EXPECT_TRUE(std::regex_search(out, std::regex(pattern))) << pattern << "\n" << out;
            }
            for (const std::string& pattern : row.Err) {
                EXPECT_TRUE(std::regex_search(err, std::regex(pattern))) << pattern << "\n" << err;
            }
            for (const std::string& pattern : row.NotErr) {
                EXPECT_FALSE(std::regex_search(err, std::regex(pattern))) << pattern << "\n" << err;
            }
            if (row.Converter) {
                EXPECT_NEAR(platform::CDbl(session_->Converter()->Device.Value({23557, 33}, 5)),
                            *row.Converter, 1e-7);
            }
            if (row.Later.empty()) {
                for (const auto& [path, text] : row.Document) {
                    EXPECT_EQ(DocumentText(ReadFile(doc), path), text) << path;
                }
            }
            for (const std::string& pattern : row.InDocument) {
                EXPECT_TRUE(std::regex_search(ReadFile(doc), std::regex(pattern))) << pattern;
            }
        }
    }

    // The identification of another code on the project's default converter, a door beside it.
    struct UseCase {
        const char* Name;
        const char* Typed;  // the order code typed
        std::string Door;   // after the code's step ("" none)
    };

    // The export and the documentation beside the run carry the uses those after its Cancel
    // carry, variable by variable and row by row.
    void CheckUsesAgainstCancel(const std::vector<UseCase>& cases);
};

// The observation record `record` of a current output is exported as used.
std::string ObservedOk(const std::string& record) {
    return "name=\"" + record + R"(/observe_current_output"[^>]*statusFlag="ok")";
}

// The variable `path` is exported with the status flag `flag`.
std::string Use(const std::string& path, const std::string& flag) {
    return "name=\"" + path + "\"[^>]*statusFlag=\"" + flag + "\"";
}

std::string Show(const std::string& path) {
    return "show " + path + "\n";
}

// An import leaves out the points a running trim holds as its own: a value other than the one
// the trim's end would leave is named and refused, an equal one is none; a `set` of such a
// point is kept, not yet downloaded; Next writes what the trim's rows hold.
TEST_F(RunDoorsShellTest, AnImportLeavesOutWhatTheRunningTrimHolds) {
    const std::string exported =
        "upload\nsave\nexport DOC\n" + std::string(kTrimStart) + kEnterPoint1 + "press next\n";
    const std::string done = exported + kEnterPoint2 + "press next\n";
    const std::string named =
        "left out, the running trim holds it: " + std::string(kTrimPoint1) + R"( \(")";
    CheckAll({
        {"the import on the 20 mA step, then Next",
         exported + "import DOC\n" + kEnterPoint2 + "press next\n",
         {R"(import of .*: True)"},
         {},
         {"left out, the running trim holds it"},
         0.0041},
        {"the import on the done step",
         done + "import DOC\n" + Show(kTrimPoint1),
         {R"(import of .*: False)", R"(\n  value +4\.1 mA)"},
         {named},
         {},
         0.0041},
        {"a set on the done step",
         done + "set " + kTrimPoint1 + " 4\n" + Show(kTrimPoint1),
         {R"(\n  value +4 mA[^]*device value +4\.1 mA[^]*not yet downloaded +yes)"},
         {}},
    });
}

// A document exported while a run is open carries what the project would keep if the run
// ended now as the program's end ends it: the trim's points of before the start on its steps
// and its written points on its done step, the test current of before the start, the zero
// point's offset as used; this project's own document goes back in after the run with True
// and changes nothing.
TEST_F(RunDoorsShellTest, AnExportDuringARunCarriesWhatTheRunsEndWouldLeave) {
    const std::string statusOk =
        R"(name=")" + std::string(kZeroOffset) + R"("[^>]*statusFlag="ok")";
    CheckAll({
        {"the trim's 4 mA step, then Cancel and the import",
         "set " + std::string(kTrimPoint1) + " 4.2\ndownload\nsave\n" + kTrimStart + "export DOC\n",
         {R"(import of .*: True)", R"(\n  0 elements changed)",
          R"(\n  value +4\.2 mA[^]*device value +4\.2 mA)"},
         {},
         {},
         0.0042,
         {{kTrimPoint1, "4.2[mA]"}, {kTestCurrent, "0[mA]"}},
         "press cancel\nwait 10s\nclose-method\nimport DOC\ndownload\nupload\n" +
             Show(kTrimPoint1)},
        {"the trim's done step",
         "upload\nsave\n" + std::string(kTrimStart) + kEnterPoint1 + "press next\n" + kEnterPoint2 +
             "press next\nexport DOC\n",
         {},
         {},
         {},
         std::nullopt,
         {{kTrimPoint1, "4.1[mA]"}, {kTestCurrent, "0[mA]"}}},
        {"the identification of another code: its Cancel maps the old code's hardware",
         "upload\nsave\nidentify open\npress next\nidentify option 2\n"
         "identify code QH520114CC\npress next\nexport DOC\n",
         {},
         {},
         {},
         std::nullopt,
         {},
         "",
         "QH520114AA",
         {ObservedOk("TC_current_output_A"), ObservedOk("TC_current_output_B")}},
        // The uses the rules give by the functions follow the functions its Cancel leaves: slot
        // B a status output again, slot C without function as set beside the run.
        {"the identification's result step with a function set beside it",
         "upload\nsave\nidentify open\npress next\nidentify option 2\n"
         "identify code QH520114AA\npress next\nset p42098_32_hardware_c/p42098_32_hardware_c "
         "7\nexport DOC\n",
         {},
         {},
         {},
         std::nullopt,
         {},
         "",
         "",
         {Use("simulation_current_b", "invalid"), Use("simulation_status_b", "ok"),
          Use("simulation_status_c", "invalid"),
          Use("TC_current_output_B/observe_current_output", "invalid")}},
    });
    // The zero point's offset: its row is hidden on the measured step, used again at every end.
    Start("zero");
    session_->EnsureConverter();
    const std::string doc = (folder_ / "zero.xml").string();
    Script("new\nupload\nsave\nmethod Calib_Zero\npress next\nwait 30s\nexport " + doc + "\n");
    EXPECT_TRUE(std::regex_search(ReadFile(doc), std::regex(statusOk))) << out_.str();
}

// A save while a run is open writes what the program's end would leave now, and the file
// written so opens, in a fresh session, to a data set that end could have left: the zero point's
// offset and the density calibration's read-back points as used, with the offset of before the
// run; the trim's points of before the start and the test current of before it on its steps,
// its written points on its done step. The run goes on with what it holds: a Finish after a save
// on the 20 mA step leaves the set "not saved" and the release writes the trimmed points. The
// documentation made during a run shows what the export carries (the offset's row as used).
TEST_F(RunDoorsShellTest, ASaveDuringARunWritesWhatTheRunsEndWouldLeave) {
    struct SaveRow {
        const char* Name;
        std::string Script;                 // after `new`; its last `save` writes the file checked
        std::string Check;                  // in a fresh session on that file, after `open`
        std::vector<std::string> Opened;    // patterns of the check's output
        std::string Later = "";             // goes on in the first session after the save
        std::vector<std::string> Out = {};  // patterns of the later script's output
        std::vector<std::string> Released = {};  // the check on the project after the release
        const char* OrderCode = "";              // the converter's order code ("" the default)
        // The later script ends the run as the program's end would have: the project then
        // holds what the file written mid-run holds, and so does that file opened and saved
        // again.
        bool EndLeavesTheFile = false;
    };
    const std::string usedReadOnly = R"(\n  state +ok, read-only)";
    const std::string zero = "upload\nsave\nmethod Calib_Zero\npress next\nwait 30s\n";
    const std::string density =
        "upload\nsave\nset ServicePassword 5190\nmethod Calib_Density\n"
        "enter \"Density calibration\" 3\npress next\n";
    const std::string trim = "upload\nsave\n" + std::string(kTrimStart) + kEnterPoint1;
    const std::string points = Show(kTrimPoint1) + Show(kTestCurrent);
    const std::string point2 =
        "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2";
    const std::vector<SaveRow> rows = {
        {"the zero point's measured step",
         zero + "save\n",
         Show(kZeroOffset) + "nav\nnode Information\n",
         {R"(\n  value +0\.000 %[^]*\n  state +ok, read-only)",
          R"(page information: 2 parameters)"}},
        {"the density calibration in mode 3",
         density + "save\n",
         Show(kDensityPoint1),
         {usedReadOnly}},
        {"the trim with a point typed and the test current",
         trim + "press next\nsave\n",
         points,
         {R"(\n  value +4 mA[^]*\n  value +0 mA)"}},
        {"the trim's done step",
         trim + "press next\n" + kEnterPoint2 + "press next\nsave\n",
         points,
         {R"(\n  value +4\.1 mA[^]*\n  value +0 mA)"}},
        {"a save on the 20 mA step, then Finish",
         trim + "press next\nsave\n",
         points + Show(point2),
         {R"(\n  value +4 mA[^]*\n  value +0 mA[^]*\n  value +20 mA)"},
         std::string(kEnterPoint2) + "press next\npress next\nclose-method\nnav\n",
         {R"(status bar: .*changes that are not saved)"},
         {R"(\n  value +4\.1 mA[^]*\n  value +0 mA[^]*\n  value +20\.3 mA)"}},
        {"the identification of another code, then Cancel",
         "upload\nsave\nnav\nopen-ui 101\npress next\nidentify option 2\n"
         "identify code QH520114CC\npress next\nsave\n",
         "",
         {},
         "press cancel\nclose-ui\nsave\n",
         {},
         {},
         "QH50011100",
         true},
    };
    int index = 0;
    for (const SaveRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string project = "s" + std::to_string(index++);
        options_.OrderCode = row.OrderCode;
        Start(project);
        session_->EnsureConverter();
        ASSERT_TRUE(Script("new\n" + row.Script)) << err_.str();
        ASSERT_TRUE(std::regex_search(out_.str(), std::regex("saved to"))) << out_.str();
        // The file as the save wrote it, as a program that did not reach its end leaves it.
        std::filesystem::copy(folder_ / project, folder_ / (project + "-file"),
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path file = folder_ / (project + "-file") / "FT-101.bag.xml";
        const auto written = KeptEntries(file);
        if (!row.Later.empty()) {
            Script(row.Later);
            for (const std::string& pattern : row.Out) {
                EXPECT_TRUE(std::regex_search(out_.str(), std::regex(pattern))) << pattern << "\n"
                                                                                << out_.str();
            }
        }
        const auto check = [&](const std::string& folder, const std::vector<std::string>& wanted) {
            Start(folder);
            Script("open\n" + row.Check);
            for (const std::string& pattern : wanted) {
                EXPECT_TRUE(std::regex_search(out_.str(), std::regex(pattern)))
                    << folder << ": " << pattern << "\n"
                    << out_.str();
            }
        };
        check(project + "-file", row.Opened);
        if (!row.Released.empty()) check(project, row.Released);
        if (row.EndLeavesTheFile) {
            EXPECT_EQ(Differences(written, KeptEntries(folder_ / project / "FT-101.bag.xml")), "");
            // Opened and saved again, the file written mid-run stays as it was.
            Start(project + "-file");
            Script("open\nsave\n");
            EXPECT_EQ(Differences(written, KeptEntries(file)), "");
        }
    }
    // The documentation on the zero point's measured step: every row the export carries.
    Start("doc");
    session_->EnsureConverter();
    Script("new\nupload\nsave\ndoc 10 --limit 0\n");
    const std::string before = out_.str();
    std::smatch count;
    ASSERT_TRUE(std::regex_search(before, count, std::regex(R"(function 10: (\d+) variables)")));
    const std::string all = count[1].str();
    Script("nav\nnode Information\n" + zero +
           "doc 10 --limit 0\nnav\nnode Information\nprint current\n");
    EXPECT_TRUE(std::regex_search(out_.str(), std::regex("function 10: " + all + " variables")))
        << out_.str();
    EXPECT_TRUE(
        std::regex_search(out_.str(), std::regex(R"(Zero calibration offset +0\.000 \[%\] +ok)")))
        << out_.str();
    EXPECT_FALSE(std::regex_search(out_.str(), std::regex(R"(Zero calibration offset .*invalid)")))
        << out_.str();
}

// Beside the identification of another code a door sets off the rules on what the run holds
// again: an import (the order code's detection on the typed code, which derives the positions
// the run derived), a `set` of terminal A's measured value (the hardware's rules, which copy
// the value set into the views of it). A save writes what the Cancel leaves, as the code the
// file holds derives it, and that file opened and saved again stays as it was.
TEST_F(RunDoorsShellTest, ADoorBesideTheIdentificationLeavesASaveAsItsCancelDoes) {
    struct Case {
        const char* Name;
        const char* OrderCode;  // the converter's
        const char* Typed;
        std::string Door;  // DOC names the project's own export, made before the run
    };
    const std::vector<Case> cases = {
        {"the import of the project's own export", "QH50011100", "QH520114CC", "import DOC\n"},
        {"a set of terminal A's measured value", "QH520114CC", "QH50011100",
         "set p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a 23\n"},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string project = "ident" + std::to_string(index++);
        const std::string doc = (folder_ / (project + ".xml")).string();
        options_.OrderCode = c.OrderCode;
        Start(project);
        session_->EnsureConverter();
        ASSERT_TRUE(Script("new\nupload\nsave\nexport " + doc +
                           "\nidentify open\npress next\nidentify option 2\nidentify code " +
                           c.Typed + "\npress next\n"))
            << err_.str();
        // The document offers the old code's read-only positions; its answer is not weighed.
        Script(std::regex_replace(c.Door, std::regex("DOC"), doc) + "save\n");
        ASSERT_TRUE(std::regex_search(out_.str(), std::regex("saved to"))) << out_.str();
        std::filesystem::copy(folder_ / project, folder_ / (project + "-file"),
                              std::filesystem::copy_options::recursive);
        const std::filesystem::path file = folder_ / (project + "-file") / "FT-101.bag.xml";
        const auto written = KeptEntries(file);
        ASSERT_TRUE(Script("identify open\npress cancel\nclose-method\nsave\n")) << err_.str();
        EXPECT_EQ(Differences(written, KeptEntries(folder_ / project / "FT-101.bag.xml")), "");
        Start(project + "-file");
        Script("open\nsave\n");
        EXPECT_EQ(Differences(written, KeptEntries(file)), "");
    }
}

// The uses an exported document carries, by variable ("ok", "invalid").
std::map<std::string, std::string> UsesIn(const std::string& document) {
    std::map<std::string, std::string> uses;
    const std::regex variable(R"re(name="([^"]*)"[^>]*statusFlag="([^"]*)")re");
    for (auto it = std::sregex_iterator(document.begin(), document.end(), variable);
         it != std::sregex_iterator(); ++it) {
        uses[(*it)[1].str()] = (*it)[2].str();
    }
    return uses;
}

// The documentation's rows as the output of `doc` shows them last.
std::string DocumentationShown(const std::string& out) {
    const size_t doc = out.rfind("\n> doc ");
    if (doc == std::string::npos) return {};
    const size_t next = out.find("\n> ", doc + 1);
    return out.substr(doc, next == std::string::npos ? std::string::npos : next - doc);
}

// The lines of `shown` that `other` does not show, one a line.
std::string RowsOnlyIn(const std::string& shown, const std::string& other) {
    std::istringstream theirs(other);
    std::multiset<std::string> rows;
    for (std::string line; std::getline(theirs, line);) rows.insert(line);
    std::istringstream mine(shown);
    std::string only;
    for (std::string line; std::getline(mine, line);) {
        const auto found = rows.find(line);
        if (found == rows.end()) {
            only += line + "\n";
        } else {
            rows.erase(found);
        }
    }
    return only;
}

void RunDoorsShellTest::CheckUsesAgainstCancel(const std::vector<UseCase>& cases) {
    int index = 0;
    for (const UseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string project = "uses" + std::to_string(index++);
        const std::string beside = (folder_ / (project + "-beside.xml")).string();
        const std::string after = (folder_ / (project + "-after.xml")).string();
        options_.OrderCode = "";
        Start(project);
        session_->EnsureConverter();
        ASSERT_TRUE(
            Script("new\nupload\nsave\nidentify open\npress next\nidentify option 2\n"
                   "identify code " +
                   std::string(c.Typed) + "\npress next\n" + c.Door))
            << err_.str();
        ASSERT_TRUE(Script("export " + beside + "\ndoc 10 --limit 0\n")) << err_.str();
        const std::string besideShown = DocumentationShown(out_.str());
        ASSERT_TRUE(Script("press cancel\nclose-method\nexport " + after + "\ndoc 10 --limit 0\n"))
            << err_.str();
        const std::string afterShown = DocumentationShown(out_.str());
        const auto besideUses = UsesIn(ReadFile(beside));
        const auto afterUses = UsesIn(ReadFile(after));
        ASSERT_FALSE(afterUses.empty());
        for (const auto& [name, use] : afterUses) {
            const auto found = besideUses.find(name);
            EXPECT_EQ(found == besideUses.end() ? "(none)" : found->second, use) << name;
        }
        EXPECT_EQ(besideUses.size(), afterUses.size());
        EXPECT_EQ(RowsOnlyIn(besideShown, afterShown), "");
        EXPECT_EQ(RowsOnlyIn(afterShown, besideShown), "");
    }
}

// A document exported and the documentation shown beside the identification carry the uses
// the rules give after its Cancel, as an export and the documentation after it do: the uses
// the rules derive from what the run stored go back with it (the counter-1 selection of the
// typed code selects other counter and display-line rows); a selection stored from outside
// beside it (a download stores the converter's, a `set` the user's) stays, and so do the uses
// the rules derive from it (counter C, its set value and the display lines of selection 2 not
// used under selection 1), not those the rows had before the run.
TEST_F(RunDoorsShellTest, AnExportBesideTheIdentificationCarriesTheUsesItsCancelLeaves) {
    const std::string selection = "set p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl ";
    CheckUsesAgainstCancel({
        {"the result step", "QH520114AA", ""},
        {"the answer taken", "QH520114AA", "press next\nanswer yes\n"},
        {"another code's answer taken", "QH520114CC", "press next\nanswer yes\n"},
        {"an upload beside it", "QH520114AA", "press next\nanswer yes\nupload\n"},
        {"a download on the result step", "QH520114AA", "press next\nanswer yes\ndownload\n"},
        {"the selection set to 1", "QH520114AA", "press next\nanswer yes\n" + selection + "1\n"},
        {"the selection set to 3", "QH520114AA", "press next\nanswer yes\n" + selection + "3\n"},
    });
}

// After a download of another code's hardware beside the identification (which makes that
// hardware the converter's too), the export and the documentation beside it carry the status
// outputs' control sources as its Cancel leaves them: the Cancel gives the old hardware back, and
// the view derives the sources' uses from it (status output B following terminal A, a current
// output again, has not "pulse/frequency output A" as its source), as it derives the others'.
TEST_F(RunDoorsShellTest, AnExportBesideTheIdentificationCarriesTheStatusSourcesItsCancelLeaves) {
    CheckUsesAgainstCancel({
        {"a download of another code's hardware", "QH520114CC",
         "press next\nanswer yes\ndownload --accept-misfit\n"},
    });
}

// A calibration's "not used" on the rows it hides goes back on every way out, also after an
// upload or a page read stored their values while it ran.
TEST_F(RunDoorsShellTest, ACalibrationsHiddenRowsComeBackAfterATransferDuringIt) {
    const std::string zero = "upload\nsave\nmethod Calib_Zero\npress next\nwait 30s\n";
    const std::string read = "nav\nnode Information\nread\nmethod Calib_Zero\n";
    const std::string density =
        "upload\nsave\nset ServicePassword 5190\nmethod Calib_Density\n"
        "enter \"Density calibration\" 3\npress next\n";
    const std::string used = R"(\n  state +ok)";
    CheckAll({
        {"the zero point: an upload, then Cancel",
         zero + "upload\npress cancel\nclose-method\nnav\n" + Show(kZeroOffset),
         {used},
         {}},
        {"the zero point: a page read on the measured step, then Cancel",
         zero + read + "press cancel\nclose-method\nnav\n" + Show(kZeroOffset),
         {used},
         {}},
        {"the zero point: a page read on the measured step, then Finish",
         zero + read + "press next\nwait 10s\npress next\nclose-method\nnav\n" + Show(kZeroOffset),
         {used},
         {}},
        {"the density calibration in mode 3: an upload, then Cancel",
         density + "upload\npress cancel\nclose-method\nnav\n" + Show(kDensityPoint1),
         {used},
         {}},
    });
}

}  // namespace
