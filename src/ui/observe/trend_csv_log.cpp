#include "ui/observe/trend_csv_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/code_page.h"

namespace ui::observe {

namespace {

std::string CodePageText(const std::string& utf8) {
    std::string bytes;
    for (const uint32_t cp : platform::Utf8CodePoints(utf8)) {
        const auto byte = platform::Windows1252ByteOf(cp);
        bytes += static_cast<char>(byte ? *byte : '?');
    }
    return bytes;
}

// The file open for writing, closed when it goes. Never follows a symbolic link and never
// waits on a device or pipe.
class File {
  public:
    ~File() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Makes a new file at path: an existing regular file's name is removed first, so the new
    // file is no other name's file.
    bool Create(const std::string& path, std::string& error) {
        if (!Regular(path, error)) return false;
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) return Fail(error);
        fd_ = ::open(path.c_str(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        return fd_ >= 0 || Fail(error);
    }
    // Opens the file at path at its end; a missing one is made (created tells).
    bool OpenAtEnd(const std::string& path, bool& created, std::string& error) {
        created = false;
        if (!Regular(path, error)) return false;
        fd_ = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0 && errno == ENOENT) return created = Create(path, error);
        if (fd_ < 0) return Fail(error);
        struct stat opened {};
        if (::fstat(fd_, &opened) != 0) return Fail(error);
        if (!S_ISREG(opened.st_mode)) {
            error = "not a regular file";
            return false;
        }
        return true;
    }
    bool Identify(dev_t& device, ino_t& inode, std::string& error) const {
        struct stat opened {};
        if (::fstat(fd_, &opened) != 0) return Fail(error);
        device = opened.st_dev;
        inode = opened.st_ino;
        return true;
    }
    bool Write(const std::string& bytes, std::string& error) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return Fail(error);
            }
            done += static_cast<size_t>(n);
        }
        return true;
    }
    bool Close(std::string& error) {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) return Fail(error);
        return true;
    }

  private:
    // A path that names something (a link included) is a regular file.
    static bool Regular(const std::string& path, std::string& error) {
        if (path.empty()) {
            error = "no file name";
            return false;
        }
        struct stat before {};
        if (::lstat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
            error = "not a regular file";
            return false;
        }
        return true;
    }
    static bool Fail(std::string& error) {
        error = std::strerror(errno);
        return false;
    }
    int fd_ = -1;
};

}  // namespace

bool TrendCsvLog::Start(const std::string& path, std::string& error) {
    m_Path = path;
    m_Made = false;
    File file;
    if (!file.Create(path, error) || !file.Identify(m_Device, m_Inode, error)) return false;
    m_Made = true;
    return file.Write(std::string(kTrendCsvHeader) + "\r\n\r\n", error) && file.Close(error);
}

bool TrendCsvLog::Append(const TrendCsvLine& line, std::string& error) {
    if (!m_Made) {
        error = "the log was not started";
        return false;
    }
    const std::string text = line.Time + "\t" + line.Value0 + "\t" + line.Unit0 + "\t" +
                             line.Value1 + "\t" + line.Unit1 + "\r\n";
    File file;
    bool created = false;
    dev_t device = 0;
    ino_t inode = 0;
    if (!file.OpenAtEnd(m_Path, created, error) || !file.Identify(device, inode, error)) {
        return false;
    }
    if (created) {
        // Made again after it went missing: that file is the log's own from now on.
        m_Device = device;
        m_Inode = inode;
    } else if (device != m_Device || inode != m_Inode) {
        error = "the file is no longer the one this run made (replaced or linked anew)";
        return false;
    }
    return file.Write(CodePageText(text), error) && file.Close(error);
}

}  // namespace ui::observe
