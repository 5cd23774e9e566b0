#pragma once
// ctlReadWrite: the read/write bar of a parameter page. Its Read and Write buttons, and the
// page's ReadParameter and WriteParameter, start a transfer of the page's parameters:
//
//   1. the bar makes a fresh DataExchangeRequest bound to the context and raises
//      ReadRequest (Request, Extra) or WriteRequest (Request, Extra); the page's handler
//      adds the elements to Request;
//   2. after the handler has returned, the bar executes the request (with retries and
//      progress);
//   3. when the exchange ends, the bar raises TransferDone (Request, Extra), Extra being the
//      exchange's result (0 on success, else the error of the first failed transaction).
//
// The bar works while it is hidden (pages keep it invisible and start their transfers from the
// navigation browser). It refuses to start (False) before Init and after Release, while it is
// disabled and while a transfer of its own is still running, and when the page's handler adds
// nothing to the request (no TransferDone follows: nothing was sent). An error raised by the
// page's handler is reported through the context's error report and nothing is transferred.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/data_exchange_request.h"
#include "widgets/control.h"

namespace framework {

class DTMContext;

class ctlReadWrite : public widgets::Control {
  public:
    ctlReadWrite();
    ~ctlReadWrite() override;

    // Binds the bar to the context (held weakly).
    void Init(const std::shared_ptr<DTMContext>& DTMContext);
    // Kept for the page; the bar's own exchange connects when it needs to anyway.
    bool AutoConnect() const { return m_AutoConnect; }
    void SetAutoConnect(bool value) { m_AutoConnect = value; }
    // Button captions in the dictionary's current language (section "keys", keys
    // "readwrite_read" and "readwrite_write"; "Read" and "Write" without entry).
    void SetLanguage(int32_t LanguageId);
    // While False the buttons and the page's requests start nothing.
    void SetEnabled(bool bEnabled) { m_Enabled = bEnabled; }
    bool Enabled() const { return m_Enabled; }
    // Stops a running transfer without TransferDone and lets go of the context. True.
    bool Release();

    // Start a read or a write as described above; True when the transfer was started.
    bool ReadParameter() { return StartTransfer(false); }
    bool WriteParameter() { return StartTransfer(true); }
    // True when the last read or write was refused because the page gave nothing to transfer.
    bool FoundNothing() const { return m_FoundNothing; }
    // Why the last read or write that ended failed: the request that failed it and what
    // happened (DataExchangeRequest::FailureReason); "" where it did not fail on a request.
    const std::string& LastFailure() const { return m_LastFailure; }
    // The bar's buttons: as ReadParameter and WriteParameter while the bar is visible.
    bool ClickRead();
    bool ClickWrite();

    const std::string& ReadCaption() const { return m_ReadCaption; }
    const std::string& WriteCaption() const { return m_WriteCaption; }
    bool IsBusy() const { return m_Request != nullptr; }
    // The running transfer is a write: the converter may have taken part of it.
    bool IsWriting() const { return m_Request != nullptr && m_Writing; }
    // Percent of the running transfer as last reported; 0 at its start.
    int32_t Progress() const { return m_Progress; }

    std::string DumpDetails() const override;

  protected:
    bool TryCallMethod(std::string_view lname, widgets::EventParams& args,
                       platform::Variant& result) override;

  private:
    class Completion;

    bool StartTransfer(bool bWrite);
    void OnFinished(const std::string& InvokeId, const platform::Variant& ExtraData);
    void OnProgress(const std::string& InvokeId, int32_t percent);

    std::weak_ptr<DTMContext> m_Context;
    bool m_AutoConnect = false;
    bool m_Enabled = true;
    bool m_FoundNothing = false;
    std::string m_LastFailure;
    bool m_Writing = false;  // the direction of m_Request while it runs
    std::string m_ReadCaption = "Read";
    std::string m_WriteCaption = "Write";
    std::shared_ptr<DataExchangeRequest> m_Request;  // the running transfer
    std::shared_ptr<Completion> m_Completion;
    int32_t m_Progress = 0;
};

using ctlReadWritePtr = std::shared_ptr<ctlReadWrite>;

}  // namespace framework
