// Closing an instance in the terminal session: its user interfaces close first, then the
// channel, then the DTM. User interfaces at work end their exchanges quietly; one that refuses
// (a running method) keeps the instance open with its channel and user interfaces, and after a
// close that succeeded the next navigation is a new one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demo_session_fixture.h"
#include "session.h"

namespace {

class CloseInstanceShellTest : public demo::testing::DemoSessionTest {};

// The instance is closed (close, or quit and the program's end) while the live list reads and
// the simulation runs: no user interface reports a failed communication.
TEST_F(CloseInstanceShellTest, ClosingWithObservationAtWorkReportsNoError) {
    const char* const endings[] = {"close\n", "quit\n"};
    for (const char* ending : endings) {
        SCOPED_TRACE(ending);
        out_.str("");
        err_.str("");
        const std::string script = std::string() +
                                   "new\n"
                                   "upload\n"
                                   "open-ui 60\n"
                                   "simulate a 0.012\n"
                                   "open-ui 41\n"
                                   "wait 5s\n" +
                                   ending;
        EXPECT_TRUE(Run(script));
        EXPECT_TRUE(session_->Close());  // as the program does when the session ends
        const std::string out = out_.str();
        SCOPED_TRACE(out + "\n--- errors:\n" + err_.str());
        EXPECT_NE(out.find("simulating"), std::string::npos);
        EXPECT_NE(out.find("waited 5.000 s"), std::string::npos);
        EXPECT_EQ(out.find("message box"), std::string::npos);
        EXPECT_EQ(err_.str().find("error"), std::string::npos);
        EXPECT_NE(err_.str().find("(instance FT-101 released)"), std::string::npos);
        session_.reset();
        std::filesystem::remove_all(folder_);
    }
}

class CloseInstanceKeptShellTest : public demo::testing::DemoKeptSessionTest {};

TEST_F(CloseInstanceKeptShellTest, RefusedCloseKeepsTheInstanceAndALaterOneStartsAfresh) {
    ASSERT_TRUE(Run("new\nupload\nnav\nnode \"Current output A calibration\"\npress next\n"))
        << err_.str();
    demo::Session& s = *session_;
    const std::string navigation = s.NavigationId;
    ASSERT_FALSE(navigation.empty());
    const auto dtm = s.Frame().Dtm(s.Tag());

    // The running method refuses: the close fails and nothing was taken from the instance.
    err_.str("");
    EXPECT_FALSE(Run("close\n"));
    EXPECT_NE(err_.str().find("stays open"), std::string::npos) << err_.str();
    EXPECT_EQ(err_.str().find("released"), std::string::npos) << err_.str();
    EXPECT_TRUE(s.Frame().IsOpen(s.Tag()));
    EXPECT_EQ(s.Frame().Dtm(s.Tag()), dtm);
    EXPECT_TRUE(s.Frame().IsConnected(s.Tag()));
    EXPECT_TRUE(s.Interfaces().IsOpen(navigation));
    EXPECT_EQ(s.Frame().Container(s.Tag())->Count("OnPreparedToRelease"), 0u);
    out_.str("");
    EXPECT_TRUE(Run("step\n"));
    EXPECT_NE(out_.str().find("(state 1)"), std::string::npos) << out_.str();

    // Once the method is back in its first step the close goes through, with every user
    // interface of the instance; open and nav then build a new navigation on the new DTM,
    // which takes a value.
    err_.str("");
    ASSERT_TRUE(Run("press cancel\nclose\n")) << err_.str();
    EXPECT_FALSE(s.Frame().IsOpen(s.Tag()));
    EXPECT_TRUE(s.Interfaces().OpenIds().empty());
    ASSERT_TRUE(
        Run("open\nnav\nnode \"Pulse output D\"\n"
            "enter \"Pulse output D maximum pulse rate\" 50\n"))
        << err_.str();
    EXPECT_FALSE(s.NavigationId.empty());
    EXPECT_NE(s.NavigationId, navigation);
    EXPECT_NE(s.Frame().Dtm(s.Tag()), dtm);
    EXPECT_NE(out_.str().find("Pulse output D maximum pulse rate = 50 Hz"), std::string::npos)
        << out_.str();
}

}  // namespace
