// Identity, customer current trim points of outputs A and C, and the records of the local
// display (62 records). The trim points of output B are created later, after the user units.
// Only the properties a row names are set; an unnamed one keeps the creation default.

#include "catalogue/catalogue2_outputs_counters_identity.h"
#include "datamodel/value_types.h"

namespace catalogue {

namespace {

using datamodel::dvtFloat;
using datamodel::dvtString;
using datamodel::dvtUInt16;
using datamodel::dvtUInt32;
using datamodel::dvtUInt8;

// Rows are flat, and each Member path repeats the path of the Record row above it, trailing slash
// included, so a record and its members must move or be renamed together. Leaf names can recur, as
// p42202 does under s43110 and s43150, so only the full path tells such members apart. In
// three-member records, At follows the field sizes: floats at 5 and 9, then the one-byte unit at
// 13, so a changed type or an inserted member shifts what follows. The unit member's default need
// not equal the floats' Unit: s43111 pairs 19 with 28, while s43110 has 21 in both.
constexpr CatalogueRow kRows[] = {
    // Polling address: uploaded only, read command only.
    ReadOnlyRecord("p14003_32_hart_polling_address/", 14003, 33),
    Member("p14003_32_hart_polling_address/p14003_32_hart_polling_address", dvtUInt8, Int(0))
        .R5()
        .Ctl(3)
        .Level(2)
        .Flags(1)
        .Range(Int(0), Int(15)),
    // Customer trim points (4 mA and 20 mA) of current outputs A and C.
    Record("p23557_32_customer_calibration_point_1/", 23557, 33),
    Member("p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1",
           dvtFloat, Dbl(0.004))
        .At(5)
        .Range(Dbl(0.0036), Dbl(0.0055))
        .Unit(180),
    Record("p24069_32_customer_calibration_point_1/", 24069, 33),
    Member("p24069_32_customer_calibration_point_1/p24069_32_customer_calibration_point_1",
           dvtFloat, Dbl(0.004))
        .At(5)
        .Range(Dbl(0.0036), Dbl(0.0055))
        .Unit(180),
    Record("p23558_32_customer_calibration_point_2/", 23558, 33),
    Member("p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2",
           dvtFloat, Dbl(0.02))
        .At(5)
        .Range(Dbl(0.0185), Dbl(0.0215))
        .Unit(180),
    Record("p24070_32_customer_calibration_point_2/", 24070, 33),
    Member("p24070_32_customer_calibration_point_2/p24070_32_customer_calibration_point_2",
           dvtFloat, Dbl(0.02))
        .At(5)
        .Range(Dbl(0.0185), Dbl(0.0215))
        .Unit(180),
    // Production order code and serial numbers; the texts are one byte per character.
    ReadOnlyRecord("p32518_28_cxnummer_produktion/", 32518, 29),
    Member("p32518_28_cxnummer_produktion/p32518_28_cxnummer_produktion", dvtString,
           Str("QH50011100"))
        .Len(10)
        .R5()
        .Level(2)
        .Flags(1)
        .Packed(false),
    Record("p32515_32_seriennummer_sensor/", 32515, 33),
    Member("p32515_32_seriennummer_sensor/p32515_32_seriennummer_sensor", dvtString, Str(""))
        .Len(16)
        .At(5)
        .Level(2)
        .Flags(1)
        .Packed(false),
    ReadOnlyRecord("p32516_28_seriennummer_elektronik/", 32516, 29),
    Member("p32516_28_seriennummer_elektronik/p32516_28_seriennummer_elektronik", dvtUInt32, Int(0))
        .At(5)
        .Level(2)
        .Flags(1),
    // Local display: standard page, then display 1 mode and line-1 object.
    Record("p43162_32_standardanzeige/", 43162, 33),
    Member("p43162_32_standardanzeige/p43162_32_standardanzeige", dvtUInt8, Int(0))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p42325_32_display_1_darstellung/", 42325, 33),
    Member("p42325_32_display_1_darstellung/p42325_32_display_1_darstellung", dvtUInt8, Int(2))
        .At(5)
        .Ctl(3),
    Record("p42300_32_display_1_v_objektnummer/", 42300, 33),
    Member("p42300_32_display_1_v_objektnummer/p42300_32_display_1_v_objektnummer", dvtUInt16,
           Int(22))
        .At(5)
        .Ctl(3),
    // Display 1 measuring ranges per quantity.
    Record("s43110_32_messbereich_disp1_durchflussgesc/", 43110, 33),
    Member("s43110_32_messbereich_disp1_durchflussgesc/p43101_32_0xxwert_geschwindigkeit_disp1",
           dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Unit(21),
    Member("s43110_32_messbereich_disp1_durchflussgesc/p43100_32_100xxwert_geschwindigkeit_disp1",
           dvtFloat, Int(5))
        .At(9)
        .Level(2)
        .Unit(21),
    Member("s43110_32_messbereich_disp1_durchflussgesc/p42202_32_einheitxgeschwindigkeit", dvtUInt8,
           Int(21))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s43111_32_messbereich_disp1_volumendurchfl/", 43111, 33),
    Member("s43111_32_messbereich_disp1_volumendurchfl/p43103_32_0xxwert_volumendurchfluss_disp1",
           dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Unit(28),
    Member("s43111_32_messbereich_disp1_volumendurchfl/p43102_32_100xxwert_volumendurchfl__disp1",
           dvtFloat, Dbl(0.15))
        .At(9)
        .Level(2)
        .Unit(28),
    Member("s43111_32_messbereich_disp1_volumendurchfl/p42206_32_einheitxvolumendurchfluss",
           dvtUInt8, Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s43112_32_messbereich_disp1_massedurchflus/", 43112, 33),
    Member("s43112_32_messbereich_disp1_massedurchflus/p43105_32_0xxwert_massendurchfluss_disp1",
           dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Unit(73),
    Member("s43112_32_messbereich_disp1_massedurchflus/p43104_32_100xxwert_massendurchfluss_disp1",
           dvtFloat, Int(200))
        .At(9)
        .Level(2)
        .Unit(73),
    Member("s43112_32_messbereich_disp1_massedurchflus/p42210_32_einheitxmassendurchfluss",
           dvtUInt8, Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s43113_32_messbereich_disp1_spulentemperat/", 43113, 33),
    Member("s43113_32_messbereich_disp1_spulentemperat/p43107_32_0xxwert_spulentemperatur_disp1",
           dvtFloat, Dbl(273.15))
        .At(5)
        .Level(2)
        .Range(Dbl(73.15), Dbl(773.15))
        .Unit(35)
        .Format("#0.00"),
    Member("s43113_32_messbereich_disp1_spulentemperat/p43106_32_100xxwert_spulentemperatur_disp1",
           dvtFloat, Dbl(373.15))
        .At(9)
        .Level(2)
        .Range(Dbl(73.15), Dbl(773.15))
        .Unit(35)
        .Format("#0.00"),
    Member("s43113_32_messbereich_disp1_spulentemperat/p42214_32_einheitxtemperatur", dvtUInt8,
           Int(32))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s43114_32_messbereich_disp1_dichte/", 43114, 33),
    Member("s43114_32_messbereich_disp1_dichte/p43109_32_0xxwert_dichte_disp1", dvtFloat, Int(500))
        .At(5)
        .Level(2)
        .Range(Int(0), Int(5000))
        .Unit(92),
    Member("s43114_32_messbereich_disp1_dichte/p43108_32_100xxwert_dichte_disp1", dvtFloat,
           Int(1500))
        .At(9)
        .Level(2)
        .Range(Dbl(0.08), Int(5000))
        .Unit(92),
    Member("s43114_32_messbereich_disp1_dichte/p42197_32_einheitxdichte", dvtUInt8, Int(96))
        .At(13)
        .Ctl(3),
    // Display 1 line-1 ranges of concentrations and diagnosis values.
    Record("s4660_32_range_disp1_line1__conc_1/", 4660, 33),
    Member("s4660_32_range_disp1_line1__conc_1/p4653_32_0xxwert_conc_disp1_line1", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Int(0), Dbl(1e15)),
    Member("s4660_32_range_disp1_line1__conc_1/p4652_32_100xxwert_conc_disp1_line1", dvtFloat,
           Int(100))
        .At(9)
        .Level(2)
        .Range(Int(0), Dbl(1e15)),
    Member("s4660_32_range_disp1_line1__conc_1/p4390_32_unit_conc_1", dvtUInt8, Int(246)).At(13),
    Record("s4664_32_range_disp1_line1__diag_3/", 4664, 33),
    Member("s4664_32_range_disp1_line1__diag_3/p42971_32_0xxwert_diagnose_disp1", dvtFloat, Int(0))
        .At(5)
        .Level(2),
    Member("s4664_32_range_disp1_line1__diag_3/p42972_32_100xxwert_diagnose_disp1", dvtFloat,
           Int(10))
        .At(9)
        .Level(2),
    Member("s4664_32_range_disp1_line1__diag_3/p4394_32_unit_diag_3", dvtUInt8, Int(246)).At(13),
    Record("s4661_32_range_disp1_line1__conc_2/", 4661, 33),
    Member("s4661_32_range_disp1_line1__conc_2/p4653_32_0xxwert_conc_disp1_line1", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Int(0), Dbl(1e15)),
    Member("s4661_32_range_disp1_line1__conc_2/p4652_32_100xxwert_conc_disp1_line1", dvtFloat,
           Int(100))
        .At(9)
        .Level(2)
        .Range(Int(0), Dbl(1e15)),
    Member("s4661_32_range_disp1_line1__conc_2/p4391_32_unit_conc_2", dvtUInt8, Int(246)).At(13),
    Record("s4662_32_range_disp1_line1__diag_1/", 4662, 33),
    Member("s4662_32_range_disp1_line1__diag_1/p42971_32_0xxwert_diagnose_disp1", dvtFloat, Int(0))
        .At(5)
        .Level(2),
    Member("s4662_32_range_disp1_line1__diag_1/p42972_32_100xxwert_diagnose_disp1", dvtFloat,
           Int(10))
        .At(9)
        .Level(2),
    Member("s4662_32_range_disp1_line1__diag_1/p4392_32_unit_diag_1", dvtUInt8, Int(246)).At(13),
    Record("s4663_32_range_disp1_line1__diag_2/", 4663, 33),
    Member("s4663_32_range_disp1_line1__diag_2/p42971_32_0xxwert_diagnose_disp1", dvtFloat, Int(0))
        .At(5)
        .Level(2),
    Member("s4663_32_range_disp1_line1__diag_2/p42972_32_100xxwert_diagnose_disp1", dvtFloat,
           Int(10))
        .At(9)
        .Level(2),
    Member("s4663_32_range_disp1_line1__diag_2/p4393_32_unit_diag_2", dvtUInt8, Int(246)).At(13),
    // Display 1 limits, low-flow cutoff and time constant.
    Record("s43115_32_display_1_begrenzung/", 43115, 33),
    Member("s43115_32_display_1_begrenzung/p42303_32_display_1_untere_grenze", dvtFloat, Int(-120))
        .At(5)
        .Level(2)
        .Range(Int(-150), Int(150))
        .Unit(57),
    Member("s43115_32_display_1_begrenzung/p42302_32_display_1_obere_grenze", dvtFloat, Int(120))
        .At(9)
        .Level(2)
        .Range(Int(-150), Int(150))
        .Unit(57),
    Record("s43116_32_display_1_smu/", 43116, 33),
    Member("s43116_32_display_1_smu/p42305_32_display_1_smu_schwelle", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Int(0), Int(20))
        .Unit(57),
    Member("s43116_32_display_1_smu/p42306_32_display_1_smu_hysterese", dvtFloat, Int(0))
        .At(9)
        .Level(2)
        .Range(Int(0), Int(20))
        .Unit(57),
    Record("p42304_32_display_1_zeitkonstante/", 42304, 33),
    Member("p42304_32_display_1_zeitkonstante/p42304_32_display_1_zeitkonstante", dvtFloat, Int(3))
        .At(5)
        .Level(2)
        .Range(Dbl(0.1), Int(100))
        .Unit(51),
    // Display 1 line formats and the line-2 and line-3 object variants.
    Record("p43117_32_display_1_format_l1_einzeilig/", 43117, 33),
    Member("p43117_32_display_1_format_l1_einzeilig/p43117_32_display_1_format_l1_einzeilig",
           dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p43118_32_display_1_format_l1_zweizeilig/", 43118, 33),
    Member("p43118_32_display_1_format_l1_zweizeilig/p43118_32_display_1_format_l1_zweizeilig",
           dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p43119_32_display_1_format_l1_dreizeilig/", 43119, 33),
    Member("p43119_32_display_1_format_l1_dreizeilig/p43119_32_display_1_format_l1_dreizeilig",
           dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p42745_32_display_1b_objekt_l2/", 42745, 33),
    Member("p42745_32_display_1b_objekt_l2/p42745_32_display_1b_objekt_l2", dvtUInt8, Int(255))
        .At(5)
        .Ctl(3),
    Record("p42329_32_display_1_objekt_l2/", 42329, 33),
    Member("p42329_32_display_1_objekt_l2/p42329_32_display_1_objekt_l2", dvtUInt8, Int(255))
        .At(5)
        .Ctl(3),
    Record("p42850_32_display_1f_objekt_l2/", 42850, 33),
    Member("p42850_32_display_1f_objekt_l2/p42850_32_display_1f_objekt_l2", dvtUInt8, Int(255))
        .At(5)
        .Ctl(3),
    Record("p42331_32_display_1_format_l2/", 42331, 33),
    Member("p42331_32_display_1_format_l2/p42331_32_display_1_format_l2", dvtUInt8, Int(2))
        .At(5)
        .Ctl(3),
    Record("p42746_32_display_1b_objekt_l3/", 42746, 33),
    Member("p42746_32_display_1b_objekt_l3/p42746_32_display_1b_objekt_l3", dvtUInt8, Int(13))
        .At(5)
        .Ctl(3),
    Record("p42332_32_display_1_objekt_l3/", 42332, 33),
    Member("p42332_32_display_1_objekt_l3/p42332_32_display_1_objekt_l3", dvtUInt8, Int(6))
        .At(5)
        .Ctl(3),
    Record("p42858_32_display_1f_objekt_l3/", 42858, 33),
    Member("p42858_32_display_1f_objekt_l3/p42858_32_display_1f_objekt_l3", dvtUInt8, Int(12))
        .At(5)
        .Ctl(3),
    Record("p42334_32_display_1_format_l3/", 42334, 33),
    Member("p42334_32_display_1_format_l3/p42334_32_display_1_format_l3", dvtUInt8, Int(3))
        .At(5)
        .Ctl(3),
    // Display 2 mode, the line selectors of counter-1 selection 3, line-1 object.
    Record("p42375_32_display_2_darstellung/", 42375, 33),
    Member("p42375_32_display_2_darstellung/p42375_32_display_2_darstellung", dvtUInt8, Int(3))
        .At(5)
        .Ctl(3),
    Record("p23023_32_ui16_displayailine1/", 23023, 33),
    Member("p23023_32_ui16_displayailine1/p23023_32_ui16_displayailine1", dvtUInt16, Int(256))
        .At(5)
        .Ctl(3),
    Record("p23024_32_ui16_displayailine2/", 23024, 33),
    Member("p23024_32_ui16_displayailine2/p23024_32_ui16_displayailine2", dvtUInt16, Int(257))
        .At(5)
        .Ctl(3),
    Record("p23025_32_ui16_displayailine3/", 23025, 33),
    Member("p23025_32_ui16_displayailine3/p23025_32_ui16_displayailine3", dvtUInt16, Int(258))
        .At(5)
        .Ctl(3),
    Record("p42350_32_display_2_v_objektnummer/", 42350, 33),
    Member("p42350_32_display_2_v_objektnummer/p42350_32_display_2_v_objektnummer", dvtUInt16,
           Int(23))
        .At(5)
        .Ctl(3),
    // Display 2 measuring ranges; the density record follows the line-1 ranges.
    Record("s43150_32_messbereich_disp2_durchflussgesc/", 43150, 33),
    Member("s43150_32_messbereich_disp2_durchflussgesc/p43141_32_0xxwert_geschwindigkeit_disp2",
           dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Unit(21),
    Member("s43150_32_messbereich_disp2_durchflussgesc/p43140_32_100xxwert_geschwindigkeit_disp2",
           dvtFloat, Int(5))
        .At(9)
        .Level(2)
        .Unit(21),
    Member("s43150_32_messbereich_disp2_durchflussgesc/p42202_32_einheitxgeschwindigkeit", dvtUInt8,
           Int(21))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s43151_32_messbereich_disp2_volumendurchfl/", 43151, 33),
    Member("s43151_32_messbereich_disp2_volumendurchfl/p43143_32_0xxwert_volumendurchfluss_disp2",
           dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Unit(28),
    Member("s43151_32_messbereich_disp2_volumendurchfl/p43142_32_100xxwert_volumendurchfl__disp2",
           dvtFloat, Dbl(0.15))
        .At(9)
        .Level(2)
        .Unit(28),
    Member("s43151_32_messbereich_disp2_volumendurchfl/p42206_32_einheitxvolumendurchfluss",
           dvtUInt8, Int(19))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s43152_32_messbereich_disp2_massedurchflus/", 43152, 33),
    Member("s43152_32_messbereich_disp2_massedurchflus/p43145_32_0xxwert_massendurchfluss_disp2",
           dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Unit(73),
    Member("s43152_32_messbereich_disp2_massedurchflus/p43144_32_100xxwert_massendurchfluss_disp2",
           dvtFloat, Int(200))
        .At(9)
        .Level(2)
        .Unit(73),
    Member("s43152_32_messbereich_disp2_massedurchflus/p42210_32_einheitxmassendurchfluss",
           dvtUInt8, Int(73))
        .At(13)
        .Ctl(3)
        .Level(2),
    Record("s43153_32_messbereich_disp2_spulentemperat/", 43153, 33),
    Member("s43153_32_messbereich_disp2_spulentemperat/p43147_32_0xxwert_spulentemperatur_disp2",
           dvtFloat, Dbl(273.15))
        .At(5)
        .Level(2)
        .Range(Dbl(73.15), Dbl(773.15))
        .Unit(35)
        .Format("#0.00"),
    Member("s43153_32_messbereich_disp2_spulentemperat/p43146_32_100xxwert_spulentemperatur_disp2",
           dvtFloat, Dbl(373.15))
        .At(9)
        .Level(2)
        .Range(Dbl(73.15), Dbl(773.15))
        .Unit(35)
        .Format("#0.00"),
    Member("s43153_32_messbereich_disp2_spulentemperat/p42214_32_einheitxtemperatur", dvtUInt8,
           Int(32))
        .At(13)
        .Ctl(3)
        .Level(2),
    // Display 2 line-1 ranges of concentrations and diagnosis values.
    Record("s4680_32_range_disp2_line1__conc_1/", 4680, 33),
    Member("s4680_32_range_disp2_line1__conc_1/p4673_32_0xxwert_conc_disp2_line1", dvtFloat, Int(0))
        .At(5)
        .Level(2),
    Member("s4680_32_range_disp2_line1__conc_1/p4672_32_100xxwert_conc_disp2_line1", dvtFloat,
           Int(100))
        .At(9)
        .Level(2),
    Member("s4680_32_range_disp2_line1__conc_1/p4390_32_unit_conc_1", dvtUInt8, Int(246)).At(13),
    Record("s4684_32_range_disp2_line1__diag_3/", 4684, 33),
    Member("s4684_32_range_disp2_line1__diag_3/p42974_32_0xxwert_diagnose_disp2", dvtFloat, Int(0))
        .At(5)
        .Level(2),
    Member("s4684_32_range_disp2_line1__diag_3/p42975_32_100xxwert_diagnose_disp2", dvtFloat,
           Int(10))
        .At(9)
        .Level(2),
    Member("s4684_32_range_disp2_line1__diag_3/p4394_32_unit_diag_3", dvtUInt8, Int(246)).At(13),
    Record("s4681_32_range_disp2_line1__conc_2/", 4681, 33),
    Member("s4681_32_range_disp2_line1__conc_2/p4673_32_0xxwert_conc_disp2_line1", dvtFloat, Int(0))
        .At(5)
        .Level(2),
    Member("s4681_32_range_disp2_line1__conc_2/p4672_32_100xxwert_conc_disp2_line1", dvtFloat,
           Int(100))
        .At(9)
        .Level(2),
    Member("s4681_32_range_disp2_line1__conc_2/p4391_32_unit_conc_2", dvtUInt8, Int(246)).At(13),
    Record("s4682_32_range_disp2_line1__diag_1/", 4682, 33),
    Member("s4682_32_range_disp2_line1__diag_1/p42974_32_0xxwert_diagnose_disp2", dvtFloat, Int(0))
        .At(5)
        .Level(2),
    Member("s4682_32_range_disp2_line1__diag_1/p42975_32_100xxwert_diagnose_disp2", dvtFloat,
           Int(10))
        .At(9)
        .Level(2),
    Member("s4682_32_range_disp2_line1__diag_1/p4392_32_unit_diag_1", dvtUInt8, Int(246)).At(13),
    Record("s4683_32_range_disp2_line1__diag_2/", 4683, 33),
    Member("s4683_32_range_disp2_line1__diag_2/p42974_32_0xxwert_diagnose_disp2", dvtFloat, Int(0))
        .At(5)
        .Level(2),
    Member("s4683_32_range_disp2_line1__diag_2/p42975_32_100xxwert_diagnose_disp2", dvtFloat,
           Int(10))
        .At(9)
        .Level(2),
    Member("s4683_32_range_disp2_line1__diag_2/p4393_32_unit_diag_2", dvtUInt8, Int(246)).At(13),
    Record("s43154_32_messbereich_disp2_dichte/", 43154, 33),
    Member("s43154_32_messbereich_disp2_dichte/p43149_32_0xxwert_dichte_disp2", dvtFloat, Int(500))
        .At(5)
        .Level(2)
        .Range(Int(0), Int(5000))
        .Unit(92),
    Member("s43154_32_messbereich_disp2_dichte/p43148_32_100xxwert_dichte_disp2", dvtFloat,
           Int(1500))
        .At(9)
        .Level(2)
        .Range(Dbl(0.08), Int(5000))
        .Unit(92),
    Member("s43154_32_messbereich_disp2_dichte/p42197_32_einheitxdichte", dvtUInt8, Int(96))
        .At(13)
        .Ctl(3),
    // Display 2 limits, low-flow cutoff and time constant.
    Record("s43155_32_display_2_begrenzung/", 43155, 33),
    Member("s43155_32_display_2_begrenzung/p42353_32_display_2_untere_grenze", dvtFloat, Int(-120))
        .At(5)
        .Level(2)
        .Range(Int(-150), Int(150))
        .Unit(57),
    Member("s43155_32_display_2_begrenzung/p42352_32_display_2_obere_grenze", dvtFloat, Int(120))
        .At(9)
        .Level(2)
        .Range(Int(-150), Int(150))
        .Unit(57),
    Record("s43156_32_display_2_smu/", 43156, 33),
    Member("s43156_32_display_2_smu/p42355_32_display_2_smu_schwelle", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Int(0), Int(20))
        .Unit(57),
    Member("s43156_32_display_2_smu/p42356_32_display_2_smu_hysterese", dvtFloat, Int(0))
        .At(9)
        .Level(2)
        .Range(Int(0), Int(20))
        .Unit(57),
    Record("p42354_32_display_2_zeitkonstante/", 42354, 33),
    Member("p42354_32_display_2_zeitkonstante/p42354_32_display_2_zeitkonstante", dvtFloat, Int(3))
        .At(5)
        .Level(2)
        .Range(Dbl(0.1), Int(100))
        .Unit(51),
    // Display 2 line formats and the line-2 and line-3 object variants.
    Record("p43157_32_display_2_format_l1_einzeilig/", 43157, 33),
    Member("p43157_32_display_2_format_l1_einzeilig/p43157_32_display_2_format_l1_einzeilig",
           dvtUInt8, Int(3))
        .At(5)
        .Ctl(3),
    Record("p43158_32_display_2_format_l1_zweizeilig/", 43158, 33),
    Member("p43158_32_display_2_format_l1_zweizeilig/p43158_32_display_2_format_l1_zweizeilig",
           dvtUInt8, Int(3))
        .At(5)
        .Ctl(3),
    Record("p43159_32_display_2_format_l1_dreizeilig/", 43159, 33),
    Member("p43159_32_display_2_format_l1_dreizeilig/p43159_32_display_2_format_l1_dreizeilig",
           dvtUInt8, Int(3))
        .At(5)
        .Ctl(3),
    Record("p42747_32_display_2b_objekt_l2/", 42747, 33),
    Member("p42747_32_display_2b_objekt_l2/p42747_32_display_2b_objekt_l2", dvtUInt8, Int(13))
        .At(5)
        .Ctl(3),
    Record("p42379_32_display_2_objekt_l2/", 42379, 33),
    Member("p42379_32_display_2_objekt_l2/p42379_32_display_2_objekt_l2", dvtUInt8, Int(6))
        .At(5)
        .Ctl(3),
    Record("p42381_32_display_2_format_l2/", 42381, 33),
    Member("p42381_32_display_2_format_l2/p42381_32_display_2_format_l2", dvtUInt8, Int(3))
        .At(5)
        .Ctl(3),
    Record("p42748_32_display_2b_objekt_l3/", 42748, 33),
    Member("p42748_32_display_2b_objekt_l3/p42748_32_display_2b_objekt_l3", dvtUInt8, Int(14))
        .At(5)
        .Ctl(3),
    Record("p42382_32_display_2_objekt_l3/", 42382, 33),
    Member("p42382_32_display_2_objekt_l3/p42382_32_display_2_objekt_l3", dvtUInt8, Int(14))
        .At(5)
        .Ctl(3),
    Record("p42384_32_display_2_format_l3/", 42384, 33),
    Member("p42384_32_display_2_format_l3/p42384_32_display_2_format_l3", dvtUInt8, Int(3))
        .At(5)
        .Ctl(3),
};

}  // namespace

// Gives code outside this file its access to the table, which has internal linkage through the
// unnamed namespace. Rows come out in the order they are written, records and members mixed, so
// the length of the span counts rows and not records: s43110 alone contributes four, one Record
// and three Members. A caller that wants the members of a record has to keep that order or match
// on the path prefix.
std::span<const CatalogueRow> Catalogue2IdentityDisplay() {
    // The array converts to a span that takes its length from the array type, so added or removed
    // rows need no count updated here. Nothing is copied: the span points into kRows, whose static
    // storage duration keeps the view valid after the return, and the const element type keeps
    // callers from changing rows through it.
    return kRows;
}

}  // namespace catalogue
