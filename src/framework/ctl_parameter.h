#pragma once
// ctlParameter: one parameter row of a page or method form: label, value, unit, a status icon
// and a context menu. The row knows nothing of data elements; the parameter link that the
// page's parameter site binds to it (through its parameter tag) fills it and handles its
// events.
//
// Control types: 0 not set, 1 value field, 2 check box, 3 selection list (the value is the key
// of a value-list entry "key:text|key:text"), 4 bit list (the value is a bit-list text
// "1|0|1", entry k standing for value-list key k), 5 command button.
//
// Events, in the generic form (name and writable parameters by position):
//   Change            the user changed the shown value (Type, a check box's Click)
//   Click             a click on the row (a check box toggles first); a selection list
//                     also raises it after the Change of a value picked from it
//   StartEdit         an edit begins
//   EndEdit (commit)  an edit ends; commit True when the user confirmed it
//   MenuClick (item)  a context-menu item was chosen (1-based)
//   KeyDown (key, shift)  a key; a handler that sets the key code to 0 consumes it
// The row raises nothing while it is disabled (SetEnabled False) or hidden. A locked row
// still raises StartEdit, EndEdit, Click, MenuClick and KeyDown (its link decides what they
// mean) but takes no typed value and does not toggle.
//
// A masked row (ValuePassword) never shows its value: DisplayText and the control-tree dump
// give a fixed mask.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/variant.h"
#include "widgets/control.h"
#include "widgets/picture.h"

namespace framework {

enum ParameterControlType : int32_t {
    pctlNotSet = 0,
    pctlValueField = 1,
    pctlCheckBox = 2,
    pctlSelectionList = 3,
    pctlBitList = 4,
    pctlCommandButton = 5,
};

// KeyDown codes and shift states.
inline constexpr int32_t vbKeyF1 = 112;
inline constexpr int32_t vbShiftMask = 1;
inline constexpr int32_t vbCtrlMask = 2;

// The label width of a row whose form does not give one: 45 % of the row's width, the share
// most forms give, so that such a row shows its label. A form that gives 0 shows none.
inline constexpr int32_t kDefaultLabelWidth = -45;
// The unit width of a row whose form does not give one: a quarter of the row's width, so that
// such a row shows its unit. A picture gives that column to the value box of a row that has no
// unit.
inline constexpr int32_t kDefaultUnitWidth = -25;

// What a masked row shows instead of a value that is not empty.
inline constexpr const char* kMaskedValue = "********";

class ctlParameter : public widgets::Control {
  public:
    ctlParameter();

    // --- Binding and kind -------------------------------------------------------------------
    const std::string& ParameterTag() const { return m_ParameterTag; }
    void SetParameterTag(std::string value) { m_ParameterTag = std::move(value); }
    int32_t ControlType() const { return m_ControlType; }
    // 0 to 5, else 380.
    void SetControlType(int32_t value);

    // --- Value ---------------------------------------------------------------------------------
    const platform::Variant& Value() const { return m_Value; }
    // A value shown by code: IsChanged becomes False; no event.
    void SetValue(const platform::Variant& value);
    // The user changed the shown value since code last set it.
    bool IsChanged() const { return m_IsChanged; }
    const std::string& ValueFormat() const { return m_ValueFormat; }
    void SetValueFormat(std::string value) { m_ValueFormat = std::move(value); }
    // Maximum number of typed characters; 0 for no limit, negative raises 380.
    int32_t ValueMaxLength() const { return m_ValueMaxLength; }
    void SetValueMaxLength(int32_t value);
    bool ValueUpperCase() const { return m_ValueUpperCase; }
    void SetValueUpperCase(bool value) { m_ValueUpperCase = value; }
    bool ValuePassword() const { return m_ValuePassword; }
    void SetValuePassword(bool value) { m_ValuePassword = value; }
    widgets::OleColor ValueForeColor() const { return m_ValueForeColor; }
    void SetValueForeColor(widgets::OleColor value) { m_ValueForeColor = value; }
    // The choice texts of a list or bit list: "key:text" entries separated by "|".
    const std::string& ValueList() const { return m_ValueList; }
    void SetValueList(std::string value) { m_ValueList = std::move(value); }
    // The text the row shows for its value (its label for a command button; for a bit list
    // its BitListEntries joined with ", "); "" while the value is not read.
    std::string DisplayText() const;
    // A bit list's entries: every keyed entry of the value list in list order, "[x] text"
    // when the value sets its entry, else "[ ] text"; none while the value is empty.
    std::vector<std::string> BitListEntries() const;
    // False: the row shows no value, as for one not read yet (a page that reads its values
    // itself says so until its first read); True by default.
    bool ValueRead() const { return m_ValueRead; }
    void SetValueRead(bool value) { m_ValueRead = value; }
    // The most decimals a number shows, -1 for as many as the value holds: a value converted
    // from the unit it is held in shows no more than the held value carried.
    int32_t ShownDecimals() const { return m_ShownDecimals; }
    void SetShownDecimals(int32_t value) { m_ShownDecimals = value; }

    // --- Label, unit, tool tips, status icon ---------------------------------------------------
    const std::string& LabelText() const { return m_LabelText; }
    void SetLabelText(std::string value) { m_LabelText = std::move(value); }
    int32_t LabelWidth() const { return m_LabelWidth; }
    void SetLabelWidth(int32_t value) { m_LabelWidth = value; }
    const std::string& UnitText() const { return m_UnitText; }
    void SetUnitText(std::string value) { m_UnitText = std::move(value); }
    int32_t UnitWidth() const { return m_UnitWidth.value_or(kDefaultUnitWidth); }
    void SetUnitWidth(int32_t value) { m_UnitWidth = value; }
    // False while neither the form nor code gave the row a unit width (it has the default).
    bool UnitWidthGiven() const { return m_UnitWidth.has_value(); }
    const std::string& ParameterToolTip() const { return m_ParameterToolTip; }
    void SetParameterToolTip(std::string value) { m_ParameterToolTip = std::move(value); }
    const std::string& IconToolTip() const { return m_IconToolTip; }
    void SetIconToolTip(std::string value) { m_IconToolTip = std::move(value); }
    // The picture object itself (callers compare by identity); null shows no icon.
    const widgets::PicturePtr& StatusIcon() const { return m_StatusIcon; }
    void SetStatusIcon(widgets::PicturePtr picture) { m_StatusIcon = std::move(picture); }

    // --- Context menu (items counted from 1; an index outside 1..count raises 381) ----------
    void AddMenuItem(std::string Caption);
    void RemoveMenuItems() { m_MenuItems.clear(); }
    int32_t MenuItemsCount() const { return static_cast<int32_t>(m_MenuItems.size()); }
    bool MenuItemEnabled(int32_t Index) const;
    void SetMenuItemEnabled(int32_t Index, bool value);
    const std::string& MenuItemCaption(int32_t Index) const;
    void SetMenuItemCaption(int32_t Index, std::string value);

    // --- What the user does; each returns whether the row took the action --------------------
    bool StartEdit();
    // Types a value (a text, or the key of a list entry): upper-cased when ValueUpperCase,
    // cut to ValueMaxLength characters (never inside one); marks the value changed and raises
    // Change, on a selection list then Click (the pick). Refused while locked and on a command
    // button.
    bool Type(const platform::Variant& value);
    bool EndEdit(bool commit);
    // A check box toggles its value (raising Change) unless locked; then Click.
    bool Click() override;
    // Raises MenuClick for an existing, enabled item.
    bool ChooseMenuItem(int32_t Index);
    // Raises KeyDown; returns the key code as the handlers left it (0: consumed).
    int32_t KeyDown(int32_t KeyCode, int32_t Shift);

    std::string DumpDetails() const override;

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;
    bool TryCallMethod(std::string_view lname, widgets::EventParams& args,
                       platform::Variant& result) override;

  private:
    struct MenuItem {
        std::string Caption;
        bool Enabled = true;
    };

    bool TakesInput() const;
    size_t MenuPosition(int32_t Index) const;

    std::string m_ParameterTag;
    int32_t m_ControlType = pctlValueField;
    platform::Variant m_Value;
    bool m_IsChanged = false;
    std::string m_ValueFormat;
    int32_t m_ValueMaxLength = 0;
    bool m_ValueUpperCase = false;
    bool m_ValuePassword = false;
    widgets::OleColor m_ValueForeColor = widgets::vbWindowText;
    std::string m_ValueList;
    bool m_ValueRead = true;
    int32_t m_ShownDecimals = -1;
    std::string m_LabelText;
    int32_t m_LabelWidth = kDefaultLabelWidth;
    std::string m_UnitText;
    std::optional<int32_t> m_UnitWidth;
    std::string m_ParameterToolTip;
    std::string m_IconToolTip;
    widgets::PicturePtr m_StatusIcon;
    std::vector<MenuItem> m_MenuItems;
};

using ctlParameterPtr = std::shared_ptr<ctlParameter>;

}  // namespace framework
