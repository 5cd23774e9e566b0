#pragma once
// The communication manager of a DTM instance: the frame's communication channel, the
// connection through it and the HART transactions on it.
//
// Connecting: Connect sends a connect request on the channel; when the channel answers with a
// connection, the device's manufacturer id and device type id (from the connect answer, or
// else from a command-0 transaction) go to the CommObject, whose event ConnectionIsValidated
// lets the DTM accept the device (state 3) or refuse it: then the connection ends at once
// (a disconnect, state 5 and then 0; an abort when the channel refuses it), so nothing counts
// a refused device as online, and the next connect validates again. The channel answers through
// IFdtCommunicationEvents: to the DTM object when it implements them (it forwards them to the
// On... members here), otherwise to a forwarder of this manager.
//
// Transactions: SendTransaction sends one HART command with the transaction's request data;
// the answer fills the transaction and reaches the callback, inside the channel's event. A
// transaction that fails in communication (no answer, damaged answer, unreadable document) is
// sent again up to RetryCount times when retries are allowed. So is one whose answer is not
// the request's: an answer to another command or whose data do not echo the request's
// EchoedRequestBytes (ceCommandMismatch), and one whose first status byte has bit 7 set, the
// device's report of a damaged request (ceFrameError); such an answer fills nothing but
// CommunicationError. RepeatTransaction, called inside
// the callback, sends the same transaction again (the data model repeats busy answers so).
//
// Single-threaded; every answer arrives from the event loop. Completions for IPrivateProcess
// callers are posted to platform::EventLoop::Current().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/hart_transaction.h"
#include "platform/variant.h"

namespace fdt {
class IFdtCommunication;
class IFdtCommunicationEvents;
}  // namespace fdt

namespace framework {

class CommObject;
class DTMContext;
class IPrivateProcess;

// Connection states as ConnectionState reports them.
enum ConnectionStateCode : int32_t {
    csDisconnected = 0,      // no connection (with or without a channel)
    csConnecting = 1,        // a connect was requested
    csConnected = 2,         // connected, the device not validated yet
    csValidConnected = 3,    // connected and the device accepted
    csInvalidConnected = 4,  // not used: a device refused at validation ends the connection
    csDisconnecting = 5,     // a disconnect was requested
};

class CommunicationManager : public virtual platform::Object,
                             public std::enable_shared_from_this<CommunicationManager> {
  public:
    // The transaction holds the answer (or CommunicationError) when this runs.
    using TransactionCallback = std::function<void(HartTransaction& transaction)>;
    using ConnectCallback = std::function<void(bool connected)>;

    CommunicationManager();
    ~CommunicationManager() override;
    std::string ClassName() const override { return "CommunicationManager"; }

    // The owning context (held weakly): its DTM object receives the channel's events, its
    // CommObj (a CommObject) the device identity.
    void SetContext(std::weak_ptr<DTMContext> context) { m_Context = std::move(context); }

    // --- State --------------------------------------------------------------------------------
    // 0 to 5, see ConnectionStateCode.
    int32_t ConnectionState() const { return m_ConnectionState; }
    void SetConnectionState(int32_t state) { m_ConnectionState = state; }
    // A connection is open (validated or not).
    bool IsOnline() const {
        return m_ConnectionState >= csConnected && m_ConnectionState <= csInvalidConnected;
    }
    // The connection is validated: the device can be used.
    bool IsConnected() const { return m_ConnectionState == csValidConnected; }
    // The last connection ended because the device was refused at validation (the user
    // cancelled it); cleared by the next connect and by another channel.
    bool DeviceRefused() const { return m_DeviceRefused; }
    // A connection, a connect or a disconnect is in progress.
    bool CommunicationActive() const { return m_ConnectionState != csDisconnected; }
    // The channel's reference of the open connection; "" when there is none.
    const std::string& CommunicationReference() const { return m_CommunicationReference; }

    // --- Channel ------------------------------------------------------------------------------
    // The frame's communication channel (an fdt::IFdtCommunication), or nullptr.
    const platform::ObjectPtr& Communication() const { return m_Communication; }
    // Takes another channel (nullptr releases it); a connection on the old one is terminated.
    void SetCommunication(platform::ObjectPtr channel);

    // Polling address put into the connect request (0..63).
    int32_t PollingAddress() const { return m_PollingAddress; }
    void SetPollingAddress(int32_t address) { m_PollingAddress = address; }

    // --- Connection ---------------------------------------------------------------------------
    // Starts a connect (state 1). False when there is no channel, a connection exists or is
    // under way, or the channel refuses the request.
    bool Connect();
    // done(true) once the connection is validated, done(false) when the connect fails, the
    // device is refused or the connection ends first. Starts a connect when none exists; in
    // state 3 done(true) runs at once. False (done is never called) when no connection can
    // come: no channel, state 4 or 5, or Connect refused.
    bool RequestConnection(ConnectCallback done);
    // Starts a disconnect (state 5, then 0 at the channel's answer). Transactions still
    // waiting end with ceNotConnected. False when there is nothing to disconnect or the
    // channel refuses.
    bool Disconnect();
    // Disconnect whose end arrives as callback->OnProcessFinished(InvokeId, True) (False when
    // the channel answered with an error or the connection was terminated instead).
    bool BeginDisconnect(const std::string& InvokeId, std::shared_ptr<IPrivateProcess> callback);
    // Ends the connection at once (abort on the channel); state 0 afterwards. Waiting
    // transactions end with ceAborted. False when the channel refused the abort.
    bool TerminateCommunication();

    // --- Transactions -------------------------------------------------------------------------
    // Sends transaction.CommandNumber with RequestData (a Byte array, or Empty for none);
    // clears the answer members first. The transaction must live until the callback ran or
    // CancelTransaction. False (no callback) when there is no connection (state 2 or 3), the
    // request data is not a Byte array, or the channel refuses the request.
    bool SendTransaction(HartTransaction& transaction, TransactionCallback callback,
                         bool bRetry = true);
    // Forgets the transaction: its answer is ignored, its callback never runs.
    void CancelTransaction(const HartTransaction& transaction);
    bool IsTransactionPending(const HartTransaction& transaction) const;
    // Inside a transaction callback: sends that transaction again with the same callback, which
    // receives the new answer. False outside a callback or when it cannot be sent.
    bool RepeatTransaction();

    // Repetitions of a transaction that failed in communication (0: none).
    int32_t RetryCount() const { return m_RetryCount; }
    void SetRetryCount(int32_t count) { m_RetryCount = count; }
    // Two settings the data model sets at its creation (1 and 2); kept for the transfer.
    int32_t ConfigValueA() const { return m_ConfigValueA; }
    void SetConfigValueA(int32_t value) { m_ConfigValueA = value; }
    int32_t ConfigValueB() const { return m_ConfigValueB; }
    void SetConfigValueB(int32_t value) { m_ConfigValueB = value; }

    // The text of a transaction answer for diagnostic output (the trace), before the answer is
    // handed to OnTransactionResponse: the answer itself when it belongs to a waiting
    // transaction whose data are not secret, else the answer with its data masked
    // (MaskHartDocumentData), so that a password read or written never reaches a trace.
    std::string TransactionResponseForTrace(const std::string& InvokeId,
                                            const std::string& Response) const;
    // True when the transaction waiting for this answer carries secret data (a password), and
    // for an answer that no transaction waits for.
    bool IsSecretAnswer(const std::string& InvokeId) const;

    // --- The channel's events (forwarded by the DTM object) ----------------------------------
    void OnConnectResponse(const std::string& InvokeId, const std::string& Response);
    void OnDisconnectResponse(const std::string& InvokeId, const std::string& Response);
    void OnTransactionResponse(const std::string& InvokeId, const std::string& Response);
    void OnAbort(const std::string& CommunicationReference);

  private:
    struct PendingTransaction {
        std::string InvokeId;
        HartTransaction* Transaction = nullptr;
        TransactionCallback Callback;
        bool bRetry = true;
        int32_t RetriesLeft = 0;
    };
    struct DisconnectWaiter {
        std::string InvokeId;
        std::shared_ptr<IPrivateProcess> Callback;
    };

    std::shared_ptr<fdt::IFdtCommunication> Channel() const;
    std::shared_ptr<fdt::IFdtCommunicationEvents> EventSink();
    std::shared_ptr<CommObject> CommObj() const;

    bool Send(PendingTransaction entry);
    void Deliver(PendingTransaction& entry);
    void FailPending(int32_t code);
    void Identify();
    void OnIdentified(const HartTransaction& transaction);
    void Validate(int32_t manufacturerId, int32_t deviceTypeId);
    bool SendDisconnect();
    void AbortAtChannel(const std::string& reference);
    void ResetConnection(int32_t code, bool disconnected);
    void EndConnect(bool connected);
    void FinishDisconnectWaiters(bool ok);

    std::weak_ptr<DTMContext> m_Context;
    int32_t m_ConnectionState = csDisconnected;
    bool m_DeviceRefused = false;
    platform::ObjectPtr m_Communication;
    std::shared_ptr<fdt::IFdtCommunicationEvents> m_Forwarder;
    int32_t m_PollingAddress = 0;
    std::string m_CommunicationReference;
    std::string m_ConnectInvokeId;
    std::string m_DisconnectInvokeId;
    std::vector<std::string> m_AbandonedConnects;  // connects whose answer must be undone
    std::vector<ConnectCallback> m_ConnectWaiters;
    std::vector<DisconnectWaiter> m_DisconnectWaiters;
    std::vector<PendingTransaction> m_Pending;
    const PendingTransaction* m_Answering = nullptr;  // the transaction whose callback runs
    HartTransaction m_IdentifyTransaction;
    int32_t m_RetryCount = 3;
    int32_t m_ConfigValueA = 0;
    int32_t m_ConfigValueB = 0;
};

using CommunicationManagerPtr = std::shared_ptr<CommunicationManager>;

}  // namespace framework
