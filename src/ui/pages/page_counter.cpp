/*
 * Builds four counter pages from one behaviour class and four constant forms. The row macros fix
 * index, place and label, so CounterPage can address a row by its number in every form and take
 * the tag from the control itself. Set-up ends with change notices for the two set values. The
 * value of the function row switches the plus-minus sign between cut-off and hysteresis, and five
 * volume/mass pairs are handed on to be arranged as alternatives. Changing an index in a macro
 * therefore means changing the row constants further down as well.
 */
#include "ui/pages/page_counter.h"

#include <string>
#include <vector>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/parameters.h"
#include "platform/variant.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/pages/diagram_bar_page.h"
#include "ui/pages/form_rows.h"
#include "ui/pages/input_page_rows.h"
#include "ui/pages/input_page_steps.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// The rows whose form gives no unit width take the row's own.
constexpr int32_t kDefUnit = framework::kDefaultUnitWidth;

// The settings rows (a counter's own elements) and the command rows with the set values;
// commandLabelWidth is the label width of the reset, set and stop rows.
// clang-format off
#define CNT_SETTINGS(function, measurement, cutoffVolume, cutoffVolumeHysteresis, cutoffMass,     \
                     cutoffMassHysteresis, timeConstant, presetVolume, presetMass)                \
    DTM_INPUT_ROW(1, 360, 360, 4305, function, "FCT OF CNT", 3, -45, 0, ""),                    \
    DTM_INPUT_ROW(2, 360, 720, 4305, measurement, "MEASUREMENT", 3, -45, 0, ""),                \
    DTM_INPUT_ROW(9, 360, 1080, 4305, cutoffVolume, "LOW FLOW CUTOFF", 1, -45, 0, "0.0##"),     \
    DTM_INPUT_ROW(10, 5160, 1080, 3705, cutoffVolumeHysteresis, " 100%", 1, 0, -35, "0.0##"),   \
    DTM_INPUT_ROW(5, 360, 1200, 4305, cutoffMass, "LOW FLOW CUTOFF", 1, -45, 0, "0.0##"),       \
    DTM_INPUT_ROW(6, 5160, 1200, 3705, cutoffMassHysteresis, " 100%", 1, 0, -35, "0.0##"),      \
    DTM_INPUT_ROW(3, 360, 1440, 4305, timeConstant, "TIME CONST", 1, -45, kDefUnit, "0.0##"),   \
    DTM_INPUT_ROW(25, 360, 1800, 4305, presetVolume, "PRESET VAL", 1, -45, kDefUnit, "0.0##"),  \
    DTM_INPUT_ROW(4, 360, 1920, 4305, presetMass, "PRESET VAL", 1, -45, kDefUnit, "0.0##")
// Rows of type 5 are the commands; in each form their tags end in a slash with nothing after it,
// while the two set-value rows of type 1 carry a full two-part tag. The start row does not use
// commandLabelWidth but stays at -45. Set command and set value come in volume and mass versions;
// reset, stop and start have one row each.
#define CNT_COMMANDS(commandLabelWidth, reset, setVolume, setMass, setValueVolume, setValueMass, \
                     stop, start)                                                                \
    DTM_INPUT_ROW(7, 360, 2640, 4305, reset, "RESET COUNTER", 5, commandLabelWidth, 0, "0.0##"), \
    DTM_INPUT_ROW(0, 360, 3240, 4305, setVolume, "SET COUNTER", 5, commandLabelWidth, 0,        \
                  "0.0##"),                                                                      \
    DTM_INPUT_ROW(14, 360, 3360, 4305, setMass, "SET COUNTER", 5, commandLabelWidth, 0,         \
                  "0.0##"),                                                                      \
    DTM_INPUT_ROW(8, 360, 3600, 4305, setValueVolume, "SET CNT", 1, -45, kDefUnit, "0.0##"),    \
    DTM_INPUT_ROW(11, 360, 3720, 4305, setValueMass, "SET CNT", 1, -45, kDefUnit, "0.0##"),     \
    DTM_INPUT_ROW(12, 360, 4200, 4305, stop, "STOP COUNTER", 5, commandLabelWidth, 0, "0.0##"), \
    DTM_INPUT_ROW(13, 360, 4560, 4305, start, "START COUNTER", 5, -45, 0, "0.0##")
// The sign sits in the gap between the cut-off row and its hysteresis row: the first ends at 360 +
// 4305 = 4665, the label covers 4800 to 5025, and the second starts at 5160. Its Top of 1080 is
// that of the volume rows 9 and 10. The label is found later by name and index, so both must stay
// as they are.
#define CNT_OTHERS                                                                            \
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6495),                                                  \
    DTM_PAGE_PANEL(1, 120, 6720, 9615, 1455),                                                 \
    {New<widgets::Label>, "DblValBinder", 0, "", 4800, 1080, 225, 315, " ±",                  \
     {{"BackStyle", 0}, {"FontName", "Arial"}, {"FontSize", 12.0}}},                          \
    DTM_PAGE_DIAGRAM(240, 6840, 9375, 1215),                                                  \
    DTM_PAGE_BAR(4560, 7440),                                                                 \
    DTM_PAGE_HELP("ctlParamHelp1", 7080, 7440),                                               \
    DTM_PAGE_SITE
// kFirstCounterB and kFirstCounterC both expand this block, so an edit here reaches both forms;
// they differ in their command rows and width. A cut-off value and its hysteresis share the first
// part of their tag and differ in the second.
#define CNT_COUNTER_C_SETTINGS                                                                 \
    CNT_SETTINGS("p39002_32_zaehler_c_steuerung/p39002_32_zaehler_c_steuerung",                \
                 "p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c",                  \
                 "s43300_32_zaehler_c_smu_volumendurchfl/"                                     \
                 "p43301_32_zaehler_c_smu_wert_volumendurchfl",                                \
                 "s43300_32_zaehler_c_smu_volumendurchfl/"                                     \
                 "p43302_32_zaehler_c_smu_hysterese_volumendu",                                \
                 "s43303_32_zaehler_c_smu_massedfl/p43304_32_zaehler_c_smu_wert_massedfl",     \
                 "s43303_32_zaehler_c_smu_massedfl/p43305_32_zaehler_c_smu_hysteres_massedfl", \
                 "p38954_32_zaehler_c_zeitkonstante/p38954_32_zaehler_c_zeitkonstante",        \
                 "s43307_32_zaehler_c_vorwahlwert_volumen_ein/"                                \
                 "p43306_32_zaehler_c_vorwahlwert_volumen",                                    \
                 "s43309_32_zaehler_c_vorwahlwert_masse_einhe/"                                \
                 "p43308_32_zaehler_c_vorwahlwert_masse")
// clang-format on

const widgets::FormRow kFirstCounterB[] = {
    DTM_PAGE_FORM(9930, 8700),
    CNT_COUNTER_C_SETTINGS,
    CNT_COMMANDS(-45, "p6402_28_Zaehler_B/", "p6402_28_Set_Zaehler_B_volume/",
                 "p6402_28_Set_Zaehler_B_mass/",
                 "s42794_32_setzwert_zaehler_b_vol_x_einh/p42792_32_setzwert_zaehler_b_volumen",
                 "s42795_32_setzwert_zaehler_b_masse_x_einh/p42793_32_setzwert_zaehler_b_masse",
                 "p6451_28_Stop_Zaehler_B/", "p6450_28_Start_Zaehler_B/"),
    CNT_OTHERS,
};

// Uses -40 as the label width of the reset, set and stop rows, where kFirstCounterB uses -45, and
// a form width of 9900 against 9930.
const widgets::FormRow kFirstCounterC[] = {
    DTM_PAGE_FORM(9900, 8700),
    CNT_COUNTER_C_SETTINGS,
    CNT_COMMANDS(-40, "p10242_28_Zaehler_C/", "p10242_28_Set_Zaehler_C_volume/",
                 "p10242_28_Set_Zaehler_C_mass/",
                 "s42788_32_setzwert_zaehler_c_vol_x_einh/p42786_32_setzwert_zaehler_c_volumen",
                 "s42789_32_setzwert_zaehler_c_masse_x_einh/p42787_32_setzwert_zaehler_c_masse",
                 "p10291_28_Stop_Zaehler_C/", "p10290_28_Start_Zaehler_C/"),
    CNT_OTHERS,
};

// Settings and commands both belong to counter D here, so this form shares no element tags with
// the two above.
const widgets::FormRow kCounterD[] = {
    DTM_PAGE_FORM(9870, 8700),
    CNT_SETTINGS("p39027_32_zaehler_d_steuerung/p39027_32_zaehler_d_steuerung",
                 "p42153_32_messwert_zaehler_d/p42153_32_messwert_zaehler_d",
                 "s43320_32_zaehler_d_smu_volumendurchfl/"
                 "p43321_32_zaehler_d_smu_wert_volumendurchfl",
                 "s43320_32_zaehler_d_smu_volumendurchfl/"
                 "p43322_32_zaehler_d_smu_hysterese_volumendu",
                 "s43323_32_zaehler_d_smu_massedfl/p43324_32_zaehler_d_smu_wert_massedfl",
                 "s43323_32_zaehler_d_smu_massedfl/p43325_32_zaehler_d_smu_hysteres_massedfl",
                 "p38979_32_zaehler_d_zeitkonstante/p38979_32_zaehler_d_zeitkonstante",
                 "s43327_32_zaehler_d_vorwahlwert_volumen_ein/"
                 "p43326_32_zaehler_d_vorwahlwert_volumen",
                 "s43329_32_zaehler_d_vorwahlwert_masse_einhe/"
                 "p43328_32_zaehler_d_vorwahlwert_masse"),
    CNT_COMMANDS(-40, "p10498_28_Zaehler_D/", "p10498_28_Set_Zaehler_D_volume/",
                 "p10498_28_Set_Zaehler_D_mass/",
                 "s42782_32_setzwert_zaehler_d_vol_x_einh/p42780_32_setzwert_zaehler_d_volumen",
                 "s42783_32_setzwert_zaehler_d_masse_x_einh/p42781_32_setzwert_zaehler_d_masse",
                 "p10547_28_Stop_Zaehler_D/", "p10546_28_Start_Zaehler_D/"),
    CNT_OTHERS,
};

// Has the same size and label widths as kCounterD; only the tags differ. The arguments are
// positional and all strings, so a swapped pair would compile and tie a row to the wrong element.
const widgets::FormRow kCounterA[] = {
    DTM_PAGE_FORM(9870, 8700),
    CNT_SETTINGS("p38202_32_zaehler_a_steuerung/p38202_32_zaehler_a_steuerung",
                 "p42154_32_messwert_zaehler_a/p42154_32_messwert_zaehler_a",
                 "s43340_32_zaehler_a_smu_volumendurchfl/"
                 "p43341_32_zaehler_a_smu_wert_volumendurchfl",
                 "s43340_32_zaehler_a_smu_volumendurchfl/"
                 "p43342_32_zaehler_a_smu_hysterese_volumendu",
                 "s43343_32_zaehler_a_smu_massedfl/p43344_32_zaehler_a_smu_wert_massedfl",
                 "s43343_32_zaehler_a_smu_massedfl/p43345_32_zaehler_a_smu_hysteres_massedfl",
                 "p38154_32_zaehler_a_zeitkonstante/p38154_32_zaehler_a_zeitkonstante",
                 "s43347_32_zaehler_a_vorwahlwert_volumen_ein/"
                 "p43346_32_zaehler_a_vorwahlwert_volumen",
                 "s43349_32_zaehler_a_vorwahlwert_masse_einhe/"
                 "p43348_32_zaehler_a_vorwahlwert_masse"),
    CNT_COMMANDS(-40, "p6146_28_Zaehler_A/", "p6146_28_Set_Zaehler_A_volume/",
                 "p6146_28_Set_Zaehler_A_mass/",
                 "s42814_32_setzwert_zaehler_a_vol_x_einh/p42812_32_setzwert_zaehler_a_volumen",
                 "s42815_32_setzwert_zaehler_a_masse_x_einh/p42813_32_setzwert_zaehler_a_masse",
                 "p6195_28_Stop_Zaehler_A/", "p6194_28_Start_Zaehler_A/"),
    CNT_OTHERS,
};

// Index of the row CNT_SETTINGS labels "FCT OF CNT"; UpdateSelectorLabels reads that row's
// element.
constexpr int kFunctionRow = 1;
// Alternative pairs, volume row first, in the order they are arranged: cut-off value,
// cut-off hysteresis, set command, preset value, set value.
constexpr int kPairs[][2] = {{9, 5}, {10, 6}, {0, 14}, {25, 4}, {8, 11}};
// The set values announced at the end of set-up, volume first.
constexpr int kSetValueRows[] = {8, 11};

}  // namespace

// The four counter pages differ only in the name and form passed through here; variant and the
// last design value are common to them.
CounterPage::CounterPage(const char* name, std::span<const widgets::FormRow> form)
    : BarPage(PageDesign{name, form, PageVariant::Diagram, 2}) {}

// Reads the tag from the control, so the same row number leads to the right element on whichever
// counter page is running. The result of Get is used without a check, so Index must be one that
// the form defines.
std::string CounterPage::TagOf(int Index) const {
    return Get<framework::ctlParameter>("ctlParameter", Index)->ParameterTag();
}

// The base set-up runs first and the notices follow it, volume (row 8) before mass (row 11). They
// are sent on every set-up and change no value themselves.
void CounterPage::InitControls() {
    BarPage::InitControls();
    for (const int index : kSetValueRows) AnnounceElement(*RequireContext(), TagOf(index));
}

// No counter letter enters the chain: all four pages show the same diagram, with the highlighted
// sum image as the last of the three given.
void CounterPage::ConfigureOrientationArea() {
    ConfigureOrientationChain(OrientationArea(),
                              SignalChain(oabim_Sensor_N, oabim_Calib_N, oabim_Sum_H));
}

// Sets only the visibility of the plus-minus sign, based on the function element's transient
// value. The element is found through the tag of row 1, so each page follows its own form's
// function setting.
void CounterPage::UpdateSelectorLabels() {
    const platform::Variant function = RequireContext()
                                           ->Parameters()
                                           ->Item(TagOf(kFunctionRow))
                                           ->IPrivateDataElement_TransientValue();
    const auto sign = Item("DblValBinder", 0);
    // Function 0 hides the sign and ends the step.
    if (platform::VbEquals(function, platform::Variant(0))) {
        sign->SetVisible(false);
        return;
    }
    // Values 1, 2 and 3 show the sign. With 2, the test against 0 fails, the pass for 1 does
    // nothing and the pass for 2 shows it. A value outside 0 to 3 matches no pass, so the sign
    // keeps the visibility it had.
    for (const int32_t shown : {1, 2, 3}) {
        if (platform::VbEquals(function, platform::Variant(shown))) sign->SetVisible(true);
    }
}

// Hands each pair on as a volume row with a one-entry list holding its mass row. For the pair {9,
// 5} these are the two cut-off rows, at Top 1080 and 1200. In every pair the design places are
// just 120 apart while a row is 315 high, so the two would overlap if both were shown where the
// form puts them.
void CounterPage::ArrangeAlternativeRows() {
    for (const auto& [volume, mass] : kPairs) {
        PlaceAlternativeRows(TagOf(volume), std::vector<std::string>{TagOf(mass)});
    }
}

// The names counter__1 and counter_1 differ by one underscore and select different forms, the
// first with the commands of counter B, the second with those of counter C.
counter__1::counter__1() : CounterPage("counter__1", kFirstCounterB) {}
counter_1::counter_1() : CounterPage("counter_1", kFirstCounterC) {}
// The number in the name does not follow the counter's letter: counter_2 works on counter D and
// counter_3 on counter A.
counter_2::counter_2() : CounterPage("counter_2", kCounterD) {}
counter_3::counter_3() : CounterPage("counter_3", kCounterA) {}

}  // namespace ui::pages
