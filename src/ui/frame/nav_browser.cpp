#include "ui/frame/nav_browser.h"

#include <algorithm>

#include "dtm/nav_helpers.h"
#include "dtm/page_interfaces.h"
#include "dtm/trace.h"
#include "platform/event_loop.h"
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

// The first shown node of the tree, the start of a tree that has lost the selected node
// without a shown ancestor.
platform::XmlNode FirstShownNode(const platform::XmlNode& root) {
    for (const platform::XmlNode& child : root.ChildNodes()) {
        if (child.NodeName() == "node" && !dtm::IsTreeNodeHidden(child)) return child;
    }
    return {};
}

// The keys of the ancestors of the node with that key, nearest first.
std::vector<std::string> AncestorKeys(const platform::XmlNode& root, const std::string& key) {
    std::vector<std::string> keys;
    for (const platform::XmlNode& child : root.ChildNodes()) {
        if (child.NodeName() != "node") continue;
        if (child.GetAttribute("key") == key) return {child.GetAttribute("key").value_or("")};
        keys = AncestorKeys(child, key);
        if (!keys.empty()) {
            keys.push_back(child.GetAttribute("key").value_or(""));
            return keys;
        }
    }
    return keys;
}

}  // namespace

class NavBrowser::PageArea : public framework::NavContainer {
  public:
    std::vector<framework::NavGUIControl>& Controls() { return m_GUIControls; }
};

class NavBrowser::TreeView : public framework::NavTreeView,
                             public std::enable_shared_from_this<NavBrowser::TreeView> {
  public:
    explicit TreeView(NavBrowser& browser) : m_Browser(browser) {}

    std::string TreeXML() const override { return m_Xml; }
    void SetTreeXML(const std::string& xml) override {
        m_Xml = xml;
        m_Doc = platform::XmlDocument::Create();
        if (!m_Doc->LoadXml(xml)) m_Doc.reset();
        // The selection stays on a node the new tree still shows (with its new caption).
        if (!m_Selected) return;
        if (platform::XmlNode kept = FindShownNode(Root(), "key", m_Selected->Key)) {
            m_Selected->Text = kept.GetAttribute("caption").value_or("");
            m_Ancestors = AncestorKeys(Root(), m_Selected->Key);
            m_DroppedPageRefused = false;
            return;
        }
        // A page that refused once is not asked at every later reload (the reads of an open
        // live list reload the tree again and again): it tells when it is back at its start
        // (FollowDroppedSelection), and another node or the container's release asks it.
        if (!m_DroppedPageRefused) FollowDroppedNode();
    }
    // The selected node is one the tree does not show (its page refused to close).
    bool SelectionDropped() const {
        return m_Selected && !FindShownNode(Root(), "key", m_Selected->Key);
    }
    // The tree lacks the selected node: its page is asked to close, and when it agrees (or
    // there is none) the nearest ancestor the tree still shows is selected, else the tree's
    // first node. A page that refuses (a method at work) stays open and selected.
    void FollowDroppedNode() {
        // A tree loaded while the page is being released is taken as it is; the release
        // selects in the newest tree.
        if (m_FollowingDroppedNode || !SelectionDropped()) return;
        m_FollowingDroppedNode = true;
        struct Following {
            bool& Flag;
            ~Following() { Flag = false; }
        } following{m_FollowingDroppedNode};
        ReleaseDroppedPage();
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
        m_DroppedPageRefused = false;
        m_Selected = selected;
        m_Ancestors = AncestorKeys(root, selected.Key);
        m_Browser.OnSelect(selected.Key, node.GetAttribute("ctl").value_or(""));
        return true;
    }
    std::optional<Node> SelectedNode() const override { return m_Selected; }

  private:
    platform::XmlNode Root() const {
        platform::XmlNode root = m_Doc ? m_Doc->DocumentElement() : platform::XmlNode();
        return root && root.NodeName() == "treeview" ? root : platform::XmlNode();
    }

    void ReleaseDroppedPage() {
        if (!m_Browser.ReleaseGUIControls()) {
            m_DroppedPageRefused = true;
            return;
        }
        m_DroppedPageRefused = false;
        m_Selected.reset();
        const platform::XmlNode root = Root();
        if (!root) return;
        platform::XmlNode next;
        // m_Ancestors holds the keys of the dropped node and of its ancestors, nearest first.
        for (size_t n = 1; n < m_Ancestors.size() && !next; ++n) {
            next = FindShownNode(root, "key", m_Ancestors[n]);
        }
        if (!next) next = FirstShownNode(root);
        if (!next) return;
        m_Selected =
            Node{next.GetAttribute("key").value_or(""), next.GetAttribute("caption").value_or("")};
        m_Ancestors = AncestorKeys(root, m_Selected->Key);
        m_Browser.OnSelect(m_Selected->Key, next.GetAttribute("ctl").value_or(""));
    }

    NavBrowser& m_Browser;
    std::string m_Xml;
    std::shared_ptr<platform::XmlDocument> m_Doc;
    std::optional<Node> m_Selected;
    // The selected node's key and its ancestors' keys, nearest first, as the last tree that
    // showed it had them.
    std::vector<std::string> m_Ancestors;
    bool m_FollowingDroppedNode = false;
    // The page of the selected node refused its release after a tree dropped that node.
    bool m_DroppedPageRefused = false;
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

bool NavBrowser::HostsDroppedPage(const widgets::Control& page) const {
    if (!m_Container || !m_TreeView || !m_TreeView->SelectionDropped()) return false;
    const auto& hosted = m_Container->Controls();
    return std::any_of(hosted.begin(), hosted.end(),
                       [&](const framework::NavGUIControl& c) { return c.object.get() == &page; });
}

void NavBrowser::FollowDroppedSelection() {
    if (m_TreeView) m_TreeView->FollowDroppedNode();
}

bool NavBrowser::OnSelect(const std::string& key, const std::string& ctl) {
    if (m_Container && !ctl.empty()) {
        std::shared_ptr<widgets::UserControl> page = CreateControl(ctl);
        if (!page) {
            dtm::WriteTrace("ctlNavBrowser-NodeSelected", "unknown control " + ctl, nullptr);
        } else {
            m_Container->Controls().push_back({"NavPage" + std::to_string(++m_PageCount), page});
            // A method whose node the tree dropped while it was at work goes once it is back
            // at its start with nothing owed on the line, and runs nothing meanwhile.
            page->Subscribe(dtm::kMethodAtStartEvent,
                            [weak = weak_from_this(), raw = page.get()](widgets::EventParams& p) {
                                const auto self = weak.lock();
                                if (!self || !self->HostsDroppedPage(*raw)) return;
                                if (p.size() > 1) p[1] = platform::Variant(true);
                                if (p.empty() || !platform::CBool(p[0])) return;
                                platform::EventLoop::Current().Post([weak] {
                                    if (const auto browser = weak.lock()) {
                                        browser->FollowDroppedSelection();
                                    }
                                });
                            });
            GUIControlCreated.Raise(page, key);
        }
    }
    NodeSelected.Raise();
    return true;
}

}  // namespace ui
