/*
 * Describes the units page as one table of rows, which the constructor hands to the page template;
 * the page overrides none of the template's rules. A read or write goes through BarPage to the
 * bar, whose request the template fills from these rows. In both columns the selection rows stand
 * 1200 twips apart, and where a quantity has a free unit, its text comes 360 and its factor 720
 * below the selection: volume flow at 360, text at 720, factor at 1080. No two rows share a place,
 * so nothing has to be arranged as alternatives.
 */
#include "ui/pages/page_units.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "ui/pages/form_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// Rows of both columns: 3645 wide, label -55, no unit column. The free-unit texts keep lower
// case; the DTM-side units "Length_Unit" and "Time_Unit" have no HART command, so transfers
// pass over them.
#define UNITS_ROW(index, left, top, tag, label, type, upperCase) \
    DTM_PAGE_ROW_EX(index, left, top, 3645, tag, label, type, -55, 0, "0.0##", upperCase)

// Form order: the rows in index order (the order of transfers and print lists).
const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9885, 8700),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6495),
    UNITS_ROW(0, 360, 360,
              "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss",
              "VOLUME FLOW UNIT", 3, true),
    UNITS_ROW(1, 360, 1560, "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss",
              "MASS FLOW UNIT", 3, true),
    UNITS_ROW(2, 360, 2760, "p42202_32_einheitxgeschwindigkeit/p42202_32_einheitxgeschwindigkeit",
              "FLOW SPEED UNIT", 3, true),
    UNITS_ROW(4, 360, 3960, "p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur",
              "TEMPERATURE UNIT", 3, true),
    UNITS_ROW(5, 4560, 360, "p42198_32_einheitxvolumen/p42198_32_einheitxvolumen", "VOLUME UNIT", 3,
              true),
    UNITS_ROW(6, 4560, 1560, "p42199_32_einheitxmasse/p42199_32_einheitxmasse", "MASS UNIT", 3,
              true),
    UNITS_ROW(7, 4560, 2760, "p42197_32_einheitxdichte/p42197_32_einheitxdichte", "DENSITY UNIT", 3,
              true),
    UNITS_ROW(8, 360, 5160, "Length_Unit", "LENGTH UNIT", 3, true),
    UNITS_ROW(9, 4560, 5160, "Time_Unit", "TIME UNIT", 3, true),
    UNITS_ROW(10, 360, 720,
              "p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss",
              "FREE UNIT", 1, false),
    UNITS_ROW(11, 360, 1080,
              "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss",
              "FACTOR", 1, true),
    UNITS_ROW(12, 360, 1920,
              "p32399_32_user_unit_text_massefluss/p32399_32_user_unit_text_massefluss",
              "FREE UNIT", 1, false),
    UNITS_ROW(13, 360, 2280,
              "p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss",
              "FACTOR", 1, true),
    UNITS_ROW(14, 4560, 720, "p32383_32_user_unit_text_volume/p32383_32_user_unit_text_volume",
              "FREE UNIT", 1, false),
    UNITS_ROW(15, 4560, 1080, "p32381_32_user_unit_factor_volume/p32381_32_user_unit_factor_volume",
              "FACTOR", 1, true),
    UNITS_ROW(16, 4560, 1920, "p32387_32_user_unit_text_mass/p32387_32_user_unit_text_mass",
              "FREE UNIT", 1, false),
    UNITS_ROW(17, 4560, 2280, "p32385_32_user_unit_factor_mass/p32385_32_user_unit_factor_mass",
              "FACTOR", 1, true),
    UNITS_ROW(18, 4560, 3120, "p32403_32_user_unit_text_dichte/p32403_32_user_unit_text_dichte",
              "FREE UNIT", 1, false),
    UNITS_ROW(19, 4560, 3480, "p32401_32_user_unit_faktor_dichte/p32401_32_user_unit_faktor_dichte",
              "FACTOR", 1, true),
    {New<widgets::Label>,
     "lblRemarkLenTimeUnit",
     -1,
     "",
     360,
     5880,
     7815,
     255,
     "",
     {{"BackColor", widgets::vbWhite}, {"FontName", "Arial"}, {"FontSize", 9.0}}},
    DTM_PAGE_BAR(6000, 6120),
    {New<framework::ctlParamHelp>,
     "ctlParamHelp",
     -1,
     "",
     8400,
     6120,
     1215,
     375,
     "",
     {{"Visible", false}}},
    DTM_PAGE_SITE,
};

#undef UNITS_ROW

}  // namespace

// Only the name and the table are given, so the design's defaults hold: the single-panel variant,
// one panel and links in normal mode. The panel count of 1 has to match the single panel row in
// the table; a second panel would need a count of 2 here. The design refers to the table through a
// span and does not copy it, which works because kForm lasts as long as the program. Row indexes
// skip 3, so code that walks the rows must not expect them to be continuous.
units::units() : BarPage(PageDesign{"units", kForm}) {}

}  // namespace ui::pages
