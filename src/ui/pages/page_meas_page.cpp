/*
 * Lays out two measuring pages of the display as constant tables and runs their set-up through one
 * shared class. The row macros expand to form entries, two forms list them, and a small table ties
 * each form to its page name and its groups of alternative rows. An int given at construction
 * picks the entry in that table and the column of the unit step, so the set-up code has no branch
 * per page. Set-up goes through the base steps first, then aligns the units of five range
 * elements, and at the end pulls the alternative rows onto common lines.
 */
#include "ui/pages/page_meas_page.h"

#include <array>
#include <initializer_list>
#include <span>

#include "datamodel/data_element.h"
#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "framework/gui_manager.h"
#include "framework/parameters.h"
#include "ui/frame/style_guide_services.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// clang-format off
// Left column: 4305 wide, label -45; right column (100 % value, upper limit, hysteresis):
// 5160, 3660 wide, no label, unit -35. Value fields show "0.0##", selection lists no format.
#define MEAS_LEFT(index, top, tag, label) \
    DTM_PAGE_ROW_EX(index, 360, top, 4305, tag, label, 1, -45, 0, "0.0##", true)
// Starts at 360 and ends at 360 + 4305 = 4665, as MEAS_LEFT does, so lists and value fields form
// one column. For a row named in an AlternativeGroup after its first entry, top is only a starting
// value: ArrangeAlternativeRows overwrites it.
#define MEAS_LIST(index, top, tag, label) \
    DTM_PAGE_ROW_EX(index, 360, top, 4305, tag, label, 3, -45, 0, "", true)
// The second field of a two-field line. It runs from 5160 to 5160 + 3660 = 8820, the left column
// ends at 4665, and MEAS_LABEL sits in the gap from 4800 to 5025, so a change to one of these
// spans has to leave room for the others. The caption is also passed for the upper limit (row 13)
// and the hysteresis (row 15), so it does not tell what a row holds.
#define MEAS_RIGHT(index, top, tag) \
    DTM_PAGE_ROW_EX(index, 5160, top, 3660, tag, " 100%", 1, 0, -35, "0.0##", true)
// The "..." and " ±" between the fields of a row, on a transparent background.
#define MEAS_LABEL(name, index, top, height, caption, fontSize)                     \
    {New<widgets::Label>, name, index, "", 4800, top, 225, height, caption,         \
     {{"BackStyle", 0}, {"FontName", "Arial"}, {"FontSize", fontSize}}}
// The " ±" of the low-flow cutoff, the panel and the template's controls.
#define MEAS_COMMON                                                                           \
    MEAS_LABEL("DblValBinder", 0, 2160, 315, " \xC2\xB1", 12.0),                              \
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6495),                                                  \
    DTM_PAGE_BAR(4680, 6120),                                                                 \
    DTM_PAGE_HELP_PLAIN("ctlParamHelp", 7200, 6120),                                          \
    DTM_PAGE_SITE
// clang-format on

// Rows in index order (the order of transfers and print lists), at their form Tops.
const widgets::FormRow kForm1[] = {
    DTM_PAGE_FORM(9885, 8700),
    MEAS_LIST(0, 360, "p42325_32_display_1_darstellung/p42325_32_display_1_darstellung",
              "FUNCTION"),
    MEAS_LIST(1, 1080, "p42300_32_display_1_v_objektnummer/p42300_32_display_1_v_objektnummer",
              "MEAS 1. LINE"),
    MEAS_LEFT(
        2, 1560,
        "s43111_32_messbereich_disp1_volumendurchfl/p43103_32_0xxwert_volumendurchfluss_disp1",
        "RANGE VOL FLOW"),
    MEAS_RIGHT(
        3, 1560,
        "s43111_32_messbereich_disp1_volumendurchfl/p43102_32_100xxwert_volumendurchfl__disp1"),
    MEAS_LEFT(4, 1680,
              "s43112_32_messbereich_disp1_massedurchflus/p43105_32_0xxwert_massendurchfluss_disp1",
              "RANGE MASS FLOW"),
    MEAS_RIGHT(
        5, 1680,
        "s43112_32_messbereich_disp1_massedurchflus/p43104_32_100xxwert_massendurchfluss_disp1"),
    MEAS_LEFT(6, 1800,
              "s43113_32_messbereich_disp1_spulentemperat/p43107_32_0xxwert_spulentemperatur_disp1",
              "RANGE TEMP"),
    MEAS_RIGHT(
        7, 1800,
        "s43113_32_messbereich_disp1_spulentemperat/p43106_32_100xxwert_spulentemperatur_disp1"),
    MEAS_LEFT(8, 1920, "s43114_32_messbereich_disp1_dichte/p43109_32_0xxwert_dichte_disp1",
              "RANGE DENSITY"),
    MEAS_LEFT(9, 1440,
              "s43110_32_messbereich_disp1_durchflussgesc/p43101_32_0xxwert_geschwindigkeit_disp1",
              "RANGE VELOCITY"),
    MEAS_RIGHT(
        10, 1440,
        "s43110_32_messbereich_disp1_durchflussgesc/p43100_32_100xxwert_geschwindigkeit_disp1"),
    MEAS_RIGHT(11, 1920, "s43114_32_messbereich_disp1_dichte/p43108_32_100xxwert_dichte_disp1"),
    MEAS_LEFT(12, 1800, "s43115_32_display_1_begrenzung/p42303_32_display_1_untere_grenze",
              "LIMITATION"),
    MEAS_RIGHT(13, 1800, "s43115_32_display_1_begrenzung/p42302_32_display_1_obere_grenze"),
    MEAS_LEFT(14, 2160, "s43116_32_display_1_smu/p42305_32_display_1_smu_schwelle",
              "LOW FLOW CUTTOFF"),
    MEAS_RIGHT(15, 2160, "s43116_32_display_1_smu/p42306_32_display_1_smu_hysterese"),
    DTM_PAGE_ROW_EX(16, 360, 2520, 4305,
                    "p42304_32_display_1_zeitkonstante/p42304_32_display_1_zeitkonstante",
                    "TIME CONSTANT", 1, -45, -10, "0.0##", true),
    MEAS_LIST(17, 2880,
              "p43117_32_display_1_format_l1_einzeilig/p43117_32_display_1_format_l1_einzeilig",
              "FORMAT 1. LINE"),
    MEAS_LIST(18, 3000,
              "p43118_32_display_1_format_l1_zweizeilig/p43118_32_display_1_format_l1_zweizeilig",
              "FORMAT 1. LINE"),
    MEAS_LIST(19, 3120,
              "p43119_32_display_1_format_l1_dreizeilig/p43119_32_display_1_format_l1_dreizeilig",
              "FORMAT 1. LINE"),
    MEAS_LIST(20, 3600, "p42745_32_display_1b_objekt_l2/p42745_32_display_1b_objekt_l2",
              "MEAS 2. LINE"),
    MEAS_LIST(21, 3720, "p42329_32_display_1_objekt_l2/p42329_32_display_1_objekt_l2",
              "MEAS 2. LINE"),
    MEAS_LIST(22, 3960, "p42331_32_display_1_format_l2/p42331_32_display_1_format_l2",
              "FORMAT 2. LINE"),
    MEAS_LIST(23, 4680, "p42746_32_display_1b_objekt_l3/p42746_32_display_1b_objekt_l3",
              "MEAS 3. LINE"),
    MEAS_LIST(24, 4800, "p42332_32_display_1_objekt_l3/p42332_32_display_1_objekt_l3",
              "MEAS 3. LINE"),
    MEAS_LIST(25, 5040, "p42334_32_display_1_format_l3/p42334_32_display_1_format_l3",
              "FORMAT 3. LINE"),
    MEAS_LIST(26, 3840, "p42850_32_display_1f_objekt_l2/p42850_32_display_1f_objekt_l2",
              "MEAS 2. LINE"),
    MEAS_LIST(27, 4920, "p42858_32_display_1f_objekt_l3/p42858_32_display_1f_objekt_l3",
              "MEAS 3. LINE"),
    MEAS_LEFT(28, 6720, "s4660_32_range_disp1_line1__conc_1/p4653_32_0xxwert_conc_disp1_line1",
              "RANGE A CONC1"),
    MEAS_RIGHT(29, 6720, "s4660_32_range_disp1_line1__conc_1/p4652_32_100xxwert_conc_disp1_line1"),
    MEAS_LEFT(30, 6840, "s4661_32_range_disp1_line1__conc_2/p4653_32_0xxwert_conc_disp1_line1",
              "RANGE A CONC2"),
    MEAS_RIGHT(31, 6840, "s4661_32_range_disp1_line1__conc_2/p4652_32_100xxwert_conc_disp1_line1"),
    MEAS_LEFT(32, 6960, "s4662_32_range_disp1_line1__diag_1/p42971_32_0xxwert_diagnose_disp1",
              "RANGE A DIAG 1"),
    MEAS_RIGHT(33, 6960, "s4662_32_range_disp1_line1__diag_1/p42972_32_100xxwert_diagnose_disp1"),
    MEAS_LEFT(34, 7080, "s4663_32_range_disp1_line1__diag_2/p42971_32_0xxwert_diagnose_disp1",
              "RANGE A DIAG 2"),
    MEAS_RIGHT(35, 7080, "s4663_32_range_disp1_line1__diag_2/p42972_32_100xxwert_diagnose_disp1"),
    MEAS_LEFT(36, 7200, "s4664_32_range_disp1_line1__diag_3/p42971_32_0xxwert_diagnose_disp1",
              "RANGE A DIAG 3"),
    MEAS_RIGHT(37, 7200, "s4664_32_range_disp1_line1__diag_3/p42972_32_100xxwert_diagnose_disp1"),
    MEAS_LABEL("Label1", 5, 1800, 330, "...", 14.25),
    MEAS_LABEL("Label1", 6, 1440, 330, "...", 14.25),
    MEAS_COMMON,
};

// Indexes 0 to 29 hold the same kind of row as in kForm1, but not those above. Index 30 is a
// second line-1 object, which page 1 does not have, and from 31 on the 100 % row comes before its
// 0 % row. Index 32, for example, is the 0 % value of diagnosis 1 in kForm1 and the 0 % value of
// concentration 2 here. The two "..." labels are swapped as well: index 5 stands at 1440 on this
// page and at 1800 on page 1.
const widgets::FormRow kForm2[] = {
    DTM_PAGE_FORM(9885, 8700),
    MEAS_LIST(0, 360, "p42375_32_display_2_darstellung/p42375_32_display_2_darstellung",
              "FUNCTION"),
    MEAS_LIST(1, 1080, "p42350_32_display_2_v_objektnummer/p42350_32_display_2_v_objektnummer",
              "MEAS 1. LINE"),
    MEAS_LEFT(
        2, 1560,
        "s43151_32_messbereich_disp2_volumendurchfl/p43143_32_0xxwert_volumendurchfluss_disp2",
        "RANGE VOL FLOW"),
    MEAS_RIGHT(
        3, 1560,
        "s43151_32_messbereich_disp2_volumendurchfl/p43142_32_100xxwert_volumendurchfl__disp2"),
    MEAS_LEFT(4, 1680,
              "s43152_32_messbereich_disp2_massedurchflus/p43145_32_0xxwert_massendurchfluss_disp2",
              "RANGE MASS FLOW"),
    MEAS_RIGHT(
        5, 1680,
        "s43152_32_messbereich_disp2_massedurchflus/p43144_32_100xxwert_massendurchfluss_disp2"),
    MEAS_LEFT(6, 1800,
              "s43153_32_messbereich_disp2_spulentemperat/p43147_32_0xxwert_spulentemperatur_disp2",
              "RANGE TEMP"),
    MEAS_RIGHT(
        7, 1800,
        "s43153_32_messbereich_disp2_spulentemperat/p43146_32_100xxwert_spulentemperatur_disp2"),
    MEAS_LEFT(8, 1920, "s43154_32_messbereich_disp2_dichte/p43149_32_0xxwert_dichte_disp2",
              "RANGE DENSITY"),
    MEAS_LEFT(9, 1440,
              "s43150_32_messbereich_disp2_durchflussgesc/p43141_32_0xxwert_geschwindigkeit_disp2",
              "RANGE FLOWSPEED"),
    MEAS_RIGHT(
        10, 1440,
        "s43150_32_messbereich_disp2_durchflussgesc/p43140_32_100xxwert_geschwindigkeit_disp2"),
    MEAS_RIGHT(11, 1920, "s43154_32_messbereich_disp2_dichte/p43148_32_100xxwert_dichte_disp2"),
    MEAS_LEFT(12, 1800, "s43155_32_display_2_begrenzung/p42353_32_display_2_untere_grenze",
              "LIMITATION"),
    MEAS_RIGHT(13, 1800, "s43155_32_display_2_begrenzung/p42352_32_display_2_obere_grenze"),
    MEAS_LEFT(14, 2160, "s43156_32_display_2_smu/p42355_32_display_2_smu_schwelle",
              "LOW FLOW CUTTOFF"),
    MEAS_RIGHT(15, 2160, "s43156_32_display_2_smu/p42356_32_display_2_smu_hysterese"),
    DTM_PAGE_ROW_EX(16, 360, 2520, 4305,
                    "p42354_32_display_2_zeitkonstante/p42354_32_display_2_zeitkonstante",
                    "TIME CONSTANT", 1, -45, -10, "0.0##", true),
    MEAS_LIST(17, 2880,
              "p43157_32_display_2_format_l1_einzeilig/p43157_32_display_2_format_l1_einzeilig",
              "FORMAT 1. LINE"),
    MEAS_LIST(18, 3000,
              "p43158_32_display_2_format_l1_zweizeilig/p43158_32_display_2_format_l1_zweizeilig",
              "FORMAT 1. LINE"),
    MEAS_LIST(19, 3120,
              "p43159_32_display_2_format_l1_dreizeilig/p43159_32_display_2_format_l1_dreizeilig",
              "FORMAT 1. LINE"),
    MEAS_LIST(20, 3600, "p42747_32_display_2b_objekt_l2/p42747_32_display_2b_objekt_l2",
              "MEAS 2. LINE"),
    MEAS_LIST(21, 3720, "p42379_32_display_2_objekt_l2/p42379_32_display_2_objekt_l2",
              "MEAS 2. LINE"),
    MEAS_LIST(22, 3960, "p42381_32_display_2_format_l2/p42381_32_display_2_format_l2",
              "FORMAT 2. LINE"),
    MEAS_LIST(23, 4680, "p42748_32_display_2b_objekt_l3/p42748_32_display_2b_objekt_l3",
              "MEAS 3. LINE"),
    MEAS_LIST(24, 4800, "p42382_32_display_2_objekt_l3/p42382_32_display_2_objekt_l3",
              "MEAS 3. LINE"),
    MEAS_LIST(25, 5040, "p42384_32_display_2_format_l3/p42384_32_display_2_format_l3",
              "FORMAT 3. LINE"),
    MEAS_LIST(26, 3840, "p23024_32_ui16_displayailine2/p23024_32_ui16_displayailine2",
              "MEAS 2. LINE"),
    MEAS_LIST(27, 4920, "p23025_32_ui16_displayailine3/p23025_32_ui16_displayailine3",
              "MEAS 3. LINE"),
    MEAS_LEFT(28, 6720, "s4680_32_range_disp2_line1__conc_1/p4673_32_0xxwert_conc_disp2_line1",
              "RANGE A CONC1"),
    MEAS_RIGHT(29, 6720, "s4680_32_range_disp2_line1__conc_1/p4672_32_100xxwert_conc_disp2_line1"),
    MEAS_LIST(30, 1200, "p23023_32_ui16_displayailine1/p23023_32_ui16_displayailine1",
              "MEAS 1. LINE"),
    MEAS_RIGHT(31, 6840, "s4681_32_range_disp2_line1__conc_2/p4672_32_100xxwert_conc_disp2_line1"),
    MEAS_LEFT(32, 6840, "s4681_32_range_disp2_line1__conc_2/p4673_32_0xxwert_conc_disp2_line1",
              "RANGE A CONC2"),
    MEAS_RIGHT(33, 6960, "s4682_32_range_disp2_line1__diag_1/p42975_32_100xxwert_diagnose_disp2"),
    MEAS_LEFT(34, 6960, "s4682_32_range_disp2_line1__diag_1/p42974_32_0xxwert_diagnose_disp2",
              "RANGE A DIAG 1"),
    MEAS_RIGHT(35, 7080, "s4683_32_range_disp2_line1__diag_2/p42975_32_100xxwert_diagnose_disp2"),
    MEAS_LEFT(36, 7080, "s4683_32_range_disp2_line1__diag_2/p42974_32_0xxwert_diagnose_disp2",
              "RANGE A DIAG 2"),
    MEAS_RIGHT(37, 7200, "s4684_32_range_disp2_line1__diag_3/p42975_32_100xxwert_diagnose_disp2"),
    MEAS_LEFT(38, 7200, "s4684_32_range_disp2_line1__diag_3/p42974_32_0xxwert_diagnose_disp2",
              "RANGE A DIAG 3"),
    MEAS_LABEL("Label1", 5, 1440, 330, "...", 14.25),
    MEAS_LABEL("Label1", 6, 1800, 330, "...", 14.25),
    MEAS_COMMON,
};

#undef MEAS_LEFT
#undef MEAS_LIST
#undef MEAS_RIGHT
#undef MEAS_LABEL
#undef MEAS_COMMON

// A group of alternative rows: the reference first, then the rows that take its Top.
using AlternativeGroup = std::initializer_list<const char*>;

// Every string has to match the tag of a row in kForm1 exactly, because the rows are looked up by
// it. The part before the slash matters: concentration 1 and 2 share p4653 and differ only in
// s4660 and s4661. The first entry fixes the line, which gives 1440 for both range groups, 2880
// for the format, 3600 for the line-2 object and 4680 for the line-3 object. The limitation rows
// at 1800 are in no group and keep their own line.
const AlternativeGroup kGroups1[] = {
    // range 0 %
    {"s43110_32_messbereich_disp1_durchflussgesc/p43101_32_0xxwert_geschwindigkeit_disp1",
     "s43111_32_messbereich_disp1_volumendurchfl/p43103_32_0xxwert_volumendurchfluss_disp1",
     "s43112_32_messbereich_disp1_massedurchflus/p43105_32_0xxwert_massendurchfluss_disp1",
     "s43113_32_messbereich_disp1_spulentemperat/p43107_32_0xxwert_spulentemperatur_disp1",
     "s43114_32_messbereich_disp1_dichte/p43109_32_0xxwert_dichte_disp1",
     "s4660_32_range_disp1_line1__conc_1/p4653_32_0xxwert_conc_disp1_line1",
     "s4661_32_range_disp1_line1__conc_2/p4653_32_0xxwert_conc_disp1_line1",
     "s4662_32_range_disp1_line1__diag_1/p42971_32_0xxwert_diagnose_disp1",
     "s4663_32_range_disp1_line1__diag_2/p42971_32_0xxwert_diagnose_disp1",
     "s4664_32_range_disp1_line1__diag_3/p42971_32_0xxwert_diagnose_disp1"},
    // range 100 %
    {"s43110_32_messbereich_disp1_durchflussgesc/p43100_32_100xxwert_geschwindigkeit_disp1",
     "s43111_32_messbereich_disp1_volumendurchfl/p43102_32_100xxwert_volumendurchfl__disp1",
     "s43112_32_messbereich_disp1_massedurchflus/p43104_32_100xxwert_massendurchfluss_disp1",
     "s43113_32_messbereich_disp1_spulentemperat/p43106_32_100xxwert_spulentemperatur_disp1",
     "s43114_32_messbereich_disp1_dichte/p43108_32_100xxwert_dichte_disp1",
     "s4660_32_range_disp1_line1__conc_1/p4652_32_100xxwert_conc_disp1_line1",
     "s4661_32_range_disp1_line1__conc_2/p4652_32_100xxwert_conc_disp1_line1",
     "s4662_32_range_disp1_line1__diag_1/p42972_32_100xxwert_diagnose_disp1",
     "s4663_32_range_disp1_line1__diag_2/p42972_32_100xxwert_diagnose_disp1",
     "s4664_32_range_disp1_line1__diag_3/p42972_32_100xxwert_diagnose_disp1"},
    // line-1 format
    {"p43117_32_display_1_format_l1_einzeilig/p43117_32_display_1_format_l1_einzeilig",
     "p43118_32_display_1_format_l1_zweizeilig/p43118_32_display_1_format_l1_zweizeilig",
     "p43119_32_display_1_format_l1_dreizeilig/p43119_32_display_1_format_l1_dreizeilig"},
    // line-2 object
    {"p42745_32_display_1b_objekt_l2/p42745_32_display_1b_objekt_l2",
     "p42329_32_display_1_objekt_l2/p42329_32_display_1_objekt_l2",
     "p42850_32_display_1f_objekt_l2/p42850_32_display_1f_objekt_l2"},
    // line-3 object
    {"p42746_32_display_1b_objekt_l3/p42746_32_display_1b_objekt_l3",
     "p42332_32_display_1_objekt_l3/p42332_32_display_1_objekt_l3",
     "p42858_32_display_1f_objekt_l3/p42858_32_display_1f_objekt_l3"},
};

// Has one group more than kGroups1, for the line-1 object: p23023 is declared at 1200 and moves up
// to the 1080 of p42350. The other references have the same Tops as on page 1, so both pages end
// up with the same lines. A new alternative row needs an entry here as well as in kForm2,
// otherwise it stays at the Top the form gives it.
const AlternativeGroup kGroups2[] = {
    // line-1 object
    {"p42350_32_display_2_v_objektnummer/p42350_32_display_2_v_objektnummer",
     "p23023_32_ui16_displayailine1/p23023_32_ui16_displayailine1"},
    // range 0 %
    {"s43150_32_messbereich_disp2_durchflussgesc/p43141_32_0xxwert_geschwindigkeit_disp2",
     "s43151_32_messbereich_disp2_volumendurchfl/p43143_32_0xxwert_volumendurchfluss_disp2",
     "s43152_32_messbereich_disp2_massedurchflus/p43145_32_0xxwert_massendurchfluss_disp2",
     "s43153_32_messbereich_disp2_spulentemperat/p43147_32_0xxwert_spulentemperatur_disp2",
     "s43154_32_messbereich_disp2_dichte/p43149_32_0xxwert_dichte_disp2",
     "s4680_32_range_disp2_line1__conc_1/p4673_32_0xxwert_conc_disp2_line1",
     "s4681_32_range_disp2_line1__conc_2/p4673_32_0xxwert_conc_disp2_line1",
     "s4682_32_range_disp2_line1__diag_1/p42974_32_0xxwert_diagnose_disp2",
     "s4683_32_range_disp2_line1__diag_2/p42974_32_0xxwert_diagnose_disp2",
     "s4684_32_range_disp2_line1__diag_3/p42974_32_0xxwert_diagnose_disp2"},
    // range 100 %
    {"s43150_32_messbereich_disp2_durchflussgesc/p43140_32_100xxwert_geschwindigkeit_disp2",
     "s43151_32_messbereich_disp2_volumendurchfl/p43142_32_100xxwert_volumendurchfl__disp2",
     "s43152_32_messbereich_disp2_massedurchflus/p43144_32_100xxwert_massendurchfluss_disp2",
     "s43153_32_messbereich_disp2_spulentemperat/p43146_32_100xxwert_spulentemperatur_disp2",
     "s43154_32_messbereich_disp2_dichte/p43148_32_100xxwert_dichte_disp2",
     "s4680_32_range_disp2_line1__conc_1/p4672_32_100xxwert_conc_disp2_line1",
     "s4681_32_range_disp2_line1__conc_2/p4672_32_100xxwert_conc_disp2_line1",
     "s4682_32_range_disp2_line1__diag_1/p42975_32_100xxwert_diagnose_disp2",
     "s4683_32_range_disp2_line1__diag_2/p42975_32_100xxwert_diagnose_disp2",
     "s4684_32_range_disp2_line1__diag_3/p42975_32_100xxwert_diagnose_disp2"},
    // line-1 format
    {"p43157_32_display_2_format_l1_einzeilig/p43157_32_display_2_format_l1_einzeilig",
     "p43158_32_display_2_format_l1_zweizeilig/p43158_32_display_2_format_l1_zweizeilig",
     "p43159_32_display_2_format_l1_dreizeilig/p43159_32_display_2_format_l1_dreizeilig"},
    // line-2 object
    {"p42747_32_display_2b_objekt_l2/p42747_32_display_2b_objekt_l2",
     "p42379_32_display_2_objekt_l2/p42379_32_display_2_objekt_l2",
     "p23024_32_ui16_displayailine2/p23024_32_ui16_displayailine2"},
    // line-3 object
    {"p42748_32_display_2b_objekt_l3/p42748_32_display_2b_objekt_l3",
     "p42382_32_display_2_objekt_l3/p42382_32_display_2_objekt_l3",
     "p23025_32_ui16_displayailine3/p23025_32_ui16_displayailine3"},
};

// What differs between the two pages, apart from the unit step's paths. The spans own nothing;
// they point at the constant arrays above, which live as long as the program.
struct Twin {
    const char* Name;
    std::span<const widgets::FormRow> Form;
    // Read on each run of ArrangeAlternativeRows, while Name and Form are used only when the page
    // is constructed.
    std::span<const AlternativeGroup> Groups;
};

// The position in this table is the page's identity: meas__page__1 passes 0 and meas__page__2
// passes 1, and the same number selects the column in kUnitStep. Reordering the entries would pair
// a form with the other page's unit paths. A third page would need an entry here and a third
// column there.
const Twin kTwins[] = {
    {"meas__page__1", kForm1, kGroups1},
    {"meas__page__2", kForm2, kGroups2},
};

// The unit step's elements, in order: the 100 % values of the concentration and diagnosis
// ranges; a column per twin.
const std::array<const char*, 2> kUnitStep[] = {
    {"s4660_32_range_disp1_line1__conc_1/p4652_32_100xxwert_conc_disp1_line1",
     "s4680_32_range_disp2_line1__conc_1/p4672_32_100xxwert_conc_disp2_line1"},
    {"s4661_32_range_disp1_line1__conc_2/p4652_32_100xxwert_conc_disp1_line1",
     "s4681_32_range_disp2_line1__conc_2/p4672_32_100xxwert_conc_disp2_line1"},
    {"s4662_32_range_disp1_line1__diag_1/p42972_32_100xxwert_diagnose_disp1",
     "s4682_32_range_disp2_line1__diag_1/p42975_32_100xxwert_diagnose_disp2"},
    {"s4663_32_range_disp1_line1__diag_2/p42972_32_100xxwert_diagnose_disp1",
     "s4683_32_range_disp2_line1__diag_2/p42975_32_100xxwert_diagnose_disp2"},
    {"s4664_32_range_disp1_line1__diag_3/p42972_32_100xxwert_diagnose_disp1",
     "s4684_32_range_disp2_line1__diag_3/p42975_32_100xxwert_diagnose_disp2"},
};

}  // namespace

// Twin is the int parameter here and hides the struct of that name. The base is initialised before
// m_Twin, so its argument has to be built from the parameter and not from the member. The index is
// not checked; only 0 and 1 are valid.
MeasuringDisplayPage::MeasuringDisplayPage(int Twin)
    : BarPage(PageDesign{kTwins[Twin].Name, kTwins[Twin].Form}), m_Twin(Twin) {}

// Needs a context, since both the language id and the parameters come from RequireContext. The
// last three steps depend on their order: the units are announced once the controls have been
// updated, and the rows are aligned only after the style guide has had its turn at the positions.
void MeasuringDisplayPage::InitControls() {
    InitParamSite(false);
    InitReadWriteBar();
    ApplyLockState();
    IPrivateGUIStyleGuide_ChangeStyleGuideColors();
    InitLanguageDependedControls(RequireContext()->GUIManager()->LanguageId());
    UpdateAllControls();
    BringHelpToFront();
    // Comes after UpdateAllControls, so the units copied are those in force once the controls have
    // been filled.
    AnnounceRangeUnits();
    IPrivateGUIStyleGuide_ChangeControlsPosition();
    // Has to follow the positioning step, because it reads the current Top of each reference row.
    // Run earlier, it would align the rows to Tops that the positioning step may still change.
    ArrangeAlternativeRows();
}

// Every opening, whether or not a unit changed: the range values are then taken in the unit
// they are shown in. The change handling marks the data set changed only for a changed value.
void MeasuringDisplayPage::AnnounceRangeUnits() {
    // Fetched once and used for all five elements, both to look them up and to announce them.
    const auto parameters = RequireContext()->Parameters();
    for (const auto& paths : kUnitStep) {
        // m_Twin picks the page's own column: for the first entry, page 1 gets the s4660 path and
        // page 2 the s4680 path. Only 100 % values are listed, so the 0 % elements of these ranges
        // are not touched here.
        const framework::DataElementPtr item = parameters->Item(paths[m_Twin]);
        // An item that does not convert to a data element has no units to align, so the assignment
        // is skipped for it.
        if (const datamodel::DataElementRef element = datamodel::AsDataElement(item)) {
            // Has to come before DataChanged, so that the change handling already finds both units
            // equal. With nInitUnit 3 and nUnit 7, for example, both are 7 when the element is
            // announced; nUnit itself stays as it was.
            element->nInitUnit = element->nUnit;
        }
        // Stands outside the if, so each of the five paths is announced, whether or not its units
        // were aligned.
        parameters->DataChanged(item, "");
    }
}

// Moves rows only vertically: the 0 % rows stay in the left column and the 100 % rows in the right
// one, and the two groups meet on one line because both references stand on the same Top. On page
// 1 as declared, volume flow goes from 1560 to 1440 and concentration 1 from 6720 to 1440. The
// latter starts below the panel, whose lower edge is at 120 + 6495 = 6615, and reaches its place
// only through this step. A second run changes nothing unless a reference row has moved in
// between.
void MeasuringDisplayPage::ArrangeAlternativeRows() {
    for (const AlternativeGroup& group : kTwins[m_Twin].Groups) {
        // The first tag is read without a check for an empty group, so every group needs at least
        // its reference. A group with only that one entry moves nothing.
        const char* const* tag = group.begin();
        // Taken from the control and not from the form table, so a shift made by earlier
        // positioning carries over to the whole group. The result of the lookup is used directly,
        // so the tag must belong to a row of this page.
        const int top = GetParamControl(*tag, Controls())->Top();
        // The increment before the loop skips the reference, which keeps its place. The order of
        // the remaining tags does not matter, since each one gets the same top.
        for (++tag; tag != group.end(); ++tag) GetParamControl(*tag, Controls())->SetTop(top);
    }
}

}  // namespace ui::pages
