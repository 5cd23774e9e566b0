// Every run with a code its list lacks on an element it reads or writes, given by the converter:
// it reaches its end, hands the converter's own values back where it writes what it read, and
// where it must refuse, its message names what frees the value: a row its step shows or a value
// of the data set the navigation offers, never a working element of the method no row shows.
// No run reports a line fault on a good line.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "converter_change_fixture.h"
#include "demo_session_fixture.h"
#include "ui/methods/hart_units/gdc_unit_to_hart.h"

namespace {
namespace held_code_runs {

using demo::testing::AtConverter;

constexpr const char* kTemperatureUnit =
    "p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur";
constexpr const char* kMassFlowUnit =
    "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss";
constexpr const char* kLanguage = "p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache";
constexpr const char* kReference1Type =
    "s53224_32_density_for_calibration/p53250_32_uc_density_ed1_type";
constexpr const char* kReference2Type =
    "s53251_32_density2_for_calibration/p53273_32_uc_density_ed2_type";

// A converter byte at data position 5 and the code it must hold when the run has ended.
struct HeldAtEnd {
    uint16_t Object;
    uint8_t Sub;
    int32_t Value;
};

struct RunCase {
    std::string Name;
    std::vector<AtConverter> Changed;  // before the script
    std::string Script;                // after `new`
    // A sound refusal: the path of the data-set row it names, and the script that frees it ("" the
    // run must not refuse).
    std::string Refuses = "";
    std::string WayOut = "";
    std::string End = "";  // a pattern of the output once the run has ended
    std::vector<HeldAtEnd> HandedBack = {};
};

class HeldCodeRunsShellTest : public demo::testing::ConverterChangeTest {
  protected:
    void CheckRuns(const std::vector<RunCase>& runs) {
        int index = 0;
        for (const RunCase& run : runs) {
            SCOPED_TRACE(run.Name);
            options_.OrderCode = "QH520114CC";
            Start("r" + std::to_string(index++));
            Change(run.Changed);
            Script("new\n" + run.Script);
            std::string shown = out_.str() + "\n--- errors:\n" + err_.str();
            CheckRefusalsName(shown);
            if (!run.Refuses.empty()) {
                EXPECT_NE(shown.find("nothing was sent:"), std::string::npos) << shown;
                EXPECT_NE(shown.find(": " + run.Refuses + " (\""), std::string::npos) << shown;
                Script(run.WayOut);
                shown = out_.str() + "\n--- errors:\n" + err_.str();
                CheckRefusalsName(shown);
                EXPECT_EQ(shown.find("nothing was sent"), std::string::npos) << shown;
            }
            EXPECT_TRUE(std::regex_search(shown, std::regex(run.End))) << run.End << "\n" << shown;
            for (const char* fault : {"error occurred while connecting", "comm error",
                                      "during the communication", "calibration failed"}) {
                EXPECT_EQ(shown.find(fault), std::string::npos) << fault << "\n" << shown;
            }
            for (const HeldAtEnd& h : run.HandedBack) {
                EXPECT_EQ(ConverterHolds(h.Object, h.Sub), h.Value)
                    << h.Object << "/" << int{h.Sub};
            }
        }
    }

    // Each value a refusal names is a value of the data set, or a working value of the run
    // whose row the step shows after the refusal.
    void CheckRefusalsName(const std::string& shown) {
        static const std::regex named(R"re(\| \S+/: (?:set )?(\S+) \("([^"]+)"\))re");
        for (auto it = std::sregex_iterator(shown.begin(), shown.end(), named);
             it != std::sregex_iterator(); ++it) {
            const std::string path = (*it)[1];
            const std::string row = "\n    " + (*it)[2].str() + " ";
            ASSERT_TRUE(Params()->Exists(path)) << path << "\n" << shown;
            const bool ownValue = Element(path)->Temporary;
            const size_t after = static_cast<size_t>(it->position(0));
            EXPECT_TRUE(!ownValue || shown.find(row, after) != std::string::npos) << path << "\n"
                                                                                  << shown;
        }
    }
};

constexpr const char* kDensityStart =
    "upload\nsave\nset ServicePassword 5190\nmethod Calib_Density\n";
constexpr const char* kDensityEnd = R"(Calib_Density  step 6 of 6)";

std::string Density(int mode) {
    return kDensityStart + std::string("enter \"Density calibration\" ") + std::to_string(mode) +
           "\npress next\npress next\n";
}

// The two-point calibration's point selector step, the second point chosen.
std::string SecondPoint() {
    return kDensityStart + std::string(
                               "enter \"Density calibration\" 2\npress next\n"
                               "enter \"Point to calibrate\" 2\npress next\n");
}

// The seventeen stored HART units given one code, and that code back in the working set.
RunCase StoredUnits(uint8_t code) {
    RunCase run{"stored HART units holding " + std::to_string(code),
                {},
                "upload\nsave\nnav\nnode \"HART units\"\n"
                "enter \"Source of the HART units\" \"Stored units\"\npress next\n"};
    run.End = R"(GDC_Unit_to_HART  step 1 of 1)";
    for (const ui::methods::HartUnitRow& row : ui::methods::HartUnitRows()) {
        const auto object = static_cast<uint16_t>(row.Number);
        run.Changed.push_back({object, code, 37});
        run.HandedBack.push_back({object, 33, code});
    }
    return run;
}

// The HART unit wizard writes back the stored set as read, whatever code it holds; from the
// device units, a unit the data set holds no valid value for is named by the Units row.
TEST_F(HeldCodeRunsShellTest, HartUnitsHandTheStoredSetBackAndNameTheUnitsRow) {
    std::vector<RunCase> runs;
    // A code of another quantity, one of no quantity, the special ones and the code no table has.
    for (const uint8_t code : {19, 73, 252, 0, 255}) runs.push_back(StoredUnits(code));
    for (const uint8_t code : {19, 0, 252}) {
        runs.push_back({"device mass-flow unit " + std::to_string(code),
                        {{42210, code}},
                        "upload\nsave\nnav\nnode \"HART units\"\npress next\n",
                        kMassFlowUnit,
                        "set " + std::string(kMassFlowUnit) + " kg/h\npress next\n",
                        R"(GDC_Unit_to_HART  step 1 of 1)",
                        {{14178, 33, 75}, {4760, 33, 75}}});
    }
    CheckRuns(runs);
}

// The density calibration in each mode: a row the step does not show never blocks it, the
// factory set and the data set's points go back unchanged, a shown row the converter set
// outside its list is named and freed by choosing.
TEST_F(HeldCodeRunsShellTest, DensityCalibrationEndsInEachMode) {
    CheckRuns({
        {"single point, second reference medium 9",
         {{53251, 9}},
         Density(1),
         "",
         "",
         kDensityEnd,
         {{53251, 33, 9}}},
        {"two points, first point, second reference medium 9",
         {{53251, 9}},
         Density(2),
         "",
         "",
         kDensityEnd,
         {{53251, 33, 9}}},
        // Calibration state 1: the point selector's step shows the reference of the point
        // chosen.
        {"two points, first point chosen, second reference medium 9",
         {{53251, 9}, {53317, 1}},
         Density(2),
         "",
         "",
         kDensityEnd,
         {{53251, 33, 9}}},
        {"two points, second point chosen, first reference medium 9",
         {{53224, 9}, {53317, 1}},
         SecondPoint(),
         "",
         "",
         kDensityEnd,
         {{53224, 33, 9}}},
        {"two points, second point chosen, second reference medium 9",
         {{53251, 9}, {53317, 1}},
         SecondPoint(),
         kReference2Type,
         "enter \"Reference medium, second point\" Water\npress next\n",
         kDensityEnd},
        {"single point, first reference medium 9",
         {{53224, 9}},
         Density(1),
         kReference1Type,
         "enter \"Reference medium, first point\" Water\npress next\n",
         kDensityEnd},
        // The calibration state and the point selector the run reads and writes itself.
        {"single point, calibration state 7", {{53317, 7}}, Density(1), "", "", kDensityEnd},
        {"single point, point selector 7", {{53237, 7}}, Density(1), "", "", kDensityEnd},
        {"two points, point selector 7", {{53237, 7}, {53317, 1}}, Density(2), "", "", kDensityEnd},
        // A calibration state outside the list: the two-point calibration begins with its
        // first point, which the converter then counts.
        {"two points, calibration state 7",
         {{53317, 7}},
         Density(2),
         "",
         "",
         kDensityEnd,
         {{53317, 33, 1}}},
        {"edit the points, point types 7",
         {{53206, 7}, {53211, 7}},
         Density(3),
         "",
         "",
         kDensityEnd,
         {{53206, 33, 7}, {53211, 33, 7}}},
        {"reset to the factory points, factory point types 7",
         {{53206, 7, 37}, {53211, 7, 37}},
         Density(4),
         "",
         "",
         kDensityEnd,
         {{53206, 33, 7}, {53211, 33, 7}}},
        {"write the points of the data set, uploaded point types 7",
         {{53206, 7}, {53211, 7}},
         Density(5),
         "",
         "",
         kDensityEnd,
         {{53206, 33, 7}, {53211, 33, 7}}},
    });
}

// The run's own store of the calibration state is judged as any other store: the converter's
// state 7, which the edit of the points writes over with 0, blocks no step.
TEST_F(HeldCodeRunsShellTest, DensityCalibrationWritesItsOwnCalibrationState) {
    CheckRuns({{"edit the points, calibration state 7",
                {{53317, 7}},
                Density(3),
                "",
                "",
                kDensityEnd,
                {{53317, 33, 0}}}});
}

// The single-point, two-point and edit runs with each calibration state the converter may
// hold, in its list (2) or not (3, 4): each ends, with the state the converter then counts.
TEST_F(HeldCodeRunsShellTest, DensityCalibrationEndsWithEachCalibrationState) {
    std::vector<RunCase> runs;
    for (const uint8_t state : {2, 3, 4}) {
        const bool listed = state == 2;
        // Mode 1 calibrates one point, mode 2 the first point (a second run of it keeps both
        // where the converter counted both), mode 3 writes the state 0.
        const std::pair<int, int32_t> modes[] = {{1, 1}, {2, listed ? 2 : 1}, {3, 0}};
        for (const auto& [mode, after] : modes) {
            runs.push_back(
                {"mode " + std::to_string(mode) + ", calibration state " + std::to_string(state),
                 {{53317, state}},
                 Density(mode),
                 "",
                 "",
                 kDensityEnd,
                 {{53317, 33, after}}});
        }
    }
    CheckRuns(runs);
}

// The zero point in each mode with the converter's temperature unit `code`: the Units row is
// named, and the run ends once a unit is chosen there, the converter's temperature unchanged.
std::vector<RunCase> ZeroPoint(uint8_t code) {
    std::vector<RunCase> runs;
    for (int mode = 0; mode <= 3; ++mode) {
        runs.push_back(
            {"temperature unit " + std::to_string(code) + ", mode " + std::to_string(mode),
             {{42214, code}},
             "upload\nsave\nnav\nnode \"Zero-point calibration\"\n"
             "enter \"Source of the zero offset\" " +
                 std::to_string(mode) + "\npress next\npress next\n",
             kTemperatureUnit,
             "set " + std::string(kTemperatureUnit) + " degC\npress next\n",
             R"(Calib_Zero  step 3 of 3)"});
    }
    return runs;
}

// A unit that converts nothing is named, in no mode a line fault.
TEST_F(HeldCodeRunsShellTest, ZeroPointNamesTheUnitsRowInEachMode) {
    for (const uint8_t code : {0, 73}) CheckRuns(ZeroPoint(code));
}

// 252 counts no temperature either: the number stays in kelvin and the Units row is named.
TEST_F(HeldCodeRunsShellTest, ZeroPointNamesTheUnitsRowForTheUnit252) {
    CheckRuns(ZeroPoint(252));
}

// The display language wizard shows the language it read: that row is named, and choosing
// frees it.
TEST_F(HeldCodeRunsShellTest, DisplayLanguageNamesTheRowItShows) {
    CheckRuns({{"language 42",
                {{14336, 42}},
                "upload\nnav\nnode \"Display language\"\npress next\npress next\n",
                kLanguage,
                "enter \"Language of the local display\" 1\npress next\n",
                R"(Display_Method  step 2 of 2)",
                {{14336, 33, 1}}}});
}

}  // namespace held_code_runs
}  // namespace
