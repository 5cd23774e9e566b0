#pragma once
// Stand-ins for the exchange engine's tests: a frame channel that answers the FDT HART
// documents from a script on the event loop (or holds its answers until released), a data
// model that builds and reads transactions and repeats busy answers, elements whose transfer
// direction is chosen by the test, and a recorder of process ends.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/comm_object.h"
#include "framework/communication_manager.h"
#include "framework/dtm_context.h"
#include "framework/fakes.h"
#include "framework/fdt/i_fdt_communication.h"
#include "framework/fdt/i_fdt_communication_events.h"
#include "framework/fdt_hart_documents.h"
#include "framework/hart_transaction.h"
#include "framework/i_private_process.h"
#include "framework/no_valid_value_error.h"
#include "framework/online_process_manager.h"
#include "framework/parameters.h"
#include "platform/event_loop.h"
#include "platform/vb_error.h"

namespace framework::testing {

// What the fake device answers to one request.
struct Reply {
    int ResponseCode = 0;
    int DeviceStatus = 0;
    std::vector<uint8_t> Data;
    int Error = ceNone;  // not 0: an fdt:CommunicationError with this code instead
};

struct SentRequest {
    int Command = -1;
    std::vector<uint8_t> Data;
};

class FakeChannel : public fdt::IFdtCommunication {
  public:
    enum class ConnectMode { WithIds, WithoutIds, Error };

    ConnectMode Connect = ConnectMode::WithIds;
    int ManufacturerId = 106;
    int DeviceTypeId = 65;
    bool AcceptTransactions = true;
    bool Hold = false;  // answers wait in Held until ReleaseAnswers
    // The device's answer; by default response code 0 and the command number as data.
    std::function<Reply(const SentRequest&)> Device;

    std::vector<SentRequest> Requests;  // transactions, in order
    std::string LastInvokeId;           // of the last transaction request
    std::vector<std::string> Aborts;
    int ConnectRequests = 0;
    int DisconnectRequests = 0;
    std::vector<std::function<void()>> Held;

    static constexpr const char* kReference = "5A0C2F11-8B3E-4D7A-9C21-00AA11BB22CC";

    bool IFdtCommunication_ConnectRequest(std::shared_ptr<fdt::IFdtCommunicationEvents> callback,
                                          const std::string& InvokeId,
                                          const std::string& document) override {
        ++ConnectRequests;
        if (ParseHartDocument(document).Kind != HartDocumentKind::ConnectRequest) return false;
        m_Events = std::move(callback);
        HartCommDocument answer;
        answer.Kind = HartDocumentKind::ConnectResponse;
        answer.CommunicationReference = kReference;
        if (Connect == ConnectMode::WithIds) {
            answer.ManufacturerId = ManufacturerId;
            answer.DeviceTypeId = DeviceTypeId;
        }
        const std::string xml = Connect == ConnectMode::Error
                                    ? HartCommunicationErrorXml(ceNoAnswer)
                                    : BuildHartDocument(answer);
        Answer([this, InvokeId, xml] {
            m_Events->IFdtCommunicationEvents_OnConnectResponse(InvokeId, xml);
        });
        return true;
    }

    bool IFdtCommunication_DisconnectRequest(const std::string& InvokeId,
                                             const std::string& document) override {
        ++DisconnectRequests;
        const HartCommDocument request = ParseHartDocument(document);
        if (request.Kind != HartDocumentKind::DisconnectRequest) return false;
        HartCommDocument answer;
        answer.Kind = HartDocumentKind::DisconnectResponse;
        answer.CommunicationReference = request.CommunicationReference;
        const std::string xml = BuildHartDocument(answer);
        Answer([this, InvokeId, xml] {
            m_Events->IFdtCommunicationEvents_OnDisconnectResponse(InvokeId, xml);
        });
        return true;
    }

    bool IFdtCommunication_TransactionRequest(const std::string& InvokeId,
                                              const std::string& document) override {
        const HartCommDocument request = ParseHartDocument(document);
        if (!AcceptTransactions || request.Kind != HartDocumentKind::TransactionRequest ||
            request.CommunicationReference != kReference) {
            return false;
        }
        const SentRequest sent{request.CommandNumber, request.Data};
        Requests.push_back(sent);
        LastInvokeId = InvokeId;
        Reply reply;
        if (Device) {
            reply = Device(sent);
        } else if (sent.Command == 0) {
            reply.Data = {254,
                          static_cast<uint8_t>(ManufacturerId),
                          static_cast<uint8_t>(DeviceTypeId),
                          5,
                          5,
                          1,
                          2,
                          3,
                          0,
                          0x12,
                          0x34,
                          0x56};
        } else {
            reply.Data = {static_cast<uint8_t>(sent.Command)};
        }
        std::string xml;
        if (reply.Error != ceNone) {
            xml = HartCommunicationErrorXml(reply.Error);
        } else {
            HartCommDocument answer;
            answer.Kind = HartDocumentKind::TransactionResponse;
            answer.CommunicationReference = kReference;
            answer.CommandNumber = sent.Command;
            answer.ResponseCode = reply.ResponseCode;
            answer.DeviceStatus = reply.DeviceStatus;
            answer.Data = reply.Data;
            xml = BuildHartDocument(answer);
        }
        Answer([this, InvokeId, xml] {
            m_Events->IFdtCommunicationEvents_OnTransactionResponse(InvokeId, xml);
        });
        return true;
    }

    bool IFdtCommunication_AbortRequest(const std::string& reference) override {
        Aborts.push_back(reference);
        return true;
    }

    // The channel drops the connection by itself.
    void SendAbort() {
        Answer([this] { m_Events->IFdtCommunicationEvents_OnAbort(kReference); });
    }

    void ReleaseAnswers() {
        for (auto& answer : Held) platform::EventLoop::Current().Post(std::move(answer));
        Held.clear();
    }

    std::vector<int> Commands() const {
        std::vector<int> commands;
        for (const auto& r : Requests) commands.push_back(r.Command);
        return commands;
    }

  private:
    void Answer(std::function<void()> answer) {
        if (Hold) {
            Held.push_back(std::move(answer));
        } else {
            platform::EventLoop::Current().Post(std::move(answer));
        }
    }

    std::shared_ptr<fdt::IFdtCommunicationEvents> m_Events;
};

// An element whose transfer directions the test chooses.
class TransferElement : public FakeElement {
  public:
    TransferElement(std::string name, bool upload, bool download, bool command = false)
        : FakeElement(std::move(name)),
          m_Upload(upload),
          m_Download(download),
          m_Command(command) {}
    bool IPrivateDataElement_IsUploadParam(DTMContext&) override { return m_Upload; }
    bool IPrivateDataElement_IsDownloadParam(DTMContext&) override { return m_Download; }
    bool IPrivateDataElement_IsDeviceCommand(DTMContext&) override { return m_Command; }

  private:
    bool m_Upload, m_Download, m_Command;
};

// Builds command Commands[name] (3 when not listed; no request for names in NoCommand) with
// the data byte 1 for a write and 0 for a read; a write of a name in Uncodable raises error 6.
// Reads the answer as the real model does in outline: busy answers are repeated up to
// MaxBusyRepeats in a row, a single element gets the command-error class of the code and the answer
// data as device value, and is announced.
class FakeHartModel : public FakeModel {
  public:
    explicit FakeHartModel(CallLogPtr log) : FakeModel(NewLog()), m_Log(std::move(log)) {}

    std::map<std::string, int> Commands;
    std::set<std::string> NoCommand;
    std::set<std::string> Uncodable;
    std::set<std::string> Refused;  // writes refused for a value the project does not hold
    int MaxBusyRepeats = 6;
    std::function<void(const DataElementPtr&)> OnRead;  // runs first in each read

    bool IPrivateDataModel_BuildTransactionRequest(DTMContext&, HartTransaction& t, bool write,
                                                   const DataElementPtr& e) override {
        const std::string name = e->IPrivateDataElement_Name();
        m_Log->push_back("build:" + name + (write ? ":W" : ":R"));
        if (NoCommand.count(name) != 0) return false;
        if (write && Uncodable.count(name) != 0) {
            platform::RaiseError(platform::vbErrOverflow, name + " cannot be coded");
        }
        if (write && Refused.count(name) != 0) {
            throw NoValidValueError(platform::vbErrInvalidCall, name + ": set " + name, "model");
        }
        const auto it = Commands.find(name);
        t.CommandNumber = it == Commands.end() ? 3 : it->second;
        t.RequestData = platform::Variant::FromBytes({static_cast<uint8_t>(write ? 1 : 0)});
        return true;
    }

    bool IPrivateDataModel_ReadTransactionResponse(DTMContext& context, HartTransaction& t, bool,
                                                   const DataElementPtr& e) override {
        if (OnRead) OnRead(e);
        if (t.ResponseCode.IsEmpty()) return false;
        const int rc = platform::CLng(t.ResponseCode);
        const std::string name = e->IPrivateDataElement_Name();
        m_Log->push_back("read:" + name + ":" + std::to_string(rc) +
                         (context.Parameters()->DeviceUpdate() ? ":update" : ":no-update"));
        if (rc == 32 && m_Busy < MaxBusyRepeats) {
            ++m_Busy;
            context.CommunicationManager()->RepeatTransaction();
            return true;
        }
        m_Busy = 0;
        if (!name.empty() && name.back() == '/') return true;
        e->IPrivateDataElement_SetStatusFlags((e->IPrivateDataElement_StatusFlags() & ~0xF00000) |
                                              HartCommandErrorClass(rc));
        if (rc != 32 && rc != 64) e->IPrivateDataElement_SetDeviceValue(t.ResponseData);
        context.Parameters()->DataChanged(e, "");
        return true;
    }

    void IPrivateDataModel_DataChanged(const DataElementPtr& e, DTMContext&) override {
        m_Log->push_back("changed:" + e->IPrivateDataElement_Name());
    }

  private:
    CallLogPtr m_Log;
    int m_Busy = 0;
};

// Logs "progress:<percent>" and "finished:<extra>" (the extra data as CStr) and keeps the ids.
class ProcessRecorder : public IPrivateProcess {
  public:
    explicit ProcessRecorder(CallLogPtr log) : m_Log(std::move(log)) {}

    std::vector<std::string> FinishedIds;
    std::function<void(const std::string&, const platform::Variant&)> OnFinished;

    void IPrivateProcess_OnProcessProgress(const std::string&, int32_t percent,
                                           const platform::Variant&) override {
        m_Log->push_back("progress:" + std::to_string(percent));
    }
    void IPrivateProcess_OnProcessFinished(const std::string& id,
                                           const platform::Variant& extra) override {
        FinishedIds.push_back(id);
        m_Log->push_back("finished:" + platform::CStr(extra));
        if (OnFinished) OnFinished(id, extra);
    }

  private:
    CallLogPtr m_Log;
};

// A context with the fake model, a CommObject and the fake channel, on a loop of its own.
struct ExchangeSetup {
    std::shared_ptr<platform::ManualClock> Clock = std::make_shared<platform::ManualClock>();
    platform::EventLoop Loop{Clock};
    platform::EventLoop::ScopedCurrent Current{Loop};
    CallLogPtr Log = NewLog();
    std::shared_ptr<DTMContext> Context = DTMContext::Create();
    std::shared_ptr<FakeHartModel> Model = std::make_shared<FakeHartModel>(Log);
    std::shared_ptr<CommObject> Comm = std::make_shared<CommObject>();
    std::shared_ptr<FakeChannel> Channel = std::make_shared<FakeChannel>();
    std::shared_ptr<ProcessRecorder> Recorder = std::make_shared<ProcessRecorder>(Log);

    ExchangeSetup() {
        Context->Init(nullptr, Model, Comm, nullptr);
        Comm->SetEnabled(true);
        Context->CommunicationManager()->SetContext(Context);
        Context->OnlineProcessManager()->SetContext(Context);
        Context->CommunicationManager()->SetCommunication(Channel);
    }

    CommunicationManager& Manager() { return *Context->CommunicationManager(); }

    std::shared_ptr<TransferElement> Add(const std::string& name, bool upload = true,
                                         bool download = true, bool command = false) {
        auto e = std::make_shared<TransferElement>(name, upload, download, command);
        Context->Parameters()->Add(e);
        return e;
    }

    void Connect() {
        Manager().Connect();
        Loop.DoEvents();
        Log->clear();
    }
};

}  // namespace framework::testing
