/*
 * Turns a table of form rows into live controls on a UserControl. BuildForm hands each row to
 * BuildRow, which makes the control, looks up its container on the host, adds the control and lets
 * ApplyDesign set its bounds, caption and properties. The lookup finds only what the host already
 * holds, so the order of rows matters.
 */
#include "widgets/form.h"

#include <charconv>
#include <string>
#include <utility>

#include "platform/vb_error.h"
#include "widgets/user_control.h"

namespace widgets {

using platform::Variant;

Variant FormValue::ToVariant() const {
    switch (type_) {
        case Type::Long:
            return Variant(long_);
        case Type::Double:
            return Variant(double_);
        case Type::Boolean:
            return Variant(long_ != 0);
        case Type::Text:
            break;
    }
    return Variant(text_);
}

namespace {

// "Name(3)" -> {"Name", 3}; "Name" -> {"Name", -1}.
std::pair<std::string_view, int> SplitArrayName(std::string_view text) {
    // For "Frame1(3)" open is 6 and the length 9, so digits takes 9 - 6 - 2 = 1 character, "3".
    // Anything but a whole non-negative number in the brackets leaves the text unsplit, as a plain
    // name.
    const size_t open = text.find('(');
    if (open == std::string_view::npos || text.back() != ')') return {text, -1};
    const std::string_view digits = text.substr(open + 1, text.size() - open - 2);
    int index = -1;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (ec != std::errc() || end != digits.data() + digits.size() || index < 0) {
        return {text, -1};
    }
    return {text.substr(0, open), index};
}

void ApplyDesign(Control& control, const FormRow& row) {
    // The mute lasts until this function returns, so it covers the bounds, the caption and every
    // property.
    Control::MuteEvents muted(control);
    control.SetDesignBounds(row.Left, row.Top, row.Width, row.Height);
    if (!row.Caption.empty()) {
        if (control.Has(kCaption)) {
            control.SetCaption(std::string(row.Caption));
        } else if (control.Has(kText)) {
            control.SetText(std::string(row.Caption));
        } else {
            // A kind with neither Caption nor Text gets the value by name and may handle or refuse
            // it itself.
            control.ApplyDesignProperty("Caption", Variant(row.Caption));
        }
    }
    for (const FormProperty& property : row.Properties) {
        control.ApplyDesignProperty(property.Name, property.Value.ToVariant());
    }
}

void BuildRow(UserControl& host, const FormRow& row) {
    if (row.Name.empty()) {
        ApplyDesign(host, row);
        return;
    }
    ControlPtr control = row.Create != nullptr ? row.Create() : nullptr;
    if (!control) platform::RaiseError(platform::vbErrInvalidCall, "The row makes no control");
    Control* container = nullptr;
    if (!row.Container.empty()) {
        const auto [name, index] = SplitArrayName(row.Container);
        const ControlPtr found = host.Find(name, index);
        if (!found) {
            platform::RaiseError(730, "Control '" + std::string(row.Container) + "' not found");
        }
        if (!found->IsContainer()) {
            platform::RaiseError(platform::vbErrInvalidCall,
                                 "'" + std::string(row.Container) + "' cannot hold controls");
        }
        container = found.get();
    }
    auto* nested = dynamic_cast<UserControl*>(control.get());
    if (nested != nullptr) nested->Initialize();
    // Adding comes before ApplyDesign, so setters that look at Parent or Container, such as
    // OptionButton::SetValue, already find them.
    host.Add(control, row.Name, row.Index, container);
    ApplyDesign(*control, row);
    if (nested != nullptr) nested->ReadProperties();
}

}  // namespace

void BuildForm(UserControl& host, std::span<const FormRow> rows) {
    for (const FormRow& row : rows) {
        try {
            BuildRow(host, row);
        } catch (const platform::VbError& e) {
            std::string where =
                row.Name.empty() ? std::string(host.TypeName()) : std::string(row.Name);
            if (row.Index >= 0) where += "(" + std::to_string(row.Index) + ")";
            // The number and source are kept and only the description grows. Rows built before the
            // failing one stay on the host.
            platform::RaiseError(e.Number(), e.Description() + " (form row " + where + ")",
                                 e.Source());
        }
    }
}

}  // namespace widgets
