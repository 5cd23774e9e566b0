/*
 * Drives a two-state wizard page that fills the converter's HART unit records from one of two
 * sources and writes them as one set. The row table is the base of everything: names, temporary
 * elements, copies and exchanges all use the same row index. Next either copies the data set's
 * units and writes at once, or only starts a read, and OnExchangeFinished then goes on with the
 * copy and the write. AddTemporaryParameters has to run first, since the copies, the level check
 * and the exchanges look the elements up by name. Run numbering ties completions to the Next that
 * started them, so late ones are dropped.
 */
#include "ui/methods/hart_units/gdc_unit_to_hart.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/element_creation.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/text_services.h"
#include "framework/parameters.h"
#include "framework/user_access.h"
#include "ui/methods/ignoring_errors.h"
#include "ui/methods/method_form_rows.h"
#include "ui/methods/record_status.h"
#include "ui/methods/temporary_records.h"

namespace ui::methods {

namespace {

using widgets::New;

// One tag for three places: the element created in AddTemporaryParameters, the control on the form
// that shows it, and the value OnStepButton reads.
constexpr const char* kMode = "HART_Unit_Mode";

// Paths of the data set's own unit settings, as record and member joined by "/". Several rows may
// name the same one: the volume rows of Cnt_A to Cnt_D all copy kVolume.
constexpr const char* kSpeed =
    "p42202_32_einheitxgeschwindigkeit/p42202_32_einheitxgeschwindigkeit";
constexpr const char* kVolumeFlow =
    "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss";
constexpr const char* kMassFlow =
    "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss";
constexpr const char* kTemperature = "p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur";
constexpr const char* kDensity = "p42197_32_einheitxdichte/p42197_32_einheitxdichte";
constexpr const char* kVolume = "p42198_32_einheitxvolumen/p42198_32_einheitxvolumen";
constexpr const char* kMass = "p42199_32_einheitxmasse/p42199_32_einheitxmasse";

// Columns follow HartUnitRow: record, number, device unit, default code, base code, user level.
// The default and base codes may differ, as 19 and 28 for volume flow. Each record name must
// contain "_32_" and end in "/", because StoredRecord and Member cut it there. A new row needs no
// other table changed.
constexpr HartUnitRow kRows[] = {
    {"p14176_32_HART_UNIT_Flowspeed/", 14176, kSpeed, 21, 21, 2},
    {"p14177_32_HART_UNIT_Volumeflow/", 14177, kVolumeFlow, 19, 28, 2},
    {"p14178_32_HART_UNIT_Massflow/", 14178, kMassFlow, 73, 73, 2},
    {"p14179_32_HART_UNIT_Temperature/", 14179, kTemperature, 32, 35, 2},
    {"p14180_32_HART_UNIT_Density/", 14180, kDensity, 96, 92, 1},
    {"p14156_32_HART_UNIT_Cnt_A_Volume/", 14156, kVolume, 43, 43, 1},
    {"p14155_32_HART_UNIT_Cnt_A_Mass/", 14155, kMass, 61, 61, 1},
    {"p14159_32_HART_UNIT_Cnt_B_Volume/", 14159, kVolume, 43, 43, 1},
    {"p14158_32_HART_UNIT_Cnt_B_Mass/", 14158, kMass, 61, 61, 1},
    {"p14162_32_HART_UNIT_Cnt_C_Volume/", 14162, kVolume, 43, 43, 1},
    {"p14161_32_HART_UNIT_Cnt_C_Mass/", 14161, kMass, 61, 61, 1},
    {"p14165_32_HART_UNIT_Cnt_D_Volume/", 14165, kVolume, 43, 43, 1},
    {"p14164_32_HART_UNIT_Cnt_D_Mass/", 14164, kMass, 61, 61, 1},
    {"p4760_32_HART_UNIT_Massflow_Concxflow1/", 4760, kMassFlow, 73, 73, 2},
    {"p4761_32_HART_UNIT_Volumeflow_Concxflow1/", 4761, kVolumeFlow, 19, 28, 2},
    {"p4763_32_HART_UNIT_Massflow_Concxflow2/", 4763, kMassFlow, 73, 73, 2},
    {"p4764_32_HART_UNIT_VolumeflowConcxflow2/", 4764, kVolumeFlow, 19, 28, 2},
};
constexpr size_t kRowCount = std::size(kRows);

// The sub number each record is created with. The "_32" records carry 33 here, so it can't be
// taken from the name.
constexpr uint8_t kWorkingSub = 33;
constexpr uint8_t kStoredSub = 37;

// Back, Next, Cancel of states 0 (source) and 1 (done).
constexpr StateButtons kStates[] = {{false, true, false}, {false, true, false}};
// The step that says the units were written: its Finish sends and decides nothing.
constexpr int16_t kFinish = 1;
// The write of the units, sent from step 1: a page released meanwhile would leave the converter
// with part of the set.
constexpr uint32_t kOwed = 1u << 0;

constexpr int kWhite = 0xFFFFFF;

// clang-format off
#define UNIT_LABEL(name, panel, top, width, height)                                           \
    {New<widgets::Label>, name, -1, panel, 120, top, width, height, "",                        \
     {{"FontName", "Arial"}, {"FontSize", 9.0}}}
// The one place argument is both left and top, so picStep1 sits at 240, 240 and picStep2 at 360,
// 360.
#define UNIT_PANEL(name, place)                                                               \
    {New<widgets::PictureBox>, name, -1, "", place, place, 6255, 3615, "",                     \
     {{"BackColor", kWhite}, {"BorderStyle", 0}}}
// clang-format on

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 7245, 6390, ""},
    {New<widgets::Shape>,
     "ShapeBackground",
     -1,
     "",
     120,
     120,
     6615,
     5175,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}}},
    {New<widgets::Shape>,
     "Shape",
     0,
     "",
     120,
     120,
     6615,
     4065,
     "",
     {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", widgets::vbWhite}}},
    UNIT_PANEL("picStep1", 240),
    UNIT_LABEL("lblGDC2HART", "picStep1", 240, 5295, 495),
    UNIT_LABEL("lblDefault2HART", "picStep1", 840, 5295, 495),
    {New<framework::ctlParameter>,
     "ctlParameter1",
     0,
     "picStep1",
     120,
     1800,
     3705,
     315,
     "",
     {{"ParameterTag", kMode},
      {"LabelText", "HART_UNIT_MODE"},
      {"ControlType", 3},
      {"LabelWidth", -45},
      {"UnitWidth", 0},
      {"UnitText", "Unit"},
      {"BackColor", kWhite},
      {"FontName", "Arial"},
      {"FontSize", 9.75}}},
    UNIT_LABEL("lblPressNext", "picStep1", 3240, 5295, 255),
    UNIT_PANEL("picStep2", 360),
    UNIT_LABEL("lblStopCopyTransaction", "picStep2", 240, 5415, 975),
    {New<ui::ctlVmProgBar>,
     "ctlVmProgBar",
     -1,
     "",
     120,
     4560,
     6015,
     315,
     "",
     {{"VmColorStyle", 1}, {"MaxValue", 1}}},
    DTM_METHOD_HELP(2160, 5400),
    DTM_METHOD_SITE};

// Turns "p14176_32_HART_UNIT_Flowspeed/" into "p14176_37_HART_UNIT_Flowspeed/". A name without
// "_32_" would make replace throw std::out_of_range.
std::string StoredRecord(const HartUnitRow& row) {
    std::string name = row.Record;
    name.replace(name.find("_32_"), 4, "_37_");
    return name;
}

// Drops the closing "/": the one member of a unit record bears the record's own name.
std::string Member(const std::string& record) {
    return record.substr(0, record.size() - 1);
}

// The 34 temporary records ("_32" rows 1 to 17, then "_37" rows 1 to 17) as the shared
// record tables, built once from the rows.
struct UnitRecords {
    // With 17 rows: 0 to 16 the "_32" records, 17 to 33 the "_37" records, then their members in
    // the same order from 34 and from 51.
    std::vector<std::string> Names;  // record names, then member names
    std::vector<TemporaryValue> Values;
    std::vector<TemporaryRecord> Records;

    // Values and Records keep raw pointers into Names, and Records also keeps spans into Values.
    // Each vector is therefore filled completely before the next loop takes addresses in it; a
    // later push_back could leave them dangling. A copy of this object would still point into the
    // first one.
    UnitRecords() {
        Names.reserve(4 * kRowCount);
        Values.reserve(2 * kRowCount);
        for (const uint8_t sub : {kWorkingSub, kStoredSub}) {
            for (const HartUnitRow& row : kRows) {
                Names.push_back(sub == kWorkingSub ? std::string(row.Record) : StoredRecord(row));
            }
        }
        for (size_t i = 0; i < 2 * kRowCount; ++i) Names.push_back(Member(Names[i]));
        // Both halves share the rows through the remainder: i = 20 is row 3, temperature, and its
        // member name is Names[54]. A "_37" value thus starts with the same default code as its
        // "_32" twin.
        for (size_t i = 0; i < 2 * kRowCount; ++i) {
            const HartUnitRow& row = kRows[i % kRowCount];
            Values.push_back({Names[2 * kRowCount + i].c_str(), datamodel::dvtUInt8,
                              static_cast<double>(row.DefaultCode), 5, datamodel::pctList, 0,
                              nullptr, true});
        }
        for (size_t i = 0; i < 2 * kRowCount; ++i) {
            const HartUnitRow& row = kRows[i % kRowCount];
            Records.push_back({Names[i].c_str(), row.Number,
                               i < kRowCount ? kWorkingSub : kStoredSub, false,
                               std::span<const TemporaryValue>(&Values[i], 1)});
        }
    }
    std::string Record(size_t row, bool stored) const {
        return Names[row + (stored ? kRowCount : 0)];
    }
    // The full path of a value: row 3, stored, joins Names[20] and Names[54] to
    // "p14179_37_HART_UNIT_Temperature/p14179_37_HART_UNIT_Temperature".
    std::string Value(size_t row, bool stored) const {
        return Record(row, stored) + Names[2 * kRowCount + row + (stored ? kRowCount : 0)];
    }
};

// Built on the first call and kept to the program's end, so the pointers inside stay valid. Take
// it by reference.
const UnitRecords& Units() {
    static const UnitRecords units;
    return units;
}

}  // namespace

std::span<const HartUnitRow> HartUnitRows() {
    return kRows;
}

// kOwed sets bit 0, the place of WriteRequest in the Requests enum, and kFinish is the state a
// successful write enters. Reordering the enum or the states means changing these too.
GDC_Unit_to_HART::GDC_Unit_to_HART()
    : PrintedMethod(
          MethodDesign{"GDC_Unit_to_HART", kForm, 2, kStates, 2, true, kOwed, 0, kFinish}) {}

// --- Temporary elements --------------------------------------------------------------------------

void GDC_Unit_to_HART::AddTemporaryParameters() {
    // Clears what an earlier call left, so that each element is created anew with its starting
    // value.
    RemoveTemporaryParameters();
    const auto context = RequireContext();
    framework::Parameters& p = *context->Parameters();

    // The choice of the source; it is never exchanged with the device.
    const auto mode = datamodel::CreateDataElement(p, kMode, platform::Variant(int16_t{0}),
                                                   datamodel::dvtUInt8, -1);
    mode->Temporary = true;
    // Choosing a source must not mark the data set as changed; the other mode bits stay.
    mode->ElementMode &= ~datamodel::emMarksDataSetChanged;
    mode->SetControlType(datamodel::pctList);
    mode->RequiredUserLevel = 2;
    datamodel::LoadElementTextsByKey(*context, *mode);
    // The choice starts at 0, so Next copies the data set's units unless the user picks 1. The
    // change is announced only once the value is in place.
    mode->StoreValue(RequireContext().get(), mode->InitialValue);
    p.DataChanged(mode, "");

    const UnitRecords& units = Units();
    // Has to come before the loop below, which fetches each of these values by its path.
    AddTemporaryRecords(*context, units.Records);
    const framework::HartUnits* table = nullptr;
    // If the lookup fails, table stays null: the records are still set up, only without the lists
    // from the unit table.
    IgnoringErrors([&] { table = datamodel::HartUnitsOf(*context); });
    for (const bool stored : {false, true}) {
        for (size_t row = 0; row < kRowCount; ++row) {
            const auto value = datamodel::AsDataElement(p.Item(units.Value(row, stored)));
            value->ElementMode &= ~datamodel::emMarksDataSetChanged;
            // UserMayWrite reads this level back from the "_32" elements, not from kRows.
            value->RequiredUserLevel = kRows[row].UserLevel;
            value->SetIsUnit(true);
            // Set before the list is built, as the base code selects it: temperature asks for the
            // list of base 35, though its default code is 32.
            value->nBaseUnit = kRows[row].BaseCode;
            // A unit reads the same in every list: the unit table gives the texts.
            if (table) value->SetValueList(datamodel::UnitValueList(*table, value->nBaseUnit));
        }
    }
}

void GDC_Unit_to_HART::RemoveTemporaryParameters() {
    const auto context = GetDTMContext();
    // Without a context there is nothing to remove from, so this returns quietly instead of
    // requiring one.
    if (!context) return;
    // Guarded by itself, so an error over the choice does not keep the unit records from being
    // removed.
    IgnoringErrors([&] { context->Parameters()->Remove(kMode); });
    RemoveTemporaryRecords(*context, Units().Records);
}

// --- Step buttons --------------------------------------------------------------------------------

bool GDC_Unit_to_HART::UserMayWrite() {
    // The set is written whole or not at all, so the strictest row decides: with levels 1 and 2 in
    // the table the result is 2, and a user of level 1 may not write even the rows that ask for 1.
    int32_t required = 0;
    for (size_t row = 0; row < kRowCount; ++row) {
        required = std::max(
            required,
            datamodel::AsDataElement(Element(Units().Value(row, false)))->RequiredUserLevel);
    }
    return RequireContext()->UserAccess()->UserLevel() >= required;
}

void GDC_Unit_to_HART::OnStepButton(int16_t Index) {
    const int16_t state = IDDMethod_MethodState();
    // Looked at before the state, so Cancel works on both steps.
    if (Index == sbCancel) {
        Cancel();
        return;
    }
    if (Index != sbNext) return;
    if (state == 1) {
        IDDMethod_ChangeState(0);
        return;
    }
    if (state != 0) return;
    const int32_t mode = platform::CLng(datamodel::AsDataElement(Element(kMode))->TransientValue);
    // Any other choice does nothing: no message, no new run.
    if (mode != 0 && mode != 1) return;
    if (!UserMayWrite()) {
        ShowMessage("user_level_too_low");
        return;
    }
    // Must precede both branches: an exchange started before it would belong to the previous run,
    // and OnExchangeFinished would drop its completion.
    NewRun();
    if (mode == 1) {
        // Only starts the read; the copy and the write follow in OnExchangeFinished.
        ReadStoredHartUnits();
    } else if (CopyDeviceUnitsToHartUnits()) {
        WriteHartUnits(false);
    } else {
        // The copy refused before anything was sent, so no exchange is open and the wizard stays
        // on step 1.
        ShowMessage("error_during_communication");
    }
}

void GDC_Unit_to_HART::Cancel() {
    // Completions of exchanges still under way belong to an earlier run from now on.
    int32_t status = 0;
    // The status handed back is not used; Cancel goes on whatever it says.
    Request(WriteRequest).ClearRequests(status);
    Request(ReadRequest).ClearRequests(status);
    NewRun();
    IDDMethod_ChangeState(0);
    SetPointer(kDefaultPointer);
    // Comes last, with the wizard already back on step 1. A write still on the line is waited for,
    // but its completion is no longer current and moves nothing.
    WaitForOwedExchanges();
}

void GDC_Unit_to_HART::EndWithMessage(const std::string& key, const platform::Variant& ExtraData) {
    // The state is left alone, as the callers reach this only in state 0. ExtraData goes along
    // because the kind of failure decides whether a message appears.
    ShowExchangeFailure(key, ExtraData);
    GiveStateButtonsBack();
}

// --- Copies --------------------------------------------------------------------------------------

bool GDC_Unit_to_HART::CopyDeviceUnitsToHartUnits() {
    return CopyUnits(false);
}

bool GDC_Unit_to_HART::CopyStoredToHartUnits() {
    return CopyUnits(true);
}

// Works in two passes, first checking every source and then storing. If only the last row lacks a
// code, no "_32" value has been touched yet when this returns false.
bool GDC_Unit_to_HART::CopyUnits(bool stored) {
    const UnitRecords& units = Units();
    const auto source = [&](size_t row) {
        return datamodel::AsDataElement(
            Element(stored ? units.Value(row, true) : std::string(kRows[row].DeviceUnit)));
    };
    // A unit code that was never read (or set) is never written.
    for (size_t row = 0; row < kRowCount; ++row) {
        const platform::Variant& code = source(row)->TransientValue;
        // Tests for a missing value, not for zero. ReadStoredHartUnits empties the "_37" values
        // beforehand, so a row its read did not deliver is caught here.
        if (code.IsEmpty() || code.IsNull()) return false;
    }
    framework::Parameters& p = *RequireContext()->Parameters();
    for (size_t row = 0; row < kRowCount; ++row) {
        const auto target = Element(units.Value(row, false));
        const datamodel::DataElementRef copy = datamodel::AsDataElement(target);
        copy->StoreValue(RequireContext().get(), source(row)->TransientValue);
        // A code the project holds no valid value for goes with its state: the write names
        // the unit to set and sends nothing.
        copy->CarryValueStateOf(*source(row));
        // Announced last, when both the code and its state are in place.
        p.DataChanged(target, "");
    }
    return true;
}

// --- Exchanges -----------------------------------------------------------------------------------

void GDC_Unit_to_HART::ReadStoredHartUnits() {
    // Only what this read delivers may be copied.
    std::vector<ExchangeItem> items;
    for (size_t row = 0; row < kRowCount; ++row) {
        datamodel::AsDataElement(Element(Units().Value(row, true)))
            ->StoreValue(RequireContext().get(), platform::Variant());
        // The flag after the name is the direction: false reads the record, true in WriteHartUnits
        // writes it.
        items.push_back({Units().Record(row, true), false});
    }
    // When the start is refused no completion will follow, so the buttons must be given back here.
    if (!StartExchange(ReadRequest, items, true, true)) {
        GiveStateButtonsBack();
        return;
    }
    // Leaves only Cancel enabled, so a second Next cannot start another exchange while this one is
    // under way.
    SetWizardButtons(false, false, true);
    SetPointer(kHourglass);
}

void GDC_Unit_to_HART::WriteHartUnits(bool stored) {
    std::vector<ExchangeItem> items;
    for (size_t row = 0; row < kRowCount; ++row) {
        ExchangeItem item{Units().Record(row, false), true};
        // The stored set goes back to the converter as it was read, row by row, a code this
        // project's list lacks too: no row shows it, and nothing the user sets would change what
        // the next read brings.
        if (stored) {
            // Pairs the "_32" path with the code held by its "_37" twin. For choice 0 nothing is
            // carried, and the write relies on the values and states CopyUnits stored.
            item.Carries.push_back(
                {Units().Value(row, false),
                 datamodel::AsDataElement(Element(Units().Value(row, true)))->TransientValue});
        }
        items.push_back(std::move(item));
    }
    if (!StartExchange(WriteRequest, items, true, true)) {
        GiveStateButtonsBack();
        return;
    }
    SetWizardButtons(false, false, true);
    SetPointer(kHourglass);
}

void GDC_Unit_to_HART::OnExchangeFinished(int index, const platform::Variant& ExtraData,
                                          bool current) {
    // After Cancel a completion neither copies nor writes nor moves the wizard.
    if (!current || IDDMethod_MethodState() != 0) return;
    if (index == ReadRequest) {
        bool failed = ExchangeFailed(ExtraData);
        // The exchange as a whole may succeed while single records fail, so each one is checked;
        // the first failure ends the loop.
        for (size_t row = 0; row < kRowCount && !failed; ++row) {
            failed = RecordFailed(*datamodel::AsDataElement(Element(Units().Record(row, true))));
        }
        // The order matters: the copy runs only after a complete read, and can itself still refuse
        // when a code is missing.
        if (failed || !CopyStoredToHartUnits()) {
            EndWithMessage("error_during_communication", ExtraData);
            return;
        }
        // Goes on in the same run, without NewRun, so one Cancel makes the read and the write that
        // follows it stale alike.
        WriteHartUnits(true);
        return;
    }
    if (index == WriteRequest) {
        if (ExchangeFailed(ExtraData)) {
            EndWithMessage("error_during_communication", ExtraData);
            return;
        }
        // From here on the state check at the top turns away any further completion.
        IDDMethod_ChangeState(1);
        SetPointer(kDefaultPointer);
    }
}

}  // namespace ui::methods
