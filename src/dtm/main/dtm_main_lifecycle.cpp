// DTMMain: the FDT life cycle (IDtm).
#include <algorithm>
#include <utility>

#include "datamodel/data_model.h"
#include "datamodel/device_rules.h"
#include "datamodel/text_services.h"
#include "dtm/comm_status.h"
#include "dtm/dtm_state.h"
#include "dtm/main/dtm_main.h"
#include "dtm/main/function_man.h"
#include "dtm/main/whole_data_set.h"
#include "framework/communication_manager.h"
#include "framework/dtm_context.h"
#include "framework/dtm_device_type.h"
#include "framework/fdt/i_dtm_events.h"
#include "framework/fdt/i_fdt_communication.h"
#include "framework/fdt/i_fdt_container.h"
#include "framework/function_call.h"
#include "framework/gui_manager.h"
#include "framework/op_phase.h"
#include "framework/parameters.h"
#include "framework/user_access.h"
#include "platform/guid.h"
#include "rules/unit_rules.h"

namespace dtm {

namespace {
// Set when the instance is prepared for release or deletion. IDtm_PrepareToRelease also tests it,
// so that a repeated call does not ask for another save.
constexpr int32_t kDataSetReleased = 4;
}

// Counts as off while the DTM state or its options do not exist. It is looked up on each call, so
// a changed option takes effect at the next one.
bool DTMMain::AutoConnectOption() const {
    const auto state = DTMStateOf(*m_DTMContext);
    return state && state->DTMOptions && state->DTMOptions->AutoConnect();
}

// The device type D against the DTM's supported device types: an unsupported one is reported
// to the frame; a supported one takes over the entry's languages and opaque data.
void DTMMain::CheckDeviceType(framework::DtmDeviceType& D) {
    // With one of the two ids still empty there is no type to look up, and reporting it as
    // unsupported would be wrong.
    if (D.ManufacturerId().IsEmpty() || D.DeviceTypeId().IsEmpty()) return;
    const auto E = D.FindSupportedEntry(*m_DTMContext);
    if (!E) {
        // The type itself is left as it is and the caller gets no result, so IDtm_InitNew and
        // IDtm_Environment carry on after the report.
        m_DTMContext->ErrorMessage(datamodel::GetKeyText(*m_DTMContext, "devtype_not_supported",
                                                         D.ManufacturerId(), D.DeviceTypeId(),
                                                         D.DeviceRevision()));
        return;
    }
    // The ids and the revision remain those of D; just the languages and the three data fields
    // come from the entry. IDtm_SetLanguage later chooses from these languages.
    D.SetEntryDataA(E->EntryDataA());
    D.SetSupportedLanguages(E->SupportedLanguages());
    D.SetEntryDataC(E->EntryDataC());
    D.SetEntryDataB(E->EntryDataB());
}

// A stored device type that the DTM does not support (a crafted or foreign project) is
// reported and not trusted: the instance takes the DTM's own device type instead, so that
// connecting to a device of the stored type asks first, as for any other foreign device.
void DTMMain::TakeOwnTypeForUnsupportedStoredType() {
    // A reference to the context's own object, so the assignment at the end replaces the type in
    // place.
    framework::DtmDeviceType& D = *m_DTMContext->DeviceType();
    // Returns only if both ids are empty, unlike CheckDeviceType, which stops at one. A type with
    // a manufacturer but no device type is therefore looked up here.
    if (D.ManufacturerId().IsEmpty() && D.DeviceTypeId().IsEmpty()) return;
    if (D.FindSupportedEntry(*m_DTMContext)) return;
    const auto own = framework::DtmDeviceType::FirstSupportedEntry(*m_DTMContext);
    if (!own) return;  // nothing better to take: the check at IDtm_Environment reports it
    // The message must be built before the assignment, while D still holds the ids of the stored
    // type.
    m_DTMContext->ErrorMessage(datamodel::GetKeyText(*m_DTMContext, "devtype_not_supported",
                                                     D.ManufacturerId(), D.DeviceTypeId(),
                                                     D.DeviceRevision()));
    D = *own;
}

bool DTMMain::IDtm_Environment(const std::string& SystemTag,
                               std::shared_ptr<fdt::IFdtContainer> Container) {
    const std::string procedure = "IDtm_Environment";
    InterfaceLine(procedure);
    return Guarded(procedure, false, [&] {
        // The container must also implement the frame's event interface. All conditions are tested
        // before anything is stored, so a refused call leaves the previous tag and container in
        // place.
        if (SystemTag.empty() || !Container ||
            !std::dynamic_pointer_cast<fdt::IDtmEvents>(Container)) {
            Trace(procedure, "RetValue = FALSE");
            return false;
        }
        // Tag and container are set before the type check, because an unsupported type is reported
        // to the frame and that needs them.
        m_DTMContext->SetSystemTag(SystemTag);
        m_DTMContext->SetContainer(std::move(Container));
        CheckDeviceType(*m_DTMContext->DeviceType());
        Trace(procedure, "RetValue = TRUE");
        return true;
    });
}

bool DTMMain::IDtm_InitNew(const std::string& deviceType) {
    const std::string procedure = "IDtm_InitNew";
    InterfaceLine(procedure);
    return Guarded(procedure, false, [&] {
        // The text is parsed into a separate object first; if it is unreadable, the model, the
        // context and the parameters have not been touched.
        auto D = std::make_shared<framework::DtmDeviceType>();
        if (!D->ParseXML(deviceType)) {
            Trace(procedure, "RetValue = FALSE");
            return false;
        }
        m_DataModel->IPrivateDataModel_CreateModel(*m_DTMContext);
        // Checked before the context takes it over, so the context receives a type that already
        // carries its languages and entry data.
        CheckDeviceType(*D);
        m_DTMContext->InitNew(D);
        m_DTMContext->Parameters()->InitNew("");
        // Must follow the parameters' InitNew, since the reference is taken from the values set
        // there.
        m_DataModel->TakeUnchangedReference(*m_DTMContext->Parameters());
        // The new data set is not processed yet; this mark makes the next IDtm_Config do it, once
        // the value lists exist.
        m_PendingDataSet = PendingDataSet::New;
        Trace(procedure, "RetValue = TRUE");
        return true;
    });
}

void DTMMain::RegisterUserUnits() {
    const auto& units = m_DataModel->HartUnitsTable();
    // No units table means there is nothing to define, and the unit lists stay as they are.
    // Otherwise the units are defined first, because the lists filled afterwards show them.
    if (!units) return;
    // The rules' own definition: the table the rules keep while the data set changes.
    rules::DefineUserUnits(*m_DTMContext->Parameters(), *units);
    // The unit lists show the user units under the texts of the data set.
    datamodel::FillUnitValueLists(*m_DTMContext);
}

// Takes over the user's access data, tells the frame, and then finishes the data set. The result
// is true only if the access data were accepted and the later steps ran without an exception.
bool DTMMain::IDtm_Config(const std::string& userInfo) {
    const std::string procedure = "IDtm_Config";
    return Guarded(procedure, false, [&] {
        Trace(procedure, "");
        InterfaceLine(procedure);
        const bool R = m_DTMContext->UserAccess()->Config(userInfo);
        bool stepsOk = true;
        // The inner try keeps a failure in these steps from skipping the unlock below; it is
        // remembered in stepsOk instead.
        try {
            if (const auto events = m_DTMContext->FrameEvents()) {
                events->IDtmEvents_OnConfigApplied(m_DTMContext->SystemTag());
            }
            // Without a model there are no hardware lists to select and no units to register.
            if (m_DTMContext->Parameters()->ModelCreated()) {
                datamodel::DeviceRulesOf(*m_DTMContext).SelectHardwareValueLists(*m_DTMContext);
                RegisterUserUnits();
                // The language's value lists and the hardware lists are in place now: the rules
                // can bring the new or loaded data set into agreement with itself.
                const PendingDataSet pending =
                    std::exchange(m_PendingDataSet, PendingDataSet::None);
                if (pending != PendingDataSet::None) ProcessWholeDataSet(*m_DTMContext);
            }
        } catch (const std::exception& error) {
            TraceError(procedure, error);
            stepsOk = false;
        }
        // The data set is unlocked whatever happened before.
        m_DTMContext->Parameters()->UnlockDataSet();
        return R && stepsOk;
    });
}

bool DTMMain::IDtm_SetCommunication(std::shared_ptr<fdt::IFdtCommunication> communication) {
    const std::string procedure = "IDtm_SetCommunication";
    InterfaceLine(procedure);
    return Guarded(procedure, false, [&] {
        framework::CommunicationManager& cm = *m_DTMContext->CommunicationManager();
        // An active connection keeps its channel, and a null channel is refused here; removing the
        // channel is left to the release methods.
        if (cm.CommunicationActive() || !communication) {
            Trace(procedure, "RetValue = FALSE");
            return false;
        }
        cm.SetCommunication(std::move(communication));
        // An id left from an earlier disconnect does not belong to the new channel.
        m_DisconnectInvokeId.clear();
        Trace(procedure, "RetValue = TRUE");
        // Set before connecting, so it cannot overwrite a status that is set while Connect runs.
        SetCommStatus(m_DTMContext.get(), kCommStatusChannelSet);
        // A failed connect does not make the call fail: the channel is accepted, and the flag
        // records whether there is an automatic connection to end later.
        if (AutoConnectOption()) m_AutoConnected = cm.Connect();
        return true;
    });
}

// Has two ways to finish. With active communication it merely starts the disconnect and returns;
// without it, the channel is dropped and the frame is told within this call.
bool DTMMain::IDtm_PrepareToReleaseCommunication() {
    const std::string procedure = "IDtm_PrepareToReleaseCommunication";
    InterfaceLine(procedure);
    return Guarded(procedure, false, [&] {
        framework::CommunicationManager& cm = *m_DTMContext->CommunicationManager();
        bool result = true;
        if (cm.CommunicationActive()) {
            Trace(procedure, "Communication is active");
            // The id is stored before the disconnect begins, so it is already known if the answer
            // arrives during the call. Passing shared_from_this requires that the object is owned
            // by a shared_ptr.
            m_DisconnectInvokeId = platform::NewGuidString(false);
            // The channel is dropped and the frame told when the disconnect ends.
            if (!cm.BeginDisconnect(m_DisconnectInvokeId, shared_from_this())) {
                m_DisconnectInvokeId.clear();
                m_DTMContext->ErrorMessage("Cannot shut down communication.");
                Trace(procedure, "RetValue = FALSE");
                result = false;
            } else {
                Trace(procedure, "RetValue = TRUE");
            }
        } else {
            Trace(procedure, "Communication is not active");
            m_DisconnectInvokeId.clear();
            // Dropped before the event, so a frame that reacts inside the event finds the channel
            // already gone.
            cm.SetCommunication(nullptr);
            if (const auto events = m_DTMContext->FrameEvents()) {
                events->IDtmEvents_OnPreparedToReleaseCommunication(m_DTMContext->SystemTag());
                Trace(procedure, "OnPreparedToReleaseCommunication sended");
            }
        }
        // In the active case this is set when the disconnect has begun, not when it has ended.
        if (result) SetCommStatus(m_DTMContext.get(), kCommStatusReleasePrepared);
        return result;
    });
}

bool DTMMain::IDtm_ReleaseCommunication() {
    const std::string procedure = "IDtm_ReleaseCommunication";
    InterfaceLine(procedure);
    return Guarded(procedure, false, [&] {
        framework::CommunicationManager& cm = *m_DTMContext->CommunicationManager();
        // Does not end active communication itself: the caller must do that first, as
        // IDtm_PrepareToRelease does.
        if (cm.CommunicationActive()) {
            Trace(procedure, "CommunicationIsActive, RetValue = FALSE");
            return false;
        }
        // The disconnect has to come before the channel is set to null, as it may still need it.
        if (AutoConnectOption() && m_AutoConnected) {
            m_AutoConnected = false;
            cm.Disconnect();
        }
        cm.SetCommunication(nullptr);
        m_DisconnectInvokeId.clear();
        Trace(procedure, "RetValue = TRUE");
        SetCommStatus(m_DTMContext.get(), kCommStatusReleased);
        return true;
    });
}

// Shuts the instance down in a fixed order: user interfaces, communication, save request, lock,
// and last the event to the frame. A failing step returns false at once, and steps already done
// are not undone, so a later call continues from there.
bool DTMMain::IDtm_PrepareToRelease() {
    const std::string procedure = "IDtm_PrepareToRelease";
    Trace(procedure, "Function Begin");
    InterfaceLine(procedure);
    return Guarded(procedure, false, [&] {
        framework::GUIManager& gm = *m_DTMContext->GUIManager();
        framework::CommunicationManager& cm = *m_DTMContext->CommunicationManager();
        framework::Parameters& parameters = *m_DTMContext->Parameters();

        if (gm.GUIIsActive()) {
            Trace(procedure, "One or more GUIIsActive");
            if (!gm.CloseAllGUIs()) {
                m_DTMContext->ErrorMessage("Error closing user interaces.");
                Trace(procedure, "cannot close user interfaces");
                return false;
            }
        }
        // Must come before IDtm_ReleaseCommunication, which refuses as long as communication is
        // active.
        if (cm.CommunicationActive() && !cm.TerminateCommunication()) {
            m_DTMContext->ErrorMessage("Error terminating communication.");
            Trace(procedure, "Error terminating communication");
            return false;
        }
        if (!IDtm_ReleaseCommunication()) {
            Trace(procedure, "cannot release communication");
            return false;
        }
        // Asks for a save if the data set is modified and not yet released. The test must precede
        // the state change below, which would otherwise make it false. Without a container the
        // request is dropped and the release goes on.
        if (parameters.DataSetState() != kDataSetReleased && parameters.DataSetModified() == 1) {
            if (const auto container = m_DTMContext->Container()) {
                container->IFdtContainer_SaveRequest(m_DTMContext->SystemTag());
            }
        }
        parameters.SetDataSetState(kDataSetReleased);
        // A lock of another party is never released here.
        if (parameters.IsLocked() && !parameters.IsForeignLocked()) {
            parameters.UnlockDataSet();
            Trace(procedure, "UnlockDataSet called");
        }
        // Told last, when windows, channel and own lock have been dealt with.
        if (const auto events = m_DTMContext->FrameEvents()) {
            events->IDtmEvents_OnPreparedToRelease(m_DTMContext->SystemTag());
        }
        Trace(procedure, "RetValue = TRUE");
        return true;
    });
}

bool DTMMain::IDtm_PrepareToDelete() {
    const std::string procedure = "IDtm_PrepareToDelete";
    InterfaceLine(procedure);
    return Guarded(procedure, false, [&] {
        // Unlike IDtm_PrepareToRelease, this closes nothing and requests no save: an open window
        // or active communication simply gives false.
        if (!m_DTMContext->CommunicationManager()->CommunicationActive() &&
            !m_DTMContext->GUIManager()->GUIIsActive()) {
            m_DTMContext->Parameters()->SetDataSetState(kDataSetReleased);
            Trace(procedure, "RetValue = TRUE");
            return true;
        }
        Trace(procedure, "RetValue = FALSE");
        return false;
    });
}

bool DTMMain::IDtm_SetLanguage(int32_t LanguageId) {
    const std::string procedure = "IDtm_SetLanguage";
    return Guarded(procedure, false, [&] {
        // A language the device type does not list falls back to its first language.
        const std::vector<int32_t>& languages = m_DTMContext->DeviceType()->SupportedLanguages();
        // With supported languages 9 and 7, a request for 12 becomes 9. An empty list restricts
        // nothing, and the requested language is passed on unchanged.
        if (!languages.empty() &&
            std::find(languages.begin(), languages.end(), LanguageId) == languages.end()) {
            LanguageId = languages.front();
        }
        InterfaceLine(procedure);
        framework::GUIManager& gm = *m_DTMContext->GUIManager();
        gm.SetLanguage(LanguageId);
        // Compared with the language after the fallback, so a replaced language still counts as
        // success; false means that the GUI manager did not take it.
        const bool result = gm.LanguageId() == LanguageId;
        Trace(procedure, "");
        return result;
    });
}

std::string DTMMain::IDtm_GetFunctions(const std::string& OperationState) {
    const std::string procedure = "IDtm_GetFunctions";
    return Guarded(procedure, std::string(), [&] {
        Trace(procedure, "");
        InterfaceLine(procedure);
        framework::OpPhase phase;
        // An unreadable operation state gives an empty text, and the function manager is not
        // asked.
        if (!phase.ParseXML(OperationState)) return std::string();
        return m_FunctionMan->IPrivateFunctions_GetFunctions(*m_DTMContext, phase);
    });
}

bool DTMMain::IDtm_InvokeFunctionRequest(const std::string& InvokeId,
                                         const std::string& functionCall) {
    const std::string procedure = "IDtm_InvokeFunctionRequest";
    return Guarded(procedure, false, [&] {
        Trace(procedure, "");
        InterfaceLine(procedure);
        framework::FunctionCall call;
        // An unreadable call is refused before the function manager sees it; otherwise its answer
        // is the result.
        if (!call.ParseXML(functionCall)) return false;
        return m_FunctionMan->IPrivateFunctions_InvokeFunctionRequest(*m_DTMContext, InvokeId,
                                                                      call);
    });
}

bool DTMMain::IDtm_PrivateDialogEnabled(bool Enabled) {
    const std::string procedure = "IDtm_PrivateDialogEnabled";
    InterfaceLine(procedure);
    return Guarded(procedure, true, [&] {
        m_DTMContext->SetPrivateDialogEnabled(Enabled);
        Trace(procedure, "");
        return true;
    });
}

}  // namespace dtm
