#include "rules/rule_primitives.h"

#include <fmt/core.h>

#include <cmath>
#include <string>

#include "datamodel/change_element_unit.h"
#include "datamodel/hart_units_source.h"
#include "framework/parameter_xml.h"
#include "framework/parameters.h"
#include "framework/store_notes.h"
#include "platform/variant.h"
#include "platform/vb_error.h"
#include "rules/container_access.h"
#include "rules/rule_follow.h"
#include "rules/value_resets.h"

namespace rules {

using datamodel::DataElementRef;
using platform::Variant;

namespace {

// Measured-quantity codes of the concentration choices.
constexpr int32_t kConcentration1 = 25;
constexpr int32_t kConcentration1Flow = 27;
constexpr int32_t kConcentration2Flow = 28;
// Concentration-2 type that switches concentration 2 off.
constexpr int32_t kConcentration2Off = 1;

uint8_t UnitCodeAsByte(int16_t code) {
    if (code < 0 || code > 255) {
        platform::RaiseError(platform::vbErrOverflow,
                             "Unit code " + std::to_string(code) + " is no byte", "DeviceRules");
    }
    return static_cast<uint8_t>(code);
}

// One diagnosis pair of value 1: the range or limit record's number, the record name after the
// number up to the value number, and the value member.
struct DiagnosisRecord {
    int32_t Number;
    std::string_view Stem;
    std::string_view ValueMember;
};

constexpr std::array<DiagnosisRecord, kDiagnosisUnitPairCount> kDiagnosisRecords{{
    {4432, "_32_range_a_diag_", "p42951_32_100xxwert_diagnose_a"},
    {4450, "_32_limit_a_diag", "p42963_32_hysterese_diagnose_a"},
    {4482, "_32_range_b_diag_", "p42954_32_100xxwert_diagnose_b"},
    {4500, "_32_limit_b_diag", "p42966_32_hysterese_diagnose_b"},
    {4532, "_32_range_c_diag_", "p42957_32_100xxwert_diagnose_c"},
    {4550, "_32_limit_c_diag", "p42969_32_hysterese_diagnose_c"},
    {4582, "_32_range_d_diag_", "p42960_32_100xxwert_diagnose_d"},
    {4600, "_32_limit_d_diag", "p42978_32_hysterese_diagnose_d"},
    {4662, "_32_range_disp1_line1__diag_", "p42972_32_100xxwert_diagnose_disp1"},
    {4682, "_32_range_disp2_line1__diag_", "p42975_32_100xxwert_diagnose_disp2"},
}};

// Unit-code member of diagnosis value 1 ("p4392_32_unit_diag_1"); one number up per value.
constexpr int32_t kDiagnosisUnitMemberNumber = 4392;

// A twin that holds the source's value already ends the state an earlier copy of a value the
// project held no valid value for gave it, once the source holds a valid value (given as it
// was held, the source is not copied again).
void ReleaseEqualCopy(datamodel::clsDataElement& target, const datamodel::clsDataElement& source) {
    if (!source.HoldsNoValidValue()) target.CarryValueStateOf(source);
}

}  // namespace

void SetValidity(framework::Parameters& Params, std::string_view daName, bool bValid) {
    const DataElementRef element = TargetAt(Params, daName);
    const bool use = NoteUseClaim(element, bValid);
    if (DerivesUsesOnly() || element->Validity() == use) return;
    element->SetValidity(use);
    Announce(Params, element);
}

namespace {
// The element the outermost change notice announced; compared by address only.
thread_local const datamodel::clsDataElement* t_OutermostStore = nullptr;
}  // namespace

void NoteOutermostStore(const datamodel::clsDataElement& element) {
    t_OutermostStore = &element;
}

bool ResetsValueNow(const framework::Parameters& Params, const datamodel::clsDataElement& element) {
    // A give-back puts back what the project held before the run, a converter's answer kept and
    // marked among it: the rules following it judge that value, they do not reset it.
    if (!Params.TrackChanges() || framework::GivenBackNow(element) ||
        framework::AnnouncesUseOnly()) {
        return false;
    }
    // The door stored the value itself.
    if (t_OutermostStore == &element) return true;
    // A rule run for the value itself resets it only for that store: announced because a rule
    // gave it another use or list (a counter selection's store that moved slot B's rules), it
    // keeps what it holds, as a reopen does. A rule run for its deciding setting resets it, but
    // not when it only runs again because another input it read changed.
    return RunningTrigger() != &element && !RunsToFollowInputs();
}

bool ResetValue(framework::Parameters& Params, const DataElementRef& element,
                const Variant& value) {
    const bool reset = ResetsValueNow(Params, *element);
    if (reset) element->StoreValue(nullptr, value);
    return reset;
}

bool ConcentrationSetUpOffers(const Variant& value, int16_t ConcEnable, int16_t Conc2Type) {
    return ConcEnable != 0
               ? !(Conc2Type == kConcentration2Off && ValueIs(value, kConcentration2Flow))
               : !ValueIsAnyOf(value, {kConcentration1, kConcentration1Flow, kConcentration2Flow});
}

bool ResetChoiceToInitial(framework::Parameters& Params, const DataElementRef& pda,
                          int16_t ConcEnable, int16_t Conc2Type) {
    if (ConcentrationSetUpOffers(pda->TransientValue, ConcEnable, Conc2Type)) return false;
    return ResetValue(Params, pda, pda->InitialValue);
}

void SelectValueListOfElements(int16_t Index, std::span<const DataElementRef> Elements,
                               int16_t ConcEnable, int16_t Conc2Type,
                               framework::DTMContext& DTMContext) {
    framework::Parameters& params = ParametersOf(DTMContext);
    for (const DataElementRef& element : Elements) {
        // The list first: a value kept is judged against the list the set-up offers now.
        const bool otherList = element->CurValueListIndex() != Index;
        if (otherList) element->SelectValueList(Index, DTMContext);
        const bool reset = ResetChoiceToInitial(params, element, ConcEnable, Conc2Type);
        // One notice covers the reset and the new list.
        if (otherList || reset) Announce(params, element);
    }
}

void SetIntegerValue(const DataElementRef& pda, int16_t Value, framework::Parameters& Params) {
    if (ValueIs(pda->TransientValue, Value)) return;
    pda->StoreValue(nullptr, Variant(Value));
    Announce(Params, pda);
}

void ApplyUnitCode(int16_t UnitCode, const DataElementRef& pdaUnit, const DataElementRef& pdaValue,
                   framework::Parameters& Params) {
    pdaUnit->SetUnitCodeByRule();
    if (ValueIs(pdaUnit->TransientValue, pdaValue->nUnit)) return;
    const uint8_t code = UnitCodeAsByte(UnitCode);
    // A value element of a unit-code element without unit shows none; its nUnit (0) then never
    // equals the unit-code element's 246, so it is written and announced on every call.
    pdaValue->nUnit = ValueIs(pdaUnit->TransientValue, kNoUnitCode) ? 0 : code;
    pdaValue->nInitUnit = code;
    Announce(Params, pdaValue);
}

std::optional<uint8_t> UnitCodeOfFamily(int16_t UnitFamily) {
    switch (UnitFamily) {
        case 9:
            return 38;
        case 10:
        case 11:
            return 37;
        case 14:
        case 31:
        case 32:
            return 57;
        case 255:
            return kNoUnitCode;
        default:
            return std::nullopt;
    }
}

void SetUnitFamily(int16_t UnitFamily, std::span<const DataElementRef> UnitElements,
                   std::span<const DataElementRef> ValueElements, framework::Parameters& Params) {
    if (UnitElements.size() != ValueElements.size()) {
        platform::RaiseError(platform::vbErrInvalidCall, "Unit and value elements are not paired",
                             "DeviceRules");
    }
    const std::optional<uint8_t> code = UnitCodeOfFamily(UnitFamily);
    if (!code) return;
    for (size_t i = 0; i < UnitElements.size(); ++i) {
        const DataElementRef& unit = UnitElements[i];
        unit->StoreValue(nullptr, Variant(*code));
        Announce(Params, unit);
        ApplyUnitCode(*code, unit, ValueElements[i], Params);
    }
}

bool TwinValuesEqual(const Variant& a, const Variant& b) {
    if (a.IsEmpty() || b.IsEmpty()) {
        const Variant& other = a.IsEmpty() ? b : a;
        if (other.IsEmpty()) return true;
        if (other.IsNumericType()) return other.NumericValue() == 0;
        return other.IsString() && other.StringRef().empty();
    }
    if (a.IsNumericType() && b.IsNumericType()) {
        const double x = a.NumericValue();
        const double y = b.NumericValue();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    return platform::StrictEquals(a, b);
}

namespace {

// A value the configuration does not use may be left out of a write, so the converter may
// hold an older one for it, which an upload brings: it never overwrites a twin in use.
bool OverwritesAUsedValue(const datamodel::clsDataElement& source,
                          const datamodel::clsDataElement& target) {
    return !source.Validity() && target.Validity();
}

// A value the configuration does not use takes a copy only where its own input validation
// (range, choices, length) takes the value, as the copy would hold it (inItsUnit: brought into
// the target's unit first): otherwise it keeps what it holds, shows no input error, refuses
// nothing, and its record is written with what it shows.
bool DeclinedByUnusedTarget(const framework::Parameters& Params,
                            const datamodel::clsDataElement& source,
                            const datamodel::clsDataElement& target, bool inItsUnit) {
    if (target.Validity()) return false;
    const std::shared_ptr<framework::DTMContext> context = Params.Context();
    if (!context) return false;
    const Variant value =
        inItsUnit ? datamodel::ValueInElementUnit(datamodel::HartUnitsOf(*context), target,
                                                  source.TransientValue, source.nUnit)
                  : source.TransientValue.Get();
    return target.RefusesWhileUnused(*context, value);
}

// The element holds what the converter holds for it: its device value, with no change unsent.
bool HoldsTheConvertersValue(const datamodel::clsDataElement& element) {
    return !element.UnsentChange() && !element.DeviceValue.IsEmpty() &&
           TwinValuesEqual(element.TransientValue, element.DeviceValue);
}

// The converter keeps each twin's record of its own: where both twins hold what it holds, an
// announcement that changed neither value (a validity switch an answer sets off, the data
// set's pass) copies nothing, so no read makes the project differ from the converter.
bool BothHoldTheConvertersValues(const datamodel::clsDataElement& source,
                                 const datamodel::clsDataElement& target) {
    return HoldsTheConvertersValue(source) && HoldsTheConvertersValue(target);
}

// A twin copy follows the user's change of its source: an entry, an import, a method's store
// and the rules that follow them (a tracked store). A load, an upload or page read and the data
// set's pass after a load, a transfer (failed too) or an import store untracked: they give
// each value the converter reports a value of its own, from the file or the converter, or have
// given it (the import, before its pass), and such a target keeps it. A value the document
// being imported gives of its own is kept too: twins it gives different values keep each its
// own. A copy into a value nothing gives of its own (a counter's command, a view) follows at
// every other door.
bool KeepsWhatTheDoorGave(const framework::Parameters& Params,
                          const datamodel::clsDataElement& target) {
    return (!Params.TrackChanges() && target.KeepsReadValue()) ||
           framework::DocumentGivesItsOwnValue(Params, target.Name);
}

}  // namespace

bool CopyValueWhenDifferent(framework::Parameters& Params, const DataElementRef& source,
                            std::string_view targetPath) {
    // The initial value standing in for a refused stored value is nobody's: never copied.
    if (source->StandsInForRefusedValue()) return false;
    const DataElementRef target = ElementAt(Params, targetPath);
    if (OverwritesAUsedValue(*source, *target)) return false;
    if (TwinValuesEqual(target->TransientValue, source->TransientValue)) {
        ReleaseEqualCopy(*target, *source);
        return false;
    }
    if (KeepsWhatTheDoorGave(Params, *target) || BothHoldTheConvertersValues(*source, *target) ||
        DeclinedByUnusedTarget(Params, *source, *target, false)) {
        return false;
    }
    target->StoreValue(nullptr, source->TransientValue);
    target->CarryValueStateOf(*source);
    Announce(Params, target);
    return true;
}

bool CopyValueInItsUnitWhenDifferent(framework::Parameters& Params, const DataElementRef& source,
                                     std::string_view targetPath) {
    if (source->StandsInForRefusedValue()) return false;
    const DataElementRef target = ElementAt(Params, targetPath);
    const std::shared_ptr<framework::DTMContext> context = Params.Context();
    // A unit change converts each twin that keeps a value of its own in its unit: the source
    // announces its own value in the new unit, which is no change of it to copy.
    if (datamodel::ConvertingUnits() && target->KeepsReadValue()) {
        datamodel::TakeUnitOfSource(context ? datamodel::HartUnitsOf(*context) : nullptr, *target,
                                    *source);
        return false;
    }
    if (OverwritesAUsedValue(*source, *target)) return false;
    const framework::HartUnits* units = context ? datamodel::HartUnitsOf(*context) : nullptr;
    // While a unit change converts the copies one after the other, the one not yet converted is
    // weighed as the change converts it: one holding the source's quantity is converted, which
    // stores nothing into it.
    const bool converting =
        datamodel::ConvertingUnits() && units && units->CanConvert(target->nUnit, source->nUnit);
    const Variant weighed = converting ? datamodel::ValueInElementUnit(
                                             units, *source, target->TransientValue, target->nUnit)
                                       : target->TransientValue.Get();
    if (TwinValuesEqual(weighed, source->TransientValue)) {
        if (converting) datamodel::TakeUnitOfSource(units, *target, *source);
        ReleaseEqualCopy(*target, *source);
        return false;
    }
    if (KeepsWhatTheDoorGave(Params, *target) || BothHoldTheConvertersValues(*source, *target) ||
        DeclinedByUnusedTarget(Params, *source, *target, true)) {
        return false;
    }
    // While a unit change converts the copies one after the other, the one not yet converted
    // takes the converted value in the new unit; the values it holds of its own (what the
    // converter sent for its own record, what the project saved) move to that unit with it.
    datamodel::TakeUnitOfSource(units, *target, *source);
    target->StoreValue(nullptr, source->TransientValue);
    target->CarryValueStateOf(*source);
    Announce(Params, target);
    return true;
}

std::array<UnitPair, kDiagnosisUnitPairCount> DiagnosisUnitPairs(int32_t DiagnosisNo) {
    if (DiagnosisNo < 1 || DiagnosisNo > 3) {
        platform::RaiseError(platform::vbErrInvalidCall,
                             "No diagnosis value " + std::to_string(DiagnosisNo), "DeviceRules");
    }
    const std::string number = std::to_string(DiagnosisNo);
    const std::string unitMember =
        fmt::format("p{}_32_unit_diag_{}", kDiagnosisUnitMemberNumber + DiagnosisNo - 1, number);
    std::array<UnitPair, kDiagnosisUnitPairCount> pairs;
    for (size_t i = 0; i < kDiagnosisRecords.size(); ++i) {
        const DiagnosisRecord& record = kDiagnosisRecords[i];
        const std::string recordPath =
            fmt::format("s{}{}{}/", record.Number + DiagnosisNo - 1, record.Stem, number);
        pairs[i] = {recordPath + unitMember, recordPath + std::string(record.ValueMember)};
    }
    return pairs;
}

}  // namespace rules
