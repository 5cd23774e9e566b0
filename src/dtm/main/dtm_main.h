// DTMMain: the DTM object of one device instance. Every call of the frame enters through its
// FDT interfaces; it creates the instance's objects, hands them to the framework's DTM context
// (the hub every page and method reaches through DTMContext()), guards upload and download,
// forwards the communication and data-set events and writes the communication monitor.
//
// Boundary rule: nothing is thrown out of an FDT member. Each one catches run-time errors and
// other exceptions, traces them and returns False or an empty text.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "dtm/i_dtm_object.h"
#include "dtm/main/monitor_sink.h"
#include "framework/fdt/i_dtm.h"
#include "framework/fdt/i_dtm_activex_information.h"
#include "framework/fdt/i_dtm_documentation.h"
#include "framework/fdt/i_dtm_information.h"
#include "framework/fdt/i_dtm_online_parameter.h"
#include "framework/fdt/i_dtm_parameter.h"
#include "framework/fdt/i_fdt_communication_events.h"
#include "framework/fdt/i_fdt_events.h"
#include "framework/i_private_process.h"
#include "platform/property_bag.h"
#include "platform/variant.h"
#include "platform/xml.h"

namespace framework {
class CommObject;
class DTMContext;
class DataExchangeRequest;
class DtmDeviceType;
}  // namespace framework

namespace datamodel {
class clsDataModel;
}

namespace dtm {

class IMonitorSink;
class clsFunctionMan;

// The record that receives the device's order code before a download, and the two order codes
// the fit check compares.
inline constexpr const char* kCNumberRequestRecord = "TC_C_Number_Detected_For_Downl_Req/";

class DTMMain final : public fdt::IDtm,
                      public fdt::IDtmInformation,
                      public fdt::IDtmParameter,
                      public fdt::IDtmOnlineParameter,
                      public fdt::IDtmDocumentation,
                      public fdt::IDtmActiveXInformation,
                      public fdt::IFdtEvents,
                      public fdt::IFdtCommunicationEvents,
                      public framework::IPrivateProcess,
                      public IDtmObject,
                      public IMonitorHost,
                      public std::enable_shared_from_this<DTMMain> {
  public:
    // Use CreateDTMMain (dtm_main_factory.h): construction needs the object's own shared
    // reference.
    struct ConstructionToken {
        explicit ConstructionToken() = default;
    };
    explicit DTMMain(ConstructionToken);
    ~DTMMain() override;
    DTMMain(const DTMMain&) = delete;
    DTMMain& operator=(const DTMMain&) = delete;

    std::string ClassName() const override { return "DTMMain"; }

    // --- Own interface ------------------------------------------------------------------------
    // The monitor page attaches itself on initialisation and detaches (nullptr) on release. Held
    // without owning it, so a monitor that forgets to detach does not keep the DTM alive.
    void SetCtlMonitorPointer(const std::shared_ptr<IMonitorSink>& vNewValue) override;
    std::shared_ptr<IMonitorSink> CtlMonitorPointer() const override;
    // The framework's DTM context of this instance.
    const std::shared_ptr<framework::DTMContext>& DTMContext() const override {
        return m_DTMContext;
    }
    // The data model (empty until IDtm_InitNew or Class_ReadProperties builds it).
    const std::shared_ptr<datamodel::clsDataModel>& DataModel() const { return m_DataModel; }
    const std::shared_ptr<framework::CommObject>& CommObj() const { return m_CommObj; }

    // --- Persistence (the frame's property bag) --------------------------------------------
    // Loads a stored instance: builds the model, reads the device type, every element and
    // every registered part, resets the session state, reports the stored values that their
    // elements refused (one trace and one error report listing their paths) and sets
    // "DataStatus" 0. False when a part could not be read or the model could not be built.
    bool Class_ReadProperties(const platform::PropertyBag& PropBag);
    // Saves the instance: open pages commit their edits, every registered part is written and
    // "DataStatus" becomes 0 (announced on every save). False when a part could not be written.
    bool Class_WriteProperties(platform::PropertyBag& PropBag);
    // The frame could not store what the last Class_WriteProperties wrote (or that call
    // failed): the instance is left as if that save had not come. All it took as the file's is
    // put back: the elements' persistent values, the data set's changed mark, "DataStatus"
    // (announced), what the change notices weigh against (the reference and the values held
    // for an exchange's settling) and what the open runs' notes know of the file. Does nothing
    // when no save is to be taken back.
    void SaveNotStored();

    // --- IDtm -----------------------------------------------------------------------------------
    bool IDtm_Environment(const std::string& SystemTag,
                          std::shared_ptr<fdt::IFdtContainer> Container) override;
    bool IDtm_InitNew(const std::string& deviceType) override;
    bool IDtm_Config(const std::string& userInfo) override;
    bool IDtm_SetCommunication(std::shared_ptr<fdt::IFdtCommunication> communication) override;
    bool IDtm_PrepareToRelease() override;
    bool IDtm_PrepareToReleaseCommunication() override;
    bool IDtm_ReleaseCommunication() override;
    bool IDtm_PrepareToDelete() override;
    bool IDtm_SetLanguage(int32_t LanguageId) override;
    std::string IDtm_GetFunctions(const std::string& OperationState) override;
    bool IDtm_InvokeFunctionRequest(const std::string& InvokeId,
                                    const std::string& functionCall) override;
    bool IDtm_PrivateDialogEnabled(bool Enabled) override;

    // --- IDtmInformation, IDtmParameter, IDtmDocumentation, IDtmActiveXInformation ------------
    std::string IDtmInformation_GetInformation() override;
    std::string IDtmParameter_GetParameters(const std::string& parameterPath) override;
    bool IDtmParameter_SetParameters(const std::string& parameterPath,
                                     const std::string& FdtXmlDocument) override;
    std::string IDtmDocumentation_GetDocumentation(const std::string& functionCall) override;
    std::string IDtmActiveXInformation_GetActiveXGuid(const std::string& functionCall) override;
    std::string IDtmActiveXInformation_GetActiveXProgId(const std::string& functionCall) override;

    // --- IDtmOnlineParameter --------------------------------------------------------------------
    bool IDtmOnlineParameter_CancelAction(const std::string& InvokeId) override;
    // Starts the read of the device's order code; the download itself starts when the read
    // ends, the connection is validated and the order codes fit. A request that arrives while
    // an earlier one still waits for its read answers the earlier one as failed.
    bool IDtmOnlineParameter_DownloadRequest(const std::string& InvokeId,
                                             const std::string& parameterPath) override;
    bool IDtmOnlineParameter_UploadRequest(const std::string& InvokeId,
                                           const std::string& parameterPath) override;

    // --- IPrivateProcess ----------------------------------------------------------------------
    void IPrivateProcess_OnProcessProgress(const std::string& InvokeId, int32_t percent,
                                           const platform::Variant& ExtraData) override;
    // The end of the order-code read, of a disconnect, of an upload or of a download.
    void IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                           const platform::Variant& ExtraData) override;

    // --- IFdtCommunicationEvents ----------------------------------------------------------------
    void IFdtCommunicationEvents_OnAbort(const std::string& CommunicationReference) override;
    void IFdtCommunicationEvents_OnConnectResponse(const std::string& InvokeId,
                                                   const std::string& Response) override;
    void IFdtCommunicationEvents_OnDisconnectResponse(const std::string& InvokeId,
                                                      const std::string& Response) override;
    void IFdtCommunicationEvents_OnTransactionResponse(const std::string& InvokeId,
                                                       const std::string& Response) override;

    // --- IFdtEvents ---------------------------------------------------------------------------
    void IFdtEvents_OnChildParameterChanged(const std::string& SystemTag) override;
    void IFdtEvents_OnParameterChanged(const std::string& SystemTag,
                                       const std::string& parameter) override;
    void IFdtEvents_OnLockDataSet(const std::string& SystemTag,
                                  const std::string& UserName) override;
    bool IFdtEvents_OnUnlockDataSet(const std::string& SystemTag,
                                    const std::string& UserName) override;

    // The handler of the communication object's event: a connected device of another
    // manufacturer or type asks the user whether to cancel the connection.
    void m_CommObj_ConnectionIsValidated(bool& bCancel);

    // True while a download waits for the end of its order-code read.
    bool DownloadWaitsForOrderCode() const { return m_CNumberReadPending; }
    // The invoke id of the disconnect IDtm_PrepareToReleaseCommunication started; "" when
    // none is pending.
    const std::string& DisconnectInvokeId() const { return m_DisconnectInvokeId; }

  private:
    friend std::shared_ptr<DTMMain> CreateDTMMain();

    // Construction steps that need the object's shared reference.
    void Class_Initialize();

    // Runs the body of an FDT member: an error is traced and gives failValue.
    template <class R, class F>
    R Guarded(const std::string& procedure, R failValue, F&& body) const {
        try {
            return body();
        } catch (const std::exception& error) {
            TraceError(procedure, error);
        } catch (...) {
            Trace(procedure, "ErrMark: unknown error");
        }
        return failValue;
    }

    // Lines and traces of the members.
    void MonitorLine(const std::string& Textline, int32_t Color, bool IsInterfaceMsg) const;
    void InterfaceLine(const std::string& member) const;
    void Trace(const std::string& procedure, const std::string& message) const;
    void TraceError(const std::string& procedure, const std::exception& error) const;

    // IDtm helpers.
    void CheckDeviceType(framework::DtmDeviceType& D);
    void TakeOwnTypeForUnsupportedStoredType();
    void RegisterUserUnits();
    bool AutoConnectOption() const;

    // The ends of the processes (IPrivateProcess_OnProcessFinished).
    void FinishOrderCodeRead(const platform::Variant& ExtraData);
    bool OrderCodeReadSucceeded(const platform::Variant& ExtraData) const;
    void RefuseDownload(const std::string& reason);
    void FinishDisconnect();
    void FinishTransfer(const std::string& InvokeId, const platform::Variant& ExtraData);
    void RebuildOptParList();
    void SetDataStatus(int32_t value);
    void ReportRefusedStoredValues();

    // The decoding lines of a transaction response.
    void WriteResponseLines(const std::string& Response);

    std::shared_ptr<datamodel::clsDataModel> m_DataModel;
    std::shared_ptr<framework::CommObject> m_CommObj;
    int32_t m_CommObjHandler = 0;
    std::shared_ptr<clsFunctionMan> m_FunctionMan;
    std::shared_ptr<framework::DTMContext> m_DTMContext;
    std::string m_DisconnectInvokeId;
    std::string m_DownloadInvokeId;
    std::string m_DownloadParameterPath;
    bool m_CNumberReadPending = false;
    // The order code the download read fits the data set's (no question was needed).
    bool m_DownloadCodesFit = true;
    std::shared_ptr<framework::DataExchangeRequest> m_CNumberRequest;
    std::weak_ptr<IMonitorSink> m_CtlMonitor;
    std::shared_ptr<platform::XmlDocument> m_ResponseDoc;
    platform::XmlNode m_ResponseNode;
    bool m_AutoConnected = false;
    // A new or loaded data set waits for its pass over the whole set until the configuration
    // has selected the hardware value lists (IDtm_Config); after the pass, a loaded one has its
    // list values outside their lists marked.
    enum class PendingDataSet { None, New, Loaded };
    PendingDataSet m_PendingDataSet = PendingDataSet::None;
    // What the last Class_WriteProperties changed in the data set, until the frame stored it
    // or took it back (SaveNotStored).
    struct StateBeforeSave;
    std::unique_ptr<StateBeforeSave> m_StateBeforeSave;
};

// The decoded command-128 header of a transaction response's data (hex text): object number
// (signed 16-bit), sub-number, control byte and length. False when the text holds fewer than
// 10 characters. Characters that are not hexadecimal digits count as 0.
struct Cmd128Header {
    int32_t ObjNr = 0;
    int32_t SubNr = 0;
    int32_t Ctrl = 0;
    int32_t Len = 0;
};
bool DecodeCmd128Header(const std::string& byteArray, Cmd128Header& header);

}  // namespace dtm
