#pragma once
// Forms as data: the controls of a page and their design-time properties come from a constant
// table of FormRow, one row per control in form order, which BuildForm turns into controls
// on a UserControl.
//
//   const widgets::FormRow kForm[] = {
//       {nullptr, "", -1, "", 0, 0, 9855, 9645, "", {{"BackColor", 0x00F1E1CB}}},
//       {widgets::New<widgets::Shape>, "Shape", 0, "", 120, 120, 9615, 8535, "",
//        {{"BackStyle", 1}, {"BackColor", 0xFFFFFF}}},
//       {widgets::New<widgets::Frame>, "Frame1", -1, "", 120, 600, 4000, 2000, "Settings"},
//       {widgets::New<widgets::CheckBox>, "Check1", -1, "Frame1", 240, 240, 1500, 255, "Log",
//        {{"Value", 1}, {"FontName", "Arial"}, {"FontSize", 9.0}}},
//   };
//   widgets::BuildForm(page, kForm);
//
// Declare tables as namespace-scope or static const arrays: the property lists live as long
// as the table.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

#include "platform/variant.h"
#include "widgets/control.h"

namespace widgets {

class UserControl;

using ControlFactory = ControlPtr (*)();

// The factory of a kind, for the Create column.
template <class T>
ControlPtr New() {
    return std::make_shared<T>();
}

// A design-time value: a whole number (colours written as unsigned hex keep their bits), a
// number with a fraction, a Boolean or a text.
class FormValue {
  public:
    constexpr FormValue(int value) : type_(Type::Long), long_(value) {}
    constexpr FormValue(unsigned value) : type_(Type::Long), long_(static_cast<int32_t>(value)) {}
    constexpr FormValue(double value) : type_(Type::Double), double_(value) {}
    constexpr FormValue(bool value) : type_(Type::Boolean), long_(value ? 1 : 0) {}
    constexpr FormValue(const char* value) : type_(Type::Text), text_(value) {}

    // Long, Double, Boolean or String.
    platform::Variant ToVariant() const;

  private:
    enum class Type { Long, Double, Boolean, Text };
    Type type_;
    int32_t long_ = 0;
    double double_ = 0;
    std::string_view text_;
};

struct FormProperty {
    std::string_view Name;
    FormValue Value;
};

struct FormRow {
    // Makes the control; unused for the row of the user control itself.
    ControlFactory Create;
    // The control's name; an empty name makes the row describe the user control itself
    // (its size and design-time properties).
    std::string_view Name;
    // Index in its control array, -1 for a control that is no array member.
    int Index;
    // Name of the frame or picture box it sits in, "" for the user control; an array member
    // is written "Name(3)". The container's row must come first.
    std::string_view Container;
    int Left;
    int Top;
    int Width;
    int Height;
    // Caption, or Text for kinds with a text; "" sets nothing.
    std::string_view Caption;
    // Further design-time properties, applied in order.
    std::initializer_list<FormProperty> Properties = {};
};

// Creates the controls of rows on host in row order, each placed, captioned and given its
// properties without raising events (a check box designed as ticked raises no Click). A
// nested user control is initialised (Initialize) before it is sited and gets its
// ReadProperties after its properties: those it does not know as properties go into its
// property bag. Errors: 730 for an unknown container, 5 for a container that cannot hold
// controls, and the errors of UserControl::Add and SetProperty (438 for a property the kind
// lacks); the description names the row.
void BuildForm(UserControl& host, std::span<const FormRow> rows);

}  // namespace widgets
