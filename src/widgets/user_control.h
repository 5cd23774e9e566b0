#pragma once
// UserControl: the host of a page, method or frame control. It holds the controls of its form
// (its Controls collection, in form order, including the controls inside frames and picture
// boxes), gives them their container chain and z-order, offers the ambient properties of
// its own host (LocaleID, with AmbientChanged), the extender state a host keeps for it
// (Visible, TabStop, Parent, Object, Container, Name, Index: the Control base), a window-
// visible flag, MousePointer, and a property bag for its design-time properties.
//
// Life-cycle events, raised to subscribers of the control like any other event:
//   Initialize      Initialize(), once; BuildForm raises it for nested user controls
//   ReadProperties  ReadProperties(), after the design-time properties are in the bag
//   Resize          every change of Width or Height
//   Show, Hide      Show(), Hide()
//   EnterFocus, ExitFocus   EnterFocus(), ExitFocus()
//   AmbientChanged  (PropertyName) when an ambient property changes
//   Terminate       Terminate(), once; the owner calls it before it lets the control go.
//                   The destructor raises nothing: handlers of a derived class would run on
//                   a half-destroyed object.
// A control that lives on a user control is held by it; a user control itself may live on a
// shared_ptr or elsewhere (Parent and Object by name give Nothing for one that is not owned
// by a shared_ptr).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/property_bag.h"
#include "platform/vb_error.h"
#include "widgets/canvas.h"
#include "widgets/control.h"

namespace widgets {

struct AmbientProperties {
    int32_t LocaleID = 1033;
    bool UserMode = true;
};

class UserControl : public Control {
  public:
    // className is the control's class name: TypeName, and the prefix of its caption keys.
    explicit UserControl(std::string className = "UserControl");
    ~UserControl() override;

    // --- Controls collection ------------------------------------------------------------------
    const std::vector<ControlPtr>& Controls() const { return controls_; }

    // Sites control on this user control under name (index -1: no control array member)
    // inside container (null: the user control itself), at the end of the form order and in
    // front of its siblings. Raises 360 when the name (with that index) is taken or is taken
    // with or without an index, 5 for a control already on a user control, an empty name,
    // an index outside 0..32767 or a container that is not a container kind on this user
    // control. A nested user control takes this one's ambient properties.
    ControlPtr Add(ControlPtr control, std::string_view name, int index = -1,
                   Control* container = nullptr);
    template <class T>
    std::shared_ptr<T> Add(std::string_view name, int index = -1, Control* container = nullptr) {
        auto control = std::make_shared<T>();
        Add(control, name, index, container);
        return control;
    }
    // Takes control, and every control inside it, off this user control; 5 when it is not
    // here.
    void Remove(Control& control);

    // The control with this name (ignoring case) and index (-1: not an array member), or null.
    ControlPtr Find(std::string_view name, int index = -1) const;
    // As Find, raising 730 when no control has the name, 343 when an index is given for a
    // control that is no array member, 340 for an array without that index, and 730 when
    // the name belongs to an array but no index is given.
    ControlPtr Item(std::string_view name) const;
    ControlPtr Item(std::string_view name, int index) const;
    // Item taken as kind T; 13 when it is another kind.
    template <class T>
    std::shared_ptr<T> Get(std::string_view name) const {
        return Cast<T>(Item(name));
    }
    template <class T>
    std::shared_ptr<T> Get(std::string_view name, int index) const {
        return Cast<T>(Item(name, index));
    }
    // The members of a control array by ascending index (gaps are simply missing).
    std::vector<ControlPtr> ArrayMembers(std::string_view name) const;
    // The controls directly inside container (this user control, a frame or picture box), in
    // form order.
    std::vector<ControlPtr> ChildrenOf(const Control& container) const;

    // --- Ambient properties ----------------------------------------------------------------------
    const AmbientProperties& Ambient() const { return ambient_; }
    // Raises AmbientChanged("LocaleID") when the value changes, then passes the value on to
    // the nested user controls in form order.
    void SetAmbientLocaleID(int32_t localeId);

    // --- Life cycle ------------------------------------------------------------------------------
    void Initialize();
    void ReadProperties();
    void Show();
    void Hide();
    void EnterFocus();
    void ExitFocus();
    // Raises Terminate once, then terminates the nested user controls in form order.
    void Terminate();
    bool Initialized() const { return initialized_; }
    bool Terminated() const { return terminated_; }

    // The window's own visibility (what ShowWindow changes), apart from the extender's Visible.
    bool WindowVisible() const { return windowVisible_; }
    void SetWindowVisible(bool value) { windowVisible_ = value; }

    // The extender the host keeps for this control: this object.
    Control& Extender() { return *this; }

    int MousePointer() const { return mousePointer_; }
    void SetMousePointer(int value);

    // The control's own drawing surface (its Paint event draws here).
    widgets::Canvas& Canvas() { return canvas_; }
    const widgets::Canvas& Canvas() const { return canvas_; }

    // Design-time properties that are not properties of the control model.
    platform::PropertyBag& PropertyBag() { return propertyBag_; }
    const platform::PropertyBag& PropertyBag() const { return propertyBag_; }
    // Known properties are set; any other goes into the property bag.
    void ApplyDesignProperty(std::string_view name, const platform::Variant& value) override;

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;
    void OnSizeChanged() override;

  private:
    friend class Control;

    template <class T>
    static std::shared_ptr<T> Cast(const ControlPtr& control) {
        auto typed = std::dynamic_pointer_cast<T>(control);
        if (!typed) platform::RaiseError(platform::vbErrTypeMismatch);
        return typed;
    }
    // The next z-index in front of (or behind) every control placed so far.
    int64_t NextZIndex(bool front) { return front ? ++frontZ_ : --backZ_; }
    void Detach(Control& control);

    std::vector<ControlPtr> controls_;
    AmbientProperties ambient_;
    platform::PropertyBag propertyBag_;
    bool initialized_ = false;
    bool terminated_ = false;
    bool windowVisible_ = false;
    int mousePointer_ = 0;
    int64_t frontZ_ = 0;
    int64_t backZ_ = 0;
    widgets::Canvas canvas_{*this};
};

using UserControlPtr = std::shared_ptr<UserControl>;

}  // namespace widgets
