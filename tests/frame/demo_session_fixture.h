#pragma once
// A terminal session in a project folder of its own below the temporary folder, removed at the
// end. DemoSessionTest: Run types a script into a fresh session, kept for the checks.
// DemoKeptSessionTest: one session for the whole test, made at set-up; Run goes on in it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// How a refusal names a value to set: the path `set` takes and the value's label in quotes;
// NamedPattern is the same text as a pattern for ExpectStreams.
inline std::string Named(const std::string& path, const std::string& label) {
    return path + " (\"" + label + "\")";
}
inline std::string NamedPattern(const std::string& path, const std::string& label) {
    return std::regex_replace(Named(path, label), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// Replaces every match of the pattern from in the file (a project file a test spoils); the
// file must change.
inline void Edit(const std::filesystem::path& file, const std::string& from,
                 const std::string& to) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    in.close();
    const std::string before = text.str();
    const std::string after = std::regex_replace(before, std::regex(from), to);
    ASSERT_NE(after, before) << file << ": " << from;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << after;
}

// An entry of an instance file: its name, type code and text.
struct BagEntry {
    std::string key;
    int type;
    std::string text;
};

// The instance file's text with each entry's type and text replaced; every entry must be in it.
inline std::string WithEntries(std::string xml, const std::vector<BagEntry>& entries) {
    for (const BagEntry& entry : entries) {
        const std::regex property("<Property name=\"" +
                                  std::regex_replace(entry.key, std::regex(R"([.|/])"), R"(\$&)") +
                                  "\" type=\"[0-9]+\">[^<]*</Property>");
        EXPECT_TRUE(std::regex_search(xml, property)) << entry.key;
        xml =
            std::regex_replace(xml, property,
                               "<Property name=\"" + entry.key + "\" type=\"" +
                                   std::to_string(entry.type) + "\">" + entry.text + "</Property>");
    }
    return xml;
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
    // A fresh session in a project folder of its own below the test's folder.
    void Start(const std::string& name) {
        session_.reset();
        options_.Project = (folder_ / name).string();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
    }
    // Runs the script in a session of its own in the project folder `project` below the
    // test's folder, its streams emptied first.
    bool RunIn(const std::string& project, const std::string& script) {
        session_.reset();  // the earlier session ends before the next begins
        options_.Project = (folder_ / project).string();
        out_.str("");
        err_.str("");
        return Run(script);
    }
    // The data-set part of the last status bar the output shows ("" none).
    static std::string LastDataSetStatus(const std::string& out) {
        const size_t bar = out.rfind("status bar:");
        if (bar == std::string::npos) return {};
        const std::string line = out.substr(bar, out.find('\n', bar) - bar);
        const size_t part = line.rfind(" | ");
        return part == std::string::npos ? line : line.substr(part + 3);
    }
    // Types the script into the current session, its streams emptied first.
    bool Script(const std::string& script) {
        out_.str("");
        err_.str("");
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
    // A new session on a converter of its own under a tag of its own, its data set uploaded
    // and the navigation open.
    void Restart() {
        options_.Tag = "FT-" + std::to_string(++m_Sessions);
        session_.reset();
        session_ = std::make_unique<demo::Session>(options_, out_, err_, in_);
        ASSERT_TRUE(Run("new\nupload\nnav\n")) << err_.str();
    }

  private:
    int m_Sessions = 0;
};

}  // namespace demo::testing
