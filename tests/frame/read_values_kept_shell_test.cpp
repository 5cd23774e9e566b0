// Values a read brings from the converter outside an upload, in the terminal session: a page's
// read, the identification's read and a method's read that change what the project holds mark
// the data set as not saved, and the release saves them; values that are only shown mark
// nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <span>
#include <sstream>
#include <string>

#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "platform/timer.h"

namespace {

constexpr const char* kNotSaved = "The data set has changes that are not saved";
constexpr const char* kSaved = "The data set is saved";
constexpr const char* kLanguage = "p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache";

class ReadValuesKeptShellTest : public demo::testing::DemoSessionTest {
  protected:
    void SetUp() override {
        DemoSessionTest::SetUp();
        // The converter's order code and I/O hardware differ from a new data set's.
        options_.OrderCode = "QH520114CC";
    }
};

// Each read stores a value the new data set does not hold: the status bar says so, and after
// close and open the project holds the value.
TEST_F(ReadValuesKeptShellTest, AReadThatChangesTheDataSetMarksItAndTheReleaseSavesIt) {
    struct Member {
        const char* Name;
        std::string Script;  // after "new"
        const char* Path;
        const char* Kept;  // the value `show` gives after close and open
    };
    const Member members[] = {
        {"identification option 1",
         "nav\nnode \"Device identification\"\npress next\nidentify option 1\n"
         "press next\npress next\npress next\n",
         "TC_C_Number_Detected/C_NUMBER_DETECTED", "QH520114CC"},
        {"hardware page read", "nav\nnode Hardware\nread\n",
         "p42096_32_hardware_a/p42096_32_hardware_a", "Pulse output"},
        {"device information page read", "nav\nnode \"Device information\"\nread\n",
         "p14004_32_hart_tag/p14004_32_hart_tag", "FT-410"},
        {"HART page read", "nav\nnode HART\nread\n", "UC000/DevTypeId", "65"},
        // The project is saved with language 1; the method's read brings the converter's 0,
        // and its list of languages, which the project keeps too.
        {"display language read",
         std::string("set ") + kLanguage + " 1\nsave\nnav\nnode \"Display language\"\n" +
             "press next\npress cancel\n",
         kLanguage, "English"},
    };
    int index = 0;
    for (const Member& member : members) {
        SCOPED_TRACE(member.Name);
        ASSERT_TRUE(RunIn("p" + std::to_string(index++),
                          "new\n" + member.Script + "nav\nclose\nopen\nshow " + member.Path + "\n"))
            << err_.str();
        const std::string out = out_.str();
        const size_t close = out.find("\n> close");
        ASSERT_NE(close, std::string::npos) << out;
        const size_t statusBar = out.rfind("status bar:", close);
        ASSERT_NE(statusBar, std::string::npos) << out;
        EXPECT_EQ(out.substr(statusBar, out.find('\n', statusBar) - statusBar),
                  std::string("status bar: Connected to the device | ") + kNotSaved);
        const std::regex kept(std::string(R"(\n  value +)") + member.Kept + "\n");
        EXPECT_TRUE(std::regex_search(out.substr(close), kept)) << out.substr(close);
    }
}

// The live list, the trend and the diagnosis read what the converter measures and its status:
// shown, never kept, so a data set saved after an upload stays saved. (The trend page's first
// opening clears its CSV box, a validity the project keeps: it comes before the save.)
TEST_F(ReadValuesKeptShellTest, ValuesOnlyShownLeaveTheDataSetSaved) {
    ASSERT_TRUE(RunIn("shown",
                      "new\nupload\nopen-ui 40\nclose-ui\nsave\n"
                      "open-ui 41\nlive\nwait 5\nlive\nclose-ui\n"
                      "open-ui 40\ntrend start\nwait 10\ntrend stop\nclose-ui\n"
                      "method diagnosis\npress next\npress cancel\nclose-method\nnav\n"))
        << err_.str();
    EXPECT_NE(out_.str().find("diagnosis  step 1 of 8"), std::string::npos) << out_.str();
    EXPECT_NE(out_.str().find("status bar: Connected to the device | The data set is saved"),
              std::string::npos)
        << out_.str();
}

// The live list chooses its reads by the converter's selections; it changes no value the
// project keeps, so a selection the user set and has not downloaded survives the page, the
// data set stays saved and the release keeps the user's value.
TEST_F(ReadValuesKeptShellTest, ObservationPagesKeepTheUsersSelectionsAndTheMark) {
    struct Member {
        const char* Name;
        bool Concentration;
        const char* Set;  // "" none: the fresh project's value stays
        const char* Open;
        const char* Path;
        const char* Kept;    // the value `show` gives after close and open
        const char* Live;    // a row the live list shows
        const char* Hidden;  // rows the live list does not show ("" none)
    };
    const Member members[] = {
        {"counter C, live list", false, "22", "open-ui 41",
         "p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c", "Mass flow",
         R"(Counter C[^\n]*m3)", ""},
        {"counter A, navigation node", false, "21", "node \"Measured values\"",
         "p42154_32_messwert_zaehler_a/p42154_32_messwert_zaehler_a", "Volume flow", "", ""},
        {"counter D, live list", false, "22", "open-ui 41",
         "p42153_32_messwert_zaehler_d/p42153_32_messwert_zaehler_d", "Mass flow", "", ""},
        {"concentration, live list", true, "", "open-ui 41",
         "p4354_32_concentration_enable/p4354_32_concentration_enable", "Off", "", ""},
        // The data set names counter 1 as counter B with counter A; the converter counts it as
        // counter C and has no counter A.
        {"counter 1 selection, live list", false, "1", "open-ui 41",
         "p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl", "Counter variant 1",
         R"(Counter C \(volume\)[^\n]*m3\n  Counter D \(volume\)[^\n]*m3\n  Current)",
         R"(Counter [AB])"},
    };
    int index = 0;
    for (const Member& member : members) {
        SCOPED_TRACE(member.Name);
        options_ = {};
        options_.Concentration = member.Concentration;
        const std::string set =
            *member.Set ? std::string("set ") + member.Path + " " + member.Set + "\n" : "";
        ASSERT_TRUE(RunIn("p" + std::to_string(index++),
                          "new\nconnect\n" + set + "save\nnav\n" + member.Open +
                              "\nwait 20s\nlive\nnav\nnav close\nclose\nopen\nshow " + member.Path +
                              "\n"))
            << err_.str();
        const std::string out = out_.str();
        EXPECT_EQ(out.find(kNotSaved), std::string::npos) << out;
        EXPECT_EQ(LastDataSetStatus(out.substr(0, out.find("\n> close"))), kSaved) << out;
        const size_t close = out.find("\n> close");
        ASSERT_NE(close, std::string::npos) << out;
        const std::regex kept(std::string(R"(\n  value +)") + member.Kept + "\n");
        EXPECT_TRUE(std::regex_search(out.substr(close), kept)) << out.substr(close);
        if (*member.Live) {
            EXPECT_TRUE(std::regex_search(out, std::regex(member.Live))) << out;
        }
        if (*member.Hidden) {
            EXPECT_FALSE(std::regex_search(out, std::regex(member.Hidden))) << out;
        }
    }
}

// A read or a refused transfer that leaves every kept value as it was leaves the data set
// saved: a download refused at the order-code question, the identification's read followed
// by Cancel, a diagnosis on a set never uploaded, a page read of unchanged numbers. A save
// during the identification makes the file hold other values than those its Cancel finds
// back: the set stays marked as the changes since the save left it.
TEST_F(ReadValuesKeptShellTest, ReadsThatLeaveTheKeptValuesLeaveTheMark) {
    const std::string averaging = "p53473_32_f_density_averaging/p53473_32_f_density_averaging";
    struct Member {
        const char* Name;
        const char* OrderCode;
        const char* Answer;
        std::string Script;  // after "new", "connect" and "save"
        const char* Status = kSaved;
    };
    const Member members[] = {
        {"download refused at the misfit", "QH520114CC", "no", "nav\ndownload\nnav\n"},
        {"identification option 1, then Cancel", "QH520114CC", "",
         "nav\nnode \"Device identification\"\npress next\nidentify option 1\npress next\n"
         "press cancel\nnav\n"},
        {"diagnosis on a set never uploaded", "", "",
         "method diagnosis\npress next\npress cancel\nclose-method\nnav\n"},
        {"Information page read", "", "", "nav\nnode Information\nread\nnav\n"},
        {"identification, a save and a value put back, then Cancel", "", "",
         "nav\nnode \"Device identification\"\npress next\npress next\nset " + averaging +
             " 20\nsave\nset " + averaging + " 10\npress cancel\nnav\n",
         kNotSaved},
    };
    int index = 0;
    for (const Member& member : members) {
        SCOPED_TRACE(member.Name);
        options_ = {};
        options_.OrderCode = member.OrderCode;
        if (*member.Answer) options_.Answers = {member.Answer};
        RunIn("m" + std::to_string(index++), "new\nconnect\nsave\n" + member.Script);
        const std::string out = out_.str();
        if (std::string(member.Status) == kSaved) {
            EXPECT_EQ(out.find(kNotSaved), std::string::npos) << out << err_.str();
        }
        EXPECT_EQ(LastDataSetStatus(out), member.Status) << out << err_.str();
    }
}

// Cancel in the identification, and a read of option 1 that fails, give back every value the
// project keeps as the user left step 1, not what the old order code maps: a counter selection
// and a terminal's hardware the user chose stay, the data set is saved again, and the release
// keeps them.
TEST_F(ReadValuesKeptShellTest, IdentificationCancelGivesBackTheUsersSettings) {
    const std::string counter = "p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl";
    const std::string hardware = "p42096_32_hardware_a/p42096_32_hardware_a";
    const std::string orderCode = "TC_C_Number_Detected/C_NUMBER_DETECTED";
    struct Member {
        const char* Name;
        std::string Option;  // from step 2 on, before the end
        std::string End;     // Cancel, or the Next that starts a read on a silent line
        bool Silent = false;
    };
    const Member members[] = {
        {"option 3, Cancel on the first question", "identify option 3\npress next\n",
         "press cancel\n"},
        {"option 2 with the project's own code, Cancel on the comparison",
         "identify option 2\nidentify code CODE\npress next\npress next\n", "press cancel\n"},
        {"option 1, the read fails", "identify option 1\n", "press next\n", true},
    };
    // The value `show` gave last for the path.
    const auto shown = [](const std::string& out, const std::string& path) {
        const size_t at = out.rfind("  path                   " + path);
        std::smatch value;
        const std::string rest = at == std::string::npos ? "" : out.substr(at);
        return std::regex_search(rest, value, std::regex(R"(\n  value +([^\n]*)\n)"))
                   ? value[1].str()
                   : std::string("(none)");
    };
    int index = 0;
    for (const Member& member : members) {
        SCOPED_TRACE(member.Name);
        options_ = {};
        Start("i" + std::to_string(index++));
        ASSERT_TRUE(Script("new\nconnect\nset " + counter + " 1\nset " + hardware +
                           " 7\nsave\nshow " + counter + "\nshow " + hardware + "\nshow " +
                           orderCode + "\n"))
            << err_.str();
        const std::string before = out_.str();
        const std::string option =
            std::regex_replace(member.Option, std::regex("CODE"), shown(before, orderCode));
        ASSERT_TRUE(Script("identify open\npress next\n" + option)) << err_.str();
        if (member.Silent) session_->Converter()->Device.SetSilent(true);
        Script(member.End + "nav\n");
        session_->Converter()->Device.SetSilent(false);
        EXPECT_EQ(LastDataSetStatus(out_.str()), kSaved) << out_.str() << err_.str();
        ASSERT_TRUE(Script("close\nopen\nshow " + counter + "\nshow " + hardware + "\n"))
            << err_.str();
        EXPECT_EQ(shown(out_.str(), counter), shown(before, counter)) << before;
        EXPECT_EQ(shown(out_.str(), hardware), shown(before, hardware));
    }
}

// A read, a page write of unchanged rows or a method run that leaves every kept value as it was
// leaves the mark and the file as they were: a text the converter fills with code 0 or that a
// read gives without its trailing blanks, a Double of the project that a page write or a read
// gives as its Single, a method's working value that marks nothing, and values a Cancel puts
// back (the trim's points and its test current). So does a read or an upload cut off on the line
// while a unit holds a code the converter put there that its list lacks: the unit's copies in
// the records are its copies again, which changes nothing the file keeps. So does a read of the
// Hardware page beside the identification of the code the set holds, answered or cut off, where
// the converter's terminal B holds a function that code's module does not offer: the status is
// weighed again once the read has ended, at an end that cuts no read off. So does a read of that
// page failing at a later terminal beside the identification of another code, after the converter
// changed B's function or D's module, and the Cancel or the program's end: the value given back
// equals the file, only not the converter's answer the failed read kept (before, the Cancel marked
// the set "not saved"). From "The data set equals the device" (an upload after the save), the
// Cancel, or such a failed read alone, withdraws that claim and leaves the set saved (before, it
// marked the set "not saved").
TEST_F(ReadValuesKeptShellTest, WhatLeavesTheKeptValuesLeavesTheMarkAndTheFile) {
    struct Member {
        const char* Name;
        std::string Before;  // ends with the project file written
        std::string Script;
        const char* Shows = "";  // a line the script's output holds ("" none)
        // The converter's values before the script ("new" and "connect" first, then Before).
        std::function<void(demo::Session&)> Converter = nullptr;
        // The line falls silent at this answer to command 128 of the script (0 never).
        int CutOffAt = 0;
        const char* OrderCode = nullptr;  // the converter's (none: the session's default)
        // The converter's values changed after Before, beside the script.
        std::function<void(demo::Session&)> Beside = nullptr;
        // The converter answers this object (sub-number 33) with command error 136 during the
        // script (0 none).
        uint16_t Fails = 0;
    };
    // The converter's one-byte setting (object, sub-number 33) holds a code: a unit's code its
    // list lacks, a terminal's function.
    const auto unitCode = [](uint16_t object, uint8_t code) {
        return [object, code](demo::Session& session) {
            ASSERT_TRUE(session.Converter()->Device.SetValueBytes(
                {object, 33}, 5, std::span<const uint8_t>(&code, 1)));
        };
    };
    const std::string pageWrite = "close\nopen\nconnect\nnav\nnode ";
    const char* testCurrent =
        "p5140_16_stromausgang_a_test_harware/p5140_16_stromausgang_a_test_harware";
    // The converter QH520114GG holds a status output on terminal B, which its control input
    // module does not offer; the identification of the code typed holds the module's control
    // input there until its Cancel.
    const std::string identifyGG =
        "upload\nsave\nidentify open\npress next\nidentify option 2\n"
        "identify code QH520114GG\npress next\n";
    // The converter QH52011D10; the identification of QH52011E0A typed.
    const std::string identifyE0A =
        "new\nupload\nsave\nidentify open\npress next\nidentify option 2\n"
        "identify code QH52011E0A\npress next\n";
    const std::string hardwareRead =
        "nav\nnode Hardware\nread\nnav\nidentify open\npress cancel\nnav\n";
    // The same from "The data set equals the device": an upload after the save.
    const std::string identifyE0AEqual =
        "new\nupload\nsave\nupload\nidentify open\npress next\nidentify option 2\n"
        "identify code QH52011E0A\npress next\n";
    const std::string identifyCCEqual =
        "new\nupload\nsave\nupload\nidentify open\npress next\nidentify option 2\n"
        "identify code QH520114CC\npress next\n";
    // B's function changed at the converter, and D's read answered busy until the read gives up.
    const auto changedBesideBusyD = [unitCode](demo::Session& session) {
        unitCode(42097, 4)(session);
        session.Converter()->Device.SetBusyCount(device::Target::Object(42099, 33), 20);
    };
    const Member members[] = {
        {"Units page write and read", "new\nupload\nnode Units\nwrite\nsave\n", "nav\nread\nnav\n"},
        {"Device information read after a download", "new\ndownload\nsave\n",
         "nav\nnode \"Device information\"\nread\nnav\n"},
        {"Configuration page write", "new\nsave\n", pageWrite + "Configuration\nwrite\nnav\n",
         "page written to the converter"},
        {"Pulse output D page write", "new\nsave\n", pageWrite + "\"Pulse output D\"\nwrite\nnav\n",
         "page written to the converter"},
        {"Counter 1 page write", "new\nsave\n", pageWrite + "\"Counter 1\"\nwrite\nnav\n",
         "page written to the converter"},
        {"Counter 3 page write", "new\nsave\n", pageWrite + "\"Counter 3\"\nwrite\nnav\n",
         "page written to the converter"},
        {"density calibration mode 4 read-back", "new\nupload\nsave\n",
         "set ServicePassword 5190\nnav\nnode \"Density calibration\"\n"
         "enter \"Density calibration\" 4\npress next\npress next\nnav\n"},
        {"zero point mode 0, Next and Cancel", "new\nupload\nsave\n",
         "nav\nnode \"Zero-point calibration\"\npress next\npress cancel\nnav\n"},
        {"trim of current output A, Next and Cancel", "upload\nsave\n",
         std::string("show ") + testCurrent +
             "\nset ServicePassword 5190\nmethod Trim_Curr_Out_A\npress next\npress cancel\n"
             "nav\nshow " +
             testCurrent + "\n",
         "",
         [](demo::Session& session) {
             auto& d = session.Converter()->Device;
             ASSERT_TRUE(d.SetValue({23557, 33}, 5, platform::Variant(0.0042f)));
             ASSERT_TRUE(d.SetValue({23558, 33}, 5, platform::Variant(0.0201f)));
         }},
        {"Units page read cut off, the converter's mass unit 32", "upload\nsave\n",
         "nav\nnode Units\nread\nnav\n", "", unitCode(42199, 32), 12},
        {"upload cut off, the converter's temperature unit 0", "upload\nsave\n", "upload\nnav\n",
         "", unitCode(42214, 0), 30},
        {"Hardware page read beside the identification of the same code", identifyGG, hardwareRead,
         "", unitCode(42097, 4), 0, "QH520114GG"},
        {"Hardware page read beside the identification of the same code, cut off", identifyGG,
         hardwareRead, "", unitCode(42097, 4), 6, "QH520114GG"},
        {"Hardware page read failing at D beside the identification of another code, B changed",
         identifyE0A, hardwareRead, "", nullptr, 0, "QH52011D10", unitCode(42097, 4), 42099},
        {"Hardware page read failing at D beside the identification of another code, B changed, "
         "the program's end",
         identifyE0A, "nav\nnode Hardware\nread\nnav\n", "", nullptr, 0, "QH52011D10",
         unitCode(42097, 4), 42099},
        {"Hardware page read failing at A beside the identification of another code, B changed",
         identifyE0A, hardwareRead, "", nullptr, 0, "QH52011D10", unitCode(42097, 4), 42096},
        {"Hardware page read failing at C beside the identification of another code, B changed",
         identifyE0A, hardwareRead, "", nullptr, 0, "QH52011D10", unitCode(42097, 4), 42098},
        {"Hardware page read failing at D beside the identification of another code, D's module "
         "changed",
         identifyE0A, hardwareRead, "", nullptr, 0, "QH52011D10", unitCode(42050, 17), 42099},
        {"Hardware page read failing at B beside the identification of another code, D's module "
         "changed",
         identifyE0A, hardwareRead, "", nullptr, 0, "QH52011D10", unitCode(42050, 1), 42097},
        // From "equals the device": the value given back differs from the converter's answer
        // only, which withdraws the claim; the file holds it, so the set is saved.
        {"from equal to the device, Hardware page read failing at D beside the identification "
         "of another code, B changed",
         identifyCCEqual, hardwareRead, "", nullptr, 0, "QH520114GG", unitCode(42097, 4), 42099},
        {"from equal to the device, Hardware page read failing at D beside the identification "
         "of another code, B changed (D10, E0A)",
         identifyE0AEqual, hardwareRead, "", nullptr, 0, "QH52011D10", unitCode(42097, 4), 42099},
        {"from equal to the device, Hardware page read failing at B beside the identification "
         "of another code, D's module changed",
         identifyE0AEqual, hardwareRead, "", nullptr, 0, "QH52011D10", unitCode(42050, 1), 42097},
        {"from equal to the device, Hardware page read answered busy at D beside the "
         "identification of another code, B changed",
         identifyCCEqual, hardwareRead, "", nullptr, 0, "QH520114GG", changedBesideBusyD},
        {"from equal to the device, Hardware page read failing at D, B changed, no "
         "identification",
         "new\nupload\nsave\nupload\n", "nav\nnode Hardware\nread\nnav\n", "", nullptr, 0,
         "QH520114GG", unitCode(42097, 4), 42099},
    };
    const auto contentOf = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    int index = 0;
    for (const Member& member : members) {
        SCOPED_TRACE(member.Name);
        options_ = {};
        if (member.OrderCode) options_.OrderCode = member.OrderCode;
        Start("k" + std::to_string(index++));
        if (member.Converter) {
            ASSERT_TRUE(Script("new\nconnect\n")) << err_.str();
            member.Converter(*session_);
        }
        ASSERT_TRUE(Script(member.Before)) << out_.str() << err_.str();
        const std::filesystem::path file =
            std::filesystem::path(options_.Project) / "FT-101.bag.xml";
        const std::string saved = contentOf(file);
        ASSERT_FALSE(saved.empty());
        if (member.Beside) member.Beside(*session_);
        if (member.Fails != 0) {
            session_->Converter()->Device.SetResponseCode(device::Target::Object(member.Fails, 33),
                                                          136);
        }
        if (member.CutOffAt > 0) {
            auto& converter = session_->Converter()->Device;
            converter.RewriteAnswers(
                device::Target::Command(128),
                [&converter, at = member.CutOffAt,
                 n = 0](device::SimulatedDevice::Answer&) mutable {
                    if (++n >= at) converter.SetSilent(true);
                },
                100000);
        }
        Script(member.Script);
        if (member.Fails != 0) {
            session_->Converter()->Device.ClearResponseCode(
                device::Target::Object(member.Fails, 33));
        }
        if (member.CutOffAt > 0) {
            session_->Converter()->Device.RewriteAnswers(device::Target::Command(128), nullptr, 0);
            session_->Converter()->Device.SetSilent(false);
        }
        const std::string out = out_.str();
        EXPECT_EQ(out.find(kNotSaved), std::string::npos) << out << err_.str();
        EXPECT_EQ(LastDataSetStatus(out), kSaved) << out << err_.str();
        if (*member.Shows) {
            EXPECT_NE(out.find(member.Shows), std::string::npos) << out;
        }
        // What `show` gives of a value before the run, it gives after it.
        const std::regex shown(R"(\n  value +[^\n]*\n)");
        std::vector<std::string> values;
        for (auto it = std::sregex_iterator(out.begin(), out.end(), shown);
             it != std::sregex_iterator(); ++it) {
            values.push_back(it->str());
        }
        if (values.size() == 2) {
            EXPECT_EQ(values[0], values[1]) << out;
        }
        Script("close\n");
        EXPECT_EQ(contentOf(file), saved) << err_.str();
    }
}

// An upload the converter breaks off half-way leaves what it stored marked as not saved, so
// the release asks for the save; one that stored nothing, or only what the data set held,
// leaves the data set saved (the density unit's copy in limit switch A's record is answered
// otherwise by the converter and put back from its unit: the exchange changed nothing).
TEST_F(ReadValuesKeptShellTest, AnUploadThatFailsHalfWayMarksWhatItStored) {
    struct Member {
        const char* Name;
        const char* Before;
        int SilentAfterMs;  // 0: silent before the upload
        const char* Status;
    };
    const Member members[] = {
        {"silent after 100 s", "new\nsave\nconnect\nnav\n", 100000, kNotSaved},
        {"silent from the start", "new\nsave\nconnect\nnav\n", 0, kSaved},
        {"silent after 100 s, the converter's values saved", "new\nconnect\nupload\nsave\nnav\n",
         100000, kSaved},
    };
    int index = 0;
    for (const Member& member : members) {
        SCOPED_TRACE(member.Name);
        Start("u" + std::to_string(index++));
        ASSERT_TRUE(Script(member.Before)) << err_.str();
        platform::Timer silence(session_->Loop());
        silence.OnTimer = [&] {
            session_->Converter()->Device.SetSilent(true);
            silence.SetEnabled(false);
        };
        if (member.SilentAfterMs == 0) {
            session_->Converter()->Device.SetSilent(true);
        } else {
            silence.SetInterval(member.SilentAfterMs);
            silence.SetEnabled(true);
        }
        EXPECT_FALSE(Script("upload\nnav\n"));
        EXPECT_NE(err_.str().find("the upload failed"), std::string::npos) << err_.str();
        EXPECT_EQ(LastDataSetStatus(out_.str()), member.Status) << out_.str();
        silence.SetEnabled(false);
    }
}

}  // namespace
