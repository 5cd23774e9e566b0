#include "ui/frame/control_registry.h"

#include "platform/vb_string.h"
#include "ui/controls/ctl_headline.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/controls/ctl_separator.h"
#include "ui/frame/ctl_monitor.h"
#include "ui/frame/ctl_style_guide.h"
#include "ui/pages/page_device_info.h"
#include "ui/pages/page_hardware.h"
#include "ui/pages/page_hart.h"
#include "ui/pages/page_no_contents.h"
#include "ui/pages/page_password.h"
#include "ui/pages/page_service_info.h"
#include "ui/pages/page_tqz410.h"
// Input, counter and interface pages.
#include "ui/pages/page_control_input.h"
#include "ui/pages/page_counter.h"
#include "ui/pages/page_io_hart.h"
#include "ui/pages/page_limit_switch.h"
#include "ui/pages/page_operation_mode.h"
#include "ui/pages/page_rs485_modbus.h"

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
    // Input, counter and interface pages.
    {"limit_switch_a", "0C2EB47D-5CA6-459A-A235-9EE15F781B7D", Make<pages::limit_switch_a>},
    {"limit_switch_b", "C93A532B-B952-475E-9AAC-B916BDF95E2C", Make<pages::limit_switch_b>},
    {"limit_switch_c", "083AE9E2-D453-456B-BE57-129362485281", Make<pages::limit_switch_c>},
    {"limit_switch_d", "320245DB-7D0B-4DF0-8315-551738923011", Make<pages::limit_switch_d>},
    {"control_input_a", "8C9E5EBC-CF78-4A73-A794-1C74782B7D22", Make<pages::control_input_a>},
    {"control_input_b", "86D23252-DBBD-4788-97DD-3E96CF48E9EB", Make<pages::control_input_b>},
    {"counter__1", "6C88D95F-C5BC-41DD-9AE2-FC0720E03680", Make<pages::counter__1>},
    {"counter_1", "CFD012F5-C8FF-4958-8DD1-102E9BBCA2A1", Make<pages::counter_1>},
    {"counter_2", "2B1FF369-9FF6-46BD-BD6D-7120A512AEDD", Make<pages::counter_2>},
    {"counter_3", "6F679D03-388A-419E-9A83-15B12EA5C4CA", Make<pages::counter_3>},
    {"io_HART", "F64C53FF-7398-45EA-A58E-8179371839FA", Make<pages::io_HART>},
    {"Operation_Mode", "E1498CFC-5819-41AF-B2E1-FE1D44EAB6CF", Make<pages::Operation_Mode>},
    {"Conc_Selector", "7E658A0A-39FC-4407-9095-449F95A0205E", Make<pages::Conc_Selector>},
    {"RS485Modbus", "4C73095D-5966-43BE-B3EC-215AF65D232D", Make<pages::RS485Modbus>},
    // End of the parameter pages.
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
