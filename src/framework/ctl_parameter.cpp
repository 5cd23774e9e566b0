/*
 * Holds the state of a parameter row, turns its value into display text and turns user actions
 * into events. SetValue is the way in for code and clears the changed flag; Type and Click write
 * m_Value themselves, set the flag and then raise Change, so a handler sees the new value. User
 * actions pass TakesInput first, and locking is tested separately where the value would change.
 * The Try methods at the end give late-bound access by name and pass unknown names to the base
 * class.
 */
#include "framework/ctl_parameter.h"

#include <cmath>
#include <optional>
#include <utility>

#include "platform/code_page.h"
#include "platform/vb_error.h"
#include "platform/vb_format.h"
#include "platform/vb_string.h"

namespace framework {

using platform::Variant;

namespace {

// The text of the value-list entry whose key is key; nullopt when there is none.
std::optional<std::string> ListEntryText(const std::string& list, int32_t key) {
    // Keys are compared as numbers, and the first match wins. The cut is at the first colon, so
    // the text may hold further ones: key 2 in "1:Off|2:On: slow" gives "On: slow".
    for (const std::string& entry : platform::Split(list, "|")) {
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) continue;
        double number = 0;
        if (platform::TryParseNumber(entry.substr(0, colon), number) && number == key) {
            return entry.substr(colon + 1);
        }
    }
    return std::nullopt;
}

bool IsSetEntry(const std::string& entry) {
    double number = 0;
    return platform::TryParseNumber(entry, number) && number != 0;
}

// A number rounded to at most decimals decimals, of its own type; other values as they are.
Variant Rounded(const Variant& value, int32_t decimals) {
    if (decimals < 0 || !value.IsNumericType()) return value;
    const double number = value.NumericValue();
    // With 2 decimals 3.14159 becomes 314.159, then 314, then 3.14. std::round takes halves away
    // from zero.
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(number * scale) / scale;
    // A huge number or count can overflow to infinity or NaN on the way; the unrounded value is
    // returned instead.
    if (!std::isfinite(rounded)) return value;
    if (value.VarType() == platform::vbSingle) return Variant(static_cast<float>(rounded));
    if (value.VarType() == platform::vbDouble) return Variant(rounded);
    return value;
}

// The value as plain text, a device text without its filling; "" for what has no text (arrays,
// objects, Null).
std::string PlainText(const Variant& value, const std::string& format) {
    try {
        if (!format.empty() && value.IsNumericType()) return platform::Format(value, format);
        return std::string(platform::TextBeforePadding(platform::CStr(value)));
    } catch (const platform::VbError&) {
        return {};
    }
}

}  // namespace

ctlParameter::ctlParameter()
    : Control("ctlParameter", widgets::kPlacement | widgets::kEnabled | widgets::kBackColor |
                                  widgets::kForeColor | widgets::kFont | widgets::kTabStop |
                                  widgets::kLocked | widgets::kWindow) {
    SetBackColor(widgets::vbWindowBackground);
    SetForeColor(widgets::vbWindowText);
}

void ctlParameter::SetControlType(int32_t value) {
    // The check relies on the enum running from pctlNotSet to pctlCommandButton without gaps. It
    // comes before the store, so a refused value leaves the old type in place.
    if (value < pctlNotSet || value > pctlCommandButton) widgets::RaiseInvalidPropertyValue();
    m_ControlType = value;
}

void ctlParameter::SetValue(const Variant& value) {
    m_Value = value;
    m_IsChanged = false;
}

void ctlParameter::SetValueMaxLength(int32_t value) {
    if (value < 0) widgets::RaiseInvalidPropertyValue();
    m_ValueMaxLength = value;
}

std::vector<std::string> ctlParameter::BitListEntries() const {
    // The value "1|0|1" with the list "0:Pump|1:Fan|2:Valve|5:Heater" gives "[x] Pump", "[ ] Fan",
    // "[x] Valve" and "[ ] Heater": key 5 lies past the three entries and counts as not set.
    const std::string bits = PlainText(m_Value, {});
    if (bits.empty()) return {};
    const std::vector<std::string> set = platform::Split(bits, "|");
    std::vector<std::string> entries;
    for (const std::string& entry : platform::Split(m_ValueList, "|")) {
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) continue;
        double key = 0;
        // The key becomes an index below, so an entry whose key is negative, fractional or no
        // number is left out.
        if (!platform::TryParseNumber(entry.substr(0, colon), key) || key < 0 ||
            key != std::floor(key)) {
            continue;
        }
        const auto k = static_cast<size_t>(key);
        const bool chosen = k < set.size() && IsSetEntry(set[k]);
        entries.push_back((chosen ? "[x] " : "[ ] ") + entry.substr(colon + 1));
    }
    return entries;
}

std::string ctlParameter::DisplayText() const {
    // The order of these tests matters. A button shows its label even while the value is unread,
    // and the mask comes before the switch so that no control type can show a masked value.
    if (m_ControlType == pctlCommandButton) return m_LabelText;
    if (!m_ValueRead) return {};
    if (m_ValuePassword) {
        const std::string text = PlainText(m_Value, {});
        return text.empty() ? std::string() : std::string(kMaskedValue);
    }
    switch (m_ControlType) {
        case pctlCheckBox: {
            bool checked = false;
            try {
                checked = platform::CBool(m_Value);
            } catch (const platform::VbError&) {
            }
            return checked ? "[x]" : "[ ]";
        }
        case pctlSelectionList: {
            // A key without an entry shows as itself: value 7 with the list "1:Open|2:Closed"
            // gives "7". A value that CLng refuses also falls through to the plain text.
            try {
                if (auto text = ListEntryText(m_ValueList, platform::CLng(m_Value))) return *text;
            } catch (const platform::VbError&) {
            }
            return PlainText(m_Value, {});
        }
        case pctlBitList:
            return platform::Join(BitListEntries(), ", ");
        default:
            // Rounding comes before formatting, so the format can add zeros but not bring back
            // decimals: 2.345 with one shown decimal and the format "0.00" gives "2.30".
            return PlainText(Rounded(m_Value, m_ShownDecimals), m_ValueFormat);
    }
}

// --- Context menu ------------------------------------------------------------------------------

void ctlParameter::AddMenuItem(std::string Caption) {
    m_MenuItems.push_back({std::move(Caption), true});
}

size_t ctlParameter::MenuPosition(int32_t Index) const {
    // With three items, 1 to 3 map to positions 0 to 2 and 4 raises; with an empty menu every
    // index raises. The accessors below depend on this check, since the vector's operator[] makes
    // none.
    if (Index < 1 || Index > MenuItemsCount()) {
        platform::RaiseError(381, "Invalid property array index");
    }
    return static_cast<size_t>(Index - 1);
}

bool ctlParameter::MenuItemEnabled(int32_t Index) const {
    return m_MenuItems[MenuPosition(Index)].Enabled;
}

void ctlParameter::SetMenuItemEnabled(int32_t Index, bool value) {
    m_MenuItems[MenuPosition(Index)].Enabled = value;
}

const std::string& ctlParameter::MenuItemCaption(int32_t Index) const {
    return m_MenuItems[MenuPosition(Index)].Caption;
}

void ctlParameter::SetMenuItemCaption(int32_t Index, std::string value) {
    m_MenuItems[MenuPosition(Index)].Caption = std::move(value);
}

// --- User actions --------------------------------------------------------------------------------

bool ctlParameter::TakesInput() const {
    // Locked is left out because a locked row still raises events; Type and Click test it
    // themselves. While events are muted an action is refused rather than done without its event.
    return Visible() && Enabled() && !EventsMuted();
}

bool ctlParameter::StartEdit() {
    if (!TakesInput()) return false;
    RaiseEvent("StartEdit");
    return true;
}

bool ctlParameter::Type(const Variant& value) {
    if (!TakesInput() || Locked() || m_ControlType == pctlCommandButton) return false;
    Variant typed = value;
    if (typed.IsString()) {
        std::string text = typed.StringRef();
        // Upper-casing comes before the cut so that the limit holds for the stored text: "abcdef"
        // with a limit of 4 becomes "ABCD".
        if (m_ValueUpperCase) text = platform::UCase(text);
        // The length counts characters, and a cut falls between two of them.
        if (m_ValueMaxLength > 0 &&
            platform::Utf8Length(text) > static_cast<size_t>(m_ValueMaxLength)) {
            text = platform::Utf8Left(text, static_cast<size_t>(m_ValueMaxLength));
        }
        typed = std::move(text);
    }
    // Written directly, since SetValue would clear the changed flag. Value and flag are both set
    // before Change, whose handler may read them.
    m_Value = std::move(typed);
    m_IsChanged = true;
    RaiseEvent("Change");
    // A value picked from a list is a click on it, as a combo box raises one.
    if (m_ControlType == pctlSelectionList) RaiseEvent("Click");
    return true;
}

bool ctlParameter::EndEdit(bool commit) {
    if (!TakesInput()) return false;
    // The row keeps the typed value and the changed flag either way; a commit of False is passed
    // on and does not restore the old value here.
    widgets::EventParams params{Variant(commit)};
    RaiseEvent("EndEdit", params);
    return true;
}

bool ctlParameter::Click() {
    if (!TakesInput()) return false;
    if (m_ControlType == pctlCheckBox && !Locked()) {
        // A value that cannot be read as a boolean counts as unchecked, so the first click on it
        // gives True.
        bool checked = false;
        try {
            checked = platform::CBool(m_Value);
        } catch (const platform::VbError&) {
        }
        m_Value = !checked;
        m_IsChanged = true;
        RaiseEvent("Change");
    }
    RaiseEvent("Click");
    return true;
}

bool ctlParameter::ChooseMenuItem(int32_t Index) {
    // The range is tested before MenuItemEnabled, which would raise 381 for a bad index; here such
    // an index is just refused.
    if (!TakesInput() || Index < 1 || Index > MenuItemsCount() || !MenuItemEnabled(Index)) {
        return false;
    }
    widgets::EventParams params{Variant(static_cast<int16_t>(Index))};
    RaiseEvent("MenuClick", params);
    return true;
}

int32_t ctlParameter::KeyDown(int32_t KeyCode, int32_t Shift) {
    if (!TakesInput()) return KeyCode;
    widgets::EventParams params{Variant(static_cast<int16_t>(KeyCode)),
                                Variant(static_cast<int16_t>(Shift))};
    RaiseEvent("KeyDown", params);
    // Handlers write into params[0], so it is read back after the event: F1 goes in as 112 and
    // comes out as 0 when a handler consumed it. A changed shift state is not passed back.
    return platform::CLng(params[0]);
}

std::string ctlParameter::DumpDetails() const {
    // The value is taken from DisplayText; reading m_Value here would put a masked value into the
    // dump.
    std::string details = "tag=" + m_ParameterTag + " type=" + std::to_string(m_ControlType) +
                          " value=" + DisplayText();
    if (Locked()) details += " locked";
    return details;
}

// --- Late binding ----------------------------------------------------------------------------

bool ctlParameter::TryGetProperty(std::string_view n, Variant& v) const {
    // The comparison is exact, so the name has to arrive in lower case.
    if (n == "parametertag") {
        v = m_ParameterTag;
    } else if (n == "controltype") {
        v = m_ControlType;
    } else if (n == "value") {
        v = m_Value;
    } else if (n == "ischanged") {
        v = m_IsChanged;
    } else if (n == "valueformat") {
        v = m_ValueFormat;
    } else if (n == "valuemaxlength") {
        v = m_ValueMaxLength;
    } else if (n == "valueuppercase") {
        v = m_ValueUpperCase;
    } else if (n == "valuepassword") {
        v = m_ValuePassword;
    } else if (n == "valueforecolor") {
        v = m_ValueForeColor;
    } else if (n == "valuelist") {
        v = m_ValueList;
    } else if (n == "labeltext") {
        v = m_LabelText;
    } else if (n == "labelwidth") {
        v = m_LabelWidth;
    } else if (n == "unittext") {
        v = m_UnitText;
    } else if (n == "unitwidth") {
        v = UnitWidth();
    } else if (n == "parametertooltip") {
        v = m_ParameterToolTip;
    } else if (n == "icontooltip") {
        v = m_IconToolTip;
    } else if (n == "statusicon") {
        v = m_StatusIcon ? Variant(m_StatusIcon) : Variant::Nothing();
    } else if (n == "menuitemscount") {
        v = MenuItemsCount();
    } else if (n == "font") {
        v = Font().Name;
    } else {
        return Control::TryGetProperty(n, v);
    }
    return true;
}

bool ctlParameter::TrySetProperty(std::string_view n, const Variant& v) {
    if (n == "parametertag") {
        // Conversions run before the store, so a value that cannot be converted raises and leaves
        // the old property value.
        m_ParameterTag = platform::CStr(v);
    } else if (n == "controltype") {
        SetControlType(platform::CLng(v));
    } else if (n == "value") {
        SetValue(v);
    } else if (n == "ischanged" || n == "menuitemscount") {
        widgets::RaiseReadOnlyProperty();
    } else if (n == "valueformat") {
        m_ValueFormat = platform::CStr(v);
    } else if (n == "valuemaxlength") {
        SetValueMaxLength(platform::CLng(v));
    } else if (n == "valueuppercase") {
        m_ValueUpperCase = platform::CBool(v);
    } else if (n == "valuepassword") {
        m_ValuePassword = platform::CBool(v);
    } else if (n == "valueforecolor") {
        m_ValueForeColor = platform::CLng(v);
    } else if (n == "valuelist") {
        m_ValueList = platform::CStr(v);
    } else if (n == "labeltext") {
        m_LabelText = platform::CStr(v);
    } else if (n == "labelwidth") {
        m_LabelWidth = platform::CLng(v);
    } else if (n == "unittext") {
        m_UnitText = platform::CStr(v);
    } else if (n == "unitwidth") {
        m_UnitWidth = platform::CLng(v);
    } else if (n == "parametertooltip") {
        m_ParameterToolTip = platform::CStr(v);
    } else if (n == "icontooltip") {
        m_IconToolTip = platform::CStr(v);
    } else if (n == "statusicon") {
        m_StatusIcon = widgets::PictureFromVariant(v);
    } else if (n == "font") {
        // Just the name is replaced; the copy carries the other font settings over.
        widgets::StdFont font = Font();
        font.Name = platform::CStr(v);
        SetFont(std::move(font));
    } else {
        return Control::TrySetProperty(n, v);
    }
    return true;
}

bool ctlParameter::TryCallMethod(std::string_view n, widgets::EventParams& args, Variant& result) {
    // A missing argument adds an item with an empty caption. Neither method writes result.
    if (n == "addmenuitem") {
        AddMenuItem(args.empty() ? std::string() : platform::CStr(args[0]));
    } else if (n == "removemenuitems") {
        RemoveMenuItems();
    } else {
        return Control::TryCallMethod(n, args, result);
    }
    return true;
}

}  // namespace framework
