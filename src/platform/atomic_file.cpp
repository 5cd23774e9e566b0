#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Runs a step unless it is the injected failure (then errno tells EIO); true when it worked.
template <class Call>
bool Step(WriteStep step, const std::optional<WriteStep>& failAt, Call call) {
    if (failAt == step) {
        errno = EIO;
        return false;
    }
    return call();
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr size_t kTemporaryRandom = 6;  // the characters mkstemp puts in

// Is the descriptor's file the one the path names (no link followed)?
bool Names(const char* path, int fd) {
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::lstat(path, &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// The temporary files of earlier saves of the file that no writer holds any longer. A writer
// holds an exclusive flock on its temporary file until it is renamed or removed, so a file
// whose lock is taken here without waiting belongs to a save that ended without its rename
// (its process gone, or its error path cut short); one whose lock is held is another run's
// save in progress and stays. Only regular files are removed.
void RemoveLeftovers(const std::filesystem::path& folder, const std::string& target) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string of = TargetOfTemporaryFile(it->path().filename().string());
        if (of.empty() || of != target) continue;
        std::error_code kind;
        if (it->symlink_status(kind).type() != std::filesystem::file_type::regular) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        // Checked once the lock is held: the name must still be the file that was locked.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && Names(it->path().c_str(), fd)) {
            ::unlink(it->path().c_str());
        }
        ::close(fd);
    }
}

// Creates the temporary file from the pattern and takes its lock. A clean-up of another run
// that opened the new file before the lock was taken may hold it and remove it: then a new
// one is made. -1 with errno set when none could be made.
int CreateLockedTemporary(const std::string& pattern, std::vector<char>& name) {
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        name.assign(pattern.begin(), pattern.end());
        name.push_back('\0');
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && Names(name.data(), fd)) return fd;
        ::close(fd);  // the clean-up that holds it removes it
    }
    errno = EBUSY;
    return -1;
}

}  // namespace

std::string TargetOfTemporaryFile(std::string_view name) {
    if (name.size() < 2 + kTemporaryInfix.size() + kTemporaryRandom || name.front() != '.') {
        return "";
    }
    const std::string_view head = name.substr(0, name.size() - kTemporaryRandom);
    if (!head.ends_with(kTemporaryInfix)) return "";
    return std::string(head.substr(1, head.size() - 1 - kTemporaryInfix.size()));
}

const char* WriteStepName(WriteStep step) {
    switch (step) {
        case WriteStep::Create:
            return "create";
        case WriteStep::Write:
            return "write";
        case WriteStep::Flush:
            return "flush";
        case WriteStep::Close:
            return "close";
        case WriteStep::Rename:
            return "rename";
    }
    return "?";
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         std::string& error, std::optional<WriteStep> failAt) {
    const std::filesystem::path folder =
        path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const std::string target = path.filename().string();
    const std::string pattern =
        (folder / ("." + target + std::string(kTemporaryInfix) + "XXXXXX")).string();
    std::vector<char> name;

    // A path without a file name (empty, or ending in a separator, "." or "..") names a folder.
    if (target.empty() || target == "." || target == "..") {
        error = "cannot write \"" + path.string() + "\": it names no file";
        return false;
    }
    // The rename would replace a device node or FIFO by a regular file (and report success).
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        error = "cannot write " + path.string() + ": it exists and is not a regular file";
        return false;
    }
    RemoveLeftovers(folder, target);

    const auto fail = [&](WriteStep step) {
        error = "cannot write " + path.string() + " (" + WriteStepName(step) +
                "): " + std::strerror(errno);
        return false;
    };

    int fd = -1;
    if (!Step(WriteStep::Create, failAt,
              [&] { return (fd = CreateLockedTemporary(pattern, name)) >= 0; })) {
        return fail(WriteStep::Create);
    }
    // The lock lives as long as a descriptor of the file is open: this one is closed only after
    // the rename (or the removal), so no clean-up removes the file before.
    const int lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    const auto release = [lockFd] {
        if (lockFd >= 0) ::close(lockFd);
    };
    // The file keeps the access rights of the one it replaces; a new one gets the usual ones.
    if (exists) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    // From here a failure removes the temporary file; the old file was never touched.
    const auto abandon = [&](WriteStep step) {
        const int saved = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(name.data());
        release();
        errno = saved;
        return fail(step);
    };
    if (!Step(WriteStep::Write, failAt, [&] { return WriteAll(fd, text); })) {
        return abandon(WriteStep::Write);
    }
    if (!Step(WriteStep::Flush, failAt, [&] { return ::fsync(fd) == 0; })) {
        return abandon(WriteStep::Flush);
    }
    if (!Step(WriteStep::Close, failAt, [&] { return ::close(std::exchange(fd, -1)) == 0; })) {
        return abandon(WriteStep::Close);
    }
    if (!Step(WriteStep::Rename, failAt,
              [&] { return ::rename(name.data(), path.c_str()) == 0; })) {
        return abandon(WriteStep::Rename);
    }
    release();
    // The rename itself reaches the disk with the folder's entry; a failure here loses nothing.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform
