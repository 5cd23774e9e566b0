// What a device method or wizard gives back, holds and weighs, in the terminal session: only
// what it stored itself. A value stored from outside the run meanwhile (a page's write, `set`,
// an upload, a download) keeps its value and marks the data set at once; what the run gives
// back carries the state "holds no valid value" with it; the identification's answers stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "demo_session_fixture.h"

namespace {

constexpr const char* kNotSaved = "The data set has changes that are not saved";
constexpr const char* kTimeConstant =
    "p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante";
constexpr const char* kFullScale =
    "s42410_32_messbereich_a_massedurchfluss/"
    "p42208_32_100xxwert_massendurchfluss_a";
constexpr const char* kTrimPoint1 =
    "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1";
constexpr const char* kVolumeUnit =
    "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss";
constexpr const char* kOrderCode = "TC_C_Number_Detected/C_NUMBER_DETECTED";
constexpr const char* kHardwareB = "p42097_32_hardware_b/p42097_32_hardware_b";

class RunHoldShellTest : public demo::testing::DemoSessionTest {
  protected:
    static std::string Show(const std::string& path) { return "show " + path + "\n"; }
};

// A value stored from outside the run while it is at work stands when the run ends as its
// Cancel does (Cancel, a failed read, the program's end) and marks the set at once; what the
// run stored itself is given back.
TEST_F(RunHoldShellTest, WhatTheIdentificationGivesBackIsOnlyWhatItStored) {
    const std::string writeOnPage =
        "new\nupload\nsave\nidentify open\npress next\npress next\nnav\n"
        "node \"Current output A\"\nenter \"Current output A time constant\" 5\nwrite\n";
    struct Row {
        const char* Name;
        const char* OrderCode;
        std::string Script;
        std::string Next;  // a later session in the same project ("" none)
        std::string Path;
        const char* Value;          // the value `show` gives at the end
        const char* Status = "";    // the status bar's data-set part at the end ("" unchecked)
        const char* NotInOut = "";  // a pattern the last session's output must not show
    };
    const Row rows[] = {
        {"page write, then Cancel", "",
         writeOnPage + "identify open\npress cancel\nnav\n" + Show(kTimeConstant), "",
         kTimeConstant, "5 s", kNotSaved, "differs from device +yes"},
        {"set and save, then Cancel", "",
         writeOnPage + "set " + kTimeConstant + " 5\nsave\nidentify open\npress cancel\n" +
             Show(kTimeConstant),
         "", kTimeConstant, "5 s"},
        {"page write, then the program's end", "", writeOnPage, "open\n" + Show(kTimeConstant),
         kTimeConstant, "5 s"},
        {"set on the result step of option 2, then Cancel", "",
         "new\nupload\nsave\nidentify open\npress next\nidentify option 2\n"
         "identify code QH50011100\npress next\nset " +
             std::string(kFullScale) + " 250\npress cancel\nnav\n" + Show(kFullScale),
         "", kFullScale, "250 kg/s", kNotSaved},
        // The upload stores what the converter holds: nothing of it is the run's any more.
        {"upload on the comparison step, then Cancel", "",
         "new\nupload\nsave\nset " + std::string(kTimeConstant) +
             " 5\nsave\nidentify open\npress next\nidentify option 1\npress next\nwait 5\n"
             "press next\nupload\npress cancel\n",
         "open\n" + Show(kTimeConstant), kTimeConstant, "3 s"},
        {"an upload of the code the read left, then Cancel", "QH520114CC",
         "new\nsave\nidentify open\npress next\nidentify option 1\npress next\nwait 5\n"
         "press next\nupload\npress cancel\n" +
             Show(kOrderCode),
         "", kOrderCode, "QH520114CC"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        options_.OrderCode = row.OrderCode;
        const std::string project = "p" + std::to_string(index++);
        ASSERT_TRUE(RunIn(project, row.Script)) << err_.str() << out_.str();
        if (!row.Next.empty()) {
            ASSERT_TRUE(RunIn(project, row.Next)) << err_.str();
        }
        const std::string out = out_.str();
        const size_t show = out.rfind("\n> show");
        ASSERT_NE(show, std::string::npos) << out;
        EXPECT_TRUE(std::regex_search(out.substr(show),
                                      std::regex(std::string(R"(\n  value +)") + row.Value)))
            << out.substr(show);
        if (*row.NotInOut) {
            EXPECT_FALSE(std::regex_search(out.substr(show), std::regex(row.NotInOut)))
                << out.substr(show);
        }
        if (*row.Status) {
            EXPECT_EQ(LastDataSetStatus(out.substr(0, show)), row.Status) << out;
        }
    }
}

// What a transfer or `set` stores while a method is at work is kept and saved as without a
// run, and so is what the run wrote to the converter when it ends as Finish does.
TEST_F(RunHoldShellTest, ATransferWhileAMethodIsAtWorkIsSaved) {
    struct Row {
        const char* Name;
        std::string Script;
        std::string Path;
        const char* Value;  // after close and open
    };
    const Row rows[] = {
        {"upload on the trim's last step, the program's end",
         "new\nupload\nsave\nset ServicePassword 5190\nnode \"Current output A trim\"\n"
         "press next\nenter \"Current output A customer trim point 1 (4 mA)\" 4.1\npress next\n"
         "enter \"Current output A customer trim point 2 (20 mA)\" 20.3\npress next\nupload\n",
         kTrimPoint1, "4.1 mA"},
        {"set and download during the trim, then Cancel",
         "new\nupload\nsave\nset ServicePassword 5190\nnode \"Current output A trim\"\n"
         "press next\npress next\nset " +
             std::string(kVolumeUnit) + " L/s\ndownload\npress cancel\nnav\nclose\nopen\n" +
             Show(kVolumeUnit),
         kVolumeUnit, "L/s"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string project = "p" + std::to_string(index++);
        ASSERT_TRUE(RunIn(project, row.Script)) << err_.str();
        ASSERT_TRUE(RunIn(project, "open\n" + Show(row.Path))) << err_.str();
        EXPECT_TRUE(std::regex_search(out_.str(),
                                      std::regex(std::string(R"(\n  value +)") + row.Value + "\n")))
            << out_.str();
    }
}

// What a calibration wrote to the converter and the data set is saved when it ends on its done
// step, as Finish or as the program's end, whatever transfers came between: an upload of the
// value the run left ends the run's note, and the value is still other than the file holds.
TEST_F(RunHoldShellTest, ACalibrationsResultIsSavedWhateverTransfersFollowItsDoneStep) {
    struct Calibration {
        const char* Name;
        std::string Start;   // after `new`, up to the done step
        std::string Method;  // makes the method the current page again
        const char* Path;
        const char* Value;  // the result, as the reopened project shows it
    };
    const Calibration calibrations[] = {
        {"zero point", "upload\nsave\nmethod Calib_Zero\npress next\npress next\n",
         "method Calib_Zero\n", "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent",
         "0\\.013 %"},
        {"density in mode 3",
         "upload\nsave\nset ServicePassword 5190\nmethod Calib_Density\n"
         "enter \"Density calibration\" 3\npress next\n"
         "enter p53208_32_f_density_pt1_value_t/p53208_32_f_density_pt1_value_t 1012.5\n"
         "press next\n",
         "method Calib_Density\n",
         "p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r", "1012\\.5"},
    };
    const char* transfers[] = {"download\nupload\n", "upload\ndownload\n", "download\n",
                               "upload\n"};
    int index = 0;
    for (const Calibration& calibration : calibrations) {
        for (const char* transfer : transfers) {
            for (const bool finish : {true, false}) {
                SCOPED_TRACE(std::string(calibration.Name) + ", " + transfer +
                             (finish ? "Finish" : "the program's end"));
                const std::string project = "p" + std::to_string(index++);
                const std::string end =
                    finish ? calibration.Method + "press next\nclose-method\n" : "";
                ASSERT_TRUE(RunIn(project, "new\n" + calibration.Start + transfer + end))
                    << err_.str() << out_.str();
                ASSERT_TRUE(RunIn(project, "open\n" + Show(calibration.Path))) << err_.str();
                EXPECT_TRUE(std::regex_search(out_.str(), std::regex(std::string(R"(\n  value +)") +
                                                                     calibration.Value + "\n")))
                    << out_.str();
            }
        }
    }
}

// A change made outside a run at work marks the set at once.
TEST_F(RunHoldShellTest, AChangeOutsideARunMarksTheSetAtOnce) {
    struct Row {
        const char* Name;
        const char* OrderCode;
        std::string Script;
    };
    const Row rows[] = {
        {"a page's entry during the diagnosis", "QH52011D10",
         "new\nupload\nsave\nopen-ui 50\npress next\nnav\nnode \"Current output A\"\n"
         "enter \"Value at 100 % of terminal A (mass flow)\" 250\nnav\nshow DataStatus\n"},
        {"set during the trim", "",
         "new\nupload\nsave\nset ServicePassword 5190\nmethod Trim_Curr_Out_A\npress next\nset " +
             std::string(kTimeConstant) + " 5\nnav\nshow DataStatus\n"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        options_.OrderCode = row.OrderCode;
        ASSERT_TRUE(RunIn("p" + std::to_string(index++), row.Script)) << err_.str();
        const std::string out = out_.str();
        const size_t show = out.rfind("\n> show");
        ASSERT_NE(show, std::string::npos) << out;
        EXPECT_EQ(LastDataSetStatus(out.substr(0, show)), kNotSaved) << out;
        EXPECT_TRUE(std::regex_search(out.substr(show), std::regex(R"(\n  value +2\n)")))
            << out.substr(show);
    }
}

// What a run gives back carries the state "holds no valid value": a value the load refused
// stays refused after the identification's Cancel, and no download sends it; its device value,
// unknown before the run, is unknown again. The trim's restore sends what the converter held
// and its answer stores that value into the point, which the stand-in shows: the point holds
// the converter's value as after an upload, and the download runs.
TEST_F(RunHoldShellTest, AGiveBackKeepsTheStateOfNoValidValue) {
    struct Row {
        const char* Name;
        const char* OrderCode;
        std::string Before;  // the session that writes the project
        std::string Path;    // the entry the file edit spoils
        std::string After;   // the session on the spoiled project
        const char* Device;  // what the last show says of the converter's value
        const char* State;   // the last show's state
        bool Downloads;      // the download at the end runs
    };
    const Row rows[] = {
        {"identification, Cancel on the result step", "QH520114CC", "new\nupload\nsave\n",
         kHardwareB,
         "open\nconnect\nidentify open\npress next\npress next\nwait 5\npress cancel\n"
         "close-method\n" +
             Show(kHardwareB) + "download\n",
         "not yet downloaded +unknown: not known", "needed", false},
        {"trim, Cancel on its first step", "",
         "new\nset " + std::string(kTrimPoint1) + " 4.2\ndownload\nclose\n", kTrimPoint1,
         "open\nconnect\nset ServicePassword 5190\nmethod Trim_Curr_Out_A\npress next\n"
         "press cancel\n" +
             Show(kTrimPoint1) + "download\n",
         "device value +4 mA\n", "\n  state +ok\n", true},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        options_.OrderCode = row.OrderCode;
        const std::string project = "p" + std::to_string(index++);
        ASSERT_TRUE(RunIn(project, row.Before)) << err_.str();
        const std::filesystem::path file = folder_ / project / "FT-101.bag.xml";
        // The load refuses a text where a number belongs.
        demo::testing::Edit(file, "(" + row.Path + "\") type=\"[0-9]+\">[^<]*<",
                            "$1 type=\"8\">abc<");
        RunIn(project, row.After);
        const std::string out = out_.str();
        const size_t show = out.rfind("\n> show");
        ASSERT_NE(show, std::string::npos) << out;
        EXPECT_TRUE(std::regex_search(out.substr(show), std::regex(row.State))) << out;
        EXPECT_TRUE(std::regex_search(out.substr(show), std::regex(row.Device))) << out;
        EXPECT_EQ(out.find("download finished") != std::string::npos, row.Downloads) << out;
    }
}

// The answers of the identification's questions keep their values after its Cancel.
TEST_F(RunHoldShellTest, TheIdentificationsAnswersStayAfterItsCancel) {
    ASSERT_TRUE(
        Run("new\nidentify open\npress next\nidentify option 3\npress next\n"
            "enter device_detect_cb_Question7 16\npress next\n"
            "enter device_detect_cb_Question8 3\npress next\n"
            "enter device_detect_cb_Question1 4\npress next\n"
            "enter device_detect_cb_Question2 1\npress next\npress cancel\n"
            "show device_detect_cb_Question7\n"))
        << err_.str() << out_.str();
    const std::string out = out_.str();
    const size_t show = out.rfind("\n> show");
    ASSERT_NE(show, std::string::npos) << out;
    EXPECT_TRUE(std::regex_search(out.substr(show), std::regex(R"(\n  value +[^\n]*G)")))
        << out.substr(show);
}

}  // namespace
