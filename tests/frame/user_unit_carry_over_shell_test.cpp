// A user unit's definition is the data set's at every moment: a new factor, whatever door it
// comes through, carries every value held in the unit over to the quantity it stood for,
// whichever unit element names the unit (the row's own unit element, a pulse unit, or none).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "demo_session_fixture.h"
#include "device/device_options.h"
#include "device/simulated_device.h"
#include "frame/parameter_view.h"
#include "platform/variant.h"
#include "session.h"

namespace {

constexpr const char* kUserUnitOrderCode = "QH520114CC";

class UserUnitCarryOverShellTest : public demo::testing::DemoSessionTest {
  protected:
    std::string Trace() const { return out_.str() + "\n--- errors:\n" + err_.str(); }
    device::SimulatedDevice& Device() { return session_->Converter()->Device; }
    // The Single the converter holds at byte 5 of the record.
    double Held(uint16_t record) { return platform::CDbl(Device().Value(record, 33, 5)); }
    double Shown(const std::string& path) {
        const auto detail = session_->Frame().Detail(session_->Tag(), path);
        EXPECT_TRUE(detail.has_value()) << path;
        return detail ? platform::CDbl(platform::Variant(detail->Row.Value)) : 0.0;
    }
    bool DiffersFromDevice(const std::string& path) {
        const auto detail = session_->Frame().Detail(session_->Tag(), path);
        return detail && detail->DeviceValue && detail->DiffersFromDevice;
    }
    // The N-th answers to command `command` from now on carry a communication error.
    void FailAnswers(uint8_t command, std::vector<int> which) {
        auto n = std::make_shared<int>(0);
        Device().RewriteAnswers(
            device::Target::Command(command),
            [which = std::move(which), n](device::SimulatedDevice::Answer& answer) {
                ++*n;
                if (std::find(which.begin(), which.end(), *n) != which.end()) {
                    answer.Code = 136;
                    answer.Data.clear();
                }
            },
            100000);
    }
};

struct UnitFamily {
    const char* name;
    std::string select;  // makes pulse output D measure the unit's quantity
    std::string unitElement, pulseUnit, factor, value;  // value: held in the unit via pulseUnit
    uint16_t record, factorRecord;
    const char* code;
    const char* baseCode;  // the unit element's base unit
};

const UnitFamily kFamilies[] = {
    {"volume per pulse 242", "", "p42198_32_einheitxvolumen/p42198_32_einheitxvolumen",
     "p42192_32_einheit_volumen_pro_puls/p42192_32_einheit_volumen_pro_puls",
     "p32381_32_user_unit_factor_volume/p32381_32_user_unit_factor_volume",
     "s42431_32_puls_d_pulswertigkeit_volumen/p42293_32_puls_d_pulsgewicht_volumen", 42431, 32381,
     "242", "43"},
    {"mass per pulse 244", "set p42272_32_messwert_puls_d/p42272_32_messwert_puls_d 22\n",
     "p42199_32_einheitxmasse/p42199_32_einheitxmasse",
     "p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls",
     "p32385_32_user_unit_factor_mass/p32385_32_user_unit_factor_mass",
     "s42432_32_puls_d_pulswertigkeit_masse/p42294_32_puls_d_pulsgewicht_masse", 42432, 32385,
     "244", "61"},
};

std::string Prepared(const UnitFamily& f) {
    return "new\nupload\n" + f.select + "set " + f.unitElement + " " + f.code + "\nset " +
           f.pulseUnit + " " + f.code + "\nset " + f.factor + " 100\nset " + f.value +
           " 2\ndownload\n";
}

// 2 in a unit of 100 per base unit stands for 0.02; with the factor 1000 that is 20.
TEST_F(UserUnitCarryOverShellTest, ANewFactorKeepsTheQuantityOfEveryValueHeldInTheUnit) {
    int n = 0;
    for (const UnitFamily& f : kFamilies) {
        SCOPED_TRACE(f.name);
        options_.OrderCode = kUserUnitOrderCode;
        Start("new" + std::to_string(++n));
        ASSERT_TRUE(Script(Prepared(f))) << Trace();
        ASSERT_NEAR(Held(f.record), 0.02, 1e-7);
        EXPECT_TRUE(Script("set " + f.factor + " 1000\n")) << Trace();
        EXPECT_NEAR(Shown(f.value), 20, 1e-4);
        EXPECT_FALSE(DiffersFromDevice(f.value)) << "the converter holds the same quantity";
        EXPECT_TRUE(Script("download\n")) << Trace();
        EXPECT_NEAR(Held(f.record), 0.02, 1e-7);
    }
}

// A page's read of the factor fails after the factor came: the factor goes back to 100 and the
// unit's definition with it. Values held in the unit show what they stood for before, and
// the download sends the quantities the converter held.
TEST_F(UserUnitCarryOverShellTest, AFactorGivenBackPutsTheDefinitionBackWithIt) {
    const std::string preset =
        "s43307_32_zaehler_c_vorwahlwert_volumen_ein/p43306_32_zaehler_c_vorwahlwert_volumen";
    int n = 0;
    for (const UnitFamily& f : kFamilies) {
        SCOPED_TRACE(f.name);
        options_.OrderCode = kUserUnitOrderCode;
        Start("back" + std::to_string(++n));
        const bool volume = f.record == 42431;
        ASSERT_TRUE(
            Script(Prepared(f) + (volume ? "set " + preset + " 2\ndownload\n" : "") + "save\n"))
            << Trace();
        ASSERT_TRUE(Device().SetValue({f.factorRecord, 33}, 5, platform::Variant(1000.0f)));
        FailAnswers(128, {14, 15, 16, 17, 18, 19, 20});
        Script("node Units\nread\n");
        SCOPED_TRACE(Trace());
        EXPECT_NEAR(Shown(f.factor), 100, 1e-4);
        EXPECT_NEAR(Shown(f.value), 2, 1e-4);
        EXPECT_FALSE(DiffersFromDevice(f.value));
        if (volume) {
            EXPECT_NEAR(Shown(preset), 2, 1e-4);
            EXPECT_FALSE(DiffersFromDevice(preset));
        }
        Device().RewriteAnswers(device::Target::Command(128), nullptr, 0);
        EXPECT_TRUE(Script("download\n")) << Trace();
        EXPECT_NEAR(Held(f.record), 0.02, 1e-7);
        if (volume) {
            EXPECT_NEAR(Held(43307), 0.02, 1e-7);
        }
    }
}

// Only the pulse unit names the user unit, and its factor comes from outside: the converter's
// factor by an upload or a page read, or a document's by an import. The unit is defined at
// once, as a load of the data set would define it: a value the converter held keeps its
// quantity (2 hl at the factor 10, 0.2 m3, shows 200 at the factor 1000), a value of the same
// document takes the document's (2 at the factor 1000). The download sends that quantity, and
// again after a save and a reopen.
TEST_F(UserUnitCarryOverShellTest, AFactorFromOutsideDefinesTheUnitWhateverUnitElementNamesIt) {
    const struct {
        const char* name;
        const char* door;  // "" for the import
    } doors[] = {
        {"upload", "upload\n"},
        {"page read", "nav\nnode Units\nread\nnav\n"},
        {"import", ""},
    };
    int n = 0;
    for (const UnitFamily& f : kFamilies) {
        for (const auto& door : doors) {
            SCOPED_TRACE(std::string(f.name) + ", " + door.name);
            options_.OrderCode = kUserUnitOrderCode;
            const std::string pulseValue2 =
                f.select + "set " + f.pulseUnit + " " + f.code + "\nset " + f.value + " 2\n";
            double quantity = 0;
            if (*door.door) {
                Start("outside" + std::to_string(++n));
                ASSERT_TRUE(Script("new\nupload\n" + pulseValue2 + "download\n")) << Trace();
                quantity = Held(f.record);
                ASSERT_TRUE(Device().SetValue({f.factorRecord, 33}, 5, platform::Variant(1000.0f)));
                EXPECT_TRUE(Script(door.door)) << Trace();
                EXPECT_NEAR(Shown(f.value), quantity * 1000, 1e-3);
                EXPECT_FALSE(DiffersFromDevice(f.value)) << "the converter holds the same quantity";
            } else {
                const std::string document =
                    (folder_ / ("A" + std::to_string(++n) + ".xml")).string();
                Start("document" + std::to_string(n));
                ASSERT_TRUE(Script("new\nupload\n" + f.select + "set " + f.unitElement + " " +
                                   f.code + "\nset " + f.factor + " 1000\n" + pulseValue2 + "set " +
                                   f.unitElement + " " + f.baseCode + "\nexport " + document +
                                   "\n"))
                    << Trace();
                quantity = 0.002;
                Start("import" + std::to_string(n));
                EXPECT_TRUE(Script("new\nupload\nimport " + document + "\n")) << Trace();
                EXPECT_NEAR(Shown(f.value), 2, 1e-4);
            }
            EXPECT_NEAR(Shown(f.factor), 1000, 1e-3);
            EXPECT_TRUE(Script("download\n")) << Trace();
            EXPECT_NEAR(Held(f.record), quantity, 1e-7);
            // A reopen changes nothing.
            const double shown = Shown(f.value);
            Device().SetValue({f.record, 33}, 5, platform::Variant(0.5f));
            EXPECT_TRUE(Script("save\nclose\nopen\n")) << Trace();
            EXPECT_EQ(Shown(f.value), shown);
            EXPECT_TRUE(Script("download\n")) << Trace();
            EXPECT_NEAR(Held(f.record), quantity, 1e-7);
        }
    }
}

// A reopen judges every stored value under the unit table the stored data set defines: a value
// held in a user unit of another factor than 1 (the fixed density 998.2 kg/m3 stands as 9982
// at the factor 10; a zero-flow offset of 20 kg/s as 200 at the mass-flow factor 10) keeps the
// state the save left, and the download after the reopen goes as it would have gone before.
TEST_F(UserUnitCarryOverShellTest, AReopenJudgesStoredValuesUnderTheStoredDefinitions) {
    const std::string density = "p42197_32_einheitxdichte/p42197_32_einheitxdichte 248\n";
    const std::string densityFactor =
        "p32401_32_user_unit_faktor_dichte/p32401_32_user_unit_faktor_dichte ";
    const struct {
        const char* name;
        std::string script;     // after "new" and "upload"
        float converterFactor;  // the density factor the converter holds then uploads; 0: none
        const char* watched;
    } cases[] = {
        {"density factor 10 by set", "set " + density + "set " + densityFactor + "10\n", 0,
         "s53266_32_f_fixed_density_s520/p53337_32_f_fixed_density"},
        {"density factor 0.00001 by set", "set " + density + "set " + densityFactor + "0.00001\n",
         0, "s53266_32_f_fixed_density_s520/p53337_32_f_fixed_density"},
        {"density factor 1000 by upload", "set " + density + "download\n", 1000,
         "s53266_32_f_fixed_density_s520/p53337_32_f_fixed_density"},
        {"mass-flow factor 10 by set",
         "set p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss 247\n"
         "set p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss 10\n"
         "set s53198_32_f_zero_flow_add_offset_s520/p53213_32_f_zero_flow_add_offset 200\n",
         0, "s53198_32_f_zero_flow_add_offset_s520/p53213_32_f_zero_flow_add_offset"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start("judged" + std::to_string(++n));
        ASSERT_TRUE(Script("new\nupload\n" + c.script)) << Trace();
        if (c.converterFactor != 0) {
            ASSERT_TRUE(Device().SetValue({32401, 33}, 5, platform::Variant(c.converterFactor)));
            ASSERT_TRUE(Script("upload\n")) << Trace();
        }
        const auto before = session_->Frame().Parameters(session_->Tag());
        const auto watched = session_->Frame().Parameter(session_->Tag(), c.watched);
        ASSERT_TRUE(watched.has_value());
        EXPECT_FALSE(frame::IsErrorState(*watched)) << watched->Value;
        ASSERT_TRUE(Script("save\nclose\nopen\n")) << Trace();
        const auto after = session_->Frame().Parameters(session_->Tag());
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(before[i].Path);
            // The session's state, which the project file does not keep.
            if (before[i].Path == "DataStatus" || before[i].Path == "CommStatus") continue;
            EXPECT_EQ(after[i].Value, before[i].Value);
            EXPECT_EQ(after[i].Unit, before[i].Unit);
            EXPECT_EQ(frame::IsErrorState(after[i]), frame::IsErrorState(before[i]))
                << after[i].State;
        }
        EXPECT_TRUE(Script("download\n")) << Trace();
    }
}

}  // namespace
