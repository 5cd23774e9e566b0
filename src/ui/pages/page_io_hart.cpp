/*
 * Builds a form in which several rows stand for the same HART variable and then lays those rows
 * over one another. The table spreads the rows out; ArrangeAlternativeRows later names one
 * reference row per variable and hands the rest to PlaceAlternativeRows. Which of the stacked rows
 * is valid isn't decided here.
 */
#include "ui/pages/page_io_hart.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "ui/pages/form_rows.h"
#include "ui/pages/input_page_rows.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// These tags serve both as the rows' tags in kForm and as the keys in ArrangeAlternativeRows, so a
// row is looked up under the tag it was built with.
constexpr const char* kPvCurrentC = "p42123_32_messwert_klemme_io_hart_c_curr/";
constexpr const char* kPvCurrentA = "p42103_32_messwert_klemme_io_hart_a/";
constexpr const char* kSvIo2 = "p14118_32_hartvarfreesvin_io2/p14118_32_hartvarfreesvin_io2";
constexpr const char* kSvDisplay =
    "p14117_32_hartvarfreesvin_display_io/p14117_32_hartvarfreesvin_display_io";
constexpr const char* kSvFrequencyD = "p42133_32_messwert_klemme_io_hart_d_freq/";
constexpr const char* kTvIo2 = "p14120_32_hartvarfreetvin_io2/p14120_32_hartvarfreetvin_io2";
constexpr const char* kTvDisplay =
    "p14119_32_hartvarfreetvin_display_io/p14119_32_hartvarfreetvin_display_io";
constexpr const char* kTvCurrentA = "p42103_32_messwert_klemme_io_hart_a_curr/";
constexpr const char* kTvFrequencyA = "p42103_32_messwert_klemme_io_hart_a_freq/";
constexpr const char* kQvIo2 = "p14122_32_hartvarfreeqvin_io2/p14122_32_hartvarfreeqvin_io2";
constexpr const char* kQvDisplay =
    "p14121_32_hartvarfreeqvin_display_io/p14121_32_hartvarfreeqvin_display_io";
constexpr const char* kQvCurrentB = "p42113_32_messwert_klemme_io_hart_b_curr/";
constexpr const char* kQvFrequencyB = "p42113_32_messwert_klemme_io_hart_b_freq/";

// clang-format off
#define IO_ROW(index, top, tag, label) \
    DTM_INPUT_ROW(index, 360, top, 6195, tag, label, 3, -40, 0, "")
// Same layout as IO_ROW plus the Locked property, so locked and free rows coincide once they share
// a top.
#define IO_LOCKED_ROW(index, top, tag, label) \
    DTM_INPUT_ROW(index, 360, top, 6195, tag, label, 3, -40, 0, "", {"Locked", true})
// clang-format on

const widgets::FormRow kForm[] = {
    DTM_PAGE_FORM(9900, 8700),
    DTM_PAGE_PANEL(0, 120, 120, 9615, 6495),
    IO_LOCKED_ROW(4, 360, kPvCurrentC, "PV_CURR_C"),
    IO_LOCKED_ROW(12, 480, kPvCurrentA, "PV_CURR_A"),
    IO_ROW(0, 720, kSvIo2, "SV_HART_DYN_VAR"),
    IO_ROW(1, 840, kSvDisplay, "SV_HART_DYN_VAR"),
    IO_LOCKED_ROW(2, 960, kSvFrequencyD, "SV_FREQ_D"),
    IO_ROW(3, 1080, kTvIo2, "TV_HART_DYN_VAR"),
    IO_ROW(5, 1200, kTvDisplay, "TV_HART_DYN_VAR"),
    IO_LOCKED_ROW(6, 1320, kTvCurrentA, "TV_CURR_A"),
    IO_LOCKED_ROW(10, 1440, kTvFrequencyA, "TV_FREQ_A"),
    IO_ROW(7, 1440, kQvIo2, "4V_HART_DYN_VAR"),
    IO_ROW(8, 1560, kQvDisplay, "4V_HART_DYN_VAR"),
    IO_LOCKED_ROW(9, 1680, kQvCurrentB, "4V_CURR_A"),
    IO_LOCKED_ROW(11, 1800, kQvFrequencyB, "4V_FREQ_A"),
    DTM_PAGE_BAR(120, 8280),
    DTM_PAGE_HELP("ctlParamHelp", 2640, 8280),
    DTM_PAGE_SITE,
};

// One line per dynamic variable: the reference row, then the rows that take its Top.
struct Line {
    const char* Reference;
    // The list refers to an array it doesn't own. That array lives as long as the Line built from
    // the braces, so a copy of a Line must not outlive the original.
    std::initializer_list<const char*> Others;
};

}  // namespace

io_HART::io_HART() : BarPage(PageDesign{"io_HART", kForm}) {}

void io_HART::ArrangeAlternativeRows() {
    // For SV the tops 720, 840 and 960 all become 720; for TV 1080 to 1440 become 1080. That also
    // takes the TV row at 1440 out of the place of the 4V line, whose reference sits at 1440.
    const Line lines[] = {
        {kPvCurrentC, {kPvCurrentA}},
        {kSvIo2, {kSvDisplay, kSvFrequencyD}},
        {kTvIo2, {kTvDisplay, kTvCurrentA, kTvFrequencyA}},
        {kQvIo2, {kQvDisplay, kQvCurrentB, kQvFrequencyB}},
    };
    for (const Line& line : lines) {
        PlaceAlternativeRows(line.Reference,
                             std::vector<std::string>(line.Others.begin(), line.Others.end()));
    }
}

}  // namespace ui::pages
