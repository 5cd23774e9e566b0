#include "platform/picture.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace platform {
namespace {

class HeaderReader {
  public:
    explicit HeaderReader(const std::filesystem::path& file) : in_(file, std::ios::binary) {}

    bool Read(void* dst, size_t n) {
        in_.read(static_cast<char*>(dst), static_cast<std::streamsize>(n));
        return in_.gcount() == static_cast<std::streamsize>(n);
    }
    bool Skip(size_t n) {
        in_.seekg(static_cast<std::streamoff>(n), std::ios::cur);
        return static_cast<bool>(in_);
    }
    bool Byte(uint8_t& b) { return Read(&b, 1); }
    explicit operator bool() const { return in_.is_open(); }

  private:
    std::ifstream in_;
};

uint16_t Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
uint16_t Be16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
int32_t Le32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

PictureInfo Sized(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX) return {};
    return {true, static_cast<int>(width), static_cast<int>(height)};
}

// Logical screen size after the 6-byte signature.
PictureInfo ReadGif(HeaderReader& r) {
    std::array<uint8_t, 4> b{};
    if (!r.Read(b.data(), b.size())) return {};
    return Sized(Le16(&b[0]), Le16(&b[2]));
}

// After "BM": the rest of the 14-byte file header, then the DIB header. A 12-byte core
// header has 16-bit sizes; every later header has signed 32-bit ones, a negative height
// meaning rows stored top-down.
PictureInfo ReadBmp(HeaderReader& r) {
    std::array<uint8_t, 12 + 4 + 8> b{};
    if (!r.Read(b.data(), 16)) return {};
    const int32_t dibSize = Le32(&b[12]);
    if (dibSize == 12) {
        if (!r.Read(&b[16], 4)) return {};
        return Sized(Le16(&b[16]), Le16(&b[18]));
    }
    if (dibSize < 16) return {};
    if (!r.Read(&b[16], 8)) return {};
    return Sized(Le32(&b[16]), std::abs(static_cast<int64_t>(Le32(&b[20]))));
}

// Walks the marker segments after SOI up to the first start-of-frame marker.
PictureInfo ReadJpeg(HeaderReader& r) {
    for (;;) {
        uint8_t b = 0;
        if (!r.Byte(b)) return {};
        if (b != 0xFF) return {};
        uint8_t marker = 0xFF;
        while (marker == 0xFF) {  // fill bytes
            if (!r.Byte(marker)) return {};
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;  // no length
        if (marker == 0xD9 || marker == 0xDA) return {};  // image data before any frame
        std::array<uint8_t, 2> len{};
        if (!r.Read(len.data(), len.size())) return {};
        const uint16_t length = Be16(len.data());
        if (length < 2) return {};
        const bool isFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            std::array<uint8_t, 5> f{};  // precision, height, width
            if (length < 2 + f.size() || !r.Read(f.data(), f.size())) return {};
            return Sized(Be16(&f[3]), Be16(&f[1]));
        }
        if (!r.Skip(length - 2u)) return {};
    }
}

}  // namespace

PictureInfo LoadPictureFile(const std::filesystem::path& file) {
    try {
        HeaderReader r(file);
        if (!r) return {};
        std::array<uint8_t, 6> sig{};
        if (!r.Read(sig.data(), 2)) return {};
        if (sig[0] == 0xFF && sig[1] == 0xD8) return ReadJpeg(r);
        if (sig[0] == 'B' && sig[1] == 'M') return ReadBmp(r);
        if (!r.Read(&sig[2], 4)) return {};
        if (std::memcmp(sig.data(), "GIF87a", 6) == 0 ||
            std::memcmp(sig.data(), "GIF89a", 6) == 0) {
            return ReadGif(r);
        }
        return {};
    } catch (...) {
        return {};  // e.g. a path that cannot be opened as a stream
    }
}

}  // namespace platform
