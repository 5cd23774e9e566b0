/*
 * Switches the selectors that tell which source terminal's output controls a status output. Two
 * tables drive the work: one gives a selector path per output, source and kind of hardware, the
 * other the order in which an output's selectors go off. A select call looks up the source's row,
 * resets the output, then reads the hardware code and makes at most one selector valid. The tables
 * are constant, so the state that changes sits in the Params passed in. The reset must come before
 * the choice, because it covers the chosen selector too.
 */
#include "rules/status_sources.h"

#include <array>
#include <string>

#include "platform/vb_error.h"
#include "rules/container_access.h"
#include "rules/rule_primitives.h"

namespace rules {

namespace {

// The selectors of one status output for one source terminal; empty where the source cannot
// carry that kind of output.
struct SourceSelectors {
    // Upper-case letter that SourceOf compares; no row carries the letter of its own output.
    char Source;
    // Filled in all twelve rows, so SelectorFor returns it without testing for empty.
    std::string_view NoFunction;
    // Empty in the rows of source D; code 1 from there leaves no selector valid.
    std::string_view Current;           // hardware code 1
    // Empty in the rows of source C; codes 2 and 3 from there choose nothing.
    std::string_view PulseOrFrequency;  // hardware codes 2 and 3
    // Filled in all twelve rows as well. A row without it would make code 4 yield an empty path,
    // which the select procedure treats as no selector.
    std::string_view Status;            // hardware code 4
};

// Sources and ResetOrder hold the same selectors in two arrangements. A path in Sources but not in
// ResetOrder would stay valid once chosen, since the reset walks ResetOrder alone, and two
// selectors of one output could then be valid together. Change both when a path is added or
// renamed.
struct StatusOutputSelectors {
    char Output;
    std::array<SourceSelectors, 3> Sources;
    // A view, not a copy: it points into one of the kReset arrays, which live as long as the
    // program. The span lets outputs with ten and with eleven selectors share one type.
    std::span<const std::string_view> ResetOrder;
};

// Reset order of the selectors of each status output.
constexpr std::array<std::string_view, 10> kResetA{{
    "p42900_32_stat_a_ausgang_b_keine_funktion/p42900_32_stat_a_ausgang_b_keine_funktion",
    "p42901_32_stat_a_ausgang_c_keine_funktion/p42901_32_stat_a_ausgang_c_keine_funktion",
    "p42902_32_stat_a_ausgang_d_keine_funktion/p42902_32_stat_a_ausgang_d_keine_funktion",
    "p42903_32_status_a_status_b_ctrl_/p42903_32_status_a_status_b_ctrl_",
    "p42904_32_status_a_status_c_ctrl_/p42904_32_status_a_status_c_ctrl_",
    "p42905_32_status_a_status_d_ctrl_/p42905_32_status_a_status_d_ctrl_",
    "p42564_32_status_a_strom_b_ctrl_/p42564_32_status_a_strom_b_ctrl_",
    "p42565_32_status_a_pulsxfreq_b_ctrl_/p42565_32_status_a_pulsxfreq_b_ctrl_",
    "p42566_32_status_a_strom_c_ctrl_/p42566_32_status_a_strom_c_ctrl_",
    "p42567_32_status_a_pulsxfreq_d_ctrl_/p42567_32_status_a_pulsxfreq_d_ctrl_",
}};
// Four entries for source A and three each for C and D. They are grouped by source here, whereas
// kResetA lists the no-function selectors first and then the status ones, so one order cannot be
// derived from the other.
constexpr std::array<std::string_view, 10> kResetB{{
    "p42578_32_stat_b_ausgang_a_keine_funktion/p42578_32_stat_b_ausgang_a_keine_funktion",
    "p42568_32_status_b_strom_a_ctrl_/p42568_32_status_b_strom_a_ctrl_",
    "p42569_32_status_b_pulsxfreq_a_ctrl_/p42569_32_status_b_pulsxfreq_a_ctrl_",
    "p42577_32_status_b_status_a_ctrl_/p42577_32_status_b_status_a_ctrl_",
    "p42570_32_status_b_strom_c_ctrl_/p42570_32_status_b_strom_c_ctrl_",
    "p42571_32_status_b_pulsxfreq_d_ctrl_/p42571_32_status_b_pulsxfreq_d_ctrl_",
    "p42910_32_stat_b_ausgang_c_keine_funktion/p42910_32_stat_b_ausgang_c_keine_funktion",
    "p42918_32_status_b_status_c_ctrl_/p42918_32_status_b_status_c_ctrl_",
    "p42912_32_stat_b_ausgang_d_keine_funktion/p42912_32_stat_b_ausgang_d_keine_funktion",
    "p42920_32_status_b_status_d_ctrl_/p42920_32_status_b_status_d_ctrl_",
}};
// Four entries for source A, four for B and three for D. The array size is written out: a size
// larger than the list would leave empty paths at the end, and the reset would pass them to
// SetValidity.
constexpr std::array<std::string_view, 11> kResetC{{
    "p42906_32_stat_c_ausgang_a_keine_funktion/p42906_32_stat_c_ausgang_a_keine_funktion",
    "p42572_32_status_c_strom_a_ctrl_/p42572_32_status_c_strom_a_ctrl_",
    "p42573_32_status_c_pulsxfreq_a_ctrl_/p42573_32_status_c_pulsxfreq_a_ctrl_",
    "p42914_32_status_c_status_a_ctrl_/p42914_32_status_c_status_a_ctrl_",
    "p42908_32_stat_c_ausgang_b_keine_funktion/p42908_32_stat_c_ausgang_b_keine_funktion",
    "p42574_32_status_c_strom_b_ctrl_/p42574_32_status_c_strom_b_ctrl_",
    "p42575_32_status_c_pulsxfreq_b_ctrl_/p42575_32_status_c_pulsxfreq_b_ctrl_",
    "p42916_32_status_c_status_b_ctrl_/p42916_32_status_c_status_b_ctrl_",
    "p42913_32_stat_c_ausgang_d_keine_funktion/p42913_32_stat_c_ausgang_d_keine_funktion",
    "p42576_32_status_c_pulsxfreq_d_ctrl_/p42576_32_status_c_pulsxfreq_d_ctrl_",
    "p42921_32_status_c_status_d_ctrl_/p42921_32_status_c_status_d_ctrl_",
}};
// Within a source the order is no function, current, pulse or frequency, status, the same as the
// fields of SourceSelectors.
constexpr std::array<std::string_view, 11> kResetD{{
    "p42907_32_stat_d_ausgang_a_keine_funktion/p42907_32_stat_d_ausgang_a_keine_funktion",
    "p42700_32_status_d_strom_a_ctrl_/p42700_32_status_d_strom_a_ctrl_",
    "p42701_32_status_d_pulsxfreq_a_ctrl_/p42701_32_status_d_pulsxfreq_a_ctrl_",
    "p42915_32_status_d_status_a_ctrl_/p42915_32_status_d_status_a_ctrl_",
    "p42909_32_stat_d_ausgang_b_keine_funktion/p42909_32_stat_d_ausgang_b_keine_funktion",
    "p42702_32_status_d_strom_b_ctrl_/p42702_32_status_d_strom_b_ctrl_",
    "p42703_32_status_d_pulsxfreq_b_ctrl_/p42703_32_status_d_pulsxfreq_b_ctrl_",
    "p42917_32_status_d_status_b_ctrl_/p42917_32_status_d_status_b_ctrl_",
    "p42911_32_stat_d_ausgang_c_keine_funktion/p42911_32_stat_d_ausgang_c_keine_funktion",
    "p42704_32_status_d_strom_c_ctrl_/p42704_32_status_d_strom_c_ctrl_",
    "p42919_32_status_d_status_c_ctrl_/p42919_32_status_d_status_c_ctrl_",
}};

// Entries are found by letter, so the order of outputs and rows does not affect the result. An
// empty pair of braces marks a kind the source cannot carry: output A by source C with code 2
// meets one and gets no selector.
constexpr std::array<StatusOutputSelectors, 4> kStatusOutputs{{
    {'A',
     {{
         {'B',
          "p42900_32_stat_a_ausgang_b_keine_funktion/p42900_32_stat_a_ausgang_b_keine_funktion",
          "p42564_32_status_a_strom_b_ctrl_/p42564_32_status_a_strom_b_ctrl_",
          "p42565_32_status_a_pulsxfreq_b_ctrl_/p42565_32_status_a_pulsxfreq_b_ctrl_",
          "p42903_32_status_a_status_b_ctrl_/p42903_32_status_a_status_b_ctrl_"},
         {'C',
          "p42901_32_stat_a_ausgang_c_keine_funktion/p42901_32_stat_a_ausgang_c_keine_funktion",
          "p42566_32_status_a_strom_c_ctrl_/p42566_32_status_a_strom_c_ctrl_",
          {},
          "p42904_32_status_a_status_c_ctrl_/p42904_32_status_a_status_c_ctrl_"},
         {'D',
          "p42902_32_stat_a_ausgang_d_keine_funktion/p42902_32_stat_a_ausgang_d_keine_funktion",
          {},
          "p42567_32_status_a_pulsxfreq_d_ctrl_/p42567_32_status_a_pulsxfreq_d_ctrl_",
          "p42905_32_status_a_status_d_ctrl_/p42905_32_status_a_status_d_ctrl_"},
     }},
     kResetA},
    {'B',
     {{
         {'A',
          "p42578_32_stat_b_ausgang_a_keine_funktion/p42578_32_stat_b_ausgang_a_keine_funktion",
          "p42568_32_status_b_strom_a_ctrl_/p42568_32_status_b_strom_a_ctrl_",
          "p42569_32_status_b_pulsxfreq_a_ctrl_/p42569_32_status_b_pulsxfreq_a_ctrl_",
          "p42577_32_status_b_status_a_ctrl_/p42577_32_status_b_status_a_ctrl_"},
         {'C',
          "p42910_32_stat_b_ausgang_c_keine_funktion/p42910_32_stat_b_ausgang_c_keine_funktion",
          "p42570_32_status_b_strom_c_ctrl_/p42570_32_status_b_strom_c_ctrl_",
          {},
          "p42918_32_status_b_status_c_ctrl_/p42918_32_status_b_status_c_ctrl_"},
         {'D',
          "p42912_32_stat_b_ausgang_d_keine_funktion/p42912_32_stat_b_ausgang_d_keine_funktion",
          {},
          "p42571_32_status_b_pulsxfreq_d_ctrl_/p42571_32_status_b_pulsxfreq_d_ctrl_",
          "p42920_32_status_b_status_d_ctrl_/p42920_32_status_b_status_d_ctrl_"},
     }},
     kResetB},
    {'C',
     {{
         {'A',
          "p42906_32_stat_c_ausgang_a_keine_funktion/p42906_32_stat_c_ausgang_a_keine_funktion",
          "p42572_32_status_c_strom_a_ctrl_/p42572_32_status_c_strom_a_ctrl_",
          "p42573_32_status_c_pulsxfreq_a_ctrl_/p42573_32_status_c_pulsxfreq_a_ctrl_",
          "p42914_32_status_c_status_a_ctrl_/p42914_32_status_c_status_a_ctrl_"},
         {'B',
          "p42908_32_stat_c_ausgang_b_keine_funktion/p42908_32_stat_c_ausgang_b_keine_funktion",
          "p42574_32_status_c_strom_b_ctrl_/p42574_32_status_c_strom_b_ctrl_",
          "p42575_32_status_c_pulsxfreq_b_ctrl_/p42575_32_status_c_pulsxfreq_b_ctrl_",
          "p42916_32_status_c_status_b_ctrl_/p42916_32_status_c_status_b_ctrl_"},
         {'D',
          "p42913_32_stat_c_ausgang_d_keine_funktion/p42913_32_stat_c_ausgang_d_keine_funktion",
          {},
          "p42576_32_status_c_pulsxfreq_d_ctrl_/p42576_32_status_c_pulsxfreq_d_ctrl_",
          "p42921_32_status_c_status_d_ctrl_/p42921_32_status_c_status_d_ctrl_"},
     }},
     kResetC},
    {'D',
     {{
         {'A',
          "p42907_32_stat_d_ausgang_a_keine_funktion/p42907_32_stat_d_ausgang_a_keine_funktion",
          "p42700_32_status_d_strom_a_ctrl_/p42700_32_status_d_strom_a_ctrl_",
          "p42701_32_status_d_pulsxfreq_a_ctrl_/p42701_32_status_d_pulsxfreq_a_ctrl_",
          "p42915_32_status_d_status_a_ctrl_/p42915_32_status_d_status_a_ctrl_"},
         {'B',
          "p42909_32_stat_d_ausgang_b_keine_funktion/p42909_32_stat_d_ausgang_b_keine_funktion",
          "p42702_32_status_d_strom_b_ctrl_/p42702_32_status_d_strom_b_ctrl_",
          "p42703_32_status_d_pulsxfreq_b_ctrl_/p42703_32_status_d_pulsxfreq_b_ctrl_",
          "p42917_32_status_d_status_b_ctrl_/p42917_32_status_d_status_b_ctrl_"},
         {'C',
          "p42911_32_stat_d_ausgang_c_keine_funktion/p42911_32_stat_d_ausgang_c_keine_funktion",
          "p42704_32_status_d_strom_c_ctrl_/p42704_32_status_d_strom_c_ctrl_",
          {},
          "p42919_32_status_d_status_c_ctrl_/p42919_32_status_d_status_c_ctrl_"},
     }},
     kResetD},
}};

// Linear search by upper-case letter; 'E' and a lower-case 'a' both raise. The reference points
// into the constant table, so callers may hold it while notices run.
const StatusOutputSelectors& SelectorsOf(char output) {
    for (const StatusOutputSelectors& selectors : kStatusOutputs) {
        if (selectors.Output == output) return selectors;
    }
    // Adding a char to a std::string appends the letter itself, so the message for 'E' ends in E.
    // No return follows, so RaiseError must not come back.
    platform::RaiseError(platform::vbErrInvalidCall, std::string("No status output ") + output,
                         "DeviceRules");
}

// Searches the three sources of the given output alone, so naming the output as its own source
// raises too.
const SourceSelectors& SourceOf(const StatusOutputSelectors& selectors, char source) {
    for (const SourceSelectors& row : selectors.Sources) {
        if (row.Source == source) return row;
    }
    platform::RaiseError(
        platform::vbErrInvalidCall,
        std::string("Terminal ") + source + " is no source of status output " + selectors.Output,
        "DeviceRules");
}

// Limit switch and no function; a control input also for the terminals that can carry one.
bool IsNoFunction(char source, const platform::Variant& hardware) {
    // Code 6 depends on the letter: from source B it gives the no-function selector, from source C
    // it falls through SelectorFor and gives none.
    const bool takesControlInput = source == 'A' || source == 'B';
    return ValueIsAnyOf(hardware, {5, 7}) || (takesControlInput && ValueIs(hardware, 6));
}

// The code sets of the tests do not overlap, so their order does not change the result. An empty
// result means that nothing fits. The view points to a string literal and stays usable after the
// call.
std::string_view SelectorFor(const SourceSelectors& row, const platform::Variant& hardware) {
    if (IsNoFunction(row.Source, hardware)) return row.NoFunction;
    // The empty test sends a kind the source cannot carry on to the final return: source D with
    // code 1 matches none of the later tests.
    if (ValueIs(hardware, 1) && !row.Current.empty()) return row.Current;
    if (ValueIsAnyOf(hardware, {2, 3}) && !row.PulseOrFrequency.empty()) {
        return row.PulseOrFrequency;
    }
    if (ValueIs(hardware, 4)) return row.Status;
    return {};
}

}  // namespace

std::span<const std::string_view> StatusOutputSelectorPaths(char output) {
    return SelectorsOf(output).ResetOrder;
}

// A lookup that changes no validity. Output 'B', source 'A' and code 3 give the p42569 selector;
// source 'D' with code 1 gives an empty view.
std::string_view StatusOutputSelectorFor(char output, char source,
                                         const platform::Variant& hardware) {
    return SelectorFor(SourceOf(SelectorsOf(output), source), hardware);
}

// Does not ask which selector is valid now: all ten or eleven go through SetValidity. An unknown
// letter raises before the first one is touched.
void ResetStatusOutputSelectors(char output, framework::Parameters& Params) {
    for (const std::string_view path : SelectorsOf(output).ResetOrder) {
        SetValidity(Params, path, false);
    }
}

// Output 'C', source 'B' and code 4: the eleven selectors of C go invalid, then p42916 becomes
// valid. With code 0 the reset stands and none is valid. pdaHardware is dereferenced after the
// reset, so it must refer to an element.
void SelectStatusOutputSource(char output, char source,
                              const datamodel::DataElementRef& pdaHardware,
                              framework::Parameters& Params) {
    // Resolved before the reset, so a wrong letter raises while the selectors are still as they
    // were. The row depends on the two letters alone, so notices cannot make it stale.
    const SourceSelectors& row = SourceOf(SelectorsOf(output), source);
    ResetStatusOutputSelectors(output, Params);
    // Read after the reset: its notices may have run rules that changed the hardware.
    const std::string_view chosen = SelectorFor(row, pdaHardware->TransientValue);
    if (!chosen.empty()) SetValidity(Params, chosen, true);
}

// Entry points with the letters fixed in the name: the first is the status output, the one after
// By the source terminal. Their letters are all in the table, so the checks in SelectorsOf and
// SourceOf do not raise here.
void ResetStatusOutputASelectors(framework::Parameters& Params) {
    ResetStatusOutputSelectors('A', Params);
}
void SelectStatusOutputAByB(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params) {
    SelectStatusOutputSource('A', 'B', pdaHardware, Params);
}
// Codes 2 and 3 from source C end with all ten selectors of A off, while 1 gives p42566 and 4
// gives p42904.
void SelectStatusOutputAByC(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params) {
    SelectStatusOutputSource('A', 'C', pdaHardware, Params);
}
void SelectStatusOutputAByD(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params) {
    SelectStatusOutputSource('A', 'D', pdaHardware, Params);
}

void ResetStatusOutputBSelectors(framework::Parameters& Params) {
    ResetStatusOutputSelectors('B', Params);
}
void SelectStatusOutputBByA(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params) {
    SelectStatusOutputSource('B', 'A', pdaHardware, Params);
}
void SelectStatusOutputBByC(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params) {
    SelectStatusOutputSource('B', 'C', pdaHardware, Params);
}
// Codes 2 and 3 share p42571, yet a call after a change from 2 to 3 still switches it off and on
// again.
void SelectStatusOutputBByD(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params) {
    SelectStatusOutputSource('B', 'D', pdaHardware, Params);
}

void ResetStatusOutputCSelectors(framework::Parameters& Params) {
    ResetStatusOutputSelectors('C', Params);
}
void SelectStatusOutputCByA(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params) {
    SelectStatusOutputSource('C', 'A', pdaHardware, Params);
}
// Source B carries all kinds, so codes 1 to 7 all find a selector; 5, 6 and 7 lead to p42908.
void SelectStatusOutputCByB(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params) {
    SelectStatusOutputSource('C', 'B', pdaHardware, Params);
}
void SelectStatusOutputCByD(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params) {
    SelectStatusOutputSource('C', 'D', pdaHardware, Params);
}

void ResetStatusOutputDSelectors(framework::Parameters& Params) {
    ResetStatusOutputSelectors('D', Params);
}
void SelectStatusOutputDByA(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params) {
    SelectStatusOutputSource('D', 'A', pdaHardware, Params);
}
void SelectStatusOutputDByB(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params) {
    SelectStatusOutputSource('D', 'B', pdaHardware, Params);
}
// Code 6 from source C leaves all eleven selectors of D off; codes 5 and 7 give p42911.
void SelectStatusOutputDByC(const datamodel::DataElementRef& pdaHardware,
                            framework::Parameters& Params) {
    SelectStatusOutputSource('D', 'C', pdaHardware, Params);
}

}  // namespace rules
