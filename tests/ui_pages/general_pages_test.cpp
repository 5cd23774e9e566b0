// The measurement pages (calibration, filter, self test), the concentration pages and their
// coefficient pages opened on the real model: their rows, their diagrams and their layout.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "framework/ctl_parameter.h"
#include "page_fixture.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/frame/control_pictures.h"
#include "widgets/dump.h"

namespace ui_pages_test {
namespace {

using platform::Variant;

// A parameter row as the form holds it.
struct RowSpec {
    // This is the row's number within its control array, not its position in a list. On self_test
    // the rows are held in the order 3, 0, 1, 12, so the number has to be stored beside the place.
    int Index;
    int Left;
    int Top;
    std::string Tag;
    // The defaulted comparison covers number, position and tag together. Comparing two vectors of
    // rows therefore also fails when the same rows stand in a different order.
    bool operator==(const RowSpec&) const = default;
};

// gtest finds this operator through the argument's namespace when a comparison fails, and prints a
// row as number, position and tag instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const RowSpec& row) {
    return out << "ctlParameter(" << row.Index << ") at " << row.Left << "," << row.Top << " "
               << row.Tag;
}

// The rows of a page in form order.
std::vector<RowSpec> FormRows(const ui::pages::PageTemplate& page) {
    // The order of Controls() is carried over unsorted. The expected lists are written in that
    // order, so sorting here by Top or Index would break the comparison.
    std::vector<RowSpec> rows;
    for (const auto& control : page.Controls()) {
        // The cast gives null for a control that is not a parameter row. Such controls drop out
        // without changing the order of the rows around them.
        const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(control);
        if (row) rows.push_back({row->Index(), row->Left(), row->Top(), row->ParameterTag()});
    }
    return rows;
}

// Keeps the order of the collection, so a comparison with a written list checks the sequence as
// well as the content.
std::vector<std::string> Names(const platform::Collection<framework::DataElementPtr>& elements) {
    std::vector<std::string> names;
    for (const auto& element : elements) names.push_back(element->IPrivateDataElement_Name());
    return names;
}

// Asks the page's print interface for its objects and reduces them to tags in the order delivered.
// Each object has to be a ctlParameter, because the result of the cast is used directly.
std::vector<std::string> PrintTags(ui::pages::PageTemplate& page) {
    std::vector<std::string> tags;
    for (const auto& object : page.IPrivatePrint_GetParameters("")) {
        tags.push_back(std::dynamic_pointer_cast<framework::ctlParameter>(object)->ParameterTag());
    }
    return tags;
}

// Coefficient rows CCF01 to CCF12 of a twin: ctlParameter(i) at Top 360 + 360 i.
std::vector<RowSpec> CoefficientRows(const std::array<const char*, 12>& tags) {
    // The position in the array supplies both the row number and the line. Entry 0 stands at Top
    // 360 and entry 11 at 360 + 360 * 11 = 4320, so swapping two tags in a list changes the
    // expected place of both rows.
    std::vector<RowSpec> rows;
    for (int i = 0; i < 12; ++i) rows.push_back({i, 360, 360 + 360 * i, tags[i]});
    return rows;
}

// The page name serves three purposes in the row test: it selects the page to open, forms part of
// its invoke id, and is the text looked for in the control dump.
struct PageRows {
    const char* Page;
    std::vector<RowSpec> Rows;
};

// The rows are listed in form order, which follows neither the row number nor the position.
// Filter, for example, begins with row 3 at Top 720 and continues with row 0 at Top 360. A new row
// must be entered at its place on the form, because both the row comparison and the print
// comparison depend on the sequence.
const std::vector<PageRows>& ExpectedRows() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid for callers that loop over it.
    static const std::vector<PageRows> pages = {
        {"calibration",
         {{0, 360, 360, "s53198_32_f_zero_flow_add_offset_s520/p53213_32_f_zero_flow_add_offset"},
          {1, 360, 720, "s53276_32_f_pipe_diameter_s520/p53455_32_f_pipe_diameter"},
          {2, 360, 1080,
           "p53457_32_f_meter_correction_factor/p53457_32_f_meter_correction_factor"}}},
        {"filter",
         {{3, 360, 720,
           "p53469_32_f_pressure_supression_time/p53469_32_f_pressure_supression_time"},
          {0, 360, 360, "p53461_32_uc_flow_direction/p53461_32_uc_flow_direction"},
          {1, 360, 1080,
           "p53471_32_f_pressure_supression_cutoff/p53471_32_f_pressure_supression_cutoff"},
          {2, 360, 1440, "p53473_32_f_density_averaging/p53473_32_f_density_averaging"},
          {4, 360, 1800, "p53366_32_f_low_flow_threshold/p53366_32_f_low_flow_threshold"}}},
        {"self_test",
         {{3, 360, 720, "p4360_32_diagnosis_1/p4360_32_diagnosis_1"},
          {0, 360, 1080, "p4361_32_diagnosis_2/p4361_32_diagnosis_2"},
          {1, 360, 1440, "p4362_32_diagnosis_3/p4362_32_diagnosis_3"},
          {12, 360, 360, "p53834_32_2__ph__threshold/p53834_32_2__ph__threshold"}}},
        {"concentration_1",
         {{12, 360, 360, "p4352_32_concentration_1/p4352_32_concentration_1"},
          {0, 360, 720,
           "p53373_32_f_concentration_1_calibration_of/p53373_32_f_concentration_1_calibration_of"},
          {1, 360, 1080,
           "p53381_32_uc_concentration_1_coef_1/p53381_32_uc_concentration_1_coef_1"}}},
        {"concentration_2",
         {{12, 360, 360, "p4353_32_concentration_2/p4353_32_concentration_2"},
          {0, 360, 720,
           "p53421_32_f_concentration_2_calibration_of/p53421_32_f_concentration_2_calibration_of"},
          {1, 360, 1080,
           "p53425_32_uc_concentration_2_coef_1/p53425_32_uc_concentration_2_coef_1"}}},
        {"conc__param__1",
         CoefficientRows({
             "p53375_32_uc_concentration_1_type/p53375_32_uc_concentration_1_type",
             "p53387_32_f_concentration_1_coef_2/p53387_32_f_concentration_1_coef_2",
             "p53389_32_f_concentration_1_coef_3/p53389_32_f_concentration_1_coef_3",
             "p53391_32_f_concentration_1_coef_4/p53391_32_f_concentration_1_coef_4",
             "p53393_32_uc_concentration_1_coef_5/p53393_32_uc_concentration_1_coef_5",
             "p53399_32_f_concentration_1_coef_6/p53399_32_f_concentration_1_coef_6",
             "p53401_32_f_concentration_1_coef_7/p53401_32_f_concentration_1_coef_7",
             "p53403_32_f_concentration_1_coef_8/p53403_32_f_concentration_1_coef_8",
             "p53405_32_f_concentration_1_coef_9/p53405_32_f_concentration_1_coef_9",
             "p53407_32_f_concentration_1_coef_10/p53407_32_f_concentration_1_coef_10",
             "p53409_32_f_concentration_1_coef_11/p53409_32_f_concentration_1_coef_11",
             "p53411_32_f_concentration_1_coef_12/p53411_32_f_concentration_1_coef_12",
         })},
        {"conc__param__2",
         CoefficientRows({
             "p53423_32_uc_concentration_2_type/p53423_32_uc_concentration_2_type",
             "p53427_32_f_concentration_2_coef_2/p53427_32_f_concentration_2_coef_2",
             "p53429_32_f_concentration_2_coef_3/p53429_32_f_concentration_2_coef_3",
             "p53431_32_f_concentration_2_coef_4/p53431_32_f_concentration_2_coef_4",
             "p53433_32_uc_concentration_2_coef_5/p53433_32_uc_concentration_2_coef_5",
             "p53435_32_f_concentration_2_coef_6/p53435_32_f_concentration_2_coef_6",
             "p53437_32_f_concentration_2_coef_7/p53437_32_f_concentration_2_coef_7",
             "p53439_32_f_concentration_2_coef_8/p53439_32_f_concentration_2_coef_8",
             "p53441_32_f_concentration_2_coef_9/p53441_32_f_concentration_2_coef_9",
             "p53443_32_f_concentration_2_coef_10/p53443_32_f_concentration_2_coef_10",
             "p53445_32_f_concentration_2_coef_11/p53445_32_f_concentration_2_coef_11",
             "p53447_32_f_concentration_2_coef_12/p53447_32_f_concentration_2_coef_12",
         })},
        {"service_parameters",
         {{0, 480, 1560, "WARMSTART/"},
          {3, 480, 1920, "COLDSTART/"},
          {5, 480, 2640, "p32767_28_copy_data_active_to_factory/"},
          {6, 480, 3000, "p32767_28_copy_data_active_sensor_to_fact/"},
          {2, 480, 3720, "p4354_32_concentration_enable/p4354_32_concentration_enable"},
          {1, 480, 4080, "p53637_32_density_available/p53637_32_density_available"},
          {4, 480, 4440, "p43333_32_communication_select/p43333_32_communication_select"}}},
        {"factory_calibration",
         {{0, 360, 360, "p53636_32_uc_transducer_type/p53636_32_uc_transducer_type"},
          {38, 360, 720, "p53843_32_uc_transducer_size_union/p53843_32_uc_transducer_size_union"},
          {39, 360, 1080,
           "p53844_32_uc_transducer_material_union/p53844_32_uc_transducer_material_union"},
          {5, 360, 1560,
           "s53751_32_f_maximum_instrument_temperature/"
           "p53750_32_f_maximum_instrument_temperature"},
          {10, 360, 1920,
           "s53753_32_f_minimum_instrument_temperature/"
           "p53752_32_f_minimum_instrument_temperature"},
          {11, 360, 2400, "p53754_32_f_cf1/p53754_32_f_cf1"},
          {12, 360, 2760, "p53756_32_f_cf2/p53756_32_f_cf2"},
          {13, 360, 3120, "p53758_32_f_cf3/p53758_32_f_cf3"},
          {14, 360, 3480, "p53760_32_f_cf4/p53760_32_f_cf4"},
          {15, 360, 3840, "p53762_32_f_cf5/p53762_32_f_cf5"},
          {16, 360, 4200, "p53764_32_f_cf6/p53764_32_f_cf6"},
          {17, 360, 4560, "p53766_32_f_cf7/p53766_32_f_cf7"},
          {18, 360, 4920, "p53768_32_f_cf8/p53768_32_f_cf8"},
          {19, 360, 5280, "p53770_32_f_cf11/p53770_32_f_cf11"},
          {20, 360, 5640, "p53772_32_f_cf12/p53772_32_f_cf12"},
          {21, 360, 6000, "p53774_32_f_cf13/p53774_32_f_cf13"},
          {22, 360, 6360, "p53776_32_f_cf14/p53776_32_f_cf14"},
          {23, 360, 6720, "p53778_32_f_cf15/p53778_32_f_cf15"},
          {24, 5280, 2400, "p53780_32_f_cf16/p53780_32_f_cf16"},
          {25, 5280, 2760, "p53782_32_f_cf17/p53782_32_f_cf17"},
          {26, 5280, 3120, "p53784_32_f_cf18/p53784_32_f_cf18"},
          {27, 5280, 3480, "p53786_32_f_cf19/p53786_32_f_cf19"},
          {28, 5280, 3840, "p53788_32_f_cf20/p53788_32_f_cf20"},
          {30, 5280, 4200, "p53790_32_f_cf21/p53790_32_f_cf21"},
          {29, 5280, 4560, "p53792_32_f_cf22/p53792_32_f_cf22"},
          {31, 5280, 4920, "p53794_32_f_cf23/p53794_32_f_cf23"},
          {32, 5280, 5280, "p53796_32_f_cf24/p53796_32_f_cf24"},
          {33, 5280, 5640, "p53798_32_c_cf25/p53798_32_c_cf25"},
          {34, 5280, 6000, "p53800_32_f_cf26/p53800_32_f_cf26"},
          {35, 5280, 6360, "p53802_32_f_cf27/p53802_32_f_cf27"}}},
        {"special_functions",
         {{0, 360, 600, "ERRORRESET/"},
          {1, 360, 960, "CC038"},
          {7, 360, 3360, "backup_function"},
          {5, 360, 3720, "p32767_28_kopiere_parameterblock/"},
          {2, 360, 6360, "p43160_32_passwort_quick_setup/p43160_32_passwort_quick_setup"},
          {3, 360, 6720, "p43161_32_passwort_setup/p43161_32_passwort_setup"}}},
    };
    return pages;
}

class GeneralPagesTest : public PageTest {
  protected:
    // gtest calls SetUp before each test body, so every test using this fixture starts with its
    // own call of NewRealInstance.
    void SetUp() override { NewRealInstance(); }
};

// Every row of every page is on its form at its place and bound to an element of the model;
// the rows hand themselves to printing in form order.
TEST_F(GeneralPagesTest, EveryPageHoldsTheRowsOfItsForm) {
    for (const PageRows& expected : ExpectedRows()) {
        SCOPED_TRACE(expected.Page);
        // The page name is part of the invoke id, which gives each page opened in this loop an id
        // of its own, such as "rows-filter".
        const auto page = OpenPage(expected.Page, std::string("rows-") + expected.Page);
        // A page that does not open ends the test here, because the checks below dereference the
        // pointer. The pages after it in the list are then not visited.
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(FormRows(*page), expected.Rows);
        // One link per row is expected: 3 for calibration and 30 for factory_calibration. Rows
        // whose tag has no slash, such as "CC038" on special_functions, count as well.
        EXPECT_EQ(page->ParamSite()->LinkCount(), expected.Rows.size());
        // Taken from the expected rows without sorting, so the comparison with the print list also
        // fixes the print order.
        std::vector<std::string> tags;
        for (const RowSpec& row : expected.Rows) tags.push_back(row.Tag);
        EXPECT_EQ(PrintTags(*page), tags);
        // The rows take their labels from their elements.
        for (const auto& object : page->IPrivatePrint_GetParameters("")) {
            const auto row = std::dynamic_pointer_cast<framework::ctlParameter>(object);
            EXPECT_FALSE(row->LabelText().empty()) << row->ParameterTag();
        }
        // These two checks ask for presence only: the dump has to contain the page's name and the
        // picture an svg element. What the picture draws is not compared.
        EXPECT_NE(widgets::DumpControlTree(*page).find(expected.Page), std::string::npos);
        EXPECT_NE(ui::ControlPicture(*page).find("<svg"), std::string::npos);
    }
}

// Displayed parameters follow the screen, transfers and print lists the form.
TEST_F(GeneralPagesTest, DisplayedParametersFollowTheScreenOrder) {
    const auto page = OpenPage("self_test");
    ASSERT_NE(page, nullptr);
    platform::Collection<framework::DataElementPtr> displayed;
    // The call delivers its result by filling the collection passed to it, which is why an empty
    // one is created first.
    page->IPrivateGUIExtenstions_GetDisplayedParameters(displayed);
    // Sorted by Top: row 12 at 360, row 3 at 720, row 0 at 1080 and row 1 at 1440. The form holds
    // the same rows as 3, 0, 1, 12.
    const std::vector<std::string> screen = {
        "p53834_32_2__ph__threshold/p53834_32_2__ph__threshold",
        "p4360_32_diagnosis_1/p4360_32_diagnosis_1",
        "p4361_32_diagnosis_2/p4361_32_diagnosis_2",
        "p4362_32_diagnosis_3/p4362_32_diagnosis_3",
    };
    EXPECT_EQ(Names(displayed), screen);
    // Row 12 is last on the form but first on the screen. This one comparison therefore shows that
    // printing did not take over the screen order.
    EXPECT_EQ(PrintTags(*page).back(), screen.front());
}

// Diagnosis 3 shares its selector code with concentration 2: its row shows only while
// concentration 2 is not in use.
TEST_F(GeneralPagesTest, SelfTestShowsDiagnosisThreeOnlyWithoutConcentrationTwo) {
    const auto page = OpenPage("self_test");
    ASSERT_NE(page, nullptr);
    const std::string diagnosis3 = "p4362_32_diagnosis_3/p4362_32_diagnosis_3";
    struct Case {
        const char* name;
        int concentration2;
        bool shown;
    };
    // The three cases run one after the other on the same open page. The third repeats the first
    // value, so it checks that a row hidden by the second case comes back.
    for (const Case& c :
         {Case{"concentration 2 unused", 1, true}, Case{"concentration 2 in use", 2, false},
          Case{"unused again", 1, true}}) {
        SCOPED_TRACE(c.name);
        // The value changes while the page is open, so the page has to react to the change; being
        // right at opening would not be enough.
        SetValue("p4353_32_concentration_2/p4353_32_concentration_2", Variant(c.concentration2));
        EXPECT_EQ(Shows(*page, diagnosis3), c.shown);
        // The total confirms that the switch touches no other row: four rows with diagnosis 3,
        // three without it.
        EXPECT_EQ(VisibleTags(*page).size(), c.shown ? 4u : 3u);
    }
}

// Which block each diagram page highlights, and what the rest of its chain shows.
TEST_F(GeneralPagesTest, DiagramPagesConfigureTheirOrientationDiagram) {
    using namespace ui;
    // Blocks 0 to 8; 9 to 13 are empty on every page.
    using Chain = std::array<int32_t, 9>;
    // The position in the array is the block number. In this chain the highlighted image stands at
    // block 1, and the other chains are copies of it with single blocks replaced.
    const Chain toCurrentA = {oabim_Sensor_N,   oabim_Calib_H,     oabim_Filter_N,
                              oabim_Selftest_N, oabim_Selection_N, oabim_Filter_N,
                              oabim_Scaling_N,  oabim_Selftest_N,  oabim_Current_Out_A_N};
    Chain filterChain = toCurrentA;
    // Block 1 has to go back to its normal image before another block is highlighted; otherwise
    // the copied chain would expect two highlighted blocks.
    filterChain[1] = oabim_Calib_N;
    filterChain[2] = oabim_Filter_H;
    Chain selfTestChain = toCurrentA;
    selfTestChain[1] = oabim_Calib_N;
    selfTestChain[3] = oabim_Selftest_H;
    // Only the output block at position 8 differs. Block 1 stays highlighted, so the concentration
    // pages expect the same highlighted block as the calibration page.
    Chain toStatusA = toCurrentA;
    toStatusA[8] = oabim_Digital_Status_Out_A_N;
    struct Case {
        const char* page;
        Chain blocks;
        int upperHeight;
    };
    const Case cases[] = {
        {"calibration", toCurrentA, 7335},    {"filter", filterChain, 7335},
        {"self_test", selfTestChain, 7335},   {"concentration_1", toStatusA, 6495},
        {"concentration_2", toStatusA, 6495}, {"conc__param__1", toStatusA, 6495},
        {"conc__param__2", toStatusA, 6495},  {"factory_calibration", toCurrentA, 7335},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The last argument is the page width. The panel widths checked below follow from it: 9855
        // + 10 = 9865.
        const auto page = OpenPage(c.page, std::string("diagram-") + c.page, 9855);
        ASSERT_NE(page, nullptr);
        const auto area = page->Get<ctlOrientationArea>("ctlOrientationArea");
        // The diagram's id is derived from the page's id, for example "diagram-filter.1$" for the
        // page opened as "diagram-filter".
        EXPECT_EQ(area->InvokeId(), std::string("diagram-") + c.page + ".1$");
        for (int i = 0; i < kOrientationBlockCount; ++i) {
            // The test i < 9 also guards the array access, since a chain holds nine entries while
            // the diagram has more blocks. Every block from 9 on has to be empty.
            EXPECT_EQ(area->BlockImage(i), i < 9 ? c.blocks[i] : oabim_None) << "block " << i;
        }
        for (int label = 0; label < 3; ++label) EXPECT_EQ(area->LabelText(label), slt_Standard);
        // One row of blocks, 125 pixels high, placed inside the lower panel.
        EXPECT_EQ(area->Height(), 1875);
        const auto upper = page->Item("Shape", 0);
        const auto lower = page->Item("Shape", 1);
        EXPECT_EQ(upper->Height(), c.upperHeight);
        // The lower panel starts 75 below the end of the upper one. An upper height of 7335 gives
        // Top 7410, and 6495 gives 6570.
        EXPECT_EQ(lower->Top(), c.upperHeight + 75);
        // The 300 is a margin of 150 above and 150 below the diagram, which makes the panel 2175
        // high.
        EXPECT_EQ(lower->Height(), 1875 + 300);
        EXPECT_EQ(lower->Width(), 9865);
        EXPECT_EQ(area->Left(), 150);
        // The diagram starts 150 inside the lower panel: 7335 + 75 + 150 = 7560 on the taller
        // pages and 6495 + 75 + 150 = 6720 on the others.
        EXPECT_EQ(area->Top(), c.upperHeight + 75 + 150);
        // The same margin of 150 applies left and right, so the width is 9865 - 300 = 9565.
        EXPECT_EQ(area->Width(), 9865 - 300);
    }
}

// The rows stay where the form put them, whatever the page's width.
TEST_F(GeneralPagesTest, ResizingMovesPanelsAndDiagramButNoRow) {
    const auto page = OpenPage("conc__param__2");
    ASSERT_NE(page, nullptr);
    // Taken before the width changes, so the later comparison is with the places the rows had at
    // opening and not with a written list.
    const std::vector<RowSpec> before = FormRows(*page);
    page->SetWidth(5000);
    // The event is raised after the new width is set, so that the page's layout code works with
    // 5000.
    page->RaiseEvent("Resize");
    EXPECT_EQ(FormRows(*page), before);
    // The vertical places do not depend on the width: 6495 + 75 = 6570 for the panel and 150 more
    // for the diagram.
    EXPECT_EQ(page->Item("Shape", 1)->Top(), 6570);
    EXPECT_EQ(page->Item("ctlOrientationArea")->Top(), 6720);
    // The width does follow the page: 5000 + 10 for the panel, less a margin of 150 on both sides,
    // gives 4710.
    EXPECT_EQ(page->Item("ctlOrientationArea")->Width(), 5010 - 300);
}

}  // namespace
}  // namespace ui_pages_test
