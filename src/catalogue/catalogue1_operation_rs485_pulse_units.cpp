// Operation mode, damping and low-flow cut-off of current outputs A and C, the RS485 Modbus
// interface, and pulse output D with the two pulse-value unit elements that pulse outputs A, B
// and D share. The unit elements link to pulse-value records created later (terminals A and B).
#include <span>

#include "catalogue/catalogue1_groups_16_32.h"

namespace catalogue {
namespace {

constexpr CatalogueRow kRows[] = {
    // Operation mode of the converter.
    Record("p53149_32_uc_system_state/", 53149, 33),
    Member("p53149_32_uc_system_state/p53149_32_uc_system_state", 2, Int(3)).At(5).Ctl(3),
    // Time constants (s) and low-flow cut-off (%) of current outputs A and C.
    Record("p38004_32_stromausgang_a_zeitkonstante/", 38004, 33),
    Member("p38004_32_stromausgang_a_zeitkonstante/p38004_32_stromausgang_a_zeitkonstante", 8,
           Int(3))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Dbl(0.1), Int(100))
        .Unit(51),
    Record("p38079_32_stromausgang_c_zeitkonstante/", 38079, 33),
    Member("p38079_32_stromausgang_c_zeitkonstante/p38079_32_stromausgang_c_zeitkonstante", 8,
           Int(3))
        .At(5)
        .Ctl(1)
        .Range(Dbl(0.1), Int(100))
        .Unit(51),
    Record("s42413_32_stromausgang_a_smu/", 42413, 33),
    Member("s42413_32_stromausgang_a_smu/p38005_32_stromausgang_a_smu_schwelle", 8, Int(2))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(20))
        .Unit(57),
    Member("s42413_32_stromausgang_a_smu/p38006_32_stromausgang_a_smu_hysterese", 8, Int(1))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Int(20))
        .Unit(57),
    Record("s42452_32_stromausgang_c_smu/", 42452, 33),
    Member("s42452_32_stromausgang_c_smu/p38080_32_stromausgang_c_smu_schwelle", 8, Int(2))
        .At(5)
        .Ctl(1)
        .Range(Int(0), Int(20))
        .Unit(57),
    Member("s42452_32_stromausgang_c_smu/p38081_32_stromausgang_c_smu_hysterese", 8, Int(1))
        .At(9)
        .Ctl(1)
        .Range(Int(0), Int(20))
        .Unit(57),
    // RS485 Modbus interface.
    Record("p24620_32_modbus_slave_address/", 24620, 33),
    Member("p24620_32_modbus_slave_address/p24620_32_modbus_slave_address", 2, Int(1))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(1), Int(247)),
    Record("p24617_32_baudrate_rs485/", 24617, 33),
    Member("p24617_32_baudrate_rs485/p24617_32_baudrate_rs485", 16, Int(19200))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p24623_32_rs485_parity/", 24623, 33),
    Member("p24623_32_rs485_parity/p24623_32_rs485_parity", 2, Int(0)).At(5).Ctl(3).Level(2),
    Record("p24619_32_register_format_rs485/", 24619, 33),
    Member("p24619_32_register_format_rs485/p24619_32_register_format_rs485", 2, Int(1))
        .At(5)
        .Ctl(3)
        .Level(2),
    Record("p24618_32_transmission_delay_rs485/", 24618, 33),
    Member("p24618_32_transmission_delay_rs485/p24618_32_transmission_delay_rs485", 8, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Range(Int(0), Dbl(0.04))
        .Unit(51),
    // Pulse output D: measured value, the pulse-value unit elements and the pulse values.
    Record("p42272_32_messwert_puls_d/", 42272, 33),
    Member("p42272_32_messwert_puls_d/p42272_32_messwert_puls_d", 3, Int(21)).At(5).Ctl(3),
    // The volume-per-pulse unit (shown in litres, sent in cubic metres) and the mass-per-pulse
    // unit (kilograms). Each couples the unit byte of the pulse-value records of outputs D, A and
    // B and converts their pulse weights; output B's volume record keeps its "puls_a" name.
    Record("p42192_32_einheit_volumen_pro_puls/", 42192, 33),
    Member("p42192_32_einheit_volumen_pro_puls/p42192_32_einheit_volumen_pro_puls", 2, Int(41))
        .At(5)
        .Ctl(3)
        .UnitElement(43),
    CoupledTo("s42431_32_puls_d_pulswertigkeit_volumen/p42192_32_einheit_volumen_pro_puls"),
    DependsOnUnit("s42431_32_puls_d_pulswertigkeit_volumen/p42293_32_puls_d_pulsgewicht_volumen"),
    CoupledTo("s42455_32_puls_a_pulswertigkeit_volumen/p42192_32_einheit_volumen_pro_puls"),
    DependsOnUnit("s42455_32_puls_a_pulswertigkeit_volumen/p42295_32_puls_a_pulsgewicht_volumen"),
    CoupledTo("s42480_32_puls_a_pulswertigkeit_volumen/p42192_32_einheit_volumen_pro_puls"),
    DependsOnUnit("s42480_32_puls_a_pulswertigkeit_volumen/p42297_32_puls_b_pulsgewicht_volumen"),
    Record("p42191_32_einheitxmasse_pro_puls/", 42191, 33),
    Member("p42191_32_einheitxmasse_pro_puls/p42191_32_einheitxmasse_pro_puls", 2, Int(61))
        .At(5)
        .Ctl(3)
        .UnitElement(61),
    CoupledTo("s42432_32_puls_d_pulswertigkeit_masse/p42191_32_einheitxmasse_pro_puls"),
    DependsOnUnit("s42432_32_puls_d_pulswertigkeit_masse/p42294_32_puls_d_pulsgewicht_masse"),
    CoupledTo("s42456_32_puls_a_pulswertigkeit_masse/p42191_32_einheitxmasse_pro_puls"),
    DependsOnUnit("s42456_32_puls_a_pulswertigkeit_masse/p42296_32_puls_a_pulsgewicht_masse"),
    CoupledTo("s42481_32_puls_b_pulswertigkeit_masse/p42191_32_einheitxmasse_pro_puls"),
    DependsOnUnit("s42481_32_puls_b_pulswertigkeit_masse/p42298_32_puls_b_pulsgewicht_masse"),
    Record("s42431_32_puls_d_pulswertigkeit_volumen/", 42431, 33),
    Member("s42431_32_puls_d_pulswertigkeit_volumen/p42293_32_puls_d_pulsgewicht_volumen", 8,
           Dbl(0.001))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(43),
    Member("s42431_32_puls_d_pulswertigkeit_volumen/p42192_32_einheit_volumen_pro_puls", 2, Int(41))
        .At(9)
        .Ctl(3),
    Record("s42432_32_puls_d_pulswertigkeit_masse/", 42432, 33),
    Member("s42432_32_puls_d_pulswertigkeit_masse/p42294_32_puls_d_pulsgewicht_masse", 8, Int(1))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(61),
    Member("s42432_32_puls_d_pulswertigkeit_masse/p42191_32_einheitxmasse_pro_puls", 2, Int(61))
        .At(9)
        .Ctl(3),
};

}  // namespace

std::span<const CatalogueRow> Catalogue1Groups16To19() {
    return kRows;
}

}  // namespace catalogue
