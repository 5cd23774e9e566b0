#include "rules/hardware_value_lists.h"

#include <array>
#include <string_view>

#include "datamodel/data_element.h"
#include "platform/vb_error.h"
#include "rules/container_access.h"
#include "rules/element_paths.h"
#include "rules/rule_primitives.h"

namespace rules {

namespace {

struct SlotLists {
    std::string_view DetectedModule;
    std::string_view Hardware;
};

constexpr std::array<SlotLists, 4> kSlots{{
    {paths::kDetectedModuleA, paths::kHardwareA},
    {paths::kDetectedModuleB, paths::kHardwareB},
    {paths::kDetectedModuleC, paths::kHardwareC},
    {paths::kDetectedModuleD, paths::kHardwareD},
}};

constexpr std::string_view kCurve1 = paths::kCurve1;
constexpr std::string_view kCurve2 = paths::kCurve2;

// A slot working as current output, its bit in the curve-list mask and the curve selection
// code that shows that current output.
struct CurrentOutputSlot {
    std::string_view Hardware;
    int16_t MaskBit;
    int32_t CurveCode;
};

constexpr std::array<CurrentOutputSlot, 3> kCurrentOutputSlots{{
    {paths::kHardwareA, 1, 5},
    {paths::kHardwareB, 2, 6},
    {paths::kHardwareC, 4, 7},
}};

constexpr int32_t kCurrentOutput = 1;

// The bit mask of the slots working as current output: the curves' list.
int16_t CurrentOutputMask(const framework::Parameters& params) {
    int16_t mask = 0;
    for (const CurrentOutputSlot& slot : kCurrentOutputSlots) {
        if (ElementValueIs(params, slot.Hardware, kCurrentOutput)) mask |= slot.MaskBit;
    }
    return mask;
}

}  // namespace

int16_t CurveListIndex(const platform::Variant& functionA, const platform::Variant& functionB,
                       const platform::Variant& functionC) {
    const platform::Variant* functions[] = {&functionA, &functionB, &functionC};
    int16_t mask = 0;
    for (size_t i = 0; i < kCurrentOutputSlots.size(); ++i) {
        if (ValueIs(*functions[i], kCurrentOutput)) mask |= kCurrentOutputSlots[i].MaskBit;
    }
    return mask;
}

std::optional<int32_t> DetectedModuleListIndex(const platform::Variant& value) {
    try {
        return platform::CLng(value);
    } catch (const platform::VbError&) {
        // Null, a text that is no number, an array or object, or a number out of range.
        return std::nullopt;
    }
}

void SelectHardwareValueLists(framework::DTMContext& DTMContext) {
    const framework::Parameters& params = ParametersOf(DTMContext);
    for (const SlotLists& slot : kSlots) {
        const std::optional<int32_t> index =
            DetectedModuleListIndex(ElementAt(params, slot.DetectedModule)->TransientValue);
        const datamodel::DataElementRef hardware = ElementAt(params, slot.Hardware);
        // A function kept from before the module (an upload cut off between them, a load) is
        // marked where the list the module offers lacks it (its mark is derived, StatusFlags).
        if (index) hardware->SelectValueList(*index, DTMContext);
    }
}

std::vector<datamodel::ListFollowingValues> HardwareListsFollowingValues(
    const framework::Parameters& params) {
    std::vector<datamodel::ListFollowingValues> lists;
    for (const SlotLists& slot : kSlots) {
        const datamodel::DataElementRef detected = ElementAt(params, slot.DetectedModule);
        if (const std::optional<int32_t> index =
                DetectedModuleListIndex(detected->TransientValue)) {
            lists.push_back({ElementAt(params, slot.Hardware), *index, {detected}});
        }
    }
    std::vector<datamodel::DataElementRef> outputs;
    for (const CurrentOutputSlot& slot : kCurrentOutputSlots) {
        outputs.push_back(ElementAt(params, slot.Hardware));
    }
    const int16_t mask = CurrentOutputMask(params);
    for (const std::string_view curve : {kCurve1, kCurve2}) {
        lists.push_back({ElementAt(params, curve), mask, outputs});
    }
    return lists;
}

void UpdateGraphSelectionLists(framework::DTMContext& DTMContext) {
    framework::Parameters& params = ParametersOf(DTMContext);
    const datamodel::DataElementRef curve1 = ElementAt(params, kCurve1);
    const datamodel::DataElementRef curve2 = ElementAt(params, kCurve2);

    const int16_t mask = CurrentOutputMask(params);
    for (const datamodel::DataElementRef& curve : {curve1, curve2}) {
        // The list first: a curve kept is judged against the list of the outputs there are.
        curve->SelectValueList(mask, DTMContext);
        for (const CurrentOutputSlot& slot : kCurrentOutputSlots) {
            if ((mask & slot.MaskBit) == 0 && ValueIs(curve->TransientValue, slot.CurveCode)) {
                ResetValue(params, curve, curve->InitialValue);
            }
        }
        Announce(params, curve);
    }
}

}  // namespace rules
