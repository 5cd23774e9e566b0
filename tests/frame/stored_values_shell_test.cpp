// Values a project file holds that its parameters cannot take, opened in the terminal session:
// refused at the load and named in its one report, or kept with an input error that no full
// download sends. A refused value's element shows its default in the unit shown and marks it
// "needed"; no download or page write goes while its record holds it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "session.h"

namespace {

constexpr const char* kBagFile = "FT-101.bag.xml";
constexpr const char* kRangePath =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
constexpr const char* kDatePath = "p14008_32_hart_date/p14008_32_hart_date";
constexpr const char* kLoadReport =
    "Values of the project that their parameters cannot hold were not loaded";

// One stored entry: its key, the bag's type number and the value's text as the file holds it.
using Entry = demo::testing::BagEntry;
using demo::testing::NamedPattern;

class StoredValuesShellTest : public demo::testing::DemoSessionTest {
  protected:
    // A new instance saved once; every case starts from that file.
    void SetUp() override {
        DemoSessionTest::SetUp();
        ASSERT_TRUE(Run("new\nsave\n")) << err_.str();
        session_.reset();
        saved_ = ReadFile(folder_ / kBagFile);
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The saved project with the entries replaced, written over the instance's file.
    void StoreAltered(const std::vector<Entry>& entries) {
        std::ofstream(folder_ / kBagFile, std::ios::binary | std::ios::trunc)
            << demo::testing::WithEntries(saved_, entries);
    }

    // A fresh session on the altered project running the script.
    bool RunOn(const std::vector<Entry>& entries, const std::string& script) {
        StoreAltered(entries);
        out_.str("");
        err_.str("");
        return Run(script);
    }

    device::SimulatedDevice& Device() { return session_->Converter()->Device; }

    // How a refusal names the value at path, with the label the open session shows for it.
    std::string Named(const std::string& path) {
        const auto detail = session_->Frame().Detail(session_->Tag(), path);
        EXPECT_TRUE(detail.has_value()) << path;
        return demo::testing::Named(path, detail ? detail->Row.Label : "");
    }

    // One row of the gate's tables: a project prepared in a session of its own, entries of its
    // file spoilt, and a script that goes on in the same session (the simulated converter
    // keeps its values).
    struct GateCase {
        const char* name;
        std::string prepare;  // in a new project folder, ends with the instance closed
        std::vector<Entry> entries;
        std::function<void(device::SimulatedDevice&)> converter;  // after the file is spoilt
        std::string script;                                       // goes on in the session
        std::vector<std::string> out;
        std::vector<std::string> notOut;
        std::vector<device::ObjectKey> kept;  // the converter's first values the script keeps
    };

    void ExpectGateCases(const std::vector<GateCase>& cases) {
        int project = 0;
        for (const GateCase& c : cases) {
            SCOPED_TRACE(c.name);
            Start("gate-" + std::to_string(++project));
            ASSERT_TRUE(Script(c.prepare)) << out_.str() << err_.str();
            const std::filesystem::path file = std::filesystem::path(options_.Project) / kBagFile;
            saved_ = ReadFile(file);
            const std::string xml = demo::testing::WithEntries(saved_, c.entries);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << xml;
            if (c.converter) c.converter(session_->EnsureConverter().Device);
            std::vector<platform::Variant> before;
            for (const device::ObjectKey& key : c.kept) {
                before.push_back(session_->EnsureConverter().Device.Value(key));
            }
            Script(c.script);
            const std::string out = out_.str();
            SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
            demo::testing::ExpectStreams(out, err_.str(), c.out, c.notOut, {});
            for (size_t i = 0; i < c.kept.size(); ++i) {
                EXPECT_EQ(platform::CStr(Device().Value(c.kept[i])), platform::CStr(before[i]))
                    << c.kept[i].Object;
            }
        }
        session_.reset();
    }

    std::string saved_;
};

constexpr const char* kMassUnit =
    "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss";
constexpr const char* kHartFullCurrent =
    "s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom";
// A refusal that names only values to set advises no upload.
constexpr const char* kWithheld = "must be set first; nothing was sent:";

// A value the project keeps with an input error (a list value outside its list, a number out
// of range) keeps a full download from writing anything; the
// refusal names the record. Once the value is mended, the download goes through.
TEST_F(StoredValuesShellTest, ADownloadSendsNoValueMarkedWithAnInputError) {
    const struct {
        const char* name;
        std::vector<Entry> entries;
        const char* path;    // the value marked
        const char* record;  // the record the refusal names
        const char* mended;  // a value the element takes
        bool outsideList;    // a code its list lacks (9), else a number out of range
    } cases[] = {
        {"list value outside its list",
         {{"p38016_32_stromausgang_a_ctrl_vorzeichen/p38016_32_stromausgang_a_ctrl_vorzeichen", 2,
           "9"}},
         "p38016_32_stromausgang_a_ctrl_vorzeichen/p38016_32_stromausgang_a_ctrl_vorzeichen",
         "p38016_32_stromausgang_a_ctrl_vorzeichen/",
         "3",
         true},
        // (A code kept in a record no page shows, the RS485 parity without an RS485 module,
        // is left out by the download instead: MarkedValueDoorsShellTest.)
        {"flow direction outside its list",
         {{"p53461_32_uc_flow_direction/p53461_32_uc_flow_direction", 2, "9"}},
         "p53461_32_uc_flow_direction/p53461_32_uc_flow_direction",
         "p53461_32_uc_flow_direction/",
         "1",
         true},
        {"number out of range",
         {{"p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante", 4,
           "5000"}},
         "p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante",
         "p38004_32_stromausgang_a_zeitkonstante/",
         "3",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(RunOn(c.entries, std::string("open\nshow ") + c.path + "\ndownload\n"));
        std::string out = out_.str();
        std::string err = err_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err);
        EXPECT_NE(out.find("input error"), std::string::npos);
        EXPECT_EQ(out.find("download finished"), std::string::npos);
        EXPECT_NE(out.find("nothing was sent"), std::string::npos);
        // A code its list lacks is named with why and what frees it; a number by the set.
        const std::string named =
            c.outsideList
                ? Named(c.path) + " holds 9, which its list does not offer (free it: " + "set " +
                      c.path + " to one of its choices)"
                : "set " + Named(c.path);
        EXPECT_NE(out.find(std::string("| ") + c.record + ": " + named + "\n"), std::string::npos);
        EXPECT_NE(err.find("error: the download was not carried out"), std::string::npos);

        out_.str("");
        err_.str("");
        std::istringstream mend(std::string("set ") + c.path + " " + c.mended +
                                "\ndownload\nshow " + c.path + "\n");
        EXPECT_TRUE(demo::RunShell(*session_, mend, false)) << err_.str();
        out = out_.str();
        EXPECT_NE(out.find("download finished"), std::string::npos) << out;
        EXPECT_NE(out.find("differs from device    no"), std::string::npos) << out;
        session_.reset();
    }
}

// Stored values the load check let through, each refused at the load: the element takes its
// initial value (and unit), marked "needed", the one report names it, and the rest of the
// project opens.
TEST_F(StoredValuesShellTest, StoredValuesOfAnotherFormOrUnitAreRefused) {
    const std::string range = kRangePath;
    const struct {
        const char* name;
        std::vector<Entry> entries;
        const char* path;   // the element named in the report
        const char* shown;  // its value line after the load
    } cases[] = {
        {"number as &H text", {{range, 8, "&amp;H10"}}, kRangePath, "200 kg/s"},
        {"number as &O text", {{range, 8, "&amp;O20"}}, kRangePath, "200 kg/s"},
        {"unit of another quantity", {{range + ".Unit", 17, "39"}}, kRangePath, "200 kg/s"},
        {"date as text that is no date", {{kDatePath, 8, "abc"}}, kDatePath, nullptr},
        {"date as text of no calendar day", {{kDatePath, 8, "31.02.2005"}}, kDatePath, nullptr},
        {"date as a Double beyond every date", {{kDatePath, 5, "1E+308"}}, kDatePath, nullptr},
        {"date that is not a number", {{kDatePath, 7, "NaN"}}, kDatePath, nullptr},
        {"date beyond every date", {{kDatePath, 7, "1E+308"}}, kDatePath, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(RunOn(c.entries, std::string("open\nshow ") + c.path + "\n"));
        const std::string out = out_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
        const size_t report = out.find(kLoadReport);
        if (report == std::string::npos) {
            ADD_FAILURE() << "no load report";
            session_.reset();
            continue;
        }
        EXPECT_EQ(out.find(kLoadReport, report + 1), std::string::npos) << "one report";
        EXPECT_NE(out.find(std::string("| ") + c.path + "\n"), std::string::npos);
        EXPECT_NE(out.find("state                  needed"), std::string::npos);
        if (c.shown != nullptr) {
            EXPECT_NE(out.find(std::string("value                  ") + c.shown + "\n"),
                      std::string::npos);
        }
        session_.reset();
    }
}

// A stored unit of the DTM's own that does not convert into its initial unit is replaced at the
// load: uploads and downloads convert the values that follow it.
TEST_F(StoredValuesShellTest, AStoredOwnUnitThatDoesNotConvertIsReplaced) {
    EXPECT_TRUE(RunOn({{"Time_Unit", 17, "99"}, {"Length_Unit", 17, "200"}},
                      "open\nshow Time_Unit\nshow Length_Unit\nupload\nupload\ndownload\n"));
    const std::string out = out_.str();
    SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
    ASSERT_NE(out.find(kLoadReport), std::string::npos);
    EXPECT_NE(out.find("| Time_Unit\n"), std::string::npos);
    EXPECT_NE(out.find("| Length_Unit\n"), std::string::npos);
    EXPECT_NE(out.find("value                  s\n"), std::string::npos);
    EXPECT_NE(out.find("value                  mm\n"), std::string::npos);
    EXPECT_NE(out.find("upload finished"), out.rfind("upload finished")) << "two uploads";
    EXPECT_NE(out.find("download finished"), std::string::npos);
}

// A stored unit of the DTM's own loads only as one of its choices: 252 (a unit not specified)
// converts nothing and would send currents in amperes as milliamperes, so it is refused, named
// and marked "needed" like a unit of another quantity; another choice of the list loads as
// stored.
TEST_F(StoredValuesShellTest, AStoredOwnUnitLoadsOnlyAsOneOfItsChoices) {
    const struct {
        const char* element;
        const char* initial;  // the text of its initial unit
        const char* choice;   // another choice of its list, and its text
        const char* choiceText;
    } cases[] = {
        {"Current_Unit", "mA", "180", "A"},      {"Time_Unit", "s", "50", "min"},
        {"Length_Unit", "mm", "47", "in"},       {"UNIT_SELECTION_GRAPHIC_PAGE", "min", "51", "s"},
        {"UNIT_SELECTION_HOUR", "h", "53", "d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const std::string show = std::string("open\nshow ") + c.element + "\n";
        EXPECT_TRUE(RunOn({{c.element, 17, "252"}}, show));
        std::string out = out_.str();
        EXPECT_NE(out.find(kLoadReport), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("| ") + c.element + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("value                  ") + c.initial + "\n"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("state                  needed"), std::string::npos) << out;
        session_.reset();

        EXPECT_TRUE(RunOn({{c.element, 17, c.choice}}, show));
        out = out_.str();
        EXPECT_EQ(out.find(kLoadReport), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("value                  ") + c.choiceText + "\n"),
                  std::string::npos)
            << out;
        session_.reset();
    }
}

// A stored unit, flags or list-index entry that cannot be read is named in the load's report
// and the project still opens: a unit that is no unit takes the value with it (both initial),
// flags and list index take their defaults.
TEST_F(StoredValuesShellTest, UnreadableEntriesAreNamedAndTheRestLoads) {
    const std::string range = kRangePath;
    const struct {
        const char* name;
        Entry entry;
        std::string named;
        const char* shown;  // the stored 250 kg/s, or the initial value
    } cases[] = {
        {"unit as Integer 300", {range + ".Unit", 2, "300"}, range, "200 kg/s"},
        {"unit as Integer -1", {range + ".Unit", 2, "-1"}, range, "200 kg/s"},
        {"unit as text that names no unit", {range + ".Unit", 8, "abc"}, range, "200 kg/s"},
        {"flags as text", {range + ".Flags", 8, "abc"}, range + ".Flags", "250 kg/s"},
        {"list index as text",
         {range + ".m_CurValueListIndex", 8, "abc"},
         range + ".m_CurValueListIndex",
         "250 kg/s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A second stored value shows that the rest of the project loads.
        EXPECT_TRUE(RunOn({{range, 2, "250"}, c.entry, {"Time_Unit", 17, "50"}},
                          std::string("open\nshow ") + kRangePath + "\nshow Time_Unit\n"));
        const std::string out = out_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
        EXPECT_EQ(err_.str().find("could not load"), std::string::npos);
        EXPECT_NE(out.find(kLoadReport), std::string::npos);
        EXPECT_NE(out.find("| " + c.named + "\n"), std::string::npos);
        EXPECT_NE(out.find(std::string("value                  ") + c.shown + "\n"),
                  std::string::npos);
        EXPECT_NE(out.find("value                  min\n"), std::string::npos);
        session_.reset();
    }
}

// A value the project brought with a mark (outside its list, out of range) that an upload
// replaces by the converter's value loses the mark with it: `show` agrees with the page, the
// documentation and the download, which take the converter's value as it is.
TEST_F(StoredValuesShellTest, AnUploadedValueDropsTheMarkOfTheValueItReplaced) {
    const struct {
        const char* name;
        Entry entry;
        const char* shown;  // the converter's value
    } cases[] = {
        {"list value outside its list",
         {"p38016_32_stromausgang_a_ctrl_vorzeichen/p38016_32_stromausgang_a_ctrl_vorzeichen", 2,
          "9"},
         "Both flow directions"},
        {"number out of range",
         {"p1875_28_f_tube_amplitude/p1875_28_f_tube_amplitude", 2, "150"},
         "80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(RunOn({c.entry}, "open\nupload\nshow " + c.entry.key + "\ndownload\n"));
        const std::string out = out_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
        EXPECT_NE(out.find(std::string("value                  ") + c.shown + "\n"),
                  std::string::npos);
        EXPECT_NE(out.find("state                  ok\n"), std::string::npos);
        EXPECT_NE(out.find("download finished"), std::string::npos);
        session_.reset();
    }
}

// An unusable user-unit factor in the project is refused at the load whether its unit is in
// use or not: the factor takes its initial value and is named, and the download never sends
// the stored one nor the default in its place. While its unit is in use the download names the
// factor's record and sends nothing until an upload brings the converter's factor; while it is
// not, no write takes the factor's record, so the download goes without it.
TEST_F(StoredValuesShellTest, AnUnusableStoredFactorIsRefusedWhetherItsUnitIsInUseOrNot) {
    const struct {
        const char* family;
        const char* factor;
        const char* unitElement;
        const char* userUnit;
        const char* initial;
    } families[] = {
        {"volume flow",
         "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss",
         "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss", "245", "10"},
        {"mass flow", "p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss",
         "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss", "247", "1"},
    };
    const struct {
        int type;
        const char* text;
        bool inUse;
    } values[] = {{2, "0", true}, {2, "0", false}, {4, "-5", false}, {5, "1E-44", true}};
    for (const auto& f : families) {
        for (const auto& v : values) {
            SCOPED_TRACE(std::string(f.family) + " " + v.text + (v.inUse ? " in use" : ""));
            std::vector<Entry> entries = {{f.factor, v.type, v.text}};
            if (v.inUse) entries.push_back({f.unitElement, 17, f.userUnit});
            EXPECT_EQ(RunOn(entries, std::string("open\ndownload\nupload\nshow ") + f.factor +
                                         "\ndownload\n"),
                      !v.inUse);
            const std::string out = out_.str();
            SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
            EXPECT_NE(out.find(kLoadReport), std::string::npos);
            EXPECT_NE(out.find(std::string("| ") + f.factor + "\n"), std::string::npos);
            const std::string record =
                std::string(f.factor).substr(0, std::string(f.factor).find('/') + 1);
            EXPECT_EQ(
                out.find("| " + record + ": set " + Named(f.factor) + "\n") != std::string::npos,
                v.inUse);
            EXPECT_NE(out.find(std::string("device value           ") + f.initial + "\n"),
                      std::string::npos);
            EXPECT_NE(out.find("download finished"), std::string::npos);
            EXPECT_EQ(out.find("download finished") == out.rfind("download finished"), v.inUse)
                << "in use, the second download only";
            session_.reset();
        }
    }
}

// A factor 0 that the converter itself holds for a user unit not in use is shown as the
// converter's value by an upload and blocks no later download: the factor, not in use, declines
// a value its own validation refuses and keeps its usable one; the download leaves its record
// out, so the converter keeps its 0.
TEST_F(StoredValuesShellTest, AnUploadedFactorZeroOfAnUnusedUnitBlocksNoDownload) {
    const struct {
        const char* family;
        uint16_t object;
        const char* factor;
    } families[] = {
        {"volume flow", 32389,
         "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss"},
        {"mass flow", 32397,
         "p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss"},
    };
    int project = 0;
    for (const auto& f : families) {
        SCOPED_TRACE(f.family);
        session_.reset();
        options_.Project = (folder_ / ("zero-" + std::to_string(++project))).string();
        ASSERT_TRUE(Run("new\nconnect\n")) << err_.str();
        ASSERT_TRUE(
            session_->Converter()->Device.SetValue({f.object, 33}, 5, platform::Variant(0.0f)));
        out_.str("");
        err_.str("");
        std::istringstream lines(std::string("upload\nshow ") + f.factor +
                                 "\ndownload\ndownload\n");
        EXPECT_TRUE(demo::RunShell(*session_, lines, false)) << err_.str();
        const std::string out = out_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
        EXPECT_NE(out.find("device value           0\n"), std::string::npos);
        EXPECT_NE(out.find("download finished"), out.rfind("download finished")) << "two downloads";
        EXPECT_EQ(err_.str().find("error:"), std::string::npos);
        EXPECT_EQ(platform::CDbl(session_->Converter()->Device.Value({f.object, 33}, 5)), 0.0);
    }
    session_.reset();
}

// A refused stored value of a unit-dependent element: the initial value takes its place in the
// unit the element shows (its stored unit), marked "needed"; a unit change converts it as the
// default it is and leaves it withheld, and the save keeps the refused entry, named again at
// the next load. A twin that copies it takes it in its unit. Terminal A measures the quantity
// of the refused range, so that its record is one the configuration uses.
TEST_F(StoredValuesShellTest, ARefusedValueShowsItsDefaultInTheUnitShownAndStaysWithheld) {
    const std::string range = kRangePath;
    const auto measuredA = [](const char* code) {
        return Entry{"p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a", 3, code};
    };
    const struct {
        const char* name;
        std::vector<Entry> entries;  // the refused value is 1E+39, which no Single holds
        std::string refused;
        std::string shown;  // the element whose value is checked: the refused one or its twin
        const char* value;
        std::string unitChange;  // a set command of the unit
        const char* valueAfter;
        const char* record;  // the record the download names
    } cases[] = {
        {"mass flow in t/h",
         {{kMassUnit, 17, "78"}, {range + ".Unit", 17, "78"}, {range, 5, "1E+39"}},
         range,
         range,
         "720 t/h",
         std::string("set ") + kMassUnit + " kg/s",
         "200 kg/s",
         "s42410_32_messbereich_a_massedurchfluss/"},
        {"volume flow",
         {measuredA("21"),
          {"s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a", 5,
           "1E+39"}},
         "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a",
         "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a",
         "540 m3/h",
         "set p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss m3/s",
         "0.15 m3/s",
         "s42409_32_messbereich_a_volumendurchfluss/"},
        {"temperature",
         {measuredA("23"),
          {"s42411_32_messbereich_a_spulentemperatur/p42212_32_100xxwert_spulentemperatur_a", 5,
           "1E+39"}},
         "s42411_32_messbereich_a_spulentemperatur/p42212_32_100xxwert_spulentemperatur_a",
         "s42411_32_messbereich_a_spulentemperatur/p42212_32_100xxwert_spulentemperatur_a",
         "100.00 degC",
         "set p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur K",
         "373.15 K",
         "s42411_32_messbereich_a_spulentemperatur/"},
        {"density",
         {measuredA("24"),
          {"s42412_32_messbereich_a_leitfaehigkeit/p42216_32_100xxwert_dichte_a", 5, "1E+39"}},
         "s42412_32_messbereich_a_leitfaehigkeit/p42216_32_100xxwert_dichte_a",
         "s42412_32_messbereich_a_leitfaehigkeit/p42216_32_100xxwert_dichte_a",
         "1.5 kg/L",
         "set p42197_32_einheitxdichte/p42197_32_einheitxdichte kg/m3",
         "1500 kg/m3",
         "s42412_32_messbereich_a_leitfaehigkeit/"},
        {"current",
         {{"s42400_32_0x100x_strom_a_hart/p38049_32_stromausgang_a_0x_strom_hart", 5, "1E+39"}},
         "s42400_32_0x100x_strom_a_hart/p38049_32_stromausgang_a_0x_strom_hart",
         "s42400_32_0x100x_strom_a_hart/p38049_32_stromausgang_a_0x_strom_hart",
         "4 mA",
         "set Current_Unit A",
         "0.004 A",
         "s42400_32_0x100x_strom_a_hart/"},
        {"the non-HART twin of a current",
         {{kHartFullCurrent, 5, "1E+39"}},
         kHartFullCurrent,
         "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom",
         "20 mA",
         "set Current_Unit A",
         "0.02 A",
         "s42400_32_0x100x_strom_a_hart/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string show = "show " + c.shown + "\nshow " + c.refused + "\n";
        EXPECT_TRUE(RunOn(c.entries, "open\n" + show));
        std::string out = out_.str();
        EXPECT_NE(out.find("| " + c.refused + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("value                  ") + c.value + "\n"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find(std::string("default                ") + c.value + "\n"),
                  std::string::npos)
            << out;
        EXPECT_NE(out.find("state                  needed\n"), std::string::npos) << out;

        EXPECT_FALSE(Script(c.unitChange + "\n" + show + "download\nsave\nclose\nopen\n" + show));
        out = out_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
        const size_t reopened = out.find(kLoadReport);
        if (reopened == std::string::npos) {
            ADD_FAILURE() << "no load report at the second open";
            session_.reset();
            continue;
        }
        const std::string before = out.substr(0, reopened);
        const std::string after = out.substr(reopened);
        EXPECT_NE(before.find(std::string("value                  ") + c.valueAfter + "\n"),
                  std::string::npos);
        EXPECT_NE(before.find(kWithheld), std::string::npos);
        EXPECT_NE(before.find(std::string("| ") + c.record + ": set " + Named(c.refused) + "\n"),
                  std::string::npos);
        EXPECT_EQ(before.find("download finished"), std::string::npos);
        EXPECT_NE(after.find("| " + c.refused + "\n"), std::string::npos);
        EXPECT_NE(after.find(std::string("value                  ") + c.valueAfter + "\n"),
                  std::string::npos);
        EXPECT_NE(after.find("state                  needed\n"), std::string::npos);
        session_.reset();
    }
}

// A record that holds a refused stored value is never sent, and neither a download nor a page
// write leaves it out in silence: each fails before its first write and names the record and
// the value to set, the converter keeps what it held, and the refused row shows "needed". Once
// the value is set, the record goes with the user's other changes.
TEST_F(StoredValuesShellTest, ATransferNamesARecordWithARefusedValueAndSendsNothing) {
    const std::string range = kRangePath;
    const std::string lowerLimit =
        "s42414_32_stromausgang_a_begrenzung/p38003_32_stromausgang_a_untere_grenze";
    const std::string factor =
        "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss";
    const struct {
        const char* name;
        std::vector<Entry> entries;
        std::function<void(device::SimulatedDevice&)> converter;  // after connect
        std::string script;  // ends with the transfers that fail
        std::string record;
        std::string refused;
        device::ObjectKey object;  // what the converter must keep
        int position;
        double kept;
        std::string mend;  // sets the refused value and downloads
        double sent;       // what the converter holds at position afterwards
    } cases[] = {
        {"the 0 % value beside a refused 100 % value",
         {{range, 5, "1E+39"}},
         nullptr,
         "set s42410_32_messbereich_a_massedurchfluss/p42209_32_0xxwert_massendurchfluss_a 5\n"
         "download\nnode \"Current output A\"\n"
         "enter \"Value at 0 % of terminal A (mass flow)\" 6\nwrite\n",
         "s42410_32_messbereich_a_massedurchfluss/",
         range,
         {42410, 33},
         5,
         0,
         "set " + range + " 250\ndownload\n",
         6},
        {"the upper current limit beside a refused lower one",
         {{lowerLimit, 8, "abc"}},
         nullptr,
         "node \"Current output A\"\nenter \"Current output A upper limit\" 110\nwrite\n"
         "download\n",
         "s42414_32_stromausgang_a_begrenzung/",
         lowerLimit,
         {42414, 33},
         9,
         120,
         "set " + lowerLimit + " -110\ndownload\n",
         110},
        {"a user unit whose factor the load refused",
         {{factor, 4, "0"}},
         nullptr,
         "set p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss 245\n"
         "download\n",
         "p32389_32_user_unit_factor_volumenfluss/",
         factor,
         {42206, 33},
         5,
         19,
         "set " + factor + " 10\ndownload\n",
         245},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(RunOn(c.entries, "open\nconnect\n")) << err_.str();
        if (c.converter) c.converter(Device());
        EXPECT_FALSE(Script(c.script + "show " + c.refused + "\n"));
        std::string out = out_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
        EXPECT_NE(out.find(kWithheld), std::string::npos);
        EXPECT_NE(out.find("| " + c.record + ": set " + Named(c.refused) + "\n"),
                  std::string::npos);
        EXPECT_EQ(out.find("download finished"), std::string::npos);
        EXPECT_EQ(out.find("page written to the converter"), std::string::npos);
        EXPECT_NE(out.find("state                  needed\n"), std::string::npos);
        if (c.script.find("write") != std::string::npos) {
            EXPECT_NE(err_.str().find("the page's write failed"), std::string::npos);
        }
        EXPECT_EQ(platform::CDbl(Device().Value(c.object, c.position)), c.kept);

        EXPECT_TRUE(Script(c.mend)) << out_.str() << err_.str();
        EXPECT_NE(out_.str().find("download finished"), std::string::npos);
        EXPECT_EQ(platform::CDbl(Device().Value(c.object, c.position)), c.sent);
        session_.reset();
    }
}

// A value the project file could not give (refused at the load, kept with an input error, or
// copied from such a value) has one gate, where a write request is built: no writer puts its
// record on the line. Each case prepares a project in a session of its own, spoils entries of
// its file, and goes on in the same session (the simulated converter keeps its values): the
// writes fail before their first request and name the record and the value to set, the
// converter keeps what it held, and only a value given to the element frees it.
TEST_F(StoredValuesShellTest, AValueTheProjectDoesNotHoldValidlyNeverGoesOut) {
    const std::string counterSetValue =
        "s43307_32_zaehler_c_vorwahlwert_volumen_ein/p43306_32_zaehler_c_vorwahlwert_volumen";
    const std::string counterSelector = "p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c";
    const std::string volumeUnit =
        "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss";
    const std::string factor =
        "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss";
    const std::string rangeD =
        "s42425_32_messbereich_d_volumendurchfluss/p42224_32_100xxwert_volumendurchfluss_d";
    const std::string massUnit = kMassUnit;
    const std::string hartUnits = "nav\nnode \"HART units\"\npress next\n";
    const std::string lowerLimit =
        "s42414_32_stromausgang_a_begrenzung/p38003_32_stromausgang_a_untere_grenze";
    const std::string volumeRangeA =
        "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a";
    const std::string massRangeA = kRangePath;
    const std::string nonHartFullCurrent =
        "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom";
    const std::string refusal = "nothing was sent:";
    ExpectGateCases({
        {"(a) a page write frees no default that stands in",
         "new\nupload\nclose\n",
         {{counterSetValue, 8, "abc"}},
         [](device::SimulatedDevice& d) {
             ASSERT_TRUE(d.SetValue({43307, 33}, 5, platform::Variant(0.25f)));
         },
         "open\nconnect\nnode \"Counter 1\"\nwrite\nwrite\nshow " + counterSetValue + "\n",
         {refusal,
          "\\| s43307_32_zaehler_c_vorwahlwert_volumen_ein/: set " +
              NamedPattern(counterSetValue, "Counter C preset value (volume)") + "\n",
          "state                  needed\n"},
         {"page written to the converter"},
         {{43307, 33}}},
        {"(b) a shown-only read frees nothing",
         "new\nset " + counterSelector + " 22\ndownload\nclose\n",
         {{counterSelector, 8, "abc"}},
         nullptr,
         "open\nopen-ui 41\nwait 30s\nclose-ui 41\nshow " + counterSelector + "\ndownload\n",
         {refusal,
          "\\| p42143_32_messwert_zaehler_c/: set " +
              NamedPattern(counterSelector, "Counter C measured value") + "\n",
          "state                  needed\n"},
         {"download finished"},
         {{42143, 33}}},
        {"(c) a factor given back leaves its dependents as they were written",
         "new\nset " + volumeUnit + " 245\nset " + factor + " 100\nset " + rangeD + " 15\nclose\n",
         {{factor, 8, "abc"}},
         nullptr,
         "open\ndownload\nset " + factor + " 100\nshow " + rangeD + "\ndownload\n",
         {refusal,
          "\\| p32389_32_user_unit_factor_volumenfluss/: set " +
              NamedPattern(factor, "User unit factor, volume flow") + "\n",
          "value                  15 hl/s\n", "download finished"},
         {"150 hl/s"},
         {}},
        {"(d) the HART units method copies a unit with an input error",
         "new\nclose\n",
         {{massUnit, 17, "200"}},
         nullptr,
         "open\nconnect\n" + hartUnits,
         {refusal,
          "\\| p14178_32_HART_UNIT_Massflow/: " + NamedPattern(massUnit, "Mass flow unit") +
              " holds 200, which its list does not offer \\(free it: set " + massUnit +
              " to one of its choices\\)\n",
          "\\| p4760_32_HART_UNIT_Massflow_Concxflow1/: " +
              NamedPattern(massUnit, "Mass flow unit") + " holds 200, "},
         {"have been written"},
         {{14178, 33}, {4760, 33}}},
        {"(d) the HART units method copies the stand-in of a refused unit",
         "new\nset " + massUnit + " t/h\ndownload\n" + hartUnits + "press next\nnav close\nclose\n",
         {{massUnit, 8, "abc"}},
         nullptr,
         "open\nconnect\n" + hartUnits,
         {refusal, "\\| p14178_32_HART_UNIT_Massflow/: set " +
                       NamedPattern(massUnit, "Mass flow unit") + "\n"},
         {"have been written"},
         {{14178, 33}, {4760, 33}, {42210, 33}}},
        {"(e) a page write with an input error in one record sends nothing",
         "new\nupload\nsave\nclose\n",
         {{lowerLimit, 2, "-300"}},
         nullptr,
         "open\nconnect\nnode \"Current output A\"\nenter \"Current output A upper limit\" "
         "110\nwrite\n",
         {refusal, "\\| s42414_32_stromausgang_a_begrenzung/: set " +
                       NamedPattern(lowerLimit, "Current output A lower limit") + "\n"},
         {"page written to the converter"},
         {{42414, 33}}},
        {"(f) a record the configuration does not use refuses nothing and is not set",
         "new\nclose\n",
         {{volumeRangeA, 5, "1e39"}},
         nullptr,
         "open\nset " + massRangeA + " 300\ndownload\nset " + volumeRangeA + " 540\nshow " +
             massRangeA + "\ndownload\n",
         {"download finished[\\s\\S]*value                  300 kg/s\n[\\s\\S]*download finished"},
         {refusal, "set Value at 100 % of terminal A \\(volume flow\\)"},
         {}},
        {"(g) a stand-in is never copied onto its twin",
         "new\nupload\nset " + std::string(kHartFullCurrent) + " 19\nclose\n",
         {{kHartFullCurrent, 8, "abc"}},
         nullptr,
         "open\nset p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante"
         " 4\nclose\nopen\nshow " +
             nonHartFullCurrent + "\n",
         {"value                  19 mA\n"},
         {},
         {}},
        {"(h) the zero point writes no offset of the data set that stands in",
         "new\nupload\nclose\n",
         {{"s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent", 8, "abc"}},
         [](device::SimulatedDevice& d) {
             ASSERT_TRUE(d.SetValue({53200, 33}, 5, platform::Variant(0.25f)));
         },
         "open\nconnect\nnav\nnode \"Zero-point calibration\"\n"
         "enter \"Source of the zero offset\" 3\npress next\npress next\n",
         {refusal},
         {"has been written"},
         {{53200, 33}}},
        {"(h) the density calibration writes no point of the data set that stands in",
         "new\nupload\nclose\n",
         {{"p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r", 8, "abc"}},
         [](device::SimulatedDevice& d) {
             ASSERT_TRUE(d.SetValue({53208, 33}, 5, platform::Variant(1001.5f)));
         },
         "open\nconnect\nset ServicePassword 5190\nnav\nnode \"Density calibration\"\n"
         "enter \"Density calibration\" 5\npress next\npress next\n",
         {refusal},
         {"has ended"},
         {{53208, 33}}},
    });
}

// A record the project marks as needed (&H8 in its entry's flags) is a value the project holds
// no valid value for: every writer refuses it and names it, a refused input or a read that is
// only shown frees nothing, and `set`, a value typed in the row and a page read free it.
TEST_F(StoredValuesShellTest, ARecordMarkedNeededIsNotWrittenUntilAValueIsGiven) {
    const std::string rate =
        "p38843_32_pulsausgang_d_max__pulsrate/p38843_32_pulsausgang_d_max__pulsrate";
    const std::string massUnit = kMassUnit;
    // Valid, in use and needed.
    const std::vector<Entry> needed = {{rate + ".Flags", 3, "83886088"}, {rate, 4, "150"}};
    const std::string page = "open\nconnect\nnode \"Pulse output D\"\n";
    const std::string refusal = "nothing was sent:";
    const std::string named = "\\| p38843_32_pulsausgang_d_max__pulsrate/: set " +
                              NamedPattern(rate, "Pulse output D maximum pulse rate") + "\n";
    const std::string written = "page written to the converter";
    const std::string document = (folder_ / "shown.xml").string();
    const std::string nonHartFullCurrent =
        "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom";
    ExpectGateCases({
        {"a page write",
         "new\nupload\nsave\nclose\n",
         needed,
         nullptr,
         page + "write\nshow " + rate + "\n",
         {refusal, named, "state                  needed\n"},
         {written},
         {{38843, 33}}},
        {"a twin that holds the value given as it was held",
         "new\nupload\nsave\nclose\n",
         {{std::string(kHartFullCurrent) + ".Flags", 3, "83886088"}, {nonHartFullCurrent, 4, "19"}},
         nullptr,
         "open\nset " + std::string(kHartFullCurrent) +
             " 20\nconnect\nnode \"Current output A\"\nwrite\n",
         {written},
         {refusal},
         {}},
        {"a download",
         "new\nupload\nsave\nclose\n",
         needed,
         nullptr,
         "open\ndownload\n",
         {refusal, named},
         {"download finished"},
         {{38843, 33}}},
        {"a method that copies the value",
         "new\nclose\n",
         {{massUnit + ".Flags", 3, "83886088"}},
         nullptr,
         "open\nconnect\nnav\nnode \"HART units\"\npress next\n",
         {refusal, "\\| p14178_32_HART_UNIT_Massflow/: set " +
                       NamedPattern(massUnit, "Mass flow unit") + "\n"},
         {"have been written"},
         {{14178, 33}}},
        {"an input `set` refuses",
         "new\nupload\nsave\nclose\n",
         needed,
         nullptr,
         "open\nset " + rate + " abc\nconnect\nnode \"Pulse output D\"\nwrite\n",
         {refusal, named},
         {written},
         {{38843, 33}}},
        {"`set`",
         "new\nupload\nsave\nclose\n",
         needed,
         nullptr,
         "open\nset " + rate + " 120\nconnect\nnode \"Pulse output D\"\nwrite\nshow " + rate + "\n",
         {written, "device value           120 Hz\n", "state                  ok\n"},
         {refusal},
         {}},
        {"a value typed in the row",
         "new\nupload\nsave\nclose\n",
         needed,
         nullptr,
         page + "enter \"Pulse output D maximum pulse rate\" 120\nwrite\nshow " + rate + "\n",
         {written, "device value           120 Hz\n"},
         {refusal},
         {}},
        {"a page read",
         "new\nupload\nsave\nclose\n",
         needed,
         nullptr,
         page + "read\nwrite\nshow " + rate + "\n",
         {written, "value                  100 Hz\n", "state                  ok\n"},
         {refusal},
         {{38843, 33}}},
        {"an import of the value the row shows",
         "new\nupload\nset " + rate + " 150\nexport " + document + "\nsave\nclose\n",
         needed,
         nullptr,
         "open\nimport " + document + "\n" + page.substr(5) + "write\nshow " + rate + "\n",
         {written, "device value           150 Hz\n", "state                  ok\n"},
         {refusal},
         {}},
    });
}

// A number converted through a unit or a user-unit factor the project holds no valid value for
// would reach the converter in another unit: every writer refuses it and names the unit or
// factor, and a factor given back, however, leaves the numbers held in its unit as they were
// written.
TEST_F(StoredValuesShellTest, AValueIsNotConvertedThroughAUnitOrFactorHeldWithoutAValidValue) {
    const std::string tempUnit = "p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur";
    const std::string volumeUnit =
        "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss";
    const std::string factor =
        "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss";
    const std::string massUnit = kMassUnit;
    const std::string rangeD =
        "s42425_32_messbereich_d_volumendurchfluss/p42224_32_100xxwert_volumendurchfluss_d";
    const std::string volumeRangeA =
        "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a";
    const std::string refusal = "nothing was sent:";
    const std::string written = "page written to the converter";
    ExpectGateCases({
        {"(a) a temperature in a refused unit",
         "new\nset " + tempUnit +
             " degF\nset s53378_32_f_sys_cntr_temp_max_s520/p53497_32_f_sys_cntr_temp_max 194\n"
             "close\n",
         {{tempUnit, 8, "abc"}},
         nullptr,
         "open\nconnect\nnode \"Process control\"\nwrite\n",
         {refusal, "\\| s53378_32_f_sys_cntr_temp_max_s520/: set " +
                       NamedPattern(tempUnit, "Temperature unit") + "\n"},
         {written},
         {{53378, 33}}},
        {"(b) a volume flow in a user unit whose factor was refused",
         "new\nset " + volumeUnit + " 245\nset " + factor +
             " 100\nset p42300_32_display_1_v_objektnummer/p42300_32_display_1_v_objektnummer "
             "\"Volume flow\"\nset "
             "s43111_32_messbereich_disp1_volumendurchfl/p43102_32_100xxwert_volumendurchfl__disp1"
             " 15\nclose\n",
         {{factor, 8, "abc"}},
         nullptr,
         "open\nconnect\nnode \"Measuring page 1\"\nwrite\n",
         {refusal, "\\| s43111_32_messbereich_disp1_volumendurchfl/: set " +
                       NamedPattern(factor, "User unit factor, volume flow") + "\n"},
         {written},
         {{43111, 33}}},
        {"(b) a factor refused names no record the configuration does not use",
         "new\nset " + volumeUnit + " 245\nset " + factor + " 100\nclose\n",
         {{factor, 8, "abc"}},
         nullptr,
         "open\nconnect\ndownload\n",
         {refusal, "\\| s42425_32_messbereich_d_volumendurchfluss/: set " +
                       NamedPattern(factor, "User unit factor, volume flow") + "\n"},
         {"\\| s42409_32_messbereich_a_volumendurchfluss/", "download finished"},
         {{42409, 33}}},
        {"(c) a mass flow whose record keeps a copy of the refused unit",
         "new\nset " + massUnit + " t/h\nset " + std::string(kRangePath) + " 360\nclose\n",
         {{massUnit, 8, "abc"}},
         nullptr,
         "open\nconnect\nnode \"Current output A\"\nwrite\n",
         {refusal, "\\| s42410_32_messbereich_a_massedurchfluss/: set " +
                       NamedPattern(massUnit, "Mass flow unit") + "\n"},
         {written},
         {{42410, 33}}},
        {"(d) a refused factor given back by a page read",
         "new\nset " + volumeUnit + " 245\nset " + factor + " 100\nset " + rangeD +
             " 15\ndownload\nclose\n",
         {{factor, 8, "abc"}},
         nullptr,
         "open\nconnect\nnode Units\nread\nshow " + rangeD + "\ndownload\nupload\nshow " + rangeD +
             "\n",
         {"value                  15 hl/s\n", "download finished",
          "device value           15 hl/s\n"},
         {"150 hl/s", refusal},
         {}},
        {"(e) a unit given back while the factor its values are held in is refused",
         "new\nset " + volumeUnit + " 245\nset " + factor + " 100\nset " + rangeD +
             " 15\ndownload\nclose\n",
         {{volumeUnit, 8, "abc"}, {factor, 8, "abc"}},
         nullptr,
         "open\nconnect\nset " + volumeUnit + " m3/h\nshow " + rangeD + "\ndownload\n",
         {refusal, "value                  15 hl/s\n",
          "\\| s42425_32_messbereich_d_volumendurchfluss/: set " +
              NamedPattern(factor, "User unit factor, volume flow") + "\n"},
         {"download finished"},
         {{42425, 33}}},
        {"(e) the factor given while the unit names another, then a page write",
         "new\nset " + volumeUnit + " 245\nset " + factor +
             " 100\nset p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a \"Volume "
             "flow\"\nset " +
             volumeRangeA + " 15\nclose\n",
         {{factor, 8, "abc"}},
         nullptr,
         "open\nconnect\nset " + volumeUnit + " m3/h\nset " + factor +
             " 100\nnode \"Current output A\"\nwrite\nupload\nshow " + volumeRangeA + "\n",
         {written, "value                  540 m3/h\n"},
         {refusal},
         {}},
        {"(e) a user unit chosen while its factor is refused, then the factor given",
         "new\nset p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a \"Volume flow\"\nset " +
             volumeRangeA + " 540\nclose\n",
         {{factor, 8, "abc"}},
         nullptr,
         "open\nconnect\nset " + volumeUnit + " 245\nnode \"Current output A\"\nwrite\nset " +
             factor + " 100\nwrite\nshow " + volumeRangeA + "\nupload\nshow " + volumeRangeA + "\n",
         {refusal, written,
          "value                  15 hl/s\n[\\s\\S]*value                  540 m3/h\n"},
         {"value                  1.5 hl/s\n", "value                  54 m3/h\n"},
         {}},
        {"(e) the factor given first, then the unit",
         "new\nset " + volumeUnit + " 245\nset " + factor + " 100\nset " + rangeD +
             " 15\ndownload\nclose\n",
         {{volumeUnit, 8, "abc"}, {factor, 8, "abc"}},
         nullptr,
         "open\nconnect\nset " + factor + " 100\nset " + volumeUnit + " m3/h\nshow " + rangeD +
             "\ndownload\n",
         {"value                  540 m3/h\n", "download finished"},
         {refusal},
         {{42425, 33}}},
    });
}

// An answer is never decoded through a user-unit factor the project holds no valid value for
// (refused at the load, or the converter's NaN): the number keeps its base unit until a factor
// defines the unit, which then takes it, so the next download sends what the converter held.
// The upload reads the numbers before the factors; a page read reads them without their factor.
TEST_F(StoredValuesShellTest, AnAnswerIsNotDecodedThroughAFactorHeldWithoutAValidValue) {
    struct UserUnit {
        const char* upload;  // the row's name
        std::string unit;
        std::string code;
        std::string factor;
        std::string value;  // a number held in the unit, given as 15
        std::string shown;  // as show prints it
        device::ObjectKey record;
        std::string prepare;  // what makes the value used
    };
    const UserUnit units[] = {
        {"an upload, unit 245",
         "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss",
         "245",
         "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss",
         "s42425_32_messbereich_d_volumendurchfluss/p42224_32_100xxwert_volumendurchfluss_d",
         "15 hl/s",
         {42425, 33},
         ""},
        {"an upload, unit 247",
         kMassUnit,
         "247",
         "p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss",
         kRangePath,
         "15 kg/s",
         {42410, 33},
         ""},
        {"an upload, unit 242",
         "p42198_32_einheitxvolumen/p42198_32_einheitxvolumen",
         "242",
         "p32381_32_user_unit_factor_volume/p32381_32_user_unit_factor_volume",
         "s43307_32_zaehler_c_vorwahlwert_volumen_ein/p43306_32_zaehler_c_vorwahlwert_volumen",
         "15 hl",
         {43307, 33},
         ""},
        {"an upload, unit 244",
         "p42199_32_einheitxmasse/p42199_32_einheitxmasse",
         "244",
         "p32385_32_user_unit_factor_mass/p32385_32_user_unit_factor_mass",
         "s43309_32_zaehler_c_vorwahlwert_masse_einhe/p43308_32_zaehler_c_vorwahlwert_masse",
         "15 kg",
         {43309, 33},
         "set p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c \"Mass flow\"\n"},
    };
    const auto given = [](const UserUnit& u) {
        return "new\n" + u.prepare + "set " + u.unit + " " + u.code + "\nset " + u.factor +
               " 100\nset " + u.value + " 15\ndownload\nclose\n";
    };
    std::vector<GateCase> cases;
    for (const UserUnit& u : units) {
        cases.push_back({u.upload,
                         given(u),
                         {{u.factor, 8, "abc"}},
                         nullptr,
                         "open\nupload\nshow " + u.value + "\ndownload\n",
                         {"value                  " + u.shown + "\n", "download finished"},
                         {"value                  1\\.5 ", "value                  0\\.15 "},
                         {u.record}});
    }
    // A display range of the volume flow, read by its page alone.
    const UserUnit& volume = units[0];
    const std::string range =
        "s43111_32_messbereich_disp1_volumendurchfl/p43102_32_100xxwert_volumendurchfl__disp1";
    const std::string display = "new\nset " + volume.unit + " 245\nset " + volume.factor +
                                " 100\nset p42300_32_display_1_v_objektnummer/"
                                "p42300_32_display_1_v_objektnummer \"Volume flow\"\nset " +
                                range + " 15\ndownload\nclose\n";
    const std::string readAndGive = "nav\nnode \"Measuring page 1\"\nread\nshow " + range +
                                    "\nset " + volume.factor + " 100\nshow " + range +
                                    "\ndownload\n";
    const std::vector<std::string> baseThenUser = {
        "value                  0\\.15 m3/s\n[\\s\\S]*value                  15 hl/s\n",
        "download finished"};
    cases.push_back({"a page read, the factor refused at the load",
                     display,
                     {{volume.factor, 8, "abc"}},
                     nullptr,
                     "open\n" + readAndGive,
                     baseThenUser,
                     {"1\\.5 hl/s"},
                     {{43111, 33}}});
    cases.push_back(
        {"a page read, the converter's factor NaN",
         display,
         {},
         [](device::SimulatedDevice& d) {
             ASSERT_TRUE(d.SetValue({32389, 33}, 5,
                                    platform::Variant(std::numeric_limits<float>::quiet_NaN())));
         },
         "open\nnav\nnode Units\nread\n" + readAndGive,
         baseThenUser,
         {"1\\.5 hl/s"},
         {{43111, 33}}});
    ExpectGateCases(cases);
}

// Save, close and open change no mark: a number outside its row's range opens as the save left
// it. The converter's value, which an upload takes unmarked, opens unmarked and is downloaded;
// one the save found marked (a project's edited entry) opens marked and is withheld. A typed
// value outside the range is refused as before.
TEST_F(StoredValuesShellTest, AReopenOpensAValueOutsideItsRangeAsTheSaveLeftIt) {
    const std::string point =
        "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1";
    const std::string round = "save\nclose\nopen\nshow " + point + "\n";
    const auto outside = [](device::SimulatedDevice& d) {
        ASSERT_TRUE(d.SetValue({23557, 33}, 5, platform::Variant(0.0058f)));
    };
    ExpectGateCases({
        {"the converter's point, uploaded",
         "new\nclose\n",
         {},
         outside,
         "open\nconnect\nupload\n" + round + round + "connect\ndownload\n",
         {"value                  5\\.8 mA\n[^>]*state                  ok\n[^]*"
          "value                  5\\.8 mA\n[^>]*state                  ok\n",
          "download finished"},
         {"input error", kWithheld},
         {{23557, 33}}},
        {"an edited entry, saved marked",
         "new\nupload\nclose\n",
         {{point, 4, "5.8"}},
         nullptr,
         "open\nshow " + point + "\n" + round + "connect\ndownload\n",
         {"value                  5\\.8 mA\n[^>]*state                  input error\n[^]*"
          "value                  5\\.8 mA\n[^>]*state                  input error\n",
          kWithheld},
         {"download finished"},
         {}},
        {"a typed value outside the range",
         "new\nupload\nclose\n",
         {},
         nullptr,
         "open\nset " + point + " 5.8\n" + round,
         {"value                  4 mA\n[^>]*state                  ok\n"},
         {"5\\.8 mA"},
         {}},
    });
}

// Only the display language index keeps a list the converter gave: the entry given to another
// selection (a hand-edited file) is named in the load's report, leaves the element's choices,
// and the next save does not write it back. The language index still takes its own.
TEST_F(StoredValuesShellTest, AConvertersListLoadsOnlyForTheElementThatKeepsOne) {
    const std::string detection =
        "p38041_32_stromausgang_a_fehlererkennung/p38041_32_stromausgang_a_fehlererkennung";
    const std::string language = "p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache";
    const std::string list = "<Property name=\"" + detection +
                             ".DeviceValueList\" type=\"8\"> 0:X| 1:A</Property>\n"
                             "<Property name=\"" +
                             language +
                             ".DeviceValueList\" type=\"8\"> 0:English| 1:German</Property>\n";
    const size_t at = saved_.find("<Property ");
    ASSERT_NE(at, std::string::npos);
    std::ofstream(folder_ / kBagFile, std::ios::binary | std::ios::trunc)
        << saved_.substr(0, at) + list + saved_.substr(at);
    EXPECT_TRUE(Run("open\nshow " + detection + "\nshow " + language + "\nsave\n"));
    const std::string out = out_.str();
    SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
    EXPECT_NE(out.find("| " + detection + ".DeviceValueList\n"), std::string::npos);
    EXPECT_EQ(out.find("| " + language), std::string::npos);
    EXPECT_NE(out.find("value                  On\n"), std::string::npos);
    EXPECT_EQ(out.find("1 = A"), std::string::npos);
    EXPECT_NE(out.find("choices                0 = English, 1 = German\n"), std::string::npos);
    const std::string file = ReadFile(folder_ / kBagFile);
    EXPECT_EQ(file.find(detection + ".DeviceValueList"), std::string::npos);
    EXPECT_NE(file.find(language + ".DeviceValueList"), std::string::npos);
}

}  // namespace
