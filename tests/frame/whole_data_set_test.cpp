// A data set the DTM replaced as a whole (new, loaded from the project, uploaded) agrees with
// its own device rules, in the terminal session against the simulated converter, and the pass
// that brings it into agreement loses nothing the converter or the user held.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/data_element.h"
#include "demo_session_fixture.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"
#include "rules/twin_rules.h"

namespace {

constexpr const char* kBackupFunction = "backup_function";
constexpr const char* kCopyCommand =
    "p32767_28_kopiere_parameterblock/p32767_28_kopiere_parameterblock";

class WholeDataSetTest : public demo::testing::DemoKeptSessionTest {
  protected:
    framework::Parameters& Params() {
        return *session_->Frame().Dtm(session_->Tag())->DTMContext()->Parameters();
    }
    datamodel::DataElementRef Element(const std::string& path) {
        return datamodel::AsDataElement(Params().Item(path));
    }
    // Dependents whose unit is not the one their unit element selects, as "dependent: unit".
    std::vector<std::string> UnitsOffTheirSelection() {
        std::vector<std::string> off;
        for (const framework::DataElementPtr& item : Params()) {
            const datamodel::DataElementRef unit = datamodel::AsDataElement(item);
            if (!unit || !unit->IsUnit()) continue;
            const int32_t selected = platform::CLng(unit->TransientValue);
            for (const std::string& name : unit->UnitDependedParameters()) {
                const datamodel::DataElementRef dependent =
                    datamodel::AsDataElement(Params().Find(name));
                if (dependent && dependent->nUnit != selected) {
                    off.push_back(name + ": " + std::to_string(dependent->nUnit) + " under " +
                                  unit->Name);
                }
            }
        }
        return off;
    }
    // Every element's value and unit, by path; the session state and what a transfer marks
    // (device values, headers, flags) are not values of the data set.
    std::map<std::string, std::pair<platform::Variant, int>> Values() {
        std::map<std::string, std::pair<platform::Variant, int>> values;
        for (const framework::DataElementPtr& item : Params()) {
            const datamodel::DataElementRef e = datamodel::AsDataElement(item);
            if (!e || e->Name == "DataStatus" || e->Name == "CommStatus" ||
                e->Name.ends_with("/header")) {
                continue;
            }
            values[e->Name] = {e->TransientValue, e->nUnit};
        }
        return values;
    }
    std::vector<std::string> Changed(
        const std::map<std::string, std::pair<platform::Variant, int>>& before) {
        std::vector<std::string> changed;
        for (const auto& [name, value] : Values()) {
            const auto was = before.find(name);
            if (was == before.end() || !platform::StrictEquals(was->second.first, value.first) ||
                was->second.second != value.second) {
                changed.push_back(name);
            }
        }
        return changed;
    }
    // The values the converter's writable records hold, decoded as the converter holds them, by
    // "object/sub@position".
    std::map<std::string, platform::Variant> DeviceValues() {
        std::map<std::string, platform::Variant> values;
        const device::SimulatedDevice& converter = session_->Converter()->Device;
        for (const auto& [key, object] : converter.Objects()) {
            for (const device::MemberLayout& member : object.Members) {
                if (!member.Writable) continue;
                values[std::to_string(key.Object) + "/" + std::to_string(key.Sub) + "@" +
                       std::to_string(member.Position)] = converter.Value(key, member.Position);
            }
        }
        return values;
    }
    std::vector<std::string> DifferingDeviceValues(
        const std::map<std::string, platform::Variant>& before) {
        std::vector<std::string> differing;
        for (const auto& [name, value] : DeviceValues()) {
            const auto was = before.find(name);
            if (was == before.end() || !platform::StrictEquals(was->second, value)) {
                differing.push_back(name);
            }
        }
        return differing;
    }
};

// After new, load and upload: the copy command carries the backup function shown, every unit
// dependent is held in the unit its unit element selects, the data set has the data status and
// the changed mark of that way (the upload's values are not stored yet), and the simulation page
// and the live list offer only the rows the hardware has (terminals B and C are status outputs: no
// currents there).
TEST_F(WholeDataSetTest, EveryWayToANewDataSetAgreesWithItsRules) {
    struct Way {
        const char* Name;
        const char* Script;
        int DataStatus;
        int32_t Modified;
    };
    const Way ways[] = {
        {"new", "new\n", 0, 0},
        {"loaded", "save\nclose\nopen\n", 0, 0},
        {"uploaded", "upload\n", 1, 1},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        ASSERT_TRUE(Run(way.Script)) << err_.str();
        EXPECT_EQ(platform::CLng(Element(kCopyCommand)->TransientValue),
                  platform::CLng(Element(kBackupFunction)->TransientValue));
        EXPECT_EQ(UnitsOffTheirSelection(), std::vector<std::string>{});
        EXPECT_EQ(platform::CLng(Element("DataStatus")->TransientValue), way.DataStatus);
        EXPECT_EQ(Params().DataSetModified(), way.Modified);

        out_.str("");
        ASSERT_TRUE(Run("open-ui 60\nform\nsimulate a 12\nopen-ui 41\nwait 1s\nlive\n"))
            << err_.str();
        const std::string out = out_.str();
        SCOPED_TRACE(out);
        EXPECT_NE(out.find("page simulation: 7 parameters"), std::string::npos);
        EXPECT_NE(out.find("simulating Simulated current, output A: 12 mA"), std::string::npos);
        EXPECT_EQ(out.find("control input"), std::string::npos);
        EXPECT_EQ(out.find("Current output B"), std::string::npos);
        EXPECT_EQ(out.find("Current output C"), std::string::npos);
        // The converter holds the current typed, in its own unit: 12 mA is 0.012 A.
        const auto simulated = session_->Converter()->Device.SimulationState({5140, 17});
        ASSERT_TRUE(simulated);
        EXPECT_NEAR(simulated->Value, 0.012, 1e-6);
        ASSERT_TRUE(Run("close-ui\nclose-ui\n")) << err_.str();
    }
}

// Values a user entered reach the converter; an upload of them, the pass over the uploaded set,
// a download and a reload change none of them: the converter's records stay byte for byte, and
// every value of the data set comes back with its unit.
TEST_F(WholeDataSetTest, ThePassLosesNothingTheConverterOrTheUserHeld) {
    const std::string script =
        "new\n"
        "set p53636_32_uc_transducer_type/p53636_32_uc_transducer_type 2\n"
        "set p53843_32_uc_transducer_size_union/p53843_32_uc_transducer_size_union 3\n"
        "set p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss g/s\n"
        "set backup_function 1\n"
        "set Current_Unit A\n"
        "set s42407_32_uexbereich_strom_a/p38032_32_stromausgang_a_maximalstrom 0.0201\n"
        "download\n";
    ASSERT_TRUE(Run(script)) << err_.str();

    ASSERT_TRUE(Run("upload\n")) << err_.str();
    const auto uploaded = Values();
    const auto held = DeviceValues();
    ASSERT_TRUE(Run("download\n")) << err_.str();
    EXPECT_EQ(DifferingDeviceValues(held), std::vector<std::string>{});

    ASSERT_TRUE(Run("save\nclose\nopen\n")) << err_.str();
    EXPECT_EQ(Changed(uploaded), std::vector<std::string>{});
    EXPECT_EQ(platform::CLng(Element(kCopyCommand)->TransientValue), 1);
}

class TwinUnitTest : public WholeDataSetTest {};

// Choosing another current unit converts each of two twins once: the twin copy that a converted
// twin starts carries its unit, so the other twin is not converted again.
TEST_F(TwinUnitTest, UnitChangesConvertTwinsOnce) {
    const char* twins[] = {"s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom",
                           "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom"};
    ASSERT_TRUE(Run("new\nset Current_Unit A\n")) << err_.str();
    for (const char* twin : twins) {
        EXPECT_NEAR(platform::CDbl(Element(twin)->TransientValue), 0.02, 1e-6) << twin;
    }
    ASSERT_TRUE(Run("set Current_Unit mA\n")) << err_.str();
    for (const char* twin : twins) {
        EXPECT_NEAR(platform::CDbl(Element(twin)->TransientValue), 20, 1e-4) << twin;
        EXPECT_EQ(Element(twin)->nUnit, 39) << twin;
    }
}

// A unit change moves each twin's own device value into the new unit: the twin that takes the
// converted value from the other also converts what its own record sent, so against the
// converter nothing shows as changed, and a round trip through the converter in the new unit
// and back again keeps it so. The twins are different records: neither takes the other's device
// value.
TEST_F(TwinUnitTest, UnitChangesConvertEachTwinsDeviceValue) {
    struct Twin {
        const char* Path;
        double MilliAmperes;  // what the converter holds for it
    };
    struct Case {
        const char* Name;
        const char* OrderCode;
        const char* Script;  // up to the first upload
        std::vector<Twin> Twins;
    };
    const std::vector<Case> cases{
        {"current output C with HART on A",
         "QH520114AA",
         "new\nupload\n",
         {{"s42468_32_uexbereich_strom_c_non_hart/p38132_32_stromausgang_c_maximalstrom", 20.5},
          {"s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom", 20.5}}},
        {"HART off",
         "",
         "new\nset p14021_32_hart_op_mode/p14021_32_hart_op_mode \"HART off\"\ndownload\n"
         "upload\n",
         {{"s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom", 20},
          {"s42467_32_uexbereich_strom_a_non_hart/p38032_32_stromausgang_a_maximalstrom", 20.5},
          {"s42450_32_0x100x_strom_c_hart/p38131_32_stromausgang_c_100x_strom", 20}}},
    };
    // Elements whose value is not the one the converter sent.
    const auto differing = [this] {
        std::vector<std::string> names;
        for (const framework::DataElementPtr& item : Params()) {
            const datamodel::DataElementRef e = datamodel::AsDataElement(item);
            if (e && !e->DeviceValue.IsEmpty() &&
                !platform::VariantsEqual(e->TransientValue, e->DeviceValue)) {
                names.push_back(e->Name);
            }
        }
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        session_.reset();
        options_.OrderCode = c.OrderCode;
        options_.Project = (folder_ / (c.OrderCode[0] != 0 ? c.OrderCode : "default")).string();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(Run(c.Script)) << err_.str();
        const std::vector<std::string> uploaded = differing();
        const struct {
            const char* Script;
            double Scale;  // of the unit chosen, per mA
        } steps[] = {{"set Current_Unit A\n", 0.001},
                     {"download\nupload\nset Current_Unit mA\n", 1}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.Script);
            ASSERT_TRUE(Run(step.Script)) << err_.str();
            EXPECT_EQ(differing(), uploaded);
            for (const Twin& twin : c.Twins) {
                const datamodel::DataElementRef e = Element(twin.Path);
                EXPECT_NEAR(platform::CDbl(e->DeviceValue), twin.MilliAmperes * step.Scale,
                            1e-6 * twin.MilliAmperes * step.Scale)
                    << twin.Path;
                EXPECT_TRUE(platform::VariantsEqual(e->TransientValue, e->DeviceValue))
                    << twin.Path;
            }
        }
        out_.str("");
        ASSERT_TRUE(Run(std::string("node \"Current output ") + (c.OrderCode[0] != 0 ? "C" : "A") +
                        "\"\nform\n"))
            << err_.str();
        EXPECT_EQ(out_.str().find(" changed\n"), std::string::npos) << out_.str();
    }
}

// Every twin family typed on its page, written and uploaded again: the typed record and its
// twins hold the number typed, each in its own unit (the diagnosis values are a frequency, a
// resistance and a percentage, the concentrations %Plato and %), and the converter holds it in
// the record written. The current outputs' HART and non-HART twins hold one quantity: the copy
// takes the unit along.
TEST_F(TwinUnitTest, EachTwinFamilyKeepsItsUnitsThroughWriteAndUpload) {
    struct Row {
        const char* Family;
        const char* Setup;  // set commands that show the typed row
        const char* Page;
        const char* Typed;
        double Value;
        const char* Twin = nullptr;  // the current outputs' twin; else the twin tables
        double PerUnit = 1;          // the converter's value per unit typed (mA: in A)
    };
    struct Converter {
        const char* OrderCode;
        std::vector<Row> Rows;
    };
    constexpr const char* kDisplay1 =
        "p42300_32_display_1_v_objektnummer/"
        "p42300_32_display_1_v_objektnummer ";
    constexpr const char* kDisplay2 =
        "p42350_32_display_2_v_objektnummer/"
        "p42350_32_display_2_v_objektnummer ";
    const auto select = [](const char* terminal, int function, int quantity) {
        const char t = terminal[0];
        const std::string lower(1, static_cast<char>(t - 'A' + 'a'));
        const std::string hardware =
            fmt::format("p{}_32_hardware_{}/p{}_32_hardware_{}", 42096 + (t - 'A'), lower,
                        42096 + (t - 'A'), lower);
        const std::string measured =
            fmt::format("p{}_32_messwert_klemme_{}/p{}_32_messwert_klemme_{}",
                        42103 + 10 * (t - 'A'), lower, 42103 + 10 * (t - 'A'), lower);
        return fmt::format("set {} {}\nset {} {}\n", hardware, function, measured, quantity);
    };
    constexpr int kCurrent = 1;
    constexpr int kFrequency = 2;
    constexpr int kLimitSwitch = 5;
    constexpr int kConcentration1 = 25;
    constexpr int kDiagnosis1 = 29;
    constexpr int kDiagnosis2 = 30;
    std::vector<std::string> scripts;  // kept alive for the rows' Setup pointers
    scripts.reserve(32);
    const auto keep = [&scripts](std::string script) {
        scripts.push_back(std::move(script));
        return scripts.back().c_str();
    };
    const std::vector<Converter> converters{
        {"",  // terminal A a current output, B and C status outputs, D a pulse output
         {{"range A, concentration", keep(select("A", kCurrent, kConcentration1)),
           "Current output A", "s4430_32_range_a_conc_1/p4422_32_100xxwert_conc_a", 60},
          {"range A, diagnosis", keep(select("A", kCurrent, kDiagnosis2)), "Current output A",
           "s4433_32_range_a_diag_2/p42951_32_100xxwert_diagnose_a", 61},
          {"limit B, concentration", keep(select("B", kLimitSwitch, kConcentration1)),
           "Limit switch B", "s4498_32_limit_b_conc1/p4490_32_limit_value_conc_b", 5},
          {"limit B, diagnosis", keep(select("B", kLimitSwitch, kDiagnosis1)), "Limit switch B",
           "s4500_32_limit_b_diag1/p42965_32_schwelle_diagnose_b", 6},
          {"limit C, concentration", keep(select("C", kLimitSwitch, kConcentration1)),
           "Limit switch C", "s4548_32_limit_c_conc1/p4540_32_limit_value_conc_c", 7},
          {"limit C, diagnosis", keep(select("C", kLimitSwitch, kDiagnosis2)), "Limit switch C",
           "s4551_32_limit_c_diag2/p42968_32_schwelle_diagnose_c", 8},
          {"limit D, concentration", keep(select("D", kLimitSwitch, kConcentration1)),
           "Limit switch D", "s4598_32_limit_d_conc1/p4590_32_limit_value_conc_d", 9},
          {"limit D, diagnosis", keep(select("D", kLimitSwitch, kDiagnosis1)), "Limit switch D",
           "s4600_32_limit_d_diag1/p42977_32_schwelle_diagnose_d", 10},
          {"range D, concentration", keep(select("D", kFrequency, kConcentration1)),
           "Frequency output D", "s4580_32_range_d_conc_1/p4572_32_100xxwert_conc_d", 62},
          {"range D, diagnosis", keep(select("D", kFrequency, kDiagnosis1)), "Frequency output D",
           "s4582_32_range_d_diag_1/p42960_32_100xxwert_diagnose_d", 63},
          {"display 1, concentration", keep(fmt::format("set {}{}\n", kDisplay1, 25)),
           "Measuring page 1",
           "s4660_32_range_disp1_line1__conc_1/p4652_32_100xxwert_conc_disp1_line1", 64},
          {"display 1, diagnosis", keep(fmt::format("set {}{}\n", kDisplay1, 29)),
           "Measuring page 1",
           "s4662_32_range_disp1_line1__diag_1/p42972_32_100xxwert_diagnose_disp1", 777},
          {"display 2, concentration", keep(fmt::format("set {}{}\n", kDisplay2, 25)),
           "Measuring page 2",
           "s4680_32_range_disp2_line1__conc_1/p4672_32_100xxwert_conc_disp2_line1", 65},
          {"display 2, diagnosis", keep(fmt::format("set {}{}\n", kDisplay2, 30)),
           "Measuring page 2",
           "s4683_32_range_disp2_line1__diag_2/p42975_32_100xxwert_diagnose_disp2", 66},
          {"current output A, 100 %", "", "Current output A",
           "s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom", 15,
           "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom", 0.001},
          {"current output A, maximum", "", "Current output A",
           "s42407_32_uexbereich_strom_a/p38032_32_stromausgang_a_maximalstrom", 21.5,
           "s42467_32_uexbereich_strom_a_non_hart/p38032_32_stromausgang_a_maximalstrom", 0.001}}},
        {"QH520114CC",  // terminals A, B and D pulse outputs, C a current output
         {{"limit A, concentration", keep(select("A", kLimitSwitch, kConcentration1)),
           "Limit switch A", "s4448_32_limit_a_conc1/p4440_32_limit_value_conc_a", 11},
          {"limit A, diagnosis", keep(select("A", kLimitSwitch, kDiagnosis1)), "Limit switch A",
           "s4450_32_limit_a_diag1/p42962_32_schwelle_diagnose_a", 12},
          {"range B, concentration", keep(select("B", kFrequency, kConcentration1)),
           "Frequency output B", "s4480_32_range_b_conc_1/p4472_32_100xxwert_conc_b", 67},
          {"range B, diagnosis", keep(select("B", kFrequency, kDiagnosis2)), "Frequency output B",
           "s4483_32_range_b_diag_2/p42954_32_100xxwert_diagnose_b", 68},
          {"range C, concentration", keep(select("C", kCurrent, kConcentration1)),
           "Current output C", "s4530_32_range_c_conc_1/p4522_32_100xxwert_conc_c", 69},
          {"range C, diagnosis", keep(select("C", kCurrent, kDiagnosis1)), "Current output C",
           "s4532_32_range_c_diag_1/p42957_32_100xxwert_diagnose_c", 70},
          {"current output C, 100 %", "", "Current output C",
           "s42465_32_0x100x_strom_c_non_hart/p38131_32_stromausgang_c_100x_strom", 16,
           "s42450_32_0x100x_strom_c_hart/p38131_32_stromausgang_c_100x_strom", 0.001},
          {"current output C, maximum", "", "Current output C",
           "s42468_32_uexbereich_strom_c_non_hart/p38132_32_stromausgang_c_maximalstrom", 21,
           "s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom", 0.001}}},
    };
    // Each diagnosis value and each concentration in a unit of another quantity.
    const std::string units =
        "set p4360_32_diagnosis_1/p4360_32_diagnosis_1 9\n"
        "set p4361_32_diagnosis_2/p4361_32_diagnosis_2 10\n"
        "set p4362_32_diagnosis_3/p4362_32_diagnosis_3 14\n"
        "set p4352_32_concentration_1/p4352_32_concentration_1 3\n"
        "set p4353_32_concentration_2/p4353_32_concentration_2 7\n"
        "download\n";
    for (const Converter& converter : converters) {
        SCOPED_TRACE(converter.OrderCode);
        session_.reset();
        options_.OrderCode = converter.OrderCode;
        options_.Concentration = true;
        options_.Project =
            (folder_ / (converter.OrderCode[0] != 0 ? converter.OrderCode : "default")).string();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(Run("new\nupload\n" + units)) << err_.str();
        struct Typed {
            const Row* Of;
            std::map<std::string, int> Units;  // of the typed element and its twins
        };
        std::vector<Typed> typed;
        for (const Row& row : converter.Rows) {
            SCOPED_TRACE(row.Family);
            const std::vector<std::string> twins = row.Twin != nullptr
                                                       ? std::vector<std::string>{row.Twin}
                                                       : rules::TwinsOf(row.Typed);
            ASSERT_FALSE(twins.empty());
            out_.str("");
            err_.str("");
            ASSERT_TRUE(Run(std::string(row.Setup) + "node \"" + row.Page + "\"\n")) << err_.str();
            std::map<std::string, int> unitsBefore{{row.Typed, Element(row.Typed)->nUnit}};
            for (const std::string& twin : twins) unitsBefore[twin] = Element(twin)->nUnit;
            EXPECT_TRUE(Run(fmt::format("enter {} {}\nwrite\n", row.Typed, row.Value)))
                << err_.str() << out_.str();
            EXPECT_NE(out_.str().find("page written to the converter"), std::string::npos)
                << out_.str();
            typed.push_back({&row, unitsBefore});
        }
        // The diagnosis ranges' twins were in units of their own: the fixture shows the fault.
        for (const Typed& t : typed) {
            if (std::string_view(t.Of->Family).find("range") == std::string_view::npos ||
                std::string_view(t.Of->Family).find("diagnosis") == std::string_view::npos) {
                continue;
            }
            std::set<int> units;
            for (const auto& [path, unit] : t.Units) units.insert(unit);
            EXPECT_EQ(units.size(), t.Units.size()) << t.Of->Family;
        }

        out_.str("");
        ASSERT_TRUE(Run("upload\n")) << err_.str();
        EXPECT_NE(out_.str().find("upload finished"), std::string::npos) << out_.str();
        const device::SimulatedDevice& device = session_->Converter()->Device;
        for (const Typed& t : typed) {
            const Row& row = *t.Of;
            SCOPED_TRACE(row.Family);
            for (const auto& [path, unit] : t.Units) {
                const datamodel::DataElementRef e = Element(path);
                EXPECT_NEAR(platform::CDbl(e->TransientValue), row.Value, 1e-4 * row.Value) << path;
                EXPECT_EQ(e->nUnit, unit) << path;
                EXPECT_EQ(e->StatusFlags() & 0xFF0000, 0) << path;
            }
            const datamodel::DataElementRef written = Element(row.Typed);
            const std::string record = row.Typed;
            const auto object = static_cast<uint16_t>(std::stoi(record.substr(1)));
            EXPECT_NEAR(platform::CDbl(device.Value(object, 33, written->ReadResponsePosition)),
                        row.Value * row.PerUnit, 1e-4 * row.Value * row.PerUnit)
                << record;
        }
    }
}

}  // namespace
