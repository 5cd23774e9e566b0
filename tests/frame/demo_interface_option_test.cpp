// The simulated converter's communication interface, set at start-up: the communication
// selection it reports comes with the upload, and the pages that depend on it follow.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "demo_session_fixture.h"
#include "platform/variant.h"
#include "session.h"

namespace {

// Checks that the communication interface chosen in the session options decides which pages open
// after an upload. Each table row gets its own session, uploads, confirms the selection in the
// device, then runs navigation commands and matches the output against wanted and unwanted
// patterns. The options must be set before the session is built, because they are passed to its
// constructor.
class InterfaceOptionTest : public demo::testing::DemoSessionTest {};

TEST_F(InterfaceOptionTest, TheUploadedSelectionOpensItsPages) {
    struct Case {
        const char* Name;
        int Interface;
        const char* OrderCode;
        std::string Script;               // after "new" and "upload"
        bool Ok;                          // the run's result
        std::vector<std::string> Out;     // patterns the result stream holds
        std::vector<std::string> NotOut;  // patterns it must not hold
    };
    const Case cases[] = {
        {"RS485 Modbus",
         6,
         "",
         "node \"RS485 Modbus\"\n",
         true,
         {"node RS485 Modbus \\(Node4650\\)\n  page RS485Modbus: ", "RS485 baud rate"},
         {}},
        {"HART on current output A (the default)",
         1,
         "",
         "node \"RS485 Modbus\"\n",
         false,
         {},
         {"page RS485Modbus"}},
        {"HART on current output C",
         2,
         "QH520114AA",
         "node \"HART variables\"\nnode \"Current output C\"\nnode \"Current output A\"\n",
         true,
         {"Measured value terminal C, current output \\(PV\\)",
          "Current output C 0 % current \\(HART\\)", "Current output C minimum current \\(HART\\)",
          "Current output A 0 % current \\(without HART\\)",
          "Current output A minimum current \\(without HART\\)"},
         {"Measured value terminal A \\(PV\\)", "Current output C 0 % current \\(without HART\\)",
          "Current output A 0 % current \\(HART\\)"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        options_.Tag = "FT-" + std::to_string(++n);
        options_.Interface = c.Interface;
        options_.OrderCode = c.OrderCode;
        // Released first because the assignment below would otherwise build the new session while
        // the old one still lives, and destroy the old one only afterwards.
        session_.reset();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        std::istringstream start("new\nupload\n");
        ASSERT_TRUE(demo::RunShell(*session_, start, false)) << err_.str();
        EXPECT_EQ(platform::CLng(session_->Converter()->Device.Value(43333, 33, 5)), c.Interface);
        // Drops the text of new and upload, so the patterns below can match only what the case's
        // own script prints.
        out_.str("");
        err_.str("");
        std::istringstream lines(c.Script);
        // A refusal can be the expected result: with interface 1 the node "RS485 Modbus" makes the
        // run return false, and NotOut then confirms that its page was not printed.
        EXPECT_EQ(demo::RunShell(*session_, lines, false), c.Ok);
        const std::string out = out_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
        // The entries are regular expressions searched for anywhere in the output, which is why
        // parentheses in labels are escaped in the table.
        for (const std::string& pattern : c.Out) {
            EXPECT_TRUE(std::regex_search(out, std::regex(pattern))) << pattern;
        }
        for (const std::string& pattern : c.NotOut) {
            EXPECT_FALSE(std::regex_search(out, std::regex(pattern))) << pattern;
        }
    }
}

}  // namespace
