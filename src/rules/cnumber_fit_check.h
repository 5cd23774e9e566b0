#pragma once
// The check before a download that the data set fits the connected device: positions 8 to 10
// of the order code just read from the device (the device value of
// "TC_C_Number_Detected_For_Downl_Req/C_NUMBER_DETECTED": the read changes no value the project
// keeps) against those of the data set's order code ("TC_C_Number_Detected/C_NUMBER_DETECTED"). Two
// characters of a position fit when they are equal or lie in the same compatibility class:
//
//   position 8         {2 3}, {4 5 6 7 8 9 A B C}
//   positions 9, 10    {1 2}, {A B}, {C D E F}, {G H I J K L}
//
// Any other character fits only itself (comparison with case). Positions 1 to 7 are not
// compared.

#include <string_view>

#include "framework/dtm_context.h"

namespace rules {

// True when both codes have ten characters and positions 8 to 10 fit. When they do not fit,
// a modal Yes/No warning (exclamation icon, No the default), titled with the device tag
// "~/Tag", shows dictionary texts "error_cnumbers_does_not_fit_part1" to "..._part6" of
// section "keys" with "DATASET" and "DEVICE" replaced by the two codes; the result is True
// only for Yes. A code of another length gives False without a message. Checks only: no
// element changes, nothing is traced.
bool CheckCNumbersFit(framework::DTMContext& DTMContext);

// The position-8 test: device character first, data-set character second.
bool CNumberPos8Fits(std::string_view DeviceChar, std::string_view DataSetChar);
// The test of positions 9 and 10.
bool CNumberPos9Fits(std::string_view DeviceChar, std::string_view DataSetChar);

}  // namespace rules
