#include "rules/diagnosis_density_transducer_rules.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/variant.h"
#include "rules/container_access.h"
#include "rules/element_paths.h"
#include "rules/rule_follow.h"
#include "rules/rule_primitives.h"

namespace rules {

namespace {

using datamodel::DataElementRef;
using platform::Variant;

// Density settings.
constexpr std::string_view kDensityMode = "p53325_32_uc_density_mode/p53325_32_uc_density_mode";
constexpr std::string_view kFixedDensity =
    "s53266_32_f_fixed_density_s520/p53337_32_f_fixed_density";
constexpr std::string_view kReferredTemperature =
    "s53270_32_f_refered_temperature_s520/p53339_32_f_refered_temperature";
constexpr std::string_view kRefDensitySlope =
    "p53347_32_f_ref_density_slope/p53347_32_f_ref_density_slope";
constexpr std::string_view kDensityAvailable =
    "p53637_32_density_available/p53637_32_density_available";

// System control: limits of density (mode 0) or of temperature (mode 1).
constexpr std::string_view kSystemControlMode =
    "p53487_32_uc_system_control_mode/p53487_32_uc_system_control_mode";
constexpr std::string_view kDensityMax =
    "s53376_32_f_sys_cntr_dens_max_s520/p53495_32_f_sys_cntr_dens_max";
constexpr std::string_view kDensityMin =
    "s53382_32_f_sys_cntr_dens_min_s520/p53501_32_f_sys_cntr_dens_min";
constexpr std::string_view kTemperatureMax =
    "s53378_32_f_sys_cntr_temp_max_s520/p53497_32_f_sys_cntr_temp_max";
constexpr std::string_view kTemperatureMin =
    "s53384_32_f_sys_cntr_temp_min_s520/p53503_32_f_sys_cntr_temp_min";

// Transducer: its type chooses the value lists of size and material.
constexpr std::string_view kTransducerType = paths::kTransducerType;
constexpr std::string_view kTransducerSize = paths::kTransducerSize;
constexpr std::string_view kTransducerMaterial = paths::kTransducerMaterial;
// The type the transducer rule saw last.
constexpr std::string_view kOldTransducerType = "Old_p53636_32_transducer_type";

// Density calibration (elements of the density calibration method).
constexpr std::string_view kCalStart = "p53246_32_dens_cal_start/p53246_32_dens_cal_start";
constexpr std::string_view kCalSecond = "p53237_32_dens_cal_2/p53237_32_dens_cal_2";
constexpr std::string_view kCalState =
    "p53317_32_uc_density_calib_state/p53317_32_uc_density_calib_state";
constexpr std::string_view kEntry1Type =
    "s53224_32_density_for_calibration/p53250_32_uc_density_ed1_type";
constexpr std::string_view kEntry1Value =
    "s53224_32_density_for_calibration/p53229_32_f_density_ed1_value";
constexpr std::string_view kEntry2Type =
    "s53251_32_density2_for_calibration/p53273_32_uc_density_ed2_type";
constexpr std::string_view kEntry2Value =
    "s53251_32_density2_for_calibration/p53238_32_f_density_ed2_value";
// An entry of this type is entered by value.
constexpr int32_t kEntryByValue = 3;

// Device tags by communication select: 1 and 2 HART, 3 and 4, 5, 6.
constexpr std::array<std::string_view, 4> kTags{
    "p14004_32_hart_tag/p14004_32_hart_tag",
    "p15414_32_ui8_tagdescrx0x/p15414_32_ui8_tagdescrx0x",
    "p19470_28_ff_tag/p19470_28_ff_tag",
    "p24736_32_rs485_userapplicationname/p24736_32_rs485_userapplicationname",
};

// Diagnosis value N: the unit of its ten variant records follows the value's unit family.
void SetDiagnosisUnits(const RuleCall& call, int32_t diagnosisNo) {
    std::vector<DataElementRef> units;
    std::vector<DataElementRef> values;
    for (const UnitPair& pair : DiagnosisUnitPairs(diagnosisNo)) {
        units.push_back(ElementAt(call.Params, pair.UnitPath));
        values.push_back(ElementAt(call.Params, pair.ValuePath));
    }
    SetUnitFamily(platform::CInt(call.Value()), units, values, call.Params);
}

void SelectDensityMode(const RuleCall& call) {
    framework::Parameters& params = call.Params;
    if (ValueIs(call.Value(), 0)) {
        SetValidity(params, kFixedDensity, false);
        SetValidity(params, kReferredTemperature, false);
        SetValidity(params, kRefDensitySlope, false);
    } else if (ValueIs(call.Value(), 1)) {
        SetValidity(params, kFixedDensity, true);
        SetValidity(params, kReferredTemperature, false);
        SetValidity(params, kRefDensitySlope, false);
    } else if (ValueIs(call.Value(), 2)) {
        SetValidity(params, kReferredTemperature, true);
        SetValidity(params, kRefDensitySlope, true);
        SetValidity(params, kFixedDensity, false);
    }
}

void SelectSystemControlMode(const RuleCall& call) {
    framework::Parameters& params = call.Params;
    if (ValueIs(call.Value(), 0)) {
        SetValidity(params, kDensityMax, true);
        SetValidity(params, kDensityMin, true);
        SetValidity(params, kTemperatureMax, false);
        SetValidity(params, kTemperatureMin, false);
    } else if (ValueIs(call.Value(), 1)) {
        SetValidity(params, kTemperatureMax, true);
        SetValidity(params, kTemperatureMin, true);
        SetValidity(params, kDensityMax, false);
        SetValidity(params, kDensityMin, false);
    }
}

// Without a density measurement only the fixed density applies; with one, the density mode
// decides, so its rule runs again through a notice even when its validity stays.
void SelectDensityAvailable(const RuleCall& call) {
    framework::Parameters& params = call.Params;
    if (ValueIs(call.Value(), 0)) {
        SetValidity(params, kDensityMode, false);
        SetValidity(params, kReferredTemperature, false);
        SetValidity(params, kRefDensitySlope, false);
        SetValidity(params, kFixedDensity, true);
    } else if (ValueIs(call.Value(), 1)) {
        SetValidity(params, kDensityMode, true);
        Announce(params, ElementAt(params, kDensityMode));
    }
    UpdateNavigationTreeWhenTracked(call.Context);
}

// The material a transducer type starts with; none for an unknown type.
std::optional<int16_t> DefaultMaterial(const Variant& type) {
    if (ValueIsAnyOf(type, {5, 6, 7, 2})) return int16_t{2};
    if (ValueIsAnyOf(type, {1, 4})) return int16_t{1};
    if (ValueIsAnyOf(type, {0, 3})) return int16_t{0};
    return std::nullopt;
}

// The type selects the value lists of size and material on every notice. Size and material
// return to the type's defaults (ResetValue: only where a door stores the type) for a type the
// rule has not seen before: a type chosen as the row already holds it keeps the size and
// material the user or the converter gave.
void SelectTransducerType(const RuleCall& call) {
    framework::Parameters& params = call.Params;
    const Variant type = call.Value();
    const DataElementRef size = ElementAt(params, kTransducerSize);
    const DataElementRef material = ElementAt(params, kTransducerMaterial);
    size->SelectValueList(platform::CLng(type), call.Context);
    material->SelectValueList(platform::CLng(type), call.Context);

    const int16_t typeCode = platform::CInt(type);
    const DataElementRef oldType = ElementAt(params, kOldTransducerType);
    const bool newType = !ValueIs(oldType->TransientValue, typeCode);
    if (newType) {
        if (ResetValue(params, size, Variant(int16_t{0}))) Announce(params, size);
        // A type without a default material keeps the material (announced as reset).
        const std::optional<int16_t> initial = DefaultMaterial(type);
        if (ResetValue(params, material, initial ? Variant(*initial) : material->TransientValue)) {
            Announce(params, material);
        }
    }
    oldType->StoreValue(nullptr, type);
}

// Entry 1 of the density calibration applies to a single calibration (start 1), and to the
// first point of a double one.
void SelectCalibrationStart(const RuleCall& call) {
    framework::Parameters& params = call.Params;
    const Variant& start = call.Value();
    const bool entry1 =
        ValueIs(start, 1) ||
        (ValueIs(start, 2) &&
         (ElementValueIs(params, kCalSecond, 1) ||
          (ElementValueIs(params, kCalSecond, 2) && ElementValueIs(params, kCalState, 0))));
    if (!entry1) return;
    SetValidity(params, kEntry1Type, true);
    SetValidity(params, kEntry1Value, ElementValueIs(params, kEntry1Type, kEntryByValue));
}

void SelectEntry1Type(const RuleCall& call) {
    framework::Parameters& params = call.Params;
    if (!ValueIs(call.Value(), kEntryByValue)) {
        SetValidity(params, kEntry1Value, false);
        return;
    }
    const bool start2 = ElementValueIs(params, kCalStart, 2);
    const bool second2 = ElementValueIs(params, kCalSecond, 2);
    const bool stateNot0 = !ElementValueIs(params, kCalState, 0);
    SetValidity(params, kEntry1Value, !(start2 && second2 && stateNot0));
}

void SelectSecondCalibration(const RuleCall& call) {
    framework::Parameters& params = call.Params;
    if (ValueIs(call.Value(), 1)) {
        SetValidity(params, kEntry1Type, true);
        if (ElementValueIs(params, kEntry1Type, kEntryByValue)) {
            SetValidity(params, kEntry1Value, true);
        }
        SetValidity(params, kEntry2Type, false);
        SetValidity(params, kEntry2Value, false);
    } else if (ValueIs(call.Value(), 2)) {
        SetValidity(params, kEntry2Type, true);
        if (ElementValueIs(params, kEntry2Type, kEntryByValue)) {
            SetValidity(params, kEntry2Value, true);
        }
        // The first point of a double calibration is done: its entry goes.
        if (ElementValueIs(params, kCalStart, 2) &&
            ValueIsAnyOf(ElementAt(params, kCalState)->TransientValue, {1, 2})) {
            SetValidity(params, kEntry1Type, false);
            SetValidity(params, kEntry1Value, false);
        }
    }
}

void SelectEntry2Type(const RuleCall& call) {
    framework::Parameters& params = call.Params;
    if (!ValueIs(call.Value(), kEntryByValue)) {
        SetValidity(params, kEntry2Value, false);
    } else if (ElementValueIs(params, kCalSecond, 2)) {
        SetValidity(params, kEntry2Value, true);
    }
}

// The one tag of the selected communication valid: all four off first, then the chosen one on.
void SelectCommunicationTag(const RuleCall& call) {
    for (const std::string_view tag : kTags) SetValidity(call.Params, tag, false);
    const Variant& select = call.Value();
    std::optional<size_t> chosen;
    if (ValueIsAnyOf(select, {1, 2})) {
        chosen = 0;
    } else if (ValueIsAnyOf(select, {3, 4})) {
        chosen = 1;
    } else if (ValueIs(select, 5)) {
        chosen = 2;
    } else if (ValueIs(select, 6)) {
        chosen = 3;
    }
    if (chosen) SetValidity(call.Params, kTags[*chosen], true);
    // The selection chooses the interface pages the tree shows.
    UpdateNavigationTreeWhenTracked(call.Context);
}

}  // namespace

void RegisterDiagnosisDensityTransducerRules(RuleTables& Tables) {
    constexpr std::array<std::string_view, 3> kDiagnosisValues{
        "p4360_32_diagnosis_1/p4360_32_diagnosis_1",
        "p4361_32_diagnosis_2/p4361_32_diagnosis_2",
        "p4362_32_diagnosis_3/p4362_32_diagnosis_3",
    };
    for (int32_t n = 1; n <= 3; ++n) {
        Tables.RegisterTwinRule(kDiagnosisValues[n - 1],
                                [n](const RuleCall& call) { SetDiagnosisUnits(call, n); });
    }
    Tables.RegisterTwinRule(kDensityMode, SelectDensityMode);
    Tables.RegisterTwinRule(kSystemControlMode, SelectSystemControlMode);
    Tables.RegisterTwinRule(kDensityAvailable, SelectDensityAvailable);
    Tables.RegisterTwinRule(kTransducerType, SelectTransducerType);
    // The calibration's entries are the marks of its run.
    Tables.RegisterTwinRule(kCalStart, RunsMarksOfARun(SelectCalibrationStart));
    Tables.RegisterTwinRule(kEntry1Type, RunsMarksOfARun(SelectEntry1Type));
    Tables.RegisterTwinRule(kCalSecond, RunsMarksOfARun(SelectSecondCalibration));
    Tables.RegisterTwinRule(kEntry2Type, RunsMarksOfARun(SelectEntry2Type));
    Tables.RegisterTwinRule(paths::kCommunicationSelect, SelectCommunicationTag);
}

}  // namespace rules
