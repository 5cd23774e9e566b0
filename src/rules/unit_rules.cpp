#include "rules/unit_rules.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/change_element_unit.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/text_services.h"
#include "datamodel/value_types.h"
#include "framework/hart_units.h"
#include "framework/parameters.h"
#include "framework/store_notes.h"
#include "platform/code_page.h"
#include "platform/variant.h"
#include "platform/vb_error.h"
#include "rules/container_access.h"
#include "rules/rule_primitives.h"

namespace rules {

namespace {

using datamodel::DataElementRef;
using platform::Variant;

constexpr std::array<UserUnit, 5> kUserUnits{{
    {245, "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss",
     "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss",
     "p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss",
     "volume_flow_help", 24},
    {247, "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss",
     "p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss",
     "p32399_32_user_unit_text_massefluss/p32399_32_user_unit_text_massefluss", "mass_flow_help",
     70},
    {242, "p42198_32_einheitxvolumen/p42198_32_einheitxvolumen",
     "p32381_32_user_unit_factor_volume/p32381_32_user_unit_factor_volume",
     "p32383_32_user_unit_text_volume/p32383_32_user_unit_text_volume", "volume_help", 241},
    {244, "p42199_32_einheitxmasse/p42199_32_einheitxmasse",
     "p32385_32_user_unit_factor_mass/p32385_32_user_unit_factor_mass",
     "p32387_32_user_unit_text_mass/p32387_32_user_unit_text_mass", "mass_help", 240},
    {248, "p42197_32_einheitxdichte/p42197_32_einheitxdichte",
     "p32401_32_user_unit_faktor_dichte/p32401_32_user_unit_faktor_dichte",
     "p32403_32_user_unit_text_dichte/p32403_32_user_unit_text_dichte", "density_help", 92},
}};

// The only rule depth at which a factor or text change redefines its unit: the framework's
// first notice of an edit, and the pass over a changed data set.
constexpr int32_t kDefinitionDepth = 1;

framework::HartUnits& UnitTableOf(const RuleCall& call) {
    framework::HartUnits* units = datamodel::HartUnitsOf(call.Context);
    if (!units) platform::RaiseError(platform::vbErrObjectNotSet, "No unit table", "DeviceRules");
    return *units;
}

// A factor's value as the unit table takes it (as a Single, widened), or the input-error code
// that refuses it: no number, or no usable factor (IsUsableUnitFactor).
struct FactorCheck {
    std::optional<double> Factor;
    datamodel::StatusFlagValue Error = 0;
};

FactorCheck CheckFactor(const Variant& value) {
    if (value.IsNull() || value.IsArray() || value.IsObject() || !platform::IsNumeric(value)) {
        return {std::nullopt, datamodel::sfInputNotANumber};
    }
    float single = 0;
    try {
        single = platform::CSng(value);
    } catch (const platform::VbError&) {
        // Beyond the range of a Single.
        return {std::nullopt, datamodel::sfInputOutOfRange};
    }
    if (!datamodel::IsUsableUnitFactor(single)) return {std::nullopt, datamodel::sfInputOutOfRange};
    return {static_cast<double>(single), 0};
}

// The user unit as the data set defines it: the factor as the unit table takes it (none, with
// the input error that refuses it, when the factor element holds no usable one) and the text
// as shown.
struct Definition {
    FactorCheck Factor;
    std::string Text;
};

Definition DefinitionIn(const framework::Parameters& Params, const UserUnit& unit) {
    return {CheckFactor(ElementAt(Params, unit.FactorElement)->TransientValue),
            std::string(platform::TextBeforePadding(
                platform::CStr(ElementAt(Params, unit.TextElement)->TransientValue)))};
}

// Puts the definition into the table: a usable factor with the text; without one the unit
// keeps its factor and takes the text.
void Define(framework::HartUnits& units, const UserUnit& unit, const Definition& definition) {
    if (definition.Factor.Factor) {
        units.AddUnit(unit.Code, *definition.Factor.Factor, 0, 0, definition.Text,
                      std::string(unit.HelpKey));
    } else {
        units.SetUnitText(unit.Code, definition.Text);
    }
}

// Defines the user unit for the data set: in the model's table, and in the unit lists, which
// show the unit under its text.
void DefineInUse(const RuleCall& call, framework::HartUnits& units, const UserUnit& unit,
                 const Definition& definition) {
    Define(units, unit, definition);
    datamodel::FillUnitValueLists(call.Context);
}

// What a new definition of the unit would change in the table.
enum class DefinitionChange { kNone, kTextOnly, kConversion };

DefinitionChange ChangeOfDefinition(const framework::HartUnits& units, const UserUnit& unit,
                                    int32_t baseUnit, const Definition& definition) {
    framework::HartUnits probe = units;
    Define(probe, unit, definition);
    const auto scale = [&](const framework::HartUnits& table) -> std::optional<double> {
        if (!table.CanConvert(unit.Code, baseUnit)) return std::nullopt;
        return table.Convert(1.0, unit.Code, baseUnit);
    };
    if (probe.Quantity(unit.Code) != units.Quantity(unit.Code) || scale(probe) != scale(units)) {
        return DefinitionChange::kConversion;
    }
    return probe.UnitText(unit.Code) == units.UnitText(unit.Code) ? DefinitionChange::kNone
                                                                  : DefinitionChange::kTextOnly;
}

// A value held in or following the user unit that its redefinition would take beyond a Single:
// the value in its own unit, the base unit the converter holds it in, the step that fails (out
// into the intermediate unit under the old definition, or back into the user unit under the new
// one) and the number it would become there (none where the table does not convert it).
struct BlockingValue {
    DataElementRef Element;
    Variant Value;
    int32_t BaseUnit = 0;
    bool Out = false;
    std::optional<double> Number;
};

// The first value that does not come through the redefinition within a Single, out into the
// intermediate unit under the old definition and back under the new one; nullopt when every
// one does.
std::optional<BlockingValue> ValueBlockingRedefinition(const RuleCall& call,
                                                       const framework::HartUnits& units,
                                                       const UserUnit& unit,
                                                       const datamodel::clsDataElement& unitElement,
                                                       std::span<const DataElementRef> unitElements,
                                                       const Definition& definition) {
    framework::HartUnits redefined = units;
    Define(redefined, unit, definition);
    for (const DataElementRef& e : unitElements) {
        if (auto out = datamodel::DependentNotConvertingInto(call.Params, *e, units, units,
                                                             unit.IntermediateCode)) {
            return BlockingValue{out->Element, out->Value, e->nBaseUnit, true, out->Converted};
        }
        if (auto back = datamodel::DependentNotConvertingInto(call.Params, *e, units, redefined,
                                                              unit.Code)) {
            return BlockingValue{back->Element, back->Value, e->nBaseUnit, false, back->Converted};
        }
    }
    for (const DataElementRef& value : datamodel::ValuesHeldIn(call.Params, unit.Code)) {
        if (auto failed =
                datamodel::ValueNotCarriedOver(units, redefined, *value, unit.IntermediateCode)) {
            return BlockingValue{value, failed->Value, unitElement.nBaseUnit, failed->Out,
                                 failed->Number};
        }
    }
    return std::nullopt;
}

// A number as a Single shows it, with its unit.
std::string SingleText(double number, const std::string& unit) {
    const std::string text = platform::FormatGeneralNumber(number, 7);
    return unit.empty() ? text : text + " " + unit;
}

// The value that blocks a factor, as the user knows it: its label, the value as its row shows
// it and where it leaves the range ("Pulse output B pulse value (mass) (10000000000 kg, 1E+40 kg
// on the converter)"): the quantity the converter holds in its base unit, else the number the
// carrying over passes through, or the number under the new factor.
std::string BlockingValueText(const RuleCall& call, const framework::HartUnits& units,
                              const UserUnit& unit, const std::string& factor,
                              const BlockingValue& blocking) {
    const datamodel::clsDataElement& element = *blocking.Element;
    const std::string ownUnit = element.UnitString(call.Context);
    std::string shown;
    try {
        shown = element.GetDisplayValue(blocking.Value, call.Context);
        if (const std::string suffix = " [" + ownUnit + "]";
            !ownUnit.empty() && shown.ends_with(suffix)) {
            shown.resize(shown.size() - suffix.size());
        }
        // A number the display picture rounds to nothing is named in its own digits.
        if ((shown == "0" || shown == "-0") && platform::CDbl(blocking.Value) != 0) {
            shown = platform::CStr(blocking.Value);
        }
    } catch (const platform::VbError&) {
        shown = platform::CStr(blocking.Value);
    }
    std::string text = (element.Label().empty() ? element.Name : element.Label()) + " (" +
                       (ownUnit.empty() ? shown : shown + " " + ownUnit);
    std::optional<double> onConverter;
    if (blocking.Out) {
        try {
            onConverter =
                units.Convert(platform::CDbl(blocking.Value), element.nUnit, blocking.BaseUnit);
        } catch (const platform::VbError&) {
            onConverter.reset();
        }
    }
    if (onConverter && !datamodel::FitsNormalSingle(*onConverter)) {
        text += ", " + SingleText(*onConverter, units.UnitText(blocking.BaseUnit)) +
                " on the converter";
    } else if (blocking.Number && blocking.Out) {
        text += ", " + SingleText(*blocking.Number, units.UnitText(unit.IntermediateCode)) +
                " while carried over";
    } else if (blocking.Number) {
        text += ", " + SingleText(*blocking.Number, units.UnitText(unit.Code)) + " at the factor " +
                factor;
    }
    return text + ")";
}

// A usable factor that would take a value held in the unit beyond a Single is refused: the
// factor element gets back the factor the unit is defined with, and the user is told which
// value blocks it. A new text still renames the unit.
void RefuseFactor(const RuleCall& call, framework::HartUnits& units, const UserUnit& unit,
                  const datamodel::clsDataElement& unitElement, const std::string& text,
                  std::span<const DataElementRef> unitElements, const BlockingValue& blocking) {
    const DataElementRef factor = ElementAt(call.Params, unit.FactorElement);
    const std::string refused = platform::CStr(factor->TransientValue);
    const std::string blocked = BlockingValueText(call, units, unit, refused, blocking);
    factor->StoreValue(
        nullptr,
        Variant(platform::CSng(Variant(units.Convert(1.0, unitElement.nBaseUnit, unit.Code)))));
    Announce(call.Params, factor);
    if (units.UnitText(unit.Code) != text) {
        DefineInUse(call, units, unit, {{}, text});
        for (const DataElementRef& named : unitElements) Announce(call.Params, named);
    }
    call.Context.ErrorMessage("The factor " + refused + " of the unit " +
                              units.UnitText(unit.Code) + " is refused: " + blocked +
                              " would leave the range of a Single. The factor stays " +
                              platform::CStr(factor->TransientValue) + ".");
}

void Redefine(const RuleCall& call, const UserUnit& unit);

// The unit element's value selects whether the user unit's factor or text is used: a store of
// its mark also where the mark stays, so that a read's note of the mark ends as a value's note
// does (the read's give-back then leaves the mark the unit element selects).
void SelectUse(framework::Parameters& Params, std::string_view name, bool used) {
    const DataElementRef element = ElementAt(Params, name);
    if (element->Validity() == used) {
        framework::TellStoreNotes(*element, framework::StoredPart::Mark);
    }
    SetValidity(Params, name, used);
}

// The own unit element changed: its user unit selected shows factor and text, whose definition
// the table holds already (Redefine, which finds any difference and carries the values held in
// the unit over, also from a definition a give-back put back beside the unit element); any
// other code hides them.
void SelectUserUnit(const RuleCall& call, const UserUnit& unit) {
    if (!ValueIs(call.Value(), unit.Code)) {
        SelectUse(call.Params, unit.TextElement, false);
        // A hidden factor leaves the download; it blocks no data set (its mark is derived only
        // while it is in use, clsDataElement::StatusFlags).
        SelectUse(call.Params, unit.FactorElement, false);
        return;
    }
    SelectUse(call.Params, unit.TextElement, true);
    SelectUse(call.Params, unit.FactorElement, true);
    Redefine(call, unit);
}

// Whether a value that depends on the unit element is held in another unit than the one it
// names (a number read while the user unit's factor held no valid value stays in the base unit).
bool HoldsDependentsInAnotherUnit(const framework::Parameters& Params,
                                  const datamodel::clsDataElement& unitElement) {
    const int32_t code = platform::CLng(unitElement.TransientValue);
    for (const std::string& name : unitElement.UnitDependedParameters()) {
        const DataElementRef dependent = datamodel::AsDataElement(Params.Find(name));
        if (dependent && dependent->nUnit != code) return true;
    }
    return false;
}

// Whether a value that depends on the unit element is held in the unit `code`.
bool HoldsDependentsIn(const framework::Parameters& Params,
                       const datamodel::clsDataElement& unitElement, int32_t code) {
    for (const std::string& name : unitElement.UnitDependedParameters()) {
        const DataElementRef dependent = datamodel::AsDataElement(Params.Find(name));
        if (dependent && dependent->nUnit == code) return true;
    }
    return false;
}

// Defines the user unit from its factor and text as the data set holds them, whichever unit
// elements name it, and carries every value held in it over to the new definition.
void Redefine(const RuleCall& call, const UserUnit& unit) {
    const DataElementRef unitElement = ElementAt(call.Params, unit.UnitElement);
    const DataElementRef factorElement = ElementAt(call.Params, unit.FactorElement);
    framework::HartUnits& units = UnitTableOf(call);
    const bool selected = ValueIs(unitElement->TransientValue, unit.Code);
    const Definition definition = DefinitionIn(call.Params, unit);
    const std::vector<DataElementRef> unitElements =
        datamodel::UnitElementsNaming(call.Params, unit.Code);
    const DefinitionChange change =
        ChangeOfDefinition(units, unit, unitElement->nBaseUnit, definition);
    // A factor given (typed, read or imported) in place of one the project held no valid value
    // for defines the unit the values held in it were stored in: they stand as they were
    // written, nothing is carried over. Nor is anything without a usable factor.
    if (!definition.Factor.Factor || factorElement->TakesFirstGivenValue() ||
        change != DefinitionChange::kConversion) {
        // The values held in the unit stand as they are (converting out and back would only
        // wear them down); a new text or a first factor's definition is shown with them.
        if (change != DefinitionChange::kNone) {
            DefineInUse(call, units, unit, definition);
            for (const DataElementRef& named : unitElements) Announce(call.Params, named);
        }
        if (!definition.Factor.Factor) return;
        // A number read while the factor held no valid value stayed in the unit it was read
        // in (the base unit, or the user unit the own unit element left meanwhile): defined
        // now, it converts into the unit its element names, as every writer takes it.
        for (const DataElementRef& named : unitElements) {
            if (HoldsDependentsInAnotherUnit(call.Params, *named)) {
                named->UpdateUnitDependedParameter(call.Context);
            }
        }
        if (!selected && HoldsDependentsIn(call.Params, *unitElement, unit.Code)) {
            unitElement->UpdateUnitDependedParameter(call.Context);
        }
        return;
    }
    // Every value held in the unit keeps its quantity, whichever unit element names the unit.
    if (const std::optional<BlockingValue> blocking =
            ValueBlockingRedefinition(call, units, unit, *unitElement, unitElements, definition)) {
        RefuseFactor(call, units, unit, *unitElement, definition.Text, unitElements, *blocking);
        return;
    }
    // The values the own unit element does not carry over itself.
    std::vector<DataElementRef> others = datamodel::ValuesHeldIn(call.Params, unit.Code);
    if (selected) {
        std::erase_if(others, [&unitElement](const DataElementRef& value) {
            return unitElement->IsInUnitDependendCollection(value->Name);
        });
    }
    // Out into the intermediate unit under the old definition, and back into the user unit
    // under the new one. The others are carried while the table still holds the old one: a
    // run whose store this is notes them as counted in it.
    const framework::HartUnits before = units;
    if (selected) {
        unitElement->StoreValue(nullptr, Variant(unit.IntermediateCode));
        Announce(call.Params, unitElement);
    }
    framework::HartUnits after = units;
    Define(after, unit, definition);
    for (const DataElementRef& value : others) {
        datamodel::CarryOverDefinition(before, after, *value, unit.IntermediateCode);
    }
    DefineInUse(call, units, unit, definition);
    for (const DataElementRef& value : others) Announce(call.Params, value);
    if (selected) {
        unitElement->StoreValue(nullptr, Variant(unit.Code));
        Announce(call.Params, unitElement);
    }
}

// The factor or text changed: at depth 1 the unit is redefined.
void RedefineUserUnit(const RuleCall& call, const UserUnit& unit) {
    if (call.Depth == kDefinitionDepth) Redefine(call, unit);
}

}  // namespace

std::span<const UserUnit> UserUnits() {
    return kUserUnits;
}

std::string_view UserUnitFactorElement(int32_t code) {
    for (const UserUnit& unit : kUserUnits) {
        if (unit.Code == code) return unit.FactorElement;
    }
    return {};
}

void DefineUserUnits(const framework::Parameters& Params, framework::HartUnits& units) {
    for (const UserUnit& unit : kUserUnits) Define(units, unit, DefinitionIn(Params, unit));
}

void RegisterUnitRules(RuleTables& Tables) {
    for (const UserUnit& unit : kUserUnits) {
        Tables.RegisterDependencyRule(
            unit.UnitElement, [&unit](const RuleCall& call) { SelectUserUnit(call, unit); });
        Tables.RegisterDependencyRule(
            {unit.FactorElement, unit.TextElement},
            [&unit](const RuleCall& call) { RedefineUserUnit(call, unit); });
    }
}

}  // namespace rules
