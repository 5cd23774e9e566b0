/*
 * Keeps the texts, tool tips and pictures of the two controls and reports some of their changes
 * through "PropertyChanged". In the status window a tool tip is held twice, as set and as shown,
 * and ApplyToolTips derives the shown one from the switch. Captions and the picture are stored
 * without an event. Visibility of the frame is not stored here: it is read from and written to the
 * browser's frame through the host pointer.
 */
#include "ui/frame/ctl_nav_status_window.h"

namespace ui {

namespace {
constexpr uint32_t kFeatures = widgets::kPlacement | widgets::kWindow | widgets::kBackColor;
}

ctlNavStatusWindow::ctlNavStatusWindow() : widgets::Control("ctlNavStatusWindow", kFeatures) {
    SetDesignBounds(0, 0, 3150, 570);
    SetBackColor(widgets::vbWhite);
    m_Icons["cscConnected"] = std::make_shared<widgets::Picture>("cscConnected.bmp", 64, 31);
    m_Icons["cscDisconnected"] = std::make_shared<widgets::Picture>("cscDisconnected.bmp", 64, 31);
}

void ctlNavStatusWindow::Announce(const std::string& name) {
    widgets::EventParams params{platform::Variant(name)};
    RaiseEvent("PropertyChanged", params);
}

// Both shown texts are recomputed together, so a new connection tool tip set while tool tips are
// off blanks the data tool tip as well.
void ctlNavStatusWindow::ApplyToolTips() {
    m_ShownConnectToolTip = m_ToolTipsEnabled ? m_ConnectToolTip : std::string();
    m_ShownDataToolTip = m_ToolTipsEnabled ? m_DataToolTip : std::string();
}

void ctlNavStatusWindow::SetConnectStateLabelToolTip(const std::string& value) {
    // An unchanged text raises no event. The event comes last, so a handler already reads the new
    // text and the new shown tool tip.
    if (value == m_ConnectToolTip) return;
    m_ConnectToolTip = value;
    ApplyToolTips();
    Announce("StatusWindow_ConnectStateLabelToolTip");
}

void ctlNavStatusWindow::SetDataStateLabelToolTip(const std::string& value) {
    if (value == m_DataToolTip) return;
    m_DataToolTip = value;
    ApplyToolTips();
    Announce("StatusWindow_DataStateLabelToolTip");
}

void ctlNavStatusWindow::SetConnectStatePicture(const widgets::PicturePtr& value) {
    if (value != m_Picture) m_Picture = value;
}

void ctlNavStatusWindow::SetToolTipsEnabled(bool value) {
    if (value == m_ToolTipsEnabled) return;
    m_ToolTipsEnabled = value;
    Announce("ToolTipsEnabled");
}

bool ctlNavStatusWindow::FrameVisible() const {
    auto frame = framework::NavFrameHelper::GetFrame(m_Host, kFrameName);
    return frame && frame->Visible;
}

void ctlNavStatusWindow::SetFrameVisible(bool value) {
    // Without a frame the value is dropped, not kept for later, so the host has to be set before
    // ReadProperties can have an effect.
    if (auto frame = framework::NavFrameHelper::GetFrame(m_Host, kFrameName)) {
        frame->Visible = value;
    }
}

void ctlNavStatusWindow::ReadProperties(const std::map<std::string, platform::Variant>& bag) {
    auto it = bag.find("StatusWindow.Visible");
    SetFrameVisible(it == bag.end() || platform::CBool(it->second));
}

void ctlNavStatusWindow::WriteProperties(std::map<std::string, platform::Variant>& bag) const {
    bag["StatusWindow.Visible"] = platform::Variant(FrameVisible());
}

std::string ctlNavStatusWindow::DumpDetails() const {
    return "online=\"" + m_OnlineStateCaption + "\" data=\"" + m_DataStateCaption + "\"";
}

ctlNavInfo::ctlNavInfo() : widgets::Control("ctlNavInfo", kFeatures) {
    SetDesignBounds(0, 0, 2430, 300);
    SetBackColor(widgets::vbWhite);
}

void ctlNavInfo::SetInfoToolTip(const std::string& value) {
    if (value == m_InfoToolTip) return;
    m_InfoToolTip = value;
    // Raised after the text is stored, so a handler that reads InfoToolTip gets the new value.
    widgets::EventParams params{platform::Variant(std::string("InfoToolTip"))};
    RaiseEvent("PropertyChanged", params);
}

void ctlNavInfo::SetToolTipsEnabled(bool value) {
    if (value == m_ToolTipsEnabled) return;
    m_ToolTipsEnabled = value;
    widgets::EventParams params{platform::Variant(std::string("ToolTipsEnabled"))};
    RaiseEvent("PropertyChanged", params);
}

std::string ctlNavInfo::DumpDetails() const {
    return "info=\"" + m_InfoCaption + "\"";
}

}  // namespace ui
