// DTMMain: the answers of the frame's communication channel, the frame's data-set events, the
// validation of a connected device and the monitor lines of transaction responses.
#include <algorithm>

#include "datamodel/text_services.h"
#include "dtm/comm_status.h"
#include "dtm/common_services.h"
#include "dtm/main/dtm_main.h"
#include "dtm/main/monitor_sink.h"
#include "framework/comm_object.h"
#include "framework/communication_manager.h"
#include "framework/dtm_context.h"
#include "framework/dtm_device_type.h"
#include "framework/fdt_hart_documents.h"
#include "framework/gui_manager.h"
#include "framework/parameters.h"
#include "framework/xml_helpers.h"
#include "platform/event_loop.h"
#include "platform/hex.h"
#include "platform/host_services.h"

namespace dtm {

namespace {

// The box offers Yes and No, with no Cancel button: 4 for the two buttons plus 16 for the critical
// icon.
constexpr int kValidationQuestionButtons = platform::vbYesNo | platform::vbCritical;  // 20

// Builds the number digit by digit from the left: "01F" gives 0, then 1, then 1 * 16 + 15 = 31.
// The range is not checked here, so the caller must make sure that from + count lies within the
// text. Seven digits always fit the signed result.
int32_t HexField(const std::string& text, size_t from, size_t count) {
    int32_t value = 0;
    for (size_t i = from; i < from + count; ++i) {
        // A character that is not a hex digit counts as 0.
        value = value * 16 + std::max(0, platform::HexDigitValue(text[i]));
    }
    return value;
}

// The attribute's text; "" for a missing node or attribute.
std::string AttributeText(const std::string& name, const platform::XmlNode& node) {
    // A value that is present but not a string also comes back as "", so callers can join the
    // result into a line without a test.
    const platform::Variant value = GetXmlAttributeValue(name, node);
    return value.IsString() ? value.StringRef() : std::string();
}

// Whether the instance's id and the connected device's id differ. A Null side never differs.
bool IdsDiffer(const platform::Variant& own, const platform::Variant& device) {
    // An id that is Null says nothing about the device, so it must not raise a mismatch. An Empty
    // id is not caught here and goes on to the comparison.
    if (own.IsNull() || device.IsNull()) return false;
    return !platform::VbEquals(own, device);
}

}  // namespace

// Reads the five header bytes, written as ten hex digits, from the front of the data. "0102030405"
// gives ObjNr 258 (0x0102), SubNr 3, Ctrl 4 and Len 5. With fewer than ten characters the header
// is left untouched and the answer is false; the size test is also what keeps the HexField calls
// inside the text.
bool DecodeCmd128Header(const std::string& byteArray, Cmd128Header& header) {
    if (byteArray.size() < 10) return false;
    // The two casts make the object number signed: "FFFE" is read as 65534 and stored as -2. The
    // other three fields are single bytes and stay between 0 and 255.
    header.ObjNr = static_cast<int16_t>(static_cast<uint16_t>(HexField(byteArray, 0, 4)));
    header.SubNr = HexField(byteArray, 4, 2);
    header.Ctrl = HexField(byteArray, 6, 2);
    header.Len = HexField(byteArray, 8, 2);
    return true;
}

// --- IFdtCommunicationEvents ------------------------------------------------------------------

void DTMMain::IFdtCommunicationEvents_OnAbort(const std::string& CommunicationReference) {
    const std::string procedure = "IFdtCommunicationEvents_OnAbort";
    Guarded(procedure, false, [&] {
        // The manager handles the abort before the status changes, so if it throws, the old status
        // stays.
        m_DTMContext->CommunicationManager()->OnAbort(CommunicationReference);
        SetCommStatus(m_DTMContext.get(), kCommStatusAborted);
        Trace(procedure, "");
        return true;
    });
    // Written after the guarded part and without looking at its result, so the monitor also shows
    // an abort whose handling returned nothing useful.
    MonitorLine("IFdtCommunication.OnAbort()\t\t- CommRef=" + CommunicationReference,
                kMonitorEventColor, false);
}

void DTMMain::IFdtCommunicationEvents_OnConnectResponse(const std::string& InvokeId,
                                                        const std::string& Response) {
    const std::string procedure = "IFdtCommunicationEvents_OnConnectResponse";
    Guarded(procedure, false, [&] {
        // The status goes back to 0 once the manager has taken the answer, not before.
        m_DTMContext->CommunicationManager()->OnConnectResponse(InvokeId, Response);
        SetCommStatus(m_DTMContext.get(), 0);
        Trace(procedure, Response);
        return true;
    });
    MonitorLine("IFdtCommunicationEvents_OnConnectResponse()", kMonitorEventColor, false);
}

void DTMMain::IFdtCommunicationEvents_OnDisconnectResponse(const std::string& InvokeId,
                                                           const std::string& Response) {
    const std::string procedure = "IFdtCommunicationEvents_OnDisconnectResponse";
    Guarded(procedure, false, [&] {
        m_DTMContext->CommunicationManager()->OnDisconnectResponse(InvokeId, Response);
        Trace(procedure, "");
        SetCommStatus(m_DTMContext.get(), 0);
        return true;
    });
    MonitorLine("IFdtCommunication_OnDisconnectResponse()", kMonitorEventColor, false);
}

void DTMMain::IFdtCommunicationEvents_OnTransactionResponse(const std::string& InvokeId,
                                                            const std::string& Response) {
    const std::string procedure = "IFdtCommunicationEvents_OnTransactionResponse";
    // The monitor masks the data of an answer to a password transaction and of an answer that
    // no transaction waits for, as the trace does; only the transaction still waiting for the
    // answer tells whether it is one.
    bool secret = true;
    // The order matters: whether the answer is secret and how it may be traced are both asked
    // while the transaction is still waiting. Queued work and the manager's own handling come
    // afterwards and may end that wait. If the question itself throws, the flag keeps its starting
    // value and the monitor shows masked data.
    Guarded(procedure, false, [&] {
        const framework::CommunicationManager& comm = *m_DTMContext->CommunicationManager();
        secret = comm.IsSecretAnswer(InvokeId);
        Trace(procedure, comm.TransactionResponseForTrace(InvokeId, Response));
        // Work that is already queued runs before the answer is handled.
        platform::EventLoop::Current().DoEvents();
        m_DTMContext->CommunicationManager()->OnTransactionResponse(InvokeId, Response);
        SetCommStatus(m_DTMContext.get(), 0);
        return true;
    });
    // Without a monitor there is nobody to read the lines, so the masking and the parsing of the
    // document are skipped.
    if (!m_CtlMonitor.lock()) return;
    MonitorLine("IFdtCommunication_OnTransactionResponse()", kMonitorEventColor, false);
    // By now the answer has been handled and the status set, so trouble while formatting monitor
    // lines can no longer disturb either.
    Guarded(procedure, false, [&] {
        WriteResponseLines(secret ? framework::MaskHartDocumentData(Response) : Response);
        return true;
    });
}

// Turns one response document into monitor lines. An error response gives a single error line; a
// data response gives the command number, then the data, and for command 128 also the decoded
// header. The document and the current node are members, so each call overwrites what the previous
// one left there.
void DTMMain::WriteResponseLines(const std::string& Response) {
    if (!framework::XMLHelpers::createDocFromXML(m_ResponseDoc, Response)) {
        MonitorLine("Response document not readable", kMonitorErrorColor, false);
        return;
    }
    m_ResponseNode = m_ResponseDoc->SelectSingleNode("FDT/DataExchangeResponse");
    if (!m_ResponseNode) {
        m_ResponseNode = m_ResponseDoc->SelectSingleNode("FDT/fdt:CommunicationError");
        // Neither a data response nor a communication error: nothing is written.
        if (!m_ResponseNode) return;
        MonitorLine(" Error = " + AttributeText("communicationError", m_ResponseNode),
                    kMonitorErrorColor, false);
        return;
    }
    // The number must be read now, because the node is pointed at the data element next.
    const std::string C = AttributeText("commandNumber", m_ResponseNode);
    MonitorLine(" CmdNr = " + C, kMonitorDataColor, false);

    m_ResponseNode =
        m_ResponseDoc->SelectSingleNode("FDT/DataExchangeResponse/fdt:CommunicationData");
    // A response without a data element ends with the command number line.
    if (!m_ResponseNode) return;
    const std::string D = AttributeText("byteArray", m_ResponseNode);
    // The number is compared as text, and data of other commands are shown in one piece.
    if (C != "128") {
        MonitorLine(" Data  = " + D, kMonitorDataColor, false);
        return;
    }
    // Asterisks would pass through HexField as zeros and show a header that was never sent. The
    // size test is needed because substr(10) throws on a shorter text: six asterisks are shown as
    // "******--", fourteen as ten, the dashes and four more.
    if (D.find('*') != std::string::npos) {
        // Masked secret data: no header is decoded from them.
        MonitorLine(" Data  = " + D.substr(0, 10) + "--" + (D.size() > 10 ? D.substr(10) : ""),
                    kMonitorDataColor, false);
        return;
    }
    Cmd128Header header;
    // Fails below ten characters, for example for "01020304"; the text is then shown whole, since
    // it cannot be split after the header.
    if (!DecodeCmd128Header(D, header)) {
        MonitorLine(" Data  = " + D + "--" + "GDC Command Header incomplete", kMonitorErrorColor,
                    false);
        MonitorLine("ByteArray contains less then 5 Bytes", kMonitorErrorColor, false);
        return;
    }
    // A successful decode guarantees at least ten characters, so both cuts are valid:
    // "0102030405AABB" is shown as "0102030405--AABB".
    MonitorLine(" Data  = " + D.substr(0, 10) + "--" + D.substr(10), kMonitorDataColor, false);
    MonitorLine(" ObjNr = " + std::to_string(header.ObjNr) + "\t" +
                    " SubNr = " + std::to_string(header.SubNr) + "\t" + " Ctrl  = " +
                    std::to_string(header.Ctrl) + "\t" + " Len   = " + std::to_string(header.Len),
                kMonitorDataColor, false);
}

// --- IFdtEvents -----------------------------------------------------------------------------

void DTMMain::IFdtEvents_OnChildParameterChanged(const std::string& SystemTag) {
    const std::string procedure = "IFdtEvents_OnChildParameterChanged";
    Guarded(procedure, false, [&] {
        m_DTMContext->Parameters()->OnChildParameterChanged(SystemTag);
        Trace(procedure, "");
        return true;
    });
    InterfaceLine(procedure);
}

void DTMMain::IFdtEvents_OnParameterChanged(const std::string& SystemTag,
                                            const std::string& parameter) {
    const std::string procedure = "IFdtEvents_OnParameterChanged";
    Guarded(procedure, false, [&] {
        m_DTMContext->Parameters()->OnParameterChanged(SystemTag, parameter);
        Trace(procedure, "");
        return true;
    });
    InterfaceLine(procedure);
}

void DTMMain::IFdtEvents_OnLockDataSet(const std::string& SystemTag, const std::string& UserName) {
    const std::string procedure = "IFdtEvents_OnLockDataSet";
    Guarded(procedure, false, [&] {
        framework::Parameters& parameters = *m_DTMContext->Parameters();
        parameters.OnLockDataSet(SystemTag, UserName);
        // Read after the event was passed on, so the trace shows the lock state that resulted from
        // it.
        Trace(procedure, std::string("IsForeignLocked = ") +
                             (parameters.IsForeignLocked() ? "True" : "False"));
        return true;
    });
    InterfaceLine(procedure);
}

bool DTMMain::IFdtEvents_OnUnlockDataSet(const std::string& SystemTag,
                                         const std::string& UserName) {
    const std::string procedure = "IFdtEvents_OnUnlockDataSet";
    const bool R = Guarded(procedure, false, [&] {
        // The answer is fixed before the user interface is looked at; lifting a remaining GUI lock
        // happens even when the answer is false and does not change it.
        const bool answer = m_DTMContext->Parameters()->OnUnlockDataSet(SystemTag, UserName);
        Trace(procedure, "");
        framework::GUIManager& gm = *m_DTMContext->GUIManager();
        if (gm.LockState()) {
            gm.SetLockState(false);
            Trace(procedure, "Extra Unlock GUI");
        }
        return answer;
    });
    InterfaceLine(procedure);
    return R;
}

// --- The communication object's event ---------------------------------------------------------

void DTMMain::m_CommObj_ConnectionIsValidated(bool& bCancel) {
    // Compares the connected device with the instance's own type and lets the user decide on a
    // mismatch. One differing id is enough to ask. If nothing differs, bCancel keeps the value it
    // came in with.
    Guarded("m_CommObj_ConnectionIsValidated", false, [&] {
        const framework::DtmDeviceType& own = *m_DTMContext->DeviceType();
        const platform::Variant& manufacturer = m_CommObj->DeviceManufacturerId();
        const platform::Variant& deviceType = m_CommObj->DeviceTypeId();
        if (IdsDiffer(own.ManufacturerId(), manufacturer) ||
            IdsDiffer(own.DeviceTypeId(), deviceType)) {
            const std::string text = datamodel::GetKeyText(
                *m_DTMContext, "devicetype_not_supported", manufacturer, deviceType);
            // The question is whether to cancel: only No keeps the connection.
            if (m_DTMContext->MessageBox(text, kValidationQuestionButtons) != platform::vbNo) {
                bCancel = true;
            }
        }
        // The status follows the final bCancel, so a cancel already set by the caller is shown as
        // cancelled as well.
        SetCommStatus(m_DTMContext.get(),
                      bCancel ? kCommStatusValidationCancelled : kCommStatusValidated);
        return true;
    });
}

}  // namespace dtm
