#pragma once
// MethodTemplate: what every device method (wizard) shares on top of the user-control life
// cycle (ui::FrameControl). A method is its form table (step panels picStep1.., the step bar
// ctlVmProgBar, parameter rows, labels), its state table (the step buttons of each state), its
// request objects, its temporary elements and its handlers of the step buttons and of the
// completions of its exchanges.
//
// Life cycle: the navigation container starts a method with a "...$" id, so it registers as a
// user interface that is not top-level; its step bar is its nested DTM control ("id.1$").
// All the same the method asks for the data-set lock at the end of its Init; a refused lock
// locks every page of the instance (the lock reason of this method, cleared by its release).
// Released as the instance's last user interface it gives the data set back (unless the pages
// are locked or the data set is foreign-locked) and sets the lock state back to False. A
// release is refused with "err_cant_terminate_method_in_process" while the method runs (state
// above 0) and, in state 0, while an exchange it owes is under way (a write sent from the start
// state, or after a Cancel a restore, a warm start, a late write: releasing would drop it half
// done); after a Cancel Next is off and the hourglass shows meanwhile (WaitForOwedExchanges).
// Whenever it is at state 0 the method raises dtm::kMethodAtStartEvent: a host that releases the
// page (its navigation node is gone) keeps it from starting a run. Asked to close, a method asks
// the frame to close it (CloseActiveXControlRequest).
//
// States: IDDMethod_ChangeState walks the state table: state 0 releases the DTM-wide running
// flag "IsMethodRunning", state 1 claims it (unless coming back from a later state; a refused
// claim shows "unable_to_start_method" and leaves the method in state 0), then the state's
// buttons, its panel (state k shows picStep k+1) and the bar's value k. The flag is released
// only by the method that holds it, and a method may claim again what it holds; a method whose
// page goes while it holds the flag (claimed at state 0 before a first read) releases it.
//
// Ways out: every way a run ends but its own last step passes LeaveRun. The Cancel button, a
// host that must let the page go all the same (the program ends: dtm::IPrivateEndWork) and a
// release forced on the page (its window terminated without a release it agreed to) end a run
// on its last step (the design's FinishState) as Finish does, and in any other state above 0
// as the method's Cancel does (its step handlers with Next or Cancel). What that Cancel owes
// goes on the line; a host that ends the program runs the loop until it has been answered
// (Idle). A method may hold the program's end back while a write its step sent is on the line
// (HoldsProgramEnd): the run is left only once that write has been answered. A forced release
// cannot wait: what is still owed is dropped, and the method gives the data set at once what those
// exchanges would have given it (OnOwedDropped). What the converter may hold that nobody chose,
// because what Cancel owed could not reach it or a device function it runs cannot be undone, is
// noted (NoteLeftOnDevice) for the host that ends the program.
//
// Exchanges: StartExchange runs one request object (OpenConnection, the list rebuilt only when
// that answers 0, ExecuteDataExchangeRequests with the method as callback) and shows
// "error_during_connection" when it cannot start. Each start is stamped with the method's run
// number; NewRun (a start from state 0, Cancel) makes the completions of earlier exchanges
// stale, and OnExchangeFinished tells the method so. A start that must not meet the exchange
// still under way on its request object (a stale one) waits for it with AfterExchange; a new
// run that must not meet an earlier run's exchanges filling or sending its working copy waits
// for them with AfterExchanges. While an exchange other than a repeated one (a loop, a test
// current: the design's RepeatedRequests) is under way, the parameter rows take no input, so a
// write sends and its completion copies what the rows showed, and a read overwrites nothing
// typed.
//
// Repeated requests drive the output while a step of the design's RepeatedStates shows, each
// exchange started from the completion of the one before; the template keeps one rule for all
// of them (StepDrive), and the step's rows take a value only while the output drives. Until an
// exchange of the step has been answered the step waits (the rows closed, as while a read is
// under way), and its labels (the design's RepeatedStepLabels) say so, neither claiming the
// output nor that the converter does not answer. A lost or damaged answer ends nothing: the
// method starts the next exchange, but until one is answered again the rows stay closed and the
// labels say that the output may not drive what they name. A refusal, by the converter or by the
// data model for a value the project holds no valid value for (nothing sent: its one message
// names the value), ends the exchanges (RepeatRefused tells the method not to go on): the labels
// say which, and the rows stay closed.
// While no repeated request runs on the step and none of its exchanges is under way (a read the
// loop waited for failed, a step entered by Back after the loop had stopped), nothing drives
// the output: the labels say so and the rows stay closed. On a refused or a stopped step Next
// starts the requests again (RestartRepeatedRequests) and sends nothing else, so a value typed
// while nothing drove the output never becomes a calibration. A change of state and a stop of a
// repeated request begin the rule afresh (a step entered after a refusal, by Back or a
// completion, starts them again); completions of exchanges started before count no more.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "datamodel/run_notes.h"
#include "dtm/page_interfaces.h"
#include "framework/data_exchange_request.h"
#include "framework/i_private_process.h"
#include "framework/store_notes.h"
#include "ui/controls/ctl_vm_prog_bar.h"
#include "ui/frame/frame_control.h"
#include "widgets/form.h"

namespace ui::methods {

// Mouse pointers of the method's own control.
inline constexpr int kDefaultPointer = 0;
inline constexpr int kHourglass = 11;

// Index of the step bar's buttons in StepButtonClick.
enum StepButton : int16_t { sbBack = 0, sbNext = 1, sbCancel = 2 };

// The step buttons of a state (Back, Next, Cancel enabled).
struct StateButtons {
    bool Back;
    bool Next;
    bool Cancel;
};

struct MethodDesign {
    const char* Name;  // class name: trace source, caption prefix
    std::span<const widgets::FormRow> Form;
    int PanelCount;                        // picStep1 .. picStepN
    std::span<const StateButtons> States;  // by state number, from 0
    int RequestCount;                      // request objects, created in this order
    bool HasTemporaryElements = false;
    // Request objects (bit i: object i) whose exchange the converter or the data set depends
    // on once sent, in any state and after a Cancel (restores, warm starts, writes of values):
    // the page is not released while one of them is under way.
    uint32_t OwedRequests = 0;
    // Request objects whose exchange repeats while a step shows (the calibration-function loop,
    // the test current): the rows stay open to input while they run and are answered.
    uint32_t RepeatedRequests = 0;
    // The last step, whose Finish (Next) sends and decides nothing but ends the run; -1 none.
    int16_t FinishState = -1;
    // The labels that say what the repeated requests drive; while the output may not drive it
    // they say why instead.
    std::span<const char* const> RepeatedStepLabels = {};
    // The states whose steps the repeated requests drive (bit k: state k).
    uint32_t RepeatedStates = 0;
};

// One element of a request list: the element's path and whether it is written; a write may
// carry values of its own in place of what the elements hold when it goes out
// (DataExchangeRequest::AddWriteCarrying).
struct ExchangeItem {
    std::string Path;
    bool Write = false;
    std::vector<framework::HartTransaction::GivenValue> Carries = {};
};

class MethodTemplate : public FrameControl,
                       public dtm::IDDMethod,
                       public dtm::IPrivateGUIStyleGuide,
                       public dtm::IPrivateEndWork,
                       public framework::IPrivateProcess,
                       public framework::IStoreNotesSite {
  public:
    ~MethodTemplate() override;

    // --- IDtmActiveXControl / IPrivateGUI --------------------------------------------------------
    bool IDtmActiveXControl_PrepareToRelease() override;
    bool IPrivateGUI_CloseGUI() override;

    // --- IDDMethod -------------------------------------------------------------------------------
    int16_t IDDMethod_MethodState() const override { return m_MethodState; }
    void IDDMethod_SetMethodState(int16_t value) override {
        m_MethodState = value < 0 ? int16_t{0} : value;
        EndDataModelRunWhenIdle();
    }
    bool IDDMethod_IsMethodRunning() override { return m_MethodState > 0; }
    void IDDMethod_ChangeState(int16_t NewState) override;
    bool IDDMethod_SetRunningFlag() override;
    void IDDMethod_ResetRunningFlag() override;

    // --- IPrivateGUIStyleGuide -------------------------------------------------------------------
    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override;
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override;

    // --- IPrivateEndWork (the program ends) ------------------------------------------------------
    // The first call forgets what earlier runs noted as left on the converter.
    dtm::WorkEnd IPrivateEndWork_EndWork() override;
    bool IPrivateEndWork_WorkEnded() const override { return Idle(); }
    std::string IPrivateEndWork_LeftOnDevice() const override { return m_LeftOnDevice; }

    // --- IPrivateProcess -------------------------------------------------------------------------
    void IPrivateProcess_OnProcessProgress(const std::string&, int32_t,
                                           const platform::Variant&) override {}
    // Hands the completion to OnExchangeFinished with the index of the first request object
    // that owns it; a completion none owns is ignored.
    void IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                           const platform::Variant& ExtraData) override;

    // --- IStoreNotesSite: what the method's rows store is its run's
    // --------------------------------
    std::shared_ptr<framework::StoreNotes> StoreNotesOfForm() const override { return m_Notes; }

    // --- What the user sees and presses ----------------------------------------------------------
    const MethodDesign& Design() const { return m_Design; }
    std::shared_ptr<ctlVmProgBar> ProgBar() const;
    // The panel shown (0 for picStep1), -1 when none is.
    int ShownStep() const;
    // The handler of the step bar's StepButtonClick (0 Back, 1 Next, 2 Cancel; others ignored).
    // Back and Next (Finish) first commit the shown step's edits under way, as a transfer does;
    // a typed value a row refuses stops the button, named. Cancel drops them.
    void StepButtonClick(int16_t Index);
    // Commits the edits under way in the rows of the shown step; false (the first row that
    // refuses its typed value named in a box, as a value to set) when one is left refused.
    bool CommitStepEdits();
    // This method holds the DTM-wide running flag.
    bool HoldsRunningFlag() const { return m_bHoldsRunningFlag; }
    // The run number (raised by every new run and every Cancel).
    uint64_t Run() const { return m_Run; }
    // An exchange of the method is under way (a repeated one until the step's first answer);
    // the parameter rows take no input meanwhile.
    bool ExchangeUnderWay() const;
    // What the repeated requests do for the step shown: None on a step they do not drive;
    // Waiting until the step's first answer (or while an exchange of the step under way may
    // start them); Driving once answered; Unanswered after a lost or damaged answer; Refused;
    // Stopped while none runs. The rows take a value only at None and Driving.
    enum class Drive { None, Waiting, Driving, Unanswered, Refused, Stopped };
    Drive StepDrive() const;
    // The converter refused them, or the data model refused to build them (nothing was sent).
    bool RepeatRefused() const {
        return m_Repeat == RepeatAnswer::Refused || m_Repeat == RepeatAnswer::NotSent;
    }
    // The method is at its start state and nothing it owes is on the line: its page may go
    // without refusing.
    bool Idle() const { return m_MethodState == 0 && !ExchangeOwed(); }

  protected:
    explicit MethodTemplate(const MethodDesign& design);

    void InitControls() override;
    bool ExitControls() override;
    // The captions of a new language; a step that cannot drive its output still says why.
    void InitLanguageDependedControls(int32_t LanguageId) override;
    void AfterDataSetLock() override;
    void AfterUnregistered() override;
    // A window terminated without a release it agreed to: the run ends through LeaveRun, then
    // the controls are released as by a release.
    void BeforeTerminate() override;
    // The page lock's setting; the rows also stay closed while an exchange is under way.
    void SetControlsEnabled(bool bEnabled) override;

    // --- Template members ------------------------------------------------------------------------
    void SetWizardButtons(bool BackEnabled, bool NextEnabled, bool CancelEnabled);
    void ShowStep(int Step);
    // An OK box with the text of section "common_use"; the arguments replace "%1", "%2", ...
    void ShowMessage(const std::string& key, std::initializer_list<std::string> args = {}) const;
    // The message (a key of "common_use") after a failed exchange: none after one the data
    // model refused before anything was sent, whose one message has named the values to set.
    void ShowExchangeFailure(const std::string& key, const platform::Variant& ExtraData) const;
    // The text of section "common_use" with its arguments, as ShowMessage shows it.
    std::string MessageText(const std::string& key,
                            std::initializer_list<std::string> args = {}) const;
    void SetPointer(int pointer) { SetMousePointer(pointer); }
    // Back: the state before, from any later state of the table.
    void StepBack();
    // After a failed exchange: the buttons of the state (of state 0 when the state is not in the
    // table) with Next on, and the default pointer.
    void GiveStateButtonsBack();

    // --- Request objects and exchanges
    // -------------------------------------------------------------
    framework::DataExchangeRequest& Request(int index) const;
    // Starts an exchange on request object `index`; false (message shown, traced) when it
    // cannot start. Traces with the source "<name>-<traceMember>".
    bool StartExchange(int index, std::span<const ExchangeItem> items, bool flag1, bool flag2,
                       const std::string& traceMember = "cmdNext_Click");
    bool StartExchange(int index, std::initializer_list<ExchangeItem> items, bool flag1, bool flag2,
                       const std::string& traceMember = "cmdNext_Click") {
        return StartExchange(index, std::span<const ExchangeItem>(items.begin(), items.size()),
                             flag1, flag2, traceMember);
    }
    // Ends a repeated exchange: its list emptied, its connection closed.
    void StopExchange(int index);
    // Runs `then` at once when request object `index` is idle, else once the completion of the
    // exchange under way on it has been handled. A later call replaces a waiting one, and a
    // new run drops it.
    void AfterExchange(int index, std::function<void()> then);
    // Runs `then` once none of the request objects `indices` has an exchange under way (at once
    // when all are idle). The same rules as AfterExchange.
    void AfterExchanges(std::vector<int> indices, std::function<void()> then);
    // An exchange of the design's OwedRequests is under way.
    bool ExchangeOwed() const;
    // After a Cancel: while what Cancel owes is on the line, Next is off and the hourglass
    // shows (the page cannot be released meanwhile); then step 1's buttons come back.
    void WaitForOwedExchanges();
    // At the start state: raises kMethodAtStartEvent and returns whether the host releases the
    // page (its node is gone); false in any other state.
    bool HostReleasesPage();
    // A new run begins: completions of exchanges started before are stale from now on.
    void NewRun() { ++m_Run; }
    // True when an exchange's outcome is a failure (ExtraData not 0).
    static bool ExchangeFailed(const platform::Variant& ExtraData);
    // True when a failed exchange lacked a sound answer (lost, damaged, the channel failed), as
    // against one the converter answered with a refusal or one the data model refused before
    // anything was sent: the converter may have carried out what was sent.
    static bool AnswerLost(const platform::Variant& ExtraData);

    // The communication manager's retry count: 0 before a write that stores calibration
    // values or restarts the device, 3 again when it has ended (or could not start).
    void SetRetryCount(int32_t count);

    framework::DataElementPtr Element(const std::string& path) const;
    // The value element of a record: the record name ("name/") followed by the name.
    static std::string RecordValue(const std::string& record);

    // What the run stored itself (from the Next that starts it until it is idle again): its
    // handlers, its exchanges' answers, its rows and the rules following them store for it;
    // what it gives back comes from here, once (RunNotes::GiveBack).
    datamodel::RunNotes& Notes() const { return *m_Notes; }

    // --- Ways out
    // ----------------------------------------------------------------------------------
    enum class WayOut { Cancel, ProgramEnd, ForcedRelease };
    // The one way out of a run (see the header comment); what it did.
    dtm::WorkEnd LeaveRun(WayOut way);
    // The converter may hold what nobody chose (the text names it); kept for the host that ends
    // the program, after what was noted before.
    void NoteLeftOnDevice(const std::string& text);

    // --- Method hooks
    // ------------------------------------------------------------------------------
    // The run is left by a way out other than its own buttons, in a state above 0, before it
    // ends as Cancel or Finish does (nothing by default).
    virtual void OnLeavingRun() {}
    // The user's Cancel leaves the run, in a state above 0, before it ends as the method's
    // Cancel does (nothing by default).
    virtual void OnCancelling() {}
    // The program's end waits before it leaves the run: a write the step sent is on the line,
    // whose answer brings the run to its last step (ended then as Finish does) or, refused,
    // leaves it to end as Cancel does. False by default.
    virtual bool HoldsProgramEnd() const { return false; }
    // A forced release drops exchanges of the design's OwedRequests still under way after the
    // run was left: the data set gets what their completions would have given it, and what the
    // converter may now hold is noted. By default that the converter may hold what was written.
    virtual void OnOwedDropped();
    virtual void OnStepButton(int16_t Index) = 0;
    // Completion of request object `index`; `current` is False for an exchange started before
    // the latest NewRun.
    virtual void OnExchangeFinished(int index, const platform::Variant& ExtraData,
                                    bool current) = 0;
    // State entry after the running flag and before the buttons (nothing by default).
    virtual void OnEnterState(int16_t /*NewState*/) {}
    // The panel a state shows (0 for picStep1, -1 for none); state k shows panel k by default.
    virtual int PanelOfState(int16_t State) const { return State; }
    // Next on a step whose repeated requests were refused, or a step entered after that: the
    // method starts them again where its state drives the output.
    virtual void RestartRepeatedRequests() {}
    virtual void AddTemporaryParameters() {}
    virtual void RemoveTemporaryParameters() {}
    virtual void ArrangeAlternativeRows() {}

  private:
    // Another open method of this class on the same instance holds the temporary elements.
    bool TemporaryElementsTaken() const;
    // Opens or closes the rows to input: open while the page lock allows it, no exchange is
    // under way and the repeated requests are answered; the step's labels follow.
    void UpdateRowLock();
    // The data model weighs the kept values a run stored itself at its end: the run (its
    // notes) begins with the Next that starts it (or the running flag) and ends once the
    // method is idle again, looked at after the handling that brought it there (a Cancel's
    // restore may start right after the state change), when the next run begins, or when the
    // method goes.
    void BeginDataModelRun();
    bool RunOver() const;
    void EndDataModelRunWhenIdle();
    void EndDataModelRun();
    bool IsRepeated(size_t index) const {
        return index < 32 && (m_Design.RepeatedRequests & (1u << index)) != 0;
    }
    // A repeated request of the current run is under way (`thisStep`: started since the rule
    // began afresh).
    bool RepeatRunning(bool thisStep = false) const;
    // The rule of the repeated requests begins afresh.
    void BeginRepeat();
    // The outcome of a repeated request's current completion.
    void NoteRepeatAnswer(size_t index, const platform::Variant& ExtraData);
    // The step's labels say what the output drives, or why it may not.
    void UpdateRepeatedStepLabels();
    std::string LockReason() const;

    MethodDesign m_Design;
    int16_t m_MethodState = 0;
    bool m_bHoldsRunningFlag = false;
    bool m_bInDataModelRun = false;  // BeginDataModelRun without its end yet
    bool m_bRunLeft = false;         // the run is left; its end waits until it is idle
    uint64_t m_DataModelRun = 0;     // counts the runs begun
    std::shared_ptr<datamodel::RunNotes> m_Notes =
        std::make_shared<datamodel::RunNotes>(datamodel::RunNotes::Kind::MethodRun);
    bool m_bDataSetLockAsked = false;
    bool m_bControlsUp = false;
    bool m_bRetryCountZero = false;
    bool m_bRowsEnabled = true;  // as the page lock sets them
    bool m_bEnding = false;      // a host that ends the program has asked
    std::string m_LeftOnDevice;
    uint64_t m_Run = 0;
    std::vector<framework::DataExchangeRequestPtr> m_Requests;
    std::vector<uint64_t> m_RequestRun;
    // The repeated requests: the outcome of their last answer, whether one has completed since
    // the rule began, the rule's number and that of each request's last start.
    enum class RepeatAnswer { Unanswered, Answered, Refused, NotSent };
    RepeatAnswer m_Repeat = RepeatAnswer::Unanswered;
    bool m_bRepeatSettled = false;
    uint64_t m_RepeatRound = 0;
    std::vector<uint64_t> m_RequestRound;
    // The labels' own captions while they show the rule's text.
    std::vector<std::pair<std::string, std::string>> m_LabelCaptions;
    struct Waiting {
        uint64_t Run = 0;
        std::function<void()> Then;
    };
    std::vector<Waiting> m_Waiting;  // by request object
};

// A method whose parameter rows the documentation lists (IPrivatePrint): every method but the
// device identification and diagnosis wizards.
class PrintedMethod : public MethodTemplate, public dtm::IPrivatePrint {
  public:
    platform::Collection<platform::ObjectPtr> IPrivatePrint_GetParameters(
        const std::string& CtlName) override;

  protected:
    using MethodTemplate::MethodTemplate;
};

}  // namespace ui::methods
