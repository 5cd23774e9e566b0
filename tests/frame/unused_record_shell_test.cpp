// A record none of whose members the configuration uses (the HART twin of current output C
// while the output runs without HART) carries no change of the user: what its members hold
// refuses nothing (no write takes it while one of them holds no valid value), so what the
// shown row accepts is written and downloaded. A record the configuration uses is weighed as
// before, and the twin keeps its own range.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "platform/variant.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

// Without HART on current output C (communication selection 1).
constexpr const char* kOrderCode = "QH520114CC";
constexpr const char* kHartMaximum =
    "s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom";
constexpr const char* kNonHartMaximum =
    "s42468_32_uexbereich_strom_c_non_hart/p38132_32_stromausgang_c_maximalstrom";
constexpr uint16_t kNonHartLimits = 42468;  // the maximum current is its Single at byte 9
constexpr uint16_t kHartLimits = 42451;     // the same for the HART twin
constexpr int kMaximumAt = 9;
constexpr const char* kVolumeRangeA =
    "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a";
constexpr const char* kMassRangeA =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
constexpr const char* kVolumeFactor =
    "p32381_32_user_unit_factor_volume/p32381_32_user_unit_factor_volume";
constexpr const char* kLeftOut = "left out, the project holds no valid value for it";

class UnusedRecordShellTest : public demo::testing::DemoSessionTest {
  public:  // for the table's steps
    using DemoSessionTest::Script;
    std::string Trace() const { return out_.str() + "\n--- errors:\n" + err_.str(); }
    device::SimulatedDevice& Device() { return session_->Converter()->Device; }
    // The non-HART maximum current the converter holds, in mA.
    double ConverterMaximum(uint16_t record = kNonHartLimits) {
        return platform::CDbl(Device().Value(record, 33, kMaximumAt)) * 1000.0;
    }
    std::string Read(const fs::path& file) const {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path BagFile() const { return Project() / "FT-101.bag.xml"; }
    void Spoil(const std::vector<demo::testing::BagEntry>& entries) {
        const std::string xml = demo::testing::WithEntries(Read(BagFile()), entries);
        std::ofstream(BagFile(), std::ios::binary | std::ios::trunc) << xml;
    }
    void Open(const std::string& project, const std::string& orderCode, int interface) {
        options_.OrderCode = orderCode;
        options_.Interface = interface;
        Start(project);
    }
    fs::path Project() const { return options_.Project; }
};

TEST_F(UnusedRecordShellTest, ARecordTheConfigurationDoesNotUseHoldsNoWriteBack) {
    const std::string page = "node \"Current output C\"\n";
    const std::string entry = std::string("<Property name=\"") + kHartMaximum + "\" type=\"";
    const struct {
        const char* name;
        std::string orderCode;
        int interface;
        std::string prepare;  // a first session, saved at its end ("" none)
        bool spoil;           // the saved entry of the HART twin's maximum made unreadable
        std::function<void(UnusedRecordShellTest&)> between;
        std::string script;
        bool ok;
        std::vector<std::string> out, err;
        double converterMaximum;  // mA, 0 not checked
    } cases[] = {
        {"the row's value goes with the page's write and the download",
         kOrderCode,
         1,
         "",
         false,
         nullptr,
         "new\nupload\n" + page +
             "enter \"Current output C maximum current\" 12\nwrite\ndownload\n",
         true,
         {"page written to the converter", "download finished"},
         {},
         12.0},
        {"a converter that holds it already",
         kOrderCode,
         1,
         "",
         false,
         [](UnusedRecordShellTest& t) {
             ASSERT_TRUE(t.Script("new\nconnect\n")) << t.Trace();
             ASSERT_TRUE(
                 t.Device().SetValue({kNonHartLimits, 33}, kMaximumAt, platform::Variant(0.012f)));
         },
         "upload\n" + page + "write\ndownload\n",
         true,
         {"page written to the converter", "download finished"},
         {},
         12.0},
        {"a refused stored value in the unused twin",
         kOrderCode,
         1,
         "new\nupload\n",
         true,
         nullptr,
         "open\ndownload\n",
         true,
         {"download finished"},
         {},
         0},
        {"the same twin used (HART on output C) is refused as before",
         "",
         2,
         "new\nupload\n",
         true,
         nullptr,
         "open\ndownload\n",
         false,
         {"nothing was sent:\n[^\n]*\\| s42451_32_uexbereich_strom_c/: set " +
          demo::testing::NamedPattern(kHartMaximum, "Current output C maximum current") + "\n"},
         {"the download was not carried out"},
         0},
        {"the hidden twin takes no set after the copy",
         kOrderCode,
         1,
         "",
         false,
         nullptr,
         "new\nupload\n" + page + "enter \"Current output C maximum current\" 12\nset " +
             kHartMaximum + " 12\n",
         false,
         {},
         {"not used in this configuration"},
         0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string project = "case" + std::to_string(++n);
        Open(project, c.orderCode, c.interface);
        if (!c.prepare.empty()) {
            ASSERT_TRUE(Script(c.prepare + "close\n")) << Trace();
            if (c.spoil) {
                demo::testing::Edit(
                    Project() / "FT-101.bag.xml",
                    std::regex_replace(entry, std::regex(R"([.|/])"), R"(\$&)") + "[0-9]+\">[^<]*<",
                    entry + "8\">abc<");
            }
            Open(project, c.orderCode, c.interface);
        }
        if (c.between) c.between(*this);
        EXPECT_EQ(Script(c.script), c.ok);
        SCOPED_TRACE(Trace());
        demo::testing::ExpectStreams(out_.str(), err_.str(), c.out, {}, c.err);
        if (c.ok) {
            EXPECT_EQ(err_.str().find("nothing was sent"), std::string::npos);
        }
        if (c.converterMaximum != 0) {
            EXPECT_NEAR(ConverterMaximum(), c.converterMaximum, 1e-4);
        }
    }
}

// A copy into a value the configuration does not use (the HART twin of current output C
// without HART, 15 to 21.5 mA) is taken only where the value's own range takes it: whatever the
// door and whatever page is open, 12 mA given to the shown twin leaves the hidden one at its
// 20.5 mA, which goes to the converter, with no input error, no refusal and no `set` offered
// for it; nothing brings the kept value to the shown twin.
TEST_F(UnusedRecordShellTest, ACopyIntoAValueTheConfigurationDoesNotUseTakesOnlyWhatItsRangeTakes) {
    const std::string page = "node \"Current output C\"\n";
    const std::string entered =
        "new\nupload\n" + page + "enter \"Current output C maximum current\" 12\nwrite\n";
    const std::string document = (folder_ / "own.xml").string();
    const std::string notUsed = "not used in this configuration";
    const struct {
        const char* name;
        std::string script;
        std::vector<std::string> out, err, notErr;
        double hart;  // what the HART twin shows afterwards, mA (0 not checked)
    } cases[] = {
        {"set by path, no page open",
         std::string("new\nupload\nset ") + kNonHartMaximum + " 12\ndownload\n",
         {"download finished"},
         {},
         {},
         20.5},
        {"entered on the open page",
         entered + "download\nexport " + document + "\n",
         {"page written to the converter", "download finished"},
         {},
         {kLeftOut},
         20.5},
        {"an upload", entered + "upload\ndownload\n", {"download finished"}, {}, {}, 20.5},
        {"a read of the page", entered + "read\ndownload\n", {"download finished"}, {}, {}, 20.5},
        {"save, close and open",
         entered + "save\nclose\nopen\ndownload\n",
         {"download finished"},
         {},
         {},
         20.5},
        {"a change of the current unit and back",
         entered + "set Current_Unit A\nset Current_Unit mA\ndownload\n",
         {"download finished"},
         {},
         {},
         20.5},
        {"set of the hidden twin, refused before and after the copy",
         std::string("new\nupload\nset ") + kHartMaximum + " 16\nset " + kNonHartMaximum +
             " 12\nset " + kHartMaximum + " 16\ndownload\n",
         {},
         {notUsed + "[\\s\\S]*" + notUsed},
         {},
         20.5},
        {"its own export goes back in with both twins",
         entered + "export " + document + "\nimport " + document + "\ndownload\n",
         {"import of [^\n]*: True\n", "download finished"},
         {},
         {kLeftOut},
         20.5},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("copy" + std::to_string(++n), kOrderCode, 1);
        Script(c.script);
        SCOPED_TRACE(Trace());
        demo::testing::ExpectStreams(out_.str(), err_.str(), c.out, {}, c.err);
        for (const std::string& pattern : c.notErr) {
            EXPECT_EQ(err_.str().find(pattern), std::string::npos) << pattern;
        }
        EXPECT_EQ(err_.str().find("input error"), std::string::npos);
        EXPECT_EQ(err_.str().find("nothing was sent"), std::string::npos);
        EXPECT_NEAR(ConverterMaximum(), 12.0, 1e-4);
        EXPECT_NEAR(ConverterMaximum(kHartLimits), 20.5, 1e-4);
        const auto hart = session_->Frame().Detail(session_->Tag(), kHartMaximum);
        ASSERT_TRUE(hart.has_value());
        EXPECT_NEAR(platform::CDbl(platform::Variant(hart->Row.Value)), c.hart, 1e-4);
        EXPECT_EQ(hart->Row.State.find("error"), std::string::npos) << hart->Row.State;
    }
}

// The twin the configuration comes to use shows what it kept, and a value the converter holds
// for the twin it does not use never overwrites the one it uses (the guard of the twin copy).
// A twin copy follows the user's change only: a load, an import, an upload and the pass after a
// failed one leave each twin what the file, the document or the converter gave it.
TEST_F(UnusedRecordShellTest, AKeptTwinValueReachesNoTwinInUse) {
    const std::string entered =
        "new\nupload\nnode \"Current output C\"\nenter \"Current "
        "output C maximum current\" 12\nwrite\n";
    const std::string document = (folder_ / "own.xml").string();
    // The converter holds 18 mA for the HART twin and 16 mA for the other.
    const auto eighteenAndSixteen = [](UnusedRecordShellTest& t) {
        ASSERT_TRUE(t.Device().SetValue({kHartLimits, 33}, kMaximumAt, platform::Variant(0.018f)));
        ASSERT_TRUE(
            t.Device().SetValue({kNonHartLimits, 33}, kMaximumAt, platform::Variant(0.016f)));
    };
    const struct {
        const char* name;
        std::string before;                                     // asserted to succeed
        std::function<void(UnusedRecordShellTest&)> converter;  // after `before`
        std::string script;
        double nonHart, hart;          // what the rows show afterwards, mA (hart 0 not checked)
        double nonHartHeld, hartHeld;  // what the converter holds, mA (hartHeld 0 not checked)
        const char* status;            // the last status bar's data set state (nullptr none)
    } cases[] = {
        {"the converter comes to use HART on output C", entered,
         [](UnusedRecordShellTest& t) {
             ASSERT_TRUE(t.Device().SetValue({43333, 33}, 5, platform::Variant(2.0f)));
         },
         "upload\ndownload\n", 12, 20.5, 12, 20.5, nullptr},
        {"the converter holds 13 mA for the twin not used: its own, kept", entered,
         [](UnusedRecordShellTest& t) {
             ASSERT_TRUE(
                 t.Device().SetValue({kHartLimits, 33}, kMaximumAt, platform::Variant(0.013f)));
         },
         "upload\ndownload\n", 12, 13, 12, 13, nullptr},
        {"a project saved with the hidden twin at 13 mA", entered,
         [](UnusedRecordShellTest& t) {
             ASSERT_TRUE(t.Script("download\nsave\nclose\n")) << t.Trace();
             t.Spoil({{kHartMaximum, 5, "13"}});
         },
         "open\ndownload\nexport " + (folder_ / "saved.xml").string() + "\n", 12, 0, 12, 20.5,
         nullptr},
        {"the hidden twin's uploaded value outlasts a reopen", "new\nconnect\n", eighteenAndSixteen,
         "upload\nsave\nclose\nopen\nnav\ndownload\n", 16, 18, 16, 18, "The data set is saved"},
        {"the project's own export goes back in with both twins", "new\nconnect\n",
         eighteenAndSixteen,
         "upload\nexport " + document + "\nset " + kNonHartMaximum + " 17\nimport " + document +
             "\ndownload\n",
         16, 18, 16, 18, nullptr},
        {"a change of the current unit and back converts each twin its own", "new\nconnect\n",
         eighteenAndSixteen, "upload\nset Current_Unit A\nset Current_Unit mA\ndownload\n", 16, 18,
         16, 18, nullptr},
        {"an upload failing on the HART record after a reopen",
         "new\nupload\nset " + std::string(kNonHartMaximum) + " 12\ndownload\nsave\nclose\nopen\n",
         [](UnusedRecordShellTest& t) {
             ASSERT_TRUE(t.Device().SetValue({43333, 33}, 5, platform::Variant(2.0f)));
             ASSERT_TRUE(
                 t.Device().SetValue({kNonHartLimits, 33}, kMaximumAt, platform::Variant(0.017f)));
             t.Device().SetResponseCode(device::Target::Object(kHartLimits, 33), 5);
             EXPECT_FALSE(t.Script("upload\n")) << t.Trace();
             t.Device().ClearResponseCode(device::Target::Object(kHartLimits, 33));
         },
         "download\n", 17, 20.5, 17, 20.5, nullptr},
        {"the hidden twin takes the converter's number outside its range", "new\nconnect\n",
         [](UnusedRecordShellTest& t) {
             ASSERT_TRUE(
                 t.Device().SetValue({kHartLimits, 33}, kMaximumAt, platform::Variant(0.013f)));
         },
         "upload\nnav\ndownload\n", 20.5, 13, 20.5, 13, nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("kept" + std::to_string(++n), kOrderCode, 1);
        ASSERT_TRUE(Script(c.before)) << Trace();
        c.converter(*this);
        Script(c.script);
        SCOPED_TRACE(Trace());
        const auto shown = [this](const char* path) {
            const auto detail = session_->Frame().Detail(session_->Tag(), path);
            EXPECT_TRUE(detail.has_value()) << path;
            return detail ? platform::CDbl(platform::Variant(detail->Row.Value)) : 0.0;
        };
        EXPECT_NEAR(shown(kNonHartMaximum), c.nonHart, 1e-4);
        if (c.hart != 0) {
            EXPECT_NEAR(shown(kHartMaximum), c.hart, 1e-4);
        }
        EXPECT_NEAR(ConverterMaximum(), c.nonHartHeld, 1e-4);
        if (c.hartHeld != 0) {
            EXPECT_NEAR(ConverterMaximum(kHartLimits), c.hartHeld, 1e-4);
        }
        if (c.status != nullptr) {
            EXPECT_EQ(LastDataSetStatus(out_.str()), c.status);
        }
        EXPECT_EQ(out_.str().find(": False"), std::string::npos);
        EXPECT_EQ(err_.str().find("nothing was sent"), std::string::npos);
        EXPECT_EQ(err_.str().find(kLeftOut), std::string::npos);
    }
}

// Twins a document gives different values (the ranges of diagnosis values 1 to 3, of
// concentrations 1 and 2) keep each its own: the project's own export goes back in whole, the
// import answers True and the download sends each record its value.
TEST_F(UnusedRecordShellTest, TwinsADocumentGivesDifferentValuesKeepEachItsOwn) {
    const std::string document = (folder_ / "twins.xml").string();
    const struct {
        const char* name;
        std::vector<std::pair<uint16_t, std::string>> records;  // record, its member's path
        std::vector<double> values;                             // the exported values
    } cases[] = {
        {"diagnosis",
         {{4432, "s4432_32_range_a_diag_1/p42951_32_100xxwert_diagnose_a"},
          {4433, "s4433_32_range_a_diag_2/p42951_32_100xxwert_diagnose_a"},
          {4434, "s4434_32_range_a_diag_3/p42951_32_100xxwert_diagnose_a"}},
         {5, 6, 7}},
        {"concentration",
         {{4430, "s4430_32_range_a_conc_1/p4422_32_100xxwert_conc_a"},
          {4431, "s4431_32_range_a_conc_2/p4422_32_100xxwert_conc_a"}},
         {50, 60}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto heldBy = [this, &c](double value) {
            for (size_t i = 0; i < c.records.size(); ++i) {
                const float held = static_cast<float>(value == 0 ? c.values[i] : value);
                ASSERT_TRUE(Device().SetValue({c.records[i].first, 33}, kMaximumAt,
                                              platform::Variant(held)));
            }
        };
        Open("exported" + std::to_string(++n), kOrderCode, 1);
        ASSERT_TRUE(Script("new\nconnect\n")) << Trace();
        heldBy(0);
        ASSERT_TRUE(Script("upload\nexport " + document + "\n")) << Trace();
        Open("imported" + std::to_string(n), kOrderCode, 1);
        ASSERT_TRUE(Script("new\nconnect\n")) << Trace();
        heldBy(9);
        EXPECT_TRUE(Script("upload\nimport " + document + "\ndownload\n"));
        SCOPED_TRACE(Trace());
        EXPECT_NE(out_.str().find(": True\n"), std::string::npos);
        for (size_t i = 0; i < c.records.size(); ++i) {
            const auto detail = session_->Frame().Detail(session_->Tag(), c.records[i].second);
            ASSERT_TRUE(detail.has_value()) << c.records[i].second;
            EXPECT_NEAR(platform::CDbl(platform::Variant(detail->Row.Value)), c.values[i], 1e-4);
            EXPECT_NEAR(platform::CDbl(Device().Value(c.records[i].first, 33, kMaximumAt)),
                        c.values[i], 1e-4);
        }
    }
}

// A value with no valid value in a record the configuration does not use is left out of the
// parameter document without the export's failure line and without failing the export, as it
// fails no write (it is named as a download leaves it out); a record's copy of a central unit,
// always valid, does not make the record used.
TEST_F(UnusedRecordShellTest, AnUnusedRecordsValueWithoutAValidValueIsLeftOutUnnamed) {
    const std::string document = (folder_ / "doc.xml").string();
    const struct {
        const char* name;
        std::string prepare;  // after `new`, saved and closed
        std::vector<demo::testing::BagEntry> entries;
        std::string script;               // after `open`
        std::vector<std::string> absent;  // paths the document does not carry
    } cases[] = {
        {"terminal A's volume flow range refused while A measures mass flow",
         "upload\n",
         {{kVolumeRangeA, 5, "1E+39"}},
         std::string("set ") + kMassRangeA + " 300\ndownload\nexport " + document + "\n",
         {kVolumeRangeA}},
        {"the factor of a user unit nobody chose",
         "upload\n",
         {{kVolumeFactor, 8, "abc"}},
         "download\nexport " + document + "\n",
         {kVolumeFactor}},
        {"the unit changed while such a record is left out, then an upload",
         "upload\n",
         {{kVolumeRangeA, 5, "1E+39"}},
         "set p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss l/s\n"
         "download\nupload\ndownload\nexport " +
             document + "\n",
         {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("doc" + std::to_string(++n), kOrderCode, 1);
        ASSERT_TRUE(Script("new\n" + c.prepare + "save\nclose\n")) << Trace();
        Spoil(c.entries);
        EXPECT_TRUE(Script("open\n" + c.script));
        SCOPED_TRACE(Trace());
        EXPECT_NE(out_.str().find("download finished"), std::string::npos);
        EXPECT_EQ(err_.str().find("nothing was sent"), std::string::npos);
        EXPECT_EQ(err_.str().find(kLeftOut), std::string::npos);
        const std::string written = Read(document);
        EXPECT_NE(written.find(kNonHartMaximum), std::string::npos);
        for (const std::string& path : c.absent) {
            EXPECT_EQ(written.find("name=\"" + path + "\""), std::string::npos) << path;
            EXPECT_NE(err_.str().find("left out as a download leaves it out, of a record the "
                                      "configuration does not use or no page shows: " +
                                      path + " "),
                      std::string::npos)
                << path;
        }
    }
}

}  // namespace
