// Records that open the second catalogue builder: the concentration and diagnosis limits of
// terminal C, status output C and limit switch C, then the pulse, frequency, status and
// limit-switch settings and the measuring ranges and limits of terminal D (53 records).
//
// Every record gets header byte 33. Value members have their control type set even where it is
// the value field (1); the user level is set only where it is 2. The unit members of the range and
// limit records follow their quantity's central unit element, which lists them by path.

#include "catalogue/catalogue2_outputs_counters_identity.h"
#include "datamodel/value_types.h"

namespace catalogue {

namespace {

using datamodel::dvtFloat;
using datamodel::dvtUInt16;
using datamodel::dvtUInt8;

// Offsets follow from field sizes: a float at 5 ends at 8, so the next goes at 9 and a unit byte
// after two floats at 13. In the coil temperature limit only one float precedes the unit, which
// therefore sits at 9. Parameter numbers do not give the layout: p42221 is at 5 and p42220 at 9.
// Record numbers are not ascending either (4580, 4584, 4581), so sorting the rows would change the
// creation order. The diagnosis and concentration records repeat the same value members with equal
// defaults and differ in their unit member, so a changed default has to be repeated in each copy.
constexpr CatalogueRow kRows[] = {
    // Concentration and diagnosis limits of terminal C: limit at 5, hysteresis at 9, unit at 13.
    Record("s4549_32_limit_c_conc2/", 4549, 33),
    Member("s4549_32_limit_c_conc2/p4540_32_limit_value_conc_c", dvtFloat, Int(50))
        .At(5)
        .Ctl(1)
        .Level(2),
    Member("s4549_32_limit_c_conc2/p4541_32_hysteresis_conc_c", dvtFloat, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4549_32_limit_c_conc2/p4391_32_unit_conc_2", dvtUInt8, Int(246)).At(13).Ctl(1),
    Record("s4550_32_limit_c_diag1/", 4550, 33),
    Member("s4550_32_limit_c_diag1/p42968_32_schwelle_diagnose_c", dvtFloat, Int(1))
        .At(5)
        .Ctl(1)
        .Level(2),
    Member("s4550_32_limit_c_diag1/p42969_32_hysterese_diagnose_c", dvtFloat, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4550_32_limit_c_diag1/p4392_32_unit_diag_1", dvtUInt8, Int(246)).At(13).Ctl(1),
    Record("s4551_32_limit_c_diag2/", 4551, 33),
    Member("s4551_32_limit_c_diag2/p42968_32_schwelle_diagnose_c", dvtFloat, Int(1))
        .At(5)
        .Ctl(1)
        .Level(2),
    Member("s4551_32_limit_c_diag2/p42969_32_hysterese_diagnose_c", dvtFloat, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4551_32_limit_c_diag2/p4393_32_unit_diag_2", dvtUInt8, Int(246)).At(13).Ctl(1),
    // Status output C time constant and limit switch C signal.
    Record("p39042_32_statusausgang_c__zeitkonstante/", 39042, 33),
    Member("p39042_32_statusausgang_c__zeitkonstante/p39042_32_statusausgang_c__zeitkonstante",
           dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(100))
        .Unit(51),
    Record("p38352_32_grenzwertschalter_c_signal/", 38352, 33),
    Member("p38352_32_grenzwertschalter_c_signal/p38352_32_grenzwertschalter_c_signal", dvtUInt8,
           Int(1))
        .At(5)
        .Ctl(3)
        .Level(2),
    // Pulse and frequency output D; the phase-shifted rate allows half the plain maximum.
    Record("p38828_32_pulsausgang_d_ctrl_signalform/", 38828, 33),
    Member("p38828_32_pulsausgang_d_ctrl_signalform/p38828_32_pulsausgang_d_ctrl_signalform",
           dvtUInt8, Int(1))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p38826_32_pulsausgang_d_pulslaenge/", 38826, 33),
    Member("p38826_32_pulsausgang_d_pulslaenge/p38826_32_pulsausgang_d_pulslaenge", dvtFloat,
           Dbl(0.001))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.00005), Int(2))
        .Unit(51),
    Record("p38829_32_pulsausgang_d_ctrl_synchronisati/", 38829, 33),
    Member("p38829_32_pulsausgang_d_ctrl_synchronisati/p38829_32_pulsausgang_d_ctrl_synchronisati",
           dvtUInt8, Int(0))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p38833_32_frequenzausgang_d_100x_pulsrate/", 38833, 33),
    Member("p38833_32_frequenzausgang_d_100x_pulsrate/p38833_32_frequenzausgang_d_100x_pulsrate",
           dvtFloat, Int(100))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.01), Int(10000))
        .Unit(38),
    Record("p38845_32_frequ_d_100x_pulsrate_phasenvers/", 38845, 33),
    Member("p38845_32_frequ_d_100x_pulsrate_phasenvers/p38845_32_frequ_d_100x_pulsrate_phasenvers",
           dvtFloat, Int(100))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.01), Int(5000))
        .Unit(38),
    // Measured quantity of terminal D.
    Record("p42133_32_messwert_klemme_d/", 42133, 33),
    Member("p42133_32_messwert_klemme_d/p42133_32_messwert_klemme_d", dvtUInt16, Int(21))
        .At(5)
        .Ctl(3)
        .Level(2),
    // Measuring ranges of terminal D per quantity: 0 % at 5, 100 % at 9, unit at 13.
    Record("s42424_32_messbereich_d_durchflussgeschwin/", 42424, 33),
    Member("s42424_32_messbereich_d_durchflussgeschwin/p42221_32_0xxwert_geschwindigkeit_d",
           dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(21),
    Member("s42424_32_messbereich_d_durchflussgeschwin/p42220_32_100xxwert_geschwindigkeit_d",
           dvtFloat, Int(5))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(21),
    Member("s42424_32_messbereich_d_durchflussgeschwin/p42202_32_einheitxgeschwindigkeit", dvtUInt8,
           Int(21))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42425_32_messbereich_d_volumendurchfluss/", 42425, 33),
    Member("s42425_32_messbereich_d_volumendurchfluss/p42225_32_0xxwert_volumendurchfluss_d",
           dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42425_32_messbereich_d_volumendurchfluss/p42224_32_100xxwert_volumendurchfluss_d",
           dvtFloat, Dbl(0.15))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42425_32_messbereich_d_volumendurchfluss/p42206_32_einheitxvolumendurchfluss",
           dvtUInt8, Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42426_32_messbereich_d_massedurchfluss/", 42426, 33),
    Member("s42426_32_messbereich_d_massedurchfluss/p42229_32_0xxwert_massendurchfluss_d", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42426_32_messbereich_d_massedurchfluss/p42228_32_100xxwert_massendurchfluss_d",
           dvtFloat, Int(200))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42426_32_messbereich_d_massedurchfluss/p42210_32_einheitxmassendurchfluss", dvtUInt8,
           Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42427_32_messbereich_d_spulentemperatur/", 42427, 33),
    Member("s42427_32_messbereich_d_spulentemperatur/p42233_32_0xxwert_spulentemperatur_d",
           dvtFloat, Dbl(273.15))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(73.15), Dbl(773.15))
        .Unit(35)
        .Format("#0.00"),
    Member("s42427_32_messbereich_d_spulentemperatur/p42232_32_100xxwert_spulentemperatur_d",
           dvtFloat, Dbl(373.15))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(73.15), Dbl(773.15))
        .Unit(35)
        .Format("#0.00"),
    Member("s42427_32_messbereich_d_spulentemperatur/p42214_32_einheitxtemperatur", dvtUInt8,
           Int(32))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42428_32_messbereich_d_dichte/", 42428, 33),
    Member("s42428_32_messbereich_d_dichte/p42237_32_0xxwert_dichte_d", dvtFloat, Int(500))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(5000))
        .Unit(92),
    Member("s42428_32_messbereich_d_dichte/p42236_32_100xxwert_dichte_d", dvtFloat, Int(1500))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.08), Int(5000))
        .Unit(92),
    Member("s42428_32_messbereich_d_dichte/p42197_32_einheitxdichte", dvtUInt8, Int(96))
        .At(13)
        .Ctl(3),
    // Concentration and diagnosis ranges of terminal D.
    Record("s4580_32_range_d_conc_1/", 4580, 33),
    Member("s4580_32_range_d_conc_1/p4573_32_0xxwert_conc_d", dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2),
    Member("s4580_32_range_d_conc_1/p4572_32_100xxwert_conc_d", dvtFloat, Int(100))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4580_32_range_d_conc_1/p4390_32_unit_conc_1", dvtUInt8, Int(246)).At(13).Ctl(1),
    Record("s4584_32_range_d_diag_3/", 4584, 33),
    Member("s4584_32_range_d_diag_3/p42959_32_0xxwert_diagnose_d", dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2),
    Member("s4584_32_range_d_diag_3/p42960_32_100xxwert_diagnose_d", dvtFloat, Int(10))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4584_32_range_d_diag_3/p4394_32_unit_diag_3", dvtUInt8, Int(246)).At(13).Ctl(1),
    Record("s4581_32_range_d_conc_2/", 4581, 33),
    Member("s4581_32_range_d_conc_2/p4573_32_0xxwert_conc_d", dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2),
    Member("s4581_32_range_d_conc_2/p4572_32_100xxwert_conc_d", dvtFloat, Int(100))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4581_32_range_d_conc_2/p4391_32_unit_conc_2", dvtUInt8, Int(246)).At(13).Ctl(1),
    Record("s4582_32_range_d_diag_1/", 4582, 33),
    Member("s4582_32_range_d_diag_1/p42959_32_0xxwert_diagnose_d", dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2),
    Member("s4582_32_range_d_diag_1/p42960_32_100xxwert_diagnose_d", dvtFloat, Int(10))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4582_32_range_d_diag_1/p4392_32_unit_diag_1", dvtUInt8, Int(246)).At(13).Ctl(1),
    Record("s4583_32_range_d_diag_2/", 4583, 33),
    Member("s4583_32_range_d_diag_2/p42959_32_0xxwert_diagnose_d", dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2),
    Member("s4583_32_range_d_diag_2/p42960_32_100xxwert_diagnose_d", dvtFloat, Int(10))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4583_32_range_d_diag_2/p4393_32_unit_diag_2", dvtUInt8, Int(246)).At(13).Ctl(1),
    // Pulse output D: sign, limitation, low-flow cutoff, time constant, rates.
    Record("p38791_32_pulsausgang_d_ctrl_vorzeichen/", 38791, 33),
    Member("p38791_32_pulsausgang_d_ctrl_vorzeichen/p38791_32_pulsausgang_d_ctrl_vorzeichen",
           dvtUInt8, Int(3))
        .At(5)
        .Ctl(3),
    Record("s42429_32_puls_d_begrenzung/", 42429, 33),
    Member("s42429_32_puls_d_begrenzung/p38778_32_pulsausgang_d_untere_grenze", dvtFloat, Int(-120))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(-150), Int(150))
        .Unit(57),
    Member("s42429_32_puls_d_begrenzung/p38777_32_pulsausgang_d_obere_grenze", dvtFloat, Int(120))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(-150), Int(150))
        .Unit(57),
    Record("s42430_32_puls_d_smu/", 42430, 33),
    Member("s42430_32_puls_d_smu/p38780_32_pulsausgang_d_smu_schwelle", dvtFloat, Int(2))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(20))
        .Unit(57),
    Member("s42430_32_puls_d_smu/p38781_32_pulsausgang_d_smu_hysterese", dvtFloat, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(20))
        .Unit(57),
    Record("p38779_32_pulsausgang_d_zeitkonstante/", 38779, 33),
    Member("p38779_32_pulsausgang_d_zeitkonstante/p38779_32_pulsausgang_d_zeitkonstante", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(100))
        .Unit(51),
    Record("p38830_32_pulsausgang_d_ausgang/", 38830, 33),
    Member("p38830_32_pulsausgang_d_ausgang/p38830_32_pulsausgang_d_ausgang", dvtUInt8, Int(0))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p38843_32_pulsausgang_d_max__pulsrate/", 38843, 33),
    Member("p38843_32_pulsausgang_d_max__pulsrate/p38843_32_pulsausgang_d_max__pulsrate", dvtFloat,
           Int(100))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.01), Int(10000))
        .Unit(38),
    Record("p38844_32_puls_d_max__pulsrate_phasenversc/", 38844, 33),
    Member("p38844_32_puls_d_max__pulsrate_phasenversc/p38844_32_puls_d_max__pulsrate_phasenversc",
           dvtFloat, Int(100))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.01), Int(5000))
        .Unit(38),
    Record("s42433_32_puls_d_scheichmenge_volumen/", 42433, 33),
    Member("s42433_32_puls_d_scheichmenge_volumen/p42275_32_puls_d_smu_schwellw_volumen", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42433_32_puls_d_scheichmenge_volumen/p42277_32_puls_d_smu_hysterese_volumen", dvtFloat,
           Int(0))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42433_32_puls_d_scheichmenge_volumen/p42206_32_einheitxvolumendurchfluss", dvtUInt8,
           Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42434_32_puls_d_schleichmenge_masse/", 42434, 33),
    Member("s42434_32_puls_d_schleichmenge_masse/p42276_32_puls_d_smu_schwellw_masse", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42434_32_puls_d_schleichmenge_masse/p42278_32_puls_d_smu_hysterese_masse", dvtFloat,
           Int(0))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42434_32_puls_d_schleichmenge_masse/p42210_32_einheitxmassendurchfluss", dvtUInt8,
           Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    // Status output D function and its 11 source selectors (terminal C has no pulse output).
    Record("p42498_32_funktion_statusausgang_d/", 42498, 33),
    Member("p42498_32_funktion_statusausgang_d/p42498_32_funktion_statusausgang_d", dvtUInt8,
           Int(3))
        .At(5)
        .Ctl(3),
    Record("p42907_32_stat_d_ausgang_a_keine_funktion/", 42907, 33),
    Member("p42907_32_stat_d_ausgang_a_keine_funktion/p42907_32_stat_d_ausgang_a_keine_funktion",
           dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42700_32_status_d_strom_a_ctrl_/", 42700, 33),
    Member("p42700_32_status_d_strom_a_ctrl_/p42700_32_status_d_strom_a_ctrl_", dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42701_32_status_d_pulsxfreq_a_ctrl_/", 42701, 33),
    Member("p42701_32_status_d_pulsxfreq_a_ctrl_/p42701_32_status_d_pulsxfreq_a_ctrl_", dvtUInt8,
           Int(1))
        .At(5)
        .Ctl(3),
    Record("p42915_32_status_d_status_a_ctrl_/", 42915, 33),
    Member("p42915_32_status_d_status_a_ctrl_/p42915_32_status_d_status_a_ctrl_", dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42909_32_stat_d_ausgang_b_keine_funktion/", 42909, 33),
    Member("p42909_32_stat_d_ausgang_b_keine_funktion/p42909_32_stat_d_ausgang_b_keine_funktion",
           dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42702_32_status_d_strom_b_ctrl_/", 42702, 33),
    Member("p42702_32_status_d_strom_b_ctrl_/p42702_32_status_d_strom_b_ctrl_", dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42703_32_status_d_pulsxfreq_b_ctrl_/", 42703, 33),
    Member("p42703_32_status_d_pulsxfreq_b_ctrl_/p42703_32_status_d_pulsxfreq_b_ctrl_", dvtUInt8,
           Int(1))
        .At(5)
        .Ctl(3),
    Record("p42917_32_status_d_status_b_ctrl_/", 42917, 33),
    Member("p42917_32_status_d_status_b_ctrl_/p42917_32_status_d_status_b_ctrl_", dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42911_32_stat_d_ausgang_c_keine_funktion/", 42911, 33),
    Member("p42911_32_stat_d_ausgang_c_keine_funktion/p42911_32_stat_d_ausgang_c_keine_funktion",
           dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42704_32_status_d_strom_c_ctrl_/", 42704, 33),
    Member("p42704_32_status_d_strom_c_ctrl_/p42704_32_status_d_strom_c_ctrl_", dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42919_32_status_d_status_c_ctrl_/", 42919, 33),
    Member("p42919_32_status_d_status_c_ctrl_/p42919_32_status_d_status_c_ctrl_", dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    // Limit values of terminal D per quantity; the temperature record has no hysteresis.
    Record("s42435_32_grenzwert_d_durchflussgeschwindi/", 42435, 33),
    Member("s42435_32_grenzwert_d_durchflussgeschwindi/p42279_32_schwelle_geschwindigkeit_d",
           dvtFloat, Dbl(2.5))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(-12), Int(12))
        .Unit(21),
    Member("s42435_32_grenzwert_d_durchflussgeschwindi/p42284_32_hysterese_geschwindigkeit_d",
           dvtFloat, Dbl(0.025))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(-12), Int(12))
        .Unit(21),
    Member("s42435_32_grenzwert_d_durchflussgeschwindi/p42202_32_einheitxgeschwindigkeit", dvtUInt8,
           Int(21))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42436_32_grenzwert_d_volumendurchfluss/", 42436, 33),
    Member("s42436_32_grenzwert_d_volumendurchfluss/p42280_32_schwelle_volumendurchf_d", dvtFloat,
           Dbl(0.1))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42436_32_grenzwert_d_volumendurchfluss/p42285_32_hysterese_volumendurchf_d", dvtFloat,
           Dbl(0.001))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42436_32_grenzwert_d_volumendurchfluss/p42206_32_einheitxvolumendurchfluss", dvtUInt8,
           Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42437_32_grenzwert_d_massedurchfluss/", 42437, 33),
    Member("s42437_32_grenzwert_d_massedurchfluss/p42281_32_schwelle_massedurchf_d", dvtFloat,
           Int(100))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42437_32_grenzwert_d_massedurchfluss/p42286_32_hysterese_massedurchf_d", dvtFloat,
           Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42437_32_grenzwert_d_massedurchfluss/p42210_32_einheitxmassendurchfluss", dvtUInt8,
           Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42438_32_grenzwert_d_spulentemperatur/", 42438, 33),
    Member("s42438_32_grenzwert_d_spulentemperatur/p42282_32_schwelle_spulentemperatur_d", dvtFloat,
           Dbl(373.15))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(73.15), Dbl(773.15))
        .Unit(35)
        .Format("#0.00"),
    Member("s42438_32_grenzwert_d_spulentemperatur/p42214_32_einheitxtemperatur", dvtUInt8, Int(32))
        .At(9)
        .Ctl(3)
        .Level(2),
    Record("s42439_32_grenzwert_d_dichte/", 42439, 33),
    Member("s42439_32_grenzwert_d_dichte/p42283_32_schwelle_dichte_d", dvtFloat, Int(1000))
        .At(5)
        .Ctl(1)
        .Range(Dbl(0.08), Int(5000))
        .Unit(92),
    Member("s42439_32_grenzwert_d_dichte/p42288_32_hysterese_dichte_d", dvtFloat, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(5000))
        .Unit(92),
    Member("s42439_32_grenzwert_d_dichte/p42197_32_einheitxdichte", dvtUInt8, Int(96))
        .At(13)
        .Ctl(3),
    // Concentration and diagnosis limits of terminal D.
    Record("s4598_32_limit_d_conc1/", 4598, 33),
    Member("s4598_32_limit_d_conc1/p4590_32_limit_value_conc_d", dvtFloat, Int(50))
        .At(5)
        .Ctl(1)
        .Level(2),
    Member("s4598_32_limit_d_conc1/p4591_32_hysteresis_conc_d", dvtFloat, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4598_32_limit_d_conc1/p4390_32_unit_conc_1", dvtUInt8, Int(246)).At(13).Ctl(1),
    Record("s4602_32_limit_d_diag3/", 4602, 33),
    Member("s4602_32_limit_d_diag3/p42977_32_schwelle_diagnose_d", dvtFloat, Int(1))
        .At(5)
        .Ctl(1)
        .Level(2),
    Member("s4602_32_limit_d_diag3/p42978_32_hysterese_diagnose_d", dvtFloat, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4602_32_limit_d_diag3/p4394_32_unit_diag_3", dvtUInt8, Int(246)).At(13).Ctl(1),
    Record("s4599_32_limit_d_conc2/", 4599, 33),
    Member("s4599_32_limit_d_conc2/p4590_32_limit_value_conc_d", dvtFloat, Int(50))
        .At(5)
        .Ctl(1)
        .Level(2),
    Member("s4599_32_limit_d_conc2/p4591_32_hysteresis_conc_d", dvtFloat, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4599_32_limit_d_conc2/p4391_32_unit_conc_2", dvtUInt8, Int(246)).At(13).Ctl(1),
    Record("s4600_32_limit_d_diag1/", 4600, 33),
    Member("s4600_32_limit_d_diag1/p42977_32_schwelle_diagnose_d", dvtFloat, Int(1))
        .At(5)
        .Ctl(1)
        .Level(2),
    Member("s4600_32_limit_d_diag1/p42978_32_hysterese_diagnose_d", dvtFloat, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4600_32_limit_d_diag1/p4392_32_unit_diag_1", dvtUInt8, Int(246)).At(13).Ctl(1),
    Record("s4601_32_limit_d_diag2/", 4601, 33),
    Member("s4601_32_limit_d_diag2/p42977_32_schwelle_diagnose_d", dvtFloat, Int(1))
        .At(5)
        .Ctl(1)
        .Level(2),
    Member("s4601_32_limit_d_diag2/p42978_32_hysterese_diagnose_d", dvtFloat, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4601_32_limit_d_diag2/p4393_32_unit_diag_2", dvtUInt8, Int(246)).At(13).Ctl(1),
    // Limit switch D signal.
    Record("p38402_32_grenzwertschalter_d_signal/", 38402, 33),
    Member("p38402_32_grenzwertschalter_d_signal/p38402_32_grenzwertschalter_d_signal", dvtUInt8,
           Int(1))
        .At(5)
        .Ctl(3)
        .Level(2),
};

}  // namespace

// Supplies the rows that the builder applies ahead of the counter and identity tables. The first
// row is the record row of s4549_32_limit_c_conc2 and the last is the signal member of limit
// switch D. Callers get const access only, so a different default or range has to be written in
// the table itself.
std::span<const CatalogueRow> Catalogue2TerminalCD() {
    // The span picks up the element count from the built-in array's type, so this must stay the
    // array itself: a plain pointer to the first row would lose the length. The rows live for the
    // whole program, which keeps the returned view valid. The unnamed namespace gives kRows
    // internal linkage, so the tables of the same name in the other catalogue sources do not
    // collide with it.
    return kRows;
}

}  // namespace catalogue
