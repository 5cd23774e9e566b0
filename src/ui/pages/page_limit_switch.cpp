/*
 * Implements the limit switch pages of terminals A to D as one class with four form tables. The
 * tables give corresponding rows the same index, so the shared code works with index lists and
 * asks the controls for the terminal's own tags. Each measured quantity has its own limit row and,
 * except for temperature, a hysteresis row; all of them are stacked on one line. The measurement
 * parameter decides whether the sign between the two columns shows. The diagram step also aligns
 * the initial units of five hysteresis rows.
 */
#include "ui/pages/page_limit_switch.h"

#include <string>
#include <vector>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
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

// clang-format off
#define LS_LIMIT(index, top, tag, label, unitWidth) \
    DTM_INPUT_ROW(index, 360, top, 4305, tag, label, 1, -40, unitWidth, "0.0##")
// Second column, with label width 0 where the limit rows have -40. It starts at 5160, clear of the
// limit rows, which end at 360 + 4305 = 4665; the sign in LS_TAIL fills 4800 to 5025 between them.
#define LS_HYSTERESIS(index, top, tag) \
    DTM_INPUT_ROW(index, 5160, top, 3975, tag, " 100%", 1, 0, -35, "0.0##")
#define LS_HELP DTM_PAGE_HELP_PLAIN("ctlParamHelp1", 7080, 7680)
// Lies inside panel 1 of LS_TAIL with 120 on every side, for example 6840 - 6720 at the top and
// 8175 - 8055 at the bottom, so both must be changed together.
#define LS_AREA DTM_PAGE_DIAGRAM(240, 6840, 9375, 1215)
// The rows every limit switch form ends with: the panels with the hysteresis sign between
// them, the parameter site.
#define LS_TAIL                                                                               \
    DTM_PAGE_PANEL(1, 120, 6720, 9615, 1455),                                                 \
    {New<widgets::Label>, "DblValBinder", 0, "", 4800, 720, 225, 315, " ±",                   \
     {{"BackStyle", 0}, {"FontName", "Arial"}, {"FontSize", 12.0}}},                          \
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6495),                                                  \
    DTM_PAGE_SITE
// clang-format on

// Form order (the order of transfers, print lists and captions); screen order is by Top.
const widgets::FormRow kFormA[] = {
    DTM_PAGE_FORM(9870, 8700),
    DTM_PAGE_BAR(4440, 7680),
    DTM_INPUT_ROW(
        11, 360, 1440, 4305,
        "p38016_32_stromausgang_a_ctrl_vorzeichen/p38016_32_stromausgang_a_ctrl_vorzeichen",
        "POLARITY", 3, -40, 0, ""),
    LS_HYSTERESIS(6, 3480, "s4448_32_limit_a_conc1/p4441_32_hysteresis_conc_a"),
    LS_LIMIT(13, 3480, "s4448_32_limit_a_conc1/p4440_32_limit_value_conc_a", "RANGE A CONC1", 0),
    LS_HYSTERESIS(8, 1200, "s42463_32_grenzwert_a_leitfaehigkeit/p43033_32_hysterese_dichte_a"),
    LS_HYSTERESIS(4, 960,
                  "s42461_32_grenzwert_a_massedurchfluss/p43031_32_hysterese_massedurchf_a"),
    LS_HYSTERESIS(1, 840,
                  "s42460_32_grenzwert_a_volumendurchfluss/p43030_32_hysterese_volumendurchf_a"),
    LS_LIMIT(7, 1200, "s42463_32_grenzwert_a_leitfaehigkeit/p43028_32_schwelle_dichte_a",
             "LIMIT VALUE VEL", 0),
    LS_LIMIT(5, 1080,
             "s42462_32_grenzwert_a_spulentemperatur/p43027_32_schwelle_spulentemperatur_a",
             "LIMIT VALUE TEMP", -10),
    LS_LIMIT(3, 960, "s42461_32_grenzwert_a_massedurchfluss/p43026_32_schwelle_massedurchf_a",
             "LIMIT VALUE MASS FLOW", 0),
    LS_LIMIT(0, 840, "s42460_32_grenzwert_a_volumendurchfluss/p43025_32_schwelle_volumendurchf_a",
             "LIMIT VALUE VOL FLOW", 0),
    LS_HELP,
    DTM_INPUT_ROW(2, 360, 360, 4305, "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a",
                  "MEASUREMENT", 3, -40, 0, ""),
    DTM_INPUT_ROW(22, 360, 1800, 4305,
                  "p38054_32_pulsausgang_a_zeitkonstante/p38054_32_pulsausgang_a_zeitkonstante",
                  "TIME CONSTANT", 1, -40, -10, "0.0##"),
    DTM_INPUT_ROW(12, 360, 2160, 4305,
                  "p38252_32_grenzwertschalter_a_signal/p38252_32_grenzwertschalter_a_signal",
                  "INVERT SIGNAL", 3, -40, 0, "0.0##"),
    LS_HYSTERESIS(
        10, 720,
        "s42459_32_grenzwert_a_durchflussgeschwindi/p43029_32_hysterese_geschwindigkeit_a"),
    LS_LIMIT(9, 720,
             "s42459_32_grenzwert_a_durchflussgeschwindi/p43024_32_schwelle_geschwindigkeit_a",
             "LIMIT VALUE VEL FLOW", 0),
    LS_AREA,
    LS_HYSTERESIS(14, 3840, "s4449_32_limit_a_conc2/p4441_32_hysteresis_conc_a"),
    LS_LIMIT(15, 3840, "s4449_32_limit_a_conc2/p4440_32_limit_value_conc_a", "RANGE A CONC2", 0),
    LS_HYSTERESIS(16, 4200, "s4450_32_limit_a_diag1/p42963_32_hysterese_diagnose_a"),
    LS_LIMIT(17, 4200, "s4450_32_limit_a_diag1/p42962_32_schwelle_diagnose_a", "RANGE A DIAG 1", 0),
    LS_HYSTERESIS(18, 4560, "s4451_32_limit_a_diag2/p42963_32_hysterese_diagnose_a"),
    LS_LIMIT(19, 4560, "s4451_32_limit_a_diag2/p42962_32_schwelle_diagnose_a", "RANGE A DIAG 2", 0),
    LS_HYSTERESIS(20, 4920, "s4452_32_limit_a_diag3/p42963_32_hysterese_diagnose_a"),
    LS_LIMIT(21, 4920, "s4452_32_limit_a_diag3/p42962_32_schwelle_diagnose_a", "RANGE A DIAG 3", 0),
    LS_TAIL,
};

// Carries the same 23 indices as kFormA, which the index lists below rely on, but in another
// sequence: the diagnosis and concentration rows come near the start and lie from 3600 to 4080
// instead of 3480 to 4920. These tops don't last, as ArrangeAlternativeRows moves the rows to the
// top of their reference.
const widgets::FormRow kFormB[] = {
    DTM_PAGE_FORM(9885, 8700),
    DTM_PAGE_BAR(4440, 7680),
    LS_HYSTERESIS(20, 4080, "s4502_32_limit_b_diag3/p42966_32_hysterese_diagnose_b"),
    LS_LIMIT(21, 4080, "s4502_32_limit_b_diag3/p42965_32_schwelle_diagnose_b", "RANGE B DIAG 3", 0),
    LS_HYSTERESIS(18, 3960, "s4501_32_limit_b_diag2/p42966_32_hysterese_diagnose_b"),
    LS_LIMIT(19, 3960, "s4501_32_limit_b_diag2/p42965_32_schwelle_diagnose_b", "RANGE B DIAG 2", 0),
    LS_HYSTERESIS(16, 3840, "s4500_32_limit_b_diag1/p42966_32_hysterese_diagnose_b"),
    LS_LIMIT(17, 3840, "s4500_32_limit_b_diag1/p42965_32_schwelle_diagnose_b", "RANGE B DIAG 1", 0),
    LS_HYSTERESIS(14, 3720, "s4499_32_limit_b_conc2/p4491_32_hysteresis_conc_b"),
    LS_LIMIT(15, 3720, "s4499_32_limit_b_conc2/p4490_32_limit_value_conc_b", "RANGE B CONC2", 0),
    LS_LIMIT(13, 3600, "s4498_32_limit_b_conc1/p4490_32_limit_value_conc_b", "RANGE B CONC1", 0),
    LS_HYSTERESIS(6, 3600, "s4498_32_limit_b_conc1/p4491_32_hysteresis_conc_b"),
    DTM_INPUT_ROW(
        11, 360, 1440, 4305,
        "p38716_32_stromausgang_b_ctrl_vorzeichen/p38716_32_stromausgang_b_ctrl_vorzeichen",
        "POLARITY", 3, -40, 0, ""),
    LS_HYSTERESIS(8, 1200, "s42449_32_grenzwert_b_dichte/p43021_32_hysterese_dichte_b"),
    LS_HYSTERESIS(4, 960,
                  "s42447_32_grenzwert_b_massedurchfluss/p43019_32_hysterese_massedurchf_b"),
    LS_HYSTERESIS(1, 840,
                  "s42446_32_grenzwert_b_volumendurchfluss/p43018_32_hysterese_volumendurchf_b"),
    LS_LIMIT(7, 1200, "s42449_32_grenzwert_b_dichte/p43016_32_schwelle_dichte_b",
             "LIMIT VAL DENSITY", 0),
    LS_LIMIT(5, 1080,
             "s42448_32_grenzwert_b_spulentemperatur/p43015_32_schwelle_spulentemperatur_b",
             "LIMIT VALUE TEMP", -10),
    LS_LIMIT(3, 960, "s42447_32_grenzwert_b_massedurchfluss/p43014_32_schwelle_massedurchf_b",
             "LIMIT VALUE MASS FLOW", 0),
    LS_LIMIT(0, 840, "s42446_32_grenzwert_b_volumendurchfluss/p43013_32_schwelle_volumendurchf_b",
             "LIMIT VALUE VOL FLOW", 0),
    LS_HELP,
    DTM_INPUT_ROW(2, 360, 360, 4305, "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b",
                  "MEASUREMENT", 3, -40, 0, ""),
    LS_LIMIT(9, 720,
             "s42445_32_grenzwert_b_durchflussgeschwindi/p43012_32_schwelle_geschwindigkeit_b",
             "LIMIT VALUE VEL FLOW", 0),
    LS_HYSTERESIS(
        10, 720,
        "s42445_32_grenzwert_b_durchflussgeschwindi/p43017_32_hysterese_geschwindigkeit_b"),
    DTM_INPUT_ROW(22, 360, 1800, 4305,
                  "p38754_32_pulsausgang_b_zeitkonstante/p38754_32_pulsausgang_b_zeitkonstante",
                  "TIME CONSTANT", 1, -40, -10, "0.0##"),
    DTM_INPUT_ROW(12, 360, 2160, 4305,
                  "p38302_32_grenzwertschalter_b_signal/p38302_32_grenzwertschalter_b_signal",
                  "INVERT SIGNAL", 3, -40, 0, "0.0##"),
    LS_AREA,
    LS_TAIL,
};

// Index 22, the time constant, is bound to a status output parameter here, while the other three
// forms bind it to a pulse output parameter. A tag can't simply be copied from another terminal's
// form with the letter changed.
const widgets::FormRow kFormC[] = {
    DTM_PAGE_FORM(9855, 8700),
    DTM_PAGE_BAR(4440, 7680),
    LS_HYSTERESIS(20, 4080, "s4552_32_limit_c_diag3/p42969_32_hysterese_diagnose_c"),
    LS_LIMIT(21, 4080, "s4552_32_limit_c_diag3/p42968_32_schwelle_diagnose_c", "RANGE C DIAG 3", 0),
    LS_HYSTERESIS(18, 3960, "s4551_32_limit_c_diag2/p42969_32_hysterese_diagnose_c"),
    LS_LIMIT(19, 3960, "s4551_32_limit_c_diag2/p42968_32_schwelle_diagnose_c", "RANGE C DIAG 2", 0),
    LS_HYSTERESIS(16, 3840, "s4550_32_limit_c_diag1/p42969_32_hysterese_diagnose_c"),
    LS_LIMIT(17, 3840, "s4550_32_limit_c_diag1/p42968_32_schwelle_diagnose_c", "RANGE C DIAG 1", 0),
    LS_HYSTERESIS(14, 3720, "s4549_32_limit_c_conc2/p4541_32_hysteresis_conc_c"),
    LS_LIMIT(15, 3720, "s4549_32_limit_c_conc2/p4540_32_limit_value_conc_c", "RANGE C CONC2", 0),
    DTM_INPUT_ROW(
        11, 360, 1440, 4305,
        "p38091_32_stromausgang_c_ctrl_vorzeichen/p38091_32_stromausgang_c_ctrl_vorzeichen",
        "POLARITY", 3, -40, 0, ""),
    LS_HYSTERESIS(6, 3600, "s4548_32_limit_c_conc1/p4541_32_hysteresis_conc_c"),
    LS_LIMIT(13, 3600, "s4548_32_limit_c_conc1/p4540_32_limit_value_conc_c", "RANGE C CONC1", 0),
    LS_HYSTERESIS(8, 1200, "s42444_32_grenzwert_c_dichte/p43009_32_hysterese_dichte_c"),
    LS_HYSTERESIS(4, 960,
                  "s42442_32_grenzwert_c_massedurchfluss/p43007_32_hysterese_massedurchf_c"),
    LS_HYSTERESIS(1, 840,
                  "s42441_32_grenzwert_c_volumendurchfluss/p43006_32_hysterese_volumendurchf_c"),
    LS_LIMIT(7, 1200, "s42444_32_grenzwert_c_dichte/p43004_32_schwelle_dichte_c",
             "LIMIT VAL DENSITY", 0),
    LS_LIMIT(5, 1080,
             "s42443_32_grenzwert_c_spulentemperatur/p43003_32_schwelle_spulentemperatur_c",
             "LIMIT VALUE TEMP", -10),
    LS_LIMIT(3, 960, "s42442_32_grenzwert_c_massedurchfluss/p43002_32_schwelle_massedurchf_c",
             "LIMIT VALUE MASS FLOW", 0),
    LS_LIMIT(0, 840, "s42441_32_grenzwert_c_volumendurchfluss/p43001_32_schwelle_volumendurchf_c",
             "LIMIT VALUE VOL FLOW", 0),
    LS_HELP,
    DTM_INPUT_ROW(2, 360, 360, 4305, "p42123_32_messwert_klemme_c/p42123_32_messwert_klemme_c",
                  "MEASUREMENT", 3, -40, 0, ""),
    LS_LIMIT(9, 720,
             "s42440_32_grenzwert_c_durchflussgeschwindi/p43000_32_schwelle_geschwindigkeit_c",
             "LIMIT VALUE VEL FLOW", 0),
    LS_HYSTERESIS(
        10, 720,
        "s42440_32_grenzwert_c_durchflussgeschwindi/p43005_32_hysterese_geschwindigkeit_c"),
    DTM_INPUT_ROW(
        22, 360, 1800, 4305,
        "p39042_32_statusausgang_c__zeitkonstante/p39042_32_statusausgang_c__zeitkonstante",
        "TIME CONSTANT", 1, -40, -10, "0.0##"),
    DTM_INPUT_ROW(12, 360, 2160, 4305,
                  "p38352_32_grenzwertschalter_c_signal/p38352_32_grenzwertschalter_c_signal",
                  "INVERT SIGNAL", 3, -40, 0, "0.0##"),
    LS_AREA,
    LS_TAIL,
};

// Polarity, row 11, belongs to the pulse output here and to the current output in the other three
// forms. The numbers follow no fixed step either: the density hysteresis, row 8, is p43033, p43021
// and p43009 on A, B and C but p42288 here.
const widgets::FormRow kFormD[] = {
    DTM_PAGE_FORM(9885, 8700),
    DTM_PAGE_BAR(4560, 7680),
    LS_HYSTERESIS(20, 4080, "s4602_32_limit_d_diag3/p42978_32_hysterese_diagnose_d"),
    LS_LIMIT(21, 4080, "s4602_32_limit_d_diag3/p42977_32_schwelle_diagnose_d", "RANGE D DIAG 3", 0),
    LS_HYSTERESIS(18, 3960, "s4601_32_limit_d_diag2/p42978_32_hysterese_diagnose_d"),
    LS_LIMIT(19, 3960, "s4601_32_limit_d_diag2/p42977_32_schwelle_diagnose_d", "RANGE D DIAG 2", 0),
    LS_HYSTERESIS(16, 3840, "s4600_32_limit_d_diag1/p42978_32_hysterese_diagnose_d"),
    LS_LIMIT(17, 3840, "s4600_32_limit_d_diag1/p42977_32_schwelle_diagnose_d", "RANGE D DIAG 1", 0),
    LS_HYSTERESIS(14, 3720, "s4599_32_limit_d_conc2/p4591_32_hysteresis_conc_d"),
    LS_LIMIT(15, 3720, "s4599_32_limit_d_conc2/p4590_32_limit_value_conc_d", "RANGE D CONC2", 0),
    LS_HYSTERESIS(6, 3600, "s4598_32_limit_d_conc1/p4591_32_hysteresis_conc_d"),
    LS_LIMIT(13, 3600, "s4598_32_limit_d_conc1/p4590_32_limit_value_conc_d", "RANGE D CONC1", 0),
    DTM_INPUT_ROW(11, 360, 1440, 4305,
                  "p38791_32_pulsausgang_d_ctrl_vorzeichen/p38791_32_pulsausgang_d_ctrl_vorzeichen",
                  "POLARITY", 3, -40, 0, ""),
    LS_HYSTERESIS(8, 1200, "s42439_32_grenzwert_d_dichte/p42288_32_hysterese_dichte_d"),
    LS_HYSTERESIS(4, 960,
                  "s42437_32_grenzwert_d_massedurchfluss/p42286_32_hysterese_massedurchf_d"),
    LS_HYSTERESIS(1, 840,
                  "s42436_32_grenzwert_d_volumendurchfluss/p42285_32_hysterese_volumendurchf_d"),
    LS_LIMIT(7, 1200, "s42439_32_grenzwert_d_dichte/p42283_32_schwelle_dichte_d", "LIMIT VALUE VEL",
             0),
    LS_LIMIT(5, 1080,
             "s42438_32_grenzwert_d_spulentemperatur/p42282_32_schwelle_spulentemperatur_d",
             "LIMIT VALUE TEMP", -10),
    LS_LIMIT(3, 960, "s42437_32_grenzwert_d_massedurchfluss/p42281_32_schwelle_massedurchf_d",
             "LIMIT VALUE MASS FLOW", 0),
    LS_LIMIT(0, 840, "s42436_32_grenzwert_d_volumendurchfluss/p42280_32_schwelle_volumendurchf_d",
             "LIMIT VALUE VOL FLOW", 0),
    LS_HELP,
    DTM_INPUT_ROW(2, 360, 360, 4305, "p42133_32_messwert_klemme_d/p42133_32_messwert_klemme_d",
                  "MEASUREMENT", 3, -40, 0, ""),
    LS_LIMIT(9, 720,
             "s42435_32_grenzwert_d_durchflussgeschwindi/p42279_32_schwelle_geschwindigkeit_d",
             "LIMIT VALUE VEL FLOW", 0),
    LS_HYSTERESIS(
        10, 720,
        "s42435_32_grenzwert_d_durchflussgeschwindi/p42284_32_hysterese_geschwindigkeit_d"),
    DTM_INPUT_ROW(22, 360, 1800, 4305,
                  "p38779_32_pulsausgang_d_zeitkonstante/p38779_32_pulsausgang_d_zeitkonstante",
                  "TIME CONSTANT", 1, -40, -10, "0.0##"),
    DTM_INPUT_ROW(12, 360, 2160, 4305,
                  "p38402_32_grenzwertschalter_d_signal/p38402_32_grenzwertschalter_d_signal",
                  "INVERT SIGNAL", 3, -40, 0, "0.0##"),
    LS_AREA,
    LS_TAIL,
};

// Rows by their part: the limit values (row 9 the reference) and hysteresis rows (row 10 the
// reference) of all measured quantities, and the hysteresis rows whose initial units follow
// their units (concentration 1 and 2, diagnosis 1 to 3).
constexpr int kLimitReference = 9;
// Nine rows plus the reference make ten quantities. A new quantity needs its row in all four forms
// under one index and an entry here, or its row stays at the top the form gave it.
constexpr int kLimitRows[] = {0, 3, 5, 7, 13, 15, 17, 19, 21};
constexpr int kHysteresisReference = 10;
// One entry shorter than kLimitRows, since the temperature limit, row 5, has no partner. Nothing
// pairs the lists by position: row 13, the fifth entry there, goes with row 6, the fourth here.
constexpr int kHysteresisRows[] = {1, 4, 8, 6, 14, 16, 18, 20};
// A subset of kHysteresisRows. Flow velocity, volume flow, mass flow and density, rows 10, 1, 4
// and 8, are left out, so the diagram step doesn't align their initial units.
constexpr int kUnitAlignedRows[] = {6, 14, 16, 18, 20};
constexpr int kMeasurementRow = 2;

// The one quantity code tested outside HasHysteresis: it means hide the sign, which a plain false
// from that function doesn't.
constexpr int32_t kTemperature = 23;

// Quantities whose rows have a hysteresis row: flow velocity, volume and mass flow, density,
// concentration and diagnosis (27 and 28 through volume or mass flow).
bool HasHysteresis(const platform::Variant& quantity) {
    // The list jumps from 22 to 24 because 23 is temperature. With 24 the fourth comparison
    // matches and the function returns true; 23 runs through all ten and yields false, and so does
    // an unlisted code such as 31.
    for (const int32_t code : {20, 21, 22, 24, 25, 26, 27, 28, 29, 30}) {
        if (platform::VbEquals(quantity, platform::Variant(code))) return true;
    }
    return false;
}

}  // namespace

// The form and the diagram block are what sets one terminal apart from another. The block is kept
// for ConfigureOrientationArea; the form goes to the base as a view, and the tables behind it are
// namespace-scope constants that live as long as the program.
LimitSwitchPage::LimitSwitchPage(const char* name, std::span<const widgets::FormRow> form,
                                 int32_t block8)
    : BarPage(PageDesign{name, form, PageVariant::Diagram, 2}), m_Block8(block8) {}

// Turns a row index into the terminal's full tag by asking the control built from the form, so the
// controls must exist and Index must be one of the form's rows. The whole tag matters: rows 13 and
// 15 of terminal A share the parameter p4440_32_limit_value_conc_a and differ just in the record
// before the slash.
std::string LimitSwitchPage::TagOf(int Index) const {
    return Get<framework::ctlParameter>("ctlParameter", Index)->ParameterTag();
}

// Sensor and calibration go in with their _N pictures and the output with the block given to the
// constructor, an _H one for all four terminals, so the page's own output is the highlighted part.
void LimitSwitchPage::ConfigureOrientationArea() {
    ConfigureOrientationChain(OrientationArea(),
                              SignalChain(oabim_Sensor_N, oabim_Calib_N, m_Block8));
    // The page's own step between the diagram and the layout.
    for (const int index : kUnitAlignedRows) AlignInitialUnit(*RequireContext(), TagOf(index));
}

// Three outcomes, not two: a quantity with hysteresis shows the sign, temperature hides it, and
// anything else keeps the present state. For example 21 shows it, 23 hides it, and 31 after 23
// leaves it hidden. Turning the second test into a plain else would hide the sign for unknown
// values as well.
void LimitSwitchPage::UpdateSelectorLabels() {
    // The tag comes from the row, the value from the parameter behind it, so the result doesn't
    // depend on what the control currently displays.
    const platform::Variant quantity = RequireContext()
                                           ->Parameters()
                                           ->Item(TagOf(kMeasurementRow))
                                           ->IPrivateDataElement_TransientValue();
    // Name and index are those of the label in LS_TAIL, which all four forms contain.
    const auto sign = Item("DblValBinder", 0);
    if (HasHysteresis(quantity)) {
        sign->SetVisible(true);
    } else if (platform::VbEquals(quantity, platform::Variant(kTemperature))) {
        sign->SetVisible(false);
    }
}

// Puts the alternatives of both columns on their reference rows, 9 and 10, which stand at 720 in
// all four forms, level with the sign. Without this step the rows would stay spread out, with
// concentration 1 of terminal A at 3480.
void LimitSwitchPage::ArrangeAlternativeRows() {
    const auto tags = [this](std::span<const int> rows) {
        std::vector<std::string> result;
        for (const int index : rows) result.push_back(TagOf(index));
        return result;
    };
    PlaceAlternativeRows(TagOf(kLimitReference), tags(kLimitRows));
    // On terminal D row 20 follows row 21 from 4080 to 720, so limit and hysteresis of a quantity
    // stay on one line. Both references need the same top for that.
    PlaceAlternativeRows(TagOf(kHysteresisReference), tags(kHysteresisRows));
}

// The name, the form and the block must belong to the same terminal. The form decides which
// parameters the page edits, the block what the diagram highlights, and nothing here compares the
// two.
limit_switch_a::limit_switch_a()
    : LimitSwitchPage("limit_switch_a", kFormA, oabim_Digital_Status_Out_a_H) {}
limit_switch_b::limit_switch_b()
    : LimitSwitchPage("limit_switch_b", kFormB, oabim_Digital_Status_Out_b_H) {}
limit_switch_c::limit_switch_c()
    : LimitSwitchPage("limit_switch_c", kFormC, oabim_Digital_Status_Out_C_H) {}
limit_switch_d::limit_switch_d()
    : LimitSwitchPage("limit_switch_d", kFormD, oabim_Digital_Status_Out_d_H) {}

}  // namespace ui::pages
