/*
 * Checks the atomic file write against real files in a temporary folder that each test gets for
 * itself. A test writes through the function, then reads the file back and counts the folder's
 * entries, so both wrong content and a leftover temporary file show up.
 */
#include "frame/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/guid.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as stored; a file that cannot be opened reads as an empty string.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class AtomicFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("atomic_file_" + platform::NewGuidString(false));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // With the error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    size_t FilesInFolder() const {
        // Counts direct entries only, so a temporary file left beside a.xml would make it 2.
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), {}));
    }

    fs::path folder_;
};

TEST_F(AtomicFileTest, WritesAndReplacesTheFile) {
    const fs::path file = folder_ / "a.xml";
    std::string error;
    ASSERT_TRUE(frame::WriteFileAtomically(file, "first", error)) << error;
    ASSERT_TRUE(frame::WriteFileAtomically(file, "second, longer", error)) << error;
    EXPECT_EQ(Read(file), "second, longer");
    EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file is left behind";
}

// Whatever step fails, the old file is whole, no temporary file stays, and the error names
// the file and the step.
TEST_F(AtomicFileTest, AFailedStepLeavesTheOldFileWhole) {
    const fs::path file = folder_ / "a.xml";
    for (const frame::WriteStep step :
         {frame::WriteStep::Create, frame::WriteStep::Write, frame::WriteStep::Flush,
          frame::WriteStep::Close, frame::WriteStep::Rename}) {
        SCOPED_TRACE(frame::WriteStepName(step));
        std::string error;
        // Written afresh for each step, so every pass starts from a known file.
        ASSERT_TRUE(frame::WriteFileAtomically(file, "old content", error)) << error;
        EXPECT_FALSE(frame::WriteFileAtomically(file, "new", error, step));
        EXPECT_EQ(Read(file), "old content");
        EXPECT_EQ(FilesInFolder(), 1u);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("(") + frame::WriteStepName(step) + ")"),
                  std::string::npos)
            << error;
    }
    std::string error;
    // No step is passed here: the missing parent folder itself makes the create fail.
    EXPECT_FALSE(frame::WriteFileAtomically(folder_ / "no_such_folder" / "a.xml", "x", error));
    EXPECT_NE(error.find("(create)"), std::string::npos) << error;
}

}  // namespace
