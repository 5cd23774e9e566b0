#pragma once
// Picture: a loaded picture as controls hold it (Picture of an image or picture box, the
// images of an image list). Only its file and pixel size are known; callers compare pictures
// by identity, as the original compares picture objects.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/variant.h"

namespace widgets {

class Picture : public virtual platform::Object {
  public:
    Picture(std::filesystem::path file, int width, int height)
        : file_(std::move(file)), width_(width), height_(height) {}
    std::string ClassName() const override { return "Picture"; }

    const std::filesystem::path& File() const { return file_; }
    int Width() const { return width_; }  // pixels
    int Height() const { return height_; }

  private:
    std::filesystem::path file_;
    int width_;
    int height_;
};

using PicturePtr = std::shared_ptr<Picture>;

// LoadPicture through the host: an empty path gives no picture (null); a missing file raises
// 53, a file that is no picture 481.
PicturePtr LoadPicture(const std::filesystem::path& file);

// The picture a Variant holds: null for Nothing or Empty, 13 for anything else.
PicturePtr PictureFromVariant(const platform::Variant& value);

}  // namespace widgets
