#pragma once
// NavBrowser: our headless navigation browser (framework::ctlNavBrowser).
//
// Navigation file: an XML file of the XML data folder, root "navigation", one child "part"
// per part the look shows, its attribute "name" one of NavContainer, NavHeadline, NavToolbar,
// NavTreeView, NavStatusBar, NavStatusBarExt. Loading a file creates the parts it names afresh
// (after the hosted pages agreed to their release) and raises NavigationLoaded when all six
// exist.
//
// Frame layout: SetFrameLayout(layout, frames) stacks the frames in the order given (the
// layout value is kept, 7000 being the one column the container asks for). A number names one
// of the browser's own frames (NavFrameHelper::FrameName: 1 tree, 2 headline, 3 tool bar, 4
// pages, 5 status bar, 6 extended status bar); a text names a frame for a hosted control: the
// browser puts a ctlNavStatusWindow into "StatusWindow" and a ctlNavInfo into "Info" and keeps
// them while later layouts keep the frame.
//
// Pages: selecting a tree node asks QueryReleaseGUIControls when pages are hosted (False keeps
// them and the old selection), drops them, and creates the control the node's "ctl" names
// through the control registry; it is hosted under a unique name ("NavPage" and a running
// number) and announced with GUIControlCreated before NodeSelected. A folder node opens the
// placeholder page it names like any other page; a "ctl" the registry lacks opens nothing and
// is traced.
//
// Tree: a new tree keeps the selection on a node it shows under the same key. A tree without
// the selected node asks QueryReleaseGUIControls for its page: a page that refuses (a method at
// work) stays open and selected, and later trees without that node do not ask it again (its
// refusal's messages show once); otherwise the page is dropped and the nearest ancestor the
// tree shows is selected as by the user, else the tree's first node (the start page). A method
// kept so tells (dtm::kMethodAtStartEvent) when it is back at its start: it is told to start no
// run, and once nothing it owes is on the line its page is asked again after the event loop
// has turned (it agrees then, without messages) and the selection follows as above.

#include <memory>
#include <string>
#include <vector>

#include "framework/nav_browser.h"

namespace ui {

class NavBrowser : public framework::ctlNavBrowser,
                   public std::enable_shared_from_this<NavBrowser> {
  public:
    static std::shared_ptr<NavBrowser> Create();
    ~NavBrowser() override;

    bool LoadNavigation(const std::string& file) override;
    const std::string& NavigationFile() const override { return m_File; }

    std::shared_ptr<framework::NavContainer> GetNavContainer() const override;
    std::shared_ptr<framework::NavHeadline> GetNavHeadline() const override { return m_Headline; }
    std::shared_ptr<framework::NavToolbar> GetNavToolbar() const override { return m_Toolbar; }
    std::shared_ptr<framework::NavTreeView> GetNavTreeView() const override;
    std::shared_ptr<framework::NavStatusBar> GetNavStatusBar() const override {
        return m_StatusBar;
    }
    std::shared_ptr<framework::NavStatusBarExt> GetNavStatusBarExt() const override {
        return m_StatusBarExt;
    }
    platform::ObjectPtr Part(const std::string& name) const override;
    std::shared_ptr<widgets::Control> FrameControl(const std::string& frame) const override;
    std::shared_ptr<framework::NavFrame> Frame(const std::string& name) const override;

    void SetFrameLayout(int32_t layout, const std::vector<platform::Variant>& frames) override;
    int32_t FrameLayout() const { return m_Layout; }
    // The frame names of the current layout, in order.
    std::vector<std::string> FrameNames() const;
    void SetAutoConnect(bool value) override { m_AutoConnect = value; }
    bool AutoConnect() const { return m_AutoConnect; }
    void SetCommunicationSet(bool value) override { m_CommunicationSet = value; }
    bool CommunicationSet() const override { return m_CommunicationSet; }

    // What the user does: a tool bar button (raises ToolbarButtonClick while the part exists
    // and the button is visible and enabled), a print item by key, the tree's refresh.
    bool ClickToolbarButton(int32_t number);
    // A user's choice of the shown tree node with that key: refused (False, the selection
    // kept) while the tree is disabled (a foreign lock). The container's own selections go
    // to the tree part directly and are not refused.
    bool ClickTreeNode(const std::string& key);
    bool ClickPrintItem(const std::string& key);
    void RequestTreeUpdate() { TreeUpdateRequest.Raise(); }
    // Drops the hosted pages after QueryReleaseGUIControls; False when they are kept.
    bool ReleaseGUIControls();
    // The page is hosted and its node is one the tree no longer shows (the page refused to go).
    bool HostsDroppedPage(const widgets::Control& page) const;
    // Asks the page of a selected node the tree no longer shows again to close, and selects as
    // a tree without that node does; nothing when the tree shows the selected node.
    void FollowDroppedSelection();

  private:
    class TreeView;
    class PageArea;
    friend class TreeView;

    NavBrowser() = default;
    bool OnSelect(const std::string& key, const std::string& ctl);

    std::string m_File;
    std::shared_ptr<PageArea> m_Container;
    std::shared_ptr<framework::NavHeadline> m_Headline;
    std::shared_ptr<framework::NavToolbar> m_Toolbar;
    std::shared_ptr<TreeView> m_TreeView;
    std::shared_ptr<framework::NavStatusBar> m_StatusBar;
    std::shared_ptr<framework::NavStatusBarExt> m_StatusBarExt;
    int32_t m_Layout = 0;
    std::vector<std::shared_ptr<framework::NavFrame>> m_Frames;
    bool m_AutoConnect = false;
    bool m_CommunicationSet = false;
    int32_t m_PageCount = 0;
};

}  // namespace ui
