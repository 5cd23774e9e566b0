#pragma once
// Format: the original run time's Format function for the pictures this system uses, in
// the fixed invariant locale ("." decimal point, "," thousands separator, dates yyyy-mm-dd,
// 24-hour times, English month and day names).
//
// Number pictures: "0" and "#" digit placeholders, "." decimal point (always shown when in
// the picture), "," grouping between integer placeholders (a "," right before the point or
// the end divides by 1000), "%" (times 100), "E+"/"E-"/"e+"/"e-" exponents, literals,
// backslash escapes, "quoted text", and up to four ";" sections (positive; negative; zero;
// Null). The shown value is the number's 15-significant-digit decimal form (7 for a
// Single) rounded half away from zero, so Format(2.5, "0") = "3" and
// Format(1.005, "0.00") = "1.01"; a value that rounds to zero shows no minus sign.
// Date pictures: d dd ddd dddd ddddd, m mm mmm mmmm (m/mm right after an hour token mean
// minutes), y yy yyyy, h hh, n nn, s ss, w ww, q, c, ttttt, AM/PM am/pm A/P a/p AMPM.
// Text pictures: "@" (character or blank), "&" (character or nothing), "<" lower case,
// ">" upper case, "!" fills placeholders left to right.
// Named formats: General Number, Fixed, Standard, Percent, Scientific, Yes/No, True/False,
// On/Off, General Date, Short Date, Long Time, Medium Time, Short Time.
//
// An empty picture formats as CStr does. Text that reads as a number is formatted as that
// number; other text goes through a date picture as a date when it reads as one and is
// returned unchanged by a number picture. Empty gives ""; Null gives "" (or the fourth
// section's literals); objects and arrays raise error 13.

#include <string>
#include <string_view>

#include "platform/variant.h"

namespace platform {

std::string Format(const Variant& value, std::string_view picture = "");

}  // namespace platform
