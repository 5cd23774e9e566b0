// Terminal C: current output, status output and the first limit-switch variants.
#include <span>

#include "catalogue/catalogue1_groups_16_32.h"

namespace catalogue {
namespace {

// Builds the constant table that describes terminal C's current output, status output and first
// limit switches. A record row opens each group, and the member rows after it repeat its path as a
// prefix. That prefix keeps equal parameters apart: p38132 appears under both 42451 and 42468,
// with lower limits of 0.015 and 0.01 A. Within a record the At values run 5, 9, 13 in member
// order. Limit values are held in the base unit while a member beside them holds the user's
// choice: the volume-flow threshold 0.1 is in m3/s (28), which is 360 m3/h in the default choice
// 19.
constexpr CatalogueRow kRows[] = {
    // Current output C (its time constant, low-flow cut-off and non-HART 0 %/100 % currents are
    // created earlier). The HART maximum current accepts 15 to 21.5 mA, the non-HART one 10 to
    // 21.5 mA.
    Record("s42450_32_0x100x_strom_c_hart/", 42450, 33),
    Member("s42450_32_0x100x_strom_c_hart/p38142_32_stromausgang_c_0x_strom_hart", 8, Dbl(0.004))
        .At(5)
        .Ctl(1)
        .Range(Dbl(0.004), Dbl(0.015))
        .Unit(180),
    Member("s42450_32_0x100x_strom_c_hart/p38131_32_stromausgang_c_100x_strom", 8, Dbl(0.02))
        .At(9)
        .Ctl(1)
        .Range(Dbl(0.01), Dbl(0.02))
        .Unit(180),
    Record("s42451_32_uexbereich_strom_c/", 42451, 33),
    Member("s42451_32_uexbereich_strom_c/p38140_32_strom_c_minimalstrom_hart", 8, Dbl(0.0038))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.0035), Dbl(0.015))
        .Unit(180),
    Member("s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom", 8, Dbl(0.0205))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.015), Dbl(0.0215))
        .Unit(180),
    Record("s42468_32_uexbereich_strom_c_non_hart/", 42468, 33),
    Member("s42468_32_uexbereich_strom_c_non_hart/p38145_32_strom_c_minimalstrom_non_hart", 8,
           Dbl(0.0038))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.0), Dbl(0.015))
        .Unit(180),
    Member("s42468_32_uexbereich_strom_c_non_hart/p38132_32_stromausgang_c_maximalstrom", 8,
           Dbl(0.0205))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.01), Dbl(0.0215))
        .Unit(180),
    Record("p38133_32_stromausgang_c_fehlerstrom/", 38133, 33),
    Member("p38133_32_stromausgang_c_fehlerstrom/p38133_32_stromausgang_c_fehlerstrom", 8,
           Dbl(0.0215))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.003), Dbl(0.022))
        .Unit(180),
    Record("p38141_32_stromausgang_c_fehlererkennung/", 38141, 33),
    Member("p38141_32_stromausgang_c_fehlererkennung/p38141_32_stromausgang_c_fehlererkennung", 2,
           Int(128))
        .At(5)
        .Ctl(3),
    Record("p38091_32_stromausgang_c_ctrl_vorzeichen/", 38091, 33),
    Member("p38091_32_stromausgang_c_ctrl_vorzeichen/p38091_32_stromausgang_c_ctrl_vorzeichen", 2,
           Int(3))
        .At(5)
        .Ctl(3),
    Record("s42453_32_stromausgang_c_begrenzung/", 42453, 33),
    Member("s42453_32_stromausgang_c_begrenzung/p38078_32_stromausgang_c_untere_grenze", 8,
           Int(-120))
        .At(5)
        .Ctl(1)
        .Range(Int(-150), Int(150))
        .Unit(57),
    Member("s42453_32_stromausgang_c_begrenzung/p38077_32_stromausgang_c_obere_grenze", 8, Int(120))
        .At(9)
        .Ctl(1)
        .Range(Int(-150), Int(150))
        .Unit(57),
    Record("p38092_32_stromausgang_c_ctrl_bu/", 38092, 33),
    Member("p38092_32_stromausgang_c_ctrl_bu/p38092_32_stromausgang_c_ctrl_bu", 2, Int(0))
        .At(5)
        .Ctl(3),
    Record("s42454_32_stromausgang_c_bu/", 42454, 33),
    Member("s42454_32_stromausgang_c_bu/p38086_32_stromausgang_c_bu_schwelle", 8, Int(20))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(5), Int(80))
        .Unit(57),
    Member("s42454_32_stromausgang_c_bu/p38087_32_stromausgang_c_bu_hysterese", 8, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(5))
        .Unit(57),
    // Status output C: its function, what it reports of terminals A, B and D, its signal.
    Record("p42497_32_funktion_statusausgang_c/", 42497, 33),
    Member("p42497_32_funktion_statusausgang_c/p42497_32_funktion_statusausgang_c", 2, Int(11))
        .At(5)
        .Ctl(3),
    Record("p42906_32_stat_c_ausgang_a_keine_funktion/", 42906, 33),
    Member("p42906_32_stat_c_ausgang_a_keine_funktion/p42906_32_stat_c_ausgang_a_keine_funktion", 2,
           Int(1))
        .At(5)
        .Ctl(3),
    Record("p42572_32_status_c_strom_a_ctrl_/", 42572, 33),
    Member("p42572_32_status_c_strom_a_ctrl_/p42572_32_status_c_strom_a_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42573_32_status_c_pulsxfreq_a_ctrl_/", 42573, 33),
    Member("p42573_32_status_c_pulsxfreq_a_ctrl_/p42573_32_status_c_pulsxfreq_a_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42914_32_status_c_status_a_ctrl_/", 42914, 33),
    Member("p42914_32_status_c_status_a_ctrl_/p42914_32_status_c_status_a_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42908_32_stat_c_ausgang_b_keine_funktion/", 42908, 33),
    Member("p42908_32_stat_c_ausgang_b_keine_funktion/p42908_32_stat_c_ausgang_b_keine_funktion", 2,
           Int(1))
        .At(5)
        .Ctl(3),
    Record("p42574_32_status_c_strom_b_ctrl_/", 42574, 33),
    Member("p42574_32_status_c_strom_b_ctrl_/p42574_32_status_c_strom_b_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42575_32_status_c_pulsxfreq_b_ctrl_/", 42575, 33),
    Member("p42575_32_status_c_pulsxfreq_b_ctrl_/p42575_32_status_c_pulsxfreq_b_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42916_32_status_c_status_b_ctrl_/", 42916, 33),
    Member("p42916_32_status_c_status_b_ctrl_/p42916_32_status_c_status_b_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42913_32_stat_c_ausgang_d_keine_funktion/", 42913, 33),
    Member("p42913_32_stat_c_ausgang_d_keine_funktion/p42913_32_stat_c_ausgang_d_keine_funktion", 2,
           Int(1))
        .At(5)
        .Ctl(3),
    Record("p42576_32_status_c_pulsxfreq_d_ctrl_/", 42576, 33),
    Member("p42576_32_status_c_pulsxfreq_d_ctrl_/p42576_32_status_c_pulsxfreq_d_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42921_32_status_c_status_d_ctrl_/", 42921, 33),
    Member("p42921_32_status_c_status_d_ctrl_/p42921_32_status_c_status_d_ctrl_", 2, Int(1))
        .At(5)
        .Ctl(3),
    Record("p38351_32_statusausgang_c_signal/", 38351, 33),
    Member("p38351_32_statusausgang_c_signal/p38351_32_statusausgang_c_signal", 2, Int(0))
        .At(5)
        .Ctl(3),
    // Limit switch C, first seven variants; the rest and the signal follow in the second builder.
    Record("s42440_32_grenzwert_c_durchflussgeschwindi/", 42440, 33),
    Member("s42440_32_grenzwert_c_durchflussgeschwindi/p43000_32_schwelle_geschwindigkeit_c", 8,
           Dbl(2.5))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(-12), Int(12))
        .Unit(21),
    Member("s42440_32_grenzwert_c_durchflussgeschwindi/p43005_32_hysterese_geschwindigkeit_c", 8,
           Dbl(0.025))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(-12), Int(12))
        .Unit(21),
    Member("s42440_32_grenzwert_c_durchflussgeschwindi/p42202_32_einheitxgeschwindigkeit", 2,
           Int(21))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42441_32_grenzwert_c_volumendurchfluss/", 42441, 33),
    Member("s42441_32_grenzwert_c_volumendurchfluss/p43001_32_schwelle_volumendurchf_c", 8,
           Dbl(0.1))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42441_32_grenzwert_c_volumendurchfluss/p43006_32_hysterese_volumendurchf_c", 8,
           Dbl(0.001))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42441_32_grenzwert_c_volumendurchfluss/p42206_32_einheitxvolumendurchfluss", 2,
           Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42442_32_grenzwert_c_massedurchfluss/", 42442, 33),
    Member("s42442_32_grenzwert_c_massedurchfluss/p43002_32_schwelle_massedurchf_c", 8, Int(100))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42442_32_grenzwert_c_massedurchfluss/p43007_32_hysterese_massedurchf_c", 8, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42442_32_grenzwert_c_massedurchfluss/p42210_32_einheitxmassendurchfluss", 2, Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42443_32_grenzwert_c_spulentemperatur/", 42443, 33),
    Member("s42443_32_grenzwert_c_spulentemperatur/p43003_32_schwelle_spulentemperatur_c", 8,
           Dbl(373.15))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(233.15), Dbl(473.15))
        .Unit(35)
        .Format("#0.00"),
    Member("s42443_32_grenzwert_c_spulentemperatur/p42214_32_einheitxtemperatur", 2, Int(32))
        .At(9)
        .Ctl(3)
        .Level(2),
    Record("s42444_32_grenzwert_c_dichte/", 42444, 33),
    Member("s42444_32_grenzwert_c_dichte/p43004_32_schwelle_dichte_c", 8, Int(1000))
        .At(5)
        .Ctl(1)
        .Range(Dbl(0.08), Int(5000))
        .Unit(92),
    Member("s42444_32_grenzwert_c_dichte/p43009_32_hysterese_dichte_c", 8, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(5000))
        .Unit(92),
    Member("s42444_32_grenzwert_c_dichte/p42197_32_einheitxdichte", 2, Int(96)).At(13).Ctl(3),
    Record("s4548_32_limit_c_conc1/", 4548, 33),
    Member("s4548_32_limit_c_conc1/p4540_32_limit_value_conc_c", 8, Int(50)).At(5).Ctl(1).Level(2),
    Member("s4548_32_limit_c_conc1/p4541_32_hysteresis_conc_c", 8, Int(1)).At(9).Ctl(1).Level(2),
    Member("s4548_32_limit_c_conc1/p4390_32_unit_conc_1", 2, Int(246)).At(13).Ctl(1),
    Record("s4552_32_limit_c_diag3/", 4552, 33),
    Member("s4552_32_limit_c_diag3/p42968_32_schwelle_diagnose_c", 8, Int(1)).At(5).Ctl(1).Level(2),
    Member("s4552_32_limit_c_diag3/p42969_32_hysterese_diagnose_c", 8, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4552_32_limit_c_diag3/p4394_32_unit_diag_3", 2, Int(246)).At(13).Ctl(1),
};

}  // namespace

// The rows have internal linkage, so other source files reach them only through this function.
// Their paths also serve as link targets: the unit table in catalogue1_units.cpp spells out the
// same strings, for example
// "s42443_32_grenzwert_c_spulentemperatur/p43003_32_schwelle_spulentemperatur_c" under the
// temperature unit. If a record or member is renamed here, change the links there as well. Both
// sides are plain string literals, so the compiler does not notice a mismatch. A record rename
// also has to be repeated in the path of each of its members, because the prefix is written out in
// full every time.
std::span<const CatalogueRow> Catalogue1TerminalC() {
    // The array converts to a span that takes its length from the initializer, so adding or
    // removing a row needs no count to be updated. The span copies nothing and owns nothing. It
    // stays valid after the return because kRows is a namespace-scope constant with static
    // storage; a table local to the function without static storage would leave the caller with a
    // dangling view.
    return kRows;
}

}  // namespace catalogue
