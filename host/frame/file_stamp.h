#pragma once
// Whether a file changed on disk since the frame read or wrote it. Several runs may work on one
// project folder; a run must not overwrite a file another run saved meanwhile. The stamp of a
// file is what it holds (its size and a hash of its bytes), not what the system keeps about it:
// a change of its access rights, a link, a move away and back or a copy put in its place leaves
// the file as this run knows it, and only another content counts as another run's save.
//
// The frame stamps a file when it reads it (before it reads it: a change while it reads shows
// at the next save), stamps the text it writes, and compares the stamp with the file before the
// next save, under an exclusive lock of the folder (FolderLock), which every run takes for its
// check and rename, so that two runs cannot both pass the check and then write one after the
// other. The lock is held only for that moment; it is released with its descriptor, also when
// the process ends in any way.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace frame {

struct FileStamp {
    int64_t Size = -1;  // -1: the file's content could not be read
    uint64_t Hash = 0;
    // A file whose content could not be read is like no other.
    bool operator==(const FileStamp& other) const {
        return Size >= 0 && Size == other.Size && Hash == other.Hash;
    }
};

// The stamp of a file holding text.
FileStamp StampOfText(std::string_view text);

// The stamp of the file at path; nullopt when there is no regular file there (a folder, a
// device or a FIFO is no file of the project: writing one is refused on its own). A file that
// cannot be read gets a stamp equal to no other.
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
