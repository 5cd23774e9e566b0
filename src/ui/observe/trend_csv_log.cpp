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

// The file open for writing, closed when it goes.
class File {
  public:
    ~File() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Opens an existing regular file or creates one; never follows a symbolic link and never
    // waits on a device or pipe. Empty: the file is emptied once it is known to be regular.
    bool Open(const std::string& path, bool empty, std::string& error) {
        if (path.empty()) {
            error = "no file name";
            return false;
        }
        struct stat before {};
        if (::lstat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
            error = "not a regular file";
            return false;
        }
        fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd_ < 0) return Fail(error);
        struct stat opened {};
        if (::fstat(fd_, &opened) != 0) return Fail(error);
        if (!S_ISREG(opened.st_mode)) {
            error = "not a regular file";
            return false;
        }
        if (empty && ::ftruncate(fd_, 0) != 0) return Fail(error);
        if (::lseek(fd_, 0, SEEK_END) < 0) return Fail(error);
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
    static bool Fail(std::string& error) {
        error = std::strerror(errno);
        return false;
    }
    int fd_ = -1;
};

}  // namespace

bool WriteTrendCsvHeader(const std::string& path, std::string& error) {
    File file;
    return file.Open(path, true, error) &&
           file.Write(std::string(kTrendCsvHeader) + "\r\n\r\n", error) && file.Close(error);
}

bool AppendTrendCsvLine(const std::string& path, const TrendCsvLine& line, std::string& error) {
    const std::string text = line.Time + "\t" + line.Value0 + "\t" + line.Unit0 + "\t" +
                             line.Value1 + "\t" + line.Unit1 + "\r\n";
    File file;
    return file.Open(path, false, error) && file.Write(CodePageText(text), error) &&
           file.Close(error);
}

}  // namespace ui::observe
