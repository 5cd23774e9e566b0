// Groups 1 to 7 of the first catalogue builder: the trend page's settings, the simulation
// values, the backup function with the three parameter-copy commands, the service elements,
// the two order-code records, the hardware records and the HART operating mode with the
// scaling of the local display's graphic page.

#include "catalogue/catalogue1_groups_01_15.h"

namespace catalogue {

namespace {

// A simulation value: a DTM-local Single that the simulation page edits (user level 2).
constexpr CatalogueRow Simulated(const char* name, ConstValue initial, int32_t controlType) {
    return Local(name, 8, initial).Mode(0x90).Ctl(controlType).Level(2);
}

// A parameter-copy command: written only, shown as a command button; the initial value is the
// code the command sends.
constexpr CatalogueRow CopyCommand(const char* path, ConstValue code) {
    return Member(path, 3, code).W5().Ctl(5).Level(1);
}

// The order code as the device reports it: ten plain characters, read only.
constexpr CatalogueRow OrderCode(const char* path, const char* initial) {
    return Member(path, 14, Str(initial)).Len(10).R5().Ctl(1).Level(1).Flags(1).Packed(false);
}

constexpr CatalogueRow kRows[] = {
    // Group 1: trend page settings.
    Local("AUTOSCALE_Y1", 10, Int(0)).Mode(0x90).Level(1),
    Local("AUTOSCALE_Y2", 10, Int(0)).Mode(0x90).Level(1),
    Local("GRAF_SELECTION_1", 2, Int(1)).Mode(0x90).Ctl(3).Level(1),
    Local("GRAF_SELECTION_2", 2, Int(2)).Mode(0x90).Ctl(3).Level(1),

    // Group 2: simulation values. Currents in A (180), frequencies in Hz (38), velocity in m/s
    // (21), volume flow in m3/s (28), mass flow in kg/s (73), density in kg/m3 (92),
    // temperature in K (35).
    Simulated("simulation_current_a", Dbl(0.004), 1).Unit(180).Range(Int(0), Dbl(0.022)),
    Simulated("simulation_frequency_a", Int(1000), 1).Unit(38).Range(Int(1), Int(10000)),
    Simulated("simulation_pulse_a", Int(100), 1).Range(Int(1), Int(10000)),
    Simulated("simulation_status_a", Int(0), 3),
    Simulated("simulation_limit_a", Int(0), 3),
    Simulated("simulation_control_a", Int(0), 3),
    Simulated("simulation_current_b", Dbl(0.004), 1).Unit(180).Range(Int(0), Dbl(0.022)),
    Simulated("simulation_frequency_b", Int(1000), 1).Unit(38).Range(Int(1), Int(10000)),
    Simulated("simulation_pulse_b", Int(100), 1).Range(Int(1), Int(10000)),
    Simulated("simulation_status_b", Int(0), 3),
    Simulated("simulation_limit_b", Int(0), 3),
    Simulated("simulation_control_b", Int(0), 3),
    Simulated("simulation_current_c", Dbl(0.004), 1).Unit(180).Range(Int(0), Dbl(0.022)),
    Simulated("simulation_status_c", Int(0), 3),
    Simulated("simulation_limit_c", Int(0), 3),
    Simulated("simulation_frequency_d", Int(1000), 1).Unit(38).Range(Int(1), Int(10000)),
    Simulated("simulation_pulse_d", Int(100), 1).Range(Int(1), Int(10000)),
    Simulated("simulation_status_d", Int(0), 3),
    Simulated("simulation_limit_d", Int(0), 3),
    Simulated("simulation_flow_speed", Int(1), 1).Unit(21).Range(Int(-12), Int(12)),
    Simulated("simulation_volume_flow", Dbl(0.1), 1).Unit(28),
    Simulated("simulation_mass_flow", Int(0), 1).Mode(0x10090).Unit(73),
    Simulated("simulation_density", Int(1000), 1).Unit(92).Range(Dbl(0.05), Int(5000)),
    Simulated("simulation_temperature", Dbl(273.151), 1).Unit(35).Format("#0.000"),

    // Group 3: backup function and the parameter-copy commands (object 32767, kind 28).
    Local("backup_function", 3, Int(2)).Mode(0x90).Ctl(3).Level(2),
    WriteRecord("p32767_28_kopiere_parameterblock/", 32767, 29),
    CopyCommand("p32767_28_kopiere_parameterblock/p32767_28_kopiere_parameterblock", Int(0)),
    WriteRecord("p32767_28_copy_data_active_to_factory/", 32767, 29),
    CopyCommand("p32767_28_copy_data_active_to_factory/p32767_28_copy_data_active_to_factory",
                Int(1)),
    WriteRecord("p32767_28_copy_data_active_sensor_to_fact/", 32767, 29),
    CopyCommand(
        "p32767_28_copy_data_active_sensor_to_fact/p32767_28_copy_data_active_sensor_to_fact",
        Int(0x1011)),

    // Group 4: service elements. The password and the access level do not mark the data set
    // changed (element mode lowered from &H90 to &H80).
    Local("Zero_Calib_Mode", 2, Int(0)).Mode(0x10).Ctl(3).Level(2),
    Local("ServicePassword", 14, Str("")).Len(4).ModeDelta(-0x10).Ctl(1).Level(2),
    Local("AccessProtection", 2, Byte(64)).ModeDelta(-0x10).Ctl(1).Level(2),

    // Group 5: the order code, for the download check and for identification.
    ReadOnlyRecord("TC_C_Number_Detected_For_Downl_Req/", 32521, 29),
    OrderCode("TC_C_Number_Detected_For_Downl_Req/C_NUMBER_DETECTED", "QH50011100"),
    ReadOnlyRecord("TC_C_Number_Detected/", 32521, 29),
    OrderCode("TC_C_Number_Detected/C_NUMBER_DETECTED", "QH52011100"),

    // Group 6: hardware platform, detected hardware of terminals A to D (read only),
    // configured hardware of terminals A to D, communication selection (uploaded only, but
    // addressed for writing too).
    ReadOnlyRecord("p39100_32_hardware_platform/", 39100, 33),
    Member("p39100_32_hardware_platform/p39100_32_hardware_platform", 2, Int(1))
        .R5()
        .Ctl(3)
        .Level(2),
    ReadOnlyRecord("p42070_32_hardware_detekt_a/", 42070, 33),
    Member("p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a", 2, Int(1))
        .R5()
        .Ctl(3)
        .Level(1),
    ReadOnlyRecord("p42060_32_hardware_detekt_b/", 42060, 33),
    Member("p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b", 2, Int(3))
        .R5()
        .Ctl(3)
        .Level(1),
    ReadOnlyRecord("p42080_32_hardware_detekt_c/", 42080, 33),
    Member("p42080_32_hardware_detekt_c/p42080_32_hardware_detekt_c", 2, Int(2))
        .R5()
        .Ctl(3)
        .Level(1),
    ReadOnlyRecord("p42050_32_hardware_detekt_d/", 42050, 33),
    Member("p42050_32_hardware_detekt_d/p42050_32_hardware_detekt_d", 2, Int(6))
        .R5()
        .Ctl(3)
        .Level(1),
    Record("p42096_32_hardware_a/", 42096, 33),
    Member("p42096_32_hardware_a/p42096_32_hardware_a", 2, Int(1)).At(5).Ctl(3).Level(1),
    Record("p42097_32_hardware_b/", 42097, 33),
    Member("p42097_32_hardware_b/p42097_32_hardware_b", 2, Int(4)).At(5).Ctl(3).Level(1),
    Record("p42098_32_hardware_c/", 42098, 33),
    Member("p42098_32_hardware_c/p42098_32_hardware_c", 2, Int(4)).At(5).Ctl(3).Level(1),
    Record("p42099_32_hardware_d/", 42099, 33),
    Member("p42099_32_hardware_d/p42099_32_hardware_d", 2, Int(3)).At(5).Ctl(3).Level(1),
    ReadOnlyRecord("p43333_32_communication_select/", 43333, 33),
    Member("p43333_32_communication_select/p43333_32_communication_select", 2, Int(1))
        .At(5)
        .Ctl(3)
        .Level(1),

    // Group 7: HART operating mode and the graphic page's scaling (Y centre and span in %,
    // time scale in s).
    Record("p14021_32_hart_op_mode/", 14021, 33),
    Member("p14021_32_hart_op_mode/p14021_32_hart_op_mode", 2, Int(1)).At(5).Ctl(3).Level(1),
    Record("p14400_32_skalierungsmode_grafik/", 14400, 33),
    Member("p14400_32_skalierungsmode_grafik/p14400_32_skalierungsmode_grafik", 2, Int(0))
        .At(5)
        .Ctl(3)
        .Level(1),
    Record("s14404_32_skalierung_y/", 14404, 33),
    Member("s14404_32_skalierung_y/p14401_32_skalierung_y_x_mittelwert", 8, Int(0))
        .At(5)
        .Ctl(1)
        .Level(2)
        .Unit(57)
        .Range(Int(-100), Int(100)),
    Member("s14404_32_skalierung_y/p14402_32_skalierung_y_x_xxx_bereich", 8, Int(100))
        .At(9)
        .Ctl(1)
        .Level(2)
        .Unit(57)
        .Range(Int(1), Int(150)),
    Record("p14403_32_skalierung_zeit/", 14403, 33),
    Member("p14403_32_skalierung_zeit/p14403_32_skalierung_zeit", 8, Int(120))
        .At(5)
        .Ctl(1)
        .Level(1)
        .Unit(51)
        .Range(Int(60), Int(6000))
        .Format("#0"),
};

}  // namespace

std::span<const CatalogueRow> Catalogue1Groups01To07() {
    return kRows;
}

}  // namespace catalogue
