// Counter command records of counters A to D, the elements of the device identification by
// order code, the command-48 status bytes, the trend-log path and the zero editor.

#include <array>

#include "catalogue/catalogue2_units_sensor_commands.h"
#include "datamodel/value_types.h"

namespace catalogue {

namespace {

using namespace datamodel;

// The value member of a counter command: a button whose value is written at 5, never read.
constexpr CatalogueRow CommandValue(const char* path, int32_t type, ConstValue initial) {
    return Member(path, type, initial).W5().Ctl(5);
}

// A set command's value, held in m³ (43) or kg (61); the first builder's volume and mass unit
// elements list it as unit-dependent.
constexpr CatalogueRow SetValue(const char* path, int32_t unit) {
    return CommandValue(path, dvtDouble, Int(100)).Unit(unit);
}

// An order-code position found by the detection: shown, not editable.
constexpr CatalogueRow DetectedPosition(const char* name) {
    return Local(name, dvtUInt8, Int(0)).Mode(0x90).Flags(1).Ctl(3);
}

constexpr CatalogueRow Answer(const char* name, int initial) {
    return Local(name, dvtUInt8, Int(initial)).Mode(0x90).Ctl(3);
}

// A byte of the command-48 additional status as a read-only bit list. Without &H10 a change
// does not mark the data set changed; &H100000 puts it into the diagnosis documentation.
constexpr CatalogueRow StatusByte(const char* name) {
    return Local(name, dvtUInt8, Int(0)).Mode(0x100080).Flags(1).BitEncoding(true).Ctl(4);
}

constexpr auto kRows = std::to_array<CatalogueRow>({
    // Counter values: base numbers 6146 (A), 6402 (B), 10242 (C), 10498 (D).
    CommandRecord("p6146_28_Zaehler_A/", 6146, 29),
    CommandValue("p6146_28_Zaehler_A/p6146_28_Zaehler_A", dvtDouble, Int(0)),
    CommandRecord("p6402_28_Zaehler_B/", 6402, 29),
    CommandValue("p6402_28_Zaehler_B/p6402_28_Zaehler_B", dvtDouble, Int(0)),
    CommandRecord("p10242_28_Zaehler_C/", 10242, 29),
    CommandValue("p10242_28_Zaehler_C/p10242_28_Zaehler_C", dvtDouble, Int(0)),
    CommandRecord("p10498_28_Zaehler_D/", 10498, 29),
    CommandValue("p10498_28_Zaehler_D/p10498_28_Zaehler_D", dvtDouble, Int(0)),

    // Set commands, volume and mass per counter, at the base number; their record elements
    // are raised from 4 to &H14.
    WriteRecord("p6146_28_Set_Zaehler_A_volume/", 6146, 29),
    SetValue("p6146_28_Set_Zaehler_A_volume/p6146_28_Set_Zaehler_A_volume", 43),
    WriteRecord("p6146_28_Set_Zaehler_A_mass/", 6146, 29),
    SetValue("p6146_28_Set_Zaehler_A_mass/p6146_28_Set_Zaehler_A_mass", 61),
    WriteRecord("p6402_28_Set_Zaehler_B_volume/", 6402, 29),
    SetValue("p6402_28_Set_Zaehler_B_volume/p6402_28_Set_Zaehler_B_volume", 43),
    WriteRecord("p6402_28_Set_Zaehler_B_mass/", 6402, 29),
    SetValue("p6402_28_Set_Zaehler_B_mass/p6402_28_Set_Zaehler_B_mass", 61),
    WriteRecord("p10242_28_Set_Zaehler_C_volume/", 10242, 29),
    SetValue("p10242_28_Set_Zaehler_C_volume/p10242_28_Set_Zaehler_C_volume", 43),
    WriteRecord("p10242_28_Set_Zaehler_C_mass/", 10242, 29),
    SetValue("p10242_28_Set_Zaehler_C_mass/p10242_28_Set_Zaehler_C_mass", 61),
    WriteRecord("p10498_28_Set_Zaehler_D_volume/", 10498, 29),
    SetValue("p10498_28_Set_Zaehler_D_volume/p10498_28_Set_Zaehler_D_volume", 43),
    WriteRecord("p10498_28_Set_Zaehler_D_mass/", 10498, 29),
    SetValue("p10498_28_Set_Zaehler_D_mass/p10498_28_Set_Zaehler_D_mass", 61),

    // Stop commands at base + 49, start commands at base + 48.
    CommandRecord("p6195_28_Stop_Zaehler_A/", 6195, 29),
    CommandValue("p6195_28_Stop_Zaehler_A/p6195_28_Stop_Zaehler_A", dvtUInt8, Int(0)),
    CommandRecord("p6451_28_Stop_Zaehler_B/", 6451, 29),
    CommandValue("p6451_28_Stop_Zaehler_B/p6451_28_Stop_Zaehler_B", dvtUInt8, Int(0)),
    CommandRecord("p10291_28_Stop_Zaehler_C/", 10291, 29),
    CommandValue("p10291_28_Stop_Zaehler_C/p10291_28_Stop_Zaehler_C", dvtUInt8, Int(0)),
    CommandRecord("p10547_28_Stop_Zaehler_D/", 10547, 29),
    CommandValue("p10547_28_Stop_Zaehler_D/p10547_28_Stop_Zaehler_D", dvtUInt8, Int(0)),
    CommandRecord("p6194_28_Start_Zaehler_A/", 6194, 29),
    CommandValue("p6194_28_Start_Zaehler_A/p6194_28_Start_Zaehler_A", dvtUInt8, Int(0)),
    CommandRecord("p6450_28_Start_Zaehler_B/", 6450, 29),
    CommandValue("p6450_28_Start_Zaehler_B/p6450_28_Start_Zaehler_B", dvtUInt8, Int(0)),
    CommandRecord("p10290_28_Start_Zaehler_C/", 10290, 29),
    CommandValue("p10290_28_Start_Zaehler_C/p10290_28_Start_Zaehler_C", dvtUInt8, Int(0)),
    CommandRecord("p10546_28_Start_Zaehler_D/", 10546, 29),
    CommandValue("p10546_28_Start_Zaehler_D/p10546_28_Start_Zaehler_D", dvtUInt8, Int(0)),

    // Device identification by order code: the current order code (a read-only text that
    // starts as the number 0), the positions the detection found and the wizard's answers.
    Local("txtCurrentCNumber", dvtString, Int(0)).Flags(1).Ctl(0).Packed(false).ReadPos(0),
    DetectedPosition("cbCNumberDetectPos1"),
    DetectedPosition("cbCNumberDetectPos5"),
    DetectedPosition("cbCNumberDetectPos6"),
    DetectedPosition("cbCNumberDetectPos7"),
    DetectedPosition("cbCNumberDetectPos8"),
    DetectedPosition("cbCNumberDetectPos9"),
    DetectedPosition("cbCNumberDetectPos10"),
    Answer("device_detect_cb_Question1", 0),
    Answer("device_detect_cb_Question2", 0),
    Answer("device_detect_cb_Question3", 0),
    Answer("device_detect_cb_Question4", 0),
    Answer("device_detect_cb_Question5", 0),
    Answer("device_detect_cb_Question6", 0),
    Answer("device_detect_cb_Question7", 1),
    Answer("device_detect_cb_Question8", 1),

    // Command-48 additional status bytes 0-5, 14, 15, 8, 11 and 16-21, in that order.
    StatusByte("Cmd48_Byte00"),
    StatusByte("Cmd48_Byte01"),
    StatusByte("Cmd48_Byte02"),
    StatusByte("Cmd48_Byte03"),
    StatusByte("Cmd48_Byte04"),
    StatusByte("Cmd48_Byte05"),
    StatusByte("Cmd48_Byte14"),
    StatusByte("Cmd48_Byte15"),
    StatusByte("Cmd48_Byte08"),
    StatusByte("Cmd48_Byte11"),
    StatusByte("Cmd48_Byte16"),
    StatusByte("Cmd48_Byte17"),
    StatusByte("Cmd48_Byte18"),
    StatusByte("Cmd48_Byte19"),
    StatusByte("Cmd48_Byte20"),
    StatusByte("Cmd48_Byte21"),

    // The trend page's CSV log file (any character, up to 200) and the zero editor.
    Local("PathToMeasuredValueFile", dvtString, Str("C:\\datafile.csv"))
        .Len(200)
        .Mode(16)
        .Ctl(1)
        .Packed(false)
        .Flags(1)
        .Range(NoValue(), NoValue()),
    Local("ADW_ZERO_EDITOR", dvtFloat, Int(0)).Ctl(0),
});

}  // namespace

std::span<const CatalogueRow> Catalogue2CommandsWizard() {
    return kRows;
}

}  // namespace catalogue
