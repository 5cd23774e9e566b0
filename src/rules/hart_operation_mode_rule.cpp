/*
 * Switches the range, current-limit and identification elements of HART between valid and invalid
 * when the rule of the operation mode runs. The rule first makes both variants of outputs A and C
 * invalid, then makes one variant per output valid where the mode and the communication select
 * name a choice. The Set helpers turn path constants into SetValidity calls, so the rule writes no
 * values. With HART on, control passes last to SelectHartVariableSources, which reads the
 * communication select again for itself.
 */
#include "rules/hart_operation_mode_rule.h"

#include <array>
#include <string_view>

#include "rules/container_access.h"
#include "rules/element_paths.h"
#include "rules/hart_variable_sources.h"
#include "rules/rule_primitives.h"

namespace rules {

namespace {

constexpr std::string_view kHartOperationMode = "p14021_32_hart_op_mode/p14021_32_hart_op_mode";

// A current-output variant: current at 0 % and at 100 % of the range, minimum and maximum
// current of the current limit. The HART and non-HART records of one output each hold their
// own 100 % and maximum members under the same member names.
struct CurrentVariant {
    // The first two members are the range, which SetRange handles; the last two are the current
    // limit, which SetLimits handles.
    std::string_view ZeroCurrent;
    std::string_view FullCurrent;
    std::string_view MinimumCurrent;
    std::string_view MaximumCurrent;
};

constexpr CurrentVariant kANonHart{
    "s42466_32_0x100x_strom_a_non_hart/p38050_32_stromausgang_a_0x_strom_non_hart",
    "s42466_32_0x100x_strom_a_non_hart/p38031_32_stromausgang_a_100x_strom",
    "s42467_32_uexbereich_strom_a_non_hart/p38042_32_strom_a_minimalstrom_non_hart",
    "s42467_32_uexbereich_strom_a_non_hart/p38032_32_stromausgang_a_maximalstrom",
};
constexpr CurrentVariant kAHart{
    "s42400_32_0x100x_strom_a_hart/p38049_32_stromausgang_a_0x_strom_hart",
    "s42400_32_0x100x_strom_a_hart/p38031_32_stromausgang_a_100x_strom",
    "s42407_32_uexbereich_strom_a/p38040_32_strom_a_minimalstrom_hart",
    "s42407_32_uexbereich_strom_a/p38032_32_stromausgang_a_maximalstrom",
};
constexpr CurrentVariant kCNonHart{
    "s42465_32_0x100x_strom_c_non_hart/p38143_32_stromausgang_c_0x_strom_non_hart",
    "s42465_32_0x100x_strom_c_non_hart/p38131_32_stromausgang_c_100x_strom",
    "s42468_32_uexbereich_strom_c_non_hart/p38145_32_strom_c_minimalstrom_non_hart",
    "s42468_32_uexbereich_strom_c_non_hart/p38132_32_stromausgang_c_maximalstrom",
};
constexpr CurrentVariant kCHart{
    "s42450_32_0x100x_strom_c_hart/p38142_32_stromausgang_c_0x_strom_hart",
    "s42450_32_0x100x_strom_c_hart/p38131_32_stromausgang_c_100x_strom",
    "s42451_32_uexbereich_strom_c/p38140_32_strom_c_minimalstrom_hart",
    "s42451_32_uexbereich_strom_c/p38132_32_stromausgang_c_maximalstrom",
};

// The HART identification elements: polling address, command 0, message (command 12), tag,
// description, date, final assembly number, preambles (command 59).
constexpr std::array<std::string_view, 15> kIdentification{
    "p14003_32_hart_polling_address/p14003_32_hart_polling_address",
    "UC000/ManuId",
    "UC000/DevTypeId",
    "UC000/Preambles",
    "UC000/UCRev",
    "UC000/SCRev",
    "UC000/SoftRev",
    "UC000/HardRev",
    "UC000/DevIdNum",
    "UC012",
    "p14004_32_hart_tag/p14004_32_hart_tag",
    "p14006_32_hart_description/p14006_32_hart_description",
    "p14008_32_hart_date/p14008_32_hart_date",
    "p14007_32_hart_final_assembly_nr/p14007_32_hart_final_assembly_nr",
    "CC059",
};

// Range and limits are separate steps because the rule alternates between the two variants of an
// output when it switches them off. SetVariant joins the steps for switching on.
void SetRange(framework::Parameters& Params, const CurrentVariant& variant, bool valid) {
    SetValidity(Params, variant.ZeroCurrent, valid);
    SetValidity(Params, variant.FullCurrent, valid);
}

void SetLimits(framework::Parameters& Params, const CurrentVariant& variant, bool valid) {
    SetValidity(Params, variant.MinimumCurrent, valid);
    SetValidity(Params, variant.MaximumCurrent, valid);
}

void SetVariant(framework::Parameters& Params, const CurrentVariant& variant, bool valid) {
    SetRange(Params, variant, valid);
    SetLimits(Params, variant, valid);
}

// Gives the whole list one validity, in list order. The rule calls it for modes 0 and 1 only, so
// any other mode leaves the identification as it was.
void SetIdentification(framework::Parameters& Params, bool valid) {
    for (const std::string_view path : kIdentification) SetValidity(Params, path, valid);
}

// Starts with nothing valid and adds back, so an output cannot keep both its variants valid after
// a change. With mode 1 and select 2, for example, all sixteen current elements become invalid,
// then the four non-HART ones of A and the four HART ones of C become valid, followed by the
// identification and the variable sources.
void HartOperationModeRule(const RuleCall& call) {
    UpdateNavigationTreeWhenTracked(call.Context);
    // Every current variant off, ranges before limits, HART limits before non-HART ones.
    SetRange(call.Params, kANonHart, false);
    SetRange(call.Params, kAHart, false);
    SetLimits(call.Params, kAHart, false);
    SetLimits(call.Params, kANonHart, false);
    SetRange(call.Params, kCNonHart, false);
    SetRange(call.Params, kCHart, false);
    SetLimits(call.Params, kCHart, false);
    SetLimits(call.Params, kCNonHart, false);

    const platform::Variant mode = call.Value();
    // With HART off the variable sources are not touched: their rows keep the validity of the last
    // selection.
    if (ValueIs(mode, 0)) {
        SetVariant(call.Params, kANonHart, true);
        SetVariant(call.Params, kCNonHart, true);
        SetIdentification(call.Params, false);
        return;
    }
    // Any other mode ends here with both outputs' variants invalid, as they were switched off
    // above.
    if (!ValueIs(mode, 1)) return;

    const platform::Variant select =
        ElementAt(call.Params, paths::kCommunicationSelect)->TransientValue;
    // There is no final else: a select outside 1 to 6 leaves both outputs without a valid variant,
    // while the steps after this chain still run.
    if (ValueIs(select, 1)) {
        SetVariant(call.Params, kAHart, true);
        SetVariant(call.Params, kCNonHart, true);
    } else if (ValueIs(select, 2)) {
        SetVariant(call.Params, kANonHart, true);
        SetVariant(call.Params, kCHart, true);
    } else if (ValueIsAnyOf(select, {3, 4, 5, 6})) {
        SetVariant(call.Params, kANonHart, true);
        SetVariant(call.Params, kCNonHart, true);
    }
    SetIdentification(call.Params, true);
    // Acts on selects 1 and 2 only, so with 3 to 6 the variable rows keep their earlier validity.
    SelectHartVariableSources(call.Context);
}

}  // namespace

// The rule function is local to its namespace, so the table entry made here is the way it gets
// called.
void RegisterHartOperationModeRules(RuleTables& Tables) {
    Tables.RegisterDependencyRule(kHartOperationMode, HartOperationModeRule);
}

}  // namespace rules
