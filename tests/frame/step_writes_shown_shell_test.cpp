// A run's step that says what it will write writes what it shows at the moment it writes: the
// zero point's and the density's source "data set", after an upload beside the run changed what
// the step shows, and after a reopen with the converter's own points outside their ranges, which
// go back as the converter holds them and are never refused under a row the step does not show.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "converter_change_fixture.h"
#include "demo_session_fixture.h"

namespace {
namespace step_writes_shown {

constexpr const char* kZeroSource =
    "set ServicePassword 5190\nnav\nnode \"Zero-point calibration\"\n"
    "enter \"Source of the zero offset\" 3\npress next\n";
constexpr const char* kDensitySource =
    "set ServicePassword 5190\nmethod Calib_Density\nenter \"Density calibration\" 5\npress next\n";
constexpr const char* kZeroTyped =
    "method Calib_Zero\nenter \"Source of the zero offset\" 2\npress next\n"
    "enter \"New zero calibration offset\" 1.5\n";
constexpr const char* kSetDensityMode = "set p53246_32_dens_cal_start/p53246_32_dens_cal_start ";
constexpr const char* kReopen = "save\nclose\nopen\n";
constexpr const char* kZeroDone = "Calib_Zero  step 3 of 3";
constexpr const char* kDensityDone = "Calib_Density  step 6 of 6";
constexpr const char* kNothingSent = "nothing was sent";

// A Single or a byte of the converter's own.
struct Held {
    uint16_t Object;
    int Position;
    double Value;
    bool Byte = false;
};

// One step: what the converter changes first, the commands, and what the output (standard
// output and errors together) shows and must not show.
struct Step {
    std::vector<Held> Changed;
    std::string Commands;
    std::vector<std::string> Shows;
    std::vector<std::string> NotShows = {};
};

struct Case {
    const char* Name;
    std::vector<Step> Steps;
    // What the converter holds at the end (NaN: a NaN).
    std::vector<Held> Holds;
};

class StepWritesShownShellTest : public demo::testing::ConverterChangeTest {
  protected:
    void Set(const Held& held) {
        if (held.Byte) {
            const auto byte = static_cast<uint8_t>(held.Value);
            ASSERT_TRUE(Device().SetValueBytes({held.Object, 33}, held.Position,
                                               std::span<const uint8_t>(&byte, 1)));
        } else {
            ASSERT_TRUE(Device().SetValue({held.Object, 33}, held.Position,
                                          platform::Variant(static_cast<float>(held.Value))));
        }
    }
    void Check(const Held& held) {
        const double value = platform::CDbl(Device().Value(held.Object, 33, held.Position));
        if (std::isnan(held.Value)) {
            EXPECT_TRUE(std::isnan(value)) << held.Object << " holds " << value;
        } else {
            EXPECT_FLOAT_EQ(static_cast<float>(value), static_cast<float>(held.Value))
                << held.Object;
        }
    }
};

TEST_F(StepWritesShownShellTest, TheDataSetSourceWritesWhatItsStepShows) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::string document = (folder_ / "zero3.xml").string();
    const Case cases[] = {
        // Step 3 is shown before the upload; the upload brings 0.5 %, which the step then shows.
        {"zero point, an upload on the step",
         {{{}, "upload\nsave\n", {}},
          {{{53200, 5, 0.5}},
           std::string(kZeroSource) + "upload\nform\npress next\n",
           {"This zero offset will be written to the converter", "0.500 %", kZeroDone},
           {kNothingSent}}},
         {{53200, 5, 0.5}}},
        {"density, an upload on the step",
         {{{}, "upload\nsave\n", {}},
          {{{53208, 5, 1005}},
           std::string(kDensitySource) + "upload\nform\npress next\n",
           {"Density point 1 value                    1005", kDensityDone},
           {kNothingSent}}},
         {{53208, 5, 1005}}},
        // The converter's NaN point opens as the session held it (the file notes it as the
        // converter's): after a reopen the step writes it back, not a stand-in.
        {"density, the converter's NaN point, reopened",
         {{{{53208, 5, nan}}, "upload\n", {}},
          {{},
           std::string(kReopen) + kDensitySource + "press next\n",
           {kDensityDone},
           {kNothingSent}}},
         {{53208, 5, nan}}},
        // After a reopen, the converter's own points outside their ranges go back as noted.
        {"density, the converter's points outside their ranges, reopened",
         {{{{53206, 5, 7, true}, {53208, 5, 7501}, {53209, 5, 151}}, "upload\n", {}},
          {{},
           std::string(kReopen) + kDensitySource + "press next\n",
           {kDensityDone},
           {kNothingSent, "New density point"}}},
         {{53206, 5, 7, true}, {53208, 5, 7501}, {53209, 5, 151}}},
        {"zero point, the converter's 16 %, reopened",
         {{{{53200, 5, 16}}, "upload\n", {}},
          {{},
           std::string(kReopen) + kZeroSource + "press next\n",
           {"16.000 %", kZeroDone},
           {kNothingSent, "New zero calibration offset"}}},
         {{53200, 5, 16}}},
        // The mode in the data set changes while a step is open (a `set`, an upload, an
        // import): Next writes what the step on screen shows, by the mode it was opened with.
        {"density, mode 3's typed point, the data set's mode set to 5 on the step",
         {{{}, "upload\nsave\n", {}},
          {{},
           "set ServicePassword 5190\nmethod Calib_Density\nenter \"Density calibration\" 3\n"
           "press next\nenter \"New density point 1 value\" 1001\n" +
               std::string(kSetDensityMode) + "5\nform\npress next\n",
           {kDensityDone},
           {kNothingSent}}},
         {{53208, 5, 1001}}},
        {"density, mode 5 after an upload on the step, the data set's mode set to 3",
         {{{}, "upload\nsave\n", {}},
          {{}, kDensitySource, {}},
          {{{53208, 5, 1005}},
           "upload\n" + std::string(kSetDensityMode) + "3\npress next\n",
           {kDensityDone},
           {kNothingSent}}},
         {{53208, 5, 1005}}},
        {"density, mode 5 after an upload on the step, the data set's mode set to 4",
         {{{}, "upload\nsave\n", {}},
          {{}, kDensitySource, {}},
          {{{53208, 5, 1005}},
           "upload\n" + std::string(kSetDensityMode) + "4\npress next\n",
           {kDensityDone},
           {kNothingSent}}},
         {{53208, 5, 1005}}},
        // The reference step of mode 1 starts the calibration mode 1 chose.
        {"density, mode 1's reference step, the data set's mode set to 0",
         {{{}, "upload\nsave\n", {}},
          {{},
           "set ServicePassword 5190\nmethod Calib_Density\nenter \"Density calibration\" 1\n"
           "press next\n" +
               std::string(kSetDensityMode) + "0\npress next\n",
           {kDensityDone},
           {kNothingSent}}},
         {}},
        {"zero point, source 2's typed offset, the data set's source set to 3 on the step",
         {{{{53200, 5, 0.5}}, "upload\n", {}},
          {{},
           std::string(kZeroTyped) + "set Zero_Calib_Mode 3\nform\npress next\n",
           {"1.500 %", kZeroDone},
           {kNothingSent}}},
         {{53200, 5, 1.5}}},
        {"zero point, source 2's typed offset, an import brings source 3",
         {{{{53200, 5, 0.5}}, "upload\nset Zero_Calib_Mode 3\nexport " + document + "\n", {}},
          {{},
           std::string(kZeroTyped) + "import " + document + "\nform\npress next\n",
           {"1.500 %", kZeroDone},
           {kNothingSent}}},
         {{53200, 5, 1.5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        options_.OrderCode = "QH520114CC";
        Start(c.Name);
        ASSERT_TRUE(Script("new\nupload\n"));
        for (const Step& step : c.Steps) {
            SCOPED_TRACE(step.Commands);
            for (const Held& held : step.Changed) Set(held);
            out_.str("");
            err_.str("");
            Script(step.Commands);
            const std::string shown = out_.str() + "\n--- errors:\n" + err_.str();
            for (const std::string& text : step.Shows) {
                EXPECT_NE(shown.find(text), std::string::npos) << text << "\n" << shown;
            }
            for (const std::string& text : step.NotShows) {
                EXPECT_EQ(shown.find(text), std::string::npos) << text << "\n" << shown;
            }
        }
        for (const Held& held : c.Holds) Check(held);
    }
}

}  // namespace step_writes_shown
}  // namespace
