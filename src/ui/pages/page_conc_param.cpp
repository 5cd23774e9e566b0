/*
 * Builds two coefficient pages from one table, so that their rows differ only in the tags. The
 * form macro is expanded once per twin, picking column 0 or 1 of the tags, and each constructor
 * passes its form and name with the shared concentration chain to DiagramBarPage. Frame rows come
 * from the concentration page's header, so a change of the frame there moves these pages too.
 */
#include "ui/pages/page_conc_param.h"

#include "framework/ctl_param_help.h"
#include "framework/ctl_param_site.h"
#include "framework/ctl_read_write.h"
#include "ui/pages/form_rows.h"
#include "ui/pages/page_concentration.h"
#include "widgets/standard_controls.h"

namespace ui::pages {

namespace {

using widgets::New;

// The position here must match the column in CoefficientRow::Tags: entry 0 goes with kForm1 and
// entry 1 with kForm2.
constexpr const char* kNames[] = {"conc__param__1", "conc__param__2"};

// Row i is ctlParameter(i) at Top 360 + 360 i; a column of tags per twin.
struct CoefficientRow {
    const char* Label;
    // Passed on as the row's ControlType; CCF01 and CCF05 use 3, the other rows 1.
    int ControlType;
    // Column 0 holds the tag for measurement 1, column 1 the tag for measurement 2; swapping them
    // would tie a page to the other measurement's element.
    const char* Tags[2];
};

// The position in this table sets both control index and place: entry 0 sits at Top 360, entry 11
// at 360 + 360 * 11 = 4320. Inserting an entry shifts the later ones, and a thirteenth would not
// appear until the form macro also lists index 12.
constexpr CoefficientRow kRows[] = {
    {"CCF01",
     3,
     {"p53375_32_uc_concentration_1_type/p53375_32_uc_concentration_1_type",
      "p53423_32_uc_concentration_2_type/p53423_32_uc_concentration_2_type"}},
    {"CCF02",
     1,
     {"p53387_32_f_concentration_1_coef_2/p53387_32_f_concentration_1_coef_2",
      "p53427_32_f_concentration_2_coef_2/p53427_32_f_concentration_2_coef_2"}},
    {"CCF03",
     1,
     {"p53389_32_f_concentration_1_coef_3/p53389_32_f_concentration_1_coef_3",
      "p53429_32_f_concentration_2_coef_3/p53429_32_f_concentration_2_coef_3"}},
    {"CCF04",
     1,
     {"p53391_32_f_concentration_1_coef_4/p53391_32_f_concentration_1_coef_4",
      "p53431_32_f_concentration_2_coef_4/p53431_32_f_concentration_2_coef_4"}},
    {"CCF05",
     3,
     {"p53393_32_uc_concentration_1_coef_5/p53393_32_uc_concentration_1_coef_5",
      "p53433_32_uc_concentration_2_coef_5/p53433_32_uc_concentration_2_coef_5"}},
    {"CCF06",
     1,
     {"p53399_32_f_concentration_1_coef_6/p53399_32_f_concentration_1_coef_6",
      "p53435_32_f_concentration_2_coef_6/p53435_32_f_concentration_2_coef_6"}},
    {"CCF07",
     1,
     {"p53401_32_f_concentration_1_coef_7/p53401_32_f_concentration_1_coef_7",
      "p53437_32_f_concentration_2_coef_7/p53437_32_f_concentration_2_coef_7"}},
    {"CCF08",
     1,
     {"p53403_32_f_concentration_1_coef_8/p53403_32_f_concentration_1_coef_8",
      "p53439_32_f_concentration_2_coef_8/p53439_32_f_concentration_2_coef_8"}},
    {"CCF09",
     1,
     {"p53405_32_f_concentration_1_coef_9/p53405_32_f_concentration_1_coef_9",
      "p53441_32_f_concentration_2_coef_9/p53441_32_f_concentration_2_coef_9"}},
    {"CCF10",
     1,
     {"p53407_32_f_concentration_1_coef_10/p53407_32_f_concentration_1_coef_10",
      "p53443_32_f_concentration_2_coef_10/p53443_32_f_concentration_2_coef_10"}},
    {"CCF11",
     1,
     {"p53409_32_f_concentration_1_coef_11/p53409_32_f_concentration_1_coef_11",
      "p53445_32_f_concentration_2_coef_11/p53445_32_f_concentration_2_coef_11"}},
    {"CCF12",
     1,
     {"p53411_32_f_concentration_1_coef_12/p53411_32_f_concentration_1_coef_12",
      "p53447_32_f_concentration_2_coef_12/p53447_32_f_concentration_2_coef_12"}},
};

// clang-format off
#define DTM_COEFFICIENT_ROW(i, t)                                                              \
    DTM_PAGE_ROW_UNIT(i, 360, 360 + 360 * (i), 4695, kRows[i].Tags[t], kRows[i].Label,          \
                      kRows[i].ControlType, -45, -5, "0.0##")

// The form of twin t; the rows in index order, which is also their screen order.
#define DTM_COEFFICIENT_FORM(t)                                                               \
    {                                                                                         \
        DTM_CONCENTRATION_FRAME,                                                              \
        DTM_COEFFICIENT_ROW(0, t), DTM_COEFFICIENT_ROW(1, t), DTM_COEFFICIENT_ROW(2, t),      \
        DTM_COEFFICIENT_ROW(3, t), DTM_COEFFICIENT_ROW(4, t), DTM_COEFFICIENT_ROW(5, t),      \
        DTM_COEFFICIENT_ROW(6, t), DTM_COEFFICIENT_ROW(7, t), DTM_COEFFICIENT_ROW(8, t),      \
        DTM_COEFFICIENT_ROW(9, t), DTM_COEFFICIENT_ROW(10, t), DTM_COEFFICIENT_ROW(11, t),    \
    }
// clang-format on

const widgets::FormRow kForm1[] = DTM_COEFFICIENT_FORM(0);
const widgets::FormRow kForm2[] = DTM_COEFFICIENT_FORM(1);

#undef DTM_COEFFICIENT_FORM
#undef DTM_COEFFICIENT_ROW

}  // namespace

// The chain is defined with the concentration pages, so an edit to it changes their diagrams as
// well as these two.
conc_param_1::conc_param_1() : DiagramBarPage(PageDesign{kNames[0], kForm1}, kConcentrationChain) {}

conc_param_2::conc_param_2() : DiagramBarPage(PageDesign{kNames[1], kForm2}, kConcentrationChain) {}

}  // namespace ui::pages
