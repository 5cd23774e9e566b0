#pragma once
// The intrinsic control kinds of a form: label, text box, command button, check box, option
// button, combo and list box, frame and picture box (containers), image, shape, line and
// menu item. Look-only properties (Alignment, BorderStyle, Style, ...) are kept by name;
// the properties with behaviour have typed accessors.
//
// Setting a state in code raises the event the original raises for it: a check box's or
// option button's Value raises Click, a text box's Text raises Change, a list's ListIndex
// raises Click; none of them while a form is being loaded.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "widgets/control.h"
#include "widgets/picture.h"

namespace widgets {

inline constexpr int vbUnchecked = 0;
inline constexpr int vbChecked = 1;
inline constexpr int vbGrayed = 2;

// With AutoSize True the label takes the size of its caption (text_metrics.h) whenever the
// caption, the font or AutoSize itself changes. A new caption text raises Change.
class Label : public Control {
  public:
    Label();

  protected:
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;
    void OnCaptionChanged() override;

  private:
    void FitToCaption();

    std::string shownCaption_;  // the caption at the last change
};

// Raises Change when its Text changes.
class TextBox : public Control {
  public:
    TextBox();

  protected:
    void OnTextChanged() override;
};

// Value reads False; setting it True raises Click (a click in code).
class CommandButton : public Control {
  public:
    CommandButton();

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;
};

// Value 0 unchecked, 1 checked, 2 grayed; a change raises Click. A user's click toggles
// between checked and unchecked (grayed becomes checked).
class CheckBox : public Control {
  public:
    CheckBox();
    int Value() const { return value_; }
    // Outside 0..2 raises 380.
    void SetValue(int value);
    bool Click() override;
    std::string DumpDetails() const override;

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;

  private:
    int value_ = vbUnchecked;
};

// Option buttons in one container form a group: setting one True clears the others. Becoming
// True raises Click (the cleared ones raise nothing).
class OptionButton : public Control {
  public:
    OptionButton();
    bool Value() const { return value_; }
    void SetValue(bool value);
    bool Click() override;
    std::string DumpDetails() const override;

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;

  private:
    bool value_ = false;
};

// The list of a combo or list box. ListIndex -1 is no selection; a change of it raises
// Click. By name: ListCount, ListIndex, NewIndex, and the methods AddItem(item[, index]),
// RemoveItem(index), Clear.
class ListControl : public Control {
  public:
    int ListCount() const { return static_cast<int>(items_.size()); }
    // Item i (0-based); outside the list raises 381.
    const std::string& List(int i) const;
    void SetList(int i, std::string text);
    int32_t ItemData(int i) const;
    void SetItemData(int i, int32_t value);
    // Appends, or inserts before index (0..ListCount, else 5); ListIndex follows its item.
    void AddItem(std::string item, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListIndex() const { return listIndex_; }
    // -1..ListCount-1, else 380.
    void SetListIndex(int index);
    // Index of the item added last, -1 when none.
    int NewIndex() const { return newIndex_; }
    std::string DumpDetails() const override;

  protected:
    ListControl(std::string typeName, uint32_t features);
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;
    bool TryCallMethod(std::string_view lname, EventParams& args,
                       platform::Variant& result) override;
    // The selection changed to listIndex_ (already stored).
    virtual void OnSelectionChanged();

    std::vector<std::string> items_;
    std::vector<int32_t> itemData_;
    int listIndex_ = -1;
    int newIndex_ = -1;
};

// Style 0 drop-down combo, 1 simple, 2 drop-down list. Selecting an item sets Text to it.
// Text raises Change; with Style 2 setting Text selects the item of that text, and a text
// no item has raises 383.
class ComboBox : public ListControl {
  public:
    ComboBox();
    int Style() const;

  protected:
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;
    void OnTextChanged() override;
    void OnSelectionChanged() override;
};

// Text is the selected item ("" without one) and cannot be set.
class ListBox : public ListControl {
  public:
    ListBox();

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;
};

// A container with a caption.
class Frame : public Control {
  public:
    Frame();
};

// A container that shows a picture.
class PictureBox : public Control {
  public:
    PictureBox();
    const PicturePtr& Picture() const { return picture_; }
    void SetPicture(PicturePtr picture) { picture_ = std::move(picture); }

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;

  private:
    PicturePtr picture_;
};

class Image : public Control {
  public:
    Image();
    const PicturePtr& Picture() const { return picture_; }
    void SetPicture(PicturePtr picture) { picture_ = std::move(picture); }

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;

  private:
    PicturePtr picture_;
};

// A rectangle or other figure: Shape, BackStyle (0 transparent, 1 opaque), BorderStyle,
// BorderColor, BorderWidth, FillColor, FillStyle. No Enabled, no events.
class Shape : public Control {
  public:
    Shape();
};

// A line from (X1, Y1) to (X2, Y2); a form row's left, top, width and height give the two
// ends (X2 = left + width, Y2 = top + height).
class Line : public Control {
  public:
    Line();
    void SetDesignBounds(int left, int top, int width, int height) override;
    std::string DumpGeometry() const override;
};

// A menu item: Caption, Checked, Enabled, Visible; Click.
class Menu : public Control {
  public:
    Menu();
    std::string DumpDetails() const override;
};

}  // namespace widgets
