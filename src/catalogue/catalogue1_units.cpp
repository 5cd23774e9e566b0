// Group 8 of the first catalogue builder: the twelve unit elements through which the user
// chooses the unit of a quantity. Each unit element is followed by its links: the coupled list
// (the copies of the unit in structured records) and the unit-dependent list (the values held
// in the unit's quantity). Links are paths; most name elements created later in the sequence
// or by the second builder, and a few name elements that no builder creates.

#include "catalogue/catalogue1_groups_01_15.h"

namespace catalogue {

namespace {

// Lists the unit elements and, after each one, the rows that tie other elements to it. A coupled
// link names another copy of the unit choice, and a dependent link names a value measured in that
// unit. Link rows carry only their target path, so their position alone tells which unit element
// they belong to. The element's own value is the default choice, while UnitElement gives the base
// code that reappears as Unit on the values: temperature offers 32 (Celsius) over base 35
// (kelvin), so the terminal C threshold of 373.15 K corresponds to 100 degrees Celsius. The
// finished table leaves through one accessor as a read-only view.
constexpr CatalogueRow kRows[] = {
    // Time unit of the graphic page (DTM-local; minutes, sent in seconds).
    Local("UNIT_SELECTION_GRAPHIC_PAGE", 2, Int(50)).Mode(0x10).Ctl(3).UnitElement(51),
    DependsOnUnit("p14403_32_skalierung_zeit/p14403_32_skalierung_zeit"),

    // Unit of the operating hours (DTM-local; hours, read in seconds).
    Local("UNIT_SELECTION_HOUR", 2, Int(52)).Mode(0x10).Ctl(3).UnitElement(51),
    DependsOnUnit("TC_operating_hour/observe_operating_hour"),

    // Volume-flow unit: m3/h, device base m3/s.
    Record("p42206_32_einheitxvolumendurchfluss/", 42206, 33),
    Member("p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss", 2, Byte(19))
        .At(5)
        .Mode(0x90)
        .Ctl(3)
        .Level(2)
        .UnitElement(28),
    CoupledTo("s42409_32_messbereich_a_volumendurchfluss/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit(
        "s42409_32_messbereich_a_volumendurchfluss/p42205_32_0xxwert_volumendurchfluss_a"),
    DependsOnUnit(
        "s42409_32_messbereich_a_volumendurchfluss/p42204_32_100xxwert_volumendurchfluss_a"),
    CoupledTo("s42417_32_messbereich_c_volumendurchfluss/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit(
        "s42417_32_messbereich_c_volumendurchfluss/p42265_32_0xxwert_volumendurchfluss_c"),
    DependsOnUnit(
        "s42417_32_messbereich_c_volumendurchfluss/p42264_32_100xxwert_volumendurchfluss_c"),
    CoupledTo("s42457_32_puls_a_scheichmenge_volumen/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit("s42457_32_puls_a_scheichmenge_volumen/p42387_32_puls_a_smu_schwellw_volumen"),
    DependsOnUnit("s42457_32_puls_a_scheichmenge_volumen/p42389_32_puls_a_smu_hysterese_volumen"),
    CoupledTo("s42460_32_grenzwert_a_volumendurchfluss/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit("s42460_32_grenzwert_a_volumendurchfluss/p43025_32_schwelle_volumendurchf_a"),
    DependsOnUnit("s42460_32_grenzwert_a_volumendurchfluss/p43030_32_hysterese_volumendurchf_a"),
    CoupledTo("s42473_32_messbereich_b_volumendurchfluss/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit(
        "s42473_32_messbereich_b_volumendurchfluss/p42227_32_0xxwert_volumendurchfluss_b"),
    DependsOnUnit(
        "s42473_32_messbereich_b_volumendurchfluss/p42226_32_100xxwert_volumendurchfluss_b"),
    CoupledTo("s42482_32_puls_b_scheichmenge_volumen/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit("s42482_32_puls_b_scheichmenge_volumen/p42393_32_puls_b_smu_schwellw_volumen"),
    DependsOnUnit("s42482_32_puls_b_scheichmenge_volumen/p42395_32_puls_b_smu_hysterese_volumen"),
    CoupledTo("s42446_32_grenzwert_b_volumendurchfluss/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit("s42446_32_grenzwert_b_volumendurchfluss/p43013_32_schwelle_volumendurchf_b"),
    DependsOnUnit("s42446_32_grenzwert_b_volumendurchfluss/p43018_32_hysterese_volumendurchf_b"),
    CoupledTo("s42441_32_grenzwert_c_volumendurchfluss/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit("s42441_32_grenzwert_c_volumendurchfluss/p43001_32_schwelle_volumendurchf_c"),
    DependsOnUnit("s42441_32_grenzwert_c_volumendurchfluss/p43006_32_hysterese_volumendurchf_c"),
    CoupledTo("s42425_32_messbereich_d_volumendurchfluss/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit(
        "s42425_32_messbereich_d_volumendurchfluss/p42225_32_0xxwert_volumendurchfluss_d"),
    DependsOnUnit(
        "s42425_32_messbereich_d_volumendurchfluss/p42224_32_100xxwert_volumendurchfluss_d"),
    CoupledTo("s42433_32_puls_d_scheichmenge_volumen/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit("s42433_32_puls_d_scheichmenge_volumen/p42275_32_puls_d_smu_schwellw_volumen"),
    DependsOnUnit("s42433_32_puls_d_scheichmenge_volumen/p42277_32_puls_d_smu_hysterese_volumen"),
    CoupledTo("s42436_32_grenzwert_d_volumendurchfluss/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit("s42436_32_grenzwert_d_volumendurchfluss/p42280_32_schwelle_volumendurchf_d"),
    DependsOnUnit("s42436_32_grenzwert_d_volumendurchfluss/p42285_32_hysterese_volumendurchf_d"),
    CoupledTo("s43300_32_zaehler_c_smu_volumendurchfl/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit(
        "s43300_32_zaehler_c_smu_volumendurchfl/p43301_32_zaehler_c_smu_wert_volumendurchfl"),
    DependsOnUnit(
        "s43300_32_zaehler_c_smu_volumendurchfl/p43302_32_zaehler_c_smu_hysterese_volumendu"),
    CoupledTo("s43320_32_zaehler_d_smu_volumendurchfl/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit(
        "s43320_32_zaehler_d_smu_volumendurchfl/p43321_32_zaehler_d_smu_wert_volumendurchfl"),
    DependsOnUnit(
        "s43320_32_zaehler_d_smu_volumendurchfl/p43322_32_zaehler_d_smu_hysterese_volumendu"),
    CoupledTo("s43340_32_zaehler_a_smu_volumendurchfl/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit(
        "s43340_32_zaehler_a_smu_volumendurchfl/p43341_32_zaehler_a_smu_wert_volumendurchfl"),
    DependsOnUnit(
        "s43340_32_zaehler_a_smu_volumendurchfl/p43342_32_zaehler_a_smu_hysterese_volumendu"),
    CoupledTo("s43111_32_messbereich_disp1_volumendurchfl/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit(
        "s43111_32_messbereich_disp1_volumendurchfl/p43103_32_0xxwert_volumendurchfluss_disp1"),
    DependsOnUnit(
        "s43111_32_messbereich_disp1_volumendurchfl/p43102_32_100xxwert_volumendurchfl__disp1"),
    CoupledTo("s43151_32_messbereich_disp2_volumendurchfl/p42206_32_einheitxvolumendurchfluss"),
    DependsOnUnit(
        "s43151_32_messbereich_disp2_volumendurchfl/p43143_32_0xxwert_volumendurchfluss_disp2"),
    DependsOnUnit(
        "s43151_32_messbereich_disp2_volumendurchfl/p43142_32_100xxwert_volumendurchfl__disp2"),
    DependsOnUnit("TC_volume_flow/observe_volume_flow"),
    DependsOnUnit("p1037_16_filter_testausg_m3/p1037_16_filter_testausg_m3"),
    DependsOnUnit("simulation_volume_flow"),
    DependsOnUnit("TC_Concentration_vol_flow_1/observe_Concentration_vol_flow_1"),
    DependsOnUnit("TC_Concentration_vol_flow_2/observe_Concentration_vol_flow_2"),

    // Mass-flow unit: kg/s.
    Record("p42210_32_einheitxmassendurchfluss/", 42210, 33),
    Member("p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss", 2, Byte(73))
        .At(5)
        .Mode(0x90)
        .Ctl(3)
        .Level(2)
        .UnitElement(73),
    CoupledTo("s42410_32_messbereich_a_massedurchfluss/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s42410_32_messbereich_a_massedurchfluss/p42209_32_0xxwert_massendurchfluss_a"),
    DependsOnUnit("s42410_32_messbereich_a_massedurchfluss/p42208_32_100xxwert_massendurchfluss_a"),
    CoupledTo("s42418_32_messbereich_c_massedurchfluss/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s42418_32_messbereich_c_massedurchfluss/p42267_32_0xxwert_massendurchfluss_c"),
    DependsOnUnit("s42418_32_messbereich_c_massedurchfluss/p42266_32_100xxwert_massendurchfluss_c"),
    CoupledTo("s42458_32_puls_a_schleichmenge_masse/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s42458_32_puls_a_schleichmenge_masse/p42388_32_puls_a_smu_schwellw_masse"),
    DependsOnUnit("s42458_32_puls_a_schleichmenge_masse/p42390_32_puls_a_smu_hysterese_masse"),
    CoupledTo("s42461_32_grenzwert_a_massedurchfluss/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s42461_32_grenzwert_a_massedurchfluss/p43026_32_schwelle_massedurchf_a"),
    DependsOnUnit("s42461_32_grenzwert_a_massedurchfluss/p43031_32_hysterese_massedurchf_a"),
    CoupledTo("s42474_32_messbereich_b_massedurchfluss/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s42474_32_messbereich_b_massedurchfluss/p42231_32_0xxwert_massendurchfluss_b"),
    DependsOnUnit("s42474_32_messbereich_b_massedurchfluss/p42230_32_100xxwert_massendurchfluss_b"),
    CoupledTo("s42483_32_puls_b_schleichmenge_masse/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s42483_32_puls_b_schleichmenge_masse/p42394_32_puls_b_smu_schwellw_masse"),
    DependsOnUnit("s42483_32_puls_b_schleichmenge_masse/p42396_32_puls_b_smu_hysterese_masse"),
    CoupledTo("s42447_32_grenzwert_b_massedurchfluss/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s42447_32_grenzwert_b_massedurchfluss/p43014_32_schwelle_massedurchf_b"),
    DependsOnUnit("s42447_32_grenzwert_b_massedurchfluss/p43019_32_hysterese_massedurchf_b"),
    CoupledTo("s42442_32_grenzwert_c_massedurchfluss/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s42442_32_grenzwert_c_massedurchfluss/p43002_32_schwelle_massedurchf_c"),
    DependsOnUnit("s42442_32_grenzwert_c_massedurchfluss/p43007_32_hysterese_massedurchf_c"),
    CoupledTo("s42426_32_messbereich_d_massedurchfluss/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s42426_32_messbereich_d_massedurchfluss/p42229_32_0xxwert_massendurchfluss_d"),
    DependsOnUnit("s42426_32_messbereich_d_massedurchfluss/p42228_32_100xxwert_massendurchfluss_d"),
    CoupledTo("s42434_32_puls_d_schleichmenge_masse/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s42434_32_puls_d_schleichmenge_masse/p42276_32_puls_d_smu_schwellw_masse"),
    DependsOnUnit("s42434_32_puls_d_schleichmenge_masse/p42278_32_puls_d_smu_hysterese_masse"),
    CoupledTo("s42437_32_grenzwert_d_massedurchfluss/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s42437_32_grenzwert_d_massedurchfluss/p42281_32_schwelle_massedurchf_d"),
    DependsOnUnit("s42437_32_grenzwert_d_massedurchfluss/p42286_32_hysterese_massedurchf_d"),
    CoupledTo("s43303_32_zaehler_c_smu_massedfl/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s43303_32_zaehler_c_smu_massedfl/p43304_32_zaehler_c_smu_wert_massedfl"),
    DependsOnUnit("s43303_32_zaehler_c_smu_massedfl/p43305_32_zaehler_c_smu_hysteres_massedfl"),
    CoupledTo("s43323_32_zaehler_d_smu_massedfl/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s43323_32_zaehler_d_smu_massedfl/p43324_32_zaehler_d_smu_wert_massedfl"),
    DependsOnUnit("s43323_32_zaehler_d_smu_massedfl/p43325_32_zaehler_d_smu_hysteres_massedfl"),
    CoupledTo("s43343_32_zaehler_a_smu_massedfl/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s43343_32_zaehler_a_smu_massedfl/p43344_32_zaehler_a_smu_wert_massedfl"),
    DependsOnUnit("s43343_32_zaehler_a_smu_massedfl/p43345_32_zaehler_a_smu_hysteres_massedfl"),
    CoupledTo("s43112_32_messbereich_disp1_massedurchflus/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit(
        "s43112_32_messbereich_disp1_massedurchflus/p43105_32_0xxwert_massendurchfluss_disp1"),
    DependsOnUnit(
        "s43112_32_messbereich_disp1_massedurchflus/p43104_32_100xxwert_massendurchfluss_disp1"),
    CoupledTo("s43152_32_messbereich_disp2_massedurchflus/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit(
        "s43152_32_messbereich_disp2_massedurchflus/p43145_32_0xxwert_massendurchfluss_disp2"),
    DependsOnUnit(
        "s43152_32_messbereich_disp2_massedurchflus/p43144_32_100xxwert_massendurchfluss_disp2"),
    DependsOnUnit("TC_mass_flow/observe_mass_flow"),
    DependsOnUnit("TC_Concentration_mass_flow_1/observe_Concentration_mass_flow_1"),
    DependsOnUnit("TC_Concentration_mass_flow_2/observe_Concentration_mass_flow_2"),
    CoupledTo("s53198_32_f_zero_flow_add_offset_s520/p42210_32_einheitxmassendurchfluss"),
    DependsOnUnit("s53198_32_f_zero_flow_add_offset_s520/p53213_32_f_zero_flow_add_offset"),
    DependsOnUnit("p1659_16_test_mass_flow/p1659_16_test_mass_flow"),
    DependsOnUnit("simulation_mass_flow"),

    // Velocity unit: m/s. Four of its coupled paths name records that no builder creates.
    Record("p42202_32_einheitxgeschwindigkeit/", 42202, 33),
    Member("p42202_32_einheitxgeschwindigkeit/p42202_32_einheitxgeschwindigkeit", 2, Byte(21))
        .At(5)
        .Mode(0x90)
        .Ctl(3)
        .Level(2)
        .UnitElement(21),
    CoupledTo("s42406_32_smu/p42202_32_einheitxgeschwindigkeit"),
    CoupledTo("s42408_32_messbereich_a_durchflussgeschwin/p42202_32_einheitxgeschwindigkeit"),
    DependsOnUnit("s42408_32_messbereich_a_durchflussgeschwin/p42201_32_0xxwert_geschwindigkeit_a"),
    DependsOnUnit(
        "s42408_32_messbereich_a_durchflussgeschwin/p42200_32_100xxwert_geschwindigkeit_a"),
    CoupledTo("s42416_32_messbereich_c_durchflussgeschwin/p42202_32_einheitxgeschwindigkeit"),
    DependsOnUnit("s42416_32_messbereich_c_durchflussgeschwin/p42263_32_0xxwert_geschwindigkeit_c"),
    DependsOnUnit(
        "s42416_32_messbereich_c_durchflussgeschwin/p42262_32_100xxwert_geschwindigkeit_c"),
    CoupledTo("s42404_32_pulsbegrenzung/p42202_32_einheitxgeschwindigkeit"),
    CoupledTo("s42405_32_rauschpegel/p42202_32_einheitxgeschwindigkeit"),
    CoupledTo("s43122_32_grenzwert_rauschen/p42202_32_einheitxgeschwindigkeit"),
    CoupledTo("s42459_32_grenzwert_a_durchflussgeschwindi/p42202_32_einheitxgeschwindigkeit"),
    DependsOnUnit(
        "s42459_32_grenzwert_a_durchflussgeschwindi/p43024_32_schwelle_geschwindigkeit_a"),
    DependsOnUnit(
        "s42459_32_grenzwert_a_durchflussgeschwindi/p43029_32_hysterese_geschwindigkeit_a"),
    CoupledTo("s42472_32_messbereich_b_durchflussgeschwin/p42202_32_einheitxgeschwindigkeit"),
    DependsOnUnit("s42472_32_messbereich_b_durchflussgeschwin/p42223_32_0xxwert_geschwindigkeit_b"),
    DependsOnUnit(
        "s42472_32_messbereich_b_durchflussgeschwin/p42222_32_100xxwert_geschwindigkeit_b"),
    CoupledTo("s42445_32_grenzwert_b_durchflussgeschwindi/p42202_32_einheitxgeschwindigkeit"),
    DependsOnUnit(
        "s42445_32_grenzwert_b_durchflussgeschwindi/p43012_32_schwelle_geschwindigkeit_b"),
    DependsOnUnit(
        "s42445_32_grenzwert_b_durchflussgeschwindi/p43017_32_hysterese_geschwindigkeit_b"),
    CoupledTo("s42440_32_grenzwert_c_durchflussgeschwindi/p42202_32_einheitxgeschwindigkeit"),
    DependsOnUnit(
        "s42440_32_grenzwert_c_durchflussgeschwindi/p43000_32_schwelle_geschwindigkeit_c"),
    DependsOnUnit(
        "s42440_32_grenzwert_c_durchflussgeschwindi/p43005_32_hysterese_geschwindigkeit_c"),
    CoupledTo("s42424_32_messbereich_d_durchflussgeschwin/p42202_32_einheitxgeschwindigkeit"),
    DependsOnUnit("s42424_32_messbereich_d_durchflussgeschwin/p42221_32_0xxwert_geschwindigkeit_d"),
    DependsOnUnit(
        "s42424_32_messbereich_d_durchflussgeschwin/p42220_32_100xxwert_geschwindigkeit_d"),
    CoupledTo("s42435_32_grenzwert_d_durchflussgeschwindi/p42202_32_einheitxgeschwindigkeit"),
    DependsOnUnit(
        "s42435_32_grenzwert_d_durchflussgeschwindi/p42279_32_schwelle_geschwindigkeit_d"),
    DependsOnUnit(
        "s42435_32_grenzwert_d_durchflussgeschwindi/p42284_32_hysterese_geschwindigkeit_d"),
    CoupledTo("s43110_32_messbereich_disp1_durchflussgesc/p42202_32_einheitxgeschwindigkeit"),
    DependsOnUnit(
        "s43110_32_messbereich_disp1_durchflussgesc/p43101_32_0xxwert_geschwindigkeit_disp1"),
    DependsOnUnit(
        "s43110_32_messbereich_disp1_durchflussgesc/p43100_32_100xxwert_geschwindigkeit_disp1"),
    CoupledTo("s43150_32_messbereich_disp2_durchflussgesc/p42202_32_einheitxgeschwindigkeit"),
    DependsOnUnit(
        "s43150_32_messbereich_disp2_durchflussgesc/p43141_32_0xxwert_geschwindigkeit_disp2"),
    DependsOnUnit(
        "s43150_32_messbereich_disp2_durchflussgesc/p43140_32_100xxwert_geschwindigkeit_disp2"),
    DependsOnUnit("TC_flow_velocity/observe_flow_velocity"),
    DependsOnUnit("p1036_16_filter_testausgang/p1036_16_filter_testausgang"),
    DependsOnUnit("simulation_flow_speed"),

    // Temperature unit: degrees Celsius, device base kelvin.
    Record("p42214_32_einheitxtemperatur/", 42214, 33),
    Member("p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur", 2, Byte(32))
        .At(5)
        .Mode(0x90)
        .Ctl(3)
        .Level(2)
        .UnitElement(35),
    CoupledTo("s42411_32_messbereich_a_spulentemperatur/p42214_32_einheitxtemperatur"),
    DependsOnUnit("s42411_32_messbereich_a_spulentemperatur/p42213_32_0xxwert_spulentemperatur_a"),
    DependsOnUnit(
        "s42411_32_messbereich_a_spulentemperatur/p42212_32_100xxwert_spulentemperatur_a"),
    CoupledTo("s42419_32_messbereich_c_spulentemperatur/p42214_32_einheitxtemperatur"),
    DependsOnUnit("s42419_32_messbereich_c_spulentemperatur/p42269_32_0xxwert_spulentemperatur_c"),
    DependsOnUnit(
        "s42419_32_messbereich_c_spulentemperatur/p42268_32_100xxwert_spulentemperatur_c"),
    CoupledTo("s42462_32_grenzwert_a_spulentemperatur/p42214_32_einheitxtemperatur"),
    DependsOnUnit("s42462_32_grenzwert_a_spulentemperatur/p43027_32_schwelle_spulentemperatur_a"),
    CoupledTo("s42475_32_messbereich_b_spulentemperatur/p42214_32_einheitxtemperatur"),
    DependsOnUnit("s42475_32_messbereich_b_spulentemperatur/p42235_32_0xxwert_spulentemperatur_b"),
    DependsOnUnit(
        "s42475_32_messbereich_b_spulentemperatur/p42234_32_100xxwert_spulentemperatur_b"),
    CoupledTo("s42448_32_grenzwert_b_spulentemperatur/p42214_32_einheitxtemperatur"),
    DependsOnUnit("s42448_32_grenzwert_b_spulentemperatur/p43015_32_schwelle_spulentemperatur_b"),
    CoupledTo("s42443_32_grenzwert_c_spulentemperatur/p42214_32_einheitxtemperatur"),
    DependsOnUnit("s42443_32_grenzwert_c_spulentemperatur/p43003_32_schwelle_spulentemperatur_c"),
    CoupledTo("s42427_32_messbereich_d_spulentemperatur/p42214_32_einheitxtemperatur"),
    DependsOnUnit("s42427_32_messbereich_d_spulentemperatur/p42233_32_0xxwert_spulentemperatur_d"),
    DependsOnUnit(
        "s42427_32_messbereich_d_spulentemperatur/p42232_32_100xxwert_spulentemperatur_d"),
    CoupledTo("s42438_32_grenzwert_d_spulentemperatur/p42214_32_einheitxtemperatur"),
    DependsOnUnit("s42438_32_grenzwert_d_spulentemperatur/p42282_32_schwelle_spulentemperatur_d"),
    CoupledTo("s43113_32_messbereich_disp1_spulentemperat/p42214_32_einheitxtemperatur"),
    DependsOnUnit(
        "s43113_32_messbereich_disp1_spulentemperat/p43107_32_0xxwert_spulentemperatur_disp1"),
    DependsOnUnit(
        "s43113_32_messbereich_disp1_spulentemperat/p43106_32_100xxwert_spulentemperatur_disp1"),
    CoupledTo("s43153_32_messbereich_disp2_spulentemperat/p42214_32_einheitxtemperatur"),
    DependsOnUnit(
        "s43153_32_messbereich_disp2_spulentemperat/p43147_32_0xxwert_spulentemperatur_disp2"),
    DependsOnUnit(
        "s43153_32_messbereich_disp2_spulentemperat/p43146_32_100xxwert_spulentemperatur_disp2"),
    DependsOnUnit("TC_SE_electronic_temperature/observe_SE_electronic_temperature"),
    DependsOnUnit("TC_BE_electronic_temperature/observe_BE_electronic_temperature"),
    DependsOnUnit("TC_temperature/observe_temperature"),
    CoupledTo("s53270_32_f_refered_temperature_s520/p42214_32_einheitxtemperatur"),
    DependsOnUnit("s53270_32_f_refered_temperature_s520/p53339_32_f_refered_temperature"),
    CoupledTo("s53378_32_f_sys_cntr_temp_max_s520/p42214_32_einheitxtemperatur"),
    DependsOnUnit("s53378_32_f_sys_cntr_temp_max_s520/p53497_32_f_sys_cntr_temp_max"),
    CoupledTo("s53384_32_f_sys_cntr_temp_min_s520/p42214_32_einheitxtemperatur"),
    DependsOnUnit("s53384_32_f_sys_cntr_temp_min_s520/p53503_32_f_sys_cntr_temp_min"),
    DependsOnUnit(
        "s53751_32_f_maximum_instrument_temperature/p53750_32_f_maximum_instrument_temperature"),
    DependsOnUnit(
        "s53753_32_f_minimum_instrument_temperature/p53752_32_f_minimum_instrument_temperature"),
    DependsOnUnit("s53200_32_zero_calib_value/p53203_32_f_temperature_when_zero_calibrat"),
    DependsOnUnit("simulation_temperature"),
    DependsOnUnit("p1661_32_test_temperature/p1661_32_test_temperature"),

    // Volume unit: m3.
    Record("p42198_32_einheitxvolumen/", 42198, 33),
    Member("p42198_32_einheitxvolumen/p42198_32_einheitxvolumen", 2, Byte(43))
        .At(5)
        .Mode(0x90)
        .Ctl(3)
        .UnitElement(43),
    CoupledTo("s43307_32_zaehler_c_vorwahlwert_volumen_ein/p42198_32_einheitxvolumen"),
    DependsOnUnit(
        "s43307_32_zaehler_c_vorwahlwert_volumen_ein/p43306_32_zaehler_c_vorwahlwert_volumen"),
    CoupledTo("s42794_32_setzwert_zaehler_b_vol_x_einh/p42198_32_einheitxvolumen"),
    DependsOnUnit("s42794_32_setzwert_zaehler_b_vol_x_einh/p42792_32_setzwert_zaehler_b_volumen"),
    DependsOnUnit("p6402_28_Set_Zaehler_B_volume/p6402_28_Set_Zaehler_B_volume"),
    CoupledTo("s42788_32_setzwert_zaehler_c_vol_x_einh/p42198_32_einheitxvolumen"),
    DependsOnUnit("s42788_32_setzwert_zaehler_c_vol_x_einh/p42786_32_setzwert_zaehler_c_volumen"),
    DependsOnUnit("p10242_28_Set_Zaehler_C_volume/p10242_28_Set_Zaehler_C_volume"),
    CoupledTo("s43327_32_zaehler_d_vorwahlwert_volumen_ein/p42198_32_einheitxvolumen"),
    DependsOnUnit(
        "s43327_32_zaehler_d_vorwahlwert_volumen_ein/p43326_32_zaehler_d_vorwahlwert_volumen"),
    CoupledTo("s43347_32_zaehler_a_vorwahlwert_volumen_ein/p42198_32_einheitxvolumen"),
    DependsOnUnit(
        "s43347_32_zaehler_a_vorwahlwert_volumen_ein/p43346_32_zaehler_a_vorwahlwert_volumen"),
    DependsOnUnit("p6146_28_Set_Zaehler_A_volume/p6146_28_Set_Zaehler_A_volume"),
    CoupledTo("s42782_32_setzwert_zaehler_d_vol_x_einh/p42198_32_einheitxvolumen"),
    DependsOnUnit("s42782_32_setzwert_zaehler_d_vol_x_einh/p42780_32_setzwert_zaehler_d_volumen"),
    CoupledTo("s42814_32_setzwert_zaehler_a_vol_x_einh/p42198_32_einheitxvolumen"),
    DependsOnUnit("s42814_32_setzwert_zaehler_a_vol_x_einh/p42812_32_setzwert_zaehler_a_volumen"),
    DependsOnUnit("p10498_28_Set_Zaehler_D_volume/p10498_28_Set_Zaehler_D_volume"),
    DependsOnUnit("TC_Counter_A_Volume/TC_Counter_A_Volume"),
    DependsOnUnit("TC_Counter_B_Volume/TC_Counter_B_Volume"),
    DependsOnUnit("TC_Counter_C_Volume/TC_Counter_C_Volume"),
    DependsOnUnit("TC_Counter_D_Volume/TC_Counter_D_Volume"),

    // Mass unit: kg.
    Record("p42199_32_einheitxmasse/", 42199, 33),
    Member("p42199_32_einheitxmasse/p42199_32_einheitxmasse", 2, Byte(61))
        .At(5)
        .Mode(0x90)
        .Ctl(3)
        .UnitElement(61),
    CoupledTo("s43309_32_zaehler_c_vorwahlwert_masse_einhe/p42199_32_einheitxmasse"),
    DependsOnUnit(
        "s43309_32_zaehler_c_vorwahlwert_masse_einhe/p43308_32_zaehler_c_vorwahlwert_masse"),
    DependsOnUnit("s42795_32_setzwert_zaehler_b_masse_x_einh/p42793_32_setzwert_zaehler_b_masse"),
    CoupledTo("s42795_32_setzwert_zaehler_b_masse_x_einh/p42199_32_einheitxmasse"),
    DependsOnUnit("p6402_28_Set_Zaehler_B_mass/p6402_28_Set_Zaehler_B_mass"),
    CoupledTo("s42789_32_setzwert_zaehler_c_masse_x_einh/p42199_32_einheitxmasse"),
    DependsOnUnit("s42789_32_setzwert_zaehler_c_masse_x_einh/p42787_32_setzwert_zaehler_c_masse"),
    DependsOnUnit("p10242_28_Set_Zaehler_C_mass/p10242_28_Set_Zaehler_C_mass"),
    CoupledTo("s43329_32_zaehler_d_vorwahlwert_masse_einhe/p42199_32_einheitxmasse"),
    DependsOnUnit(
        "s43329_32_zaehler_d_vorwahlwert_masse_einhe/p43328_32_zaehler_d_vorwahlwert_masse"),
    CoupledTo("s42783_32_setzwert_zaehler_d_masse_x_einh/p42199_32_einheitxmasse"),
    DependsOnUnit("s42783_32_setzwert_zaehler_d_masse_x_einh/p42781_32_setzwert_zaehler_d_masse"),
    DependsOnUnit("p10498_28_Set_Zaehler_D_mass/p10498_28_Set_Zaehler_D_mass"),
    CoupledTo("s43349_32_zaehler_a_vorwahlwert_masse_einhe/p42199_32_einheitxmasse"),
    DependsOnUnit(
        "s43349_32_zaehler_a_vorwahlwert_masse_einhe/p43348_32_zaehler_a_vorwahlwert_masse"),
    CoupledTo("s42815_32_setzwert_zaehler_a_masse_x_einh/p42199_32_einheitxmasse"),
    DependsOnUnit("s42815_32_setzwert_zaehler_a_masse_x_einh/p42813_32_setzwert_zaehler_a_masse"),
    DependsOnUnit("p6146_28_Set_Zaehler_A_mass/p6146_28_Set_Zaehler_A_mass"),
    DependsOnUnit("TC_Counter_A_Mass/TC_Counter_A_Mass"),
    DependsOnUnit("TC_Counter_B_Mass/TC_Counter_B_Mass"),
    DependsOnUnit("TC_Counter_C_Mass/TC_Counter_C_Mass"),
    DependsOnUnit("TC_Counter_D_Mass/TC_Counter_D_Mass"),

    // Density unit: kg/L, device base kg/m3. The copy in the limit record of terminal A is
    // named p42218_32_einheitxdichte; s42402_32_dichte/ is created by no builder.
    Record("p42197_32_einheitxdichte/", 42197, 33),
    Member("p42197_32_einheitxdichte/p42197_32_einheitxdichte", 2, Byte(96))
        .At(5)
        .Mode(0x90)
        .Ctl(3)
        .UnitElement(92),
    CoupledTo("s42402_32_dichte/p42197_32_einheitxdichte"),
    CoupledTo("s42412_32_messbereich_a_leitfaehigkeit/p42197_32_einheitxdichte"),
    DependsOnUnit("s42412_32_messbereich_a_leitfaehigkeit/p42217_32_0xxwert_dichte_a"),
    DependsOnUnit("s42412_32_messbereich_a_leitfaehigkeit/p42216_32_100xxwert_dichte_a"),
    CoupledTo("s42420_32_messbereich_c_dichte/p42197_32_einheitxdichte"),
    DependsOnUnit("s42420_32_messbereich_c_dichte/p42271_32_0xxwert_dichte_c"),
    DependsOnUnit("s42420_32_messbereich_c_dichte/p42270_32_100xxwert_dichte_c"),
    CoupledTo("s42463_32_grenzwert_a_leitfaehigkeit/p42218_32_einheitxdichte"),
    DependsOnUnit("s42463_32_grenzwert_a_leitfaehigkeit/p43028_32_schwelle_dichte_a"),
    DependsOnUnit("s42463_32_grenzwert_a_leitfaehigkeit/p43033_32_hysterese_dichte_a"),
    CoupledTo("s42476_32_messbereich_b_leitfaehigkeit/p42197_32_einheitxdichte"),
    DependsOnUnit("s42476_32_messbereich_b_leitfaehigkeit/p42239_32_0xxwert_dichte_b"),
    DependsOnUnit("s42476_32_messbereich_b_leitfaehigkeit/p42238_32_100xxwert_dichte_b"),
    CoupledTo("s42444_32_grenzwert_c_dichte/p42197_32_einheitxdichte"),
    DependsOnUnit("s42444_32_grenzwert_c_dichte/p43004_32_schwelle_dichte_c"),
    DependsOnUnit("s42444_32_grenzwert_c_dichte/p43009_32_hysterese_dichte_c"),
    CoupledTo("s42449_32_grenzwert_b_dichte/p42197_32_einheitxdichte"),
    DependsOnUnit("s42449_32_grenzwert_b_dichte/p43016_32_schwelle_dichte_b"),
    DependsOnUnit("s42449_32_grenzwert_b_dichte/p43021_32_hysterese_dichte_b"),
    CoupledTo("s42439_32_grenzwert_d_dichte/p42197_32_einheitxdichte"),
    DependsOnUnit("s42439_32_grenzwert_d_dichte/p42283_32_schwelle_dichte_d"),
    DependsOnUnit("s42439_32_grenzwert_d_dichte/p42288_32_hysterese_dichte_d"),
    CoupledTo("s42428_32_messbereich_d_dichte/p42197_32_einheitxdichte"),
    DependsOnUnit("s42428_32_messbereich_d_dichte/p42237_32_0xxwert_dichte_d"),
    DependsOnUnit("s42428_32_messbereich_d_dichte/p42236_32_100xxwert_dichte_d"),
    CoupledTo("s43114_32_messbereich_disp1_dichte/p42197_32_einheitxdichte"),
    DependsOnUnit("s43114_32_messbereich_disp1_dichte/p43109_32_0xxwert_dichte_disp1"),
    DependsOnUnit("s43114_32_messbereich_disp1_dichte/p43108_32_100xxwert_dichte_disp1"),
    CoupledTo("s43154_32_messbereich_disp2_dichte/p42197_32_einheitxdichte"),
    DependsOnUnit("s43154_32_messbereich_disp2_dichte/p43149_32_0xxwert_dichte_disp2"),
    DependsOnUnit("s43154_32_messbereich_disp2_dichte/p43148_32_100xxwert_dichte_disp2"),
    CoupledTo("s53266_32_f_fixed_density_s520/p42197_32_einheitxdichte"),
    DependsOnUnit("s53266_32_f_fixed_density_s520/p53337_32_f_fixed_density"),
    CoupledTo("s53376_32_f_sys_cntr_dens_max_s520/p42197_32_einheitxdichte"),
    DependsOnUnit("s53376_32_f_sys_cntr_dens_max_s520/p53495_32_f_sys_cntr_dens_max"),
    CoupledTo("s53382_32_f_sys_cntr_dens_min_s520/p42197_32_einheitxdichte"),
    DependsOnUnit("s53382_32_f_sys_cntr_dens_min_s520/p53501_32_f_sys_cntr_dens_min"),
    CoupledTo("s53584_32_f_empty_density_s520/p42197_32_einheitxdichte"),
    DependsOnUnit("s53584_32_f_empty_density_s520/p53820_32_f_empty_density"),
    DependsOnUnit("p1660_16_test_density/p1660_16_test_density"),
    DependsOnUnit("simulation_density"),
    DependsOnUnit("TC_density/TC_density"),

    // Length unit (DTM-local): mm, device base m. p33128_32_nennweite/ is created by no builder.
    Local("Length_Unit", 2, Byte(49)).Mode(0x90).Ctl(3).UnitElement(45),
    DependsOnUnit("p33128_32_nennweite/p33128_32_nennweite"),
    DependsOnUnit("s53276_32_f_pipe_diameter_s520/p53455_32_f_pipe_diameter"),
    CoupledTo("s53276_32_f_pipe_diameter_s520/p53277_32_unit_mm"),

    // Time unit (DTM-local): s.
    Local("Time_Unit", 2, Byte(51)).Mode(0x90).Ctl(3).UnitElement(51),
    DependsOnUnit("p38101_32_pulsausgang_a_pulslaenge/p38101_32_pulsausgang_a_pulslaenge"),
    DependsOnUnit("p38801_32_pulsausgang_b_pulslaenge/p38801_32_pulsausgang_b_pulslaenge"),
    DependsOnUnit("p38826_32_pulsausgang_d_pulslaenge/p38826_32_pulsausgang_d_pulslaenge"),
    DependsOnUnit("p53469_32_f_pressure_supression_time/p53469_32_f_pressure_supression_time"),
    DependsOnUnit("p53473_32_f_density_averaging/p53473_32_f_density_averaging"),
    DependsOnUnit(
        "p53814_32_f_ignore_number_of_startup_messa/p53814_32_f_ignore_number_of_startup_messa"),
    DependsOnUnit("p1881_28_f_fe_lp_duration_s28/p1881_28_f_fe_lp_duration_s28"),
    DependsOnUnit("p53832_32_f_zero_calibration_duration/p53832_32_f_zero_calibration_duration"),
    DependsOnUnit("p24618_32_transmission_delay_rs485/p24618_32_transmission_delay_rs485"),

    // Current unit (DTM-local): mA, device base A (180).
    Local("Current_Unit", 2, Byte(39)).Mode(0x90).Ctl(3).UnitElement(180),
    DependsOnUnit("s42400_32_0x100x_strom_a_hart/p38049_32_stromausgang_a_0x_strom_hart"),
    DependsOnUnit("s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom"),
    DependsOnUnit("s42466_32_0x100x_strom_a_non_hart/p38050_32_stromausgang_a_0x_strom_non_hart"),
    DependsOnUnit("s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom"),
    DependsOnUnit("s42465_32_0x100x_strom_c_non_hart/p38143_32_stromausgang_c_0x_strom_non_hart"),
    DependsOnUnit("s42465_32_0x100x_strom_c_non_hart/p38131_32_stromausgang_c_100x_strom"),
    DependsOnUnit("s42407_32_uexbereich_strom_a/p38040_32_strom_a_minimalstrom_hart"),
    DependsOnUnit("s42407_32_uexbereich_strom_a/p38032_32_stromausgang_a_maximalstrom"),
    DependsOnUnit("s42467_32_uexbereich_strom_a_non_hart/p38042_32_strom_a_minimalstrom_non_hart"),
    DependsOnUnit("s42467_32_uexbereich_strom_a_non_hart/p38032_32_stromausgang_a_maximalstrom"),
    DependsOnUnit("p38033_32_stromausgang_a_fehlerstrom/p38033_32_stromausgang_a_fehlerstrom"),
    DependsOnUnit("s42464_32_0x100x_strom_b/p38738_32_stromausgang_b_0x_strom"),
    DependsOnUnit("s42464_32_0x100x_strom_b/p38739_32_stromausgang_b_100x_strom"),
    DependsOnUnit("s42471_32_uexbereich_strom_b/p38740_32_stromausgang_b_minimalstrom"),
    DependsOnUnit("s42471_32_uexbereich_strom_b/p38732_32_stromausgang_b_maximalstrom"),
    DependsOnUnit("p38733_32_stromausgang_b_fehlerstrom/p38733_32_stromausgang_b_fehlerstrom"),
    DependsOnUnit("s42450_32_0x100x_strom_c_hart/p38142_32_stromausgang_c_0x_strom_hart"),
    DependsOnUnit("s42450_32_0x100x_strom_c_hart/p38131_32_stromausgang_c_100x_strom"),
    DependsOnUnit("s42451_32_uexbereich_strom_c/p38140_32_strom_c_minimalstrom_hart"),
    DependsOnUnit("s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom"),
    DependsOnUnit("s42468_32_uexbereich_strom_c_non_hart/p38145_32_strom_c_minimalstrom_non_hart"),
    DependsOnUnit("s42468_32_uexbereich_strom_c_non_hart/p38132_32_stromausgang_c_maximalstrom"),
    DependsOnUnit("p38133_32_stromausgang_c_fehlerstrom/p38133_32_stromausgang_c_fehlerstrom"),
    DependsOnUnit("p23557_32_customer_calibration_point_1/p23557_32_customer_calibration_point_1"),
    DependsOnUnit("p24069_32_customer_calibration_point_1/p24069_32_customer_calibration_point_1"),
    DependsOnUnit("p23813_32_customer_calibration_point_1/p23813_32_customer_calibration_point_1"),
    DependsOnUnit("p23814_32_customer_calibration_point_2/p23814_32_customer_calibration_point_2"),
    DependsOnUnit("p23558_32_customer_calibration_point_2/p23558_32_customer_calibration_point_2"),
    DependsOnUnit("p24070_32_customer_calibration_point_2/p24070_32_customer_calibration_point_2"),
    DependsOnUnit("TC_current_output_A/observe_current_output"),
    DependsOnUnit("TC_current_output_B/observe_current_output"),
    DependsOnUnit("TC_current_output_C/observe_current_output"),
    DependsOnUnit("simulation_current_a"),
    DependsOnUnit("p5140_16_stromausgang_a_test_harware/p5140_16_stromausgang_a_test_harware"),
    DependsOnUnit("simulation_current_b"),
    DependsOnUnit("p5396_16_stromausgang_b_test_harware/p5396_16_stromausgang_b_test_harware"),
    DependsOnUnit("simulation_current_c"),
    DependsOnUnit("p9236_16_stromausgang_c_test_harware/p9236_16_stromausgang_c_test_harware"),
};

}  // namespace

// Row order matters to whoever edits the table behind this view: a new unit element placed in the
// middle of a link list would take over the links below it, so add it after the last link of a
// block. Three elements share the base code 51 (seconds) but keep separate dependents, so a time
// value has to go under the element whose display unit suits it. The graphic page's time scale,
// for instance, sits under the minutes element: its default of 120 s is 2 minutes and its range of
// 60 to 6000 s is 1 to 100 minutes.
std::span<const CatalogueRow> Catalogue1Group08Units() {
    // The view covers unit elements, record rows and link rows alike, so its size is the number of
    // rows and not the number of units. Nothing is copied: the span points into the constant
    // array, which lives as long as the program, and callers can read the rows but not change them
    // through it.
    return kRows;
}

}  // namespace catalogue
