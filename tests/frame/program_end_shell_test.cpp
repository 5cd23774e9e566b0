// The program's end in the middle of a device method: a method at work ends as its Cancel does
// and what that owes reaches the converter before the release, so the project keeps no value
// only a step held; a method on its last step ends as Finish does, without a box and with exit
// code 0; where what Cancel owes cannot reach the converter or cannot be undone, the last error
// line names what the converter may now hold. The end of a script and the release the frame
// forces (the session goes without its end) take the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "commands.h"
#include "commands_ui.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "session.h"
#include "ui/methods/method_template.h"

namespace {

constexpr const char* kPoint1 =
    "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1";
constexpr const char* kPoint2 =
    "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2";
constexpr const char* kOrderCode = "TC_C_Number_Detected/C_NUMBER_DETECTED";

// Trim A measured (4.012 and 19.985 mA on the converter and in the project), saved, and a new
// trim started on it.
const std::string kTrimmed =
    "new\nupload\nset ServicePassword 5190\nnode \"Current output A trim\"\npress next\n"
    "enter \"Current output A customer trim point 1 (4 mA)\" 4.012\npress next\n"
    "enter \"Current output A customer trim point 2 (20 mA)\" 19.985\npress next\npress next\n"
    "save\nnav close\nnode \"Current output A trim\"\npress next\n";
const std::string kTypedNotWritten =
    kTrimmed + "enter \"Current output A customer trim point 1 (4 mA)\" 4.05\n";
// The zero point measured (the converter's function stores 0.0125 %), its new value shown.
const std::string kZeroMeasured =
    "new\nupload\nset ServicePassword 5190\nnode \"Zero-point calibration\"\npress next\n";
constexpr const char* kZeroOffset =
    "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
// The display language chosen on step 2 (the project and the converter hold English).
const std::string kLanguageChosen =
    "new\nupload\nsave\nnav\nnode \"Display language\"\npress next\n"
    "enter \"Language of the local display\" 2\n";
constexpr const char* kLanguage = "p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache";

class ProgramEndShellTest : public demo::testing::DemoSessionTest {
  protected:
    // The value `show` gives for the path in a new session on the project.
    std::string Reopened(const std::string& path) {
        session_.reset();
        out_.str("");
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        std::istringstream lines("open\nshow " + path + "\n");
        if (!demo::RunShell(*session_, lines, false)) return "(failed)";
        std::smatch value;
        const std::string out = out_.str();
        if (!std::regex_search(out, value, std::regex(R"(\n  value +([^\n]*)\n)"))) return out;
        return value[1];
    }
    // The last line of the errors.
    std::string LastError() const {
        std::string errors = err_.str();
        while (!errors.empty() && errors.back() == '\n') errors.pop_back();
        return errors.substr(errors.rfind('\n') + 1);
    }
};

TEST_F(ProgramEndShellTest, AMethodAtWorkEndsAsItsCancelDoesAndOneOnItsLastStepAsFinishDoes) {
    struct Row {
        const char* Name;
        const char* OrderCode;
        std::string Script;
        // Before the end: the line goes silent; Next clicked without waiting (ms of the
        // converter's clock then).
        bool Silent = false;
        int ClickNextMs = 0;
        int Code = 0;
        const char* LastError = "";  // "" no error line at all
        const char* Note = "";       // a note on the errors
        // The project as reopened: path, value (none when empty).
        const char* Path = "";
        const char* Kept = "";
        // Trim point 1 and 2 the converter holds (in A; 0 not checked).
        double Device1 = 0;
        double Device2 = 0;
        // Before Next is clicked: a fault of the converter.
        std::function<void(device::SimulatedDevice&)> Fault = {};
    };
    const Row rows[] = {
        {"trim at work, a point typed", "QH52011D10", kTypedNotWritten, false, 0, 1,
         "error: the program ends in the middle of device method Trim_Curr_Out_A: it ended as "
         "its Cancel does$",
         "", kPoint1, "4.012 mA", 0.004012, 0.019985},
        {"trim at work, the line silent", "QH52011D10", kTypedNotWritten, true, 0, 1,
         "error: the program ends in the middle of device method Trim_Curr_Out_A: it ended as "
         "its Cancel does; the converter may now hold what nobody chose: The trim points of the "
         "converter could not be restored\\. Before the trim it held 4\\.012 mA and 19\\.985 "
         "mA\\.$",
         "", kPoint1, "4.012 mA"},
        {"trim on its last step", "QH52011D10",
         "new\nupload\nset ServicePassword 5190\nnode \"Current output A trim\"\npress next\n"
         "enter \"Current output A customer trim point 1 (4 mA)\" 4.012\npress next\n"
         "enter \"Current output A customer trim point 2 (20 mA)\" 19.985\npress next\n",
         false, 0, 0, "", "device method Trim_Curr_Out_A ended as Finish does", kPoint2,
         "19.985 mA", 0.004012, 0.019985},
        {"zero point on its last step", "",
         "new\nupload\nnode \"Zero-point calibration\"\npress next\npress next\n", false, 0, 0, "",
         "device method Calib_Zero ended as Finish does"},
        {"current calibration on its last step", "",
         "new\nupload\nnode \"Current output A calibration\"\npress next\npress next\n"
         "press next\n",
         false, 0, 0, "", "device method Calib_Curr_out_A ended as Finish does"},
        {"density on its last step", "",
         "new\nupload\nset ServicePassword 5190\nnode \"Density calibration\"\n"
         "enter p53246_32_dens_cal_start/p53246_32_dens_cal_start 3\npress next\npress next\n",
         false, 0, 0, "", "device method Calib_Density ended as Finish does"},
        {"zero point measuring", "", "new\nupload\nsave\nnode \"Zero-point calibration\"\n", false,
         2000, 1,
         "error: the program ends in the middle of device method Calib_Zero: it ended as its "
         "Cancel does; the converter may now hold what nobody chose: The converter goes on with "
         "the calibration function it had started"},
        {.Name = "zero point measured, its value not written",
         .OrderCode = "",
         .Script = kZeroMeasured,
         .Code = 1,
         .LastError = "; the converter may now hold what nobody chose: The zero-point "
                      "calibration function stored the offset it measured, 0\\.0125 %, on the "
                      "converter; the data set holds 0\\.000 % for it until the next upload\\.$",
         .Path = kZeroOffset,
         .Kept = "0.000 %"},
        // The write on the line when the program ends tells the data set the offset.
        {.Name = "zero point measured, its write on the line",
         .OrderCode = "",
         .Script = kZeroMeasured,
         .ClickNextMs = 1,
         .Code = 1,
         .LastError = "it ended as its Cancel does$",
         .Path = kZeroOffset,
         .Kept = "0.013 %"},
        {.Name = "zero point measured, its write on the line refused",
         .OrderCode = "",
         .Script = kZeroMeasured,
         .ClickNextMs = 1,
         .Code = 1,
         .LastError = "does; the converter may now hold what nobody chose: The zero-point "
                      "calibration function stored the offset it measured, 0\\.0125 %",
         .Path = kZeroOffset,
         .Kept = "0.000 %",
         .Fault = [](device::SimulatedDevice& d) { d.SetWriteProtected(true); }},
        // The converter calibrated; the read of the new points is refused.
        {.Name = "density calibrated, its points not read back",
         .OrderCode = "",
         .Script = "new\nupload\nset ServicePassword 5190\nnode \"Density calibration\"\n"
                   "enter p53246_32_dens_cal_start/p53246_32_dens_cal_start 1\npress next\n",
         .ClickNextMs = 20000,
         .Code = 1,
         .LastError = "device method Calib_Density: it ended as its Cancel does; the converter "
                      "may now hold what nobody chose: The converter may have stored the result "
                      "of the calibration function it ran; the data set holds its values of "
                      "before until the next upload\\.$",
         .Fault =
             [](device::SimulatedDevice& d) {
                 d.SetResponseCode(device::Target::Object(53206), 16);
             }},
        // The write of the chosen language is owed: its answer ends the run as Finish does.
        {.Name = "display language, its write on the line",
         .OrderCode = "",
         .Script = kLanguageChosen,
         .ClickNextMs = 1,
         .Note = "device method Display_Method ended as Finish does",
         .Path = kLanguage,
         .Kept = "French"},
        {.Name = "display language, its write on the line unanswered",
         .OrderCode = "",
         .Script = kLanguageChosen,
         .ClickNextMs = 1,
         .Code = 1,
         .LastError = "device method Display_Method: it ended as its Cancel does; the converter "
                      "may now hold what nobody chose: The write of the display language French "
                      "got no answer: the converter may hold that language or its language of "
                      "before\\.$",
         .Path = kLanguage,
         .Kept = "English",
         .Fault = [](device::SimulatedDevice& d) { d.SetSilent(true); }},
        {"identification on its comparison step", "",
         "new\nsave\nconnect\nidentify open\npress next\nidentify option 2\n"
         "identify code QH50011400\npress next\npress next\n",
         false, 0, 1,
         "error: the program ends in the middle of device method device_detect: it ended as "
         "its Cancel does$",
         "", kOrderCode, "QH52011100"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        options_.OrderCode = row.OrderCode;
        Start("r" + std::to_string(index++));
        ASSERT_TRUE(Script(row.Script)) << out_.str() << err_.str();
        if (row.Fault) row.Fault(session_->Converter()->Device);
        if (row.ClickNextMs > 0) {
            const auto method = std::dynamic_pointer_cast<ui::methods::MethodTemplate>(
                demo::CurrentControl(*session_));
            ASSERT_NE(method, nullptr);
            ASSERT_TRUE(method->ProgBar()->Button("cmdNext")->Click());
            session_->Loop().AdvanceTime(row.ClickNextMs);
            ASSERT_GT(method->IDDMethod_MethodState(), 0);
        }
        if (row.Silent) session_->Converter()->Device.SetSilent(true);
        out_.str("");
        err_.str("");
        EXPECT_EQ(demo::EndRun(*session_, true), row.Code) << err_.str();
        const std::string errors = err_.str();
        SCOPED_TRACE(out_.str() + "\n--- errors:\n" + errors);
        EXPECT_EQ(errors.find("released all the same"), std::string::npos);
        EXPECT_EQ(errors.find("cannot be closed while it is running"), std::string::npos);
        if (*row.LastError) {
            EXPECT_TRUE(std::regex_search(LastError(), std::regex(row.LastError))) << LastError();
        } else {
            EXPECT_EQ(errors.find("error:"), std::string::npos);
            EXPECT_EQ(out_.str().find("message box"), std::string::npos);
        }
        if (*row.Note) {
            EXPECT_NE(errors.find(row.Note), std::string::npos);
        }
        if (row.Device1 > 0) {
            session_->Converter()->Device.SetSilent(false);
            EXPECT_NEAR(session_->Converter()->Device.Value(23557, 33).NumericValue(), row.Device1,
                        1e-6);
            EXPECT_NEAR(session_->Converter()->Device.Value(23558, 33).NumericValue(), row.Device2,
                        1e-6);
        }
        if (*row.Path) {
            EXPECT_EQ(Reopened(row.Path), row.Kept);
        }
    }
}

// The user's Cancel of the zero point names in a box what the converter keeps, as the
// program's end names it in its last line: the function that runs on, the offset it stored and
// the data set lacks; nothing once the run's write has told the data set the offset. The
// density calibration's Cancel names its running function alike.
TEST_F(ProgramEndShellTest, TheZeroPointsCancelNamesWhatTheConverterKeeps) {
    struct Row {
        const char* Name;
        std::string Script;
        int ClickNextMs;  // Next clicked without waiting (ms of the converter's clock then)
        const char* Box;  // "" no box names what the converter keeps
    };
    const Row rows[] = {
        {"measured, its value not written", kZeroMeasured, 0,
         "The zero-point calibration function stored the offset it measured, 0\\.0125 %, on the "
         "converter; the data set holds 0\\.000 % for it until the next upload\\."},
        {"measuring", "new\nupload\nsave\nnode \"Zero-point calibration\"\n", 2000,
         "The converter goes on with the calibration function it had started"},
        {"measured, its write on the line", kZeroMeasured, 1, ""},
        {"the density calibration's function running",
         "new\nupload\nset ServicePassword 5190\nnode \"Density calibration\"\n"
         "enter p53246_32_dens_cal_start/p53246_32_dens_cal_start 1\npress next\n",
         2000, "The converter goes on with the calibration function it had started"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        Start("z" + std::to_string(index++));
        ASSERT_TRUE(Script(row.Script)) << out_.str() << err_.str();
        const auto method =
            std::dynamic_pointer_cast<ui::methods::MethodTemplate>(demo::CurrentControl(*session_));
        ASSERT_NE(method, nullptr);
        if (row.ClickNextMs > 0) {
            ASSERT_TRUE(method->ProgBar()->Button("cmdNext")->Click());
            session_->Loop().AdvanceTime(row.ClickNextMs);
        }
        ASSERT_GT(method->IDDMethod_MethodState(), 0);
        out_.str("");
        ASSERT_TRUE(method->ProgBar()->Button("cmdCancel")->Click());
        session_->Loop().AdvanceTime(5000);
        EXPECT_EQ(method->IDDMethod_MethodState(), 0);
        const std::string out = out_.str();
        if (*row.Box) {
            EXPECT_TRUE(std::regex_search(
                out, std::regex("message box[^\\n]*\\n[^+]*" + std::string(row.Box))))
                << out;
        } else {
            EXPECT_EQ(out.find("message box"), std::string::npos) << out;
        }
    }
}

// The session goes without the program's end (a frame that lets its user interfaces go all the
// same): the trim at work ends as its Cancel does, its restore reaches the converter, and the
// typed point is not saved.
TEST_F(ProgramEndShellTest, TheReleaseTheFrameForcesTakesTheSameWay) {
    options_.OrderCode = "QH52011D10";
    Start("forced");
    ASSERT_TRUE(Script(kTypedNotWritten)) << err_.str();
    EXPECT_EQ(Reopened(kPoint1), "4.012 mA");  // the session goes first
}

}  // namespace
