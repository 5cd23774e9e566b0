/*
 * Makes Picture objects from files through the platform host, and takes them back out of Variants
 * for the controls' Picture properties.
 */
#include "widgets/picture.h"

#include <system_error>

#include "platform/host_services.h"
#include "platform/vb_error.h"

namespace widgets {

PicturePtr LoadPicture(const std::filesystem::path& file) {
    if (file.empty()) return nullptr;
    std::error_code ec;
    // With the error_code overload a failed file query gives false instead of throwing, so it too
    // ends as error 53.
    if (!std::filesystem::is_regular_file(file, ec)) {
        platform::RaiseError(platform::vbErrFileNotFound);
    }
    const platform::PictureInfo info = platform::Host().LoadPicture(file);
    if (!info.ok) platform::RaiseError(481, "Invalid picture");
    // Each call makes a new object, so loading one file twice gives two different pictures.
    return std::make_shared<Picture>(file, info.width, info.height);
}

PicturePtr PictureFromVariant(const platform::Variant& value) {
    if (value.IsEmpty()) return nullptr;
    if (!value.IsObject()) platform::RaiseError(platform::vbErrTypeMismatch);
    if (!value.ObjectRef()) return nullptr;
    auto picture = value.As<Picture>();
    if (!picture) platform::RaiseError(platform::vbErrTypeMismatch);
    return picture;
}

}  // namespace widgets
