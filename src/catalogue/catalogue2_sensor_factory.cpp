// Sensor and factory records: flow sensor, density, filter and system-control settings,
// transducer and factory calibration, read-back calibration records and sensor-drive settings.
// Links to the central unit elements are made by the first catalogue builder; they are noted
// beside the members that it names.

#include <array>

#include "catalogue/catalogue2_units_sensor_commands.h"
#include "datamodel/value_types.h"

namespace catalogue {

namespace {

using namespace datamodel;

// Rows are applied in table order, so each record row stands directly before its members, and a
// member's path starts with that record's path. The Old_ row is the exception: it belongs to no
// record. Records tagged _32_ pass 33 and those tagged _28_ pass 29. At(5) places the first value
// and At(9) the second, because a float takes four bytes. Leaf names repeat:
// p42197_32_einheitxdichte sits in four records, so only the full path identifies a member. Unit()
// and the unit member's default are set separately: fixed density has Unit(92) beside a default of
// 96, pipe diameter 45 beside 49.
constexpr auto kRows = std::to_array<CatalogueRow>({
    // Flow sensor: zero-flow offset, pipe diameter, meter correction factor.
    Record("s53198_32_f_zero_flow_add_offset_s520/", 53198, 33),
    Member("s53198_32_f_zero_flow_add_offset_s520/p53213_32_f_zero_flow_add_offset", dvtFloat,
           Int(0))
        .At(5)
        .Range(Int(-32), Int(32))
        .Unit(73),  // unit-dependent (42210)
    Member("s53198_32_f_zero_flow_add_offset_s520/p42210_32_einheitxmassendurchfluss", dvtUInt8,
           Int(73))
        .At(9)
        .Ctl(3)
        .Level(2),  // coupled (42210)
    Record("s53276_32_f_pipe_diameter_s520/", 53276, 33),
    Member("s53276_32_f_pipe_diameter_s520/p53455_32_f_pipe_diameter", dvtFloat, Dbl(0.01))
        .At(5)
        .Range(Dbl(0.001), Dbl(0.5))
        .Unit(45),  // unit-dependent (Length_Unit)
    Member("s53276_32_f_pipe_diameter_s520/p53277_32_unit_mm", dvtUInt8, Int(49))
        .At(9),  // coupled (Length_Unit)
    Record("p53457_32_f_meter_correction_factor/", 53457, 33),
    Member("p53457_32_f_meter_correction_factor/p53457_32_f_meter_correction_factor", dvtFloat,
           Int(0))
        .At(5)
        .Level(2)
        .Range(Int(-100), Int(100))
        .Unit(57),

    // Density settings: mode, fixed density, reference temperature, reference-density slope.
    Record("p53325_32_uc_density_mode/", 53325, 33),
    Member("p53325_32_uc_density_mode/p53325_32_uc_density_mode", dvtUInt8, Int(0)).At(5).Ctl(3),
    Record("s53266_32_f_fixed_density_s520/", 53266, 33),
    Member("s53266_32_f_fixed_density_s520/p53337_32_f_fixed_density", dvtFloat, Dbl(998.2))
        .At(5)
        .Range(Dbl(0.05), Int(5000))
        .Unit(92),  // unit-dependent (42197)
    Member("s53266_32_f_fixed_density_s520/p42197_32_einheitxdichte", dvtUInt8, Int(96))
        .At(9)
        .Ctl(3),  // coupled (42197)
    Record("s53270_32_f_refered_temperature_s520/", 53270, 33),
    Member("s53270_32_f_refered_temperature_s520/p53339_32_f_refered_temperature", dvtFloat,
           Dbl(293.15))
        .At(5)
        .Unit(35),  // unit-dependent (42214)
    Member("s53270_32_f_refered_temperature_s520/p42214_32_einheitxtemperatur", dvtUInt8, Int(32))
        .At(9)
        .Ctl(3)
        .Level(2),  // coupled (42214)
    Record("p53347_32_f_ref_density_slope/", 53347, 33),
    Member("p53347_32_f_ref_density_slope/p53347_32_f_ref_density_slope", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Int(0), Int(65)),

    // Flow filter: direction, pressure suppression, density averaging, low-flow threshold.
    Record("p53461_32_uc_flow_direction/", 53461, 33),
    Member("p53461_32_uc_flow_direction/p53461_32_uc_flow_direction", dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("p53469_32_f_pressure_supression_time/", 53469, 33),
    Member("p53469_32_f_pressure_supression_time/p53469_32_f_pressure_supression_time", dvtFloat,
           Int(0))
        .At(5)
        .Level(2)
        .Range(Int(0), Int(20))
        .Unit(51),  // unit-dependent (Time_Unit)
    Record("p53471_32_f_pressure_supression_cutoff/", 53471, 33),
    Member("p53471_32_f_pressure_supression_cutoff/p53471_32_f_pressure_supression_cutoff",
           dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Int(0), Int(10))
        .Unit(57),
    Record("p53473_32_f_density_averaging/", 53473, 33),
    Member("p53473_32_f_density_averaging/p53473_32_f_density_averaging", dvtFloat, Int(10))
        .At(5)
        .Level(2)
        .Range(Int(1), Int(20))
        .Unit(51),  // unit-dependent (Time_Unit)
    Record("p53366_32_f_low_flow_threshold/", 53366, 33),
    Member("p53366_32_f_low_flow_threshold/p53366_32_f_low_flow_threshold", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Int(0), Int(10))
        .Unit(57),

    // System control: function, mode, density and temperature limits.
    Record("p53479_32_uc_system_control_function/", 53479, 33),
    Member("p53479_32_uc_system_control_function/p53479_32_uc_system_control_function", dvtUInt8,
           Int(1))
        .At(5)
        .Ctl(3),
    Record("p53487_32_uc_system_control_mode/", 53487, 33),
    Member("p53487_32_uc_system_control_mode/p53487_32_uc_system_control_mode", dvtUInt8, Int(1))
        .At(5)
        .Ctl(3),
    Record("s53376_32_f_sys_cntr_dens_max_s520/", 53376, 33),
    Member("s53376_32_f_sys_cntr_dens_max_s520/p53495_32_f_sys_cntr_dens_max", dvtFloat, Int(2000))
        .At(5)
        .Range(Dbl(0.08), Int(5000))
        .Unit(92),  // unit-dependent (42197)
    Member("s53376_32_f_sys_cntr_dens_max_s520/p42197_32_einheitxdichte", dvtUInt8, Int(96))
        .At(9)
        .Ctl(3),  // coupled (42197)
    Record("s53378_32_f_sys_cntr_temp_max_s520/", 53378, 33),
    Member("s53378_32_f_sys_cntr_temp_max_s520/p53497_32_f_sys_cntr_temp_max", dvtFloat, Int(373))
        .At(5)
        .Range(Int(73), Int(773))
        .Unit(35),  // unit-dependent (42214)
    Member("s53378_32_f_sys_cntr_temp_max_s520/p42214_32_einheitxtemperatur", dvtUInt8, Int(32))
        .At(9)
        .Ctl(3)
        .Level(2),  // coupled (42214)
    Record("s53382_32_f_sys_cntr_dens_min_s520/", 53382, 33),
    Member("s53382_32_f_sys_cntr_dens_min_s520/p53501_32_f_sys_cntr_dens_min", dvtFloat, Int(500))
        .At(5)
        .Range(Dbl(0.08), Int(5000))
        .Unit(92),  // unit-dependent (42197)
    Member("s53382_32_f_sys_cntr_dens_min_s520/p42197_32_einheitxdichte", dvtUInt8, Int(96))
        .At(9)
        .Ctl(3),  // coupled (42197)
    Record("s53384_32_f_sys_cntr_temp_min_s520/", 53384, 33),
    Member("s53384_32_f_sys_cntr_temp_min_s520/p53503_32_f_sys_cntr_temp_min", dvtFloat, Int(273))
        .At(5)
        .Range(Int(73), Int(773))
        .Unit(35),  // unit-dependent (42214)
    Member("s53384_32_f_sys_cntr_temp_min_s520/p42214_32_einheitxtemperatur", dvtUInt8, Int(32))
        .At(9)
        .Ctl(3)
        .Level(2),  // coupled (42214)

    // Transducer type, size and material (the previous type is kept beside it), instrument
    // temperature limits (their unit members are not coupled) and calibration factors cf1 to
    // cf27 (there is no cf9 or cf10).
    Record("p53636_32_uc_transducer_type/", 53636, 33),
    Member("p53636_32_uc_transducer_type/p53636_32_uc_transducer_type", dvtUInt8, Int(0))
        .At(5)
        .Ctl(3),
    Local("Old_p53636_32_transducer_type", dvtUInt8, Int(0)).Mode(16),
    Record("p53843_32_uc_transducer_size_union/", 53843, 33),
    Member("p53843_32_uc_transducer_size_union/p53843_32_uc_transducer_size_union", dvtUInt8,
           Int(0))
        .At(5)
        .Ctl(3),
    Record("p53844_32_uc_transducer_material_union/", 53844, 33),
    Member("p53844_32_uc_transducer_material_union/p53844_32_uc_transducer_material_union",
           dvtUInt8, NoValue())
        .At(5)
        .Ctl(3),
    Record("s53751_32_f_maximum_instrument_temperature/", 53751, 33),
    Member("s53751_32_f_maximum_instrument_temperature/p53750_32_f_maximum_instrument_temperature",
           dvtFloat, Dbl(573.15))
        .At(5)
        .Level(2)
        .Range(Dbl(273.15), Dbl(773.15))
        .Unit(35)
        .Format("#0.0"),  // unit-dependent (42214)
    Member("s53751_32_f_maximum_instrument_temperature/p42214_32_einheitxtemperatur", dvtUInt8,
           Int(32))
        .At(9)
        .Ctl(3)
        .Level(2),
    Record("s53753_32_f_minimum_instrument_temperature/", 53753, 33),
    Member("s53753_32_f_minimum_instrument_temperature/p53752_32_f_minimum_instrument_temperature",
           dvtFloat, Dbl(233.15))
        .At(5)
        .Level(2)
        .Range(Dbl(73.15), Dbl(323.15))
        .Unit(35)
        .Format("#0.0"),  // unit-dependent (42214)
    Member("s53753_32_f_minimum_instrument_temperature/p42214_32_einheitxtemperatur", dvtUInt8,
           Int(32))
        .At(9)
        .Ctl(3)
        .Level(2),
    Record("p53754_32_f_cf1/", 53754, 33),
    Member("p53754_32_f_cf1/p53754_32_f_cf1", dvtFloat, Int(20))
        .At(5)
        .Level(2)
        .Range(Int(-40), Int(200))
        .Format("#0.0"),
    Record("p53756_32_f_cf2/", 53756, 33),
    Member("p53756_32_f_cf2/p53756_32_f_cf2", dvtFloat, Int(750))
        .At(5)
        .Level(2)
        .Range(Int(100), Int(1000))
        .Format("#0.00"),
    Record("p53758_32_f_cf3/", 53758, 33),
    Member("p53758_32_f_cf3/p53758_32_f_cf3", dvtFloat, Int(300))
        .At(5)
        .Level(2)
        .Range(Int(100), Int(1000))
        .Format("#0.00"),
    Record("p53760_32_f_cf4/", 53760, 33),
    Member("p53760_32_f_cf4/p53760_32_f_cf4", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-100000), Long(100000))
        .Format("#0.000000"),
    Record("p53762_32_f_cf5/", 53762, 33),
    Member("p53762_32_f_cf5/p53762_32_f_cf5", dvtFloat, Int(1))
        .At(5)
        .Level(2)
        .Range(Dbl(0.0001), Long(90000000))
        .Format("#0.000000"),
    Record("p53764_32_f_cf6/", 53764, 33),
    Member("p53764_32_f_cf6/p53764_32_f_cf6", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-10000000), Long(10000000))
        .Format("#0.000000"),
    Record("p53766_32_f_cf7/", 53766, 33),
    Member("p53766_32_f_cf7/p53766_32_f_cf7", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-10000000), Long(10000000))
        .Format("#0.000000"),
    Record("p53768_32_f_cf8/", 53768, 33),
    Member("p53768_32_f_cf8/p53768_32_f_cf8", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-10000000), Long(10000000))
        .Format("#0.000000"),
    Record("p53770_32_f_cf11/", 53770, 33),
    Member("p53770_32_f_cf11/p53770_32_f_cf11", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Int(-10000), Int(10000))
        .Format("#0.000000"),
    Record("p53772_32_f_cf12/", 53772, 33),
    Member("p53772_32_f_cf12/p53772_32_f_cf12", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53774_32_f_cf13/", 53774, 33),
    Member("p53774_32_f_cf13/p53774_32_f_cf13", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53776_32_f_cf14/", 53776, 33),
    Member("p53776_32_f_cf14/p53776_32_f_cf14", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53778_32_f_cf15/", 53778, 33),
    Member("p53778_32_f_cf15/p53778_32_f_cf15", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53780_32_f_cf16/", 53780, 33),
    Member("p53780_32_f_cf16/p53780_32_f_cf16", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53782_32_f_cf17/", 53782, 33),
    Member("p53782_32_f_cf17/p53782_32_f_cf17", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53784_32_f_cf18/", 53784, 33),
    Member("p53784_32_f_cf18/p53784_32_f_cf18", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53786_32_f_cf19/", 53786, 33),
    Member("p53786_32_f_cf19/p53786_32_f_cf19", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53788_32_f_cf20/", 53788, 33),
    Member("p53788_32_f_cf20/p53788_32_f_cf20", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53790_32_f_cf21/", 53790, 33),
    Member("p53790_32_f_cf21/p53790_32_f_cf21", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53792_32_f_cf22/", 53792, 33),
    Member("p53792_32_f_cf22/p53792_32_f_cf22", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53794_32_f_cf23/", 53794, 33),
    Member("p53794_32_f_cf23/p53794_32_f_cf23", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53796_32_f_cf24/", 53796, 33),
    Member("p53796_32_f_cf24/p53796_32_f_cf24", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53798_32_c_cf25/", 53798, 33),
    Member("p53798_32_c_cf25/p53798_32_c_cf25", dvtUInt8, Int(0))
        .At(5)
        .Level(2)
        .Range(Int(0), Int(1))
        .Format("#0"),
    Record("p53800_32_f_cf26/", 53800, 33),
    Member("p53800_32_f_cf26/p53800_32_f_cf26", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),
    Record("p53802_32_f_cf27/", 53802, 33),
    Member("p53802_32_f_cf27/p53802_32_f_cf27", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Long(-1000000), Long(1000000))
        .Format("#0.000000"),

    // Read-back copies of the density calibration points and of the zero calibration:
    // uploaded, never downloaded.
    ReadOnlyRecord("p53206_32_uc_density_pt1_type_r/", 53206, 33),
    Member("p53206_32_uc_density_pt1_type_r/p53206_32_uc_density_pt1_type_r", dvtUInt8, Int(1))
        .At(5)
        .Range(Int(0), Int(3)),
    ReadOnlyRecord("p53208_32_f_density_pt1_value_r/", 53208, 33),
    Member("p53208_32_f_density_pt1_value_r/p53208_32_f_density_pt1_value_r", dvtFloat, Dbl(998.2))
        .At(5)
        .Range(Int(-1000), Int(5000)),
    ReadOnlyRecord("p53209_32_f_density_pt1_dfc_r/", 53209, 33),
    Member("p53209_32_f_density_pt1_dfc_r/p53209_32_f_density_pt1_dfc_r", dvtFloat, Int(1))
        .At(5)
        .Level(2)
        .Range(Dbl(0.1), Int(100)),
    ReadOnlyRecord("p53210_32_f_density_pt1_temp_corr_r/", 53210, 33),
    Member("p53210_32_f_density_pt1_temp_corr_r/p53210_32_f_density_pt1_temp_corr_r", dvtFloat,
           Long(10000000))
        .At(5)
        .Level(2)
        .Range(Dbl(0.01), Long(10000000)),
    ReadOnlyRecord("p53211_32_uc_density_pt2_type_r/", 53211, 33),
    Member("p53211_32_uc_density_pt2_type_r/p53211_32_uc_density_pt2_type_r", dvtUInt8, Int(0))
        .At(5)
        .Range(Int(0), Int(3)),
    ReadOnlyRecord("p53216_32_f_density_pt2_value_r/", 53216, 33),
    Member("p53216_32_f_density_pt2_value_r/p53216_32_f_density_pt2_value_r", dvtFloat, Int(0))
        .At(5)
        .Range(Int(-1000), Int(5000)),
    ReadOnlyRecord("p53217_32_f_density_pt2_dfc_r/", 53217, 33),
    Member("p53217_32_f_density_pt2_dfc_r/p53217_32_f_density_pt2_dfc_r", dvtFloat, Int(1))
        .At(5)
        .Level(2)
        .Range(Dbl(0.1), Int(100)),
    ReadOnlyRecord("p53218_32_f_density_pt2_temp_corr_r/", 53218, 33),
    Member("p53218_32_f_density_pt2_temp_corr_r/p53218_32_f_density_pt2_temp_corr_r", dvtFloat,
           Dbl(0.01))
        .At(5)
        .Level(2)
        .Range(Dbl(0.01), Long(10000000)),
    ReadOnlyRecord("s53200_32_zero_calib_value/", 53200, 33),
    Member("s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Int(-10), Int(10))
        .Unit(57)
        .Format("#0.000")
        .CurUnit(57),
    Member("s53200_32_zero_calib_value/p53203_32_f_temperature_when_zero_calibrat", dvtFloat,
           Dbl(293.15))
        .At(9)
        .Level(2)
        .Unit(35)
        .Format("#0.0"),  // unit-dependent (42214)

    // Start-up and sensor-drive settings, two-phase threshold and scaling, recorded-temperature
    // password (a secret: keep it out of traces) and the density-available flag.
    Record("p1875_28_f_tube_amplitude/", 1875, 29),
    Member("p1875_28_f_tube_amplitude/p1875_28_f_tube_amplitude", dvtFloat, Int(80))
        .At(5)
        .Level(2)
        .Range(Int(1), Int(98)),
    Record("p53812_32_uc_pt_device/", 53812, 33),
    Member("p53812_32_uc_pt_device/p53812_32_uc_pt_device", dvtUInt8, Int(0)).At(5).Ctl(3).Level(2),
    Record("p53814_32_f_ignore_number_of_startup_messa/", 53814, 33),
    Member("p53814_32_f_ignore_number_of_startup_messa/p53814_32_f_ignore_number_of_startup_messa",
           dvtFloat, Int(5000))
        .At(5)
        .Level(2)
        .Range(Int(0), Int(20000))
        .Unit(249),  // unit-dependent (Time_Unit)
    Record("p53816_32_f_internal_cutoff/", 53816, 33),
    Member("p53816_32_f_internal_cutoff/p53816_32_f_internal_cutoff", dvtFloat, Dbl(0.1))
        .At(5)
        .Level(2)
        .Range(Int(0), Dbl(0.2))
        .Unit(57),
    Record("p53818_32_f_cf5_error/", 53818, 33),
    Member("p53818_32_f_cf5_error/p53818_32_f_cf5_error", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Int(-100), Int(100))
        .Unit(57),
    Record("s53584_32_f_empty_density_s520/", 53584, 33),
    Member("s53584_32_f_empty_density_s520/p53820_32_f_empty_density", dvtFloat, Int(0))
        .At(5)
        .Range(Int(-1000), Int(100))
        .Unit(92),  // unit-dependent (42197)
    Member("s53584_32_f_empty_density_s520/p42197_32_einheitxdichte", dvtUInt8, Int(96))
        .At(9)
        .Ctl(3),  // coupled (42197)
    Record("p1881_28_f_fe_lp_duration_s28/", 1881, 29),
    Member("p1881_28_f_fe_lp_duration_s28/p1881_28_f_fe_lp_duration_s28", dvtFloat, Int(1000))
        .At(5)
        .Level(2)
        .Range(Int(10), Int(3000))
        .Unit(249),  // unit-dependent (Time_Unit)
    Record("p1882_28_f_minimum_frequency/", 1882, 29),
    Member("p1882_28_f_minimum_frequency/p1882_28_f_minimum_frequency", dvtFloat, Int(301))
        .At(5)
        .Level(2)
        .Range(Int(50), Int(999))
        .Unit(38),
    Record("p1883_28_f_start_frequency/", 1883, 29),
    Member("p1883_28_f_start_frequency/p1883_28_f_start_frequency", dvtFloat, Int(450))
        .At(5)
        .Level(2)
        .Range(Int(51), Int(999))
        .Unit(38),
    Record("p1884_28_f_maximmum_frequency/", 1884, 29),
    Member("p1884_28_f_maximmum_frequency/p1884_28_f_maximmum_frequency", dvtFloat, Int(600))
        .At(5)
        .Level(2)
        .Range(Int(51), Int(1000))
        .Unit(38),
    Record("p1885_28_uc_multiplex_mode/", 1885, 29),
    Member("p1885_28_uc_multiplex_mode/p1885_28_uc_multiplex_mode", dvtUInt8, Int(5))
        .At(5)
        .Level(2)
        .Range(Int(0), Int(255)),
    Record("p53832_32_f_zero_calibration_duration/", 53832, 33),
    Member("p53832_32_f_zero_calibration_duration/p53832_32_f_zero_calibration_duration", dvtFloat,
           Int(30000))
        .At(5)
        .Level(2)
        .Range(Int(10000), Long(240000))
        .Unit(249),  // unit-dependent (Time_Unit)
    Record("p53834_32_2__ph__threshold/", 53834, 33),
    Member("p53834_32_2__ph__threshold/p53834_32_2__ph__threshold", dvtFloat, Int(0))
        .At(5)
        .Level(2)
        .Range(Int(0), Int(1000)),
    Record("p53836_32_2__phase_scaling/", 53836, 33),
    Member("p53836_32_2__phase_scaling/p53836_32_2__phase_scaling", dvtFloat, Int(10))
        .At(5)
        .Level(2)
        .Range(Int(1), Int(1000)),
    Record("p1716_28_a_recorded_temperature_password/", 1716, 29),
    Member("p1716_28_a_recorded_temperature_password/p1716_28_a_recorded_temperature_password",
           dvtUInt16, Int(0))
        .At(5)
        .Level(2),
    Record("p53637_32_density_available/", 53637, 33),
    Member("p53637_32_density_available/p53637_32_density_available", dvtUInt8, Int(0))
        .At(5)
        .Ctl(3)
        .Level(2),
});

}  // namespace

// Gives the caller a read-only view of the whole table, records and members mixed in one sequence.
// The view holds no grouping of its own, so a caller learns which record a member belongs to from
// the row order and the path prefix. Nothing is built or copied per call, and repeated calls give
// views of the same rows.
std::span<const CatalogueRow> Catalogue2SensorFactory() {
    // The array converts to a span that takes its length from the array type, and std::to_array
    // deduces that length from the initialiser, so a row added above is included without any count
    // to update. The span does not own the rows. It stays valid after the return because kRows has
    // static storage duration; the same table as an ordinary local variable would leave the caller
    // with a dangling view.
    return kRows;
}

}  // namespace catalogue
