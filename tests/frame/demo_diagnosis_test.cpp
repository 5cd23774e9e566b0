// The diagnosis (function 50) in the terminal session: opened as the frame opens it, driven
// with the method commands from the read to the identification list and closed again.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "commands.h"
#include "demo_session_fixture.h"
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
    EXPECT_NE(out.find("diagnosis  step 1 of 9  (state 0)"), std::string::npos);
    EXPECT_NE(out.find("diagnosis  step 2 of 9  (state 1)"), std::string::npos);
    EXPECT_NE(out.find("diagnosis  step 9 of 9  (state 8)"), std::string::npos);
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

}  // namespace
