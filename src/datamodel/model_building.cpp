/*
 * Builds the device's data model: BuildDataModel empties the parameter container, adds extra units
 * to the unit table, creates the standard elements, runs the catalogue builders and then collects
 * the unit elements. The small helpers at the top each create one kind of element with its mode,
 * commands and byte positions, and the Create functions call them group by group. Settings come
 * from an INI file, which also limits the size of the trace file. Change tracking is off during
 * the build, and the model counts as created only when every step has succeeded.
 */
#include "datamodel/model_building.h"

#include <cmath>
#include <exception>
#include <string>
#include <system_error>

#include "datamodel/data_element.h"
#include "datamodel/device_records.h"
#include "datamodel/element_creation.h"
#include "datamodel/hart_units_source.h"
#include "dtm/dtm_state.h"
#include "framework/parameters.h"
#include "platform/component_info.h"
#include "platform/event_loop.h"
#include "platform/ini_file.h"
#include "platform/variant.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace datamodel {

namespace {

using platform::Variant;

constexpr uint8_t kMilliAmpere = 39;
// Decimal megabytes: a setting of 5 means 5000000 bytes.
constexpr int64_t kBytesPerMB = 1000000;
constexpr int64_t kMaxTraceFileSizeInMB = 1000;

// Gives the Variant a 16-bit integer. The cast narrows silently, so v has to lie between -32768
// and 32767.
Variant Int(int v) {
    return Variant(static_cast<int16_t>(v));
}
Variant Sng(float v) {
    return Variant(v);
}

std::filesystem::path IniFile() {
    return platform::ComponentPath("\\Resources\\DTM.ini");
}

std::string ComponentVersion() {
    const platform::ComponentInfo& app = platform::App();
    return std::to_string(app.Major) + "." + std::to_string(app.Minor) + "." +
           std::to_string(app.Revision);
}

// A read-only DTM state element: mode and the read-only flag.
DataElementRef StateElement(framework::Parameters& p, const std::string& name,
                            const Variant& initial, DataValueType type, int32_t length,
                            ElementModeFlags mode) {
    DataElementRef e = CreateDataElement(p, name, initial, type, length);
    e->ElementMode = mode;
    e->SetStatusFlags(sfReadOnly);
    return e;
}

// A member of the command-0 response at Position.
void Command0Member(framework::Parameters& p, const std::string& name, const Variant& initial,
                    DataValueType type, int32_t length, int16_t position,
                    ElementModeFlags mode = 144) {
    DataElementRef e = StateElement(p, name, initial, type, length, mode);
    // Every member names command 0 itself, as the record "UC000/" does, and differs from the
    // others in the position its value is taken from.
    e->HARTParamReadCommand = 0;
    e->ReadResponsePosition = position;
}

// A write command of the HART standard with its value at position 0 of request and response.
DataElementRef WriteCommandElement(framework::Parameters& p, const std::string& name,
                                   const Variant& initial, DataValueType type, int16_t command,
                                   ElementModeFlags mode) {
    DataElementRef e = CreateDataElement(p, name, initial, type, -1);
    e->ElementMode = mode;
    e->HARTParamWriteCommand = command;
    // Position 0 in both directions: the value is the first data in the request, and the answer
    // returns it in the same place.
    e->WriteRequestPosition = 0;
    e->WriteResponsePosition = 0;
    e->RequiredUserLevel = 2;
    return e;
}

// A calibration current (mA unless noted) for a loop-current command.
void CalibrationElement(framework::Parameters& p, const std::string& name, float initial,
                        int16_t command, double rangeMin, double rangeMax, bool inMilliAmpere) {
    DataElementRef e = WriteCommandElement(p, name, Sng(initial), dvtFloat, command, 0x14);
    e->SetRange(0, Variant(rangeMin), Variant(rangeMax));
    // Without the flag the element keeps the initial unit it was created with, as "Calib/CC040.3"
    // does.
    if (inMilliAmpere) e->nInitUnit = kMilliAmpere;
}

// A command without data (a device function).
void DeviceCommandElement(framework::Parameters& p, const std::string& name, int16_t command) {
    // There is no value to send, so the element has an empty Variant and type dvtNone, and no
    // request or response position is set.
    DataElementRef e = CreateDataElement(p, name, Variant(), dvtNone, -1);
    e->ElementMode = emDeviceCommand;
    e->HARTParamWriteCommand = command;
    e->RequiredUserLevel = 2;
}

// A writable command-128 record of the tag family with its text member at position 5.
DataElementRef TagRecord(framework::Parameters& p, const std::string& name, int32_t object,
                         const Variant& initial, DataValueType type, int32_t length, bool packed) {
    // The record is created before its member. The member repeats the record's name behind the
    // slash, for example "p14004_32_hart_tag/p14004_32_hart_tag", so the name passed in must not
    // end with a slash itself.
    CreateGdcRecord(p, name + "/", false, object, 33, 0);
    DataElementRef e = CreateDataElement(p, name + "/" + name, initial, type, length);
    SetCmd128Access(*e, 5);
    e->SetControlType(pctEdit);
    e->RequiredUserLevel = 2;
    // Only switched off here; with packed true the element keeps the coding it got at creation.
    if (!packed) e->bPackedCoding = false;
    return e;
}

// Today's date (no time), from the event loop's clock.
Variant Today() {
    // The whole part of an OLE date is the day and the fraction the time, so 45000.75 becomes
    // 45000. Taking the event loop's clock, not the system's directly, keeps the initial date in
    // step with the rest of the program's time.
    return Variant::FromDate(std::floor(platform::EventLoop::Current().clock().NowOleDate()));
}

void CreateDtmStateElements(framework::Parameters& p) {
    DataElementRef tag = CreateDataElement(p, "~/Tag", Variant("HART TAG"), dvtString, 10);
    tag->ElementMode = 144;

    DataElementRef address = CreateDataElement(p, "~/Address", Int(0), dvtUInt8, 1);
    address->ElementMode = 144;
    address->RequiredUserLevel = 2;
    // Each key has its own number as text, so the list offers exactly the addresses 0 to 15.
    address->SetValueList(
        "0:0|1:1|2:2|3:3|4:4|5:5|6:6|7:7|8:8|9:9|10:10|11:11|12:12|13:13|14:14|15:15");
    address->SetControlType(pctList);

    StateElement(p, "DataStatus", Int(0), dvtUInt8, 1, 0);
    StateElement(p, "CommStatus", Variant(false), dvtBoolean, 1, 0);
    DataElementRef devState = StateElement(p, "DevState", Int(0), dvtUInt8, 1, 0x100080);
    devState->bBitEncoding = true;
    devState->SetControlType(pctBitList);

    DataElementRef optParList = CreateDataElement(p, "OptParList", Variant(), dvtByteArray, 8);
    optParList->ElementMode = 144;
    optParList->SetControlType(pctBitList);
}

void CreateUniversalCommandElements(framework::Parameters& p) {
    // The trailing slash marks the record; its members carry the same prefix. The record has no
    // value of its own (dvtNone).
    DataElementRef cmd0 = CreateDataElement(p, "UC000/", Variant(), dvtNone, -1);
    cmd0->ElementMode = emUpload;
    cmd0->HARTParamReadCommand = 0;
    Command0Member(p, "UC000/ManuId", Int(0), dvtUInt8, -1, 1);
    Command0Member(p, "UC000/DevTypeId", Int(0), dvtUInt8, -1, 2);
    Command0Member(p, "UC000/Preambles", Int(5), dvtUInt8, -1, 3);
    Command0Member(p, "UC000/UCRev", Int(5), dvtUInt8, -1, 4);
    Command0Member(p, "UC000/SCRev", Int(0), dvtUInt8, -1, 5);
    Command0Member(p, "UC000/SoftRev", Int(0), dvtUInt8, -1, 6);
    // The only member that replaces the default mode of Command0Member.
    Command0Member(p, "UC000/HardRev", Int(0), dvtUInt8, -1, 7, emMarksDataSetChanged);
    // Three bytes from position 9, that is positions 9 to 11. No element is created for position
    // 8.
    Command0Member(p, "UC000/DevIdNum", Int(0), dvtUInt24, 3, 9);

    StateElement(p, "HardRevStr", Variant(""), dvtString, 10, 144);

    WriteCommandElement(p, "UC006", Int(0), dvtUInt8, 6, emDeviceCommand);
    DataElementRef cc059 = WriteCommandElement(p, "CC059", Int(5), dvtUInt8, 59, 0x12);
    cc059->SetRange(0, Int(2), Int(20));

    DataElementRef message = CreateDataElement(p, "UC012", Variant("HART MESSAGE"), dvtString, 32);
    message->ElementMode = 0xD3;
    // This element is read and written with different commands, 12 and 17, but its text starts at
    // position 0 in each of them.
    message->HARTParamReadCommand = 12;
    message->ReadResponsePosition = 0;
    message->HARTParamWriteCommand = 17;
    message->WriteRequestPosition = 0;
    message->WriteResponsePosition = 0;
}

void CreateTagAndIdentificationRecords(framework::Parameters& p) {
    TagRecord(p, "p14004_32_hart_tag", 14004, Variant("HART TAG"), dvtString, 8, false);
    TagRecord(p, "p24736_32_rs485_userapplicationname", 24736, Variant("TQZ410 TAG"), dvtString, 16,
              false);
    TagRecord(p, "p15414_32_ui8_tagdescrx0x", 15414, Variant(std::string(32, ' ')), dvtString, 32,
              false);

    // Built by hand and not with TagRecord because it is read-only: it gets the read command 128
    // and position 5, but no write command and no user level.
    CreateGdcRecord(p, "p19470_28_ff_tag/", true, 19470, 29, 0);
    DataElementRef ffTag =
        CreateDataElement(p, "p19470_28_ff_tag/p19470_28_ff_tag", Variant(""), dvtString, 32);
    ffTag->HARTParamReadCommand = 128;
    ffTag->ReadResponsePosition = 5;
    ffTag->SetStatusFlags(sfReadOnly);
    ffTag->SetControlType(pctEdit);
    ffTag->bPackedCoding = false;

    TagRecord(p, "p14006_32_hart_description", 14006, Variant("HART DESCRIPTION"), dvtString, 16,
              false);
    // The date and the assembly number keep their default coding; the text records above pass
    // false to switch packed coding off.
    TagRecord(p, "p14008_32_hart_date", 14008, Today(), dvtHartDate, 8, true);
    TagRecord(p, "p14007_32_hart_final_assembly_nr", 14007, Int(0), dvtUInt24, 3, true);
}

void CreateStatusAndCalibrationElements(framework::Parameters& p) {
    DataElementRef cmd48 = CreateDataElement(p, "CC048/", Variant(), dvtNone, -1);
    cmd48->ElementMode = emDeviceCommand;
    cmd48->HARTParamReadCommand = 48;
    cmd48->ReadResponsePosition = 0;
    // The device status is shown, never kept as a setting: like "DevState" and the status
    // bytes it is split into, its change marks nothing (no &H10).
    DataElementRef status48 =
        StateElement(p, "CC048/Additional_Status", Variant(), dvtByteArray, 25, 0x80);
    status48->HARTParamReadCommand = 48;
    status48->ReadResponsePosition = 0;

    // A second way to the additional status: command 128 with 15 bytes from position 5, where
    // command 48 gives 25 bytes from position 0. The two elements share the last part of their
    // name, so use the full name to look one up.
    CreateGdcRecord(p, "CC048_Over_GDC/", true, 32765, 29, 0);
    DataElementRef statusGdc =
        StateElement(p, "CC048_Over_GDC/Additional_Status", Variant(), dvtByteArray, 15, 0x80);
    statusGdc->HARTParamReadCommand = 128;
    statusGdc->ReadResponsePosition = 5;

    DataElementRef readOver = CreateDataElement(p, "ReadOverGDCOrHART", Int(0), dvtUInt8, -1);
    readOver->ElementMode = 144;
    readOver->SetControlType(pctList);

    // The first three elements all send command 40 and differ in initial value, range or unit. The
    // number behind the dot keeps their names distinct.
    CalibrationElement(p, "Calib/CC040.1", 4.0F, 40, 4.0, 20.0, true);
    CalibrationElement(p, "Calib/CC040.2", 20.0F, 40, 4.0, 20.0, true);
    CalibrationElement(p, "Calib/CC040.3", 0.0F, 40, 0.0, 25.0, false);
    CalibrationElement(p, "Calib/CC045", 4.0F, 45, 0.0, 25.0, true);
    CalibrationElement(p, "Calib/CC046", 20.0F, 46, 0.0, 40.0, true);

    DeviceCommandElement(p, "CC038", 38);
    DeviceCommandElement(p, "CC042", 42);
}

}  // namespace

// Factor tells how many of the unit make one base unit: kg has 1 and mg 1000000, since 1 kg is
// 1000000 mg. In the same way A has 0.001 against a base of mA. A new entry must follow this
// direction, not its inverse.
void AddExtraHartUnits(framework::HartUnits& units) {
    struct ExtraUnit {
        int32_t Code;
        const char* Text;
        double Factor;
        const char* HelpKey;
    };
    static constexpr ExtraUnit kExtraUnits[] = {
        {240, "mg", 1000000, "miligrams_help"},
        {241, "ml", 1000000, "mililiters_help"},
        {243, "S/m", 100, "siemens_per_meter_help"},
        {249, "ms", 1000, "milliseconds_help"},
        {180, "A", 0.001, "Amperes_help"},
        {90, "SG", 0.0010018, "SG_help"},
        {245, "hl/s", 10, "volume_flow_help"},
        {247, "kg/s", 1, "mass_flow_help"},
        {242, "hl", 10, "volume_help"},
        {244, "kg", 1, "mass_help"},
        {248, "kg/m\xC2\xB3", 1, "density_help"},
    };
    for (const ExtraUnit& unit : kExtraUnits) {
        // The first refused unit raises an error and so ends the whole build; units added before
        // it stay in the table. Building again with the same table adds the same codes once more,
        // so AddUnit must go on accepting codes it already holds.
        if (!units.AddUnit(unit.Code, unit.Factor, 0, 0, unit.Text, unit.HelpKey)) {
            platform::RaiseError(platform::vbErrInvalidCall,
                                 "Unit " + std::to_string(unit.Code) + " refused", "AddUnit");
        }
    }
}

void CreateStandardElements(framework::DTMContext& context) {
    framework::Parameters& p = *context.Parameters();
    CreateDtmStateElements(p);
    CreateDtmSettingElements(context);
    CreateUniversalCommandElements(p);
    CreateTagAndIdentificationRecords(p);
    CreateStatusAndCalibrationElements(p);
}

void CreateDtmSettingElements(framework::DTMContext& context) {
    framework::Parameters& p = *context.Parameters();
    // Taken once, so that all settings below come from the same file.
    const std::filesystem::path ini = IniFile();

    CreateDataElement(p, "IsMethodRunning", Variant(false), dvtBoolean, 1)->ElementMode = 0;
    CreateDataElement(p, "VersionNr", Variant(ComponentVersion()), dvtString, 10)->ElementMode =
        144;

    // Kept as the INI text; nothing reads it back (the busy-repeat limit is fixed).
    const std::string busyRetries =
        platform::ReadIniString(ini, "TimeCritical", "DeviceBusyRetries");
    CreateDataElement(p, "DeviceBusyRetries", Variant(busyRetries), dvtUInt24, 3)->ElementMode = 0;

    // The INI text is put in upper case first, so its spelling may mix cases. Any other text
    // selects 0.
    const bool privateLook = platform::UCase(platform::ReadIniString(
                                 ini, "DTMOptions", "DisplayStyleGuide")) == "VELMOR";
    DataElementRef styleGuide =
        CreateDataElement(p, "UsedStyleGuide", Int(privateLook ? 1 : 0), dvtUInt8, -1);
    styleGuide->ElementMode = 144;
    styleGuide->SetControlType(pctList);

    CheckTraceFileSize(ini, platform::ComponentPath("\\TraceInfoFile.txt"));
}

// Turns the INI text into a byte limit. An empty or non-numeric text gives 0, and with a limit of
// 0 CheckTraceFileSize deletes every trace file that is not empty. A value of 3 gives 3000000, and
// 5000 is cut to 1000, which gives 1000000000. Halves round to the even number, so 2.5 counts as
// 2.
int64_t TraceFileLimitBytes(std::string_view sizeInMB) {
    int64_t megabytes = 0;
    try {
        const Variant text{std::string(sizeInMB)};
        if (!sizeInMB.empty() && platform::IsNumeric(text)) {
            // Whole megabytes, rounded as CLng rounds; a value beyond the cap (however
            // large) is the cap, not an overflow that would count as 0.
            const double value = std::nearbyint(platform::CDbl(text));
            // Both ends are limited while the value is still a double, because casting one beyond
            // the range of int64_t is undefined. The limits also keep the multiplication at the
            // end from overflowing.
            if (value >= static_cast<double>(kMaxTraceFileSizeInMB)) {
                megabytes = kMaxTraceFileSizeInMB;
            } else if (value > -static_cast<double>(kMaxTraceFileSizeInMB)) {
                megabytes = static_cast<int64_t>(value);
            } else {
                megabytes = -kMaxTraceFileSizeInMB;  // any negative limit deletes every file
            }
        }
    } catch (const std::exception&) {
        // A text that passes IsNumeric but fails in the conversion is treated like a non-numeric
        // one.
        megabytes = 0;
    }
    return megabytes * kBytesPerMB;
}

void CheckTraceFileSize(const std::filesystem::path& iniFile,
                        const std::filesystem::path& traceFile) {
    try {
        const int64_t limit = TraceFileLimitBytes(
            platform::ReadIniString(iniFile, "TimeCritical", "TraceFileSizeInMB"));
        // With an error code file_size does not throw for a missing file. Its result means nothing
        // when ec is set, so ec has to be tested before size is used.
        std::error_code ec;
        const auto size = std::filesystem::file_size(traceFile, ec);
        if (ec) return;  // no trace file (or it cannot be read): nothing to do
        // The cast to a signed type matters: in an unsigned comparison a negative limit would
        // become a huge number and no file would be deleted. A file of exactly the limit stays. A
        // failed removal only sets ec and is ignored.
        if (static_cast<int64_t>(size) > limit) std::filesystem::remove(traceFile, ec);
    } catch (const std::exception&) {
        // The size check never disturbs the model building.
    }
}

// Copies the container's unit elements, in container order, into the DTM state's collection. It is
// a snapshot: elements added later are missing until this runs again.
void FillUnitCollection(framework::DTMContext& context) {
    const std::shared_ptr<dtm::DTMState> state = dtm::DTMStateOf(context);
    if (!state)
        platform::RaiseError(platform::vbErrObjectNotSet, "No DTMState", "FillUnitCollection");
    auto& units = state->UnitCollection;
    // Emptied first, so that a repeated build does not leave units of the former model or add the
    // same ones twice.
    units.Clear();
    for (const framework::DataElementPtr& item : *context.Parameters()) {
        const DataElementRef element = AsDataElement(item);
        if (element && element->IsUnit()) units.Add(item);
    }
}

void BuildDataModel(framework::DTMContext& context, const CatalogueBuilders& builders) {
    framework::Parameters& p = *context.Parameters();
    // Looked up before anything is changed, so a missing unit table raises its error while the
    // former model is still whole.
    framework::HartUnits* units = HartUnitsOf(context);
    if (!units)
        platform::RaiseError(platform::vbErrObjectNotSet, "No HART unit table", "BuildDataModel");

    // Nothing the build does marks the data set changed; the trace shows no tag meanwhile.
    const bool tracked = p.TrackChanges();
    p.SetTrackChanges(false);
    // Stays false when the build fails, since the catch block restores only the change tracking.
    // The container may then hold a partly built model.
    p.SetModelCreated(false);
    try {
        p.Clear();
        AddExtraHartUnits(*units);
        CreateStandardElements(context);
        // Either half of the catalogue may be left out by passing an empty builder. Both run after
        // the standard elements, so they can rely on those being present.
        if (builders.BuildParameterCatalog1) builders.BuildParameterCatalog1(context);
        if (builders.BuildParameterCatalog2) builders.BuildParameterCatalog2(context);
        // The unit collection is refilled once, here, after both halves of the catalogue.
        FillUnitCollection(context);
    } catch (...) {
        // Restores the caller's setting, which may have been off already, and passes the original
        // error on.
        p.SetTrackChanges(tracked);
        throw;
    }
    p.SetTrackChanges(tracked);
    // Set last, so that the model is not reported as created before its unit collection is filled
    // and tracking is back.
    p.SetModelCreated(true);
}

}  // namespace datamodel
