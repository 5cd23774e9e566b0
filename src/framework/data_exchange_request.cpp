#include "framework/data_exchange_request.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "framework/change_notice_error.h"
#include "framework/communication_manager.h"
#include "framework/dtm_context.h"
#include "framework/fdt_hart_documents.h"
#include "framework/hart_transaction.h"
#include "framework/i_private_data_model.h"
#include "framework/i_private_process.h"
#include "framework/no_valid_value_error.h"
#include "framework/parameter_xml.h"
#include "framework/parameters.h"
#include "framework/store_notes.h"
#include "platform/event_loop.h"
#include "platform/guid.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

constexpr int32_t kCommErrorMask = 0xF0000;
constexpr int32_t kCommandClassMask = 0xF00000;
constexpr int32_t kErrorMask = kCommErrorMask | kCommandClassMask;
constexpr int32_t kWarningClass = 0x700000;
// The communication-error field holds the codes 1 to 9; a channel's code beyond them shows as
// &HF (read as a frame error), so that no failure can leave the field 0.
constexpr int32_t kLastFieldCode = 9;
constexpr int32_t kForeignCodeField = 0xF;

int32_t CommErrorField(int32_t code) {
    return code >= 1 && code <= kLastFieldCode ? code : kForeignCodeField;
}

// A communication error or a command-error class other than a warning: the transfer failed.
bool IsFailure(int32_t flags) {
    const int32_t commandClass = flags & kCommandClassMask;
    return (flags & kCommErrorMask) != 0 || (commandClass != 0 && commandClass != kWarningClass);
}

constexpr size_t kRecentIds = 16;

bool IsRecord(const DataElementPtr& element) {
    const std::string name = element->IPrivateDataElement_Name();
    return !name.empty() && name.back() == '/';
}

// Parameters.DeviceUpdate True for a scope, restored afterwards.
class DeviceUpdateScope {
  public:
    explicit DeviceUpdateScope(Parameters& p) : p_(p), saved_(p.DeviceUpdate()) {
        p_.SetDeviceUpdate(true);
    }
    ~DeviceUpdateScope() { p_.SetDeviceUpdate(saved_); }
    DeviceUpdateScope(const DeviceUpdateScope&) = delete;
    DeviceUpdateScope& operator=(const DeviceUpdateScope&) = delete;

  private:
    Parameters& p_;
    bool saved_;
};

}  // namespace

struct DataExchangeRequest::Impl : std::enable_shared_from_this<Impl> {
    struct Item {
        DataElementPtr Element;
        bool Write = false;
        // A write's values given with the request (AddWriteCarrying).
        std::vector<HartTransaction::GivenValue> Given;
    };
    struct Run {
        std::string InvokeId;
        std::vector<Item> Items;
        size_t Next = 0;
        std::shared_ptr<IPrivateProcess> Callback;
        bool Retry = true;
        bool Progress = true;
        bool ShownOnly = false;
        std::weak_ptr<StoreNotes> Notes;
        int32_t ExtraData = 0;
        bool Finishing = false;
        // A value or mark of this run was stored as a device update.
        bool Stored = false;
        // Answers stored whose change handling raised an error, and the first of them.
        int RuleErrors = 0;
        std::string FirstRuleError;
        // The first request that failed the run, and why.
        std::string FirstFailure;
        // The report of a run that sent nothing: a write request the model refused to build
        // for a value the project holds no valid value for.
        std::string Refusal;
        // The write requests were built once before the first went out (RefusesWrites).
        bool WritesChecked = false;
        std::shared_ptr<HartTransaction> Transaction;
        std::shared_ptr<CommunicationManager> Comm;
    };

    std::weak_ptr<DTMContext> Context;
    bool Bound = false;
    bool ShownOnly = false;
    std::shared_ptr<StoreNotes> Notes;
    std::vector<Item> Requests;
    // The requested elements and their names (lower case): the duplicate check of AddRequest
    // stays constant in the length of the list.
    std::unordered_set<const IPrivateDataElement*> RequestedElements;
    std::unordered_set<std::string> RequestedNames;
    std::optional<Run> Current;
    // The first failure of the last run that ended, "" where it had none.
    std::string LastFailure;
    // Sends of each element's transaction in the running or last exchange.
    std::vector<std::pair<const IPrivateDataElement*, int32_t>> Attempts;
    uint64_t Generation = 0;
    std::deque<std::string> RecentIds;

    void ClearRequests() {
        Requests.clear();
        RequestedElements.clear();
        RequestedNames.clear();
    }

    bool Valid(uint64_t generation) const {
        return Current && Generation == generation && !Current->Finishing;
    }

    // Stops a running exchange: its transaction is forgotten and nothing more is delivered.
    // What it stored is settled from the event loop (the caller may be releasing itself).
    void Stop() {
        ++Generation;
        if (Current && Current->Transaction && Current->Comm) {
            Current->Comm->CancelTransaction(*Current->Transaction);
        }
        if (Current && Current->Stored) {
            platform::EventLoop::Current().Post(
                [context = Context] { DeviceUpdateEnded(context.lock()); });
        }
        Current.reset();
    }

    static void DeviceUpdateEnded(const std::shared_ptr<DTMContext>& context) {
        const auto model = context ? context->DataModel() : nullptr;
        if (!model) return;
        try {
            model->IPrivateDataModel_DeviceUpdateEnded(*context);
        } catch (const std::exception&) {
            // The values are stored; what they change beyond themselves failed on its own.
        }
    }

    void Post(std::function<void(Impl&)> work) {
        std::weak_ptr<Impl> weak = weak_from_this();
        const uint64_t generation = Generation;
        platform::EventLoop::Current().Post([weak, generation, work = std::move(work)] {
            const auto self = weak.lock();
            if (self && self->Valid(generation)) work(*self);
        });
    }

    void PostStep() {
        Post([](Impl& self) { self.Step(); });
    }

    // Sends the next element's transaction, skipping elements without a command; ends the
    // exchange when none is left.
    void Step() {
        const auto context = Context.lock();
        if (!context) {
            Stop();  // the instance is gone: there is nobody left to tell
            return;
        }
        const auto model = context->DataModel();
        const uint64_t generation = Generation;
        if (!Current->WritesChecked) {
            Current->WritesChecked = true;
            if (RefusesWrites(*context) || !Valid(generation)) return;
        }
        while (Valid(generation) && Current->Next < Current->Items.size()) {
            const Item item = Current->Items[Current->Next];
            auto transaction = std::make_shared<HartTransaction>();
            transaction->ShownOnly = Current->ShownOnly;
            if (item.Write) transaction->GivenValues = item.Given;
            bool built = false;
            try {
                built = model && model->IPrivateDataModel_BuildTransactionRequest(
                                     *context, *transaction, item.Write, item.Element);
            } catch (const std::exception&) {
                MarkCommunicationError(*context, item.Element, ceCodingError);
                if (Valid(generation)) ++Current->Next;
                continue;
            }
            if (!Valid(generation)) return;
            if (!built) {
                ++Current->Next;
                continue;
            }
            Current->Transaction = transaction;
            std::weak_ptr<Impl> weak = weak_from_this();
            const bool sent = Current->Comm->SendTransaction(
                *transaction,
                [weak, generation, transaction](HartTransaction&) {
                    const auto self = weak.lock();
                    if (self && self->Valid(generation)) self->OnAnswer(*transaction);
                },
                Current->Retry);
            if (sent) return;
            Current->Transaction.reset();
            MarkCommunicationError(*context, item.Element,
                                   Current->Comm->IsOnline() ? ceRequestRefused : ceNotConnected);
            break;
        }
        if (Valid(generation)) Finish();
    }

    void OnAnswer(HartTransaction& t) {
        const auto context = Context.lock();
        if (!context) {
            Stop();
            return;
        }
        // Model and change notices may stop this exchange (or even start the next one): every
        // step below checks that this run is still the current one.
        const uint64_t generation = Generation;
        const Item item = Current->Items[Current->Next];
        const auto comm = Current->Comm;
        const auto model = context->DataModel();
        NoteAttempts(item.Element, t.Sends);
        if (t.CommunicationError != ceNone || t.ResponseCode.IsEmpty()) {
            if (item.Write && model) model->IPrivateDataModel_WriteAnswerLost(*context, t);
            MarkCommunicationError(
                *context, item.Element,
                t.CommunicationError != ceNone ? t.CommunicationError : ceBadResponse);
            if (!Valid(generation)) return;
            // A read the converter answered, on every try, for another request leaves out only
            // its element: the line works and a read changes nothing on the converter.
            if (t.CommunicationError == ceCommandMismatch && !item.Write) {
                Advance();
            } else {
                Finish();
            }
            return;
        }

        Parameters& params = *context->Parameters();
        const bool record = IsRecord(item.Element);
        bool failed = false;
        const StoringFor storing(context->Parameters(), Current->Notes.lock());
        try {
            Current->Stored = true;
            DeviceUpdateScope deviceUpdate(params);
            int32_t flags = item.Element->IPrivateDataElement_StatusFlags() & ~kCommErrorMask;
            if (record) {
                flags = (flags & ~kCommandClassMask) |
                        HartCommandErrorClass(platform::CLng(t.ResponseCode));
            }
            item.Element->IPrivateDataElement_SetStatusFlags(flags);
            bool read = false;
            try {
                read = model && model->IPrivateDataModel_ReadTransactionResponse(
                                    *context, t, item.Write, item.Element);
            } catch (const ChangeNoticeError& error) {
                read = true;
                NoteRuleError(item.Element, error);
            }
            if (!Valid(generation) || comm->IsTransactionPending(t)) return;  // repeated
            if (!read) {
                failed = true;
            } else if (record) {
                try {
                    params.DataChanged(item.Element, "");
                } catch (const platform::VbError& error) {
                    NoteRuleError(item.Element, error);
                }
            }
        } catch (const std::exception&) {
            failed = true;
        }
        if (!Valid(generation) || comm->IsTransactionPending(t)) return;
        if (failed && item.Write && model) model->IPrivateDataModel_WriteAnswerLost(*context, t);
        if (failed) MarkCommunicationError(*context, item.Element, ceCodingError);
        if (!Valid(generation)) return;
        // A value the model could not decode is no refusal of the converter's.
        NoteFailure(item.Element, item.Element->IPrivateDataElement_StatusFlags(),
                    !t.Unreadable.empty() ? "the answer could not be read: " + t.Unreadable
                                          : "the converter answered with response code " +
                                                std::to_string(platform::CLng(t.ResponseCode)));
        Advance();
    }

    // Goes on with the next element (posted), after a progress report when asked for.
    void Advance() {
        Current->Transaction.reset();
        ++Current->Next;
        if (Current->Progress) {
            const int32_t percent =
                static_cast<int32_t>(Current->Next * 100 / Current->Items.size());
            Post([percent](Impl& self) {
                const auto callback = self.Current->Callback;  // copies: the caller may stop us
                const std::string invokeId = self.Current->InvokeId;
                callback->IPrivateProcess_OnProcessProgress(invokeId, percent, platform::Variant());
            });
        }
        PostStep();
    }

    void NoteAttempts(const DataElementPtr& element, int32_t sends) {
        const auto it = std::find_if(Attempts.begin(), Attempts.end(), [&](const auto& entry) {
            return entry.first == element.get();
        });
        if (it != Attempts.end()) {
            it->second = sends;
        } else {
            Attempts.emplace_back(element.get(), sends);
        }
    }

    // Sets the element's communication-error field (clearing its command-error class: there
    // was no answer to classify) and announces it as a device update. Code is not 0.
    void MarkCommunicationError(DTMContext& context, const DataElementPtr& element, int32_t code) {
        const int32_t flags = (element->IPrivateDataElement_StatusFlags() & ~kErrorMask) |
                              (CommErrorField(code) << 16);
        element->IPrivateDataElement_SetStatusFlags(flags);
        NoteFailure(element, flags, HartCommunicationErrorText(code));
        if (Current) Current->Stored = true;
        try {
            DeviceUpdateScope deviceUpdate(*context.Parameters());
            context.Parameters()->DataChanged(element, "");
        } catch (const std::exception&) {
            // The mark stays; the announcement's own failure changes nothing here.
        }
    }

    // The answer was stored, but what the change handling did with it failed: no failure of
    // the transfer, told once at its end.
    void NoteRuleError(const DataElementPtr& element, const platform::VbError& error) {
        if (!Current) return;
        if (Current->RuleErrors++ == 0) {
            Current->FirstRuleError =
                element->IPrivateDataElement_Name() + ": " + error.Description();
        }
    }

    // The path `show` and `set` take for what a request carries: a record's value member
    // ("rec/" -> "rec/rec") where the record has one, else its first member that stands for a
    // value (no header, no device command); a single element's own path.
    std::string ValuePath(const DataElementPtr& element) const {
        std::string name = element->IPrivateDataElement_Name();
        const auto context = Context.lock();
        if (!IsRecord(element) || !context || !context->Parameters()) return name;
        const Parameters& params = *context->Parameters();
        const std::string member = name + name.substr(0, name.size() - 1);
        if (params.Find(member)) return member;
        for (const DataElementPtr& item : params.GetParameterCollection(name)) {
            if (ParameterXml::IsSelected(*item, ParameterXml::kValuesOnly) &&
                item->IPrivateDataElement_ValueType() != 0) {
                return item->IPrivateDataElement_Name();
            }
        }
        return name;
    }

    void NoteFailure(const DataElementPtr& element, int32_t flags, const std::string& why) {
        if (Current && Current->ExtraData == 0 && IsFailure(flags)) {
            Current->ExtraData = flags & kErrorMask;
            Current->FirstFailure = ValuePath(element) + ": " + why;
        }
    }

    // Delivers the completion from the event loop; the exchange counts as running until then.
    void Finish() {
        if (!Current || Current->Finishing) return;
        std::weak_ptr<Impl> weak = weak_from_this();
        const uint64_t generation = Generation;
        Current->Finishing = true;
        platform::EventLoop::Current().Post([weak, generation] {
            const auto self = weak.lock();
            if (!self || !self->Current || self->Generation != generation) return;
            Run run = std::move(*self->Current);
            self->Current.reset();
            self->LastFailure = run.FirstFailure;
            // The caller may terminate (unbind) this object when it learns the end.
            const std::weak_ptr<DTMContext> context = self->Context;
            if (!run.Refusal.empty()) {
                if (const auto owner = context.lock()) owner->ErrorMessage(run.Refusal);
            }
            if (run.RuleErrors > 0) {
                if (const auto owner = context.lock()) {
                    owner->ErrorMessage(
                        "The device's answers were stored, but the change handling failed for " +
                        std::to_string(run.RuleErrors) +
                        " of them; the first: " + run.FirstRuleError);
                }
            }
            run.Callback->IPrivateProcess_OnProcessFinished(run.InvokeId,
                                                            platform::Variant(run.ExtraData));
            // The caller has learnt the end first: its own handling may settle the same.
            if (run.Stored) DeviceUpdateEnded(context.lock());
        });
    }

    // Builds every write request of the run before the first goes out: one the model refuses
    // for a value the project holds no valid value for (NoValidValueError) ends the run before
    // anything is sent, and its end names each refused request. Other errors are left to the
    // element's own step.
    bool RefusesWrites(DTMContext& context) {
        const auto model = context.DataModel();
        std::vector<std::string> lines;
        bool advisesRead = false;
        for (const Item& item : Current->Items) {
            if (!item.Write || !model) continue;
            HartTransaction scratch;
            scratch.GivenValues = item.Given;
            try {
                model->IPrivateDataModel_BuildTransactionRequest(context, scratch, true,
                                                                 item.Element);
            } catch (const NoValidValueError& error) {
                lines.push_back(error.Description());
                advisesRead = advisesRead || error.AdvisesRead;
            } catch (const std::exception&) {
            }
        }
        if (lines.empty()) return false;
        Current->Refusal = NoValidValuesMessage(lines, advisesRead);
        Current->ExtraData = kNothingSent;
        Finish();
        return true;
    }

    void FailConnect() {
        const auto context = Context.lock();
        if (!context) {
            Stop();
            return;
        }
        MarkCommunicationError(*context, Current->Items.front().Element, ceNotConnected);
        Finish();
    }
};

bool NothingSent(const platform::Variant& ExtraData) {
    try {
        return ExtraData.IsNumericType() && platform::CLng(ExtraData) == kNothingSent;
    } catch (const platform::VbError&) {
        return false;
    }
}

DataExchangeRequest::DataExchangeRequest() : m_Impl(std::make_shared<Impl>()) {}

DataExchangeRequest::~DataExchangeRequest() {
    Terminate();
}

void DataExchangeRequest::Init(const std::shared_ptr<DTMContext>& context) {
    Terminate();
    m_Impl->Context = context;
    m_Impl->Bound = context != nullptr;
}

void DataExchangeRequest::Init(DTMContext& context) {
    Init(context.shared_from_this());
}

void DataExchangeRequest::Terminate() {
    m_Impl->Stop();
    m_Impl->ClearRequests();
    m_Impl->Context.reset();
    m_Impl->Bound = false;
}

int32_t DataExchangeRequest::OpenConnection() {
    return m_Impl->Current ? desBusy : desOk;
}

void DataExchangeRequest::AddRequest(const DataElementPtr& element, bool Write, int32_t& Status) {
    if (!element) {
        Status = desNoElement;
        return;
    }
    Status = desOk;
    Impl& impl = *m_Impl;
    std::string name = platform::LCase(element->IPrivateDataElement_Name());
    if (impl.RequestedElements.contains(element.get()) || impl.RequestedNames.contains(name)) {
        return;
    }
    impl.Requests.push_back({element, Write, {}});
    impl.RequestedElements.insert(element.get());
    impl.RequestedNames.insert(std::move(name));
}

void DataExchangeRequest::AddWriteCarrying(const DataElementPtr& element,
                                           std::vector<HartTransaction::GivenValue> values) {
    const size_t before = m_Impl->Requests.size();
    AddRequest(element, true);
    if (m_Impl->Requests.size() > before) m_Impl->Requests.back().Given = std::move(values);
}

void DataExchangeRequest::AddRequest(const DataElementPtr& element, bool Write) {
    int32_t status = 0;
    AddRequest(element, Write, status);
}

void DataExchangeRequest::ClearRequests(int32_t& Status) {
    m_Impl->ClearRequests();
    Status = desOk;
}

void DataExchangeRequest::ClearRequests() {
    m_Impl->ClearRequests();
}

int32_t DataExchangeRequest::ExecuteDataExchangeRequests(std::shared_ptr<IPrivateProcess> Callback,
                                                         bool Flag1, bool Flag2) {
    Impl& impl = *m_Impl;
    const auto context = impl.Context.lock();
    if (!impl.Bound || !context) return desNotInitialised;
    if (impl.Current) return desBusy;
    if (!Callback) return desNoCallback;
    if (!impl.Requests.empty() && !context->DataModel()) return desNoDataModel;

    const auto comm = context->CommunicationManager();
    Impl::Run run;
    run.InvokeId = platform::NewGuidString(false);
    run.Items = impl.Requests;
    run.Callback = std::move(Callback);
    run.Retry = Flag1;
    run.Progress = Flag2;
    run.ShownOnly = impl.ShownOnly;
    run.Notes = impl.Notes;
    run.Comm = comm;
    const uint64_t generation = ++impl.Generation;
    impl.Current = std::move(run);
    impl.Attempts.clear();

    if (impl.Current->Items.empty()) {
        impl.Finish();
    } else if (comm->IsConnected()) {
        impl.PostStep();
    } else {
        std::weak_ptr<Impl> weak = m_Impl;
        const bool waiting = comm->RequestConnection([weak, generation](bool connected) {
            const auto self = weak.lock();
            if (!self || !self->Valid(generation)) return;
            if (connected) {
                self->PostStep();
            } else {
                self->FailConnect();
            }
        });
        if (!waiting) {
            impl.Current.reset();
            return desNoCommunication;
        }
    }
    impl.RecentIds.push_back(impl.Current->InvokeId);
    if (impl.RecentIds.size() > kRecentIds) impl.RecentIds.pop_front();
    return desOk;
}

void DataExchangeRequest::CloseConnection(int32_t& Status) {
    m_Impl->Stop();
    Status = desOk;
}

bool DataExchangeRequest::OwnsInvokeId(const std::string& InvokeId) const {
    return std::any_of(
        m_Impl->RecentIds.begin(), m_Impl->RecentIds.end(),
        [&](const std::string& id) { return platform::SameTextNotEmpty(id, InvokeId); });
}

void DataExchangeRequest::SetShownOnly(bool shownOnly) {
    m_Impl->ShownOnly = shownOnly;
}

void DataExchangeRequest::SetStoreNotes(std::shared_ptr<StoreNotes> notes) {
    m_Impl->Notes = std::move(notes);
}

bool DataExchangeRequest::ShownOnly() const {
    return m_Impl->ShownOnly;
}

std::string DataExchangeRequest::FailureReason() const {
    return m_Impl->LastFailure;
}

bool DataExchangeRequest::IsRunning() const {
    return m_Impl->Current.has_value();
}

std::string DataExchangeRequest::InvokeId() const {
    if (m_Impl->Current) return m_Impl->Current->InvokeId;
    return m_Impl->RecentIds.empty() ? std::string() : m_Impl->RecentIds.back();
}

size_t DataExchangeRequest::RequestCount() const {
    return m_Impl->Requests.size();
}

std::vector<DataElementPtr> DataExchangeRequest::RequestedElements() const {
    std::vector<DataElementPtr> elements;
    elements.reserve(m_Impl->Requests.size());
    for (const auto& item : m_Impl->Requests) elements.push_back(item.Element);
    return elements;
}

int32_t DataExchangeRequest::Attempts(const DataElementPtr& element) const {
    for (const auto& [sent, sends] : m_Impl->Attempts) {
        if (sent == element.get()) return sends;
    }
    return 0;
}

}  // namespace framework
