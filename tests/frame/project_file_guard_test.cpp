// The check every file name a user gives for writing passes: a file of the project is refused
// whatever the spelling of its path, and by the file itself for a link.
#include "frame/project_file_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/guid.h"

namespace {

namespace fs = std::filesystem;

class ProjectFileGuardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("file_guard_" + platform::NewGuidString(false));
        project_ = root_ / "P";
        other_ = root_ / "O";
        fs::create_directories(project_);
        fs::create_directories(other_);
        for (const char* name :
             {"project.xml", "FT-101.bag.xml", ".FT-101.bag.xml.tmp-Ab12Cd", "notes.txt"}) {
            std::ofstream(project_ / name) << name;
        }
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    fs::path root_;
    fs::path project_;
    fs::path other_;
};

TEST_F(ProjectFileGuardTest, AFileOfTheProjectIsRefusedHoweverItIsNamed) {
    fs::create_hard_link(project_ / "FT-101.bag.xml", other_ / "hard.xml");
    fs::create_symlink(project_ / "FT-101.bag.xml", other_ / "soft.xml");
    fs::create_symlink(project_ / "FT-103.bag.xml", other_ / "dangling.svg");
    fs::create_directory_symlink(project_, other_ / "P-link");
    struct Row {
        fs::path Target;
        const char* Is;  // the project file it is; "" when it may be written
    };
    const Row rows[] = {
        {project_ / "project.xml", "project.xml"},
        {project_ / "FT-101.bag.xml", "FT-101.bag.xml"},
        {project_ / ".." / "P" / "." / "FT-101.bag.xml", "FT-101.bag.xml"},
        {other_ / "hard.xml", "FT-101.bag.xml"},
        {other_ / "soft.xml", "FT-101.bag.xml"},
        {other_ / "P-link" / "project.xml", "project.xml"},
        // A save on its way, and the files of instances and saves still to come.
        {project_ / ".FT-101.bag.xml.tmp-Ab12Cd", ".FT-101.bag.xml.tmp-Ab12Cd"},
        {project_ / ".project.xml.tmp-zZ9yY8", ".project.xml.tmp-zZ9yY8"},
        {project_ / "FT-102.bag.xml", "FT-102.bag.xml"},
        {other_ / "P-link" / "FT-104.bag.xml", "FT-104.bag.xml"},
        {other_ / "dangling.svg", "FT-103.bag.xml"},
        // Other files, also in the project folder.
        {project_ / "notes.txt", ""},
        {project_ / "picture.svg", ""},
        {project_ / "FT-101.bag.xml.svg", ""},
        {project_ / ".bag.xml", ""},
        {project_ / "project.xml.tmp-Ab12Cd", ""},
        {other_ / "FT-101.bag.xml", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Target.string());
        const std::string refusal = frame::ProjectFileRefusal(project_, row.Target);
        if (*row.Is == '\0') {
            EXPECT_EQ(refusal, "");
            continue;
        }
        EXPECT_EQ(refusal, row.Target.string() + " is " + row.Is + " of the project " +
                               project_.string() +
                               ": a file of the project is written only by its saves; nothing "
                               "was written");
    }
}

// The project named may not exist yet (a run that has not made it): the names it will hold
// are refused all the same; without a project nothing is.
TEST_F(ProjectFileGuardTest, AProjectStillToComeKeepsItsNamesAndNoProjectRefusesNothing) {
    const fs::path coming = root_ / "coming";
    EXPECT_NE(frame::ProjectFileRefusal(coming, coming / "project.xml"), "");
    EXPECT_NE(frame::ProjectFileRefusal(coming, coming / "sub" / ".." / "FT-1.bag.xml"), "");
    EXPECT_EQ(frame::ProjectFileRefusal(coming, coming / "a.svg"), "");
    EXPECT_EQ(frame::ProjectFileRefusal("", project_ / "notes.txt"), "");
}

// Another project's files are refused too, given a project or none: a project.xml anywhere,
// and an instance or save's temporary file where a project.xml lies, however reached.
TEST_F(ProjectFileGuardTest, AnotherProjectsFileIsRefusedHoweverItIsNamed) {
    const fs::path mine = root_ / "M";
    fs::create_directories(mine);
    fs::create_directories(other_ / "sub");
    fs::create_hard_link(project_ / "FT-101.bag.xml", project_ / "copy.xml");
    fs::create_hard_link(project_ / "FT-101.bag.xml", other_ / "hard.xml");
    fs::create_symlink(project_ / "FT-101.bag.xml", other_ / "soft.xml");
    fs::create_symlink(project_ / "FT-107.bag.xml", other_ / "dangling.svg");
    fs::create_directory_symlink(project_, other_ / "P-link");
    const std::string p = fs::weakly_canonical(project_).string();
    struct Row {
        fs::path Target;
        std::string Is;  // what the refusal says the target is; "" when it may be written
    };
    const Row rows[] = {
        {project_ / "project.xml", "project.xml of the project " + p},
        {project_ / "FT-101.bag.xml", "FT-101.bag.xml of the project " + p},
        {project_ / ".." / "P" / "." / "FT-102.bag.xml", "FT-102.bag.xml of the project " + p},
        {project_ / ".FT-101.bag.xml.tmp-Ab12Cd", ".FT-101.bag.xml.tmp-Ab12Cd of the project " + p},
        {project_ / ".project.xml.tmp-zZ9yY8", ".project.xml.tmp-zZ9yY8 of the project " + p},
        {project_ / "copy.xml", "FT-101.bag.xml of the project " + p},
        {other_ / "soft.xml", "FT-101.bag.xml of the project " + p},
        {other_ / "dangling.svg", "FT-107.bag.xml of the project " + p},
        {other_ / "P-link" / "FT-104.bag.xml", "FT-104.bag.xml of the project " + p},
        {other_ / "project.xml", "named project.xml, the name of a project's file"},
        {other_ / "sub" / "project.xml", "named project.xml, the name of a project's file"},
        // Where no project.xml lies, and a hard link outside the project's folder (the write
        // replaces the link alone).
        {other_ / "FT-101.bag.xml", ""},
        {other_ / ".FT-101.bag.xml.tmp-Ab12Cd", ""},
        {other_ / "hard.xml", ""},
        {project_ / "notes.txt", ""},
        {project_ / "FT-101.bag.xml.svg", ""},
    };
    for (const fs::path& given : {mine, fs::path()}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(given.string() + " -> " + row.Target.string());
            const std::string refusal = frame::ProjectFileRefusal(given, row.Target);
            if (row.Is.empty()) {
                EXPECT_EQ(refusal, "");
                continue;
            }
            EXPECT_EQ(refusal, row.Target.string() + " is " + row.Is +
                                   ": a project's files are written only by its saves; nothing "
                                   "was written");
        }
    }
}

}  // namespace
