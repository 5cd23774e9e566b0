#include "framework/status_icons.h"

#include <string>

namespace framework {

std::shared_ptr<StatusImages> CreateStatusIcons() {
    auto images = std::make_shared<StatusImages>();
    for (const std::string_view key : kStatusIconKeys) {
        // The pictures are resources of the control library; only their identity matters here.
        images->Add(
            std::make_shared<widgets::Picture>("StatusIcons/" + std::string(key) + ".bmp", 16, 16),
            key);
    }
    return images;
}

std::shared_ptr<const StatusImages> StatusIcons() {
    static const std::shared_ptr<const StatusImages> icons = CreateStatusIcons();
    return icons;
}

}  // namespace framework
