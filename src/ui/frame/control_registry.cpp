#include "ui/frame/control_registry.h"

#include "platform/vb_string.h"
#include "ui/controls/ctl_headline.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/controls/ctl_separator.h"
#include "ui/frame/ctl_monitor.h"
#include "ui/frame/ctl_style_guide.h"

namespace ui {

namespace {

template <class T>
std::shared_ptr<widgets::UserControl> Make() {
    return std::make_shared<T>();
}

constexpr ControlClass kControls[] = {
    {"ctlStyleGuide", "3E0B5C62-7A41-4D9F-9C2E-51F4A8D07B31", Make<ctlStyleGuide>},
    {"ctlHeadline", "9D27E1A4-06B3-4C85-A7F0-2B6C93E4D518", Make<ctlHeadline>},
    // Communication monitor and separator.
    {"ctlMonitor", "A47A20C4-1139-4485-8C1D-A6ADE8F1999D", Make<ctlMonitor>},
    {"ctlSeparator", "9D6D97A8-7986-44EF-A444-48CE0EDB96BB", Make<ctlSeparator>},
    // The orientation diagram that device pages place.
    {"ctlOrientationArea", "02DA33A8-3EEF-4A0F-B71F-ED9A393E3F91", Make<ctlOrientationArea>},
};

}  // namespace

std::span<const ControlClass> ControlClasses() {
    return kControls;
}

std::string ProgIdOf(const ControlClass& row) {
    return std::string(kProjectName) + "." + row.Name;
}

const ControlClass* FindControlClass(std::string_view progId) {
    for (const ControlClass& row : kControls) {
        if (platform::SameText(ProgIdOf(row), progId)) return &row;
    }
    return nullptr;
}

std::shared_ptr<widgets::UserControl> CreateControl(std::string_view progId) {
    const ControlClass* row = FindControlClass(progId);
    if (row == nullptr) return nullptr;
    auto control = row->Create();
    control->Initialize();
    return control;
}

}  // namespace ui
