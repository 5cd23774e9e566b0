/*
 * Builds the settings pages of current outputs A, B and C from one shared row table, so that the
 * pages differ only in data. Each row of the table carries one entry per output, and a layout
 * joins the table to that page's own labels, control order and list of units before OutputPage
 * receives it. A selector goes with each layout and names the special-function element, the
 * threshold it governs and the " ±" sign beside that threshold. UpdateSelectorLabels reads the
 * element and adjusts sign and threshold to match. Tags and label indexes are repeated between the
 * tables, the layouts and the selectors, so a change to one has to be carried through to the
 * others.
 */
#include "ui/pages/page_current_out.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_parameter.h"
#include "framework/ctl_read_write.h"
#include "framework/parameters.h"
#include "platform/variant.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/frame/style_guide_services.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// Short names keep the row table readable. A left row without a right row after it is a setting
// with a single control, such as the error current at Top 1080.
constexpr OutputColumn kLeft = OutputColumn::Left;
// A right row has the same Top as the left row directly before it, and the two together form a
// pair such as low and high value or threshold and hysteresis. Their tags share the part before
// the slash and differ after it.
constexpr OutputColumn kRight = OutputColumn::Right;

// Alternative groups: the HART and non-HART 0 to 100 % ranges, the HART and non-HART extended
// ranges, the measuring ranges of the ten measured values.
constexpr int kRangeGroup = 1;
// The two variants stand in the opposite order to the range group: here the HART pair comes first
// at Top 720 and the non-HART pair second at 840, while the 0 to 100 % range has non-HART at 360
// and HART at 480. Output B has empty entries at 480 and 840, so in both groups it has one pair
// and no alternative.
constexpr int kExtendedGroup = 2;
// The group is split over two places in the table: velocity, volume flow, mass flow, temperature
// and density at Tops 2520 to 3000, then two concentrations and three diagnosis values at 8640 to
// 9120. By design the second block lies below the lower frame, which ends at 7080 + 1455 = 8535.
// The forms hold a "..." label for this group at 2520 only.
constexpr int kMeasuringGroup = 3;

// The rows of the three pages in the order of the design (top to bottom, a pair's left row
// first); per page: index, tag, design-time label.
// clang-format off
const OutputFamilyRow kRows[] = {
    {360, kLeft, 1, 0, kRangeGroup, {{{0, "s42466_32_0x100x_strom_a_non_hart/p38050_32_stromausgang_a_0x_strom_non_hart", "RANGE 0...100 %"}, {3, "s42464_32_0x100x_strom_b/p38738_32_stromausgang_b_0x_strom", "RANGE 0...100 %"}, {3, "s42465_32_0x100x_strom_c_non_hart/p38143_32_stromausgang_c_0x_strom_non_hart", "RANGE 0...100 %"}}}},
    {360, kRight, 1, -35, kRangeGroup, {{{18, "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom", " 100%"}, {4, "s42464_32_0x100x_strom_b/p38739_32_stromausgang_b_100x_strom", " 100%"}, {4, "s42465_32_0x100x_strom_c_non_hart/p38131_32_stromausgang_c_100x_strom", " 100%"}}}},
    {480, kLeft, 1, 0, kRangeGroup, {{{30, "s42400_32_0x100x_strom_a_hart/p38049_32_stromausgang_a_0x_strom_hart", "RANGE 0...100 %"}, {}, {30, "s42450_32_0x100x_strom_c_hart/p38142_32_stromausgang_c_0x_strom_hart", "RANGE 0...100 %"}}}},
    {480, kRight, 1, -35, kRangeGroup, {{{31, "s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom", " 100%"}, {}, {31, "s42450_32_0x100x_strom_c_hart/p38131_32_stromausgang_c_100x_strom", " 100%"}}}},
    {720, kLeft, 1, 0, kExtendedGroup, {{{1, "s42407_32_uexbereich_strom_a/p38040_32_strom_a_minimalstrom_hart", "EXTENDED RANGE"}, {0, "s42471_32_uexbereich_strom_b/p38740_32_stromausgang_b_minimalstrom", "EXTENDED RANGE"}, {0, "s42451_32_uexbereich_strom_c/p38140_32_strom_c_minimalstrom_hart", "EXTENDED RANGE"}}}},
    {720, kRight, 1, -35, kExtendedGroup, {{{19, "s42407_32_uexbereich_strom_a/p38032_32_stromausgang_a_maximalstrom", " 100%"}, {1, "s42471_32_uexbereich_strom_b/p38732_32_stromausgang_b_maximalstrom", " 100%"}, {1, "s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom", " 100%"}}}},
    {840, kLeft, 1, 0, kExtendedGroup, {{{32, "s42467_32_uexbereich_strom_a_non_hart/p38042_32_strom_a_minimalstrom_non_hart", "EXTENDED RANGE"}, {}, {32, "s42468_32_uexbereich_strom_c_non_hart/p38145_32_strom_c_minimalstrom_non_hart", "EXTENDED RANGE"}}}},
    {840, kRight, 1, -35, kExtendedGroup, {{{33, "s42467_32_uexbereich_strom_a_non_hart/p38032_32_stromausgang_a_maximalstrom", " 100%"}, {}, {33, "s42468_32_uexbereich_strom_c_non_hart/p38132_32_stromausgang_c_maximalstrom", " 100%"}}}},
    {1080, kLeft, 1, -10, kNoGroup, {{{2, "p38033_32_stromausgang_a_fehlerstrom/p38033_32_stromausgang_a_fehlerstrom", "ERROR CURRENT"}, {2, "p38733_32_stromausgang_b_fehlerstrom/p38733_32_stromausgang_b_fehlerstrom", "ERROR CURRENT"}, {2, "p38133_32_stromausgang_c_fehlerstrom/p38133_32_stromausgang_c_fehlerstrom", "ERROR CURRENT"}}}},
    {1440, kLeft, 3, 0, kNoGroup, {{{3, "p38041_32_stromausgang_a_fehlererkennung/p38041_32_stromausgang_a_fehlererkennung", "ERROR COND."}, {5, "p38741_32_stromausgang_b_fehlererkennung/p38741_32_stromausgang_b_fehlererkennung", "ERROR COND."}, {5, "p38141_32_stromausgang_c_fehlererkennung/p38141_32_stromausgang_c_fehlererkennung", "ERROR COND."}}}},
    {2160, kLeft, 3, 0, kNoGroup, {{{4, "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a", "MEASUREMENT"}, {6, "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b", "MEASUREMENT"}, {6, "p42123_32_messwert_klemme_c/p42123_32_messwert_klemme_c", "MEASUREMENT"}}}},
    {2520, kLeft, 1, 0, kMeasuringGroup, {{{5, "s42408_32_messbereich_a_durchflussgeschwin/p42201_32_0xxwert_geschwindigkeit_a", "RANGE A VELOCITY"}, {9, "s42472_32_messbereich_b_durchflussgeschwin/p42223_32_0xxwert_geschwindigkeit_b", "RANGE B VEL."}, {9, "s42416_32_messbereich_c_durchflussgeschwin/p42263_32_0xxwert_geschwindigkeit_c", "RANGE C VELOCITY"}}}},
    {2520, kRight, 1, -35, kMeasuringGroup, {{{20, "s42408_32_messbereich_a_durchflussgeschwin/p42200_32_100xxwert_geschwindigkeit_a", " 100%"}, {10, "s42472_32_messbereich_b_durchflussgeschwin/p42222_32_100xxwert_geschwindigkeit_b", " 100%"}, {10, "s42416_32_messbereich_c_durchflussgeschwin/p42262_32_100xxwert_geschwindigkeit_c", " 100%"}}}},
    {2640, kLeft, 1, 0, kMeasuringGroup, {{{6, "s42409_32_messbereich_a_volumendurchfluss/p42205_32_0xxwert_volumendurchfluss_a", "RANGE A VOL. FLOW"}, {11, "s42473_32_messbereich_b_volumendurchfluss/p42227_32_0xxwert_volumendurchfluss_b", "RANGE B VOL. FLOW"}, {11, "s42417_32_messbereich_c_volumendurchfluss/p42265_32_0xxwert_volumendurchfluss_c", "RANGE C VOL. FLOW"}}}},
    {2640, kRight, 1, -35, kMeasuringGroup, {{{21, "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a", " 100%"}, {12, "s42473_32_messbereich_b_volumendurchfluss/p42226_32_100xxwert_volumendurchfluss_b", " 100%"}, {12, "s42417_32_messbereich_c_volumendurchfluss/p42264_32_100xxwert_volumendurchfluss_c", " 100%"}}}},
    {2760, kLeft, 1, 0, kMeasuringGroup, {{{7, "s42410_32_messbereich_a_massedurchfluss/p42209_32_0xxwert_massendurchfluss_a", "RANGE A MASS FLOW"}, {13, "s42474_32_messbereich_b_massedurchfluss/p42231_32_0xxwert_massendurchfluss_b", "RANGE B MASS FLOW"}, {13, "s42418_32_messbereich_c_massedurchfluss/p42267_32_0xxwert_massendurchfluss_c", "RANGE C MASS FLOW"}}}},
    {2760, kRight, 1, -35, kMeasuringGroup, {{{22, "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a", " 100%"}, {14, "s42474_32_messbereich_b_massedurchfluss/p42230_32_100xxwert_massendurchfluss_b", " 100%"}, {14, "s42418_32_messbereich_c_massedurchfluss/p42266_32_100xxwert_massendurchfluss_c", " 100%"}}}},
    {2880, kLeft, 1, 0, kMeasuringGroup, {{{9, "s42411_32_messbereich_a_spulentemperatur/p42213_32_0xxwert_spulentemperatur_a", "RANGE A TEMP"}, {15, "s42475_32_messbereich_b_spulentemperatur/p42235_32_0xxwert_spulentemperatur_b", "RANGE B TEMP"}, {15, "s42419_32_messbereich_c_spulentemperatur/p42269_32_0xxwert_spulentemperatur_c", "RANGE C TEMP"}}}},
    {2880, kRight, 1, -35, kMeasuringGroup, {{{23, "s42411_32_messbereich_a_spulentemperatur/p42212_32_100xxwert_spulentemperatur_a", " 100%"}, {16, "s42475_32_messbereich_b_spulentemperatur/p42234_32_100xxwert_spulentemperatur_b", " 100%"}, {16, "s42419_32_messbereich_c_spulentemperatur/p42268_32_100xxwert_spulentemperatur_c", " 100%"}}}},
    {3000, kLeft, 1, 0, kMeasuringGroup, {{{8, "s42412_32_messbereich_a_leitfaehigkeit/p42217_32_0xxwert_dichte_a", "RANGE A DENSITY"}, {17, "s42476_32_messbereich_b_leitfaehigkeit/p42239_32_0xxwert_dichte_b", "RANGE B DENSITY"}, {17, "s42420_32_messbereich_c_dichte/p42271_32_0xxwert_dichte_c", "RANGE C DENSITY"}}}},
    {3000, kRight, 1, -35, kMeasuringGroup, {{{24, "s42412_32_messbereich_a_leitfaehigkeit/p42216_32_100xxwert_dichte_a", " 100%"}, {18, "s42476_32_messbereich_b_leitfaehigkeit/p42238_32_100xxwert_dichte_b", " 100%"}, {18, "s42420_32_messbereich_c_dichte/p42270_32_100xxwert_dichte_c", " 100%"}}}},
    {3240, kLeft, 3, 0, kNoGroup, {{{10, "p38016_32_stromausgang_a_ctrl_vorzeichen/p38016_32_stromausgang_a_ctrl_vorzeichen", "POLARITY"}, {19, "p38716_32_stromausgang_b_ctrl_vorzeichen/p38716_32_stromausgang_b_ctrl_vorzeichen", "POLARITY"}, {19, "p38091_32_stromausgang_c_ctrl_vorzeichen/p38091_32_stromausgang_c_ctrl_vorzeichen", "POLARITY"}}}},
    {3600, kLeft, 1, 0, kNoGroup, {{{11, "s42414_32_stromausgang_a_begrenzung/p38003_32_stromausgang_a_untere_grenze", "LIMITATION"}, {7, "s42478_32_stromausgang_b_begrenzung/p38703_32_stromausgang_b_untere_grenze", "LIMITATION"}, {7, "s42453_32_stromausgang_c_begrenzung/p38078_32_stromausgang_c_untere_grenze", "LIMITATION"}}}},
    {3600, kRight, 1, -35, kNoGroup, {{{25, "s42414_32_stromausgang_a_begrenzung/p38002_32_stromausgang_a_obere_grenze", " 100%"}, {8, "s42478_32_stromausgang_b_begrenzung/p38702_32_stromausgang_b_obere_grenze", " 100%"}, {8, "s42453_32_stromausgang_c_begrenzung/p38077_32_stromausgang_c_obere_grenze", " 100%"}}}},
    {3960, kLeft, 1, 0, kNoGroup, {{{12, "s42413_32_stromausgang_a_smu/p38005_32_stromausgang_a_smu_schwelle", "LOW FLOW CUTOFF"}, {20, "s42477_32_stromausgang_b_smu/p38705_32_stromausgang_b_smu_schwelle", "LOW FLOW CUTOFF"}, {20, "s42452_32_stromausgang_c_smu/p38080_32_stromausgang_c_smu_schwelle", "LOW FLOW CUTOFF"}}}},
    {3960, kRight, 1, -35, kNoGroup, {{{26, "s42413_32_stromausgang_a_smu/p38006_32_stromausgang_a_smu_hysterese", " 100%"}, {21, "s42477_32_stromausgang_b_smu/p38706_32_stromausgang_b_smu_hysterese", "  100%"}, {21, "s42452_32_stromausgang_c_smu/p38081_32_stromausgang_c_smu_hysterese", " 100%"}}}},
    {4320, kLeft, 1, -10, kNoGroup, {{{13, "p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante", "TIME CONSTANT"}, {22, "p38704_32_stromausgang_b_zeitkonstante/p38704_32_stromausgang_b_zeitkonstante", "TIME CONSTANT"}, {22, "p38079_32_stromausgang_c_zeitkonstante/p38079_32_stromausgang_c_zeitkonstante", "TIME CONSTANT"}}}},
    {5040, kLeft, 3, 0, kNoGroup, {{{14, "p38017_32_stromausgang_a_ctrl_bu/p38017_32_stromausgang_a_ctrl_bu", "SPECIAL FUNCTION"}, {23, "p38717_32_stromausgang_b_ctrl_bu/p38717_32_stromausgang_b_ctrl_bu", "SPECIAL FUNCTION"}, {23, "p38092_32_stromausgang_c_ctrl_bu/p38092_32_stromausgang_c_ctrl_bu", "SPECIAL FUNCTION"}}}},
    {5400, kLeft, 1, 0, kNoGroup, {{{15, "s42415_32_stromausgang_a_bu/p38011_32_stromausgang_a_bu_schwelle", "RANGE SETTING A"}, {24, "s42479_32_stromausgang_b_bu/p38711_32_stromausgang_b_bu_schwelle", "RANGE SETTING B"}, {24, "s42454_32_stromausgang_c_bu/p38086_32_stromausgang_c_bu_schwelle", "RANGE SETTING C"}}}},
    {5400, kRight, 1, -35, kNoGroup, {{{27, "s42415_32_stromausgang_a_bu/p38012_32_stromausgang_a_bu_hysterese", " 100%"}, {25, "s42479_32_stromausgang_b_bu/p38712_32_stromausgang_b_bu_hysterese", " 100%"}, {25, "s42454_32_stromausgang_c_bu/p38087_32_stromausgang_c_bu_hysterese", " 100%"}}}},
    {5760, kLeft, 1, -10, kNoGroup, {{{16, "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1", "4 mA TRIMM"}, {26, "p23813_32_customer_calibration_point_1/p23813_32_customer_calibration_point_1", "4 mA TRIMM"}, {26, "p24069_32_customer_calibration_point_1/p24069_32_customer_calibration_point_1", "4 mA TRIMM"}}}},
    {6120, kLeft, 1, -10, kNoGroup, {{{17, "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2", "20 mA TRIMM"}, {27, "p23814_32_customer_calibration_point_2/p23814_32_customer_calibration_point_2", "20 mA TRIMM"}, {27, "p24070_32_customer_calibration_point_2/p24070_32_customer_calibration_point_2", "20 mA TRIMM"}}}},
    {8640, kLeft, 1, 0, kMeasuringGroup, {{{28, "s4430_32_range_a_conc_1/p4423_32_0xxwert_conc_a", "RANGE A CONC1"}, {29, "s4480_32_range_b_conc_1/p4473_32_0xxwert_conc_b", "RANGE B CONC1"}, {29, "s4530_32_range_c_conc_1/p4523_32_0xxwert_conc_c", "RANGE C CONC1"}}}},
    {8640, kRight, 1, -35, kMeasuringGroup, {{{29, "s4430_32_range_a_conc_1/p4422_32_100xxwert_conc_a", " 100%"}, {28, "s4480_32_range_b_conc_1/p4472_32_100xxwert_conc_b", " 100%"}, {28, "s4530_32_range_c_conc_1/p4522_32_100xxwert_conc_c", " 100%"}}}},
    {8760, kLeft, 1, 0, kMeasuringGroup, {{{34, "s4431_32_range_a_conc_2/p4423_32_0xxwert_conc_a", "RANGE A CONC2"}, {31, "s4481_32_range_b_conc_2/p4473_32_0xxwert_conc_b", "RANGE B CONC2"}, {35, "s4531_32_range_c_conc_2/p4523_32_0xxwert_conc_c", "RANGE C CONC2"}}}},
    {8760, kRight, 1, -35, kMeasuringGroup, {{{35, "s4431_32_range_a_conc_2/p4422_32_100xxwert_conc_a", " 100%"}, {30, "s4481_32_range_b_conc_2/p4472_32_100xxwert_conc_b", " 100%"}, {34, "s4531_32_range_c_conc_2/p4522_32_100xxwert_conc_c", " 100%"}}}},
    {8880, kLeft, 1, 0, kMeasuringGroup, {{{36, "s4432_32_range_a_diag_1/p42950_32_0xxwert_diagnose_a", "RANGE A DIAG 1"}, {33, "s4482_32_range_b_diag_1/p42953_32_0xxwert_diagnose_b", "RANGE B DIAG1"}, {37, "s4532_32_range_c_diag_1/p42956_32_0xxwert_diagnose_c", "RANGE C DIAG1"}}}},
    {8880, kRight, 1, -35, kMeasuringGroup, {{{37, "s4432_32_range_a_diag_1/p42951_32_100xxwert_diagnose_a", " 100%"}, {32, "s4482_32_range_b_diag_1/p42954_32_100xxwert_diagnose_b", " 100%"}, {36, "s4532_32_range_c_diag_1/p42957_32_100xxwert_diagnose_c", " 100%"}}}},
    {9000, kLeft, 1, 0, kMeasuringGroup, {{{38, "s4433_32_range_a_diag_2/p42950_32_0xxwert_diagnose_a", "RANGE A DIAG 2"}, {35, "s4483_32_range_b_diag_2/p42953_32_0xxwert_diagnose_b", "RANGE B DIAG2"}, {39, "s4533_32_range_c_diag_2/p42956_32_0xxwert_diagnose_c", "RANGE C DIAG2"}}}},
    {9000, kRight, 1, -35, kMeasuringGroup, {{{39, "s4433_32_range_a_diag_2/p42951_32_100xxwert_diagnose_a", " 100%"}, {34, "s4483_32_range_b_diag_2/p42954_32_100xxwert_diagnose_b", " 100%"}, {38, "s4533_32_range_c_diag_2/p42957_32_100xxwert_diagnose_c", " 100%"}}}},
    {9120, kLeft, 1, 0, kMeasuringGroup, {{{40, "s4434_32_range_a_diag_3/p42950_32_0xxwert_diagnose_a", "RANGE A DIAG 3"}, {37, "s4484_32_range_b_diag_3/p42953_32_0xxwert_diagnose_b", "RANGE B DIAG3"}, {41, "s4534_32_range_c_diag_3/p42956_32_0xxwert_diagnose_c", "RANGE C DIAG3"}}}},
    {9120, kRight, 1, -35, kMeasuringGroup, {{{41, "s4434_32_range_a_diag_3/p42951_32_100xxwert_diagnose_a", " 100%"}, {36, "s4484_32_range_b_diag_3/p42954_32_100xxwert_diagnose_b", " 100%"}, {40, "s4534_32_range_c_diag_3/p42957_32_100xxwert_diagnose_c", " 100%"}}}},
};
// clang-format on

constexpr OutputColumns kColumns{360, 4305, -40, 5160, 3855, 0};

// The controls every current output page holds besides its rows and labels.
const widgets::FormRow kFixedForm[] = {
    {New<widgets::Shape>,
     "Shape",
     0,
     "",
     120,
     120,
     9615,
     6855,
     "",
     {{"BackColor", widgets::vbWhite}, {"BorderStyle", 0}, {"BackStyle", 1}}},
    {New<widgets::Shape>,
     "Shape",
     1,
     "",
     120,
     7080,
     9615,
     1455,
     "",
     {{"BackColor", widgets::vbWhite}, {"BorderStyle", 0}, {"BackStyle", 1}}},
    DTM_PAGE_DIAGRAM(240, 7200, 9375, 1215),
    DTM_PAGE_BAR(4560, 7920),
    DTM_PAGE_HELP_AUTO("ctlParamHelp1", 7080, 7920),
    DTM_PAGE_SITE,
};

// A label between the two values of a pair: "..." between a low and a high value, " ±" between
// a threshold and its hysteresis.
// clang-format off
#define DTM_DOTS_LABEL(name, index, top, height, autoSize)                                    \
    {New<widgets::Label>, name, index, "", 4800, top, 225, height, "...",                    \
     {{"BackStyle", 0}, {"FontName", "Arial"}, {"FontSize", 14.25}, {"AutoSize", autoSize}}}
// Unlike the "..." label this one passes no AutoSize and has a fixed height of 315. Each form uses
// it twice, for the low flow cut-off at Top 3960 and for the special function's threshold at 5400,
// and the selector must name the index of the second one. The Top is a plain number here, so it
// has to be changed together with the Top of the row in kRows.
#define DTM_SIGN_LABEL(name, index, top)                                                      \
    {New<widgets::Label>, name, index, "", 4800, top, 225, 315, " ±",                   \
     {{"BackStyle", 0}, {"FontName", "Arial"}, {"FontSize", 12.0}}}
// clang-format on

const widgets::FormRow kFormA[] = {
    DTM_PAGE_FORM(10335, 9600),
    DTM_DOTS_LABEL("DblValBinder", 0, 360, 315, false),
    DTM_DOTS_LABEL("DblValBinder", 1, 720, 330, false),
    DTM_DOTS_LABEL("DblValBinder", 5, 2520, 330, false),
    DTM_DOTS_LABEL("DblValBinder", 11, 3600, 330, false),
    DTM_SIGN_LABEL("DblValBinder", 12, 3960),
    DTM_SIGN_LABEL("DblValBinder", 15, 5400),
};

// Form B numbers its "..." labels as Label1 and its signs as DblValBinder, whereas form A uses
// DblValBinder for both. Index 0 therefore occurs twice here, as Label1 at Top 360 and as
// DblValBinder at 3960, and only name and index together identify a label.
const widgets::FormRow kFormB[] = {
    DTM_PAGE_FORM(9900, 9645),
    DTM_DOTS_LABEL("Label1", 0, 360, 330, false),
    DTM_DOTS_LABEL("Label1", 1, 720, 330, false),
    DTM_DOTS_LABEL("Label1", 2, 2520, 330, false),
    DTM_DOTS_LABEL("Label1", 7, 3600, 330, false),
    DTM_SIGN_LABEL("DblValBinder", 0, 3960),
    DTM_SIGN_LABEL("DblValBinder", 15, 5400),
};

// The two signs carry the same indexes as on form B but in swapped places: 15 is the low flow
// cut-off at Top 3960 and 0 the special function's threshold at 5400. kSelectorC depends on this.
// The "..." labels also differ from those of A and B in having AutoSize on.
const widgets::FormRow kFormC[] = {
    DTM_PAGE_FORM(9900, 9630),
    DTM_DOTS_LABEL("Label1", 0, 360, 330, true),
    DTM_DOTS_LABEL("Label1", 1, 720, 330, true),
    DTM_DOTS_LABEL("Label1", 2, 2520, 330, true),
    DTM_DOTS_LABEL("Label1", 7, 3600, 330, true),
    DTM_SIGN_LABEL("DblValBinder", 15, 3960),
    DTM_SIGN_LABEL("DblValBinder", 0, 5400),
};

#undef DTM_DOTS_LABEL
#undef DTM_SIGN_LABEL

// The order of the controls on the forms of A and B (C keeps the order of the table).
constexpr int kFormOrderA[] = {40, 41, 38, 39, 36, 37, 34, 35, 10, 11, 25, 2,  32, 33,
                               1,  19, 30, 31, 28, 29, 27, 8,  24, 23, 22, 21, 9,  7,
                               6,  0,  18, 3,  4,  5,  20, 12, 26, 13, 14, 15, 16, 17};
// The numbers are control indexes, not positions in kRows: 2, 3, 6 and 7 occur here although the
// table rows at those positions are empty for B. Each index from 0 to 37 stands here exactly once,
// which matches the 38 rows that B fills, just as A's list covers 0 to 41. A row added for B needs
// its index added here too.
constexpr int kFormOrderB[] = {36, 37, 34, 35, 32, 33, 30, 31, 19, 28, 29, 18, 16,
                               14, 12, 17, 15, 13, 11, 3,  4,  0,  1,  2,  5,  6,
                               7,  8,  9,  10, 20, 21, 22, 23, 24, 25, 26, 27};

// The entries are the right-hand, 100 % elements of the concentration and diagnosis ranges, which
// are A's controls 29, 35, 37, 39 and 41. The part before the slash must be kept, because both
// concentrations share p4422 and the three diagnosis values share p42951, so the second part alone
// would not tell them apart.
constexpr const char* kInitialUnitsA[] = {
    "s4430_32_range_a_conc_1/p4422_32_100xxwert_conc_a",
    "s4431_32_range_a_conc_2/p4422_32_100xxwert_conc_a",
    "s4432_32_range_a_diag_1/p42951_32_100xxwert_diagnose_a",
    "s4433_32_range_a_diag_2/p42951_32_100xxwert_diagnose_a",
    "s4434_32_range_a_diag_3/p42951_32_100xxwert_diagnose_a",
};
// For B these are controls 28, 30, 32, 34 and 36. In these rows B gives the right-hand control the
// lower index of the pair, the reverse of A, so the tag and not the index is the reliable way to
// match a list entry with its row.
constexpr const char* kInitialUnitsB[] = {
    "s4480_32_range_b_conc_1/p4472_32_100xxwert_conc_b",
    "s4481_32_range_b_conc_2/p4472_32_100xxwert_conc_b",
    "s4482_32_range_b_diag_1/p42954_32_100xxwert_diagnose_b",
    "s4483_32_range_b_diag_2/p42954_32_100xxwert_diagnose_b",
    "s4484_32_range_b_diag_3/p42954_32_100xxwert_diagnose_b",
};
// For C these are controls 28, 34, 36, 38 and 40. Each string has to stay identical to the tag of
// its row in kRows, since nothing here ties the two together at compile time.
constexpr const char* kInitialUnitsC[] = {
    "s4530_32_range_c_conc_1/p4522_32_100xxwert_conc_c",
    "s4531_32_range_c_conc_2/p4522_32_100xxwert_conc_c",
    "s4532_32_range_c_diag_1/p42957_32_100xxwert_diagnose_c",
    "s4533_32_range_c_diag_2/p42957_32_100xxwert_diagnose_c",
    "s4534_32_range_c_diag_3/p42957_32_100xxwert_diagnose_c",
};

// The 0 after kColumns picks the first of the three entries in each table row, so the form, the
// order, the help constant and the units that surround it must be those of output A as well. All
// 42 rows have an entry for A.
const OutputPageLayout kLayoutA{{"current_out_a", kFixedForm, PageVariant::Diagram},
                                kFormA,
                                kRows,
                                kColumns,
                                0,
                                kFormOrderA,
                                oabim_Current_Out_A_H,
                                kInitialUnitsA};
// The 1 picks the middle entry of each row. That entry is empty in the four HART and non-HART rows
// at Tops 480 and 840, which leaves B with 38 controls where A and C have 42.
const OutputPageLayout kLayoutB{{"current_out_b", kFixedForm, PageVariant::Diagram},
                                kFormB,
                                kRows,
                                kColumns,
                                1,
                                kFormOrderB,
                                oabim_Current_Out_B_H,
                                kInitialUnitsB};
// The 2 picks the last entry of each row. The empty braces stand for the control order: C's
// controls follow the table, starting with indexes 3, 4, 30, 31, 0 and 1, so moving a row in kRows
// changes the order on this page but not on A or B, which have lists of their own.
const OutputPageLayout kLayoutC{{"current_out_c", kFixedForm, PageVariant::Diagram},
                                kFormC,
                                kRows,
                                kColumns,
                                2,
                                {},
                                oabim_Current_Out_C_H,
                                kInitialUnitsC};

// The two tags repeat those of A's rows at Tops 5040 and 5400, and DblValBinder 15 is the sign
// that kFormA places at 5400. The sign at 3960, index 12, belongs to the low flow cut-off and is
// not switched by the selector.
const CurrentOutputPage::Selector kSelectorA{
    "p38017_32_stromausgang_a_ctrl_bu/p38017_32_stromausgang_a_ctrl_bu",
    "s42415_32_stromausgang_a_bu/p38011_32_stromausgang_a_bu_schwelle", "DblValBinder", 15};
// On form B the sign at Top 5400 is again number 15. DblValBinder 0 would be the sign of the low
// flow cut-off at 3960.
const CurrentOutputPage::Selector kSelectorB{
    "p38717_32_stromausgang_b_ctrl_bu/p38717_32_stromausgang_b_ctrl_bu",
    "s42479_32_stromausgang_b_bu/p38711_32_stromausgang_b_bu_schwelle", "DblValBinder", 15};
// The index is 0 here, not 15 as for A and B, because kFormC has the two signs numbered the other
// way round. With 15 the special function would switch the sign of the low flow cut-off.
const CurrentOutputPage::Selector kSelectorC{
    "p38092_32_stromausgang_c_ctrl_bu/p38092_32_stromausgang_c_ctrl_bu",
    "s42454_32_stromausgang_c_bu/p38086_32_stromausgang_c_bu_schwelle", "DblValBinder", 0};

// Unit widths of the threshold: beside its hysteresis, and standing alone.
constexpr int32_t kPairUnitWidth = 0;
// Both widths agree with the fourth number of the rows in kRows: 0 for the left row of a pair, -10
// for a single value such as the time constant at Top 4320. The threshold's row starts with 0, so
// the table describes it as one half of a pair.
constexpr int32_t kSingleUnitWidth = -10;

}  // namespace

// The base class is constructed before m_Selector, so nothing that runs in OutputPage's
// constructor can make use of the selector. Layout and selector are passed separately and are not
// compared, which leaves it to the derived pages to hand over two that belong to the same output.
CurrentOutputPage::CurrentOutputPage(const OutputPageLayout& layout, const Selector& selector)
    : OutputPage(layout), m_Selector(selector) {}

// Brings the sign and the threshold's unit width into line with the special function: 0 hides the
// sign, 1 shows it and sets the width for a pair, 3 hides it and sets the width for a single
// value. Any other value matches no branch and leaves both as they were. The method sets fixed
// states and does not toggle, so calling it again with the same value gives the same result. The
// visibility of the threshold and hysteresis controls themselves is not changed here.
void CurrentOutputPage::UpdateSelectorLabels() {
    using platform::Variant;
    // The value comes from the parameter set and not from the control that displays it. The page
    // must therefore have its context, and the parameter set must contain the selector's tag,
    // before this method is called.
    const Variant value = RequireContext()
                              ->Parameters()
                              ->Item(m_Selector.SpecialFunction)
                              ->IPrivateDataElement_TransientValue();
    // Looked up by name and index together, because an index alone is not unique on forms B and C.
    // The lookup comes before the value is tested, so the form has to contain this label whatever
    // the special function is.
    const auto label = Item(m_Selector.LabelName, m_Selector.LabelIndex);
    // Both sides are Variants, so the element's value is compared as it comes, without first being
    // turned into an integer.
    if (platform::VbEquals(value, Variant(0))) {
        // The unit width is left alone in this case. After a change from 3 to 0 it is still -10,
        // and it returns to 0 only when the function becomes 1.
        label->SetVisible(false);
    } else if (platform::VbEquals(value, Variant(1))) {
        // Needed even though the table starts the threshold with this width, because an earlier
        // value of 3 may have set it to -10. The control is found by its tag, which must match the
        // row at Top 5400.
        GetParamControl(m_Selector.Threshold, Controls())->SetUnitWidth(kPairUnitWidth);
        // This is the one case in which the sign is shown, as threshold and hysteresis then stand
        // side by side as a pair.
        label->SetVisible(true);
    } else if (platform::VbEquals(value, Variant(3))) {
        // The threshold now counts as a single value and gets the same width as the table's other
        // single values, such as the error current.
        GetParamControl(m_Selector.Threshold, Controls())->SetUnitWidth(kSingleUnitWidth);
        // Hidden explicitly, since the sign may still be showing from an earlier value of 1.
        label->SetVisible(false);
    }
}

// Layout and selector must carry the same letter, because the selector's tags and label index are
// only valid for the controls and labels of that layout.
current_out_a::current_out_a() : CurrentOutputPage(kLayoutA, kSelectorA) {}
// B needs no special handling for the variants it lacks, as the empty entries in kRows already
// express them.
current_out_b::current_out_b() : CurrentOutputPage(kLayoutB, kSelectorB) {}
// The pairing matters most here: kSelectorB with this layout would name a threshold that is not
// among C's rows, and its index 15 would be the sign of C's low flow cut-off.
current_out_c::current_out_c() : CurrentOutputPage(kLayoutC, kSelectorC) {}

}  // namespace ui::pages
