#pragma once
// The rules of the twin procedure that copy no twins: the unit of the diagnosis variant records
// by the selected diagnosis values, the validity of the density and system-control settings by
// their modes, the transducer's size and material lists (with a reset to defaults when the type
// really changes), the reference-density entries of the density calibration, and the one device
// tag that belongs to the selected communication.
//
// The density-calibration elements exist only while the density calibration method runs; the
// method creates them together, so each rule finds the others of its group.

#include "rules/rule_table.h"

namespace rules {

// Part-2 rules of the diagnosis values 1 to 3, density mode, system control mode, density
// available, transducer type, the four density-calibration triggers and the communication
// select.
void RegisterDiagnosisDensityTransducerRules(RuleTables& Tables);

}  // namespace rules
