#include "ui/methods/calibration/calib_zero.h"

#include <exception>

#include "datamodel/data_element.h"
#include "datamodel/hart_request.h"
#include "framework/gui_manager.h"
#include "framework/parameters.h"
#include "ui/methods/method_form_rows.h"
#include "ui/methods/temporary_records.h"
#include "ui/methods/working_copy.h"
#include "widgets/common_controls.h"

namespace ui::methods {

namespace {

using widgets::New;

constexpr const char* kMode = "Zero_Calib_Mode";
constexpr const char* kWorkingRecord = "s53200_32_zero_calib_value_t/";
constexpr const char* kWorkingOffset =
    "s53200_32_zero_calib_value_t/p53201_32_f_zero_flow_offset_percent_t";
constexpr const char* kWorkingTemperature =
    "s53200_32_zero_calib_value_t/p53203_32_f_temperature_when_zero_calibrat_t";
constexpr const char* kFactoryRecord = "p53201_37_f_zero_flow_offset_percent/";
constexpr const char* kFactoryOffset =
    "p53201_37_f_zero_flow_offset_percent/p53201_37_f_zero_flow_offset_percent";
constexpr const char* kDataSetOffset =
    "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent";
constexpr const char* kDataSetTemperature =
    "s53200_32_zero_calib_value/p53203_32_f_temperature_when_zero_calibrat";
constexpr const char* kFunctionRecord = "s1691_12_fkt_calib_zero_flow/";
constexpr const char* kMeasuredOffset = "ZERO_CAL_DELAYED/ZERO_FLOW_OFFSET_PERCENT";
constexpr const char* kMeasuredTemperature = "ZERO_CAL_DELAYED/TEMPERATURE_WHEN_ZERO_CALIBRAT";
constexpr const char* kRunningFlag = "IsMethodRunning";

constexpr uint8_t kPercent = 57;

// Back, Next, Cancel of states 0 (source), 1 (measuring), 2 (new value) and 3 (done).
constexpr StateButtons kStates[] = {
    {false, true, false}, {false, false, true}, {false, true, true}, {false, true, false}};
// The last step (step 4: the offset is written): its Finish sends and decides nothing.
constexpr int16_t kFinish = 3;

constexpr int kWhite = 0xFFFFFF;

// A write of the working record still under way after a Cancel keeps the page.
constexpr uint32_t kOwed = 1u << 0;

// clang-format off
#define ZERO_LABEL(name, top, width, height)                                                  \
    {New<widgets::Label>, name, -1, "picStep1", 120, top, width, height, "",                   \
     {{"FontName", "Arial"}, {"FontSize", 9.0}}}
#define ZERO_HINT(name, panel, height)                                                        \
    {New<widgets::Label>, name, -1, panel, 120, 240, 5415, height, "",                         \
     {{"FontName", "Arial"}, {"FontSize", 9.0}}}
// clang-format on

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 7125, 6045, ""},
    DTM_METHOD_SHAPES(120, 360, 6735, 4575, 3825),
    {New<widgets::PictureBox>,
     "picStep1",
     -1,
     "",
     240,
     240,
     6135,
     3615,
     "",
     {{"BackColor", kWhite}, {"BorderStyle", 0}}},
    ZERO_LABEL("lblAutomatic", 240, 5775, 255),
    ZERO_LABEL("lblDefault", 480, 5775, 255),
    ZERO_LABEL("lblStored", 720, 5775, 255),
    ZERO_LABEL("lblManual", 960, 5775, 495),
    ZERO_LABEL("lblStartCalibration", 1560, 5775, 615),
    {New<framework::ctlParameter>,
     "ctlParameter",
     0,
     "picStep1",
     120,
     2520,
     3705,
     315,
     "",
     {{"ParameterTag", kMode},
      {"LabelText", "CAL_MODE"},
      {"ControlType", 3},
      {"LabelWidth", -45},
      {"UnitWidth", 0},
      {"FontName", "Arial"},
      {"FontSize", 9.75}}},
    ZERO_LABEL("lblPressNext", 3240, 5775, 255),
    {New<widgets::PictureBox>,
     "picStep2",
     -1,
     "",
     360,
     360,
     6135,
     3615,
     "",
     {{"BackColor", kWhite}, {"BorderStyle", 0}}},
    {New<widgets::Label>,
     "lblpleasewait",
     -1,
     "picStep2",
     120,
     240,
     5415,
     975,
     "please wait",
     {{"FontName", "Arial"}, {"FontSize", 9.0}}},
    {New<widgets::ProgressBar>, "ProgressBar1", -1, "picStep2", 120, 1320, 3375, 255, ""},
    {New<widgets::TextBox>,
     "Text1",
     -1,
     "picStep2",
     120,
     1680,
     2055,
     375,
     "",
     {{"Visible", false}}},
    {New<widgets::PictureBox>,
     "picStep3",
     -1,
     "",
     480,
     480,
     6135,
     3615,
     "",
     {{"BackColor", kWhite}, {"BorderStyle", 0}}},
    ZERO_HINT("lbleditandcontinue", "picStep3", 975),
    {New<framework::ctlParameter>,
     "ctlParameter",
     2,
     "picStep3",
     120,
     1320,
     4695,
     315,
     "",
     {{"ParameterTag", kDataSetOffset},
      {"ControlType", 1},
      {"Locked", true},
      {"LabelWidth", -35},
      {"FontName", "Arial"},
      {"FontSize", 9.0}}},
    {New<framework::ctlParameter>,
     "ctlParameter",
     3,
     "picStep3",
     120,
     1680,
     4695,
     315,
     "",
     {{"ParameterTag", kWorkingOffset},
      {"ControlType", 1},
      {"LabelWidth", -35},
      {"FontName", "Arial"},
      {"FontSize", 9.0}}},
    {New<widgets::PictureBox>,
     "picStep4",
     -1,
     "",
     600,
     600,
     6135,
     3615,
     "",
     {{"BackColor", kWhite}, {"BorderStyle", 0}}},
    ZERO_HINT("lblStopCalibration", "picStep4", 975),
    {New<ui::ctlVmProgBar>,
     "ctlVmProgBar",
     -1,
     "",
     120,
     4680,
     6375,
     315,
     "",
     {{"VmColorStyle", 1}, {"MaxValue", 3}}},
    DTM_METHOD_HELP(2160, 5040),
    DTM_METHOD_SITE};

// The working copy of the device's zero calibration record (writable) and the factory offset.
constexpr TemporaryValue kWorkingValues[] = {
    {"p53201_32_f_zero_flow_offset_percent_t", 8, 0, 5, 1, kPercent, nullptr, true},
    {"p53203_32_f_temperature_when_zero_calibrat_t", 8, 293.15, 9, 1, 35,
     "p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur", true},
};
constexpr TemporaryValue kFactoryValues[] = {
    {"p53201_37_f_zero_flow_offset_percent", 8, 0, 5, 1, kPercent, nullptr, true},
};
const TemporaryRecord kRecords[] = {
    {kWorkingRecord, 53200, 33, false, kWorkingValues},
    {kFactoryRecord, 53201, 37, false, kFactoryValues},
};

// What a write of the working record leaves in the data set's zero-point record.
constexpr CopiedMember kCopiedMembers[] = {{kWorkingOffset, kDataSetOffset},
                                           {kWorkingTemperature, kDataSetTemperature}};
constexpr WorkingCopy kWrittenCopy[] = {{kWorkingRecord, kCopiedMembers}};

}  // namespace

Calib_Zero::Calib_Zero()
    : DelayedFunctionMethod(
          MethodDesign{"Calib_Zero", kForm, 4, kStates, 2, true, kOwed, 0, kFinish},
          kZeroCalibrationFunction) {
    // The data set's offset row's "not used", set while the run is at work, goes back on every
    // way out.
    Notes().GoesBackAtEveryEnd(kDataSetOffset, framework::StoredPart::Mark);
}

// --- Set-up and release --------------------------------------------------------------------------

void Calib_Zero::InitControls() {
    MethodTemplate::InitControls();
    m_Function.Init(RequireContext(), Get<widgets::ProgressBar>("ProgressBar1"),
                    Get<widgets::TextBox>("Text1"));
}

bool Calib_Zero::ExitControls() {
    m_Function.Terminate();
    RestoreDataSetValidity();
    return MethodTemplate::ExitControls();
}

void Calib_Zero::AddTemporaryParameters() {
    const auto context = RequireContext();
    AddTemporaryRecords(*context, kRecords);
    for (const char* name : {kWorkingOffset, kFactoryOffset}) {
        const auto element = datamodel::AsDataElement(Element(name));
        element->RequiredUserLevel = 2;
        element->SetRange(0, platform::Variant(-10.0), platform::Variant(10.0));
        element->nUnit = kPercent;
        element->SetValueFormat("#0.000");
    }
    const auto temperature = datamodel::AsDataElement(Element(kWorkingTemperature));
    temperature->RequiredUserLevel = 2;
    temperature->SetValueFormat("#0.0");
}

void Calib_Zero::RemoveTemporaryParameters() {
    if (const auto context = GetDTMContext()) RemoveTemporaryRecords(*context, kRecords);
}

void Calib_Zero::ArrangeAlternativeRows() {
    const auto dataSetRow = Find("ctlParameter", 2);
    const auto workingRow = Find("ctlParameter", 3);
    if (!dataSetRow || !workingRow) return;
    workingRow->Move(workingRow->Left(), dataSetRow->Top(), workingRow->Width(),
                     workingRow->Height());
}

// --- Elements ------------------------------------------------------------------------------------

void Calib_Zero::SetElementValidity(const std::string& name, bool Validity) {
    const auto element = Element(name);
    datamodel::AsDataElement(element)->SetValidity(Validity);
    RequireContext()->Parameters()->DataChanged(element, "");
}

void Calib_Zero::CopyValue(const std::string& from, const std::string& to) {
    const auto target = Element(to);
    const auto source = datamodel::AsDataElement(Element(from));
    const auto copy = datamodel::AsDataElement(target);
    copy->StoreValue(RequireContext().get(), source->TransientValue);
    // A number goes with the unit it is counted in: the base unit where the unit setting names a
    // code that converts nothing, so the write refuses it by that setting, not by a failed
    // conversion.
    if (datamodel::UnitElementOf(*RequireContext(), copy->Name)) copy->nUnit = source->nUnit;
    // A value the project holds no valid value for goes with its state: no write sends it.
    copy->CarryValueStateOf(*source);
    RequireContext()->Parameters()->DataChanged(target, "");
}

void Calib_Zero::RestoreDataSetValidity() {
    const auto context = GetDTMContext();
    if (!context || !context->Parameters()->Exists(kDataSetOffset)) return;
    const auto noted =
        Notes().NotedPersistedFlags(*datamodel::AsDataElement(Element(kDataSetOffset)));
    if (noted) SetElementValidity(kDataSetOffset, (*noted & datamodel::sfValidity) != 0);
}

// --- States and step buttons ---------------------------------------------------------------------

void Calib_Zero::OnEnterState(int16_t NewState) {
    if (NewState == 0) RestoreDataSetValidity();
}

void Calib_Zero::OnStepButton(int16_t Index) {
    const int16_t state = IDDMethod_MethodState();
    switch (Index) {
        case sbNext:
            if (state == 0) {
                BeginRun();
            } else if (state == 2) {
                WriteZeroCalibValue();
            } else if (state == 3) {
                IDDMethod_ChangeState(0);
            }
            break;
        case sbCancel:
            if (state == 1 || state == 2) Cancel();
            break;
        default:  // Back is off in every state
            break;
    }
}

void Calib_Zero::BeginRun() {
    m_bCancelled = false;
    NewRun();
    const int32_t mode = platform::CLng(datamodel::AsDataElement(Element(kMode))->TransientValue);
    if (!Request(ReadValues).IsRunning() && !Request(WriteValue).IsRunning()) {
        BeginRun(mode);
        return;
    }
    // An earlier run's read or write is still on the line: its answer lands in the working
    // record, and its completion copies that record into the data set. This run fills the
    // record only once they have completed.
    if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(false);
    SetPointer(kHourglass);
    AfterExchanges({WriteValue, ReadValues}, [this, mode] {
        SetPointer(kDefaultPointer);
        if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(true);
        BeginRun(mode);
    });
}

void Calib_Zero::BeginRun(int32_t mode) {
    m_MeasuredOffset.clear();
    if (mode == 0) {
        // The flag is checked before the start is sent; it is claimed when the converter
        // accepts the function.
        const platform::Variant& flag =
            datamodel::AsDataElement(Element(kRunningFlag))->TransientValue;
        if (!flag.IsEmpty() && !flag.IsNull() && platform::CBool(flag) && !HoldsRunningFlag()) {
            ShowMessage("unable_to_start_method");
            return;
        }
    }
    SetElementValidity(kWorkingOffset, false);
    SetElementValidity(kDataSetOffset, false);
    switch (mode) {
        case 0:
            SetElementValidity(kWorkingOffset, true);
            m_Function.AddCalibCmdParam();
            if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(false);
            m_Function.Start(kFunctionRecord);
            break;
        case 1:
            ReadZeroCalibValues();
            break;
        case 2:
            SetElementValidity(kWorkingOffset, true);
            ReadZeroCalibValues();
            break;
        case 3:
            // The data set's offset and temperature are written as they are.
            SetElementValidity(kDataSetOffset, true);
            CopyValue(kDataSetOffset, kWorkingOffset);
            CopyValue(kDataSetTemperature, kWorkingTemperature);
            IDDMethod_ChangeState(2);
            break;
        default:
            break;
    }
}

void Calib_Zero::Cancel() {
    m_bCancelled = true;
    NewRun();
    m_bWriting = false;
    m_Function.Cancel();
    m_Function.RemoveCalibCmdParam();
    IDDMethod_ChangeState(0);
    SetPointer(kDefaultPointer);
    WaitForOwedExchanges();
}

// --- Exchanges -----------------------------------------------------------------------------------

void Calib_Zero::WriteZeroCalibValue() {
    if (m_bWriting) return;
    // Step 4 follows the write's successful completion.
    m_bWriting = true;
    if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(false);
    SetPointer(kHourglass);
    // A write that a Cancel left under way ends first.
    AfterExchange(WriteValue, [this] {
        if (StartExchange(WriteValue, {WrittenRecord()}, true, true)) return;
        m_bWriting = false;
        SetPointer(kDefaultPointer);
        if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(true);
    });
}

ExchangeItem Calib_Zero::WrittenRecord() {
    ExchangeItem item{kWorkingRecord, true};
    if (platform::CLng(datamodel::AsDataElement(Element(kMode))->TransientValue) != 3) return item;
    // The source "data set" writes what the step shows at the moment it writes: the data set's
    // offset and temperature, copied now (an upload, a page read or an import may have changed
    // them since the run began). The offset the data set holds as the converter's own goes back
    // as it holds it, also outside the working copy's range; the temperature, which the step
    // does not show, is weighed as the working copy's, so a temperature unit that converts
    // nothing is named by the Units row.
    CopyValue(kDataSetOffset, kWorkingOffset);
    CopyValue(kDataSetTemperature, kWorkingTemperature);
    if (datamodel::AsDataElement(Element(kDataSetOffset))->HoldsConvertersValue()) {
        item.Carries.push_back(
            {kWorkingOffset, datamodel::AsDataElement(Element(kWorkingOffset))->TransientValue});
    }
    return item;
}

void Calib_Zero::ReadZeroCalibValues() {
    StartExchange(ReadValues, {{kWorkingRecord, false}, {kFactoryRecord, false}}, true, false);
}

void Calib_Zero::OnExchangeFinished(int index, const platform::Variant& ExtraData, bool current) {
    const bool failed = ExchangeFailed(ExtraData);
    if (index == ReadValues) {
        if (!current || IDDMethod_MethodState() != 0) return;
        SetPointer(kDefaultPointer);
        if (failed) {
            // Nothing read: the method stays on step 1 with Next.
            ShowMessage("error_during_connection");
            RestoreDataSetValidity();
            return;
        }
        const int32_t mode =
            platform::CLng(datamodel::AsDataElement(Element(kMode))->TransientValue);
        if (mode == 1) CopyValue(kFactoryOffset, kWorkingOffset);
        IDDMethod_ChangeState(mode > 0 ? 2 : 0);
        return;
    }
    if (index == WriteValue) {
        // What the converter took, or may have taken, reaches the data set, also after a
        // Cancel.
        RecordWrittenCopies(*RequireContext(), Request(WriteValue), kWrittenCopy);
        if (!current) return;
        m_bWriting = false;
        SetPointer(kDefaultPointer);
        if (failed) {
            // The data set keeps its offset; the user may write again or cancel.
            ShowExchangeFailure("error_during_connection", ExtraData);
            if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(true);
            return;
        }
        IDDMethod_ChangeState(3);
    }
}

// --- The delayed function ------------------------------------------------------------------------

std::string Calib_Zero::StoredResultText() const {
    if (m_MeasuredOffset.empty()) return DelayedFunctionMethod::StoredResultText();
    const auto context = RequireContext();
    const auto offset = datamodel::AsDataElement(Element(kDataSetOffset));
    const std::string unit = offset->UnitString(*context);
    std::string held = offset->GetDisplayValue(offset->TransientValue, *context);
    if (const std::string shown = " [" + unit + "]"; !unit.empty() && held.ends_with(shown)) {
        held.resize(held.size() - shown.size());
    }
    std::string measured = m_MeasuredOffset;
    if (!unit.empty()) {
        held += " " + unit;
        measured += " " + unit;
    }
    return MessageText("zero_offset_stored", {measured, held});
}

void Calib_Zero::OnFunctionAccepted() {
    // The delayed function has made the data set's offset and temperature unknown: the
    // converter stores what it measures when the function ends, also after a Cancel.
    IDDMethod_ChangeState(1);
    if (IDDMethod_MethodState() == 1) return;
    // Another method took the flag meanwhile: the function's polls, timer and page lock stop.
    m_Function.Cancel();
    m_Function.RemoveCalibCmdParam();
    RestoreDataSetValidity();
    SetWizardButtons(false, true, false);
    SetPointer(kDefaultPointer);
}

void Calib_Zero::OnFunctionFinished() {
    if (IDDMethod_MethodState() != 1) return;
    // In its own digits: the converter holds the number, not the row's rounding of it.
    m_MeasuredOffset =
        platform::CStr(datamodel::AsDataElement(Element(kMeasuredOffset))->TransientValue);
    CopyValue(kMeasuredOffset, kWorkingOffset);
    CopyValue(kMeasuredTemperature, kWorkingTemperature);
    SetPointer(kDefaultPointer);
    IDDMethod_ChangeState(2);
    m_Function.RemoveCalibCmdParam();
    m_Function.UnlockPages();
}

void Calib_Zero::OnFunctionFailed() {
    SetPointer(kDefaultPointer);
    if (IDDMethod_MethodState() == 0) {
        // A start answered busy, failed or neither: Next again on step 1.
        RestoreDataSetValidity();
        SetWizardButtons(false, true, false);
    }
    // The time-out, or the end of a run of unknown duration, leaves step 2 with Cancel.
}

}  // namespace ui::methods
