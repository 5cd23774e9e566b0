#include "dtm/navigation.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "dtm/dtm_state.h"
#include "dtm/i_navig_tree_receiver.h"
#include "dtm/nav_helpers.h"
#include "dtm/trace.h"
#include "dtm/tree_visibility_hook.h"
#include "framework/dtm_context.h"
#include "framework/gui_manager.h"
#include "framework/op_phase.h"
#include "framework/xml_helpers.h"
#include "platform/host_services.h"
#include "platform/vb_error.h"
#include "platform/xml.h"

namespace dtm {

namespace {

constexpr const char* kUpdateSource = "clsNavigation-UpdateCurTreeStructure";

std::string Report(const std::exception& error) {
    if (const auto* vb = dynamic_cast<const platform::VbError*>(&error)) {
        return "Error " + std::to_string(vb->Number()) + ": " + vb->Description();
    }
    return std::string("Error: ") + error.what();
}

// Shows or hides the first tree node of every function of the list: shown when its "Status"
// child has "enabled" equal to "1", hidden otherwise. A later entry of the same function id
// decides over an earlier one; a function id that no node carries changes nothing.
void ApplyFunctionStatus(platform::XmlDocument& functions, platform::XmlDocument& tree) {
    for (const platform::XmlNode& entry : functions.SelectNodes("FDT/Functions//*")) {
        const std::string name = entry.NodeName();
        if (name != "Function" && name != "StandardFunction") continue;
        const std::optional<std::string> functionId = entry.GetAttribute("functionId");
        if (!functionId) continue;
        platform::XmlNode node = SelectNodeByAttribute(tree, "functionId", *functionId);
        if (!node) continue;
        bool enabled = false;
        for (const platform::XmlNode& child : entry.ChildNodes()) {
            if (child.NodeName() != "Status") continue;
            enabled = child.GetAttribute("enabled") == "1";
            break;
        }
        SetTreeNodeHidden(node, !enabled);
    }
}

const std::shared_ptr<const std::string>& EmptyTree() {
    static const auto empty = std::make_shared<const std::string>();
    return empty;
}

// The XML text of a tree file, loaded once per process: every instance shows the same tree
// file. A file written anew (other time or size) is loaded again. Empty when the file is
// missing or not well-formed.
std::shared_ptr<const std::string> SharedTreeText(const std::filesystem::path& file) {
    struct Loaded {
        std::filesystem::file_time_type Time;
        std::uintmax_t Size = 0;
        std::shared_ptr<const std::string> Text;
    };
    static std::mutex lock;
    static std::map<std::filesystem::path, Loaded> loaded;
    std::error_code error;
    const auto time = std::filesystem::last_write_time(file, error);
    const std::uintmax_t size = error ? 0 : std::filesystem::file_size(file, error);
    if (error) return EmptyTree();
    std::lock_guard<std::mutex> guard(lock);
    Loaded& entry = loaded[file];
    if (!entry.Text || entry.Time != time || entry.Size != size) {
        const auto doc = platform::XmlDocument::Create();
        entry = {time, size,
                 doc->Load(file) ? std::make_shared<const std::string>(doc->Xml()) : EmptyTree()};
    }
    return entry.Text;
}

}  // namespace

clsNavigation::clsNavigation() : m_InitialTree(EmptyTree()), m_StoredTree(EmptyTree()) {}

void clsNavigation::AttachDTMContext(framework::DTMContext& DTMContext) {
    m_DTMContext.SetItem(DTMContext.shared_from_this());
    m_InitialTree = EmptyTree();
    try {
        if (DTMContext.XMLHelpers()) {
            m_InitialTree = SharedTreeText(DTMContext.XMLHelpers()->XMLDataPath() / kTreeFileName);
        }
    } catch (const std::exception&) {
        m_InitialTree = EmptyTree();
    }
    m_StoredTree = m_InitialTree;
}

std::shared_ptr<framework::DTMContext> clsNavigation::DTMContext() const {
    return m_DTMContext.ItemAs<framework::DTMContext>();
}

void clsNavigation::SetCurTreeStructure(const std::string& New_CurTreeStructure) {
    if (New_CurTreeStructure == *m_StoredTree) return;
    m_StoredTree = std::make_shared<const std::string>(New_CurTreeStructure);
    UpdateCurTreeStructure();
}

std::string clsNavigation::CurTreeStructure() const {
    const auto context = DTMContext();
    if (!context) return *m_StoredTree;
    try {
        return ComputeCurrentTree(*context);
    } catch (const std::exception& error) {
        // No device configuration to read (no data model yet): no current tree.
        WriteTrace("clsNavigation-CurTreeStructure", "ErrMark: " + Report(error), context.get());
        return {};
    }
}

std::string clsNavigation::ComputeCurrentTree(framework::DTMContext& context) const {
    const auto tree = platform::XmlDocument::Create();
    if (!tree->LoadXml(*m_StoredTree)) {
        context.MessageBox(GetXmlParseErrorText(tree.get()), platform::vbOKOnly);
        return {};
    }

    if (const auto& functionMan = context.FunctionMan()) {
        const std::shared_ptr<DTMState> state = DTMStateOf(context);
        framework::OpPhase phase;
        framework::OpPhase& lastOpPhase = state && state->LastOpPhase ? *state->LastOpPhase : phase;
        const std::string list = functionMan->IPrivateFunctions_GetFunctions(context, lastOpPhase);
        std::shared_ptr<platform::XmlDocument> functions;
        if (!framework::XMLHelpers::createDocFromXML(functions, list)) {
            context.ErrorMessage(framework::XMLHelpers::getParseErrorText(*functions));
            return {};
        }
        ApplyFunctionStatus(*functions, *tree);
    }

    ApplyTreeVisibilityHook(context, *tree);
    return tree->Xml();
}

void clsNavigation::UpdateCurTreeStructure() {
    const auto context = DTMContext();
    WriteTrace(kUpdateSource, "Begin", context.get());
    if (!context || !context->GUIManager()) {
        WriteTrace(kUpdateSource, "End", context.get());
        return;
    }
    const std::vector<std::string> invokeIds = context->GUIManager()->InvokeIds();
    WriteTrace(kUpdateSource, "Set coll", context.get());
    // Pages, methods and nested controls take no tree.
    std::vector<std::pair<std::string, std::shared_ptr<INavigTreeReceiver>>> receivers;
    for (const std::string& invokeId : invokeIds) {
        if (auto receiver = std::dynamic_pointer_cast<INavigTreeReceiver>(
                context->GUIManager()->GetGUI(invokeId))) {
            receivers.emplace_back(invokeId, std::move(receiver));
        }
    }

    // Computed with no container open too, so that a tree file that does not parse is
    // reported when the configuration changes, not only once a navigation opens.
    std::string tree;
    try {
        tree = ComputeCurrentTree(*context);
    } catch (const std::exception& error) {
        // The rule or page that asked for the recompute must not fail for the tree.
        WriteTrace(kUpdateSource, "ErrMark: " + Report(error), context.get());
        WriteTrace(kUpdateSource, "End", context.get());
        return;
    }

    for (const auto& [invokeId, receiver] : receivers) {
        WriteTrace(kUpdateSource, "Set NavigContainer = Nothing", context.get());
        WriteTrace(kUpdateSource, "Set NavigContainer", context.get());
        try {
            receiver->INavigTreeReceiver_SetGuiTreeStructure(tree);
        } catch (const std::exception& error) {
            // One receiver that fails does not keep the tree from the others.
            WriteTrace(kUpdateSource, invokeId + ": " + Report(error), context.get());
        }
    }
    WriteTrace(kUpdateSource, "End", context.get());
}

}  // namespace dtm
