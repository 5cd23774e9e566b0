/*
 * Implements the numbered access to the tool bar and headline parts and the attaching of controls
 * to named frames. Numbers start at 1 and are checked before they index the zero-based storage.
 * The frame helpers keep no state of their own: they ask the host for a frame and change its
 * Control.
 */
#include "framework/nav_browser.h"

#include "platform/vb_error.h"

namespace framework {

namespace {
[[noreturn]] void RaiseSubscript() {
    throw platform::VbError(9, "Subscript out of range");
}
}  // namespace

std::vector<std::shared_ptr<NavToolbarButton>> NavToolbar::MakeButtons() {
    std::vector<std::shared_ptr<NavToolbarButton>> buttons;
    // Creates a separate object per turn, so that changing one button leaves the others alone.
    for (int32_t i = 0; i < kButtons; ++i) buttons.push_back(std::make_shared<NavToolbarButton>());
    return buttons;
}

std::shared_ptr<NavToolbarButton> NavToolbar::Button(int32_t number) const {
    if (number < 1 || number > kButtons) RaiseSubscript();
    return m_Buttons[static_cast<size_t>(number - 1)];
}

std::shared_ptr<NavPrintItem> NavToolbar::AddPrintItem(const std::string& key) {
    auto item = std::make_shared<NavPrintItem>();
    item->Key = key;
    // Keys are not compared, so adding the same key twice gives two items, in the order of the
    // calls.
    m_PrintItems.push_back(item);
    return item;
}

// Returns a reference into the headline's own array: callers write through it, and it must not
// outlive the headline.
NavHeadline::Item& NavHeadline::ItemAt(int32_t number) {
    if (number < 1 || number > kItems) RaiseSubscript();
    return m_Items[number - 1];
}

int32_t& NavHeadline::ItemState(int32_t number) {
    if (number < 1 || number > kItemStates) RaiseSubscript();
    return m_ItemStates[number - 1];
}

std::string& NavHeadline::LinkText(int32_t number) {
    if (number < 1 || number > 2) RaiseSubscript();
    return m_LinkTexts[number - 1];
}

std::string NavFrameHelper::FrameName(int32_t number) {
    static const char* const kNames[] = {"NavTree",  "NavHeadline",  "NavToolbar",
                                         "NavPages", "NavStatusBar", "NavStatusBarExt"};
    // Unlike the accessors above, a number out of range gives "" here and raises nothing.
    if (number < 1 || number > 6) return {};
    return kNames[number - 1];
}

std::shared_ptr<NavFrame> NavFrameHelper::GetFrame(ctlNavBrowser* host, const std::string& name) {
    return host ? host->Frame(name) : nullptr;
}

bool NavFrameHelper::AttachToFrame(ctlNavBrowser* host,
                                   const std::shared_ptr<widgets::Control>& control,
                                   const std::string& name) {
    auto frame = GetFrame(host, name);
    if (!frame || !control) return false;
    // Replaces whatever control the frame held before.
    frame->Control = control;
    return true;
}

bool NavFrameHelper::DetachFromFrame(ctlNavBrowser* host,
                                     const std::shared_ptr<widgets::Control>& control,
                                     const std::string& name) {
    auto frame = GetFrame(host, name);
    // Clears the frame only while it still holds this control, so a late detach cannot remove a
    // successor.
    if (!frame || !control || frame->Control != control) return false;
    frame->Control = nullptr;
    return true;
}

}  // namespace framework
