// A number the converter answers is its own, in a record the configuration uses or not, in or
// out of its range: it is taken unmarked, kept through a save, close and open, a unit change
// and back, and written back unchanged by the download and a page's write. A user unit's factor
// no conversion can use, of a unit nobody chose, is declined: its record is left out of every
// write, named, and the converter keeps its own.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "converter_change_fixture.h"
#include "datamodel/data_element.h"
#include "datamodel/value_types.h"
#include "framework/dtm_context.h"
#include "platform/variant.h"

namespace {
namespace converters_number {

// A Single the converter holds at a data position of one of its objects.
struct Held {
    uint16_t Object;
    int Position;
    float Value;
};

class ConvertersNumberShellTest : public demo::testing::ConverterChangeTest {
  protected:
    std::string Trace() const { return out_.str() + "\n--- errors:\n" + err_.str(); }
    void Open(const std::string& project, const std::string& orderCode) {
        options_.OrderCode = orderCode;
        Start(project);
    }
    void Give(const std::vector<Held>& held) {
        for (const Held& h : held) {
            ASSERT_TRUE(Device().SetValue({h.Object, 33}, h.Position, platform::Variant(h.Value)))
                << h.Object;
        }
    }
    float ConverterHoldsSingle(uint16_t object, int position) {
        return platform::CSng(Device().Value(object, 33, position));
    }
    // The converter's object of a record member, from its record's header.
    std::optional<device::ObjectKey> KeyOf(const std::string& path) {
        const datamodel::DataElementRef header =
            Element(path.substr(0, path.find('/') + 1) + "header");
        if (!header || !header->TransientValue.IsByteArray()) return std::nullopt;
        const auto& bytes = header->TransientValue.BytesRef().Items;
        return device::ObjectKey{static_cast<uint16_t>(bytes[0] << 8 | bytes[1]), bytes[2]};
    }
    std::string State(const std::string& path) {
        const auto detail = session_->Frame().Detail(session_->Tag(), path);
        return detail ? detail->Row.State : "(no row)";
    }
};

constexpr const char* kCoilRangeA =
    "s42411_32_messbereich_a_spulentemperatur/p42212_32_100xxwert_spulentemperatur_a";
constexpr const char* kCoilRangeC =
    "s42419_32_messbereich_c_spulentemperatur/p42268_32_100xxwert_spulentemperatur_c";
constexpr const char* kTemperatureUnit =
    "p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur";
constexpr const char* kTrimPoint =
    "p24069_32_customer_calibration_point_1/p24069_32_customer_calibration_point_1";

// The issue's numbers outside their ranges in records QH520114CC does not use: terminal A's
// coil temperature range (900 K), pulse output D's pulse length (3 s) and its neighbours.
const std::vector<Held> kOutside = {
    {42411, 9, 900.0F},   {38826, 5, 3.0F},     {42408, 9, 100.0F},
    {43114, 9, 20000.0F}, {38845, 5, 50000.0F},
};

TEST_F(ConvertersNumberShellTest, ANumberOutsideItsRangeInAnUnusedRecordGoesBackAsItCame) {
    const struct {
        const char* name;
        std::string script;  // after the converter's change and an upload
        std::vector<std::string> out;
    } doors[] = {
        {"the download", "download\n", {"download finished"}},
        {"a save, close and open, then the download",
         "save\nclose\nopen\ndownload\n",
         {"download finished"}},
        {"a page's write", "node \"Pulse output D\"\nwrite\n", {"page written to the converter"}},
        {"a unit change and back, then the download",
         std::string("set ") + kTemperatureUnit + " 33\nset " + kTemperatureUnit +
             " 32\ndownload\n",
         {"download finished"}},
    };
    int n = 0;
    for (const auto& door : doors) {
        SCOPED_TRACE(door.name);
        Open("door" + std::to_string(++n), "QH520114CC");
        ASSERT_TRUE(Script("new\nupload\nsave\n")) << Trace();
        Give(kOutside);
        ASSERT_TRUE(Script("upload\n")) << Trace();
        EXPECT_EQ(State(kCoilRangeA), "not used");
        EXPECT_TRUE(Script(door.script));
        SCOPED_TRACE(Trace());
        demo::testing::ExpectStreams(out_.str(), err_.str(), door.out, {}, {});
        EXPECT_EQ(err_.str().find("nothing was sent"), std::string::npos);
        EXPECT_EQ(err_.str().find("left out"), std::string::npos);
        EXPECT_EQ(State(kCoilRangeA), "not used");
        EXPECT_FALSE(Marked(kCoilRangeA));
        for (const Held& h : kOutside) {
            EXPECT_EQ(ConverterHoldsSingle(h.Object, h.Position), h.Value) << h.Object;
        }
    }
}

// The density calibration's hidden reference values go back as the converter holds them: the
// second (53251) while the first reference is water, the first (53224) with an entered one.
TEST_F(ConvertersNumberShellTest, TheDensityCalibrationsHiddenReferenceGoesBackAsItIs) {
    const struct {
        const char* name;
        uint16_t object;
        bool entered;  // the first reference medium is "entered value" (code 1)
        float value;
    } cases[] = {
        {"second reference 7501", 53251, false, 7501.0F},
        {"second reference -1501", 53251, false, -1501.0F},
        {"second reference 1e30", 53251, false, 1e30F},
        {"second reference -1e30", 53251, false, -1e30F},
        {"first reference 7501, entered", 53224, true, 7501.0F},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("density" + std::to_string(++n), "QH520114CC");
        ASSERT_TRUE(Script("new\nupload\nsave\n")) << Trace();
        if (c.entered) Change({{c.object, 1}});
        Give({{c.object, 6, c.value}});
        Script(
            "upload\nset ServicePassword 5190\nmethod Calib_Density\nenter \"Density "
            "calibration\" 1\npress next\npress next\nwait 120s\nstep\n");
        SCOPED_TRACE(Trace());
        EXPECT_NE(out_.str().find("The density calibration has ended"), std::string::npos);
        EXPECT_EQ(ConverterHoldsSingle(c.object, 6), c.value);
        Script("press finish\nclose-method\n");
    }
}

// A user unit's factor that no conversion can use, of a unit nobody chose, is declined: the
// factor shows its usable value, the converter's number stays its device value, and its record
// is left out of the download and named; the converter keeps its bytes.
TEST_F(ConvertersNumberShellTest, AnUnusableFactorOfAnUnusedUnitIsLeftOutAndNamed) {
    constexpr const char* kFactor =
        "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss";
    const float denormal = std::numeric_limits<float>::denorm_min();
    const struct {
        const char* name;
        float value;
    } cases[] = {
        {"0", 0.0F},
        {"NaN", std::numeric_limits<float>::quiet_NaN()},
        {"+infinity", std::numeric_limits<float>::infinity()},
        {"-infinity", -std::numeric_limits<float>::infinity()},
        {"a denormal", denormal},
        {"-1", -1.0F},
    };
    // The session itself, and a save, close and open (twice: the reopened project saves the note
    // again) between the upload and the download: the file notes the converter's declined factor.
    const struct {
        const char* name;
        const char* script;
    } doors[] = {
        {"the session", "upload\ndownload\n"},
        {"after two reopens", "upload\nsave\nclose\nopen\nsave\nclose\nopen\ndownload\n"},
    };
    // The naming line of each value in the session, which the reopen's repeats.
    std::map<std::string, std::string> named;
    int n = 0;
    for (const auto& door : doors) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(door.name) + ", " + c.name);
            Open("factor" + std::to_string(++n), "QH520114CC");
            ASSERT_TRUE(Script("new\nupload\n")) << Trace();
            Give({{32389, 5, c.value}});
            EXPECT_TRUE(Script(door.script));
            SCOPED_TRACE(Trace());
            EXPECT_NE(out_.str().find("download finished"), std::string::npos);
            const std::string start =
                std::string(kFactor) + " (\"User unit factor, volume flow\"): the converter holds ";
            const size_t line = out_.str().find(start);
            ASSERT_NE(line, std::string::npos);
            const std::string number = out_.str().substr(
                line + start.size(), out_.str().find(", which", line) - line - start.size());
            EXPECT_FALSE(number.empty());
            if (const auto [it, first] = named.emplace(c.name, number); !first) {
                EXPECT_EQ(number, it->second);
            }
            EXPECT_EQ(Holds(kFactor), 10);
            EXPECT_EQ(std::bit_cast<uint32_t>(ConverterHoldsSingle(32389, 5)),
                      std::bit_cast<uint32_t>(c.value));
            EXPECT_EQ(out_.str().find("were not loaded"), std::string::npos);
        }
    }
    // An upload bringing a usable factor ends it, in the session and after a reopen (a `set` of
    // the factor is refused while its unit is not chosen, in both).
    for (const auto& door : doors) {
        SCOPED_TRACE(std::string(door.name) + ", then a usable factor");
        Open("factor" + std::to_string(++n), "QH520114CC");
        ASSERT_TRUE(Script("new\nupload\n")) << Trace();
        Give({{32389, 5, std::numeric_limits<float>::quiet_NaN()}});
        const std::string script = door.script;
        ASSERT_TRUE(Script(script.substr(0, script.rfind("download")))) << Trace();
        Give({{32389, 5, 7.0F}});
        EXPECT_TRUE(Script("upload\ndownload\n"));
        SCOPED_TRACE(Trace());
        EXPECT_NE(out_.str().find("download finished"), std::string::npos);
        EXPECT_EQ(out_.str().find("which no conversion can use"), std::string::npos);
        EXPECT_EQ(Holds(kFactor), 7);
        EXPECT_EQ(ConverterHoldsSingle(32389, 5), 7.0F);
    }
    // The decline, and its end by an upload bringing the stand-in's own number, change the data
    // set: a close without a save keeps either (a project saved equal to the converter before).
    const struct {
        const char* name;
        const char* before;  // after the converter holds NaN
        std::optional<float> then;
        bool named;
    } closes[] = {
        {"the decline", "", std::nullopt, true},
        {"its end after a reopen", "upload\nsave\nclose\nopen\n", 10.0F, false},
    };
    for (const auto& c : closes) {
        SCOPED_TRACE(std::string(c.name) + ", a close without a save");
        Open("factor" + std::to_string(++n), "QH520114CC");
        ASSERT_TRUE(Script("new\nupload\nsave\n")) << Trace();
        Give({{32389, 5, std::numeric_limits<float>::quiet_NaN()}});
        ASSERT_TRUE(Script(c.before)) << Trace();
        if (c.then) Give({{32389, 5, *c.then}});
        EXPECT_TRUE(Script("upload\nclose\nopen\ndownload\n"));
        SCOPED_TRACE(Trace());
        EXPECT_NE(out_.str().find("download finished"), std::string::npos);
        EXPECT_EQ(out_.str().find("which no conversion can use") != std::string::npos, c.named);
        EXPECT_EQ(Holds(kFactor), 10);
        EXPECT_EQ(
            std::bit_cast<uint32_t>(ConverterHoldsSingle(32389, 5)),
            std::bit_cast<uint32_t>(c.then.value_or(std::numeric_limits<float>::quiet_NaN())));
    }
    // A read bringing the unusable factor with its unit chosen, the unit left since: the factor
    // holds the converter's number, which its record, unused now, declines as an upload would.
    {
        SCOPED_TRACE("brought with its unit, the unit left");
        constexpr const char* kUnit =
            "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss";
        Open("factor" + std::to_string(++n), "QH520114CC");
        ASSERT_TRUE(Script("new\nupload\n")) << Trace();
        const std::string before = std::to_string(Holds(kUnit));
        Change({{42206, 245}});
        Give({{32389, 5, std::numeric_limits<float>::quiet_NaN()}});
        ASSERT_TRUE(Script("upload\n")) << Trace();
        ASSERT_TRUE(Script(std::string("set ") + kUnit + " " + before + "\n")) << Trace();
        for (const char* script : {"download\n", "save\nclose\nopen\ndownload\n"}) {
            SCOPED_TRACE(script);
            EXPECT_TRUE(Script(script));
            SCOPED_TRACE(Trace());
            EXPECT_NE(out_.str().find("download finished"), std::string::npos);
            EXPECT_NE(out_.str().find(std::string(kFactor) +
                                      " (\"User unit factor, volume flow\"): the converter holds "
                                      "1.#QNAN, which no conversion can use"),
                      std::string::npos);
            EXPECT_EQ(out_.str().find("were not loaded"), std::string::npos);
            EXPECT_TRUE(std::isnan(ConverterHoldsSingle(32389, 5)));
        }
    }
}

// Choosing the user unit whose factor declined the converter's unusable number makes the factor
// the unit's definition, yet the data set's factor is nobody's: no write sends it over the
// converter's. The download names the factor and sends nothing, also after a reopen, until a
// factor is given (a `set`, the shown number too); back in another unit the record is left out
// again. Each door that brings the unit: `set`, a page entry, an import, a read.
TEST_F(ConvertersNumberShellTest, ChoosingTheUnitOfADeclinedFactorAsksForAFactor) {
    constexpr const char* kFactor =
        "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss";
    constexpr const char* kUnit =
        "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss";
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    const auto variable = [](const std::string& name) {
        return std::regex("<fdt:DtmVariable name=\"" +
                          std::regex_replace(name, std::regex(R"([.|/])"), R"(\$&)") +
                          "\"[^>]*>.*?</fdt:DtmVariable>");
    };
    enum class Door { kSet, kSetAndBack, kPage, kImport, kRead };
    const struct {
        const char* name;
        Door door;
        float value;
    } cases[] = {
        {"set, 0", Door::kSet, 0.0F},
        {"set, NaN", Door::kSet, kNaN},
        {"set, +infinity", Door::kSet, std::numeric_limits<float>::infinity()},
        {"set, -infinity", Door::kSet, -std::numeric_limits<float>::infinity()},
        {"set, a denormal", Door::kSet, std::numeric_limits<float>::denorm_min()},
        {"set, -1", Door::kSet, -1.0F},
        {"set and back, NaN", Door::kSetAndBack, kNaN},
        {"a page entry, NaN", Door::kPage, kNaN},
        {"an import, NaN", Door::kImport, kNaN},
        {"a read, NaN", Door::kRead, kNaN},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("chosen" + std::to_string(++n), "QH520114CC");
        ASSERT_TRUE(Script("new\nupload\n")) << Trace();
        Give({{32389, 5, c.value}});
        ASSERT_TRUE(Script("upload\n")) << Trace();
        const std::string before = std::to_string(Holds(kUnit));
        switch (c.door) {
            case Door::kSet:
                Script(std::string("set ") + kUnit + " 245\n");
                break;
            case Door::kSetAndBack:
                Script(std::string("set ") + kUnit + " 245\nset " + kUnit + " " + before + "\n");
                break;
            case Door::kPage:
                Script("node Units\nenter \"Volume flow unit\" 245\n");
                break;
            case Door::kImport: {
                // The document brings the unit and no factor.
                const std::filesystem::path document = folder_ / "d.xml";
                ASSERT_TRUE(Script("export " + document.string() + "\n")) << Trace();
                std::ifstream in(document, std::ios::binary);
                std::string xml{std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>()};
                in.close();
                std::smatch found;
                ASSERT_TRUE(std::regex_search(xml, found, variable(kUnit)));
                xml = found.prefix().str() +
                      std::regex_replace(found.str(), std::regex("string=\"[^\"]*\""),
                                         "string=\"245\"") +
                      found.suffix().str();
                // The export left the declined factor out, named as a download names it: the
                // document carries no stand-in an import would take as given.
                EXPECT_FALSE(std::regex_search(xml, variable(kFactor))) << xml;
                EXPECT_NE(Trace().find(std::string(kFactor) +
                                       " (\"User unit factor, volume flow\"): the converter "
                                       "holds "),
                          std::string::npos)
                    << Trace();
                std::ofstream(document, std::ios::binary | std::ios::trunc) << xml;
                Script("import " + document.string() + "\n");
                break;
            }
            case Door::kRead:
                Change({{42206, 245}});
                Script("upload\n");
                break;
        }
        ASSERT_EQ(Holds(kUnit), c.door == Door::kSetAndBack ? std::stoi(before) : 245) << Trace();
        const auto expectKept = [&] {
            EXPECT_EQ(std::bit_cast<uint32_t>(ConverterHoldsSingle(32389, 5)),
                      std::bit_cast<uint32_t>(c.value));
        };
        for (const char* script : {"download\n", "save\nclose\nopen\ndownload\n"}) {
            SCOPED_TRACE(script);
            Script(script);
            SCOPED_TRACE(Trace());
            if (c.door == Door::kSetAndBack) {
                EXPECT_NE(out_.str().find("download finished"), std::string::npos);
                EXPECT_NE(out_.str().find(std::string(kFactor) +
                                          " (\"User unit factor, volume flow\"): the converter "
                                          "holds "),
                          std::string::npos);
            } else {
                EXPECT_EQ(out_.str().find("download finished"), std::string::npos);
                EXPECT_NE(out_.str().find("must be set first; nothing was sent"),
                          std::string::npos);
                // The factor's own record among them: no write leaves it out as unused.
                EXPECT_NE(out_.str().find("p32389_32_user_unit_factor_volumenfluss/: set " +
                                          std::string(kFactor)),
                          std::string::npos);
                EXPECT_EQ(out_.str().find("which no conversion can use"), std::string::npos);
            }
            expectKept();
        }
        if (c.door == Door::kSetAndBack) continue;
        // A factor given ends it: the shown number, set again, is sent.
        EXPECT_TRUE(Script(std::string("set ") + kFactor + " 10\ndownload\n"));
        SCOPED_TRACE(Trace());
        EXPECT_NE(out_.str().find("download finished"), std::string::npos);
        EXPECT_EQ(ConverterHoldsSingle(32389, 5), 10.0F);
    }
}

// The one question whether a value is the converter's own answers the same before and after a
// unit change: the converter's number outside its range stays unmarked through the change and
// back, by `set` or a page entry, also after a reopen, and the download leaves it unchanged.
TEST_F(ConvertersNumberShellTest, AUnitChangeKeepsTheConvertersNumberItsOwn) {
    const std::string current = "set Current_Unit 180\nshow " + std::string(kTrimPoint) +
                                "\nset Current_Unit 39\nshow " + kTrimPoint + "\n";
    const std::string temperature = std::string("set ") + kTemperatureUnit + " 33\nset " +
                                    kTemperatureUnit + " 35\nset " + kTemperatureUnit + " 32\n";
    const struct {
        const char* name;
        Held held;
        const char* path;
        std::string script;  // after the converter's change and an upload
    } cases[] = {
        {"the trim point at 0.0058 A, to A and back", {24069, 5, 0.0058F}, kTrimPoint, current},
        {"the trim point after a reopen",
         {24069, 5, 0.0058F},
         kTrimPoint,
         "save\nclose\nopen\n" + current},
        {"terminal C's coil temperature range at 900 K, degF, K and back",
         {42419, 9, 900.0F},
         kCoilRangeC,
         temperature},
        {"the same range after a reopen",
         {42419, 9, 900.0F},
         kCoilRangeC,
         "save\nclose\nopen\n" + temperature},
        {"the unit entered on the page",
         {42419, 9, 900.0F},
         kCoilRangeC,
         "node Units\nenter \"Temperature unit\" 33\nenter \"Temperature unit\" 32\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("unit" + std::to_string(++n), "QH520114CC");
        ASSERT_TRUE(Script("new\nupload\nsave\n")) << Trace();
        Give({c.held});
        ASSERT_TRUE(Script("upload\n")) << Trace();
        EXPECT_FALSE(Marked(c.path));
        EXPECT_TRUE(Script(c.script));
        SCOPED_TRACE(Trace());
        EXPECT_EQ(err_.str().find("error:"), std::string::npos);
        EXPECT_EQ(out_.str().find("input error"), std::string::npos);
        EXPECT_FALSE(Marked(c.path));
        EXPECT_TRUE(Script("download\n")) << Trace();
        EXPECT_NE(out_.str().find("download finished"), std::string::npos);
        EXPECT_EQ(ConverterHoldsSingle(c.held.Object, c.held.Position), c.held.Value);
    }
}

// Every Single and Double of a record the configuration does not use, given a number outside
// its range at the converter at once: the upload takes each unmarked, and the download leaves
// each number's bytes as the converter held them. One session per order code.
TEST_F(ConvertersNumberShellTest, EveryNumberOfAnUnusedRecordGoesBackAsTheConverterHoldsIt) {
    for (const char* orderCode : {"QH520114CC", "QH50011100", "QH52011D10"}) {
        SCOPED_TRACE(orderCode);
        Open(orderCode, orderCode);
        ASSERT_TRUE(Script("new\nupload\n")) << Trace();
        struct Given {
            std::string Path;
            device::ObjectKey Key;
            int Position;
            int Length;
        };
        std::vector<Given> given;
        for (const framework::DataElementPtr& item : *Params()) {
            const datamodel::DataElementRef e = datamodel::AsDataElement(item);
            if (!e || e->Temporary || e->Validity() || e->bAboveZero ||
                (e->ValueType != datamodel::dvtFloat && e->ValueType != datamodel::dvtDouble) ||
                e->HARTParamReadCommand != 128 || e->HARTParamWriteCommand != 128 ||
                e->ReadResponsePosition < 5 || e->WriteRequestPosition < 5 ||
                e->IsDeviceReadOnly(*Params())) {
                continue;
            }
            platform::Variant low;
            platform::Variant high;
            if (!e->GetRange(0, low, high)) continue;
            const std::optional<device::ObjectKey> key = KeyOf(e->Name);
            if (!key) continue;
            const double outside = platform::CDbl(high) < 1e8 ? 1e9 : -1e9;
            if (platform::CDbl(low) <= outside && outside <= platform::CDbl(high)) continue;
            const platform::Variant value = e->ValueType == datamodel::dvtFloat
                                                ? platform::Variant(static_cast<float>(outside))
                                                : platform::Variant(outside);
            if (!Device().SetValue(*key, e->ReadResponsePosition, value)) continue;
            given.push_back({e->Name, *key, e->ReadResponsePosition,
                             e->ValueType == datamodel::dvtFloat ? 4 : 8});
        }
        EXPECT_GT(given.size(), 40U);
        // The number's own bytes (a record's copy of a central unit is written with the
        // central unit's code, whatever the converter holds: not a number).
        const auto bytesOf = [this](const Given& g) {
            const std::vector<uint8_t>& all = Device().Objects().at(g.Key).Bytes;
            const auto from = all.begin() + (g.Position - 5);
            return std::vector<uint8_t>(from, from + g.Length);
        };
        std::vector<std::vector<uint8_t>> before;
        for (const Given& g : given) before.push_back(bytesOf(g));
        EXPECT_TRUE(Script("upload\ndownload\n"));
        SCOPED_TRACE(Trace());
        EXPECT_NE(out_.str().find("download finished"), std::string::npos);
        int marked = 0;
        int changed = 0;
        for (size_t i = 0; i < given.size(); ++i) {
            if (Marked(given[i].Path) && ++marked <= 5) ADD_FAILURE() << given[i].Path << " marked";
            if (bytesOf(given[i]) != before[i] && ++changed <= 5) {
                ADD_FAILURE() << given[i].Path << ": the converter's number changed";
            }
        }
        EXPECT_EQ(marked, 0);
        EXPECT_EQ(changed, 0);
    }
}

// The converter's NaN stays its own when a setting's store announces its record again (the
// record's measured value or terminal's function set), brought by an upload or a page's read:
// the notice sees the same value it saw, so the value holds no change of the user's, the save
// notes it as the converter's, and the reopen takes it as it was.
TEST_F(ConvertersNumberShellTest, TheConvertersNaNStaysItsOwnWhenASettingAnnouncesItsRecord) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr const char* kPulseValue =
        "s42431_32_puls_d_pulswertigkeit_volumen/p42293_32_puls_d_pulsgewicht_volumen";
    constexpr const char* kRangeA =
        "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
    const std::string measuredD = "set p42272_32_messwert_puls_d/p42272_32_messwert_puls_d 21\n";
    const std::string functionB = "set p42097_32_hardware_b/p42097_32_hardware_b 4\n";
    const std::string read = "nav\nnode \"Current output A\"\nread\n";
    const struct {
        const char* name;
        const char* orderCode;
        Held held;
        const char* path;
        std::string script;  // after the converter's change
    } cases[] = {
        {"pulse output D's volume value uploaded, D set to count the volume flow",
         "QH520114GG",
         {42431, 5, kNaN},
         kPulseValue,
         "upload\n" + measuredD},
        {"terminal A's mass flow range read, terminal B's function set",
         "QH52011D10",
         {42410, 9, kNaN},
         kRangeA,
         read + functionB},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("nan" + std::to_string(++n), c.orderCode);
        ASSERT_TRUE(Script("new\nupload\nsave\n")) << Trace();
        Give({c.held});
        ASSERT_TRUE(Script(c.script)) << Trace();
        SCOPED_TRACE(Trace());
        EXPECT_TRUE(std::isnan(platform::CDbl(Element(c.path)->TransientValue)));
        EXPECT_FALSE(Element(c.path)->UnsentChange());
        EXPECT_TRUE(Script("save\nclose\nopen\n"));
        EXPECT_EQ(out_.str().find("were not loaded"), std::string::npos);
        EXPECT_TRUE(std::isnan(platform::CDbl(Element(c.path)->TransientValue)));
        EXPECT_FALSE(Marked(c.path));
    }
}

// The converter's NaN trim point through the trim: a save while the trim is at work writes the
// point held before its start with the note that it is the converter's, and the Cancel, which
// writes that point back, leaves it the converter's, unchanged, through a save and reopen.
TEST_F(ConvertersNumberShellTest, TheConvertersNaNTrimPointStaysItsOwnThroughTheTrim) {
    constexpr const char* kPoint2 =
        "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2";
    Open("trim", "QH50011100");
    ASSERT_TRUE(Script("new\nupload\nsave\n")) << Trace();
    Give({{23558, 5, std::numeric_limits<float>::quiet_NaN()}});
    ASSERT_TRUE(Script("upload\nset ServicePassword 5190\nmethod Trim_Curr_Out_A\npress next\n"))
        << Trace();
    ASSERT_TRUE(Script("save\n")) << Trace();
    SCOPED_TRACE(Trace());
    std::smatch saved;
    const std::string out = out_.str();
    ASSERT_TRUE(std::regex_search(out, saved, std::regex("saved to (\\S+)")));
    std::ifstream file(saved[1].str());
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    EXPECT_NE(text.find(std::string(kPoint2) + ".OutOfRangeKept"), std::string::npos);
    ASSERT_TRUE(Script("method Trim_Curr_Out_A\npress cancel\nclose-method\n")) << Trace();
    EXPECT_TRUE(std::isnan(platform::CDbl(Element(kPoint2)->TransientValue)));
    EXPECT_FALSE(Element(kPoint2)->UnsentChange());
    EXPECT_TRUE(Script("save\nclose\nopen\n")) << Trace();
    EXPECT_EQ(out_.str().find("were not loaded"), std::string::npos) << Trace();
    EXPECT_TRUE(std::isnan(platform::CDbl(Element(kPoint2)->TransientValue)));
    EXPECT_FALSE(Marked(kPoint2));
}

// An import names a value it took taken: a counter's set value given in the volume user unit
// with the unit's text renamed at the end of the document; the counter's command, which the
// document leaves as it was, follows the set value and gives way.
TEST_F(ConvertersNumberShellTest, AnImportNamesWhatItTookTaken) {
    constexpr const char* kSetValueC =
        "s42788_32_setzwert_zaehler_c_vol_x_einh/p42786_32_setzwert_zaehler_c_volumen";
    constexpr const char* kUnitText =
        "p32383_32_user_unit_text_volume/p32383_32_user_unit_text_volume";
    const auto variable = [](const std::string& name) {
        return "<fdt:DtmVariable name=\"" +
               std::regex_replace(name, std::regex(R"([.|/])"), R"(\$&)") +
               "\"[^>]*>.*?</fdt:DtmVariable>";
    };
    const auto offered = [](std::string variable, const std::string& text) {
        return std::regex_replace(variable, std::regex("string=\"[^\"]*\""),
                                  "string=\"" + text + "\"");
    };
    const struct {
        const char* name;
        std::string prepare;
        std::vector<std::pair<std::string, std::string>> moved;  // to the end, with their text
        std::string path;
        std::string shown;  // the `show` value line afterwards
    } cases[] = {
        {"a set value in the user unit whose text the document renames at its end",
         "set p42198_32_einheitxvolumen/p42198_32_einheitxvolumen 242\n",
         {{kSetValueC, "3[hl]"}, {kUnitText, "Ux"}},
         kSetValueC,
         "3 Ux"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open("import" + std::to_string(++n), "");
        const std::filesystem::path document = folder_ / ("d" + std::to_string(n) + ".xml");
        ASSERT_TRUE(Script("new\n" + c.prepare + "export " + document.string() + "\n")) << Trace();
        std::ifstream in(document, std::ios::binary);
        std::string xml{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        in.close();
        std::string tail;
        for (const auto& [name, text] : c.moved) {
            std::smatch found;
            ASSERT_TRUE(std::regex_search(xml, found, std::regex(variable(name)))) << name;
            tail += offered(found.str(), text);
            xml = found.prefix().str() + found.suffix().str();
        }
        const size_t end = xml.find("</fdt:DtmVariables>");
        ASSERT_NE(end, std::string::npos);
        xml.insert(end, tail);
        std::ofstream(document, std::ios::binary | std::ios::trunc) << xml;
        EXPECT_TRUE(Script("import " + document.string() + "\nshow " + c.path + "\n"));
        SCOPED_TRACE(Trace());
        EXPECT_NE(out_.str().find(": True\n"), std::string::npos);
        EXPECT_EQ(err_.str().find("refused"), std::string::npos);
        EXPECT_NE(out_.str().find("value                  " + c.shown + "\n"), std::string::npos);
    }
}

// A document made while the converter held its temperatures in K, imported once the project
// shows degC: each temperature it offers is the quantity the row holds already (0 K beside
// -273.15 degC, a read-only observed value among them), so the import answers True and refuses
// nothing.
TEST_F(ConvertersNumberShellTest, AnImportOfTheQuantityHeldInAnotherUnitIsNoRefusal) {
    Open("import-held", "");
    const std::filesystem::path document = folder_ / "kelvin.xml";
    ASSERT_TRUE(Script("new\n")) << Trace();
    Change({{42214, 252}});
    // The export names the values it leaves out (the unit code no list offers, and the values
    // held through it) and fails; the document holds the others.
    Script("upload\nexport " + document.string() + "\n");
    ASSERT_TRUE(std::filesystem::exists(document)) << Trace();
    ASSERT_TRUE(Script("set p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur 32\n"))
        << Trace();
    EXPECT_TRUE(Script("import " + document.string() + "\n"));
    SCOPED_TRACE(Trace());
    EXPECT_NE(out_.str().find(": True\n"), std::string::npos);
    EXPECT_EQ(out_.str().find("read otherwise"), std::string::npos);
}

}  // namespace converters_number
}  // namespace
