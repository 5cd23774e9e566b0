// Groups 9 to 11 of the first catalogue builder: the measured values that the trend page and
// the live list read, the system commands sent with HART command 129, and the write-only test
// values through which the simulation page and the current-output trim put simulated values
// into the device.

#include "catalogue/catalogue1_groups_01_15.h"

namespace catalogue {

namespace {

// A measured value: read only at position 5, read-only and dynamic from creation on, and marked
// for the observation functions (&H800000 on top of the default mode &H90).
constexpr CatalogueRow Observed(const char* path, int32_t type, ConstValue initial) {
    // Holds only what the measured values have in common; each row chains the rest onto the
    // returned value. The unit stays with the row because the two concentrations and the system
    // state carry none, and the control because the system state uses 3 where the other rows use
    // 1. The type is a parameter for the same reason: 8 for most values, 9 for the counters, 7 for
    // the system state. The mode is one literal holding both parts, 0x800000 | 0x90 = 0x800090, so
    // a change to the default mode has to be repeated here.
    return Member(path, type, initial).Mode(0x800090).R5().Flags(3).Level(1);
}

// A test value: a Single written only at position 5, sent with a command button.
constexpr CatalogueRow TestValue(const char* path, ConstValue initial) {
    // Unlike Observed, this fixes the type and the control as well, since they are the same for
    // every test value, and it sets neither a mode nor flags. A row is left to add its unit and,
    // for the density, a range. The status output and control input tests add nothing at all.
    // Changing a setting here therefore changes every row of group 11 at once; a test value of
    // another type would need its own Member row instead of this helper.
    return Member(path, 8, initial).W5().Ctl(5).Level(1);
}

// Each record row stands directly before its member, and the member's path begins with the
// record's path, slash included; keep the two together when moving or renaming. An object number
// alone does not identify a record: 5140 appears with 13 as the measured current of output A and
// with 17 as its test value. Nor does the third argument follow from the member type, as the
// operating hours use 29 and the mass flow 13, both with type 8. Density starts at 1000 because
// the 0 used by the other measured values lies outside its range of 0.05 to 5000.
constexpr CatalogueRow kRows[] = {
    // Group 9: measured values. Records of one object number differ only in path and member
    // (the concentration mass and volume flows, the volume and mass counters).
    ReadOnlyRecord("TC_operating_hour/", 32259, 29),
    Observed("TC_operating_hour/observe_operating_hour", 8, Int(0)).Unit(51).Ctl(1).Format("#0"),
    ReadOnlyRecord("TC_mass_flow/", 1662, 13),
    Observed("TC_mass_flow/observe_mass_flow", 8, Int(0)).Unit(73).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_volume_flow/", 1549, 13),
    Observed("TC_volume_flow/observe_volume_flow", 8, Int(0)).Unit(28).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_flow_velocity/", 1547, 13),
    Observed("TC_flow_velocity/observe_flow_velocity", 8, Int(0)).Unit(21).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_density/", 1553, 13),
    Observed("TC_density/TC_density", 8, Int(1000))
        .Unit(92)
        .Range(Dbl(0.05), Int(5000))
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_temperature/", 1552, 13),
    Observed("TC_temperature/observe_temperature", 8, Int(0)).Unit(35).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_Concentration_1/", 1554, 13),
    Observed("TC_Concentration_1/observe_Concentration_1", 8, Int(0)).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_Concentration_2/", 1555, 13),
    Observed("TC_Concentration_2/observe_Concentration_2", 8, Int(0)).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_Concentration_mass_flow_1/", 1556, 13),
    Observed("TC_Concentration_mass_flow_1/observe_Concentration_mass_flow_1", 8, Int(0))
        .Unit(73)
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_Concentration_mass_flow_2/", 1557, 13),
    Observed("TC_Concentration_mass_flow_2/observe_Concentration_mass_flow_2", 8, Int(0))
        .Unit(73)
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_Concentration_vol_flow_1/", 1556, 13),
    Observed("TC_Concentration_vol_flow_1/observe_Concentration_vol_flow_1", 8, Int(0))
        .Unit(28)
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_Concentration_vol_flow_2/", 1557, 13),
    Observed("TC_Concentration_vol_flow_2/observe_Concentration_vol_flow_2", 8, Int(0))
        .Unit(28)
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_current_output_A/", 5140, 13),
    Observed("TC_current_output_A/observe_current_output", 8, Int(0))
        .Unit(180)
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_current_output_B/", 5396, 13),
    Observed("TC_current_output_B/observe_current_output", 8, Int(0))
        .Unit(180)
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_current_output_C/", 9236, 13),
    Observed("TC_current_output_C/observe_current_output", 8, Int(0))
        .Unit(180)
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_Tube_Strain_MT/", 1663, 13),
    Observed("TC_Tube_Strain_MT/observe_Tube_Strain_MT", 8, Int(0))
        .Unit(37)
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_Tube_Strain_IC/", 1664, 13),
    Observed("TC_Tube_Strain_IC/observe_Tube_Strain_IC", 8, Int(0))
        .Unit(37)
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_Tube_Frequency/", 1665, 13),
    Observed("TC_Tube_Frequency/observe_TC_Tube_Frequency", 8, Int(0))
        .Unit(38)
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_Installation_factor/", 1666, 13),
    Observed("TC_Installation_factor/observe_TC_Installation_factor", 8, Int(0))
        .Unit(57)
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_Sensor_A/", 1667, 13),
    Observed("TC_Sensor_A/observe_TC_Sensor_A", 8, Int(0)).Unit(57).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_Sensor_B/", 1668, 13),
    Observed("TC_Sensor_B/observe_TC_Sensor_B", 8, Int(0)).Unit(57).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_flow_noise/", 1669, 13),
    Observed("TC_flow_noise/observe_TC_flow_noise", 8, Int(0)).Unit(57).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_SE_electronic_temperature/", 1670, 13),
    Observed("TC_SE_electronic_temperature/observe_SE_electronic_temperature", 8, Int(0))
        .Unit(35)
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_BE_electronic_temperature/", 1671, 13),
    Observed("TC_BE_electronic_temperature/observe_BE_electronic_temperature", 8, Int(0))
        .Unit(35)
        .Ctl(1)
        .Format("#0.000"),
    ReadOnlyRecord("TC_act_system_state/", 1672, 25),
    Observed("TC_act_system_state/observe_act_system_state", 7, Int(0)).Ctl(3),
    ReadOnlyRecord("TC_Counter_A_Volume/", 6146, 29),
    Observed("TC_Counter_A_Volume/TC_Counter_A_Volume", 9, Int(0)).Unit(43).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_Counter_A_Mass/", 6146, 29),
    Observed("TC_Counter_A_Mass/TC_Counter_A_Mass", 9, Int(0)).Unit(61).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_Counter_B_Volume/", 6402, 29),
    Observed("TC_Counter_B_Volume/TC_Counter_B_Volume", 9, Int(0)).Unit(43).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_Counter_B_Mass/", 6402, 29),
    Observed("TC_Counter_B_Mass/TC_Counter_B_Mass", 9, Int(0)).Unit(61).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_Counter_C_Volume/", 10242, 29),
    Observed("TC_Counter_C_Volume/TC_Counter_C_Volume", 9, Int(0)).Unit(43).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_Counter_C_Mass/", 10242, 29),
    Observed("TC_Counter_C_Mass/TC_Counter_C_Mass", 9, Int(0)).Unit(61).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_Counter_D_Volume/", 10498, 29),
    Observed("TC_Counter_D_Volume/TC_Counter_D_Volume", 9, Int(0)).Unit(43).Ctl(1).Format("#0.000"),
    ReadOnlyRecord("TC_Counter_D_Mass/", 10498, 29),
    Observed("TC_Counter_D_Mass/TC_Counter_D_Mass", 9, Int(0)).Unit(61).Ctl(1).Format("#0.000"),

    // Group 10: system commands (command 129, the code in header byte 3). Only the
    // information text has a member, addressed through command 128.
    SystemCommand("WARMSTART/", 3),
    SystemCommand("COLDSTART/", 1),
    SystemCommand("ERRORRESET/", 7),
    SystemCommand("STOP_MEASURING_OPERATION/", 5),
    SystemCommand("START_MEASURING_OPERATION/", 6),
    SystemCommand("INFO_TEXT/", 0),
    Member("INFO_TEXT/TEXT", 14, Str("")).Len(10).At(5).Packed(false),

    // Group 11: test values, all under sub-number 17 (the test temperature too, although its
    // path says kind 32).
    WriteRecord("p1659_16_test_mass_flow/", 1659, 17),
    TestValue("p1659_16_test_mass_flow/p1659_16_test_mass_flow", Int(0)).Unit(73),
    WriteRecord("p1660_16_test_density/", 1660, 17),
    TestValue("p1660_16_test_density/p1660_16_test_density", Int(1000))
        .Unit(92)
        .Range(Dbl(0.05), Int(5000)),
    WriteRecord("p1661_32_test_temperature/", 1661, 17),
    TestValue("p1661_32_test_temperature/p1661_32_test_temperature", Dbl(273.151)).Unit(35),
    WriteRecord("p1036_16_filter_testausgang/", 1036, 17),
    TestValue("p1036_16_filter_testausgang/p1036_16_filter_testausgang", Int(0)).Unit(21),
    WriteRecord("p1037_16_filter_testausg_m3/", 1037, 17),
    TestValue("p1037_16_filter_testausg_m3/p1037_16_filter_testausg_m3", Int(0)).Unit(28),
    WriteRecord("p5140_16_stromausgang_a_test_harware/", 5140, 17),
    TestValue("p5140_16_stromausgang_a_test_harware/p5140_16_stromausgang_a_test_harware", Int(0))
        .Unit(180),
    WriteRecord("p5653_16_pulsausgang_a_test_hardware_2/", 5653, 17),
    TestValue("p5653_16_pulsausgang_a_test_hardware_2/p5653_16_pulsausgang_a_test_hardware_2",
              Int(0))
        .Unit(38),
    WriteRecord("p6676_16_statusausgang_a_test/", 6676, 17),
    TestValue("p6676_16_statusausgang_a_test/p6676_16_statusausgang_a_test", Int(0)),
    WriteRecord("p7700_16_steuereingang_a_test/", 7700, 17),
    TestValue("p7700_16_steuereingang_a_test/p7700_16_steuereingang_a_test", Int(0)),
    WriteRecord("p6932_16_statusausgang_b_test/", 6932, 17),
    TestValue("p6932_16_statusausgang_b_test/p6932_16_statusausgang_b_test", Int(0)),
    WriteRecord("p7956_16_steuereingang_b_test/", 7956, 17),
    TestValue("p7956_16_steuereingang_b_test/p7956_16_steuereingang_b_test", Int(0)),
    WriteRecord("p10772_16_statusausgang_c_test/", 10772, 17),
    TestValue("p10772_16_statusausgang_c_test/p10772_16_statusausgang_c_test", Int(0)),
    WriteRecord("p11028_16_statusausgang_d_test/", 11028, 17),
    TestValue("p11028_16_statusausgang_d_test/p11028_16_statusausgang_d_test", Int(0)),
    WriteRecord("p5396_16_stromausgang_b_test_harware/", 5396, 17),
    TestValue("p5396_16_stromausgang_b_test_harware/p5396_16_stromausgang_b_test_harware", Int(0))
        .Unit(180),
    WriteRecord("p5909_16_pulsausgang_b_test_hardware_2/", 5909, 17),
    TestValue("p5909_16_pulsausgang_b_test_hardware_2/p5909_16_pulsausgang_b_test_hardware_2",
              Int(0))
        .Unit(38),
    WriteRecord("p9236_16_stromausgang_c_test_harware/", 9236, 17),
    TestValue("p9236_16_stromausgang_c_test_harware/p9236_16_stromausgang_c_test_harware", Int(0))
        .Unit(180),
    WriteRecord("p10005_16_pulsausgang_d_test_hardware_2/", 10005, 17),
    TestValue("p10005_16_pulsausgang_d_test_hardware_2/p10005_16_pulsausgang_d_test_hardware_2",
              Int(0))
        .Unit(38),
};

}  // namespace

// BuildParameterCatalog1 applies this span third, after the units of group 8 and before groups 12
// to 15. Within it the rows keep the table's order: measured values, then system commands, then
// test values. Measured and test values of one quantity carry the same unit number, for instance
// 73 for mass flow, 92 for density, 35 for temperature and 180 for the output currents, so a
// change to one group should be compared with the other. Added or removed records also alter the
// totals given in the header's opening comment.
std::span<const CatalogueRow> Catalogue1Groups09To11() {
    // The array converts to a span that takes its length from the table, so a new row needs no
    // count adjusted here. The span only points at the rows; it stays valid after the return
    // because kRows has static storage, which a table local to the function would lack unless
    // declared static. As kRows is constexpr, its rows are fixed at compile time and are ready
    // even for a caller that runs during static initialization. Every call returns a view of the
    // same rows, and their const element type keeps callers from altering them.
    return kRows;
}

}  // namespace catalogue
