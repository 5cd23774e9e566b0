#pragma once
// A terminal session in a project folder of its own below the temporary folder, removed at the
// end. DemoSessionTest: Run types a script into a fresh session, kept for the checks.
// DemoKeptSessionTest: one session for the whole test, made at set-up; Run goes on in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "commands.h"
#include "platform/guid.h"
#include "session.h"

namespace demo::testing {

class DemoSessionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() /
                  ("demo_session_" + platform::NewGuidString(false));
        options_.Project = folder_.string();
    }
    void TearDown() override {
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    // Runs the script in a session of its own.
    bool Run(const std::string& script) {
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        std::istringstream lines(script);
        return demo::RunShell(*session_, lines, false);
    }

    demo::SessionOptions options_;
    std::filesystem::path folder_;
    std::ostringstream out_;
    std::ostringstream err_;
    std::istringstream in_;
    std::unique_ptr<demo::Session> session_;
};

class DemoKeptSessionTest : public DemoSessionTest {
  protected:
    void SetUp() override {
        DemoSessionTest::SetUp();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
    }
    bool Run(const std::string& script) {
        std::istringstream lines(script);
        return demo::RunShell(*session_, lines, false);
    }
};

}  // namespace demo::testing
