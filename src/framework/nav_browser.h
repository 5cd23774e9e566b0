#pragma once
// ctlNavBrowser: the navigation browser, the whole surface of a navigation container. Its parts
// (page area, headline, tool bar, tree, status bar, extended status bar) exist once a
// navigation file has been loaded; until then each part getter gives null. The parts are plain
// state holders that the frame helpers set and tests read; the browser itself
// (ui::NavBrowser) loads navigation files, lays out its frames, hosts the page of the selected
// tree node and raises the events below to ordered subscribers.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/variant.h"
#include "widgets/control.h"
#include "widgets/events.h"

namespace framework {

// Cyclic-refresh part of the status bar.
class NavCyclicRefresh : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "NavCyclicRefresh"; }
    bool Enabled = false;
    std::string Label;
    std::string IntervalLabel;
};

// Status bar: connection picture (ConnectState 1, 3, 5 or 6), data-state picture (DataState 0
// initial, 1 changed, 2 saved, 3 online) and panel tool tips (1 connection, 2 data state, 3
// changed or error, 5 cycle state, 7 user role).
class NavStatusBar : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "NavStatusBar"; }
    int32_t ConnectState = 6;
    int32_t DataState = 0;
    bool ToolTipsEnabled = false;
    void PanelToolTip(int32_t panel, const std::string& text) { m_ToolTips[panel] = text; }
    // The panel's tool tip; "" when none was set.
    std::string PanelToolTipText(int32_t panel) const {
        auto it = m_ToolTips.find(panel);
        return it == m_ToolTips.end() ? std::string() : it->second;
    }
    const std::shared_ptr<NavCyclicRefresh> CyclicRefresh = std::make_shared<NavCyclicRefresh>();

  private:
    std::map<int32_t, std::string> m_ToolTips;
};

// Cyclic-refresh part of the extended status bar: Running 1 while the cycle runs, 0 stopped.
class NavExtCyclicRefresh : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "NavExtCyclicRefresh"; }
    int32_t Running = 0;
};

class NavStatusBarExt : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "NavStatusBarExt"; }
    const std::shared_ptr<NavExtCyclicRefresh> CyclicRefresh =
        std::make_shared<NavExtCyclicRefresh>();
};

// The tree part. TreeXML takes a "treeview" document ("node" elements with "key",
// "functionId", "ctl", "caption", "invisibleStatus"); a node whose "invisibleStatus" is "true"
// (any case) is hidden with its sub-tree, a missing or empty attribute means visible.
class NavTreeView : public virtual platform::Object {
  public:
    struct Node {
        std::string Key;
        std::string Text;  // the caption
    };
    std::string ClassName() const override { return "NavTreeView"; }
    virtual std::string TreeXML() const = 0;
    // Loads the tree; the selection stays on a node the new tree shows under the same key.
    // Otherwise the hosted page is asked to close (QueryReleaseGUIControls): kept, it stays
    // selected; dropped, the nearest shown ancestor or the tree's first node is selected. A
    // text that does not parse gives an empty tree.
    virtual void SetTreeXML(const std::string& xml) = 0;
    // Selects the first shown node whose attribute equals value exactly and raises NodeSelected;
    // False (selection unchanged) when there is none or the browser kept its hosted page.
    virtual bool SelectNode(const std::string& attribute, const std::string& value) = 0;
    virtual std::optional<Node> SelectedNode() const = 0;

    bool Enabled = true;
    widgets::OleColor BackColor = widgets::vbWindowBackground;
    widgets::StdFont Font;
    platform::ObjectPtr ImageList;
    int32_t Style = 7;
    int32_t LineStyle = 1;
};

class NavToolbarButton : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "NavToolbarButton"; }
    std::string Caption;
    bool Enabled = true;
    bool Visible = true;
};

class NavPrintItem : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "NavPrintItem"; }
    std::string Key;
    std::string Caption;
};

// Tool bar of ten buttons (numbered from 1) and a print menu.
class NavToolbar : public virtual platform::Object {
  public:
    static constexpr int32_t kButtons = 10;
    std::string ClassName() const override { return "NavToolbar"; }
    // Raises 9 for a number outside 1 to kButtons.
    std::shared_ptr<NavToolbarButton> Button(int32_t number) const;
    std::shared_ptr<NavPrintItem> AddPrintItem(const std::string& key);
    const std::vector<std::shared_ptr<NavPrintItem>>& PrintItems() const { return m_PrintItems; }
    void Refresh() { ++Refreshes; }

    bool Locked = false;
    widgets::OleColor BackColor = widgets::vbButtonFace;
    int32_t Refreshes = 0;  // how often Refresh ran

  private:
    std::vector<std::shared_ptr<NavToolbarButton>> m_Buttons = MakeButtons();
    std::vector<std::shared_ptr<NavPrintItem>> m_PrintItems;
    static std::vector<std::shared_ptr<NavToolbarButton>> MakeButtons();
};

// Headline: six items (1 to 6), four item states (1 to 4), two link texts (1 and 2), a device
// picture and a logo.
class NavHeadline : public virtual platform::Object {
  public:
    struct Item {
        bool Visible = true;
        std::string Label;
        std::string ToolTip;
        std::string Value;
    };
    static constexpr int32_t kItems = 6;
    static constexpr int32_t kItemStates = 4;
    std::string ClassName() const override { return "NavHeadline"; }
    // Raise 9 outside their ranges.
    Item& ItemAt(int32_t number);
    int32_t& ItemState(int32_t number);
    std::string& LinkText(int32_t number);
    void Refresh() { ++Refreshes; }

    bool Visible = false;
    std::string DevicePictureFile;
    bool DevicePictureVisible = false;
    double PictureHeight = 0.0;
    std::string LogoFile;
    bool LogoVisible = false;
    bool LogoAreaVisible = false;
    widgets::OleColor BackColor = widgets::vbButtonFace;
    widgets::StdFont Font;
    int32_t Refreshes = 0;

  private:
    Item m_Items[kItems];
    int32_t m_ItemStates[kItemStates] = {};
    std::string m_LinkTexts[2];
};

// A page control hosted in the page area under its unique name; object is the page itself.
struct NavGUIControl {
    std::string Name;
    std::shared_ptr<widgets::Control> object;
};

// Page area.
class NavContainer : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "NavContainer"; }
    const std::vector<NavGUIControl>& GUIControls() const { return m_GUIControls; }

    bool ToolTips = false;
    int32_t LayoutMode = 1;
    double LayoutSpacing = 0.0;
    widgets::OleColor BackColor = widgets::vbButtonFace;

  protected:
    std::vector<NavGUIControl> m_GUIControls;
};

// A hosted page that offers cyclic refresh implements this interface.
class NavCyclicPage : public virtual platform::Object {};

// A frame of the browser's layout.
class NavFrame : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "NavFrame"; }
    std::string Name;
    bool Visible = true;
    std::shared_ptr<widgets::Control> Control;  // the control attached to the frame, or null
};

class ctlNavBrowser;

// Frame placement: names of the browser's own frames by number, frames by name, and attaching
// a control to a frame. A frame the layout lacks gives null, and attaching to it does nothing.
class NavFrameHelper : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "NavFrameHelper"; }
    // The names of the browser's own frames 1 to 6 (see ui::NavBrowser); "" for other numbers.
    static std::string FrameName(int32_t number);
    static std::shared_ptr<NavFrame> GetFrame(ctlNavBrowser* host, const std::string& name);
    static bool AttachToFrame(ctlNavBrowser* host, const std::shared_ptr<widgets::Control>& control,
                              const std::string& name);
    static bool DetachFromFrame(ctlNavBrowser* host,
                                const std::shared_ptr<widgets::Control>& control,
                                const std::string& name);
};

class ctlNavBrowser : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "ctlNavBrowser"; }

    // Loads the navigation file of a look; False (nothing changed) when it cannot be read or
    // the hosted pages refuse their release. Raises NavigationLoaded once the parts exist.
    virtual bool LoadNavigation(const std::string& file) = 0;
    virtual const std::string& NavigationFile() const = 0;

    virtual std::shared_ptr<NavContainer> GetNavContainer() const = 0;
    virtual std::shared_ptr<NavHeadline> GetNavHeadline() const = 0;
    virtual std::shared_ptr<NavToolbar> GetNavToolbar() const = 0;
    virtual std::shared_ptr<NavTreeView> GetNavTreeView() const = 0;
    virtual std::shared_ptr<NavStatusBar> GetNavStatusBar() const = 0;
    virtual std::shared_ptr<NavStatusBarExt> GetNavStatusBarExt() const = 0;
    // A part by its name ("NavStatusBar", ...), null for an unknown name or a missing part.
    virtual platform::ObjectPtr Part(const std::string& name) const = 0;
    // The control shown in a frame ("StatusWindow", "Info"); null for a frame the layout lacks.
    virtual std::shared_ptr<widgets::Control> FrameControl(const std::string& frame) const = 0;
    // The frame of that name in the current layout, null when it lacks one.
    virtual std::shared_ptr<NavFrame> Frame(const std::string& name) const = 0;

    // Frames given by number (the browser's own, see NavFrameHelper::FrameName) or by name.
    virtual void SetFrameLayout(int32_t layout, const std::vector<platform::Variant>& frames) = 0;
    virtual void SetAutoConnect(bool value) = 0;
    virtual void SetCommunicationSet(bool value) = 0;
    virtual bool CommunicationSet() const = 0;

    // Events, delivered in subscription order.
    widgets::Event<> NavigationLoaded;
    widgets::Event<const std::shared_ptr<widgets::Control>&, const std::string&> GUIControlCreated;
    widgets::Event<bool&> QueryReleaseGUIControls;
    widgets::Event<> TreeUpdateRequest;
    widgets::Event<> NodeSelected;
    widgets::Event<int32_t> ToolbarButtonClick;
    widgets::Event<const std::string&> ToolbarMenuItemClick;
};

}  // namespace framework
