// Which user interface the terminal session works on: the one used last that is still open.
// When it closes, the one used before it is current again (not the one opened last); the
// commands that work a method's steps act on the current user interface only; the command that
// opened a user interface makes it current again; closing the instance leaves nothing to name.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "demo_session_fixture.h"
#include "dtm/main/dtm_main.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "session.h"
#include "ui/frame/ctl_navig_container.h"

namespace {

class OrderOfUseTest : public demo::testing::DemoKeptSessionTest {
  protected:
    uint64_t Sent() { return session_->Converter()->Line.SentFrom(hart::PipeSide::Master).Blocks; }
    // The copies of a control the user has in front of them: the hosted user interfaces and
    // the navigation's page (one that did not start included).
    int Copies(const std::string& control) {
        int copies = 0;
        for (const std::string& id : session_->Interfaces().OpenIds()) {
            const auto hosted = session_->Interfaces().Control(id);
            copies += hosted->TypeName() == control ? 1 : 0;
            const auto container = std::dynamic_pointer_cast<ui::ctlNavigContainer>(hosted);
            const auto page = container ? container->HostedPage() : nullptr;
            copies += page && page->TypeName() == control ? 1 : 0;
        }
        return copies;
    }
};

// open-ui, identify open, method and node with a method's node make the open user interface of
// that control current again, wherever it was opened (compared by control: function 50 is the
// diagnosis, 101 the identification); no second copy opens, not even the navigation's copy that
// does not start. Each script runs after new, upload and nav.
TEST_F(OrderOfUseTest, TheCommandThatOpensAControlMakesTheOpenOneCurrent) {
    struct Case {
        const char* Name;
        const char* Script;   // opens the control, makes another current, asks for it again
        const char* Control;  // its class
        const char* Shown;    // what form then shows
    };
    const Case cases[] = {
        {"open-ui of a function whose method is at work",
         "open-ui 50\npress next\nnav\nopen-ui 50\n", "diagnosis", "diagnosis  step 1 of 8"},
        {"method names a function's method", "open-ui 50\npress next\nnav\nmethod diagnosis\n",
         "diagnosis", "diagnosis  step 1 of 8"},
        {"open-ui of the method method opened", "method diagnosis\npress next\nnav\nopen-ui 50\n",
         "diagnosis", "diagnosis  step 1 of 8"},
        {"node of the method open-ui opened", "open-ui 50\npress next\nnav\nnode Diagnosis\n",
         "diagnosis", "diagnosis  step 1 of 8"},
        {"node of the method method opened",
         "method Calib_Zero\npress next\nnav\nnode \"Zero-point calibration\"\n", "Calib_Zero",
         "Calib_Zero  step 2 of 3"},
        {"method names the navigation's page",
         "node \"Zero-point calibration\"\nopen-ui 41\nmethod Calib_Zero\n", "Calib_Zero",
         "Calib_Zero  step 0 of 3"},
        {"identify open after open-ui 101", "open-ui 101\npress next\nnav\nidentify open\n",
         "device_detect", "device_detect  step 1 of 9"},
        {"open-ui 101 of the navigation's identification",
         "node \"Device identification\"\npress next\nopen-ui 41\nopen-ui 101\n", "device_detect",
         "device_detect  step 1 of 9"},
        {"identify open while method opened another method",
         "method Calib_Curr_out_A\nnode \"Device identification\"\npress next\nopen-ui 41\n"
         "identify open\n",
         "device_detect", "device_detect  step 1 of 9"},
        {"open-ui of a page", "open-ui 41\nnav\nopen-ui 41\n", "measured_values2",
         "page measured_values2:"},
        {"open-ui of the monitor", "open-ui 102\nnav\nopen-ui 102\n", "ctlMonitor",
         "page ctlMonitor:"},
        {"open-ui of the navigation", "open-ui 41\nopen-ui 10\n", "ctlNavigContainer",
         "page tqz410:"},
    };
    options_.OrderCode = "QH52011D10";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        err_.str("");
        out_.str("");
        EXPECT_TRUE(Run(c.Script)) << err_.str();
        EXPECT_EQ(err_.str().find("error:"), std::string::npos) << err_.str();
        EXPECT_NE(out_.str().find(" is open"), std::string::npos) << out_.str();
        out_.str("");
        EXPECT_TRUE(Run("form\n")) << err_.str();
        EXPECT_NE(out_.str().find(c.Shown), std::string::npos) << out_.str();
        EXPECT_EQ(Copies(c.Control), 1);
    }
    // Another method stays refused while the one method opened is open; the hint names what
    // works: method makes it current, close-method then closes it.
    Restart();
    ASSERT_TRUE(Run("method Calib_Curr_out_A\nnav\n")) << err_.str();
    err_.str("");
    EXPECT_FALSE(Run("method Calib_Zero\n"));
    EXPECT_NE(err_.str().find("device method Calib_Curr_out_A is open already"), std::string::npos)
        << err_.str();
    out_.str("");
    EXPECT_TRUE(Run("method Calib_Curr_out_A\nclose-method\nmethod Calib_Zero\n")) << err_.str();
    EXPECT_NE(out_.str().find("Calib_Zero  step 0 of 3"), std::string::npos) << out_.str();
}

// node with the node the navigation shows makes the navigation current as it is: a recording,
// a simulation or a method at work goes on, no box asks, nothing is released. A node that
// cannot be selected leaves the current user interface as it was, also when the node opened the
// navigation. Each script runs after new, upload and nav.
TEST_F(OrderOfUseTest, NodeOfTheShownNodeMakesTheNavigationCurrentAsItIs) {
    struct Case {
        const char* Name;
        const char* Script;  // works on a node's page, then perhaps makes another current
        const char* Node;    // the node command
        bool Selected;       // it succeeds
        const char* Said;    // the pattern of its line (out, or err when it fails)
        const char* Check;   // a command after it
        std::vector<std::string> Out;
        std::vector<std::string> NotOut;
        bool ForeignLock = false;  // another user locks the data set before the node command
    };
    const Case cases[] = {
        {"the trend records, a function opened between",
         "node Trend\ntrend start\nwait 20s\nopen-ui 41\n",
         "node Trend\n",
         true,
         "node Trend \\(Node4001\\) is shown already: current again",
         "trend show\n",
         {"trend running: [1-9]"},
         {"0 and 0 points"}},
        {"the trend records",
         "node Trend\ntrend start\nwait 20s\n",
         "node Trend\n",
         true,
         "node Trend \\(Node4001\\) is shown already: current again",
         "trend show\n",
         {"trend running: [1-9]"},
         {"0 and 0 points"}},
        {"a simulation runs",
         "node Simulation\nsimulate a 9\nopen-ui 41\n",
         "node Simulation\n",
         true,
         "is shown already: current again",
         "simulate stop\n",
         {"simulation stopped"},
         {}},
        {"the zero point at work",
         "node \"Zero-point calibration\"\npress next\nopen-ui 41\n",
         "node \"Zero-point calibration\"\n",
         true,
         "is shown already: current again",
         "form\n",
         {"Calib_Zero  step [1-9]"},
         {"message box"}},
        {"the identification at work",
         "node \"Device identification\"\npress next\nopen-ui 41\n",
         "node \"Device identification\"\n",
         true,
         "is shown already: current again",
         "form\n",
         {"device_detect  step 1 of 9"},
         {"message box"}},
        {"no such node",
         "open-ui 41\n",
         "node \"Zero point calibration\"\n",
         false,
         "no node 'Zero point calibration'",
         "form\n",
         {"page measured_values2:"},
         {}},
        {"no such node, the navigation closed",
         "nav close\nopen-ui 41\n",
         "node typo\n",
         false,
         "no node 'typo'",
         "form\n",
         {"page measured_values2:"},
         {}},
        {"a locked tree, the navigation closed",
         "nav close\nopen-ui 41\n",
         "node \"Zero-point calibration\"\n",
         false,
         "the tree takes no selection now",
         "form\n",
         {"page measured_values2:"},
         {},
         true},
        {"the page at work refuses its release",
         "node \"Zero-point calibration\"\npress next\nopen-ui 41\n",
         "node Trend\n",
         false,
         "cannot be closed now",
         "form\n",
         {"page measured_values2:"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        ASSERT_TRUE(Run(c.Script)) << err_.str();
        if (c.ForeignLock) {
            session_->Frame()
                .Dtm(session_->Tag())
                ->DTMContext()
                ->Parameters()
                ->OnLockDataSet(session_->Tag(), "someone else");
        }
        out_.str("");
        err_.str("");
        EXPECT_EQ(Run(c.Node), c.Selected) << err_.str();
        EXPECT_TRUE(std::regex_search(c.Selected ? out_.str() : err_.str(), std::regex(c.Said)))
            << out_.str() << err_.str();
        demo::testing::ExpectStreams(out_.str(), err_.str(), {}, c.NotOut, {});
        out_.str("");
        err_.str("");
        EXPECT_TRUE(Run(c.Check)) << err_.str();
        demo::testing::ExpectStreams(out_.str(), err_.str(), c.Out, c.NotOut, {});
    }
}

// ui N with the control of function N open shows that one, found as open-ui N finds it, names
// it as the session does and opens no second one: the one monitor keeps logging. Each script
// runs after new, upload and nav.
TEST_F(OrderOfUseTest, UiOfAnOpenControlShowsThatOne) {
    struct Case {
        const char* Name;
        const char* Before;   // opens the control
        const char* Ui;       // the ui command
        const char* Said;     // how ui names it
        const char* Control;  // its class
        const char* After;    // commands after it
        const char* Shown;    // a pattern of what the last one shows
    };
    const Case cases[] = {
        {"the monitor", "open-ui 102\nconnect\n", "ui 102\n",
         "function 102 \\(page ctlMonitor\\) is open", "ctlMonitor",
         "nav\nnode \"Device information\"\nread\nopen-ui 102\n", "log: ([2-9]|[1-9][0-9]+) lines"},
        {"a function's method", "open-ui 50\n", "ui 50\n",
         "function 50 \\(device method diagnosis\\) is open", "diagnosis", "form\n",
         "diagnosis  step 0 of 8"},
        {"the navigation's page", "node Diagnosis\nopen-ui 41\n", "ui 50\n",
         "device method diagnosis is open in the navigation", "diagnosis", "form\n",
         "page measured_values2:"},
    };
    options_.OrderCode = "QH52011D10";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        ASSERT_TRUE(Run(c.Before)) << err_.str();
        out_.str("");
        err_.str("");
        EXPECT_TRUE(Run(c.Ui)) << err_.str();
        EXPECT_TRUE(std::regex_search(out_.str(), std::regex(c.Said))) << out_.str();
        EXPECT_EQ(out_.str().find("invoke id"), std::string::npos) << out_.str();
        EXPECT_EQ(Copies(c.Control), 1);
        out_.str("");
        EXPECT_TRUE(Run(c.After)) << err_.str();
        EXPECT_TRUE(std::regex_search(out_.str(), std::regex(c.Shown))) << out_.str();
    }
}

// close-ui N finds the function's control as open-ui N does: it closes the method method
// opened, and names what closes the navigation's page.
TEST_F(OrderOfUseTest, CloseUiFindsTheControlOpenUiFinds) {
    options_.OrderCode = "QH52011D10";
    Restart();
    ASSERT_TRUE(Run("method diagnosis\nnav\nopen-ui 50\n")) << err_.str();
    EXPECT_TRUE(Run("close-ui 50\n")) << err_.str();
    EXPECT_EQ(Copies("diagnosis"), 0);
    Restart();
    ASSERT_TRUE(Run("nav\nnode Diagnosis\nopen-ui 41\nopen-ui 50\n")) << err_.str();
    err_.str("");
    EXPECT_FALSE(Run("close-ui 50\n"));
    EXPECT_NE(err_.str().find("function 50 (device method diagnosis) is the navigation's page: "
                              "another node or nav close closes it"),
              std::string::npos)
        << err_.str();
    EXPECT_EQ(Copies("diagnosis"), 1);
}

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

// A close the user interface refuses (its method at work) names it as the session does, never
// by its invoke id.
TEST_F(OrderOfUseTest, ARefusedCloseNamesTheUserInterface) {
    struct Case {
        const char* Name;
        const char* Script;  // sets a method to work, then closes
        const char* Named;
    };
    const Case cases[] = {
        {"nav close with the zero point at work",
         "node \"Zero-point calibration\"\npress next\nnav close\n",
         "error: the navigation (its page Calib_Zero is at work) refused its release"},
        {"close-method", "method Calib_Zero\npress next\nclose-method\n",
         "error: device method Calib_Zero is at work and refused its release"},
        {"plain close-ui", "method Calib_Zero\npress next\nclose-ui\n",
         "error: device method Calib_Zero is at work and refused its release"},
        {"close-ui of the identification", "identify open\npress next\nclose-ui 101\n",
         "error: function 101 (device identification) is at work and refused its release"},
        {"close of the instance", "method Calib_Zero\npress next\nclose\n",
         "stays open: device method Calib_Zero is at work and refused its release"},
    };
    const std::regex invokeId("[0-9A-F]{8}-[0-9A-F]{4}-");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Restart();
        err_.str("");
        EXPECT_FALSE(Run(c.Script));
        EXPECT_NE(err_.str().find(c.Named), std::string::npos) << err_.str();
        EXPECT_FALSE(std::regex_search(err_.str(), invokeId)) << err_.str();
        Run("press cancel\n");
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
