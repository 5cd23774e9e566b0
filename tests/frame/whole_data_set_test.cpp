// A data set the DTM replaced as a whole (new, loaded from the project, uploaded) agrees with
// its own device rules, in the terminal session against the simulated converter, and the pass
// that brings it into agreement loses nothing the converter or the user held.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "demo_session_fixture.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"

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
// dependent is held in the unit its unit element selects, the data set counts as unmodified with
// the data status of that way, and the simulation page and the live list offer only the rows
// the hardware has (terminals B and C are status outputs: no currents there).
TEST_F(WholeDataSetTest, EveryWayToANewDataSetAgreesWithItsRules) {
    struct Way {
        const char* Name;
        const char* Script;
        int DataStatus;
        bool Stored;  // the data set counts as stored afterwards (else as before)
    };
    const Way ways[] = {
        {"new", "new\n", 0, true},
        {"loaded", "save\nclose\nopen\n", 0, true},
        {"uploaded", "upload\n", 1, false},
    };
    int32_t modified = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Name);
        if (session_->Frame().IsOpen(session_->Tag())) modified = Params().DataSetModified();
        ASSERT_TRUE(Run(way.Script)) << err_.str();
        EXPECT_EQ(platform::CLng(Element(kCopyCommand)->TransientValue),
                  platform::CLng(Element(kBackupFunction)->TransientValue));
        EXPECT_EQ(UnitsOffTheirSelection(), std::vector<std::string>{});
        EXPECT_EQ(platform::CLng(Element("DataStatus")->TransientValue), way.DataStatus);
        // The pass itself marks nothing modified.
        EXPECT_EQ(Params().DataSetModified(), way.Stored ? 0 : modified);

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

}  // namespace
