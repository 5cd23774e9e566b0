#pragma once
// Two terminal sessions in one process: two instances of the DTM side by side, as a project
// with two of these converters holds them. Each session has a project folder of its own below
// the test's folder (removed at the end), a converter and a loop of its own. Script types into
// one of them with its loop and its host the current ones, so that each instance's timers and
// message boxes stay its own. Both sessions are made at set-up (a_, then b_) and ended in the
// reverse order (each holds its loop current for its life); Restart ends and makes both again.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "commands.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/host_services.h"
#include "session.h"

namespace demo::testing {

class TwoSessionsTest : public ::testing::Test {
  protected:
    // One instance: its session, what it was made with and its streams.
    struct Side {
        demo::SessionOptions Options;
        std::ostringstream Out;
        std::ostringstream Err;
        std::istringstream In;
        std::unique_ptr<demo::Session> Session;

        demo::Session& operator*() const { return *Session; }
        demo::Session* operator->() const { return Session.get(); }
    };

    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("two_sessions_" + platform::NewGuidString(false));
        Restart();
    }
    void TearDown() override {
        End();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Ends both sessions and makes two new ones, each in a fresh project folder; the options
    // of each side (its order code, answers) are kept.
    void Restart() {
        End();
        ++m_Round;
        Make(a_, "a");
        Make(b_, "b");
    }

    // Types the script into the side's session, its streams emptied first. True when every
    // command succeeded.
    bool Script(Side& side, const std::string& script) {
        side.Out.str("");
        side.Err.str("");
        const platform::EventLoop::ScopedCurrent current(side->Loop());
        platform::SetHost(HostOf(side));
        std::istringstream lines(script);
        return demo::RunShell(*side, lines, false);
    }

    Side a_;
    Side b_;
    std::filesystem::path folder_;

  private:
    // The session's own host, not owned here (the session ends with it).
    static std::shared_ptr<platform::HostServices> HostOf(Side& side) {
        return std::shared_ptr<platform::HostServices>(std::shared_ptr<void>(), &side->Host());
    }
    void Make(Side& side, const std::string& name) {
        side.Options.Project = (folder_ / (name + std::to_string(m_Round))).string();
        side.Session = std::make_unique<demo::Session>(side.Options, side.Out, side.Err, side.In);
    }
    // The later one first: each session's loop stays current until it ends.
    void End() {
        for (Side* side : {&b_, &a_}) {
            if (!side->Session) continue;
            platform::SetHost(HostOf(*side));
            side->Session.reset();
        }
    }

    int m_Round = 0;
};

}  // namespace demo::testing
