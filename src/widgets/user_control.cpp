/*
 * Keeps the controls of a host in one flat list and records nesting through each control's
 * container pointer, so a control in a frame is still an entry of the host's list. Add checks a
 * control, sets its back pointers and z-index and appends it; Remove and the destructor clear the
 * pointers again. Lookups scan the list by name and index. Locale changes and termination raise
 * the host's own event first and then recurse into the nested user controls.
 */
#include "widgets/user_control.h"

#include <algorithm>
#include <utility>

#include "platform/vb_string.h"

namespace widgets {

using platform::Variant;

namespace {

constexpr uint32_t kUserControlFeatures = kPlacement | kEnabled | kBackColor | kForeColor | kFont |
                                          kToolTip | kTabStop | kWindow | kContainer;

[[noreturn]] void RaiseNotFound(std::string_view name) {
    platform::RaiseError(730, "Control '" + std::string(name) + "' not found");
}

// Walks the container chain upwards; a control does not count as inside itself.
bool IsInside(const Control& control, const Control& container) {
    for (const Control* c = control.Container(); c != nullptr; c = c->Container()) {
        if (c == &container) return true;
    }
    return false;
}

}  // namespace

UserControl::UserControl(std::string className)
    : Control(std::move(className), kUserControlFeatures) {}

UserControl::~UserControl() {
    // A caller may hold a ControlPtr longer than this host lives; without the reset such a control
    // would keep pointers to a destroyed parent.
    for (const auto& control : controls_) {
        control->parent_ = nullptr;
        control->container_ = nullptr;
    }
}

// --- Controls collection --------------------------------------------------------------------

ControlPtr UserControl::Add(ControlPtr control, std::string_view name, int index,
                            Control* container) {
    if (!control || control.get() == this || control->parent_ != nullptr || name.empty() ||
        index < -1 || index > 32767) {
        platform::RaiseError(platform::vbErrInvalidCall);
    }
    if (container == nullptr) container = this;
    // A container has to be sited here already. This also rules out control as its own container,
    // since its parent_ is still null at this point.
    if (container != this && (container->parent_ != this || !container->IsContainer())) {
        platform::RaiseError(platform::vbErrInvalidCall);
    }
    for (const auto& other : controls_) {
        if (!platform::SameText(other->name_, name)) continue;
        // Two controls share a name only as array members with different indexes: 0 and 1 go
        // together, while -1 next to 0, or 0 twice, raises 360.
        if (index < 0 || other->index_ < 0 || other->index_ == index) {
            platform::RaiseError(360, "Object already loaded");
        }
    }
    control->name_ = std::string(name);
    control->index_ = index;
    control->parent_ = this;
    control->container_ = container;
    control->zIndex_ = NextZIndex(true);
    controls_.push_back(control);
    // The value is written straight into the nested control, so siting it raises no
    // AmbientChanged.
    if (auto* nested = dynamic_cast<UserControl*>(control.get())) {
        nested->ambient_.LocaleID = ambient_.LocaleID;
    }
    return control;
}

void UserControl::Remove(Control& control) {
    if (control.parent_ != this) platform::RaiseError(platform::vbErrInvalidCall);
    // Keep the removed controls alive until their back pointers are cleared.
    std::vector<ControlPtr> removed;
    // The container links must stay intact during this pass because IsInside follows them;
    // detaching inside the predicate would cut the chain for controls nested deeper in a removed
    // frame.
    std::erase_if(controls_, [&](const ControlPtr& c) {
        if (c.get() != &control && !IsInside(*c, control)) return false;
        removed.push_back(c);
        return true;
    });
    for (const auto& c : removed) Detach(*c);
}

void UserControl::Detach(Control& control) {
    control.parent_ = nullptr;
    control.container_ = nullptr;
}

ControlPtr UserControl::Find(std::string_view name, int index) const {
    for (const auto& control : controls_) {
        if (control->index_ == index && platform::SameText(control->name_, name)) return control;
    }
    return nullptr;
}

ControlPtr UserControl::Item(std::string_view name) const {
    // Find defaults to index -1, so the name of a control array ends in 730 here.
    auto control = Find(name);
    if (!control) RaiseNotFound(name);
    return control;
}

ControlPtr UserControl::Item(std::string_view name, int index) const {
    bool named = false;
    for (const auto& control : controls_) {
        if (!platform::SameText(control->name_, name)) continue;
        // Add lets no indexed and unindexed control share a name, so the first match already tells
        // whether the name is an array.
        if (control->index_ < 0) platform::RaiseError(343, "Object not an array");
        if (control->index_ == index) return control;
        named = true;
    }
    if (!named) RaiseNotFound(name);
    platform::RaiseError(340,
                         "Control array element '" + std::to_string(index) + "' doesn't exist");
}

std::vector<ControlPtr> UserControl::ArrayMembers(std::string_view name) const {
    std::vector<ControlPtr> members;
    for (const auto& control : controls_) {
        if (control->index_ >= 0 && platform::SameText(control->name_, name)) {
            members.push_back(control);
        }
    }
    std::ranges::sort(members, {}, [](const ControlPtr& c) { return c->index_; });
    return members;
}

std::vector<ControlPtr> UserControl::ChildrenOf(const Control& container) const {
    std::vector<ControlPtr> children;
    for (const auto& control : controls_) {
        if (control->container_ == &container) children.push_back(control);
    }
    return children;
}

// --- Ambient properties and life cycle ----------------------------------------------------------

void UserControl::SetAmbientLocaleID(int32_t localeId) {
    if (ambient_.LocaleID == localeId) return;
    // Stored before the event, so a handler that reads Ambient sees the new value and a repeated
    // call with the same value returns at once.
    ambient_.LocaleID = localeId;
    EventParams params{Variant("LocaleID")};
    RaiseEvent("AmbientChanged", params);
    // A handler may have changed the collection; walk a copy.
    const auto controls = controls_;
    for (const auto& control : controls) {
        if (auto* nested = dynamic_cast<UserControl*>(control.get())) {
            // Each level raises its own event and recurses; a nested control that already has the
            // value stops there, and its own children are not visited.
            nested->SetAmbientLocaleID(localeId);
        }
    }
}

void UserControl::Initialize() {
    if (initialized_) return;
    // Set before the event, so a handler that calls Initialize again does not raise it a second
    // time.
    initialized_ = true;
    RaiseEvent("Initialize");
}

void UserControl::ReadProperties() {
    RaiseEvent("ReadProperties");
}

void UserControl::Show() {
    windowVisible_ = true;
    RaiseEvent("Show");
}

void UserControl::Hide() {
    windowVisible_ = false;
    RaiseEvent("Hide");
}

void UserControl::EnterFocus() {
    RaiseEvent("EnterFocus");
}
void UserControl::ExitFocus() {
    RaiseEvent("ExitFocus");
}

void UserControl::Terminate() {
    if (terminated_) return;
    terminated_ = true;
    RaiseEvent("Terminate");
    // The copy keeps the controls alive and the loop valid when a handler changes the collection.
    // This control's handlers have run by now, before any nested control terminates.
    const auto controls = controls_;
    for (const auto& control : controls) {
        if (auto* nested = dynamic_cast<UserControl*>(control.get())) nested->Terminate();
    }
}

void UserControl::SetMousePointer(int value) {
    if (value < 0 || (value > 15 && value != 99)) RaiseInvalidPropertyValue();
    mousePointer_ = value;
}

void UserControl::ApplyDesignProperty(std::string_view name, const Variant& value) {
    MuteEvents muted(*this);
    // TrySetProperty compares lower-case names, hence the LCase; the property bag gets the name as
    // the caller spelled it.
    if (!TrySetProperty(platform::LCase(name), value)) propertyBag_.WriteProperty(name, value);
}

bool UserControl::TryGetProperty(std::string_view n, Variant& v) const {
    if (n == "mousepointer") {
        v = static_cast<int16_t>(mousePointer_);
        return true;
    }
    return Control::TryGetProperty(n, v);
}

bool UserControl::TrySetProperty(std::string_view n, const Variant& v) {
    if (n == "mousepointer") {
        SetMousePointer(platform::CInt(v));
        return true;
    }
    return Control::TrySetProperty(n, v);
}

void UserControl::OnSizeChanged() {
    RaiseEvent("Resize");
}

}  // namespace widgets
