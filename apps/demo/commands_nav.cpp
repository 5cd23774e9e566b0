#include "commands_nav.h"

#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "commands_method.h"
#include "commands_ui.h"
#include "datamodel/data_element.h"
#include "dtm/dtm_state.h"
#include "dtm/main/dtm_main.h"
#include "dtm/nav_helpers.h"
#include "dtm/navigation.h"
#include "frame/page_view.h"
#include "frame/parameter_view.h"
#include "framework/user_access.h"
#include "platform/atomic_file.h"
#include "platform/vb_string.h"
#include "platform/xml.h"
#include "rules/service_access.h"
#include "rules/tree_visibility.h"
#include "session.h"
#include "ui/frame/control_pictures.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/ctl_nav_status_window.h"
#include "ui/frame/ctl_navig_container.h"
#include "ui/frame/frame_control.h"
#include "ui/frame/nav_ctrl_helpers.h"
#include "ui/methods/method_template.h"

namespace demo {

namespace {

struct TreeNode {
    std::string Key;
    std::string Caption;
    std::string Ctl;
    int32_t Function = 0;  // the FDT function whose user interface the node's page is, or 0
};

// Calls visit(node, level) for every shown node, depth first in document order.
template <class F>
void WalkShownNodes(const platform::XmlNode& parent, int level, F&& visit) {
    for (const platform::XmlNode& node : parent.ChildNodes()) {
        if (node.NodeName() != "node" || dtm::IsTreeNodeHidden(node)) continue;
        visit(node, level);
        WalkShownNodes(node, level + 1, visit);
    }
}

TreeNode NodeOf(const platform::XmlNode& node) {
    const std::string function = node.GetAttribute("functionId").value_or("");
    return {node.GetAttribute("key").value_or(""), node.GetAttribute("caption").value_or(""),
            node.GetAttribute("ctl").value_or(""),
            static_cast<int32_t>(std::strtol(function.c_str(), nullptr, 10))};
}

// The shown node whose key is text, else the first whose caption is text (any case).
std::optional<TreeNode> FindShownNode(const std::string& treeXml, const std::string& text) {
    const auto doc = platform::XmlDocument::Create();
    if (!doc->LoadXml(treeXml)) return std::nullopt;
    std::optional<TreeNode> byKey;
    std::optional<TreeNode> byCaption;
    WalkShownNodes(doc->DocumentElement(), 0, [&](const platform::XmlNode& node, int) {
        const TreeNode found = NodeOf(node);
        if (!byKey && found.Key == text) byKey = found;
        if (!byCaption && platform::SameText(found.Caption, text)) byCaption = found;
    });
    return byKey ? byKey : byCaption;
}

std::shared_ptr<ui::ctlNavigContainer> OpenContainer(Session& s) {
    if (s.NavigationId.empty() || !s.Interfaces().IsOpen(s.NavigationId)) return nullptr;
    return std::dynamic_pointer_cast<ui::ctlNavigContainer>(s.Interfaces().Control(s.NavigationId));
}

bool WriteFile(Session& s, const std::string& file, const std::string& text) {
    std::string error;
    if (!platform::WriteFileAtomically(file, text, error)) return s.Error(error);
    s.Out() << fmt::format("  picture written to {}\n", file);
    return true;
}

// The instance's navigation tree as the current user's tree shows it (hidden nodes marked);
// null (reported) when there is none.
std::shared_ptr<platform::XmlDocument> InstanceTree(Session& s) {
    const auto dtm = s.Frame().Dtm(s.Tag());
    const auto context = dtm ? dtm->DTMContext() : nullptr;
    const auto state = context ? dtm::DTMStateOf(*context) : nullptr;
    const auto navigation =
        state ? std::dynamic_pointer_cast<dtm::clsNavigation>(state->Navigation) : nullptr;
    if (!navigation) {
        s.Error("the instance has no navigation tree");
        return nullptr;
    }
    const std::string tree = ui::ExpandTreeTexts(navigation->CurTreeStructure(), context.get());
    auto doc = platform::XmlDocument::Create();
    if (!doc->LoadXml(tree)) {
        s.Error("the navigation tree cannot be computed");
        return nullptr;
    }
    return doc;
}

// The chain of nodes from the tree's top down to the node whose control is ctl; empty when no
// node has it. A shown node wins over a hidden one.
std::vector<platform::XmlNode> NodeChainOf(const platform::XmlNode& parent, const std::string& ctl,
                                           std::vector<platform::XmlNode>& chain,
                                           std::vector<platform::XmlNode>& hidden) {
    for (const platform::XmlNode& node : parent.ChildNodes()) {
        if (node.NodeName() != "node") continue;
        chain.push_back(node);
        if (node.GetAttribute("ctl").value_or("") == ctl) {
            const bool shown = std::none_of(chain.begin(), chain.end(),
                                            [](const auto& n) { return dtm::IsTreeNodeHidden(n); });
            if (shown) return chain;
            if (hidden.empty()) hidden = chain;
        }
        if (auto found = NodeChainOf(node, ctl, chain, hidden); !found.empty()) return found;
        chain.pop_back();
    }
    return {};
}

}  // namespace

std::string RefusedByTree(Session& s, const std::string& ctl, const std::string& name) {
    const auto doc = InstanceTree(s);
    if (!doc) return "the navigation tree cannot be computed";
    std::vector<platform::XmlNode> chain;
    std::vector<platform::XmlNode> hidden;
    if (!NodeChainOf(doc->DocumentElement(), ctl, chain, hidden).empty()) return "";
    if (hidden.empty()) return "the navigation tree has no node of " + name;
    std::vector<std::string> captions;
    bool service = false;
    bool maintenance = false;
    for (const platform::XmlNode& node : hidden) {
        captions.push_back(node.GetAttribute("caption").value_or(""));
        if (!dtm::IsTreeNodeHidden(node)) continue;
        const auto access = rules::AccessNeeded(node.GetAttribute("key").value_or(""));
        service = service || access == rules::NodeAccess::Service;
        maintenance = maintenance || access == rules::NodeAccess::Maintenance;
    }
    const auto dtm = s.Frame().Dtm(s.Tag());
    const auto context = dtm ? dtm->DTMContext() : nullptr;
    const auto password =
        context && context->Parameters()
            ? datamodel::AsDataElement(context->Parameters()->Find("ServicePassword"))
            : nullptr;
    const bool serviceGranted = password && rules::IsServiceAccessCode(password->TransientValue);
    const int32_t level = context && context->UserAccess() ? context->UserAccess()->UserLevel()
                                                           : framework::kUserLevelObserver;
    std::string reason;
    if (service && !serviceGranted) {
        reason = "it needs service access (set ServicePassword to the service code)";
    } else if (maintenance && level < framework::kUserLevelMaintenance) {
        reason = "it needs user level 2 (maintenance) or higher";
    } else {
        reason = "the converter's hardware and settings do not offer it";
    }
    return fmt::format("the tree does not show the node of {} ({}): {}", name,
                       platform::Join(captions, " > "), reason);
}

std::shared_ptr<ui::ctlNavigContainer> OpenNavigation(Session& s, bool makeCurrent) {
    if (auto container = OpenContainer(s)) {
        if (makeCurrent) s.Focus(s.NavigationId);
        return container;
    }
    if (!s.EnsureOpen()) return nullptr;
    const std::string id = s.OpenFunction(10);
    if (id.empty()) {
        s.Error(s.Interfaces().LastError());
        return nullptr;
    }
    s.NavigationId = id;
    if (makeCurrent) s.Focus(id);
    s.Out() << fmt::format("  navigation of {} open (invoke id {})\n", s.Tag(), id);
    const auto container = OpenContainer(s);
    if (const auto page = container ? container->HostedPage() : nullptr) SettlePage(s, *page);
    return container;
}

bool PrintSelection(Session& s, const ui::ctlNavigContainer& container) {
    const auto tree = container.Browser()->GetNavTreeView();
    const auto selected = tree ? tree->SelectedNode() : std::nullopt;
    if (!selected) return s.Error("no node is selected");
    s.Out() << fmt::format("  node {} ({})\n", selected->Text, selected->Key);
    const std::optional<TreeNode> node = FindShownNode(container.GuiTreeStructure(), selected->Key);
    const auto page = container.HostedPage();
    if (!page) {
        const bool folder = node && node->Ctl.find("no_contents") != std::string::npos;
        s.Out() << (folder || (node && ui::FindControlClass(node->Ctl)) ? "  no contents\n"
                                                                        : "  no page\n");
        return true;
    }
    // A page whose start failed stays in the page area with its design, bound to nothing.
    if (const auto started = std::dynamic_pointer_cast<ui::FrameControl>(page);
        started && started->InvokeId().empty()) {
        s.Err() << fmt::format("  (the page {} did not start; it shows its design)\n",
                               page->TypeName());
    }
    if (const auto method = std::dynamic_pointer_cast<ui::methods::MethodTemplate>(page)) {
        PrintStep(s, *method);
    } else {
        PrintForm(s, *page);
    }
    return true;
}

// The status bar's texts (the connection's and the data set's, as their pictures' tool tips
// tell them), and where the look's layout has their frames the status window and info line.
void PrintStatus(Session& s, const ui::ctlNavigContainer& container) {
    const auto browser = container.Browser();
    if (const auto bar = browser->GetNavStatusBar()) {
        std::vector<std::string> texts;
        for (const int32_t panel : {1, 2}) {
            const std::string text = frame::CleanDisplayText(bar->PanelToolTipText(panel));
            if (!text.empty()) texts.push_back(text);
        }
        if (bar->CyclicRefresh->Enabled) texts.push_back(bar->CyclicRefresh->Label);
        s.Out() << fmt::format("  status bar: {}\n", platform::Join(texts, " | "));
    }
    if (const auto window = std::dynamic_pointer_cast<ui::ctlNavStatusWindow>(
            browser->FrameControl(ui::ctlNavStatusWindow::kFrameName))) {
        s.Out() << fmt::format("  status window: {} | {}\n",
                               frame::CleanDisplayText(window->ConnectStateLabel()),
                               frame::CleanDisplayText(window->DataStateLabel()));
    }
    if (const auto info = std::dynamic_pointer_cast<ui::ctlNavInfo>(
            browser->FrameControl(ui::ctlNavInfo::kFrameName))) {
        s.Out() << fmt::format("  info line: {}\n", frame::CleanDisplayText(info->InfoLabel()));
    }
}

void DeclareTree(CLI::App&, CommandArgs&) {}

bool RunTree(Session& s, const CommandArgs&) {
    if (!s.EnsureOpen()) return false;
    const auto doc = InstanceTree(s);
    if (!doc) return false;
    s.Out() << fmt::format("  tree of {}:\n", s.Tag());
    WalkShownNodes(doc->DocumentElement(), 0, [&](const platform::XmlNode& node, int level) {
        const TreeNode n = NodeOf(node);
        s.Out() << fmt::format("  {}{} ({})\n", std::string(2 * level, ' '), n.Caption, n.Key);
    });
    return true;
}

void DeclareNav(CLI::App& app, CommandArgs& args) {
    args.Value = "open";
    app.add_option("action", args.Value, "open (kept open) or close the navigation")
        ->check(CLI::IsMember({"open", "close"}))
        ->capture_default_str();
    app.add_option("--svg", args.SvgFile, "write the picture of the navigation to this file");
}

bool RunNav(Session& s, const CommandArgs& a) {
    if (a.Value == "close") {
        if (!OpenContainer(s)) return s.Error("the navigation is not open");
        if (!s.CloseUserInterface(s.NavigationId)) return false;
        s.Out() << "  navigation closed\n";
        return true;
    }
    const auto container = OpenNavigation(s);
    if (!container) return false;
    bool ok = PrintSelection(s, *container);
    PrintStatus(s, *container);
    if (!a.SvgFile.empty()) ok = WriteFile(s, a.SvgFile, ui::ControlPicture(*container)) && ok;
    return ok;
}

void DeclareNode(CLI::App& app, CommandArgs& args) {
    app.add_option("node", args.Path,
                   "key or caption of a node (as tree prints them); "
                   "none: the selected node");
    app.add_option("--svg", args.SvgFile, "write the picture of the node's page to this file");
}

namespace {

// The navigation's page shows the node already: it is selected and its page started. Compared
// by the node's key, not by its control (several nodes share one control). A page that did not
// start (it shows its design) is selected anew.
bool ShownAlready(const ui::ctlNavigContainer& container, const TreeNode& node) {
    const auto tree = container.Browser()->GetNavTreeView();
    const auto selected = tree ? tree->SelectedNode() : std::nullopt;
    const auto page = std::dynamic_pointer_cast<ui::FrameControl>(container.HostedPage());
    return selected && selected->Key == node.Key && page && !page->InvokeId().empty();
}

}  // namespace

bool RunNode(Session& s, const CommandArgs& a) {
    // The navigation opened for the node joins the order of use behind those used: it becomes
    // current only with a node selected (or shown already), so a node that cannot be selected
    // leaves the current user interface as it was, the navigation closed before or not.
    const auto container = OpenNavigation(s, false);
    if (!container) return false;
    const std::optional<TreeNode> node =
        a.Path.empty() ? std::nullopt : FindShownNode(container->GuiTreeStructure(), a.Path);
    // The node the navigation shows: its page becomes current again as it is, so that what it
    // does (a recording, a simulation, a method at work) goes on; nothing is released.
    if (node && ShownAlready(*container, *node)) {
        s.Focus(s.NavigationId);
        s.Out() << fmt::format("  node {} ({}) is shown already: current again\n", node->Caption,
                               node->Key);
        const auto page = container->HostedPage();
        if (const auto method = std::dynamic_pointer_cast<ui::methods::MethodTemplate>(page)) {
            PrintStep(s, *method);
        } else {
            PrintForm(s, *page);
        }
        return a.SvgFile.empty() || WriteFile(s, a.SvgFile, ui::ControlPicture(*page));
    }
    // A method open already (by method, open-ui or identify open) becomes current again, not
    // the navigation: the node's page would be a second one, which does not start.
    if (node) {
        if (const auto open = FindOpen(s, node->Ctl);
            open.Control && open.InvokeId != s.NavigationId &&
            std::dynamic_pointer_cast<ui::methods::MethodTemplate>(open.Control)) {
            const bool ok = MakeCurrent(s, open);
            return a.SvgFile.empty()
                       ? ok
                       : WriteFile(s, a.SvgFile, ui::ControlPicture(*open.Control)) && ok;
        }
    }
    // A node that cannot be selected leaves the current user interface as it was.
    if (a.Path.empty()) s.Focus(s.NavigationId);
    if (!a.Path.empty()) {
        if (!node) return s.Error("no node '" + a.Path + "' in the tree (tree lists them)");
        const auto tree = container->Browser()->GetNavTreeView();
        if (!tree->Enabled) {
            return s.Error("the tree takes no selection now: another user has locked the data set");
        }
        // The page of a function's node works as the function's user interface does.
        if (ObservesValues(node->Function)) {
            if (!s.EnsureConnected()) return false;
            s.EnsureConverter().Device.EnableLiveObservedValues();
        }
        if (!container->Browser()->ClickTreeNode(node->Key)) {
            return s.Error("the page of the selected node cannot be closed now");
        }
        s.Focus(s.NavigationId);
        if (const auto page = container->HostedPage()) SettlePage(s, *page);
    }
    bool ok = PrintSelection(s, *container);
    if (!a.SvgFile.empty()) {
        const auto page = container->HostedPage();
        ok = (page ? WriteFile(s, a.SvgFile, ui::ControlPicture(*page))
                   : s.Error("the selected node has no page to draw")) &&
             ok;
    }
    return ok;
}

std::shared_ptr<widgets::UserControl> NavigationPage(Session& s) {
    const auto container = OpenContainer(s);
    return container ? container->HostedPage() : nullptr;
}

}  // namespace demo
