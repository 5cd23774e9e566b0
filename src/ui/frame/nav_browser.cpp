#include "ui/frame/nav_browser.h"

#include "dtm/nav_helpers.h"
#include "dtm/trace.h"
#include "platform/vb_string.h"
#include "platform/xml.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/ctl_nav_status_window.h"

namespace ui {

namespace {

// The first shown "node" below parent (depth first, document order) whose attribute equals
// value; hidden nodes hide their sub-trees.
platform::XmlNode FindShownNode(const platform::XmlNode& parent, const std::string& attribute,
                                const std::string& value) {
    for (const platform::XmlNode& child : parent.ChildNodes()) {
        if (child.NodeName() != "node" || dtm::IsTreeNodeHidden(child)) continue;
        if (child.GetAttribute(attribute) == value) return child;
        if (platform::XmlNode found = FindShownNode(child, attribute, value)) return found;
    }
    return {};
}

}  // namespace

class NavBrowser::PageArea : public framework::NavContainer {
  public:
    std::vector<framework::NavGUIControl>& Controls() { return m_GUIControls; }
};

class NavBrowser::TreeView : public framework::NavTreeView {
  public:
    explicit TreeView(NavBrowser& browser) : m_Browser(browser) {}

    std::string TreeXML() const override { return m_Xml; }
    void SetTreeXML(const std::string& xml) override {
        m_Xml = xml;
        m_Doc = platform::XmlDocument::Create();
        if (!m_Doc->LoadXml(xml)) m_Doc.reset();
        // The selection stays on a node the new tree still shows (with its new caption).
        platform::XmlNode root = m_Doc ? m_Doc->DocumentElement() : platform::XmlNode();
        platform::XmlNode kept = m_Selected && root && root.NodeName() == "treeview"
                                     ? FindShownNode(root, "key", m_Selected->Key)
                                     : platform::XmlNode();
        if (kept) {
            m_Selected->Text = kept.GetAttribute("caption").value_or("");
        } else {
            m_Selected.reset();
        }
    }
    bool SelectNode(const std::string& attribute, const std::string& value) override {
        if (!m_Doc) return false;
        platform::XmlNode root = m_Doc->DocumentElement();
        if (!root || root.NodeName() != "treeview") return false;
        platform::XmlNode node = FindShownNode(root, attribute, value);
        if (!node) return false;
        Node selected{node.GetAttribute("key").value_or(""),
                      node.GetAttribute("caption").value_or("")};
        if (!m_Browser.ReleaseGUIControls()) return false;
        m_Selected = selected;
        m_Browser.OnSelect(selected.Key, node.GetAttribute("ctl").value_or(""));
        return true;
    }
    std::optional<Node> SelectedNode() const override { return m_Selected; }

  private:
    NavBrowser& m_Browser;
    std::string m_Xml;
    std::shared_ptr<platform::XmlDocument> m_Doc;
    std::optional<Node> m_Selected;
};

std::shared_ptr<NavBrowser> NavBrowser::Create() {
    return std::shared_ptr<NavBrowser>(new NavBrowser());
}

NavBrowser::~NavBrowser() = default;

std::shared_ptr<framework::NavContainer> NavBrowser::GetNavContainer() const {
    return m_Container;
}

std::shared_ptr<framework::NavTreeView> NavBrowser::GetNavTreeView() const {
    return m_TreeView;
}

bool NavBrowser::LoadNavigation(const std::string& file) {
    auto doc = platform::XmlDocument::Create();
    if (!doc->Load(file)) return false;
    platform::XmlNode root = doc->DocumentElement();
    if (!root || root.NodeName() != "navigation") return false;
    if (!ReleaseGUIControls()) return false;

    m_Container.reset();
    m_Headline.reset();
    m_Toolbar.reset();
    m_TreeView.reset();
    m_StatusBar.reset();
    m_StatusBarExt.reset();
    for (const platform::XmlNode& part : root.ChildNodes()) {
        if (part.NodeName() != "part") continue;
        const std::string name = part.GetAttribute("name").value_or("");
        if (name == "NavContainer") m_Container = std::make_shared<PageArea>();
        if (name == "NavHeadline") m_Headline = std::make_shared<framework::NavHeadline>();
        if (name == "NavToolbar") m_Toolbar = std::make_shared<framework::NavToolbar>();
        if (name == "NavTreeView") m_TreeView = std::make_shared<TreeView>(*this);
        if (name == "NavStatusBar") m_StatusBar = std::make_shared<framework::NavStatusBar>();
        if (name == "NavStatusBarExt") {
            m_StatusBarExt = std::make_shared<framework::NavStatusBarExt>();
        }
    }
    m_File = file;
    if (m_Container && m_Headline && m_Toolbar && m_TreeView && m_StatusBar && m_StatusBarExt) {
        NavigationLoaded.Raise();
    }
    return true;
}

platform::ObjectPtr NavBrowser::Part(const std::string& name) const {
    if (name == "NavContainer") return m_Container;
    if (name == "NavHeadline") return m_Headline;
    if (name == "NavToolbar") return m_Toolbar;
    if (name == "NavTreeView") return m_TreeView;
    if (name == "NavStatusBar") return m_StatusBar;
    if (name == "NavStatusBarExt") return m_StatusBarExt;
    return nullptr;
}

std::shared_ptr<framework::NavFrame> NavBrowser::Frame(const std::string& name) const {
    for (const auto& frame : m_Frames) {
        if (frame->Name == name) return frame;
    }
    return nullptr;
}

std::shared_ptr<widgets::Control> NavBrowser::FrameControl(const std::string& frame) const {
    auto found = Frame(frame);
    return found ? found->Control : nullptr;
}

void NavBrowser::SetFrameLayout(int32_t layout, const std::vector<platform::Variant>& frames) {
    std::vector<std::shared_ptr<framework::NavFrame>> next;
    for (const platform::Variant& entry : frames) {
        const std::string name = entry.IsNumericType()
                                     ? framework::NavFrameHelper::FrameName(platform::CLng(entry))
                                     : platform::CStr(entry);
        if (name.empty() ||
            std::any_of(next.begin(), next.end(), [&](const auto& f) { return f->Name == name; })) {
            continue;
        }
        auto frame = Frame(name);
        if (!frame) {
            frame = std::make_shared<framework::NavFrame>();
            frame->Name = name;
        }
        next.push_back(frame);
    }
    m_Frames = std::move(next);
    m_Layout = layout;
    for (const auto& frame : m_Frames) {
        if (frame->Control) continue;
        if (frame->Name == ctlNavStatusWindow::kFrameName) {
            auto window = std::make_shared<ctlNavStatusWindow>();
            window->SetFrameHost(this);
            framework::NavFrameHelper::AttachToFrame(this, window, frame->Name);
        } else if (frame->Name == ctlNavInfo::kFrameName) {
            framework::NavFrameHelper::AttachToFrame(this, std::make_shared<ctlNavInfo>(),
                                                     frame->Name);
        }
    }
}

std::vector<std::string> NavBrowser::FrameNames() const {
    std::vector<std::string> names;
    for (const auto& frame : m_Frames) names.push_back(frame->Name);
    return names;
}

bool NavBrowser::ClickToolbarButton(int32_t number) {
    if (!m_Toolbar || number < 1 || number > framework::NavToolbar::kButtons) return false;
    auto button = m_Toolbar->Button(number);
    if (!button->Visible || !button->Enabled || m_Toolbar->Locked) return false;
    ToolbarButtonClick.Raise(number);
    return true;
}

bool NavBrowser::ClickTreeNode(const std::string& key) {
    if (!m_TreeView || !m_TreeView->Enabled) return false;
    return m_TreeView->SelectNode("key", key);
}

bool NavBrowser::ClickPrintItem(const std::string& key) {
    if (!m_Toolbar || m_Toolbar->Locked) return false;
    for (const auto& item : m_Toolbar->PrintItems()) {
        if (item->Key == key) {
            ToolbarMenuItemClick.Raise(key);
            return true;
        }
    }
    return false;
}

bool NavBrowser::ReleaseGUIControls() {
    if (!m_Container || m_Container->Controls().empty()) return true;
    bool canRelease = true;
    QueryReleaseGUIControls.Raise(canRelease);
    if (!canRelease) return false;
    m_Container->Controls().clear();
    return true;
}

bool NavBrowser::OnSelect(const std::string& key, const std::string& ctl) {
    if (m_Container && !ctl.empty()) {
        std::shared_ptr<widgets::UserControl> page = CreateControl(ctl);
        if (!page) {
            dtm::WriteTrace("ctlNavBrowser-NodeSelected", "unknown control " + ctl, nullptr);
        } else {
            m_Container->Controls().push_back({"NavPage" + std::to_string(++m_PageCount), page});
            GUIControlCreated.Raise(page, key);
        }
    }
    NodeSelected.Raise();
    return true;
}

}  // namespace ui
