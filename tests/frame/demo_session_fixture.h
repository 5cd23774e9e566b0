#pragma once
// A terminal session in a project folder of its own below the temporary folder, removed at the
// end. DemoSessionTest: Run types a script into a fresh session, kept for the checks.
// DemoKeptSessionTest: one session for the whole test, made at set-up; Run goes on in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "platform/guid.h"
#include "session.h"

namespace demo::testing {

// Checks a session's streams against a table row: every pattern of out is found in the
// results, none of notOut, and every pattern of err in the errors.
inline void ExpectStreams(const std::string& results, const std::string& errors,
                          const std::vector<std::string>& out,
                          const std::vector<std::string>& notOut,
                          const std::vector<std::string>& err) {
    for (const std::string& pattern : out) {
        EXPECT_TRUE(std::regex_search(results, std::regex(pattern))) << pattern;
    }
    for (const std::string& pattern : notOut) {
        EXPECT_FALSE(std::regex_search(results, std::regex(pattern))) << pattern;
    }
    for (const std::string& pattern : err) {
        EXPECT_TRUE(std::regex_search(errors, std::regex(pattern))) << pattern;
    }
}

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
