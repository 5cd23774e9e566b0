/*
 * Implements two control input pages that share layout and behaviour. CI_FORM expands to the whole
 * form from a width and two tags, and ControlInputPage keeps the one image that differs, which its
 * diagram override puts into the signal chain. The derived classes only choose name, form and
 * image.
 */
#include "ui/pages/page_control_input.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/pages/diagram_bar_page.h"
#include "ui/pages/form_rows.h"
#include "ui/pages/input_page_rows.h"
#include "ui/pages/input_page_steps.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// clang-format off
#define CI_FORM(width, selectionTag, modeTag)                                                 \
    DTM_PAGE_FORM(width, 8700),                                                               \
    DTM_INPUT_ROW(2, 360, 360, 4305, selectionTag, "MEASUREMENT", 3, -40, 0, ""),             \
    DTM_INPUT_ROW(12, 360, 720, 4305, modeTag, "INVERT SIGNAL", 3, -40, 0, "0.0##"),          \
    DTM_PAGE_SITE,                                                                            \
    DTM_PAGE_BAR(4560, 7440),                                                                 \
    DTM_PAGE_HELP("ctlParamHelp1", 7080, 7440),                                               \
    DTM_PAGE_DIAGRAM(240, 6840, 9375, 1215),                                                  \
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6495),                                                  \
    DTM_PAGE_PANEL(1, 120, 6720, 9615, 1455)
// clang-format on

const widgets::FormRow kFormA[] = {
    CI_FORM(9870, "p43230_32_ctrl_a_auswahl/p43230_32_ctrl_a_auswahl",
            "p38851_32_steuereingang_a_modus/p38851_32_steuereingang_a_modus"),
};
// Differs from kFormA in the form width, 9900 against 9870, and in the two tags; the row indexes 2
// and 12 are the same in both.
const widgets::FormRow kFormB[] = {
    CI_FORM(9900, "p43200_32_ctrl_b_auswahl/p43200_32_ctrl_b_auswahl",
            "p38861_32_steuereingang_b_modus/p38861_32_steuereingang_b_modus"),
};

}  // namespace

// m_Block8 is set after the BarPage part is built, and a virtual call from that part's constructor
// would not reach this class, so the diagram can be configured only once the page is constructed.
ControlInputPage::ControlInputPage(const char* name, std::span<const widgets::FormRow> form,
                                   int32_t block8)
    : BarPage(PageDesign{name, form, PageVariant::Diagram, 2}), m_Block8(block8) {}

// Sensor and calibration are passed in their plain form, which leaves the image in m_Block8 as the
// highlighted one among the three given.
void ControlInputPage::ConfigureOrientationArea() {
    ConfigureOrientationChain(OrientationArea(),
                              SignalChain(oabim_Sensor_N, oabim_Calib_N, m_Block8));
}

// The lower-case letter in the image constant matters: the concentration chain uses a different
// constant with a capital A.
control_input_a::control_input_a()
    : ControlInputPage("control_input_a", kFormA, oabim_Digital_Status_Out_a_H) {}
control_input_b::control_input_b()
    : ControlInputPage("control_input_b", kFormB, oabim_Digital_Status_Out_b_H) {}

}  // namespace ui::pages
