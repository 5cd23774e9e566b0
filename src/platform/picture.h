#pragma once
// Picture files as LoadPicture sees them: only the pixel size is needed, so just the
// header is read. GIF, BMP and JPEG are recognised by their content, not their name.

#include <filesystem>

namespace platform {

struct PictureInfo {
    bool ok = false;
    int width = 0;
    int height = 0;
};

// ok=false for a missing, unreadable, truncated or unknown file; never throws.
PictureInfo LoadPictureFile(const std::filesystem::path& file);

}  // namespace platform
