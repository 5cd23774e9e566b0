#pragma once
// What the device rules use of the parameter container and the DTM context: elements by path,
// change notices, comparison of element values with numeric codes, and the navigation-tree
// refresh that rules make only while changes are tracked.

#include <cstdint>
#include <initializer_list>
#include <string_view>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace rules {

// The element at `path` (Parameters.Item), noted as read by the running rule (rule_follow.h).
// A path the container does not hold raises 5 naming the path; an element that is no
// clsDataElement raises 13.
datamodel::DataElementRef ElementAt(const framework::Parameters& Params, std::string_view path);
// The same for an element the rule only writes: not noted as read.
datamodel::DataElementRef TargetAt(const framework::Parameters& Params, std::string_view path);

// The change notice of a rule: Parameters.DataChanged(element, ""). The data model runs the
// rules of the announced element, nested, before it returns.
void Announce(framework::Parameters& Params, const datamodel::DataElementRef& element);

// VB "=" of a value with a numeric code: numbers compare across subtypes, a numeric text as
// its number, Empty as 0; Null and other texts equal no code.
bool ValueIs(const platform::Variant& value, int32_t code);
bool ValueIsAnyOf(const platform::Variant& value, std::initializer_list<int32_t> codes);
// The transient value of the element at `path`, compared as ValueIs does.
bool ElementValueIs(const framework::Parameters& Params, std::string_view path, int32_t code);

// The context's parameter container; raises 91 when it has none.
framework::Parameters& ParametersOf(const framework::DTMContext& DTMContext);

// Recomputes the navigation tree (DTMState.Navigation.UpdateCurTreeStructure) while the
// container tracks changes. Values just come from the device (a device update masks the
// tracking) leave the recomputation to the end of their transfer. Without a DTMState or
// navigation object there is no tree and nothing happens, nor in a rule's run that follows its
// inputs (rule_follow.h).
void UpdateNavigationTreeWhenTracked(framework::DTMContext& DTMContext);

}  // namespace rules
