/*
 * Runs one read or write transfer at a time and reports its end as an event. StartTransfer raises
 * ReadRequest or WriteRequest with a new request for the handler to fill, then executes it with a
 * Completion object as callback. OnProgress and OnFinished come back through that object and act
 * just on invoke ids the current request owns. A non-null m_Request marks a transfer under way;
 * OnFinished, Release or a failed start clears it. Init has to come first, since a transfer needs
 * a live context.
 */
#include "framework/ctl_read_write.h"

#include <utility>

#include "framework/dtm_context.h"
#include "framework/i_private_process.h"
#include "framework/language_dictionary.h"
#include "platform/vb_error.h"

namespace framework {

using platform::Variant;

// The exchange's callback. It refers to the bar weakly, so a transfer still under way neither
// keeps the bar alive nor reaches a bar that is gone.
class ctlReadWrite::Completion : public IPrivateProcess {
  public:
    explicit Completion(ctlReadWrite& bar) : m_Bar(&bar) {}
    // After this a late callback is dropped. It has to run before the bar goes, because m_Bar is a
    // plain pointer.
    void Detach() { m_Bar = nullptr; }

    void IPrivateProcess_OnProcessProgress(const std::string& InvokeId, int32_t percent,
                                           const Variant& /*ExtraData*/) override {
        if (m_Bar != nullptr) m_Bar->OnProgress(InvokeId, percent);
    }
    void IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                           const Variant& ExtraData) override {
        if (m_Bar != nullptr) m_Bar->OnFinished(InvokeId, ExtraData);
    }

  private:
    ctlReadWrite* m_Bar;
};

namespace {

// The fallback serves when the context has no dictionary and when the lookup yields no text.
std::string KeyText(const DTMContext& context, const std::string& key, const char* fallback) {
    if (!context.Dictionary()) return fallback;
    const Variant text = context.Dictionary()->Lookup("keys", key, "text");
    if (!text.IsString()) return fallback;
    return text.StringRef();
}

}  // namespace

ctlReadWrite::ctlReadWrite()
    : Control("ctlReadWrite", widgets::kPlacement | widgets::kBackColor | widgets::kFont) {}

ctlReadWrite::~ctlReadWrite() {
    // Detached first, so that a callback made during Terminate does not reach a bar that is being
    // destroyed.
    if (m_Completion) m_Completion->Detach();
    if (m_Request) m_Request->Terminate();
}

void ctlReadWrite::Init(const std::shared_ptr<DTMContext>& DTMContext) {
    if (!DTMContext) platform::RaiseError(platform::vbErrObjectNotSet);
    m_Context = DTMContext;
}

void ctlReadWrite::SetLanguage(int32_t /*LanguageId*/) {
    const auto context = m_Context.lock();
    if (!context) return;
    m_ReadCaption = KeyText(*context, "readwrite_read", "Read");
    m_WriteCaption = KeyText(*context, "readwrite_write", "Write");
}

bool ctlReadWrite::Release() {
    // The same order as in the destructor. Without a context StartTransfer refuses, so the bar
    // stays idle until the next Init.
    if (m_Completion) m_Completion->Detach();
    m_Completion.reset();
    if (m_Request) m_Request->Terminate();
    m_Request.reset();
    m_Context.reset();
    return true;
}

// The visibility test belongs to the click; TryCallMethod calls ReadParameter without it.
bool ctlReadWrite::ClickRead() {
    return Visible() && ReadParameter();
}

bool ctlReadWrite::ClickWrite() {
    return Visible() && WriteParameter();
}

bool ctlReadWrite::StartTransfer(bool bWrite) {
    // Reset on each attempt, so it stays True only after one whose handler added no request.
    m_FoundNothing = false;
    const auto context = m_Context.lock();
    if (!context || !m_Enabled || m_Request) return false;

    auto request = std::make_shared<DataExchangeRequest>();
    request->Init(context);
    widgets::EventParams params{Variant(request), Variant()};
    try {
        RaiseEvent(bWrite ? "WriteRequest" : "ReadRequest", params);
    } catch (const platform::VbError& error) {
        request->Terminate();
        context->ErrorMessage(std::string("Error at ") + (bWrite ? "WriteRequest" : "ReadRequest") +
                              "\r\n#" + std::to_string(error.Number()) + ": " +
                              error.Description());
        return false;
    }
    // The handler may have released the bar or started another transfer through it.
    if (m_Context.expired() || m_Request) {
        // The local request alone is ended; one started by the handler stays in m_Request and runs
        // on.
        request->Terminate();
        return false;
    }
    if (request->RequestCount() == 0) {
        request->Terminate();
        m_FoundNothing = true;
        return false;
    }

    auto completion = std::make_shared<Completion>(*this);
    // These are set before the execute call because OnProgress and OnFinished ignore calls while
    // m_Request is null; a callback made before that call returns would otherwise be lost.
    m_Request = request;
    m_Completion = completion;
    m_Writing = bWrite;
    m_Progress = 0;
    if (request->ExecuteDataExchangeRequests(completion, true, true) != desOk) {
        // A failed start is undone in full, else m_Request would make the next attempt look busy.
        completion->Detach();
        request->Terminate();
        m_Request.reset();
        m_Completion.reset();
        return false;
    }
    return true;
}

void ctlReadWrite::OnProgress(const std::string& InvokeId, int32_t percent) {
    if (m_Request && m_Request->OwnsInvokeId(InvokeId)) m_Progress = percent;
}

void ctlReadWrite::OnFinished(const std::string& InvokeId, const Variant& ExtraData) {
    if (!m_Request || !m_Request->OwnsInvokeId(InvokeId)) return;
    // m_Request is cleared before TransferDone so that its handler can start the next transfer;
    // the local keeps the finished request alive for the event.
    const std::shared_ptr<DataExchangeRequest> request = std::move(m_Request);
    m_Request.reset();
    m_LastFailure = request->FailureReason();
    // The completion object is running this call; it is only detached here and replaced by
    // the next transfer.
    if (m_Completion) m_Completion->Detach();
    m_Progress = 100;
    widgets::EventParams params{Variant(request), ExtraData};
    RaiseEvent("TransferDone", params);
}

std::string ctlReadWrite::DumpDetails() const {
    std::string details = m_Enabled ? "enabled" : "disabled";
    if (IsBusy()) details += " busy";
    return details;
}

bool ctlReadWrite::TryCallMethod(std::string_view n, widgets::EventParams& args, Variant& result) {
    if (n == "readparameter") {
        result = ReadParameter();
    } else if (n == "writeparameter") {
        result = WriteParameter();
    } else {
        return Control::TryCallMethod(n, args, result);
    }
    return true;
}

}  // namespace framework
