#pragma once
// Control sources of the status outputs A to D. A status output controlled by another terminal
// has one selector per kind of output that terminal can carry (current, pulse or frequency,
// status) and one for a terminal without such output ("keine_funktion"); at most one selector
// of a status output is valid: the one that fits the source terminal's hardware code
// (1 current, 2 frequency, 3 pulse, 4 status, 5 limit switch, 6 control input, 7 no function).
//
// The reset procedure of an output makes all its selectors invalid; a select procedure runs the
// reset and then makes the fitting selector valid (SetValidity), so a selector that stays
// chosen is announced twice (off, on). The no-function selector fits codes 5, 6 and 7 of a
// source A or B and codes 5 and 7 of a source C or D; a code that fits no selector of the
// source leaves the output without a valid selector.

#include <cstdint>
#include <span>
#include <string_view>

#include "datamodel/data_element.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace rules {

// The selectors of status output `output` ('A' to 'D') in the order its reset procedure
// switches them off (ten for A and B, eleven for C and D). Another letter raises 5.
std::span<const std::string_view> StatusOutputSelectorPaths(char output);
// The selector of status output `output` that fits source terminal `source` holding hardware
// code `hardware` (compared as a number); empty when none fits. A letter that is no other
// terminal raises 5.
std::string_view StatusOutputSelectorFor(char output, char source,
                                         const platform::Variant& hardware);

// Makes every selector of the status output invalid.
void ResetStatusOutputSelectors(char output, framework::Parameters& Params);
// Reset, then the selector that fits the source's hardware element (its TransientValue,
// compared as a number) valid.
void SelectStatusOutputSource(char output, char source,
                              const datamodel::DataElementRef& pdaHardware,
                              framework::Parameters& Params);

void ResetStatusOutputASelectors(framework::Parameters& Params);
void SelectStatusOutputAByB(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params);
void SelectStatusOutputAByC(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params);
void SelectStatusOutputAByD(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params);

void ResetStatusOutputBSelectors(framework::Parameters& Params);
void SelectStatusOutputBByA(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params);
void SelectStatusOutputBByC(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params);
void SelectStatusOutputBByD(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params);

void ResetStatusOutputCSelectors(framework::Parameters& Params);
void SelectStatusOutputCByA(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params);
void SelectStatusOutputCByB(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params);
void SelectStatusOutputCByD(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params);

void ResetStatusOutputDSelectors(framework::Parameters& Params);
void SelectStatusOutputDByA(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params);
void SelectStatusOutputDByB(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params);
void SelectStatusOutputDByC(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params);

}  // namespace rules
