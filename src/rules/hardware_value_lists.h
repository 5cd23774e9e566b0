#pragma once
// Value lists that follow the converter's I/O hardware.
//
// SelectHardwareValueLists: the hardware-function element of each terminal slot A to D offers
// the value list numbered by the module detected in that slot ("p420x0_32_hardware_detekt_x").
// UpdateGraphSelectionLists: the two curve selections of the trend page ("GRAF_SELECTION_1",
// "GRAF_SELECTION_2") offer the list numbered by the bit mask of the slots A (1), B (2) and C
// (4) that work as current output (hardware-function code 1); a curve showing a current output
// that is gone (5 A, 6 B, 7 C) returns to its initial value.

#include <cstdint>
#include <optional>
#include <vector>

#include "datamodel/device_rules.h"
#include "framework/dtm_context.h"
#include "platform/variant.h"

namespace rules {

// The value-list number that a detected-module value names: the value as a 32-bit integer
// (Empty as 0, a numeric text as its number, rounded as VB's CLng). None for a value that is
// no number or lies outside the 32-bit range: such a value selects no list.
std::optional<int32_t> DetectedModuleListIndex(const platform::Variant& value);

// The curves' list number for the functions of terminals A, B and C: the bit of each slot that
// works as current output (code 1, compared as ValueIs does).
int16_t CurveListIndex(const platform::Variant& functionA, const platform::Variant& functionB,
                       const platform::Variant& functionC);

// For slots A, B, C and D in this order, selects on the slot's hardware-function element the
// value list that the slot's detected-module value names. A value that names no list (no such
// list, or no number) leaves the element's list as it is. No value changes; a function its list
// does not offer is marked (its mark is derived, clsDataElement::StatusFlags); nothing is
// announced. A missing element raises 5.
void SelectHardwareValueLists(framework::DTMContext& DTMContext);

// The lists the two functions above select, as the data set's values select them now (a
// hardware element whose detected module is no number is left out; one whose module numbers
// no list is given that number, which selects nothing); selects nothing.
std::vector<datamodel::ListFollowingValues> HardwareListsFollowingValues(
    const framework::Parameters& params);

// Both curve selections take the value list of the current-output mask and are announced, on
// every call; a curve reset to its initial value is covered by that one notice.
void UpdateGraphSelectionLists(framework::DTMContext& DTMContext);

}  // namespace rules
