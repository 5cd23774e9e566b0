/*
 * Starts a function in the converter whose result comes later, then polls until it has finished,
 * failed, timed out or been cancelled. AddCalibCmdParam has to create the temporary records before
 * Start sends the function's record; the control byte of the answer then leads to Accept or
 * RefuseStart. After Accept, a poll answered with a running status sends the next one, while the
 * timer watches the deadline and repeats polls whose exchange failed. The run number m_Run ties
 * these paths together: Start, Fail and Cancel advance it, so a completion that belongs to an
 * earlier run is recognised as stale.
 */
#include "ui/methods/delayed_function.h"

#include <exception>

#include "datamodel/data_element.h"
#include "datamodel/device_records.h"
#include "datamodel/element_creation.h"
#include "datamodel/text_services.h"
#include "framework/gui_manager.h"
#include "framework/parameters.h"
#include "platform/event_loop.h"
#include "ui/methods/ignoring_errors.h"
#include "ui/methods/working_copy.h"

namespace ui::methods {

namespace {

// Used twice: to create the function records, and to compare with the SUB byte of a poll answer
// when deciding whether the busy function is this one.
constexpr uint8_t kFunctionSub = 13;
constexpr int16_t kReadCommand = 128;
constexpr int16_t kDelayedCommand = 131;
constexpr int32_t kReadOnlyFlag = 0x1;
constexpr int32_t kServiceLevel = 2;
// An answer counts as delayed when, of the bits 128, 64 and 1, just the last is set. A control
// byte of 3 passes (3 & 193 = 1); the busy code 132 does not (132 & 193 = 128).
constexpr uint8_t kDelayedMask = 193;
constexpr uint8_t kDelayed = 1;
constexpr uint8_t kBusy = 132;
constexpr int32_t kHourglass = 11;
// The member that takes the control byte of the start's answer (header byte 3): the header
// itself keeps the bytes the record is addressed with.
constexpr DelayedMember kControlByte = {"GDC_Control", 2, 3, 0, false};
constexpr int32_t kDefaultPointer = 0;

// 1970-01-01 as a file time, and ticks per millisecond and second.
constexpr uint64_t kUnixEpochFileTime = 116444736000000000ULL;
constexpr uint64_t kTicksPerMs = 10000;
constexpr double kTicksPerSecond = 10000000.0;

// Position 5 is also where GDC_DelayTime is read, so the same answer bytes are laid out in two
// ways. Accept uses the delay only when the control byte has reported a delayed answer.
constexpr DelayedMember kZeroFunctionResults[] = {
    {"p1692_12_f_zero_flow_offset_percent", 8, 5, 0, true},
    {"p1693_12_f_temperature_when_zero_calibrat", 8, 9, 0, true},
};
constexpr DelayedFunctionRecord kZeroFunctions[] = {
    {"s1691_12_fkt_calib_zero_flow/", 1691, kZeroFunctionResults}};
// The data set's zero-point record, where the converter stores what it measured.
constexpr const char* kZeroDataSetResults[] = {
    "s53200_32_zero_calib_value/p53201_32_f_zero_flow_offset_percent",
    "s53200_32_zero_calib_value/p53203_32_f_temperature_when_zero_calibrat"};
// These positions follow the status members below, which start at positions 0 to 6 of the same
// answer.
constexpr DelayedMember kZeroDelayedResults[] = {
    {"ZERO_FLOW_OFFSET_PERCENT", 8, 8, 57, false},
    {"TEMPERATURE_WHEN_ZERO_CALIBRAT", 8, 12, 35, false},
};

// The status members every delayed-response record has, before its results.
constexpr DelayedMember kDelayedStatus[] = {
    {"DELAYED_STATUS", 2, 0, 0, false},
    {"OBJECT_MSB", 2, 1, 0, false},
    {"OBJECT_LSB", 2, 2, 0, false},
    {"SUB", 2, 3, 0, false},
    {"CTL", 2, 4, 0, false},
    {"LNG", 2, 5, 0, false},
    {"GDC_STATUS", 5, 6, 0, false},
};

// Creates one temporary element that takes its value from the given position of the answer to
// `command`. An InitUnit of 0 means that the element's own initial unit is left as created.
std::shared_ptr<datamodel::clsDataElement> CreateMember(framework::DTMContext& context,
                                                        const std::string& name,
                                                        const DelayedMember& member,
                                                        int16_t command) {
    framework::Parameters& p = *context.Parameters();
    const auto element =
        datamodel::CreateDataElement(p, name, platform::Variant(int16_t{0}), member.ValueType, -1);
    element->Temporary = true;
    element->HARTParamReadCommand = command;
    element->ReadResponsePosition = member.Position;
    if (member.InitUnit != 0) element->nInitUnit = member.InitUnit;
    if (member.LoadTexts) datamodel::LoadElementTextsByKey(context, *element);
    return element;
}

}  // namespace

// Record names end in a slash because member names are appended to them directly. The
// unit-dependent member is named without its record and has to match an entry of
// kZeroDelayedResults, since its path is built the same way.
const DelayedFunctionDesign kZeroCalibrationFunction{
    kZeroFunctions,
    "ZERO_CAL_DELAYED/",
    kZeroDelayedResults,
    "p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur",
    "TEMPERATURE_WHEN_ZERO_CALIBRAT",
    false,
    true,
    false,
    200,
    nullptr,
    kZeroDataSetResults};

DelayedFunction::DelayedFunction(const DelayedFunctionDesign& design, IDelayedFunctionHost& host)
    : m_Design(design), m_Host(host) {}

// The requests are null when Init has not run. Only the exchanges are ended here; the page lock
// and the temporary records are given back by Terminate.
DelayedFunction::~DelayedFunction() {
    if (m_StartFunctionRequest) m_StartFunctionRequest->Terminate();
    if (m_PollRequest) m_PollRequest->Terminate();
}

// Has to run before Start, which uses the requests unchecked. The timer stays off until a start is
// accepted, and its callback captures this object, which owns the timer.
void DelayedFunction::Init(const std::shared_ptr<framework::DTMContext>& context,
                           std::shared_ptr<widgets::ProgressBar> progressBar,
                           std::shared_ptr<widgets::TextBox> text) {
    m_Context = context;
    m_StartFunctionRequest = std::make_shared<framework::DataExchangeRequest>();
    m_StartFunctionRequest->Init(context);
    m_PollRequest = std::make_shared<framework::DataExchangeRequest>();
    m_PollRequest->Init(context);
    m_Timer = std::make_unique<platform::Timer>();
    m_Timer->SetEnabled(false);
    m_Timer->OnTimer = [this] { OnTimer(); };
    m_ProgressBar = std::move(progressBar);
    m_Text = std::move(text);
}

// The test for a start still under way has to come before the requests are ended, because it asks
// the request whether it is running. A start of an earlier run is left out by the comparison of
// run numbers.
void DelayedFunction::Terminate() {
    // A start still on the line may yet be accepted: nobody will see its answer.
    if (m_StartFunctionRequest && m_StartFunctionRequest->IsRunning() && m_StartRun == m_Run) {
        ForgetResults();
    }
    if (m_Timer) m_Timer->SetEnabled(false);
    SetPagesLocked(false);
    if (m_StartFunctionRequest) m_StartFunctionRequest->Terminate();
    if (m_PollRequest) m_PollRequest->Terminate();
    RemoveCalibCmdParam();
}

// Raises an error when the context is gone, unlike the record and lock methods, which return
// quietly in that case.
framework::DataElementPtr DelayedFunction::Element(const std::string& path) const {
    const auto context = m_Context.lock();
    if (!context) platform::RaiseError(platform::vbErrObjectNotSet);
    return context->Parameters()->Item(path);
}

// The object's address makes the reason unique, so two instances with the same design cannot
// release each other's lock. It also means the text is valid only for the object at this address.
std::string DelayedFunction::LockReason() const {
    return "delayed function: " + std::string(m_Design.DelayedRecord) +
           std::to_string(reinterpret_cast<uintptr_t>(this));
}

void DelayedFunction::SetPagesLocked(bool locked) {
    const auto context = m_Context.lock();
    if (!context) return;
    framework::GUIManager& gm = *context->GUIManager();
    // A release is passed on only if this object holds the lock, so Fail, Cancel and Terminate may
    // all ask for it, also after a start that was not accepted.
    if (locked || gm.HoldsLockReason(LockReason())) gm.SetLockReason(LockReason(), locked);
}

bool DelayedFunction::LocksPages() const {
    const auto context = m_Context.lock();
    return context && context->GUIManager()->HoldsLockReason(LockReason());
}

// --- Records -----------------------------------------------------------------------------------

void DelayedFunction::AddCalibCmdParam() {
    // Clearing first makes the call repeatable: records left by an earlier run are replaced
    // instead of being created a second time.
    RemoveCalibCmdParam();
    const auto context = m_Context.lock();
    if (!context) return;
    framework::Parameters& p = *context->Parameters();
    for (const DelayedFunctionRecord& function : m_Design.Functions) {
        const std::string name = function.Name;
        datamodel::CreateGdcRecord(p, name, true, function.Number, kFunctionSub, 0);
        const auto record = datamodel::AsDataElement(p.Item(name));
        record->Temporary = true;
        datamodel::LoadElementTextsByKey(*context, *record);
        const auto header = datamodel::AsDataElement(p.Item(name + "header"));
        header->Temporary = true;
        // The header is given its initial value explicitly, since its bytes address the record
        // when the start is sent.
        header->StoreValue(nullptr, header->InitialValue);
        CreateMember(*context, name + kControlByte.Name, kControlByte, kReadCommand)
            ->SetControlType(0);
        CreateMember(*context, name + "GDC_DelayTime", {"", 3, 5, 0, false}, kReadCommand)
            ->SetControlType(0);
        for (const DelayedMember& member : function.Results) {
            CreateMember(*context, name + member.Name, member, kReadCommand)->SetControlType(0);
        }
    }
    const std::string delayed = m_Design.DelayedRecord;
    const auto record = datamodel::CreateDataElement(p, delayed, platform::Variant(), 0, -1);
    record->Temporary = true;
    record->ElementMode = 1;
    record->HARTParamReadCommand = kDelayedCommand;
    for (const auto& members :
         {std::span<const DelayedMember>(kDelayedStatus), m_Design.DelayedResults}) {
        for (const DelayedMember& member : members) {
            const auto element =
                CreateMember(*context, delayed + member.Name, member, kDelayedCommand);
            // The delayed members are read-only and need the service level, because they only show
            // what the converter answered.
            element->RequiredUserLevel = kServiceLevel;
            element->SetStatusFlags(kReadOnlyFlag);
        }
    }
    if (m_Design.UnitElement) {
        const auto unit = p.Item(m_Design.UnitElement);
        // The member is registered before the change is announced, so it already counts as a
        // dependent of the unit when DataChanged runs.
        datamodel::AsDataElement(unit)->AddUnitDependedParameter(delayed + m_Design.UnitDependent);
        p.DataChanged(unit, "");
    }
}

void DelayedFunction::RemoveCalibCmdParam() {
    const auto context = m_Context.lock();
    if (!context) return;
    framework::Parameters& p = *context->Parameters();
    const std::string delayed = m_Design.DelayedRecord;
    // The dependency is undone before the elements go, otherwise the unit element would still name
    // a member that no longer exists. Each step ignores its own errors, so a record that was not
    // created, or only in part, does not stop the rest of the removal.
    if (m_Design.UnitElement) {
        IgnoringErrors([&] {
            datamodel::AsDataElement(p.Item(m_Design.UnitElement))
                ->RemoveUnitDependedParameter(delayed + m_Design.UnitDependent);
        });
    }
    for (const DelayedFunctionRecord& function : m_Design.Functions) {
        const std::string name = function.Name;
        // Removal runs in the reverse order of creation, members before their record.
        for (auto it = function.Results.rbegin(); it != function.Results.rend(); ++it) {
            IgnoringErrors([&] { p.Remove(name + it->Name); });
        }
        IgnoringErrors([&] { p.Remove(name + "GDC_DelayTime"); });
        IgnoringErrors([&] { p.Remove(name + kControlByte.Name); });
        IgnoringErrors([&] { p.Remove(name + "header"); });
        IgnoringErrors([&] { p.Remove(name); });
    }
    for (auto it = m_Design.DelayedResults.rbegin(); it != m_Design.DelayedResults.rend(); ++it) {
        IgnoringErrors([&] { p.Remove(delayed + it->Name); });
    }
    for (auto it = std::rbegin(kDelayedStatus); it != std::rend(kDelayedStatus); ++it) {
        IgnoringErrors([&] { p.Remove(delayed + it->Name); });
    }
    IgnoringErrors([&] { p.Remove(delayed); });
}

// --- Deadline ------------------------------------------------------------------------------------

uint64_t DelayedFunction::FileTimeNow() {
    const int64_t ms = platform::EventLoop::Current().clock().NowMs();
    // Milliseconds become ticks of 100 ns: a clock value of 1000 ms adds 10,000,000 ticks to the
    // epoch offset.
    return kUnixEpochFileTime + static_cast<uint64_t>(ms) * kTicksPerMs;
}

uint64_t DelayedFunction::ComputeDeadline(int32_t Seconds) {
    // The seconds are widened before the multiplication, because a 32-bit product would overflow
    // from 215 s on (2,150,000,000 ticks).
    return FileTimeNow() + static_cast<uint64_t>(static_cast<int64_t>(Seconds) * 10000000LL);
}

float DelayedFunction::SecondsRemaining(uint64_t Deadline) {
    // The unsigned difference is reinterpreted as signed, so a deadline that has passed gives a
    // negative result: 5 s too late is -50,000,000 ticks and returns -5.
    const double ticks = static_cast<double>(static_cast<int64_t>(Deadline - FileTimeNow()));
    return static_cast<float>(ticks / kTicksPerSecond);
}

// --- Start ---------------------------------------------------------------------------------------

bool DelayedFunction::Start(const std::string& functionRecord) {
    // This path leaves m_bCancelled set, so with RefuseWhenCancelled the next Start is refused as
    // well.
    if (m_Design.RefuseWhenCancelled && m_bCancelled) {
        RemoveCalibCmdParam();
        return false;
    }
    m_bCancelled = false;
    m_bMayHaveRun = false;
    m_Function = functionRecord;
    m_FunctionRecord = Element(functionRecord);
    // Advancing the run here turns an exchange still open from an earlier start into a stale one
    // before the new request goes out.
    ++m_Run;
    m_DurationUnknown = false;
    m_CheckingBusy = false;
    m_PollDue = false;
    m_FailedPolls = 0;
    if (m_StartFunctionRequest->OpenConnection() == 0) {
        m_Host.DelayedTrace("cmdStartCalibration_Click", "OpenConnection succeeded");
        m_StartFunctionRequest->ClearRequests();
        // The element to write is queued ahead of the function's record, whose read is what starts
        // the function.
        if (m_Design.StartWrites) {
            m_StartFunctionRequest->AddRequest(Element(m_Design.StartWrites), true);
        }
        m_StartFunctionRequest->AddRequest(Element(functionRecord), false);
    }
    if (m_StartFunctionRequest->ExecuteDataExchangeRequests(m_Host.DelayedCallback(), true, true) !=
        0) {
        m_Host.DelayedMessage("error_during_connection");
        m_Host.DelayedTrace("cmdStartCalibration_Click", "ExecuteDataExchangeRequests failed");
        RemoveCalibCmdParam();
        m_Host.DelayedPointer(kDefaultPointer);
        m_Host.OnFunctionFailed();
        return false;
    }
    // Taken over only once the request has been accepted for sending; OnProcessFinished compares
    // it with m_Run to tell whether the answer still matters.
    m_StartRun = m_Run;
    m_Host.DelayedTrace("cmdStartCalibration_Click", "ExecuteDataExchangeRequests succeeded");
    m_Host.DelayedPointer(kHourglass);
    return true;
}

// Returns true for a completion of either own request, stale ones included, so the caller knows it
// has been dealt with. Stale completions trigger no message and no host callback; they only clean
// up.
bool DelayedFunction::OnProcessFinished(const std::string& InvokeId,
                                        const platform::Variant& ExtraData) {
    if (m_StartFunctionRequest && m_StartFunctionRequest->OwnsInvokeId(InvokeId)) {
        if (m_StartRun != m_Run) {
            // Cancelled while the start was on the line: nobody follows the function.
            if (StartMayHaveRun(false)) ForgetResults();
            if (m_Design.RefuseWhenCancelled) RemoveCalibCmdParam();
        } else {
            OnStartFinished(ExtraData);
        }
        return true;
    }
    if (m_PollRequest && m_PollRequest->OwnsInvokeId(InvokeId)) {
        if (m_PollRun != m_Run) {
            if (m_Design.RefuseWhenCancelled) RemoveCalibCmdParam();
        } else {
            OnPollFinished(ExtraData);
        }
        return true;
    }
    return false;
}

void DelayedFunction::OnStartFinished(const platform::Variant& ExtraData) {
    // Empty extra data and 0 both mean success; any other number is a failed exchange, and the
    // control byte is then not looked at.
    const bool failed = !ExtraData.IsEmpty() && platform::CLng(ExtraData) != 0;
    uint8_t c = 0;
    if (!failed) {
        const auto control = datamodel::AsDataElement(Element(m_Function + kControlByte.Name));
        c = platform::CByte(control->TransientValue);
    }
    if (!failed && (c & kDelayedMask) == kDelayed) {
        Accept(true);
        return;
    }
    // The read went out again after an answer that was lost: the first may have started the
    // function, which the converter now reports as busy. One poll tells; it is sent with the
    // retries of a single exchange, since no later poll follows a lost answer.
    if (!failed && c == kBusy && m_StartFunctionRequest->Attempts(Element(m_Function)) > 1) {
        // Set before sending, because this flag makes OnPollFinished hand the answer to
        // OnCheckPollFinished. It is cleared again if the poll cannot be sent, and the start then
        // ends as busy.
        m_CheckingBusy = true;
        if (SendPoll(true)) return;
        m_CheckingBusy = false;
    }
    // A start the data model refused sent nothing: its own message named the values to set.
    RefuseStart(framework::NothingSent(ExtraData) ? ""
                : failed                          ? "error_during_connection"
                : c == kBusy                      ? "device_busy"
                                                  : "calibration_failed");
}

// Leans towards yes where the outcome is open. With `answerRead`, a record taken at the first
// attempt is judged by its control byte: 1 gives true, 132 gives false. After a second attempt the
// result is true whatever the byte says, since the first one may have started the function.
bool DelayedFunction::StartMayHaveRun(bool answerRead) const {
    if (!m_FunctionRecord) return false;
    switch (OutcomeOf(*m_StartFunctionRequest, m_FunctionRecord)) {
        case RecordOutcome::Unknown:
            return true;
        case RecordOutcome::Taken: {
            if (!answerRead || m_StartFunctionRequest->Attempts(m_FunctionRecord) > 1) return true;
            try {
                const auto control =
                    datamodel::AsDataElement(Element(m_Function + kControlByte.Name));
                return (platform::CByte(control->TransientValue) & kDelayedMask) == kDelayed;
            } catch (const std::exception&) {
                // A control byte that cannot be read proves nothing, so the function counts as
                // possibly run.
                return true;
            }
        }
        case RecordOutcome::NotSent:
        case RecordOutcome::Refused:
            return false;
    }
    return false;
}

// Drops the device values of the data set's results, since the converter may have replaced them.
// The flag stays set until the next Start and is what lets ResultUntold report a value that is
// still missing.
void DelayedFunction::ForgetResults() {
    m_bMayHaveRun = true;
    if (const auto context = m_Context.lock())
        ForgetDeviceValues(*context, m_Design.DataSetResults);
}

// True while at least one result of a function that may have run has no device value. Paths that
// the parameters do not contain are skipped, and without a possible run the answer is false even
// if values are empty.
bool DelayedFunction::ResultUntold() const {
    const auto context = m_Context.lock();
    if (!m_bMayHaveRun || !context) return false;
    for (const char* path : m_Design.DataSetResults) {
        if (!context->Parameters()->Exists(path)) continue;
        const auto element = datamodel::AsDataElement(Element(path));
        if (element && element->DeviceValue.IsEmpty()) return true;
    }
    return false;
}

void DelayedFunction::RefuseStart(const std::string& key) {
    // The converter may run the function all the same: what it stores is not known.
    if (StartMayHaveRun(true)) ForgetResults();
    // Busy, failed or neither: the user gets Next or Cancel back.
    m_Host.DelayedPointer(kDefaultPointer);
    // The records may go only after StartMayHaveRun has been asked above: it reads the control
    // byte from them, and a lookup that throws there would count as a possible run.
    RemoveCalibCmdParam();
    if (!key.empty()) m_Host.DelayedMessage(key);
    m_Host.OnFunctionFailed();
}

// Reached only after a repeated start was answered as busy. If the poll fails or names another
// function, the start is refused as busy, yet RefuseStart still forgets the results when the
// record was taken, because more than one attempt was made.
void DelayedFunction::OnCheckPollFinished(const platform::Variant& ExtraData) {
    const bool failed = !ExtraData.IsEmpty() && platform::CLng(ExtraData) != 0;
    if (!failed && ReportsOwnFunctionRunning()) {
        Accept(false);
        return;
    }
    RefuseStart("device_busy");
}

bool DelayedFunction::ReportsOwnFunctionRunning() const {
    const std::string delayed = m_Design.DelayedRecord;
    const auto value = [&](const char* member) {
        return platform::CLng(datamodel::AsDataElement(Element(delayed + member))->TransientValue);
    };
    const int32_t s = value("DELAYED_STATUS");
    if (s != 128 && s != 160) return false;
    for (const DelayedFunctionRecord& function : m_Design.Functions) {
        if (m_Function != function.Name) continue;
        // The object number is compared byte by byte: 1691 is 6 * 256 + 155, so the answer has to
        // carry 6 in OBJECT_MSB and 155 in OBJECT_LSB. A running function with another number or
        // SUB is not ours.
        return value("OBJECT_MSB") == ((function.Number >> 8) & 0xFF) &&
               value("OBJECT_LSB") == (function.Number & 0xFF) && value("SUB") == kFunctionSub;
    }
    return false;
}

// Without a known duration the answer with the delay was lost: the deadline stays 0 and must not
// be evaluated, the bar has the range 0 to 0 and the text is empty. Such a run is ended by a
// status or by too many failed polls.
void DelayedFunction::Accept(bool durationKnown) {
    m_DurationUnknown = !durationKnown;
    m_FailedPolls = 0;
    m_PollDue = false;
    m_DelaySeconds = 0;
    m_Deadline = 0;
    if (durationKnown) {
        const auto delay = datamodel::AsDataElement(Element(m_Function + "GDC_DelayTime"));
        // The delay arrives in tenths of a second and the integer division drops the rest: 125
        // gives 12 s, which sets both the deadline and the bar's maximum.
        m_DelaySeconds = platform::CLng(delay->TransientValue) / 10;
        m_Deadline = ComputeDeadline(m_DelaySeconds);
    }
    m_Timer->SetInterval(kTimerInterval);
    m_Timer->SetEnabled(true);
    if (m_ProgressBar) {
        m_ProgressBar->SetMin(0);
        m_ProgressBar->SetMax(static_cast<float>(m_DelaySeconds));
    }
    if (durationKnown) {
        const float r = SecondsRemaining(m_Deadline);
        if (m_ProgressBar) {
            const float elapsed = static_cast<float>(m_DelaySeconds) - r;
            m_ProgressBar->SetValue(elapsed > 0 ? elapsed : 0);
        }
        if (m_Text) m_Text->SetText(platform::CStr(platform::Variant(r)));
    } else {
        if (m_ProgressBar) m_ProgressBar->SetValue(0);
        if (m_Text) m_Text->SetText("");
    }
    SetPagesLocked(true);
    // From acceptance on the stored results are out of date, even if the user cancels later, so
    // they are forgotten before the host hears of it.
    ForgetResults();
    // Remembered because the host may call Cancel from the callback, which advances m_Run.
    const uint64_t run = m_Run;
    m_Host.OnFunctionAccepted();
    // A host that refused the function (Cancel) stops it here: no poll follows.
    if (m_Run != run) return;
    Poll();
}

// --- Polls ---------------------------------------------------------------------------------------

void DelayedFunction::Poll() {
    if (m_Design.RefuseWhenCancelled && m_bCancelled) {
        RemoveCalibCmdParam();
        return;
    }
    if (!SendPoll(false)) Fail("error_during_connection");
}

// `retry` is true only for the check after a busy answer. Ordinary polls go without it, since the
// timer sends a new one after a failure.
bool DelayedFunction::SendPoll(bool retry) {
    if (m_PollRequest->OpenConnection() == 0) {
        m_PollRequest->ClearRequests();
        m_PollRequest->AddRequest(Element(m_Design.DelayedRecord), false);
    } else {
        m_Host.DelayedTrace("Poll_for_Delayed_Response", "OpenConnection failed");
    }
    if (m_PollRequest->ExecuteDataExchangeRequests(m_Host.DelayedCallback(), retry, false) != 0) {
        m_Host.DelayedTrace("Poll_for_Delayed_Response", "ExecuteDataExchangeRequests failed");
        return false;
    }
    m_PollRun = m_Run;
    m_Host.DelayedTrace("Poll_for_Delayed_Response", "ExecuteDataExchangeRequests succeeded");
    m_Host.DelayedPointer(kHourglass);
    return true;
}

// The bar shows elapsed time and the text the time left: with a delay of 12 s and 4.5 s remaining
// they show 7.5 and 4.5. Negative time counts as 0; a value above the bar's maximum leaves the bar
// as it is.
void DelayedFunction::ShowProgress(float remaining) {
    float v = remaining > 0 ? remaining : 0;
    if (m_ProgressBar && m_ProgressBar->Min() <= v && v <= m_ProgressBar->Max()) {
        m_ProgressBar->SetValue(static_cast<float>(m_DelaySeconds) - v);
    }
    if (m_Text) m_Text->SetText(platform::CStr(platform::Variant(v)));
}

void DelayedFunction::OnPollFinished(const platform::Variant& ExtraData) {
    if (m_CheckingBusy) {
        m_CheckingBusy = false;
        OnCheckPollFinished(ExtraData);
        return;
    }
    if (!ExtraData.IsEmpty() && platform::CLng(ExtraData) != 0) {
        OnPollFailed();
        return;
    }
    // Only failures in a row count towards the limit, so a good answer resets the counter.
    m_FailedPolls = 0;
    const auto status =
        datamodel::AsDataElement(Element(std::string(m_Design.DelayedRecord) + "DELAYED_STATUS"));
    const int32_t s = platform::CLng(status->TransientValue);
    if (s == 128 || s == 160) {
        if (!m_DurationUnknown) {
            if (SecondsRemaining(m_Deadline) + kGraceSeconds <= 0) return;  // the time-out ends it
            ShowProgress(SecondsRemaining(m_Deadline));
        }
        // The next poll is sent before the pause, and nothing in this branch uses the object's
        // state after the sleep; keep it that way, as the state may have changed by then.
        Poll();
        platform::EventLoop::Current().Sleep(m_Design.PauseAfterPollMs);
    } else if (s == 64 || s == 96) {
        // Stopping the timer first keeps the time-out from reporting a failure after the result
        // has arrived. The page lock stays in place here; Cancel or Terminate releases it.
        m_Timer->SetEnabled(false);
        m_Timer->SetInterval(0);
        if (m_Text) m_Text->SetText("0");
        if (m_ProgressBar) m_ProgressBar->SetValue(m_ProgressBar->Max());
        m_Host.DelayedPointer(kDefaultPointer);
        m_Host.OnFunctionFinished();
    } else if (m_DurationUnknown) {
        // No time-out would end it.
        Fail("calibration_failed");
    }
    // Any other status: no further poll; the time-out reports the failure.
}

void DelayedFunction::OnPollFailed() {
    // The record holds what an earlier answer (or its creation) left: it says nothing about
    // the function now.
    if (m_DurationUnknown && ++m_FailedPolls >= kFailedPollLimit) {
        Fail("calibration_failed");
        return;
    }
    // The repeat is left to OnTimer, so a broken connection is retried at the timer's pace and not
    // in a tight loop.
    m_PollDue = true;
}

// --- Time-out, failure and Cancel
// ------------------------------------------------------------------

void DelayedFunction::OnTimer() {
    // OnPollFinished stops polling at 0 or below, while this test needs a value below 0; at
    // exactly 0 no poll goes out and a later tick ends the run.
    if (!m_DurationUnknown && SecondsRemaining(m_Deadline) + kGraceSeconds < 0) {
        Fail("calibration_failed");
        return;
    }
    // A poll that is still on the line is not overtaken: the due flag stays set and a later tick
    // sends it.
    if (m_PollDue && !m_PollRequest->IsRunning()) {
        m_PollDue = false;
        Poll();
    }
}

// Ends the run completely before the message and the host callback, so both find the timer off and
// the pages unlocked. Device values forgotten by Accept stay empty, and ResultUntold can still
// report them.
void DelayedFunction::Fail(const std::string& key) {
    ++m_Run;  // a poll still under way completes as a stale one
    m_CheckingBusy = false;
    m_PollDue = false;
    m_Timer->SetEnabled(false);
    SetPagesLocked(false);
    m_Host.DelayedPointer(kDefaultPointer);
    if (m_ProgressBar) m_ProgressBar->SetValue(0);
    if (m_Text) m_Text->SetText("0");
    m_Host.DelayedMessage(key);
    if (m_Design.RemoveRecordsOnFailure) RemoveCalibCmdParam();
    m_Host.OnFunctionFailed();
}

// Sends no message and does not call the host. Exchanges on the line are not ended; their
// completions arrive as stale, and a start that may have run then has its results forgotten in
// OnProcessFinished.
void DelayedFunction::Cancel() {
    m_bCancelled = true;
    ++m_Run;
    m_CheckingBusy = false;
    m_PollDue = false;
    if (m_Design.RemoveRecordsOnCancel) RemoveCalibCmdParam();
    SetPagesLocked(false);
    if (m_Timer) {
        m_Timer->SetEnabled(false);
        m_Timer->SetInterval(0);
    }
}

}  // namespace ui::methods
