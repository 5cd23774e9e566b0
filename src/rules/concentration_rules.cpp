#include "rules/concentration_rules.h"

#include <fmt/core.h>

#include <string>
#include <string_view>

#include "platform/vb_error.h"
#include "rules/concentration_variants.h"
#include "rules/container_access.h"
#include "rules/element_paths.h"

namespace rules {

using platform::Variant;

namespace {

// Kind whose flow is a volume flow; every other kind flows as mass.
constexpr int32_t kVolumeFlowKind = 8;
// Concentration-2 kind meaning "concentration 2 not used".
constexpr int32_t kConcentration2Unused = 1;

constexpr std::string_view kDiagnosis3 = "p4362_32_diagnosis_3/p4362_32_diagnosis_3";

// The observed values of one concentration.
struct ObservedValues {
    std::string_view Concentration;
    std::string_view MassFlow;
    std::string_view VolumeFlow;
};

constexpr ObservedValues kObserved1{
    "TC_Concentration_1/observe_Concentration_1",
    "TC_Concentration_mass_flow_1/observe_Concentration_mass_flow_1",
    "TC_Concentration_vol_flow_1/observe_Concentration_vol_flow_1",
};
constexpr ObservedValues kObserved2{
    "TC_Concentration_2/observe_Concentration_2",
    "TC_Concentration_mass_flow_2/observe_Concentration_mass_flow_2",
    "TC_Concentration_vol_flow_2/observe_Concentration_vol_flow_2",
};

// A range or limit record of concentration 1; the record of concentration 2 has the next
// number and ends in "2". The member takes the unit of the record's unit-code member.
struct ConcentrationRecord {
    int32_t Number;
    std::string_view Stem;  // from after the number up to the concentration number
    std::string_view ValueMember;
};

constexpr std::array<ConcentrationRecord, kConcentrationUnitPairCount - 1> kRecords{{
    {4430, "_32_range_a_conc_", "p4422_32_100xxwert_conc_a"},
    {4448, "_32_limit_a_conc", "p4441_32_hysteresis_conc_a"},
    {4480, "_32_range_b_conc_", "p4472_32_100xxwert_conc_b"},
    {4498, "_32_limit_b_conc", "p4491_32_hysteresis_conc_b"},
    {4530, "_32_range_c_conc_", "p4522_32_100xxwert_conc_c"},
    {4548, "_32_limit_c_conc", "p4541_32_hysteresis_conc_c"},
    {4580, "_32_range_d_conc_", "p4572_32_100xxwert_conc_d"},
    {4598, "_32_limit_d_conc", "p4591_32_hysteresis_conc_d"},
    {4660, "_32_range_disp1_line1__conc_", "p4652_32_100xxwert_conc_disp1_line1"},
    {4680, "_32_range_disp2_line1__conc_", "p4672_32_100xxwert_conc_disp2_line1"},
}};

// Unit-code member of concentration 1 ("p4390_32_unit_conc_1"); one number up for 2.
constexpr int32_t kUnitMemberNumber = 4390;

bool Enabled(const framework::Parameters& Params) {
    return ElementValueIs(Params, paths::kConcentrationEnable, 1);
}

// Observed values off: volume flow, mass flow, concentration.
void InvalidateObserved(framework::Parameters& Params, const ObservedValues& observed) {
    SetValidity(Params, observed.VolumeFlow, false);
    SetValidity(Params, observed.MassFlow, false);
    SetValidity(Params, observed.Concentration, false);
}

// The flow value of the kind's flow, then the concentration value, made valid.
void ValidateObserved(framework::Parameters& Params, const ObservedValues& observed,
                      const Variant& kind) {
    SetValidity(Params, ValueIs(kind, kVolumeFlowKind) ? observed.VolumeFlow : observed.MassFlow,
                true);
    SetValidity(Params, observed.Concentration, true);
}

// Writes the kind's unit code into every unit-code member of the concentration and carries it
// over to the member that shows the unit. A code no kind has (one the converter holds that the
// list does not offer) names no unit: the values show none, whatever unit an earlier kind gave
// them, so the units follow the kind held alone. A kind that holds no value changes nothing.
void ApplyConcentrationUnits(framework::Parameters& Params, int32_t ConcentrationNo,
                             const Variant& kind) {
    if (kind.IsEmpty() || kind.IsNull()) return;
    const std::array<UnitPair, kConcentrationUnitPairCount> pairs =
        ConcentrationUnitPairs(ConcentrationNo);
    const int16_t code = ConcentrationUnitCode(kind).value_or(kNoUnitCode);
    for (const UnitPair& pair : pairs) {
        const datamodel::DataElementRef unit = ElementAt(Params, pair.UnitPath);
        SetIntegerValue(unit, code, Params);
        ApplyUnitCode(code, unit, ElementAt(Params, pair.ValuePath), Params);
    }
}

void ConcentrationEnableRule(const RuleCall& call) {
    if (!ValueIs(call.Value(), 1)) {
        SetValidity(call.Params, kObserved1.Concentration, false);
        SetValidity(call.Params, kObserved2.Concentration, false);
        SetValidity(call.Params, kObserved1.MassFlow, false);
        SetValidity(call.Params, kObserved2.MassFlow, false);
        SetValidity(call.Params, kObserved1.VolumeFlow, false);
        SetValidity(call.Params, kObserved2.VolumeFlow, false);
    }
    SelectConcentrationValueLists(call.Context);
    UpdateNavigationTreeWhenTracked(call.Context);
}

void Concentration2Rule(const RuleCall& call) {
    // A copy: the notices below may change the element again.
    const Variant kind = call.Value();
    InvalidateObserved(call.Params, kObserved2);
    if (Enabled(call.Params) && !ValueIs(kind, kConcentration2Unused)) {
        ValidateObserved(call.Params, kObserved2, kind);
    }
    SelectConcentrationValueLists(call.Context);
    SetValidity(call.Params, kDiagnosis3, false);
    ApplyConcentrationUnits(call.Params, 2, kind);
    if (ValueIs(kind, kConcentration2Unused)) SetValidity(call.Params, kDiagnosis3, true);
    SelectConcentrationFlowVariants(call.Element, call.Context, 2);
}

void Concentration1Rule(const RuleCall& call) {
    const Variant kind = call.Value();
    InvalidateObserved(call.Params, kObserved1);
    // Concentration 1 is always in use while concentration is on, kind 1 included.
    if (Enabled(call.Params)) ValidateObserved(call.Params, kObserved1, kind);
    ApplyConcentrationUnits(call.Params, 1, kind);
    SelectConcentrationFlowVariants(call.Element, call.Context, 1);
}

}  // namespace

std::optional<int16_t> ConcentrationUnitCode(const Variant& Kind) {
    // Unit codes of kinds 1 to 9.
    constexpr std::array<int16_t, 9> kUnitCodes{kNoUnitCode, 101, 57, 103, 102, 57, 160, 57, 104};
    for (size_t i = 0; i < kUnitCodes.size(); ++i) {
        if (ValueIs(Kind, static_cast<int32_t>(i + 1))) return kUnitCodes[i];
    }
    return std::nullopt;
}

std::array<UnitPair, kConcentrationUnitPairCount> ConcentrationUnitPairs(int32_t ConcentrationNo) {
    if (ConcentrationNo < 1 || ConcentrationNo > 2) {
        platform::RaiseError(platform::vbErrInvalidCall,
                             "No concentration " + std::to_string(ConcentrationNo), "DeviceRules");
    }
    const std::string number = std::to_string(ConcentrationNo);
    const std::string unitMember =
        fmt::format("p{}_32_unit_conc_{}", kUnitMemberNumber + ConcentrationNo - 1, number);
    std::array<UnitPair, kConcentrationUnitPairCount> pairs;
    for (size_t i = 0; i < kRecords.size(); ++i) {
        const ConcentrationRecord& record = kRecords[i];
        const std::string recordPath =
            fmt::format("s{}{}{}/", record.Number + ConcentrationNo - 1, record.Stem, number);
        pairs[i] = {recordPath + unitMember, recordPath + std::string(record.ValueMember)};
    }
    // The observed concentration shows the unit of the display-2 range.
    const ObservedValues& observed = ConcentrationNo == 1 ? kObserved1 : kObserved2;
    pairs[kRecords.size()] = {pairs[kRecords.size() - 1].UnitPath,
                              std::string(observed.Concentration)};
    return pairs;
}

void RegisterConcentrationRules(RuleTables& Tables) {
    Tables.RegisterDependencyRule(paths::kConcentrationEnable, ConcentrationEnableRule);
    Tables.RegisterDependencyRule(paths::kConcentration2Type, Concentration2Rule);
    Tables.RegisterDependencyRule(paths::kConcentration1Type, Concentration1Rule);
}

}  // namespace rules
