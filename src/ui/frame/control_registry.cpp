/*
 * Turns a ProgID text into a new control by way of one compile-time table, with a run-time list of
 * extra rows searched in front of it. CreateControl asks FindControlClass for a row, which
 * compares the text with the ProgIdOf of one row after another; it then calls the row's factory
 * function and initialises the result. ScopedControlClass objects add to and remove from the
 * run-time list, the one piece of state here that changes. That list holds bare pointers and has
 * no lock, so a row must outlive its entry and changes must not overlap with look-ups on another
 * thread.
 */
#include "ui/frame/control_registry.h"

#include <iterator>
#include <vector>

#include "platform/vb_string.h"
#include "ui/controls/ctl_headline.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/controls/ctl_separator.h"
#include "ui/frame/ctl_monitor.h"
#include "ui/frame/ctl_navig_container.h"
#include "ui/frame/ctl_style_guide.h"
#include "ui/methods/calibration/calib_curr_out.h"
#include "ui/methods/calibration/calib_zero.h"
#include "ui/methods/calibration/trim_curr_out.h"
// Local-display language and HART unit methods.
#include "ui/methods/display/display_method.h"
#include "ui/methods/hart_units/gdc_unit_to_hart.h"
// The diagnosis wizard (function 50).
#include "ui/methods/diagnosis/diagnosis.h"
// Device identification.
#include "ui/methods/identification/device_detect.h"
#include "ui/observe/page_measured_values.h"
#include "ui/observe/page_measured_values2.h"
#include "ui/observe/page_simulation.h"
#include "ui/pages/page_configuration.h"
#include "ui/pages/page_density.h"
#include "ui/pages/page_device_info.h"
#include "ui/pages/page_display.h"
#include "ui/pages/page_graphic_page.h"
#include "ui/pages/page_hardware.h"
#include "ui/pages/page_hart.h"
#include "ui/pages/page_information.h"
#include "ui/pages/page_meas_page.h"
#include "ui/pages/page_no_contents.h"
#include "ui/pages/page_password.h"
#include "ui/pages/page_process_control.h"
#include "ui/pages/page_service_info.h"
#include "ui/pages/page_tqz410.h"
// General pages (calibration to special functions).
#include "ui/pages/page_calibration.h"
#include "ui/pages/page_conc_param.h"
#include "ui/pages/page_concentration.h"
#include "ui/pages/page_factory_calibration.h"
#include "ui/pages/page_filter.h"
#include "ui/pages/page_self_test.h"
#include "ui/pages/page_service_parameters.h"
#include "ui/pages/page_special_functions.h"
// Current and frequency output pages.
#include "ui/pages/page_current_out.h"
#include "ui/pages/page_frequency_out.h"
#include "ui/pages/page_units.h"
// Pulse and status output pages.
#include "ui/pages/page_pulse_output.h"
#include "ui/pages/page_status_output.h"
// Input, counter and interface pages.
#include "ui/pages/page_control_input.h"
#include "ui/pages/page_counter.h"
#include "ui/pages/page_io_hart.h"
#include "ui/pages/page_limit_switch.h"
#include "ui/pages/page_operation_mode.h"
#include "ui/pages/page_rs485_modbus.h"
// Density calibration.
#include "ui/methods/calibration/calib_density.h"

namespace ui {

namespace {

// Each instance is a plain function with the signature of ControlClass::Create, so its address can
// stand in a constexpr table. T needs a constructor callable without arguments and must convert to
// widgets::UserControl, otherwise its row does not compile.
template <class T>
std::shared_ptr<widgets::UserControl> Make() {
    // The control is only constructed here. CreateControl runs Initialize on it, so a factory that
    // did the same would run it twice.
    return std::make_shared<T>();
}

// The name is plain text, independent of the C++ type: "conc__param__1" makes pages::conc_param_1,
// and its ProgID keeps the double underscores. Names must differ by more than case, because the
// search stops at the first match and a later duplicate could never be reached by ProgID.
// Underscores do count: "counter__1" and "counter_1" are two separate rows. A new control needs
// its header included above and a row here. The array lasts for the whole run, so pointers to its
// rows stay valid.
constexpr ControlClass kControls[] = {
    {"ctlStyleGuide", "3E0B5C62-7A41-4D9F-9C2E-51F4A8D07B31", Make<ctlStyleGuide>},
    {"ctlHeadline", "9D27E1A4-06B3-4C85-A7F0-2B6C93E4D518", Make<ctlHeadline>},
    // Communication monitor and separator.
    {"ctlMonitor", "A47A20C4-1139-4485-8C1D-A6ADE8F1999D", Make<ctlMonitor>},
    {"ctlSeparator", "9D6D97A8-7986-44EF-A444-48CE0EDB96BB", Make<ctlSeparator>},
    // The orientation diagram that device pages place.
    {"ctlOrientationArea", "02DA33A8-3EEF-4A0F-B71F-ED9A393E3F91", Make<ctlOrientationArea>},
    // Navigation container (function 10).
    {"ctlNavigContainer", "4DE2BFE7-7B2D-4A44-8C0F-4D2B30B01B13", Make<ctlNavigContainer>},
    // Parameter pages.
    {"hart", "5B7D2E91-3C64-4A08-B1F5-7E29D0A6C413", Make<pages::hart>},
    {"hardware", "1D8E4A72-C5B9-4F30-A6E1-82F07B3D59C6", Make<pages::hardware>},
    {"device_info", "B69F03E4-7D21-4A5C-9F84-3E6C1A0D27B5", Make<pages::device_info>},
    {"information", "C3D8A6F1-5B42-4E97-8A0C-19F6E7B2D453", Make<pages::information>},
    {"Service_Info", "4F1B86C3-2A97-4D5E-B3C8-6E05A9F17D24", Make<pages::Service_Info>},
    {"no_contents", "A41C6F08-92D3-4E7B-8B05-C3E71F2D9A64", Make<pages::no_contents>},
    {"Password", "E2F95B37-1A48-4C6D-9E03-58B4D7C1A2F9", Make<pages::Password>},
    {"tqz410", "7C3A91D5-4E26-4B8F-A017-D96E2B5C38F4", Make<pages::tqz410>},
    // General pages (calibration to special functions).
    {"calibration", "C4E1A7B2-5D38-4F96-8A0C-1B7E3D5F9264", Make<pages::calibration>},
    {"filter", "8F2B6C15-A9D4-4E73-B1C8-37D05E9A6F12", Make<pages::filter>},
    {"self_test", "2A9D4E71-6B3C-4F58-9E02-C5A81D7F3B46", Make<pages::self_test>},
    {"concentration_1", "6E3F8A24-1C97-4B5D-A0E6-9D42B7C15F83", Make<pages::concentration_1>},
    {"concentration_2", "B7C25D91-8E46-4A3F-9B17-2F6E0A4D8C35", Make<pages::concentration_2>},
    {"conc__param__1", "3D8A1F6C-7B25-4E9A-8C43-A1F5E92B06D7", Make<pages::conc_param_1>},
    {"conc__param__2", "9A4C7E12-3F58-4D61-B2A9-6C0D8E35F147", Make<pages::conc_param_2>},
    {"service_parameters", "5F1D9B37-C2A6-4E84-97B0-E3C6A15D2F98", Make<pages::service_parameters>},
    {"factory_calibration", "D2B86A4F-9E13-4C75-A6D8-4B1F07C39E52",
     Make<pages::factory_calibration>},
    {"special_functions", "1B7E5C93-4A2D-4F08-8E61-D9C3B6A0F724", Make<pages::special_functions>},
    // Current and frequency output pages.
    {"current_out_a", "8E83805E-DB19-426E-8D4D-BB0919D54E6A", Make<pages::current_out_a>},
    {"current_out_b", "5B8E90DB-C3C5-4521-907C-3BA60C8FEAFF", Make<pages::current_out_b>},
    {"current_out_c", "1AADDF52-C68B-4F95-83D5-D57CCCB778D8", Make<pages::current_out_c>},
    {"frequency_out_a", "667925DE-8FD6-4471-A1CE-679177433BA6", Make<pages::frequency_out_a>},
    {"frequency_out_b", "D75D393F-52BC-4D99-9B23-917C44DB1111", Make<pages::frequency_out_b>},
    {"frequency_out_d", "E0CF03F1-CA65-4EEB-8886-23147E25AAE6", Make<pages::frequency_out_d>},
    // General pages (units to configuration).
    {"units", "44A8A99F-7574-4AB5-B057-50F6AF389F42", Make<pages::units>},
    {"display", "F1215740-E427-4729-84A3-006270B2B3BB", Make<pages::display>},
    {"graphic_page", "AA98451B-200E-4BF5-9893-077086D9A1B3", Make<pages::graphic_page>},
    {"meas__page__1", "BF85F4C4-E736-4C67-BAC3-9DC37FBA07AF", Make<pages::meas__page__1>},
    {"meas__page__2", "21C8EFE9-3EB0-4AEA-A622-C9491A2A2525", Make<pages::meas__page__2>},
    {"density", "F9F776D5-4273-4D20-8CF9-76C387708368", Make<pages::density>},
    {"process_control", "A1989910-A50C-444A-A80A-DD8F57399BBE", Make<pages::process_control>},
    {"configuration", "9A52E856-5F86-4338-9C1D-9C1B591CCFBE", Make<pages::configuration>},
    // Pulse and status output pages.
    {"pulse_output_a", "3F6A2C81-95D4-4E17-B2A8-C7D05E49F163", Make<pages::pulse_output_a>},
    {"pulse_output_b", "8B14E7D2-6C39-4A05-9F71-2D8E63B0A5C4", Make<pages::pulse_output_b>},
    {"pulse_output_d", "D52C09A6-1F7B-4893-A64E-B0913C7F28E5", Make<pages::pulse_output_d>},
    {"status_output_a", "61E8B3F4-2A95-4C70-8D1B-F47A06C95E32", Make<pages::status_output_a>},
    {"status_output_b", "A9072D5C-E4B1-4F38-95C6-3B81E0D7A294", Make<pages::status_output_b>},
    {"status_output_c", "2C4F81B7-D306-4A9E-B875-94E6C1A03FD8", Make<pages::status_output_c>},
    {"status_output_d", "F0B63E29-7C84-45D1-A39F-6D27B8E5C041", Make<pages::status_output_d>},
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
    // Observation and simulation.
    {"measured_values", "5E3C8A17-2B94-4D6F-8A01-C7D25E9B4F36", Make<observe::measured_values>},
    {"measured_values2", "71B82946-7D5B-4878-A142-A7C697D1425B", Make<observe::measured_values2>},
    {"simulation", "C9A4E25B-6F13-4B87-9D0E-3A58F71C2D94", Make<observe::simulation>},
    // Device methods.
    {"Calib_Curr_out_A", "0AA0AB87-BC9D-45E5-8128-38BE70EA5DEF", Make<methods::Calib_Curr_out_A>},
    {"Calib_Curr_out_B", "C7A0E437-64CB-4489-BF90-005CC9B3C51B", Make<methods::Calib_Curr_out_B>},
    {"Calib_Curr_out_C", "FA1F42AF-0966-42BA-B4BD-580B06AFFD1C", Make<methods::Calib_Curr_out_C>},
    {"Trim_Curr_Out_A", "314B780E-B4FE-441B-B78C-164362DB555D", Make<methods::Trim_Curr_Out_A>},
    {"Trim_Curr_Out_B", "E9254871-8218-4686-93B2-9A8A7FA7C854", Make<methods::Trim_Curr_Out_B>},
    {"Trim_Curr_Out_C", "FF74C48E-7DA3-4161-8B2D-0A8FB526392F", Make<methods::Trim_Curr_Out_C>},
    {"Calib_Zero", "32B1DCE3-F00C-4D54-BBC2-7014D5760924", Make<methods::Calib_Zero>},
    // Local-display language and HART unit methods.
    {"Display_Method", "6B0E3F52-9C1D-4A77-B8E2-15D4C0A7F3E9", Make<methods::Display_Method>},
    {"GDC_Unit_to_HART", "A43D9B71-2E58-4F06-9C3A-7D81E5B2C640", Make<methods::GDC_Unit_to_HART>},
    // The diagnosis wizard (function 50).
    {"diagnosis", "6B0E2F4A-93C1-4D78-A5E2-1F8C07D3B964", Make<methods::diagnosis>},
    // Density calibration.
    {"Calib_Density", "284838FE-EC56-4346-AC3F-92FBAB769D24", Make<methods::Calib_Density>},
    // Device identification (function 101).
    {"device_detect", "6B0E3F52-9C71-4D28-A5E4-13F8C07D92B6", Make<methods::device_detect>},
    // End of the device methods.
};

// Rows added by code (ScopedControlClass), the last added at the end.
std::vector<const ControlClass*>& AddedRows() {
    // Built on the first call, so the list is ready even for a ScopedControlClass constructed
    // before main. Such an object finishes its constructor after the list exists and is therefore
    // destroyed before it, which keeps the destructor's access valid at exit.
    static std::vector<const ControlClass*> rows;
    return rows;
}

}  // namespace

// Keeps the address of the row, not a copy. The row, and the texts it points to, must live at
// least as long as this object; a temporary passed as the argument would be gone before the first
// look-up.
ScopedControlClass::ScopedControlClass(const ControlClass& row) : m_Row(&row) {
    // Adding at the end is what gives the newest row precedence, since FindControlClass reads the
    // list backwards. The same row may be added more than once and then has one entry for each
    // object.
    AddedRows().push_back(m_Row);
}

// Finds its entry by address instead of dropping the last one, so these objects may be destroyed
// in any order. One entry goes for each object: with A, B, A in the list, destroying an owner of A
// removes the last A and leaves A, B, so the other owner's entry still works.
ScopedControlClass::~ScopedControlClass() {
    auto& rows = AddedRows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        if (*it == m_Row) {
            // The base of a reverse iterator lies one place behind the element it refers to, and
            // erase needs a forward iterator to the element itself. With three entries and a match
            // at index 2, it.base() is the end of the list, while std::next(it).base() is index 2.
            // The erase invalidates the iterators of the loop, so the break must follow it.
            rows.erase(std::next(it).base());
            break;
        }
    }
}

std::span<const ControlClass> ControlClasses() {
    // The span refers to the static table itself, so callers may keep it and pointers to its rows.
    return kControls;
}

std::string ProgIdOf(const ControlClass& row) {
    // The name is used exactly as the table spells it: "ctlHeadline" gives
    // "kv83mt06_1_00.ctlHeadline". The conversion to std::string comes first because two character
    // pointers cannot be joined with a plus sign.
    return std::string(kProjectName) + "." + row.Name;
}

// A linear search that builds the ProgID of each row it passes. The whole text must match, project
// name included: "KV83MT06_1_00.UNITS" finds the row "units", while "units" alone finds nothing.
const ControlClass* FindControlClass(std::string_view progId) {
    const auto& added = AddedRows();
    // Running backwards lets a row added later hide an earlier one of the same name, and running
    // before the table lets it hide a table row as well. Once its ScopedControlClass is gone, the
    // hidden row is found again.
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        // The pointer leads to the row its owner supplied, so it may be used only while that row
        // exists, unlike a pointer into the table.
        if (platform::SameText(ProgIdOf(**it), progId)) return *it;
    }
    for (const ControlClass& row : kControls) {
        if (platform::SameText(ProgIdOf(row), progId)) return &row;
    }
    return nullptr;
}

std::shared_ptr<widgets::UserControl> CreateControl(std::string_view progId) {
    const ControlClass* row = FindControlClass(progId);
    // An unknown ProgID ends here, before anything is constructed.
    if (row == nullptr) return nullptr;
    // The factory's result is used without a check, so the Create function of an added row must be
    // set and must return a control.
    auto control = row->Create();
    control->Initialize();
    return control;
}

}  // namespace ui
