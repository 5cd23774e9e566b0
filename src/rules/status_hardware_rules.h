#pragma once
// Rules of the terminal slots A to D (EvaluateParamDependencies):
//   - detected module ("p420x0_32_hardware_detekt_x"): the slot's hardware-function element
//     offers the value list that the module code names, and is announced; slot C's module also
//     sets the initial value of that element (module 1 current output, 2 status output, 5 no
//     function);
//   - hardware function ("p4209x_32_hardware_x"; 1 current, 2 frequency, 3 pulse, 4 status,
//     5 limit switch, 6 control input, 7 no function): navigation tree, current observation,
//     IO-HART view copies, HART-variable sources, the pulse settings of slot B, the status
//     outputs that follow the slot, the slot's simulation elements and the trend curve lists;
//   - status function of status outputs A to D: which control-source selector of the output is
//     valid (9, 10, 11 follow the first, second, third other slot) and the status simulation.

#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/device_rules.h"
#include "framework/parameters.h"
#include "rules/rule_table.h"

namespace rules {

void RegisterStatusHardwareRules(RuleTables& Tables);

// The phase shift of pulse output B or the synchronisation of pulse output D, holding another
// value than its initial one while slot B cannot pulse (hardware 1, 4, 5, 6 or 7): goes back to
// its initial value through ResetValue (where a door stored it itself, which so refuses it) and
// is announced. True when it was reset.
// Whether `value` is one the element cannot hold while slot B cannot pulse: another value than
// the initial one of the phase shift of pulse output B or the synchronisation of pulse output D.
// Their lists offer every code, so the rules mark such a value kept (its mark is derived,
// clsDataElement::StatusFlags).
bool SlotBCannotHold(const framework::Parameters& Params, const datamodel::clsDataElement& element,
                     const platform::Variant& value);

// The use the slots' rules give their simulation elements (the one the slot's function
// chooses, under its conditions), current observations (while the slot is a current output)
// and the status outputs' control-source selectors (the one that fits the hardware of the slot
// the output's status function follows), as the data set's values decide it now; sets nothing.
std::vector<datamodel::UseFollowingValues> SlotUsesFollowingValues(
    const framework::Parameters& Params);

bool ResetWhereSlotBCannotPulse(framework::Parameters& Params,
                                const datamodel::DataElementRef& element);

}  // namespace rules
