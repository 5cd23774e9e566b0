#pragma once
// Whether a file changed on disk since the frame read or wrote it. Several runs may work on one
// project folder; a run must not overwrite a file another run saved meanwhile. The stamp of a
// file is what the system keeps about it (device, inode, size, modification and change time):
// every save through platform/atomic_file.h renames a new file into place, so a save by
// another run always shows as another stamp, as does an edit in place.
//
// The frame stamps a file when it reads it and after each save, and compares the stamp before
// the next save, under an exclusive lock of the folder (FolderLock), which every run takes for
// its check and rename, so that two runs cannot both pass the check and then write one after
// the other. The lock is held only for that moment; it is released with its descriptor, also
// when the process ends in any way.

#include <cstdint>
#include <filesystem>
#include <optional>

namespace frame {

struct FileStamp {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    int64_t Size = 0;
    int64_t ModifiedNs = 0;
    int64_t ChangedNs = 0;
    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at path; nullopt when there is none (or it cannot be examined).
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

// An exclusive lock (flock) of a folder for the object's life. Taking it waits for another
// holder; a folder that cannot be locked leaves the object without a lock (Held false), and the
// check it guards still runs.
class FolderLock {
  public:
    explicit FolderLock(const std::filesystem::path& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return m_Fd >= 0; }

  private:
    int m_Fd = -1;
};

}  // namespace frame
