/*
 * Drives one connection and its HART transactions over a channel that answers through events. Each
 * request gets a fresh GUID as invoke id, and an answer is acted on only if its id matches a
 * request still on record. A connect leads through validation to state 3, sending command 0 first
 * if the connect answer lacks the device ids. Transactions wait in m_Pending, and an answer takes
 * its entry out, then either sends it again or delivers it to its callback. Ends of a connection
 * meet in ResetConnection, which clears the state before it tells the waiting callers.
 */
#include "framework/communication_manager.h"

#include <algorithm>
#include <exception>

#include "framework/comm_object.h"
#include "framework/dtm_context.h"
#include "framework/fdt/i_fdt_communication.h"
#include "framework/fdt/i_fdt_communication_events.h"
#include "framework/fdt_hart_documents.h"
#include "framework/i_private_process.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

// Answers the channel when the DTM object does not take the events itself.
class EventForwarder : public fdt::IFdtCommunicationEvents {
  public:
    // Held weakly because the manager owns this forwarder through m_Forwarder; a shared pointer
    // back would keep both alive for ever. Events that come after the manager is gone are dropped
    // by the failed lock.
    explicit EventForwarder(std::weak_ptr<CommunicationManager> manager)
        : m_Manager(std::move(manager)) {}

    void IFdtCommunicationEvents_OnAbort(const std::string& reference) override {
        if (auto m = m_Manager.lock()) m->OnAbort(reference);
    }
    void IFdtCommunicationEvents_OnConnectResponse(const std::string& id,
                                                   const std::string& response) override {
        if (auto m = m_Manager.lock()) m->OnConnectResponse(id, response);
    }
    void IFdtCommunicationEvents_OnDisconnectResponse(const std::string& id,
                                                      const std::string& response) override {
        if (auto m = m_Manager.lock()) m->OnDisconnectResponse(id, response);
    }
    void IFdtCommunicationEvents_OnTransactionResponse(const std::string& id,
                                                       const std::string& response) override {
        if (auto m = m_Manager.lock()) m->OnTransactionResponse(id, response);
    }

  private:
    std::weak_ptr<CommunicationManager> m_Manager;
};

// Empty variants mean "no answer"; OnIdentified relies on this when it tests ResponseCode.
// RequestData and Sends stay, so the same transaction can be sent again.
void ClearAnswer(HartTransaction& t) {
    t.ResponseCode = platform::Variant();
    t.DeviceStatus = platform::Variant();
    t.ResponseData = platform::Variant();
    t.CommunicationError = ceNone;
}

// Failures that another attempt may cure.
bool Retryable(int32_t code) {
    // Other codes, such as ceAborted, go to the callback at once, however many retries are left.
    return code == ceNoAnswer || code == ceFrameError || code == ceCommandMismatch ||
           code == ceBadResponse;
}

}  // namespace

CommunicationManager::CommunicationManager() = default;
CommunicationManager::~CommunicationManager() = default;

// Null both when no channel is set and when the object does not implement IFdtCommunication;
// callers treat the two cases alike.
std::shared_ptr<fdt::IFdtCommunication> CommunicationManager::Channel() const {
    return std::dynamic_pointer_cast<fdt::IFdtCommunication>(m_Communication);
}

// The DTM object comes first if it implements the events. The forwarder is created once and then
// reused; it needs this manager to be owned by a shared_ptr, since otherwise weak_from_this is
// empty and events go nowhere.
std::shared_ptr<fdt::IFdtCommunicationEvents> CommunicationManager::EventSink() {
    if (auto context = m_Context.lock()) {
        if (auto dtm = std::dynamic_pointer_cast<fdt::IFdtCommunicationEvents>(context->Dtm())) {
            return dtm;
        }
    }
    if (!m_Forwarder) m_Forwarder = std::make_shared<EventForwarder>(weak_from_this());
    return m_Forwarder;
}

// Null without a live context or when its object is not a CommObject, so each caller checks before
// use.
std::shared_ptr<CommObject> CommunicationManager::CommObj() const {
    auto context = m_Context.lock();
    return context ? std::dynamic_pointer_cast<CommObject>(context->CommObj()) : nullptr;
}

void CommunicationManager::SetCommunication(platform::ObjectPtr channel) {
    if (channel == m_Communication) return;
    // Must run before m_Communication changes, because the abort has to go to the channel that
    // opened the connection.
    if (m_ConnectionState != csDisconnected) TerminateCommunication();
    m_DeviceRefused = false;
    m_Communication = std::move(channel);
}

// --- Connection --------------------------------------------------------------------------------

bool CommunicationManager::Connect() {
    if (m_ConnectionState != csDisconnected) return false;
    const auto channel = Channel();
    if (!channel) return false;
    const std::string invokeId = platform::NewGuidString(false);
    // Id and state are set before the request goes out, so that an answer arriving inside the call
    // is recognised.
    m_ConnectInvokeId = invokeId;
    m_ConnectionState = csConnecting;
    m_DeviceRefused = false;
    bool accepted = false;
    try {
        accepted = channel->IFdtCommunication_ConnectRequest(
            EventSink(), invokeId, HartConnectRequestXml(m_PollingAddress));
    } catch (const std::exception&) {
        accepted = false;
    }
    // Undone only while this connect is still the current one. If an answer or a reset has already
    // consumed the id, the state belongs to whatever came after and must stay.
    if (!accepted && m_ConnectInvokeId == invokeId) {
        m_ConnectInvokeId.clear();
        m_ConnectionState = csDisconnected;
    }
    return accepted;
}

bool CommunicationManager::RequestConnection(ConnectCallback done) {
    switch (m_ConnectionState) {
        case csValidConnected:
            if (done) done(true);
            return true;
        case csDisconnected:
            if (!Connect()) return false;
            break;
        // A connect is already under way or awaits validation, so the caller just joins the
        // waiters and shares its outcome; no second request is sent.
        case csConnecting:
        case csConnected:
            break;
        default:
            return false;
    }
    m_ConnectWaiters.push_back(std::move(done));
    return true;
}

void CommunicationManager::OnConnectResponse(const std::string& InvokeId,
                                             const std::string& Response) {
    const HartCommDocument doc = ParseHartDocument(Response);
    const auto abandoned =
        std::find_if(m_AbandonedConnects.begin(), m_AbandonedConnects.end(),
                     [&](const std::string& id) { return platform::SameText(id, InvokeId); });
    // Looked up before the current connect: ResetConnection moved the id here, so it no longer
    // equals m_ConnectInvokeId and would be ignored below, leaving a connection open at the
    // channel.
    if (abandoned != m_AbandonedConnects.end()) {
        // A connect given up before its answer: close what the channel opened for it.
        m_AbandonedConnects.erase(abandoned);
        if (doc.Kind == HartDocumentKind::ConnectResponse)
            AbortAtChannel(doc.CommunicationReference);
        return;
    }
    if (m_ConnectInvokeId.empty() || !platform::SameText(InvokeId, m_ConnectInvokeId)) return;
    // Cleared now that the answer is here; otherwise ResetConnection would list this connect as
    // abandoned and wait for a second answer.
    m_ConnectInvokeId.clear();

    if (doc.Kind != HartDocumentKind::ConnectResponse) {
        // No connection came; a disconnect asked for meanwhile has nothing left to do.
        ResetConnection(ceNotConnected, m_ConnectionState == csDisconnecting);
        return;
    }
    // Stored before anything below runs, since the disconnect, the abort and the command 0
    // transaction all name the connection by it.
    m_CommunicationReference = doc.CommunicationReference;
    if (m_ConnectionState == csDisconnecting) {
        // Disconnect was asked for while the connect was under way.
        if (!SendDisconnect()) {
            AbortAtChannel(m_CommunicationReference);
            ResetConnection(ceNotConnected, false);
        }
        return;
    }
    m_ConnectionState = csConnected;
    // A negative id means the connect answer did not carry it. Both are needed: with 10 and -1 the
    // device is still asked through command 0.
    if (doc.ManufacturerId >= 0 && doc.DeviceTypeId >= 0) {
        Validate(doc.ManufacturerId, doc.DeviceTypeId);
    } else {
        Identify();
    }
}

void CommunicationManager::Identify() {
    m_IdentifyTransaction.CommandNumber = 0;
    m_IdentifyTransaction.RequestData = platform::Variant();
    // The callback is stored in this manager's own m_Pending, so a shared pointer in it would make
    // the manager keep itself alive.
    std::weak_ptr<CommunicationManager> weak = weak_from_this();
    const bool sent = SendTransaction(m_IdentifyTransaction, [weak](HartTransaction& t) {
        if (auto self = weak.lock()) self->OnIdentified(t);
    });
    if (!sent) {
        AbortAtChannel(m_CommunicationReference);
        ResetConnection(ceNotConnected, false);
    }
}

void CommunicationManager::OnIdentified(const HartTransaction& t) {
    // A disconnect may have been requested while command 0 was waiting. The state is then 5 and
    // the answer must not start a validation.
    if (m_ConnectionState != csConnected) return;
    const platform::Variant& data = t.ResponseData;
    // Three bytes are the minimum because bytes 1 and 2 are read below: data 254, 10, 20 give
    // manufacturer id 10 and device type id 20. The response code only has to be present; its
    // value is not examined.
    if (t.CommunicationError != ceNone || t.ResponseCode.IsEmpty() || !data.IsByteArray() ||
        data.BytesRef().Items.size() < 3) {
        // The device did not identify itself: the connection is of no use.
        AbortAtChannel(m_CommunicationReference);
        ResetConnection(ceNotConnected, false);
        return;
    }
    const auto& bytes = data.BytesRef().Items;
    Validate(bytes[1], bytes[2]);
}

void CommunicationManager::Validate(int32_t manufacturerId, int32_t deviceTypeId) {
    // Handlers of the event can set this to refuse the device. Without a CommObject nobody can,
    // and the device is accepted.
    bool bCancel = false;
    if (const auto comm = CommObj()) {
        // The ids are set before the event is raised so that its handlers can read them.
        comm->SetDeviceIds(platform::Variant(manufacturerId), platform::Variant(deviceTypeId));
        comm->RaiseConnectionIsValidated(bCancel);
    }
    if (m_ConnectionState != csConnected) return;  // a handler ended the connection
    if (!bCancel) {
        // Set before the waiters run, so that they already find the connection validated.
        m_ConnectionState = csValidConnected;
        EndConnect(true);
        return;
    }
    // The device was refused: the connection ends (a later connect validates again).
    m_DeviceRefused = true;
    // The usual way out is a disconnect whose answer resets the state. If the channel refuses it,
    // no answer will come, so the connection is aborted and reset here.
    if (!SendDisconnect()) {
        AbortAtChannel(m_CommunicationReference);
        ResetConnection(ceNotConnected, false);
    }
}

bool CommunicationManager::Disconnect() {
    switch (m_ConnectionState) {
        // There is no communication reference yet, so no disconnect request can be built. State 5
        // tells OnConnectResponse to send one once the reference is known; the connect waiters
        // learn of the failure now.
        case csConnecting:
            // The connect's answer is awaited; it is closed as soon as it arrives.
            m_ConnectionState = csDisconnecting;
            EndConnect(false);
            return true;
        case csConnected:
        case csValidConnected:
        case csInvalidConnected:
            return SendDisconnect();
        default:
            return false;
    }
}

bool CommunicationManager::SendDisconnect() {
    const auto channel = Channel();
    if (!channel) return false;
    // Kept so that a refused disconnect leaves the connection as it was: from state 3 it returns
    // to 3 and stays usable. When called from OnConnectResponse it is already 5, and that caller
    // resets the connection itself.
    const int32_t previous = m_ConnectionState;
    HartCommDocument doc;
    doc.Kind = HartDocumentKind::DisconnectRequest;
    doc.CommunicationReference = m_CommunicationReference;
    const std::string invokeId = platform::NewGuidString(false);
    // As in Connect, id and state are in place before the call, because OnDisconnectResponse
    // ignores an answer while the id is empty.
    m_DisconnectInvokeId = invokeId;
    m_ConnectionState = csDisconnecting;
    bool accepted = false;
    try {
        accepted = channel->IFdtCommunication_DisconnectRequest(invokeId, BuildHartDocument(doc));
    } catch (const std::exception&) {
        accepted = false;
    }
    if (!accepted) {
        m_DisconnectInvokeId.clear();
        m_ConnectionState = previous;
        return false;
    }
    // Only after acceptance: a refused disconnect must not fail callers whose connect can still
    // succeed.
    EndConnect(false);
    return true;
}

bool CommunicationManager::BeginDisconnect(const std::string& InvokeId,
                                           std::shared_ptr<IPrivateProcess> callback) {
    // In state 5 the caller joins the disconnect already running, and one answer then finishes all
    // waiters.
    if (m_ConnectionState != csDisconnecting && !Disconnect()) return false;
    m_DisconnectWaiters.push_back({InvokeId, std::move(callback)});
    return true;
}

void CommunicationManager::OnDisconnectResponse(const std::string& InvokeId,
                                                const std::string& Response) {
    if (m_DisconnectInvokeId.empty() || !platform::SameText(InvokeId, m_DisconnectInvokeId)) return;
    // The connection is dropped whatever the answer says; its kind only decides whether the
    // waiters are told True or False.
    const bool ok = ParseHartDocument(Response).Kind == HartDocumentKind::DisconnectResponse;
    ResetConnection(ceNotConnected, ok);
}

bool CommunicationManager::TerminateCommunication() {
    if (m_ConnectionState == csDisconnected) return true;
    bool ok = true;
    // With a connect still unanswered there is no reference to abort. ResetConnection then records
    // its invoke id as abandoned, and a late answer is closed at the channel.
    if (!m_CommunicationReference.empty()) {
        const auto channel = Channel();
        try {
            ok = channel && channel->IFdtCommunication_AbortRequest(m_CommunicationReference);
        } catch (const std::exception&) {
            ok = false;
        }
    }
    // Runs even when the abort was refused or threw, so state 0 is reached in either case; only
    // the return value shows the refusal.
    ResetConnection(ceAborted, false);
    return ok;
}

void CommunicationManager::OnAbort(const std::string& CommunicationReference) {
    // The reference must match, so that a late abort for an earlier connection does not end the
    // present one.
    if (m_CommunicationReference.empty() ||
        !platform::SameText(CommunicationReference, m_CommunicationReference)) {
        return;
    }
    ResetConnection(ceAborted, false);
}

// The channel's result is ignored, since callers give up the connection either way. An empty
// reference means nothing was opened.
void CommunicationManager::AbortAtChannel(const std::string& reference) {
    if (reference.empty()) return;
    if (const auto channel = Channel()) {
        try {
            channel->IFdtCommunication_AbortRequest(reference);
        } catch (const std::exception&) {
            // The connection is dropped here whatever the channel says.
        }
    }
}

// The order matters: ids, reference and state are cleared before any callback runs, so that
// callbacks find no connection and Send refuses them. The code goes to the waiting transactions,
// the flag to the disconnect waiters.
void CommunicationManager::ResetConnection(int32_t code, bool disconnected) {
    if (!m_ConnectInvokeId.empty()) m_AbandonedConnects.push_back(m_ConnectInvokeId);
    m_ConnectInvokeId.clear();
    m_DisconnectInvokeId.clear();
    m_CommunicationReference.clear();
    m_ConnectionState = csDisconnected;
    if (const auto comm = CommObj()) comm->SetDeviceIds({}, {});
    // Removed before FailPending, so that the internal command 0 is dropped without calling
    // OnIdentified for a connection that has ended.
    CancelTransaction(m_IdentifyTransaction);
    FailPending(code);
    EndConnect(false);
    FinishDisconnectWaiters(disconnected);
}

void CommunicationManager::EndConnect(bool connected) {
    std::vector<ConnectCallback> waiters;
    // The list is emptied before the calls, so a callback may request a connection again: its new
    // entry goes into the member list, not the one being walked, and waits for the next outcome.
    waiters.swap(m_ConnectWaiters);
    for (auto& done : waiters) {
        if (done) done(connected);
    }
}

void CommunicationManager::FinishDisconnectWaiters(bool ok) {
    std::vector<DisconnectWaiter> waiters;
    waiters.swap(m_DisconnectWaiters);
    for (auto& w : waiters) {
        if (!w.Callback) continue;
        // Unlike connect callbacks, these run later from the event loop. The lambda copies the
        // waiter, which keeps the callback object alive until then.
        platform::EventLoop::Current().Post([w, ok] {
            w.Callback->IPrivateProcess_OnProcessFinished(w.InvokeId, platform::Variant(ok));
        });
    }
}

// --- Transactions ------------------------------------------------------------------------------

bool CommunicationManager::SendTransaction(HartTransaction& transaction,
                                           TransactionCallback callback, bool bRetry) {
    ClearAnswer(transaction);
    // Send adds one for each request the channel accepts. Retries and RepeatTransaction do not
    // come through here, so they add to the same count: one send and two retries make 3.
    transaction.Sends = 0;
    PendingTransaction entry;
    entry.Transaction = &transaction;
    entry.Callback = std::move(callback);
    entry.bRetry = bRetry;
    // A negative RetryCount counts as 0. With the default of 3 a transaction goes out at most four
    // times before its failure is delivered.
    entry.RetriesLeft = bRetry ? std::max(m_RetryCount, 0) : 0;
    return Send(std::move(entry));
}

bool CommunicationManager::Send(PendingTransaction entry) {
    // State 2 is allowed as well as 3 because Identify has to send command 0 before the device is
    // validated.
    if (m_ConnectionState != csConnected && m_ConnectionState != csValidConnected) return false;
    const auto channel = Channel();
    if (!channel || m_CommunicationReference.empty()) return false;
    HartTransaction& t = *entry.Transaction;
    // A command number has to fit one byte, 0 to 255.
    if (t.CommandNumber < 0 || t.CommandNumber > 255) return false;
    HartCommDocument doc;
    doc.Kind = HartDocumentKind::TransactionRequest;
    doc.CommunicationReference = m_CommunicationReference;
    doc.CommandNumber = t.CommandNumber;
    // Empty request data is valid and sends the command without data; other types are refused
    // rather than converted.
    if (t.RequestData.IsByteArray()) {
        doc.Data = t.RequestData.BytesRef().Items;
    } else if (!t.RequestData.IsEmpty()) {
        return false;
    }

    const std::string invokeId = platform::NewGuidString(false);
    entry.InvokeId = invokeId;
    // Queued before the request is made, so that an answer arriving inside the call finds its
    // entry. A refusal removes it by invoke id, as the list may have changed during the call.
    m_Pending.push_back(std::move(entry));
    bool accepted = false;
    try {
        accepted = channel->IFdtCommunication_TransactionRequest(invokeId, BuildHartDocument(doc));
    } catch (const std::exception&) {
        accepted = false;
    }
    if (!accepted) {
        std::erase_if(m_Pending,
                      [&](const PendingTransaction& p) { return p.InvokeId == invokeId; });
    } else {
        ++t.Sends;
    }
    return accepted;
}

// Matches by address, not by content. An entry has already left m_Pending when its callback runs,
// so cancelling there has an effect only if the transaction was sent again.
void CommunicationManager::CancelTransaction(const HartTransaction& transaction) {
    std::erase_if(m_Pending,
                  [&](const PendingTransaction& p) { return p.Transaction == &transaction; });
}

bool CommunicationManager::IsTransactionPending(const HartTransaction& transaction) const {
    return std::any_of(m_Pending.begin(), m_Pending.end(),
                       [&](const PendingTransaction& p) { return p.Transaction == &transaction; });
}

bool CommunicationManager::RepeatTransaction() {
    // Set only while Deliver runs a callback, so calls from elsewhere fail here.
    if (!m_Answering) return false;
    PendingTransaction again = *m_Answering;
    // A repeat starts with the full number of retries again, whatever the previous attempt used
    // up.
    again.RetriesLeft = again.bRetry ? std::max(m_RetryCount, 0) : 0;
    // The answer members keep the last answer until the new one arrives: the caller may still
    // be reading them.
    return Send(std::move(again));
}

bool CommunicationManager::IsSecretAnswer(const std::string& InvokeId) const {
    // Ask before OnTransactionResponse handles the answer: it removes the entry, and the answer
    // would then count as secret.
    const auto it = std::find_if(m_Pending.begin(), m_Pending.end(), [&](const auto& p) {
        return platform::SameText(p.InvokeId, InvokeId);
    });
    // An answer nobody waits for is not known to be harmless either.
    return it == m_Pending.end() || it->Transaction->SecretData;
}

std::string CommunicationManager::TransactionResponseForTrace(const std::string& InvokeId,
                                                              const std::string& Response) const {
    const auto it = std::find_if(m_Pending.begin(), m_Pending.end(), [&](const auto& p) {
        return platform::SameText(p.InvokeId, InvokeId);
    });
    // An answer nobody waits for is not known to be harmless either.
    if (it != m_Pending.end() && !it->Transaction->SecretData) return Response;
    return MaskHartDocumentData(Response);
}

void CommunicationManager::OnTransactionResponse(const std::string& InvokeId,
                                                 const std::string& Response) {
    const auto it = std::find_if(m_Pending.begin(), m_Pending.end(), [&](const auto& p) {
        return platform::SameText(p.InvokeId, InvokeId);
    });
    if (it == m_Pending.end()) return;
    // Taken out of the list before any callback runs, because a callback may send or cancel
    // transactions and so change m_Pending. A second answer with the same id then finds nothing.
    PendingTransaction entry = std::move(*it);
    m_Pending.erase(it);
    HartTransaction& t = *entry.Transaction;

    const HartCommDocument doc = ParseHartDocument(Response);
    int32_t error = ceNone;
    if (doc.Kind == HartDocumentKind::TransactionResponse) {
        // Checked first, since the status and the echoed bytes mean something only in an answer to
        // the same command. If command 3 was sent and the answer names command 1, the result is
        // ceCommandMismatch.
        if (doc.CommandNumber != t.CommandNumber) {
            error = ceCommandMismatch;
        } else if (ReportsCommunicationError(doc.ResponseCode)) {
            // The device received the request damaged and did not carry it out.
            error = ceFrameError;
        } else if (!EchoesRequest(t, doc.Data)) {
            // A sound answer, but for another object or system command.
            error = ceCommandMismatch;
        }
    } else if (doc.Kind == HartDocumentKind::CommunicationError) {
        error = doc.ErrorCode;
    } else {
        error = ceBadResponse;
    }

    // Until here the transaction still held its previous answer, which RepeatTransaction leaves in
    // place for its caller.
    ClearAnswer(t);
    if (error == ceNone) {
        t.ResponseCode = platform::Variant(static_cast<uint8_t>(doc.ResponseCode));
        // A negative status means the document had none; DeviceStatus then stays Empty instead of
        // becoming a false byte value.
        if (doc.DeviceStatus >= 0) {
            t.DeviceStatus = platform::Variant(static_cast<uint8_t>(doc.DeviceStatus));
        }
        t.ResponseData = platform::Variant::FromBytes(doc.Data);
    } else {
        t.CommunicationError = error;
        if (entry.RetriesLeft > 0 && Retryable(error)) {
            // Lowered before Send copies the entry, so the copy carries the smaller count: 3, 2,
            // 1, 0, and the next failure is delivered.
            --entry.RetriesLeft;
            // Passed as a copy, so that if the resend is refused the entry is still whole and its
            // callback gets the error recorded above.
            if (Send(entry)) return;
        }
    }
    Deliver(entry);
}

void CommunicationManager::Deliver(PendingTransaction& entry) {
    if (!entry.Callback) return;
    // Restores the outer entry when a callback leads to another delivery, for instance by
    // terminating the connection, which fails the other transactions. RepeatTransaction in the
    // outer callback then still means its own transaction.
    struct AnsweringScope {
        const PendingTransaction*& slot;
        const PendingTransaction* saved;
        ~AnsweringScope() { slot = saved; }
    } scope{m_Answering, m_Answering};
    m_Answering = &entry;
    // A copy: the callback may destroy the object that owns the stored one.
    const TransactionCallback callback = entry.Callback;
    callback(*entry.Transaction);
}

void CommunicationManager::FailPending(int32_t code) {
    // One at a time from the list, so that a callback cancelling another transaction is
    // honoured. Nothing new can join: sending needs a connection, and there is none now.
    while (!m_Pending.empty()) {
        PendingTransaction entry = std::move(m_Pending.front());
        m_Pending.erase(m_Pending.begin());
        // Anything left from an earlier answer is removed, so the callback sees the code alone. No
        // retry is tried here.
        ClearAnswer(*entry.Transaction);
        entry.Transaction->CommunicationError = code;
        Deliver(entry);
    }
}

}  // namespace framework
