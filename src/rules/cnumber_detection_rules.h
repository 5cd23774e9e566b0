#pragma once
// Rules on the converter's identity:
//   "TC_C_Number_Detected/C_NUMBER_DETECTED"  order-code detection: fills the elements the
//       device identification shows (product family "cbCNumberDetectPos1", 1 for "QH50", 2 for
//       "QH52", else 0; the index of each character of positions 5 to 10 in
//       "cbCNumberDetectPos5" to "cbCNumberDetectPos10") and selects the family's value lists
//       on "device_detect_cb_Question7", "cbCNumberDetectPos9" and "cbCNumberDetectPos10";
//   "p39100_32_hardware_platform/p39100_32_hardware_platform"  no action;
//   "backup_function"  copies the backup selection into the copy command
//       "p32767_28_kopiere_parameterblock/p32767_28_kopiere_parameterblock".
// These rules write and announce their values on every run, also when nothing differs; the
// detection announces "cbCNumberDetectPos9" and "cbCNumberDetectPos10" twice (list, value).

#include <cstdint>
#include <string_view>

namespace rules {

class RuleTables;

// The index that no order-code character has: it fits the one-byte position elements and no
// value list names it, so a position holding it shows no meaning (0 would show the meaning of
// "0", -1 would not fit).
inline constexpr int16_t kNoOrderCodeCharIndex = 255;

// The index of an order-code character: "0" to "9" 0 to 9, "A" to "Z" 10 to 35 (lower case as
// upper case). Only the first character counts; an empty text (a position beyond the end of a
// short code) and any other character give kNoOrderCodeCharIndex.
int16_t CNumberCharToIndex(std::string_view Char);

void RegisterCNumberDetectionRules(RuleTables& Tables);

}  // namespace rules
