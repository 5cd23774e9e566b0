#include "ui/frame/control_registry.h"

#include "platform/vb_string.h"
#include "ui/controls/ctl_headline.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/controls/ctl_separator.h"
#include "ui/frame/ctl_monitor.h"
#include "ui/frame/ctl_style_guide.h"
#include "ui/methods/calibration/calib_curr_out.h"
#include "ui/methods/calibration/trim_curr_out.h"
#include "ui/pages/page_device_info.h"
#include "ui/pages/page_hardware.h"
#include "ui/pages/page_hart.h"
#include "ui/pages/page_no_contents.h"
#include "ui/pages/page_password.h"
#include "ui/pages/page_service_info.h"
#include "ui/pages/page_tqz410.h"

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
    // Parameter pages.
    {"hart", "5B7D2E91-3C64-4A08-B1F5-7E29D0A6C413", Make<pages::hart>},
    {"hardware", "1D8E4A72-C5B9-4F30-A6E1-82F07B3D59C6", Make<pages::hardware>},
    {"device_info", "B69F03E4-7D21-4A5C-9F84-3E6C1A0D27B5", Make<pages::device_info>},
    {"Service_Info", "4F1B86C3-2A97-4D5E-B3C8-6E05A9F17D24", Make<pages::Service_Info>},
    {"no_contents", "A41C6F08-92D3-4E7B-8B05-C3E71F2D9A64", Make<pages::no_contents>},
    {"Password", "E2F95B37-1A48-4C6D-9E03-58B4D7C1A2F9", Make<pages::Password>},
    {"tqz410", "7C3A91D5-4E26-4B8F-A017-D96E2B5C38F4", Make<pages::tqz410>},
    // End of the parameter pages.
    // Device methods.
    {"Calib_Curr_out_A", "0AA0AB87-BC9D-45E5-8128-38BE70EA5DEF", Make<methods::Calib_Curr_out_A>},
    {"Calib_Curr_out_B", "C7A0E437-64CB-4489-BF90-005CC9B3C51B", Make<methods::Calib_Curr_out_B>},
    {"Calib_Curr_out_C", "FA1F42AF-0966-42BA-B4BD-580B06AFFD1C", Make<methods::Calib_Curr_out_C>},
    {"Trim_Curr_Out_A", "314B780E-B4FE-441B-B78C-164362DB555D", Make<methods::Trim_Curr_Out_A>},
    {"Trim_Curr_Out_B", "E9254871-8218-4686-93B2-9A8A7FA7C854", Make<methods::Trim_Curr_Out_B>},
    {"Trim_Curr_Out_C", "FF74C48E-7DA3-4161-8B2D-0A8FB526392F", Make<methods::Trim_Curr_Out_C>},
    // End of the device methods.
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
