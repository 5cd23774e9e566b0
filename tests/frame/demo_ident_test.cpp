// The device identification in the terminal session: function 101 opened as the frame opens
// it, the converter read with option 1, a typed code cancelled in the comparison step, and
// the commands that do not fit the wizard's state refused while the session goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "commands.h"
#include "datamodel/data_element.h"
#include "demo_session_fixture.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/guid.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

class DemoIdentTest : public demo::testing::DemoSessionTest {
  protected:
    void SetUp() override {
        DemoSessionTest::SetUp();
        // A converter with I/O variant D: its hardware records follow the order code.
        options_.OrderCode = "QH52011D10";
    }
    std::string Value(const std::string& path) {
        const auto context = session_->Frame().Dtm(session_->Tag())->DTMContext();
        return platform::CStr(
            context->Parameters()->Item(path)->IPrivateDataElement_TransientValue());
    }
};

TEST_F(DemoIdentTest, TerminalIdentifiesTheConverterThroughFunction101) {
    const std::string script =
        "new\n"
        "identify option 1     # refused: the wizard is not open\n"
        "identify open\n"
        "press next\n"
        "identify code QH52011100   # refused: option 1 is chosen\n"
        "press next\n"
        "wait 5\n"
        "step\n"
        "press next\n"
        "press next\n"
        "close-method\n"
        "identify open\n"
        "press next\n"
        "identify option 2\n"
        "identify code qh52011100x\n"
        "press next\n"
        "press next\n"
        "press cancel\n"
        "close-method\n";
    EXPECT_FALSE(Run(script));  // the two refused lines
    const std::string out = out_.str();
    const std::string err = err_.str();
    EXPECT_NE(err.find("the device identification is not open"), std::string::npos) << err;
    EXPECT_NE(err.find("the order code cannot be typed now"), std::string::npos) << err;
    EXPECT_NE(out.find("device identification open (function 101"), std::string::npos) << out;
    EXPECT_NE(out.find("(*) Read the order code"), std::string::npos) << out;
    // The read stored the converter's code and hardware; the comparison showed both codes.
    EXPECT_NE(out.find("[QH52011100]"), std::string::npos) << out;
    EXPECT_NE(out.find("[QH52011D10]"), std::string::npos) << out;
    // The typed code was cut to ten characters and upper-cased, then cancelled.
    EXPECT_NE(out.find("order code typed: QH52011100"), std::string::npos) << out;
    EXPECT_EQ(Value("TC_C_Number_Detected/C_NUMBER_DETECTED"), "QH52011D10");
    EXPECT_EQ(Value("p39100_32_hardware_platform/p39100_32_hardware_platform"), "13");
    EXPECT_NE(out.find("device method closed"), std::string::npos) << out;
    EXPECT_TRUE(session_->MethodId.empty());
}

// The identification identify open opened is function 101's user interface: close-ui 101 closes
// it as close-ui does while it is current, also while another user interface is current.
TEST_F(DemoIdentTest, CloseUiClosesTheIdentificationByItsFunction) {
    const struct {
        const char* name;
        const char* script;
    } cases[] = {
        {"by its function", "identify open\nclose-ui 101\n"},
        {"the current one", "identify open\nclose-ui\n"},
        {"by its function while the navigation is current", "identify open\nnav\nclose-ui 101\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        options_.Tag = "FT-" + std::to_string(++n);
        session_.reset();
        out_.str("");
        err_.str("");
        ASSERT_TRUE(Run(std::string("new\nconnect\n") + c.script)) << err_.str();
        EXPECT_NE(out_.str().find("user interface of function 101 closed"), std::string::npos)
            << out_.str();
        EXPECT_TRUE(session_->MethodId.empty());
        // Closed: opened again as new, not made current again.
        out_.str("");
        EXPECT_TRUE(demo::RunCommandWords(*session_, {"identify", "open"})) << err_.str();
        EXPECT_NE(out_.str().find("device identification open (function 101"), std::string::npos)
            << out_.str();
    }
}

}  // namespace
