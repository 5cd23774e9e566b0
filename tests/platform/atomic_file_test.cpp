#include "platform/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/guid.h"

namespace {

namespace fs = std::filesystem;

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
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    size_t FilesInFolder() const {
        return static_cast<size_t>(std::distance(fs::directory_iterator(folder_), {}));
    }

    fs::path folder_;
};

TEST_F(AtomicFileTest, WritesAndReplacesTheFile) {
    const fs::path file = folder_ / "a.xml";
    std::string error;
    ASSERT_TRUE(platform::WriteFileAtomically(file, "first", error)) << error;
    ASSERT_TRUE(platform::WriteFileAtomically(file, "second, longer", error)) << error;
    EXPECT_EQ(Read(file), "second, longer");
    EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file is left behind";
}

// Whatever step fails, the old file is whole, no temporary file stays, and the error names
// the file and the step.
TEST_F(AtomicFileTest, AFailedStepLeavesTheOldFileWhole) {
    const fs::path file = folder_ / "a.xml";
    for (const platform::WriteStep step :
         {platform::WriteStep::Create, platform::WriteStep::Write, platform::WriteStep::Flush,
          platform::WriteStep::Close, platform::WriteStep::Rename}) {
        SCOPED_TRACE(platform::WriteStepName(step));
        std::string error;
        ASSERT_TRUE(platform::WriteFileAtomically(file, "old content", error)) << error;
        EXPECT_FALSE(platform::WriteFileAtomically(file, "new", error, step));
        EXPECT_EQ(Read(file), "old content");
        EXPECT_EQ(FilesInFolder(), 1u);
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("(") + platform::WriteStepName(step) + ")"),
                  std::string::npos)
            << error;
    }
    std::string error;
    EXPECT_FALSE(platform::WriteFileAtomically(folder_ / "no_such_folder" / "a.xml", "x", error));
    EXPECT_NE(error.find("(create)"), std::string::npos) << error;
}

// A target that exists and is not a regular file is refused before anything is written: the
// rename would put a regular file in the place of a device node or a FIFO. Nodes are made in
// the test's own folder (a character node needs root; without it that row is skipped).
TEST_F(AtomicFileTest, ATargetThatIsNoRegularFileIsRefusedAndKept) {
    const fs::path fifo = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path node = folder_ / "full";
    const bool haveNode = ::mknod(node.c_str(), S_IFCHR | 0600, makedev(1, 7)) == 0;
    fs::create_directory(folder_ / "folder");
    fs::create_symlink(fifo, folder_ / "link_to_pipe");

    struct Row {
        const char* Name;
        fs::file_type Type;
    };
    for (const Row& row :
         {Row{"pipe", fs::file_type::fifo}, Row{"full", fs::file_type::character},
          Row{"folder", fs::file_type::directory}, Row{"link_to_pipe", fs::file_type::symlink}}) {
        SCOPED_TRACE(row.Name);
        if (row.Type == fs::file_type::character && !haveNode) continue;
        const fs::path target = folder_ / row.Name;
        std::string error;
        EXPECT_FALSE(platform::WriteFileAtomically(target, "<svg/>", error));
        EXPECT_EQ(error,
                  "cannot write " + target.string() + ": it exists and is not a regular file");
        EXPECT_EQ(fs::symlink_status(target).type(), row.Type);
    }
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_EQ(FilesInFolder(), haveNode ? 4u : 3u) << "no temporary file is left behind";
    if (haveNode) {
        struct stat st {};
        ASSERT_EQ(::stat(node.c_str(), &st), 0);
        EXPECT_EQ(st.st_rdev, makedev(1, 7));
    }
}

// A path that names no file (empty, a folder with a trailing separator, "." or "..") is
// refused before the clean-up runs: every file of the folder it would mean stays, the current
// folder's too.
TEST_F(AtomicFileTest, APathThatNamesNoFileIsRefusedAndRemovesNothing) {
    std::ofstream(folder_ / "project.xml") << "<project/>";
    std::ofstream(folder_ / "notes.txt") << "notes";
    const fs::path before = fs::current_path();
    fs::current_path(folder_);
    for (const fs::path& target : {fs::path(""), fs::path("."), fs::path(".."), folder_ / "",
                                   folder_ / ".", fs::path("./")}) {
        SCOPED_TRACE(target.string());
        std::string error;
        EXPECT_FALSE(platform::WriteFileAtomically(target, "<svg/>", error));
        EXPECT_NE(error.find("it names no file"), std::string::npos) << error;
    }
    fs::current_path(before);
    EXPECT_EQ(Read(folder_ / "project.xml"), "<project/>");
    EXPECT_EQ(Read(folder_ / "notes.txt"), "notes");
    EXPECT_EQ(FilesInFolder(), 2u);
}

// Temporary files of this file that an interrupted save left behind go with the next save;
// those of other files, and names that only look alike, stay.
TEST_F(AtomicFileTest, LeftoversOfAnInterruptedSaveAreRemovedByTheNextSave) {
    const fs::path file = folder_ / "a.xml";
    for (const char* name : {".a.xml.tmp-Ab12Cd", ".a.xml.tmp-zzzzzz", ".b.xml.tmp-Ab12Cd",
                             ".a.xml.tmp-long_name", "a.xml.tmp-Ab12Cd"}) {
        std::ofstream(folder_ / name) << "half";
    }
    fs::create_directory(folder_ / ".a.xml.tmp-folder");
    std::string error;
    ASSERT_TRUE(platform::WriteFileAtomically(file, "whole", error)) << error;
    EXPECT_EQ(Read(file), "whole");
    EXPECT_FALSE(fs::exists(folder_ / ".a.xml.tmp-Ab12Cd"));
    EXPECT_FALSE(fs::exists(folder_ / ".a.xml.tmp-zzzzzz"));
    for (const char* kept :
         {".b.xml.tmp-Ab12Cd", ".a.xml.tmp-long_name", "a.xml.tmp-Ab12Cd", ".a.xml.tmp-folder"}) {
        EXPECT_TRUE(fs::exists(folder_ / kept)) << kept;
    }
}

// A temporary file another writer still holds (its save in progress, its lock on the file)
// is not a leftover: the clean-up leaves it, and removes it once the writer let go without
// renaming it (its process gone). The other writer is a second descriptor of this process: a
// flock belongs to the open file, not to the process.
TEST_F(AtomicFileTest, TheCleanUpRemovesOnlyTemporaryFilesNoWriterHolds) {
    const fs::path file = folder_ / "a.xml";
    const fs::path held = folder_ / ".a.xml.tmp-Hold01";
    std::ofstream(held) << "another run's save, half written";
    const int writer = ::open(held.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    std::string error;
    ASSERT_TRUE(platform::WriteFileAtomically(file, "first", error)) << error;
    EXPECT_EQ(Read(held), "another run's save, half written");
    EXPECT_EQ(FilesInFolder(), 2u) << "the held file and the file written";

    ::close(writer);
    ASSERT_TRUE(platform::WriteFileAtomically(file, "second", error)) << error;
    EXPECT_FALSE(fs::exists(held));
    EXPECT_EQ(Read(file), "second");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST(TemporaryFileName, NamesTheFileWhoseSaveItBelongsTo) {
    EXPECT_EQ(platform::TargetOfTemporaryFile(".a.xml.tmp-Ab12Cd"), "a.xml");
    EXPECT_EQ(platform::TargetOfTemporaryFile(".FT-101.bag.xml.tmp-zzzzzz"), "FT-101.bag.xml");
    for (const char* none : {"a.xml.tmp-Ab12Cd", ".a.xml.tmp-Ab12C", ".a.xml.tmp-Ab12Cde",
                             "..tmp-Ab12Cd", ".a.xml.tnp-Ab12Cd", ""}) {
        EXPECT_EQ(platform::TargetOfTemporaryFile(none), "") << none;
    }
}

}  // namespace
