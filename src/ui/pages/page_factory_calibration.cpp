/*
 * Shows the sensor's factory data and decides whether it may be edited. AfterDtmKept turns the
 * text of the function call into one flag, InitControls applies it once the controls exist, and
 * both change notifications apply it again after the rows have been refreshed. Nothing else here
 * writes the flag, so the decision holds until AfterDtmKept runs again. The last three go through
 * SetControlsLocked, which treats locking and unlocking differently.
 */
#include "ui/pages/page_factory_calibration.h"

#include <exception>
#include <string>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/ctl_read_write.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// The function call of the factory calibration node carries this attribute.
constexpr const char* kEditableFunctionId = "functionId=\"8193\"";

// clang-format off
#define DTM_FACTOR_ROW(index, left, top, tag, label) \
    DTM_PAGE_ROW(index, left, top, 4200, tag, label, 1, -50, "0.0##")
// clang-format on

// Form order (transfers and print lists): the sensor rows, the left column of factors, the
// right column. CF21 and CF22 carry the indexes 30 and 29; the tags bind the rows.
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9930, 9450),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 7335),
    DTM_PAGE_PANEL(1, 120, 7560, 9615, 1455),
    DTM_PAGE_DIAGRAM(240, 7680, 9375, 1215),
    DTM_PAGE_HELP_PLAIN("ctlParamHelp1", 7080, 8280),
    DTM_PAGE_BAR(4560, 8280),
    DTM_PAGE_SITE,
    DTM_PAGE_ROW(0, 360, 360, 4200, "p53636_32_uc_transducer_type/p53636_32_uc_transducer_type",
                 "SENSOR_TYPE", 3, -50, "0.0##"),
    DTM_PAGE_ROW(38, 360, 720, 4200,
                 "p53843_32_uc_transducer_size_union/p53843_32_uc_transducer_size_union",
                 "SENSOR_SIZE", 3, -50, "0.0##"),
    DTM_PAGE_ROW(39, 360, 1080, 4200,
                 "p53844_32_uc_transducer_material_union/p53844_32_uc_transducer_material_union",
                 "SENSOR_MAT", 3, -50, "0.0##"),
    DTM_PAGE_ROW_UNIT(
        5, 360, 1560, 4200,
        "s53751_32_f_maximum_instrument_temperature/p53750_32_f_maximum_instrument_temperature",
        "SPEC_MAX_TEMPER", 1, -50, -10, "0.0##"),
    DTM_PAGE_ROW_UNIT(
        10, 360, 1920, 4200,
        "s53753_32_f_minimum_instrument_temperature/p53752_32_f_minimum_instrument_temperature",
        "SPEC_MIN_TEMPER", 1, -50, -10, "0.0##"),
    DTM_FACTOR_ROW(11, 360, 2400, "p53754_32_f_cf1/p53754_32_f_cf1", "CF1"),
    DTM_FACTOR_ROW(12, 360, 2760, "p53756_32_f_cf2/p53756_32_f_cf2", "CF2"),
    DTM_FACTOR_ROW(13, 360, 3120, "p53758_32_f_cf3/p53758_32_f_cf3", "CF3"),
    DTM_FACTOR_ROW(14, 360, 3480, "p53760_32_f_cf4/p53760_32_f_cf4", "CF4"),
    DTM_FACTOR_ROW(15, 360, 3840, "p53762_32_f_cf5/p53762_32_f_cf5", "CF5"),
    DTM_FACTOR_ROW(16, 360, 4200, "p53764_32_f_cf6/p53764_32_f_cf6", "CF6"),
    DTM_FACTOR_ROW(17, 360, 4560, "p53766_32_f_cf7/p53766_32_f_cf7", "CF7"),
    DTM_FACTOR_ROW(18, 360, 4920, "p53768_32_f_cf8/p53768_32_f_cf8", "CF8"),
    DTM_FACTOR_ROW(19, 360, 5280, "p53770_32_f_cf11/p53770_32_f_cf11", "CF11"),
    DTM_FACTOR_ROW(20, 360, 5640, "p53772_32_f_cf12/p53772_32_f_cf12", "CF12"),
    DTM_FACTOR_ROW(21, 360, 6000, "p53774_32_f_cf13/p53774_32_f_cf13", "CF13"),
    DTM_FACTOR_ROW(22, 360, 6360, "p53776_32_f_cf14/p53776_32_f_cf14", "CF14"),
    DTM_FACTOR_ROW(23, 360, 6720, "p53778_32_f_cf15/p53778_32_f_cf15", "CF15"),
    DTM_FACTOR_ROW(24, 5280, 2400, "p53780_32_f_cf16/p53780_32_f_cf16", "CF16"),
    DTM_FACTOR_ROW(25, 5280, 2760, "p53782_32_f_cf17/p53782_32_f_cf17", "CF17"),
    DTM_FACTOR_ROW(26, 5280, 3120, "p53784_32_f_cf18/p53784_32_f_cf18", "CF18"),
    DTM_FACTOR_ROW(27, 5280, 3480, "p53786_32_f_cf19/p53786_32_f_cf19", "CF19"),
    DTM_FACTOR_ROW(28, 5280, 3840, "p53788_32_f_cf20/p53788_32_f_cf20", "CF20"),
    DTM_FACTOR_ROW(30, 5280, 4200, "p53790_32_f_cf21/p53790_32_f_cf21", "CF21"),
    DTM_FACTOR_ROW(29, 5280, 4560, "p53792_32_f_cf22/p53792_32_f_cf22", "CF22"),
    DTM_FACTOR_ROW(31, 5280, 4920, "p53794_32_f_cf23/p53794_32_f_cf23", "CF23"),
    DTM_FACTOR_ROW(32, 5280, 5280, "p53796_32_f_cf24/p53796_32_f_cf24", "CF24"),
    DTM_FACTOR_ROW(33, 5280, 5640, "p53798_32_c_cf25/p53798_32_c_cf25", "CF25"),
    DTM_FACTOR_ROW(34, 5280, 6000, "p53800_32_f_cf26/p53800_32_f_cf26", "CF26"),
    DTM_FACTOR_ROW(35, 5280, 6360, "p53802_32_f_cf27/p53802_32_f_cf27", "CF27"),
};

#undef DTM_FACTOR_ROW

// Sensor, calibration (highlighted), filter, self test, selection, filter, scaling, self test,
// current output A.
constexpr OrientationChain kChain = {
    oast_Size125,
    oabrp_None,
    {slt_Standard, slt_Standard, slt_Standard},
    {oabim_Sensor_N, oabim_Calib_H, oabim_Filter_N, oabim_Selftest_N, oabim_Selection_N,
     oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, oabim_Current_Out_A_N, oabim_None,
     oabim_None, oabim_None, oabim_None, oabim_None},
};

}  // namespace

// The flag is still false at this point; the lock is decided later, when the function call can be
// read.
factory_calibration::factory_calibration()
    : DiagramBarPage(PageDesign{"factory_calibration", kForm}, kChain) {}

void factory_calibration::AfterDtmKept() {
    // A search without a hit returns npos, so an empty call or one with functionId="8192" gives
    // true and locks the page. The double quotes are part of the text searched for:
    // functionId='8193' locks it too.
    m_bControlsLocked = FunctionCall().find(kEditableFunctionId) == std::string::npos;
}

void factory_calibration::InitControls() {
    // The base set-up has to come first, because the lock loop can reach only controls that are
    // already there.
    DiagramBarPage::InitControls();
    // Called with false as well, which frees the controls other than parameter rows on an editable
    // page.
    SetControlsLocked(m_bControlsLocked);
}

void factory_calibration::IPrivateGUI_ParameterChanged(const framework::DataElementPtr& pda) {
    UpdateParameterControl(pda);
    // Has to follow the update, which would otherwise have the last word on the row's lock. There
    // is no call with false, because on an editable page the lock that the link has just set must
    // stand.
    if (m_bControlsLocked) SetControlsLocked(true);
}

void factory_calibration::IPrivateGUI_ParameterSetChanged() {
    UpdateAllControls();
    // A changed set refreshes all rows at once, so the whole page is locked again, in the same
    // order as for a single element: first the update, then the lock.
    if (m_bControlsLocked) SetControlsLocked(true);
}

// With true, rows and other controls are treated alike. With false, a row meets the continue and
// keeps what its link set, so a read-only element stays locked on an editable page.
void factory_calibration::SetControlsLocked(bool bLocked) {
    for (const widgets::ControlPtr& control : Controls()) {
        // A row's lock belongs to its parameter link; only the page's own lock is given back.
        if (!bLocked && std::dynamic_pointer_cast<framework::ctlParameter>(control)) continue;
        // The try stands inside the loop so that one control that refuses the property does not
        // end the run for those after it.
        try {
            control->SetProperty("Locked", platform::Variant(bLocked));
        } catch (const std::exception&) {
            // Controls without a lock (panels, the diagram) are skipped.
        }
    }
}

}  // namespace ui::pages
