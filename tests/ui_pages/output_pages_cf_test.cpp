// The pages of the current outputs A to C and the frequency outputs A, B and D, opened on the
// real model with an order code that fits them: their rows and labels as the forms give them,
// the orientation diagram, the alternative rows on one line, the selector labels, the initial
// units, the records a page write sends, and every node of the tree that names one of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "framework/ctl_read_write.h"
#include "framework/function_call.h"
#include "framework/gui_manager.h"
#include "framework/i_private_gui.h"
#include "framework/i_private_gui_read_write_save_load.h"
#include "page_fixture.h"
#include "platform/component_info.h"
#include "platform/xml.h"
#include "rules/io_config_tables.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/frame/control_pictures.h"
#include "ui/frame/control_registry.h"

namespace ui_pages_test {
namespace {

using platform::Variant;

// A row as the form lists it, without a position. The order of an array counts, since the page's
// controls are compared with it one after another, while positions are checked through
// PageCase::Lines.
struct ExpectedRow {
    int Index;
    // Group and parameter, split by a slash. The group can matter: on current output A p38031
    // stands under both s42466 and s42400. The digits in front of the first underscore are also
    // read by ObjectOf as the record number.
    const char* Tag;
};

// The rows of each page in form order (index, tag).
const ExpectedRow kRowsCurrentA[] = {
    {40, "s4434_32_range_a_diag_3/p42950_32_0xxwert_diagnose_a"},
    {41, "s4434_32_range_a_diag_3/p42951_32_100xxwert_diagnose_a"},
    {38, "s4433_32_range_a_diag_2/p42950_32_0xxwert_diagnose_a"},
    {39, "s4433_32_range_a_diag_2/p42951_32_100xxwert_diagnose_a"},
    {36, "s4432_32_range_a_diag_1/p42950_32_0xxwert_diagnose_a"},
    {37, "s4432_32_range_a_diag_1/p42951_32_100xxwert_diagnose_a"},
    {34, "s4431_32_range_a_conc_2/p4423_32_0xxwert_conc_a"},
    {35, "s4431_32_range_a_conc_2/p4422_32_100xxwert_conc_a"},
    {10, "p38016_32_stromausgang_a_ctrl_vorzeichen/p38016_32_stromausgang_a_ctrl_vorzeichen"},
    {11, "s42414_32_stromausgang_a_begrenzung/p38003_32_stromausgang_a_untere_grenze"},
    {25, "s42414_32_stromausgang_a_begrenzung/p38002_32_stromausgang_a_obere_grenze"},
    {2, "p38033_32_stromausgang_a_fehlerstrom/p38033_32_stromausgang_a_fehlerstrom"},
    {32, "s42467_32_uexbereich_strom_a_non_hart/p38042_32_strom_a_minimalstrom_non_hart"},
    {33, "s42467_32_uexbereich_strom_a_non_hart/p38032_32_stromausgang_a_maximalstrom"},
    {1, "s42407_32_uexbereich_strom_a/p38040_32_strom_a_minimalstrom_hart"},
    {19, "s42407_32_uexbereich_strom_a/p38032_32_stromausgang_a_maximalstrom"},
    {30, "s42400_32_0x100x_strom_a_hart/p38049_32_stromausgang_a_0x_strom_hart"},
    {31, "s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom"},
    {28, "s4430_32_range_a_conc_1/p4423_32_0xxwert_conc_a"},
    {29, "s4430_32_range_a_conc_1/p4422_32_100xxwert_conc_a"},
    {27, "s42415_32_stromausgang_a_bu/p38012_32_stromausgang_a_bu_hysterese"},
    {8, "s42412_32_messbereich_a_leitfaehigkeit/p42217_32_0xxwert_dichte_a"},
    {24, "s42412_32_messbereich_a_leitfaehigkeit/p42216_32_100xxwert_dichte_a"},
    {23, "s42411_32_messbereich_a_spulentemperatur/p42212_32_100xxwert_spulentemperatur_a"},
    {22, "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a"},
    {21, "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a"},
    {9, "s42411_32_messbereich_a_spulentemperatur/p42213_32_0xxwert_spulentemperatur_a"},
    {7, "s42410_32_messbereich_a_massedurchfluss/p42209_32_0xxwert_massendurchfluss_a"},
    {6, "s42409_32_messbereich_a_volumendurchfluss/p42205_32_0xxwert_volumendurchfluss_a"},
    {0, "s42466_32_0x100x_strom_a_non_hart/p38050_32_stromausgang_a_0x_strom_non_hart"},
    {18, "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom"},
    {3, "p38041_32_stromausgang_a_fehlererkennung/p38041_32_stromausgang_a_fehlererkennung"},
    {4, "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a"},
    {5, "s42408_32_messbereich_a_durchflussgeschwin/p42201_32_0xxwert_geschwindigkeit_a"},
    {20, "s42408_32_messbereich_a_durchflussgeschwin/p42200_32_100xxwert_geschwindigkeit_a"},
    {12, "s42413_32_stromausgang_a_smu/p38005_32_stromausgang_a_smu_schwelle"},
    {26, "s42413_32_stromausgang_a_smu/p38006_32_stromausgang_a_smu_hysterese"},
    {13, "p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante"},
    {14, "p38017_32_stromausgang_a_ctrl_bu/p38017_32_stromausgang_a_ctrl_bu"},
    {15, "s42415_32_stromausgang_a_bu/p38011_32_stromausgang_a_bu_schwelle"},
    {16, "p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1"},
    {17, "p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2"},
};
// In the concentration and diagnosis ranges the even row holds the 100 % value and the odd one the
// 0 % value, for example 28 is p4472 and 29 is p4473. On current output A it is the reverse, so
// the line lists in Pages name 29 before 28 here.
const ExpectedRow kRowsCurrentB[] = {
    {36, "s4484_32_range_b_diag_3/p42954_32_100xxwert_diagnose_b"},
    {37, "s4484_32_range_b_diag_3/p42953_32_0xxwert_diagnose_b"},
    {34, "s4483_32_range_b_diag_2/p42954_32_100xxwert_diagnose_b"},
    {35, "s4483_32_range_b_diag_2/p42953_32_0xxwert_diagnose_b"},
    {32, "s4482_32_range_b_diag_1/p42954_32_100xxwert_diagnose_b"},
    {33, "s4482_32_range_b_diag_1/p42953_32_0xxwert_diagnose_b"},
    {30, "s4481_32_range_b_conc_2/p4472_32_100xxwert_conc_b"},
    {31, "s4481_32_range_b_conc_2/p4473_32_0xxwert_conc_b"},
    {19, "p38716_32_stromausgang_b_ctrl_vorzeichen/p38716_32_stromausgang_b_ctrl_vorzeichen"},
    {28, "s4480_32_range_b_conc_1/p4472_32_100xxwert_conc_b"},
    {29, "s4480_32_range_b_conc_1/p4473_32_0xxwert_conc_b"},
    {18, "s42476_32_messbereich_b_leitfaehigkeit/p42238_32_100xxwert_dichte_b"},
    {16, "s42475_32_messbereich_b_spulentemperatur/p42234_32_100xxwert_spulentemperatur_b"},
    {14, "s42474_32_messbereich_b_massedurchfluss/p42230_32_100xxwert_massendurchfluss_b"},
    {12, "s42473_32_messbereich_b_volumendurchfluss/p42226_32_100xxwert_volumendurchfluss_b"},
    {17, "s42476_32_messbereich_b_leitfaehigkeit/p42239_32_0xxwert_dichte_b"},
    {15, "s42475_32_messbereich_b_spulentemperatur/p42235_32_0xxwert_spulentemperatur_b"},
    {13, "s42474_32_messbereich_b_massedurchfluss/p42231_32_0xxwert_massendurchfluss_b"},
    {11, "s42473_32_messbereich_b_volumendurchfluss/p42227_32_0xxwert_volumendurchfluss_b"},
    {3, "s42464_32_0x100x_strom_b/p38738_32_stromausgang_b_0x_strom"},
    {4, "s42464_32_0x100x_strom_b/p38739_32_stromausgang_b_100x_strom"},
    {0, "s42471_32_uexbereich_strom_b/p38740_32_stromausgang_b_minimalstrom"},
    {1, "s42471_32_uexbereich_strom_b/p38732_32_stromausgang_b_maximalstrom"},
    {2, "p38733_32_stromausgang_b_fehlerstrom/p38733_32_stromausgang_b_fehlerstrom"},
    {5, "p38741_32_stromausgang_b_fehlererkennung/p38741_32_stromausgang_b_fehlererkennung"},
    {6, "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b"},
    {7, "s42478_32_stromausgang_b_begrenzung/p38703_32_stromausgang_b_untere_grenze"},
    {8, "s42478_32_stromausgang_b_begrenzung/p38702_32_stromausgang_b_obere_grenze"},
    {9, "s42472_32_messbereich_b_durchflussgeschwin/p42223_32_0xxwert_geschwindigkeit_b"},
    {10, "s42472_32_messbereich_b_durchflussgeschwin/p42222_32_100xxwert_geschwindigkeit_b"},
    {20, "s42477_32_stromausgang_b_smu/p38705_32_stromausgang_b_smu_schwelle"},
    {21, "s42477_32_stromausgang_b_smu/p38706_32_stromausgang_b_smu_hysterese"},
    {22, "p38704_32_stromausgang_b_zeitkonstante/p38704_32_stromausgang_b_zeitkonstante"},
    {23, "p38717_32_stromausgang_b_ctrl_bu/p38717_32_stromausgang_b_ctrl_bu"},
    {24, "s42479_32_stromausgang_b_bu/p38711_32_stromausgang_b_bu_schwelle"},
    {25, "s42479_32_stromausgang_b_bu/p38712_32_stromausgang_b_bu_hysterese"},
    {26, "p23813_32_customer_calibration_point_1/p23813_32_customer_calibration_point_1"},
    {27, "p23814_32_customer_calibration_point_2/p23814_32_customer_calibration_point_2"},
};
// The HART and the other variant of a pair partly edit the same parameter: p38131 is in rows 4 and
// 31, p38132 in rows 1 and 33. Only the group in front of the slash tells those rows apart.
const ExpectedRow kRowsCurrentC[] = {
    {3, "s42465_32_0x100x_strom_c_non_hart/p38143_32_stromausgang_c_0x_strom_non_hart"},
    {4, "s42465_32_0x100x_strom_c_non_hart/p38131_32_stromausgang_c_100x_strom"},
    {30, "s42450_32_0x100x_strom_c_hart/p38142_32_stromausgang_c_0x_strom_hart"},
    {31, "s42450_32_0x100x_strom_c_hart/p38131_32_stromausgang_c_100x_strom"},
    {0, "s42451_32_uexbereich_strom_c/p38140_32_strom_c_minimalstrom_hart"},
    {1, "s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom"},
    {32, "s42468_32_uexbereich_strom_c_non_hart/p38145_32_strom_c_minimalstrom_non_hart"},
    {33, "s42468_32_uexbereich_strom_c_non_hart/p38132_32_stromausgang_c_maximalstrom"},
    {2, "p38133_32_stromausgang_c_fehlerstrom/p38133_32_stromausgang_c_fehlerstrom"},
    {5, "p38141_32_stromausgang_c_fehlererkennung/p38141_32_stromausgang_c_fehlererkennung"},
    {6, "p42123_32_messwert_klemme_c/p42123_32_messwert_klemme_c"},
    {9, "s42416_32_messbereich_c_durchflussgeschwin/p42263_32_0xxwert_geschwindigkeit_c"},
    {10, "s42416_32_messbereich_c_durchflussgeschwin/p42262_32_100xxwert_geschwindigkeit_c"},
    {11, "s42417_32_messbereich_c_volumendurchfluss/p42265_32_0xxwert_volumendurchfluss_c"},
    {12, "s42417_32_messbereich_c_volumendurchfluss/p42264_32_100xxwert_volumendurchfluss_c"},
    {13, "s42418_32_messbereich_c_massedurchfluss/p42267_32_0xxwert_massendurchfluss_c"},
    {14, "s42418_32_messbereich_c_massedurchfluss/p42266_32_100xxwert_massendurchfluss_c"},
    {15, "s42419_32_messbereich_c_spulentemperatur/p42269_32_0xxwert_spulentemperatur_c"},
    {16, "s42419_32_messbereich_c_spulentemperatur/p42268_32_100xxwert_spulentemperatur_c"},
    {17, "s42420_32_messbereich_c_dichte/p42271_32_0xxwert_dichte_c"},
    {18, "s42420_32_messbereich_c_dichte/p42270_32_100xxwert_dichte_c"},
    {19, "p38091_32_stromausgang_c_ctrl_vorzeichen/p38091_32_stromausgang_c_ctrl_vorzeichen"},
    {7, "s42453_32_stromausgang_c_begrenzung/p38078_32_stromausgang_c_untere_grenze"},
    {8, "s42453_32_stromausgang_c_begrenzung/p38077_32_stromausgang_c_obere_grenze"},
    {20, "s42452_32_stromausgang_c_smu/p38080_32_stromausgang_c_smu_schwelle"},
    {21, "s42452_32_stromausgang_c_smu/p38081_32_stromausgang_c_smu_hysterese"},
    {22, "p38079_32_stromausgang_c_zeitkonstante/p38079_32_stromausgang_c_zeitkonstante"},
    {23, "p38092_32_stromausgang_c_ctrl_bu/p38092_32_stromausgang_c_ctrl_bu"},
    {24, "s42454_32_stromausgang_c_bu/p38086_32_stromausgang_c_bu_schwelle"},
    {25, "s42454_32_stromausgang_c_bu/p38087_32_stromausgang_c_bu_hysterese"},
    {26, "p24069_32_customer_calibration_point_1/p24069_32_customer_calibration_point_1"},
    {27, "p24070_32_customer_calibration_point_2/p24070_32_customer_calibration_point_2"},
    {29, "s4530_32_range_c_conc_1/p4523_32_0xxwert_conc_c"},
    {28, "s4530_32_range_c_conc_1/p4522_32_100xxwert_conc_c"},
    {35, "s4531_32_range_c_conc_2/p4523_32_0xxwert_conc_c"},
    {34, "s4531_32_range_c_conc_2/p4522_32_100xxwert_conc_c"},
    {37, "s4532_32_range_c_diag_1/p42956_32_0xxwert_diagnose_c"},
    {36, "s4532_32_range_c_diag_1/p42957_32_100xxwert_diagnose_c"},
    {39, "s4533_32_range_c_diag_2/p42956_32_0xxwert_diagnose_c"},
    {38, "s4533_32_range_c_diag_2/p42957_32_100xxwert_diagnose_c"},
    {41, "s4534_32_range_c_diag_3/p42956_32_0xxwert_diagnose_c"},
    {40, "s4534_32_range_c_diag_3/p42957_32_100xxwert_diagnose_c"},
};
// Many rows edit the parameters of current output A but under other indexes: p42217 is row 8 there
// and row 4 here. An index taken from one table therefore means nothing in the other.
const ExpectedRow kRowsFrequencyA[] = {
    {40, "s4434_32_range_a_diag_3/p42950_32_0xxwert_diagnose_a"},
    {41, "s4434_32_range_a_diag_3/p42951_32_100xxwert_diagnose_a"},
    {38, "s4433_32_range_a_diag_2/p42950_32_0xxwert_diagnose_a"},
    {39, "s4433_32_range_a_diag_2/p42951_32_100xxwert_diagnose_a"},
    {36, "s4432_32_range_a_diag_1/p42950_32_0xxwert_diagnose_a"},
    {37, "s4432_32_range_a_diag_1/p42951_32_100xxwert_diagnose_a"},
    {34, "s4431_32_range_a_conc_2/p4423_32_0xxwert_conc_a"},
    {35, "s4431_32_range_a_conc_2/p4422_32_100xxwert_conc_a"},
    {19, "p38016_32_stromausgang_a_ctrl_vorzeichen/p38016_32_stromausgang_a_ctrl_vorzeichen"},
    {4, "s42412_32_messbereich_a_leitfaehigkeit/p42217_32_0xxwert_dichte_a"},
    {24, "s42412_32_messbereich_a_leitfaehigkeit/p42216_32_100xxwert_dichte_a"},
    {21, "s42413_32_stromausgang_a_smu/p38006_32_stromausgang_a_smu_hysterese"},
    {16, "s42411_32_messbereich_a_spulentemperatur/p42212_32_100xxwert_spulentemperatur_a"},
    {14, "s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a"},
    {12, "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a"},
    {15, "s42411_32_messbereich_a_spulentemperatur/p42213_32_0xxwert_spulentemperatur_a"},
    {13, "s42410_32_messbereich_a_massedurchfluss/p42209_32_0xxwert_massendurchfluss_a"},
    {11, "s42409_32_messbereich_a_volumendurchfluss/p42205_32_0xxwert_volumendurchfluss_a"},
    {6, "p38103_32_pulsausgang_a_ctrl_signalform/p38103_32_pulsausgang_a_ctrl_signalform"},
    {2, "p38101_32_pulsausgang_a_pulslaenge/p38101_32_pulsausgang_a_pulslaenge"},
    {0, "p38108_32_frequenzausgang_a_100x_pulsrate/p38108_32_frequenzausgang_a_100x_pulsrate"},
    {1, "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a"},
    {9, "s42408_32_messbereich_a_durchflussgeschwin/p42201_32_0xxwert_geschwindigkeit_a"},
    {10, "s42408_32_messbereich_a_durchflussgeschwin/p42200_32_100xxwert_geschwindigkeit_a"},
    {7, "s42414_32_stromausgang_a_begrenzung/p38003_32_stromausgang_a_untere_grenze"},
    {8, "s42414_32_stromausgang_a_begrenzung/p38002_32_stromausgang_a_obere_grenze"},
    {20, "s42413_32_stromausgang_a_smu/p38005_32_stromausgang_a_smu_schwelle"},
    {22, "p38054_32_pulsausgang_a_zeitkonstante/p38054_32_pulsausgang_a_zeitkonstante"},
    {3, "p38251_32_statusausgang_a_signal/p38251_32_statusausgang_a_signal"},
    {28, "s4430_32_range_a_conc_1/p4423_32_0xxwert_conc_a"},
    {29, "s4430_32_range_a_conc_1/p4422_32_100xxwert_conc_a"},
};
// The first concentration range sits apart from the other pairs, with its 100 % value in row 5 and
// its 0 % value in row 23. Row 4 is the phase shift whose value shows or hides the labels between
// the columns.
const ExpectedRow kRowsFrequencyB[] = {
    {36, "s4484_32_range_b_diag_3/p42954_32_100xxwert_diagnose_b"},
    {37, "s4484_32_range_b_diag_3/p42953_32_0xxwert_diagnose_b"},
    {34, "s4483_32_range_b_diag_2/p42954_32_100xxwert_diagnose_b"},
    {35, "s4483_32_range_b_diag_2/p42953_32_0xxwert_diagnose_b"},
    {32, "s4482_32_range_b_diag_1/p42954_32_100xxwert_diagnose_b"},
    {33, "s4482_32_range_b_diag_1/p42953_32_0xxwert_diagnose_b"},
    {30, "s4481_32_range_b_conc_2/p4472_32_100xxwert_conc_b"},
    {31, "s4481_32_range_b_conc_2/p4473_32_0xxwert_conc_b"},
    {19, "p38716_32_stromausgang_b_ctrl_vorzeichen/p38716_32_stromausgang_b_ctrl_vorzeichen"},
    {24, "s42476_32_messbereich_b_leitfaehigkeit/p42238_32_100xxwert_dichte_b"},
    {25, "s42476_32_messbereich_b_leitfaehigkeit/p42239_32_0xxwert_dichte_b"},
    {16, "s42475_32_messbereich_b_spulentemperatur/p42234_32_100xxwert_spulentemperatur_b"},
    {14, "s42474_32_messbereich_b_massedurchfluss/p42230_32_100xxwert_massendurchfluss_b"},
    {12, "s42473_32_messbereich_b_volumendurchfluss/p42226_32_100xxwert_volumendurchfluss_b"},
    {15, "s42475_32_messbereich_b_spulentemperatur/p42235_32_0xxwert_spulentemperatur_b"},
    {13, "s42474_32_messbereich_b_massedurchfluss/p42231_32_0xxwert_massendurchfluss_b"},
    {11, "s42473_32_messbereich_b_volumendurchfluss/p42227_32_0xxwert_volumendurchfluss_b"},
    {6, "p38803_32_pulsausgang_b_ctrl_signalform/p38803_32_pulsausgang_b_ctrl_signalform"},
    {2, "p38801_32_pulsausgang_b_pulslaenge/p38801_32_pulsausgang_b_pulslaenge"},
    {0, "p38808_32_frequenzausgang_b_100x_pulsrate/p38808_32_frequenzausgang_b_100x_pulsrate"},
    {1, "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b"},
    {9, "s42472_32_messbereich_b_durchflussgeschwin/p42223_32_0xxwert_geschwindigkeit_b"},
    {10, "s42472_32_messbereich_b_durchflussgeschwin/p42222_32_100xxwert_geschwindigkeit_b"},
    {7, "s42478_32_stromausgang_b_begrenzung/p38703_32_stromausgang_b_untere_grenze"},
    {8, "s42478_32_stromausgang_b_begrenzung/p38702_32_stromausgang_b_obere_grenze"},
    {20, "s42477_32_stromausgang_b_smu/p38705_32_stromausgang_b_smu_schwelle"},
    {21, "s42477_32_stromausgang_b_smu/p38706_32_stromausgang_b_smu_hysterese"},
    {22, "p38754_32_pulsausgang_b_zeitkonstante/p38754_32_pulsausgang_b_zeitkonstante"},
    {3, "p38301_32_statusausgang_b_signal/p38301_32_statusausgang_b_signal"},
    {4, "p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung"},
    {5, "s4480_32_range_b_conc_1/p4472_32_100xxwert_conc_b"},
    {23, "s4480_32_range_b_conc_1/p4473_32_0xxwert_conc_b"},
};
// Rows 0 and 4 both set a 100 % pulse rate and share one line. The value of row 5 picks between
// them: 0 shows row 0, 1 shows row 4.
const ExpectedRow kRowsFrequencyD[] = {
    {6, "p38828_32_pulsausgang_d_ctrl_signalform/p38828_32_pulsausgang_d_ctrl_signalform"},
    {2, "p38826_32_pulsausgang_d_pulslaenge/p38826_32_pulsausgang_d_pulslaenge"},
    {0, "p38833_32_frequenzausgang_d_100x_pulsrate/p38833_32_frequenzausgang_d_100x_pulsrate"},
    {4, "p38845_32_frequ_d_100x_pulsrate_phasenvers/p38845_32_frequ_d_100x_pulsrate_phasenvers"},
    {1, "p42133_32_messwert_klemme_d/p42133_32_messwert_klemme_d"},
    {9, "s42424_32_messbereich_d_durchflussgeschwin/p42221_32_0xxwert_geschwindigkeit_d"},
    {10, "s42424_32_messbereich_d_durchflussgeschwin/p42220_32_100xxwert_geschwindigkeit_d"},
    {11, "s42425_32_messbereich_d_volumendurchfluss/p42225_32_0xxwert_volumendurchfluss_d"},
    {12, "s42425_32_messbereich_d_volumendurchfluss/p42224_32_100xxwert_volumendurchfluss_d"},
    {13, "s42426_32_messbereich_d_massedurchfluss/p42229_32_0xxwert_massendurchfluss_d"},
    {14, "s42426_32_messbereich_d_massedurchfluss/p42228_32_100xxwert_massendurchfluss_d"},
    {15, "s42427_32_messbereich_d_spulentemperatur/p42233_32_0xxwert_spulentemperatur_d"},
    {16, "s42427_32_messbereich_d_spulentemperatur/p42232_32_100xxwert_spulentemperatur_d"},
    {17, "s42428_32_messbereich_d_dichte/p42237_32_0xxwert_dichte_d"},
    {18, "s42428_32_messbereich_d_dichte/p42236_32_100xxwert_dichte_d"},
    {19, "p38791_32_pulsausgang_d_ctrl_vorzeichen/p38791_32_pulsausgang_d_ctrl_vorzeichen"},
    {7, "s42429_32_puls_d_begrenzung/p38778_32_pulsausgang_d_untere_grenze"},
    {8, "s42429_32_puls_d_begrenzung/p38777_32_pulsausgang_d_obere_grenze"},
    {20, "s42430_32_puls_d_smu/p38780_32_pulsausgang_d_smu_schwelle"},
    {21, "s42430_32_puls_d_smu/p38781_32_pulsausgang_d_smu_hysterese"},
    {22, "p38779_32_pulsausgang_d_zeitkonstante/p38779_32_pulsausgang_d_zeitkonstante"},
    {3, "p38830_32_pulsausgang_d_ausgang/p38830_32_pulsausgang_d_ausgang"},
    {5, "p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati"},
    {24, "s4580_32_range_d_conc_1/p4573_32_0xxwert_conc_d"},
    {23, "s4580_32_range_d_conc_1/p4572_32_100xxwert_conc_d"},
    {26, "s4581_32_range_d_conc_2/p4573_32_0xxwert_conc_d"},
    {25, "s4581_32_range_d_conc_2/p4572_32_100xxwert_conc_d"},
    {28, "s4582_32_range_d_diag_1/p42959_32_0xxwert_diagnose_d"},
    {27, "s4582_32_range_d_diag_1/p42960_32_100xxwert_diagnose_d"},
    {30, "s4583_32_range_d_diag_2/p42959_32_0xxwert_diagnose_d"},
    {29, "s4583_32_range_d_diag_2/p42960_32_100xxwert_diagnose_d"},
    {32, "s4584_32_range_d_diag_3/p42959_32_0xxwert_diagnose_d"},
    {31, "s4584_32_range_d_diag_3/p42960_32_100xxwert_diagnose_d"},
};

// A label is found by name and index together, because an index repeats under different names: on
// current output B Label1 0 stands at 360 and DblValBinder 0 at 3960.
struct ExpectedLabel {
    const char* Name;
    int Index;
    const char* Caption;
    int Top;
};

// The first three stand on the lines that three groups of alternatives share, at 360, 720 and
// 2520. Number 15 at 5400 is the one that the special function shows or hides.
const ExpectedLabel kLabelsCurrentA[] = {
    {"DblValBinder", 0, "...", 360},  {"DblValBinder", 1, "...", 720},
    {"DblValBinder", 5, "...", 2520}, {"DblValBinder", 11, "...", 3600},
    {"DblValBinder", 12, " ±", 3960}, {"DblValBinder", 15, " ±", 5400},
};
const ExpectedLabel kLabelsCurrentB[] = {
    {"Label1", 0, "...", 360},  {"Label1", 1, "...", 720},       {"Label1", 2, "...", 2520},
    {"Label1", 7, "...", 3600}, {"DblValBinder", 0, " ±", 3960}, {"DblValBinder", 15, " ±", 5400},
};
// Numbers 15 and 0 of DblValBinder are swapped against current output B: here 0 is at 5400, which
// is why the selector test looks at 0 on this page and at 15 on the other two.
const ExpectedLabel kLabelsCurrentC[] = {
    {"Label1", 0, "...", 360},  {"Label1", 1, "...", 720},        {"Label1", 2, "...", 2520},
    {"Label1", 7, "...", 3600}, {"DblValBinder", 15, " ±", 3960}, {"DblValBinder", 0, " ±", 5400},
};
// One table for both pages, as frequency outputs A and D have these labels under the same names
// and at the same places.
const ExpectedLabel kLabelsFrequencyAD[] = {
    {"Label1", 6, "...", 2160},
    {"Label1", 4, "...", 3240},
    {"DblValBinder", 0, " ±", 3600},
};
// The places are those of outputs A and D, but all three labels are DblValBinder controls, and the
// phase shift hides them together.
const ExpectedLabel kLabelsFrequencyB[] = {
    {"DblValBinder", 0, "...", 2160},
    {"DblValBinder", 1, "...", 3240},
    {"DblValBinder", 2, " ±", 3600},
};

// Rows that share one line once the page is open.
struct Line {
    int Top;
    // The order is for the reader, with one exception: the last index of a page's last line is the
    // row that is looked at again after a resize.
    std::vector<int> Indexes;
};

// Order codes whose I/O hardware fits the pages (positions 8 to 10): current output A, B/C
// current outputs, pulse-capable modules on A, B and D (the frequency pages need the hardware
// kind 2 that the user chooses for such a module).
constexpr const char* kCurrentA = "QH52011100";
constexpr const char* kCurrentBC = "QH520114CA";
// Differs from kCurrentBC in the tenth character only, C in place of A.
constexpr const char* kPulseModules = "QH520114CC";

constexpr const char* kHardwareA = "p42096_32_hardware_a/p42096_32_hardware_a";
constexpr const char* kHardwareB = "p42097_32_hardware_b/p42097_32_hardware_b";
constexpr const char* kHardwareD = "p42099_32_hardware_d/p42099_32_hardware_d";

// One page with everything the tests expect of it. Pages fills it by position, so the order of the
// fields must match the order of the values there.
struct PageCase {
    const char* Name;
    const char* OrderCode;
    const char* FrequencyHardware;  // set to 2 (frequency output), or null
    // Views of the tables above, which have different lengths and therefore different array types.
    // They own nothing, which holds because the tables live as long as the program.
    std::span<const ExpectedRow> Rows;
    std::span<const ExpectedLabel> Labels;
    // The picture expected in the ninth block of the orientation diagram, the one block whose
    // expected value depends on the page.
    int32_t Block;
    // The last entry has to be the line of the measuring ranges, since the tests take it with
    // back().
    std::vector<Line> Lines;
    // Path of the measured value. Writing 21 or 22 to it must leave just VolumePair or MassPair
    // visible on the last line.
    const char* Measurement;
    // The measuring-range pair (left, right index) of volume flow (21) and mass flow (22).
    std::pair<int, int> VolumePair;
    std::pair<int, int> MassPair;
};

// Built at the first call and shared by the tests as const data. A page added here also needs its
// node in the navigation tree, because the tree test wants exactly as many nodes as there are
// entries.
const std::vector<PageCase>& Pages() {
    static const std::vector<PageCase> pages{
        {"current_out_a",
         kCurrentA,
         nullptr,
         kRowsCurrentA,
         kLabelsCurrentA,
         ui::oabim_Current_Out_A_H,
         {{360, {0, 18, 30, 31}},
          {720, {1, 19, 32, 33}},
          {2520, {5, 20, 6, 21, 7, 22, 9, 23, 8, 24, 28, 29, 34, 35, 36, 37, 38, 39, 40, 41}}},
         "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a",
         {6, 21},
         {7, 22}},
        {"current_out_b",
         kCurrentBC,
         nullptr,
         kRowsCurrentB,
         kLabelsCurrentB,
         ui::oabim_Current_Out_B_H,
         {{2520, {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 29, 28, 31, 30, 33, 32, 35, 34, 37, 36}}},
         "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b",
         {11, 12},
         {13, 14}},
        {"current_out_c",
         kCurrentBC,
         nullptr,
         kRowsCurrentC,
         kLabelsCurrentC,
         ui::oabim_Current_Out_C_H,
         {{360, {3, 4, 30, 31}},
          {720, {0, 1, 32, 33}},
          {2520, {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 29, 28, 35, 34, 37, 36, 39, 38, 41, 40}}},
         "p42123_32_messwert_klemme_c/p42123_32_messwert_klemme_c",
         {11, 12},
         {13, 14}},
        {"frequency_out_a",
         kPulseModules,
         kHardwareA,
         kRowsFrequencyA,
         kLabelsFrequencyAD,
         ui::oabim_Pulse_Freq_A_H,
         {{2160, {9, 10, 11, 12, 13, 14, 15, 16, 4, 24, 28, 29, 34, 35, 36, 37, 38, 39, 40, 41}}},
         "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a",
         {11, 12},
         {13, 14}},
        {"frequency_out_b",
         kPulseModules,
         kHardwareB,
         kRowsFrequencyB,
         kLabelsFrequencyB,
         ui::oabim_Pulse_Freq_B_H,
         {{2160, {9, 10, 11, 12, 13, 14, 15, 16, 25, 24, 23, 5, 31, 30, 33, 32, 35, 34, 37, 36}}},
         "p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b",
         {11, 12},
         {13, 14}},
        {"frequency_out_d",
         kPulseModules,
         kHardwareD,
         kRowsFrequencyD,
         kLabelsFrequencyAD,
         ui::oabim_Pulse_Freq_D_H,
         {{1080, {0, 4}},
          {2160, {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 24, 23, 26, 25, 28, 27, 30, 29, 32, 31}}},
         "p42133_32_messwert_klemme_d/p42133_32_messwert_klemme_d",
         {11, 12},
         {13, 14}},
    };
    return pages;
}

// Records a GUI's parameter-change notices by element name.
class NoticeRecorder : public framework::IPrivateGUI {
  public:
    std::vector<std::string> Names;
    bool IPrivateGUI_CloseGUI() override { return true; }
    void IPrivateGUI_LockStateChanged(bool) override {}
    void IPrivateGUI_ParameterChanged(const framework::DataElementPtr& pda) override {
        Names.push_back(pda->IPrivateDataElement_Name());
    }
    void IPrivateGUI_ParameterSetChanged() override {}
    void IPrivateGUI_SetLanguage(int32_t) override {}
    void IPrivateGUI_ValidateParameters() override {}
};

// SetUp gives each test a new model instance. Within a test that loops over Pages, the values
// written for one page stay in the model for the next unless the test renews the instance, so the
// order code and hardware are set again for each page.
class OutputPagesTest : public PageTest {
  protected:
    void SetUp() override { NewRealInstance(); }

    // The order code of the data set, mapped as the device identification does.
    void MapOrderCode(const std::string& code) {
        const auto element = datamodel::AsDataElement(Params().Item(rules::kOrderCodePath));
        // The value is put in the element and the mappings are then called one by one with it,
        // first the platform, then the four slots, then the two counter selections.
        element->TransientValue = Variant(code);
        for (const auto map :
             {rules::Mapping_CNr_To_HardwarePlattform, rules::Mapping_CNr_To_HardwareA,
              rules::Mapping_CNr_To_HardwareB, rules::Mapping_CNr_To_HardwareC,
              rules::Mapping_CNr_To_HardwareD, rules::Mapping_CNr_To_Counter1_Selection,
              rules::Mapping_CNr_To_Counter2_Selection}) {
            // A fatal check returns from this helper only, and is allowed here because the helper
            // returns void.
            ASSERT_TRUE(map(Ctx(), element));
        }
    }
    // The kind 2 is written after the mapping, so that it stands on top of the hardware the order
    // code gives. Current outputs have a null path and take the mapped hardware as it is.
    void FitHardware(const PageCase& c) {
        MapOrderCode(c.OrderCode);
        if (c.FrequencyHardware != nullptr) SetValue(c.FrequencyHardware, Variant(2));
    }
    std::shared_ptr<ui::pages::PageTemplate> Open(const PageCase& c) {
        return OpenPage(c.Name, std::string("nav.") + c.Name + "$");
    }
    static std::string Tag(const ui::pages::PageTemplate& page, int index) {
        return Row(page, index)->ParameterTag();
    }
    // The visible rows of a line.
    static std::set<int> VisibleOn(const ui::pages::PageTemplate& page, const Line& line) {
        // A set, so the result does not depend on the order in which the line lists its rows.
        // Visible rows on other lines are not reported.
        std::set<int> visible;
        for (const int index : line.Indexes) {
            if (Row(page, index)->Visible()) visible.insert(index);
        }
        return visible;
    }
};

// Checks what a page is made of right after opening: the parameter rows in form order, the links
// to the model, the labels, the diagram, and that neither the transfer bar nor a message box
// shows.
TEST_F(OutputPagesTest, EachPageHasThePartsRowsLabelsAndDiagram) {
    for (const PageCase& c : Pages()) {
        SCOPED_TRACE(c.Name);
        FitHardware(c);
        const auto page = Open(c);
        ASSERT_NE(page, nullptr);

        std::vector<std::pair<int, std::string>> rows;
        for (const auto& control : page->Controls()) {
            // The cast picks the parameter rows out of all controls of the page; anything else
            // gives null and is passed over.
            if (const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control)) {
                rows.emplace_back(row->Index(), row->ParameterTag());
            }
        }
        std::vector<std::pair<int, std::string>> expected;
        for (const ExpectedRow& row : c.Rows) expected.emplace_back(row.Index, row.Tag);
        // Compares number, order and content at once, so an extra row on the page fails as well as
        // a missing one.
        EXPECT_EQ(rows, expected);
        EXPECT_EQ(page->ParamSite()->LinkCount(), c.Rows.size());  // every tag an element

        for (const ExpectedLabel& label : c.Labels) {
            SCOPED_TRACE(std::string(label.Name) + std::to_string(label.Index));
            const auto control = page->Item(label.Name, label.Index);
            EXPECT_EQ(control->Caption(), label.Caption);
            EXPECT_EQ(control->Top(), label.Top);
        }

        const auto diagram = page->Get<ui::ctlOrientationArea>("ctlOrientationArea");
        // The control inside the page extends the page's id by a part of its own:
        // nav.current_out_a$ becomes nav.current_out_a$.1$.
        EXPECT_EQ(diagram->InvokeId(), std::string("nav.") + c.Name + "$.1$");
        // Eight pictures are the same for all pages, the ninth is the page's own and the rest are
        // 0. The loop indexes this list up to kOrientationBlockCount, so it must not have fewer
        // entries than that.
        const std::vector<int32_t> blocks = {36, 2, 4, 34, 32, 4, 30, 34, c.Block, 0, 0, 0, 0, 0};
        for (int i = 0; i < ui::kOrientationBlockCount; ++i) {
            EXPECT_EQ(diagram->BlockImage(i), blocks[static_cast<size_t>(i)]) << i;
        }
        EXPECT_FALSE(page->ReadWriteBar()->Visible());
        EXPECT_TRUE(host->MsgBoxes().empty());
        EXPECT_NE(ui::ControlPicture(*page).find("<svg"), std::string::npos);
        // Each page is released before the next order code is mapped, so no open page reacts to
        // values meant for another.
        ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    }
}

// The set-up announces elements whose values stay as they are: the data set stays unchanged.
TEST_F(OutputPagesTest, OpeningLeavesTheDataStatus) {
    for (const PageCase& c : Pages()) {
        SCOPED_TRACE(c.Name);
        // A new instance for each page, so that a status left by one page cannot hide what the
        // next one does.
        ReleaseInstance();
        NewRealInstance();
        // Read and not assumed, since only staying the same is asked for. It must not be 2
        // already, the value of a changed data set, or a mark set by the page would go unnoticed.
        const int32_t status = DataStatus();
        ASSERT_NE(status, 2);
        // Opened without FitHardware, because its SetValue on the hardware could itself mark the
        // data set.
        const auto page = Open(c);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(DataStatus(), status);
        ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
        EXPECT_EQ(DataStatus(), status);
    }
}

// Goes through three stages on one open page: all alternatives on the common Top, one of them
// again after a resize, and then the choice of a single pair as the measured value changes. The
// first loop does not ask for visibility, so hidden alternatives have to stand on the line too.
TEST_F(OutputPagesTest, AlternativeRowsStandOnTheirReferenceLineAndTheRulesPickOne) {
    for (const PageCase& c : Pages()) {
        SCOPED_TRACE(c.Name);
        FitHardware(c);
        const auto page = Open(c);
        ASSERT_NE(page, nullptr);
        for (const Line& line : c.Lines) {
            for (const int index : line.Indexes)
                EXPECT_EQ(Row(*page, index)->Top(), line.Top) << index;
        }
        // A resize moves the panels only.
        page->SetWidth(8000);
        page->RaiseEvent("Resize");
        EXPECT_EQ(Row(*page, c.Lines.back().Indexes.back())->Top(), c.Lines.back().Top);

        // The measuring ranges (the last line): only the measured value's pair shows.
        const Line& measuring = c.Lines.back();
        SetValue(c.Measurement, Variant(21));
        EXPECT_EQ(VisibleOn(*page, measuring),
                  (std::set<int>{c.VolumePair.first, c.VolumePair.second}));
        // The second value shows that the old pair disappears as the new one comes: on current
        // output A 6 and 21 make way for 7 and 22.
        SetValue(c.Measurement, Variant(22));
        EXPECT_EQ(VisibleOn(*page, measuring),
                  (std::set<int>{c.MassPair.first, c.MassPair.second}));
        ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    }
}

// Current outputs A and C carry HART: the HART mode and the terminal that carries it pick the
// range pairs; frequency output D's phase shift picks its pulse-rate row.
TEST_F(OutputPagesTest, ModesPickTheVisibleVariantOnTheSharedLine) {
    constexpr const char* kOpMode = "p14021_32_hart_op_mode/p14021_32_hart_op_mode";
    // Names the terminal that carries HART: the cases use 1 for current output A and 2 for C.
    constexpr const char* kCommunication =
        "p43333_32_communication_select/p43333_32_communication_select";
    struct Case {
        const char* page;
        const char* code;
        // Written in this order before the page opens. Settings of an earlier case stay in the
        // model, so the second case sets only the operating mode and adds to what the first one
        // left.
        std::vector<std::pair<const char*, int>> settings;
        std::vector<int> shown;
        // Both lists are needed, since the variants lie on top of each other and one wrongly left
        // visible could cover the right one.
        std::vector<int> hidden;
    };
    // The same index can stand for opposite variants: row 0 is the 0 % current without HART on
    // output A, but the smallest current with HART on output C. On A, rows 30, 31 and 0, 18 share
    // the line at 360, and rows 1, 19 and 32, 33 the line at 720.
    const Case cases[] = {
        {"current_out_a",
         kCurrentA,
         {{kCommunication, 1}, {kOpMode, 1}},
         {30, 31, 1, 19},
         {0, 18, 32, 33}},
        {"current_out_a", kCurrentA, {{kOpMode, 0}}, {0, 18, 32, 33}, {30, 31, 1, 19}},
        {"current_out_c",
         kCurrentBC,
         {{kCommunication, 2}, {kOpMode, 1}},
         {30, 31, 0, 1},
         {3, 4, 32, 33}},
        {"current_out_c", kCurrentBC, {{kOpMode, 0}}, {3, 4, 32, 33}, {30, 31, 0, 1}},
        {"frequency_out_d",
         kPulseModules,
         {{kHardwareD, 2},
          {"p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati",
           0}},
         {0},
         {4}},
        {"frequency_out_d",
         kPulseModules,
         {{"p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati",
           1}},
         {4},
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page) + " " + c.settings.back().first + "=" +
                     std::to_string(c.settings.back().second));
        MapOrderCode(c.code);
        for (const auto& [path, value] : c.settings) SetValue(path, Variant(value));
        const auto page = OpenPage(c.page, "nav.mode$");
        ASSERT_NE(page, nullptr);
        for (const int index : c.shown) EXPECT_TRUE(Row(*page, index)->Visible()) << index;
        for (const int index : c.hidden) EXPECT_FALSE(Row(*page, index)->Visible()) << index;
        ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    }
}

// The special function of a current output shows the range setting's " ±" (1) and sets the
// threshold's unit width (1: 0, 3: -10); on frequency output B it shows or hides the labels
// between the columns. Other values keep what the last known value set.
TEST_F(OutputPagesTest, SelectorLabelsFollowTheSpecialFunction) {
    // One value of the selector and the state expected after it. The steps of a case build on each
    // other, so their order is part of the test.
    struct Step {
        Variant value;
        bool visible;
        int32_t unitWidth;  // of the threshold row; unused on frequency output B
    };
    struct Case {
        const char* page;
        const char* selector;
        std::vector<std::pair<const char*, int>> labels;
        int threshold;  // row index, -1: none
        std::vector<Step> steps;
    };
    // After 3 has hidden the label and set -10, the values 7 and 0 change nothing; after 1 has
    // restored it, 2 changes nothing. The empty value is a case of its own: it hides the label but
    // leaves the width at the 0 set before.
    const std::vector<Step> currentSteps = {
        {Variant(1), true, 0},    {Variant(3), false, -10}, {Variant(7), false, -10},
        {Variant(0), false, -10}, {Variant(1), true, 0},    {Variant(2), true, 0},
        {Variant(), false, 0},
    };
    // The threshold is row 15 on current output A and row 24 on B and C. On frequency output B 1
    // and 2 hide the labels and 0 shows them, while 5 keeps them. An empty value shows them there
    // as 0 does, the opposite of the current outputs.
    const Case cases[] = {
        {"current_out_a",
         "p38017_32_stromausgang_a_ctrl_bu/p38017_32_stromausgang_a_ctrl_bu",
         {{"DblValBinder", 15}},
         15,
         currentSteps},
        {"current_out_b",
         "p38717_32_stromausgang_b_ctrl_bu/p38717_32_stromausgang_b_ctrl_bu",
         {{"DblValBinder", 15}},
         24,
         currentSteps},
        {"current_out_c",
         "p38092_32_stromausgang_c_ctrl_bu/p38092_32_stromausgang_c_ctrl_bu",
         {{"DblValBinder", 0}},
         24,
         currentSteps},
        {"frequency_out_b",
         "p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung",
         {{"DblValBinder", 0}, {"DblValBinder", 1}, {"DblValBinder", 2}},
         -1,
         {{Variant(1), false, 0},
          {Variant(2), false, 0},
          {Variant(0), true, 0},
          {Variant(5), true, 0},
          {Variant(1), false, 0},
          {Variant(), true, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Pulse output B keeps a phase shift only while slot B is a frequency or pulse output.
        if (std::string(c.page) == "frequency_out_b") {
            SetValue("p42097_32_hardware_b/p42097_32_hardware_b", Variant(2));
        }
        const auto page = OpenPage(c.page, "nav.selector$");
        ASSERT_NE(page, nullptr);
        // All steps run on the one open page, so a value that should keep the state is tested
        // against the state of the step before.
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.value.IsEmpty() ? std::string("empty") : platform::CStr(step.value));
            SetValue(c.selector, step.value);
            for (const auto& [name, index] : c.labels) {
                EXPECT_EQ(page->Item(name, index)->Visible(), step.visible) << index;
            }
            if (c.threshold >= 0) {
                EXPECT_EQ(Row(*page, c.threshold)->UnitWidth(), step.unitWidth);
            }
        }
        // A notice of any other element applies the selector's value again.
        const auto label = page->Item(c.labels.front().first, c.labels.front().second);
        // Turned to the wrong state by hand, so that only applying the selector again can put it
        // right.
        label->SetVisible(!label->Visible());
        // Writes the element's own value back: a notice is wanted, not a change.
        SetValue("UsedStyleGuide", Value("UsedStyleGuide"));
        EXPECT_EQ(label->Visible(), c.steps.back().visible);
        ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    }
}

// Opening a page aligns the initial unit of its five concentration and diagnosis 100 % values
// with their shown unit and announces each, in order, every time it opens; the 0 % values stay.
TEST_F(OutputPagesTest, OpeningAlignsTheInitialUnitsOfTheRangeValues) {
    struct Case {
        const char* page;
        std::vector<std::string> full;
        // One 0 % value per page as a counter-check. It starts with the same pair of units and
        // must keep it.
        std::string zero;
    };
    // Current output A and frequency output A use the same five elements, and so do the two pages
    // of B. The page opened earlier has already aligned them, so the units are set apart again for
    // every case.
    const Case cases[] = {
        {"current_out_a",
         {"s4430_32_range_a_conc_1/p4422_32_100xxwert_conc_a",
          "s4431_32_range_a_conc_2/p4422_32_100xxwert_conc_a",
          "s4432_32_range_a_diag_1/p42951_32_100xxwert_diagnose_a",
          "s4433_32_range_a_diag_2/p42951_32_100xxwert_diagnose_a",
          "s4434_32_range_a_diag_3/p42951_32_100xxwert_diagnose_a"},
         "s4430_32_range_a_conc_1/p4423_32_0xxwert_conc_a"},
        {"current_out_b",
         {"s4480_32_range_b_conc_1/p4472_32_100xxwert_conc_b",
          "s4481_32_range_b_conc_2/p4472_32_100xxwert_conc_b",
          "s4482_32_range_b_diag_1/p42954_32_100xxwert_diagnose_b",
          "s4483_32_range_b_diag_2/p42954_32_100xxwert_diagnose_b",
          "s4484_32_range_b_diag_3/p42954_32_100xxwert_diagnose_b"},
         "s4480_32_range_b_conc_1/p4473_32_0xxwert_conc_b"},
        {"current_out_c",
         {"s4530_32_range_c_conc_1/p4522_32_100xxwert_conc_c",
          "s4531_32_range_c_conc_2/p4522_32_100xxwert_conc_c",
          "s4532_32_range_c_diag_1/p42957_32_100xxwert_diagnose_c",
          "s4533_32_range_c_diag_2/p42957_32_100xxwert_diagnose_c",
          "s4534_32_range_c_diag_3/p42957_32_100xxwert_diagnose_c"},
         "s4530_32_range_c_conc_1/p4523_32_0xxwert_conc_c"},
        {"frequency_out_a",
         {"s4430_32_range_a_conc_1/p4422_32_100xxwert_conc_a",
          "s4431_32_range_a_conc_2/p4422_32_100xxwert_conc_a",
          "s4432_32_range_a_diag_1/p42951_32_100xxwert_diagnose_a",
          "s4433_32_range_a_diag_2/p42951_32_100xxwert_diagnose_a",
          "s4434_32_range_a_diag_3/p42951_32_100xxwert_diagnose_a"},
         "s4431_32_range_a_conc_2/p4423_32_0xxwert_conc_a"},
        {"frequency_out_b",
         {"s4480_32_range_b_conc_1/p4472_32_100xxwert_conc_b",
          "s4481_32_range_b_conc_2/p4472_32_100xxwert_conc_b",
          "s4482_32_range_b_diag_1/p42954_32_100xxwert_diagnose_b",
          "s4483_32_range_b_diag_2/p42954_32_100xxwert_diagnose_b",
          "s4484_32_range_b_diag_3/p42954_32_100xxwert_diagnose_b"},
         "s4482_32_range_b_diag_1/p42953_32_0xxwert_diagnose_b"},
        {"frequency_out_d",
         {"s4580_32_range_d_conc_1/p4572_32_100xxwert_conc_d",
          "s4581_32_range_d_conc_2/p4572_32_100xxwert_conc_d",
          "s4582_32_range_d_diag_1/p42960_32_100xxwert_diagnose_d",
          "s4583_32_range_d_diag_2/p42960_32_100xxwert_diagnose_d",
          "s4584_32_range_d_diag_3/p42960_32_100xxwert_diagnose_d"},
         "s4580_32_range_d_conc_1/p4573_32_0xxwert_conc_d"},
    };
    constexpr uint8_t kCelsius = 32;
    constexpr uint8_t kFahrenheit = 33;
    const auto recorder = std::make_shared<NoticeRecorder>();
    // One recorder serves all pages. The name it is registered under is needed to take it out
    // again at the end.
    Ctx().GUIManager()->AddGUI("recorder", recorder, false);
    const auto element = [&](const std::string& path) {
        return datamodel::AsDataElement(Params().Item(path));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // Shown in degrees Celsius, ranges counted in degrees Fahrenheit.
        for (const std::string& path : c.full) {
            element(path)->nUnit = kCelsius;
            element(path)->nInitUnit = kFahrenheit;
        }
        element(c.zero)->nUnit = kCelsius;
        element(c.zero)->nInitUnit = kFahrenheit;
        // The units are not set apart again between the two openings. At the second one nUnit and
        // nInitUnit are already equal, and the notices must still come, so they do not depend on a
        // difference being found.
        for (int open = 0; open < 2; ++open) {
            recorder->Names.clear();
            const auto page = OpenPage(c.page, "nav.units$");
            ASSERT_NE(page, nullptr);
            for (const std::string& path : c.full) {
                // Compared with the fixed code and not with nUnit, so it must be the initial unit
                // that moved.
                EXPECT_EQ(element(path)->nInitUnit, kCelsius) << path;
            }
            EXPECT_EQ(element(c.zero)->nInitUnit, kFahrenheit);
            std::vector<std::string> announced;
            for (const std::string& name : recorder->Names) {
                if (std::find(c.full.begin(), c.full.end(), name) != c.full.end()) {
                    announced.push_back(name);
                }
            }
            EXPECT_EQ(announced, c.full);
            ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
        }
    }
    Ctx().GUIManager()->RemoveGUI("recorder");
}

// Needs no model and no fixture, as WholeTwips turns a number into a number or throws.
TEST(WholeTwipsTest, RoundsToTheNearestTwipHalvesToEven) {
    struct Case {
        float top;
        int16_t twips;
    };
    // Halves are exact in a float, so the ties are real: 2520.5 goes down to 2520 and 2521.5 up to
    // 2522, both even, and -7.5 goes to -8. The .4 and .6 cases show ordinary rounding.
    for (const Case c : {Case{2520.0F, 2520}, Case{2520.5F, 2520}, Case{2521.5F, 2522},
                         Case{2160.4F, 2160}, Case{2160.6F, 2161}, Case{-7.5F, -8}}) {
        SCOPED_TRACE(c.top);
        EXPECT_EQ(ui::pages::WholeTwips(c.top), c.twips);
    }
    try {
        // 40000 does not fit into int16_t, whose largest value is 32767, so the call has to throw.
        ui::pages::WholeTwips(40000.0F);
        ADD_FAILURE() << "no overflow";
    } catch (const platform::VbError& error) {
        // 6 is Visual Basic's number for overflow.
        EXPECT_EQ(error.Number(), 6);
    }
}

// Adds a device and a connection to the page tests, so that a page can really send its records.
// Write runs one transfer to its end, and WrittenObjects then reads from the device's request list
// which records arrived.
class OutputPageTransferTest : public OutputPagesTest {
  protected:
    // Replaces the base version instead of calling it: the device is started first, the instance
    // comes second and the connection last.
    void SetUp() override {
        StartDevice();
        NewRealInstance();
        ASSERT_TRUE(Connect());
    }
    // Starts the page's own write and waits until the bar reports its end. True means that the
    // write began and that exactly one TransferDone had arrived by the time the wait was over.
    bool Write(ui::pages::PageTemplate& page) {
        const auto bar = page.ReadWriteBar();
        int done = 0;
        Variant extra;
        // Subscribed before the write begins, so that a transfer that ends at once is not missed.
        const auto id = bar->Subscribe("TransferDone", [&](widgets::EventParams& p) {
            ++done;
            extra = p[1];
        });
        // The cast to a reference throws if the page lacks the interface, so no null check is
        // needed.
        const bool started = dynamic_cast<framework::IPrivateGUIReadWriteSaveLoad&>(page)
                                 .IPrivateGUIReadWriteSaveLoad_WriteParameter();
        // Waits only for a write that began; one that was refused may never report an end.
        if (started) RunUntil([&] { return done > 0; });
        // Also reached when the write did not start, so the handler does not outlive the local
        // variables it refers to.
        bar->Unsubscribe(id);
        return started && done == 1;
    }
    // Object numbers of the records written with command 128.
    std::set<int> WrittenObjects() const {
        std::set<int> objects;
        for (const auto& request : device->Requests()) {
            // The length is tested before the fourth byte is read. Of the requests with command
            // 128 only those with the lowest bit of that byte set are taken as writes.
            if (request.Command == 128 && request.Data.size() > 3 && (request.Data[3] & 1)) {
                // The number comes with the high byte first: 0xA5 and 0xA8 give 42240 + 168 =
                // 42408.
                objects.insert(request.Data[0] << 8 | request.Data[1]);
            }
        }
        return objects;
    }
};

// The object number a record's name carries ("s42408_32_..." and "p38033_32_...").
int ObjectOf(const std::string& tag) {
    // Skips the leading letter and reads up to the first underscore: in s4430_32_ the underscore
    // is at 5, so four characters, 4430, are taken. The part after the slash plays no role, so the
    // rows of a group give the same number.
    return std::stoi(tag.substr(1, tag.find('_') - 1));
}

// A write sends the record of every row of the page, and nothing else; the record of a row that
// its validity hides goes with the record's other members (its unit), as the gathering does.
TEST_F(OutputPageTransferTest, WriteSendsThePagesRecords) {
    for (const PageCase& c : Pages()) {
        SCOPED_TRACE(c.Name);
        FitHardware(c);
        const auto page = Open(c);
        ASSERT_NE(page, nullptr);
        std::set<int> records;
        // Rows of one group fall together, for example rows 5 and 20 of current output A both give
        // 42408.
        for (const ExpectedRow& row : c.Rows) records.insert(ObjectOf(row.Tag));
        // Drops the requests of connecting, opening and earlier pages, so that what follows stems
        // from this write.
        device->ClearRequests();
        ASSERT_TRUE(Write(*page));
        // Equality both ways: a record left out fails, and so does one the page does not list.
        EXPECT_EQ(WrittenObjects(), records);
        ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    }
}

// Every node of the tree file that names one of these pages opens its page as the navigation
// container does, whatever I/O hardware the order code gives.
TEST_F(OutputPagesTest, EveryTreeNodeOfThesePagesOpensForThreeOrderCodes) {
    const auto tree = platform::XmlDocument::Create();
    ASSERT_TRUE(tree->Load(platform::ComponentPath("\\XMLData\\NavTree.xml")));
    std::vector<platform::XmlNode> nodes;
    for (const platform::XmlNode& node : tree->SelectNodes("//node")) {
        const std::string ctl = node.GetAttribute("ctl").value_or("");
        for (const PageCase& c : Pages()) {
            if (ctl == std::string(ui::kProjectName) + "." + c.Name) nodes.push_back(node);
        }
    }
    // Six nodes must be found, so the loops below cannot pass by running over nothing.
    ASSERT_EQ(nodes.size(), Pages().size());
    // Numbers the openings over all codes: three codes with six nodes each give container.node0$
    // to container.node17$, so no id is used twice.
    int opened = 0;
    // The codes are mapped without FitHardware, so the frequency pages are also opened on slots
    // whose hardware was not set to 2.
    for (const char* code : {kCurrentA, kCurrentBC, "QH52011D10"}) {
        SCOPED_TRACE(code);
        MapOrderCode(code);
        for (const platform::XmlNode& node : nodes) {
            const std::string ctl = node.GetAttribute("ctl").value_or("");
            SCOPED_TRACE(ctl);
            framework::FunctionCall call;
            // A node without a function id is opened with -1, and the id reaches the page through
            // the XML of the call.
            const std::string id = node.GetAttribute("functionId").value_or("-1");
            call.SetFunctionId(std::stoi(id));
            // Creates the page from the node's own text and initialises it directly, without
            // OpenPage, so the name in the tree must be known to the control registry.
            auto page = std::dynamic_pointer_cast<ui::pages::PageTemplate>(ui::CreateControl(ctl));
            ASSERT_NE(page, nullptr);
            page->SetWidth(9855);
            ASSERT_TRUE(page->IDtmActiveXControl_Init(
                "container.node" + std::to_string(opened) + "$", call.GetXML(), dtm));
            ++opened;
            EXPECT_TRUE(page->Initialised());
            EXPECT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
        }
    }
    EXPECT_TRUE(host->MsgBoxes().empty());
    // Looked at after all openings: a page that stayed registered after its release would be left
    // in this list.
    EXPECT_TRUE(Ctx().GUIManager()->InvokeIds().empty());
}

}  // namespace
}  // namespace ui_pages_test
