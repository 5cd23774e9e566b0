// clsDataElement: ranges, units, display text, typed values, input validation and lists.

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "datamodel/change_element_unit.h"
#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "datamodel/hart_request.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/list_text.h"
#include "datamodel/text_services.h"
#include "datamodel/value_form.h"
#include "framework/store_notes.h"
#include "platform/code_page.h"
#include "platform/hex.h"
#include "platform/vb_date.h"
#include "platform/vb_error.h"
#include "platform/vb_format.h"
#include "platform/vb_string.h"

namespace datamodel {

using platform::Variant;

namespace {

// Whether the values of an element are converted between its unit and its initial unit (the
// unit of its ranges): only between two different units that both are real units. 252 (not
// specified) suppresses every conversion, and 0 (no unit) is a bare number: the rules show an
// element whose unit-code element holds 246 without a unit (nUnit 0) while its ranges stay in
// 246, and that number is the same on both sides.
bool ConvertsBetweenUnits(uint8_t unit, uint8_t initUnit) {
    return unit != initUnit && unit != kUnitNotSpecified && initUnit != kUnitNotSpecified &&
           unit != 0 && initUnit != 0;
}

struct TypeLimits {
    double Lower;
    double Upper;
};

std::optional<TypeLimits> LimitsOf(DataValueType type) {
    switch (type) {
        case dvtUInt8:
            return TypeLimits{0, 255};
        case dvtUInt16:
            return TypeLimits{0, 65535};
        case dvtUInt24:
            return TypeLimits{0, 16777215};
        case dvtInt16:
            return TypeLimits{-32768, 32767};
        case dvtInt24:
            return TypeLimits{-8388608, 8388607};
        case dvtInt32:
            return TypeLimits{-2147483648.0, 2147483647.0};
        case dvtFloat:
            return TypeLimits{-3.402823E+38, 3.402823E+38};
        case dvtDouble:
            return TypeLimits{-1.79769313486231E+308, 1.79769313486231E+308};
        case dvtDecimal:
            return TypeLimits{-7.92281625142643E+28, 7.92281625142643E+28};
        case dvtUInt32:
            return TypeLimits{0, 4294967295.0};
        default:
            return std::nullopt;
    }
}

bool IsNumberType(DataValueType type) {
    return (type >= dvtUInt8 && type <= dvtDouble) || type == dvtDecimal || type == dvtUInt32;
}

// Whether a number lies inside the limits of its type; a type without limits takes any.
bool WithinTypeLimits(DataValueType type, const Variant& value) {
    const auto limits = LimitsOf(type);
    if (!limits) return true;
    double raw = 0;
    if (value.IsEmpty()) {
        raw = 0;
    } else if (!TryDouble(value, raw)) {
        return false;  // numeric text beyond the Double range
    }
    if (type == dvtUInt8) raw = std::nearbyint(raw);  // half to even
    return raw >= limits->Lower && raw <= limits->Upper;
}

// Does the range [low, high] hold value, compared the way the element's type demands? Raises
// error 6 when a side or the value does not fit the comparison type.
bool RangeHolds(DataValueType type, const Variant& low, const Variant& high, const Variant& value) {
    if (type == dvtDouble || type == dvtFloat) {
        const auto as = [type](const Variant& v) {
            return type == dvtDouble ? platform::CDbl(v) : double{platform::CSng(v)};
        };
        const double v = as(value);
        return (low.IsEmpty() || as(low) <= v) && (high.IsEmpty() || as(high) >= v);
    }
    return (low.IsEmpty() || platform::VbCompare(low, value) <= 0) &&
           (high.IsEmpty() || platform::VbCompare(high, value) >= 0);
}

}  // namespace

bool TryDouble(const Variant& value, double& out) {
    if (value.IsNull() || value.IsEmpty() || value.IsArray() || value.IsObject()) return false;
    if (value.IsString()) {
        return platform::TryParseNumber(value.StringRef(), out) && std::isfinite(out);
    }
    if (!value.IsNumericType()) return false;
    out = value.NumericValue();
    return true;
}

// A number given as text: "250.0 g/s" is no number of kg/s, and "&HFFFF" no way to type -1.
bool IsPlainNumberText(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first != std::string_view::npos && text[first] == '&') return false;
    double ignored = 0;
    return platform::TryParseNumber(text, ignored);
}

// --- Ranges ----------------------------------------------------------------------------------

const clsDataElement::SharedRanges& clsDataElement::DefaultTextRanges() {
    // Never destroyed: elements may outlive statics.
    static const SharedRanges* table =
        new SharedRanges(RangeTable{{Variant(int16_t{32}), Variant(int16_t{95})}});
    return *table;
}

bool clsDataElement::GetRange(int32_t Index, Variant& minValue, Variant& MaxValue) const {
    if (!m_Ranges || Index < 0 || static_cast<size_t>(Index) >= m_Ranges->size()) {
        minValue = Variant();
        MaxValue = Variant();
        return false;
    }
    const auto& [low, high] = (*m_Ranges)[static_cast<size_t>(Index)];
    minValue = low;
    MaxValue = high;
    return !low.IsEmpty() || !high.IsEmpty();
}

void clsDataElement::SetRange(int32_t Index, const Variant& minValue, const Variant& MaxValue) {
    if (Index < 0) return;
    framework::CountStore();
    const auto at = static_cast<size_t>(Index);
    if (minValue.IsEmpty() && MaxValue.IsEmpty()) {
        if (!m_Ranges || at >= m_Ranges->size()) return;
        // Later ranges move one index down; the table keeps its length.
        RangeTable table = *m_Ranges;
        table.erase(table.begin() + static_cast<std::ptrdiff_t>(at));
        table.emplace_back();
        bool anyRange = false;
        for (const auto& [low, high] : table) anyRange |= !low.IsEmpty() || !high.IsEmpty();
        if (anyRange) {
            m_Ranges = SharedRanges(std::move(table));
        } else {
            m_Ranges.reset();  // reads exactly like a table of absent ranges
        }
        return;
    }
    if (!m_Ranges && at == 0 && platform::StrictEquals(minValue, (*DefaultTextRanges())[0].first) &&
        minValue.VarType() == platform::vbInteger && MaxValue.VarType() == platform::vbInteger &&
        platform::StrictEquals(MaxValue, (*DefaultTextRanges())[0].second)) {
        m_Ranges = DefaultTextRanges();
        return;
    }
    RangeTable table;
    const size_t size = std::max(at + 1, m_Ranges ? m_Ranges->size() : 0);
    table.reserve(size);
    if (m_Ranges) table.assign(m_Ranges->begin(), m_Ranges->end());
    table.resize(size);
    table[at] = {minValue, MaxValue};
    m_Ranges = SharedRanges(std::move(table));
}

void clsDataElement::ShareRanges() {
    if (!m_Ranges || m_Ranges == DefaultTextRanges()) return;
    std::string key;
    std::string part;
    for (const auto& [low, high] : *m_Ranges) {
        for (const Variant* side : {&low, &high}) {
            if (!ConstantKey(*side, part)) return;
            const auto length = static_cast<uint32_t>(part.size());
            key.append(reinterpret_cast<const char*>(&length), sizeof length);
            key += part;
        }
    }
    struct RangePool {
        std::mutex Lock;
        std::unordered_map<std::string, SharedRanges> Tables;
    };
    static RangePool* pool = new RangePool;  // never destroyed: elements may outlive statics
    std::lock_guard<std::mutex> guard(pool->Lock);
    auto& shared = pool->Tables[key];
    if (!shared) shared = m_Ranges;
    m_Ranges = shared;
}

void clsDataElement::SetScalingValue(DataValueType ValueTypeInDev, float ScalFactor) {
    ValueTypeInDevice = ValueTypeInDev;
    ScalingFactor = ScalFactor;
}

// --- Units -----------------------------------------------------------------------------------

std::string clsDataElement::UnitString(const framework::DTMContext& context) const {
    if (nUnit == 0) return "";
    const framework::HartUnits* units = HartUnitsOf(context);
    std::string text = units ? units->UnitText(nUnit) : "";
    return text.empty() ? fmt::format("#{}", nUnit) : text;
}

void clsDataElement::SetUnitString(const framework::DTMContext& context, const std::string& text) {
    if (text.starts_with("#")) {
        const int32_t code = ListEntryKey(std::string_view(text).substr(1));
        if (code < 0 || code > 255 || text.size() < 2) {
            platform::RaiseError(platform::vbErrInvalidCall, "Invalid unit text: " + text);
        }
        nUnit = static_cast<uint8_t>(code);
        return;
    }
    const framework::HartUnits* units = HartUnitsOf(context);
    nUnit = static_cast<uint8_t>(units ? units->UnitCode(text) : 0);
}

Variant clsDataElement::GetUnitConvertedValue(const Variant& Value,
                                              const framework::HartUnits& units) const {
    double number = 0;
    if (!ConvertsBetweenUnits(nUnit, nInitUnit) || !TryDouble(Value, number)) {
        return Value;
    }
    return Variant(units.Convert(number, nInitUnit, nUnit));
}

Variant clsDataElement::GetUnitConvertedValue(const Variant& Value,
                                              const framework::DTMContext& context) const {
    const framework::HartUnits* units = HartUnitsOf(context);
    return units ? GetUnitConvertedValue(Value, *units) : Value;
}

// --- Display text ----------------------------------------------------------------------------

std::string clsDataElement::GetDisplayValue(const Variant& Value,
                                            const framework::DTMContext& context) const {
    std::string text;
    if (Value.IsByteArray()) {
        text = platform::BytesToHexString(Value);
    } else if (!Value.IsNull() && !Value.IsArray() && !Value.IsObject()) {
        text = platform::CStr(Value);
    }
    try {
        if (!ValueFormat().empty()) {
            text = platform::Format(Value, ValueFormat());
        } else if (ValueType == dvtFloat || ValueType == dvtDouble) {
            text = platform::Format(Value, "0.#####");
            // The picture shows its decimal point also for whole numbers: "12." reads as 12.
            if (text.size() > 1 && text.back() == '.') text.pop_back();
        }
    } catch (const platform::VbError&) {
        // A value the picture cannot take keeps its plain text.
    }
    text.resize(platform::TextBeforePadding(text).size());

    if (!ValueList().empty() && ValueType != dvtByteArray) {
        text.clear();
        double key = 0;
        if (TryDouble(Value, key)) {
            if (ValueType == dvtUInt32 && key > 2147483647.0) key -= 4294967296.0;
            try {
                text = GetStringFromValueList(platform::CLng(Variant(key)));
            } catch (const platform::VbError&) {
                // No entry can have a key beyond 32 bits.
            }
        }
    }

    if (nUnit != 0) text += " [" + UnitString(context) + "]";
    return text;
}

// --- Typed values ------------------------------------------------------------------------------

Variant clsDataElement::GetTypedValue(const Variant& aValue, DataValueType CurValueType) const {
    if (aValue.IsEmpty()) return Variant();
    const DataValueType type = CurValueType != 0 ? CurValueType : ValueType;
    if (IsNumberType(type) && aValue.IsString() && !IsPlainNumberText(aValue.StringRef())) {
        return Variant::Null();
    }
    try {
        switch (type) {
            case dvtNone:
                return Variant();
            case dvtByteArray:
                if (aValue.IsByteArray()) return aValue;
                if (aValue.IsString()) return platform::HexStringToBytes(aValue.StringRef());
                return Variant::Null();
            case dvtUInt8:
                return Variant(platform::CByte(aValue));
            case dvtUInt16:
            case dvtUInt24:
            case dvtInt24:
            case dvtInt32:
                return Variant(platform::CLng(aValue));
            case dvtInt16:
                return Variant(platform::CInt(aValue));
            case dvtFloat:
                return Variant(platform::CSng(aValue));
            case dvtDouble:
                return Variant(platform::CDbl(aValue));
            case dvtBoolean:
                return Variant(platform::CBool(aValue));
            case dvtHartDate:
            case dvtDate12:
            case dvtDate13:
                return platform::CDate(aValue);
            case dvtString:
                return Variant(platform::CStr(aValue));
            case dvtDecimal:
                return platform::CDec(aValue);
            case dvtUInt32:
                return Variant(platform::CDbl(aValue));
            default:
                return Variant::Null();
        }
    } catch (const platform::VbError&) {
        return Variant::Null();
    }
}

// --- Input validation --------------------------------------------------------------------------

StatusFlagValue clsDataElement::ParamErrorFlags(const framework::DTMContext& context,
                                                const Variant& aValue, bool heldByDevice) const {
    if (ValueType == dvtNone) return 0;
    if (aValue.IsNull()) return sfInputNotANumber;

    // The ranges are alternatives; without range 0 there are none and every value passes.
    const auto inRanges = [this](DataValueType compareType, const Variant& value) {
        Variant low;
        Variant high;
        for (int32_t index = 0;; ++index) {
            if (!GetRange(index, low, high)) return index == 0;
            if (RangeHolds(compareType, low, high, value)) return true;
        }
    };

    if (ValueType == dvtString) {
        std::string text;
        try {
            text = platform::CStr(aValue);
        } catch (const platform::VbError&) {
            return sfInputNotANumber;  // an array or object is no text
        }
        std::vector<uint32_t> characters = platform::Utf8CodePoints(text);
        // Characters of code 0 at the end fill the device's field (a download pads a shorter
        // text with them, a device-specific read keeps them): they are no part of the text.
        while (!characters.empty() && characters.back() == 0) characters.pop_back();
        if (ValueTypeLength > 0 && characters.size() > static_cast<size_t>(ValueTypeLength)) {
            return sfInputTooLong;
        }
        // A text that travels to the device goes one byte per character in the code page.
        const bool onTheWire = HasHartCommand(*this);
        // The character range says what a user may type: a read-only text the device holds
        // has the device's own characters, whatever they are.
        const bool typed = !onTheWire || (m_Flags & static_cast<uint32_t>(sfReadOnly)) == 0;
        // Without a character range, a text to the device still takes no control character
        // from the user: it would reach the device's display and every document unseen. The
        // text the device itself holds is no input. A code 0 left here comes before another
        // character: it would end the text on the device's display and in every document.
        Variant low;
        Variant high;
        const bool deviceHolds =
            heldByDevice && DeviceValue.IsString() && DeviceValue.StringRef() == text;
        const bool anyCharacter = onTheWire && !deviceHolds && !GetRange(0, low, high);
        for (uint32_t code : characters) {
            if ((typed && !inRanges(dvtString, Variant(static_cast<int32_t>(code)))) ||
                (onTheWire && !platform::Windows1252ByteOf(code)) ||
                (typed && anyCharacter && (code < 0x20 || code == 0x7F))) {
                return sfInputCharNotAllowed;
            }
        }
        return 0;
    }
    if (ValueType == dvtByteArray) return 0;
    if (IsNumberType(ValueType) && !platform::IsNumeric(aValue)) return sfInputNotANumber;
    if (!UnitTakesItsDependents(context, aValue)) return sfInputOutOfRange;

    if (bAboveZero) {
        double number = 0;
        if (!TryDouble(aValue, number)) return sfInputNotANumber;
        if (!std::isfinite(number) || number <= 0) return sfInputOutOfRange;
        // A Single factor is held only from its least normal value to its largest.
        if (ValueType == dvtFloat && (number > std::numeric_limits<float>::max() ||
                                      !IsUsableUnitFactor(static_cast<float>(number)))) {
            return sfInputOutOfRange;
        }
    }
    if (platform::IsInvalidFloat(aValue)) return 0;
    Variant value = aValue;
    double number = 0;
    if (ConvertsBetweenUnits(nUnit, nInitUnit) && TryDouble(aValue, number)) {
        // Bring the value into the unit of the ranges.
        if (const framework::HartUnits* units = HartUnitsOf(context)) {
            value = Variant(units->Convert(number, nUnit, nInitUnit));
        }
    }

    try {
        if (!inRanges(ValueType, value)) return sfInputOutOfRange;
    } catch (const platform::VbError&) {
        return sfInputOutOfRange;  // beyond what the comparison type can hold
    }

    if (!WithinTypeLimits(ValueType, aValue)) return sfInputOutOfRange;
    // A HART date carries the years its one year byte can hold; another year is refused here,
    // where the user sees it, rather than failing the transfer.
    if (CodingTypeOf(*this) == dvtHartDate && !FitsHartDate(aValue)) return sfInputOutOfRange;
    return 0;
}

bool clsDataElement::FitsValueType(const Variant& aValue) const {
    if (platform::IsInvalidFloat(aValue)) return false;
    // A number given as text is a plain decimal number, as when typed: "&H10" is none.
    if (IsNumberType(ValueType) && aValue.IsString() && !IsPlainNumberText(aValue.StringRef())) {
        return false;
    }
    if (IsNumberType(ValueType) && !aValue.IsNull() && platform::IsNumeric(aValue) &&
        !WithinTypeLimits(ValueType, aValue)) {
        return false;
    }
    const bool hartDate = CodingTypeOf(*this) == dvtHartDate;
    if (hartDate || ValueType == dvtHartDate || ValueType == dvtDate12 || ValueType == dvtDate13) {
        // A date that does not convert ("abc", "31.02.2005", 1E308) does not fit.
        try {
            const double date = platform::CDate(aValue).NumericValue();
            if (!(date >= platform::kMinOleDate && date <= platform::kMaxOleDate)) return false;
        } catch (const platform::VbError&) {
            return false;
        }
    }
    return !hartDate || FitsHartDate(aValue);
}

bool clsDataElement::OffersChoices() const {
    return ControlType() == pctList && !m_ValueList.Empty() && ValueType != dvtByteArray;
}

bool clsDataElement::IsListChoice(const Variant& aValue) const {
    if (!OffersChoices()) return true;
    double key = 0;
    if (!TryDouble(aValue, key) || key != std::floor(key)) return false;
    if (ValueType == dvtUInt32 && key > 2147483647.0) key -= 4294967296.0;
    if (key < -2147483648.0 || key > 2147483647.0) return false;
    const auto wanted = static_cast<int32_t>(key);
    // The entries are read in place: the mark is derived from this on every read.
    std::string_view rest = m_ValueList.View();
    for (;;) {
        const size_t bar = rest.find('|');
        const std::string_view entry = rest.substr(0, bar);
        const size_t colon = entry.find(':');
        if (colon != std::string_view::npos && ListEntryKey(entry.substr(0, colon)) == wanted) {
            return true;
        }
        if (bar == std::string_view::npos) return false;
        rest.remove_prefix(bar + 1);
    }
}

// A unit element refuses a unit into which the values that follow it do not convert, or
// would leave the range of a Single (a user unit with a very large or small factor): choosing
// it would leave them half converted or worn down. Its present value always passes.
bool clsDataElement::UnitTakesItsDependents(const framework::DTMContext& context,
                                            const Variant& aValue) const {
    if (!IsUnit() || nBaseUnit == 0 || platform::VariantsEqual(aValue, TransientValue)) {
        return true;
    }
    double code = 0;
    if (!TryDouble(aValue, code) || code != std::floor(code) || code < 1 || code > 255) {
        return true;
    }
    const framework::HartUnits* units = HartUnitsOf(context);
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    return !units || !parameters ||
           DependentsConvertInto(*parameters, *this, *units, *units,
                                 DependentsUnitOf(*units, *this, static_cast<int32_t>(code)));
}

bool clsDataElement::HoldsConvertersValue() const {
    if (UnsentChange()) return false;
    const Variant& known =
        !DeviceValue.IsEmpty() || !m_Extra ? DeviceValue.Get() : m_Extra->FileConvertersValue;
    return !known.IsEmpty() && platform::VariantsEqual(TransientValue, known);
}

StatusFlagValue clsDataElement::InputErrorOf(const framework::DTMContext& context,
                                             const Variant& aValue) const {
    // A factor is judged as any value: an unusable one is refused wherever it comes from.
    const bool convertersOwn =
        !bAboveZero && HoldsConvertersValue() &&
        platform::VariantsEqual(OwnForm(&context, *this, aValue), TransientValue);
    StatusFlagValue error = convertersOwn ? 0 : CalcParamErrorFlags(context, aValue);
    if (error == 0 && !convertersOwn) error = CodingErrorOf(*this, aValue);
    if (error != 0 || aValue.IsEmpty()) return error;
    return NotOffered(context, aValue) ? sfInputOutOfRange : 0;
}

bool clsDataElement::NotOffered(const framework::DTMContext& context, const Variant& aValue) const {
    if (aValue.IsEmpty()) return false;
    if (!IsListChoice(aValue)) return true;
    return platform::VariantsEqual(aValue, TransientValue) &&
           ConfigurationRefuses(context, *this, aValue);
}

bool clsDataElement::RefusesWhileUnused(const framework::DTMContext& context,
                                        const Variant& aValue) const {
    if (Validity()) return false;
    try {
        return CalcParamErrorFlags(context, aValue) != 0 || !IsListChoice(aValue);
    } catch (const std::exception&) {
        return false;
    }
}

bool clsDataElement::DeclinesFactor(const framework::DTMContext& context,
                                    const Variant& aValue) const {
    return bAboveZero && !Validity() && RefusesWhileUnused(context, aValue);
}

const Variant& clsDataElement::DeclinedFactorHeld() const {
    return !DeviceValue.IsEmpty() || !m_Extra ? DeviceValue.Get() : m_Extra->FileDeclinedFactor;
}

bool clsDataElement::HoldsDeclinedFactor(const framework::DTMContext& context) const {
    const Variant& known = DeclinedFactorHeld();
    if (known.IsEmpty()) return false;
    // Also where the factor holds that number (a read brought it while its unit was chosen,
    // left since): no write sends it, as none would have taken it.
    if (!Validity()) return DeclinesFactor(context, known);
    if (platform::VariantsEqual(known, TransientValue)) return false;
    // The unit chosen since the factor declined it (by any door): what the factor shows is
    // nobody's until a value is given to it.
    return m_Extra && m_Extra->DeclinedUngiven && IsDeclinableFactor(context, known);
}

void clsDataElement::NoteDeclinedFactor(const Variant& before) {
    Extra& extra = EnsureExtra();
    // A decline that begins, or names another number (CStr tells one NaN or infinity from
    // another), changes what the project file notes.
    if (!extra.DeclinedUngiven || platform::CStr(before) != platform::CStr(DeclinedFactorHeld())) {
        extra.NotedStateChanged = true;
    }
    extra.DeclinedUngiven = true;
    framework::CountStore();
}

// --- Lists -------------------------------------------------------------------------------------

void clsDataElement::SetStringToValueList(int32_t aIndex, std::string_view New_String) {
    std::string list = ValueList();
    SetListEntryText(list, aIndex, New_String);
    SetValueList(list);
}

std::string clsDataElement::GetStringFromValueList(int32_t aIndex) const {
    return GetListEntryText(m_ValueList.View(), aIndex, bBitEncoding);
}

void clsDataElement::SetStringToKeyList(int32_t aIndex, std::string_view New_String) {
    std::string list = KeyList();
    SetListEntryText(list, aIndex, New_String);
    SetKeyList(list);
}

std::string clsDataElement::GetStringFromKeyList(int32_t aIndex) const {
    return GetListEntryText(KeyList(), aIndex, bBitEncoding);
}

std::string clsDataElement::GetStringFromCmdErrList(int32_t aIndex) const {
    return GetListEntryText(CmdErrList(), aIndex, false);
}

void clsDataElement::SetValueLists(const framework::DTMContext& context, std::string_view lists) {
    if (!lists.empty() || m_Extra) EnsureExtra().ValueLists = lists;
    if (m_CurValueListIndex >= 0) SelectValueList(m_CurValueListIndex, context);
}

void clsDataElement::SelectValueList(int32_t Index, const framework::DTMContext& context) {
    // "0:{0:off|1:on}1:{0:closed|1:open}" splits at ":{" into the first index, then pieces of
    // a list, "}" and the index of the next list.
    const std::vector<std::string> pieces = platform::Split(ValueLists(), ":{");
    for (size_t i = 0; i + 1 < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        const size_t brace = piece.find('}');
        const std::string indexText = brace == std::string::npos ? piece : piece.substr(brace + 1);
        double number = 0;
        if (!platform::TryParseNumber(indexText, number) || number != std::floor(number)) {
            platform::RaiseError(platform::vbErrTypeMismatch,
                                 "Malformed value-list index: " + indexText);
        }
        if (number != Index || Index < INT16_MIN || Index > INT16_MAX) continue;
        const std::string& next = pieces[i + 1];
        const size_t close = next.find('}');
        if (close == std::string::npos) {
            platform::RaiseError(platform::vbErrInvalidCall, "Value list without \"}\"");
        }
        // A run notes the list its rules leave (the file keeps the index beside the value).
        if (Index != m_CurValueListIndex) framework::TellListSelected(*this);
        SetValueList(std::string_view(next).substr(0, close));
        ReplaceValueListEntries(context);
        m_CurValueListIndex = static_cast<int16_t>(Index);
        return;
    }
}

void clsDataElement::SetDeviceValueList(framework::DTMContext& context, std::string_view list) {
    if (list.empty() && !m_Extra) return;
    framework::CountStore();
    EnsureExtra().DeviceValueList = list;
    if (list.empty()) {
        LoadElementValueList(context, *this);
        return;
    }
    SetValueList(list);
    ReplaceValueListEntries(context);
}

void clsDataElement::ReplaceValueListEntries(const framework::DTMContext& context) {
    if (m_ValueList.Empty()) return;
    std::vector<std::string> entries = platform::Split(m_ValueList.View(), "|");
    const framework::HartUnits* units = IsUnit() ? HartUnitsOf(context) : nullptr;
    bool changed = false;
    for (std::string& entry : entries) {
        const size_t colon = entry.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = entry.substr(0, colon);
        const std::string text = entry.substr(colon + 1);
        if (key == "none") {
            int32_t bits = 0;
            switch (ValueType) {
                case dvtByteArray:
                    bits = 8 * ValueTypeLength;
                    break;
                case dvtUInt8:
                    bits = 8;
                    break;
                case dvtUInt16:
                case dvtInt16:
                    bits = 16;
                    break;
                case dvtUInt24:
                case dvtInt24:
                case dvtInt32:
                    bits = 32;
                    break;
                default:
                    continue;
            }
            entry = std::to_string(bits) + ":" + text;
            changed = true;
        } else if (text.empty() && units) {
            const int32_t code = ListEntryKey(key);
            if (code < 0) continue;
            const std::string unitText = units->UnitText(code);
            if (unitText.empty()) continue;
            entry = key + ":" + unitText;
            changed = true;
        }
    }
    if (changed) SetValueList(platform::Join(entries, "|"));
}

}  // namespace datamodel
