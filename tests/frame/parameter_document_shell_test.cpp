// The parameter document taken out of the frame and brought back in through the terminal
// session: export writes it to a file, import hands a file's document to the DTM and reports
// the answer, the elements announced as changed and the values the instance does not hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "device/standard_objects.h"
#include "platform/atomic_file.h"
#include "platform/variant.h"
#include "platform/vb_string.h"
#include "session.h"

namespace {

constexpr const char* kTimeConstantA =
    "p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante";

// Each variable of a parameter document with its display text, "path text", in document order.
std::vector<std::string> DocumentDisplays(const std::string& text) {
    const std::regex variable(
        R"re(name="([^"]+)"[^>]*><fdt:Value[^>]*><fdt:Display string="([^"]*)")re");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), variable);
         it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1].str() + " " + (*it)[2].str());
    }
    return found;
}

class ParameterDocumentShellTest : public demo::testing::DemoSessionTest {};

// A converter's settings go over to a project of another converter: its own document goes back
// in with True and no change; in the other project the settings are taken, the read-only
// identity values and detected modules it does not share are refused (False) and named.
TEST_F(ParameterDocumentShellTest, SettingsGoOverAndTheOtherConvertersOwnValuesAreNamed) {
    const std::string file = (folder_ / "settings.xml").string();
    Start("first");
    ASSERT_TRUE(Script(std::string("new\nupload\nset ") + kTimeConstantA + " 2\nsave\nexport " +
                       file + "\nimport " + file + "\n"))
        << err_.str();
    {
        const std::string out = out_.str();
        SCOPED_TRACE(out);
        EXPECT_TRUE(std::regex_search(
            out, std::regex("parameter document written to " + file + " \\([0-9]+ bytes\\)\n")));
        EXPECT_NE(out.find("import of " + file + ": True\n  0 elements changed\n"),
                  std::string::npos);
    }
    std::ifstream written(file, std::ios::binary);
    std::string document((std::istreambuf_iterator<char>(written)),
                         std::istreambuf_iterator<char>());
    EXPECT_NE(document.find(kTimeConstantA), std::string::npos);

    options_.OrderCode = "QH520114CC";
    Start("second");
    EXPECT_FALSE(Script("new\nupload\nimport " + file + "\nshow " + kTimeConstantA + "\n"));
    const std::string out = out_.str();
    const std::string err = err_.str();
    SCOPED_TRACE(out + "\n--- errors:\n" + err);
    demo::testing::ExpectStreams(
        out, err,
        {"import of [^\n]*: False\n  [1-9][0-9]* elements? changed\n[\\s\\S]*    " +
             std::string(kTimeConstantA) + "\n",
         "[1-9][0-9]* variables? of the document read otherwise after the import:\n",
         "    TC_C_Number_Detected/C_NUMBER_DETECTED: offered QH50011100, holds QH520114CC\n",
         "    p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a: offered 1, holds 6\n",
         "  value +2 s\n"},
        {"offered [^\n]*" + std::string(kTimeConstantA)},
        {"error: the DTM answered False: it refused a value of the document"});
}

// A user unit with its own text, a value held in it ahead of its unit element in the document
// (the simulated flow or density): another project imports the document with True, holds the
// value in that unit, and exports the same document.
TEST_F(ParameterDocumentShellTest, AValueInAUserUnitTheDocumentNamesAfterItGoesBackIn) {
    struct Row {
        const char* Unit;
        const char* Factor;
        const char* Text;
        const char* Code;
        const char* Value;
    };
    const Row rows[] = {
        {"p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss",
         "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss",
         "p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss", "245",
         "simulation_volume_flow"},
        {"p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss",
         "p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss",
         "p32399_32_user_unit_text_massefluss/p32399_32_user_unit_text_massefluss", "247",
         "simulation_mass_flow"},
        {"p42197_32_einheitxdichte/p42197_32_einheitxdichte",
         "p32401_32_user_unit_faktor_dichte/p32401_32_user_unit_faktor_dichte",
         "p32403_32_user_unit_text_dichte/p32403_32_user_unit_text_dichte", "248",
         "simulation_density"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Code);
        const std::string file = (folder_ / ("unit" + std::to_string(index) + ".xml")).string();
        const std::string again = (folder_ / ("again" + std::to_string(index) + ".xml")).string();
        Start("own" + std::to_string(index));
        ASSERT_TRUE(Script(std::string("new\nupload\nset ") + row.Unit + " " + row.Code + "\nset " +
                           row.Factor + " 2\nset " + row.Text + " myu\nsave\nexport " + file +
                           "\n"))
            << err_.str();
        Start("other" + std::to_string(index++));
        ASSERT_TRUE(Script("new\nupload\nimport " + file + "\nshow " + row.Value + "\nexport " +
                           again + "\n"))
            << out_.str() << err_.str();
        EXPECT_TRUE(std::regex_search(out_.str(), std::regex("unit +myu\n"))) << out_.str();
        const auto values = [](const std::string& path) {
            std::ifstream in(path, std::ios::binary);
            return DocumentDisplays(std::string((std::istreambuf_iterator<char>(in)),
                                                std::istreambuf_iterator<char>()));
        };
        EXPECT_EQ(values(again), values(file));
    }
}

// The save the DTM asks for after an import may fail (another run saved the project meanwhile,
// or the folder takes no file): the import says so and fails, as save and close do, while the
// imported values stay, shown as not saved, and the save is owed to the next close.
TEST_F(ParameterDocumentShellTest, AnImportWhoseSaveFailsSaysSoAndKeepsItsValues) {
    const std::string file = (folder_ / "a.xml").string();
    Start("A");
    ASSERT_TRUE(Script("new\nset Time_Unit min\nexport " + file + "\n")) << err_.str();
    struct Row {
        const char* Name;
        const char* Reason;
        std::function<void(demo::Session&, const std::filesystem::path& instanceFile)> Spoil;
        std::function<void(demo::Session&, const std::filesystem::path& instanceFile)> Mend;
    };
    const Row rows[] = {
        {"another run saved the project", "was changed on disk by another run",
         [](demo::Session&, const std::filesystem::path& instanceFile) {
             std::ofstream(instanceFile, std::ios::app) << "<!-- another run's save -->\n";
         },
         [](demo::Session&, const std::filesystem::path& instanceFile) {
             std::filesystem::remove(instanceFile);
         }},
        {"the folder takes no file", "(rename)",
         [](demo::Session& s, const std::filesystem::path&) {
             s.Frame().InjectWriteFailure(platform::WriteStep::Rename);
         },
         [](demo::Session& s, const std::filesystem::path&) {
             s.Frame().InjectWriteFailure(std::nullopt);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Start(std::string("P-") + row.Name);
        ASSERT_TRUE(Script("new\n")) << err_.str();
        const std::filesystem::path instanceFile = session_->Frame().InstanceFile("FT-101");
        row.Spoil(*session_, instanceFile);

        EXPECT_FALSE(Script("import " + file + "\nshow Time_Unit\nnav\n"));
        EXPECT_NE(out_.str().find("import of " + file + ": True\n"), std::string::npos)
            << out_.str();
        EXPECT_TRUE(std::regex_search(
            err_.str(), std::regex("error: the import of " + file + " was not saved: [^\n]*" +
                                   std::regex_replace(row.Reason, std::regex("[()]"), "\\$&"))))
            << err_.str();
        EXPECT_TRUE(std::regex_search(out_.str(), std::regex("value +min\n"))) << out_.str();
        EXPECT_NE(out_.str().find("The data set has changes that are not saved"), std::string::npos)
            << out_.str();

        // Owed to the close, which keeps the instance until the save reaches its file.
        EXPECT_FALSE(Script("close\n"));
        EXPECT_NE(err_.str().find("its data set was not saved"), std::string::npos) << err_.str();
        row.Mend(*session_, instanceFile);
        ASSERT_TRUE(Script("close\nopen\nshow Time_Unit\n")) << err_.str();
        EXPECT_TRUE(std::regex_search(out_.str(), std::regex("value +min\n"))) << out_.str();
    }
}

// import reads a regular file of at most 16 MiB, as instance files are read, and says so when
// the file holds no parameter document.
TEST_F(ParameterDocumentShellTest, ImportReadsOnlyARegularFileOfAtMost16MiB) {
    const std::filesystem::path large = folder_ / "large.xml";
    std::filesystem::create_directories(folder_);
    std::ofstream(large, std::ios::binary) << std::string((16u << 20) + 1, ' ');
    const std::filesystem::path damaged = folder_ / "damaged.xml";
    std::ofstream(damaged, std::ios::binary) << "<?xml version=\"1.0\"?>\n<FDT><DtmVariab";
    const std::filesystem::path other = folder_ / "other.xml";
    std::ofstream(other, std::ios::binary) << "<Other/>\n";
    const struct {
        std::string File;
        std::string Error;
    } cases[] = {
        {folder_.string(), " is not a regular file"},
        {(folder_ / "missing.xml").string(), " does not exist"},
        {large.string(), " is larger than 16777216 bytes"},
        {damaged.string(), " holds no parameter document the DTM could read"},
        {other.string(), " holds no parameter document the DTM could read"},
    };
    Start("project");
    ASSERT_TRUE(Script("new\n"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        EXPECT_FALSE(Script("import " + c.File + "\n"));
        EXPECT_NE(err_.str().find("error: " + c.File + c.Error), std::string::npos) << err_.str();
    }
}

// No parameter document carries a value the project holds no valid value for (refused at the
// load, marked with an input error, or a number encoded through a refused user-unit factor):
// export leaves each out, names it and fails; a project that imports the document keeps its
// own value and sends it; and an import that frees such a value counts and names it.
TEST_F(ParameterDocumentShellTest, NoDocumentCarriesAValueTheProjectHoldsNoValidValueFor) {
    const std::string volumeUnit =
        "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss";
    const std::string factor =
        "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss";
    const std::string rangeD =
        "s42425_32_messbereich_d_volumendurchfluss/p42224_32_100xxwert_volumendurchfluss_d";
    const std::string massRangeA =
        "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
    const std::string volumeRangeA =
        "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a";
    const std::string sign =
        "p38016_32_stromausgang_a_ctrl_vorzeichen/p38016_32_stromausgang_a_ctrl_vorzeichen";
    const std::string userUnit =
        "set " + volumeUnit + " 245\nset " + factor + " 100\nset " + rangeD + " 15\n";
    struct Row {
        const char* name;
        std::string prepare;  // project A after new; its file is spoilt after
        std::vector<demo::testing::BagEntry> entries;
        std::vector<std::string> leftOut;
        // Left out, of records the configuration does not use: named, failing nothing.
        std::vector<std::string> unused;
        std::string given;         // project B after new and upload
        device::ObjectKey record;  // where B's converter holds that value
        int position;
        // B then gives the value A shows (its stand-in) and exports: the import of that
        // document into A frees what it names ("" no such import).
        std::string asShown;
        std::string freed;
    };
    const Row rows[] = {
        {"a value refused at the load",
         "upload\n",
         {{massRangeA, 8, "abc"}},
         {massRangeA},
         {},
         "set " + massRangeA + " 250\n",
         {42410, 33},
         9,
         "set " + massRangeA + " 200\n",
         massRangeA},
        {"a value with an input error",
         "",
         {{sign, 2, "9"}},
         {sign},
         {},
         "",
         {38016, 33},
         5,
         "",
         ""},
        {"numbers held in a user unit whose factor was refused",
         userUnit,
         {{factor, 8, "abc"}},
         {factor, rangeD, "simulation_volume_flow"},
         {volumeRangeA},
         userUnit,
         {42425, 33},
         9,
         "set " + factor + " 10\n",
         factor},
    };
    int project = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string a = "A" + std::to_string(++project);
        const std::string b = "B" + std::to_string(project);
        const std::string fromA = (folder_ / (a + ".xml")).string();
        const std::string fromB = (folder_ / (b + ".xml")).string();
        Start(a);
        ASSERT_TRUE(Script("new\n" + row.prepare + "close\n")) << err_.str();
        const std::filesystem::path file = folder_ / a / "FT-101.bag.xml";
        std::ifstream in(file, std::ios::binary);
        const std::string saved((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        in.close();
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << demo::testing::WithEntries(saved, row.entries);

        EXPECT_FALSE(Script("open\nexport " + fromA + "\n"));
        std::ifstream written(fromA, std::ios::binary);
        const std::string document((std::istreambuf_iterator<char>(written)),
                                   std::istreambuf_iterator<char>());
        EXPECT_NE(out_.str().find("parameter document written to " + fromA), std::string::npos);
        for (const std::string& path : row.leftOut) {
            EXPECT_EQ(document.find("name=\"" + path + "\""), std::string::npos) << path;
            EXPECT_NE(err_.str().find("error: left out, the project holds no valid value for it: " +
                                      path + " (\""),
                      std::string::npos)
                << path;
        }
        for (const std::string& path : row.unused) {
            EXPECT_EQ(document.find("name=\"" + path + "\""), std::string::npos) << path;
            EXPECT_NE(err_.str().find("(left out as a download leaves it out, of a record the "
                                      "configuration does not use or no page shows: " +
                                      path + " (\""),
                      std::string::npos)
                << err_.str();
            EXPECT_EQ(err_.str().find("error: left out, the project holds no valid value for it: " +
                                      path + " "),
                      std::string::npos)
                << path;
        }

        Start(b);
        ASSERT_TRUE(Script("new\nupload\n" + row.given + "download\n")) << err_.str();
        device::SimulatedDevice& converter = session_->Converter()->Device;
        const double own = platform::CDbl(converter.Value(row.record, row.position));
        Script("import " + fromA + "\ndownload\n");
        EXPECT_NE(out_.str().find("download finished"), std::string::npos) << err_.str();
        EXPECT_EQ(platform::CDbl(converter.Value(row.record, row.position)), own);

        if (row.freed.empty()) continue;
        ASSERT_TRUE(Script(row.asShown + "export " + fromB + "\n")) << err_.str();
        Start(a);
        Script("open\nimport " + fromB + "\n");
        const std::string out = out_.str();
        EXPECT_TRUE(std::regex_search(out, std::regex("\n  [1-9][0-9]* elements? changed\n")))
            << out;
        EXPECT_NE(out.find("\n    " + row.freed + "\n"), std::string::npos) << out;
    }
}

// The export names every value it leaves out for want of a valid value, judged as a download
// judges it: a code the converter holds that the configuration does not offer, in a record no
// page shows, is left out by both, named with what it holds, and fails neither; one a page
// shows is refused by the download and fails the export.
TEST_F(ParameterDocumentShellTest, TheExportNamesWhatItLeavesOutAndFailsWhereADownloadRefuses) {
    const struct {
        const char* Name;
        uint16_t Object;  // the converter's one-byte setting given the code
        uint8_t Code;
        const char* Path;
        const char* Named;  // how the export names it
        bool Refused;       // a download refuses it (else it leaves it out)
    } rows[] = {
        {"pulse output D's measured value, terminal D without function", 42272, 27,
         "p42272_32_messwert_puls_d/p42272_32_messwert_puls_d",
         "(\"Pulse output D measured value\") holds 27", false},
        {"an RS485 parity, no RS485 module", 24623, 250,
         "p24623_32_rs485_parity/p24623_32_rs485_parity", "(\"RS485 parity\") holds 250", false},
        {"a flow direction its page shows", 53461, 9,
         "p53461_32_uc_flow_direction/p53461_32_uc_flow_direction", "(\"", true},
    };
    int index = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        options_.OrderCode = "QH52011D10";
        const std::string project = "gap" + std::to_string(index++);
        const std::string doc = (folder_ / (project + ".xml")).string();
        Start(project);
        session_->EnsureConverter().Device.SetValueBytes({row.Object, 33}, 5,
                                                         std::span<const uint8_t>(&row.Code, 1));
        ASSERT_TRUE(Script("new\nupload\n")) << err_.str();
        EXPECT_EQ(Script("export " + doc + "\n"), !row.Refused) << err_.str();
        const std::string err = err_.str();
        std::ifstream written(doc, std::ios::binary);
        const std::string document((std::istreambuf_iterator<char>(written)),
                                   std::istreambuf_iterator<char>());
        EXPECT_NE(document.find("<"), std::string::npos);
        EXPECT_EQ(document.find("name=\"" + std::string(row.Path) + "\""), std::string::npos);
        EXPECT_NE(err.find(std::string(row.Path) + " " + row.Named), std::string::npos) << err;
        EXPECT_EQ(err.find("error: left out, the project holds no valid value for it: " +
                           std::string(row.Path)) != std::string::npos,
                  row.Refused)
            << err;
        Script("download\n");
        EXPECT_EQ(out_.str().find("download finished") != std::string::npos, !row.Refused)
            << out_.str() << err_.str();
    }
}

// A read-only value of another project's document held in a user unit the document defines
// (the unit and its factor given by the document's own variables, the factor after the value)
// is weighed in that unit: the same quantity is no refusal, whatever factor the importing
// project holds meanwhile; another quantity is refused and named with what was offered and
// what is held afterwards.
TEST_F(ParameterDocumentShellTest, AReadOnlyValueInAUserUnitTheDocumentDefinesIsWeighedInIt) {
    const std::string density =
        "set p42197_32_einheitxdichte/p42197_32_einheitxdichte 248\n"
        "set p32401_32_user_unit_faktor_dichte/p32401_32_user_unit_faktor_dichte 2\n";
    const std::string massFlow =
        "set p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss 247\n"
        "set p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss 3.6\n";
    struct Row {
        const char* Name;
        std::string Settings;        // project A's, after its upload
        device::ObjectKey Measured;  // what both converters measure
        double InA, InB;             // in SI units
        bool Taken;
        std::vector<std::string> Out;
    };
    const Row rows[] = {
        {"the density at the factor 2", density, device::objects::kDensity, 1000, 1000, true, {}},
        {"the mass flow at the factor 3.6",
         massFlow,
         device::objects::kMassFlow,
         2.5,
         2.5,
         true,
         {}},
        {"a density the other converter does not measure",
         density,
         device::objects::kDensity,
         1000,
         1200,
         false,
         {"\n  1 variable of the document read otherwise after the import:\n"
          "    TC_density/TC_density: offered 2000\\[kg/m³\\], holds 2400\\[kg/m³\\]\n"}},
    };
    int project = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string file = (folder_ / ("p" + std::to_string(++project) + ".xml")).string();
        Start("A" + std::to_string(project));
        session_->EnsureConverter().Device.SetMeasuredValue(row.Measured, row.InA);
        ASSERT_TRUE(Script("new\nupload\n" + row.Settings + "save\nexport " + file + "\n"))
            << err_.str();
        Start("B" + std::to_string(project));
        session_->EnsureConverter().Device.SetMeasuredValue(row.Measured, row.InB);
        EXPECT_EQ(Script("new\nupload\nimport " + file + "\n"), row.Taken);
        const std::string out = out_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
        EXPECT_NE(out.find("import of " + file + (row.Taken ? ": True\n" : ": False\n")),
                  std::string::npos);
        for (const std::string& pattern : row.Out) {
            EXPECT_TRUE(std::regex_search(out, std::regex(pattern))) << pattern;
        }
    }
}

// The document's variables in another order: as exported, the factor of each user unit first,
// the factor last, or all reversed (the unit element after its values, the factor before them).
enum class Order { kAsExported, kFactorFirst, kFactorLast, kReversed };

std::string Reordered(const std::string& document, Order order) {
    const std::regex variable(R"(<fdt:DtmVariable [^>]*(/>|>[\s\S]*?</fdt:DtmVariable>))");
    std::vector<std::string> variables;
    std::string::size_type first = std::string::npos;
    std::string::size_type end = 0;
    for (auto it = std::sregex_iterator(document.begin(), document.end(), variable);
         it != std::sregex_iterator(); ++it) {
        if (first == std::string::npos) first = static_cast<std::string::size_type>(it->position());
        end = static_cast<std::string::size_type>(it->position() + it->length());
        variables.push_back(it->str());
    }
    const auto isFactor = [](const std::string& v) {
        return std::regex_search(
            v, std::regex(R"(^<fdt:DtmVariable name="p323[0-9]+_32_user_unit_fa[ck]tor)"));
    };
    std::vector<std::string> ordered;
    switch (order) {
        case Order::kAsExported:
            ordered = variables;
            break;
        case Order::kFactorFirst:
        case Order::kFactorLast: {
            std::vector<std::string> factors;
            std::vector<std::string> others;
            std::partition_copy(variables.begin(), variables.end(), std::back_inserter(factors),
                                std::back_inserter(others), isFactor);
            ordered = order == Order::kFactorFirst ? factors : others;
            const std::vector<std::string>& rest = order == Order::kFactorFirst ? others : factors;
            ordered.insert(ordered.end(), rest.begin(), rest.end());
            break;
        }
        case Order::kReversed:
            ordered.assign(variables.rbegin(), variables.rend());
            break;
    }
    std::string text = document.substr(0, first);
    for (const std::string& v : ordered) text += v;
    return text + document.substr(end);
}

// Another project's document with user units of any factor it can hold (the factor below 1 or
// far above it, so that the document's numbers lie outside the ranges the importing project's
// factor gives them) goes in with True whatever the order of its variables: each value is
// judged as the document defines its unit once the document's own definition is in place, and
// the project then exports the document it took.
class UserUnitDocumentTest : public ParameterDocumentShellTest {
  protected:
    struct Document {
        std::string Name;
        std::string Settings;  // project A's, after its upload
    };

    std::string Exported(size_t index) const {
        return (folder_ / ("exported" + std::to_string(index) + ".xml")).string();
    }

    void ExpectEveryOrderGoesIn(const std::vector<Document>& documents) {
        // Each document from a project of its own: a factor changed again and again would wear
        // the measured values held in the unit down by their last digit.
        for (size_t i = 0; i < documents.size(); ++i) {
            Start("A" + std::to_string(i));
            ASSERT_TRUE(Script("new\nupload\n" + documents[i].Settings + "save\nexport " +
                               Exported(i) + "\n"))
                << err_.str();
        }
        const auto values = [](const std::string& text) {
            std::vector<std::string> found = DocumentDisplays(text);
            std::sort(found.begin(), found.end());
            return found;
        };
        const auto read = [](const std::filesystem::path& path) {
            std::ifstream in(path, std::ios::binary);
            return std::string((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        };
        int project = 0;
        for (size_t i = 0; i < documents.size(); ++i) {
            const Document& document = documents[i];
            const std::string exported = read(Exported(i));
            for (const auto& [order, orderName] :
                 {std::pair{Order::kAsExported, "as exported"},
                  std::pair{Order::kFactorFirst, "the factor first"},
                  std::pair{Order::kFactorLast, "the factor last"},
                  std::pair{Order::kReversed, "reversed"}}) {
                SCOPED_TRACE(document.Name + ", " + orderName);
                const std::filesystem::path file =
                    folder_ / ("in" + std::to_string(++project) + ".xml");
                std::ofstream(file, std::ios::binary) << Reordered(exported, order);
                const std::filesystem::path again =
                    folder_ / ("again" + std::to_string(project) + ".xml");
                Start("B" + std::to_string(project));
                EXPECT_TRUE(Script("new\nupload\nimport " + file.string() + "\nexport " +
                                   again.string() + "\n"))
                    << out_.str() << err_.str();
                EXPECT_NE(out_.str().find(": True\n"), std::string::npos) << out_.str();
                // What the project exports differs from the document in nothing.
                const std::vector<std::string> held = values(read(again));
                const std::vector<std::string> offered = values(exported);
                std::vector<std::string> differing;
                std::set_symmetric_difference(held.begin(), held.end(), offered.begin(),
                                              offered.end(), std::back_inserter(differing));
                EXPECT_EQ(differing, std::vector<std::string>{});
            }
        }
    }
};

TEST_F(UserUnitDocumentTest, TheDensityInItsUserUnitGoesInAtAnyFactor) {
    std::vector<Document> documents;
    for (const char* factor : {"2", "3", "4", "5", "10", "1e-3", "1e-20"}) {
        documents.push_back(
            {std::string("density at the factor ") + factor,
             std::string(
                 "set p42197_32_einheitxdichte/p42197_32_einheitxdichte 248\n"
                 "set p32401_32_user_unit_faktor_dichte/p32401_32_user_unit_faktor_dichte ") +
                 factor + "\n"});
    }
    ExpectEveryOrderGoesIn(documents);
}

TEST_F(UserUnitDocumentTest, TheOtherUserUnitsGoInAtAnyFactor) {
    const std::string units =
        "set p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss 245\n"
        "set p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss 247\n"
        "set p42198_32_einheitxvolumen/p42198_32_einheitxvolumen 242\n"
        "set p42199_32_einheitxmasse/p42199_32_einheitxmasse 244\n";
    const auto factors = [](const std::string& factor) {
        return "set "
               "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss " +
               factor +
               "\nset "
               "p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss " +
               factor +
               "\nset p32381_32_user_unit_factor_volume/p32381_32_user_unit_factor_volume " +
               factor + "\nset p32385_32_user_unit_factor_mass/p32385_32_user_unit_factor_mass " +
               factor + "\n";
    };
    ExpectEveryOrderGoesIn(
        {{"flows, volume and mass at the factor 1000", units + factors("1000")},
         {"flows, volume and mass at the factor 1e-3", units + factors("1e-3")}});
}

// An import that answers False names each value that reads otherwise, and only those it could
// have taken: not the DTM's state the import never takes ("CommStatus" of a project reopened
// without a connection), while a read-only identity value of a project never uploaded is
// refused and named.
TEST_F(ParameterDocumentShellTest, AFalseImportNamesWhatItRefusedAndNothingItNeverTakes) {
    const std::string file = (folder_ / "refused.xml").string();
    Start("source");
    ASSERT_TRUE(Script("new\nupload\nsave\nexport " + file + "\nclose\n")) << err_.str();
    demo::testing::Edit(file,
                        std::string(R"((name=")") + kTimeConstantA +
                            R"(" [^>]*><fdt:Value[^>]*><fdt:Display string=")[^"]*")",
                        "$011E+06[s]\"");
    const std::string timeConstant =
        std::string("    ") + kTimeConstantA + ": offered 1E\\+06\\[s\\], holds [^\n]*\n";
    struct Row {
        const char* Name;
        std::string Project;
        std::string Script;
        std::vector<std::string> Out;
    };
    const Row rows[] = {
        {"the project reopened",
         "source",
         "open\nimport " + file + "\n",
         {"\n  1 variable of the document read otherwise after the import:\n" + timeConstant}},
        {"a project never uploaded",
         "fresh",
         "new\nimport " + file + "\n",
         {timeConstant, "\n    UC000/ManuId: offered [^\n]*\n"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Start(row.Project);
        EXPECT_FALSE(Script(row.Script));
        const std::string out = out_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
        std::vector<std::string> notOut{
            "\n    (CommStatus|DataStatus|DevState|OptParList|"
            "IsMethodRunning|AccessProtection|UsedStyleGuide): "};
        demo::testing::ExpectStreams(out, err_.str(), row.Out, notOut,
                                     {"error: the DTM answered False"});
    }
}

}  // namespace
