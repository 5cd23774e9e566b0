// Answers that are not what was asked for, as a faulty converter or a line error the check byte
// misses delivers them (rewritten before they reach the channel, with a valid check byte): the
// terminal session's upload, download and the diagnosis's ERROR RESET and identification list
// take nothing from them, retry them as damaged frames or fail, and the next try goes to the
// request's own object. What an answer refused or warned of reaches the user on the row.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <pugixml.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "datamodel/data_element.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"
#include "session.h"

namespace {

using Answer = device::SimulatedDevice::Answer;

constexpr const char* kRangePath =
    "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a";
const device::Target kRange = device::Target::Object(42410, 33);
constexpr uint16_t kNeighbour = 42409;  // same sub-number and layout
constexpr int kValuePosition = 9;       // of the range value, in the record and the answer
constexpr int kAlways = 100;            // more answers than any retries take

// The answer names object 42409 in its echoed header.
void EchoNeighbour(Answer& a) {
    if (a.Data.size() >= 2) a.Data[1] = static_cast<uint8_t>(kNeighbour & 0xFF);
}

// The answer carries 333 as the range value.
void Carry333(Answer& a) {
    if (a.Data.size() < kValuePosition + 4) return;
    const auto bits = std::bit_cast<uint32_t>(333.0f);
    for (int i = 0; i < 4; ++i) a.Data[kValuePosition + i] = static_cast<uint8_t>(bits >> (8 * i));
}

device::SimulatedDevice::AnswerRewrite Code(uint8_t code, bool keepData = true) {
    return [code, keepData](Answer& a) {
        Carry333(a);
        a.Code = code;
        if (!keepData) a.Data.clear();
    };
}

class AnswerCheckTest : public demo::testing::DemoSessionTest {
  protected:
    device::SimulatedDevice& Device() { return session_->Converter()->Device; }
    frame::ParameterDetail Detail() {
        const auto detail = session_->Frame().Detail(session_->Tag(), kRangePath);
        EXPECT_TRUE(detail.has_value());
        return detail.value_or(frame::ParameterDetail{});
    }
    double Converter(uint16_t object) {
        return platform::CDbl(Device().Value(object, 33, kValuePosition));
    }
    std::string Trace() { return out_.str() + "\n--- errors:\n" + err_.str(); }
};

// Upload (the converter holds 250 where the data set holds 200) and download (123 set) with one
// answer to 42410/33 rewritten, or every one. Once: the retry takes the converter's own answer.
// Always: the transfer fails, nothing of the answer is taken, and with the fault gone the next
// transfer reaches 42410/33 and nothing else. Warnings stay decoded.
TEST_F(AnswerCheckTest, TransfersTakeNothingFromAnAnswerThatIsNotTheRequests) {
    const struct {
        const char* name;
        bool download;
        std::function<void(device::SimulatedDevice&)> fault;
        bool ok;            // the transfer's result
        const char* state;  // of the row afterwards
        const char* value;  // its value afterwards
        double device;      // its device value afterwards (0: none yet)
    } cases[] = {
        {"read echoing another object once", false,
         [](auto& d) { d.RewriteAnswers(kRange, EchoNeighbour, 1); }, true, "ok", "250", 250},
        {"read echoing another object", false,
         [](auto& d) { d.RewriteAnswers(kRange, EchoNeighbour, kAlways); }, false, "comm error",
         "200", 0},
        {"read refused with code 3 and data", false,
         [](auto& d) { d.RewriteAnswers(kRange, Code(3), kAlways); }, false, "device error", "200",
         0},
        {"read refused with code 5 and data", false,
         [](auto& d) { d.RewriteAnswers(kRange, Code(5), kAlways); }, false, "device error", "200",
         0},
        {"read refused with code 16 and data", false,
         [](auto& d) { d.RewriteAnswers(kRange, Code(16), kAlways); }, false, "device error", "200",
         0},
        {"read answered 0x88", false,
         [](auto& d) { d.RewriteAnswers(kRange, Code(0x88, false), kAlways); }, false, "comm error",
         "200", 0},
        {"read answered 0x8A with data once", false,
         [](auto& d) { d.RewriteAnswers(kRange, Code(0x8A), 1); }, true, "ok", "250", 250},
        {"read with a warning and data", false,
         [](auto& d) { d.RewriteAnswers(kRange, Code(8), kAlways); }, true, "device error", "333",
         333},
        {"write echoing another object once", true,
         [](auto& d) { d.RewriteAnswers(kRange, EchoNeighbour, 1); }, true, "ok", "123", 123},
        // Without an answer of its own the converter may have taken the write or not: what it
        // holds is not known (a report of a damaged request may be a damaged answer itself).
        {"write echoing another object", true,
         [](auto& d) { d.RewriteAnswers(kRange, EchoNeighbour, kAlways); }, false, "comm error",
         "123", 0},
        {"write answered 0x88, not carried out", true,
         [](auto& d) { d.SetResponseCode(kRange, 0x88); }, false, "comm error", "123", 0},
        {"write answered 0x88, carried out", true,
         [](auto& d) { d.RewriteAnswers(kRange, Code(0x88, false), kAlways); }, false, "comm error",
         "123", 0},
        {"write unanswered", true, [](auto& d) { d.SetSilent(kRange, true); }, false, "comm error",
         "123", 0},
        {"write answered 0x8A once", true, [](auto& d) { d.RewriteAnswers(kRange, Code(0x8A), 1); },
         true, "ok", "123", 123},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start("case" + std::to_string(++number));
        ASSERT_TRUE(Script("new\nconnect\n")) << Trace();
        Device().SetValue({42410, 33}, kValuePosition, platform::Variant(250.0f));
        const double neighbour = Converter(kNeighbour);
        if (c.download) {
            ASSERT_TRUE(Script("upload\nset " + std::string(kRangePath) + " 123\n")) << Trace();
        }
        c.fault(Device());
        EXPECT_EQ(Script(c.download ? "download\n" : "upload\n"), c.ok) << Trace();

        const frame::ParameterDetail detail = Detail();
        EXPECT_EQ(detail.Row.State, c.state);
        EXPECT_EQ(detail.Row.Value, c.value);
        if (c.device == 0) {
            EXPECT_FALSE(detail.DeviceValue.has_value()) << *detail.DeviceValue;
        } else {
            EXPECT_EQ(detail.DeviceValue.value_or("none"), std::to_string(int(c.device)));
        }
        EXPECT_EQ(Converter(kNeighbour), neighbour);

        // Without the fault the transfer goes through to the record's own object.
        Device().RewriteAnswers(kRange, nullptr, 0);
        Device().ClearResponseCode(kRange);
        Device().SetSilent(kRange, false);
        const std::string retry =
            c.download ? "set " + std::string(kRangePath) + " 124\ndownload\n" : "upload\n";
        EXPECT_TRUE(Script(retry)) << Trace();
        EXPECT_EQ(Detail().Row.State, "ok");
        EXPECT_EQ(Detail().Row.Value, c.download ? "124" : "250");
        EXPECT_EQ(Converter(42410), c.download ? 124.0 : 250.0);
        EXPECT_EQ(Converter(kNeighbour), neighbour);
    }
}

// A page write whose every answer is lost or damaged, while the converter takes the value: the
// row keeps the value written, and what the converter holds is not known (no device value)
// until a read.
TEST_F(AnswerCheckTest, APageWriteWithoutItsAnswerLeavesTheDeviceValueUnknown) {
    constexpr const char* kAmplitude = "p1875_28_f_tube_amplitude/p1875_28_f_tube_amplitude";
    const device::Target amplitude = device::Target::Object(1875, 29);
    const struct {
        const char* name;
        std::function<void(device::SimulatedDevice&)> fault;
    } cases[] = {
        {"answers reporting a damaged request",
         [&](auto& d) { d.RewriteAnswers(amplitude, Code(0x88, false), kAlways); }},
        {"answers for another object",
         [&](auto& d) {
             d.RewriteAnswers(
                 amplitude, [](Answer& a) { a.Data[1] ^= 1; }, kAlways);
         }},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start("page" + std::to_string(++number));
        ASSERT_TRUE(Script("new\nupload\nnode Configuration\nenter \"Tube amplitude\" 65\n"))
            << Trace();
        c.fault(Device());
        EXPECT_FALSE(Script("write\n")) << Trace();
        EXPECT_EQ(platform::CDbl(Device().Value(1875, 29, 5)), 65.0) << Trace();
        const auto detail = session_->Frame().Detail(session_->Tag(), kAmplitude);
        ASSERT_TRUE(detail.has_value());
        EXPECT_EQ(detail->Row.State, "comm error");
        EXPECT_EQ(detail->Row.Value, "65");
        EXPECT_FALSE(detail->DeviceValue.has_value()) << *detail->DeviceValue;

        Device().RewriteAnswers(amplitude, nullptr, 0);
        ASSERT_TRUE(Script("read\n")) << Trace();
        EXPECT_EQ(session_->Frame().Detail(session_->Tag(), kAmplitude)->DeviceValue, "65");
    }
}

// The diagnosis's ERROR RESET (system command 7) whose answer echoes code 1 (cold start), once
// or every time: the retry or the next ERROR RESET sends 7 again, never 1.
TEST_F(AnswerCheckTest, ErrorResetAlwaysSendsItsOwnCode) {
    const device::Target systemCommands = device::Target::Command(129);
    const auto echoColdStart = [](Answer& a) {
        if (a.Data.size() >= 4) a.Data[3] = 1;
    };
    const struct {
        int times;
        bool ok;
        size_t sent;  // ERROR RESETs the converter received for the first click
    } cases[] = {{1, true, 2}, {kAlways, false, 4}};
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.times);
        Start("reset" + std::to_string(++number));
        std::string script = "new\nconnect\nopen-ui 50\n";
        for (int i = 0; i < 7; ++i) script += "press next\n";  // to step 8
        ASSERT_TRUE(Script(script)) << Trace();
        Device().RewriteAnswers(systemCommands, echoColdStart, c.times);
        // The click fails when no answer was the command's own.
        EXPECT_EQ(Script("answer yes\nclick ERRORRESET/\nwait 5s\n"), c.ok) << Trace();
        EXPECT_EQ(Device().SystemCommands(), std::vector<uint8_t>(c.sent, 7));
        // The command's record: no error, or "answer to another command" (3).
        const auto record = datamodel::AsDataElement(session_->Frame()
                                                         .Dtm(session_->Tag())
                                                         ->DTMContext()
                                                         ->Parameters()
                                                         ->Find("ERRORRESET/"));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->StatusFlags() & datamodel::sfCommErrorMask, c.ok ? 0 : 0x30000);

        Device().RewriteAnswers(systemCommands, nullptr, 0);
        EXPECT_TRUE(Script("answer yes\nclick ERRORRESET/\nwait 5s\n")) << Trace();
        EXPECT_EQ(Device().SystemCommands(), std::vector<uint8_t>(c.sent + 1, 7));
        EXPECT_TRUE(Script("press cancel\nclose-ui 50\n")) << Trace();
    }
}

// A read or write that the converter answers with a warning or refuses: `show` names the
// device's text for it under the state.
TEST_F(AnswerCheckTest, ShowNamesTheDeviceErrorsText) {
    const struct {
        const char* name;
        bool download;
        uint8_t code;
        const char* text;
    } cases[] = {
        {"read with warning 9", false, 9, "Command failed"},
        {"write with warning 8", true, 8, "Update failure"},
        {"read refused with code 16", false, 16, "Access restricted"},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start("warning" + std::to_string(++number));
        ASSERT_TRUE(Script("new\nconnect\nupload\nset " + std::string(kRangePath) + " 123\n"))
            << Trace();
        const uint8_t code = c.code;
        Device().RewriteAnswers(
            kRange, [code](Answer& a) { a.Code = code; }, kAlways);
        Script(std::string(c.download ? "download\n" : "upload\n") + "show " + kRangePath + "\n");
        EXPECT_TRUE(std::regex_search(
            out_.str(),
            std::regex(std::string("\n  state +device error\n  device error +") + c.text + "\n")))
            << Trace();
    }
}

// An ERROR RESET that fails shows on its command row as any row shows its state: in `form`
// and, as the row's error icon, in the picture; no message box tells of it. The next click
// clears it and, answered, leaves the row as after a success.
TEST_F(AnswerCheckTest, AFailedErrorResetShowsOnItsRow) {
    const device::Target systemCommands = device::Target::Command(129);
    const struct {
        const char* name;
        std::function<void(device::SimulatedDevice&, bool)> fault;  // on, or off again
        const char* state;
        const char* icon;
    } cases[] = {
        {"refused: access restricted",
         [&](auto& d, bool on) {
             if (on) {
                 d.SetResponseCode(systemCommands, 16);
             } else {
                 d.ClearResponseCode(systemCommands);
             }
         },
         "device error: Access restricted", "AnyErr"},
        {"no answer", [&](auto& d, bool on) { d.SetSilent(systemCommands, on); }, "comm error",
         "CommErr"},
        {"answered 0x88",
         [&](auto& d, bool on) {
             d.RewriteAnswers(systemCommands, on ? Code(0x88, false) : nullptr, on ? 99 : 0);
         },
         "comm error", "CommErr"},
        {"busy", [&](auto& d, bool on) { d.SetBusyCount(systemCommands, on ? 99 : 0); },
         "device error: Device is busy", "AnyErr"},
    };
    const std::regex commandRow(
        "\n    Parameter ERRORRESET +Parameter ERRORRESET(?:  ([^\n]*))?\n");
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start("failed" + std::to_string(++number));
        std::string script = "new\nconnect\nopen-ui 50\n";
        for (int i = 0; i < 7; ++i) script += "press next\n";
        ASSERT_TRUE(Script(script)) << Trace();
        c.fault(Device(), true);
        const std::string picture =
            (folder_ / ("reset" + std::to_string(number) + ".svg")).string();
        Script("answer yes\nclick ERRORRESET/\nwait 30s\nform\nsvg " + picture + "\n");
        const std::string out = out_.str();
        std::smatch row;
        ASSERT_TRUE(std::regex_search(out, row, commandRow)) << Trace();
        EXPECT_EQ(row[1].str(), c.state);
        // Only the question before the command.
        EXPECT_EQ(out.find("+-- message box"), out.rfind("+-- message box")) << Trace();

        std::ifstream file(picture, std::ios::binary);
        const std::string svg{std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>()};
        pugi::xml_document parsed;
        ASSERT_TRUE(parsed.load_string(svg.c_str())) << svg.substr(0, 200);
        EXPECT_NE(svg.find(std::string("StatusIcons/") + c.icon + ".bmp"), std::string::npos);

        c.fault(Device(), false);
        Script("answer yes\nclick ERRORRESET/\nwait 30s\nform\n");
        const std::string after = out_.str();
        ASSERT_TRUE(std::regex_search(after, row, commandRow)) << Trace();
        EXPECT_EQ(row[1].str(), "") << Trace();
        EXPECT_TRUE(Script("press cancel\nclose-ui 50\n")) << Trace();
    }
}

// The identification structures read over command 171 must repeat the number asked for: an
// answer naming another structure is retried, and when every answer does, the structure
// delivered nothing and is left out of the list, title included; the read says it failed.
TEST_F(AnswerCheckTest, AnIdentificationStructureMustBeTheOneAskedFor) {
    // The first `times` answers for structure `number` name number + 1; one that always does
    // leaves out only that structure.
    const struct {
        uint16_t number;
        const char* title;
        const char* other;  // the title of a structure read after or before it
        int times;
        bool listed;
    } cases[] = {
        {4992, "Modular Carrier/IO2:", "Front End:", 1, true},
        {4992, "Modular Carrier/IO2:", "Front End:", kAlways, false},
        {1544, "Front End:", "Modular Carrier/IO2:", kAlways, false},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + std::to_string(c.times));
        Start("ident" + std::to_string(++run));
        ASSERT_TRUE(Script("new\nconnect\nopen-ui 50\n")) << Trace();
        const uint8_t high = static_cast<uint8_t>(c.number >> 8);
        const uint8_t low = static_cast<uint8_t>(c.number & 0xFF);
        Device().RewriteAnswers(
            device::Target::Command(171),
            [high, low, left = c.times](Answer& a) mutable {
                if (left > 0 && a.Data.size() >= 2 && a.Data[0] == high && a.Data[1] == low) {
                    --left;
                    ++a.Data[1];
                }
            },
            kAlways);
        std::string script;
        for (int i = 0; i < 8; ++i) script += "press next\n";
        Script(script);
        const std::string out = out_.str();
        EXPECT_NE(out.find("step 8 of 8"), std::string::npos) << Trace();
        EXPECT_EQ(out.find(c.title) != std::string::npos, c.listed) << Trace();
        EXPECT_EQ(out.find("An error occurred during the communication") == std::string::npos,
                  c.listed)
            << Trace();
        EXPECT_NE(out.find(c.other), std::string::npos) << Trace();
        EXPECT_TRUE(Script("press next\nclose-ui 50\n")) << Trace();
    }
}

}  // namespace

namespace {

// A command row's click waits for its device command and fails when the converter refused it
// or its answer was lost or damaged, naming which; a command carried out is "clicked". The
// time its exchange takes passes on the converter's clock within the click.
TEST_F(AnswerCheckTest, ACommandRowsClickTellsHowItsCommandEnded) {
    const device::Target systemCommands = device::Target::Command(129);
    const struct {
        const char* name;
        const char* node;
        const char* row;
        std::function<void(device::SimulatedDevice&)> fault;
        const char* error;  // "" when the click succeeds
        const char* state;  // the row's state in form right after the click
    } cases[] = {
        {"refused", "Service parameters", "Parameter COLDSTART",
         [&](auto& d) { d.SetResponseCode(systemCommands, 16); },
         "was not carried out: the converter refused it \\(device error: Access restricted\\)",
         "device error: Access restricted"},
        {"no answer", "Special functions", "Parameter ERRORRESET",
         [&](auto& d) { d.SetSilent(systemCommands, true); },
         "the converter's answer to the command was lost or damaged \\(comm error\\); it may "
         "have been carried out or not",
         "comm error"},
        {"answered 0x88", "Special functions", "Parameter ERRORRESET",
         [&](auto& d) { d.RewriteAnswers(systemCommands, Code(0x88, false), kAlways); },
         "the converter's answer to the command was lost or damaged \\(comm error\\)",
         "comm error"},
        {"carried out", "Special functions", "Parameter ERRORRESET", [](auto&) {}, "", ""},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start("command" + std::to_string(++number));
        ASSERT_TRUE(Script(std::string("new\nconnect\nset ServicePassword 5190\nnode \"") + c.node +
                           "\"\n"))
            << Trace();
        c.fault(Device());
        const bool ok = Script(std::string("answer yes\nclick \"") + c.row + "\"\n");
        EXPECT_EQ(ok, *c.error == 0) << Trace();
        if (*c.error != 0) {
            EXPECT_TRUE(std::regex_search(err_.str(), std::regex("error: ctlParameter[0-9]*\\("
                                                                 "[0-9]+\\)(: | )" +
                                                                 std::string(c.error))))
                << Trace();
            EXPECT_EQ(out_.str().find("clicked"), std::string::npos) << Trace();
        } else {
            EXPECT_NE(out_.str().find("clicked"), std::string::npos) << Trace();
        }
        // The command has ended: its row says how, without waiting.
        Script("form\n");
        const std::string form = out_.str();
        const std::regex line("\n  " + std::string(c.row) + " +\\(command\\) *([^\n]*)\n");
        std::smatch row;
        ASSERT_TRUE(std::regex_search(form, row, line)) << Trace();
        EXPECT_EQ(row[1].str(), *c.state == 0 ? "ok" : c.state) << Trace();
    }
}

}  // namespace
