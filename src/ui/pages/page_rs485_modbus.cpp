/*
 * Describes the page as a static table of five parameter rows plus site, bar, help and panel, from
 * which the base class builds the controls. The template subscribes to the row clicks and passes
 * the row's index to OnParameterClick, which hands it to a shared warning helper together with the
 * index of the baud-rate row.
 */
#include "ui/pages/page_rs485_modbus.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "ui/pages/form_rows.h"
#include "ui/pages/hart_mode_warning.h"
#include "ui/pages/input_page_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// clang-format off
#define RS_ROW(index, top, tag, label, type) \
    DTM_INPUT_ROW(index, 360, top, 4935, tag, label, type, -45, 25, "0.0##")
// clang-format on

const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9855, 9645),
    RS_ROW(12, 360, "p24620_32_modbus_slave_address/p24620_32_modbus_slave_address",
           "SLAVE_ADDRESS", 1),
    RS_ROW(1, 720, "p24617_32_baudrate_rs485/p24617_32_baudrate_rs485", "BAUDRATE", 3),
    RS_ROW(0, 1080, "p24623_32_rs485_parity/p24623_32_rs485_parity", "PARITY", 3),
    RS_ROW(2, 1440, "p24619_32_register_format_rs485/p24619_32_register_format_rs485",
           "DATA_FORMAT", 3),
    RS_ROW(3, 1800, "p24618_32_transmission_delay_rs485/p24618_32_transmission_delay_rs485",
           "TRANS_DELAY", 1),
    DTM_PAGE_SITE,
    DTM_PAGE_BAR(2280, 9120),
    DTM_PAGE_HELP("ctlParamHelp", 4800, 9120),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 8535),
};

// The baud-rate row: changing the rate in HART operation mode 1 ends HART communication.
constexpr int kBaudRateRow = 1;

}  // namespace

RS485Modbus::RS485Modbus() : BarPage(PageDesign{"RS485Modbus", kForm}) {}

// Index is the control array index given in the RS_ROW table, not the place on screen: the topmost
// row has 12, BAUDRATE has 1. Renumbering that row means changing kBaudRateRow too.
void RS485Modbus::OnParameterClick(int Index) {
    WarnIfHartCommunicationEnds(*RequireContext(), Index, kBaudRateRow);
}

}  // namespace ui::pages
