// Where a run's notes begin and end, in the terminal session: a wizard's own read is final and
// its Cancel gives back only what was chosen in its rows; a calibration's hidden rows come
// back whether or not a save came between; a way out gives back once and first, and what it
// stores after to match the converter is final; a page read that fails or is cut off undoes
// all it stored, the rules' stores following it included, and hands an open run its notes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "commands_nav.h"
#include "commands_ui.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "frame/parameter_view.h"
#include "framework/ctl_parameter.h"
#include "framework/ctl_read_write.h"
#include "framework/i_private_gui_read_write_save_load.h"
#include "platform/variant.h"
#include "platform/vb_string.h"
#include "session.h"
#include "ui/methods/method_template.h"
#include "ui/pages/page_template.h"

namespace {

constexpr const char* kSaved = "The data set is saved";
// User units' unit and factor elements.
constexpr const char* kVolumeUnit = "p42198_32_einheitxvolumen/p42198_32_einheitxvolumen";
constexpr const char* kVolumeFactor =
    "p32381_32_user_unit_factor_volume/p32381_32_user_unit_factor_volume";
constexpr const char* kDensityUnit = "p42197_32_einheitxdichte/p42197_32_einheitxdichte";
constexpr const char* kDensityFactor =
    "p32401_32_user_unit_faktor_dichte/p32401_32_user_unit_faktor_dichte";
constexpr const char* kFlowUnit =
    "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss";
constexpr const char* kFlowFactor =
    "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss";
constexpr const char* kMassFlowUnit =
    "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss";
constexpr const char* kMassFlowFactor =
    "p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss";
constexpr const char* kMassUnit = "p42199_32_einheitxmasse/p42199_32_einheitxmasse";
constexpr const char* kMassFactor =
    "p32385_32_user_unit_factor_mass/p32385_32_user_unit_factor_mass";
constexpr const char* kLanguage = "p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache";
constexpr const char* kZeroOffset =
    "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
constexpr const char* kDensityPoint1 =
    "p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r";
constexpr const char* kTrimPoint1 =
    "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1";
constexpr const char* kTrimPoint2 =
    "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2";
constexpr const char* kTrimCPoint1 =
    "p24069_32_customer_calibration_point_1/p24069_32_customer_calibration_point_1";
constexpr const char* kTrimCPoint2 =
    "p24070_32_customer_calibration_point_2/p24070_32_customer_calibration_point_2";
constexpr const char* kPulseUnitCopy =
    "s42431_32_puls_d_pulswertigkeit_volumen/p42192_32_einheit_volumen_pro_puls";
constexpr const char* kTubeAmplitude = "p1875_28_f_tube_amplitude/p1875_28_f_tube_amplitude";
constexpr const char* kCounterBSet = "p6402_28_Set_Zaehler_B_volume/p6402_28_Set_Zaehler_B_volume";
constexpr const char* kPlatform = "p39100_32_hardware_platform/p39100_32_hardware_platform";
constexpr const char* kTrim = "set ServicePassword 5190\nnav\nnode \"Current output A trim\"\n";
constexpr int kAlways = 100000;

using Converter = device::SimulatedDevice;

// The N-th answers to command 128 from now on carry a communication error and no data.
std::function<void(Converter&)> LoseReadAnswers(std::vector<int> which) {
    return [which](Converter& d) {
        d.RewriteAnswers(
            device::Target::Command(128),
            [which, n = std::make_shared<int>(0)](Converter::Answer& a) {
                if (std::find(which.begin(), which.end(), ++*n) == which.end()) return;
                a.Code = 136;
                a.Data.clear();
            },
            kAlways);
    };
}

// The values `show` printed in the output, in order.
std::vector<std::string> ShownValues(const std::string& out) {
    std::vector<std::string> found;
    const std::regex value(R"(\n  value +([^\n]*))");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), value);
         it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1]);
    }
    return found;
}

class RunNotesShellTest : public demo::testing::DemoSessionTest {
  protected:
    struct Step {
        std::function<void(Converter&)> Fault;  // applied to the converter before the script
        std::string Script;
        std::function<void(demo::Session&)> Then = {};  // a quick user's acts after the script
    };
    struct Row {
        const char* Name;
        const char* OrderCode;
        std::vector<Step> Steps;  // in one session
        std::string Later;        // a later session in the same project ("" none)
        const char* Path;         // shown at the end ("" none)
        const char* Value;        // a pattern the last `show` gives
        const char* Absent = "";  // a pattern the last `show` must not give
        const char* Status = "";  // the status bar's data-set part before the show ("" unchecked)
    };

    void Check(const Row& row, const std::string& project) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        options_.OrderCode = row.OrderCode;
        Start(project);
        session_->EnsureConverter();
        std::string out;
        for (size_t i = 0; i < row.Steps.size(); ++i) {
            const Step& step = row.Steps[i];
            if (step.Fault) step.Fault(session_->Converter()->Device);
            const bool last = i + 1 == row.Steps.size() && row.Later.empty();
            // A read that fails fails its line; the session goes on.
            Script(step.Script + (last ? Show(row.Path) : ""));
            out += out_.str();
            if (step.Then) step.Then(*session_);
        }
        if (!row.Later.empty()) {
            ASSERT_TRUE(RunIn(project, row.Later + Show(row.Path))) << err_.str();
            out = out_.str();
        }
        // Without a path: the last script's output.
        size_t show = out.size();
        std::string shown = out_.str();
        if (*row.Path) {
            show = out.rfind("\n> show");
            ASSERT_NE(show, std::string::npos) << out;
            shown = out.substr(show);
        }
        EXPECT_TRUE(std::regex_search(shown, std::regex(row.Value))) << shown;
        if (*row.Absent) {
            EXPECT_FALSE(std::regex_search(shown, std::regex(row.Absent))) << shown;
        }
        if (*row.Status) {
            EXPECT_EQ(LastDataSetStatus(out.substr(0, show)), row.Status) << out;
        }
    }
    void CheckAll(const std::vector<Row>& rows) {
        int index = 0;
        for (const Row& row : rows) Check(row, "p" + std::to_string(index++));
    }
    static std::string Show(const std::string& path) {
        return path.empty() ? "" : "show " + path + "\n";
    }
};

// Clicks the method's Next twice without the terminal's wait for the method to settle, then
// runs until the method offers a button again.
void ClickNextTwice(demo::Session& session) {
    const auto method =
        std::dynamic_pointer_cast<ui::methods::MethodTemplate>(demo::CurrentControl(session));
    ASSERT_NE(method, nullptr);
    const auto next = method->ProgBar()->Button("cmdNext");
    ASSERT_TRUE(next->Click());
    ASSERT_TRUE(next->Click());
    ASSERT_TRUE(session.Loop().RunUntil(
        [&] {
            const auto bar = method->ProgBar();
            return method->MousePointer() != ui::methods::kHourglass &&
                   (bar->CmdBackEnabled() || bar->CmdNextEnabled() || bar->CmdCancelEnabled());
        },
        120000));
}

// The display language wizard gives back only a choice made in its row, and the calibrations'
// rows they hide while at work come back after any way out, saved in between or not.
TEST_F(RunNotesShellTest, NoMethodGivesBackACopyOfItsOwn) {
    const std::string language =
        "new\nupload\nsave\nnav\nnode \"Display language\"\npress next\n"
        "set " +
        std::string(kLanguage) + " German\n";
    CheckAll({
        {"a language set from outside, a download, Cancel",
         "",
         {{nullptr, language + "download\npress cancel\n"}},
         "",
         kLanguage,
         R"(\n  value +German)"},
        {"a language set from outside, a save, the program's end",
         "",
         {{nullptr, language + "save\n"}},
         "open\n",
         kLanguage,
         R"(\n  value +German)"},
        {"a save during the zero point, then Cancel",
         "",
         {{nullptr, "new\nupload\nsave\n"},
          {nullptr, "method Calib_Zero\npress next\nsave\npress cancel\nnav\n"}},
         "open\n",
         kZeroOffset,
         R"(\n  value )",
         "not used"},
        {"a save during the density calibration, then Cancel",
         "",
         {{nullptr,
           "new\nupload\nsave\nset ServicePassword 5190\nmethod Calib_Density\n"
           "enter \"Density calibration\" 3\npress next\nsave\npress cancel\nnav\n"}},
         "open\n",
         kDensityPoint1,
         R"(\n  value )",
         "not used"},
    });
}

// After the trim's way out a point holds its value of before the start, whatever transfer came
// between, marked not yet downloaded exactly where the converter holds another; a restore the
// converter did not take marks the set; a trim that leaves the kept values as in the file
// leaves a saved set saved.
TEST_F(RunNotesShellTest, TheTrimsRestoreIsFinal) {
    // Output C is a current output of the converter's order code, which a new project learns
    // by an upload.
    const auto start = [](const std::string& first, const std::string& point1,
                          const std::string& point2, const std::string& trim) {
        return first + "set " + point1 + " 4.2\nset " + point2 +
               " 20.1\ndownload\nsave\nset ServicePassword 5190\nnav\nnode \"" + trim +
               "\"\npress next\n";
    };
    const std::string points = start("new\n", kTrimPoint1, kTrimPoint2, "Current output A trim");
    const auto refuse = [](int object, bool on) {
        return [object, on](Converter& d) {
            if (on) {
                d.SetResponseCode(device::Target::Object(object, 33), 16);
            } else {
                d.ClearResponseCode(device::Target::Object(object, 33));
            }
        };
    };
    const auto silent = [](bool on) { return [on](Converter& d) { d.SetSilent(on); }; };
    // Every request of command 128 answered with a communication error.
    const auto commError = [](bool on) {
        return [on](Converter& d) {
            if (on) {
                d.SetResponseCode(device::Target::Command(128), 136);
            } else {
                d.ClearResponseCode(device::Target::Command(128));
            }
        };
    };
    // The converter holds point `object` outside its row's range, uploaded and saved.
    const auto outside = [](uint16_t object, float amperes) {
        return [object, amperes](Converter& d) {
            d.SetValue({object, 33}, 5, platform::Variant(amperes));
        };
    };
    const std::string saved = "new\nupload\nsave\n";
    const char* changed = "The data set has changes that are not saved";
    CheckAll({
        {"an upload, then Cancel",
         "",
         {{nullptr, points + "upload\npress cancel\nwait 10s\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +4\.2 mA[^]*not yet downloaded +no)"},
        {"a download, then Cancel",
         "",
         {{nullptr, points + "download\npress cancel\nwait 10s\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +4\.2 mA[^]*not yet downloaded +no)"},
        {"the run's own point sent by a download, then Cancel",
         "",
         {{nullptr, "new\nupload\nsave\n" + std::string(kTrim) +
                        "press next\nenter \"Current output A customer trim point 1 (4 mA)\" "
                        "4.1\ndownload\npress cancel\nwait 10s\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +4 mA[^]*not yet downloaded +no)"},
        {"a trim that leaves the points as they were",
         "",
         {{nullptr, "new\nupload\nsave\n" + std::string(kTrim) +
                        "press next\npress next\npress next\npress next\nnav\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +4 mA)",
         "",
         kSaved},
        {"a download, then point 2's restore refused: point 1 holds its restore",
         "",
         {{nullptr, points + "download\n"},
          {refuse(23558, true), "press cancel\nwait 10s\n"},
          {refuse(23558, false), ""}},
         "",
         kTrimPoint1,
         R"(\n  value +4\.2 mA[^]*not yet downloaded +no)"},
        {"the same on output C",
         "QH520114CC",
         {{nullptr, start("new\nupload\n", kTrimCPoint1, kTrimCPoint2, "Current output C trim") +
                        "download\n"},
          {refuse(24070, true), "press cancel\nwait 10s\n"},
          {refuse(24070, false), ""}},
         "",
         kTrimCPoint1,
         R"(\n  value +4\.2 mA[^]*not yet downloaded +no)"},
        {"a download, then the restore unanswered",
         "",
         {{nullptr, points + "download\n"},
          {silent(true), "press cancel\nwait 10s\n"},
          {silent(false), ""}},
         "",
         kTrimPoint2,
         R"(\n  value +20\.1 mA)"},
        {"point 2's restore refused",
         "",
         {{nullptr, points},
          {refuse(23558, true), "press cancel\nwait 10s\nnav\n"},
          {refuse(23558, false), ""}},
         "",
         kTrimPoint2,
         R"(\n  value +20\.1 mA[^]*not yet downloaded +yes)",
         "",
         changed},
        {"a later session on a converter holding other points",
         "",
         {{nullptr, "new\nset " + std::string(kTrimPoint1) + " 4.2\nset " + kTrimPoint2 +
                        " 20.1\ndownload\nsave\n"}},
         "open\n" + std::string(kTrim) + "press next\npress cancel\nwait 10s\nnav\n",
         kTrimPoint1,
         R"(\n  value +4\.2 mA[^]*device value +4 mA[^]*not yet downloaded +yes)",
         "",
         kSaved},
        // The converter's own point outside its row's range, whose restore did not go through:
        // the converter holds the reset point (or one not known), so the point is no longer
        // the converter's own. It is marked with an input error (shown behind the restore's
        // communication error), and the set has a change not saved, since a save drops the
        // note that opened it unmarked; the program's end saves it, and a reopen shows the
        // input error. Alike for either point and every failed answer.
        {"point 1 outside its range, its restore unanswered",
         "",
         {{outside(23557, 0.0058f), saved + kTrim + "press next\n"},
          {silent(true), "press cancel\nwait 10s\n"},
          {silent(false), "nav\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +5\.8 mA\n)",
         "",
         changed},
        {"point 2 outside its range, its restore unanswered",
         "",
         {{outside(23558, 0.022f), saved + kTrim + "press next\n"},
          {silent(true), "press cancel\nwait 10s\n"},
          {silent(false), "nav\n"}},
         "",
         kTrimPoint2,
         R"(\n  value +22 mA\n[^]*\n  state +input error)",
         "",
         changed},
        {"point 1 outside its range, its restore answered with a communication error",
         "",
         {{outside(23557, 0.0058f), saved + kTrim + "press next\n"},
          {commError(true), "press cancel\nwait 10s\n"},
          {commError(false), "nav\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +5\.8 mA\n)",
         "",
         changed},
        {"point 1 outside its range, its restore unanswered, reopened",
         "",
         {{outside(23557, 0.0058f), saved + kTrim + "press next\n"},
          {silent(true), "press cancel\nwait 10s\n"},
          {silent(false), "close-method\n"}},
         "open\n",
         kTrimPoint1,
         R"(\n  value +5\.8 mA\n[^]*\n  state +input error)"},
        {"point 2 outside its range, its restore answered with a communication error, reopened",
         "",
         {{outside(23558, 0.022f), saved + kTrim + "press next\n"},
          {commError(true), "press cancel\nwait 10s\n"},
          {commError(false), "close-method\n"}},
         "open\n",
         kTrimPoint2,
         R"(\n  value +22 mA\n[^]*\n  state +input error)"},
    });
}

// A trim point set and saved before the trim, an upload beside the run that ends saying the set
// equals the device, then a way out whose restore gets no answer: the converter's point is not
// known, and the status does not say the set equals the device until an answer tells it again
// (an upload, or a later run's answered restore, which gives back a point the converter lacks).
TEST_F(RunNotesShellTest, ARestoreWithoutAnswerLeavesNoClaimToEqualTheDevice) {
    const std::string started = "new\nupload\nsave\nset " + std::string(kTrimPoint1) +
                                " 3.9\nsave\n" + kTrim + "press next\nupload\n";
    const auto silent = [](bool on) { return [on](Converter& d) { d.SetSilent(on); }; };
    const char* unknown = R"(\n  value +3\.9 mA[^]*state +comm error[^]*device value +unknown)";
    CheckAll({
        {"Cancel",
         "",
         {{nullptr, started}, {silent(true), "press cancel\nwait 10s\n"}, {silent(false), "nav\n"}},
         "",
         kTrimPoint1,
         unknown,
         "",
         kSaved},
        {"Cancel, its restore answered with a communication error",
         "",
         {{nullptr, started},
          {[](Converter& d) { d.SetResponseCode(device::Target::Object(23557, 33), 136); },
           "press cancel\nwait 10s\n"},
          {[](Converter& d) { d.ClearResponseCode(device::Target::Object(23557, 33)); }, "nav\n"}},
         "",
         kTrimPoint1,
         unknown,
         "",
         kSaved},
        {"Cancel, then an upload tells the point",
         "",
         {{nullptr, started},
          {silent(true), "press cancel\nwait 10s\n"},
          {silent(false), "upload\nnav\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +4 mA[^]*state +ok)",
         "",
         "The data set equals the device"},
        {"Cancel, then a second run's Cancel answered",
         "",
         {{nullptr, started},
          {silent(true), "press cancel\nwait 10s\n"},
          {silent(false),
           "close-method\n" + std::string(kTrim) + "press next\npress cancel\nwait 10s\nnav\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +3\.9 mA[^]*device value +4 mA[^]*not yet downloaded +yes)",
         "",
         kSaved},
    });
}

// The trim's restore carries the converter's points of before the start itself: they go out
// where a point fails its row's range or the project holds no valid value for it, and a value
// typed while the restore is on the line stays in its row, not yet downloaded, and does not go
// out in the restore's place.
TEST_F(RunNotesShellTest, TheTrimsRestoreSendsWhatTheConverterHeld) {
    const std::string trim = "set ServicePassword 5190\nmethod Trim_Curr_Out_A\npress next\n";
    const std::string cancel = "press cancel\nwait 10s\nclose-method\n";
    struct Row {
        const char* Name;
        std::string Before;   // a session that writes the project before ("" none)
        const char* Spoiled;  // the entry of the project file the load refuses ("" none)
        float Point1;         // on the converter before the start, in A
        std::string Start;    // up to the trim's step 2
        bool QuickCancel;     // Cancel clicked without the wait, then `set` point 1 to 4.3
        std::string After;    // after the method closed
        const char* Value;    // a pattern point 1's `show` gives at the end
    };
    const Row rows[] = {
        {"a point outside its row's range", "", "", 0.0058f, "new\nupload\n" + trim, false, "",
         R"(\n  device value +5\.8 mA)"},
        // The upload stores the number the row holds: the row's state is a fresh upload's,
        // and the download runs.
        {"a point outside its row's range, then an upload and a download", "", "", 0.0058f,
         "new\nupload\nsave\n" + trim, false, "upload\ndownload\n",
         R"(\n  value +5\.8 mA\n[^]*\n  state +ok\n)"},
        // A page that shows the point, or the trim's step, judges it as the answer did: the
        // converter's own number earns no input error, before or after an upload.
        {"a point outside its row's range shown on a page, then a download", "", "", 0.0058f,
         "new\nupload\nnav\nnode \"Current output A\"\nnav close\n" + trim, false,
         "nav\nnode \"Current output A\"\nnav close\ndownload\n",
         R"(\n  value +5\.8 mA\n[^]*\n  state +ok\n)"},
        {"a point outside its row's range uploaded while a page shows it", "", "", 0.0058f,
         "new\nupload\n" + trim, false, "nav\nnode \"Current output A\"\nupload\ndownload\n",
         R"(\n  value +5\.8 mA\n[^]*\n  state +ok\n)"},
        {"a point outside its row's range, reopened and shown on a page", "", "", 0.0058f,
         "new\nupload\n" + trim, false,
         "save\nclose\nopen\nnav\nnode \"Current output A\"\nnav close\nconnect\ndownload\n",
         R"(\n  value +5\.8 mA\n[^]*\n  state +ok\n)"},
        {"a point the project holds no valid value for", "new\nupload\nclose\n", kTrimPoint1,
         0.0042f, "open\nconnect\n" + trim, false, "", R"(\n  device value +4\.2 mA)"},
        {"a point set while the restore is on the line", "", "", 0.0042f, "new\nupload\n" + trim,
         true, "", R"(\n  value +4\.3 mA[^]*device value +4\.2 mA[^]*not yet downloaded +yes)"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        const std::string project = "p" + std::to_string(index++);
        if (!row.Before.empty()) {
            ASSERT_TRUE(RunIn(project, row.Before)) << err_.str();
            // The load refuses a text where a number belongs.
            demo::testing::Edit(folder_ / project / "FT-101.bag.xml",
                                "(" + std::string(row.Spoiled) + "\") type=\"[0-9]+\">[^<]*<",
                                "$1 type=\"8\">abc<");
        }
        Start(project);
        Converter& device = session_->EnsureConverter().Device;
        device.SetValue({23557, 33}, 5, platform::Variant(row.Point1));
        device.SetValue({23558, 33}, 5, platform::Variant(0.0201f));
        ASSERT_TRUE(Script(row.Start)) << err_.str();
        std::string out = out_.str();
        if (row.QuickCancel) {
            const auto method = std::dynamic_pointer_cast<ui::methods::MethodTemplate>(
                demo::CurrentControl(*session_));
            ASSERT_NE(method, nullptr);
            ASSERT_TRUE(method->ProgBar()->Button("cmdCancel")->Click());
            ASSERT_TRUE(
                Script("set " + std::string(kTrimPoint1) + " 4.3\nwait 10s\nclose-method\n"))
                << err_.str();
        } else {
            ASSERT_TRUE(Script(cancel)) << err_.str();
        }
        out += out_.str();
        ASSERT_TRUE(Script(row.After)) << err_.str();
        out += out_.str();
        EXPECT_FLOAT_EQ(device.Value(23557, 33).NumericValue(), row.Point1);
        EXPECT_FLOAT_EQ(device.Value(23558, 33).NumericValue(), 0.0201f);
        EXPECT_EQ(out.find("could not be restored"), std::string::npos) << out;
        EXPECT_EQ(out.find("nothing was sent"), std::string::npos) << out;
        ASSERT_TRUE(Script(Show(kTrimPoint1))) << err_.str();
        EXPECT_TRUE(std::regex_search(out_.str(), std::regex(row.Value))) << out_.str();
    }
}

// The entries of the trim points' values, units and notes in the instance file, in order.
std::string TrimPointEntries(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::regex entry(
        R"re(<Property name="p2355[78]_32_customer_calibration_point_[12]/)re"
        R"re(p2355[78]_32_customer_calibration_point_[12](\.Unit|\.OutOfRangeKept)?" )re"
        R"re(type="[0-9]+">[^<]*</Property>)re");
    std::string found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry);
         it != std::sregex_iterator(); ++it) {
        found += it->str() + "\n";
    }
    return found;
}

// A save while the trim runs writes the points as its way out leaves them: the converter's
// own again once the restore is answered, so a number outside its row's range keeps the note
// that opens it unmarked. The file is the one a save after the Cancel writes, on any step
// before the done one and while the Cancel's restore is still on the line.
TEST_F(RunNotesShellTest, ASaveDuringTheTrimWritesThePointsTheRestoreLeaves) {
    const std::string trim = "set ServicePassword 5190\nmethod Trim_Curr_Out_A\npress next\n";
    struct Row {
        const char* Name;
        float Point1;  // on the converter before the start, in A
        float Point2;
        std::string During;  // on the trim's 4 mA step, before the save
        bool QuickCancel;    // Cancel clicked without the wait, then the save
        const char* Noted;   // the point whose note the file holds
    };
    const Row rows[] = {
        {"point 1 above its range, the 4 mA step", 0.0058f, 0.0201f, "", false, kTrimPoint1},
        {"point 1 below its range, the 20 mA step after an entry", 0.0031f, 0.0201f,
         "enter \"Current output A customer trim point 1 (4 mA)\" 4.3\npress next\n", false,
         kTrimPoint1},
        {"point 2 above its range", 0.004f, 0.022f, "", false, kTrimPoint2},
        {"point 1 above its range, the points' unit changed", 0.0058f, 0.0201f,
         "set Current_Unit A\n", false, kTrimPoint1},
        {"the restore on the line", 0.0058f, 0.0201f, "", true, kTrimPoint1},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        const std::string project = "s" + std::to_string(index++);
        Start(project);
        const std::filesystem::path file = folder_ / project / "FT-101.bag.xml";
        Converter& device = session_->EnsureConverter().Device;
        device.SetValue({23557, 33}, 5, platform::Variant(row.Point1));
        device.SetValue({23558, 33}, 5, platform::Variant(row.Point2));
        ASSERT_TRUE(Script("new\nupload\nsave\n" + trim + row.During)) << err_.str();
        if (row.QuickCancel) {
            const auto method = std::dynamic_pointer_cast<ui::methods::MethodTemplate>(
                demo::CurrentControl(*session_));
            ASSERT_NE(method, nullptr);
            ASSERT_TRUE(method->ProgBar()->Button("cmdCancel")->Click());
        }
        ASSERT_TRUE(Script("save\n")) << err_.str();
        const std::string during = TrimPointEntries(file);
        EXPECT_NE(during.find(std::string(row.Noted) + ".OutOfRangeKept"), std::string::npos)
            << during;
        ASSERT_TRUE(Script((row.QuickCancel ? "" : "press cancel\n") +
                           std::string("wait 10s\nclose-method\nsave\n")))
            << err_.str();
        EXPECT_FLOAT_EQ(device.Value(23557, 33).NumericValue(), row.Point1);
        EXPECT_FLOAT_EQ(device.Value(23558, 33).NumericValue(), row.Point2);
        EXPECT_EQ(during, TrimPointEntries(file));
    }
}

// While the trim runs, its points are its own: a transfer gives them only the converter's value,
// and Next writes what the rows hold; one run's notes never pass to the next. An entry that
// differs from the reset point the converter holds waits for a transfer, also where it equals
// what a `set` gave the point before the start, until Finish writes it.
TEST_F(RunNotesShellTest, TheTrimsPointsAreItsOwnWhileItRuns) {
    const std::string point1 =
        "new\nupload\n" + std::string(kTrim) +
        "press next\nenter \"Current output A customer trim point 1 (4 mA)\" 4.1\n";
    const std::string point2 = "enter \"Current output A customer trim point 2 (20 mA)\" 20.3\n";
    const std::string setBefore =
        "new\nupload\nsave\nset " + std::string(kTrimPoint1) + " 4.2\n" + kTrim +
        "press next\nenter \"Current output A customer trim point 1 (4 mA)\" 4.2\n";
    CheckAll({
        {"an entry of the value a set gave the point before the start",
         "",
         {{nullptr, setBefore}},
         "",
         kTrimPoint1,
         R"(\n  value +4\.2 mA[^]*\n  state +changed[^]*device value +4 mA[^]*)"
         R"(not yet downloaded +yes, changed)"},
        {"the same, then Finish",
         "",
         {{nullptr, setBefore + "press next\npress next\npress next\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +4\.2 mA[^]*device value +4\.2 mA[^]*not yet downloaded +no)"},
        {"an upload on step 3",
         "",
         {{nullptr, point1 + "press next\nupload\n" + point2 + "press next\npress next\nupload\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +4\.1 mA)"},
        {"Finish and a new start clicked at once, then Cancel",
         "",
         {{nullptr, point1 + "press next\n" + point2 + "press next\n", ClickNextTwice},
          {nullptr, "press cancel\nwait 10s\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +4\.1 mA[^]*not yet downloaded +no)"},
    });
}

// Types 4.4 into the trim's row of point 1 without ending the edit, as a user who goes on
// elsewhere leaves it.
void TypePoint1WithoutEnding(demo::Session& session) {
    const auto method = demo::CurrentControl(session);
    ASSERT_NE(method, nullptr);
    for (const widgets::ControlPtr& child : method->Controls()) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(child);
        if (!row || !row->Visible() ||
            !platform::SameText(frame::CleanDisplayText(row->LabelText()),
                                "Current output A customer trim point 1 (4 mA)")) {
            continue;
        }
        ASSERT_TRUE(row->StartEdit());
        ASSERT_TRUE(row->Type(platform::Variant(std::string("4.4"))));
        return;
    }
    FAIL() << "no row of point 1";
}

// An edit a save or a transfer ends is the trim's entry, as the row's own end of the edit makes
// it: the save writes the point the Cancel leaves, and the Cancel gives it back.
TEST_F(RunNotesShellTest, AnEditASaveOrATransferEndsIsTheRunsEntry) {
    const std::string start = "new\nupload\nsave\n" + std::string(kTrim) + "press next\n";
    const std::string cancel = "press cancel\nwait 10s\nclose-method\n";
    for (const std::string door : {"save\n", "download\n"}) {
        CheckAll({
            {door.c_str(),
             "",
             {{nullptr, start, TypePoint1WithoutEnding}, {nullptr, door + cancel + "save\n"}},
             "",
             kTrimPoint1,
             R"(\n  value +4 mA[^]*not yet downloaded +no)",
             "changed"},
            {door.c_str(),
             "",
             {{nullptr, start, TypePoint1WithoutEnding}, {nullptr, door + "nav\n"}},
             "",
             kTrimPoint1,
             R"(\n  value +4\.4 mA)",
             "",
             door == "download\n" ? "" : kSaved},
        });
    }
}

// The status bar says "saved" only where a save would leave the file as it is: a
// save writes what the open run's end would leave, on a method's done step its
// Finish, which keeps what the run wrote, and on the steps before it Cancel, which
// gives that back.
TEST_F(RunNotesShellTest, TheSavedMarkWeighsWhatTheRunsEndWouldLeave) {
    const std::string start = "new\nupload\nsave\n";
    const std::string trim = start + kTrim +
                             "press next\nenter \"Current output A customer trim point 1 (4 mA)\" "
                             "4.3\npress next\n";
    const std::string zero = start +
                             "set ServicePassword 5190\nnav\nnode \"Zero-point "
                             "calibration\"\npress next\n";
    const std::string language =
        start + "nav\nnode \"Display language\"\npress next\nenter " + kLanguage + " German\n";
    const char* changed = "The data set has changes that are not saved";
    CheckAll({
        {"the trim's 20 mA step",
         "",
         {{nullptr, trim + "nav\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +4\.3 mA)",
         "",
         kSaved},
        {"the trim's done step",
         "",
         {{nullptr, trim + "enter \"Current output A customer trim point 2 (20 "
                           "mA)\" 19.9\npress next\nnav\n"}},
         "",
         kTrimPoint2,
         R"(\n  value +19\.9 mA)",
         "",
         changed},
        {"a save on the trim's done step, then Finish",
         "",
         {{nullptr, trim + "enter \"Current output A customer trim point 2 (20 "
                           "mA)\" 19.9\npress next\nsave\n"
                           "press next\nnav\n"}},
         "",
         kTrimPoint2,
         R"(\n  value +19\.9 mA)",
         "",
         kSaved},
        {"the trim's done step with the points as they were",
         "",
         {{nullptr, start + kTrim + "press next\npress next\npress next\nnav\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +4 mA)",
         "",
         kSaved},
        {"the zero point's measured step",
         "",
         {{nullptr, zero + "nav\n"}},
         "",
         kZeroOffset,
         R"(\n  value +0\.000 %)",
         "",
         kSaved},
        {"the zero point's done step",
         "",
         {{nullptr, zero + "press next\nnav\n"}},
         "",
         kZeroOffset,
         R"(\n  value +0\.01)",
         "",
         changed},
        // The choice is the run's; the languages its read brought are the project's at once.
        {"the language wizard's choice",
         "",
         {{nullptr, language + "nav\n"}},
         "",
         kLanguage,
         R"(\n  value +German)",
         "",
         changed},
        {"the language wizard's done step",
         "",
         {{nullptr, language + "press next\nnav\n"}},
         "",
         kLanguage,
         R"(\n  value +German)",
         "",
         changed},
    });
}

// A page read that fails undoes all it stored: what the rules derived follows the
// values put back, an open method's Cancel gives back its own, the converter's
// answers stay known.
TEST_F(RunNotesShellTest, AFailedReadUndoesItsStores) {
    CheckAll({
        {"the trim's point, the read failed in between",
         "",
         {{nullptr,
           "new\nupload\nsave\nset ServicePassword 5190\nmethod Trim_Curr_Out_A\n"
           "press next\nenter \"Current output A customer trim point 1 (4 mA)\" "
           "4.1\n"
           "nav\nnode \"Current output A\"\n"},
          {[](Converter& d) { d.SetResponseCode(device::Target::Object(23558, 33), 16); },
           "read\n"},
          {[](Converter& d) { d.ClearResponseCode(device::Target::Object(23558, 33)); },
           "method Trim_Curr_Out_A\npress cancel\nwait 10s\nclose-method\n"}},
         "",
         kTrimPoint1,
         R"(\n  value +4 mA)"},
        {"the pulse unit's copies",
         "QH520114CC",
         {{nullptr,
           "new\nupload\nset p42192_32_einheit_volumen_pro_puls/"
           "p42192_32_einheit_volumen_pro_puls mL\nsave\nnode \"Pulse output "
           "A\"\n"},
          {LoseReadAnswers({7, 8, 9, 10}), "read\nnav\n"}},
         "",
         kPulseUnitCopy,
         R"(\n  value +m[lL]\n)",
         "",
         kSaved},
        {"the counter's set value the click sends",
         "QH520114CC",
         {{nullptr, "new\nupload\n"},
          {[](Converter& d) {
               ASSERT_TRUE(d.SetValue({42794, 33}, 5, platform::Variant(0.25f)));
           },
           "set "
           "s42794_32_setzwert_zaehler_b_vol_x_einh/"
           "p42792_32_setzwert_zaehler_b_volumen "
           "15\nsave\nnode \"Counter 1\"\n"},
          {LoseReadAnswers({9, 10, 11, 12}), "read\n"}},
         "",
         kCounterBSet,
         R"(\n  value +15 )"},
        {"PV following terminal A",
         "",
         {{nullptr,
           "new\nupload\nset "
           "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a "
           "\"Volume flow\"\nsave\nnode \"Current output A\"\n"},
          {LoseReadAnswers({20, 21, 22, 23}), "read\nnode \"HART variables\"\n"}},
         "",
         "",
         R"(\n  Measured value terminal A \(PV\) +Volume flow )"},
        {"the identification's hardware, the read failed in between",
         "",
         {{nullptr, "new\nupload\nsave\n"},
          {nullptr,
           "open\nconnect\nidentify open\npress next\nidentify option 2\n"
           "identify code QH520114CC\npress next\nnav\nnode Hardware\n"},
          {LoseReadAnswers({5, 6, 7, 8, 9, 10, 11, 12}), "read\n"},
          {nullptr, "identify open\npress cancel\n"}},
         "",
         kPlatform,
         R"(\n  value +Hardware platform 1\n)"},
        {"an answered device value",
         "",
         {{nullptr, "new\nupload\n"},
          {[](Converter& d) {
               ASSERT_TRUE(d.SetValue({1875, 29}, 5, platform::Variant(70.0f)));
           },
           "node Configuration\n"},
          {LoseReadAnswers({4, 5, 6, 7, 8, 9, 10, 11}), "read\n"}},
         "",
         kTubeAmplitude,
         R"(\n  device value +70)"},
    });
}

// A page read that fails leaves the data set as it was: a value put back beside a
// converter's answer it differs from is not yet downloaded, the display language's
// read leaves the index, a refused entry put back leaves the set saved.
TEST_F(RunNotesShellTest, AFailedReadLeavesTheSetAsItWas) {
    constexpr const char* kCounterBValue =
        "s42794_32_setzwert_zaehler_b_vol_x_einh/"
        "p42792_32_setzwert_zaehler_b_volumen";
    constexpr const char* kFactor =
        "p32389_32_user_unit_factor_volumenfluss/"
        "p32389_32_user_unit_factor_volumenfluss";
    // The project file as the damaged entry left it, and the check that the close
    // left it so.
    auto file = std::make_shared<std::string>();
    const auto spoilFactor = [this, file](Converter&) {
        const std::filesystem::path bag = session_->Frame().InstanceFile(session_->Tag());
        demo::testing::Edit(bag, std::string("(name=\"") + kFactor + "\" type=\")[0-9]+\">[^<]*<",
                            "$018\">abc<");
        std::ifstream in(bag, std::ios::binary);
        *file = std::string(std::istreambuf_iterator<char>(in), {});
    };
    const auto closeLeavesFile = [file](demo::Session& s) {
        const std::filesystem::path bag = s.Frame().InstanceFile(s.Tag());
        ASSERT_TRUE(s.Close());
        std::ifstream in(bag, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), *file);
    };
    CheckAll({
        {"a value put back whose device value was unknown",
         "QH520114CC",
         {{nullptr,
           "new\nupload\nset " + std::string(kCounterBValue) + " 15\nsave\nclose\nopen\nconnect\n"},
          {[](Converter& d) {
               ASSERT_TRUE(d.SetValue({42794, 33}, 5, platform::Variant(0.25f)));
           },
           "node \"Counter 1\"\n"},
          {LoseReadAnswers({9, 10, 11, 12}), "read\n"}},
         "",
         kCounterBValue,
         R"(\n  value +15 [^]*not yet downloaded +yes)"},
        {"the display language's failed read",
         "",
         {{nullptr, "new\nupload\nset " + std::string(kLanguage) +
                        " 1\nsave\nnav\nnode \"Display language\"\n"},
          {[](Converter& d) { d.SetResponseCode(device::Target::Object(14510, 33), 16); },
           "press next\nnav\n"}},
         "",
         kLanguage,
         R"(\n  value +Display language 1\n)",
         "",
         kSaved},
        {"a failed Units read over a refused factor entry",
         "",
         {{nullptr,
           "new\nset p42206_32_einheitxvolumendurchfluss/"
           "p42206_32_einheitxvolumendurchfluss 245\nset " +
               std::string(kFactor) + " 100\ndownload\nsave\nclose\n"},
          {spoilFactor, "open\nnode Units\n"},
          {LoseReadAnswers({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}), "read\nnav\n",
           closeLeavesFile}},
         "",
         "",
         "",
         "",
         kSaved},
    });
}

// A page read a frame starts without waiting for its end, with the session going on
// beside it.
// The project file's entries without the session's, each a line.
std::vector<std::string> KeptEntries(const std::filesystem::path& file) {
    std::ifstream in(file);
    const std::regex session(
        "DataStatus|CommStatus|DevState|AccessProtection|IsMethodRunning|header|TC_|observe_");
    std::vector<std::string> kept;
    for (std::string line; std::getline(in, line);) {
        if (!std::regex_search(line, session)) kept.push_back(line);
    }
    return kept;
}

// The two files' entries, line by line.
void ExpectSameEntries(const std::vector<std::string>& written,
                       const std::vector<std::string>& expected) {
    ASSERT_EQ(written.size(), expected.size());
    for (size_t i = 0; i < written.size(); ++i) EXPECT_EQ(written[i], expected[i]);
}

class PageReadBesideShellTest : public demo::testing::DemoSessionTest {
  protected:
    // Starts the read of the navigation's page and runs until the converter has
    // answered `answers` of its requests.
    void StartRead(int answers) {
        const auto hosted = demo::NavigationPage(*session_);
        const auto transfer =
            std::dynamic_pointer_cast<framework::IPrivateGUIReadWriteSaveLoad>(hosted);
        ASSERT_NE(transfer, nullptr);
        bar_ = std::dynamic_pointer_cast<ui::pages::PageTemplate>(hosted)->ReadWriteBar();
        auto& device = session_->Converter()->Device;
        device.ClearRequests();
        ASSERT_TRUE(transfer->IPrivateGUIReadWriteSaveLoad_ReadParameter());
        const auto asked = [&device] {
            return std::count_if(device.Requests().begin(), device.Requests().end(),
                                 [](const auto& r) { return r.Command == 128; });
        };
        ASSERT_TRUE(session_->Loop().RunUntil([&] { return asked() >= answers; }, 60000));
        ASSERT_TRUE(bar_->IsBusy());
    }
    // Runs until the read has ended; it must have failed.
    void UntilReadFailed() {
        ASSERT_TRUE(session_->Loop().RunUntil([&] { return !bar_->IsBusy(); }, 120000));
    }
    // The line falls silent until the read has failed, then answers again.
    void UntilReadFellSilent() {
        auto& device = session_->Converter()->Device;
        device.SetSilent(true);
        UntilReadFailed();
        device.SetSilent(false);
    }
    // The kept entries of the project's file.
    std::vector<std::string> Kept(const std::string& project) const {
        return KeptEntries(folder_ / project / "FT-101.bag.xml");
    }
    // The status bar says saved, and a save leaves the project file's entries as `expected`.
    void ExpectSavedAndASaveWrites(const std::string& project,
                                   const std::vector<std::string>& expected) {
        ASSERT_TRUE(Script("nav\n")) << err_.str();
        EXPECT_EQ(LastDataSetStatus(out_.str()), kSaved) << out_.str();
        ASSERT_TRUE(Script("save\n")) << err_.str();
        ExpectSameEntries(Kept(project), expected);
    }
    // The identification at work on the code QH520114CC and, beside it, the
    // hardware page's read after `answers` answers, on a line that then falls
    // silent or refuses every answer while *failing holds. Gives the
    // identification's window (nullptr where a step failed).
    std::shared_ptr<ui::methods::MethodTemplate> IdentifyBesideAFailingHardwareRead(
        int answers, bool silent, const std::shared_ptr<bool>& failing) {
        if (!Script("identify open\npress next\nidentify option 2\n"
                    "identify code QH520114CC\npress next\n")) {
            ADD_FAILURE() << err_.str();
            return nullptr;
        }
        const auto wizard =
            std::dynamic_pointer_cast<ui::methods::MethodTemplate>(demo::CurrentControl(*session_));
        if (!wizard || !Script("nav\nnode Hardware\n")) {
            ADD_FAILURE() << err_.str();
            return nullptr;
        }
        StartRead(answers);
        if (::testing::Test::HasFatalFailure()) return nullptr;
        auto& device = session_->Converter()->Device;
        if (silent) {
            device.SetSilent(true);
            return wizard;
        }
        device.RewriteAnswers(
            device::Target::Command(128),
            [failing](Converter::Answer& a) {
                if (!*failing) return;
                a.Code = 16;
                a.Data.clear();
            },
            kAlways);
        return wizard;
    }

    // A fresh project for the next row of a table, "p0", "p1", …, on a converter of the code.
    std::string StartRow(const char* orderCode) {
        options_ = {};
        options_.OrderCode = orderCode;
        const std::string project = "p" + std::to_string(rows_++);
        Start(project);
        return project;
    }

    std::shared_ptr<framework::ctlReadWrite> bar_;
    int rows_ = 0;
};

// The line falls silent or refuses while the hardware page reads; the
// identification, at work on another code, is cancelled meanwhile: the read's
// failure leaves the hardware of the code the Cancel gave back, and the download
// sends it.
TEST_F(PageReadBesideShellTest, TheIdentificationsCancelDuringAFailingReadLeavesItsOldHardware) {
    struct Row {
        const char* Name;
        int Answers;  // answered before the line fails
        bool Silent;  // else every later answer is refused
    };
    std::vector<Row> rows{{"silent after 2 answers", 2, true}};
    for (int n = 1; n <= 8; ++n) rows.push_back({"refused", n, false});
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Name) + " after " + std::to_string(row.Answers));
        StartRow("QH520114AA");
        ASSERT_TRUE(Script("new\nupload\nsave\n")) << err_.str();
        const auto failing = std::make_shared<bool>(true);
        const auto wizard = IdentifyBesideAFailingHardwareRead(row.Answers, row.Silent, failing);
        ASSERT_NE(wizard, nullptr);
        auto& device = session_->Converter()->Device;
        ASSERT_TRUE(wizard->ProgBar()->Button("cmdCancel")->Click());
        UntilReadFailed();
        device.SetSilent(false);
        *failing = false;
        ASSERT_TRUE(Script("save\nclose\nopen\nshow " + std::string(kPlatform) + "\n"))
            << err_.str();
        EXPECT_TRUE(
            std::regex_search(out_.str(), std::regex(R"(\n  value +Hardware platform 11\n)")))
            << out_.str();
        device.ClearRequests();
        ASSERT_TRUE(Script("download\n")) << err_.str() << out_.str();
        for (const uint16_t object : {42096, 42097, 42098}) {
            EXPECT_EQ(platform::CLng(device.Value(object, 33)), 1) << object;
        }
    }
}

// A user unit's factor set, then the Units read beside the session until it has stored the
// converter's unit and factor: a save then writes the factor the read's cut-off gives back
// with the values held in the unit counted in it, to the last digit as the cut-off's rules
// leave them. Once the read has failed the status says saved, and a save leaves the file.
TEST_F(PageReadBesideShellTest, ASaveBesideAUnitsReadWritesWhatItsCutOffLeaves) {
    struct Row {
        const char* Unit;
        const char* Factor;
        const char* Code;
        int Answers;
    };
    const Row rows[] = {
        {kFlowUnit, kFlowFactor, "245", 10},
        {kFlowUnit, kFlowFactor, "245", 14},
        {kMassFlowUnit, kMassFlowFactor, "247", 12},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Code) + " after " + std::to_string(row.Answers));
        const std::string project = "p" + std::to_string(index++);
        options_ = {};
        Start(project);
        ASSERT_TRUE(Script("new\nupload\nset " + std::string(row.Unit) + " " + row.Code + "\nset " +
                           row.Factor + " 3.7\nsave\nnav\nnode \"Units\"\n"))
            << err_.str();
        StartRead(row.Answers);
        ASSERT_TRUE(Script("save\n")) << err_.str();
        const std::vector<std::string> written = Kept(project);
        UntilReadFellSilent();
        ExpectSavedAndASaveWrites(project, written);
    }
}

// A user unit defined and saved, then a Units read that stores the converter's unit or factor
// and fails: the values held in the unit (the counters' presets, the hystereses) come back to
// the last digit, the file of before the read stays what the session holds, and a save during
// the read writes that same file.
TEST_F(PageReadBesideShellTest, AFailedUnitsReadGivesBackTheValuesHeldInAUserUnitToTheLastDigit) {
    struct Row {
        const char* Unit;
        const char* Factor;
        const char* Code;
        const char* FactorValue;
        int Answers;
        bool SaveDuring;
        const char* Also = "";  // set after the factor
    };
    const Row rows[] = {
        {kVolumeUnit, kVolumeFactor, "242", "3.7", 5, true},
        {kVolumeUnit, kVolumeFactor, "242", "3.7", 13, true},
        {kVolumeUnit, kVolumeFactor, "242", "3.7", 8, false},
        {kDensityUnit, kDensityFactor, "248", "1e-30", 7, true},
        {kDensityUnit, kDensityFactor, "248", "3.7", 8, false},
        {kFlowUnit, kFlowFactor, "245", "123456.7", 9, true},
        {kFlowUnit, kFlowFactor, "245", "3.4e38", 9, true},
        // A mass preset that the converter's factor would count as a subnormal Single.
        {kMassUnit, kMassFactor, "244", "1e38", 15, true,
         "set s42815_32_setzwert_zaehler_a_masse_x_einh/p42813_32_setzwert_zaehler_a_masse "
         "0.123456\n"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Code) + " factor " + row.FactorValue + " after " +
                     std::to_string(row.Answers) + (row.SaveDuring ? ", saved during" : ""));
        const std::string project = "p" + std::to_string(index++);
        options_ = {};
        Start(project);
        ASSERT_TRUE(Script("new\nupload\nset " + std::string(row.Unit) + " " + row.Code + "\nset " +
                           row.Factor + " " + row.FactorValue + "\n" + row.Also +
                           "save\nnav\nnode \"Units\"\n"))
            << err_.str();
        const std::vector<std::string> before = Kept(project);
        StartRead(row.Answers);
        if (row.SaveDuring) {
            ASSERT_TRUE(Script("save\n")) << err_.str();
            ExpectSameEntries(Kept(project), before);
        }
        UntilReadFellSilent();
        ExpectSavedAndASaveWrites(project, before);
    }
}

// The trim open on its first step while the Units read, having stored the converter's mass flow
// unit, falls silent: the trim's own exchanges end meanwhile, and what the read stored waits for
// the read's end. The failed read leaves the set as saved, and a save leaves the file.
TEST_F(PageReadBesideShellTest, AReadFailingBesideTheTrimLeavesTheSetSaved) {
    for (const char* code : {"74", "247"}) {
        SCOPED_TRACE(code);
        const std::string project = std::string("q") + code;
        options_ = {};
        Start(project);
        ASSERT_TRUE(Script("new\nupload\nset " + std::string(kMassFlowUnit) + " " + code +
                           "\nsave\nset ServicePassword 5190\nmethod Trim_Curr_Out_A\npress "
                           "next\nnav\nnode \"Units\"\n"))
            << err_.str();
        const std::vector<std::string> before = Kept(project);
        StartRead(8);
        UntilReadFellSilent();
        ExpectSavedAndASaveWrites(project, before);
    }
}

// The hardware read fails beside the identification of another code, then the identification
// is cancelled: the read gave back the typed code's hardware, which the identification's end
// weighs, and the Cancel leaves the set as saved.
TEST_F(PageReadBesideShellTest, AReadFailingBesideTheIdentificationLeavesTheSetSavedAtItsCancel) {
    options_ = {};
    options_.OrderCode = "QH520114AA";
    Start("ident");
    ASSERT_TRUE(Script("new\nupload\nsave\n")) << err_.str();
    const std::vector<std::string> before = Kept("ident");
    const auto failing = std::make_shared<bool>(true);
    const auto wizard = IdentifyBesideAFailingHardwareRead(2, false, failing);
    ASSERT_NE(wizard, nullptr);
    UntilReadFailed();
    *failing = false;
    ASSERT_TRUE(Script("identify open\npress cancel\n")) << err_.str();
    ExpectSavedAndASaveWrites("ident", before);
}

// A user unit saved, then another unit of its quantity, or another factor, typed while the
// Units read, having stored the converter's unit and factor, is on the line; the read falls
// silent: a save writes the file that typing it alone writes (the user unit's factor and text
// unused under another unit, the values held in the unit to the last digit).
TEST_F(PageReadBesideShellTest, AUnitOrFactorTypedDuringAFailingReadLeavesWhatTypingItLeaves) {
    struct Row {
        const char* Unit;
        const char* Factor;
        const char* Code;
        const char* Typed;
        int Answers;
        bool TypesFactor = false;
        const char* FactorValue = "3.7";
        const char* Also = "";    // set after the factor
        const char* Edited = "";  // typed after the save, before the read
    };
    const Row rows[] = {
        {kVolumeUnit, kVolumeFactor, "242", "41", 12},
        {kFlowUnit, kFlowFactor, "245", "17", 5},
        {kFlowUnit, kFlowFactor, "245", "2.5", 5, true},
        // A mass set value the converter's unit counts near the end of a Single's range.
        {kMassUnit, kMassFactor, "244", "60", 8, false, "1e-30",
         "set s42815_32_setzwert_zaehler_a_masse_x_einh/p42813_32_setzwert_zaehler_a_masse "
         "0.123456\n"},
        // The converter holds the user unit; another factor and unit typed before the read,
        // which then stores the converter's unit and factor; the user unit typed again during
        // it: the values held in the unit are counted under the factor typed.
        {kFlowUnit, kFlowFactor, "245", "245", 9, false, "3.7",
         "set s42457_32_puls_a_scheichmenge_volumen/p42389_32_puls_a_smu_hysterese_volumen "
         "0.123456\ndownload\n",
         "set p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss "
         "2.5\nset p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss "
         "17\nset s42457_32_puls_a_scheichmenge_volumen/p42389_32_puls_a_smu_hysterese_volumen "
         "0.5\n"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Code) + " typed " + row.Typed);
        const std::string prepare = "new\nupload\nset " + std::string(row.Unit) + " " + row.Code +
                                    "\nset " + row.Factor + " " + row.FactorValue + "\n" +
                                    row.Also + "save\n" + row.Edited;
        const std::string typed =
            "set " + std::string(row.TypesFactor ? row.Factor : row.Unit) + " " + row.Typed + "\n";
        const std::string alone = "a" + std::to_string(index);
        options_ = {};
        Start(alone);
        ASSERT_TRUE(Script(prepare + typed + "save\n")) << err_.str();
        const std::vector<std::string> expected = Kept(alone);
        const std::string project = "r" + std::to_string(index++);
        options_ = {};
        Start(project);
        ASSERT_TRUE(Script(prepare + "nav\nnode \"Units\"\n")) << err_.str();
        StartRead(row.Answers);
        ASSERT_TRUE(Script(typed)) << err_.str();
        UntilReadFellSilent();
        ASSERT_TRUE(Script("save\n")) << err_.str();
        ExpectSameEntries(Kept(project), expected);
    }
}

// The user unit's factor or unit typed while the Units read is on the line, then saved; the
// read falls silent: the status says saved, and a save leaves the file the save during the
// read wrote (that save's values are counted in the definition they were written in).
TEST_F(PageReadBesideShellTest, ASaveOfAUnitTypedDuringAFailingReadStaysWhatTheFileHolds) {
    const std::string typed[] = {
        "set " + std::string(kVolumeFactor) + " 2.5\n",
        "set " + std::string(kVolumeUnit) + " 41\n",
    };
    int index = 0;
    for (const std::string& line : typed) {
        SCOPED_TRACE(line);
        const std::string project = "s" + std::to_string(index++);
        options_ = {};
        Start(project);
        ASSERT_TRUE(Script("new\nupload\nset " + std::string(kVolumeUnit) + " 242\nset " +
                           kVolumeFactor + " 3.7\nsave\nnav\nnode \"Units\"\n"))
            << err_.str();
        StartRead(8);
        ASSERT_TRUE(Script(line + "save\n")) << err_.str();
        const std::vector<std::string> during = Kept(project);
        UntilReadFellSilent();
        ExpectSavedAndASaveWrites(project, during);
    }
}

// The entries with a code's integer subtype (Byte, Integer, Long) as one: the same code.
std::vector<std::string> AsCodes(std::vector<std::string> entries) {
    const std::regex integer(" type=\"(17|3)\"");
    for (std::string& entry : entries) entry = std::regex_replace(entry, integer, " type=\"2\"");
    return entries;
}

// A user unit defined and saved, its export imported while the Units read, having stored the
// converter's unit, is on the line; the read falls silent: the import changes nothing of what
// the file holds (the values held in the unit to the last digit; the unit's code, which the
// import stores over the read's, may be held as a Byte), the status says saved, and a save
// leaves the file.
TEST_F(PageReadBesideShellTest, AnImportOfTheSetsOwnExportDuringAFailingReadLeavesTheFile) {
    for (const int answers : {8, 10, 13}) {
        SCOPED_TRACE(answers);
        const std::string project = "i" + std::to_string(answers);
        const std::string file = (folder_ / (project + ".xml")).string();
        options_ = {};
        Start(project);
        ASSERT_TRUE(Script("new\nupload\nset " + std::string(kVolumeUnit) + " 242\nset " +
                           kVolumeFactor + " 3.7\nsave\nexport " + file +
                           "\nnav\nnode \"Units\"\n"))
            << err_.str();
        const std::vector<std::string> before = Kept(project);
        StartRead(answers);
        ASSERT_TRUE(Script("import " + file + "\n")) << err_.str() << out_.str();
        EXPECT_NE(out_.str().find(": True\n"), std::string::npos) << out_.str();
        const std::vector<std::string> imported = Kept(project);
        ExpectSameEntries(AsCodes(imported), AsCodes(before));
        UntilReadFellSilent();
        ExpectSavedAndASaveWrites(project, imported);
    }
}

// The documentation made beside that read names the user unit by the text the read's cut-off
// gives back, as the values held in it are shown.
TEST_F(PageReadBesideShellTest,
       TheDocumentationBesideAUnitsReadNamesTheUserUnitAsItsCutOffLeavesIt) {
    Start("p0");
    ASSERT_TRUE(Script("new\nupload\nset " + std::string(kMassFlowUnit) + " 247\nset " +
                       kMassFlowFactor +
                       " 3.7\nset p32399_32_user_unit_text_massefluss/"
                       "p32399_32_user_unit_text_massefluss myu\nsave\nnav\nnode \"Units\"\n"))
        << err_.str();
    StartRead(12);
    ASSERT_TRUE(Script("doc 10 --limit 0\n")) << err_.str();
    EXPECT_TRUE(std::regex_search(out_.str(), std::regex(R"(Mass flow unit +myu)"))) << out_.str();
    EXPECT_TRUE(std::regex_search(out_.str(), std::regex(R"(740 \[myu\])"))) << out_.str();
}

// The identification, at work on another code, and the hardware page's read beside
// it on a line that then falls silent or refuses: a save while both are open, or
// after the identification's Cancel while the read is still on the line, writes the
// hardware the program's end would leave (the read cut off, then the identification
// given back): a second program opening the file finds the hardware of before the
// identification.
TEST_F(PageReadBesideShellTest, ASaveBesideTheIdentificationAndAFailingReadWritesItsOldHardware) {
    struct Row {
        const char* Name;
        int Answers;       // answered before the line fails
        bool Silent;       // else every later answer is refused
        bool CancelFirst;  // the identification's Cancel comes before the save
    };
    const Row rows[] = {
        {"save while both are open, silent", 2, true, false},
        {"save while both are open, refused", 4, false, false},
        {"save after the Cancel, silent", 2, true, true},
        {"save after the Cancel, refused", 4, false, true},
    };
    std::string shows;
    for (const char* path :
         {kPlatform, "p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a",
          "p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b",
          "p42096_32_hardware_a/p42096_32_hardware_a", "p42097_32_hardware_b/p42097_32_hardware_b",
          "p42098_32_hardware_c/p42098_32_hardware_c"}) {
        shows += "show " + std::string(path) + "\n";
    }
    const auto values = ShownValues;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string project = StartRow("QH520114AA");
        ASSERT_TRUE(Script("new\nupload\nsave\n" + shows)) << err_.str();
        const std::vector<std::string> before = values(out_.str());
        ASSERT_EQ(before.size(), 6u) << out_.str();
        const auto wizard = IdentifyBesideAFailingHardwareRead(row.Answers, row.Silent,
                                                               std::make_shared<bool>(true));
        ASSERT_NE(wizard, nullptr);
        if (row.CancelFirst) {
            ASSERT_TRUE(wizard->ProgBar()->Button("cmdCancel")->Click());
        }
        ASSERT_TRUE(bar_->IsBusy());
        ASSERT_TRUE(session_->Save()) << err_.str();
        std::filesystem::copy(folder_ / project, folder_ / (project + "-file"),
                              std::filesystem::copy_options::recursive);
        Start(project + "-file");
        ASSERT_TRUE(Script("open\n" + shows)) << err_.str();
        EXPECT_EQ(values(out_.str()), before) << out_.str();
    }
}

// The identification's typed code and, beside it, the Hardware page's read: each answer sets
// the code's rule off again, which derives the typed code's order-code positions again; they
// stay the identification's, with its mark. A save while the read is on the line, or once it
// has succeeded, writes the positions of the code the Cancel gives back, which the file opened
// and saved again by a second program keeps; the status bar says saved and a second save
// leaves the file.
TEST_F(PageReadBesideShellTest, ASaveBesideTheIdentificationAndAHardwareReadWritesTheOldPositions) {
    struct Row {
        const char* Name;
        const char* Typed;
        int Answers;    // answered before the save
        bool ReadEnds;  // the read has succeeded before the save
    };
    const Row rows[] = {
        {"on the line, the converter's family", "QH520114GG", 4, false},
        {"succeeded, the converter's family", "QH520114GG", 4, true},
        {"on the line, the other family", "QH50011100", 4, false},
        {"succeeded, the other family", "QH50011100", 4, true},
    };
    const auto positions = [](const std::vector<std::string>& entries) {
        std::vector<std::string> found;
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(found),
                     [](const std::string& e) { return e.find("cbCNumberDetectPos") != e.npos; });
        return found;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string project = StartRow("QH520114AA");
        ASSERT_TRUE(Script("new\nupload\nsave\nclose\nopen\nconnect\n")) << err_.str();
        const std::vector<std::string> before = positions(Kept(project));
        ASSERT_FALSE(before.empty());
        ASSERT_TRUE(Script("identify open\npress next\nidentify option 2\nidentify code " +
                           std::string(row.Typed) + "\npress next\nnav\nnode Hardware\n"))
            << err_.str();
        StartRead(row.Answers);
        if (row.ReadEnds) {
            ASSERT_TRUE(session_->Loop().RunUntil([&] { return !bar_->IsBusy(); }, 120000));
        }
        ASSERT_TRUE(Script("save\n")) << err_.str();
        const std::vector<std::string> written = Kept(project);
        ExpectSameEntries(positions(written), before);
        ExpectSavedAndASaveWrites(project, written);
        std::filesystem::copy(folder_ / project, folder_ / (project + "-file"),
                              std::filesystem::copy_options::recursive);
        Start(project + "-file");
        ASSERT_TRUE(Script("open\nsave\n")) << err_.str();
        ExpectSameEntries(positions(Kept(project + "-file")), before);
    }
}

// The identification maps another code (its detected modules) and an upload beside it
// stores the converter's modules, the same values: the upload's values are kept at the
// identification's end. A save while the identification is open writes the value lists
// those kept values select (the hardware, the curves, the status outputs), as a second
// program opening the file derives them and as the Cancel leaves them.
TEST_F(PageReadBesideShellTest, ASaveBesideTheIdentificationWritesTheListsOfTheValuesItKeeps) {
    options_ = {};
    options_.OrderCode = "QH520114GG";
    Start("p");
    ASSERT_TRUE(
        Script("new\nidentify open\npress next\nidentify option 2\n"
               "identify code QH520114CC\npress next\n"))
        << err_.str();
    const auto wizard =
        std::dynamic_pointer_cast<ui::methods::MethodTemplate>(demo::CurrentControl(*session_));
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(Script("upload\nsave\n")) << err_.str();
    const std::vector<std::string> written = Kept("p");
    std::filesystem::copy(folder_ / "p", folder_ / "p-file",
                          std::filesystem::copy_options::recursive);
    const auto lists = [](const std::vector<std::string>& entries) {
        std::vector<std::string> found;
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(found),
                     [](const std::string& e) { return e.find("m_CurValueListIndex") != e.npos; });
        return found;
    };
    ASSERT_FALSE(lists(written).empty());
    ASSERT_TRUE(wizard->ProgBar()->Button("cmdCancel")->Click());
    ASSERT_TRUE(Script("save\n")) << err_.str();
    ExpectSameEntries(lists(Kept("p")), lists(written));
    Start("p-file");
    ASSERT_TRUE(Script("open\nsave\n")) << err_.str();
    ExpectSameEntries(lists(Kept("p-file")), lists(written));
}

// The identification maps another code and a `set` beside it stores one of the slots it
// mapped (terminal C, no function now): the curve lists follow every slot, those the Cancel
// gives back (A and B) and the one kept. A save while the identification is open writes the
// lists all of them select, as the Cancel leaves them and as a second program opening the
// file derives them.
TEST_F(PageReadBesideShellTest,
       ASaveBesideTheIdentificationWritesTheListsOfKeptAndGivenBackValues) {
    options_ = {};
    options_.OrderCode = "QH520114AA";
    Start("p");
    ASSERT_TRUE(
        Script("new\nupload\nsave\nidentify open\npress next\nidentify option 2\n"
               "identify code QH52011D10\npress next\n"
               "set p42098_32_hardware_c/p42098_32_hardware_c 7\nsave\n"))
        << err_.str();
    const auto wizard =
        std::dynamic_pointer_cast<ui::methods::MethodTemplate>(demo::CurrentControl(*session_));
    ASSERT_NE(wizard, nullptr);
    const auto lists = [](const std::vector<std::string>& entries) {
        std::vector<std::string> found;
        std::copy_if(entries.begin(), entries.end(), std::back_inserter(found),
                     [](const std::string& e) { return e.find("m_CurValueListIndex") != e.npos; });
        return found;
    };
    const std::vector<std::string> written = lists(Kept("p"));
    ASSERT_FALSE(written.empty());
    std::filesystem::copy(folder_ / "p", folder_ / "p-file",
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(wizard->ProgBar()->Button("cmdCancel")->Click());
    ASSERT_TRUE(Script("save\n")) << err_.str();
    ExpectSameEntries(lists(Kept("p")), written);
    Start("p-file");
    ASSERT_TRUE(Script("open\nsave\n")) << err_.str();
    ExpectSameEntries(lists(Kept("p-file")), written);
}

// A save comes while the page reads, then the read fails: the save wrote what the
// read's cut-off would leave, so what the failure puts back is what the file holds:
// the set is "saved" and the reopened file holds the values of before the read.
TEST_F(PageReadBesideShellTest, AnUndoIsWeighedAgainstTheFileASaveWroteMeanwhile) {
    struct Row {
        const char* Name;
        const char* OrderCode;
        std::string Before;  // up to the page
        std::string After;   // after the reopen
        const char* Wanted;  // a pattern the output after the reopen gives
        const char* Absent;  // one it must not give
    };
    const std::string units =
        "set p42210_32_einheitxmassendurchfluss/"
        "p42210_32_einheitxmassendurchfluss lb/min\n"
        "set p42206_32_einheitxvolumendurchfluss/"
        "p42206_32_einheitxvolumendurchfluss L/s\n"
        "set p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur degF\n";
    const Row rows[] = {
        {"the units", "", "new\nconnect\n" + units + "save\nnav\nnode Units\n",
         "show "
         "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss\n"
         "show "
         "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss\n"
         "show p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur\n",
         R"(\n  value +lb/min\n[^]*\n  value +L/s\n[^]*\n  value +degF\n)", "\n  state +changed"},
        {"the hardware", "QH520114CC", "new\nconnect\nsave\nnav\nnode Hardware\n",
         "show p42096_32_hardware_a/p42096_32_hardware_a\n"
         "show p42098_32_hardware_c/p42098_32_hardware_c\n",
         R"(\n  state +ok)", "input error"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        options_.OrderCode = row.OrderCode;
        Start("p" + std::to_string(index++));
        ASSERT_TRUE(Script(row.Before)) << err_.str();
        StartRead(3);
        session_->Converter()->Device.SetSilent(true);
        ASSERT_TRUE(bar_->IsBusy());
        ASSERT_TRUE(session_->Save()) << err_.str();
        UntilReadFailed();
        session_->Converter()->Device.SetSilent(false);
        ASSERT_TRUE(Script("nav\n")) << err_.str();
        EXPECT_EQ(LastDataSetStatus(out_.str()), kSaved) << out_.str();
        ASSERT_TRUE(Script("close\nopen\n" + row.After)) << err_.str();
        EXPECT_TRUE(std::regex_search(out_.str(), std::regex(row.Wanted))) << out_.str();
        EXPECT_EQ(out_.str().find(row.Absent), std::string::npos) << out_.str();
    }
}

constexpr const char* kRangeAUnitCopy =
    "s42410_32_messbereich_a_massedurchfluss/p42210_32_einheitxmassendurchfluss";
constexpr const char* kRangeA100 =
    "s42410_32_messbereich_a_massedurchfluss/"
    "p42208_32_100xxwert_massendurchfluss_a";

// A unit or a user unit's factor is stored while the page reads, then the line
// falls silent: the value the read gives back keeps its quantity under the unit or
// factor stored meanwhile (the read's own answer undone), and the page's write
// sends that quantity.
TEST_F(PageReadBesideShellTest, AFailedReadPutsBackTheQuantityUnderAUnitStoredMeanwhile) {
    const std::string factor =
        "p32397_32_user_unit_faktor_massefluss/"
        "p32397_32_user_unit_faktor_massefluss";
    const std::string toKgPerHour = "set " + std::string(kMassFlowUnit) + " 75\n";
    const std::string document = (folder_ / "kg-per-hour.xml").string();
    struct Row {
        const char* Name;
        const char* OrderCode;
        const char* Page;
        const char* Value;   // the 100 % value's path
        uint16_t Object;     // its record
        std::string Before;  // between the upload and the save
        double OnConverter;  // the converter's 100 % value before the read, in kg/s
        std::string During;  // typed while the read is on the line
        const char* Shown;   // a pattern the value's `show` gives after the failure
    };
    const Row rows[] = {
        {"kg/h set on output A", "", "Current output A", kRangeA100, 42410, "", 200, toKgPerHour,
         R"(\n  value +720000 +kg/h)"},
        {"kg/h set on output A, the converter holding 300 kg/s", "", "Current output A", kRangeA100,
         42410, "", 300, toKgPerHour, R"(\n  value +720000 +kg/h)"},
        {"kg/h imported on output A", "", "Current output A", kRangeA100, 42410, "", 200,
         "import " + document + "\n", R"(\n  value +720000 +kg/h)"},
        {"kg/h set on output C", "QH520114CC", "Current output C",
         "s42418_32_messbereich_c_massedurchfluss/"
         "p42266_32_100xxwert_massendurchfluss_c",
         42418, "", 200, toKgPerHour, R"(\n  value +720000 +kg/h)"},
        {"kg/h set on the measuring page", "", "Measuring page 1",
         "s43112_32_messbereich_disp1_massedurchflus/"
         "p43104_32_100xxwert_massendurchfluss_disp1",
         43112, "", 200, toKgPerHour, R"(\n  value +720000 +kg/h)"},
        {"the user unit's factor set on output A", "", "Current output A", kRangeA100, 42410,
         "set " + std::string(kMassFlowUnit) + " 247\nset " + factor + " 10\ndownload\n", 200,
         "set " + factor + " 1000\n", R"(\n  value +200000 )"},
    };
    // A document holding the mass flow in kg/h (the 100 % values as 720000 kg/h).
    ASSERT_TRUE(RunIn("document", "new\nupload\n" + toKgPerHour + "export " + document + "\n"))
        << err_.str();
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        options_.OrderCode = row.OrderCode;
        Start("p" + std::to_string(index++));
        ASSERT_TRUE(Script("new\nupload\n" + row.Before + "save\nnav\nnode \"" + row.Page + "\"\n"))
            << err_.str();
        auto& device = session_->Converter()->Device;
        const auto inKgPerS = [&device, &row] {
            return platform::CDbl(device.Value(row.Object, 33, 9));
        };
        if (row.OnConverter != 200) {
            ASSERT_TRUE(device.SetValue({row.Object, 33}, 9,
                                        row.Object == 43112
                                            ? platform::Variant(static_cast<float>(row.OnConverter))
                                            : platform::Variant(row.OnConverter)));
        }
        StartRead(4);
        ASSERT_TRUE(Script(row.During)) << err_.str() << out_.str();
        device.SetSilent(true);
        UntilReadFailed();
        device.SetSilent(false);
        ASSERT_TRUE(Script("show " + std::string(row.Value) + "\n")) << err_.str();
        EXPECT_TRUE(std::regex_search(out_.str(), std::regex(row.Shown))) << out_.str();
        ASSERT_TRUE(Script("nav\nwrite\n")) << err_.str() << out_.str();
        EXPECT_NEAR(inKgPerS(), 200, 1e-3);
        ASSERT_TRUE(Script("download\n")) << err_.str() << out_.str();
        EXPECT_NEAR(inKgPerS(), 200, 1e-3);
    }
}

// The mass-flow unit is set before the page's read, or while it is on the line (the
// read then ends well or fails): the record's copy of the unit holds the unit's
// code throughout, the page's write sends it in the record's unit byte, and a
// reopen changes nothing under "saved".
TEST_F(PageReadBesideShellTest, ARecordsCopyOfACentralUnitHoldsItsCode) {
    struct Row {
        const char* Name;
        int Code;           // the unit set
        bool Beside;        // set while the read is on the line, else before a blocking
                            // read
        bool Fails;         // the line falls silent after the set
        const char* Shown;  // a pattern the 100 % value's `show` gives after the read
    };
    const Row rows[] = {
        {"a read after the set", 81, false, false, R"(\n  value +26455\.4\d* +lb/min)"},
        {"a set during a read that ends well", 78, true, false, R"(\n  value +720 +t/h)"},
        {"a set during a read that fails", 78, true, true, R"(\n  value +720 +t/h)"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        options_ = {};
        Start("p" + std::to_string(index++));
        const std::string set =
            "set " + std::string(kMassFlowUnit) + " " + std::to_string(row.Code) + "\n";
        const std::string page = "nav\nnode \"Current output A\"\n";
        ASSERT_TRUE(Script("new\nupload\nsave\n" + (row.Beside ? page : set + page + "read\n")))
            << err_.str();
        auto& device = session_->Converter()->Device;
        if (row.Beside) {
            StartRead(3);
            ASSERT_TRUE(Script(set)) << err_.str();
            device.SetSilent(row.Fails);
            UntilReadFailed();
            device.SetSilent(false);
        }
        ASSERT_TRUE(Script("show " + std::string(kRangeAUnitCopy) + "\nshow " + kMassFlowUnit +
                           "\nshow " + kRangeA100 + "\n"))
            << err_.str();
        const std::string shown = out_.str();
        const auto values = ShownValues;
        const std::vector<std::string> before = values(shown);
        ASSERT_EQ(before.size(), 3u) << shown;
        EXPECT_EQ(before[0], before[1]) << shown;
        EXPECT_TRUE(std::regex_search(shown, std::regex(row.Shown))) << shown;
        ASSERT_TRUE(Script("nav\nwrite\n")) << err_.str() << out_.str();
        EXPECT_EQ(platform::CLng(device.Value(42410, 33, 13)), row.Code);
        const std::filesystem::path bag = session_->Frame().InstanceFile(session_->Tag());
        ASSERT_TRUE(Script("nav close\nsave\nclose\nopen\nnav\nshow " +
                           std::string(kRangeAUnitCopy) + "\n"))
            << err_.str();
        const std::string reopened = out_.str();
        EXPECT_EQ(LastDataSetStatus(reopened), kSaved) << reopened;
        ASSERT_EQ(values(reopened).size(), 1u) << reopened;
        EXPECT_EQ(values(reopened)[0], before[1]) << reopened;
        std::ifstream in(bag, std::ios::binary);
        const std::string file(std::istreambuf_iterator<char>(in), {});
        EXPECT_TRUE(std::regex_search(
            file, std::regex(std::string(kRangeAUnitCopy) + "\" type=\"[0-9]+\">" +
                             std::to_string(row.Code) + "<")))
            << row.Code;
    }
}

// A save comes while the page reads, then the read succeeds: the save wrote what
// the read's cut-off would leave (the user's units, as a program ended then leaves
// them), so the units the read brought differ from the file: the set is marked and
// the close stores them.
TEST_F(PageReadBesideShellTest, AReadThatSucceedsAfterASaveIsWeighedAgainstTheFile) {
    const std::string mass =
        "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss";
    Start("p");
    ASSERT_TRUE(Script("new\nconnect\nset " + mass + " lb/min\nsave\nnav\nnode Units\n"))
        << err_.str();
    StartRead(3);
    ASSERT_TRUE(session_->Save()) << err_.str();
    std::filesystem::copy(folder_ / "p", folder_ / "p-file",
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(session_->Loop().RunUntil([&] { return !bar_->IsBusy(); }, 120000));
    ASSERT_TRUE(Script("nav\n")) << err_.str();
    EXPECT_NE(LastDataSetStatus(out_.str()), kSaved) << out_.str();
    ASSERT_TRUE(Script("close\nopen\nshow " + mass + "\n")) << err_.str();
    EXPECT_FALSE(std::regex_search(out_.str(), std::regex(R"(\n  value +lb/min\n)"))) << out_.str();
    Start("p-file");
    ASSERT_TRUE(Script("open\nshow " + mass + "\n")) << err_.str();
    EXPECT_TRUE(std::regex_search(out_.str(), std::regex(R"(\n  value +lb/min\n)"))) << out_.str();
}

// A save the frame could not store (its file write fails) leaves the instance as if
// it had not come: what follows gives the same output as without it, beside a trim
// (a refused save on each of its steps), a page read on the line or no run. Each
// row runs twice, with and without the refused saves, on a converter whose trim
// points are not the project's defaults.
TEST_F(PageReadBesideShellTest, ASaveTheFrameCouldNotStoreChangesNothing) {
    struct Row {
        const char* Name;
        std::vector<std::string> Steps;  // after `new`; a refused save follows each
        int ReadAnswers = 0;     // after the first step a read of the page open starts and runs so
                                 // far (0: none); it ends before the next step
        bool ReadFails = false;  // the line falls silent once the read has started
        std::string After = "";  // its output is compared, the folder and invoke ids left out
    };
    const std::string mass = kMassFlowUnit;
    const std::string trim = "set ServicePassword 5190\nmethod Trim_Curr_Out_A\npress next\n";
    const std::string shows = "show " + std::string(kTrimPoint1) + "\nshow " + kTrimPoint2 + "\n";
    const std::string end = "close-method\nnav\n" + shows;
    const std::string units =
        "connect\nset " + mass + " lb/min\nsave\nset " + mass + " kg/h\nnav\nnode Units\n";
    const Row rows[] = {
        {"the trim on a project not uploaded, then Finish",
         {"save\n" + trim, "press next\n", "press next\n", "press next\n"},
         0,
         false,
         end},
        {"the trim with a point typed, then Finish",
         {"upload\nsave\n" + trim,
          "enter \"Current output A customer trim point 1 (4 mA)\" 4.3\npress "
          "next\n",
          "press next\n", "press next\n"},
         0,
         false,
         end},
        {"no run: a change and its undo",
         {"upload\nsave\nset " + std::string(kTrimPoint1) + " 4.2\n"},
         0,
         false,
         "set " + std::string(kTrimPoint1) + " 4\nnav\n" + shows},
        {"a page read that fails", {units}, 3, true, "nav\nshow " + mass + "\n"},
        {"a page read that ends well", {units}, 3, false, "nav\nshow " + mass + "\n"},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        std::string outputs[2];
        for (const bool refused : {false, true}) {
            const std::string project = "project-" + std::to_string(index++);
            Start(project);
            auto& device = session_->EnsureConverter().Device;
            device.SetValue({23557, 33}, 5, platform::Variant(0.00415f));
            device.SetValue({23558, 33}, 5, platform::Variant(0.02035f));
            for (size_t n = 0; n < row.Steps.size(); ++n) {
                ASSERT_TRUE(Script((n == 0 ? "new\n" : "") + row.Steps[n])) << err_.str();
                const bool read = n == 0 && row.ReadAnswers > 0;
                if (read) StartRead(row.ReadAnswers);
                if (read && row.ReadFails) device.SetSilent(true);
                if (refused) {
                    session_->Frame().InjectWriteFailure(platform::WriteStep::Write);
                    EXPECT_FALSE(session_->Save());
                    session_->Frame().InjectWriteFailure(std::nullopt);
                }
                if (read) {
                    ASSERT_TRUE(session_->Loop().RunUntil([&] { return !bar_->IsBusy(); }, 120000));
                    device.SetSilent(false);
                }
            }
            ASSERT_TRUE(Script(row.After)) << err_.str();
            const std::string out = std::regex_replace(out_.str(), std::regex(project), "P");
            outputs[refused ? 1 : 0] =
                std::regex_replace(out, std::regex(R"(invoke id [-0-9A-F]+)"), "invoke id");
        }
        EXPECT_EQ(outputs[1], outputs[0]);
        EXPECT_NE(outputs[0].find("status bar:"), std::string::npos) << outputs[0];
    }
}

}  // namespace
