// Terminal A: current output (with the non-HART currents of output C), pulse and frequency
// output, status output, limit switch and control input.
#include <span>

#include "catalogue/catalogue1_groups_16_32.h"

namespace catalogue {
namespace {

// Constant table that describes terminal A's parameters, handed out as a read-only view by the
// function at the end. A Record row opens a group and repeats the number in its path; its Member
// rows follow, their paths starting with the record's path. At() restarts at 5 in each record, and
// a member coded 8 moves the next offset on by 4, giving 5, 9, 13. The coil-temperature limit has
// no hysteresis, so its unit byte sits at 9. Several parameters recur under different records,
// such as p42206 with initial value 19, and each row holds its own copy, so change them together.
constexpr CatalogueRow kRows[] = {
    // Current output A, with the non-HART 0 % and 100 % currents of current output C. Currents
    // are amperes (180) shown in the unit of "Current_Unit"; limits and bu settings are percent.
    Record("s42400_32_0x100x_strom_a_hart/", 42400, 33),
    Member("s42400_32_0x100x_strom_a_hart/p38049_32_stromausgang_a_0x_strom_hart", 8, Dbl(0.004))
        .At(5)
        .Ctl(1)
        .Range(Dbl(0.004), Dbl(0.015))
        .Unit(180),
    Member("s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom", 8, Dbl(0.02))
        .At(9)
        .Ctl(1)
        .Range(Dbl(0.01), Dbl(0.02))
        .Unit(180),
    Record("s42466_32_0x100x_strom_a_non_hart/", 42466, 33),
    Member("s42466_32_0x100x_strom_a_non_hart/p38050_32_stromausgang_a_0x_strom_non_hart", 8,
           Dbl(0.004))
        .At(5)
        .Ctl(1)
        .Range(Dbl(0.0), Dbl(0.015))
        .Unit(180),
    Member("s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom", 8, Dbl(0.02))
        .At(9)
        .Ctl(1)
        .Range(Dbl(0.01), Dbl(0.02))
        .Unit(180),
    Record("s42465_32_0x100x_strom_c_non_hart/", 42465, 33),
    Member("s42465_32_0x100x_strom_c_non_hart/p38143_32_stromausgang_c_0x_strom_non_hart", 8,
           Dbl(0.004))
        .At(5)
        .Ctl(1)
        .Range(Dbl(0.0), Dbl(0.015))
        .Unit(180),
    Member("s42465_32_0x100x_strom_c_non_hart/p38131_32_stromausgang_c_100x_strom", 8, Dbl(0.02))
        .At(9)
        .Ctl(1)
        .Range(Dbl(0.01), Dbl(0.02))
        .Unit(180),
    Record("s42407_32_uexbereich_strom_a/", 42407, 33),
    Member("s42407_32_uexbereich_strom_a/p38040_32_strom_a_minimalstrom_hart", 8, Dbl(0.0038))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.0035), Dbl(0.015))
        .Unit(180),
    Member("s42407_32_uexbereich_strom_a/p38032_32_stromausgang_a_maximalstrom", 8, Dbl(0.0205))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.01), Dbl(0.0215))
        .Unit(180),
    Record("s42467_32_uexbereich_strom_a_non_hart/", 42467, 33),
    Member("s42467_32_uexbereich_strom_a_non_hart/p38042_32_strom_a_minimalstrom_non_hart", 8,
           Dbl(0.0038))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.0), Dbl(0.015))
        .Unit(180),
    Member("s42467_32_uexbereich_strom_a_non_hart/p38032_32_stromausgang_a_maximalstrom", 8,
           Dbl(0.0205))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.01), Dbl(0.0215))
        .Unit(180),
    Record("p38033_32_stromausgang_a_fehlerstrom/", 38033, 33),
    Member("p38033_32_stromausgang_a_fehlerstrom/p38033_32_stromausgang_a_fehlerstrom", 8,
           Dbl(0.0215))
        .At(5)
        .Ctl(1)
        .Range(Dbl(0.003), Dbl(0.022))
        .Unit(180),
    Record("p38041_32_stromausgang_a_fehlererkennung/", 38041, 33),
    Member("p38041_32_stromausgang_a_fehlererkennung/p38041_32_stromausgang_a_fehlererkennung", 2,
           Int(128))
        .At(5)
        .Ctl(3),
    Record("p38016_32_stromausgang_a_ctrl_vorzeichen/", 38016, 33),
    Member("p38016_32_stromausgang_a_ctrl_vorzeichen/p38016_32_stromausgang_a_ctrl_vorzeichen", 2,
           Int(3))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("s42414_32_stromausgang_a_begrenzung/", 42414, 33),
    Member("s42414_32_stromausgang_a_begrenzung/p38003_32_stromausgang_a_untere_grenze", 8,
           Int(-120))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(-150), Int(150))
        .Unit(57),
    Member("s42414_32_stromausgang_a_begrenzung/p38002_32_stromausgang_a_obere_grenze", 8, Int(120))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(-150), Int(150))
        .Unit(57),
    Record("p38017_32_stromausgang_a_ctrl_bu/", 38017, 33),
    Member("p38017_32_stromausgang_a_ctrl_bu/p38017_32_stromausgang_a_ctrl_bu", 2, Int(0))
        .At(5)
        .Ctl(3),
    Record("s42415_32_stromausgang_a_bu/", 42415, 33),
    Member("s42415_32_stromausgang_a_bu/p38011_32_stromausgang_a_bu_schwelle", 8, Int(20))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(5), Int(80))
        .Unit(57),
    Member("s42415_32_stromausgang_a_bu/p38012_32_stromausgang_a_bu_hysterese", 8, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(5))
        .Unit(57),
    // Pulse and frequency output A, with the signal setting of status output A. The volume
    // low-flow record is spelt "scheichmenge", the mass one "schleichmenge".
    Record("p38103_32_pulsausgang_a_ctrl_signalform/", 38103, 33),
    Member("p38103_32_pulsausgang_a_ctrl_signalform/p38103_32_pulsausgang_a_ctrl_signalform", 2,
           Int(1))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p38101_32_pulsausgang_a_pulslaenge/", 38101, 33),
    Member("p38101_32_pulsausgang_a_pulslaenge/p38101_32_pulsausgang_a_pulslaenge", 8, Dbl(0.001))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(5e-05), Int(2))
        .Unit(51),
    Record("p38108_32_frequenzausgang_a_100x_pulsrate/", 38108, 33),
    Member("p38108_32_frequenzausgang_a_100x_pulsrate/p38108_32_frequenzausgang_a_100x_pulsrate", 8,
           Int(100))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.01), Int(10000))
        .Unit(38),
    Record("p38054_32_pulsausgang_a_zeitkonstante/", 38054, 33),
    Member("p38054_32_pulsausgang_a_zeitkonstante/p38054_32_pulsausgang_a_zeitkonstante", 8, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(100))
        .Unit(51),
    Record("p38251_32_statusausgang_a_signal/", 38251, 33),
    Member("p38251_32_statusausgang_a_signal/p38251_32_statusausgang_a_signal", 2, Int(0))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p38118_32_pulsausgang_a_max__pulsrate/", 38118, 33),
    Member("p38118_32_pulsausgang_a_max__pulsrate/p38118_32_pulsausgang_a_max__pulsrate", 8,
           Int(100))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.01), Int(10000))
        .Unit(38),
    Record("p42273_32_messwert_puls_a/", 42273, 33),
    Member("p42273_32_messwert_puls_a/p42273_32_messwert_puls_a", 3, Int(21)).At(5).Ctl(3).Level(2),
    Record("s42455_32_puls_a_pulswertigkeit_volumen/", 42455, 33),
    Member("s42455_32_puls_a_pulswertigkeit_volumen/p42295_32_puls_a_pulsgewicht_volumen", 8,
           Dbl(0.001))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(43),
    Member("s42455_32_puls_a_pulswertigkeit_volumen/p42192_32_einheit_volumen_pro_puls", 2, Int(41))
        .At(9)
        .Ctl(3),
    Record("s42456_32_puls_a_pulswertigkeit_masse/", 42456, 33),
    Member("s42456_32_puls_a_pulswertigkeit_masse/p42296_32_puls_a_pulsgewicht_masse", 8, Int(1))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(61),
    Member("s42456_32_puls_a_pulswertigkeit_masse/p42191_32_einheitxmasse_pro_puls", 2, Int(61))
        .At(9)
        .Ctl(3),
    Record("s42457_32_puls_a_scheichmenge_volumen/", 42457, 33),
    Member("s42457_32_puls_a_scheichmenge_volumen/p42387_32_puls_a_smu_schwellw_volumen", 8, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42457_32_puls_a_scheichmenge_volumen/p42389_32_puls_a_smu_hysterese_volumen", 8,
           Int(0))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42457_32_puls_a_scheichmenge_volumen/p42206_32_einheitxvolumendurchfluss", 2, Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42458_32_puls_a_schleichmenge_masse/", 42458, 33),
    Member("s42458_32_puls_a_schleichmenge_masse/p42388_32_puls_a_smu_schwellw_masse", 8, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42458_32_puls_a_schleichmenge_masse/p42390_32_puls_a_smu_hysterese_masse", 8, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42458_32_puls_a_schleichmenge_masse/p42210_32_einheitxmassendurchfluss", 2, Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    // Status output A: its function, then what it reports of terminals B, C and D.
    Record("p42499_32_funktion_statusausgang_a/", 42499, 33),
    Member("p42499_32_funktion_statusausgang_a/p42499_32_funktion_statusausgang_a", 2, Int(3))
        .At(5)
        .Ctl(3),
    Record("p42900_32_stat_a_ausgang_b_keine_funktion/", 42900, 33),
    Member("p42900_32_stat_a_ausgang_b_keine_funktion/p42900_32_stat_a_ausgang_b_keine_funktion", 2,
           Int(1))
        .At(5)
        .Ctl(3),
    Record("p42564_32_status_a_strom_b_ctrl_/", 42564, 33),
    Member("p42564_32_status_a_strom_b_ctrl_/p42564_32_status_a_strom_b_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42565_32_status_a_pulsxfreq_b_ctrl_/", 42565, 33),
    Member("p42565_32_status_a_pulsxfreq_b_ctrl_/p42565_32_status_a_pulsxfreq_b_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42903_32_status_a_status_b_ctrl_/", 42903, 33),
    Member("p42903_32_status_a_status_b_ctrl_/p42903_32_status_a_status_b_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42901_32_stat_a_ausgang_c_keine_funktion/", 42901, 33),
    Member("p42901_32_stat_a_ausgang_c_keine_funktion/p42901_32_stat_a_ausgang_c_keine_funktion", 2,
           Int(1))
        .At(5)
        .Ctl(3),
    Record("p42566_32_status_a_strom_c_ctrl_/", 42566, 33),
    Member("p42566_32_status_a_strom_c_ctrl_/p42566_32_status_a_strom_c_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42904_32_status_a_status_c_ctrl_/", 42904, 33),
    Member("p42904_32_status_a_status_c_ctrl_/p42904_32_status_a_status_c_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42902_32_stat_a_ausgang_d_keine_funktion/", 42902, 33),
    Member("p42902_32_stat_a_ausgang_d_keine_funktion/p42902_32_stat_a_ausgang_d_keine_funktion", 2,
           Int(1))
        .At(5)
        .Ctl(3),
    Record("p42567_32_status_a_pulsxfreq_d_ctrl_/", 42567, 33),
    Member("p42567_32_status_a_pulsxfreq_d_ctrl_/p42567_32_status_a_pulsxfreq_d_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42905_32_status_a_status_d_ctrl_/", 42905, 33),
    Member("p42905_32_status_a_status_d_ctrl_/p42905_32_status_a_status_d_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    // Limit switch A: one variant record per monitored quantity (the device rules keep the one
    // that matches the measured value of terminal A valid), then the limit-switch signal. The
    // density variant is named "leitfaehigkeit" and its unit byte is p42218 (initial 67).
    Record("s42459_32_grenzwert_a_durchflussgeschwindi/", 42459, 33),
    Member("s42459_32_grenzwert_a_durchflussgeschwindi/p43024_32_schwelle_geschwindigkeit_a", 8,
           Dbl(2.5))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(-12), Int(12))
        .Unit(21),
    Member("s42459_32_grenzwert_a_durchflussgeschwindi/p43029_32_hysterese_geschwindigkeit_a", 8,
           Dbl(0.025))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(-12), Int(12))
        .Unit(21),
    Member("s42459_32_grenzwert_a_durchflussgeschwindi/p42202_32_einheitxgeschwindigkeit", 2,
           Int(21))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42460_32_grenzwert_a_volumendurchfluss/", 42460, 33),
    Member("s42460_32_grenzwert_a_volumendurchfluss/p43025_32_schwelle_volumendurchf_a", 8,
           Dbl(0.1))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42460_32_grenzwert_a_volumendurchfluss/p43030_32_hysterese_volumendurchf_a", 8,
           Dbl(0.001))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42460_32_grenzwert_a_volumendurchfluss/p42206_32_einheitxvolumendurchfluss", 2,
           Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42461_32_grenzwert_a_massedurchfluss/", 42461, 33),
    Member("s42461_32_grenzwert_a_massedurchfluss/p43026_32_schwelle_massedurchf_a", 8, Int(100))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42461_32_grenzwert_a_massedurchfluss/p43031_32_hysterese_massedurchf_a", 8, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42461_32_grenzwert_a_massedurchfluss/p42210_32_einheitxmassendurchfluss", 2, Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42462_32_grenzwert_a_spulentemperatur/", 42462, 33),
    Member("s42462_32_grenzwert_a_spulentemperatur/p43027_32_schwelle_spulentemperatur_a", 8,
           Dbl(373.15))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(233.15), Dbl(473.15))
        .Unit(35)
        .Format("#0.00"),
    Member("s42462_32_grenzwert_a_spulentemperatur/p42214_32_einheitxtemperatur", 2, Int(32))
        .At(9)
        .Ctl(3)
        .Level(2),
    Record("s42463_32_grenzwert_a_leitfaehigkeit/", 42463, 33),
    Member("s42463_32_grenzwert_a_leitfaehigkeit/p43028_32_schwelle_dichte_a", 8, Int(1000))
        .At(5)
        .Ctl(1)
        .Range(Dbl(0.08), Int(5000))
        .Unit(92),
    Member("s42463_32_grenzwert_a_leitfaehigkeit/p43033_32_hysterese_dichte_a", 8, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(5000))
        .Unit(92),
    Member("s42463_32_grenzwert_a_leitfaehigkeit/p42218_32_einheitxdichte", 2, Int(67))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s4448_32_limit_a_conc1/", 4448, 33),
    Member("s4448_32_limit_a_conc1/p4440_32_limit_value_conc_a", 8, Int(50)).At(5).Ctl(1).Level(2),
    Member("s4448_32_limit_a_conc1/p4441_32_hysteresis_conc_a", 8, Int(1)).At(9).Ctl(1).Level(2),
    Member("s4448_32_limit_a_conc1/p4390_32_unit_conc_1", 2, Int(246)).At(13).Ctl(1),
    Record("s4452_32_limit_a_diag3/", 4452, 33),
    Member("s4452_32_limit_a_diag3/p42962_32_schwelle_diagnose_a", 8, Int(1)).At(5).Ctl(1).Level(2),
    Member("s4452_32_limit_a_diag3/p42963_32_hysterese_diagnose_a", 8, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4452_32_limit_a_diag3/p4394_32_unit_diag_3", 2, Int(246)).At(13).Ctl(1),
    Record("s4449_32_limit_a_conc2/", 4449, 33),
    Member("s4449_32_limit_a_conc2/p4440_32_limit_value_conc_a", 8, Int(50)).At(5).Ctl(1).Level(2),
    Member("s4449_32_limit_a_conc2/p4441_32_hysteresis_conc_a", 8, Int(1)).At(9).Ctl(1).Level(2),
    Member("s4449_32_limit_a_conc2/p4391_32_unit_conc_2", 2, Int(246)).At(13).Ctl(1),
    Record("s4450_32_limit_a_diag1/", 4450, 33),
    Member("s4450_32_limit_a_diag1/p42962_32_schwelle_diagnose_a", 8, Int(1)).At(5).Ctl(1).Level(2),
    Member("s4450_32_limit_a_diag1/p42963_32_hysterese_diagnose_a", 8, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4450_32_limit_a_diag1/p4392_32_unit_diag_1", 2, Int(246)).At(13).Ctl(1),
    Record("s4451_32_limit_a_diag2/", 4451, 33),
    Member("s4451_32_limit_a_diag2/p42962_32_schwelle_diagnose_a", 8, Int(1)).At(5).Ctl(1).Level(2),
    Member("s4451_32_limit_a_diag2/p42963_32_hysterese_diagnose_a", 8, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4451_32_limit_a_diag2/p4393_32_unit_diag_2", 2, Int(246)).At(13).Ctl(1),
    Record("p38252_32_grenzwertschalter_a_signal/", 38252, 33),
    Member("p38252_32_grenzwertschalter_a_signal/p38252_32_grenzwertschalter_a_signal", 2, Int(1))
        .At(5)
        .Ctl(3)
        .Level(2),
    // Control input A.
    Record("p43230_32_ctrl_a_auswahl/", 43230, 33),
    Member("p43230_32_ctrl_a_auswahl/p43230_32_ctrl_a_auswahl", 2, Int(1)).At(5).Ctl(3),
    Record("p38851_32_steuereingang_a_modus/", 38851, 33),
    Member("p38851_32_steuereingang_a_modus/p38851_32_steuereingang_a_modus", 2, Int(0))
        .At(5)
        .Ctl(3)
        .Level(2),
};

}  // namespace

// Gives callers a view of the rows in the order written above, with each record directly ahead of
// its members. That order is not sorted by number: record 4452 stands between 4448 and 4449, and
// lower limit p38003 comes before upper limit p38002, so a lookup by number cannot rely on binary
// search. The last part of a path is not unique either, since p4440 occurs under both 4448 and
// 4449; only the full path with its record tells the two rows apart.
std::span<const CatalogueRow> Catalogue1TerminalA() {
    // The array converts to a span that takes its length from the array type, so a row added above
    // is included without a count to update. No rows are copied. The table is a constant with
    // static storage duration, so the view stays valid after the return and callers have nothing
    // to free, but they cannot change a row through it.
    return kRows;
}

}  // namespace catalogue
