#pragma once
// ctlNavStatusWindow and ctlNavInfo: the two small controls that the navigation browser hosts
// in the frames "StatusWindow" and "Info" of the private look's layout. The status window
// shows a connection picture with a text and the data-state text (labels lblOnlineState and
// lblDataState, picture box imgOnlineStatus, image list IconsStatusWindow with the images
// "cscConnected" and "cscDisconnected"); the info line shows the text of the selected tree
// node (label lblInfo). Property changes are announced to the host as the event
// "PropertyChanged" with the property's name.

#include <map>
#include <memory>
#include <string>

#include "framework/nav_browser.h"
#include "widgets/control.h"
#include "widgets/picture.h"

namespace ui {

class ctlNavStatusWindow : public widgets::Control {
  public:
    static constexpr const char* kFrameName = "StatusWindow";
    // A new instance without stored properties: labels and tool tips "OnlineState" and
    // "DataState", tool tips enabled.
    ctlNavStatusWindow();

    const std::string& ConnectStateLabel() const { return m_OnlineStateCaption; }
    void SetConnectStateLabel(const std::string& value) { m_OnlineStateCaption = value; }
    const std::string& ConnectStateLabelToolTip() const { return m_ConnectToolTip; }
    void SetConnectStateLabelToolTip(const std::string& value);
    const std::string& DataStateLabelToolTip() const { return m_DataToolTip; }
    void SetDataStateLabelToolTip(const std::string& value);
    const widgets::PicturePtr& ConnectStatePicture() const { return m_Picture; }
    void SetConnectStatePicture(const widgets::PicturePtr& value);
    const std::string& DataStateLabel() const { return m_DataStateCaption; }
    void SetDataStateLabel(const std::string& value) { m_DataStateCaption = value; }
    bool ToolTipsEnabled() const { return m_ToolTipsEnabled; }
    // Stored and announced; the labels take it over at the next change of a tool-tip text.
    void SetToolTipsEnabled(bool value);
    // The tool tips the labels show now ("" while tool tips were off at the last change).
    const std::string& OnlineStateShownToolTip() const { return m_ShownConnectToolTip; }
    const std::string& DataStateShownToolTip() const { return m_ShownDataToolTip; }
    // The images of IconsStatusWindow by key.
    const std::map<std::string, widgets::PicturePtr>& IconListImages() const { return m_Icons; }

    // Visibility of the frame "StatusWindow" of the browser that hosts the control; False
    // while it is hosted by none.
    bool FrameVisible() const;
    void SetFrameVisible(bool value);
    // Visibility of the control's own window; setting the current value does nothing.
    bool IsVisible() const { return Visible(); }
    void SetIsVisible(bool value) {
        if (value != Visible()) SetVisible(value);
    }
    // The browser's frame host (set by the browser that creates the control).
    void SetFrameHost(framework::ctlNavBrowser* host) { m_Host = host; }
    // Persisted "StatusWindow.Visible" (default True).
    void ReadProperties(const std::map<std::string, platform::Variant>& bag);
    void WriteProperties(std::map<std::string, platform::Variant>& bag) const;

    std::string DumpDetails() const override;

  private:
    void ApplyToolTips();
    void Announce(const std::string& name);

    std::string m_OnlineStateCaption = "OnlineState";
    std::string m_DataStateCaption = "DataState";
    std::string m_ConnectToolTip = "OnlineState";
    std::string m_DataToolTip = "DataState";
    std::string m_ShownConnectToolTip = "OnlineState";
    std::string m_ShownDataToolTip = "DataState";
    bool m_ToolTipsEnabled = true;
    widgets::PicturePtr m_Picture;
    std::map<std::string, widgets::PicturePtr> m_Icons;
    framework::ctlNavBrowser* m_Host = nullptr;
};

class ctlNavInfo : public widgets::Control {
  public:
    static constexpr const char* kFrameName = "Info";
    ctlNavInfo();

    const std::string& InfoLabel() const { return m_InfoCaption; }
    void SetInfoLabel(const std::string& value) { m_InfoCaption = value; }
    const std::string& InfoToolTip() const { return m_InfoToolTip; }
    // Stored, shown whatever ToolTipsEnabled says, announced as "InfoToolTip".
    void SetInfoToolTip(const std::string& value);
    bool ToolTipsEnabled() const { return m_ToolTipsEnabled; }
    void SetToolTipsEnabled(bool value);

    std::string DumpDetails() const override;

  private:
    std::string m_InfoCaption = "Info";
    std::string m_InfoToolTip = "Info";
    bool m_ToolTipsEnabled = true;
};

}  // namespace ui
