/*
 * Builds the frequency output pages of terminals A, B and D from one shared table. Each line of
 * kRows holds a cell per terminal with control index, tag and label; a number in the layout picks
 * the cell, and an empty cell means the terminal has no such row. A layout adds the page's own
 * form size and labels, the order of its controls, its diagram block and the tags for the units.
 * The constructors hand the layouts to OutputPage. Only B adds behaviour, switching its three
 * labels by the special function.
 */
#include "ui/pages/page_frequency_out.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "framework/parameters.h"
#include "platform/variant.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// Marks a single row or the first of a pair: the 0 % value, the lower limit or the cut-off
// threshold. A left row that starts a pair has unit width 0, while the single rows of type 1 have
// -10.
constexpr OutputColumn kLeft = OutputColumn::Left;
// A right row comes directly after its left partner in the table and has the same Top, so the two
// Tops must be changed together. Right rows use unit width -35.
constexpr OutputColumn kRight = OutputColumn::Right;

// Alternative groups: the pulse rate at 100 % without and with phase shift, the measuring
// ranges of the ten measured values.
constexpr int kRateGroup = 1;
// Ten pairs belong to this group. Their design Tops are staggered by 120, from 2160 to 2640 and
// again from 8280 to 8760. Each form has one dots label for the whole group, at 2160, the Top of
// the first pair.
constexpr int kMeasuringGroup = 2;

// The rows of the three pages in the order of the design (top to bottom, a pair's left row
// first); per page: index, tag, design-time label.
// clang-format off
const OutputFamilyRow kRows[] = {
    {360, kLeft, 3, 0, kNoGroup, {{{6, "p38103_32_pulsausgang_a_ctrl_signalform/p38103_32_pulsausgang_a_ctrl_signalform", "PULSE SHAPE"}, {6, "p38803_32_pulsausgang_b_ctrl_signalform/p38803_32_pulsausgang_b_ctrl_signalform", "PULSE SHAPE"}, {6, "p38828_32_pulsausgang_d_ctrl_signalform/p38828_32_pulsausgang_d_ctrl_signalform", "PULSE SHAPE"}}}},
    {720, kLeft, 1, -10, kNoGroup, {{{2, "p38101_32_pulsausgang_a_pulslaenge/p38101_32_pulsausgang_a_pulslaenge", "PULSE WIDTH"}, {2, "p38801_32_pulsausgang_b_pulslaenge/p38801_32_pulsausgang_b_pulslaenge", "PULSE WIDTH"}, {2, "p38826_32_pulsausgang_d_pulslaenge/p38826_32_pulsausgang_d_pulslaenge", "PULSE WIDTH"}}}},
    {1080, kLeft, 1, -10, kRateGroup, {{{0, "p38108_32_frequenzausgang_a_100x_pulsrate/p38108_32_frequenzausgang_a_100x_pulsrate", "100% PULSE RATE"}, {0, "p38808_32_frequenzausgang_b_100x_pulsrate/p38808_32_frequenzausgang_b_100x_pulsrate", "100% PULSE RATE"}, {0, "p38833_32_frequenzausgang_d_100x_pulsrate/p38833_32_frequenzausgang_d_100x_pulsrate", "100% PULSE RATE"}}}},
    {1200, kLeft, 1, -10, kRateGroup, {{{}, {}, {4, "p38845_32_frequ_d_100x_pulsrate_phasenvers/p38845_32_frequ_d_100x_pulsrate_phasenvers", "100% PULSE RATE"}}}},
    {1800, kLeft, 3, 0, kNoGroup, {{{1, "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a", "MEASUREMENT"}, {1, "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b", "MEASUREMENT"}, {1, "p42133_32_messwert_klemme_d/p42133_32_messwert_klemme_d", "MEASUREMENT"}}}},
    {2160, kLeft, 1, 0, kMeasuringGroup, {{{9, "s42408_32_messbereich_a_durchflussgeschwin/p42201_32_0xxwert_geschwindigkeit_a", "RANGE A VELOCITY"}, {9, "s42472_32_messbereich_b_durchflussgeschwin/p42223_32_0xxwert_geschwindigkeit_b", "RANGE B VELOCITY"}, {9, "s42424_32_messbereich_d_durchflussgeschwin/p42221_32_0xxwert_geschwindigkeit_d", "RANGE D VELOCITY"}}}},
    {2160, kRight, 1, -35, kMeasuringGroup, {{{10, "s42408_32_messbereich_a_durchflussgeschwin/p42200_32_100xxwert_geschwindigkeit_a", " 100%"}, {10, "s42472_32_messbereich_b_durchflussgeschwin/p42222_32_100xxwert_geschwindigkeit_b", " 100%"}, {10, "s42424_32_messbereich_d_durchflussgeschwin/p42220_32_100xxwert_geschwindigkeit_d", " 100%"}}}},
    {2280, kLeft, 1, 0, kMeasuringGroup, {{{11, "s42409_32_messbereich_a_volumendurchfluss/p42205_32_0xxwert_volumendurchfluss_a", "RANGE A VOL. FLOW"}, {11, "s42473_32_messbereich_b_volumendurchfluss/p42227_32_0xxwert_volumendurchfluss_b", "RANGE B VOL. FLOW"}, {11, "s42425_32_messbereich_d_volumendurchfluss/p42225_32_0xxwert_volumendurchfluss_d", "RANGE D VOL. FLOW"}}}},
    {2280, kRight, 1, -35, kMeasuringGroup, {{{12, "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a", " 100%"}, {12, "s42473_32_messbereich_b_volumendurchfluss/p42226_32_100xxwert_volumendurchfluss_b", " 100%"}, {12, "s42425_32_messbereich_d_volumendurchfluss/p42224_32_100xxwert_volumendurchfluss_d", " 100%"}}}},
    {2400, kLeft, 1, 0, kMeasuringGroup, {{{13, "s42410_32_messbereich_a_massedurchfluss/p42209_32_0xxwert_massendurchfluss_a", "RANGE A MASS FLOW"}, {13, "s42474_32_messbereich_b_massedurchfluss/p42231_32_0xxwert_massendurchfluss_b", "RANGE B MASS FLOW"}, {13, "s42426_32_messbereich_d_massedurchfluss/p42229_32_0xxwert_massendurchfluss_d", "RANGE D MASS FLOW"}}}},
    {2400, kRight, 1, -35, kMeasuringGroup, {{{14, "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a", " 100%"}, {14, "s42474_32_messbereich_b_massedurchfluss/p42230_32_100xxwert_massendurchfluss_b", " 100%"}, {14, "s42426_32_messbereich_d_massedurchfluss/p42228_32_100xxwert_massendurchfluss_d", " 100%"}}}},
    {2520, kLeft, 1, 0, kMeasuringGroup, {{{15, "s42411_32_messbereich_a_spulentemperatur/p42213_32_0xxwert_spulentemperatur_a", "RANGE A TEMP"}, {15, "s42475_32_messbereich_b_spulentemperatur/p42235_32_0xxwert_spulentemperatur_b", "RANGE B TEMP"}, {15, "s42427_32_messbereich_d_spulentemperatur/p42233_32_0xxwert_spulentemperatur_d", "RANGE D TEMP"}}}},
    {2520, kRight, 1, -35, kMeasuringGroup, {{{16, "s42411_32_messbereich_a_spulentemperatur/p42212_32_100xxwert_spulentemperatur_a", " 100%"}, {16, "s42475_32_messbereich_b_spulentemperatur/p42234_32_100xxwert_spulentemperatur_b", " 100%"}, {16, "s42427_32_messbereich_d_spulentemperatur/p42232_32_100xxwert_spulentemperatur_d", " 100%"}}}},
    {2640, kLeft, 1, 0, kMeasuringGroup, {{{4, "s42412_32_messbereich_a_leitfaehigkeit/p42217_32_0xxwert_dichte_a", "RANGE A DENSITY"}, {25, "s42476_32_messbereich_b_leitfaehigkeit/p42239_32_0xxwert_dichte_b", "RANGE B DENSITY"}, {17, "s42428_32_messbereich_d_dichte/p42237_32_0xxwert_dichte_d", "RANGE D DENSITY"}}}},
    {2640, kRight, 1, -35, kMeasuringGroup, {{{24, "s42412_32_messbereich_a_leitfaehigkeit/p42216_32_100xxwert_dichte_a", " 100%"}, {24, "s42476_32_messbereich_b_leitfaehigkeit/p42238_32_100xxwert_dichte_b", " 100%"}, {18, "s42428_32_messbereich_d_dichte/p42236_32_100xxwert_dichte_d", " 100%"}}}},
    {2880, kLeft, 3, 0, kNoGroup, {{{19, "p38016_32_stromausgang_a_ctrl_vorzeichen/p38016_32_stromausgang_a_ctrl_vorzeichen", "POLARITY"}, {19, "p38716_32_stromausgang_b_ctrl_vorzeichen/p38716_32_stromausgang_b_ctrl_vorzeichen", "POLARITY"}, {19, "p38791_32_pulsausgang_d_ctrl_vorzeichen/p38791_32_pulsausgang_d_ctrl_vorzeichen", "POLARITY"}}}},
    {3240, kLeft, 1, 0, kNoGroup, {{{7, "s42414_32_stromausgang_a_begrenzung/p38003_32_stromausgang_a_untere_grenze", "LIMITATION"}, {7, "s42478_32_stromausgang_b_begrenzung/p38703_32_stromausgang_b_untere_grenze", "LIMITATION"}, {7, "s42429_32_puls_d_begrenzung/p38778_32_pulsausgang_d_untere_grenze", "LIMITATION"}}}},
    {3240, kRight, 1, -35, kNoGroup, {{{8, "s42414_32_stromausgang_a_begrenzung/p38002_32_stromausgang_a_obere_grenze", " 100%"}, {8, "s42478_32_stromausgang_b_begrenzung/p38702_32_stromausgang_b_obere_grenze", " 100%"}, {8, "s42429_32_puls_d_begrenzung/p38777_32_pulsausgang_d_obere_grenze", " 100%"}}}},
    {3600, kLeft, 1, 0, kNoGroup, {{{20, "s42413_32_stromausgang_a_smu/p38005_32_stromausgang_a_smu_schwelle", "LOW FLOW CUTOFF"}, {20, "s42477_32_stromausgang_b_smu/p38705_32_stromausgang_b_smu_schwelle", "LOW FLOW CUTOFF"}, {20, "s42430_32_puls_d_smu/p38780_32_pulsausgang_d_smu_schwelle", "LOW FLOW CUTOFF"}}}},
    {3600, kRight, 1, -35, kNoGroup, {{{21, "s42413_32_stromausgang_a_smu/p38006_32_stromausgang_a_smu_hysterese", " 100%"}, {21, "s42477_32_stromausgang_b_smu/p38706_32_stromausgang_b_smu_hysterese", " 100%"}, {21, "s42430_32_puls_d_smu/p38781_32_pulsausgang_d_smu_hysterese", " 100%"}}}},
    {3960, kLeft, 1, -10, kNoGroup, {{{22, "p38054_32_pulsausgang_a_zeitkonstante/p38054_32_pulsausgang_a_zeitkonstante", "TIME CONSTANT"}, {22, "p38754_32_pulsausgang_b_zeitkonstante/p38754_32_pulsausgang_b_zeitkonstante", "TIME CONSTANT"}, {22, "p38779_32_pulsausgang_d_zeitkonstante/p38779_32_pulsausgang_d_zeitkonstante", "TIME CONSTANT"}}}},
    {4320, kLeft, 3, 0, kNoGroup, {{{3, "p38251_32_statusausgang_a_signal/p38251_32_statusausgang_a_signal", "INVERT SIGNAL"}, {3, "p38301_32_statusausgang_b_signal/p38301_32_statusausgang_b_signal", "INVERT SIGNAL"}, {3, "p38830_32_pulsausgang_d_ausgang/p38830_32_pulsausgang_d_ausgang", "INVERT SIGNAL"}}}},
    {4680, kLeft, 3, 0, kNoGroup, {{{}, {4, "p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung", "SPEC FUNC"}, {5, "p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati", "PHASE SHIFT W.R.T. B"}}}},
    {8280, kLeft, 1, 0, kMeasuringGroup, {{{28, "s4430_32_range_a_conc_1/p4423_32_0xxwert_conc_a", "RANGE A CONC1"}, {23, "s4480_32_range_b_conc_1/p4473_32_0xxwert_conc_b", "RANGE B CONC1"}, {24, "s4580_32_range_d_conc_1/p4573_32_0xxwert_conc_d", "RANGE D CONC1"}}}},
    {8280, kRight, 1, -35, kMeasuringGroup, {{{29, "s4430_32_range_a_conc_1/p4422_32_100xxwert_conc_a", " 100%"}, {5, "s4480_32_range_b_conc_1/p4472_32_100xxwert_conc_b", " 100%"}, {23, "s4580_32_range_d_conc_1/p4572_32_100xxwert_conc_d", " 100%"}}}},
    {8400, kLeft, 1, 0, kMeasuringGroup, {{{34, "s4431_32_range_a_conc_2/p4423_32_0xxwert_conc_a", "RANGE A CONC2"}, {31, "s4481_32_range_b_conc_2/p4473_32_0xxwert_conc_b", "RANGE B CONC2"}, {26, "s4581_32_range_d_conc_2/p4573_32_0xxwert_conc_d", "RANGE D CONC2"}}}},
    {8400, kRight, 1, -35, kMeasuringGroup, {{{35, "s4431_32_range_a_conc_2/p4422_32_100xxwert_conc_a", " 100%"}, {30, "s4481_32_range_b_conc_2/p4472_32_100xxwert_conc_b", " 100%"}, {25, "s4581_32_range_d_conc_2/p4572_32_100xxwert_conc_d", " 100%"}}}},
    {8520, kLeft, 1, 0, kMeasuringGroup, {{{36, "s4432_32_range_a_diag_1/p42950_32_0xxwert_diagnose_a", "RANGE A DIAG 1"}, {33, "s4482_32_range_b_diag_1/p42953_32_0xxwert_diagnose_b", "RANGE B DIAG1"}, {28, "s4582_32_range_d_diag_1/p42959_32_0xxwert_diagnose_d", "RANGE D DIAG1"}}}},
    {8520, kRight, 1, -35, kMeasuringGroup, {{{37, "s4432_32_range_a_diag_1/p42951_32_100xxwert_diagnose_a", " 100%"}, {32, "s4482_32_range_b_diag_1/p42954_32_100xxwert_diagnose_b", " 100%"}, {27, "s4582_32_range_d_diag_1/p42960_32_100xxwert_diagnose_d", " 100%"}}}},
    {8640, kLeft, 1, 0, kMeasuringGroup, {{{38, "s4433_32_range_a_diag_2/p42950_32_0xxwert_diagnose_a", "RANGE A DIAG 2"}, {35, "s4483_32_range_b_diag_2/p42953_32_0xxwert_diagnose_b", "RANGE B DIAG2"}, {30, "s4583_32_range_d_diag_2/p42959_32_0xxwert_diagnose_d", "RANGE D DIAG2"}}}},
    {8640, kRight, 1, -35, kMeasuringGroup, {{{39, "s4433_32_range_a_diag_2/p42951_32_100xxwert_diagnose_a", " 100%"}, {34, "s4483_32_range_b_diag_2/p42954_32_100xxwert_diagnose_b", " 100%"}, {29, "s4583_32_range_d_diag_2/p42960_32_100xxwert_diagnose_d", " 100%"}}}},
    {8760, kLeft, 1, 0, kMeasuringGroup, {{{40, "s4434_32_range_a_diag_3/p42950_32_0xxwert_diagnose_a", "RANGE A DIAG 3"}, {37, "s4484_32_range_b_diag_3/p42953_32_0xxwert_diagnose_b", "RANGE B DIAG3"}, {32, "s4584_32_range_d_diag_3/p42959_32_0xxwert_diagnose_d", "RANGE D DIAG3"}}}},
    {8760, kRight, 1, -35, kMeasuringGroup, {{{41, "s4434_32_range_a_diag_3/p42951_32_100xxwert_diagnose_a", " 100%"}, {36, "s4484_32_range_b_diag_3/p42954_32_100xxwert_diagnose_b", " 100%"}, {31, "s4584_32_range_d_diag_3/p42960_32_100xxwert_diagnose_d", " 100%"}}}},
};
// clang-format on

constexpr OutputColumns kColumns{360, 4305, -40, 5280, 3825, 0};

// The controls every frequency output page holds besides its rows and labels.
const widgets::FormRow kFixedForm[] = {
    {New<widgets::Shape>,
     "Shape",
     0,
     "",
     120,
     120,
     9615,
     6495,
     "",
     {{"BackColor", widgets::vbWhite}, {"BorderStyle", 0}, {"BackStyle", 1}}},
    {New<widgets::Shape>,
     "Shape",
     1,
     "",
     120,
     6720,
     9615,
     1455,
     "",
     {{"BackColor", widgets::vbWhite}, {"BorderStyle", 0}, {"BackStyle", 1}}},
    DTM_PAGE_DIAGRAM(240, 6840, 9375, 1215),
    DTM_PAGE_BAR(4680, 7680),
    DTM_PAGE_HELP_AUTO("ctlParamHelp1", 7200, 7680),
    DTM_PAGE_SITE,
};

// "..." between the 0 % and 100 % values and between the limits (sized to its caption), " ±"
// between the low-flow cut-off threshold and its hysteresis.
// clang-format off
#define DTM_DOTS_LABEL(name, index, left, top)                                                \
    {New<widgets::Label>, name, index, "", left, top, 225, 330, "...",                       \
     {{"BackStyle", 0}, {"FontName", "Arial"}, {"FontSize", 14.25}, {"AutoSize", true}}}
// Left is fixed at 4920, in the gap between the columns: a left row ends at 360 + 4305 = 4665 and
// a right row starts at 5280. With a width of 225 the label ends at 5145. The dots macro takes
// Left as an argument because A has one label at 4905.
#define DTM_SIGN_LABEL(name, index, top)                                                      \
    {New<widgets::Label>, name, index, "", 4920, top, 225, 315, " ±",                        \
     {{"BackStyle", 0}, {"FontName", "Arial"}, {"FontSize", 12.0}}}
// clang-format on

const widgets::FormRow kFormA[] = {
    DTM_PAGE_FORM(9885, 9630),
    DTM_DOTS_LABEL("Label1", 6, 4905, 2160),
    DTM_DOTS_LABEL("Label1", 4, 4920, 3240),
    DTM_SIGN_LABEL("DblValBinder", 0, 3600),
};

// Here the three labels share one name and are numbered 0 to 2 from top to bottom, unlike those of
// A and D. UpdateSelectorLabels finds them by that name and these numbers, so renaming or
// renumbering a label needs the same change there.
const widgets::FormRow kFormB[] = {
    DTM_PAGE_FORM(9885, 9315),
    DTM_DOTS_LABEL("DblValBinder", 0, 4920, 2160),
    DTM_DOTS_LABEL("DblValBinder", 1, 4920, 3240),
    DTM_SIGN_LABEL("DblValBinder", 2, 3600),
};

// The labels have the same names and indexes as on A. DblValBinder(0) is therefore the sign label
// here, but the first dots label on B, so code that looks up a label must know its page.
const widgets::FormRow kFormD[] = {
    DTM_PAGE_FORM(9900, 9630),
    DTM_DOTS_LABEL("Label1", 6, 4920, 2160),
    DTM_DOTS_LABEL("Label1", 4, 4920, 3240),
    DTM_SIGN_LABEL("DblValBinder", 0, 3600),
};

#undef DTM_DOTS_LABEL
#undef DTM_SIGN_LABEL

// The order of the controls on the forms of A and B (D keeps the order of the table).
constexpr int kFormOrderA[] = {40, 41, 38, 39, 36, 37, 34, 35, 19, 4, 24, 21, 16, 14, 12, 15,
                               13, 11, 6,  2,  0,  1,  9,  10, 7,  8, 20, 22, 3,  28, 29};
// The numbers are control indexes, not positions in kRows, whose 33 lines could not supply a
// position 36. B has a cell in all but one line, and the list names each of its 32 indexes once,
// so a row added to B or removed from it needs the same change here. B's list opens with 36 and
// 37, the 100 % and then the 0 % row of the last range; A's opens with 40 and 41, the 0 % row
// first.
constexpr int kFormOrderB[] = {36, 37, 34, 35, 32, 33, 30, 31, 19, 24, 25, 16, 14, 12, 15, 13,
                               11, 6,  2,  0,  1,  9,  10, 7,  8,  20, 21, 22, 3,  4,  5,  23};

// These tags repeat the 100 % cells of A's last five pairs letter for letter, so a tag is changed
// in both places. The part after the slash does not tell the ranges apart: the CONC1 and CONC2
// entries both end in the p4422 element, and only s4430 or s4431 in front makes the difference.
constexpr const char* kInitialUnitsA[] = {
    "s4430_32_range_a_conc_1/p4422_32_100xxwert_conc_a",
    "s4431_32_range_a_conc_2/p4422_32_100xxwert_conc_a",
    "s4432_32_range_a_diag_1/p42951_32_100xxwert_diagnose_a",
    "s4433_32_range_a_diag_2/p42951_32_100xxwert_diagnose_a",
    "s4434_32_range_a_diag_3/p42951_32_100xxwert_diagnose_a",
};
// One entry stands for a whole range, by its 100 % row. Only the CONC and DIAG ranges are listed;
// velocity, volume flow, mass flow, temperature and density are not.
constexpr const char* kInitialUnitsB[] = {
    "s4480_32_range_b_conc_1/p4472_32_100xxwert_conc_b",
    "s4481_32_range_b_conc_2/p4472_32_100xxwert_conc_b",
    "s4482_32_range_b_diag_1/p42954_32_100xxwert_diagnose_b",
    "s4483_32_range_b_diag_2/p42954_32_100xxwert_diagnose_b",
    "s4484_32_range_b_diag_3/p42954_32_100xxwert_diagnose_b",
};
// D aligns its ranges as A and B do, so that an entered range value is checked in the unit it
// is shown in on every frequency page.
constexpr const char* kInitialUnitsD[] = {
    "s4580_32_range_d_conc_1/p4572_32_100xxwert_conc_d",
    "s4581_32_range_d_conc_2/p4572_32_100xxwert_conc_d",
    "s4582_32_range_d_diag_1/p42960_32_100xxwert_diagnose_d",
    "s4583_32_range_d_diag_2/p42960_32_100xxwert_diagnose_d",
    "s4584_32_range_d_diag_3/p42960_32_100xxwert_diagnose_d",
};

// The number 0 picks the first cell of each line. A gets 31 rows, as its cells at Top 1200 and
// 4680 are empty. A control index holds for one page only: 4 is the 0 % density row here, the
// special function on B and the second pulse rate on D.
const OutputPageLayout kLayoutA{{"frequency_out_a", kFixedForm, PageVariant::Diagram},
                                kFormA,
                                kRows,
                                kColumns,
                                0,
                                kFormOrderA,
                                oabim_Pulse_Freq_A_H,
                                kInitialUnitsA};
// The number 1 picks the second cell. Form, order, diagram block and unit tags have to be B's as
// well, since another terminal's constants would fit the same members.
const OutputPageLayout kLayoutB{{"frequency_out_b", kFixedForm, PageVariant::Diagram},
                                kFormB,
                                kRows,
                                kColumns,
                                1,
                                kFormOrderB,
                                oabim_Pulse_Freq_B_H,
                                kInitialUnitsB};
// The number 2 picks the third cell, which is D's, as the table has none for a terminal C. With
// the empty order list, moving a line in kRows changes the order of D's controls but not that of A
// or B. D has a cell in every line and is the only page where the rate group has two rows.
const OutputPageLayout kLayoutD{{"frequency_out_d", kFixedForm, PageVariant::Diagram},
                                kFormD,
                                kRows,
                                kColumns,
                                2,
                                {},
                                oabim_Pulse_Freq_D_H,
                                kInitialUnitsD};

// The same tag as in B's cell at Top 4680, so the labels follow the parameter that this row is
// bound to. The two texts must stay equal.
constexpr const char* kSpecialFunctionB =
    "p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung";
// 0 and 1 are the dots of the measuring range and of the limits, 2 is the sign at the low-flow
// cut-off.
constexpr int kSelectorLabelsB[] = {0, 1, 2};  // DblValBinder(0..2)

}  // namespace

// A has no special function row, so there is no override to switch its labels.
frequency_out_a::frequency_out_a() : OutputPage(kLayoutA) {}
// The layouts have static storage, so a reference to one stays valid for the whole life of a page.
frequency_out_b::frequency_out_b() : OutputPage(kLayoutB) {}
// D has a row at the Top of B's special function, but nothing in this class ties the labels to its
// value.
frequency_out_d::frequency_out_d() : OutputPage(kLayoutD) {}

// Switches the three labels together: 0 shows them, 1 hides them, and any other value leaves them
// as they were. After 0 and then 2, for example, they are still visible; after 1 and then 2 they
// are still hidden. The labels are controls of their own beside the rows, so they have to be
// switched separately.
void frequency_out_b::UpdateSelectorLabels() {
    using platform::Variant;
    // Fetched anew at each call, so no stored copy can go out of date. The page must have its
    // context, and the parameter must exist, before this runs.
    const Variant value = RequireContext()
                              ->Parameters()
                              ->Item(kSpecialFunctionB)
                              ->IPrivateDataElement_TransientValue();
    // Reaches the loop as false for the value 1 only: 0 sets it to true, and other values leave
    // the method earlier.
    bool visible = false;
    if (platform::VbEquals(value, Variant(0))) {
        visible = true;
    } else if (!platform::VbEquals(value, Variant(1))) {
        // Returning here is what keeps the labels unchanged. Going on to the loop would hide them,
        // because visible is still false.
        return;
    }
    // The page needs a label for each listed index, so kFormB and kSelectorLabelsB have to change
    // together.
    for (const int index : kSelectorLabelsB) Item("DblValBinder", index)->SetVisible(visible);
}

}  // namespace ui::pages
