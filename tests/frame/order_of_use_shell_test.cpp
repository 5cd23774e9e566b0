// Which user interface the terminal session works on: the one used last that is still open.
// When it closes, the one used before it is current again (not the one opened last); the
// commands that work a method's steps act on the current user interface only; closing the
// instance leaves nothing to name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_session_fixture.h"
#include "session.h"

namespace {

class OrderOfUseTest : public demo::testing::DemoKeptSessionTest {
  protected:
    uint64_t Sent() { return session_->Converter()->Line.SentFrom(hart::PipeSide::Master).Blocks; }
};

// After the current user interface closes, the one used before it is current: the zero point
// the user selected last, not the calibration opened after the navigation.
TEST_F(OrderOfUseTest, AfterACloseTheOneUsedBeforeIsCurrent) {
    struct Case {
        const char* Name;
        const char* Script;  // uses the calibration, then the zero point, then closes
    };
    const Case cases[] = {
        {"close-ui of a function opened after the zero point",
         "method Calib_Curr_out_A\nnode \"Zero-point calibration\"\nopen-ui 102\n"
         "close-ui 102\n"},
        {"close-ui of the live list",
         "method Calib_Curr_out_A\nnode \"Zero-point calibration\"\n"
         "open-ui 41\nclose-ui 41\n"},
        {"plain close-ui",
         "method Calib_Curr_out_A\nnode \"Zero-point calibration\"\n"
         "open-ui 41\nclose-ui\n"},
        {"close-method of a method opened after the live list",
         "open-ui 41\nnode \"Zero-point calibration\"\nmethod Calib_Curr_out_A\nclose-method\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        ASSERT_TRUE(Run(c.Script)) << err_.str();
        out_.str("");
        EXPECT_TRUE(Run("step\n")) << err_.str();
        EXPECT_NE(out_.str().find("Calib_Zero  step 0 of 3"), std::string::npos) << out_.str();
        out_.str("");
        Run("press next\n");
        EXPECT_EQ(out_.str().find("Calib_Curr_out_A"), std::string::npos) << out_.str();
        EXPECT_EQ(out_.str().find("calibration point"), std::string::npos) << out_.str();
    }
}

// press, step and enter work on the current user interface only: with a page, the navigation
// or a function's user interface current, they fail naming it and send nothing, though the
// method that method opened is still open.
TEST_F(OrderOfUseTest, StepCommandsActOnTheCurrentUserInterfaceOnly) {
    struct Case {
        const char* Name;
        const char* Script;   // opens the calibration, then makes something else current
        const char* Current;  // how the error line names what is current
    };
    const Case cases[] = {
        {"the navigation's start page", "method Calib_Curr_out_A\nnav\n",
         "the page tqz410 of the navigation's node Start page (Node0)"},
        {"a function's user interface", "method Calib_Curr_out_A\nopen-ui 102\n",
         "the user interface of function 102 (ctlMonitor)"},
    };
    const std::vector<std::string> refused = {"press next\n", "step\n",
                                              "enter \"Measured current, point 1 (4 mA)\" 4.01\n"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        ASSERT_TRUE(Run(c.Script)) << err_.str();
        const uint64_t sent = Sent();
        for (const std::string& command : refused) {
            SCOPED_TRACE(command);
            out_.str("");
            err_.str("");
            EXPECT_FALSE(Run(command));
            EXPECT_EQ(out_.str().find("Calib_Curr_out_A"), std::string::npos) << out_.str();
            if (command != refused.back()) {
                EXPECT_NE(err_.str().find(std::string(c.Current)), std::string::npos) << err_.str();
                EXPECT_NE(err_.str().find("is current, not a device method"), std::string::npos)
                    << err_.str();
            }
        }
        EXPECT_EQ(Sent(), sent) << "no step of the calibration ran";
        // method with the open method's name makes it current again, as the error line says.
        out_.str("");
        EXPECT_TRUE(Run("method Calib_Curr_out_A\nstep\n")) << err_.str();
        EXPECT_NE(out_.str().find("Calib_Curr_out_A  step 0 of 3"), std::string::npos)
            << out_.str();
        EXPECT_FALSE(Run("method Calib_Zero\n"));
    }
}

// Closing the instance closes every user interface: a method that had closed on its own before
// is no longer named; the session says plainly that none is open.
TEST_F(OrderOfUseTest, AfterCloseNoneIsOpenAndNoneIsNamed) {
    for (const char* reopen : {"", "open\n"}) {
        SCOPED_TRACE(reopen);
        options_.Tag = std::string("FT-close") + (*reopen != 0 ? "-open" : "");
        session_.reset();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(
            Run("new\nset ServicePassword 5190\nmethod Trim_Curr_Out_A\n"
                "set ServicePassword 0000\nclose\n"))
            << err_.str();
        ASSERT_TRUE(Run(reopen)) << err_.str();
        err_.str("");
        EXPECT_FALSE(Run("form\n"));
        EXPECT_NE(err_.str().find("no user interface is open"), std::string::npos) << err_.str();
        EXPECT_EQ(err_.str().find("closed on its own"), std::string::npos) << err_.str();
    }
}

}  // namespace
