/*
 * Checks that the given control is an orientation diagram and gives it a fixed chain in which only
 * the ninth block varies.
 */
#include "ui/pages/output_page_diagram.h"

#include "platform/vb_error.h"
#include "ui/controls/ctl_orientation_area.h"

namespace ui::pages {

void ConfigureOutputDiagram(const widgets::ControlPtr& Area, int32_t HighlightedBlock) {
    const auto diagram = std::dynamic_pointer_cast<ctlOrientationArea>(Area);
    // The cast yields null for an empty pointer and for another control type alike, so one test
    // covers both.
    if (!diagram) {
        platform::RaiseError(platform::vbErrObjectNotSet, "No orientation diagram on the page");
    }
    diagram->Configure(
        oast_Size125, oabrp_None, slt_Standard, slt_Standard, slt_Standard,
        {oabim_Sensor_N, oabim_Calib_N, oabim_Filter_N, oabim_Selftest_N, oabim_Selection_N,
         oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, HighlightedBlock, oabim_None,
         oabim_None, oabim_None, oabim_None, oabim_None});
}

}  // namespace ui::pages
