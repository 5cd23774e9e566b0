#pragma once
// DataExchangeRequest: a caller's list of element reads and writes, executed on the device
// one HART transaction per element, asynchronously, with one completion at the end.
//
// Rules of the exchange engine:
// - Every completion (OnProcessFinished, OnProcessProgress) is posted to the event loop,
//   never delivered inside the call that started the work.
// - Init(context) binds the object (again: a running exchange is dropped, the list emptied).
//   Terminate unbinds it and guarantees that no completion reaches the caller afterwards.
// - OpenConnection returns 0 whenever no exchange of this object is running (1 while one is).
// - AddRequest(element, Write, Status) queues a read (False) or write (True); an element
//   already queued (the same object or name, in either direction) is ignored. A record (name
//   ending in "/") stands for its header and members: one transaction. ClearRequests empties
//   the list. A running exchange works on its own copy, so the list may be rebuilt meanwhile.
// - ExecuteDataExchangeRequests(Callback, Flag1, Flag2) returns 0 when started and keeps the
//   list, so a second call repeats it. Without a validated connection it connects first (the
//   channel must be set). An empty list completes at once (posted) with success.
//     Flag1 (retry): a transaction that fails in communication is sent again up to
//       CommunicationManager.RetryCount times; False sends each once (polls and repeated
//       writes, whose next cycle follows anyway).
//     Flag2 (progress): OnProcessProgress(InvokeId, percent, Empty) after each answer.
//   Methods pass True,True for single exchanges, True,False for the repeated exchanges of a
//   calibration, False,False for repeated writes and polls.
// - A write the data model refuses to build for a value the project holds no valid value for
//   (NoValidValueError) is no coding error: every write request is built before the first
//   goes out, and when one is refused nothing is sent; the run ends failed with ExtraData
//   kNothingSent (no element marked) and its end reports NoValidValuesMessage with each
//   refused request's line through the context's ErrorMessage, the one message of it. Values a
//   write carries of its own (AddWriteCarrying) are its writer's and are not weighed.
// - Per transaction: the data model builds the request (an element without a command for that
//   direction is skipped), the communication manager sends it, the model reads the answer
//   with Parameters.DeviceUpdate True, and a busy answer that the model repeats
//   (CommunicationManager.RepeatTransaction) is awaited again. The element's communication-
//   error field (&HF0000) is set by the engine: 0 with every answer, the code when the
//   channel fails. A record also gets the command-error class (&HF00000) of the answer (the
//   model sets it on its members, and on the record when a member failed) and is announced
//   with Parameters.DataChanged, so that its members take over its communication-error field.
// - An answer the model stored whose change handling failed (the model raises
//   ChangeNoticeError, or the record's announcement raises) is no failure of the transfer:
//   the element is not marked, and at the end, before the completion, the context's
//   ErrorMessage names how many answers that concerned and the first of them.
// - A communication failure (after the retries) ends the exchange: later elements are not
//   transferred. Command errors do not: the exchange goes on, and so it does past an element
//   whose request or answer the model fails to code (marked ceCodingError) and past a read
//   whose every answer was one to another request (marked ceCommandMismatch); a write
//   answered so ends the exchange.
// - ExtraData of the completion is 0 on success, otherwise the error of the first failed
//   transaction: its element's flags And &HFF0000 (communication-error code or command-error
//   class), which that element also carries. A warning (class 7) is no failure. A channel's
//   error code outside 1 to 9 (any non-zero number) goes into the field as &HF.
// - CloseConnection ends a running exchange without completion; the binding and the list stay.
// - An exchange that stored a device value or mark ends with the data model's
//   IPrivateDataModel_DeviceUpdateEnded: after its completion was delivered, or posted when it
//   was stopped.
// - OwnsInvokeId(id): the id is one of this object's recent exchanges (compared without regard
//   to case). Invoke ids are GUID texts without braces.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/hart_transaction.h"
#include "framework/i_private_data_element.h"
#include "platform/variant.h"

namespace framework {

class DTMContext;
class IPrivateProcess;
class StoreNotes;

// Results of OpenConnection and ExecuteDataExchangeRequests and the Status of the list calls.
enum DataExchangeStatus : int32_t {
    desOk = 0,
    desBusy = 1,             // an exchange of this object is running
    desNotInitialised = 2,   // no Init, or terminated, or the context is gone
    desNoElement = 3,        // AddRequest without an element
    desNoCommunication = 4,  // no channel, or no connection can be made (refused device)
    desNoCallback = 5,       // Execute without a callback
    desNoDataModel = 6,      // the context has no data model
};

// The ExtraData of a run the data model refused to build before anything was sent. It lies
// outside the element's error fields: no reader takes it for a lost answer (the converter may
// have carried it out) or for the converter's refusal, and its end has already named the
// values to set, so a caller adds no message about the line.
inline constexpr int32_t kNothingSent = 0x10000000;
bool NothingSent(const platform::Variant& ExtraData);

class DataExchangeRequest : public virtual platform::Object {
  public:
    DataExchangeRequest();
    ~DataExchangeRequest() override;  // terminates
    DataExchangeRequest(const DataExchangeRequest&) = delete;
    DataExchangeRequest& operator=(const DataExchangeRequest&) = delete;
    std::string ClassName() const override { return "DataExchangeRequest"; }

    // The context is held weakly.
    void Init(const std::shared_ptr<DTMContext>& context);
    void Init(DTMContext& context);
    void Terminate();

    int32_t OpenConnection();
    void AddRequest(const DataElementPtr& element, bool Write, int32_t& Status);
    void ClearRequests(int32_t& Status);
    int32_t ExecuteDataExchangeRequests(std::shared_ptr<IPrivateProcess> Callback, bool Flag1,
                                        bool Flag2);
    void CloseConnection(int32_t& Status);
    bool OwnsInvokeId(const std::string& InvokeId) const;

    // Convenience forms without a status variable.
    void AddRequest(const DataElementPtr& element, bool Write);
    void ClearRequests();
    // Queues a write that carries `values` (by element path: the element, or members of the
    // record) in place of what those elements hold when its request is built: a way out that
    // writes the converter back what it held. The write gate does not weigh them.
    void AddWriteCarrying(const DataElementPtr& element,
                          std::vector<HartTransaction::GivenValue> values);

    // Reads whose answers are only shown (HartTransaction::ShownOnly): they change no value the
    // project keeps, only the device values. A property of the object, kept by Init; it
    // applies to the exchanges started after it is set.
    void SetShownOnly(bool shownOnly);
    bool ShownOnly() const;

    // Why the last exchange that ended failed: the first request that failed it (its path) and
    // what happened to it; "" where it did not fail on a request (it ended well, was refused
    // before anything went out, or was cancelled).
    std::string FailureReason() const;

    // The run whose stores the answers are (StoringFor around each answer's handling): a
    // device method's notes, a page read's; null for none. A property of the object, kept by
    // Init; it applies to the exchanges started after it is set.
    void SetStoreNotes(std::shared_ptr<StoreNotes> notes);

    bool IsRunning() const;
    // The invoke id of the running or last exchange; "" before the first.
    std::string InvokeId() const;
    // Number of queued requests.
    size_t RequestCount() const;
    // The queued elements, in order.
    std::vector<DataElementPtr> RequestedElements() const;
    // How often the running or last exchange sent the element's request, retries and repeats
    // included (0: not sent). A caller whose request has an effect on the device learns so
    // that an answer it got may be to a request the device had already carried out.
    int32_t Attempts(const DataElementPtr& element) const;

  private:
    struct Impl;
    std::shared_ptr<Impl> m_Impl;  // shared with posted work, which checks it is still wanted
};

using DataExchangeRequestPtr = std::shared_ptr<DataExchangeRequest>;

}  // namespace framework
