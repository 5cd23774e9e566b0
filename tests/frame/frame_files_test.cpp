// The reference frame's files: saving never loses the old file, a new instance never replaces
// one, a damaged file is refused with where it is damaged, and the project file is checked as
// outside input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "frame/reference_frame_fixture.h"

namespace frame_test {
namespace {

namespace fs = std::filesystem;

size_t FilesIn(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

// A write failure at any step: the save is reported, the old instance file and the project
// stay whole, and a new instance that cannot be stored is not added.
TEST_F(ReferenceFrameTest, SaveFailuresAreReportedAndLoseNothing) {
    ReferenceFrame frame;
    ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
    ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
    ASSERT_TRUE(frame.SetParameter(kTag, kRangePath, "123")) << frame.LastError();
    ASSERT_TRUE(frame.SaveInstance(kTag)) << frame.LastError();
    const std::string saved = ReadFile(frame.InstanceFile(kTag));
    const std::string project = ReadFile(folder_ / ReferenceFrame::kProjectFile);
    ASSERT_TRUE(frame.SetParameter(kTag, kRangePath, "456")) << frame.LastError();

    for (const platform::WriteStep step :
         {platform::WriteStep::Create, platform::WriteStep::Write, platform::WriteStep::Flush,
          platform::WriteStep::Close, platform::WriteStep::Rename}) {
        SCOPED_TRACE(platform::WriteStepName(step));
        frame.InjectWriteFailure(step);
        EXPECT_FALSE(frame.SaveInstance(kTag));
        EXPECT_NE(frame.LastError().find("FT-101.bag.xml"), std::string::npos) << frame.LastError();
        EXPECT_EQ(ReadFile(frame.InstanceFile(kTag)), saved);

        EXPECT_FALSE(frame.NewInstance("FT-102"));
        EXPECT_FALSE(frame.HasInstance("FT-102"));
        EXPECT_FALSE(frame.IsOpen("FT-102"));
        EXPECT_FALSE(fs::exists(frame.InstanceFile("FT-102")));
        EXPECT_EQ(ReadFile(folder_ / ReferenceFrame::kProjectFile), project);
        EXPECT_EQ(FilesIn(folder_), 2u) << "no temporary file is left behind";
        frame.InjectWriteFailure(std::nullopt);
    }
    ASSERT_TRUE(frame.SaveInstance(kTag)) << frame.LastError();
    const auto bag = platform::PropertyBag::LoadFromFile(frame.InstanceFile(kTag));
    ASSERT_TRUE(bag.has_value());
    EXPECT_DOUBLE_EQ(platform::CDbl(bag->ReadProperty(kRangePath)), 456.0);
}

// A new instance never replaces a stored data set, whether or not the project lists it.
TEST_F(ReferenceFrameTest, NewNeverOverwritesAnInstanceFile) {
    ReferenceFrame frame;
    ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
    ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
    ASSERT_TRUE(frame.CloseInstance(kTag)) << frame.LastError();
    const std::string stored = ReadFile(frame.InstanceFile(kTag));

    EXPECT_FALSE(frame.NewInstance(kTag));  // listed
    { std::ofstream(frame.InstanceFile("FT-102")) << "a data set of another frame"; }
    EXPECT_FALSE(frame.NewInstance("FT-102"));  // not listed, but there
    EXPECT_NE(frame.LastError().find("exists already"), std::string::npos) << frame.LastError();
    EXPECT_FALSE(frame.HasInstance("FT-102"));
    EXPECT_EQ(ReadFile(frame.InstanceFile(kTag)), stored);
    EXPECT_EQ(ReadFile(frame.InstanceFile("FT-102")), "a data set of another frame");
}

// A damaged instance file is refused with its name and where it is damaged; the instance stays
// closed, so nothing is written back over the file.
TEST_F(ReferenceFrameTest, DamagedInstanceFileIsRefusedWithItsLine) {
    ReferenceFrame frame;
    ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
    ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
    ASSERT_TRUE(frame.CloseInstance(kTag)) << frame.LastError();
    const struct {
        const char* name;
        std::string text;
        const char* error;
    } cases[] = {
        {"cut short", "<PropertyBag>\n  <Property name=\"a\" type=\"2\">1</Property>\n  <Broken",
         "FT-101.bag.xml is damaged: line 3: not well-formed XML"},
        {"unreadable value",
         "<PropertyBag>\n  <Property name=\"a\" type=\"2\">1</Property>\n"
         "  <Property name=\"ServiceLevel\" type=\"3\">high</Property>\n</PropertyBag>\n",
         "FT-101.bag.xml is damaged: line 3, property \"ServiceLevel\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        { std::ofstream(frame.InstanceFile(kTag), std::ios::binary) << c.text; }
        EXPECT_FALSE(frame.OpenInstance(kTag));
        EXPECT_NE(frame.LastError().find(c.error), std::string::npos) << frame.LastError();
        EXPECT_FALSE(frame.IsOpen(kTag));
        EXPECT_EQ(ReadFile(frame.InstanceFile(kTag)), c.text);
    }
}

// A project or instance file that is a link to a FIFO (made in the test's folder) is refused
// at once, with the file's name: it would be read without end.
TEST_F(ReferenceFrameTest, FilesThatAreNoRegularFilesAreNotRead) {
    ReferenceFrame frame;
    ASSERT_TRUE(frame.NewProject(folder_)) << frame.LastError();
    ASSERT_TRUE(frame.NewInstance(kTag)) << frame.LastError();
    ASSERT_TRUE(frame.CloseInstance(kTag)) << frame.LastError();
    const fs::path pipe = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::remove(frame.InstanceFile(kTag));
    fs::create_symlink(pipe, frame.InstanceFile(kTag));
    EXPECT_FALSE(frame.OpenInstance(kTag));
    EXPECT_EQ(frame.LastError(), frame.InstanceFile(kTag).string() + " is not a regular file");

    const fs::path projectFile = folder_ / ReferenceFrame::kProjectFile;
    fs::remove(projectFile);
    fs::create_symlink(pipe, projectFile);
    ReferenceFrame other;
    EXPECT_FALSE(other.OpenProject(folder_));
    EXPECT_NE(other.LastError().find(projectFile.string() + " is not a regular file"),
              std::string::npos)
        << other.LastError();
    EXPECT_TRUE(fs::is_fifo(pipe));
}

// The project file is outside input: a system tag from it is checked as a new one is, and its
// instance count cannot exceed what it lists.
TEST_F(ReferenceFrameTest, ProjectFileIsCheckedAsOutsideInput) {
    fs::create_directories(folder_);
    const auto project = [&](int32_t count, const std::vector<std::string>& tags) {
        platform::PropertyBag bag;
        bag.WriteProperty("ProjectName", platform::Variant(std::string("P")));
        bag.WriteProperty("InstanceCount", platform::Variant(count));
        for (size_t i = 0; i < tags.size(); ++i) {
            bag.WriteProperty("Instance" + std::to_string(i + 1) + ".SystemTag",
                              platform::Variant(tags[i]));
        }
        ASSERT_TRUE(bag.SaveToFile(folder_ / ReferenceFrame::kProjectFile));
    };
    const struct {
        const char* name;
        int32_t count;
        std::vector<std::string> tags;
        const char* error;
    } cases[] = {
        {"parent folder", 1, {"../evil"}, "'../evil' is not a valid system tag"},
        {"dot dot", 1, {".."}, "is not a valid system tag"},
        {"absolute path", 1, {"/etc/passwd"}, "is not a valid system tag"},
        {"separator", 1, {"a/b"}, "is not a valid system tag"},
        {"empty", 1, {""}, "is not a valid system tag"},
        {"listed twice", 2, {"FT-101", "ft-101"}, "is listed twice"},
        {"huge count", 2000000000, {"FT-101"}, "InstanceCount 2000000000 does not match"},
        {"negative count", -1, {}, "InstanceCount -1 does not match"},
        {"count beyond the tags", 3, {"FT-101"}, "Instance2.SystemTag is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project(c.count, c.tags);
        ReferenceFrame frame;
        EXPECT_FALSE(frame.OpenProject(folder_));
        EXPECT_NE(frame.LastError().find(c.error), std::string::npos) << frame.LastError();
        EXPECT_TRUE(frame.InstanceTags().empty());
        EXPECT_TRUE(frame.ProjectFolder().empty());
    }
    project(2, {"FT-101", "FT-102"});
    ReferenceFrame frame;
    ASSERT_TRUE(frame.OpenProject(folder_)) << frame.LastError();
    EXPECT_EQ(frame.InstanceTags(), (std::vector<std::string>{"FT-101", "FT-102"}));
}

}  // namespace
}  // namespace frame_test
