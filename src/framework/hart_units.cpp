/*
 * Keeps one slot per HART unit code, filled from the compiled table, and converts values between
 * codes by a factor and an offset to SI. Lookups go through Find, which turns a code out of range
 * into null, and Convert passes two different codes on to ConvertInto, where the arithmetic and
 * the errors are. A slot's Text points either into the shared text pool or into this instance's
 * m_OwnTexts. Whatever copies, replaces or erases an own text must therefore set that pointer
 * again.
 */
#include "framework/hart_units.h"

#include <cmath>
#include <string_view>

#include "framework/hart_unit_table.h"
#include "framework/store_count.h"
#include "platform/text_pool.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace framework {

namespace {

constexpr std::string_view kSource = "HartUnits";
constexpr std::string_view kHelpSuffix = "_help";

// Help keys of the system's own units whose name does not follow "<quantity>_help".
struct HelpKeyQuantity {
    std::string_view HelpKey;
    std::string_view Quantity;
};
constexpr HelpKeyQuantity kHelpKeys[] = {
    {"miligrams_help", "mass"},
    {"mililiters_help", "volume"},
    {"siemens_per_meter_help", "conductivity"},
    {"milliseconds_help", "time"},
    {"Amperes_help", "current"},
    {"SG_help", "density"},
};

// Rows with factor 0 don't count, so a help key can't select a quantity that no table row
// converts.
bool IsQuantityOfTable(std::string_view quantity) {
    for (const auto& row : hart_unit_table::Rows()) {
        if (row.Factor != 0 && platform::SameText(row.Quantity, quantity)) return true;
    }
    return false;
}

// The quantity a help key stands for; "" when it names none.
std::string QuantityOfHelpKey(const std::string& helpKey) {
    for (const auto& entry : kHelpKeys) {
        if (platform::SameText(entry.HelpKey, helpKey)) return std::string(entry.Quantity);
    }
    // The strict size test keeps a bare "_help" from yielding an empty stem.
    if (helpKey.size() > kHelpSuffix.size() &&
        platform::SameText(std::string_view(helpKey).substr(helpKey.size() - kHelpSuffix.size()),
                           kHelpSuffix)) {
        // Lower case matters because SystemBaseInSi and the conversion checks compare quantities
        // exactly.
        std::string stem = platform::LCase(helpKey.substr(0, helpKey.size() - kHelpSuffix.size()));
        if (IsQuantityOfTable(stem)) return stem;
    }
    return {};
}

// The system's base unit of a quantity, in SI units: the system counts currents in mA and
// conductivities in S/cm, everything else in the SI base of the table.
double SystemBaseInSi(std::string_view quantity) {
    if (quantity == "current") return 0.001;
    if (quantity == "conductivity") return 100.0;
    return 1.0;
}

bool ValidCode(int32_t code) {
    return code >= 0 && code <= 255;
}

// Empty text is stored as null, so "none" has a single form in the table.
const std::string* Pooled(std::string_view text) {
    return text.empty() ? nullptr : &platform::PooledText(text);
}

std::string TextOf(const std::string* text) {
    return text ? *text : std::string();
}

std::string_view ViewOf(const std::string* text) {
    return text ? std::string_view(*text) : std::string_view();
}

}  // namespace

HartUnits::HartUnits() {
    for (const auto& row : hart_unit_table::Rows()) {
        // The row's code indexes the array unchecked, so table codes must stay within 0 to 255.
        // Codes without a row keep factor 0 and do not convert.
        Unit& unit = m_Units[static_cast<size_t>(row.Code)];
        unit.Key = Pooled(row.Key);
        unit.Text = Pooled(row.Symbol);
        unit.Quantity = Pooled(row.Quantity);
        unit.SiPerUnit = row.Factor;
        unit.SiOffset = row.Offset;
    }
}

HartUnits::HartUnits(const HartUnits& other)
    : platform::Object(other), m_Units(other.m_Units), m_OwnTexts(other.m_OwnTexts) {
    // The copied slots still point at the other table's own texts, which would dangle once that
    // table changes or goes away. Pooled pointers can be shared as they are.
    for (auto& [code, text] : m_OwnTexts) m_Units[static_cast<size_t>(code)].Text = &text;
}

HartUnits& HartUnits::operator=(const HartUnits& other) {
    if (this == &other) return *this;
    m_Units = other.m_Units;
    m_OwnTexts = other.m_OwnTexts;
    for (auto& [code, text] : m_OwnTexts) m_Units[static_cast<size_t>(code)].Text = &text;
    return *this;
}

const HartUnits::Unit* HartUnits::Find(int32_t code) const {
    return ValidCode(code) ? &m_Units[static_cast<size_t>(code)] : nullptr;
}

bool HartUnits::AddUnit(int32_t code, double factor, double /*arg3*/, double /*arg4*/,
                        const std::string& text, const std::string& helpKey) {
    CountStore();  // a unit defined anew converts the values held in it otherwise
    if (!ValidCode(code) || !std::isfinite(factor) || factor <= 0) return false;
    Unit& unit = m_Units[static_cast<size_t>(code)];

    // With an unrecognised help key, the old quantity survives only if the code converted before;
    // otherwise the unit ends up with neither quantity nor factor.
    std::string quantity = QuantityOfHelpKey(helpKey);
    if (quantity.empty() && unit.SiPerUnit != 0) quantity = TextOf(unit.Quantity);
    double siPerUnit = 0;
    if (!quantity.empty()) {
        // The given factor counts units per system base unit, so it is inverted: mg with 1,000,000
        // per kg gives 1 / 1,000,000 = 0.000001, and A with 0.001 per mA gives 0.001 / 0.001 = 1.
        // A factor of 1e-310 passes the first check, but its inverse overflows to infinity and is
        // refused below.
        siPerUnit = SystemBaseInSi(quantity) / factor;
        // A factor so large or small that the unit is no longer a usable number.
        if (!std::isfinite(siPerUnit) || siPerUnit <= 0) return false;
    }

    // Changes to the unit start only here, after the last refusal.
    unit.Key = nullptr;
    if (text.empty()) {
        m_OwnTexts.erase(code);
        unit.Text = nullptr;
    } else {
        // Map nodes do not move, so this address stays valid while other codes are added or
        // erased.
        std::string& own = m_OwnTexts[code];
        own = text;
        unit.Text = &own;
    }
    unit.Quantity = Pooled(quantity);
    unit.SiPerUnit = siPerUnit;
    unit.SiOffset = 0;
    return true;
}

std::string HartUnits::UnitText(int32_t code) const {
    const Unit* unit = Find(code);
    return unit ? TextOf(unit->Text) : std::string();
}

int32_t HartUnits::UnitCode(const std::string& text) const {
    // Without this exit, an empty text would match the first code that has none.
    if (text.empty()) return 0;
    for (size_t code = 0; code < m_Units.size(); ++code) {
        if (ViewOf(m_Units[code].Text) == text) return static_cast<int32_t>(code);
    }
    return 0;
}

std::string HartUnits::UnitKey(int32_t code) const {
    const Unit* unit = Find(code);
    return unit ? TextOf(unit->Key) : std::string();
}

void HartUnits::SetUnitText(int32_t code, const std::string& text) {
    CountStore();
    // The dictionary's texts: pooled. The own text of an added unit is replaced.
    if (!ValidCode(code)) return;
    // Erasing destroys the string Text may point to, so the pointer must be replaced right after.
    // The conversion stays as it was.
    m_OwnTexts.erase(code);
    m_Units[static_cast<size_t>(code)].Text = Pooled(text);
}

std::string HartUnits::Quantity(int32_t code) const {
    const Unit* unit = Find(code);
    return unit ? TextOf(unit->Quantity) : std::string();
}

bool HartUnits::CanConvert(int32_t fromCode, int32_t toCode) const {
    // Equal codes pass even when they have no conversion, matching the early return in Convert.
    return fromCode == toCode || CanConvertInto(fromCode, *this, toCode);
}

bool HartUnits::CanConvertInto(int32_t fromCode, const HartUnits& to, int32_t toCode) const {
    // Tested before the lookup, so the other code may even be out of range. These conditions must
    // stay in step with the checks in ConvertInto.
    if (fromCode == kUnitUnknown || toCode == kUnitUnknown) return true;
    const Unit* source = Find(fromCode);
    const Unit* target = to.Find(toCode);
    return source && target && source->SiPerUnit != 0 && target->SiPerUnit != 0 &&
           ViewOf(source->Quantity) == ViewOf(target->Quantity);
}

double HartUnits::Convert(double value, int32_t fromCode, int32_t toCode) const {
    if (fromCode == toCode) return value;
    return ConvertInto(value, fromCode, *this, toCode);
}

double HartUnits::ConvertInto(double value, int32_t fromCode, const HartUnits& other,
                              int32_t toCode) const {
    if (fromCode == kUnitUnknown || toCode == kUnitUnknown) return value;
    const Unit* from = Find(fromCode);
    const Unit* to = other.Find(toCode);
    // RaiseCannotConvert does not return, so both pointers are non-null further down.
    if (!from || from->SiPerUnit == 0) {
        RaiseCannotConvert(fromCode, toCode,
                           "unit " + std::to_string(fromCode) + " has no conversion");
    }
    if (!to || to->SiPerUnit == 0) {
        RaiseCannotConvert(fromCode, toCode,
                           "unit " + std::to_string(toCode) + " has no conversion");
    }
    if (ViewOf(from->Quantity) != ViewOf(to->Quantity)) {
        RaiseCannotConvert(
            fromCode, toCode,
            "different quantities (" + TextOf(from->Quantity) + ", " + TextOf(to->Quantity) + ")");
    }
    // Equal factors give a ratio of exactly 1, which leaves the value unrounded.
    if (from->SiOffset == 0 && to->SiOffset == 0) return value * (from->SiPerUnit / to->SiPerUnit);
    // Goes through the SI value: 25 with factor 1 and offset 273.15, into a unit with factor 1 and
    // offset 0, gives 298.15.
    return (value * from->SiPerUnit + from->SiOffset - to->SiOffset) / to->SiPerUnit;
}

void HartUnits::RaiseCannotConvert(int32_t fromCode, int32_t toCode,
                                   const std::string& reason) const {
    // A code without a text, or out of range, appears as its number alone.
    auto name = [this](int32_t code) {
        std::string text = UnitText(code);
        return std::to_string(code) + (text.empty() ? "" : " (" + text + ")");
    };
    platform::RaiseError(
        platform::vbErrInvalidCall,
        "Cannot convert from unit " + name(fromCode) + " to unit " + name(toCode) + ": " + reason,
        std::string(kSource));
}

}  // namespace framework
