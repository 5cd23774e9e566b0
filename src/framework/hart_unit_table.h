#pragma once
// The compiled HART engineering-unit table behind HartUnits (internal to the framework).

#include <cstdint>
#include <span>

namespace framework::hart_unit_table {

struct Row {
    int32_t Code;
    const char* Key;       // stable identifier; the dictionary key of section "units"
    const char* Symbol;    // the unit's text as commonly written; "" for codes without one
    const char* Quantity;  // physical quantity; values convert only within one quantity
    double Factor;         // SI base units in one unit; 0 when the code does not convert
    double Offset;         // added after the factor (temperatures)
};

// Ascending by code.
std::span<const Row> Rows();

}  // namespace framework::hart_unit_table
