#include "frame/frame_app.h"

#include <fmt/core.h>

#include <algorithm>
#include <system_error>
#include <utility>

#include "datamodel/data_element.h"
#include "datamodel/value_types.h"
#include "dtm/main/dtm_main.h"
#include "dtm/main/dtm_main_factory.h"
#include "framework/dtm_context.h"
#include "framework/fdt/fdt_namespaces.h"
#include "framework/fdt/i_dtm.h"
#include "framework/fdt/i_dtm_documentation.h"
#include "framework/fdt/i_dtm_information.h"
#include "framework/fdt/i_dtm_online_parameter.h"
#include "framework/fdt/i_dtm_parameter.h"
#include "framework/parameters.h"
#include "platform/guid.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"
#include "platform/xml.h"

namespace frame {

namespace {

constexpr const char* kBagSuffix = ".bag.xml";

// A new document with the root FDT in the given default namespace and "fdt:" declared.
std::shared_ptr<platform::XmlDocument> NewFdtDocument(const char* defaultNamespace) {
    auto doc = platform::XmlDocument::Create();
    platform::XmlNode root = doc->AppendChild(doc->CreateElement("FDT"));
    if (defaultNamespace) root.SetAttribute("xmlns", defaultNamespace);
    root.SetAttribute("xmlns:fdt", fdt::kFdtDataTypesNamespace);
    return doc;
}

std::string Attribute(const platform::XmlNode& node, std::string_view name) {
    return node.GetAttribute(name).value_or("");
}

// Every element below node (node included) whose name without prefix is one of names, in
// document order. Names come from this code, so no XPath is built from outside text.
void CollectElements(const platform::XmlNode& node, const std::vector<std::string>& names,
                     std::vector<platform::XmlNode>& out) {
    if (std::find(names.begin(), names.end(), node.BaseName()) != names.end()) {
        out.push_back(node);
    }
    for (const auto& child : node.ChildNodes()) CollectElements(child, names, out);
}

platform::XmlNode FindChild(const platform::XmlNode& node, std::string_view baseName) {
    for (const auto& child : node.ChildNodes()) {
        if (child.BaseName() == baseName) return child;
    }
    return {};
}

bool Shown(const datamodel::clsDataElement& e) {
    if (e.Name.empty() || e.Name.ends_with("/") || e.IsRecordHeader()) return false;
    if ((e.ElementMode & datamodel::emDeviceCommand) != 0) return false;
    return e.ValueType != datamodel::dvtNone;
}

ParameterRow RowOf(const datamodel::clsDataElement& e, const framework::DTMContext& context) {
    ParameterRow row;
    row.Path = e.Name;
    row.Label = e.Label();
    try {
        row.Unit = e.UnitString(context);
    } catch (const platform::VbError&) {
        row.Unit.clear();
    }
    try {
        row.Value = e.GetDisplayValue(e.TransientValue, context);
    } catch (const platform::VbError&) {
        row.Value = "?";
    }
    // The display text may carry the unit: it has a column of its own.
    const std::string unitSuffix = " [" + row.Unit + "]";
    if (!row.Unit.empty() && row.Value.ends_with(unitSuffix)) {
        row.Value.resize(row.Value.size() - unitSuffix.size());
    }
    row.StatusFlags = e.StatusFlags();
    row.Valid = e.Validity();
    // A member of a record is written with its record.
    bool writable = (e.ElementMode & datamodel::emDownload) != 0;
    if (!writable && context.Parameters()) {
        const auto record = e.GetParentParameter(*context.Parameters());
        writable = record && (record->ElementMode & datamodel::emDownload) != 0;
    }
    row.ReadOnly = !writable || (row.StatusFlags & datamodel::sfReadOnly) != 0;
    row.State = StateText(row.StatusFlags, row.Valid);
    return row;
}

}  // namespace

// --- Documents -------------------------------------------------------------------------------

std::string DeviceTypeDocument(const std::string& dtmInformationXml) {
    auto info = platform::XmlDocument::Create();
    if (!info->LoadXml(dtmInformationXml)) return "";
    std::vector<platform::XmlNode> types;
    CollectElements(info->DocumentElement(), {"DtmDeviceType"}, types);
    if (types.empty()) return "";
    auto doc = NewFdtDocument(fdt::kDtmInformationNamespace);
    doc->DocumentElement().AppendChild(types.front());  // copied from the other document
    return doc->Xml();
}

std::string UserInformationDocument(const FrameSettings& settings) {
    auto doc = NewFdtDocument(fdt::kUserInformationNamespace);
    platform::XmlNode user = doc->DocumentElement().AppendElement("FDTUserInformation");
    user.SetAttribute("projectName", settings.ProjectName);
    user.SetAttribute("userName", settings.UserName);
    user.SetAttribute("userLevel", settings.UserLevel);
    user.SetAttribute("oemService", settings.OemService ? "1" : "0");
    user.SetAttribute("administrator", settings.Administrator ? "1" : "0");
    return doc->Xml();
}

std::string OperationPhaseDocument(const std::string& phase) {
    auto doc = NewFdtDocument(fdt::kOperationPhaseNamespace);
    doc->DocumentElement().AppendElement("OperationPhase").SetAttribute("operationPhase", phase);
    return doc->Xml();
}

std::string FunctionCallDocument(int32_t functionId, const std::string& phase) {
    auto doc = NewFdtDocument(fdt::kDtmFunctionCallNamespace);
    platform::XmlNode call = doc->DocumentElement().AppendElement("FunctionCall");
    call.SetAttribute("functionId", std::to_string(functionId));
    if (!phase.empty()) call.SetAttribute("operationPhase", phase);
    return doc->Xml();
}

std::string SetParameterDocument(const std::string& path, const std::string& value) {
    auto doc = NewFdtDocument(fdt::kDtmParameterNamespace);
    platform::XmlNode variables = doc->DocumentElement()
                                      .AppendElement("DtmDevice")
                                      .AppendElement("ExportedVariables")
                                      .AppendElement("fdt:DtmVariables");
    variables.SetAttribute("name", "Parameters");
    platform::XmlNode variable = variables.AppendElement("fdt:DtmVariable");
    variable.SetAttribute("name", path);
    variable.AppendElement("fdt:Value").AppendElement("fdt:Display").SetAttribute("string", value);
    return doc->Xml();
}

std::vector<FunctionEntry> ParseFunctionList(const std::string& functionsXml) {
    std::vector<FunctionEntry> entries;
    auto doc = platform::XmlDocument::Create();
    if (!doc->LoadXml(functionsXml)) return entries;
    std::vector<platform::XmlNode> nodes;
    CollectElements(doc->DocumentElement(), {"Function", "StandardFunction"}, nodes);
    for (const auto& node : nodes) {
        FunctionEntry entry;
        try {
            entry.Id = static_cast<int32_t>(std::stol(Attribute(node, "functionId")));
        } catch (const std::exception&) {
            continue;
        }
        entry.Standard = node.BaseName() == "StandardFunction";
        entry.Label = Attribute(node, "label");
        if (const platform::XmlNode app = FindChild(node, "ApplicationId")) {
            entry.ApplicationId = Attribute(app, "applicationId");
        }
        if (const platform::XmlNode status = FindChild(node, "Status")) {
            entry.Enabled = Attribute(status, "enabled") == "1";
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<DocumentRow> ParseDocumentation(const std::string& documentationXml) {
    std::vector<DocumentRow> rows;
    auto doc = platform::XmlDocument::Create();
    if (!doc->LoadXml(documentationXml)) return rows;
    std::vector<platform::XmlNode> nodes;
    CollectElements(doc->DocumentElement(), {"DocumentVariable"}, nodes);
    for (const auto& node : nodes) {
        rows.push_back({Attribute(node, "fdt:nodeId"), Attribute(node, "fdt:name"),
                        Attribute(node, "fdt:descriptor"), Attribute(node, "fdt:display"),
                        Attribute(node, "fdt:statusFlag")});
    }
    return rows;
}

std::string StateText(int32_t statusFlags, bool valid) {
    if ((statusFlags & datamodel::sfCommErrorMask) != 0) return "comm error";
    if ((statusFlags & datamodel::sfCmdErrorMask) != 0) return "device error";
    if ((statusFlags & datamodel::sfInputErrorMask) != 0) return "input error";
    if (!valid) return "invalid";
    if ((statusFlags & datamodel::sfChanged) != 0) return "changed";
    return "ok";
}

// --- Instances -------------------------------------------------------------------------------

struct ReferenceFrame::Instance {
    std::string Tag;
    std::shared_ptr<dtm::DTMMain> Main;
    std::shared_ptr<fdt::IDtm> Dtm;
    std::shared_ptr<FrameContainer> Container;
    std::shared_ptr<HartChannel> Channel;
    std::string FunctionsXml;
};

ReferenceFrame::ReferenceFrame(FrameSettings settings, platform::EventLoop& loop)
    : m_Settings(std::move(settings)), m_Loop(loop) {}

ReferenceFrame::~ReferenceFrame() {
    for (const std::string& tag : OpenInstances()) {
        try {
            CloseInstance(tag);
        } catch (const std::exception&) {
            // Nothing may leave a destructor; the instance is dropped below.
        }
    }
    m_Open.clear();
}

bool ReferenceFrame::Fail(std::string text) {
    m_LastError = std::move(text);
    return false;
}

void ReferenceFrame::Log(const std::string& line) {
    if (auto log = OnLog) log(line);
}

bool ReferenceFrame::Wait(const std::function<bool()>& done, const std::string& what) {
    if (done()) return true;
    if (m_Loop.RunUntil(done, m_Settings.TimeoutMs)) return true;
    return Fail("no " + what + " within " + std::to_string(m_Settings.TimeoutMs / 1000) + " s");
}

ReferenceFrame::Instance* ReferenceFrame::Find(const std::string& systemTag) const {
    const auto it = m_Open.find(systemTag);
    return it == m_Open.end() ? nullptr : it->second.get();
}

ReferenceFrame::Instance* ReferenceFrame::Require(const std::string& systemTag) {
    Instance* instance = Find(systemTag);
    if (!instance) Fail("instance " + systemTag + " is not open");
    return instance;
}

const ReferenceFrame::Instance* ReferenceFrame::Require(const std::string& systemTag) const {
    return Find(systemTag);
}

// --- Project ---------------------------------------------------------------------------------

bool ReferenceFrame::NewProject(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::exists(folder / kProjectFile, ec)) {
        return Fail("a project exists already in " + folder.string());
    }
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail("cannot create " + folder.string() + ": " + ec.message());
    for (const std::string& tag : OpenInstances()) CloseInstance(tag);
    m_Folder = folder;
    m_Tags.clear();
    if (!WriteProject()) return false;
    Log("project " + folder.string() + " created");
    return true;
}

bool ReferenceFrame::OpenProject(const std::filesystem::path& folder) {
    const auto bag = platform::PropertyBag::LoadFromFile(folder / kProjectFile);
    if (!bag) return Fail("no readable project in " + folder.string());
    for (const std::string& tag : OpenInstances()) CloseInstance(tag);
    m_Folder = folder;
    m_Tags.clear();
    try {
        m_Settings.ProjectName =
            platform::CStr(bag->ReadProperty("ProjectName", platform::Variant(std::string())));
        const int32_t count =
            platform::CLng(bag->ReadProperty("InstanceCount", platform::Variant(0)));
        for (int32_t i = 1; i <= count; ++i) {
            const std::string prefix = "Instance" + std::to_string(i) + ".";
            m_Tags.push_back(platform::CStr(bag->ReadProperty(prefix + "SystemTag", {})));
        }
    } catch (const platform::VbError& e) {
        return Fail("project file " + (folder / kProjectFile).string() + ": " + e.what());
    }
    Log("project " + folder.string() + " opened (" + std::to_string(m_Tags.size()) + " instances)");
    return true;
}

bool ReferenceFrame::WriteProject() {
    platform::PropertyBag bag;
    bag.WriteProperty("ProjectName", platform::Variant(m_Settings.ProjectName));
    bag.WriteProperty("InstanceCount", platform::Variant(static_cast<int32_t>(m_Tags.size())));
    for (size_t i = 0; i < m_Tags.size(); ++i) {
        const std::string prefix = "Instance" + std::to_string(i + 1) + ".";
        bag.WriteProperty(prefix + "SystemTag", platform::Variant(m_Tags[i]));
        bag.WriteProperty(prefix + "ProgId", platform::Variant(std::string(kDtmProgId)));
        bag.WriteProperty(prefix + "File", platform::Variant(m_Tags[i] + kBagSuffix));
    }
    if (!bag.SaveToFile(m_Folder / kProjectFile)) {
        return Fail("cannot write " + (m_Folder / kProjectFile).string());
    }
    return true;
}

std::vector<std::string> ReferenceFrame::InstanceTags() const {
    return m_Tags;
}

bool ReferenceFrame::HasInstance(const std::string& systemTag) const {
    return std::any_of(m_Tags.begin(), m_Tags.end(),
                       [&](const std::string& t) { return platform::SameText(t, systemTag); });
}

std::filesystem::path ReferenceFrame::InstanceFile(const std::string& systemTag) const {
    return m_Folder / (systemTag + kBagSuffix);
}

bool ReferenceFrame::ValidTag(const std::string& systemTag) {
    const bool ok = !systemTag.empty() && systemTag.size() <= 32 &&
                    std::all_of(systemTag.begin(), systemTag.end(),
                                [](char c) {
                                    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                           (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                                           c == '.';
                                }) &&
                    systemTag.front() != '.';
    return ok ? true : Fail("invalid system tag '" + systemTag + "'");
}

// --- Instance life ---------------------------------------------------------------------------

std::unique_ptr<ReferenceFrame::Instance> ReferenceFrame::CreateInstance(
    const std::string& systemTag) {
    auto instance = std::make_unique<Instance>();
    instance->Tag = systemTag;
    instance->Main = dtm::CreateDTMMain();
    instance->Dtm = std::dynamic_pointer_cast<fdt::IDtm>(instance->Main);
    if (!instance->Dtm) {
        Fail("the DTM object does not offer IDtm");
        return nullptr;
    }
    instance->Container = std::make_shared<FrameContainer>(systemTag);
    instance->Container->OnSaveRequest = [this](const std::string& tag) {
        return SaveRequested(tag);
    };
    instance->Container->OnNotification = [this](const FrameNotification& n) {
        if (n.Event == "LockDataSet" || n.Event == "UnlockDataSet") return;
        std::string line = "  <- " + n.Event;
        if (!n.InvokeId.empty()) line += fmt::format(" ({})", n.Success ? "success" : "failed");
        if (!n.Text.empty()) line += ": " + n.Text;
        Log(line);
    };
    Log("create " + std::string(kDtmProgId) + " for " + systemTag);
    return instance;
}

bool ReferenceFrame::PassEnvironment(Instance& instance) {
    Log("  -> IDtm_Environment(" + instance.Tag + ")");
    if (!instance.Dtm->IDtm_Environment(instance.Tag, instance.Container)) {
        return Fail("the DTM refused the environment of " + instance.Tag);
    }
    Log(fmt::format("  -> IDtm_SetLanguage({})", m_Settings.LanguageId));
    if (!instance.Dtm->IDtm_SetLanguage(m_Settings.LanguageId)) {
        Log("     the DTM did not take the language");
    }
    Log("  -> IDtm_Config(" + m_Settings.UserLevel + ")");
    if (!instance.Dtm->IDtm_Config(UserInformationDocument(m_Settings))) {
        Log("     the DTM did not take the user information");
    }
    return ReadFunctions(instance);
}

bool ReferenceFrame::ReadFunctions(Instance& instance) {
    Log("  -> IDtm_GetFunctions(" + m_Settings.OperationPhase + ")");
    instance.FunctionsXml =
        instance.Dtm->IDtm_GetFunctions(OperationPhaseDocument(m_Settings.OperationPhase));
    if (instance.FunctionsXml.empty()) return Fail("the DTM gave no function list");
    return true;
}

bool ReferenceFrame::NewInstance(const std::string& systemTag) {
    if (m_Folder.empty()) return Fail("no project is open");
    if (!ValidTag(systemTag)) return false;
    if (HasInstance(systemTag)) return Fail("the project has an instance " + systemTag);
    auto instance = CreateInstance(systemTag);
    if (!instance) return false;

    const auto information = std::dynamic_pointer_cast<fdt::IDtmInformation>(instance->Main);
    const std::string deviceType =
        information ? DeviceTypeDocument(information->IDtmInformation_GetInformation()) : "";
    if (deviceType.empty()) return Fail("the DTM names no device type");
    Log("  -> IDtm_InitNew(device type)");
    if (!instance->Dtm->IDtm_InitNew(deviceType)) {
        return Fail("the DTM refused the device type");
    }
    if (!PassEnvironment(*instance)) {
        instance->Container->Detach();
        return false;
    }
    m_Open[systemTag] = std::move(instance);
    m_Tags.push_back(systemTag);
    if (!WriteProject() || !SaveInstance(systemTag)) {
        m_Tags.pop_back();
        WriteProject();
        CloseInstance(systemTag);
        return false;
    }
    return true;
}

bool ReferenceFrame::OpenInstance(const std::string& systemTag) {
    if (m_Folder.empty()) return Fail("no project is open");
    if (!HasInstance(systemTag)) return Fail("the project has no instance " + systemTag);
    if (IsOpen(systemTag)) return true;
    const auto bag = platform::PropertyBag::LoadFromFile(InstanceFile(systemTag));
    if (!bag) return Fail("cannot read " + InstanceFile(systemTag).string());
    auto instance = CreateInstance(systemTag);
    if (!instance) return false;
    Log("  -> load property bag (" + std::to_string(bag->Count()) + " values)");
    if (!instance->Main->Class_ReadProperties(*bag)) {
        instance->Container->Detach();
        return Fail("the DTM could not load " + InstanceFile(systemTag).string());
    }
    if (!PassEnvironment(*instance)) {
        instance->Container->Detach();
        return false;
    }
    m_Open[systemTag] = std::move(instance);
    return true;
}

bool ReferenceFrame::IsOpen(const std::string& systemTag) const {
    return Find(systemTag) != nullptr;
}

std::vector<std::string> ReferenceFrame::OpenInstances() const {
    std::vector<std::string> tags;
    for (const auto& [tag, instance] : m_Open) tags.push_back(tag);
    return tags;
}

bool ReferenceFrame::SaveRequested(const std::string& systemTag) {
    // A request from another instance's tag is not this container's business.
    return Find(systemTag) != nullptr && SaveInstance(systemTag);
}

bool ReferenceFrame::SaveInstance(const std::string& systemTag) {
    Instance* instance = Require(systemTag);
    if (!instance) return false;
    platform::PropertyBag bag;
    Log("  -> save property bag");
    if (!instance->Main->Class_WriteProperties(bag)) {
        return Fail("the DTM could not save " + systemTag);
    }
    if (!bag.SaveToFile(InstanceFile(systemTag))) {
        return Fail("cannot write " + InstanceFile(systemTag).string());
    }
    Log(fmt::format("     {} values written to {}", bag.Count(), InstanceFile(systemTag).string()));
    return true;
}

bool ReferenceFrame::CloseInstance(const std::string& systemTag) {
    const auto it = m_Open.find(systemTag);
    if (it == m_Open.end()) return Fail("instance " + systemTag + " is not open");
    Instance& instance = *it->second;
    bool ok = true;
    if (instance.Channel) ok = Disconnect(systemTag);

    Log("  -> IDtm_PrepareToRelease");
    if (instance.Dtm->IDtm_PrepareToRelease()) {
        ok = Wait([&] { return instance.Container->Count("OnPreparedToRelease") > 0; },
                  "OnPreparedToRelease") &&
             ok;
    } else {
        ok = Fail("the DTM could not prepare its release");
    }
    // The frame lets go of the DTM only now: the container stops answering first, so a late
    // call of the DTM finds no frame behind it.
    instance.Container->Detach();
    m_Open.erase(it);
    Log("release " + systemTag);
    return ok;
}

// --- Communication ---------------------------------------------------------------------------

bool ReferenceFrame::Connect(const std::string& systemTag, hart::BytePipe::End& masterEnd,
                             hart::MasterOptions options) {
    Instance* instance = Require(systemTag);
    if (!instance) return false;
    if (instance->Channel && !Disconnect(systemTag)) return false;
    auto channel = std::make_shared<HartChannel>(masterEnd, options);
    Log("  -> IDtm_SetCommunication(HART channel)");
    if (!instance->Dtm->IDtm_SetCommunication(channel)) {
        return Fail("the DTM refused the communication channel");
    }
    instance->Channel = std::move(channel);
    return ReadFunctions(*instance);
}

bool ReferenceFrame::Disconnect(const std::string& systemTag) {
    Instance* instance = Require(systemTag);
    if (!instance) return false;
    if (!instance->Channel) return true;
    bool ok = true;
    const size_t before = instance->Container->Count("OnPreparedToReleaseCommunication");
    Log("  -> IDtm_PrepareToReleaseCommunication");
    if (instance->Dtm->IDtm_PrepareToReleaseCommunication()) {
        ok = Wait(
            [&] { return instance->Container->Count("OnPreparedToReleaseCommunication") > before; },
            "OnPreparedToReleaseCommunication");
    } else {
        ok = Fail("the DTM could not prepare the release of its communication");
    }
    Log("  -> IDtm_ReleaseCommunication");
    if (!instance->Dtm->IDtm_ReleaseCommunication()) {
        ok = Fail("the DTM could not release its communication");
    }
    // The channel goes even when the DTM still holds it: its connection ends with it.
    instance->Channel.reset();
    ReadFunctions(*instance);
    return ok;
}

bool ReferenceFrame::IsConnected(const std::string& systemTag) const {
    const Instance* instance = Find(systemTag);
    return instance && instance->Channel && instance->Channel->Connected();
}

// --- Transfers -------------------------------------------------------------------------------

bool ReferenceFrame::Upload(const std::string& systemTag) {
    Instance* instance = Require(systemTag);
    if (!instance) return false;
    const auto online = std::dynamic_pointer_cast<fdt::IDtmOnlineParameter>(instance->Main);
    if (!online) return Fail("the DTM does not offer IDtmOnlineParameter");
    const std::string invokeId = platform::NewGuidString(false);
    Log("  -> IDtmOnlineParameter_UploadRequest");
    if (!online->IDtmOnlineParameter_UploadRequest(invokeId, "FDT")) {
        return Fail("the DTM could not start the upload");
    }
    FrameContainer& container = *instance->Container;
    if (!Wait([&] { return container.UploadResult(invokeId).has_value(); }, "OnUploadFinished")) {
        online->IDtmOnlineParameter_CancelAction(invokeId);
        return false;
    }
    return *container.UploadResult(invokeId) ? true : Fail("the upload failed");
}

bool ReferenceFrame::Download(const std::string& systemTag) {
    Instance* instance = Require(systemTag);
    if (!instance) return false;
    const auto online = std::dynamic_pointer_cast<fdt::IDtmOnlineParameter>(instance->Main);
    if (!online) return Fail("the DTM does not offer IDtmOnlineParameter");
    const std::string invokeId = platform::NewGuidString(false);
    Log("  -> IDtmOnlineParameter_DownloadRequest");
    if (!online->IDtmOnlineParameter_DownloadRequest(invokeId, "FDT")) {
        return Fail("the DTM could not start the download");
    }
    FrameContainer& container = *instance->Container;
    if (!Wait([&] { return container.DownloadResult(invokeId).has_value(); },
              "OnDownloadFinished")) {
        online->IDtmOnlineParameter_CancelAction(invokeId);
        return false;
    }
    return *container.DownloadResult(invokeId) ? true : Fail("the download was not carried out");
}

// --- Parameters ------------------------------------------------------------------------------

std::vector<ParameterRow> ReferenceFrame::Parameters(const std::string& systemTag,
                                                     const std::string& filter) const {
    std::vector<ParameterRow> rows;
    const Instance* instance = Require(systemTag);
    if (!instance) return rows;
    const auto context = instance->Main->DTMContext();
    if (!context || !context->Parameters()) return rows;
    const std::string needle = platform::LCase(filter);
    for (const auto& item : *context->Parameters()) {
        const auto element = datamodel::AsDataElement(item);
        if (!element || !Shown(*element)) continue;
        if (!needle.empty() && platform::LCase(element->Name).find(needle) == std::string::npos &&
            platform::LCase(element->Label()).find(needle) == std::string::npos) {
            continue;
        }
        rows.push_back(RowOf(*element, *context));
    }
    return rows;
}

std::optional<ParameterRow> ReferenceFrame::Parameter(const std::string& systemTag,
                                                      const std::string& path) const {
    const Instance* instance = Require(systemTag);
    if (!instance) return std::nullopt;
    const auto context = instance->Main->DTMContext();
    if (!context || !context->Parameters()) return std::nullopt;
    const auto element = datamodel::AsDataElement(context->Parameters()->Find(path));
    if (!element) return std::nullopt;
    return RowOf(*element, *context);
}

bool ReferenceFrame::SetParameter(const std::string& systemTag, const std::string& path,
                                  const std::string& value) {
    Instance* instance = Require(systemTag);
    if (!instance) return false;
    const auto context = instance->Main->DTMContext();
    const auto element = context && context->Parameters()
                             ? datamodel::AsDataElement(context->Parameters()->Find(path))
                             : nullptr;
    if (!element || element->Name.ends_with("/")) return Fail("no parameter " + path);
    const auto parameter = std::dynamic_pointer_cast<fdt::IDtmParameter>(instance->Main);
    if (!parameter) return Fail("the DTM does not offer IDtmParameter");
    const platform::Variant before = element->TransientValue;
    // The document names the element in its own spelling: the DTM matches names exactly.
    Log("  -> IDtmParameter_SetParameters(" + element->Name + " = " + value + ")");
    if (!parameter->IDtmParameter_SetParameters("FDT",
                                                SetParameterDocument(element->Name, value))) {
        return Fail("the DTM did not take the parameter document");
    }
    // The document is taken as a whole even when no variable was imported: the element tells.
    const platform::Variant typed = element->GetTypedValue(platform::Variant(value));
    if (!typed.IsNull() && !platform::VariantsEqual(element->TransientValue, typed) &&
        platform::VariantsEqual(element->TransientValue, before)) {
        return Fail("the DTM did not take the value of " + element->Name);
    }
    return true;
}

std::string ReferenceFrame::ParameterDocument(const std::string& systemTag) {
    Instance* instance = Require(systemTag);
    if (!instance) return "";
    const auto parameter = std::dynamic_pointer_cast<fdt::IDtmParameter>(instance->Main);
    return parameter ? parameter->IDtmParameter_GetParameters("FDT") : "";
}

// --- Functions and documents -------------------------------------------------------------------

std::vector<FunctionEntry> ReferenceFrame::Functions(const std::string& systemTag) {
    return ParseFunctionList(FunctionsXml(systemTag));
}

std::string ReferenceFrame::FunctionsXml(const std::string& systemTag) {
    Instance* instance = Require(systemTag);
    return instance ? instance->FunctionsXml : "";
}

std::string ReferenceFrame::Documentation(const std::string& systemTag, int32_t functionId) {
    Instance* instance = Require(systemTag);
    if (!instance) return "";
    const auto doc = std::dynamic_pointer_cast<fdt::IDtmDocumentation>(instance->Main);
    if (!doc) {
        Fail("the DTM does not offer IDtmDocumentation");
        return "";
    }
    Log(fmt::format("  -> IDtmDocumentation_GetDocumentation({})", functionId));
    std::string xml = doc->IDtmDocumentation_GetDocumentation(
        FunctionCallDocument(functionId, m_Settings.OperationPhase));
    if (xml.empty()) Fail(fmt::format("no documentation for function {}", functionId));
    return xml;
}

std::string ReferenceFrame::Information(const std::string& systemTag) {
    Instance* instance = Require(systemTag);
    if (!instance) return "";
    const auto information = std::dynamic_pointer_cast<fdt::IDtmInformation>(instance->Main);
    return information ? information->IDtmInformation_GetInformation() : "";
}

std::shared_ptr<FrameContainer> ReferenceFrame::Container(const std::string& systemTag) const {
    const Instance* instance = Find(systemTag);
    return instance ? instance->Container : nullptr;
}

std::shared_ptr<dtm::DTMMain> ReferenceFrame::Dtm(const std::string& systemTag) const {
    const Instance* instance = Find(systemTag);
    return instance ? instance->Main : nullptr;
}

std::shared_ptr<HartChannel> ReferenceFrame::Channel(const std::string& systemTag) const {
    const Instance* instance = Find(systemTag);
    return instance ? instance->Channel : nullptr;
}

}  // namespace frame
