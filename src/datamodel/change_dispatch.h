#pragma once
// The change dispatch: after an element's value may have changed, the device-independent rules
// that keep DTM-level elements and records consistent, then the device rules (IDeviceRules).
//
// Callers and their Depth: a parameter link after an edit, before its change notice (0); the
// data model's change handling for every notice (its nesting count, 1 for an outermost
// notice); the data model's whole-set change for every element but device commands (1).
// Every element a rule changes is announced with Parameters::DataChanged, which runs the
// dispatch again one level deeper before the rule goes on; rules that copy values in both
// directions act only at Depth 1, which stops the echo. Nothing is trapped: a missing element
// named by a rule, or an error of a device rule, reaches the caller.

#include <cstdint>

#include "datamodel/data_element.h"
#include "datamodel/device_rules.h"
#include "framework/dtm_context.h"
#include "platform/variant.h"

namespace datamodel {

// Runs the name rules, the device-update rules (only while Parameters::DeviceUpdate and at
// Depth 1) and the device rules with the rules of the context's data model (DeviceRulesOf).
void ApplyDataChangeRules(const DataElementRef& Element, framework::DTMContext& DTMContext,
                          int32_t Depth);
// The same with the given device rules.
void ApplyDataChangeRules(const DataElementRef& Element, framework::DTMContext& DTMContext,
                          int32_t Depth, IDeviceRules& Rules);

// Asked by a parameter link before it stores an edited value: every value is accepted.
bool AcceptParameterChange(const DataElementRef& Element, const platform::Variant& NewValue,
                           framework::DTMContext& DTMContext);

// The text of a HART hardware-revision byte: v \ 8 "." v Mod 8 (41 gives "5.1"); Empty stays
// Empty; a value that is no number raises the conversion error.
platform::Variant HardwareRevisionText(const platform::Variant& Revision);

}  // namespace datamodel
