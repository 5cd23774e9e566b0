// Terminal B: current output with the measured value and measuring ranges of the terminal,
// pulse and frequency output, status output, limit switch and control input.
#include <span>

#include "catalogue/catalogue1_groups_16_32.h"

namespace catalogue {
namespace {

constexpr CatalogueRow kRows[] = {
    // Current output B: currents in amperes (180) shown in the unit of "Current_Unit", error
    // detection and the measured value of terminal B.
    Record("s42464_32_0x100x_strom_b/", 42464, 33),
    Member("s42464_32_0x100x_strom_b/p38738_32_stromausgang_b_0x_strom", 8, Dbl(0.004))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Dbl(0.015))
        .Unit(180),
    Member("s42464_32_0x100x_strom_b/p38739_32_stromausgang_b_100x_strom", 8, Dbl(0.02))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.01), Dbl(0.02))
        .Unit(180),
    Record("s42471_32_uexbereich_strom_b/", 42471, 33),
    Member("s42471_32_uexbereich_strom_b/p38740_32_stromausgang_b_minimalstrom", 8, Dbl(0.0038))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Dbl(0.015))
        .Unit(180),
    Member("s42471_32_uexbereich_strom_b/p38732_32_stromausgang_b_maximalstrom", 8, Dbl(0.0205))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.01), Dbl(0.0215))
        .Unit(180),
    Record("p38733_32_stromausgang_b_fehlerstrom/", 38733, 33),
    Member("p38733_32_stromausgang_b_fehlerstrom/p38733_32_stromausgang_b_fehlerstrom", 8,
           Dbl(0.0215))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Dbl(0.022))
        .Unit(180),
    Record("p38741_32_stromausgang_b_fehlererkennung/", 38741, 33),
    Member("p38741_32_stromausgang_b_fehlererkennung/p38741_32_stromausgang_b_fehlererkennung", 2,
           Int(128))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p42113_32_messwert_klemme_b/", 42113, 33),
    Member("p42113_32_messwert_klemme_b/p42113_32_messwert_klemme_b", 3, Int(20)).At(5).Ctl(3),
    // Measuring ranges of terminal B, one variant per measured quantity (0 %, 100 %, unit byte).
    Record("s42472_32_messbereich_b_durchflussgeschwin/", 42472, 33),
    Member("s42472_32_messbereich_b_durchflussgeschwin/p42223_32_0xxwert_geschwindigkeit_b", 8,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(21),
    Member("s42472_32_messbereich_b_durchflussgeschwin/p42222_32_100xxwert_geschwindigkeit_b", 8,
           Int(5))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(21),
    Member("s42472_32_messbereich_b_durchflussgeschwin/p42202_32_einheitxgeschwindigkeit", 2,
           Int(21))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42473_32_messbereich_b_volumendurchfluss/", 42473, 33),
    Member("s42473_32_messbereich_b_volumendurchfluss/p42227_32_0xxwert_volumendurchfluss_b", 8,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42473_32_messbereich_b_volumendurchfluss/p42226_32_100xxwert_volumendurchfluss_b", 8,
           Dbl(0.2))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42473_32_messbereich_b_volumendurchfluss/p42206_32_einheitxvolumendurchfluss", 2,
           Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42474_32_messbereich_b_massedurchfluss/", 42474, 33),
    Member("s42474_32_messbereich_b_massedurchfluss/p42231_32_0xxwert_massendurchfluss_b", 8,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42474_32_messbereich_b_massedurchfluss/p42230_32_100xxwert_massendurchfluss_b", 8,
           Int(200))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42474_32_messbereich_b_massedurchfluss/p42210_32_einheitxmassendurchfluss", 2, Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42475_32_messbereich_b_spulentemperatur/", 42475, 33),
    Member("s42475_32_messbereich_b_spulentemperatur/p42235_32_0xxwert_spulentemperatur_b", 8,
           Dbl(273.15))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(73.15), Dbl(773.15))
        .Unit(35)
        .Format("#0.00"),
    Member("s42475_32_messbereich_b_spulentemperatur/p42234_32_100xxwert_spulentemperatur_b", 8,
           Dbl(373.15))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(73.15), Dbl(773.15))
        .Unit(35)
        .Format("#0.00"),
    Member("s42475_32_messbereich_b_spulentemperatur/p42214_32_einheitxtemperatur", 2, Int(32))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42476_32_messbereich_b_leitfaehigkeit/", 42476, 33),
    Member("s42476_32_messbereich_b_leitfaehigkeit/p42239_32_0xxwert_dichte_b", 8, Int(500))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(5000))
        .Unit(92),
    Member("s42476_32_messbereich_b_leitfaehigkeit/p42238_32_100xxwert_dichte_b", 8, Int(1500))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.08), Int(5000))
        .Unit(92),
    Member("s42476_32_messbereich_b_leitfaehigkeit/p42197_32_einheitxdichte", 2, Int(96))
        .At(13)
        .Ctl(3),
    Record("s4480_32_range_b_conc_1/", 4480, 33),
    Member("s4480_32_range_b_conc_1/p4473_32_0xxwert_conc_b", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4480_32_range_b_conc_1/p4472_32_100xxwert_conc_b", 8, Int(100)).At(9).Ctl(1).Level(2),
    Member("s4480_32_range_b_conc_1/p4390_32_unit_conc_1", 2, Int(246)).At(13).Ctl(1),
    Record("s4484_32_range_b_diag_3/", 4484, 33),
    Member("s4484_32_range_b_diag_3/p42953_32_0xxwert_diagnose_b", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4484_32_range_b_diag_3/p42954_32_100xxwert_diagnose_b", 8, Int(10))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4484_32_range_b_diag_3/p4394_32_unit_diag_3", 2, Int(246)).At(13).Ctl(1),
    Record("s4481_32_range_b_conc_2/", 4481, 33),
    Member("s4481_32_range_b_conc_2/p4473_32_0xxwert_conc_b", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4481_32_range_b_conc_2/p4472_32_100xxwert_conc_b", 8, Int(100)).At(9).Ctl(1).Level(2),
    Member("s4481_32_range_b_conc_2/p4391_32_unit_conc_2", 2, Int(246)).At(13).Ctl(1),
    Record("s4482_32_range_b_diag_1/", 4482, 33),
    Member("s4482_32_range_b_diag_1/p42953_32_0xxwert_diagnose_b", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4482_32_range_b_diag_1/p42954_32_100xxwert_diagnose_b", 8, Int(10))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4482_32_range_b_diag_1/p4392_32_unit_diag_1", 2, Int(246)).At(13).Ctl(1),
    Record("s4483_32_range_b_diag_2/", 4483, 33),
    Member("s4483_32_range_b_diag_2/p42953_32_0xxwert_diagnose_b", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4483_32_range_b_diag_2/p42954_32_100xxwert_diagnose_b", 8, Int(10))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4483_32_range_b_diag_2/p4393_32_unit_diag_2", 2, Int(246)).At(13).Ctl(1),
    // Current output B: sign, limits, low-flow cut-off, time constant and bu settings.
    Record("p38716_32_stromausgang_b_ctrl_vorzeichen/", 38716, 33),
    Member("p38716_32_stromausgang_b_ctrl_vorzeichen/p38716_32_stromausgang_b_ctrl_vorzeichen", 2,
           Int(3))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("s42478_32_stromausgang_b_begrenzung/", 42478, 33),
    Member("s42478_32_stromausgang_b_begrenzung/p38703_32_stromausgang_b_untere_grenze", 8,
           Int(-120))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(-150), Int(150))
        .Unit(57),
    Member("s42478_32_stromausgang_b_begrenzung/p38702_32_stromausgang_b_obere_grenze", 8, Int(120))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(-150), Int(150))
        .Unit(57),
    Record("s42477_32_stromausgang_b_smu/", 42477, 33),
    Member("s42477_32_stromausgang_b_smu/p38705_32_stromausgang_b_smu_schwelle", 8, Int(2))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(20))
        .Unit(57),
    Member("s42477_32_stromausgang_b_smu/p38706_32_stromausgang_b_smu_hysterese", 8, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(20))
        .Unit(57),
    Record("p38704_32_stromausgang_b_zeitkonstante/", 38704, 33),
    Member("p38704_32_stromausgang_b_zeitkonstante/p38704_32_stromausgang_b_zeitkonstante", 8,
           Int(3))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.1), Int(100))
        .Unit(51),
    Record("p38717_32_stromausgang_b_ctrl_bu/", 38717, 33),
    Member("p38717_32_stromausgang_b_ctrl_bu/p38717_32_stromausgang_b_ctrl_bu", 2, Int(0))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("s42479_32_stromausgang_b_bu/", 42479, 33),
    Member("s42479_32_stromausgang_b_bu/p38711_32_stromausgang_b_bu_schwelle", 8, Int(20))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(5), Int(80))
        .Unit(57),
    Member("s42479_32_stromausgang_b_bu/p38712_32_stromausgang_b_bu_hysterese", 8, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(5))
        .Unit(57),
    // Pulse and frequency output B, with the signal setting of status output B. The volume
    // pulse-value record keeps its "puls_a" name; the pulse-value unit links use it as is.
    Record("p38823_32_puls_b_phasenverschiebung/", 38823, 33),
    Member("p38823_32_puls_b_phasenverschiebung/p38823_32_puls_b_phasenverschiebung", 2, Int(0))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p38803_32_pulsausgang_b_ctrl_signalform/", 38803, 33),
    Member("p38803_32_pulsausgang_b_ctrl_signalform/p38803_32_pulsausgang_b_ctrl_signalform", 2,
           Int(1))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p38801_32_pulsausgang_b_pulslaenge/", 38801, 33),
    Member("p38801_32_pulsausgang_b_pulslaenge/p38801_32_pulsausgang_b_pulslaenge", 8, Dbl(0.001))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(5e-05), Int(2))
        .Unit(51),
    Record("p38808_32_frequenzausgang_b_100x_pulsrate/", 38808, 33),
    Member("p38808_32_frequenzausgang_b_100x_pulsrate/p38808_32_frequenzausgang_b_100x_pulsrate", 8,
           Int(100))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.01), Int(10000))
        .Unit(38),
    Record("p38754_32_pulsausgang_b_zeitkonstante/", 38754, 33),
    Member("p38754_32_pulsausgang_b_zeitkonstante/p38754_32_pulsausgang_b_zeitkonstante", 8, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(100))
        .Unit(51),
    Record("p38301_32_statusausgang_b_signal/", 38301, 33),
    Member("p38301_32_statusausgang_b_signal/p38301_32_statusausgang_b_signal", 2, Int(0))
        .At(5)
        .Ctl(3),
    Record("p38818_32_pulsausgang_b_max__pulsrate/", 38818, 33),
    Member("p38818_32_pulsausgang_b_max__pulsrate/p38818_32_pulsausgang_b_max__pulsrate", 8,
           Int(100))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.01), Int(10000))
        .Unit(38),
    Record("p42397_32_messwert_puls_b/", 42397, 33),
    Member("p42397_32_messwert_puls_b/p42397_32_messwert_puls_b", 3, Int(21)).At(5).Ctl(3),
    Record("s42480_32_puls_a_pulswertigkeit_volumen/", 42480, 33),
    Member("s42480_32_puls_a_pulswertigkeit_volumen/p42297_32_puls_b_pulsgewicht_volumen", 8,
           Dbl(0.001))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(43),
    Member("s42480_32_puls_a_pulswertigkeit_volumen/p42192_32_einheit_volumen_pro_puls", 2, Int(41))
        .At(9)
        .Ctl(3),
    Record("s42481_32_puls_b_pulswertigkeit_masse/", 42481, 33),
    Member("s42481_32_puls_b_pulswertigkeit_masse/p42298_32_puls_b_pulsgewicht_masse", 8, Int(1))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(61),
    Member("s42481_32_puls_b_pulswertigkeit_masse/p42191_32_einheitxmasse_pro_puls", 2, Int(61))
        .At(9)
        .Ctl(3),
    Record("s42482_32_puls_b_scheichmenge_volumen/", 42482, 33),
    Member("s42482_32_puls_b_scheichmenge_volumen/p42393_32_puls_b_smu_schwellw_volumen", 8, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42482_32_puls_b_scheichmenge_volumen/p42395_32_puls_b_smu_hysterese_volumen", 8,
           Int(0))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42482_32_puls_b_scheichmenge_volumen/p42206_32_einheitxvolumendurchfluss", 2, Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42483_32_puls_b_schleichmenge_masse/", 42483, 33),
    Member("s42483_32_puls_b_schleichmenge_masse/p42394_32_puls_b_smu_schwellw_masse", 8, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42483_32_puls_b_schleichmenge_masse/p42396_32_puls_b_smu_hysterese_masse", 8, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42483_32_puls_b_schleichmenge_masse/p42210_32_einheitxmassendurchfluss", 2, Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    // Status output B: its function, then what it reports of terminals A, C and D.
    Record("p42500_32_funktion_statusausgang_b/", 42500, 33),
    Member("p42500_32_funktion_statusausgang_b/p42500_32_funktion_statusausgang_b", 2, Int(9))
        .At(5)
        .Ctl(3),
    Record("p42578_32_stat_b_ausgang_a_keine_funktion/", 42578, 33),
    Member("p42578_32_stat_b_ausgang_a_keine_funktion/p42578_32_stat_b_ausgang_a_keine_funktion", 2,
           Int(1))
        .At(5)
        .Ctl(3),
    Record("p42568_32_status_b_strom_a_ctrl_/", 42568, 33),
    Member("p42568_32_status_b_strom_a_ctrl_/p42568_32_status_b_strom_a_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42569_32_status_b_pulsxfreq_a_ctrl_/", 42569, 33),
    Member("p42569_32_status_b_pulsxfreq_a_ctrl_/p42569_32_status_b_pulsxfreq_a_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42577_32_status_b_status_a_ctrl_/", 42577, 33),
    Member("p42577_32_status_b_status_a_ctrl_/p42577_32_status_b_status_a_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42910_32_stat_b_ausgang_c_keine_funktion/", 42910, 33),
    Member("p42910_32_stat_b_ausgang_c_keine_funktion/p42910_32_stat_b_ausgang_c_keine_funktion", 2,
           Int(1))
        .At(5)
        .Ctl(3),
    Record("p42570_32_status_b_strom_c_ctrl_/", 42570, 33),
    Member("p42570_32_status_b_strom_c_ctrl_/p42570_32_status_b_strom_c_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42918_32_status_b_status_c_ctrl_/", 42918, 33),
    Member("p42918_32_status_b_status_c_ctrl_/p42918_32_status_b_status_c_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42912_32_stat_b_ausgang_d_keine_funktion/", 42912, 33),
    Member("p42912_32_stat_b_ausgang_d_keine_funktion/p42912_32_stat_b_ausgang_d_keine_funktion", 2,
           Int(1))
        .At(5)
        .Ctl(3),
    Record("p42571_32_status_b_pulsxfreq_d_ctrl_/", 42571, 33),
    Member("p42571_32_status_b_pulsxfreq_d_ctrl_/p42571_32_status_b_pulsxfreq_d_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42920_32_status_b_status_d_ctrl_/", 42920, 33),
    Member("p42920_32_status_b_status_d_ctrl_/p42920_32_status_b_status_d_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    // Limit switch B: the variants of limit switch A (wider coil-temperature range, density unit
    // byte p42197 at user level 1), then the limit-switch signal.
    Record("s42445_32_grenzwert_b_durchflussgeschwindi/", 42445, 33),
    Member("s42445_32_grenzwert_b_durchflussgeschwindi/p43012_32_schwelle_geschwindigkeit_b", 8,
           Dbl(2.5))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(-12), Int(12))
        .Unit(21),
    Member("s42445_32_grenzwert_b_durchflussgeschwindi/p43017_32_hysterese_geschwindigkeit_b", 8,
           Dbl(0.025))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(-12), Int(12))
        .Unit(21),
    Member("s42445_32_grenzwert_b_durchflussgeschwindi/p42202_32_einheitxgeschwindigkeit", 2,
           Int(21))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42446_32_grenzwert_b_volumendurchfluss/", 42446, 33),
    Member("s42446_32_grenzwert_b_volumendurchfluss/p43013_32_schwelle_volumendurchf_b", 8,
           Dbl(0.1))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42446_32_grenzwert_b_volumendurchfluss/p43018_32_hysterese_volumendurchf_b", 8,
           Dbl(0.001))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42446_32_grenzwert_b_volumendurchfluss/p42206_32_einheitxvolumendurchfluss", 2,
           Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42447_32_grenzwert_b_massedurchfluss/", 42447, 33),
    Member("s42447_32_grenzwert_b_massedurchfluss/p43014_32_schwelle_massedurchf_b", 8, Int(100))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42447_32_grenzwert_b_massedurchfluss/p43019_32_hysterese_massedurchf_b", 8, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42447_32_grenzwert_b_massedurchfluss/p42210_32_einheitxmassendurchfluss", 2, Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42448_32_grenzwert_b_spulentemperatur/", 42448, 33),
    Member("s42448_32_grenzwert_b_spulentemperatur/p43015_32_schwelle_spulentemperatur_b", 8,
           Dbl(373.15))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(73.15), Dbl(773.15))
        .Unit(35)
        .Format("#0.00"),
    Member("s42448_32_grenzwert_b_spulentemperatur/p42214_32_einheitxtemperatur", 2, Int(32))
        .At(9)
        .Ctl(3)
        .Level(2),
    Record("s42449_32_grenzwert_b_dichte/", 42449, 33),
    Member("s42449_32_grenzwert_b_dichte/p43016_32_schwelle_dichte_b", 8, Int(1000))
        .At(5)
        .Ctl(1)
        .Range(Dbl(0.08), Int(5000))
        .Unit(92),
    Member("s42449_32_grenzwert_b_dichte/p43021_32_hysterese_dichte_b", 8, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(5000))
        .Unit(92),
    Member("s42449_32_grenzwert_b_dichte/p42197_32_einheitxdichte", 2, Int(96)).At(13).Ctl(3),
    Record("s4498_32_limit_b_conc1/", 4498, 33),
    Member("s4498_32_limit_b_conc1/p4490_32_limit_value_conc_b", 8, Int(50)).At(5).Ctl(1).Level(2),
    Member("s4498_32_limit_b_conc1/p4491_32_hysteresis_conc_b", 8, Int(1)).At(9).Ctl(1).Level(2),
    Member("s4498_32_limit_b_conc1/p4390_32_unit_conc_1", 2, Int(246)).At(13).Ctl(1),
    Record("s4502_32_limit_b_diag3/", 4502, 33),
    Member("s4502_32_limit_b_diag3/p42965_32_schwelle_diagnose_b", 8, Int(1)).At(5).Ctl(1).Level(2),
    Member("s4502_32_limit_b_diag3/p42966_32_hysterese_diagnose_b", 8, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4502_32_limit_b_diag3/p4394_32_unit_diag_3", 2, Int(246)).At(13).Ctl(1),
    Record("s4499_32_limit_b_conc2/", 4499, 33),
    Member("s4499_32_limit_b_conc2/p4490_32_limit_value_conc_b", 8, Int(50)).At(5).Ctl(1).Level(2),
    Member("s4499_32_limit_b_conc2/p4491_32_hysteresis_conc_b", 8, Int(1)).At(9).Ctl(1).Level(2),
    Member("s4499_32_limit_b_conc2/p4391_32_unit_conc_2", 2, Int(246)).At(13).Ctl(1),
    Record("s4500_32_limit_b_diag1/", 4500, 33),
    Member("s4500_32_limit_b_diag1/p42965_32_schwelle_diagnose_b", 8, Int(1)).At(5).Ctl(1).Level(2),
    Member("s4500_32_limit_b_diag1/p42966_32_hysterese_diagnose_b", 8, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4500_32_limit_b_diag1/p4392_32_unit_diag_1", 2, Int(246)).At(13).Ctl(1),
    Record("s4501_32_limit_b_diag2/", 4501, 33),
    Member("s4501_32_limit_b_diag2/p42965_32_schwelle_diagnose_b", 8, Int(1)).At(5).Ctl(1).Level(2),
    Member("s4501_32_limit_b_diag2/p42966_32_hysterese_diagnose_b", 8, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4501_32_limit_b_diag2/p4393_32_unit_diag_2", 2, Int(246)).At(13).Ctl(1),
    Record("p38302_32_grenzwertschalter_b_signal/", 38302, 33),
    Member("p38302_32_grenzwertschalter_b_signal/p38302_32_grenzwertschalter_b_signal", 2, Int(1))
        .At(5)
        .Ctl(3)
        .Level(2),
    // Control input B.
    Record("p43200_32_ctrl_b_auswahl/", 43200, 33),
    Member("p43200_32_ctrl_b_auswahl/p43200_32_ctrl_b_auswahl", 2, Int(1)).At(5).Ctl(3),
    Record("p38861_32_steuereingang_b_modus/", 38861, 33),
    Member("p38861_32_steuereingang_b_modus/p38861_32_steuereingang_b_modus", 2, Int(0))
        .At(5)
        .Ctl(3),
};

}  // namespace

// Returns terminal B's rows as a view that keeps table order, so each measuring-range record
// yields its 0 % value at offset 5, its 100 % value at 9 and its unit byte at 13. The parameter
// numbers run the other way, for example p42223 and then p42222, so take the position from At()
// and not from the number. Unit parameters such as p42202 and p42206 also appear in terminal A's
// table, under other records and with the same initial values; an edit here does not reach those
// rows.
std::span<const CatalogueRow> Catalogue1TerminalB() {
    // The name kRows refers to this file's own array: the unnamed namespace gives it internal
    // linkage, so the table of the same name for terminal A does not clash with it. Moving either
    // array out of that namespace into a shared header would make the two names collide. The span
    // points straight at the static array and costs no allocation or copy on repeated calls.
    return kRows;
}

}  // namespace catalogue
