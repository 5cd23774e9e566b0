// Counter settings (31 records): the counter 1 and 2 selections, control, measured value,
// low-flow cutoff, time constant and preset values of counters C, D and A, and the set values of
// counters B, C, D and A. The counter commands are created at the end of the builder.

#include "catalogue/catalogue2_outputs_counters_identity.h"
#include "datamodel/value_types.h"

namespace catalogue {

namespace {

using datamodel::dvtFloat;
using datamodel::dvtUInt16;
using datamodel::dvtUInt8;

// A record row comes first and its members follow, each member path starting with the record's
// path including the slash. Names such as p42198_32_einheitxvolumen recur under several records,
// so only the full path tells the rows apart. At() positions follow the value widths: in s43300
// the first float sits at 5, the second at 5 + 4 = 9 and the one-byte unit at 9 + 4 = 13, so
// changing a member's type or inserting one means moving those behind it. For volume, mass and
// mass flow, the unit member's initial value equals the Unit() of its value: 43, 61 and 73.
constexpr CatalogueRow kRows[] = {
    // Counter 1 selection and counter C.
    Record("p43330_32_zaehler_1_auswahl/", 43330, 33),
    Member("p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl", dvtUInt8, Int(2))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p39002_32_zaehler_c_steuerung/", 39002, 33),
    Member("p39002_32_zaehler_c_steuerung/p39002_32_zaehler_c_steuerung", dvtUInt8, Int(2))
        .At(5)
        .Ctl(3),
    Record("p42143_32_messwert_zaehler_c/", 42143, 33),
    Member("p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c", dvtUInt16, Int(21))
        .At(5)
        .Ctl(3),
    Record("s43300_32_zaehler_c_smu_volumendurchfl/", 43300, 33),
    Member("s43300_32_zaehler_c_smu_volumendurchfl/p43301_32_zaehler_c_smu_wert_volumendurchfl",
           dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s43300_32_zaehler_c_smu_volumendurchfl/p43302_32_zaehler_c_smu_hysterese_volumendu",
           dvtFloat, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s43300_32_zaehler_c_smu_volumendurchfl/p42206_32_einheitxvolumendurchfluss", dvtUInt8,
           Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s43303_32_zaehler_c_smu_massedfl/", 43303, 33),
    Member("s43303_32_zaehler_c_smu_massedfl/p43304_32_zaehler_c_smu_wert_massedfl", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s43303_32_zaehler_c_smu_massedfl/p43305_32_zaehler_c_smu_hysteres_massedfl", dvtFloat,
           Int(0))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s43303_32_zaehler_c_smu_massedfl/p42210_32_einheitxmassendurchfluss", dvtUInt8, Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("p38954_32_zaehler_c_zeitkonstante/", 38954, 33),
    Member("p38954_32_zaehler_c_zeitkonstante/p38954_32_zaehler_c_zeitkonstante", dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Range(Int(0), Int(100))
        .Unit(51),
    Record("s43307_32_zaehler_c_vorwahlwert_volumen_ein/", 43307, 33),
    Member("s43307_32_zaehler_c_vorwahlwert_volumen_ein/p43306_32_zaehler_c_vorwahlwert_volumen",
           dvtFloat, Dbl(0.001))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Dbl(1e15))
        .Unit(43),
    Member("s43307_32_zaehler_c_vorwahlwert_volumen_ein/p42198_32_einheitxvolumen", dvtUInt8,
           Int(43))
        .At(9)
        .Ctl(3),
    Record("s43309_32_zaehler_c_vorwahlwert_masse_einhe/", 43309, 33),
    Member("s43309_32_zaehler_c_vorwahlwert_masse_einhe/p43308_32_zaehler_c_vorwahlwert_masse",
           dvtFloat, Int(1))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Dbl(1e15))
        .Unit(61),
    Member("s43309_32_zaehler_c_vorwahlwert_masse_einhe/p42199_32_einheitxmasse", dvtUInt8, Int(61))
        .At(9)
        .Ctl(3),
    // Set values of counters B and C.
    Record("s42794_32_setzwert_zaehler_b_vol_x_einh/", 42794, 33),
    Member("s42794_32_setzwert_zaehler_b_vol_x_einh/p42792_32_setzwert_zaehler_b_volumen", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(43),
    Member("s42794_32_setzwert_zaehler_b_vol_x_einh/p42198_32_einheitxvolumen", dvtUInt8, Int(43))
        .At(9)
        .Ctl(3),
    Record("s42795_32_setzwert_zaehler_b_masse_x_einh/", 42795, 33),
    Member("s42795_32_setzwert_zaehler_b_masse_x_einh/p42793_32_setzwert_zaehler_b_masse", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(61),
    Member("s42795_32_setzwert_zaehler_b_masse_x_einh/p42199_32_einheitxmasse", dvtUInt8, Int(61))
        .At(9)
        .Ctl(3),
    Record("s42788_32_setzwert_zaehler_c_vol_x_einh/", 42788, 33),
    Member("s42788_32_setzwert_zaehler_c_vol_x_einh/p42786_32_setzwert_zaehler_c_volumen", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(43),
    Member("s42788_32_setzwert_zaehler_c_vol_x_einh/p42198_32_einheitxvolumen", dvtUInt8, Int(43))
        .At(9)
        .Ctl(3),
    Record("s42789_32_setzwert_zaehler_c_masse_x_einh/", 42789, 33),
    Member("s42789_32_setzwert_zaehler_c_masse_x_einh/p42787_32_setzwert_zaehler_c_masse", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(61),
    Member("s42789_32_setzwert_zaehler_c_masse_x_einh/p42199_32_einheitxmasse", dvtUInt8, Int(61))
        .At(9)
        .Ctl(3),
    // Counter 2 selection, then counters D and A, each pair D before A.
    Record("p43331_32_zaehler_2_auswahl/", 43331, 33),
    Member("p43331_32_zaehler_2_auswahl/p43331_32_zaehler_2_auswahl", dvtUInt8, Int(1))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p39027_32_zaehler_d_steuerung/", 39027, 33),
    Member("p39027_32_zaehler_d_steuerung/p39027_32_zaehler_d_steuerung", dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p38202_32_zaehler_a_steuerung/", 38202, 33),
    Member("p38202_32_zaehler_a_steuerung/p38202_32_zaehler_a_steuerung", dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42153_32_messwert_zaehler_d/", 42153, 33),
    Member("p42153_32_messwert_zaehler_d/p42153_32_messwert_zaehler_d", dvtUInt16, Int(21))
        .At(5)
        .Ctl(3),
    Record("p42154_32_messwert_zaehler_a/", 42154, 33),
    Member("p42154_32_messwert_zaehler_a/p42154_32_messwert_zaehler_a", dvtUInt16, Int(22))
        .At(5)
        .Ctl(3),
    Record("s43320_32_zaehler_d_smu_volumendurchfl/", 43320, 33),
    Member("s43320_32_zaehler_d_smu_volumendurchfl/p43321_32_zaehler_d_smu_wert_volumendurchfl",
           dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s43320_32_zaehler_d_smu_volumendurchfl/p43322_32_zaehler_d_smu_hysterese_volumendu",
           dvtFloat, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s43320_32_zaehler_d_smu_volumendurchfl/p42206_32_einheitxvolumendurchfluss", dvtUInt8,
           Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s43340_32_zaehler_a_smu_volumendurchfl/", 43340, 33),
    Member("s43340_32_zaehler_a_smu_volumendurchfl/p43341_32_zaehler_a_smu_wert_volumendurchfl",
           dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s43340_32_zaehler_a_smu_volumendurchfl/p43342_32_zaehler_a_smu_hysterese_volumendu",
           dvtFloat, Int(0))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(28),
    Member("s43340_32_zaehler_a_smu_volumendurchfl/p42206_32_einheitxvolumendurchfluss", dvtUInt8,
           Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s43323_32_zaehler_d_smu_massedfl/", 43323, 33),
    Member("s43323_32_zaehler_d_smu_massedfl/p43324_32_zaehler_d_smu_wert_massedfl", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s43323_32_zaehler_d_smu_massedfl/p43325_32_zaehler_d_smu_hysteres_massedfl", dvtFloat,
           Int(0))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s43323_32_zaehler_d_smu_massedfl/p42210_32_einheitxmassendurchfluss", dvtUInt8, Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s43343_32_zaehler_a_smu_massedfl/", 43343, 33),
    Member("s43343_32_zaehler_a_smu_massedfl/p43344_32_zaehler_a_smu_wert_massedfl", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s43343_32_zaehler_a_smu_massedfl/p43345_32_zaehler_a_smu_hysteres_massedfl", dvtFloat,
           Int(0))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(73),
    Member("s43343_32_zaehler_a_smu_massedfl/p42210_32_einheitxmassendurchfluss", dvtUInt8, Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("p38979_32_zaehler_d_zeitkonstante/", 38979, 33),
    Member("p38979_32_zaehler_d_zeitkonstante/p38979_32_zaehler_d_zeitkonstante", dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(100))
        .Unit(51),
    Record("p38154_32_zaehler_a_zeitkonstante/", 38154, 33),
    Member("p38154_32_zaehler_a_zeitkonstante/p38154_32_zaehler_a_zeitkonstante", dvtFloat, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(100))
        .Unit(51),
    Record("s43327_32_zaehler_d_vorwahlwert_volumen_ein/", 43327, 33),
    Member("s43327_32_zaehler_d_vorwahlwert_volumen_ein/p43326_32_zaehler_d_vorwahlwert_volumen",
           dvtFloat, Dbl(0.001))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Dbl(1e15))
        .Unit(43),
    Member("s43327_32_zaehler_d_vorwahlwert_volumen_ein/p42198_32_einheitxvolumen", dvtUInt8,
           Int(43))
        .At(9)
        .Ctl(3),
    Record("s43347_32_zaehler_a_vorwahlwert_volumen_ein/", 43347, 33),
    Member("s43347_32_zaehler_a_vorwahlwert_volumen_ein/p43346_32_zaehler_a_vorwahlwert_volumen",
           dvtFloat, Dbl(0.001))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Dbl(1e15))
        .Unit(43),
    Member("s43347_32_zaehler_a_vorwahlwert_volumen_ein/p42198_32_einheitxvolumen", dvtUInt8,
           Int(43))
        .At(9)
        .Ctl(3),
    Record("s43329_32_zaehler_d_vorwahlwert_masse_einhe/", 43329, 33),
    Member("s43329_32_zaehler_d_vorwahlwert_masse_einhe/p43328_32_zaehler_d_vorwahlwert_masse",
           dvtFloat, Int(1))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Dbl(1e15))
        .Unit(61),
    Member("s43329_32_zaehler_d_vorwahlwert_masse_einhe/p42199_32_einheitxmasse", dvtUInt8, Int(61))
        .At(9)
        .Ctl(3),
    Record("s43349_32_zaehler_a_vorwahlwert_masse_einhe/", 43349, 33),
    Member("s43349_32_zaehler_a_vorwahlwert_masse_einhe/p43348_32_zaehler_a_vorwahlwert_masse",
           dvtFloat, Int(1))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Dbl(1e15))
        .Unit(61),
    Member("s43349_32_zaehler_a_vorwahlwert_masse_einhe/p42199_32_einheitxmasse", dvtUInt8, Int(61))
        .At(9)
        .Ctl(3),
    // Set values of counters D and A.
    Record("s42782_32_setzwert_zaehler_d_vol_x_einh/", 42782, 33),
    Member("s42782_32_setzwert_zaehler_d_vol_x_einh/p42780_32_setzwert_zaehler_d_volumen", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(43),
    Member("s42782_32_setzwert_zaehler_d_vol_x_einh/p42198_32_einheitxvolumen", dvtUInt8, Int(43))
        .At(9)
        .Ctl(3),
    Record("s42814_32_setzwert_zaehler_a_vol_x_einh/", 42814, 33),
    Member("s42814_32_setzwert_zaehler_a_vol_x_einh/p42812_32_setzwert_zaehler_a_volumen", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(43),
    Member("s42814_32_setzwert_zaehler_a_vol_x_einh/p42198_32_einheitxvolumen", dvtUInt8, Int(43))
        .At(9)
        .Ctl(3),
    Record("s42783_32_setzwert_zaehler_d_masse_x_einh/", 42783, 33),
    Member("s42783_32_setzwert_zaehler_d_masse_x_einh/p42781_32_setzwert_zaehler_d_masse", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(61),
    Member("s42783_32_setzwert_zaehler_d_masse_x_einh/p42199_32_einheitxmasse", dvtUInt8, Int(61))
        .At(9)
        .Ctl(3),
    Record("s42815_32_setzwert_zaehler_a_masse_x_einh/", 42815, 33),
    Member("s42815_32_setzwert_zaehler_a_masse_x_einh/p42813_32_setzwert_zaehler_a_masse", dvtFloat,
           Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(61),
    Member("s42815_32_setzwert_zaehler_a_masse_x_einh/p42199_32_einheitxmasse", dvtUInt8, Int(61))
        .At(9)
        .Ctl(3),
};

}  // namespace

// The table has internal linkage, so this function is how code outside this source file reaches
// the rows. The span is a view and copies nothing: it points at an array with static storage
// duration, which means a caller may keep it for as long as the program runs. Its elements are
// const, so a caller that needs different initial values or ranges has to work on its own copies.
// Rows arrive in table order, with each record directly before its members.
std::span<const CatalogueRow> Catalogue2Counters() {
    // The plain array converts implicitly to the span, which takes its length from the array type.
    // Rows added to or removed from the table therefore change the returned size without a
    // separate count to maintain. That length counts record rows and member rows together: the
    // s43300 group alone contributes four, one record and three members, so it is not the number
    // of records. The array must stay at namespace scope, because a span over an automatic local
    // array would dangle once the function returned.
    return kRows;
}

}  // namespace catalogue
