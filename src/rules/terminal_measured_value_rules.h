#pragma once
// Rules of the measured-value selectors of terminals A to D and of pulse outputs A, B and D.
// A terminal holds its range (0 % and 100 % values) and its limit (limit value and hysteresis)
// once per measured quantity; the rule of a terminal copies the selector into the terminal's
// IO-HART view elements and makes the range and limit of the selected quantity valid and all
// others invalid. A pulse output has a volume and a mass variant (pulse unit, pulse value,
// low-flow threshold and hysteresis); its rule makes the variant of the selected flow valid.
// The two pulse units are shared by pulse outputs A, B and D: each is in use while any of them
// counts its flow.
//
// Measured-quantity codes: 20 flow velocity, 21 volume flow, 22 mass flow, 23 coil temperature
// (its limit has no hysteresis), 24 density, 25 concentration 1, 26 concentration 2 while
// concentration is on and concentration 2 is in use (otherwise diagnosis value 3), 27 and 28
// the flows of concentrations 1 and 2 (volume flow for kind 8, else mass flow; the enable is
// not consulted), 29 and 30 diagnosis values 1 and 2; any other value selects nothing.

#include <optional>
#include <string_view>

#include "framework/parameters.h"
#include "platform/variant.h"
#include "rules/rule_table.h"

namespace rules {

// The variant rows of a terminal, in the order the rules switch them off.
enum class TerminalRow {
    Velocity,
    VolumeFlow,
    MassFlow,
    Temperature,
    Density,
    Concentration1,
    Concentration2,
    Diagnosis1,
    Diagnosis2,
    Diagnosis3,
};

// The row a terminal's measured-quantity code selects under the present concentration set-up;
// none for a code outside the table.
std::optional<TerminalRow> TerminalRowOfQuantity(const platform::Variant& Quantity,
                                                 const framework::Parameters& Params);

// The selector a terminal's IO-HART view element mirrors ("p42103_32_messwert_klemme_io_hart_a/"
// gives "p42103_32_messwert_klemme_a/p42103_32_messwert_klemme_a"); empty for any other path.
// The views are never transferred: their state is their selector's.
std::string_view TerminalSelectorOfView(std::string_view viewPath);

// Makes each shared pulse unit (volume and mass per pulse) valid exactly while a pulse output
// counts its flow: A and D by their selectors, B by its selector while its phase shift is 0.
// Whichever rule ran last, the units come out the same.
void ApplyPulseUnitValidity(framework::Parameters& Params);

// Registers the rules of the selectors "p42103_32_messwert_klemme_a" to
// "p42133_32_messwert_klemme_d" and "p42273_32_messwert_puls_a", "p42397_32_messwert_puls_b",
// "p42272_32_messwert_puls_d".
void RegisterTerminalMeasuredValueRules(RuleTables& Tables);

}  // namespace rules
