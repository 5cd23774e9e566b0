// The diagnosis (function 50) in the terminal session: opened as the frame opens it, driven
// with the method commands from the read to the identification list and closed again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "demo_session_fixture.h"
#include "device/simulated_device.h"
#include "platform/guid.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

class DemoDiagnosisTest : public demo::testing::DemoSessionTest {};

TEST_F(DemoDiagnosisTest, TerminalOpensFunction50AndReadsTheConverter) {
    std::string script =
        "new\n"
        "open-ui 50\n"
        "press next\n"
        "close-ui 50        # refused: the method runs\n";
    for (int i = 0; i < 7; ++i) script += "press next\n";
    script +=
        "press next\n"
        "close-ui 50\n";
    EXPECT_FALSE(Run(script)) << "one command was refused";
    const std::string out = out_.str();
    const std::string err = err_.str();
    SCOPED_TRACE(out + "\n--- errors:\n" + err);
    EXPECT_NE(out.find("user interface of function 50 open"), std::string::npos);
    EXPECT_NE(out.find("diagnosis  step 0 of 8  (state 0)"), std::string::npos);
    EXPECT_NE(out.find("diagnosis  step 1 of 8  (state 1)"), std::string::npos);
    EXPECT_NE(out.find("diagnosis  step 8 of 8  (state 8)"), std::string::npos);
    EXPECT_NE(out.find("Front End:"), std::string::npos);
    EXPECT_NE(out.find("Modular Carrier/IO2:"), std::string::npos);
    EXPECT_NE(out.find("[Finish]"), std::string::npos);
    EXPECT_NE(out.find("user interface of function 50 closed"), std::string::npos);
    EXPECT_NE(out.find("The method cannot be closed while it is running."), std::string::npos);
    EXPECT_NE(err.find("refused its release"), std::string::npos);
    // Command 171 for each of the ten structures, then the additional status.
    int identReads = 0;
    for (const auto& request : session_->Converter()->Device.Requests()) {
        identReads += request.Command == 171 ? 1 : 0;
    }
    EXPECT_EQ(identReads, 10);
}

class DemoDiagnosisKeptTest : public demo::testing::DemoKeptSessionTest {};

// The status rows mark every entry of their lists: the set bits with [x], the others with [ ].
TEST_F(DemoDiagnosisKeptTest, StatusRowsMarkEveryEntryOfTheirLists) {
    ASSERT_TRUE(Run("new\nconnect\n")) << err_.str();
    std::vector<uint8_t> status(25, 0);
    status[8] = 0x82;  // two bits (the rules store the byte in the other bit order)
    session_->Converter()->Device.SetAdditionalStatus(status);
    out_.str("");
    EXPECT_TRUE(Run("open-ui 50\npress next\nform\npress cancel\nclose-ui 50\n")) << err_.str();
    const std::string out = out_.str();
    SCOPED_TRACE(out);
    std::smatch byte8;
    ASSERT_TRUE(std::regex_search(
        out, byte8,
        std::regex(
            "\n    Additional device status byte 8 +((\\[[x ]\\] Byte 8, bit [0-7](, )?){8})\n")));
    const std::string marks = byte8[1];
    EXPECT_EQ(std::count(marks.begin(), marks.end(), 'x'), 2) << marks;
    EXPECT_TRUE(std::regex_search(
        out, std::regex("\n    Additional device status byte 11 +\\[ \\] Byte 11, bit 0, [^\n]*"
                        "\\[ \\] Byte 11, bit 7\n")));
    EXPECT_FALSE(std::regex_search(out, std::regex(" 8\n")));
}

}  // namespace
