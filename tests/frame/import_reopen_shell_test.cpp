// An import leaves what a reopen of its result reads: each value, its mark and its use, what the
// export carries and what a download sends. It resets a value only where it stores the setting
// that decides it, and its report names what each value it did not take holds and why.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "converter_change_fixture.h"

namespace {

using demo::testing::AtConverter;

constexpr const char* kSynchronisationD =
    "p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati";
constexpr uint16_t kSynchronisationObject = 38829;
constexpr uint16_t kHardwareBObject = 42097;
constexpr uint16_t kVelocityUnitObject = 42202;
constexpr const char* kMassFlowUnit =
    "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss";
constexpr const char* kMassFlowFactor =
    "p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss";
constexpr uint16_t kMassFlowFactorObject = 32397;
constexpr uint16_t kMassFlowUnitObject = 42210;
constexpr const char* kMassFlowRangeA100 =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
constexpr uint16_t kMassFlowRangeAObject = 42410;
constexpr const char* kVelocityUnit =
    "p42202_32_einheitxgeschwindigkeit/p42202_32_einheitxgeschwindigkeit";
constexpr const char* kVelocityCopyRangeB =
    "s42472_32_messbereich_b_durchflussgeschwin/p42202_32_einheitxgeschwindigkeit";
constexpr const char* kVelocityCopyLimitB =
    "s42445_32_grenzwert_b_durchflussgeschwindi/p42202_32_einheitxgeschwindigkeit";

class ImportReopenShellTest : public demo::testing::ConverterChangeTest {
  protected:
    // The "value" and "state" lines `show` prints for each path.
    std::string Shown(const std::vector<std::string>& paths) {
        std::string script;
        for (const std::string& path : paths) script += "show " + path + "\n";
        Script(script);
        std::string lines;
        const std::string out = out_.str();
        const std::regex line(R"(\n  (value|state) +[^\n]*)");
        for (auto it = std::sregex_iterator(out.begin(), out.end(), line);
             it != std::sregex_iterator(); ++it) {
            lines += it->str();
        }
        return lines;
    }
    // Whether an export succeeds, with what it names on standard error.
    std::string Exported(const std::string& file) {
        const bool whole = Script("export " + (folder_ / file).string() + "\n");
        return (whole ? "whole" : "not whole") + std::string("\n") + err_.str();
    }
};

// Each case imports a document into a project whose converter changed a setting of its own
// first, and compares what the import leaves with what save, close and open read: the rows'
// values, marks and uses, the export and the download (and what the converter holds after it).
TEST_F(ImportReopenShellTest, AnImportLeavesWhatAReopenReads) {
    struct Case {
        const char* Name;
        const char* DocumentOrderCode;
        std::vector<AtConverter> DocumentConverter;  // changed before the document's upload
        std::string DocumentScript;                  // after the upload, before the export
        const char* OrderCode;
        std::string Before;                  // after new and upload, before the converter changes
        std::vector<AtConverter> Converter;  // the converter's own change
        std::string After;                   // after the change, before the import
        std::vector<std::string> Watched;
        std::vector<std::string> ImportReport;  // patterns of the import's report
        std::string ShownAfterImport;           // a pattern of what `show` prints after the import
        uint16_t Object;                        // the converter's value after the download
        int32_t ConverterHolds;
        // Whether a watched value the import left other than the converter's waits for the
        // download (as `show` tells it before the download); empty: not asked.
        std::string WaitsForTheDownload = {};
    };
    const std::string synchronisationRow =
        std::string(kSynchronisationD) +
        R"(: offered 1, holds 1 \(1 \("On"\), which the configuration does not offer while )"
        R"(p42097_32_hardware_b/p42097_32_hardware_b \("Function of terminal B"\) is )";
    const Case cases[] = {
        // A page read brings the converter's velocity unit 32, which its list lacks: the unit
        // and its records' copies are marked; the document's m/s frees all of them.
        {"the velocity unit's copies freed by the import of a listed unit",
         "QH520114GG",
         {},
         "",
         "QH520114GG",
         "save\n",
         {{kVelocityUnitObject, 32}},
         "nav\nnode \"Units\"\nread\nnav close\n",
         {kVelocityUnit, kVelocityCopyRangeB, kVelocityCopyLimitB},
         {},
         R"(\n  value +m/s)",
         kVelocityUnitObject,
         21},
        // The document's terminal B function is refused; its synchronisation's use ("not
        // used" where that function cannot pulse) is the rules' and stays as they derive it.
        {"the synchronisation's use stays the one the rules derive",
         "QH50011100",
         {},
         "",
         "QH520114AA",
         "",
         {{kHardwareBObject, 37}},
         "upload\nsave\n",
         {kSynchronisationD},
         {},
         R"(\n  state +ok)",
         kSynchronisationObject,
         0},
        // The converter's synchronisation On, kept and marked where slot B cannot pulse: the
        // report says what the value holds and why the configuration does not offer it.
        {"the report names what a value not taken holds and why",
         "QH520114CC",
         {},
         std::string("set ") + kSynchronisationD + " 1\n",
         "QH520114AA",
         "save\n",
         {{kSynchronisationObject, 1}},
         "upload\n",
         {kSynchronisationD},
         {synchronisationRow},
         R"(\n  value +On)",
         kSynchronisationObject,
         1},
        // The document's counter-1 selection differs from the project's: its store decides
        // nothing of the synchronisation (slot B's function does), which keeps the converter's
        // On, as document and converter hold it; the download leaves it to the converter.
        {"a store of a setting that does not decide the value resets nothing",
         "QH50011100",
         {{kHardwareBObject, 38}},
         std::string("set ") + kSynchronisationD + " 1\n",
         "QH520114AA",
         "save\n",
         {{kSynchronisationObject, 1}},
         "upload\n",
         {kSynchronisationD},
         {},
         R"(\n  value +On)",
         kSynchronisationObject,
         1},
        // The document's Off taken where the converter switched the synchronisation On and
        // slot B cannot pulse: the row is unused, but the download writes its record, so the
        // Off waits for it. Its store set slot B's rule off, whose reset of the value just
        // stored announced it again within the import's notice: that was taken for a rule
        // putting the value back, and the row claimed to equal the converter.
        {"a value stored into an unused row waits for the download that sends it",
         "QH520114GG",
         {},
         "",
         "QH520114GG",
         "",
         {{kSynchronisationObject, 1}},
         "upload\n",
         {kSynchronisationD},
         {},
         R"(\n  value +Off)",
         kSynchronisationObject,
         0,
         "yes, changed"},
        // The document's user unit 247 with its factor 1 where the converter holds the
        // factor 1000 beside another unit: the unit's rule gives the factor its use within the
        // factor's own notice, which announced it again in the same way.
        {"a user unit's factor the import stored waits for the download",
         "QH520114CC",
         {},
         std::string("set ") + kMassFlowUnit + " 247\n",
         "QH520114CC",
         std::string("set ") + kMassFlowUnit + " 247\nset " + kMassFlowFactor + " 1000\nset " +
             kMassFlowUnit + " 73\ndownload\n",
         {},
         "",
         {kMassFlowFactor},
         {},
         R"(\n  value +1\n)",
         kMassFlowFactorObject,
         1,
         "yes, changed"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string document =
            (folder_ / ("document-" + std::to_string(++n) + ".xml")).string();
        options_.OrderCode = c.DocumentOrderCode;
        Start("document-" + std::to_string(n));
        ASSERT_TRUE(Script("new\n")) << err_.str();
        Change(c.DocumentConverter);
        ASSERT_TRUE(Script("upload\n" + c.DocumentScript)) << err_.str();
        // A value the converter holds that no configuration offers is left out of it.
        Script("export " + document + "\n");
        ASSERT_TRUE(std::filesystem::exists(document)) << err_.str();

        options_.OrderCode = c.OrderCode;
        Start("project-" + std::to_string(n));
        ASSERT_TRUE(Script("new\nupload\n" + c.Before)) << err_.str();
        Change(c.Converter);
        ASSERT_TRUE(Script(c.After)) << err_.str();
        Script("import " + document + "\n");
        const std::string report = out_.str();
        SCOPED_TRACE(report + "\n--- errors:\n" + err_.str());
        for (const std::string& pattern : c.ImportReport) {
            EXPECT_TRUE(std::regex_search(report, std::regex(pattern))) << pattern;
        }
        if (!c.WaitsForTheDownload.empty()) {
            for (const std::string& path : c.Watched) {
                Script("show " + path + "\n");
                EXPECT_TRUE(std::regex_search(
                    out_.str(), std::regex("\n  not yet downloaded +" + c.WaitsForTheDownload)))
                    << out_.str();
            }
        }
        const std::string exported = Exported("after-import.xml");
        const bool downloaded = Script("download\n");
        EXPECT_EQ(ConverterHolds(c.Object), c.ConverterHolds);
        const std::string shown = Shown(c.Watched);
        EXPECT_TRUE(std::regex_search(shown, std::regex(c.ShownAfterImport))) << shown;

        ASSERT_TRUE(Script("save\nclose\nopen\n")) << err_.str();
        EXPECT_EQ(Shown(c.Watched), shown);
        EXPECT_EQ(Exported("after-reopen.xml"), exported);
        EXPECT_EQ(Script("download\n"), downloaded) << err_.str();
        EXPECT_EQ(ConverterHolds(c.Object), c.ConverterHolds);
    }
}

// A document whose user-unit factor the unit's rule refuses (it would take a value held in the
// unit beyond a Single): the factor stays, and the import is no success but names the factor.
// The document's numbers in the unit still state their quantity at the document's own factor:
// the row shows it at the factor the set keeps, the download sends it, and once the converter
// holds it nothing blocks the factor any more.
TEST_F(ImportReopenShellTest, AFactorTheRuleRefusesFailsTheImport) {
    const std::string exported = (folder_ / "unit-247.xml").string();
    options_.OrderCode = "QH52011D10";
    Start("document");
    ASSERT_TRUE(Script(std::string("new\nupload\nset ") + kMassFlowUnit + " 247\nexport " +
                       exported + "\n"))
        << err_.str();
    std::ifstream in(exported);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex factor("(name=\"" + std::string(kMassFlowFactor) +
                            "\"[^>]*><fdt:Value[^>]*><fdt:Display string=\")[^\"]*\"");
    ASSERT_TRUE(std::regex_search(text, factor));
    const std::string document = (folder_ / "factor-1E38.xml").string();
    std::ofstream(document) << std::regex_replace(text, factor, "$011E+38[]\"");

    // The converter's 100 % value either differs from the document's text at the factor 1000 or
    // shows it (0.2 kg/s is "200" at the factor 1000): the same text is another quantity at the
    // document's factor.
    for (const std::optional<float> heldRangeA100 : {std::optional<float>(), {0.2f}}) {
        SCOPED_TRACE(heldRangeA100 ? "the 100 % value shows the document's text" : "another");
        Start(heldRangeA100 ? "project-shown" : "project");
        ASSERT_TRUE(Script("new\n")) << err_.str();
        const uint8_t userUnit = 247;
        Device().SetValueBytes({kMassFlowUnitObject, 33}, 5,
                               std::span<const uint8_t>(&userUnit, 1));
        Device().SetValue({kMassFlowFactorObject, 33}, 5, platform::Variant(1000.0f));
        if (heldRangeA100) {
            Device().SetValue({kMassFlowRangeAObject, 33}, 9, platform::Variant(*heldRangeA100));
        }
        ASSERT_TRUE(Script("upload\n")) << err_.str();
        Script("import " + document + "\n");
        const std::string report = out_.str();
        // The user is told once why the factor stays.
        const std::regex refusal("The factor 1E\\+38 of the unit [^\n]* is refused");
        EXPECT_EQ(std::distance(std::sregex_iterator(report.begin(), report.end(), refusal),
                                std::sregex_iterator()),
                  1)
            << report;
        EXPECT_TRUE(std::regex_search(report, std::regex(": False"))) << report;
        EXPECT_TRUE(std::regex_search(report, std::regex(std::string(kMassFlowFactor) +
                                                         ": offered 1E\\+38\\[\\], holds 1000")))
            << report;
        EXPECT_TRUE(
            std::regex_search(Shown({kMassFlowFactor}), std::regex(R"(\n  value +1000\n)")));

        // The 100 % value offered as 200 at the factor 1E+38 is 2E-36 kg/s: 2E-33 at the factor
        // 1000.
        EXPECT_TRUE(std::regex_search(Shown({kMassFlowRangeA100}),
                                      std::regex(R"(\n  value +2E-33 kg/s\n)")))
            << Shown({kMassFlowRangeA100});
        ASSERT_TRUE(Script("download\n")) << err_.str();
        EXPECT_FLOAT_EQ(
            static_cast<float>(platform::CDbl(Device().Value(kMassFlowRangeAObject, 33, 9))),
            2E-36f);
        Script("import " + document + "\n");
        EXPECT_NE(out_.str().find(": True\n"), std::string::npos) << out_.str();
        EXPECT_TRUE(
            std::regex_search(Shown({kMassFlowFactor, kMassFlowRangeA100}),
                              std::regex(R"(\n  value +10{38}\n[\s\S]*\n  value +200 kg/s\n)")));
    }
}

}  // namespace
