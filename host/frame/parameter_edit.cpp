#include "frame/parameter_edit.h"

#include <fmt/core.h>

#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "datamodel/change_element_unit.h"
#include "datamodel/data_element.h"
#include "datamodel/deciding_settings.h"
#include "datamodel/dtm_state_elements.h"
#include "datamodel/hart_request.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/param_link.h"
#include "datamodel/run_end_view.h"
#include "datamodel/value_types.h"
#include "frame/parameter_view.h"
#include "framework/ctl_parameter.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "framework/status_icons.h"
#include "framework/user_access.h"
#include "platform/code_page.h"
#include "platform/guid.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"
#include "rules/rule_follow.h"

namespace frame {

namespace {

using datamodel::clsDataElement;
using platform::Variant;

// What each number type can carry, for the message when an input is beyond it.
std::optional<std::pair<const char*, const char*>> TypeLimits(int32_t type) {
    switch (type) {
        case datamodel::dvtUInt8:
            return std::pair{"0", "255"};
        case datamodel::dvtUInt16:
            return std::pair{"0", "65535"};
        case datamodel::dvtUInt24:
            return std::pair{"0", "16777215"};
        case datamodel::dvtInt16:
            return std::pair{"-32768", "32767"};
        case datamodel::dvtInt24:
            return std::pair{"-8388608", "8388607"};
        case datamodel::dvtInt32:
            return std::pair{"-2147483648", "2147483647"};
        case datamodel::dvtUInt32:
            return std::pair{"0", "4294967295"};
        case datamodel::dvtFloat:
            return std::pair{"-3.402823E+38", "3.402823E+38"};
        default:
            return std::nullopt;
    }
}

bool IsDateType(int32_t type) {
    return type == datamodel::dvtHartDate || type == datamodel::dvtDate12 ||
           type == datamodel::dvtDate13;
}

// Characters as the element counts them (a stray byte is one character).
size_t CharacterCount(const std::string& text) {
    return platform::Utf8Length(text);
}

// The first character of input the element refuses, named with its code and why.
std::string RefusedCharacterText(const framework::DTMContext& context, const clsDataElement& e,
                                 const ParameterDetail& detail, const std::string& input) {
    const std::vector<std::string_view> characters = platform::Utf8Characters(input);
    const std::vector<uint32_t> points = platform::Utf8CodePoints(input);
    const auto refused = [&](const std::string& text) {
        return e.CalcParamErrorFlags(context, Variant(text)) == datamodel::sfInputCharNotAllowed;
    };
    for (size_t i = 0; i < characters.size(); ++i) {
        const std::string character(characters[i]);
        if (points[i] == 0) {
            // Code 0 alone is the field's filling; before another character it is judged with
            // that character, when the character alone passes.
            size_t next = i + 1;
            while (next < points.size() && points[next] == 0) ++next;
            const std::string following =
                next < characters.size() ? std::string(characters[next]) : std::string();
            if (following.empty() || refused(following) || !refused(character + following)) {
                continue;
            }
        } else if (!refused(character)) {
            continue;
        }
        const uint32_t point = points[i];
        const bool control = point < 0x20 || point == 0x7F;
        const std::string named = control ? fmt::format("the control character of code {}", point)
                                          : fmt::format("\"{}\" (U+{:04X})", character, point);
        if (datamodel::HasHartCommand(e) && !platform::Windows1252ByteOf(point)) {
            return named + " is not in the converter's character set (Windows-1252)";
        }
        if (detail.Ranges.empty()) return named + " is not allowed in this text";
        return named + " is not allowed: allowed character codes " +
               platform::Join(detail.Ranges, " or ");
    }
    return "allowed character codes " + platform::Join(detail.Ranges, " or ");
}

std::string ChoicesText(const std::vector<std::pair<int32_t, std::string>>& choices) {
    std::vector<std::string> parts;
    for (const auto& [key, text] : choices) parts.push_back(fmt::format("{} = {}", key, text));
    return platform::Join(parts, ", ");
}

// The list code a text the row's choices lack stands for: a whole number within 32 bits, or
// the own text of the code the element holds (a code kept and marked, answered as typed by its
// number); none for any other text.
std::optional<int32_t> CodeTyped(const clsDataElement& element, const std::string& text) {
    if (element.TransientValue.IsNumericType()) {
        try {
            const int32_t held = platform::CLng(element.TransientValue);
            const std::string own = datamodel::CodeText(element, held);
            if (!own.empty() && platform::SameText(own, text)) return held;
        } catch (const platform::VbError&) {
        }
    }
    double code = 0;
    if (platform::TryParseNumber(text, code) && code == std::floor(code) &&
        std::abs(code) < 2147483648.0) {
        return static_cast<int32_t>(code);
    }
    return std::nullopt;
}

std::string RangeText(const ParameterDetail& detail) {
    std::string text = platform::Join(detail.Ranges, " or ");
    if (!detail.Row.Unit.empty()) text += " " + detail.Row.Unit;
    return text;
}

std::string TypeLimitText(const ParameterDetail& detail, int32_t type) {
    const auto limits = TypeLimits(type);
    if (!limits) return "out of range";
    return fmt::format("out of range: a {} holds {} .. {}", detail.Type, limits->first,
                       limits->second);
}

// Why the row is locked (the link locks it; the frame names the reason).
std::string LockReason(const clsDataElement& e, const framework::DTMContext& context) {
    if ((e.StatusFlags() & datamodel::sfReadOnly) != 0) return "read-only";
    if (datamodel::IsDtmStateElementName(e.Name)) return "read-only: the DTM keeps it";
    if (context.Parameters() && e.IsDeviceReadOnly(*context.Parameters())) {
        return "read-only: read from the converter and never written to it";
    }
    const int32_t level = context.UserAccess() ? context.UserAccess()->UserLevel() : 0;
    if (e.RequiredUserLevel > level) {
        return fmt::format("locked: it needs user level {}, the frame's user has {}",
                           e.RequiredUserLevel, level);
    }
    return "locked";
}

// For a unit element, the dependent value that would leave the range of a Single in the unit
// typed, named with its label and unit; "" when there is none.
std::string DependentBeyondSingleText(const framework::DTMContext& context, const clsDataElement& e,
                                      const ParameterDetail& detail, const Variant& typed) {
    const framework::HartUnits* units = datamodel::HartUnitsOf(context);
    double code = 0;
    if (!e.IsUnit() || !units || !context.Parameters() || !platform::IsNumeric(typed) ||
        typed.IsEmpty()) {
        return "";
    }
    try {
        code = platform::CDbl(typed);
    } catch (const platform::VbError&) {
        return "";
    }
    const auto dependent = datamodel::DependentNotConvertingInto(
        *context.Parameters(), e, *units, *units, static_cast<int32_t>(code));
    if (!dependent) return "";
    std::string unit = std::to_string(static_cast<int32_t>(code));
    for (const auto& [key, text] : detail.Choices) {
        if (key == static_cast<int32_t>(code)) unit = text;
    }
    const clsDataElement& d = *dependent->Element;
    std::string value;
    try {
        value = platform::CStr(dependent->Value);
        const std::string own = d.UnitString(context);
        if (!own.empty()) value += " " + own;
    } catch (const platform::VbError&) {
        value = "?";
    }
    const std::string label = CleanDisplayText(d.Label().empty() ? d.Name : d.Label());
    return fmt::format("out of range: {} ({}) would leave the range of a Single in {}", label,
                       CleanDisplayText(value), unit);
}

// The reason of an input error flag the link set while the text was typed.
std::string InputErrorReason(const framework::DTMContext& context, int32_t flags,
                             const clsDataElement& e, const ParameterDetail& detail,
                             const std::string& input, const Variant& typed) {
    switch (flags & datamodel::sfInputErrorMask) {
        case datamodel::sfInputNotANumber:
            if (IsDateType(e.ValueType)) return "not a date (yyyy-mm-dd)";
            // A number the type cannot carry does not even become a value of the type.
            if (datamodel::IsPlainNumberText(input)) return TypeLimitText(detail, e.ValueType);
            return fmt::format("not a number: a {} is expected", detail.Type);
        case datamodel::sfInputOutOfRange:
            if (const std::string dependent = DependentBeyondSingleText(context, e, detail, typed);
                !dependent.empty()) {
                return dependent;
            }
            if (e.bAboveZero && detail.Ranges.empty()) {
                // A Single factor starts at the least normal Single.
                if (e.ValueType == datamodel::dvtFloat) {
                    return "out of range: a Float from 1.175494E-38 to 3.402823E+38";
                }
                const auto limits = TypeLimits(e.ValueType);
                return limits ? fmt::format("out of range: a {} above 0 and at most {}",
                                            detail.Type, limits->second)
                              : "out of range: a number above 0 is expected";
            }
            if (detail.Ranges.empty()) return TypeLimitText(detail, e.ValueType);
            return "out of range: allowed " + RangeText(detail);
        case datamodel::sfInputTooLong:
            return fmt::format("too long: at most {} characters", detail.MaxLength);
        case datamodel::sfInputCharNotAllowed:
            return "a character is not allowed: " + RefusedCharacterText(context, e, detail, input);
        default:
            return fmt::format("input error (status 0x{:X})", flags & datamodel::sfInputErrorMask);
    }
}

// Why a row is not used, naming the setting whose rule decides that where a rule does.
std::string NotUsedReason(framework::DTMContext& context, const clsDataElement& element) {
    const datamodel::DataElementRef setting = rules::SettingThatHides(element);
    if (!setting || setting.get() == &element) return "not used in this configuration";
    return "not used in this configuration while " +
           datamodel::DecidingSettingText(context, *setting);
}

// Ends the edit without taking it and unbinds the link however the edit ends.
class Binding {
  public:
    Binding(std::shared_ptr<datamodel::clsParamLink> link,
            std::shared_ptr<framework::ctlParameter> row)
        : m_Link(std::move(link)), m_Row(std::move(row)) {}
    ~Binding() {
        try {
            if (m_Link->IsEditing()) m_Row->EndEdit(false);
            m_Link->IPrivateParamLink_TerminateLink();
        } catch (const platform::VbError&) {
            // The row goes away with the link; nothing is left to undo.
        }
    }
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

  private:
    std::shared_ptr<datamodel::clsParamLink> m_Link;
    std::shared_ptr<framework::ctlParameter> m_Row;
};

// Whether the row the link fills from element is shown in the configuration the open runs show,
// without the marks a run sets for its steps alone (a calibration's "not used" on the rows it
// hides goes back at every end and is no configuration's), a read on the line as its cut-off
// leaves it: a `set` beside a run is judged as on a data set of that configuration. The link
// then fills the row as it is now.
bool ShownInTheRunsConfiguration(const framework::DTMContext& context, clsDataElement& element,
                                 datamodel::clsParamLink& link,
                                 const framework::ctlParameter& row) {
    bool shown = false;
    {
        const datamodel::RunEndView end(context, element, datamodel::RunEnd::AsShown);
        link.IPrivateParamLink_UpdateParameter();
        shown = row.Visible();
    }
    link.IPrivateParamLink_UpdateParameter();
    return shown;
}

// Types input into a row that a link has filled from element, as a person types into it.
std::string TypeIntoRow(framework::DTMContext& context, framework::ctlParameter& row,
                        const clsDataElement& element, const ParameterDetail& detail,
                        const std::string& input) {
    // A record's copy of a central unit takes only the code the central unit copies into it;
    // a page shows no row for it.
    if (std::string copy = CentralUnitCopyReason(context, element); !copy.empty()) return copy;
    // What a page would not let a person type into.
    if (!row.Visible()) return NotUsedReason(context, element);
    if (row.ControlType() == datamodel::pctButton) return "a device command, not a value";
    if (row.Locked()) return LockReason(element, context);
    if (!row.Enabled()) return "not now: the page is locked or at work with the converter";

    // What the row offers.
    Variant typed;
    const std::string text = platform::Trim(input);
    switch (row.ControlType()) {
        case datamodel::pctList: {
            const auto choices = ListChoices(row.ValueList());
            std::optional<int32_t> key;
            for (const auto& [k, choice] : choices) {
                if (text == std::to_string(k) || platform::SameText(text, choice)) {
                    key = k;
                    break;
                }
            }
            if (!key) {
                // A code another configuration offers is named with the settings that decide
                // the list; the value held, kept and marked, also with what frees it.
                if (const std::optional<int32_t> typedCode = CodeTyped(element, text)) {
                    const int32_t number = *typedCode;
                    const bool held =
                        platform::VariantsEqual(Variant(number), element.TransientValue);
                    if (held || datamodel::AnyListOffers(element, number)) {
                        const std::string reason =
                            held ? datamodel::NotOfferedWithWaysOut(context, element, number)
                                 : datamodel::NotOfferedText(context, element, number);
                        if (!reason.empty()) return reason;
                    }
                }
                return "not one of the choices: " + ChoicesText(choices);
            }
            typed = Variant(*key);
            break;
        }
        case datamodel::pctCheckBox: {
            const std::string answer = platform::LCase(text);
            if (answer == "yes" || answer == "on" || answer == "true" || answer == "1") {
                typed = Variant(true);
            } else if (answer == "no" || answer == "off" || answer == "false" || answer == "0") {
                typed = Variant(false);
            } else {
                return "not one of the choices: yes, no";
            }
            break;
        }
        default:
            if (element.ValueType == datamodel::dvtString && detail.MaxLength > 0 &&
                CharacterCount(input) > static_cast<size_t>(detail.MaxLength)) {
                return fmt::format("too long: {} characters, at most {}", CharacterCount(input),
                                   detail.MaxLength);
            }
            // A text keeps its blanks; other values are read without them.
            typed = Variant(element.ValueType == datamodel::dvtString ? input : text);
            break;
    }

    // The value held, kept and marked because the configuration does not offer it: named with
    // why and what frees it, as a download names it.
    if (row.ControlType() == datamodel::pctList && element.NotOffered(context, typed)) {
        const std::string reason =
            datamodel::NotOfferedWithWaysOut(context, element, platform::CLng(typed));
        if (!reason.empty()) return reason;
    }

    const Variant before = element.TransientValue;
    const Variant shown = row.Value();
    if (!row.StartEdit() || !row.Type(typed)) return "the row takes no input";
    // The input error is derived from a value, not stored by the edit: the typed value is
    // judged by the element's one rule, as its row judges it (not the value it replaces).
    int32_t flags = element.StatusFlags() & ~datamodel::sfInputErrorMask;
    try {
        flags |= element.InputErrorOf(context, element.GetTypedValue(row.Value(), 0));
    } catch (const std::exception&) {
        flags |= datamodel::sfInputNotANumber;
    }
    if ((flags & datamodel::sfInputErrorMask) != 0) {
        // A text is judged as the row took it (upper-cased where the row takes upper case).
        const std::string taken = row.Value().IsString() && typed.IsString()
                                      ? platform::Trim(row.Value().StringRef())
                                      : text;
        const std::string reason = InputErrorReason(context, flags, element, detail, taken,
                                                    element.GetTypedValue(typed, 0));
        // The row shows the value it had again and the edit ends untaken, so nothing of the
        // refused input stays on a page (its input-error state included).
        row.Type(shown);
        row.EndEdit(false);
        return reason;
    }
    const Variant expected = row.ControlType() == datamodel::pctBitList
                                 ? Variant()
                                 : element.GetTypedValue(row.Value(), 0);
    // The DTM's change handling may refuse a value that passed the input check: every value a
    // rule puts back goes through its value reset, whose settings table names the setting.
    row.EndEdit(true);
    if (!expected.IsEmpty() && !platform::VariantsEqual(expected, before) &&
        platform::VariantsEqual(element.TransientValue, before)) {
        const std::string deciding = datamodel::WhileDecidingSettings(context, element);
        if (deciding.empty()) return "the DTM did not take the value";
        return "the DTM did not take the value: the configuration cannot hold it" + deciding;
    }
    return "";
}

}  // namespace

std::string CentralUnitCopyReason(const framework::DTMContext& context,
                                  const clsDataElement& element) {
    const datamodel::DataElementRef unit = datamodel::CentralUnitOf(context, element.Name);
    if (!unit) return "";
    std::string named = unit->Name;
    if (const std::string label = unit->Label(); !label.empty()) named += " (\"" + label + "\")";
    return "a record's copy of a unit, which follows the unit: set " + named;
}

std::string EditParameter(const std::shared_ptr<framework::DTMContext>& context,
                          const std::shared_ptr<clsDataElement>& element,
                          const std::string& input) {
    if (!context || !element) return "no such parameter";
    if (!IsListedParameter(*element)) return "not a value that can be set";
    const ParameterDetail detail = ParameterDetailOf(*element, *context);

    auto row = std::make_shared<framework::ctlParameter>();
    row->SetParameterTag(element->Name);
    auto link = std::make_shared<datamodel::clsParamLink>();
    try {
        link->IPrivateParamLink_InitLink(context, row, framework::StatusIcons(),
                                         platform::NewGuidString(false));
    } catch (const platform::VbError& error) {
        return "the DTM cannot show the parameter: " + std::string(error.what());
    }
    const Binding binding(link, row);
    try {
        link->IPrivateParamLink_InitLanguageDependent(0);
        // The link fills the row; whether it is used is asked of the configuration the runs
        // show.
        row->SetVisible(ShownInTheRunsConfiguration(*context, *element, *link, *row));
        // A value the project holds no valid value for is named by every write it stops: it
        // can be set also where the configuration does not use it. So can a value kept with an
        // input error that a download leaves out with its record, as that download names it;
        // other values only such records carry stop no write and are not offered.
        if (datamodel::NamedByTheWriteGate(*context, *element) ||
            (element->StatusFlags() & datamodel::sfInputErrorMask) != 0) {
            row->SetVisible(true);
        }
        return TypeIntoRow(*context, *row, *element, detail, input);
    } catch (const platform::VbError& error) {
        return "the DTM could not take the value: " + std::string(error.what());
    }
}

std::string EditRow(const std::shared_ptr<framework::DTMContext>& context,
                    framework::ctlParameter& row, const std::string& input) {
    const auto element = context && context->Parameters()
                             ? std::dynamic_pointer_cast<clsDataElement>(
                                   context->Parameters()->Find(row.ParameterTag()))
                             : nullptr;
    try {
        if (element)
            return TypeIntoRow(*context, row, *element, ParameterDetailOf(*element, *context),
                               input);
        // A row bound to no element takes the text as typed.
        if (!row.StartEdit() || !row.Type(Variant(input))) return "the row takes no input";
        row.EndEdit(true);
    } catch (const platform::VbError& error) {
        return "the DTM could not take the value: " + std::string(error.what());
    }
    return "";
}

}  // namespace frame
