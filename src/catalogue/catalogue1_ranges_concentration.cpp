// Groups 12 to 15 of the first catalogue builder: the display language, the measured values of
// terminals A and C, the concentration enables, the measuring ranges of terminal A with the
// diagnosis selections, the concentration coefficients and the measuring ranges of terminal C.
// A range record holds the 0 % value at 5, the 100 % value at 9 and the unit at 13; for the
// process quantities the unit member is a copy of the quantity's unit element, which holds the
// links to these members.

#include "catalogue/catalogue1_groups_01_15.h"

namespace catalogue {

namespace {

// Concentration coefficients: a selection, an offset in percent or a plain coefficient.
constexpr CatalogueRow Selection(const char* path) {
    // The built member has type code 2, sits at position 5 and starts at 0, exactly the shape
    // written out by hand for the display language in group 12. No Range is given, so the row
    // itself states no limits for the value. Seven rows of group 14 come from here: the
    // coefficient selector, and for both concentrations the type, coefficient 1 and coefficient 5.
    // In that group the paths with "uc" in the name use this helper and those with "f" use one of
    // the two below. Moving coefficient 5 to Coefficient would turn type 2 into 8 and add numeric
    // limits and a format.
    return Member(path, 2, Int(0)).At(5).Ctl(3).Level(1);
}
// Builds the member row for the calibration offset of one concentration; group 14 calls it twice,
// for p53373 and p53421. The helper supplies the member and not its Record row, so the caller
// places the Record directly before it. The path has to be the full one, with the record's name, a
// slash and then the member's name, which for these records is the same text twice. It must stay
// constexpr, as must the other two helpers, because kRows is a constexpr array and its initialiser
// could not call an ordinary function.
constexpr CatalogueRow Offset(const char* path) {
    // Type code 8 is the one used in this table for measured quantities, and whole-number defaults
    // there are written with Int while fractional ones use Dbl, so Int(0) does not make the offset
    // an integer field. The limits are symmetric: -10 and 10 are the two ends, and the default 0
    // lies midway. Unit code 57 is also carried by the low-flow cut-off members of the current
    // outputs, whose range is 0 to 20 instead. The format pattern fixes three decimals, so an
    // offset of 0.5 reads 0.500 and a change of 0.0001 would not show.
    return Member(path, 8, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(57)
        .Range(Int(-10), Int(10))
        .Format("#0.000");
}
// Builds the member row for a numeric coefficient. Group 14 uses it for coefficients 2 to 4 and 6
// to 12 of both concentrations, which is 3 + 7 = 10 rows each and 20 in total; numbers 1 and 5 are
// selections and go through Selection. Since these rows share one definition, a change to the
// limits, level or format here reaches all 20 at once. A coefficient that needs different limits
// should have its row written out in the table, as the measuring ranges are. The caller supplies
// the matching Record row first, as for Offset.
constexpr CatalogueRow Coefficient(const char* path) {
    // Type, position, Ctl and Level are the same as in Offset; the differences are the missing
    // Unit, the far wider limits and the finer format. Without a Unit call the row names no unit
    // code, which fits a plain factor. The limits are written with Long, although 90000000 is well
    // below the 32-bit maximum of 2147483647, so their size alone does not call for it. The
    // pattern fixes six decimals: 0.25 reads 0.250000, while 0.0000004 would read 0.000000
    // although the value is not zero.
    return Member(path, 8, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Long(-90000000), Long(90000000))
        .Format("#0.000000");
}

// Each Record row is followed by its own Member rows, whose paths begin with the record's path, so
// rows must be moved as a block. The last path part is not unique: p4423 occurs under s4430 and
// s4431, and p42202 under the speed ranges of both terminals, so only the full path tells such
// rows apart. In a range record the positions step by four, 5 + 4 = 9 and 9 + 4 = 13. A value's
// Unit code and the default of the unit member are separate settings: they agree for speed (21 and
// 21) but differ for volume flow (28 and 19), temperature (35 and 32) and density (92 and 96).
constexpr CatalogueRow kRows[] = {
    // Group 12: display language, measured values of terminals A and C, concentration
    // enables (the enable record is uploaded only, its member addressed for writing too).
    Record("p14336_32_auswahlindex_sprache/", 14336, 33),
    Member("p14336_32_auswahlindex_sprache/p14336_32_auswahlindex_sprache", 2, Int(0))
        .At(5)
        .Ctl(3)
        .Level(1),
    Record("p42103_32_messwert_klemme_a/", 42103, 33),
    Member("p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a", 3, Int(22))
        .At(5)
        .Ctl(3)
        .Level(1),
    Record("p42123_32_messwert_klemme_c/", 42123, 33),
    Member("p42123_32_messwert_klemme_c/p42123_32_messwert_klemme_c", 3, Int(22))
        .At(5)
        .Ctl(3)
        .Level(1),
    ReadOnlyRecord("p4354_32_concentration_enable/", 4354, 33),
    Member("p4354_32_concentration_enable/p4354_32_concentration_enable", 2, Int(0))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p4352_32_concentration_1/", 4352, 33),
    Member("p4352_32_concentration_1/p4352_32_concentration_1", 2, Int(1)).At(5).Ctl(3).Level(2),
    Record("p4353_32_concentration_2/", 4353, 33),
    Member("p4353_32_concentration_2/p4353_32_concentration_2", 2, Int(1)).At(5).Ctl(3).Level(2),

    // Group 13: measuring ranges of terminal A (velocity, volume flow, mass flow, temperature,
    // density, concentrations 1 and 2), each diagnosis selection before its range record.
    Record("s42408_32_messbereich_a_durchflussgeschwin/", 42408, 33),
    Member("s42408_32_messbereich_a_durchflussgeschwin/p42201_32_0xxwert_geschwindigkeit_a", 8,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(21)
        .Range(Int(0), Int(12)),
    Member("s42408_32_messbereich_a_durchflussgeschwin/p42200_32_100xxwert_geschwindigkeit_a", 8,
           Int(5))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(21)
        .Range(Int(0), Int(12)),
    Member("s42408_32_messbereich_a_durchflussgeschwin/p42202_32_einheitxgeschwindigkeit", 2,
           Int(21))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42409_32_messbereich_a_volumendurchfluss/", 42409, 33),
    Member("s42409_32_messbereich_a_volumendurchfluss/p42205_32_0xxwert_volumendurchfluss_a", 8,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a", 8,
           Dbl(0.15))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42409_32_messbereich_a_volumendurchfluss/p42206_32_einheitxvolumendurchfluss", 2,
           Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42410_32_messbereich_a_massedurchfluss/", 42410, 33),
    Member("s42410_32_messbereich_a_massedurchfluss/p42209_32_0xxwert_massendurchfluss_a", 8,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a", 8,
           Int(200))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42410_32_messbereich_a_massedurchfluss/p42210_32_einheitxmassendurchfluss", 2, Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42411_32_messbereich_a_spulentemperatur/", 42411, 33),
    Member("s42411_32_messbereich_a_spulentemperatur/p42213_32_0xxwert_spulentemperatur_a", 8,
           Dbl(273.15))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(35)
        .Range(Dbl(73.15), Dbl(773.15))
        .Format("#0.00"),
    Member("s42411_32_messbereich_a_spulentemperatur/p42212_32_100xxwert_spulentemperatur_a", 8,
           Dbl(373.15))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(35)
        .Range(Dbl(73.15), Dbl(773.15))
        .Format("#0.00"),
    Member("s42411_32_messbereich_a_spulentemperatur/p42214_32_einheitxtemperatur", 2, Int(32))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42412_32_messbereich_a_leitfaehigkeit/", 42412, 33),
    Member("s42412_32_messbereich_a_leitfaehigkeit/p42217_32_0xxwert_dichte_a", 8, Int(500))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(92)
        .Range(Int(0), Int(5000)),
    Member("s42412_32_messbereich_a_leitfaehigkeit/p42216_32_100xxwert_dichte_a", 8, Int(1500))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(92)
        .Range(Dbl(0.08), Int(5000)),
    Member("s42412_32_messbereich_a_leitfaehigkeit/p42197_32_einheitxdichte", 2, Int(96))
        .At(13)
        .Ctl(3)
        .Level(1),
    Record("s4430_32_range_a_conc_1/", 4430, 33),
    Member("s4430_32_range_a_conc_1/p4423_32_0xxwert_conc_a", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4430_32_range_a_conc_1/p4422_32_100xxwert_conc_a", 8, Int(100)).At(9).Ctl(1).Level(2),
    Member("s4430_32_range_a_conc_1/p4390_32_unit_conc_1", 2, Int(246)).At(13).Ctl(1).Level(1),
    Record("s4431_32_range_a_conc_2/", 4431, 33),
    Member("s4431_32_range_a_conc_2/p4423_32_0xxwert_conc_a", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4431_32_range_a_conc_2/p4422_32_100xxwert_conc_a", 8, Int(100)).At(9).Ctl(1).Level(2),
    Member("s4431_32_range_a_conc_2/p4391_32_unit_conc_2", 2, Int(246)).At(13).Ctl(1).Level(1),
    Record("p4360_32_diagnosis_1/", 4360, 33),
    Member("p4360_32_diagnosis_1/p4360_32_diagnosis_1", 2, Int(255)).At(5).Ctl(3).Level(2),
    Record("s4432_32_range_a_diag_1/", 4432, 33),
    Member("s4432_32_range_a_diag_1/p42950_32_0xxwert_diagnose_a", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4432_32_range_a_diag_1/p42951_32_100xxwert_diagnose_a", 8, Int(10))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4432_32_range_a_diag_1/p4392_32_unit_diag_1", 2, Int(246)).At(13).Ctl(1).Level(1),
    Record("p4361_32_diagnosis_2/", 4361, 33),
    Member("p4361_32_diagnosis_2/p4361_32_diagnosis_2", 2, Int(255)).At(5).Ctl(3).Level(2),
    Record("s4433_32_range_a_diag_2/", 4433, 33),
    Member("s4433_32_range_a_diag_2/p42950_32_0xxwert_diagnose_a", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4433_32_range_a_diag_2/p42951_32_100xxwert_diagnose_a", 8, Int(10))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4433_32_range_a_diag_2/p4393_32_unit_diag_2", 2, Int(246)).At(13).Ctl(1).Level(1),
    Record("p4362_32_diagnosis_3/", 4362, 33),
    Member("p4362_32_diagnosis_3/p4362_32_diagnosis_3", 2, Int(255)).At(5).Ctl(3).Level(2),
    Record("s4434_32_range_a_diag_3/", 4434, 33),
    Member("s4434_32_range_a_diag_3/p42950_32_0xxwert_diagnose_a", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4434_32_range_a_diag_3/p42951_32_100xxwert_diagnose_a", 8, Int(10))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4434_32_range_a_diag_3/p4394_32_unit_diag_3", 2, Int(246)).At(13).Ctl(1).Level(1),

    // Group 14: concentration coefficients of concentrations 1 and 2.
    Record("p53449_32_uc_concentration_coef_selector/", 53449, 33),
    Selection("p53449_32_uc_concentration_coef_selector/p53449_32_uc_concentration_coef_selector"),
    Record("p53373_32_f_concentration_1_calibration_of/", 53373, 33),
    Offset("p53373_32_f_concentration_1_calibration_of/p53373_32_f_concentration_1_calibration_of"),
    Record("p53381_32_uc_concentration_1_coef_1/", 53381, 33),
    Selection("p53381_32_uc_concentration_1_coef_1/p53381_32_uc_concentration_1_coef_1"),
    Record("p53421_32_f_concentration_2_calibration_of/", 53421, 33),
    Offset("p53421_32_f_concentration_2_calibration_of/p53421_32_f_concentration_2_calibration_of"),
    Record("p53425_32_uc_concentration_2_coef_1/", 53425, 33),
    Selection("p53425_32_uc_concentration_2_coef_1/p53425_32_uc_concentration_2_coef_1"),
    Record("p53375_32_uc_concentration_1_type/", 53375, 33),
    Selection("p53375_32_uc_concentration_1_type/p53375_32_uc_concentration_1_type"),
    Record("p53387_32_f_concentration_1_coef_2/", 53387, 33),
    Coefficient("p53387_32_f_concentration_1_coef_2/p53387_32_f_concentration_1_coef_2"),
    Record("p53389_32_f_concentration_1_coef_3/", 53389, 33),
    Coefficient("p53389_32_f_concentration_1_coef_3/p53389_32_f_concentration_1_coef_3"),
    Record("p53391_32_f_concentration_1_coef_4/", 53391, 33),
    Coefficient("p53391_32_f_concentration_1_coef_4/p53391_32_f_concentration_1_coef_4"),
    Record("p53393_32_uc_concentration_1_coef_5/", 53393, 33),
    Selection("p53393_32_uc_concentration_1_coef_5/p53393_32_uc_concentration_1_coef_5"),
    Record("p53399_32_f_concentration_1_coef_6/", 53399, 33),
    Coefficient("p53399_32_f_concentration_1_coef_6/p53399_32_f_concentration_1_coef_6"),
    Record("p53401_32_f_concentration_1_coef_7/", 53401, 33),
    Coefficient("p53401_32_f_concentration_1_coef_7/p53401_32_f_concentration_1_coef_7"),
    Record("p53403_32_f_concentration_1_coef_8/", 53403, 33),
    Coefficient("p53403_32_f_concentration_1_coef_8/p53403_32_f_concentration_1_coef_8"),
    Record("p53405_32_f_concentration_1_coef_9/", 53405, 33),
    Coefficient("p53405_32_f_concentration_1_coef_9/p53405_32_f_concentration_1_coef_9"),
    Record("p53407_32_f_concentration_1_coef_10/", 53407, 33),
    Coefficient("p53407_32_f_concentration_1_coef_10/p53407_32_f_concentration_1_coef_10"),
    Record("p53409_32_f_concentration_1_coef_11/", 53409, 33),
    Coefficient("p53409_32_f_concentration_1_coef_11/p53409_32_f_concentration_1_coef_11"),
    Record("p53411_32_f_concentration_1_coef_12/", 53411, 33),
    Coefficient("p53411_32_f_concentration_1_coef_12/p53411_32_f_concentration_1_coef_12"),
    Record("p53423_32_uc_concentration_2_type/", 53423, 33),
    Selection("p53423_32_uc_concentration_2_type/p53423_32_uc_concentration_2_type"),
    Record("p53427_32_f_concentration_2_coef_2/", 53427, 33),
    Coefficient("p53427_32_f_concentration_2_coef_2/p53427_32_f_concentration_2_coef_2"),
    Record("p53429_32_f_concentration_2_coef_3/", 53429, 33),
    Coefficient("p53429_32_f_concentration_2_coef_3/p53429_32_f_concentration_2_coef_3"),
    Record("p53431_32_f_concentration_2_coef_4/", 53431, 33),
    Coefficient("p53431_32_f_concentration_2_coef_4/p53431_32_f_concentration_2_coef_4"),
    Record("p53433_32_uc_concentration_2_coef_5/", 53433, 33),
    Selection("p53433_32_uc_concentration_2_coef_5/p53433_32_uc_concentration_2_coef_5"),
    Record("p53435_32_f_concentration_2_coef_6/", 53435, 33),
    Coefficient("p53435_32_f_concentration_2_coef_6/p53435_32_f_concentration_2_coef_6"),
    Record("p53437_32_f_concentration_2_coef_7/", 53437, 33),
    Coefficient("p53437_32_f_concentration_2_coef_7/p53437_32_f_concentration_2_coef_7"),
    Record("p53439_32_f_concentration_2_coef_8/", 53439, 33),
    Coefficient("p53439_32_f_concentration_2_coef_8/p53439_32_f_concentration_2_coef_8"),
    Record("p53441_32_f_concentration_2_coef_9/", 53441, 33),
    Coefficient("p53441_32_f_concentration_2_coef_9/p53441_32_f_concentration_2_coef_9"),
    Record("p53443_32_f_concentration_2_coef_10/", 53443, 33),
    Coefficient("p53443_32_f_concentration_2_coef_10/p53443_32_f_concentration_2_coef_10"),
    Record("p53445_32_f_concentration_2_coef_11/", 53445, 33),
    Coefficient("p53445_32_f_concentration_2_coef_11/p53445_32_f_concentration_2_coef_11"),
    Record("p53447_32_f_concentration_2_coef_12/", 53447, 33),
    Coefficient("p53447_32_f_concentration_2_coef_12/p53447_32_f_concentration_2_coef_12"),

    // Group 15: measuring ranges of terminal C, concentration and diagnosis records in the
    // order concentration 1, diagnosis 3, concentration 2, diagnosis 1, diagnosis 2.
    Record("s42416_32_messbereich_c_durchflussgeschwin/", 42416, 33),
    Member("s42416_32_messbereich_c_durchflussgeschwin/p42263_32_0xxwert_geschwindigkeit_c", 8,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(21),
    Member("s42416_32_messbereich_c_durchflussgeschwin/p42262_32_100xxwert_geschwindigkeit_c", 8,
           Int(5))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(21),
    Member("s42416_32_messbereich_c_durchflussgeschwin/p42202_32_einheitxgeschwindigkeit", 2,
           Int(21))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42417_32_messbereich_c_volumendurchfluss/", 42417, 33),
    Member("s42417_32_messbereich_c_volumendurchfluss/p42265_32_0xxwert_volumendurchfluss_c", 8,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42417_32_messbereich_c_volumendurchfluss/p42264_32_100xxwert_volumendurchfluss_c", 8,
           Dbl(0.15))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s42417_32_messbereich_c_volumendurchfluss/p42206_32_einheitxvolumendurchfluss", 2,
           Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42418_32_messbereich_c_massedurchfluss/", 42418, 33),
    Member("s42418_32_messbereich_c_massedurchfluss/p42267_32_0xxwert_massendurchfluss_c", 8,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42418_32_messbereich_c_massedurchfluss/p42266_32_100xxwert_massendurchfluss_c", 8,
           Int(200))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s42418_32_messbereich_c_massedurchfluss/p42210_32_einheitxmassendurchfluss", 2, Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42419_32_messbereich_c_spulentemperatur/", 42419, 33),
    Member("s42419_32_messbereich_c_spulentemperatur/p42269_32_0xxwert_spulentemperatur_c", 8,
           Dbl(273.15))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(35)
        .Range(Dbl(73.15), Dbl(773.15))
        .Format("#0.00"),
    Member("s42419_32_messbereich_c_spulentemperatur/p42268_32_100xxwert_spulentemperatur_c", 8,
           Dbl(373.15))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(35)
        .Range(Dbl(73.15), Dbl(773.15))
        .Format("#0.00"),
    Member("s42419_32_messbereich_c_spulentemperatur/p42214_32_einheitxtemperatur", 2, Int(32))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s42420_32_messbereich_c_dichte/", 42420, 33),
    Member("s42420_32_messbereich_c_dichte/p42271_32_0xxwert_dichte_c", 8, Int(500))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(92)
        .Range(Int(0), Int(5000)),
    Member("s42420_32_messbereich_c_dichte/p42270_32_100xxwert_dichte_c", 8, Int(1500))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(92)
        .Range(Dbl(0.08), Int(5000)),
    Member("s42420_32_messbereich_c_dichte/p42197_32_einheitxdichte", 2, Int(96))
        .At(13)
        .Ctl(3)
        .Level(1),
    Record("s4530_32_range_c_conc_1/", 4530, 33),
    Member("s4530_32_range_c_conc_1/p4523_32_0xxwert_conc_c", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4530_32_range_c_conc_1/p4522_32_100xxwert_conc_c", 8, Int(100)).At(9).Ctl(1).Level(2),
    Member("s4530_32_range_c_conc_1/p4390_32_unit_conc_1", 2, Int(246)).At(13).Ctl(1).Level(1),
    Record("s4534_32_range_c_diag_3/", 4534, 33),
    Member("s4534_32_range_c_diag_3/p42956_32_0xxwert_diagnose_c", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4534_32_range_c_diag_3/p42957_32_100xxwert_diagnose_c", 8, Int(10))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4534_32_range_c_diag_3/p4394_32_unit_diag_3", 2, Int(246)).At(13).Ctl(1).Level(1),
    Record("s4531_32_range_c_conc_2/", 4531, 33),
    Member("s4531_32_range_c_conc_2/p4523_32_0xxwert_conc_c", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4531_32_range_c_conc_2/p4522_32_100xxwert_conc_c", 8, Int(100)).At(9).Ctl(1).Level(2),
    Member("s4531_32_range_c_conc_2/p4391_32_unit_conc_2", 2, Int(246)).At(13).Ctl(1).Level(1),
    Record("s4532_32_range_c_diag_1/", 4532, 33),
    Member("s4532_32_range_c_diag_1/p42956_32_0xxwert_diagnose_c", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4532_32_range_c_diag_1/p42957_32_100xxwert_diagnose_c", 8, Int(10))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4532_32_range_c_diag_1/p4392_32_unit_diag_1", 2, Int(246)).At(13).Ctl(1).Level(1),
    Record("s4533_32_range_c_diag_2/", 4533, 33),
    Member("s4533_32_range_c_diag_2/p42956_32_0xxwert_diagnose_c", 8, Int(0)).At(5).Ctl(1).Level(2),
    Member("s4533_32_range_c_diag_2/p42957_32_100xxwert_diagnose_c", 8, Int(10))
        .At(9)
        .Ctl(1)
        .Level(2),
    Member("s4533_32_range_c_diag_2/p4393_32_unit_diag_2", 2, Int(246)).At(13).Ctl(1).Level(1),
};

}  // namespace

// Gives code outside this source its access to the table, since kRows sits in an unnamed namespace
// and has internal linkage. That linkage also lets the pulse and RS485 table use the name kRows in
// the same catalogue namespace without a clash. The rows come out in table order, groups 12, 13,
// 14 and 15, starting with the language Record and ending with the last member of s4533, so no
// record is cut at either end. A range record holds copies of unit members, and the links to them
// belong to the unit elements, so renaming a path here means changing the matching link paths as
// well.
std::span<const CatalogueRow> Catalogue1Groups12To15() {
    // The array converts to a span that takes its length from the array type, so adding or
    // removing rows needs no count to be updated. Nothing is copied: the span points at kRows,
    // which has static storage duration, so it stays valid after the return and repeated calls
    // give a view of the same rows. The element type is const, so callers can read the rows but
    // not alter them through the span. The call takes no arguments, allocates nothing and has no
    // failure path.
    return kRows;
}

}  // namespace catalogue
