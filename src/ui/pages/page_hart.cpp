/*
 * Describes a page made almost wholly of table rows: the parameter rows of kForm tie a place on
 * the form to a tag, and BarPage receives the table through PageDesign. The one piece of behaviour
 * is the click handler, which passes the clicked row on to the shared HART mode warning. The row
 * indices are therefore more than numbering: the handler identifies the operation mode by its
 * index, not by its tag.
 */
#include "ui/pages/page_hart.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "ui/pages/form_rows.h"
#include "ui/pages/hart_mode_warning.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// The rows whose form gives no label width (all but the first two) take the row's own.
constexpr int32_t kDefLabel = framework::kDefaultLabelWidth;

// Form order (the order of transfers and print lists); screen order is by Top.
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9855, 9645),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 8535),
    DTM_PAGE_BAR(3960, 9000),
    DTM_PAGE_HELP("ctlParamHelp", 6480, 9000),
    DTM_PAGE_SITE,
    DTM_PAGE_ROW(0, 360, 720, 3735, "p14003_32_hart_polling_address/p14003_32_hart_polling_address",
                 "POLLING ADDR", 3, -63, "0.0##"),
    DTM_PAGE_ROW(1, 360, 360, 3735, "P14021_32_hart_op_mode/P14021_32_hart_op_mode", "HART OP MODE",
                 3, -63, "0.0##"),
    DTM_PAGE_ROW(5, 360, 4440, 7515, "UC012", "UC012", 1, kDefLabel, "0.0##"),
    DTM_PAGE_ROW(6, 360, 5400, 7515, "p14006_32_hart_description/p14006_32_hart_description",
                 "p14006_32_hart_description/p14006_32_hart_description", 1, kDefLabel, "0.0##"),
    DTM_PAGE_ROW(7, 360, 1680, 7515, "UC000/DevTypeId", "UC000/DevTypeId", 1, kDefLabel, "0.0##"),
    DTM_PAGE_ROW(8, 360, 2040, 7515, "UC000/Preambles", "UC000/Preambles", 1, kDefLabel, "0.0##"),
    DTM_PAGE_ROW(9, 360, 3120, 7515, "UC000/SoftRev", "UC000/SoftRev", 1, kDefLabel, "0.0##"),
    DTM_PAGE_ROW(10, 360, 3480, 7515, "UC000/HardRev", "UC000/HardRev", 1, kDefLabel, "0.0##"),
    DTM_PAGE_ROW(11, 360, 3840, 7515, "UC000/DevIdNum", "UC000/DevIdNum", 1, kDefLabel, "0.0##"),
    DTM_PAGE_ROW(12, 360, 1320, 7515, "UC000/ManuId", "UC000/ManuId", 1, kDefLabel, "0.0##"),
    DTM_PAGE_ROW(13, 360, 2400, 7515, "UC000/UCRev", "UC000/UCRev", 1, kDefLabel, "0.0##"),
    DTM_PAGE_ROW(14, 360, 2760, 7515, "UC000/SCRev", "UC000/SCRev", 1, kDefLabel, "0.0##"),
    DTM_PAGE_ROW(15, 360, 5040, 7515, "p14004_32_hart_tag/p14004_32_hart_tag",
                 "p14004_32_hart_tag/p14004_32_hart_tag", 1, kDefLabel, "0.0##"),
    DTM_PAGE_ROW(16, 360, 5760, 7515, "p14008_32_hart_date/p14008_32_hart_date",
                 "p14008_32_hart_date/p14008_32_hart_date", 1, kDefLabel, "0.0##"),
    DTM_PAGE_ROW(17, 360, 6360, 7515,
                 "p14007_32_hart_final_assembly_nr/p14007_32_hart_final_assembly_nr",
                 "UC016_FinalAssemblyNr", 1, kDefLabel, "0.0##"),
    DTM_PAGE_ROW(18, 360, 7080, 7515, "CC059", "UC000/Preambles", 1, kDefLabel, "0.0##"),
};

// The operation-mode row, whose value 1 ends HART communication.
constexpr int kOperationModeRow = 1;

}  // namespace

// Only the name and the table are given; the other PageDesign settings keep their defaults, which
// the hardware page, for one, overrides.
hart::hart() : BarPage(PageDesign{"hart", kForm}) {}

// Forwards the click with both the clicked index and the index of the operation-mode row, so that
// the helper can tell whether the click concerns it. kOperationModeRow has to stay equal to the
// index in kForm: a click on the polling address arrives as 0, one on the operation mode as 1.
void hart::OnParameterClick(int Index) {
    WarnIfHartCommunicationEnds(*RequireContext(), Index, kOperationModeRow);
}

}  // namespace ui::pages
