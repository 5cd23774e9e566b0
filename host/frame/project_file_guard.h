#pragma once
// Whether a file a user names for writing (an export, a picture, a log, the answer to a save
// dialog of the DTM) is a file of the project. Such a name is a slip: writing the file would
// destroy the project file or an instance file (or a save on its way, through its temporary
// file), and the project could no longer be opened. Every file name a user gives the frame
// passes this check before anything is written or removed.
//
// A file of the project is, in the project folder, its project file ("project.xml"), an
// instance file ("TAG.bag.xml" of any valid system tag: the instance may be open, stored, or
// still to come) and the temporary file of a save of either (".NAME.tmp-" and six
// characters). The file itself is compared, not its spelling: a target that exists is one
// when it is the same file (device and inode, links followed) as one of those, so another
// spelling of the path, a symbolic link and a hard link all count; a target that does not
// exist yet is one when its folder, resolved, is the project folder and its name one of those
// names (a dangling symbolic link is followed to where it points as well).
//
// Another project's files are refused as well, whether a project is given or not: a file named
// "project.xml" in any folder, and an instance file or a save's temporary file in a folder
// that holds a "project.xml", by the path given, by each place a chain of symbolic links
// points to, and (a hard link) by the file itself among the files of the folder it resolves
// to. A hard link elsewhere is written over as the link alone (the writers rename a new file
// into its place), so the other project keeps its file.

#include <filesystem>
#include <string>

namespace frame {

// Does the name (no folder) name a file of a project: its project file, an instance file, or
// the temporary file of a save of either?
bool IsProjectFileName(const std::string& name);

// "" when the target may be written; else the refusal, which names the target and the
// project file it is. No project folder given: only other projects' files are refused.
std::string ProjectFileRefusal(const std::filesystem::path& projectFolder,
                               const std::filesystem::path& target);

}  // namespace frame
