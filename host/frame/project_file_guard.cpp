#include "frame/project_file_guard.h"

#include <sys/stat.h>

#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "frame/frame_app.h"
#include "platform/atomic_file.h"

namespace frame {

namespace fs = std::filesystem;

namespace {

// How many symbolic links a dangling chain is followed through (as the system's own limit).
constexpr int kLinkLimit = 40;

struct FileId {
    dev_t Device = 0;
    ino_t Inode = 0;
    bool operator==(const FileId&) const = default;
};

// The file a path names, links followed; nullopt when there is none.
std::optional<FileId> IdOf(const fs::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    return FileId{info.st_dev, info.st_ino};
}

bool IsPlainProjectFileName(std::string_view name) {
    constexpr std::string_view suffix = ReferenceFrame::kInstanceFileSuffix;
    if (name == ReferenceFrame::kProjectFile) return true;
    return name.size() > suffix.size() && name.ends_with(suffix) &&
           IsValidSystemTag(std::string(name.substr(0, name.size() - suffix.size())));
}

// The name of the project file the existing file is (by device and inode), "" when none.
std::string ExistingProjectFile(const fs::path& folder, const FileId& target) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (IsProjectFileName(name) && IdOf(it->path()) == target) return name;
    }
    return "";
}

// The path with its links resolved as far as it exists, and the rest without "." and "..".
fs::path Resolved(const fs::path& path) {
    std::error_code ec;
    fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec).lexically_normal();
    if (!resolved.has_filename() && resolved.has_relative_path()) {
        resolved = resolved.parent_path();  // "a/b/" names the folder "a/b"
    }
    return resolved;
}

// The same folder: by device and inode where both exist, else by their resolved paths.
bool SameFolder(const fs::path& a, const fs::path& b) {
    const auto idA = IdOf(a);
    const auto idB = IdOf(b);
    if (idA && idB) return *idA == *idB;
    return Resolved(a) == Resolved(b);
}

fs::path FolderOf(const fs::path& path) {
    return path.has_parent_path() ? path.parent_path() : fs::path(".");
}

// The name of the project file a target that does not exist would become, "" when none: its
// own place, and where a dangling link points.
std::string NewProjectFile(const fs::path& folder, fs::path target) {
    for (int links = 0; links <= kLinkLimit; ++links) {
        const std::string name = target.filename().string();
        if (IsProjectFileName(name) && SameFolder(folder, FolderOf(target))) return name;
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) return "";
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) return "";
        target = next.is_absolute() ? next : FolderOf(target) / next;
    }
    return "";
}

// The places a target names: the path itself and, while it is a symbolic link, each place
// the chain points to.
std::vector<fs::path> PlacesOf(fs::path target) {
    std::vector<fs::path> places{target};
    for (int links = 0; links < kLinkLimit; ++links) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(target, ec))) break;
        const fs::path next = fs::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : FolderOf(target) / next;
        places.push_back(target);
    }
    return places;
}

bool HoldsProjectFile(const fs::path& folder) {
    std::error_code ec;
    return fs::exists(folder / ReferenceFrame::kProjectFile, ec);
}

// What the target is of a project other than the one given (or of any project when none is
// given), "" when nothing: a file named project.xml anywhere; an instance file or a save's
// temporary file in a folder that holds a project.xml, by any place the target names or, as a
// hard link, by the file itself. (A hard link elsewhere is no project's file to the writers:
// their rename replaces the link, not the file it shares.)
std::string OtherProjectFile(const fs::path& target) {
    const auto ofProject = [](const std::string& name, const fs::path& folder) {
        return name + " of the project " + folder.string();
    };
    for (const fs::path& place : PlacesOf(target)) {
        const std::string name = place.filename().string();
        const fs::path folder = Resolved(FolderOf(place));
        if (name == ReferenceFrame::kProjectFile) {
            return HoldsProjectFile(folder)
                       ? ofProject(name, folder)
                       : std::string("named ") + name + ", the name of a project's file";
        }
        if (IsProjectFileName(name) && HoldsProjectFile(folder)) return ofProject(name, folder);
    }
    if (const std::optional<FileId> existing = IdOf(target)) {
        const fs::path folder = FolderOf(Resolved(target));
        if (HoldsProjectFile(folder)) {
            const std::string name = ExistingProjectFile(folder, *existing);
            if (!name.empty()) return ofProject(name, folder);
        }
    }
    return "";
}

}  // namespace

bool IsProjectFileName(const std::string& name) {
    if (IsPlainProjectFileName(name)) return true;
    const std::string saved = platform::TargetOfTemporaryFile(name);
    return !saved.empty() && IsPlainProjectFileName(saved);
}

std::string ProjectFileRefusal(const fs::path& projectFolder, const fs::path& target) {
    if (target.empty()) return "";
    if (!projectFolder.empty()) {
        const std::optional<FileId> existing = IdOf(target);
        const std::string name = existing ? ExistingProjectFile(projectFolder, *existing)
                                          : NewProjectFile(projectFolder, target);
        if (!name.empty()) {
            return target.string() + " is " + name + " of the project " + projectFolder.string() +
                   ": a file of the project is written only by its saves; nothing was written";
        }
    }
    const std::string other = OtherProjectFile(target);
    if (other.empty()) return "";
    return target.string() + " is " + other +
           ": a project's files are written only by its saves; nothing was written";
}

}  // namespace frame
