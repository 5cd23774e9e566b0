#pragma once
// The device-tree visibility of the navigation tree (ApplyDeviceTreeVisibility of the device
// rules): marks, through the attribute "invisibleStatus" of the "node" elements, the navigation
// nodes that the device's configuration does not have. The rules lie above this layer, so the
// DTM object installs them here; the navigation object and the documentation output both call
// them on the tree documents they hold.

#include <functional>

#include "platform/xml.h"

namespace framework {
class DTMContext;
}

namespace dtm {

using TreeVisibilityHook =
    std::function<void(framework::DTMContext& DTMContext, platform::XmlDocument& TreeDoc)>;

// Installs the hook for the whole process; an empty one restores the default, which marks
// nothing.
void SetTreeVisibilityHook(TreeVisibilityHook hook);

// Runs the installed hook on the tree document; nothing without one. Its errors reach the
// caller.
void ApplyTreeVisibilityHook(framework::DTMContext& DTMContext, platform::XmlDocument& TreeDoc);

}  // namespace dtm
