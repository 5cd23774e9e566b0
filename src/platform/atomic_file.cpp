#include "platform/atomic_file.h"

#include <fcntl.h>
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

// The temporary files of earlier saves of the file: ".NAME.tmp-" and the six characters that
// mkstemp puts in. Only regular files are removed.
void RemoveLeftovers(const std::filesystem::path& folder, const std::string& prefix) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) {
            continue;
        }
        std::error_code kind;
        if (it->symlink_status(kind).type() == std::filesystem::file_type::regular) {
            ::unlink(it->path().c_str());
        }
    }
}

}  // namespace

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
    const std::string prefix = std::string(".").append(path.filename().string()).append(".tmp-");
    std::string pattern = (folder / (prefix + "XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');

    // The rename would replace a device node or FIFO by a regular file (and report success).
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        error = "cannot write " + path.string() + ": it exists and is not a regular file";
        return false;
    }
    RemoveLeftovers(folder, prefix);

    const auto fail = [&](WriteStep step) {
        error = "cannot write " + path.string() + " (" + WriteStepName(step) +
                "): " + std::strerror(errno);
        return false;
    };

    int fd = -1;
    if (!Step(WriteStep::Create, failAt, [&] { return (fd = ::mkstemp(name.data())) >= 0; })) {
        return fail(WriteStep::Create);
    }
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
    // The rename itself reaches the disk with the folder's entry; a failure here loses nothing.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace platform
