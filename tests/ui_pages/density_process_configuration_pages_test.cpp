// The density, process control and configuration pages on the real model: rows, the shared
// places whose row the rules choose, transfer and print order, the masked password row and
// the orientation diagram of each page.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "framework/function_call.h"
#include "general_pages_fixture.h"
#include "ui/controls/ctl_orientation_area.h"
#include "ui/frame/control_pictures.h"
#include "widgets/dump.h"

namespace ui_pages_test {
namespace {

using platform::Variant;

// The row checks compare these strings letter for letter with a row's ParameterTag and with the
// names of the displayed elements, and SetValue takes some of them as paths. The parts before and
// after the slash can differ, as in the fixed density, so neither can be derived from the other.
constexpr const char* kDensityMode = "p53325_32_uc_density_mode/p53325_32_uc_density_mode";
constexpr const char* kFixedDensity = "s53266_32_f_fixed_density_s520/p53337_32_f_fixed_density";
constexpr const char* kReferenceTemperature =
    "s53270_32_f_refered_temperature_s520/p53339_32_f_refered_temperature";
constexpr const char* kSlope = "p53347_32_f_ref_density_slope/p53347_32_f_ref_density_slope";
// Not the tag of a row: the density test only writes this element, to switch which rows are shown.
constexpr const char* kDensityAvailable = "p53637_32_density_available/p53637_32_density_available";

constexpr const char* kFunction =
    "p53479_32_uc_system_control_function/p53479_32_uc_system_control_function";
constexpr const char* kCondition =
    "p53487_32_uc_system_control_mode/p53487_32_uc_system_control_mode";
constexpr const char* kDensityMax =
    "s53376_32_f_sys_cntr_dens_max_s520/p53495_32_f_sys_cntr_dens_max";
constexpr const char* kTemperatureMax =
    "s53378_32_f_sys_cntr_temp_max_s520/p53497_32_f_sys_cntr_temp_max";
constexpr const char* kDensityMin =
    "s53382_32_f_sys_cntr_dens_min_s520/p53501_32_f_sys_cntr_dens_min";
constexpr const char* kTemperatureMin =
    "s53384_32_f_sys_cntr_temp_min_s520/p53503_32_f_sys_cntr_temp_min";

// Tag of row 14 on the configuration page, shared by the row table and the password test.
constexpr const char* kPassword =
    "p1716_28_a_recorded_temperature_password/p1716_28_a_recorded_temperature_password";

// Opens the page once and then changes the model under it, so the rows have to follow each write
// without being reopened.
TEST_F(GeneralPagesTest, DensityPageShowsTheRowsOfTheDensityMode) {
    // Set before opening so that the first five steps depend on the mode alone; the last two steps
    // then vary this element.
    SetValue(kDensityAvailable, Variant(1));
    const auto page = OpenPage("density");
    ASSERT_NE(page, nullptr);
    // ExpectRows looks rows up by index, so the order of this list doesn't matter, but the number
    // of entries must equal both the form's rows and the site's links. Rows 1 and 2 share the
    // place at 720.
    ExpectRows(*page, {{0, 360, 360, kDensityMode},
                       {1, 720, 360, kFixedDensity},
                       {2, 720, 360, kReferenceTemperature},
                       {3, 1080, 360, kSlope}});
    // The indices in shown must ascend, because VisibleOf returns them in the order in which it
    // was asked.
    struct Step {
        const char* name;
        const char* element;
        int value;
        std::vector<int> shown;
    };
    // The steps build on each other, since each writes one element and leaves the other as it was.
    // The last two rely on mode 2 from the fifth step: availability 0 leaves only row 1 and hides
    // even the mode row, and availability 1 brings back 0, 2 and 3.
    const Step steps[] = {
        {"mode 1: fixed density", kDensityMode, 1, {0, 1}},
        {"mode 2: reference temperature and slope", kDensityMode, 2, {0, 2, 3}},
        // A mode without rows picks none: each row is used as in a new data set.
        {"another mode picks no row", kDensityMode, 7, {0, 1, 2, 3}},
        {"mode 0: the mode alone", kDensityMode, 0, {0}},
        {"mode 2 again", kDensityMode, 2, {0, 2, 3}},
        {"no density: fixed density alone", kDensityAvailable, 0, {1}},
        {"density again: the rows of the mode", kDensityAvailable, 1, {0, 2, 3}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        SetValue(s.element, Variant(s.value));
        EXPECT_EQ(VisibleOf(*page, {0, 1, 2, 3}), s.shown);
    }
    // Showing and hiding must not move rows: row 2 keeps its shared place after all the switches.
    EXPECT_EQ(Row(*page, 2)->Top(), 720);
    // Transfers and printing walk the form; the displayed list sorts by place, form order
    // within a place, hidden rows included.
    EXPECT_EQ(PrintedTags(*page), (std::vector<std::string>{kSlope, kReferenceTemperature,
                                                            kFixedDensity, kDensityMode}));
    // By place this gives the mode at 360, then the two rows at 720, then the slope at 1080. The
    // tie at 720 follows form order, where the reference temperature precedes the fixed density.
    // The fixed density is hidden at this point and is still expected.
    EXPECT_EQ(DisplayedNames(*page), (std::vector<std::string>{kDensityMode, kReferenceTemperature,
                                                               kFixedDensity, kSlope}));
}

// Condition 0 shows the density limits and condition 1 the temperature limits, each pair using the
// same two places.
TEST_F(GeneralPagesTest, ProcessControlPageSwapsBothLimitPairsWithTheCondition) {
    const auto page = OpenPage("process_control");
    ASSERT_NE(page, nullptr);
    // The indices cross over between the pairs: the upper place at 1080 holds density as 3 and
    // temperature as 2, the lower one at 1440 holds density as 4 and temperature as 5. Hence the
    // expected sets {3, 4} and {2, 5} below.
    ExpectRows(*page, {{0, 360, 360, kFunction},
                       {1, 720, 360, kCondition},
                       {3, 1080, 360, kDensityMax},
                       {2, 1080, 360, kTemperatureMax},
                       {4, 1440, 360, kDensityMin},
                       {5, 1440, 360, kTemperatureMin}});
    struct Step {
        int condition;
        std::vector<int> shown;
    };
    // A condition without limits picks none: each row is used as in a new data set.
    for (const Step& s : {Step{0, {0, 1, 3, 4}}, Step{1, {0, 1, 2, 5}}, Step{5, {0, 1, 2, 3, 4, 5}},
                          Step{0, {0, 1, 3, 4}}}) {
        SCOPED_TRACE(s.condition);
        // The final return to condition 0 checks that the state with all six rows shown doesn't
        // persist.
        SetValue(kCondition, Variant(s.condition));
        EXPECT_EQ(VisibleOf(*page, {0, 1, 2, 3, 4, 5}), s.shown);
    }
    EXPECT_EQ(PrintedTags(*page),
              (std::vector<std::string>{kTemperatureMin, kDensityMin, kTemperatureMax, kDensityMax,
                                        kFunction, kCondition}));
    // Within each shared place the temperature row comes first, as it does in the form order that
    // the print check above establishes.
    EXPECT_EQ(DisplayedNames(*page),
              (std::vector<std::string>{kFunction, kCondition, kTemperatureMax, kDensityMax,
                                        kTemperatureMin, kDensityMin}));
    // A resize lays out panels and diagram only.
    page->SetWidth(8000);
    // The last step left condition 0, so rows 2 and 5 are hidden here; the checks below show that
    // a resize leaves hidden rows in place too.
    page->RaiseEvent("Resize");
    EXPECT_EQ(Row(*page, 2)->Top(), 1080);
    EXPECT_EQ(Row(*page, 5)->Top(), 1440);
}

// Places run in steps of 360, from 360 to 14 * 360 = 5040, but the indices don't follow them: row
// 5 is at the top and row 10 second. Index 12 isn't used.
const std::vector<ExpectedRow> kConfigurationRows = {
    {5, 360, 360, "p1875_28_f_tube_amplitude/p1875_28_f_tube_amplitude"},
    {10, 720, 360, "p53812_32_uc_pt_device/p53812_32_uc_pt_device"},
    {0, 1080, 360,
     "p53814_32_f_ignore_number_of_startup_messa/p53814_32_f_ignore_number_of_startup_messa"},
    {1, 1440, 360, "p53816_32_f_internal_cutoff/p53816_32_f_internal_cutoff"},
    {2, 1800, 360, "p53818_32_f_cf5_error/p53818_32_f_cf5_error"},
    {3, 2160, 360, "s53584_32_f_empty_density_s520/p53820_32_f_empty_density"},
    {4, 2520, 360, "p1881_28_f_fe_lp_duration_s28/p1881_28_f_fe_lp_duration_s28"},
    {6, 2880, 360, "p1882_28_f_minimum_frequency/p1882_28_f_minimum_frequency"},
    {7, 3240, 360, "p1883_28_f_start_frequency/p1883_28_f_start_frequency"},
    {8, 3600, 360, "p1884_28_f_maximmum_frequency/p1884_28_f_maximmum_frequency"},
    {9, 3960, 360, "p1885_28_uc_multiplex_mode/p1885_28_uc_multiplex_mode"},
    {11, 4320, 360, "p53832_32_f_zero_calibration_duration/p53832_32_f_zero_calibration_duration"},
    {13, 4680, 360, "p53836_32_2__phase_scaling/p53836_32_2__phase_scaling"},
    {14, 5040, 360, kPassword},
};

TEST_F(GeneralPagesTest, ConfigurationPageShowsItsFourteenRowsOnEveryConfiguration) {
    for (const char* code : {kOrderCodeA, kOrderCodeB}) {
        SCOPED_TRACE(code);
        // Must precede OpenPage, so that the page opens on the configuration under test. The id
        // below contains the code, which gives each pass a page id of its own.
        MapOrderCode(code);
        const auto page = OpenPage("configuration", std::string("conf.") + code + "$");
        ASSERT_NE(page, nullptr);
        ExpectRows(*page, kConfigurationRows);
        // ExpectRows doesn't look at visibility, so this is what proves that none of the rows is
        // hidden.
        EXPECT_EQ(VisibleTags(*page).size(), 14u);
        // The multiplex mode is a value field.
        EXPECT_EQ(Row(*page, 9)->ControlType(), 1);
        // Releases this page before the next pass maps the other order code.
        page->IDtmActiveXControl_PrepareToRelease();
    }
}

// Enters a password through the row and then searches every output for it. Tracing starts before
// the page opens, so that both the opening and the edit fall within the trace.
TEST_F(GeneralPagesTest, RecordedTemperaturePasswordIsNeverShownTracedOrDocumented) {
    TraceOn();
    const auto page = OpenPage("configuration");
    ASSERT_NE(page, nullptr);
    const auto row = Row(*page, 14);
    EXPECT_TRUE(row->ValuePassword());
    // Another row of the page shows its value.
    EXPECT_FALSE(Row(*page, 5)->ValuePassword());

    // The checks search whole texts for this substring, so a replacement must not match a number
    // that the dump, picture, trace or document prints anyway.
    const std::string secret = "48213";
    ASSERT_TRUE(row->StartEdit());
    ASSERT_TRUE(row->Type(Variant(secret)));
    row->EndEdit(true);
    // Proves that the edit reached the model. Without it the searches below would also pass if the
    // value had been rejected.
    ASSERT_EQ(platform::CLng(Value(kPassword)), 48213);

    EXPECT_EQ(row->DisplayText(), framework::kMaskedValue);
    EXPECT_EQ(widgets::DumpControlTree(*page).find(secret), std::string::npos);
    EXPECT_EQ(ui::ControlPicture(*page).find(secret), std::string::npos);
    EXPECT_EQ(TraceText().find(secret), std::string::npos);
    folder.reset();  // the installation's files again, for the documentation's tree
    framework::FunctionCall documentation;
    documentation.SetFunctionId(10);
    const std::string document = dtm->IDtmDocumentation_GetDocumentation(documentation.GetXML());
    // This check and the next guard the search after them: an empty document, or one that left the
    // row out, would also lack the password.
    EXPECT_NE(document.find("DocumentVariable"), std::string::npos);
    EXPECT_NE(document.find(framework::kMaskedValue), std::string::npos);
    EXPECT_EQ(document.find(secret), std::string::npos);
    // It stays among the printed parameters: the print shows the masked row.
    EXPECT_EQ(PrintedTags(*page).size(), 14u);
}

using ui::oabim_Calib_H;
using ui::oabim_Calib_N;
using ui::oabim_Current_Out_A_N;
using ui::oabim_Digital_Status_Out_a_H;
using ui::oabim_Filter_N;
using ui::oabim_Scaling_N;
using ui::oabim_Selection_N;
using ui::oabim_Selftest_N;
using ui::oabim_Sensor_N;

TEST_F(GeneralPagesTest, DiagramPagesHighlightTheirOwnBlock) {
    struct Case {
        const char* page;
        // Only nine entries are given per case; the other five are zero, so blocks 9 to 13 are
        // expected to have image 0. The size must not be less than kOrientationBlockCount, which
        // bounds the loop that indexes it.
        std::array<int32_t, 14> blocks;
        int highlighted;
    };
    // The highlighted index must match the position of the _H constant in the list: 1 for the
    // first two pages, 8 for process_control, whose block 1 is the normal picture.
    const Case cases[] = {
        {"density",
         {oabim_Sensor_N, oabim_Calib_H, oabim_Filter_N, oabim_Selftest_N, oabim_Selection_N,
          oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, oabim_Current_Out_A_N},
         1},
        {"configuration",
         {oabim_Sensor_N, oabim_Calib_H, oabim_Filter_N, oabim_Selftest_N, oabim_Selection_N,
          oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, oabim_Current_Out_A_N},
         1},
        {"process_control",
         {oabim_Sensor_N, oabim_Calib_N, oabim_Filter_N, oabim_Selftest_N, oabim_Selection_N,
          oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, oabim_Digital_Status_Out_a_H},
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const auto page = OpenPage(c.page, std::string(c.page) + "$");
        ASSERT_NE(page, nullptr);
        const auto area =
            std::dynamic_pointer_cast<ui::ctlOrientationArea>(page->OrientationArea());
        ASSERT_NE(area, nullptr);
        // The area's id extends the page's own: a page opened as "density$" has the area
        // "density$.1$".
        EXPECT_EQ(area->InvokeId(), std::string(c.page) + "$.1$");
        std::vector<int> highlighted;
        for (int block = 0; block < ui::kOrientationBlockCount; ++block) {
            EXPECT_EQ(area->BlockImage(block), c.blocks[block]) << block;
            // Highlighted pictures have odd numbers, normal ones even.
            if (area->BlockImage(block) % 2 == 1) highlighted.push_back(block);
        }
        // Comparing the whole list also catches a second highlighted block. Image 0 is even, so
        // the blocks without a picture don't count.
        EXPECT_EQ(highlighted, std::vector<int>{c.highlighted});
        for (int label = 0; label < 3; ++label) EXPECT_EQ(area->LabelText(label), 0);
        // The one-row style: the diagram 125 pixels high inside the lower panel.
        EXPECT_EQ(area->Height(), 1875);
        // The panel is 300 units taller than the diagram: 1875 + 300 = 2175, where 1875 is 125
        // pixels at 15 units each.
        EXPECT_EQ(page->Item("Shape", 1)->Height(), 1875 + 300);
    }
}

}  // namespace
}  // namespace ui_pages_test
