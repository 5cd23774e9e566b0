// DTMMain: construction, own interface, persistence and the document members, which the
// bodies of dtm_information.h carry out.
#include "dtm/main/dtm_main.h"

#include <functional>
#include <utility>
#include <vector>

#include "catalogue/catalogue.h"
#include "datamodel/data_model.h"
#include "datamodel/run_end_view.h"
#include "dtm/common_services.h"
#include "dtm/dtm_state.h"
#include "dtm/main/control_classes.h"
#include "dtm/main/dtm_information.h"
#include "dtm/main/dtm_main_factory.h"
#include "dtm/main/error_report.h"
#include "dtm/main/function_man.h"
#include "dtm/main/monitor_sink.h"
#include "dtm/main/reading_pages.h"
#include "dtm/reading_pages_hook.h"
#include "dtm/trace.h"
#include "dtm/tree_visibility_hook.h"
#include "framework/comm_object.h"
#include "framework/data_exchange_request.h"
#include "framework/dtm_context.h"
#include "framework/gui_manager.h"
#include "framework/parameters.h"
#include "framework/xml_helpers.h"
#include "platform/component_info.h"
#include "rules/device_rules.h"
#include "rules/tree_visibility.h"
#include "rules/unit_rules.h"

namespace dtm {

namespace {
constexpr const char* kDataStatusElement = "DataStatus";
}

std::shared_ptr<DTMMain> CreateDTMMain() {
    try {
        RegisterControlClasses();
        auto dtm = std::make_shared<DTMMain>(DTMMain::ConstructionToken{});
        dtm->Class_Initialize();
        return dtm;
    } catch (const std::exception& error) {
        WriteTrace("DTMMain-Class_Initialize", "ErrMark: " + ErrorReport(error), nullptr);
        return nullptr;
    }
}

// All that Class_WriteProperties takes as the file's, as it was before: the elements' persistent
// values, the set's marks, what the change notices weigh against and what the open runs' notes
// know of the file.
struct DTMMain::StateBeforeSave {
    std::vector<std::pair<framework::DataElementPtr, platform::Variant>> PersistentValues;
    int32_t DataSetModified = 0;
    platform::Variant DataStatus;
    datamodel::AnnouncedValues WeighingReference;
    std::function<void()> PutBackFileKnowledge;
};

DTMMain::DTMMain(ConstructionToken) {}

DTMMain::~DTMMain() {
    if (m_CommObj && m_CommObjHandler != 0) {
        m_CommObj->RemoveConnectionIsValidatedHandler(m_CommObjHandler);
    }
}

void DTMMain::Class_Initialize() {
    // No context yet: this line carries none.
    WriteTrace("DTMMain-Class_Initialize", "Begin", nullptr);

    // The rule tables hold no per-instance state: every instance shares one set.
    static const std::shared_ptr<rules::DeviceRules> deviceRules =
        std::make_shared<rules::DeviceRules>();
    m_DataModel = std::make_shared<datamodel::clsDataModel>(
        datamodel::CatalogueBuilders{catalogue::BuildParameterCatalog1,
                                     catalogue::BuildParameterCatalog2},
        deviceRules);
    // The navigation tree and the documentation hide the nodes the device's configuration does
    // not have by the device rules' tree table.
    SetTreeVisibilityHook(rules::ApplyDeviceTreeVisibility);
    // A refusal names the pages whose read gives a value only the converter gives.
    SetReadingPagesHook(NodesWhosePageReads);

    m_CommObj = std::make_shared<framework::CommObject>();
    std::weak_ptr<DTMMain> weakSelf = weak_from_this();
    m_CommObjHandler = m_CommObj->AddConnectionIsValidatedHandler([weakSelf](bool& bCancel) {
        if (const auto self = weakSelf.lock()) self->m_CommObj_ConnectionIsValidated(bCancel);
    });

    m_FunctionMan = std::make_shared<clsFunctionMan>();

    m_DTMContext = framework::DTMContext::Create();
    m_DTMContext->Init(shared_from_this(), m_DataModel, m_CommObj, m_FunctionMan);

    // Before DTMState.Init: the navigation object loads its tree file from this folder at once.
    m_DTMContext->XMLHelpers()->SetXMLDataPath(platform::ComponentPath("\\XMLData\\"));

    m_CtlMonitor.reset();

    ReadDTMInformation();

    m_DTMContext->SetDTMState(std::make_shared<DTMState>());
    const auto state = DTMStateOf(*m_DTMContext);
    if (!state) platform::RaiseError(platform::vbErrObjectNotSet);
    state->Init(*m_DTMContext);

    // Bound to the context only when a download starts.
    m_CNumberRequest = std::make_shared<framework::DataExchangeRequest>();

    WriteTrace("DTMMain-Class_Initialize", "End", nullptr);

    m_CommObj->SetEnabled(true);
}

// --- Own interface ------------------------------------------------------------------------------

void DTMMain::SetCtlMonitorPointer(const std::shared_ptr<IMonitorSink>& vNewValue) {
    m_CtlMonitor = vNewValue;
}

std::shared_ptr<IMonitorSink> DTMMain::CtlMonitorPointer() const {
    return m_CtlMonitor.lock();
}

void DTMMain::MonitorLine(const std::string& Textline, int32_t Color, bool IsInterfaceMsg) const {
    const auto monitor = m_CtlMonitor.lock();
    if (!monitor) return;
    try {
        monitor->MessageLine(Textline, Color, IsInterfaceMsg);
    } catch (const std::exception&) {
        // A failing monitor must not change what the DTM does.
    }
}

void DTMMain::InterfaceLine(const std::string& member) const {
    MonitorLine(member + "()", kMonitorInterfaceColor, true);
}

void DTMMain::Trace(const std::string& procedure, const std::string& message) const {
    WriteTrace("DTMMain-" + procedure, message, m_DTMContext.get());
}

void DTMMain::TraceError(const std::string& procedure, const std::exception& error) const {
    Trace(procedure, "ErrMark: " + ErrorReport(error));
}

// --- Persistence ----------------------------------------------------------------------------

void DTMMain::SetDataStatus(int32_t value) {
    framework::Parameters& parameters = *m_DTMContext->Parameters();
    const framework::DataElementPtr element = parameters.Find(kDataStatusElement);
    if (!element) return;
    element->IPrivateDataElement_SetTransientValue(platform::Variant(static_cast<int16_t>(value)));
    parameters.DataChanged(element, "");
}

void DTMMain::ReportRefusedStoredValues() {
    const std::vector<std::string>& refused = m_DTMContext->RefusedStoredValues();
    if (refused.empty()) return;
    const std::string heading =
        "Values of the project that their parameters cannot hold were not loaded; these "
        "parameters keep their defaults, and where an entry beside a value is named "
        "(PATH.DeviceValueList), only that entry was left out:";
    std::string message = heading;
    std::string line = heading;
    for (const std::string& path : refused) {
        message += "\r\n" + path;
        line += " " + path;
    }
    Trace("Class_ReadProperties", line);
    m_DTMContext->ErrorMessage(message);
}

bool DTMMain::Class_ReadProperties(const platform::PropertyBag& PropBag) {
    const std::string procedure = "Class_ReadProperties";
    return Guarded(procedure, false, [&] {
        Trace(procedure, "");
        m_StateBeforeSave.reset();
        m_DataModel->IPrivateDataModel_CreateModel(*m_DTMContext);
        // The user units as the stored data set defines them, before its values are judged.
        framework::DTMContext::StoredUnitDefinitions definitions;
        for (const rules::UserUnit& unit : rules::UserUnits()) {
            definitions.Elements.emplace_back(unit.FactorElement);
            definitions.Elements.emplace_back(unit.TextElement);
        }
        definitions.Define = [this] {
            if (const auto& units = m_DataModel->HartUnitsTable()) {
                rules::DefineUserUnits(*m_DTMContext->Parameters(), *units);
            }
        };
        const bool ok = m_DTMContext->ReadFromPropBag(PropBag, definitions);
        if (!ok) Trace(procedure, m_DTMContext->LastPersistError());
        TakeOwnTypeForUnsupportedStoredType();
        // The stored project does not describe this session (method running, connection).
        m_DataModel->ResetSessionState(*m_DTMContext);
        ReportRefusedStoredValues();
        m_DataModel->TakeUnchangedReference(*m_DTMContext->Parameters());
        SetDataStatus(0);
        m_PendingDataSet = PendingDataSet::Loaded;
        return ok;
    });
}

bool DTMMain::Class_WriteProperties(platform::PropertyBag& PropBag) {
    const std::string procedure = "Class_WriteProperties";
    return Guarded(procedure, false, [&] {
        Trace(procedure, "");
        m_DTMContext->GUIManager()->ValidateParameters();
        framework::Parameters& parameters = *m_DTMContext->Parameters();
        auto before = std::make_unique<StateBeforeSave>();
        before->DataSetModified = parameters.DataSetModified();
        if (const auto status = parameters.Find(kDataStatusElement)) {
            before->DataStatus = status->IPrivateDataElement_TransientValue();
        }
        const std::vector<framework::DataElementPtr> elements = parameters.Snapshot();
        before->PersistentValues.reserve(elements.size());
        for (const framework::DataElementPtr& e : elements) {
            before->PersistentValues.emplace_back(e, e->IPrivateDataElement_PersistentValue());
        }
        before->WeighingReference = m_DataModel->KeepWeighingReference();
        before->PutBackFileKnowledge = parameters.Notes().KeepFileKnowledge();
        m_StateBeforeSave = std::move(before);
        // Each element writes four entries; the device type and the persist parts a few more.
        PropBag.Reserve(PropBag.Count() + 4 * m_DTMContext->Parameters()->Count() + 16);
        bool ok = false;
        {
            // A file holds only what an end of the program would leave: what every open run
            // holds is written as its end would leave it now, and that is what the elements
            // and the runs' notes take as the file's; the runs go on with what they hold.
            const datamodel::RunEndView end(*m_DTMContext);
            ok = m_DTMContext->WriteToPropBag(PropBag);
        }
        // The reference is taken as the same view shows the set: what the file now holds.
        m_DataModel->TakeUnchangedReference(parameters);
        if (!ok) Trace(procedure, m_DTMContext->LastPersistError());
        SetDataStatus(0);
        return ok;
    });
}

void DTMMain::SaveNotStored() {
    const std::string procedure = "SaveNotStored";
    const std::unique_ptr<StateBeforeSave> before = std::move(m_StateBeforeSave);
    if (!before) return;
    Guarded(procedure, false, [&] {
        Trace(procedure, "");
        for (const auto& [element, value] : before->PersistentValues) {
            element->IPrivateDataElement_SetPersistentValue(value);
        }
        m_DTMContext->Parameters()->SetDataSetModified(before->DataSetModified);
        if (before->DataStatus.IsNumericType()) {
            SetDataStatus(static_cast<int32_t>(before->DataStatus.NumericValue()));
        }
        m_DataModel->PutBackWeighingReference(std::move(before->WeighingReference));
        if (before->PutBackFileKnowledge) before->PutBackFileKnowledge();
        return true;
    });
}

// --- Documents: the bodies write their own monitor line and trace -----------------------------

std::string DTMMain::IDtmInformation_GetInformation() {
    return Guarded("IDtmInformation_GetInformation", std::string(), [&] {
        const auto monitor = m_CtlMonitor.lock();
        return GetDtmInformation(*m_DTMContext, monitor.get());
    });
}

std::string DTMMain::IDtmParameter_GetParameters(const std::string& parameterPath) {
    return Guarded("IDtmParameter_GetParameters", std::string(), [&] {
        const auto monitor = m_CtlMonitor.lock();
        return GetDtmParameters(*m_DTMContext, parameterPath, monitor.get());
    });
}

bool DTMMain::IDtmParameter_SetParameters(const std::string& parameterPath,
                                          const std::string& FdtXmlDocument) {
    return Guarded("IDtmParameter_SetParameters", false, [&] {
        const auto monitor = m_CtlMonitor.lock();
        return SetDtmParameters(*m_DTMContext, parameterPath, FdtXmlDocument, monitor.get());
    });
}

std::string DTMMain::IDtmDocumentation_GetDocumentation(const std::string& functionCall) {
    return Guarded("IDtmDocumentation_GetDocumentation", std::string(), [&] {
        const auto monitor = m_CtlMonitor.lock();
        return GetDtmDocumentation(*m_DTMContext, *m_FunctionMan, functionCall, monitor.get());
    });
}

std::string DTMMain::IDtmActiveXInformation_GetActiveXGuid(const std::string& functionCall) {
    return Guarded("IDtmActiveXInformation_GetActiveXGuid", std::string(), [&] {
        const auto monitor = m_CtlMonitor.lock();
        return GetActiveXGuid(*m_DTMContext, *m_FunctionMan, functionCall, monitor.get());
    });
}

std::string DTMMain::IDtmActiveXInformation_GetActiveXProgId(const std::string& functionCall) {
    return Guarded("IDtmActiveXInformation_GetActiveXProgId", std::string(), [&] {
        const auto monitor = m_CtlMonitor.lock();
        return GetActiveXProgId(*m_DTMContext, *m_FunctionMan, functionCall, monitor.get());
    });
}

}  // namespace dtm
