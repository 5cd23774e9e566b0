#pragma once
// DelayedFunction: a device function that runs longer than one exchange (the zero-flow and
// density calibrations), as one component configured by its instance table.
//
// Start reads the function's command-128 record (after writing the record the instance names
// in the same request: the density's point selector). The control byte of the answer (header byte
// 3, c, which the record's member "GDC_Control" takes; the header keeps the record's address)
// tells how the converter took it: (c And 193) = 1 accepted, running delayed for
// "GDC_DelayTime" tenths of a second; 132 busy ("device_busy"); anything else neither. Once
// accepted, every page of the instance is locked (a lock reason of this function), a one-
// second timer watches the deadline, and the delayed-response record (command 131) is polled,
// each poll started from the completion of the previous one, until its "DELAYED_STATUS" says
// finished (64 or 96); 128 or 160 mean running. The deadline is a file time (100-ns ticks
// since 1601-01-01 UTC) taken from the event loop's clock; the timer fails the run
// ("calibration_failed") once the deadline plus five seconds has passed. A poll whose answer
// was lost or refused tells nothing about the function: the next timer tick polls again, so
// only the time-out or Cancel ends a run the converter accepted.
//
// A busy answer to a start whose read went out more than once (a damaged answer repeated) may
// be the converter's answer to its own running function, started by the first read. One poll
// (sent again after a lost answer, as a single exchange is) tells: running (128 or 160) for the
// function's own record (object number and sub-index 13), the run goes on as after an acceptance,
// with no known duration: no deadline, a progress bar with Max 0, ended by a finished or unknown
// status, by Cancel, or by three failed polls in a row. Any other answer gives "device_busy".
//
// A failed start exchange, a busy or undecided start and the time-out end the run with one
// message and hand control back to the host (OnFunctionFailed); the pages are unlocked then
// and on Cancel.
//
// The converter stores the function's result when the function ends, also after Cancel. So
// whenever it may run the function, the data set's elements of the result (the design's
// DataSetResults) lose their device values until the next read: when it accepts the start, and
// when the DTM could not see whether it did (the start's answer lost or damaged, the start's
// read sent more than once and the run not taken over, a start still on the line when a Cancel
// made it stale or the page went).
//
// Exchanges started before the latest Start or Cancel are stale: their completions only
// remove the records where the instance says so. The function and delayed-response records
// are temporary elements: created by AddCalibCmdParam for one run, never stored, never part
// of a full upload or download.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "framework/data_exchange_request.h"
#include "framework/dtm_context.h"
#include "framework/i_private_process.h"
#include "platform/timer.h"
#include "widgets/common_controls.h"
#include "widgets/standard_controls.h"

namespace ui::methods {

struct DelayedMember {
    const char* Name;   // after the record's "/"
    int32_t ValueType;  // 2 byte, 3 unsigned 16-bit, 5 signed 16-bit, 8 Single
    int16_t Position;   // response position
    uint8_t InitUnit;   // 0: none
    bool LoadTexts;
};

struct DelayedFunctionRecord {
    const char* Name;  // ends in "/"
    int32_t Number;    // parameter number; sub-index 13
    std::span<const DelayedMember> Results;
};

struct DelayedFunctionDesign {
    std::span<const DelayedFunctionRecord> Functions;
    const char* DelayedRecord;  // the command-131 record, ends in "/"
    std::span<const DelayedMember> DelayedResults;
    const char* UnitElement;    // a unit element a delayed result follows, or nullptr
    const char* UnitDependent;  // that result (member name)
    bool RefuseWhenCancelled;   // start and poll refused (records removed) after Cancel
    bool RemoveRecordsOnCancel;
    bool RemoveRecordsOnFailure;
    int PauseAfterPollMs;     // after each poll started from a poll's completion
    const char* StartWrites;  // a record written in the start's request before the function
                              // record is read, or nullptr
    // The data set's elements in which the converter stores the function's result.
    std::span<const char* const> DataSetResults;
};

// The zero-flow calibration's function "s1691_12_fkt_calib_zero_flow/" and its delayed-
// response record "ZERO_CAL_DELAYED/".
extern const DelayedFunctionDesign kZeroCalibrationFunction;

// What the method hosting a delayed function supplies.
class IDelayedFunctionHost {
  public:
    virtual ~IDelayedFunctionHost() = default;
    virtual std::shared_ptr<framework::IPrivateProcess> DelayedCallback() = 0;
    virtual void DelayedPointer(int pointer) = 0;
    virtual void DelayedMessage(const std::string& key) = 0;
    virtual void DelayedTrace(const std::string& member, const std::string& message) = 0;
    // The converter accepted the function (zero: the method enters state 1).
    virtual void OnFunctionAccepted() = 0;
    // The function finished; its results are in the delayed-response record.
    virtual void OnFunctionFinished() = 0;
    // The run ended without result (message shown): the host gives Next or Cancel back.
    virtual void OnFunctionFailed() = 0;
};

class DelayedFunction {
  public:
    static constexpr int kTimerInterval = 1000;
    static constexpr int kGraceSeconds = 5;
    // Failed polls in a row that end a run of unknown duration.
    static constexpr int kFailedPollLimit = 3;

    DelayedFunction(const DelayedFunctionDesign& design, IDelayedFunctionHost& host);
    ~DelayedFunction();
    DelayedFunction(const DelayedFunction&) = delete;
    DelayedFunction& operator=(const DelayedFunction&) = delete;

    // Binds the two request objects; the progress bar and text box of the waiting panel may
    // be null.
    void Init(const std::shared_ptr<framework::DTMContext>& context,
              std::shared_ptr<widgets::ProgressBar> progressBar,
              std::shared_ptr<widgets::TextBox> text);
    // The page goes: timer stopped, pages unlocked, requests terminated, records removed.
    void Terminate();

    void AddCalibCmdParam();
    // Removes what AddCalibCmdParam created; errors ignored, so a second call does nothing.
    void RemoveCalibCmdParam();

    // Starts the function of that record; false when the start could not be sent.
    bool Start(const std::string& functionRecord);
    void Cancel();
    // The method's end of a finished run gives the pages back.
    void UnlockPages() { SetPagesLocked(false); }
    // The completion of one of this function's exchanges; false when it owns none.
    bool OnProcessFinished(const std::string& InvokeId, const platform::Variant& ExtraData);

    bool Cancelled() const { return m_bCancelled; }
    // The converter may have run the function last started, and no read or write has told the
    // data set its result since: an element of the design's DataSetResults has no device value.
    bool ResultUntold() const;
    bool TimerEnabled() const { return m_Timer && m_Timer->Enabled() && m_Timer->Interval() > 0; }
    bool LocksPages() const;
    uint64_t Deadline() const { return m_Deadline; }
    // The run was taken over from a busy answer: its duration is unknown, it has no deadline.
    bool DurationUnknown() const { return m_DurationUnknown; }
    int32_t DelaySeconds() const { return m_DelaySeconds; }

    // File time (100-ns ticks since 1601-01-01 UTC) from the event loop's clock.
    static uint64_t FileTimeNow();
    static uint64_t ComputeDeadline(int32_t Seconds);
    static float SecondsRemaining(uint64_t Deadline);

  private:
    void OnStartFinished(const platform::Variant& ExtraData);
    void OnPollFinished(const platform::Variant& ExtraData);
    // A poll's answer was lost or refused: poll again at the next tick.
    void OnPollFailed();
    // The one poll after a busy answer to a repeated start.
    void OnCheckPollFinished(const platform::Variant& ExtraData);
    // The delayed-response record names the started function as running.
    bool ReportsOwnFunctionRunning() const;
    // The converter may run the function the start asked for: it accepted, or its answer was
    // lost, or an earlier send of the start's read may have started it. `answerRead`: the
    // function's records still hold the answer (else any answer counts as an acceptance).
    bool StartMayHaveRun(bool answerRead) const;
    // The data set's elements of the result lose their device values.
    void ForgetResults();
    void Accept(bool durationKnown);
    // A start that ends without a run: default pointer, records removed, one message (none for
    // key "": a start the data model refused has named the values to set).
    void RefuseStart(const std::string& key);
    // Polls unless the instance refuses polls after Cancel; a poll that cannot be sent fails
    // the run.
    void Poll();
    // Sends one poll, its lost answers sent again when `retry`; false when it could not be sent.
    bool SendPoll(bool retry);
    void OnTimer();
    // Ends the run without result: timer off, pages unlocked, one message, host told.
    void Fail(const std::string& key);
    void SetPagesLocked(bool locked);
    void ShowProgress(float remaining);
    framework::DataElementPtr Element(const std::string& path) const;
    std::string LockReason() const;

    const DelayedFunctionDesign& m_Design;
    IDelayedFunctionHost& m_Host;
    std::weak_ptr<framework::DTMContext> m_Context;
    framework::DataExchangeRequestPtr m_StartFunctionRequest;
    framework::DataExchangeRequestPtr m_PollRequest;
    std::unique_ptr<platform::Timer> m_Timer;
    std::shared_ptr<widgets::ProgressBar> m_ProgressBar;
    std::shared_ptr<widgets::TextBox> m_Text;
    std::string m_Function;
    framework::DataElementPtr m_FunctionRecord;  // of the last start; kept after its removal
    bool m_bCancelled = false;
    bool m_bMayHaveRun = false;  // the results were forgotten since the last start
    uint64_t m_Deadline = 0;
    int32_t m_DelaySeconds = 0;
    bool m_DurationUnknown = false;
    bool m_CheckingBusy = false;  // the poll under way follows a busy answer
    bool m_PollDue = false;       // a failed poll is repeated at the next tick
    int m_FailedPolls = 0;        // in a row
    uint64_t m_Run = 0;
    uint64_t m_StartRun = 0;
    uint64_t m_PollRun = 0;
};

}  // namespace ui::methods
