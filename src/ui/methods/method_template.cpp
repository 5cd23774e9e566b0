/*
 * Drives a device method as a wizard: a design table gives the form, the states and the exchanges,
 * and derived classes fill in what a step does. Control comes in through the step buttons,
 * finished exchanges and the ways a page is released, and stores made there are noted for the
 * method's run. Entering state 1 claims a running flag shared by the methods of the instance;
 * state 0 gives it back. Exchanges carry the run and round they were started in, so that a late
 * answer can be told from one that concerns the present step.
 */
#include "ui/methods/method_template.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "datamodel/deciding_settings.h"
#include "datamodel/param_link.h"
#include "datamodel/transfer_gathering.h"
#include "dtm/trace.h"
#include "framework/communication_manager.h"
#include "framework/fdt/frame_activex_requests.h"
#include "framework/gui_manager.h"
#include "framework/no_valid_value_error.h"
#include "framework/parameters.h"
#include "platform/event_loop.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"
#include "ui/frame/style_guide_services.h"

namespace ui::methods {

namespace {

// Methods of one instance share this element, so a page may clear it only while
// m_bHoldsRunningFlag says that the page itself set it.
constexpr const char* kRunningFlag = "IsMethodRunning";
constexpr int32_t kNormalRetryCount = 3;

// Steps count from 0 and panel names from 1: step 0 is "picStep1", step 7 is "picStep8".
std::string PanelName(int step) {
    return "picStep" + std::to_string(step + 1);
}

// The instance whose stores a method's scope makes for its run (null without a context).
std::shared_ptr<framework::Parameters> InstanceOf(
    const std::shared_ptr<framework::DTMContext>& context) {
    return context ? context->Parameters() : nullptr;
}

}  // namespace

MethodTemplate::MethodTemplate(const MethodDesign& design)
    : FrameControl(design.Name, LifeCycleKind::Nested, NestedStart::BeforeInitControls),
      m_Design(design) {
    widgets::BuildForm(*this, m_Design.Form);
    if (const auto bar = ProgBar()) {
        // The bar's design values are its stored form properties ("VmColorStyle",
        // "MaxValue"), which it reads as it is sited.
        for (const widgets::FormRow& row : m_Design.Form) {
            if (row.Name != "ctlVmProgBar") continue;
            for (const widgets::FormProperty& property : row.Properties) {
                bar->PropertyBag().WriteProperty(std::string(property.Name),
                                                 property.Value.ToVariant());
            }
        }
        bar->ReadProperties();
        // The handler captures this as a bare pointer, so it relies on the bar not raising events
        // after the page is gone. An event without parameters names no button and is ignored.
        bar->Subscribe("StepButtonClick", [this](widgets::EventParams& params) {
            if (!params.empty()) StepButtonClick(static_cast<int16_t>(platform::CLng(params[0])));
        });
    }
}

MethodTemplate::~MethodTemplate() {
    // ExitControls terminates the requests but keeps them in the list, so after an ordinary
    // release they are terminated here a second time.
    for (const auto& request : m_Requests) request->Terminate();
}

std::shared_ptr<ctlVmProgBar> MethodTemplate::ProgBar() const {
    return std::dynamic_pointer_cast<ctlVmProgBar>(Find("ctlVmProgBar"));
}

framework::DataElementPtr MethodTemplate::Element(const std::string& path) const {
    return RequireContext()->Parameters()->Item(path);
}

// Builds the path of a record's element of the same name by repeating the record without its last
// character: "REC/" gives "REC/REC". An empty record gives an empty path.
std::string MethodTemplate::RecordValue(const std::string& record) {
    return record + record.substr(0, record.empty() ? 0 : record.size() - 1);
}

std::string MethodTemplate::MessageText(const std::string& key,
                                        std::initializer_list<std::string> args) const {
    const auto context = GetDTMContext();
    if (!context) return "";
    std::string text = context->GetText(key);
    int n = 0;
    for (const std::string& arg : args) {
        // Arguments fill %1, %2 and so on in order: "%1 of %2" with "5" and "9" becomes "5 of 9".
        std::string placeholder(1, '%');
        placeholder += std::to_string(++n);
        text = platform::Replace(text, placeholder, arg);
    }
    return text;
}

void MethodTemplate::ShowMessage(const std::string& key,
                                 std::initializer_list<std::string> args) const {
    const auto context = GetDTMContext();
    if (!context) return;
    context->MessageBox(MessageText(key, args), 0);
}

// Only the case that nothing was sent is filtered out here; success is not tested, so a caller
// must have established the failure first.
void MethodTemplate::ShowExchangeFailure(const std::string& key,
                                         const platform::Variant& ExtraData) const {
    if (!framework::NothingSent(ExtraData)) ShowMessage(key);
}

// --- Set-up and release ------------------------------------------------------------------------

bool MethodTemplate::TemporaryElementsTaken() const {
    // Compares the type name of each other registered page with this one's. The page's own id is
    // skipped, since it may be registered already and would otherwise block itself.
    const auto context = RequireContext();
    for (const std::string& id : context->GUIManager()->InvokeIds()) {
        if (platform::SameText(id, InvokeId())) continue;
        const auto other =
            std::dynamic_pointer_cast<MethodTemplate>(context->GUIManager()->GetGUI(id));
        if (other && other->TypeName() == TypeName()) return true;
    }
    return false;
}

void MethodTemplate::InitControls() {
    const auto context = RequireContext();
    // A second page of the same method would create the first one's elements again and
    // remove them when it goes: it does not open.
    if (m_Design.HasTemporaryElements && TemporaryElementsTaken()) {
        // This must come before m_bControlsUp is set. The clean-up after a failed opening then
        // skips ExitControls, which would remove the temporary elements the first page still uses.
        platform::RaiseError(platform::vbErrInvalidCall,
                             "The method is open already on this device");
    }
    // These lists run in parallel, indexed by request number, and are rebuilt together so that an
    // index valid for one is valid for all.
    m_Requests.clear();
    m_RequestRun.assign(static_cast<size_t>(m_Design.RequestCount), 0);
    m_RequestRound.assign(static_cast<size_t>(m_Design.RequestCount), 0);
    m_Waiting.assign(static_cast<size_t>(m_Design.RequestCount), {});
    for (int i = 0; i < m_Design.RequestCount; ++i) {
        auto request = std::make_shared<framework::DataExchangeRequest>();
        request->Init(context);
        // The requests write into the same notes as the page's own stores, so values an exchange
        // brings in count as part of the run too.
        request->SetStoreNotes(m_Notes);
        m_Requests.push_back(std::move(request));
    }
    // Set before anything that needs undoing: if a later step of the set-up throws,
    // AfterUnregistered sees the flag and calls ExitControls.
    m_bControlsUp = true;
    if (m_Design.HasTemporaryElements) AddTemporaryParameters();
    if (const auto site = ParamSite()) {
        site->Init(context, InvokeId(), std::make_shared<datamodel::clsParamLink>());
    }
    if (context->GUIManager()->LockState()) SetControlsEnabled(false);
    IPrivateGUIStyleGuide_ChangeStyleGuideColors();
    InitLanguageDependedControls(context->GUIManager()->LanguageId());
    UpdateAllControls();
    if (const auto help = ParamHelp()) help->ZOrder(0);
    ShowStep(PanelOfState(0));
    if (const auto first = Find(PanelName(0))) {
        // In the design the panels may lie side by side; here the later ones move onto the first
        // one's place and keep their own size. Only one is visible at a time.
        for (int step = 1; step < m_Design.PanelCount; ++step) {
            if (const auto panel = Find(PanelName(step))) {
                panel->Move(first->Left(), first->Top(), panel->Width(), panel->Height());
            }
        }
    }
    ArrangeAlternativeRows();
    if (const auto bar = ProgBar()) bar->SetValue(0);
}

void MethodTemplate::AfterDataSetLock() {
    const auto context = RequireContext();
    // Recorded even if the lock is then refused, because AfterUnregistered uses it to decide
    // whether this page takes part in releasing the data set.
    m_bDataSetLockAsked = true;
    if (!context->Parameters()->LockDataSet()) {
        context->GUIManager()->SetLockReason(LockReason(), true);
    }
}

std::string MethodTemplate::LockReason() const {
    // The invoke id makes the reason the page's own, so that AfterUnregistered withdraws just this
    // page's refusal and leaves those of other pages standing.
    return "data set lock refused: " + InvokeId();
}

void MethodTemplate::InitLanguageDependedControls(int32_t LanguageId) {
    // The saved captions are in the old language. They are dropped first, the base class sets the
    // new ones, and the update then saves those again if a note still has to cover them.
    m_LabelCaptions.clear();
    FrameControl::InitLanguageDependedControls(LanguageId);
    UpdateRepeatedStepLabels();
}

bool MethodTemplate::IDtmActiveXControl_PrepareToRelease() {
    // A page may go only from state 0 and with no owed exchange running, as its release terminates
    // the requests. A page without an invoke id or not yet initialised has nothing to protect and
    // passes.
    if (!InvokeId().empty() && Initialised() && (m_MethodState != 0 || ExchangeOwed())) {
        ShowMessage("err_cant_terminate_method_in_process");
        Trace("ExitControls", m_MethodState != 0
                                  ? "MethodeState > 0, ReturnValue = FALSE, Method in process"
                                  : "MethodeState = 0, exchange under way, ReturnValue = FALSE, "
                                    "Method in process");
        Trace("IDtmActiveXControl_PrepareToRelease", "ReturnValue = FALSE");
        return false;
    }
    return FrameControl::IDtmActiveXControl_PrepareToRelease();
}

bool MethodTemplate::ExchangeOwed() const {
    // Bit i of OwedRequests stands for request i, so a mask of 5 means requests 0 and 2. The limit
    // of 32 keeps the shift within the width of the mask.
    for (size_t i = 0; i < m_Requests.size() && i < 32; ++i) {
        if ((m_Design.OwedRequests & (1u << i)) != 0 && m_Requests[i]->IsRunning()) return true;
    }
    return false;
}

// Repeated requests run for as long as their step lasts. They count as under way only until their
// first answer, otherwise the rows would stay locked for the whole step.
bool MethodTemplate::ExchangeUnderWay() const {
    for (size_t i = 0; i < m_Requests.size(); ++i) {
        if (!IsRepeated(i) && m_Requests[i]->IsRunning()) return true;
    }
    // A step waits for the first answer to what it drives.
    return !m_bRepeatSettled && RepeatRunning();
}

// Requests left over from an earlier run are not counted. With thisStep set, those started in an
// earlier round of the same run are left out as well.
bool MethodTemplate::RepeatRunning(bool thisStep) const {
    for (size_t i = 0; i < m_Requests.size(); ++i) {
        if (IsRepeated(i) && m_Requests[i]->IsRunning() && m_RequestRun[i] == m_Run &&
            (!thisStep || m_RequestRound[i] == m_RepeatRound)) {
            return true;
        }
    }
    return false;
}

MethodTemplate::Drive MethodTemplate::StepDrive() const {
    // A state outside 0 to 31 has no bit in RepeatedStates and drives nothing. Refusal is tested
    // before running requests, so a refused step reports Refused even while a request still runs.
    if (m_MethodState < 0 || m_MethodState >= 32 ||
        (m_Design.RepeatedStates & (1u << m_MethodState)) == 0) {
        return Drive::None;
    }
    if (RepeatRefused()) return Drive::Refused;
    if (RepeatRunning(true)) {
        if (!m_bRepeatSettled) return Drive::Waiting;
        return m_Repeat == RepeatAnswer::Answered ? Drive::Driving : Drive::Unanswered;
    }
    // An exchange of the step under way (its own read or write, a pass begun before) may still
    // start the requests; once none is, nothing drives the output.
    return ExchangeUnderWay() || RepeatRunning() ? Drive::Waiting : Drive::Stopped;
}

// Raising the round makes answers to requests started before this point stale: a request stamped
// with round 4 no longer counts once the round is 5.
void MethodTemplate::BeginRepeat() {
    m_Repeat = RepeatAnswer::Unanswered;
    m_bRepeatSettled = false;
    ++m_RepeatRound;
}

void MethodTemplate::NoteRepeatAnswer(size_t index, const platform::Variant& ExtraData) {
    // An answer to what an earlier step drove tells nothing about this one.
    if (m_RequestRound[index] != m_RepeatRound) return;
    // Any answer settles the step, a failure included, so the rows stop waiting and the result
    // decides what is shown.
    m_bRepeatSettled = true;
    if (!ExchangeFailed(ExtraData)) {
        m_Repeat = RepeatAnswer::Answered;
    } else if (framework::NothingSent(ExtraData)) {
        m_Repeat = RepeatAnswer::NotSent;
    } else if (!AnswerLost(ExtraData)) {
        m_Repeat = RepeatAnswer::Refused;
    } else if (m_Repeat == RepeatAnswer::Answered) {
        m_Repeat = RepeatAnswer::Unanswered;
    }
}

void MethodTemplate::UpdateRepeatedStepLabels() {
    const auto context = GetDTMContext();
    if (!context || m_Design.RepeatedStepLabels.empty()) return;
    const Drive drive = StepDrive();
    // A step that drives nothing, and one whose output is confirmed, show their own captions; the
    // other drive results replace them with a note.
    const bool note = drive != Drive::None && drive != Drive::Driving;
    const char* key =
        drive == Drive::Waiting      ? "repeat_waiting"
        : drive == Drive::Unanswered ? "repeat_unanswered"
        : drive == Drive::Refused
            ? (m_Repeat == RepeatAnswer::NotSent ? "repeat_not_sent" : "repeat_refused")
            : "repeat_stopped";
    for (const char* name : m_Design.RepeatedStepLabels) {
        const auto label = Find(name);
        if (!label) continue;
        auto saved = std::find_if(m_LabelCaptions.begin(), m_LabelCaptions.end(),
                                  [&](const auto& entry) { return entry.first == name; });
        if (note) {
            // The caption is saved only when the first note covers it. If "repeat_waiting" is
            // followed by "repeat_stopped", saving again would keep the note as if it were the
            // label's own text.
            if (saved == m_LabelCaptions.end())
                m_LabelCaptions.emplace_back(name, label->Caption());
            label->SetCaption(context->GetText(key));
        } else if (saved != m_LabelCaptions.end()) {
            label->SetCaption(saved->second);
            m_LabelCaptions.erase(saved);
        }
    }
}

void MethodTemplate::SetControlsEnabled(bool bEnabled) {
    // The wish is kept apart from the result, so that rows locked during an exchange return to
    // what was last asked for, and a page locked from outside stays locked.
    m_bRowsEnabled = bEnabled;
    UpdateRowLock();
}

void MethodTemplate::UpdateRowLock() {
    const Drive drive = StepDrive();
    // Rows open only if they are wanted, no exchange is under way, and the step either drives
    // nothing or is seen to drive its output. Call this after any change to one of these.
    FrameControl::SetControlsEnabled(m_bRowsEnabled && !ExchangeUnderWay() &&
                                     (drive == Drive::None || drive == Drive::Driving));
    UpdateRepeatedStepLabels();
}

void MethodTemplate::WaitForOwedExchanges() {
    // With nothing owed the buttons and the pointer stay as they are. Otherwise Next is off until
    // the last owed request has finished, and GiveStateButtonsBack then restores both.
    if (!ExchangeOwed()) return;
    if (const auto bar = ProgBar()) bar->SetCmdNextEnabled(false);
    SetPointer(kHourglass);
    std::vector<int> owed;
    for (int i = 0; i < static_cast<int>(m_Requests.size()) && i < 32; ++i) {
        if ((m_Design.OwedRequests & (1u << i)) != 0) owed.push_back(i);
    }
    AfterExchanges(std::move(owed), [this] { GiveStateButtonsBack(); });
}

bool MethodTemplate::HostReleasesPage() {
    if (InvokeId().empty() || !m_bControlsUp || m_MethodState != 0) return false;
    // The first parameter tells the host whether no exchange is owed. The second is the host's
    // reply, preset to false, so a host that does not answer leaves the page open.
    widgets::EventParams params{platform::Variant(!ExchangeOwed()), platform::Variant(false)};
    RaiseEvent(dtm::kMethodAtStartEvent, params);
    return params.size() > 1 && platform::CBool(params[1]);
}

bool MethodTemplate::ExitControls() {
    FrameControl::ExitControls();
    for (const auto& request : m_Requests) request->Terminate();
    // The waiting steps are dropped, not run, because the controls they would work on are going.
    // The list keeps its size so that request numbers remain valid indices.
    m_Waiting.assign(m_Waiting.size(), {});
    // A method that goes while it holds the running flag (at its start, reading before its
    // first change to the converter) gives the flag back: every other method would be refused
    // for as long as the instance lives.
    IDDMethod_ResetRunningFlag();
    // A write that set the retry count to 0 will not complete any more.
    if (m_bRetryCountZero) SetRetryCount(kNormalRetryCount);
    Trace("ExitControls", "MethodeState = 0, ReturnValue = TRUE");
    if (m_Design.HasTemporaryElements) RemoveTemporaryParameters();
    // From here on BeforeTerminate and AfterUnregistered find nothing left to undo, which keeps
    // the release from running twice.
    m_bControlsUp = false;
    return true;
}

void MethodTemplate::BeforeTerminate() {
    if (!m_bControlsUp || InvokeId().empty()) return;
    // The run is left while its requests still exist, since the Cancel or Finish step may use
    // them; ExitControls terminates them afterwards.
    LeaveRun(WayOut::ForcedRelease);
    ExitControls();
}

void MethodTemplate::AfterUnregistered() {
    // The page is going, so the run ends at once and does not wait for its exchanges as
    // EndDataModelRunWhenIdle would.
    EndDataModelRun();
    const auto context = GetDTMContext();
    if (!context) return;
    // An Init that failed after setting up lets go of what it set up.
    if (m_bControlsUp) ExitControls();
    framework::GUIManager& gm = *context->GUIManager();
    // The data set lock is shared by the open pages, so only the last one to leave gives it up. A
    // page that leaves while others remain withdraws just its own lock reason.
    if (m_bDataSetLockAsked && gm.InvokeIds().empty()) {
        framework::Parameters& parameters = *context->Parameters();
        if (!gm.LockState() && !parameters.IsForeignLocked()) {
            bool released = false;
            parameters.UnlockDataSet(released);
            Trace("IDtmActiveXControl_PrepareToRelease", "UnlockDataSet called");
        } else {
            Trace("IDtmActiveXControl_PrepareToRelease",
                  "UnlockDataSet NOT called, because of foreign lock");
        }
        gm.SetLockState(false);
    } else if (gm.HoldsLockReason(LockReason())) {
        gm.SetLockReason(LockReason(), false);
    }
    m_bDataSetLockAsked = false;
}

bool MethodTemplate::IPrivateGUI_CloseGUI() {
    if (InvokeId().empty()) {
        Trace("IPrivateGUI_CloseGUI", "failed");
        return true;
    }
    const auto context = GetDTMContext();
    if (!context) {
        // Without a context there is no frame to ask, so the page prepares its release directly.
        // Normally the frame is asked to close it, and a missing frame gives false.
        const bool result = IDtmActiveXControl_PrepareToRelease();
        Trace("IPrivateGUI_CloseGUI", "successful");
        return result;
    }
    const auto frame = context->FrameActiveXRequests();
    const std::string invokeId = InvokeId();
    const bool result = frame && frame->FrameActiveXRequests_CloseActiveXControlRequest(invokeId);
    Trace("IPrivateGUI_CloseGUI", "CloseActiveXControlRequest was sended");
    return result;
}

void MethodTemplate::StepBack() {
    const int16_t state = IDDMethod_MethodState();
    // State 3 goes back to 2. State 0 and states outside the design's table stay where they are.
    if (state > 0 && static_cast<size_t>(state) < m_Design.States.size()) {
        IDDMethod_ChangeState(static_cast<int16_t>(state - 1));
    }
}

void MethodTemplate::GiveStateButtonsBack() {
    const int16_t state = IDDMethod_MethodState();
    const bool known = state >= 0 && static_cast<size_t>(state) < m_Design.States.size();
    if (known || !m_Design.States.empty()) {
        // Next is given back whatever the design says for the state, while Back and Cancel follow
        // the table. A state outside the table takes the buttons of state 0.
        const StateButtons& buttons = m_Design.States[known ? static_cast<size_t>(state) : 0];
        SetWizardButtons(buttons.Back, true, buttons.Cancel);
    }
    SetPointer(kDefaultPointer);
}

// --- States and the running flag ---------------------------------------------------------------

bool MethodTemplate::IDDMethod_SetRunningFlag() {
    const auto element = datamodel::AsDataElement(Element(kRunningFlag));
    if (!element) return false;
    const platform::Variant& value = element->TransientValue;
    // Empty and Null mean that no method has set the flag yet; they are sorted out before CBool,
    // which cannot convert Null.
    const bool set = !value.IsEmpty() && !value.IsNull() && platform::CBool(value);
    // A set flag refuses only a page that does not hold it. The holder may come through here
    // again, for instance on entering state 1 twice.
    if (set && !m_bHoldsRunningFlag) {
        ShowMessage("unable_to_start_method");
        return false;
    }
    element->StoreValue(nullptr, platform::Variant(true));
    m_bHoldsRunningFlag = true;
    BeginDataModelRun();
    return true;
}

void MethodTemplate::BeginDataModelRun() {
    // A run left whose end waits for its exchanges ends now: its notes never pass to this one.
    if (m_bInDataModelRun && m_bRunLeft) EndDataModelRun();
    // A run may be begun twice on the way in, by the Next in state 0 and again as the flag is
    // claimed; the second call keeps the notes already made.
    if (m_bInDataModelRun) return;
    const auto context = GetDTMContext();
    if (!context) return;
    m_bInDataModelRun = true;
    m_bRunLeft = false;
    ++m_DataModelRun;
    datamodel::BeginMethodRun(*context, *m_Notes);
}

bool MethodTemplate::RunOver() const {
    // Giving the flag back is not enough: an exchange still on the line may store values that
    // belong to this run.
    return !m_bHoldsRunningFlag && Idle();
}

void MethodTemplate::EndDataModelRunWhenIdle() {
    if (!m_bInDataModelRun || !RunOver()) return;
    std::weak_ptr<widgets::Control> weak = Object();
    // The end is posted, so the event that led here finishes first. By then the page may be gone
    // or a new run begun, hence the weak pointer, the run number and the second RunOver test: an
    // end posted for run 3 leaves run 4 alone.
    platform::EventLoop::Current().Post([weak, run = m_DataModelRun] {
        const auto self = std::dynamic_pointer_cast<MethodTemplate>(weak.lock());
        if (self && self->m_DataModelRun == run && self->RunOver()) self->EndDataModelRun();
    });
}

void MethodTemplate::EndDataModelRun() {
    if (!m_bInDataModelRun) return;
    m_bInDataModelRun = false;
    if (const auto context = GetDTMContext()) {
        datamodel::EndMethodRun(*context, *m_Notes);
    } else {
        // The notes are closed even when there is no context left to tell about the end of the
        // run.
        m_Notes->Close();
    }
}

void MethodTemplate::IDDMethod_ResetRunningFlag() {
    // Without this test a page that was refused its start would clear the flag of the method that
    // is really running.
    if (!m_bHoldsRunningFlag) return;
    m_bHoldsRunningFlag = false;
    m_bRunLeft = true;
    if (const auto context = GetDTMContext()) {
        if (const auto element =
                datamodel::AsDataElement(context->Parameters()->Item(kRunningFlag))) {
            element->StoreValue(nullptr, platform::Variant(false));
        }
    }
    EndDataModelRunWhenIdle();
}

void MethodTemplate::IDDMethod_ChangeState(int16_t NewState) {
    // A state the design does not list is only recorded: no flag, panel or button changes with it.
    if (NewState < 0 || static_cast<size_t>(NewState) >= m_Design.States.size()) {
        IDDMethod_SetMethodState(NewState);
        return;
    }
    dtm::WriteTrace(TypeName() + "-IDDMethod_ChangeState = " + std::to_string(NewState), "",
                    nullptr);
    if (NewState == 0) {
        IDDMethod_ResetRunningFlag();
    } else if (NewState == 1 && m_MethodState <= 1 && !IDDMethod_SetRunningFlag()) {
        IDDMethod_SetMethodState(0);
        return;
    }
    // What a new step drives is unanswered so far; a step after a refused one asks again.
    const bool askAgain = NewState != 0 && NewState != m_MethodState && RepeatRefused();
    // askAgain has to be worked out before this call, which resets the refusal. Entering the same
    // state again, other than 0, keeps the round and the answer it already has.
    if (NewState != m_MethodState || NewState == 0) BeginRepeat();
    // The derived class runs while m_MethodState still holds the state being left, so it can tell
    // where the step came from.
    OnEnterState(NewState);
    const StateButtons& buttons = m_Design.States[static_cast<size_t>(NewState)];
    SetWizardButtons(buttons.Back, buttons.Next, buttons.Cancel);
    ShowStep(PanelOfState(NewState));
    if (const auto bar = ProgBar()) bar->SetValue(NewState);
    IDDMethod_SetMethodState(NewState);
    // Comes after the new state is recorded, so that the drive and the row lock are judged by the
    // step that asks.
    if (askAgain) RestartRepeatedRequests();
    if (m_bControlsUp && m_Design.RepeatedRequests != 0) UpdateRowLock();
}

// --- Template members ----------------------------------------------------------------------------

void MethodTemplate::SetWizardButtons(bool BackEnabled, bool NextEnabled, bool CancelEnabled) {
    const auto bar = ProgBar();
    if (!bar) return;
    bar->SetCmdBackEnabled(BackEnabled);
    bar->SetCmdNextEnabled(NextEnabled);
    bar->SetCmdCancelEnabled(CancelEnabled);
}

void MethodTemplate::ShowStep(int Step) {
    // All panels are hidden first, so a step outside the design, such as -1, leaves none visible
    // and ShownStep then returns -1.
    for (int step = 0; step < m_Design.PanelCount; ++step) {
        if (const auto panel = Find(PanelName(step))) panel->SetVisible(false);
    }
    if (Step >= 0 && Step < m_Design.PanelCount) {
        if (const auto panel = Find(PanelName(Step))) panel->SetVisible(true);
    }
}

int MethodTemplate::ShownStep() const {
    for (int step = 0; step < m_Design.PanelCount; ++step) {
        const auto panel = Find(PanelName(step));
        if (panel && panel->Visible()) return step;
    }
    return -1;
}

void MethodTemplate::StepButtonClick(int16_t Index) {
    // Anything but the bar's known buttons is dropped before it can touch the run.
    if (Index < sbBack || Index > sbCancel) return;
    const framework::StoringFor storing(InstanceOf(GetDTMContext()), m_Notes);
    try {
        // A page whose node the tree no longer shows starts no run: its host releases it.
        if (Index == sbNext && HostReleasesPage()) return;
        const Drive drive = StepDrive();
        // Until the output is seen to drive what the step measures, Next takes nothing the
        // step shows as measured: no calibration nobody could measure goes out.
        if (Index == sbNext && (drive == Drive::Waiting || drive == Drive::Unanswered)) return;
        if (Index == sbNext && (drive == Drive::Refused || drive == Drive::Stopped)) {
            // Nothing drives what the step measures: Next drives it again and sends nothing
            // else (no value typed meanwhile becomes a calibration).
            BeginRepeat();
            RestartRepeatedRequests();
            UpdateRowLock();
            return;
        }
        // Cancel comes before the edits are committed, so an invalid value typed in a row cannot
        // keep the user from leaving.
        if (Index == sbCancel) {
            LeaveRun(WayOut::Cancel);
        } else {
            // What the step's rows show typed is what the button goes on with.
            if (!CommitStepEdits()) return;
            // The run's scope begins with the Next that starts it: what that Next stores
            // before the running flag is claimed (a row hidden while the run is at work) is
            // the run's too.
            if (Index == sbNext && m_MethodState == 0) BeginDataModelRun();
            OnStepButton(Index);
        }
        // The button may have brought the method back to state 0, where the host can now take the
        // page away.
        HostReleasesPage();
    } catch (const std::exception& error) {
        Trace("ctlVmProgBar_StepButtonClick", error.what());
    }
}

bool MethodTemplate::CommitStepEdits() {
    const auto context = GetDTMContext();
    const auto site = ParamSite();
    const int step = ShownStep();
    // With no context, no parameter site or no visible panel there is nothing to commit, and the
    // button goes on.
    if (!context || !site || step < 0) return true;
    const auto panel = Find(PanelName(step));
    // A commit may refresh the form.
    const std::vector<widgets::ControlPtr> controls = Controls();
    for (const widgets::ControlPtr& control : controls) {
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        // Only visible rows lying directly in the shown panel count; rows of other steps may hold
        // edits that are not this button's concern.
        if (!row || !row->Visible() || row->Container() != panel.get()) continue;
        const auto link =
            std::dynamic_pointer_cast<datamodel::clsParamLink>(site->GetParamLink(*row));
        // The first row that cannot be committed stops the button. Rows before it have been
        // committed by then and are not taken back.
        if (!link || link->CommitEdit()) continue;
        // Named as a value to set, as a write names one the project holds no valid value for.
        const datamodel::DataElementRef& element = link->Element();
        const auto record = element->GetParentParameter(*context->Parameters());
        context->MessageBox(
            framework::NoValidValuesMessage({(record ? record->Name : element->Name) + ": set " +
                                             datamodel::NamedWithLabel(*element)},
                                            false),
            0);
        return false;
    }
    return true;
}

// --- Ways out ------------------------------------------------------------------------------------

dtm::WorkEnd MethodTemplate::LeaveRun(WayOut way) {
    dtm::WorkEnd end = dtm::WorkEnd::None;
    const framework::StoringFor storing(InstanceOf(GetDTMContext()), m_Notes);
    try {
        // A read on the line is undone first, handing back what it took of the run's notes.
        if (way != WayOut::Cancel) {
            // Cancel is left out here: its handling of open reads is up to OnCancelling and the
            // derived class's Cancel step.
            if (const auto instance = InstanceOf(GetDTMContext())) {
                instance->Notes().CutOffOpenReads();
            }
        }
        // Taken before the handlers run, because OnStepButton normally changes the state that
        // decides between Finish and Cancel.
        const int16_t state = m_MethodState;
        if (way == WayOut::Cancel) {
            // Cancel in state 0 still reaches OnStepButton, but without OnCancelling, as no run is
            // there to give up.
            if (state > 0) OnCancelling();
            OnStepButton(sbCancel);
            end = dtm::WorkEnd::Cancelled;
        } else if (state > 0) {
            OnLeavingRun();
            // Leaving from the design's FinishState counts as finished and presses Next; leaving
            // from any other state above 0 presses Cancel. In state 0 nothing is pressed and the
            // result stays None.
            const bool finish = state == m_Design.FinishState;
            OnStepButton(finish ? sbNext : sbCancel);
            end = finish ? dtm::WorkEnd::Finished : dtm::WorkEnd::Cancelled;
        }
        // A release forced on the page terminates the requests right after: what Cancel owes
        // does not reach the converter.
        if (way == WayOut::ForcedRelease && ExchangeOwed()) OnOwedDropped();
    } catch (const std::exception& error) {
        Trace("LeaveRun", error.what());
    }
    return end;
}

dtm::WorkEnd MethodTemplate::IPrivateEndWork_EndWork() {
    // The program end may ask several times. The texts on what stayed on the device are cleared at
    // the first call only, so later calls add to them.
    if (!m_bEnding) {
        m_bEnding = true;
        m_LeftOnDevice.clear();
    }
    if (!m_bControlsUp || HoldsProgramEnd()) return dtm::WorkEnd::None;
    const dtm::WorkEnd end = LeaveRun(WayOut::ProgramEnd);
    if (end != dtm::WorkEnd::None) HostReleasesPage();
    return end;
}

void MethodTemplate::NoteLeftOnDevice(const std::string& text) {
    // A text already contained in the collected one is skipped, so two lost writes with the same
    // message are reported once.
    if (text.empty() || m_LeftOnDevice.find(text) != std::string::npos) return;
    if (!m_LeftOnDevice.empty()) m_LeftOnDevice += " ";
    m_LeftOnDevice += text;
}

void MethodTemplate::OnOwedDropped() {
    NoteLeftOnDevice(MessageText("method_write_dropped"));
}

// --- Look
// ------------------------------------------------------------------------------------------

void MethodTemplate::IPrivateGUIStyleGuide_ChangeStyleGuideColors() {
    const auto context = RequireContext();
    SetStyleGuideBackColors(*context, Controls());
    SetBackColor(GetStyleGuideColor(*context, true));
    if (const auto shape = Find("ShapeBackground")) {
        shape->SetProperty("BackColor", platform::Variant(GetStyleGuideBackColor(*context)));
    }
    if (const auto bar = ProgBar()) {
        // Only style guide 1 selects colour style 1; other style guides use 0. This replaces the
        // value the bar read from the form.
        bar->SetVmColorStyle(GetUsedStyleGuide(context.get()) == 1 ? 1 : 0);
    }
}

void MethodTemplate::IPrivateGUIStyleGuide_ChangeControlsPosition() {
    const auto background = Find("ShapeBackground");
    if (!background) return;
    // The extra 10 on each side length lets the background reach past the form's edge. The band
    // follows its width but keeps the height from the design.
    background->Move(0, 0, Width() + 10, Height() + 10);
    if (const auto band = Find("Shape", 0)) {
        band->Move(background->Left(), 0, background->Width(), band->Height());
    }
}

platform::Collection<platform::ObjectPtr> PrintedMethod::IPrivatePrint_GetParameters(
    const std::string& /*CtlName*/) {
    return datamodel::CollectPageParameterControls(Controls());
}

// --- Exchanges
// -------------------------------------------------------------------------------------

framework::DataExchangeRequest& MethodTemplate::Request(int index) const {
    // Turns a request number outside the design into a VB subscript error instead of an access
    // beyond the list.
    if (index < 0 || static_cast<size_t>(index) >= m_Requests.size()) {
        platform::RaiseError(platform::vbErrSubscript);
    }
    return *m_Requests[static_cast<size_t>(index)];
}

bool MethodTemplate::StartExchange(int index, std::span<const ExchangeItem> items, bool flag1,
                                   bool flag2, const std::string& traceMember) {
    framework::DataExchangeRequest& request = Request(index);
    // Items are added only to a connection that opened, with 0 meaning success. The message and
    // the return value depend on the execute call below alone.
    if (request.OpenConnection() == 0) {
        request.ClearRequests();
        for (const ExchangeItem& item : items) {
            // A write with Carries takes those along in the same request; a read ignores them.
            if (item.Write && !item.Carries.empty()) {
                request.AddWriteCarrying(Element(item.Path), item.Carries);
            } else {
                request.AddRequest(Element(item.Path), item.Write);
            }
        }
        Trace(traceMember, "OpenConnection succeeded");
    }
    auto self = std::dynamic_pointer_cast<framework::IPrivateProcess>(Object());
    if (request.ExecuteDataExchangeRequests(self, flag1, flag2) != 0) {
        ShowMessage("error_during_connection");
        Trace(traceMember, "ExecuteDataExchangeRequests failed");
        return false;
    }
    // Stamped only after a successful start, so a failed one leaves the earlier stamps.
    // Completions compare these numbers with the present run and round.
    m_RequestRun[static_cast<size_t>(index)] = m_Run;
    m_RequestRound[static_cast<size_t>(index)] = m_RepeatRound;
    Trace(traceMember, "ExecuteDataExchangeRequests succeeded");
    UpdateRowLock();
    return true;
}

void MethodTemplate::StopExchange(int index) {
    int32_t status = 0;
    Request(index).ClearRequests(status);
    Request(index).CloseConnection(status);
    // Stopping what drives the output begins a new round, so an answer that still arrives cannot
    // pass for a confirmation.
    if (IsRepeated(static_cast<size_t>(index))) BeginRepeat();
    UpdateRowLock();
}

void MethodTemplate::AfterExchange(int index, std::function<void()> then) {
    // An idle request runs the step at once, before this call returns. Otherwise one step is kept
    // for each request, and a later call for the same request replaces it.
    if (!Request(index).IsRunning()) {
        then();
        return;
    }
    m_Waiting[static_cast<size_t>(index)] = {m_Run, std::move(then)};
}

void MethodTemplate::AfterExchanges(std::vector<int> indices, std::function<void()> then) {
    for (const int index : indices) {
        if (!Request(index).IsRunning()) continue;
        // Waits for the first running request, then checks the whole list again, since another may
        // have started meanwhile: for 0 and 2 it waits for 0, then for 2 if that still runs.
        // Moving the list out inside its own loop is allowed only because the return follows
        // directly.
        AfterExchange(index,
                      [this, indices = std::move(indices), then = std::move(then)]() mutable {
                          AfterExchanges(std::move(indices), std::move(then));
                      });
        return;
    }
    then();
}

bool MethodTemplate::ExchangeFailed(const platform::Variant& ExtraData) {
    try {
        // Empty and 0 mean success, any other number failure; a value that is not a number counts
        // as failure too.
        return !ExtraData.IsEmpty() && platform::CLng(ExtraData) != 0;
    } catch (const platform::VbError&) {
        return true;
    }
}

bool MethodTemplate::AnswerLost(const platform::Variant& ExtraData) {
    if (!ExchangeFailed(ExtraData)) return false;
    try {
        // A failure with a communication error bit set means that no usable answer came. One
        // without such a bit came back as an answer, which NoteRepeatAnswer treats as a refusal.
        return (platform::CLng(ExtraData) & datamodel::sfCommErrorMask) != 0;
    } catch (const platform::VbError&) {
        return true;
    }
}

void MethodTemplate::SetRetryCount(int32_t count) {
    if (const auto context = GetDTMContext()) {
        context->CommunicationManager()->SetRetryCount(count);
    }
    // Remembered so that ExitControls can restore the normal count if the page goes before the
    // write that set 0 has completed.
    m_bRetryCountZero = count == 0;
}

void MethodTemplate::IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                                       const platform::Variant& ExtraData) {
    const framework::StoringFor storing(InstanceOf(GetDTMContext()), m_Notes);
    for (size_t i = 0; i < m_Requests.size(); ++i) {
        if (!m_Requests[i]->OwnsInvokeId(InvokeId)) continue;
        // Judged before the handlers run, since they may begin a new run or start this request
        // again and change both numbers.
        const bool current = m_RequestRun[i] == m_Run;
        if (current && IsRepeated(i)) NoteRepeatAnswer(i, ExtraData);
        // A write Cancel left on the line went unanswered: the converter may have taken it.
        if (!current && i < 32 && (m_Design.OwedRequests & (1u << i)) != 0 &&
            AnswerLost(ExtraData)) {
            NoteLeftOnDevice(MessageText("method_write_unanswered"));
        }
        try {
            // An error in the derived class is traced and goes no further, so that the waiting
            // step, the end of the run and the row lock below are still dealt with.
            OnExchangeFinished(static_cast<int>(i), ExtraData, current);
        } catch (const std::exception& error) {
            Trace("IPrivateProcess_OnProcessFinished", error.what());
        }
        // What waited for this exchange, unless a new run began since or the completion
        // started the request object again.
        if (i < m_Waiting.size() && i < m_Requests.size() && m_Waiting[i].Then &&
            !m_Requests[i]->IsRunning()) {
            // The slot is emptied before the step runs, because the step may put a new one into
            // it, as AfterExchanges does.
            const Waiting waiting = std::exchange(m_Waiting[i], {});
            if (waiting.Run == m_Run) {
                try {
                    waiting.Then();
                } catch (const std::exception& error) {
                    Trace("IPrivateProcess_OnProcessFinished", error.what());
                }
            }
        }
        EndDataModelRunWhenIdle();
        // One of the handlers may have released the page; without its controls there are no rows
        // to lock and nothing to offer the host.
        if (!m_bControlsUp) return;
        UpdateRowLock();
        HostReleasesPage();
        return;
    }
}

}  // namespace ui::methods
