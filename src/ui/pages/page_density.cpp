/*
 * Builds the density page from a table of controls, then uses two overrides for what the table
 * leaves open: the look of the diagram and the final place of one row. The constructor hands kForm
 * to BarPage. The two tag constants serve both the table and ArrangeAlternativeRows, so the rows
 * are looked up by the same text that created them.
 */
#include "ui/pages/page_density.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/frame/style_guide_services.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

constexpr const char* kFixedDensity = "s53266_32_f_fixed_density_s520/p53337_32_f_fixed_density";
constexpr const char* kReferenceTemperature =
    "s53270_32_f_refered_temperature_s520/p53339_32_f_refered_temperature";

#define DENSITY_ROW(index, top, tag, label, type) \
    DTM_PAGE_ROW_EX(index, 360, top, 5775, tag, label, type, -35, -25, "0.0##", true)

// In the form's order of controls (transfers, print lists, rows sharing a place).
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9885, 9450),
    DTM_PAGE_BAR(4680, 8280),
    DENSITY_ROW(3, 1080, "p53347_32_f_ref_density_slope/p53347_32_f_ref_density_slope",
                "REF_DENSITY_SLOPE", 1),
    DENSITY_ROW(2, 840, kReferenceTemperature, "DENSITY_REF_TEMP", 1),
    DENSITY_ROW(1, 720, kFixedDensity, "FIXED_DENSITY_VAL", 1),
    DTM_PAGE_HELP("ctlParamHelp1", 7200, 8280),
    DENSITY_ROW(0, 360, "p53325_32_uc_density_mode/p53325_32_uc_density_mode", "DENSITY_MODE_SEL",
                3),
    DTM_PAGE_DIAGRAM(240, 7680, 9375, 1215),
    DTM_PAGE_PANEL(1, 120, 7560, 9615, 1455),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 7335),
    DTM_PAGE_SITE,
};

#undef DENSITY_ROW

// The measuring chain with the calibration block highlighted.
constexpr ctlOrientationArea::BlockImages kBlocks = {
    oabim_Sensor_N, oabim_Calib_H,   oabim_Filter_N,   oabim_Selftest_N,     oabim_Selection_N,
    oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, oabim_Current_Out_A_N};

}  // namespace

density::density() : BarPage(PageDesign{"density", kForm, PageVariant::Diagram}) {}

void density::ConfigureOrientationArea() {
    // An orientation area that is absent or of another type gives a null pointer here, and the
    // diagram is then left as it is.
    const auto area = std::dynamic_pointer_cast<ctlOrientationArea>(OrientationArea());
    if (area) {
        area->Configure(oast_Size125, oabrp_None, slt_Standard, slt_Standard, slt_Standard,
                        kBlocks);
    }
}

void density::ArrangeAlternativeRows() {
    // Read at run time, so the reference temperature row follows the fixed density row even if
    // that no longer stands at its design Top of 720. The 840 in the table is only a start value.
    // Both tags must stay in kForm for the lookups.
    const int top = GetParamControl(kFixedDensity, Controls())->Top();
    GetParamControl(kReferenceTemperature, Controls())->SetTop(top);
}

}  // namespace ui::pages
