/*
 * Builds the page from one form table and adds a single rule of its own: the plus-minus label
 * follows the scaling mode. Both refresh entry points run UpdateSelectorLabels first and then hand
 * over to BarPage for the rest of the refresh.
 */
#include "ui/pages/page_graphic_page.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "framework/parameters.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// Shared by row 2 of the form and by UpdateSelectorLabels, so the label rule reads the very
// parameter the user edits.
constexpr const char* kScalingMode =
    "p14400_32_skalierungsmode_grafik/p14400_32_skalierungsmode_grafik";

// The first column ends at 360 + 4305 = 4665 and the second starts at 5160; the sign, 225 wide
// from 4800, sits in that gap and has to move with them. Its text holds ± as the UTF-8 bytes C2
// B1.
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9885, 8700),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6495),
    DTM_PAGE_ROW_EX(0, 360, 1080, 4305, "p14403_32_skalierung_zeit/p14403_32_skalierung_zeit",
                    "TIMESCALE", 1, -40, -10, "0.0##", true),
    DTM_PAGE_ROW_EX(2, 360, 360, 4305, kScalingMode, "SELECTRANGE", 3, -40, 0, "", true),
    DTM_PAGE_ROW_EX(9, 360, 720, 4305, "s14404_32_skalierung_y/p14401_32_skalierung_y_x_mittelwert",
                    "RANGE", 1, -40, 0, "0.0##", true),
    DTM_PAGE_ROW_EX(10, 5160, 720, 3975,
                    "s14404_32_skalierung_y/p14402_32_skalierung_y_x_xxx_bereich", " 100%", 1, 0,
                    -35, "0.0##", true),
    {New<widgets::Label>,
     "DblValBinder",
     0,
     "",
     4800,
     720,
     225,
     315,
     " \xC2\xB1",
     {{"BackStyle", 0}, {"FontName", "Arial"}, {"FontSize", 12.0}}},
    DTM_PAGE_BAR(4680, 6120),
    DTM_PAGE_HELP_PLAIN("ctlParamHelp", 7200, 6120),
    DTM_PAGE_SITE,
};

}  // namespace

graphic_page::graphic_page() : BarPage(PageDesign{"graphic_page", kForm}) {}

void graphic_page::UpdateSelectorLabels() {
    // Taken from the parameter, not from the row's control, so the rule works before the rows are
    // refreshed.
    const platform::Variant mode =
        RequireContext()->Parameters()->Item(kScalingMode)->IPrivateDataElement_TransientValue();
    const auto label = Find("DblValBinder", 0);
    if (platform::VbEquals(mode, platform::Variant(0))) {
        label->SetVisible(true);
    } else if (platform::VbEquals(mode, platform::Variant(1))) {
        label->SetVisible(false);
    }
}

void graphic_page::UpdateParameterControl(const framework::DataElementPtr& pda) {
    UpdateSelectorLabels();
    BarPage::UpdateParameterControl(pda);
}

void graphic_page::UpdateAllControls() {
    UpdateSelectorLabels();
    BarPage::UpdateAllControls();
}

}  // namespace ui::pages
