#pragma once
// The online processes of a DTM instance: the full upload and download of the data set and
// the device commands of command buttons. Each runs as a data exchange (DataExchangeRequest)
// and ends with one OnProcessFinished to its caller, always from the event loop.
//
// - A full upload reads every element whose IPrivateDataElement_IsUploadParam holds, a full
//   download writes every element whose IsDownloadParam holds, in container order; a record
//   is one transaction for itself and its members, so an element inside a chosen record is
//   not transferred on its own. Device values are stored with Parameters.DeviceUpdate True.
//   The end carries the success as a Boolean. ActiveProcess has bit 1 (upload) or bit 2
//   (download) set from the start until the caller's OnProcessFinished has returned.
// - A download first has the data model build the request of every element it will write;
//   when one cannot be built (a value its coding cannot carry), nothing is sent: each such
//   element is marked with the communication error ceCodingError and announced, and the
//   download does not start. So a download never stops half way for a value.
// - A device command writes one element (IsDeviceCommand); its end carries the exchange's
//   error (0 on success, as DataExchangeRequest reports it).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/variant.h"

namespace framework {

class DTMContext;
class DataExchangeRequest;
class IPrivateProcess;

// Bits of ActiveProcess.
enum ActiveProcessBits : int32_t {
    apNone = 0,
    apUpload = 1,
    apDownload = 2,
};

class OnlineProcessManager : public virtual platform::Object,
                             public std::enable_shared_from_this<OnlineProcessManager> {
  public:
    OnlineProcessManager();
    ~OnlineProcessManager() override;
    std::string ClassName() const override { return "OnlineProcessManager"; }

    // The owning context (held weakly).
    void SetContext(std::weak_ptr<DTMContext> context) { m_Context = std::move(context); }

    // The running processes as a bit set: 0 none, 1 an upload, 2 a download.
    int32_t ActiveProcess() const { return m_ActiveProcess; }
    void SetActiveProcess(int32_t bits) { m_ActiveProcess = bits; }

    // Starts a full upload (bDownload False) or download (True) whose end arrives as
    // callback->OnProcessFinished(InvokeId, success). parameterPath and Option are accepted
    // for the frame's interface; the whole data set is transferred. Flag1: retry transactions
    // that fail in communication; Flag2: forward progress (OnProcessProgress with InvokeId).
    // False when a transfer runs, the callback or context is missing, there is no channel or no
    // element to transfer (no data set built yet), a download holds a value that cannot be coded
    // (UncodableValues), or the exchange cannot start (refused device).
    bool StartTransfer(const std::string& InvokeId, const std::string& parameterPath,
                       bool bDownload, int32_t Option, bool Flag1, bool Flag2,
                       std::shared_ptr<IPrivateProcess> callback);
    // Stops the transfer with that invoke id (compared without regard to case); its caller
    // then gets OnProcessFinished(InvokeId, False). False when no such transfer runs.
    bool CancelAction(const std::string& InvokeId);
    // The invoke id of the running transfer; "" when none runs.
    std::string TransferInvokeId() const;
    // The paths of the elements whose values kept the last download from starting; empty
    // after every other start.
    const std::vector<std::string>& UncodableValues() const { return m_UncodableValues; }
    // Why the last transfer that ended failed (DataExchangeRequest::FailureReason); "" where it
    // did not fail on a request. Set before the caller learns the end.
    const std::string& TransferFailure() const { return m_TransferFailure; }

    // Writes the device-command element elementName; its end arrives as
    // callback->OnProcessFinished(InvokeId, error). False when the element is missing or not a
    // device command for the current user, the id is already running, or the exchange cannot
    // start.
    bool StartCommand(const std::string& InvokeId, const std::string& elementName,
                      std::shared_ptr<IPrivateProcess> callback);
    // Stops the command with that invoke id; no completion reaches its caller. False when no
    // such command runs.
    bool CancelCommand(const std::string& InvokeId);
    size_t RunningCommands() const { return m_Commands.size(); }

  private:
    struct Process {
        std::string InvokeId;
        int32_t Bit = apNone;
        std::shared_ptr<IPrivateProcess> Callback;
        std::shared_ptr<DataExchangeRequest> Request;
        std::shared_ptr<IPrivateProcess> Relay;
    };

    void TransferFinished(bool success);
    void CommandFinished(const std::string& InvokeId, const platform::Variant& ExtraData);

    std::weak_ptr<DTMContext> m_Context;
    int32_t m_ActiveProcess = apNone;
    std::optional<Process> m_Transfer;
    std::vector<std::string> m_UncodableValues;
    std::string m_TransferFailure;
    std::vector<Process> m_Commands;
};

using OnlineProcessManagerPtr = std::shared_ptr<OnlineProcessManager>;

}  // namespace framework
