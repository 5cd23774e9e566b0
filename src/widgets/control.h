#pragma once
// Control: the base of every control of the headless control model. It holds the state the
// original controls share (name, array index, geometry in twips, visibility, caption or text,
// colours, font, tool tip, tab stop, tag, lock, container and z-order), lets late-bound
// callers reach properties and methods by name, and raises its events to ordered
// subscribers in the generic form (event name and writable Variant parameters).
//
// Each kind states which of the shared properties it has (ControlFeature); using one it lacks,
// by name or through the typed accessors, raises error 438 as the original does. Kinds add
// their own properties by overriding TryGetProperty/TrySetProperty/TryCallMethod.
//
// A control belongs to at most one UserControl (its Parent), which holds it by shared_ptr.
// Container and Parent are back pointers that the UserControl clears when the control leaves
// it or the UserControl is destroyed.

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/variant.h"
#include "widgets/events.h"

namespace widgets {

class UserControl;

// OLE colours: RGB values, or a system colour as &H80000000 plus the system colour index.
using OleColor = int32_t;
constexpr OleColor RGB(int r, int g, int b) {
    return r + 256 * g + 65536 * b;
}
inline constexpr OleColor vbBlack = 0;
inline constexpr OleColor vbWhite = 0xFFFFFF;
inline constexpr OleColor vbWindowBackground = static_cast<OleColor>(0x80000005u);
inline constexpr OleColor vbWindowText = static_cast<OleColor>(0x80000008u);
inline constexpr OleColor vbHighlight = static_cast<OleColor>(0x8000000Du);
inline constexpr OleColor vbHighlightText = static_cast<OleColor>(0x8000000Eu);
inline constexpr OleColor vbButtonFace = static_cast<OleColor>(0x8000000Fu);
inline constexpr OleColor vbGrayText = static_cast<OleColor>(0x80000011u);
inline constexpr OleColor vbButtonText = static_cast<OleColor>(0x80000012u);
inline constexpr OleColor vbInfoText = static_cast<OleColor>(0x80000017u);
inline constexpr OleColor vbInfoBackground = static_cast<OleColor>(0x80000018u);

struct StdFont {
    std::string Name = "MS Sans Serif";
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;
};

// The shared properties a kind has.
enum ControlFeature : uint32_t {
    kPosition = 1u << 0,   // Left, Top
    kSize = 1u << 1,       // Width, Height
    kVisible = 1u << 2,    // Visible
    kEnabled = 1u << 3,    // Enabled
    kCaption = 1u << 4,    // Caption
    kText = 1u << 5,       // Text
    kBackColor = 1u << 6,  // BackColor
    kForeColor = 1u << 7,  // ForeColor
    kFont = 1u << 8,       // FontName, FontSize, FontBold, FontItalic
    kToolTip = 1u << 9,    // ToolTipText
    kTabStop = 1u << 10,   // TabStop
    kLocked = 1u << 11,    // Locked
    kWindow = 1u << 12,    // hWnd (windowed controls)
    kContainer = 1u << 13  // may hold other controls (frame, picture box, user control)
};
inline constexpr uint32_t kPlacement = kPosition | kSize | kVisible;

class Control : public virtual platform::Object, public std::enable_shared_from_this<Control> {
  public:
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The kind's class name ("Label", "CheckBox"; a user control's own class name), as
    // TypeName reports it.
    std::string ClassName() const override { return typeName_; }
    const std::string& TypeName() const { return typeName_; }
    bool Has(uint32_t features) const { return (features_ & features) == features; }
    bool IsContainer() const { return Has(kContainer); }

    // --- Identity ------------------------------------------------------------------------
    const std::string& Name() const { return name_; }
    bool IsArrayMember() const { return index_ >= 0; }
    // Raises 343 "Object not an array" for a control that is no member of a control array.
    int Index() const;

    // --- Geometry (twips) ---------------------------------------------------------------
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int value);
    void SetTop(int value);
    // A negative width or height raises 380.
    void SetWidth(int value);
    void SetHeight(int value);
    void Move(int left, int top);
    void Move(int left, int top, int width, int height);
    // Places the control as its form says, for kinds with or without the geometry
    // properties; raises no event.
    virtual void SetDesignBounds(int left, int top, int width, int height);

    // --- Shared state ---------------------------------------------------------------------
    bool Visible() const;
    void SetVisible(bool value);
    bool Enabled() const;
    void SetEnabled(bool value);
    const std::string& Caption() const;
    void SetCaption(std::string value);
    // Kinds that keep their text themselves (the rich-text box) override both.
    virtual const std::string& Text() const;
    virtual void SetText(std::string value);
    OleColor BackColor() const;
    void SetBackColor(OleColor value);
    OleColor ForeColor() const;
    void SetForeColor(OleColor value);
    const StdFont& Font() const;
    void SetFont(StdFont value);
    const std::string& ToolTipText() const;
    void SetToolTipText(std::string value);
    bool TabStop() const;
    void SetTabStop(bool value);
    bool Locked() const;
    void SetLocked(bool value);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string value) { tag_ = std::move(value); }
    // A window handle (never 0) for windowed kinds; 438 for windowless ones.
    int32_t hWnd() const;

    // --- Container chain and z-order -------------------------------------------------------
    // The frame or picture box the control sits in, else the user control that holds it;
    // null while it is not on a user control.
    Control* Container() const { return container_; }
    // The user control whose Controls hold this control (extender Parent); null while none.
    UserControl* Parent() const { return parent_; }
    // The control itself, as the extender's Object gives the inner control; null for a
    // control that is not owned by a shared_ptr.
    std::shared_ptr<Control> Object() { return weak_from_this().lock(); }
    // 0 brings the control in front of its siblings, 1 sends it behind them.
    void ZOrder(int position = 0);
    // Higher is further in front among the controls of one container.
    int64_t ZIndex() const { return zIndex_; }

    // What a user's click does: raises Click when the control is visible and enabled (kinds
    // with a state change it first, as a check box toggles). Returns whether it did.
    virtual bool Click();

    // --- Late binding -----------------------------------------------------------------------
    // Names ignore case. A property the kind lacks raises 438; a read-only one raises 383 on
    // set, Name and Index 382.
    platform::Variant GetProperty(std::string_view name) const;
    void SetProperty(std::string_view name, const platform::Variant& value);
    // The property's value, or nullopt when the kind lacks it.
    std::optional<platform::Variant> FindProperty(std::string_view name) const;
    // Calls a method by name (ZOrder, Move, Refresh, and the kind's own); 438 when unknown.
    platform::Variant CallMethod(std::string_view name, EventParams args = {});
    // A design-time property from a form: as SetProperty, without raising events.
    virtual void ApplyDesignProperty(std::string_view name, const platform::Variant& value);

    // --- Events ------------------------------------------------------------------------------
    // Handlers of one event name (compared exactly) and handlers of every event (the
    // generic form a late-bound host delivers, e.g. to a parameter link) share one list per
    // control and are called in subscription order.
    SubscriptionId Subscribe(std::string eventName, std::function<void(EventParams&)> handler);
    SubscriptionId Subscribe(std::string eventName, std::function<void()> handler);
    SubscriptionId SubscribeAll(std::function<void(const std::string&, EventParams&)> handler);
    bool Unsubscribe(SubscriptionId id);
    // Delivers an event; handlers may write params. Nothing is delivered while events are
    // muted (design-time loading).
    void RaiseEvent(const std::string& eventName, EventParams& params);
    void RaiseEvent(const std::string& eventName);

    // Mutes the events of a control for its lifetime (form loading).
    class MuteEvents {
      public:
        explicit MuteEvents(Control& control) : control_(control) { ++control_.muted_; }
        ~MuteEvents() { --control_.muted_; }
        MuteEvents(const MuteEvents&) = delete;
        MuteEvents& operator=(const MuteEvents&) = delete;

      private:
        Control& control_;
    };

    // One line describing the kind's own state for the control-tree dump ("value=1"), or "".
    virtual std::string DumpDetails() const { return {}; }
    // Geometry text for the dump: "left,top widthxheight" as far as the kind has them.
    virtual std::string DumpGeometry() const;

  protected:
    Control(std::string typeName, uint32_t features);

    // By-name access for the kind; lname is lower case. Return false for a name the kind
    // does not have, so the base class can try it. Overrides call the base last.
    virtual bool TryGetProperty(std::string_view lname, platform::Variant& value) const;
    virtual bool TrySetProperty(std::string_view lname, const platform::Variant& value);
    virtual bool TryCallMethod(std::string_view lname, EventParams& args,
                               platform::Variant& result);

    // A property the kind keeps without behaviour of its own (Alignment, BorderStyle, ...),
    // reachable by name. Values are converted to the initial value's type (Boolean, Integer,
    // Long, Single or String); whole numbers outside minValue..maxValue raise 380.
    void DeclareProperty(std::string_view name, platform::Variant initial,
                         int32_t minValue = INT32_MIN, int32_t maxValue = INT32_MAX);

    // Raises 438 unless the kind has all of features.
    void Require(uint32_t features) const;
    bool EventsMuted() const { return muted_ > 0; }

    // Hooks after a change of the shared state.
    virtual void OnSizeChanged() {}
    virtual void OnEnabledChanged() {}
    virtual void OnTextChanged() {}
    // The caption or the font changed (code, by name or from a form).
    virtual void OnCaptionChanged() {}

  private:
    friend class UserControl;

    std::string typeName_;
    uint32_t features_;
    std::string name_;
    int index_ = -1;
    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    std::string text_;  // Caption or Text, whichever the kind has
    OleColor backColor_ = vbButtonFace;
    OleColor foreColor_ = vbButtonText;
    StdFont font_;
    std::string toolTipText_;
    bool tabStop_ = true;
    bool locked_ = false;
    std::string tag_;
    int32_t hWnd_ = 0;
    Control* container_ = nullptr;
    UserControl* parent_ = nullptr;
    int64_t zIndex_ = 0;
    int muted_ = 0;
    struct StoredProperty {
        std::string lname;
        platform::Variant value;
        int32_t minValue;
        int32_t maxValue;
    };
    std::vector<StoredProperty> stored_;
    Event<const std::string&, EventParams&> events_;
};

using ControlPtr = std::shared_ptr<Control>;

// Raises 380 "Invalid property value".
[[noreturn]] void RaiseInvalidPropertyValue();
// Raises 383 "Set not supported (read-only property)".
[[noreturn]] void RaiseReadOnlyProperty();
// Raises 438 "Object doesn't support this property or method".
[[noreturn]] void RaiseNotSupported();

}  // namespace widgets
