// The measuring display pages on the real model: every row at its place after the alternatives
// are stacked, the rows the rules show for two configurations, and the unit step of every
// opening.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/gui_manager.h"
#include "framework/i_private_gui.h"
#include "framework/parameters.h"
#include "general_pages_fixture.h"

namespace ui_pages_test {
namespace {

using platform::Variant;

// The rows as the pages' tables list them: index, Top after opening, Left, tag.
const std::vector<ExpectedRow> kPage1Rows = {
    {0, 360, 360, "p42325_32_display_1_darstellung/p42325_32_display_1_darstellung"},
    {1, 1080, 360, "p42300_32_display_1_v_objektnummer/p42300_32_display_1_v_objektnummer"},
    {9, 1440, 360,
     "s43110_32_messbereich_disp1_durchflussgesc/p43101_32_0xxwert_geschwindigkeit_disp1"},
    {2, 1440, 360,
     "s43111_32_messbereich_disp1_volumendurchfl/p43103_32_0xxwert_volumendurchfluss_disp1"},
    {4, 1440, 360,
     "s43112_32_messbereich_disp1_massedurchflus/p43105_32_0xxwert_massendurchfluss_disp1"},
    {6, 1440, 360,
     "s43113_32_messbereich_disp1_spulentemperat/p43107_32_0xxwert_spulentemperatur_disp1"},
    {8, 1440, 360, "s43114_32_messbereich_disp1_dichte/p43109_32_0xxwert_dichte_disp1"},
    {28, 1440, 360, "s4660_32_range_disp1_line1__conc_1/p4653_32_0xxwert_conc_disp1_line1"},
    {30, 1440, 360, "s4661_32_range_disp1_line1__conc_2/p4653_32_0xxwert_conc_disp1_line1"},
    {32, 1440, 360, "s4662_32_range_disp1_line1__diag_1/p42971_32_0xxwert_diagnose_disp1"},
    {34, 1440, 360, "s4663_32_range_disp1_line1__diag_2/p42971_32_0xxwert_diagnose_disp1"},
    {36, 1440, 360, "s4664_32_range_disp1_line1__diag_3/p42971_32_0xxwert_diagnose_disp1"},
    {10, 1440, 5160,
     "s43110_32_messbereich_disp1_durchflussgesc/p43100_32_100xxwert_geschwindigkeit_disp1"},
    {3, 1440, 5160,
     "s43111_32_messbereich_disp1_volumendurchfl/p43102_32_100xxwert_volumendurchfl__disp1"},
    {5, 1440, 5160,
     "s43112_32_messbereich_disp1_massedurchflus/p43104_32_100xxwert_massendurchfluss_disp1"},
    {7, 1440, 5160,
     "s43113_32_messbereich_disp1_spulentemperat/p43106_32_100xxwert_spulentemperatur_disp1"},
    {11, 1440, 5160, "s43114_32_messbereich_disp1_dichte/p43108_32_100xxwert_dichte_disp1"},
    {29, 1440, 5160, "s4660_32_range_disp1_line1__conc_1/p4652_32_100xxwert_conc_disp1_line1"},
    {31, 1440, 5160, "s4661_32_range_disp1_line1__conc_2/p4652_32_100xxwert_conc_disp1_line1"},
    {33, 1440, 5160, "s4662_32_range_disp1_line1__diag_1/p42972_32_100xxwert_diagnose_disp1"},
    {35, 1440, 5160, "s4663_32_range_disp1_line1__diag_2/p42972_32_100xxwert_diagnose_disp1"},
    {37, 1440, 5160, "s4664_32_range_disp1_line1__diag_3/p42972_32_100xxwert_diagnose_disp1"},
    {12, 1800, 360, "s43115_32_display_1_begrenzung/p42303_32_display_1_untere_grenze"},
    {13, 1800, 5160, "s43115_32_display_1_begrenzung/p42302_32_display_1_obere_grenze"},
    {14, 2160, 360, "s43116_32_display_1_smu/p42305_32_display_1_smu_schwelle"},
    {15, 2160, 5160, "s43116_32_display_1_smu/p42306_32_display_1_smu_hysterese"},
    {16, 2520, 360, "p42304_32_display_1_zeitkonstante/p42304_32_display_1_zeitkonstante"},
    {17, 2880, 360,
     "p43117_32_display_1_format_l1_einzeilig/p43117_32_display_1_format_l1_einzeilig"},
    {18, 2880, 360,
     "p43118_32_display_1_format_l1_zweizeilig/p43118_32_display_1_format_l1_zweizeilig"},
    {19, 2880, 360,
     "p43119_32_display_1_format_l1_dreizeilig/p43119_32_display_1_format_l1_dreizeilig"},
    {20, 3600, 360, "p42745_32_display_1b_objekt_l2/p42745_32_display_1b_objekt_l2"},
    {21, 3600, 360, "p42329_32_display_1_objekt_l2/p42329_32_display_1_objekt_l2"},
    {26, 3600, 360, "p42850_32_display_1f_objekt_l2/p42850_32_display_1f_objekt_l2"},
    {22, 3960, 360, "p42331_32_display_1_format_l2/p42331_32_display_1_format_l2"},
    {23, 4680, 360, "p42746_32_display_1b_objekt_l3/p42746_32_display_1b_objekt_l3"},
    {24, 4680, 360, "p42332_32_display_1_objekt_l3/p42332_32_display_1_objekt_l3"},
    {27, 4680, 360, "p42858_32_display_1f_objekt_l3/p42858_32_display_1f_objekt_l3"},
    {25, 5040, 360, "p42334_32_display_1_format_l3/p42334_32_display_1_format_l3"},
};
// Rows with the same Top and Left are alternatives laid over each other: ten range rows start at
// 1440/360 and ten more at 1440/5160. The pairing by index differs from page 1, because index 30
// is here an object row at 1080. The second concentration range is therefore 32 and 31, not 30 and
// 31, and the diagnosis ranges follow as 34/33, 36/35 and 38/37.
const std::vector<ExpectedRow> kPage2Rows = {
    {0, 360, 360, "p42375_32_display_2_darstellung/p42375_32_display_2_darstellung"},
    {1, 1080, 360, "p42350_32_display_2_v_objektnummer/p42350_32_display_2_v_objektnummer"},
    {30, 1080, 360, "p23023_32_ui16_displayailine1/p23023_32_ui16_displayailine1"},
    {9, 1440, 360,
     "s43150_32_messbereich_disp2_durchflussgesc/p43141_32_0xxwert_geschwindigkeit_disp2"},
    {2, 1440, 360,
     "s43151_32_messbereich_disp2_volumendurchfl/p43143_32_0xxwert_volumendurchfluss_disp2"},
    {4, 1440, 360,
     "s43152_32_messbereich_disp2_massedurchflus/p43145_32_0xxwert_massendurchfluss_disp2"},
    {6, 1440, 360,
     "s43153_32_messbereich_disp2_spulentemperat/p43147_32_0xxwert_spulentemperatur_disp2"},
    {8, 1440, 360, "s43154_32_messbereich_disp2_dichte/p43149_32_0xxwert_dichte_disp2"},
    {28, 1440, 360, "s4680_32_range_disp2_line1__conc_1/p4673_32_0xxwert_conc_disp2_line1"},
    {32, 1440, 360, "s4681_32_range_disp2_line1__conc_2/p4673_32_0xxwert_conc_disp2_line1"},
    {34, 1440, 360, "s4682_32_range_disp2_line1__diag_1/p42974_32_0xxwert_diagnose_disp2"},
    {36, 1440, 360, "s4683_32_range_disp2_line1__diag_2/p42974_32_0xxwert_diagnose_disp2"},
    {38, 1440, 360, "s4684_32_range_disp2_line1__diag_3/p42974_32_0xxwert_diagnose_disp2"},
    {10, 1440, 5160,
     "s43150_32_messbereich_disp2_durchflussgesc/p43140_32_100xxwert_geschwindigkeit_disp2"},
    {3, 1440, 5160,
     "s43151_32_messbereich_disp2_volumendurchfl/p43142_32_100xxwert_volumendurchfl__disp2"},
    {5, 1440, 5160,
     "s43152_32_messbereich_disp2_massedurchflus/p43144_32_100xxwert_massendurchfluss_disp2"},
    {7, 1440, 5160,
     "s43153_32_messbereich_disp2_spulentemperat/p43146_32_100xxwert_spulentemperatur_disp2"},
    {11, 1440, 5160, "s43154_32_messbereich_disp2_dichte/p43148_32_100xxwert_dichte_disp2"},
    {29, 1440, 5160, "s4680_32_range_disp2_line1__conc_1/p4672_32_100xxwert_conc_disp2_line1"},
    {31, 1440, 5160, "s4681_32_range_disp2_line1__conc_2/p4672_32_100xxwert_conc_disp2_line1"},
    {33, 1440, 5160, "s4682_32_range_disp2_line1__diag_1/p42975_32_100xxwert_diagnose_disp2"},
    {35, 1440, 5160, "s4683_32_range_disp2_line1__diag_2/p42975_32_100xxwert_diagnose_disp2"},
    {37, 1440, 5160, "s4684_32_range_disp2_line1__diag_3/p42975_32_100xxwert_diagnose_disp2"},
    {12, 1800, 360, "s43155_32_display_2_begrenzung/p42353_32_display_2_untere_grenze"},
    {13, 1800, 5160, "s43155_32_display_2_begrenzung/p42352_32_display_2_obere_grenze"},
    {14, 2160, 360, "s43156_32_display_2_smu/p42355_32_display_2_smu_schwelle"},
    {15, 2160, 5160, "s43156_32_display_2_smu/p42356_32_display_2_smu_hysterese"},
    {16, 2520, 360, "p42354_32_display_2_zeitkonstante/p42354_32_display_2_zeitkonstante"},
    {17, 2880, 360,
     "p43157_32_display_2_format_l1_einzeilig/p43157_32_display_2_format_l1_einzeilig"},
    {18, 2880, 360,
     "p43158_32_display_2_format_l1_zweizeilig/p43158_32_display_2_format_l1_zweizeilig"},
    {19, 2880, 360,
     "p43159_32_display_2_format_l1_dreizeilig/p43159_32_display_2_format_l1_dreizeilig"},
    {20, 3600, 360, "p42747_32_display_2b_objekt_l2/p42747_32_display_2b_objekt_l2"},
    {21, 3600, 360, "p42379_32_display_2_objekt_l2/p42379_32_display_2_objekt_l2"},
    {26, 3600, 360, "p23024_32_ui16_displayailine2/p23024_32_ui16_displayailine2"},
    {22, 3960, 360, "p42381_32_display_2_format_l2/p42381_32_display_2_format_l2"},
    {23, 4680, 360, "p42748_32_display_2b_objekt_l3/p42748_32_display_2b_objekt_l3"},
    {24, 4680, 360, "p42382_32_display_2_objekt_l3/p42382_32_display_2_objekt_l3"},
    {27, 4680, 360, "p23025_32_ui16_displayailine3/p23025_32_ui16_displayailine3"},
    {25, 5040, 360, "p42384_32_display_2_format_l3/p42384_32_display_2_format_l3"},
};

// The range rows of both columns.
const std::vector<int> kRangeRows1 = {9,  2, 4, 6, 8,  28, 30, 32, 34, 36,
                                      10, 3, 5, 7, 11, 29, 31, 33, 35, 37};
// The object rows of lines 1 to 3 of measuring page 2.
const std::vector<int> kObjectRows2 = {1, 30, 20, 21, 26, 23, 24, 27};

constexpr const char* kObject1Page1 =
    "p42300_32_display_1_v_objektnummer/p42300_32_display_1_v_objektnummer";
// Path of row 0 on page 2. With the value 3 the test expects objects on all three display lines,
// so rows at 3600 and 4680 show as well as those at 1080.
constexpr const char* kModePage2 =
    "p42375_32_display_2_darstellung/p42375_32_display_2_darstellung";

// Records the names of the change notices the user interfaces receive.
class NoticeRecorder : public framework::IPrivateGUI {
  public:
    // Keeps the order of arrival and repeated names, since the unit test compares the sequence and
    // not just the set of names.
    std::vector<std::string> Names;
    bool IPrivateGUI_CloseGUI() override { return true; }
    void IPrivateGUI_LockStateChanged(bool) override {}
    void IPrivateGUI_ParameterChanged(const framework::DataElementPtr& element) override {
        // The name has the same group/parameter form as the paths given to Params().Item, which
        // lets the test compare the two directly.
        Names.push_back(element->IPrivateDataElement_Name());
    }
    void IPrivateGUI_ParameterSetChanged() override {}
    void IPrivateGUI_SetLanguage(int32_t) override {}
    void IPrivateGUI_ValidateParameters() override {}
};

// Opens each page once and compares all its rows with the table, then the labels the table leaves
// out, then the rows again after a resize. The last loop asks for the Top of hidden alternatives
// too, so all of a group must stand on the line, not only the row shown.
TEST_F(GeneralPagesTest, MeasuringPagesStackEachGroupOfAlternativesOnItsReferenceRow) {
    struct Case {
        const char* name;
        const std::vector<ExpectedRow>& rows;
        int rangeDots;       // the "..." of the range row
        int limitationDots;  // the "..." of the limitation row
    };
    // Label1 5 and Label1 6 change roles between the pages: on page 1 number 6 belongs to the
    // range row at 1440 and 5 to the limitation row at 1800, on page 2 it is the other way round.
    for (const Case& c :
         {Case{"meas__page__1", kPage1Rows, 6, 5}, Case{"meas__page__2", kPage2Rows, 5, 6}}) {
        SCOPED_TRACE(c.name);
        const auto page = OpenPage(c.name, std::string(c.name) + ".1$");
        // A fatal check, because every later line dereferences the page. It ends the whole test,
        // so page 2 is not looked at when page 1 fails to open.
        ASSERT_NE(page, nullptr);
        ExpectRows(*page, c.rows);
        EXPECT_EQ(page->Item("Label1", c.rangeDots)->Top(), 1440);
        EXPECT_EQ(page->Item("Label1", c.limitationDots)->Top(), 1800);
        // The tops of the labels must match the row pairs they belong to: 1440 for the ranges,
        // 1800 for rows 12 and 13, 2160 for rows 14 and 15.
        EXPECT_EQ(page->Item("DblValBinder", 0)->Top(), 2160);
        for (const auto& label :
             {page->Item("Label1", 5), page->Item("Label1", 6), page->Item("DblValBinder", 0)}) {
            EXPECT_TRUE(label->Visible());
        }
        // Resize places the panel; the rows stay where the page put them.
        page->SetWidth(7000);
        page->RaiseEvent("Resize");
        // The shape is ten units wider than the page: 7000 gives 7010.
        EXPECT_EQ(page->Item("Shape", 0)->Width(), 7010);
        for (const ExpectedRow& e : c.rows) EXPECT_EQ(Row(*page, e.Index)->Top(), e.Top) << e.Tag;
    }
}

TEST_F(GeneralPagesTest, MeasuringPage1ShowsTheRangeOfWhatLineOneShows) {
    const auto page = OpenPage("meas__page__1");
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* name;
        int object;
        // Compared as a vector, so the indexes must come in the order of kRangeRows1, with the
        // left column's row first.
        std::vector<int> shown;
    };
    // The pairs are not always neighbours: density has its 0 % value in row 8 and its 100 % value
    // in row 11, because 9 and 10 belong to the flow velocity.
    const Case cases[] = {
        {"volume flow", 21, {2, 3}},
        {"density", 24, {8, 11}},
        {"flow velocity", 20, {9, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetValue(kObject1Page1, Variant(c.object));
        EXPECT_EQ(VisibleOf(*page, kRangeRows1), c.shown);
        for (const int index : c.shown) EXPECT_EQ(Row(*page, index)->Top(), 1440);
    }
}

// The counter selection comes from the order code, so each code is mapped and its page opened
// anew. Which object rows show is compared through kObjectRows2, whose order the expected lists
// follow, for example 1, 30, 26, 27.
TEST_F(GeneralPagesTest, MeasuringPage2ShowsTheLineObjectsOfTheCounterSelection) {
    struct Case {
        const char* code;
        std::vector<int> shown;
        bool function;
    };
    // Counter-1 selection 2: the plain objects; selection 3: the AI lines, which overlay the
    // object of line 1, and no function row.
    const Case cases[] = {{kOrderCodeA, {1, 21, 24}, true}, {kOrderCodeB, {1, 30, 26, 27}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        MapOrderCode(c.code);
        // Order code and mode are in the model before the page opens, so the rows are judged as
        // the opening leaves them. The mode is set even for kOrderCodeB, where its row is hidden.
        SetValue(kModePage2, Variant(3));
        const auto page = OpenPage("meas__page__2", std::string("nav.") + c.code + "$");
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(VisibleOf(*page, kObjectRows2), c.shown);
        EXPECT_EQ(Row(*page, 0)->Visible(), c.function);
        // The two rows must share the line under both codes, also under kOrderCodeA, where row 30
        // is hidden.
        EXPECT_EQ(Row(*page, 30)->Top(), Row(*page, 1)->Top());
        // Ends this page before the next order code is mapped, so only one page of the test is
        // open at a time.
        page->IDtmActiveXControl_PrepareToRelease();
    }
}

// Each opening has to bring nInitUnit in line with nUnit for five 100 % values and send one notice
// for each, in table order, without marking the data set as changed. The units are set apart
// before both openings, and the last part proves that the status does react to a real change.
TEST_F(GeneralPagesTest, MeasuringPagesAnnounceTheirRangeUnitsOnEveryOpeningOnly) {
    struct Case {
        const char* name;
        std::vector<std::string> elements;
    };
    // The same parameter occurs under several groups, such as p4652 under s4660 and s4661. Each
    // path counts as its own element and must be announced by itself.
    const Case cases[] = {
        {"meas__page__1",
         {"s4660_32_range_disp1_line1__conc_1/p4652_32_100xxwert_conc_disp1_line1",
          "s4661_32_range_disp1_line1__conc_2/p4652_32_100xxwert_conc_disp1_line1",
          "s4662_32_range_disp1_line1__diag_1/p42972_32_100xxwert_diagnose_disp1",
          "s4663_32_range_disp1_line1__diag_2/p42972_32_100xxwert_diagnose_disp1",
          "s4664_32_range_disp1_line1__diag_3/p42972_32_100xxwert_diagnose_disp1"}},
        {"meas__page__2",
         {"s4680_32_range_disp2_line1__conc_1/p4672_32_100xxwert_conc_disp2_line1",
          "s4681_32_range_disp2_line1__conc_2/p4672_32_100xxwert_conc_disp2_line1",
          "s4682_32_range_disp2_line1__diag_1/p42975_32_100xxwert_diagnose_disp2",
          "s4683_32_range_disp2_line1__diag_2/p42975_32_100xxwert_diagnose_disp2",
          "s4684_32_range_disp2_line1__diag_3/p42975_32_100xxwert_diagnose_disp2"}},
    };
    const auto recorder = std::make_shared<NoticeRecorder>();
    Ctx().GUIManager()->AddGUI("recorder", recorder, false);
    // Without change tracking the status would stay 0 whatever a page did, and the checks below
    // would prove nothing.
    ASSERT_TRUE(Params().TrackChanges());
    // A known start, so that 0 after an opening means that nothing was marked.
    datamodel::AsDataElement(Params().Item("DataStatus"))->TransientValue = Variant(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second pass shows that the alignment is not done only once for the model.
        for (int opening = 1; opening <= 2; ++opening) {
            SCOPED_TRACE(opening);
            // Shown in kg/m3, last taken in g/cm3.
            for (const std::string& path : c.elements) {
                const auto element = datamodel::AsDataElement(Params().Item(path));
                element->nUnit = 92;
                element->nInitUnit = 91;
            }
            // Cleared after the units are set and directly before the opening, so the list holds
            // only what the opening sends.
            recorder->Names.clear();
            const auto page =
                OpenPage(c.name, std::string(c.name) + "." + std::to_string(opening) + "$");
            ASSERT_NE(page, nullptr);
            std::vector<std::string> announced;
            // Other elements may be announced as well and are ignored. Order and repeats among the
            // five are kept, so a missing, doubled or misplaced notice fails the comparison.
            for (const std::string& name : recorder->Names) {
                if (std::find(c.elements.begin(), c.elements.end(), name) != c.elements.end()) {
                    announced.push_back(name);
                }
            }
            EXPECT_EQ(announced, c.elements);
            for (const std::string& path : c.elements) {
                const auto element = datamodel::AsDataElement(Params().Item(path));
                // nInitUnit started at 91 against an nUnit of 92, so they are equal only if the
                // opening changed one of them.
                EXPECT_EQ(element->nInitUnit, element->nUnit) << path;
            }
            // Nothing changed a value: the data set is not marked changed.
            EXPECT_EQ(DataStatus(), 0);
            page->IDtmActiveXControl_PrepareToRelease();
        }
    }
    // A real change still marks it.
    const std::string range = cases[0].elements[0];
    // Adding to the present value makes the write a real change without the test having to know
    // the default.
    SetValue(range, Variant(platform::CDbl(Value(range)) + 1.5));
    EXPECT_EQ(DataStatus(), 2);
}

}  // namespace
}  // namespace ui_pages_test
