/*
 * Runs one HART connection for a DTM, turning FDT request documents into exchanges of the HART
 * master and their results back into answer documents. A connect request parks its callback in
 * PendingConnect until OnIdentified either fills Open or posts an error. Transactions need Open
 * with a matching reference; they leave their invoke id in PendingTransactions, where OnTransacted
 * looks it up. Disconnect, abort and a lost line all end in Close, which forgets this state
 * together. Answers go through Post, so they reach the DTM from the event loop and not from inside
 * its own request.
 */
#include "frame/hart_channel.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

#include "framework/fdt/i_fdt_communication_events.h"
#include "framework/fdt_hart_documents.h"
#include "platform/guid.h"
#include "platform/vb_string.h"

namespace frame {

namespace {

using framework::HartCommDocument;
using framework::HartDocumentKind;
using EventsPtr = std::shared_ptr<fdt::IFdtCommunicationEvents>;

// A status outside the listed cases falls past the switch and counts as a frame error, so ceNone
// is returned for Ok alone.
int32_t ErrorCodeOf(hart::TransactStatus status) {
    switch (status) {
        case hart::TransactStatus::Ok:
            return framework::ceNone;
        case hart::TransactStatus::Timeout:
            return framework::ceNoAnswer;
        case hart::TransactStatus::FrameError:
            return framework::ceFrameError;
        case hart::TransactStatus::CommandMismatch:
            return framework::ceCommandMismatch;
        case hart::TransactStatus::NoAddress:
            return framework::ceNotConnected;
        case hart::TransactStatus::InvalidRequest:
            return framework::ceRequestRefused;
        case hart::TransactStatus::Aborted:
            return framework::ceAborted;
    }
    return framework::ceFrameError;
}

std::string ErrorXml(int32_t code, const std::string& descriptor = {}) {
    HartCommDocument doc;
    doc.Kind = HartDocumentKind::CommunicationError;
    doc.ErrorCode = code;
    doc.ErrorDescriptor = descriptor;
    return framework::BuildHartDocument(doc);
}

}  // namespace

// PendingConnect and Open are not set together: a connect request is refused while either is set,
// and OnIdentified clears the first before it fills the second. The ids in PendingTransactions
// belong to the open connection, since Close empties both.
struct HartChannel::Impl : std::enable_shared_from_this<Impl> {
    struct Connecting {
        std::string InvokeId;
        EventsPtr Events;
    };
    struct Connection {
        std::string Reference;
        EventsPtr Events;
    };

    Impl(hart::BytePipe::End& end, hart::MasterOptions options)
        : Loop(end.Loop()), Master(end, options) {}

    platform::EventLoop& Loop;
    hart::Master Master;
    std::optional<Connecting> PendingConnect;
    std::optional<Connection> Open;
    std::vector<std::string> PendingTransactions;  // invoke ids, in request order

    // Delivers an answer from the event loop while the channel exists.
    void Post(std::function<void()> answer) {
        // The lock only tests that the Impl still exists and is released before the answer runs.
        // An answer must therefore carry its own copies of what it needs and not reach into the
        // Impl.
        std::weak_ptr<Impl> weak = weak_from_this();
        Loop.Post([weak, answer = std::move(answer)] {
            if (weak.lock()) answer();
        });
    }

    void OnIdentified(const std::string& invokeId, const hart::TransactResult& result) {
        // A result whose connect is no longer pending, or that belongs to another invoke id, is
        // dropped without an answer.
        if (!PendingConnect || PendingConnect->InvokeId != invokeId) return;
        EventsPtr events = std::move(PendingConnect->Events);
        PendingConnect.reset();

        const auto& data = result.Response.Data;
        std::string answer;
        // Bit 0x80 of the response code marks a communication error reported by the device. Byte
        // 11 is the highest one read below, so a reply of fewer than 12 bytes is refused before
        // any indexing.
        if (!result.Ok()) {
            answer = ErrorXml(ErrorCodeOf(result.Status));
        } else if ((result.Response.ResponseCode & 0x80) != 0 || data.size() < 12) {
            answer = ErrorXml(framework::ceFrameError, "device not identified");
        } else {
            HartCommDocument doc;
            doc.Kind = HartDocumentKind::ConnectResponse;
            doc.CommunicationReference = platform::NewGuidString(false);
            doc.ManufacturerId = data[1];
            doc.DeviceTypeId = data[2];
            doc.PreambleCount = data[3];
            // The three id bytes are joined with the highest first: 0x01, 0x02, 0x03 give
            // 0x010203, which is 66051.
            doc.DeviceId = (data[9] << 16) | (data[10] << 8) | data[11];
            // The connection is open before its answer is posted, so the reference is already
            // accepted when the DTM receives it.
            Open = Connection{doc.CommunicationReference, events};
            answer = framework::BuildHartDocument(doc);
        }
        Post([events, invokeId, answer] {
            events->IFdtCommunicationEvents_OnConnectResponse(invokeId, answer);
        });
    }

    void OnTransacted(const std::string& invokeId, const hart::TransactResult& result) {
        // The id marks a transaction as still owed an answer. After Close it is gone, so a late
        // result is not answered a second time. If an id was used twice, each result removes one
        // entry, the oldest first.
        const auto it = std::find(PendingTransactions.begin(), PendingTransactions.end(), invokeId);
        if (it == PendingTransactions.end() || !Open) return;
        PendingTransactions.erase(it);
        std::string answer;
        // Any exchange that completed becomes a TransactionResponse, with the device's response
        // code passed on as it came, even if it reports a refusal. Only a failed exchange becomes
        // an error document.
        if (result.Ok()) {
            HartCommDocument doc;
            doc.Kind = HartDocumentKind::TransactionResponse;
            doc.CommunicationReference = Open->Reference;
            doc.CommandNumber = result.Command;
            doc.ResponseCode = result.Response.ResponseCode;
            doc.DeviceStatus = result.Response.DeviceStatus;
            doc.Data = result.Response.Data;
            answer = framework::BuildHartDocument(doc);
        } else {
            answer = ErrorXml(ErrorCodeOf(result.Status));
        }
        EventsPtr events = Open->Events;
        Post([events, invokeId, answer] {
            events->IFdtCommunicationEvents_OnTransactionResponse(invokeId, answer);
        });
    }

    bool IsOpen(const std::string& reference) const {
        return Open && platform::SameTextNotEmpty(Open->Reference, reference);
    }

    // Ends the connection here: the master forgets the requests on the line and queued.
    void Close() {
        // The ids and the connection go before the master is aborted, so a result delivered during
        // or after the abort finds nothing to answer in OnTransacted.
        PendingTransactions.clear();
        Open.reset();
        Master.Abort();
    }
};

// The Impl has to be owned by a shared_ptr: Post uses weak_from_this, which would otherwise be
// empty, and every answer would be dropped.
HartChannel::HartChannel(hart::BytePipe::End& masterEnd, hart::MasterOptions options)
    : m_Impl(std::make_shared<Impl>(masterEnd, options)) {}

// Once the Impl is gone, answers still waiting in the loop fail their lock and are not delivered.
HartChannel::~HartChannel() = default;

bool HartChannel::IFdtCommunication_ConnectRequest(
    std::shared_ptr<fdt::IFdtCommunicationEvents> callback, const std::string& InvokeId,
    const std::string& fdtXmlDocument) {
    Impl& impl = *m_Impl;
    // A false return leaves no state behind and no answer follows; the callback is stored only
    // after all checks have passed.
    if (!callback || impl.Open || impl.PendingConnect) return false;
    const HartCommDocument request = framework::ParseHartDocument(fdtXmlDocument);
    if (request.Kind != HartDocumentKind::ConnectRequest) return false;
    impl.PendingConnect = Impl::Connecting{InvokeId, std::move(callback)};
    // The master is a member of the Impl, so a callback holding a shared_ptr to it could keep both
    // alive; a weak one leaves the lifetime to the channel.
    std::weak_ptr<Impl> weak = m_Impl;
    impl.Master.Identify(static_cast<uint8_t>(request.ShortAddress),
                         [weak, InvokeId](const hart::TransactResult& result) {
                             if (auto self = weak.lock()) self->OnIdentified(InvokeId, result);
                         });
    return true;
}

bool HartChannel::IFdtCommunication_TransactionRequest(const std::string& InvokeId,
                                                       const std::string& fdtXmlDocument) {
    Impl& impl = *m_Impl;
    const HartCommDocument request = framework::ParseHartDocument(fdtXmlDocument);
    if (request.Kind != HartDocumentKind::TransactionRequest ||
        !impl.IsOpen(request.CommunicationReference) || request.Data.size() > hart::kMaxDataBytes) {
        return false;
    }
    // The id is noted before the master gets the command, so that OnTransacted finds it however
    // soon the result comes.
    impl.PendingTransactions.push_back(InvokeId);
    std::weak_ptr<Impl> weak = m_Impl;
    impl.Master.Transact(static_cast<uint8_t>(request.CommandNumber), request.Data,
                         [weak, InvokeId](const hart::TransactResult& result) {
                             if (auto self = weak.lock()) self->OnTransacted(InvokeId, result);
                         });
    return true;
}

bool HartChannel::IFdtCommunication_DisconnectRequest(const std::string& InvokeId,
                                                      const std::string& fdtXmlDocument) {
    Impl& impl = *m_Impl;
    const HartCommDocument request = framework::ParseHartDocument(fdtXmlDocument);
    if (request.Kind != HartDocumentKind::DisconnectRequest ||
        !impl.IsOpen(request.CommunicationReference)) {
        return false;
    }
    // Close resets Open and empties the list of ids, so the events, the reference and the answers
    // are all taken from them first.
    const EventsPtr events = impl.Open->Events;
    const std::string notConnected = ErrorXml(framework::ceNotConnected);
    for (const std::string& id : impl.PendingTransactions) {
        impl.Post([events, id, notConnected] {
            events->IFdtCommunicationEvents_OnTransactionResponse(id, notConnected);
        });
    }
    HartCommDocument answer;
    answer.Kind = HartDocumentKind::DisconnectResponse;
    answer.CommunicationReference = impl.Open->Reference;
    const std::string answerXml = framework::BuildHartDocument(answer);
    impl.Post([events, InvokeId, answerXml] {
        events->IFdtCommunicationEvents_OnDisconnectResponse(InvokeId, answerXml);
    });
    impl.Close();
    return true;
}

bool HartChannel::IFdtCommunication_AbortRequest(const std::string& CommunicationReference) {
    if (!m_Impl->IsOpen(CommunicationReference)) return false;
    m_Impl->Close();
    return true;
}

bool HartChannel::Connected() const {
    return m_Impl->Open.has_value();
}

std::string HartChannel::CommunicationReference() const {
    return m_Impl->Open ? m_Impl->Open->Reference : std::string();
}

void HartChannel::LoseConnection() {
    Impl& impl = *m_Impl;
    if (!impl.Open) return;
    // Copied before Close drops them; the posted answer then keeps the events object alive until
    // OnAbort has been delivered.
    const EventsPtr events = impl.Open->Events;
    const std::string reference = impl.Open->Reference;
    impl.Close();
    impl.Post([events, reference] { events->IFdtCommunicationEvents_OnAbort(reference); });
}

hart::Master& HartChannel::Master() {
    return m_Impl->Master;
}

}  // namespace frame
