// Answers that are not what was asked for, as a faulty converter or a line error the check byte
// misses delivers them (rewritten before they reach the channel, with a valid check byte): the
// terminal session's upload, download and the diagnosis's ERROR RESET take nothing from them,
// retry them as damaged frames or fail, and the next try goes to the request's own object.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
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
    // A fresh session in a project folder of its own for each case.
    void Start(const std::string& name) {
        session_.reset();
        options_.Project = (folder_ / name).string();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
    }
    bool Script(const std::string& script) {
        out_.str("");
        err_.str("");
        std::istringstream lines(script);
        return demo::RunShell(*session_, lines, false);
    }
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
        {"write echoing another object", true,
         [](auto& d) { d.RewriteAnswers(kRange, EchoNeighbour, kAlways); }, false, "comm error",
         "123", 250},
        {"write answered 0x88, not carried out", true,
         [](auto& d) { d.SetResponseCode(kRange, 0x88); }, false, "comm error", "123", 250},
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
        const std::string retry =
            c.download ? "set " + std::string(kRangePath) + " 124\ndownload\n" : "upload\n";
        EXPECT_TRUE(Script(retry)) << Trace();
        EXPECT_EQ(Detail().Row.State, "ok");
        EXPECT_EQ(Detail().Row.Value, c.download ? "124" : "250");
        EXPECT_EQ(Converter(42410), c.download ? 124.0 : 250.0);
        EXPECT_EQ(Converter(kNeighbour), neighbour);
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
        EXPECT_TRUE(Script("answer yes\nclick ERRORRESET/\nwait 5s\n")) << Trace();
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

}  // namespace
