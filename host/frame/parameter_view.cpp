#include "frame/parameter_view.h"

#include <fmt/core.h>

#include <memory>
#include <string_view>

#include "datamodel/data_element.h"
#include "datamodel/list_text.h"
#include "datamodel/value_form.h"
#include "datamodel/value_types.h"
#include "dtm/trace.h"
#include "framework/ctl_parameter.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"
#include "rules/terminal_measured_value_rules.h"

namespace frame {

namespace {

using datamodel::clsDataElement;
using platform::Variant;

// The display text of a value of the element, without its unit (the unit has a column of its
// own) and cleaned for the terminal; "?" when the element cannot show it.
std::string DisplayOf(const clsDataElement& e, const Variant& value,
                      const framework::DTMContext& context, const std::string& unit) {
    std::string text;
    try {
        text = e.GetDisplayValue(value, context);
    } catch (const platform::VbError&) {
        return "?";
    }
    const std::string unitSuffix = " [" + unit + "]";
    if (!unit.empty() && text.ends_with(unitSuffix)) text.resize(text.size() - unitSuffix.size());
    // A number the display picture rounds to nothing (1E-07 as "0") is shown as a row shows
    // it, in its own digits.
    if ((text == "0" || text == "-0") && e.ValueFormat().empty() &&
        (e.ValueType == datamodel::dvtFloat || e.ValueType == datamodel::dvtDouble) &&
        value.IsNumericType()) {
        try {
            if (platform::CDbl(value) != 0) text = platform::CStr(value);
        } catch (const platform::VbError&) {
            // The picture's text stays.
        }
    }
    return CleanDisplayText(text);
}

// A secret value as shown: masked, but an empty one (no password typed) as empty.
std::string MaskedDisplayOf(const clsDataElement& e, const Variant& value,
                            const framework::DTMContext& context, const std::string& unit) {
    return DisplayOf(e, value, context, unit).empty() ? std::string()
                                                      : std::string(framework::kMaskedValue);
}

// A value or the converter's as shown. A code the element's list in use lacks (a module of
// another hardware, one the converter knows and the DTM not, a code kept while the set-up
// offers it not) is named by its text in another of the element's lists, else by the code
// itself, never shown empty.
std::string ListValueText(const clsDataElement& e, const Variant& value,
                          const framework::DTMContext& context, const std::string& unit) {
    const std::string text = DisplayOf(e, value, context, unit);
    if (!text.empty() || e.ValueList().empty() || e.bBitEncoding ||
        e.ValueType == datamodel::dvtByteArray || !value.IsNumericType()) {
        return text;
    }
    try {
        const std::string listed =
            datamodel::GetListEntryTextOfAnyList(e.ValueLists(), platform::CLng(value));
        return CleanDisplayText(listed.empty() ? platform::CStr(value) : listed);
    } catch (const platform::VbError&) {
        return CleanDisplayText(platform::CStr(value));
    }
}

// The element's value is not the converter's, or the converter's is not known.
bool DiffersFromDevice(const clsDataElement& e) {
    return e.DeviceValue.IsEmpty() || !platform::VariantsEqual(e.TransientValue, e.DeviceValue);
}

// The element's mode together with its record's.
datamodel::ElementModeFlags TransferModeOf(const clsDataElement& e,
                                           const framework::DTMContext& context) {
    datamodel::ElementModeFlags mode = e.ElementMode;
    if (context.Parameters()) {
        if (const auto record = e.GetParentParameter(*context.Parameters())) {
            mode |= record->ElementMode;
        }
    }
    return mode;
}

// Neither the element nor its record is read from or written to the device: a DTM setting
// (or a state of the DTM).
bool IsNeverTransferred(const clsDataElement& e, const framework::DTMContext& context) {
    return context.Parameters()
               ? e.IsNeverTransferred(*context.Parameters())
               : (e.ElementMode & (datamodel::emUpload | datamodel::emDownload)) == 0;
}

// A download sends the value: it is written to the device and not read-only.
bool SentByDownload(const clsDataElement& e, const framework::DTMContext& context) {
    return (TransferModeOf(e, context) & datamodel::emDownload) != 0 &&
           !(context.Parameters() ? e.IsReadOnly(*context.Parameters())
                                  : (e.StatusFlags() & datamodel::sfReadOnly) != 0);
}

// A DTM setting holds a change of the user or the identification (the mark the data model
// sets when the value is stored) and a value other than the one its project file holds. A
// value the rules derive from the converter's carries no such mark, however it differs from
// the file; after a save, or with the file's value set back, the setting is no longer changed.
bool SettingChanged(const clsDataElement& e, const framework::DTMContext& context) {
    if (!e.UnsentChange() || e.IgnoresStoredValue() || e.TransientValue.IsEmpty()) return false;
    const Variant& file = !e.PersistentValue.IsEmpty() ? e.PersistentValue.Get()
                          : !e.DeviceValue.IsEmpty()   ? e.DeviceValue.Get()
                                                       : e.InitialValue;
    return !platform::VariantsEqual(datamodel::OwnForm(&context, e, e.TransientValue),
                                    datamodel::OwnForm(&context, e, file));
}

// Waits for a download: a change of the user or the identification that no transfer has sent,
// unless the converter is known to hold that value. A value no download sends (read from the
// device only) never waits; a DTM setting, which no transfer reads or writes, is changed
// against its saved value (SettingChanged).
bool ChangedSinceTransfer(const clsDataElement& e, const framework::DTMContext& context) {
    if (IsNeverTransferred(e, context)) return SettingChanged(e, context);
    return SentByDownload(e, context) && e.UnsentChange() && DiffersFromDevice(e);
}

// The selector an IO-HART view element mirrors; nullptr for any other element.
std::shared_ptr<clsDataElement> MirroredSelector(const clsDataElement& e,
                                                 const framework::DTMContext& context) {
    const std::string_view selector = rules::TerminalSelectorOfView(e.Name);
    if (selector.empty() || !context.Parameters()) return nullptr;
    return datamodel::AsDataElement(context.Parameters()->Find(selector));
}

// flags: the status flags of the element whose state the row shows.
std::string StateOf(int32_t flags, const ParameterRow& row) {
    if ((flags & datamodel::sfCommErrorMask) != 0) return "comm error";
    if ((flags & datamodel::sfCmdErrorMask) != 0) return "device error";
    if ((flags & datamodel::sfInputErrorMask) != 0) return "input error";
    // As the row's icon: the data set is not valid and a write withholds the record.
    if ((flags & datamodel::sfNeeded) != 0) return "needed";
    if (!row.Valid || !row.InUse) return "not used";
    if (row.Changed) return "changed";
    return "ok";
}

}  // namespace

std::string DownloadStateText(const ParameterRow& row) {
    if (row.NeverSent) return "no: a DTM setting, never sent";
    if (row.Changed) return "yes, changed";
    return row.DeviceUnknown ? "unknown: not known whether the converter holds it" : "no";
}

std::string StateText(const ParameterRow& row) {
    return row.CommandError.empty() ? row.State : row.State + ": " + row.CommandError;
}

bool IsErrorState(const ParameterRow& row) {
    return row.State == "comm error" || row.State == "device error" || row.State == "input error";
}

std::string CleanDisplayText(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\0' || text[end - 1] == ' ')) --end;
    std::string out;
    out.reserve(end);
    for (size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            out += fmt::format("\\x{:02X}", c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string ValueTypeName(int32_t valueType) {
    static constexpr const char* kNames[] = {"None",    "ByteArray", "UInt8", "UInt16", "UInt24",
                                             "Int16",   "Int24",     "Int32", "Float",  "Double",
                                             "Boolean", "HartDate",  "Date",  "Date",   "String",
                                             "Decimal", "UInt32"};
    if (valueType < 0 || valueType >= static_cast<int32_t>(std::size(kNames))) return "?";
    return kNames[valueType];
}

std::vector<std::pair<int32_t, std::string>> ListChoices(const std::string& valueList) {
    std::vector<std::pair<int32_t, std::string>> choices;
    if (valueList.empty()) return choices;
    for (const std::string& entry : platform::Split(valueList, "|")) {
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) continue;
        const int32_t key = datamodel::ListEntryKey(std::string_view(entry).substr(0, colon));
        if (key < 0) continue;
        choices.emplace_back(key, CleanDisplayText(entry.substr(colon + 1)));
    }
    return choices;
}

bool IsListedParameter(const clsDataElement& e) {
    if (e.Name.empty() || e.Name.ends_with("/") || e.IsRecordHeader()) return false;
    if ((e.ElementMode & datamodel::emDeviceCommand) != 0) return false;
    return e.ValueType != datamodel::dvtNone;
}

ParameterRow ParameterRowOf(const clsDataElement& e, const framework::DTMContext& context) {
    ParameterRow row;
    row.Path = e.Name;
    row.Label = CleanDisplayText(e.Label());
    try {
        row.Unit = CleanDisplayText(e.UnitString(context));
    } catch (const platform::VbError&) {
        row.Unit.clear();
    }
    row.Secret = dtm::IsSecretElement(e.Name);
    if (row.Secret) {
        row.Value = MaskedDisplayOf(e, e.TransientValue, context, row.Unit);
    } else {
        row.Value = ListValueText(e, e.TransientValue, context, row.Unit);
    }
    row.StatusFlags = e.StatusFlags();
    row.Valid = e.Validity();
    row.InUse = e.InUse();
    // A value read from the device and never written back is the device's to change; a DTM
    // setting (neither read nor written) is the user's.
    row.ReadOnly = context.Parameters() ? e.IsReadOnly(*context.Parameters())
                                        : (row.StatusFlags & datamodel::sfReadOnly) != 0;
    // A mirror is never transferred and follows its selector: it shows the selector's state.
    const std::shared_ptr<clsDataElement> selector = MirroredSelector(e, context);
    const clsDataElement& stateOf = selector ? *selector : e;
    row.Changed = ChangedSinceTransfer(stateOf, context);
    row.NeverSent = !selector && IsNeverTransferred(e, context);
    // The changed mark does not outlast a save and load: without the converter's value, a
    // value a download sends may or may not be on the converter.
    row.DeviceUnknown = stateOf.DeviceValue.IsEmpty() && SentByDownload(stateOf, context);
    // The initial value in place of a refused stored value: a value must still be given.
    const int32_t refused = stateOf.StandsInForRefusedValue() ? datamodel::sfNeeded : 0;
    row.State = StateOf(stateOf.StatusFlags() | refused, row);
    if (row.State == "device error") row.CommandError = CleanDisplayText(stateOf.CmdErr());
    return row;
}

ParameterDetail ParameterDetailOf(const clsDataElement& e, const framework::DTMContext& context) {
    ParameterDetail detail;
    detail.Row = ParameterRowOf(e, context);
    detail.Type = ValueTypeName(e.ValueType);
    detail.RequiredUserLevel = e.RequiredUserLevel;
    if (e.ValueType == datamodel::dvtString) detail.MaxLength = e.ValueTypeLength;
    const auto show = [&](const Variant& value) {
        return detail.Row.Secret ? MaskedDisplayOf(e, value, context, detail.Row.Unit)
                                 : DisplayOf(e, value, context, detail.Row.Unit);
    };
    // Ranges are kept in the element's initial unit; shown in the unit in use.
    Variant low;
    Variant high;
    for (int32_t j = 0; e.GetRange(j, low, high); ++j) {
        const auto end = [&](const Variant& v) -> std::string {
            if (v.IsEmpty()) return "";
            if (e.ValueType == datamodel::dvtString) return std::to_string(platform::CLng(v));
            return DisplayOf(e, e.GetUnitConvertedValue(v, context), context, detail.Row.Unit);
        };
        try {
            detail.Ranges.push_back(end(low) + " .. " + end(high));
        } catch (const platform::VbError&) {
            detail.Ranges.push_back("?");
        }
    }
    if (e.ValueType != datamodel::dvtByteArray) detail.Choices = ListChoices(e.ValueList());
    // The initial value is kept in the element's initial unit, as the ranges are.
    if (!e.InitialValue.IsEmpty()) {
        const bool converted = !detail.Row.Secret && e.ValueType != datamodel::dvtString &&
                               e.ValueType != datamodel::dvtByteArray;
        try {
            detail.Default =
                show(converted ? e.GetUnitConvertedValue(e.InitialValue, context) : e.InitialValue);
        } catch (const platform::VbError&) {
            detail.Default = show(e.InitialValue);
        }
    }
    if (!e.DeviceValue.IsEmpty()) {
        detail.DeviceValue = detail.Row.Secret
                                 ? show(e.DeviceValue)
                                 : ListValueText(e, e.DeviceValue, context, detail.Row.Unit);
        detail.DiffersFromDevice = DiffersFromDevice(e);
    }
    return detail;
}

}  // namespace frame
