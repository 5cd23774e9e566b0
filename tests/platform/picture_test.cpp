/*
 * Checks that the size of a GIF, BMP or JPEG picture is read from its header bytes. A small
 * builder assembles the headers, a table pairs each with the expected size or a refusal, and one
 * test writes them to files and loads them. The fixtures hold no real image data, so a reader that
 * tried to decode the picture would fail on them.
 */
#include "platform/picture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Builds byte fixtures: raw bytes, ASCII text and little/big-endian integers.
class Bytes {
  public:
    // Appends and returns the object itself, so a header can be written as one chain. Taking int
    // spares a cast on literals such as 0xFF; only the low eight bits are kept.
    Bytes& Raw(std::initializer_list<int> bytes) {
        for (int b : bytes) data_.push_back(static_cast<uint8_t>(b));
        return *this;
    }
    Bytes& Text(const std::string& s) {
        data_.insert(data_.end(), s.begin(), s.end());
        return *this;
    }
    // Low byte first, as GIF and BMP store numbers, while JPEG needs Be16. 513 becomes 01 02 here
    // and 02 01 there.
    Bytes& Le16(int v) { return Raw({v & 0xFF, (v >> 8) & 0xFF}); }
    Bytes& Be16(int v) { return Raw({(v >> 8) & 0xFF, v & 0xFF}); }
    Bytes& Le32(int32_t v) {
        // Works on the unsigned bit pattern, so a negative height keeps its two's complement form:
        // -3 becomes FD FF FF FF.
        const auto u = static_cast<uint32_t>(v);
        return Raw({static_cast<int>(u & 0xFF), static_cast<int>((u >> 8) & 0xFF),
                    static_cast<int>((u >> 16) & 0xFF), static_cast<int>(u >> 24)});
    }
    Bytes& Zeros(size_t n) {
        data_.insert(data_.end(), n, 0);
        return *this;
    }
    const std::vector<uint8_t>& data() const { return data_; }

  private:
    std::vector<uint8_t> data_;
};

// Gives the 14 bytes in front of every BMP info header: two letters and three four-byte fields.
// The last one, 54, is 14 plus an info header of 40.
Bytes BmpFileHeader() {
    Bytes b;
    b.Text("BM").Le32(0).Le32(0).Le32(54);
    return b;
}

Bytes BmpInfo(int32_t dibSize, int32_t w, int32_t h) {
    Bytes b = BmpFileHeader();
    // Sixteen bytes are written field by field and zeros fill the rest: 24 for a size of 40, 108
    // for 124. A dibSize below 16 would turn into a huge count, as Zeros takes an unsigned number.
    b.Le32(dibSize).Le32(w).Le32(h).Le16(1).Le16(24).Zeros(dibSize - 16);
    return b;
}

// SOI, a JFIF APP0 segment, a quantisation table and a Huffman table (whose marker lies
// inside the SOF range but is not a frame), then the given frame marker.
Bytes JpegWithFrame(int sofMarker, int w, int h) {
    Bytes b;
    b.Raw({0xFF, 0xD8});
    // A segment length counts its own two bytes but not the marker: 2 + 4 letters + 4 + 2 + 2 + 2
    // makes 16.
    b.Raw({0xFF, 0xE0}).Be16(16).Text("JFIF").Raw({0, 1, 1, 0}).Be16(1).Be16(1).Raw({0, 0});
    b.Raw({0xFF, 0xDB}).Be16(4).Raw({0, 1});
    b.Raw({0xFF, 0xC4}).Be16(5).Raw({0, 0, 0});
    // Height comes before width in a frame. The length 17 is 2 for itself, 1 for the precision, 4
    // for the size, 1 for the component count and 9 for three components.
    b.Raw({0xFF, sofMarker}).Be16(17).Raw({8}).Be16(h).Be16(w).Raw({3}).Zeros(9);
    b.Raw({0xFF, 0xDA}).Be16(12).Zeros(10);
    return b;
}

// Width and height are compared only when ok is true, so refused cases carry plain zeros.
struct Case {
    const char* name;
    Bytes bytes;
    bool ok;
    int width;
    int height;
};

std::vector<Case> Cases() {
    // Points to keep when adding cases: a negative BMP height means rows stored from the top and
    // must be reported as positive, the 12-byte core header has two-byte sizes, and a JPEG segment
    // that claims more bytes than the file holds is refused.
    std::vector<Case> cases = {
        {"gif87a", Bytes().Text("GIF87a").Le16(1).Le16(2).Zeros(3), true, 1, 2},
        {"gif89a", Bytes().Text("GIF89a").Le16(513).Le16(300).Zeros(3), true, 513, 300},
        {"gif_bad_version", Bytes().Text("GIF88a").Le16(5).Le16(5).Zeros(3), false, 0, 0},
        {"gif_truncated", Bytes().Text("GIF89a").Raw({1, 0, 2}), false, 0, 0},
        {"bmp_info", BmpInfo(40, 4, 3), true, 4, 3},
        {"bmp_top_down", BmpInfo(40, 4, -3), true, 4, 3},
        {"bmp_v5", BmpInfo(124, 300, 200), true, 300, 200},
        {"bmp_core", BmpFileHeader().Le32(12).Le16(7).Le16(9).Le16(1).Le16(24), true, 7, 9},
        {"bmp_zero_width", BmpInfo(40, 0, 3), false, 0, 0},
        {"bmp_truncated", BmpFileHeader().Le32(40).Le16(4), false, 0, 0},
        {"jpeg_baseline", JpegWithFrame(0xC0, 640, 480), true, 640, 480},
        {"jpeg_extended", JpegWithFrame(0xC1, 17, 33), true, 17, 33},
        {"jpeg_progressive", JpegWithFrame(0xC2, 1024, 768), true, 1024, 768},
        {"jpeg_lossless_arith", JpegWithFrame(0xCF, 2, 3), true, 2, 3},
        {"jpeg_dac_and_fill_bytes",
         Bytes()
             .Raw({0xFF, 0xD8})
             .Raw({0xFF, 0xCC})
             .Be16(4)
             .Raw({0, 0})
             .Raw({0xFF, 0xFF, 0xFF, 0xC9})  // fill bytes before the marker
             .Be16(11)
             .Raw({8})
             .Be16(50)
             .Be16(60)
             .Raw({1, 1, 0x11, 0}),
         true, 60, 50},
        {"jpeg_scan_before_frame", Bytes().Raw({0xFF, 0xD8, 0xFF, 0xDA}).Be16(8).Zeros(6), false, 0,
         0},
        {"jpeg_segment_past_end", Bytes().Raw({0xFF, 0xD8, 0xFF, 0xE1}).Be16(2000).Text("Exif"),
         false, 0, 0},
        {"jpeg_truncated_frame", Bytes().Raw({0xFF, 0xD8, 0xFF, 0xC0}).Be16(17).Raw({8, 1}), false,
         0, 0},
        {"jpeg_garbage_between_segments", Bytes().Raw({0xFF, 0xD8, 0x12, 0x34}), false, 0, 0},
        {"png", Bytes().Raw({0x89}).Text("PNG\r\n").Zeros(20), false, 0, 0},
        {"empty", Bytes(), false, 0, 0},
    };
    return cases;
}

class PictureTest : public ::testing::Test {
  protected:
    fs::path dir_ = fs::temp_directory_path() /
                    ("picture_test_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { fs::create_directories(dir_); }
    void TearDown() override { fs::remove_all(dir_); }
};

TEST_F(PictureTest, ReadsSizeFromHeaderOrFailsCleanly) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / c.name;  // no extension: content decides
        {
            // The inner scope closes the stream and so flushes the file before LoadPictureFile
            // opens it.
            std::ofstream out(file, std::ios::binary);
            out.write(reinterpret_cast<const char*>(c.bytes.data().data()),
                      static_cast<std::streamsize>(c.bytes.data().size()));
        }
        const PictureInfo info = LoadPictureFile(file);
        EXPECT_EQ(info.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(info.width, c.width);
            EXPECT_EQ(info.height, c.height);
        }
    }
}

TEST_F(PictureTest, MissingFileOrFolderIsNotAPicture) {
    // Failure must show in the ok flag, not as an exception, for a missing file, a folder and an
    // empty path alike.
    EXPECT_FALSE(LoadPictureFile(dir_ / "missing.gif").ok);
    EXPECT_FALSE(LoadPictureFile(dir_).ok);
    EXPECT_FALSE(LoadPictureFile("").ok);
}

}  // namespace
}  // namespace platform
