#pragma once
// Rules of the additional device status of HART command 48: the status bytes, read directly
// with command 48 ("CC048/Additional_Status", 25 bytes) or through the service interface with
// command 128 ("CC048_Over_GDC/Additional_Status", 15 bytes), are split into the status-byte
// elements "Cmd48_Byte00" to "Cmd48_Byte21", each byte with its bit order reversed so that the
// element's bit list shows the device's bit 0 first. They act only while values from the device
// are stored (Parameters.DeviceUpdate), and they write and announce every target element on
// every status, changed or not. A byte the source does not hold (a shorter array, or no array)
// leaves its element as it is; the element is still announced and the next byte follows.

#include <cstdint>

#include "rules/rule_table.h"

namespace rules {

// The byte with bit 7 - i set for every set bit i of Value (1 -> 128, 6 -> 96, 160 -> 5).
uint8_t ReverseBitOrder(uint8_t Value);

// Part-1 rules of "CC048/Additional_Status" and "CC048_Over_GDC/Additional_Status".
void RegisterCommand48Rules(RuleTables& Tables);

}  // namespace rules
