/*
 * Runs one full transfer at a time, with device commands beside it, each as a data exchange of its
 * own. A start checks its conditions, builds a request and a relay, and keeps both in a Process
 * record once the exchange has begun. The relay leads the end back into the manager, which takes
 * the record out of its state, terminates the request and then tells the caller. Because the
 * record goes first, a second end for the same run finds nothing. The manager must be owned by a
 * shared_ptr, since the relays reach it through weak_from_this.
 */
#include "framework/online_process_manager.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <unordered_set>
#include <utility>

#include "framework/communication_manager.h"
#include "framework/data_exchange_request.h"
#include "framework/dtm_context.h"
#include "framework/fdt_hart_documents.h"
#include "framework/hart_transaction.h"
#include "framework/i_private_data_model.h"
#include "framework/i_private_process.h"
#include "framework/no_valid_value_error.h"
#include "framework/parameters.h"
#include "platform/event_loop.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

// Hands the end and the progress of an exchange to the functions it was made with.
class ProcessRelay : public IPrivateProcess {
  public:
    using Progress = std::function<void(int32_t percent, const platform::Variant& ExtraData)>;
    using Finished = std::function<void(const platform::Variant& ExtraData)>;

    ProcessRelay(Progress progress, Finished finished)
        : m_Progress(std::move(progress)), m_Finished(std::move(finished)) {}

    void IPrivateProcess_OnProcessProgress(const std::string&, int32_t percent,
                                           const platform::Variant& ExtraData) override {
        if (m_Progress) m_Progress(percent, ExtraData);
    }
    void IPrivateProcess_OnProcessFinished(const std::string&,
                                           const platform::Variant& ExtraData) override {
        if (m_Finished) m_Finished(ExtraData);
    }

  private:
    Progress m_Progress;
    Finished m_Finished;
};

// The elements of a full transfer, in container order; an element inside a chosen record
// (its name continues a chosen record's name) travels with that record.
std::vector<DataElementPtr> TransferElements(DTMContext& context, bool bDownload) {
    // Two passes, because a record may stand after its members in the container: the first gathers
    // the chosen elements and the lower-cased names of the records among them, the second drops
    // what such a record covers.
    std::vector<DataElementPtr> chosen;
    std::unordered_set<std::string> records;
    for (const DataElementPtr& element : context.Parameters()->Snapshot()) {
        if (!element) continue;
        bool take = false;
        try {
            take = bDownload ? element->IPrivateDataElement_IsDownloadParam(context)
                             : element->IPrivateDataElement_IsUploadParam(context);
        } catch (const std::exception&) {
            take = false;
        }
        if (!take) continue;
        chosen.push_back(element);
        const std::string name = element->IPrivateDataElement_Name();
        if (!name.empty() && name.back() == '/') records.insert(platform::LCase(name));
    }
    std::vector<DataElementPtr> result;
    for (const DataElementPtr& element : chosen) {
        const std::string name = platform::LCase(element->IPrivateDataElement_Name());
        bool covered = false;
        // Tries each prefix that ends in a slash but not the whole name, so a record does not
        // cover itself. With "rec/" chosen, "rec/x" yields the prefix "rec/" and is dropped, while
        // "rec/" has its only slash at the end, skips the loop and stays.
        for (size_t slash = name.find('/'); slash != std::string::npos && slash + 1 < name.size();
             slash = name.find('/', slash + 1)) {
            if (records.count(name.substr(0, slash + 1)) != 0) {
                covered = true;
                break;
            }
        }
        if (!covered) result.push_back(element);
    }
    return result;
}

// Builds the request of every element a download writes, without sending it. An element
// whose request the model cannot build is marked with the communication error ceCodingError
// and announced as a device update; its path is returned.
std::vector<std::string> UncodableDownloadValues(DTMContext& context,
                                                 const std::vector<DataElementPtr>& elements) {
    std::vector<std::string> uncodable;
    const auto model = context.DataModel();
    if (!model) return uncodable;
    for (const DataElementPtr& element : elements) {
        HartTransaction scratch;
        try {
            model->IPrivateDataModel_BuildTransactionRequest(context, scratch, true, element);
            continue;
        } catch (const NoValidValueError&) {
            // This handler has to stand ahead of the general one, which would mark the element as
            // uncodable.
            continue;  // the exchange refuses it before its first write and names it
        } catch (const std::exception&) {
            uncodable.push_back(element->IPrivateDataElement_Name());
        }
        constexpr int32_t kErrorFields = 0xFF0000;
        // Bits 16 to 23 hold one error code, so the old one is cleared before the new one is set;
        // or-ing alone would mix the two. Flags of 0x120003 keep 0x000003 and get ceCodingError in
        // that byte.
        element->IPrivateDataElement_SetStatusFlags(
            (element->IPrivateDataElement_StatusFlags() & ~kErrorFields) | (ceCodingError << 16));
        Parameters& parameters = *context.Parameters();
        // The former DeviceUpdate state is put back after the announcement, so a caller that had
        // already set it keeps it.
        const bool deviceUpdate = parameters.DeviceUpdate();
        parameters.SetDeviceUpdate(true);
        try {
            parameters.DataChanged(element, "");
        } catch (const std::exception&) {
            // The mark stays; the announcement's own failure changes nothing here.
        }
        parameters.SetDeviceUpdate(deviceUpdate);
    }
    return uncodable;
}

}  // namespace

OnlineProcessManager::OnlineProcessManager() = default;
OnlineProcessManager::~OnlineProcessManager() = default;

// Goes from refusals that change nothing, through clearing the last results and trying out a
// download's requests, to the start itself. An early refusal therefore leaves UncodableValues and
// TransferFailure as they were.
bool OnlineProcessManager::StartTransfer(const std::string& InvokeId,
                                         const std::string& /*parameterPath*/, bool bDownload,
                                         int32_t /*Option*/, bool Flag1, bool Flag2,
                                         std::shared_ptr<IPrivateProcess> callback) {
    // The bit test also blocks a transfer started from inside the caller's OnProcessFinished:
    // m_Transfer is empty by then, but TransferFinished still holds the bit.
    if (m_Transfer || m_ActiveProcess != apNone || !callback) return false;
    const auto context = m_Context.lock();
    if (!context) return false;

    // The relay is kept in m_Transfer, so a strong reference here would make the manager hold
    // itself alive. Once the manager is gone, progress and end are dropped.
    std::weak_ptr<OnlineProcessManager> weak = weak_from_this();
    Process process;
    process.InvokeId = InvokeId;
    process.Bit = bDownload ? apDownload : apUpload;
    process.Callback = callback;
    process.Request = std::make_shared<DataExchangeRequest>();
    process.Relay = std::make_shared<ProcessRelay>(
        [weak, InvokeId, callback](int32_t percent, const platform::Variant& extra) {
            if (weak.lock()) callback->IPrivateProcess_OnProcessProgress(InvokeId, percent, extra);
        },
        [weak](const platform::Variant& extra) {
            // The exchange reports its error as a number, so 0 becomes success True and any other
            // value False.
            if (auto self = weak.lock()) self->TransferFinished(platform::CLng(extra) == 0);
        });

    // Without a channel or a data set there is nothing to transfer: an empty exchange would
    // end at once with success.
    if (!context->CommunicationManager()->Communication()) return false;
    const std::vector<DataElementPtr> elements = TransferElements(*context, bDownload);
    if (elements.empty()) return false;
    m_UncodableValues.clear();
    m_TransferFailure.clear();
    if (bDownload) {
        m_UncodableValues = UncodableDownloadValues(*context, elements);
        if (!m_UncodableValues.empty()) return false;
    }
    process.Request->Init(context);
    for (const DataElementPtr& element : elements) process.Request->AddRequest(element, bDownload);
    m_ActiveProcess |= process.Bit;
    if (process.Request->ExecuteDataExchangeRequests(process.Relay, Flag1, Flag2) != desOk) {
        m_ActiveProcess &= ~process.Bit;
        return false;
    }
    // Stored last: TransferFinished ignores an end that comes while m_Transfer is empty, so this
    // relies on the exchange reporting its end later, from the event loop.
    m_Transfer = std::move(process);
    return true;
}

// Both the relay and a posted cancel lead here. The first to arrive empties m_Transfer, so the
// caller hears one end only.
void OnlineProcessManager::TransferFinished(bool success) {
    if (!m_Transfer) return;
    // Kept alive until the caller has been told; the bit stays set while it is.
    Process process = std::move(*m_Transfer);
    m_Transfer.reset();
    // A destructor clears the bit, so it goes even when the callback throws. Only this transfer's
    // bit is touched: a set of 3 with bit 2 leaves 1.
    struct ClearBit {
        int32_t& bits;
        int32_t bit;
        ~ClearBit() { bits &= ~bit; }
    } clear{m_ActiveProcess, process.Bit};
    m_TransferFailure = success ? std::string() : process.Request->FailureReason();
    process.Request->Terminate();
    process.Callback->IPrivateProcess_OnProcessFinished(process.InvokeId,
                                                        platform::Variant(success));
}

bool OnlineProcessManager::CancelAction(const std::string& InvokeId) {
    if (!m_Transfer || !platform::SameTextNotEmpty(m_Transfer->InvokeId, InvokeId)) return false;
    // The exchange stops now; the caller learns the end from the event loop.
    int32_t status = 0;
    m_Transfer->Request->CloseConnection(status);
    std::weak_ptr<OnlineProcessManager> weak = weak_from_this();
    const std::shared_ptr<DataExchangeRequest> request = m_Transfer->Request;
    // The captured request identifies the cancelled transfer. If the exchange reported its own end
    // first, or another transfer has begun since, the check fails and the post does nothing.
    // Holding the request also keeps a new one from getting the same address.
    platform::EventLoop::Current().Post([weak, request] {
        const auto self = weak.lock();
        if (self && self->m_Transfer && self->m_Transfer->Request == request) {
            self->TransferFinished(false);
        }
    });
    return true;
}

std::string OnlineProcessManager::TransferInvokeId() const {
    return m_Transfer ? m_Transfer->InvokeId : std::string();
}

// Commands leave m_ActiveProcess alone, so they may run beside a transfer and beside each other,
// as long as their invoke ids differ.
bool OnlineProcessManager::StartCommand(const std::string& InvokeId, const std::string& elementName,
                                        std::shared_ptr<IPrivateProcess> callback) {
    if (!callback || InvokeId.empty()) return false;
    const auto context = m_Context.lock();
    if (!context) return false;
    const auto running = std::any_of(m_Commands.begin(), m_Commands.end(), [&](const Process& p) {
        return platform::SameText(p.InvokeId, InvokeId);
    });
    if (running) return false;
    const DataElementPtr element = context->Parameters()->Find(elementName);
    if (!element) return false;
    try {
        if (!element->IPrivateDataElement_IsDeviceCommand(*context)) return false;
    } catch (const std::exception&) {
        return false;
    }

    std::weak_ptr<OnlineProcessManager> weak = weak_from_this();
    Process process;
    process.InvokeId = InvokeId;
    process.Callback = std::move(callback);
    process.Request = std::make_shared<DataExchangeRequest>();
    process.Relay =
        std::make_shared<ProcessRelay>(nullptr, [weak, InvokeId](const platform::Variant& extra) {
            if (auto self = weak.lock()) self->CommandFinished(InvokeId, extra);
        });
    process.Request->Init(context);
    process.Request->AddRequest(element, true);
    if (process.Request->ExecuteDataExchangeRequests(process.Relay, true, false) != desOk) {
        return false;
    }
    m_Commands.push_back(std::move(process));
    return true;
}

void OnlineProcessManager::CommandFinished(const std::string& InvokeId,
                                           const platform::Variant& ExtraData) {
    const auto it = std::find_if(m_Commands.begin(), m_Commands.end(),
                                 [&](const Process& p) { return p.InvokeId == InvokeId; });
    if (it == m_Commands.end()) return;
    Process process = std::move(*it);
    // Erased before the callback, so the caller may start a command with the same id from there,
    // and changes it causes in m_Commands cannot disturb the iterator.
    m_Commands.erase(it);
    process.Request->Terminate();
    process.Callback->IPrivateProcess_OnProcessFinished(process.InvokeId, ExtraData);
}

// Removing the entry is what keeps the caller uninformed: an end that still arrives finds no entry
// in CommandFinished.
bool OnlineProcessManager::CancelCommand(const std::string& InvokeId) {
    const auto it = std::find_if(m_Commands.begin(), m_Commands.end(), [&](const Process& p) {
        return platform::SameTextNotEmpty(p.InvokeId, InvokeId);
    });
    if (it == m_Commands.end()) return false;
    Process process = std::move(*it);
    m_Commands.erase(it);
    process.Request->Terminate();
    return true;
}

}  // namespace framework
