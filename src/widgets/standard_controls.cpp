/*
 * Implements the common control kinds on top of Control. Each constructor chooses the shared
 * features and declares named properties with their type and range; the overrides add state that
 * has behaviour. By-name access arrives with a lower-case name, is matched against the kind's own
 * names and otherwise passed on to the base class. Check boxes, option buttons and lists change
 * their state in one setter, SetValue or SetListIndex, which stores the new value before it raises
 * an event, so subscribers read the new state.
 */
#include "widgets/standard_controls.h"

#include <utility>

#include "platform/vb_error.h"
#include "platform/vb_string.h"
#include "widgets/text_metrics.h"
#include "widgets/user_control.h"

namespace widgets {

using platform::Variant;

namespace {

// Common feature sets.
constexpr uint32_t kWindowed =
    kPlacement | kEnabled | kBackColor | kForeColor | kFont | kToolTip | kTabStop | kWindow;

// The Variant's type matters: DeclareProperty converts later values to the type of the initial
// one, so Int declares an Integer property and Long a Long one.
Variant Int(int value) {
    return Variant(static_cast<int16_t>(value));
}
Variant Long(int32_t value) {
    return Variant(value);
}

Variant PictureVariant(const PicturePtr& picture) {
    // No picture reads as Nothing, not Empty, so the property still holds an object value;
    // PictureFromVariant turns it back into null.
    return picture ? Variant(picture) : Variant::Nothing();
}

}  // namespace

// --- Label, text box, command button -------------------------------------------------------

Label::Label()
    : Control("Label",
              kPlacement | kEnabled | kCaption | kBackColor | kForeColor | kFont | kToolTip) {
    // The last two arguments are the accepted range: Alignment takes 0 to 2, and 3 raises 380.
    DeclareProperty("Alignment", Int(0), 0, 2);
    DeclareProperty("AutoSize", false);
    DeclareProperty("WordWrap", false);
    DeclareProperty("BackStyle", Int(1), 0, 1);
    DeclareProperty("BorderStyle", Int(0), 0, 1);
    DeclareProperty("Appearance", Int(1), 0, 1);
}

bool Label::TrySetProperty(std::string_view n, const Variant& v) {
    // The base class goes first here because FitToCaption reads AutoSize back through GetProperty
    // and must see the new value.
    if (!Control::TrySetProperty(n, v)) return false;
    if (n == "autosize") FitToCaption();
    return true;
}

void Label::OnCaptionChanged() {
    // Both a new caption and a new font can change the text's size, so fitting comes before the
    // test that tells them apart.
    FitToCaption();
    if (Caption() == shownCaption_) return;  // the font changed
    // Stored before the event, so a handler that sets the caption again is compared with the
    // current text. It is also stored while events are muted, so a later font change does not
    // report the design caption as a Change.
    shownCaption_ = Caption();
    RaiseEvent("Change");
}

void Label::FitToCaption() {
    if (!platform::CBool(GetProperty("AutoSize"))) return;
    Move(Left(), Top(), TextWidthTwips(Caption(), Font()), TextHeightTwips(Caption(), Font()));
}

TextBox::TextBox() : Control("TextBox", kWindowed | kText | kLocked) {
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
    DeclareProperty("Alignment", Int(0), 0, 2);
    DeclareProperty("MaxLength", Long(0), 0);
    DeclareProperty("MultiLine", false);
    DeclareProperty("PasswordChar", "");
    DeclareProperty("BorderStyle", Int(1), 0, 1);
    DeclareProperty("Appearance", Int(1), 0, 1);
}

void TextBox::OnTextChanged() {
    RaiseEvent("Change");
}

CommandButton::CommandButton() : Control("CommandButton", kWindowed | kCaption) {
    DeclareProperty("Style", Int(0), 0, 1);
    DeclareProperty("Default", false);
    DeclareProperty("Cancel", false);
    DeclareProperty("Appearance", Int(1), 0, 1);
}

bool CommandButton::TryGetProperty(std::string_view n, Variant& v) const {
    if (n == "value") {
        // The value is not stored: it reads as False at all times, setting True raises Click, and
        // setting False does nothing.
        v = false;
        return true;
    }
    return Control::TryGetProperty(n, v);
}

bool CommandButton::TrySetProperty(std::string_view n, const Variant& v) {
    if (n == "value") {
        if (platform::CBool(v)) RaiseEvent("Click");
        return true;
    }
    return Control::TrySetProperty(n, v);
}

// --- Check box and option button ----------------------------------------------------------------

CheckBox::CheckBox() : Control("CheckBox", kWindowed | kCaption) {
    DeclareProperty("Alignment", Int(0), 0, 1);
    DeclareProperty("Style", Int(0), 0, 1);
    DeclareProperty("Appearance", Int(1), 0, 1);
}

void CheckBox::SetValue(int value) {
    if (value < vbUnchecked || value > vbGrayed) RaiseInvalidPropertyValue();
    // An unchanged value raises no Click. This also ends the recursion when a Click handler sets
    // the value that the box already has.
    if (value == value_) return;
    value_ = value;
    RaiseEvent("Click");
}

bool CheckBox::Click() {
    if (!Visible() || !Enabled()) return false;
    // Only a checked box becomes unchecked; a grayed one becomes checked.
    SetValue(value_ == vbChecked ? vbUnchecked : vbChecked);
    return true;
}

std::string CheckBox::DumpDetails() const {
    return "value=" + std::to_string(value_);
}

bool CheckBox::TryGetProperty(std::string_view n, Variant& v) const {
    if (n == "value") {
        v = Int(value_);
        return true;
    }
    return Control::TryGetProperty(n, v);
}

bool CheckBox::TrySetProperty(std::string_view n, const Variant& v) {
    if (n == "value") {
        SetValue(platform::CInt(v));
        return true;
    }
    return Control::TrySetProperty(n, v);
}

OptionButton::OptionButton() : Control("OptionButton", kWindowed | kCaption) {
    DeclareProperty("Alignment", Int(0), 0, 1);
    DeclareProperty("Style", Int(0), 0, 1);
    DeclareProperty("Appearance", Int(1), 0, 1);
}

void OptionButton::SetValue(bool value) {
    if (value == value_) return;
    value_ = value;
    // Switching a button off is silent and selects no other, so a group may have no button on.
    if (!value) return;
    if (UserControl* host = Parent()) {
        // The group is the set of option buttons in the same container, so buttons in two frames
        // do not affect each other. Before the control is on a user control there is no group to
        // clear.
        for (const auto& sibling : host->ChildrenOf(*Container())) {
            if (auto* option = dynamic_cast<OptionButton*>(sibling.get());
                option != nullptr && option != this) {
                // Written directly, not through SetValue, and before Click is raised: the siblings
                // raise no event, and a handler finds only this button on.
                option->value_ = false;
            }
        }
    }
    RaiseEvent("Click");
}

bool OptionButton::Click() {
    if (!Visible() || !Enabled()) return false;
    // Clicking a button that is already on raises nothing, yet the click still counts as done.
    SetValue(true);
    return true;
}

std::string OptionButton::DumpDetails() const {
    return value_ ? "value=True" : "value=False";
}

bool OptionButton::TryGetProperty(std::string_view n, Variant& v) const {
    if (n == "value") {
        v = value_;
        return true;
    }
    return Control::TryGetProperty(n, v);
}

bool OptionButton::TrySetProperty(std::string_view n, const Variant& v) {
    if (n == "value") {
        SetValue(platform::CBool(v));
        return true;
    }
    return Control::TrySetProperty(n, v);
}

// --- Lists -------------------------------------------------------------------------------------

ListControl::ListControl(std::string typeName, uint32_t features)
    : Control(std::move(typeName), features) {
    SetBackColor(vbWindowBackground);
    SetForeColor(vbWindowText);
    DeclareProperty("Sorted", false);
    DeclareProperty("Appearance", Int(1), 0, 1);
}

const std::string& ListControl::List(int i) const {
    if (i < 0 || i >= ListCount()) platform::RaiseError(381, "Invalid property array index");
    return items_[static_cast<size_t>(i)];
}

void ListControl::SetList(int i, std::string text) {
    // Called only for its range check, which raises 381. ItemData and SetItemData use it too,
    // which works because items_ and itemData_ are kept equally long.
    List(i);
    items_[static_cast<size_t>(i)] = std::move(text);
}

int32_t ListControl::ItemData(int i) const {
    List(i);
    return itemData_[static_cast<size_t>(i)];
}

void ListControl::SetItemData(int i, int32_t value) {
    List(i);
    itemData_[static_cast<size_t>(i)] = value;
}

void ListControl::AddItem(std::string item, int index) {
    if (index < -1 || index > ListCount()) platform::RaiseError(platform::vbErrInvalidCall);
    // -1 means append, as does an index equal to the count. From here on index is 0 or more, so
    // the shift below leaves a listIndex_ of -1 alone.
    if (index < 0) index = ListCount();
    items_.insert(items_.begin() + index, std::move(item));
    itemData_.insert(itemData_.begin() + index, 0);
    // Keeps the same item selected: with item 1 selected, inserting at 0 makes listIndex_ 2. The
    // field is changed directly, so no Click is raised.
    if (listIndex_ >= index) ++listIndex_;
    newIndex_ = index;
}

void ListControl::RemoveItem(int index) {
    if (index < 0 || index >= ListCount()) platform::RaiseError(platform::vbErrInvalidCall);
    items_.erase(items_.begin() + index);
    itemData_.erase(itemData_.begin() + index);
    // Removing the selected item clears the selection without an event. Removing an earlier one
    // moves the index down, from 2 to 1 for instance, so the same item stays selected.
    if (listIndex_ == index) {
        listIndex_ = -1;
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    newIndex_ = -1;
}

void ListControl::Clear() {
    items_.clear();
    itemData_.clear();
    listIndex_ = -1;
    newIndex_ = -1;
}

void ListControl::SetListIndex(int index) {
    // -1 is valid and means no selection; in an empty list it is the only value accepted.
    if (index < -1 || index >= ListCount()) RaiseInvalidPropertyValue();
    if (index == listIndex_) return;
    // Set before the hook, because ComboBox::OnSelectionChanged reads listIndex_ to find its text.
    listIndex_ = index;
    OnSelectionChanged();
}

void ListControl::OnSelectionChanged() {
    RaiseEvent("Click");
}

std::string ListControl::DumpDetails() const {
    return "listindex=" + std::to_string(listIndex_) + " listcount=" + std::to_string(ListCount());
}

bool ListControl::TryGetProperty(std::string_view n, Variant& v) const {
    if (n == "listcount") {
        v = Int(ListCount());
    } else if (n == "listindex") {
        v = Int(listIndex_);
    } else if (n == "newindex") {
        v = Int(newIndex_);
    } else {
        return Control::TryGetProperty(n, v);
    }
    return true;
}

bool ListControl::TrySetProperty(std::string_view n, const Variant& v) {
    // Raising here reports 383; letting the name fall through as not found would give 438 instead.
    if (n == "listcount" || n == "newindex") RaiseReadOnlyProperty();
    if (n == "listindex") {
        SetListIndex(platform::CInt(v));
        return true;
    }
    return Control::TrySetProperty(n, v);
}

bool ListControl::TryCallMethod(std::string_view n, EventParams& args, Variant& result) {
    // A known name with an unsuitable number of arguments matches no branch and goes on to the
    // base class like an unknown method.
    if (n == "additem" && !args.empty()) {
        AddItem(platform::CStr(args[0]), args.size() > 1 ? platform::CInt(args[1]) : -1);
    } else if (n == "removeitem" && args.size() == 1) {
        RemoveItem(platform::CInt(args[0]));
    } else if (n == "clear") {
        Clear();
    } else {
        return Control::TryCallMethod(n, args, result);
    }
    return true;
}

ComboBox::ComboBox() : ListControl("ComboBox", kWindowed | kText | kLocked) {
    DeclareProperty("Style", Int(0), 0, 2);
}

int ComboBox::Style() const {
    return platform::CInt(GetProperty("Style"));
}

bool ComboBox::TrySetProperty(std::string_view n, const Variant& v) {
    // With Style 2, setting Text by name selects the first matching item and so raises Click, not
    // Change. With items "A" and "B", setting "B" leads to SetListIndex(1). While events are muted
    // the text goes to the base class without a lookup, so a form can set it before the list has
    // items.
    if (n == "text" && Style() == 2 && !EventsMuted()) {
        const std::string text = platform::CStr(v);
        for (int i = 0; i < ListCount(); ++i) {
            if (platform::SameText(items_[static_cast<size_t>(i)], text)) {
                SetListIndex(i);
                return true;
            }
        }
        platform::RaiseError(383, "'Text' property is read-only");
    }
    return ListControl::TrySetProperty(n, v);
}

void ComboBox::OnTextChanged() {
    RaiseEvent("Change");
}

void ComboBox::OnSelectionChanged() {
    {
        // Taking the selected item's text is no edit: no Change.
        MuteEvents muted(*this);
        SetText(listIndex_ < 0 ? std::string() : items_[static_cast<size_t>(listIndex_)]);
    }
    // The mute ended with the block above, so Click is delivered unless an outer mute is still in
    // force.
    RaiseEvent("Click");
}

ListBox::ListBox() : ListControl("ListBox", kWindowed | kText) {}

bool ListBox::TryGetProperty(std::string_view n, Variant& v) const {
    if (n == "text") {
        // The text is worked out from the selection on each read, so it follows changes to the
        // list; without a selection it is empty.
        v = listIndex_ < 0 ? std::string() : items_[static_cast<size_t>(listIndex_)];
        return true;
    }
    return ListControl::TryGetProperty(n, v);
}

bool ListBox::TrySetProperty(std::string_view n, const Variant& v) {
    if (n == "text") RaiseReadOnlyProperty();
    return ListControl::TrySetProperty(n, v);
}

// --- Containers, pictures and figures ---------------------------------------------------------

Frame::Frame()
    : Control("Frame", kPlacement | kEnabled | kCaption | kBackColor | kForeColor | kFont |
                           kToolTip | kWindow | kContainer) {
    // Unlike the kinds built on kWindowed, a frame has a window but no TabStop, so using that
    // property raises 438.
    DeclareProperty("BorderStyle", Int(1), 0, 1);
    DeclareProperty("Appearance", Int(1), 0, 1);
}

PictureBox::PictureBox() : Control("PictureBox", kWindowed | kContainer) {
    DeclareProperty("AutoSize", false);
    DeclareProperty("BorderStyle", Int(1), 0, 1);
    DeclareProperty("Appearance", Int(1), 0, 1);
}

bool PictureBox::TryGetProperty(std::string_view n, Variant& v) const {
    if (n == "picture") {
        v = PictureVariant(picture_);
        return true;
    }
    return Control::TryGetProperty(n, v);
}

bool PictureBox::TrySetProperty(std::string_view n, const Variant& v) {
    if (n == "picture") {
        // A value that is no picture raises 13 before the assignment, so the old picture stays.
        picture_ = PictureFromVariant(v);
        return true;
    }
    return Control::TrySetProperty(n, v);
}

Image::Image() : Control("Image", kPlacement | kEnabled | kToolTip) {
    DeclareProperty("Stretch", false);
    DeclareProperty("BorderStyle", Int(0), 0, 1);
}

bool Image::TryGetProperty(std::string_view n, Variant& v) const {
    if (n == "picture") {
        v = PictureVariant(picture_);
        return true;
    }
    return Control::TryGetProperty(n, v);
}

bool Image::TrySetProperty(std::string_view n, const Variant& v) {
    if (n == "picture") {
        picture_ = PictureFromVariant(v);
        return true;
    }
    return Control::TrySetProperty(n, v);
}

Shape::Shape() : Control("Shape", kPlacement | kBackColor) {
    SetBackColor(vbWindowBackground);
    DeclareProperty("Shape", Int(0), 0, 5);
    DeclareProperty("BackStyle", Int(0), 0, 1);
    DeclareProperty("BorderStyle", Int(1), 0, 6);
    // Colours are declared without limits because system colours, with their top bit set, are
    // negative as a Long.
    DeclareProperty("BorderColor", Long(vbWindowText));
    DeclareProperty("BorderWidth", Int(1), 1, 8192);
    DeclareProperty("FillColor", Long(vbBlack));
    DeclareProperty("FillStyle", Int(1), 0, 7);
}

// Visible is the only shared property: a line is placed by its end points, and asking for Left or
// Width raises 438.
Line::Line() : Control("Line", kVisible) {
    DeclareProperty("X1", Long(0));
    DeclareProperty("Y1", Long(0));
    DeclareProperty("X2", Long(0));
    DeclareProperty("Y2", Long(0));
    DeclareProperty("BorderColor", Long(vbWindowText));
    DeclareProperty("BorderWidth", Int(1), 1, 8192);
    DeclareProperty("BorderStyle", Int(1), 0, 6);
}

void Line::SetDesignBounds(int left, int top, int width, int height) {
    Control::SetDesignBounds(left, top, width, height);
    SetProperty("X1", left);
    SetProperty("Y1", top);
    // The form's box becomes two end points: left 100, top 200, width 300 and height 0 give
    // (100,200)-(400,200).
    SetProperty("X2", left + width);
    SetProperty("Y2", top + height);
}

std::string Line::DumpGeometry() const {
    std::string text;
    for (const char* part : {"(", "X1", ",", "Y1", ")-(", "X2", ",", "Y2", ")"}) {
        // Parts that start with X or Y are property names and are replaced by their values; the
        // others are punctuation and copied as they are.
        text += part[0] == 'X' || part[0] == 'Y' ? platform::CStr(GetProperty(part)) : part;
    }
    return text;
}

Menu::Menu() : Control("Menu", kVisible | kEnabled | kCaption) {
    DeclareProperty("Checked", false);
}

std::string Menu::DumpDetails() const {
    // The empty text for an unticked menu is dropped by Append, so the dump line gets no extra
    // field.
    return platform::CBool(GetProperty("Checked")) ? "checked" : "";
}

}  // namespace widgets
