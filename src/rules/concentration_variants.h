#pragma once
// The measured-quantity selectors and their volume/mass dependants against the concentration
// set-up (enable "p4354_32_concentration_enable", types "p4352_32_concentration_1" and
// "p4353_32_concentration_2"). Quantity codes 27 and 28 are the flows of concentrations 1 and
// 2; a concentration of type 8 flows as volume, every other type as mass.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "platform/variant.h"

namespace rules {

inline constexpr size_t kMeasuredQuantitySelectorCount = 35;
// The measured-quantity selectors of terminals, pulse outputs, counters, display lines and
// HART variables, in the order SelectConcentrationValueLists treats them.
const std::array<std::string_view, kMeasuredQuantitySelectorCount>& MeasuredQuantitySelectors();

// The selectors' value list that the set-up selects: 0 for enable 0, 1 for enable 1 with
// concentration 2 of type 1 (not in use), 2 for enable 1 with any other type; none for another
// enable value. Compared as numbers.
std::optional<int16_t> ConcentrationListIndex(const platform::Variant& enable,
                                              const platform::Variant& type2);

// Gives every selector value list 0 (enable 0), 1 (enable 1, concentration 2 type 1) or 2
// (enable 1, any other type) through SelectValueListOfElements, which also returns selectors
// on a concentration code no longer offered to their initial value and announces each changed
// selector. Another enable value changes nothing.
void SelectConcentrationValueLists(framework::DTMContext& DTMContext);

// For every output, pulse output, counter and display line-1 range whose selector holds the
// flow code of concentration ConcentrationNo (27 for 1, 28 for 2): the volume elements valid
// and the mass elements invalid when ChangedElement (the concentration's type) holds 8, else
// the reverse (SetValidity). Terminal B's range follows only while terminal B is a current
// output, or a frequency output with pulse output B's phase shift 0; pulse output B only while
// that phase shift is 0. Another ConcentrationNo changes nothing.
void SelectConcentrationFlowVariants(const datamodel::DataElementRef& ChangedElement,
                                     framework::DTMContext& DTMContext, int16_t ConcentrationNo);

}  // namespace rules
