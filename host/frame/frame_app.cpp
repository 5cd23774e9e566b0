#include "frame/frame_app.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <system_error>
#include <utility>

#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "datamodel/deciding_settings.h"
#include "datamodel/hart_request.h"
#include "datamodel/run_end_view.h"
#include "datamodel/value_types.h"
#include "dtm/main/dtm_main.h"
#include "dtm/main/dtm_main_factory.h"
#include "dtm/trace.h"
#include "frame/file_stamp.h"
#include "frame/parameter_edit.h"
#include "frame/user_interfaces.h"
#include "framework/ctl_parameter.h"
#include "framework/dtm_context.h"
#include "framework/fdt/fdt_namespaces.h"
#include "framework/fdt/i_dtm.h"
#include "framework/fdt/i_dtm_documentation.h"
#include "framework/fdt/i_dtm_information.h"
#include "framework/fdt/i_dtm_online_parameter.h"
#include "framework/fdt/i_dtm_parameter.h"
#include "framework/gui_manager.h"
#include "framework/parameter_xml.h"
#include "framework/parameters.h"
#include "framework/store_notes.h"
#include "platform/guid.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"
#include "platform/xml.h"
#include "widgets/user_control.h"

namespace frame {

namespace {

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

// The elements of an XML text whose names without prefix are one of names, in document order;
// none for a text that is no XML. The nodes keep their document alive.
std::vector<platform::XmlNode> ElementsIn(const std::string& xml,
                                          const std::vector<std::string>& names) {
    std::vector<platform::XmlNode> nodes;
    auto doc = platform::XmlDocument::Create();
    if (doc->LoadXml(xml)) CollectElements(doc->DocumentElement(), names, nodes);
    return nodes;
}

platform::XmlNode FindChild(const platform::XmlNode& node, std::string_view baseName) {
    for (const auto& child : node.ChildNodes()) {
        if (child.BaseName() == baseName) return child;
    }
    return {};
}

// What a value the instance's document leaves out holds: its code for a list, else the text
// its row shows.
std::string HeldText(const framework::DTMContext& context,
                     const datamodel::clsDataElement& element) {
    const platform::Variant& value = element.TransientValue;
    if (!element.ValueList().empty() && value.IsNumericType()) return platform::CStr(value);
    try {
        return element.GetDisplayValue(value, context);
    } catch (const platform::VbError&) {
        return platform::CStr(value);
    }
}

// The texts of the instance's parameter variables as its data set stands, what its rows show:
// the document the DTM gives lays what every open run's end would leave instead. Empty without
// a data set.
std::map<std::string, std::string> ShownTexts(
    const std::shared_ptr<framework::DTMContext>& context) {
    std::map<std::string, std::string> byName;
    if (!context || !context->Parameters()) return byName;
    try {
        for (ParameterText& variable :
             ParseParameterDocument(framework::ParameterXml().GetParameters(
                 *context, "FDT", framework::ParameterXml::kValuesOnly))) {
            byName.emplace(std::move(variable.Name), std::move(variable.Text));
        }
    } catch (const std::exception&) {
        byName.clear();
    }
    return byName;
}

// Why an import left element on another value than the document's text offered: a record's
// copy of a central unit names the central unit, a list code the present list lacks, or one
// the configuration cannot hold although the list offers it, why the configuration does not
// offer it; a value the instance's document leaves out (heldLeftOut) that the project holds no
// valid value for; "" otherwise.
std::string ImportRefusalReason(const framework::DTMContext& context,
                                const datamodel::clsDataElement& element,
                                const std::string& offered, bool heldLeftOut) {
    if (std::string copy = CentralUnitCopyReason(context, element); !copy.empty()) return copy;
    const std::string leftOut =
        heldLeftOut ? "left out of the documents, the project holds no valid value for it" : "";
    double code = 0;
    if (element.ValueList().empty() || element.bBitEncoding ||
        !platform::TryParseNumber(offered, code) || code != std::floor(code) ||
        std::abs(code) >= 2147483648.0) {
        return leftOut;
    }
    const auto key = static_cast<int32_t>(code);
    const platform::Variant typed(key);
    if (element.IsListChoice(typed) && !datamodel::ConfigurationRefuses(context, element, typed)) {
        return leftOut;
    }
    const std::string reason = datamodel::NotOfferedText(context, element, key);
    return reason.empty() ? leftOut : reason;
}

}  // namespace

// --- Documents -------------------------------------------------------------------------------

std::string DeviceTypeDocument(const std::string& dtmInformationXml) {
    const std::vector<platform::XmlNode> types = ElementsIn(dtmInformationXml, {"DtmDeviceType"});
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

std::vector<FunctionEntry> ParseFunctionList(const std::string& functionsXml) {
    std::vector<FunctionEntry> entries;
    for (const auto& node : ElementsIn(functionsXml, {"Function", "StandardFunction"})) {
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

int32_t FunctionIdOfCall(const std::string& functionCallXml) {
    const std::vector<platform::XmlNode> nodes = ElementsIn(functionCallXml, {"FunctionCall"});
    if (nodes.empty()) return 0;
    const std::string id = Attribute(nodes.front(), "functionId");
    try {
        return platform::CLng(platform::Variant(id));
    } catch (const platform::VbError&) {
        return 0;
    }
}

std::vector<DocumentRow> ParseDocumentation(const std::string& documentationXml) {
    std::vector<DocumentRow> rows;
    for (const auto& node : ElementsIn(documentationXml, {"DocumentVariable"})) {
        rows.push_back({Attribute(node, "fdt:nodeId"), Attribute(node, "fdt:name"),
                        Attribute(node, "fdt:descriptor"), Attribute(node, "fdt:display"),
                        Attribute(node, "fdt:statusFlag")});
    }
    return rows;
}

std::vector<ParameterText> ParseParameterDocument(const std::string& parameterXml) {
    std::vector<ParameterText> variables;
    for (const auto& node : ElementsIn(parameterXml, {"DtmVariable"})) {
        std::string text;
        if (const platform::XmlNode value = FindChild(node, "Value")) {
            if (const platform::XmlNode display = FindChild(value, "Display")) {
                text = Attribute(display, "string");
            }
        }
        variables.push_back({Attribute(node, "name"), std::move(text)});
    }
    return variables;
}

bool IsValidSystemTag(const std::string& systemTag) {
    return !systemTag.empty() && systemTag.size() <= 32 && systemTag.front() != '.' &&
           std::all_of(systemTag.begin(), systemTag.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '-' || c == '_' || c == '.';
           });
}

// --- Instances -------------------------------------------------------------------------------

struct ReferenceFrame::Instance {
    std::string Tag;
    std::shared_ptr<dtm::DTMMain> Main;
    std::shared_ptr<fdt::IDtm> Dtm;
    std::shared_ptr<FrameContainer> Container;
    std::shared_ptr<HartChannel> Channel;
    std::string FunctionsXml;
    std::vector<PrintedDocument> Printed;
    // A new instance that could not be stored: its data set is not saved on release.
    bool Discarded = false;
    // A save failed (any save: the frame's own, one the DTM asked for, one on close) and no
    // save succeeded since: the next close saves first. The DTM does not ask for a save its
    // data set does not need, and asks on close only once (its data set counts as released
    // after the first close).
    bool SaveOwed = false;
};

ReferenceFrame::ReferenceFrame(FrameSettings settings, platform::EventLoop& loop)
    : m_Settings(std::move(settings)), m_Loop(loop) {}

ReferenceFrame::~ReferenceFrame() {
    if (OnEnd) {
        try {
            OnEnd(*this);
        } catch (const std::exception&) {
            // Nothing may leave a destructor.
        }
    }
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
    if (!CloseAllInstances()) return false;
    std::filesystem::create_directories(folder, ec);
    if (ec) return Fail("cannot create " + folder.string() + ": " + ec.message());
    m_Folder = folder;
    m_Tags.clear();
    // No file of the project is known yet: the project file must still be missing when it is
    // written.
    m_Stamps.clear();
    m_Stamps[folder / kProjectFile] = std::nullopt;
    if (!WriteProject()) return false;
    Log("project " + folder.string() + " created");
    return true;
}

bool ReferenceFrame::OpenProject(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kProjectFile;
    // Stamped before it is read: a change while it is read shows as a change at the next save.
    const std::optional<FileStamp> stamp = StampOf(file);
    std::string damage;
    const auto bag = platform::PropertyBag::LoadFromFile(file, &damage);
    if (!bag)
        return Fail("no readable project in " + folder.string() + ": " + file.string() + " " +
                    (damage.starts_with("line") ? "is damaged: " : "") + damage);
    // The file is outside input: every entry is checked before the project is taken.
    std::string projectName;
    std::vector<std::string> tags;
    try {
        projectName =
            platform::CStr(bag->ReadProperty("ProjectName", platform::Variant(std::string())));
        const int32_t count =
            platform::CLng(bag->ReadProperty("InstanceCount", platform::Variant(0)));
        // Each instance has an entry of its own: a count beyond the entries is not believed.
        if (count < 0 || static_cast<size_t>(count) > bag->Count()) {
            return Fail(fmt::format("project file {}: InstanceCount {} does not match its entries",
                                    file.string(), count));
        }
        std::set<std::string> seen;
        for (int32_t i = 1; i <= count; ++i) {
            const std::string key = "Instance" + std::to_string(i) + ".SystemTag";
            if (!bag->Contains(key)) {
                return Fail("project file " + file.string() + ": " + key + " is missing");
            }
            const std::string tag = platform::CStr(bag->ReadProperty(key));
            if (!IsValidSystemTag(tag)) {
                return Fail("project file " + file.string() + ": " + key + " '" + tag +
                            "' is not a valid system tag");
            }
            if (!seen.insert(platform::LCase(tag)).second) {
                return Fail("project file " + file.string() + ": " + key + " '" + tag +
                            "' is listed twice");
            }
            tags.push_back(tag);
        }
    } catch (const platform::VbError& e) {
        return Fail("project file " + file.string() + ": " + e.what());
    }
    if (!CloseAllInstances()) return false;
    m_Folder = folder;
    m_Tags = std::move(tags);
    m_Stamps.clear();
    m_Stamps[file] = stamp;
    m_Settings.ProjectName = projectName;
    Log("project " + folder.string() + " opened (" + std::to_string(m_Tags.size()) + " instances)");
    return true;
}

bool ReferenceFrame::CloseAllInstances() {
    bool ok = true;
    for (const std::string& tag : OpenInstances()) {
        if (!CloseInstance(tag) && IsOpen(tag)) ok = false;
    }
    return ok;
}

bool ReferenceFrame::WriteProject() {
    platform::PropertyBag bag;
    bag.WriteProperty("ProjectName", platform::Variant(m_Settings.ProjectName));
    bag.WriteProperty("InstanceCount", platform::Variant(static_cast<int32_t>(m_Tags.size())));
    for (size_t i = 0; i < m_Tags.size(); ++i) {
        const std::string prefix = "Instance" + std::to_string(i + 1) + ".";
        bag.WriteProperty(prefix + "SystemTag", platform::Variant(m_Tags[i]));
        bag.WriteProperty(prefix + "ProgId", platform::Variant(std::string(kDtmProgId)));
        bag.WriteProperty(prefix + "File", platform::Variant(m_Tags[i] + kInstanceFileSuffix));
    }
    return WriteFile(m_Folder / kProjectFile, bag.ToXml());
}

bool ReferenceFrame::WriteFile(const std::filesystem::path& path, const std::string& text) {
    // Checked and written under the folder's lock, so that another run's save cannot come
    // between the check and the rename.
    const FolderLock lock(path.parent_path());
    const auto known = m_Stamps.find(path);
    if (known != m_Stamps.end()) {
        const std::optional<FileStamp> now = StampOf(path);
        // A file removed meanwhile loses nothing when it is written again; one that holds
        // what this run read or wrote is this run's, whatever became of its metadata.
        if (now && now != known->second) {
            return Fail(path.string() +
                        " was changed on disk by another run or program since this run read it; "
                        "it is not overwritten");
        }
    }
    std::string error;
    if (!platform::WriteFileAtomically(path, text, error, m_WriteFailure)) return Fail(error);
    m_Stamps[path] = StampOfText(text);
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
    return m_Folder / (systemTag + kInstanceFileSuffix);
}

bool ReferenceFrame::ValidTag(const std::string& systemTag) {
    return IsValidSystemTag(systemTag) ? true : Fail("invalid system tag '" + systemTag + "'");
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
    instance->Container->OnPrintRequest = [this](const std::string& tag,
                                                 const std::string& functionCall) {
        return PrintRequested(tag, functionCall);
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
    std::error_code ec;
    const std::filesystem::path file = InstanceFile(systemTag);
    if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found) {
        return Fail(file.string() + " exists already; a new instance does not replace it");
    }
    auto instance = CreateInstance(systemTag);
    if (!instance) return false;
    m_Stamps[file] = std::nullopt;  // another run's file of the same tag is not replaced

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
    // The instance's file first: a project never lists an instance without one. When the
    // project cannot take the instance, the file just made goes again.
    const bool saved = SaveInstance(systemTag);
    if (!saved || !WriteProject()) {
        const std::string error = m_LastError;
        m_Tags.pop_back();
        m_Open[systemTag]->Discarded = true;
        CloseInstance(systemTag);
        if (saved) std::filesystem::remove(file, ec);
        return Fail(error);
    }
    return true;
}

bool ReferenceFrame::OpenInstance(const std::string& systemTag) {
    if (m_Folder.empty()) return Fail("no project is open");
    if (!HasInstance(systemTag)) return Fail("the project has no instance " + systemTag);
    if (IsOpen(systemTag)) return true;
    const std::filesystem::path file = InstanceFile(systemTag);
    const std::optional<FileStamp> stamp = StampOf(file);
    std::string damage;
    const auto bag = platform::PropertyBag::LoadFromFile(file, &damage);
    if (!bag) {
        return Fail(file.string() + (damage.starts_with("line") ? " is damaged: " : " ") + damage);
    }
    auto instance = CreateInstance(systemTag);
    if (!instance) return false;
    Log("  -> load property bag (" + std::to_string(bag->Count()) + " values)");
    if (!instance->Main->Class_ReadProperties(*bag)) {
        instance->Container->Detach();
        const auto messages = instance->Container->ErrorMessages();
        return Fail("the DTM could not load " + file.string() +
                    (messages.empty() ? "" : ": " + messages.back()));
    }
    if (!PassEnvironment(*instance)) {
        instance->Container->Detach();
        return false;
    }
    m_Open[systemTag] = std::move(instance);
    m_Stamps[file] = stamp;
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
    const Instance* instance = Find(systemTag);
    return instance != nullptr && !instance->Discarded && SaveInstance(systemTag);
}

bool ReferenceFrame::SaveInstance(const std::string& systemTag) {
    Instance* instance = Require(systemTag);
    if (!instance) return false;
    platform::PropertyBag bag;
    Log("  -> save property bag");
    // A save that does not reach the file is taken back in the DTM (its data set shows as
    // unsaved again) and owed: the next close saves first.
    const auto notStored = [&] {
        instance->Main->SaveNotStored();
        instance->SaveOwed = true;
        return false;
    };
    if (!instance->Main->Class_WriteProperties(bag)) {
        Fail("the DTM could not save " + systemTag);
        return notStored();
    }
    if (!WriteFile(InstanceFile(systemTag), bag.ToXml())) return notStored();
    instance->SaveOwed = false;
    ++m_StoredSaves;
    Log(fmt::format("     {} values written to {}", bag.Count(), InstanceFile(systemTag).string()));
    return true;
}

bool ReferenceFrame::CloseInstance(const std::string& systemTag) {
    const auto it = m_Open.find(systemTag);
    if (it == m_Open.end()) return Fail("instance " + systemTag + " is not open");
    Instance& instance = *it->second;

    // The user interfaces first: their exchanges end while the channel is still there, so none
    // of them fails on a dropped channel. One that refuses (a method at work) keeps the
    // instance open with its channel.
    if (m_UserInterfaces && !m_UserInterfaces->CloseAll(systemTag)) {
        return Fail("the instance " + systemTag + " stays open: " + m_UserInterfaces->LastError());
    }
    // Then the communication, then the DTM; a refusal of either keeps the instance open.
    if (instance.Channel && !ReleaseChannel(instance, true)) {
        return Fail("the instance " + systemTag + " stays open: " + m_LastError);
    }
    Log("  -> IDtm_PrepareToRelease");
    const size_t saves = instance.Container->Count("SaveRequest");
    const size_t prepared = instance.Container->Count("OnPreparedToRelease");
    if (!instance.Dtm->IDtm_PrepareToRelease()) {
        return Fail("the instance " + systemTag + " stays open: the DTM refused its release");
    }
    const bool ok =
        Wait([&] { return instance.Container->Count("OnPreparedToRelease") > prepared; },
             "OnPreparedToRelease");
    // The DTM asks for a save when its data set changed. When that save fails the instance
    // stays open with its values, as after a refusal; the DTM does not ask again, so the
    // frame saves at the next close itself, and keeps the instance again if that fails too.
    if (!instance.Discarded) {
        const auto requests = instance.Container->Calls("SaveRequest");
        const bool asked = requests.size() > saves;
        for (size_t i = saves; i < requests.size(); ++i) {
            if (!requests[i].Success) instance.SaveOwed = true;
        }
        if (instance.SaveOwed && !asked) SaveInstance(systemTag);
        if (instance.SaveOwed) {
            return Fail("the instance " + systemTag +
                        " stays open: its data set was not saved: " + m_LastError);
        }
    }
    // The frame lets go of the DTM only now: the container stops answering first, so a late
    // call of the DTM finds no frame behind it.
    instance.Container->Detach();
    m_Open.erase(it);
    Log("release " + systemTag);
    return ok;
}

bool ReferenceFrame::EndWork(const std::string& systemTag, std::vector<EndedWork>& ended) {
    ended.clear();
    Instance* instance = Require(systemTag);
    if (!instance) return false;
    const auto context = instance->Main->DTMContext();
    if (!context || !context->GUIManager()) return true;
    framework::GUIManager& gm = *context->GUIManager();
    // Every registered user interface, nested pages included; one that opens meanwhile is
    // asked too.
    const auto endAll = [&] {
        bool allEnded = true;
        for (const std::string& id : gm.InvokeIds()) {
            const auto gui = std::dynamic_pointer_cast<dtm::IPrivateEndWork>(gm.GetGUI(id));
            if (!gui) continue;
            auto entry = std::find_if(ended.begin(), ended.end(),
                                      [&](const EndedWork& e) { return e.Gui == gui; });
            if (entry == ended.end()) {
                const auto control = std::dynamic_pointer_cast<widgets::UserControl>(gui);
                ended.push_back({control ? control->TypeName() : id, dtm::WorkEnd::None, gui});
                entry = ended.end() - 1;
            }
            const dtm::WorkEnd end = gui->IPrivateEndWork_EndWork();
            if (end > entry->End) entry->End = end;
            if (!gui->IPrivateEndWork_WorkEnded()) allEnded = false;
        }
        return allEnded;
    };
    if (endAll()) return true;
    Log("  (the user interfaces end their work)");
    return Wait(endAll, "end of the work of the user interfaces");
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
    // The channel goes even when the DTM still holds it: its connection ends with it.
    return ReleaseChannel(*instance, false);
}

bool ReferenceFrame::ReleaseChannel(Instance& instance, bool keepRefused) {
    bool ok = true;
    const size_t before = instance.Container->Count("OnPreparedToReleaseCommunication");
    Log("  -> IDtm_PrepareToReleaseCommunication");
    if (instance.Dtm->IDtm_PrepareToReleaseCommunication()) {
        ok = Wait(
            [&] { return instance.Container->Count("OnPreparedToReleaseCommunication") > before; },
            "OnPreparedToReleaseCommunication");
    } else {
        ok = Fail("the DTM could not prepare the release of its communication");
    }
    if (!ok && keepRefused) return false;
    Log("  -> IDtm_ReleaseCommunication");
    if (!instance.Dtm->IDtm_ReleaseCommunication()) {
        ok = Fail("the DTM could not release its communication");
        if (keepRefused) return false;
    }
    instance.Channel.reset();
    ReadFunctions(instance);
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
        if (!element || !IsListedParameter(*element)) continue;
        if (!needle.empty() && platform::LCase(element->Name).find(needle) == std::string::npos &&
            platform::LCase(element->Label()).find(needle) == std::string::npos) {
            continue;
        }
        rows.push_back(ParameterRowOf(*element, *context));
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
    return ParameterRowOf(*element, *context);
}

std::optional<ParameterDetail> ReferenceFrame::Detail(const std::string& systemTag,
                                                      const std::string& path) const {
    const Instance* instance = Require(systemTag);
    if (!instance) return std::nullopt;
    const auto context = instance->Main->DTMContext();
    if (!context || !context->Parameters()) return std::nullopt;
    const auto element = datamodel::AsDataElement(context->Parameters()->Find(path));
    if (!element || !IsListedParameter(*element)) return std::nullopt;
    return ParameterDetailOf(*element, *context);
}

bool ReferenceFrame::SetParameter(const std::string& systemTag, const std::string& path,
                                  const std::string& value) {
    Instance* instance = Require(systemTag);
    if (!instance) return false;
    const auto context = instance->Main->DTMContext();
    const auto element = context && context->Parameters()
                             ? datamodel::AsDataElement(context->Parameters()->Find(path))
                             : nullptr;
    if (!element || !IsListedParameter(*element)) return Fail("no parameter " + path);
    const bool secret = dtm::IsSecretElement(element->Name);
    Log("  -> edit " + element->Name + " = " + (secret ? framework::kMaskedValue : value));
    const size_t messages = instance->Container->ErrorMessages().size();
    const std::string refused = EditParameter(context, element, value);
    if (refused.empty()) return true;
    std::string text = element->Name + ": " + refused;
    // What the DTM reported while it refused the value.
    const auto reported = instance->Container->ErrorMessages();
    for (size_t i = messages; i < reported.size(); ++i) {
        text +=
            " (" + platform::Replace(platform::Replace(reported[i], "\r\n", " "), "\n", " ") + ")";
    }
    return Fail(text);
}

std::string ReferenceFrame::ParameterDocument(const std::string& systemTag) {
    Instance* instance = Require(systemTag);
    if (!instance) return "";
    const auto parameter = std::dynamic_pointer_cast<fdt::IDtmParameter>(instance->Main);
    return parameter ? parameter->IDtmParameter_GetParameters("FDT") : "";
}

std::vector<LeftOutParameter> ReferenceFrame::ParametersLeftOut(const std::string& systemTag) {
    std::vector<LeftOutParameter> leftOut;
    const Instance* instance = Require(systemTag);
    if (!instance) return leftOut;
    const auto context = instance->Main->DTMContext();
    if (!context || !context->Parameters()) return leftOut;
    // Asked of what the document carries: the project as every open run's end would leave it.
    const datamodel::RunEndView end(*context);
    for (const framework::DataElementPtr& item : context->Parameters()->Snapshot()) {
        const datamodel::DataElementRef element = datamodel::AsDataElement(item);
        if (!element ||
            !framework::ParameterXml::IsSelected(*element, framework::ParameterXml::kValuesOnly)) {
            continue;
        }
        const auto gap = element->GapInDocuments(*context);
        if (gap == datamodel::clsDataElement::DocumentGap::None) continue;
        leftOut.push_back({element->Name, element->Label(),
                           gap == datamodel::clsDataElement::DocumentGap::Refused,
                           datamodel::LeftOutLine(*context, *element)});
    }
    return leftOut;
}

std::optional<ParameterImport> ReferenceFrame::ImportParameterDocument(
    const std::string& systemTag, const std::string& parameterXml) {
    Instance* instance = Require(systemTag);
    if (!instance) return std::nullopt;
    const auto parameter = std::dynamic_pointer_cast<fdt::IDtmParameter>(instance->Main);
    if (!parameter) {
        Fail("the DTM of " + systemTag + " takes no parameter document");
        return std::nullopt;
    }
    // The DTM announces its changes to its own user interfaces, not to the frame: the frame
    // tells them from its parameter document before and after.
    const auto texts = [&parameter] {
        std::map<std::string, std::string> byName;
        for (ParameterText& variable :
             ParseParameterDocument(parameter->IDtmParameter_GetParameters("FDT"))) {
            byName.emplace(std::move(variable.Name), std::move(variable.Text));
        }
        return byName;
    };
    const std::map<std::string, std::string> before = texts();
    // The elements a run of the instance holds as its own: the import leaves them out.
    const auto context = instance->Main->DTMContext();
    std::map<std::string, datamodel::DataElementRef> held;
    if (context && context->Parameters()) {
        for (const ParameterText& variable : ParseParameterDocument(parameterXml)) {
            const auto element =
                datamodel::AsDataElement(context->Parameters()->Find(variable.Name));
            if (element && framework::HeldByAnotherRun(*element)) held[variable.Name] = element;
        }
    }
    const size_t saves = instance->Container->Count("SaveRequest");
    ParameterImport result;
    result.Taken = parameter->IDtmParameter_SetParameters("FDT", parameterXml);
    // The save the DTM asked for while it took the document (SaveRequested, which owes a save
    // that failed to the next close).
    const auto requests = instance->Container->Calls("SaveRequest");
    for (size_t i = saves; i < requests.size(); ++i) {
        if (!requests[i].Success) result.SaveFailure = m_LastError;
    }
    const std::map<std::string, std::string> after = texts();
    // A value the import freed comes into the document (it left out what the project held no
    // valid value for), and one it left without a valid value goes out of it: both changed.
    std::set<std::string> names;
    for (const auto& entry : before) names.insert(entry.first);
    for (const auto& entry : after) names.insert(entry.first);
    for (const std::string& name : names) {
        const auto was = before.find(name);
        const auto now = after.find(name);
        if (was == before.end() || now == after.end() || was->second != now->second) {
            result.Changed.push_back(name);
        }
    }
    // Each one the document offers another value than the run's end would leave (the texts
    // are of that end) is named.
    for (const ParameterText& variable : ParseParameterDocument(parameterXml)) {
        const auto element = held.find(variable.Name);
        const auto it = after.find(variable.Name);
        if (element != held.end() && (it == after.end() || it->second != variable.Text)) {
            result.HeldByRun.push_back({element->second->Name, element->second->Label()});
        }
    }
    // The variables the import answered False for: each one whose text the instance's document
    // reads otherwise afterwards, but for those the import never takes (the DTM's state and
    // setting elements), which refuse nothing. Beside an open run that document carries what
    // the run's end would leave, while the row shows what the run holds and the refusal's reason
    // is judged on the configuration the rows show: the value held is the row's, and the end's
    // is named beside it where it differs. Where one of the two leaves the variable out (the
    // project holds no valid value for it there), the value its element holds there is named,
    // with why: the end that gives back a code its configuration does not offer leaves out a
    // value the row took.
    if (!result.Taken) {
        const std::map<std::string, std::string> shown = ShownTexts(context);
        // Without the rows' texts the document's stand for them.
        const std::map<std::string, std::string>& rows = shown.empty() ? after : shown;
        const auto textIn = [](const std::map<std::string, std::string>& texts,
                               const std::string& name) -> std::optional<std::string> {
            const auto it = texts.find(name);
            return it == texts.end() ? std::nullopt : std::optional<std::string>(it->second);
        };
        // A value a document leaves out is named by what its element holds, and why.
        const auto leftOut = [&](const datamodel::clsDataElement& element) {
            return !dtm::IsSecretElement(element.Name) &&
                   datamodel::CarriesNoValidValue(*context, element);
        };
        // The values the instance's document leaves out beside the rows: what the run's end
        // leaves is named once every row is.
        struct EndLeavesOut {
            size_t Index;
            datamodel::DataElementRef Element;
            bool RowShows;
        };
        std::vector<EndLeavesOut> endLeavesOut;
        for (ParameterText& variable : ParseParameterDocument(parameterXml)) {
            const auto element =
                context && context->Parameters()
                    ? datamodel::AsDataElement(context->Parameters()->Find(variable.Name))
                    : nullptr;
            if (element && element->IsNeverImported()) continue;
            const std::optional<std::string> atEndText = textIn(after, variable.Name);
            if (atEndText == variable.Text) continue;
            const std::optional<std::string> rowText = textIn(rows, variable.Name);
            const bool rowLeftOut = !rowText && element && leftOut(*element);
            std::string reason =
                element ? ImportRefusalReason(*context, *element, variable.Text, rowLeftOut) : "";
            std::string held = rowText ? *rowText : rowLeftOut ? HeldText(*context, *element) : "";
            std::string atEnd;
            if (atEndText && atEndText != rowText) atEnd = *atEndText;
            if (!atEndText && element && &rows != &after) {
                endLeavesOut.push_back({result.Differing.size(), element, rowText.has_value()});
            }
            result.Differing.push_back({std::move(variable.Name), std::move(variable.Text),
                                        std::move(held), std::move(reason), std::move(atEnd)});
        }
        if (!endLeavesOut.empty()) {
            // What the run's end leaves, judged on the configuration it leaves.
            const datamodel::RunEndView end(*context);
            for (const EndLeavesOut& one : endLeavesOut) {
                DifferingValue& value = result.Differing[one.Index];
                if (!leftOut(*one.Element)) continue;
                const std::string held = HeldText(*context, *one.Element);
                if (one.RowShows || held != value.Held) {
                    value.AtEnd =
                        held + " (" + ImportRefusalReason(*context, *one.Element, held, true) + ")";
                }
            }
        }
    }
    return result;
}

// --- Functions and documents -------------------------------------------------------------------

std::vector<FunctionEntry> ReferenceFrame::Functions(const std::string& systemTag) {
    return ParseFunctionList(FunctionsXml(systemTag));
}

std::string ReferenceFrame::FunctionsXml(const std::string& systemTag) {
    Instance* instance = Require(systemTag);
    if (!instance) return "";
    // Read again: the list follows the DTM's state (an automatic connection that ended since
    // the channel was handed over, for one).
    ReadFunctions(*instance);
    return instance->FunctionsXml;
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

bool ReferenceFrame::PrintRequested(const std::string& systemTag, const std::string& functionCall) {
    Instance* instance = Find(systemTag);
    if (!instance) return Fail("print request of an instance that is not open: " + systemTag);
    const auto doc = std::dynamic_pointer_cast<fdt::IDtmDocumentation>(instance->Main);
    if (!doc) return Fail("the DTM does not offer IDtmDocumentation");
    PrintedDocument printed;
    printed.FunctionCall = functionCall;
    printed.FunctionId = FunctionIdOfCall(functionCall);
    Log(fmt::format("  -> IDtmDocumentation_GetDocumentation({}) to print", printed.FunctionId));
    printed.Xml = doc->IDtmDocumentation_GetDocumentation(functionCall);
    if (printed.Xml.empty()) {
        return Fail(fmt::format("no documentation to print for function {}", printed.FunctionId));
    }
    instance->Printed.push_back(std::move(printed));
    return true;
}

const std::vector<PrintedDocument>& ReferenceFrame::Printed(const std::string& systemTag) const {
    static const std::vector<PrintedDocument> none;
    const Instance* instance = Find(systemTag);
    return instance ? instance->Printed : none;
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
