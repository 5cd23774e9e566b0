/*
 * Reduces content to a byte count and a hash, and locks a folder through an open descriptor. Texts
 * in memory and files on disk go through the same hash from the same start value, so the stamp of
 * a written text equals that of a file holding the same bytes. Failures come back as values, not
 * exceptions: an unreadable file as a default stamp, a failed lock as descriptor -1.
 */
#include "frame/file_stamp.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace frame {

namespace {

// 64-bit FNV-1a: a change of any byte changes the hash; it need not resist an adversary.
constexpr uint64_t kHashStart = 14695981039346656037ull;
constexpr uint64_t kHashPrime = 1099511628211ull;

// Takes the hash so far, so a file read in pieces hashes as in one pass. The unsigned cast keeps
// bytes from 0x80 up from being sign-extended into the upper bits.
uint64_t HashOn(uint64_t hash, const char* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= kHashPrime;
    }
    return hash;
}

}  // namespace

FileStamp StampOfText(std::string_view text) {
    return FileStamp{static_cast<int64_t>(text.size()),
                     HashOn(kHashStart, text.data(), text.size())};
}

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
    // Opened without waiting (a FIFO would wait for a writer), then examined through the
    // descriptor, so that what is read is what was examined.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
        struct stat info {};
        // stat needs no read permission on the file itself, so a socket or an unreadable folder is
        // still told from an unreadable regular file.
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return std::nullopt;
        return FileStamp{};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::array<char, 65536> buffer{};
    FileStamp stamp{0, kHashStart};
    for (;;) {
        const ssize_t count = ::read(fd, buffer.data(), buffer.size());
        if (count == 0) break;
        if (count < 0) {
            if (errno == EINTR) continue;
            // Drops the part already hashed, which could otherwise pass for a shorter file.
            stamp = FileStamp{};
            break;
        }
        stamp.Size += count;
        stamp.Hash = HashOn(stamp.Hash, buffer.data(), static_cast<size_t>(count));
    }
    ::close(fd);
    return stamp;
}

FolderLock::FolderLock(const std::filesystem::path& folder) {
    // The parent path of a bare file name is empty, and open rejects an empty path.
    const std::filesystem::path target = folder.empty() ? std::filesystem::path(".") : folder;
    m_Fd = ::open(target.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_Fd < 0) return;
    int result = 0;
    do {
        result = ::flock(m_Fd, LOCK_EX);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        ::close(m_Fd);
        m_Fd = -1;
    }
}

FolderLock::~FolderLock() {
    if (m_Fd >= 0) ::close(m_Fd);
}

}  // namespace frame
