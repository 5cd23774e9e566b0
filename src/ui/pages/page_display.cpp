/*
 * Builds the display page and stacks its parameter rows in one column. The base set-up runs first,
 * then the panel's position gives the starting height, and LayoutParameterControls sizes and
 * places the rows from there.
 */
#include "ui/pages/page_display.h"

#include <algorithm>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/ctl_read_write.h"
#include "ui/frame/style_guide_services.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9885, 8700),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6495),
    DTM_PAGE_ROW(2, 360, 360, 4095, "p43162_32_standardanzeige/p43162_32_standardanzeige",
                 "STD. MEAS.PAGE", 1, -50, "0.0##"),
    DTM_PAGE_BAR(4680, 6120),
    DTM_PAGE_HELP_PLAIN("ctlParamHelp", 7200, 6120),
    DTM_PAGE_SITE,
};

constexpr int kLayoutOneColumn = 1;

}  // namespace

display::display() : BarPage(PageDesign{"display", kForm}) {}

void display::InitControls() {
    BarPage::InitControls();
    const auto panel = Find("Shape", 0);
    // The panel's Top is taken as pixels, narrowed to 16 bits and turned into twips, the unit of
    // the row positions. Without a panel the rows start 30 pixels below zero.
    const int firstTop =
        PixelsToTwips(static_cast<int16_t>(panel ? panel->Top() : 0)) + PixelsToTwips(30);
    LayoutParameterControls(firstTop, Controls(), kLayoutOneColumn);
}

void LayoutParameterControls(int FirstTop, const std::vector<widgets::ControlPtr>& Controls,
                             int Mode) {
    std::vector<std::shared_ptr<framework::ctlParameter>> rows;
    for (const widgets::ControlPtr& control : Controls) {
        if (control->Name() != "ctlParameter") continue;
        if (auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control)) {
            rows.push_back(std::move(row));
        }
    }
    // The caller's order need not follow the index, and the stacking below depends on it. Rows
    // with equal indexes keep the caller's order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a->Index() < b->Index(); });
    int top = FirstTop;
    for (const auto& row : rows) {
        row->SetHeight(315);
        row->SetWidth(4000);
        row->SetLabelWidth(-50);
        row->SetTop(top);
        if (Mode == kLayoutOneColumn) {
            row->SetLeft(315);
            // At 15 twips to a pixel the step is 345, which leaves 30 twips between rows 315 high.
            top += PixelsToTwips(23);
        }
    }
}

}  // namespace ui::pages
