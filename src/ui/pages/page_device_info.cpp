/*
 * Describes the device information page as a table of rows and then moves three of them. The four
 * tag rows have different design positions, and ArrangeAlternativeRows brings them together,
 * finding each by its tag. The tag constants are therefore used twice, in the table and in the
 * move.
 */
#include "ui/pages/page_device_info.h"

#include <string>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

constexpr const char* kHartTag = "p14004_32_hart_tag/p14004_32_hart_tag";
constexpr const char* kUserApplicationName =
    "p24736_32_rs485_userapplicationname/p24736_32_rs485_userapplicationname";
constexpr const char* kTagDescription = "p15414_32_ui8_tagdescrx0x/p15414_32_ui8_tagdescrx0x";
constexpr const char* kFfTag = "p19470_28_ff_tag/p19470_28_ff_tag";

// In the form's order of controls, which decides print lists and the order of rows that share
// one place.
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9885, 8700),
    DTM_PAGE_ROW(6, 360, 720, 4095, kFfTag, "TAG", 1, -50, "0.0##"),
    DTM_PAGE_ROW(5, 360, 600, 4095, kTagDescription, "TAG", 1, -50, "0.0##"),
    DTM_PAGE_ROW(4, 360, 480, 4095, kUserApplicationName, "TAG", 1, -50, "0.0##"),
    DTM_PAGE_BAR(4560, 6120),
    DTM_PAGE_HELP("ctlParamHelp", 7080, 6120),
    DTM_PAGE_ROW(0, 360, 360, 4095, kHartTag, "TAG", 1, -50, "0.0##"),
    DTM_PAGE_ROW(1, 360, 720, 4095, "p32518_28_cxnummer_produktion/p32518_28_cxnummer_produktion",
                 "C NUMBER", 1, -50, "0.0##"),
    DTM_PAGE_ROW(2, 360, 1080, 4095, "p32515_32_seriennummer_sensor/p32515_32_seriennummer_sensor",
                 "DEVICE SERIAL NO", 1, -50, "0.0##"),
    DTM_PAGE_ROW(3, 360, 1440, 4095,
                 "p32516_28_seriennummer_elektronik/p32516_28_seriennummer_elektronik",
                 "ELECTRONIC SERIAL NO", 1, -50, "0.0##"),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6495),
    DTM_PAGE_SITE,
};

}  // namespace

device_info::device_info() : BarPage(PageDesign{"device_info", kForm}) {}

void device_info::ArrangeAlternativeRows() {
    // In the table these rows have the Tops 480, 600 and 720, and 720 is also the place of the C
    // number, so the row of kFfTag would lie on it without the move. The HART tag is not in the
    // list because its row, at 360, is the one the others follow.
    const std::string alternatives[] = {kUserApplicationName, kTagDescription, kFfTag};
    PlaceAlternativeRows(kHartTag, alternatives);
}

}  // namespace ui::pages
