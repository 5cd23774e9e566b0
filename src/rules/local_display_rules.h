#pragma once
// Rules of the local display: the validity of the line-1 range records of displays 1 and 2 by
// the measured value of line 1, of the line formats and line objects by the display mode and the
// counter-1 selection, and of the graphic page's y scaling by its scaling mode. They change
// validity only, through SetValidity, at every rule depth.

#include "rules/rule_table.h"

namespace rules {

// Part-1 rules of "p42300_32_display_1_v_objektnummer", "p42350_32_display_2_v_objektnummer",
// the two display modes, the line-2 objects of both displays and
// "p14400_32_skalierungsmode_grafik".
void RegisterLocalDisplayRules(RuleTables& Tables);

}  // namespace rules
