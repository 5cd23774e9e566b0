/*
 * Holds the state and behaviour that all control kinds share, with a feature mask deciding which
 * parts a given kind offers. Typed accessors call Require and raise 438 for a missing feature; the
 * late-bound route lower-cases the name, walks the virtual Try... methods and turns a final false
 * into the same error. Setters check first, store next and call the On...Changed hook last, so a
 * refused value changes nothing and a hook sees the new state. Events go through one shared
 * channel, events_, where each named subscription filters by name.
 */
#include "widgets/control.h"

#include <atomic>
#include <utility>

#include "platform/vb_error.h"
#include "platform/vb_string.h"
#include "widgets/live_controls.h"
#include "widgets/user_control.h"

namespace widgets {

using platform::Variant;

namespace {

// fetch_add returns the value before the addition, so the handles run 65536, 65540, 65544 and so
// on. The atomic keeps them distinct even when controls are created on several threads.
int32_t NextWindowHandle() {
    static std::atomic<int32_t> next{0x10000};
    return next.fetch_add(4);
}

// Gives late-bound callers a shared reference to the control. lock() comes back empty when no
// shared_ptr owns the control, as during its construction or destruction, and the result is then
// Nothing. The const_cast is needed because a const control would yield a pointer to const.
Variant ObjectOrNothing(const Control* control) {
    if (control == nullptr) return Variant::Nothing();
    auto self = const_cast<Control*>(control)->weak_from_this().lock();
    if (!self) return Variant::Nothing();
    return Variant(self);
}

}  // namespace

// Callers put no return after this or its two neighbours and go straight on to storing the value,
// so they rely on RaiseError not coming back.
void RaiseInvalidPropertyValue() {
    platform::RaiseError(380, "Invalid property value");
}
void RaiseReadOnlyProperty() {
    platform::RaiseError(383, "Set not supported (read-only property)");
}
void RaiseNotSupported() {
    platform::RaiseError(438, "Object doesn't support this property or method");
}

namespace {
// Raised by the constructor and lowered by the destructor, so it counts every kind of control
// together.
size_t g_LiveControls = 0;
}  // namespace

// The mask is fixed here by the derived class. A handle is drawn only for kinds with kWindow, so
// the others use up no numbers.
Control::Control(std::string typeName, uint32_t features)
    : typeName_(std::move(typeName)), features_(features) {
    if (Has(kWindow)) hWnd_ = NextWindowHandle();
    ++g_LiveControls;
}

Control::~Control() {
    --g_LiveControls;
}

size_t LiveControlCount() {
    return g_LiveControls;
}

// The type of initial decides how later values are converted, and the limits are inclusive and
// apply to Integer and Long only. The initial value itself is not checked. Lookup stops at the
// first match, so declaring a name twice leaves the second entry out of reach.
void Control::DeclareProperty(std::string_view name, Variant initial, int32_t minValue,
                              int32_t maxValue) {
    stored_.push_back({platform::LCase(name), std::move(initial), minValue, maxValue});
}

// For the typed accessors only. The late-bound chain tests Has itself and falls through to false,
// which lets FindProperty report a missing feature as nullopt instead of an error.
void Control::Require(uint32_t features) const {
    if (!Has(features)) RaiseNotSupported();
}

// A negative index_ marks a control that is not an element of a control array.
int Control::Index() const {
    if (index_ < 0) platform::RaiseError(343, "Object not an array");
    return index_;
}

// --- Geometry -------------------------------------------------------------------------------

int Control::Left() const {
    Require(kPosition);
    return left_;
}
int Control::Top() const {
    Require(kPosition);
    return top_;
}
int Control::Width() const {
    Require(kSize);
    return width_;
}
int Control::Height() const {
    Require(kSize);
    return height_;
}
void Control::SetLeft(int value) {
    Require(kPosition);
    left_ = value;
}
void Control::SetTop(int value) {
    Require(kPosition);
    top_ = value;
}
// Goes through Move so that the check for negative sizes and the OnSizeChanged call stay in one
// place. Left() and Top() make this need kPosition as well as the size feature.
void Control::SetWidth(int value) {
    Move(Left(), Top(), value, Height());
}
void Control::SetHeight(int value) {
    Move(Left(), Top(), Width(), value);
}

void Control::Move(int left, int top) {
    Require(kPosition);
    left_ = left;
    top_ = top;
}

// The size check precedes every assignment, so a refused call leaves position and size alone. The
// comparison must come before width_ and height_ are overwritten. A 100x50 control moved elsewhere
// at 100x50 doesn't call OnSizeChanged.
void Control::Move(int left, int top, int width, int height) {
    Require(kPosition | kSize);
    if (width < 0 || height < 0) RaiseInvalidPropertyValue();
    left_ = left;
    top_ = top;
    const bool resized = width != width_ || height != height_;
    width_ = width;
    height_ = height;
    if (resized) OnSizeChanged();
}

// Takes the bounds as given: no feature check, no check for negative sizes and no OnSizeChanged
// call.
void Control::SetDesignBounds(int left, int top, int width, int height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
}

// --- Shared state ----------------------------------------------------------------------------

bool Control::Visible() const {
    Require(kVisible);
    return visible_;
}
void Control::SetVisible(bool value) {
    Require(kVisible);
    visible_ = value;
}
bool Control::Enabled() const {
    Require(kEnabled);
    return enabled_;
}
// Assigning the present value is a no-op, so OnEnabledChanged runs only on a real switch; the
// timer relies on this hook to start and stop.
void Control::SetEnabled(bool value) {
    Require(kEnabled);
    if (enabled_ == value) return;
    enabled_ = value;
    OnEnabledChanged();
}
const std::string& Control::Caption() const {
    Require(kCaption);
    return text_;
}
// Caption and Text share text_. Unlike SetText, this calls its hook even when the value is the
// same.
void Control::SetCaption(std::string value) {
    Require(kCaption);
    text_ = std::move(value);
    OnCaptionChanged();
}
const std::string& Control::Text() const {
    Require(kText);
    return text_;
}
// Virtual, like Text(): a kind with its own text storage overrides both, and the late-bound "text"
// branches call them rather than use text_.
void Control::SetText(std::string value) {
    Require(kText);
    if (text_ == value) return;
    text_ = std::move(value);
    OnTextChanged();
}
OleColor Control::BackColor() const {
    Require(kBackColor);
    return backColor_;
}
void Control::SetBackColor(OleColor value) {
    Require(kBackColor);
    backColor_ = value;
}
OleColor Control::ForeColor() const {
    Require(kForeColor);
    return foreColor_;
}
void Control::SetForeColor(OleColor value) {
    Require(kForeColor);
    foreColor_ = value;
}
const StdFont& Control::Font() const {
    Require(kFont);
    return font_;
}
// Uses the caption hook, so whatever a kind does there for a new caption it also does for a new
// font.
void Control::SetFont(StdFont value) {
    Require(kFont);
    font_ = std::move(value);
    OnCaptionChanged();
}
const std::string& Control::ToolTipText() const {
    Require(kToolTip);
    return toolTipText_;
}
void Control::SetToolTipText(std::string value) {
    Require(kToolTip);
    toolTipText_ = std::move(value);
}
bool Control::TabStop() const {
    Require(kTabStop);
    return tabStop_;
}
void Control::SetTabStop(bool value) {
    Require(kTabStop);
    tabStop_ = value;
}
bool Control::Locked() const {
    Require(kLocked);
    return locked_;
}
void Control::SetLocked(bool value) {
    Require(kLocked);
    locked_ = value;
}
int32_t Control::hWnd() const {
    Require(kWindow);
    return hWnd_;
}

// The parent hands out the new index, so a control without a parent keeps its old one. A position
// other than 0 or 1 raises in either case.
void Control::ZOrder(int position) {
    if (position != 0 && position != 1) platform::RaiseError(platform::vbErrInvalidCall);
    if (parent_ != nullptr) zIndex_ = parent_->NextZIndex(position == 0);
}

// Reads the fields directly because Visible() and Enabled() would raise 438 for kinds that lack
// the feature; such kinds are not held back by it. The result says that the click was let through,
// and is true even while events are muted.
bool Control::Click() {
    if (Has(kVisible) && !visible_) return false;
    if (Has(kEnabled) && !enabled_) return false;
    RaiseEvent("Click");
    return true;
}

// --- Late binding -----------------------------------------------------------------------------

Variant Control::GetProperty(std::string_view name) const {
    Variant value;
    if (!TryGetProperty(platform::LCase(name), value)) RaiseNotSupported();
    return value;
}

void Control::SetProperty(std::string_view name, const Variant& value) {
    if (!TrySetProperty(platform::LCase(name), value)) RaiseNotSupported();
}

// Only an unknown or unsupported name gives nullopt. Errors raised while reading a known property
// still reach the caller.
std::optional<Variant> Control::FindProperty(std::string_view name) const {
    Variant value;
    if (!TryGetProperty(platform::LCase(name), value)) return std::nullopt;
    return value;
}

Variant Control::CallMethod(std::string_view name, EventParams args) {
    Variant result;
    if (!TryCallMethod(platform::LCase(name), args, result)) RaiseNotSupported();
    return result;
}

// The guard must exist before SetProperty and last until it returns, so events such as Change stay
// silent while a design value is applied. The On...Changed hooks are plain calls and still run.
void Control::ApplyDesignProperty(std::string_view name, const Variant& value) {
    MuteEvents muted(*this);
    SetProperty(name, value);
}

// Expects n in lower case. Declared properties are searched first, so one with the name of a
// common property hides it. False means the name is unknown or its feature is missing.
bool Control::TryGetProperty(std::string_view n, Variant& v) const {
    for (const auto& stored : stored_) {
        if (stored.lname == n) {
            v = stored.value;
            return true;
        }
    }
    // Properties every kind has.
    if (n == "name") {
        v = name_;
    } else if (n == "index") {
        // Index() raises 343 for a control outside an array, so even FindProperty ends in an error
        // here.
        v = static_cast<int16_t>(Index());
    } else if (n == "tag") {
        v = tag_;
    } else if (n == "parent") {
        v = ObjectOrNothing(parent_);
    } else if (n == "container") {
        v = ObjectOrNothing(container_);
    } else if (n == "object") {
        v = ObjectOrNothing(this);
    } else if (n == "left" && Has(kPosition)) {
        v = static_cast<int32_t>(left_);
    } else if (n == "top" && Has(kPosition)) {
        v = static_cast<int32_t>(top_);
    } else if (n == "width" && Has(kSize)) {
        v = static_cast<int32_t>(width_);
    } else if (n == "height" && Has(kSize)) {
        v = static_cast<int32_t>(height_);
    } else if (n == "visible" && Has(kVisible)) {
        v = visible_;
    } else if (n == "enabled" && Has(kEnabled)) {
        v = enabled_;
    } else if (n == "caption" && Has(kCaption)) {
        v = text_;
    } else if (n == "text" && Has(kText)) {
        // Calls the virtual Text() because a kind such as RichTextBox keeps its text elsewhere and
        // leaves text_ unused.
        v = Text();
    } else if (n == "backcolor" && Has(kBackColor)) {
        v = backColor_;
    } else if (n == "forecolor" && Has(kForeColor)) {
        v = foreColor_;
    } else if (n == "fontname" && Has(kFont)) {
        v = font_.Name;
    } else if (n == "fontsize" && Has(kFont)) {
        v = static_cast<float>(font_.Size);
    } else if (n == "fontbold" && Has(kFont)) {
        v = font_.Bold;
    } else if (n == "fontitalic" && Has(kFont)) {
        v = font_.Italic;
    } else if (n == "tooltiptext" && Has(kToolTip)) {
        v = toolTipText_;
    } else if (n == "tabstop" && Has(kTabStop)) {
        v = tabStop_;
    } else if (n == "locked" && Has(kLocked)) {
        v = locked_;
    } else if (n == "hwnd" && Has(kWindow)) {
        v = hWnd_;
    } else {
        return false;
    }
    return true;
}

// Mirrors the lookup order of TryGetProperty. The common properties go through the setters where
// there is a hook or check to run, so late-bound and typed assignments behave alike.
bool Control::TrySetProperty(std::string_view n, const Variant& v) {
    for (auto& stored : stored_) {
        if (stored.lname != n) continue;
        Variant converted;
        // Converts to the type already stored, so a declared property never changes type: the
        // string "True" assigned to CancelError is kept as a Boolean.
        switch (stored.value.VarType()) {
            case platform::vbBoolean:
                converted = platform::CBool(v);
                break;
            case platform::vbInteger:
                converted = platform::CInt(v);
                break;
            case platform::vbLong:
                converted = platform::CLng(v);
                break;
            case platform::vbSingle:
                converted = platform::CSng(v);
                break;
            default:
                converted = platform::CStr(v);
                break;
        }
        // Checked on the converted value and before storing: -1 for ImageWidth, declared as
        // 0..32767, raises 380 and the old width stays. Singles, Booleans and strings have no
        // limits.
        if (converted.VarType() == platform::vbInteger || converted.VarType() == platform::vbLong) {
            const double number = converted.NumericValue();
            if (number < stored.minValue || number > stored.maxValue) RaiseInvalidPropertyValue();
        }
        stored.value = std::move(converted);
        return true;
    }
    // These names are known, so they raise their own errors instead of returning false. hWnd does
    // so only for kinds that have one: setting it gives 383 on a ProgressBar but 438 on a Timer.
    if (n == "name" || n == "index") {
        platform::RaiseError(382, "Set not supported at runtime");
    } else if (n == "parent" || n == "container" || n == "object" ||
               (n == "hwnd" && Has(kWindow))) {
        RaiseReadOnlyProperty();
    } else if (n == "tag") {
        tag_ = platform::CStr(v);
    } else if (n == "left" && Has(kPosition)) {
        SetLeft(platform::CLng(v));
    } else if (n == "top" && Has(kPosition)) {
        SetTop(platform::CLng(v));
    } else if (n == "width" && Has(kSize)) {
        SetWidth(platform::CLng(v));
    } else if (n == "height" && Has(kSize)) {
        SetHeight(platform::CLng(v));
    } else if (n == "visible" && Has(kVisible)) {
        SetVisible(platform::CBool(v));
    } else if (n == "enabled" && Has(kEnabled)) {
        SetEnabled(platform::CBool(v));
    } else if (n == "caption" && Has(kCaption)) {
        SetCaption(platform::CStr(v));
    } else if (n == "text" && Has(kText)) {
        SetText(platform::CStr(v));
    } else if (n == "backcolor" && Has(kBackColor)) {
        SetBackColor(platform::CLng(v));
    } else if (n == "forecolor" && Has(kForeColor)) {
        SetForeColor(platform::CLng(v));
    } else if (n == "fontname" && Has(kFont)) {
        // The font parts are changed in place, one at a time, so each branch has to call the hook
        // that SetFont would have called.
        font_.Name = platform::CStr(v);
        OnCaptionChanged();
    } else if (n == "fontsize" && Has(kFont)) {
        const double size = platform::CDbl(v);
        // Written as a negation so that NaN is refused along with zero and negative sizes.
        if (!(size > 0)) RaiseInvalidPropertyValue();
        font_.Size = size;
        OnCaptionChanged();
    } else if (n == "fontbold" && Has(kFont)) {
        font_.Bold = platform::CBool(v);
        OnCaptionChanged();
    } else if (n == "fontitalic" && Has(kFont)) {
        font_.Italic = platform::CBool(v);
        OnCaptionChanged();
    } else if (n == "tooltiptext" && Has(kToolTip)) {
        toolTipText_ = platform::CStr(v);
    } else if (n == "tabstop" && Has(kTabStop)) {
        tabStop_ = platform::CBool(v);
    } else if (n == "locked" && Has(kLocked)) {
        SetLocked(platform::CBool(v));
    } else {
        return false;
    }
    return true;
}

bool Control::TryCallMethod(std::string_view n, EventParams& args, Variant& /*result*/) {
    // For required arguments: a missing one raises an invalid call instead of reading past the end
    // of args.
    const auto arg = [&](size_t i) -> const Variant& {
        if (i >= args.size()) platform::RaiseError(platform::vbErrInvalidCall);
        return args[i];
    };
    if (n == "zorder") {
        // A missing or Empty argument counts as 0.
        ZOrder(args.empty() || args[0].IsEmpty() ? 0 : platform::CInt(args[0]));
    } else if (n == "move" && Has(kPosition)) {
        const int left = platform::CLng(arg(0));
        // Only the left position is required; each omitted argument falls back to the current
        // value. Calling it with 10 and 20 on a 100x50 control becomes Move(10, 20, 100, 50),
        // which doesn't count as a resize. Kinds without a size ignore the third and fourth
        // arguments.
        const int top = args.size() > 1 ? platform::CLng(args[1]) : top_;
        if (Has(kSize)) {
            const int width = args.size() > 2 ? platform::CLng(args[2]) : width_;
            const int height = args.size() > 3 ? platform::CLng(args[3]) : height_;
            Move(left, top, width, height);
        } else {
            Move(left, top);
        }
    } else if (n == "refresh") {
        // Nothing to paint.
    } else {
        return false;
    }
    return true;
}

// --- Events ----------------------------------------------------------------------------------

SubscriptionId Control::Subscribe(std::string eventName,
                                  std::function<void(EventParams&)> handler) {
    // events_ delivers every event to every subscription, so the wrapper passes on only the wanted
    // name. The comparison is exact, case included: a handler for "click" doesn't see "Click".
    return events_.Subscribe([name = std::move(eventName), handler = std::move(handler)](
                                 const std::string& raised, EventParams& params) {
        if (raised == name) handler(params);
    });
}

// The wrapping lambda takes EventParams&, so this call picks the overload above and not itself.
SubscriptionId Control::Subscribe(std::string eventName, std::function<void()> handler) {
    return Subscribe(std::move(eventName),
                     [handler = std::move(handler)](EventParams&) { handler(); });
}

// No name filter: the handler gets every event that is not muted, along with its name.
SubscriptionId Control::SubscribeAll(
    std::function<void(const std::string&, EventParams&)> handler) {
    return events_.Subscribe(std::move(handler));
}

bool Control::Unsubscribe(SubscriptionId id) {
    return events_.Unsubscribe(id);
}

void Control::RaiseEvent(const std::string& eventName, EventParams& params) {
    // A count and not a flag, so mutes can nest. Muted events are dropped, not kept for later.
    if (muted_ > 0) return;
    // A handler may drop the last reference to this control; keep it alive for the delivery.
    const auto keepAlive = weak_from_this().lock();
    events_.Raise(eventName, params);
}

// For events without arguments; anything a handler puts into the parameters is discarded.
void Control::RaiseEvent(const std::string& eventName) {
    EventParams none;
    RaiseEvent(eventName, none);
}

// Gives "10,20 100x50" for a control with position and size, and "10,20" for one with position
// only. Reads the fields directly, since the accessors would raise for a missing feature.
std::string Control::DumpGeometry() const {
    std::string text;
    if (Has(kPosition)) text = std::to_string(left_) + "," + std::to_string(top_);
    if (Has(kSize)) {
        if (!text.empty()) text += ' ';
        text += std::to_string(width_) + "x" + std::to_string(height_);
    }
    return text;
}

}  // namespace widgets
