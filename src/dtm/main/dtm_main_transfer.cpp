// DTMMain: upload and download of the whole data set (IDtmOnlineParameter) and the ends of
// the asynchronous processes (IPrivateProcess).
//
// A download first reads the device's order code with m_CNumberRequest. It starts only when
// that read succeeded, the connection is validated and the device rules confirm that the data
// set fits the device; otherwise the frame gets OnDownloadFinished(False). Every download
// request that was accepted gets exactly one OnDownloadFinished.
#include <algorithm>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "datamodel/device_rules.h"
#include "datamodel/hart_request.h"
#include "datamodel/hart_response.h"
#include "datamodel/opt_par_list.h"
#include "datamodel/transfer_gathering.h"
#include "dtm/dtm_state.h"
#include "dtm/main/dtm_main.h"
#include "dtm/main/whole_data_set.h"
#include "framework/communication_manager.h"
#include "framework/data_exchange_request.h"
#include "framework/dtm_context.h"
#include "framework/fdt/i_dtm_events.h"
#include "framework/gui_manager.h"
#include "framework/online_process_manager.h"
#include "framework/parameters.h"
#include "platform/code_page.h"
#include "platform/host_services.h"
#include "platform/vb_string.h"
#include "rules/cnumber_fit_check.h"
#include "rules/container_access.h"
#include "rules/io_config_tables.h"

namespace dtm {

namespace {

constexpr const char* kOptParListElement = "OptParList";
constexpr const char* kCNumberRequestValue = "TC_C_Number_Detected_For_Downl_Req/C_NUMBER_DETECTED";
constexpr const char* kFinished = "IPrivateProcess_OnProcessFinished";

constexpr int32_t kCommErrorMask = 0xF0000;
constexpr int32_t kCommandClassMask = 0xF00000;

// True when status flags (or an exchange result) carry no communication error and a command
// class that delivered the data (success or a warning).
bool AnswerUsable(int32_t flags) {
    const int32_t commandClass = flags & kCommandClassMask;
    return (flags & kCommErrorMask) == 0 && (commandClass == datamodel::kCmdClassSuccess ||
                                             commandClass == datamodel::kCmdClassWarning);
}

bool AsBoolean(const platform::Variant& value) {
    try {
        return !value.IsEmpty() && platform::CBool(value);
    } catch (const std::exception&) {
        return false;
    }
}

// Positions 8 to 10 of the order code a download read from the device against the data set's
// code, as the fit check weighs them before it asks the user; false also for a code that is
// not ten characters long.
bool OrderCodesFit(const framework::Parameters& parameters) {
    const auto device = rules::ElementAt(parameters, rules::kDeviceOrderCodePath);
    const auto dataSet = rules::ElementAt(parameters, rules::kOrderCodePath);
    if (!device || !dataSet) return false;
    const std::string deviceCode = rules::OrderCodeText(device->DeviceValue);
    const std::string dataSetCode = rules::OrderCodeText(dataSet->TransientValue);
    const std::vector<std::string_view> d = platform::Utf8Characters(deviceCode);
    const std::vector<std::string_view> s = platform::Utf8Characters(dataSetCode);
    if (d.size() != rules::kOrderCodeLength || s.size() != rules::kOrderCodeLength) return false;
    return rules::CNumberPos8Fits(d[7], s[7]) && rules::CNumberPos9Fits(d[8], s[8]) &&
           rules::CNumberPos9Fits(d[9], s[9]);
}

std::string AsText(const platform::Variant& value) {
    try {
        return platform::CStr(value);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

bool DTMMain::IDtmOnlineParameter_UploadRequest(const std::string& InvokeId,
                                                const std::string& parameterPath) {
    const std::string procedure = "IDtmOnlineParameter_UploadRequest";
    InterfaceLine(procedure);
    return Guarded(procedure, false, [&] {
        m_DTMContext->GUIManager()->ValidateParameters();
        const bool R = m_DTMContext->OnlineProcessManager()->StartTransfer(
            InvokeId, parameterPath, false, 0, true, true, shared_from_this());
        if (R) {
            Trace(procedure, "Request Successfull!");
        } else {
            m_DTMContext->MessageBox(m_DTMContext->GetText("cannot_start_param_upload"),
                                     platform::vbOKOnly);
            Trace(procedure, "Request Failed!");
        }
        return R;
    });
}

bool DTMMain::IDtmOnlineParameter_DownloadRequest(const std::string& InvokeId,
                                                  const std::string& parameterPath) {
    const std::string procedure = "IDtmOnlineParameter_DownloadRequest";
    InterfaceLine(procedure);
    return Guarded(procedure, false, [&] {
        m_DTMContext->GUIManager()->ValidateParameters();

        // The read of an earlier request is dropped by the new binding below; that request is
        // answered now, so that the frame does not wait for it forever.
        if (m_CNumberReadPending) {
            m_CNumberReadPending = false;
            if (const auto events = m_DTMContext->FrameEvents()) {
                events->IDtmEvents_OnDownloadFinished(m_DownloadInvokeId, false);
            }
            Trace(procedure, "Download NOT started, replaced by a new request");
        }

        m_CNumberRequest->Init(m_DTMContext);
        // The device's order code is only compared: it changes no value the project keeps.
        m_CNumberRequest->SetShownOnly(true);
        m_DownloadInvokeId = InvokeId;
        m_DownloadParameterPath = parameterPath;

        int32_t S = m_CNumberRequest->OpenConnection();
        if (S == framework::desOk) {
            m_CNumberRequest->AddRequest(m_DTMContext->Parameters()->Item(kCNumberRequestRecord),
                                         false, S);
            S = m_CNumberRequest->ExecuteDataExchangeRequests(shared_from_this(), true, true);
            if (S == framework::desOk) {
                m_CNumberReadPending = true;
                Trace(procedure, "Reading of C-Number started");
                return true;
            }
        }
        Trace(procedure, "Reading of C-Number could not be started");
        return false;
    });
}

bool DTMMain::IDtmOnlineParameter_CancelAction(const std::string& InvokeId) {
    const std::string procedure = "IDtmOnlineParameter_CancelAction";
    const bool R = Guarded(procedure, false, [&] {
        return m_DTMContext->OnlineProcessManager()->CancelAction(InvokeId);
    });
    Trace(procedure, "");
    InterfaceLine(procedure);
    return R;
}

void DTMMain::IPrivateProcess_OnProcessProgress(const std::string& /*InvokeId*/,
                                                int32_t /*percent*/,
                                                const platform::Variant& /*ExtraData*/) {}

void DTMMain::IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                                const platform::Variant& ExtraData) {
    // Called from the event loop: nothing may escape into it.
    Guarded(kFinished, false, [&] {
        Trace(std::string(kFinished) + " Begin", "");
        if (m_CNumberRequest && m_CNumberRequest->OwnsInvokeId(InvokeId)) {
            // An end of a read that no download waits for any more changes nothing.
            if (m_CNumberReadPending) FinishOrderCodeRead(ExtraData);
        } else if (platform::SameTextNotEmpty(InvokeId, m_DisconnectInvokeId)) {
            FinishDisconnect();
        } else {
            FinishTransfer(InvokeId, ExtraData);
        }
        return true;
    });
}

bool DTMMain::OrderCodeReadSucceeded(const platform::Variant& ExtraData) const {
    if (!ExtraData.IsEmpty()) {
        if (!ExtraData.IsNumericType()) return false;
        if (!AnswerUsable(platform::CLng(ExtraData))) return false;
    }
    const framework::Parameters& parameters = *m_DTMContext->Parameters();
    const framework::DataElementPtr record = parameters.Find(kCNumberRequestRecord);
    if (!record || !AnswerUsable(record->IPrivateDataElement_StatusFlags())) return false;
    const framework::DataElementPtr value = parameters.Find(kCNumberRequestValue);
    return value && AnswerUsable(value->IPrivateDataElement_StatusFlags());
}

void DTMMain::RefuseDownload(const std::string& reason) {
    m_CNumberReadPending = false;
    if (const auto events = m_DTMContext->FrameEvents()) {
        events->IDtmEvents_OnDownloadFinished(m_DownloadInvokeId, false);
    }
    Trace(kFinished, reason);
    m_CNumberRequest->Terminate();
}

void DTMMain::FinishOrderCodeRead(const platform::Variant& ExtraData) {
    m_CNumberReadPending = false;
    if (m_DTMContext->CommunicationManager()->ConnectionState() != framework::csValidConnected) {
        RefuseDownload("Download NOT started, DTM not in state ValidConnected");
        return;
    }
    // A failed read leaves the previous code in the element: it is never compared.
    if (!OrderCodeReadSucceeded(ExtraData)) {
        // The read that the fit check needs failed: told with the request and why.
        std::string message =
            "The download was not started: the converter's order code could not be read";
        if (const std::string why = m_CNumberRequest->FailureReason(); !why.empty()) {
            message += ": " + why;
        }
        m_DTMContext->ErrorMessage(message);
        RefuseDownload("Download NOT started, CNumber could not be read");
        return;
    }
    bool fits = false;
    try {
        m_DownloadCodesFit = OrderCodesFit(*m_DTMContext->Parameters());
        fits = datamodel::DeviceRulesOf(*m_DTMContext).CheckCNumbersFit(*m_DTMContext);
    } catch (const std::exception& error) {
        TraceError(kFinished, error);
    }
    if (!fits) {
        RefuseDownload("Download NOT started, CNumber not Ok");
        return;
    }
    Trace(kFinished, "Delayed Download started...");
    // The request object stays bound; the end of the download arrives as a transfer end.
    framework::OnlineProcessManager& processes = *m_DTMContext->OnlineProcessManager();
    if (!processes.StartTransfer(m_DownloadInvokeId, m_DownloadParameterPath, true, 0, true, true,
                                 shared_from_this())) {
        if (processes.UncodableValues().empty()) {
            RefuseDownload("Download NOT started, transfer could not be started");
            return;
        }
        // Values the device cannot be sent: nothing was written.
        std::string message = "Values that cannot be sent to the device; nothing was downloaded:";
        std::string line = "Download NOT started, values cannot be coded:";
        for (const std::string& path : processes.UncodableValues()) {
            message += "\r\n" + path;
            line += " " + path;
        }
        m_DTMContext->ErrorMessage(message);
        RefuseDownload(line);
    }
}

void DTMMain::FinishDisconnect() {
    // Terminate drops a read that is still running: its download is answered here.
    if (m_CNumberReadPending) {
        m_CNumberReadPending = false;
        if (const auto events = m_DTMContext->FrameEvents()) {
            events->IDtmEvents_OnDownloadFinished(m_DownloadInvokeId, false);
        }
        Trace(kFinished, "Download NOT started, communication released");
    }
    m_CNumberRequest->Terminate();
    m_DisconnectInvokeId.clear();

    framework::CommunicationManager& cm = *m_DTMContext->CommunicationManager();
    if (cm.CommunicationActive()) {
        m_DTMContext->ErrorMessage("Error shutting down communication");
        if (!cm.TerminateCommunication()) {
            m_DTMContext->ErrorMessage("Error terminating communication.");
        }
    }
    cm.SetCommunication(nullptr);
    if (const auto events = m_DTMContext->FrameEvents()) {
        events->IDtmEvents_OnPreparedToReleaseCommunication(m_DTMContext->SystemTag());
    }
}

void DTMMain::RebuildOptParList() {
    framework::Parameters& parameters = *m_DTMContext->Parameters();
    const datamodel::DataElementRef list =
        datamodel::AsDataElement(parameters.Find(kOptParListElement));
    if (!list) return;
    datamodel::BuildOptParList(*list, parameters);
    parameters.DataChanged(list, "");
}

void DTMMain::FinishTransfer(const std::string& InvokeId, const platform::Variant& ExtraData) {
    const auto events = m_DTMContext->FrameEvents();
    const bool success = AsBoolean(ExtraData);
    const bool download =
        (m_DTMContext->OnlineProcessManager()->ActiveProcess() & framework::apDownload) != 0;
    // A failure is told with the request that failed it and why.
    if (const std::string& failure = m_DTMContext->OnlineProcessManager()->TransferFailure();
        !success && !failure.empty()) {
        m_DTMContext->ErrorMessage(std::string(download ? "The download" : "The upload") +
                                   " did not go through: " + failure);
    }
    if (download) {
        // What the download left out is told with its end: the converter keeps its own there.
        if (success) {
            if (const std::string text = datamodel::LeftOutText(*m_DTMContext, "The download");
                !text.empty()) {
                Trace(kFinished, text);
                m_DTMContext->MessageBox(text, platform::vbOKOnly | platform::vbInformation);
            }
        }
        UpdateNavigationTree(*m_DTMContext);
        Trace(std::string(kFinished) + ":OnDownloadFinished = ", AsText(ExtraData));
        if (events) events->IDtmEvents_OnDownloadFinished(InvokeId, success);
    } else {
        // A list or a rule that fails must not keep the frame from learning the end.
        try {
            RebuildOptParList();
        } catch (const std::exception& error) {
            TraceError(kFinished, error);
        }
        // The device's values replaced the data set: the rules run over the whole set, and the
        // open navigation shows the tree of the device's hardware.
        try {
            ProcessWholeDataSet(*m_DTMContext);
        } catch (const std::exception& error) {
            TraceError(kFinished, error);
        }
        UpdateNavigationTree(*m_DTMContext);
        Trace(std::string(kFinished) + ":OnUploadFinished = ", AsText(ExtraData));
        if (events) events->IDtmEvents_OnUploadFinished(InvokeId, success);
    }
    if (success) {
        m_DataModel->SettleDeviceUpdate(*m_DTMContext->Parameters());
        m_DataModel->TakeUnchangedReference(*m_DTMContext->Parameters());
        // The data set now equals the device, unless it was downloaded into a converter whose
        // order code does not fit it (the user accepted that), or a value declined what the
        // converter answered: the status it had stays.
        if ((!download || m_DownloadCodesFit) &&
            !datamodel::HoldsAChangeTheConverterLacks(*m_DTMContext->Parameters())) {
            SetDataStatus(1);
        }
    }
}

}  // namespace dtm
