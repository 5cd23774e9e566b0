// The units page and the two display pages on the real model: rows, the free-unit rows that
// follow their unit selection, the display page's own row layout and the " ±" of the graphic
// page.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datamodel/data_model.h"
#include "framework/hart_units.h"
#include "general_pages_fixture.h"
#include "ui/pages/page_display.h"
#include "widgets/form.h"
#include "widgets/standard_controls.h"
#include "widgets/user_control.h"

namespace ui_pages_test {
namespace {

using platform::Variant;

// Opens the units, display and graphic pages on a real instance, sets values in the model or types
// them into rows, and reads back visibility, placement, error flags and unit conversions. The path
// constants tie page rows to model elements, and kUnitsRows serves both the layout check and the
// later check that hiding moves no row. The test of refused factors goes on through a device write
// and a save and reload into a second instance. The test of LayoutParameterControls needs no
// instance and works on a small form built by hand.
constexpr const char* kVolumeFlowUnit =
    "p42206_32_einheitxvolumendurchfluss/p42206_32_einheitxvolumendurchfluss";
constexpr const char* kMassFlowUnit =
    "p42210_32_einheitxmassendurchfluss/p42210_32_einheitxmassendurchfluss";
constexpr const char* kFlowSpeedUnit =
    "p42202_32_einheitxgeschwindigkeit/p42202_32_einheitxgeschwindigkeit";
constexpr const char* kTemperatureUnit =
    "p42214_32_einheitxtemperatur/p42214_32_einheitxtemperatur";
constexpr const char* kVolumeUnit = "p42198_32_einheitxvolumen/p42198_32_einheitxvolumen";
constexpr const char* kMassUnit = "p42199_32_einheitxmasse/p42199_32_einheitxmasse";
constexpr const char* kDensityUnit = "p42197_32_einheitxdichte/p42197_32_einheitxdichte";
// Free units come as a text and a factor each, for volume flow, mass flow, volume, mass and
// density. Flow speed and temperature have no such pair among the rows of the page.
constexpr const char* kVolumeFlowText =
    "p32391_32_user_unit_text_volumenfluss/p32391_32_user_unit_text_volumenfluss";
constexpr const char* kVolumeFlowFactor =
    "p32389_32_user_unit_factor_volumenfluss/p32389_32_user_unit_factor_volumenfluss";
constexpr const char* kMassFlowText =
    "p32399_32_user_unit_text_massefluss/p32399_32_user_unit_text_massefluss";
constexpr const char* kMassFlowFactor =
    "p32397_32_user_unit_faktor_massefluss/p32397_32_user_unit_faktor_massefluss";
constexpr const char* kVolumeText =
    "p32383_32_user_unit_text_volume/p32383_32_user_unit_text_volume";
constexpr const char* kVolumeFactor =
    "p32381_32_user_unit_factor_volume/p32381_32_user_unit_factor_volume";
constexpr const char* kMassText = "p32387_32_user_unit_text_mass/p32387_32_user_unit_text_mass";
constexpr const char* kMassFactor =
    "p32385_32_user_unit_factor_mass/p32385_32_user_unit_factor_mass";
constexpr const char* kDensityText =
    "p32403_32_user_unit_text_dichte/p32403_32_user_unit_text_dichte";
constexpr const char* kDensityFactor =
    "p32401_32_user_unit_faktor_dichte/p32401_32_user_unit_faktor_dichte";

// Each entry is index, top, left and tag, sorted by place on the page and not by index. The
// columns stand at left 360 and 4560. Rows of one group are 360 apart and the next group starts
// 480 further down: 360, 720, 1080, then 1560. Index 3 does not occur, so nineteen rows end at
// index 19.
const std::vector<ExpectedRow> kUnitsRows = {
    {0, 360, 360, kVolumeFlowUnit},     {5, 360, 4560, kVolumeUnit},
    {10, 720, 360, kVolumeFlowText},    {14, 720, 4560, kVolumeText},
    {11, 1080, 360, kVolumeFlowFactor}, {15, 1080, 4560, kVolumeFactor},
    {1, 1560, 360, kMassFlowUnit},      {6, 1560, 4560, kMassUnit},
    {12, 1920, 360, kMassFlowText},     {16, 1920, 4560, kMassText},
    {13, 2280, 360, kMassFlowFactor},   {17, 2280, 4560, kMassFactor},
    {2, 2760, 360, kFlowSpeedUnit},     {7, 2760, 4560, kDensityUnit},
    {18, 3120, 4560, kDensityText},     {19, 3480, 4560, kDensityFactor},
    {4, 3960, 360, kTemperatureUnit},   {8, 5160, 360, "Length_Unit"},
    {9, 5160, 4560, "Time_Unit"},
};

TEST_F(GeneralPagesTest, UnitsPageHoldsNineteenRowsInIndexOrder) {
    const auto page = OpenPage("units");
    ASSERT_NE(page, nullptr);
    ExpectRows(*page, kUnitsRows);
    std::vector<int> indices;
    for (const auto& [index, tag] : FormRows(*page)) indices.push_back(index);
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                         18, 19}));
    // Printing follows the form, the displayed list the columns from top to bottom.
    const std::vector<std::string> printed = PrintedTags(*page);
    ASSERT_EQ(printed.size(), 19u);
    // Four tags are enough to tell index order from page order: they are the rows 0, 1, 2 and 4,
    // while by place row 10 would come second in the left column.
    EXPECT_EQ(std::vector<std::string>(printed.begin(), printed.begin() + 4),
              (std::vector<std::string>{kVolumeFlowUnit, kMassFlowUnit, kFlowSpeedUnit,
                                        kTemperatureUnit}));
    const std::vector<std::string> displayed = DisplayedNames(*page);
    // The left column is read to its end before the right one starts: nine rows down to
    // Length_Unit at top 5160, then ten from the volume unit at top 360 down to Time_Unit.
    const std::vector<std::string> columns = {
        kVolumeFlowUnit, kVolumeFlowText, kVolumeFlowFactor, kMassFlowUnit, kMassFlowText,
        kMassFlowFactor, kFlowSpeedUnit,  kTemperatureUnit,  "Length_Unit", kVolumeUnit,
        kVolumeText,     kVolumeFactor,   kMassUnit,         kMassText,     kMassFactor,
        kDensityUnit,    kDensityText,    kDensityFactor,    "Time_Unit"};
    EXPECT_EQ(displayed, columns);
    EXPECT_FALSE(page->Item("lblRemarkLenTimeUnit")->Caption().empty());
}

// Takes each selection from a standard code to its user code and back, and types a unit text while
// the user code is set. Only the two rows that belong to the selection are looked at in each case.
TEST_F(GeneralPagesTest, UnitsPageShowsAFreeUnitOnlyWhileItsSelectionHoldsTheUserCode) {
    const auto page = OpenPage("units");
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* selection;
        int userCode;
        int standardCode;
        // textRow and factorRow are control indices as in kUnitsRows, not positions in that table.
        int textRow;
        int factorRow;
    };
    const Case cases[] = {
        {kVolumeFlowUnit, 245, 24, 10, 11}, {kMassFlowUnit, 247, 70, 12, 13},
        {kVolumeUnit, 242, 241, 14, 15},    {kMassUnit, 244, 240, 16, 17},
        {kDensityUnit, 248, 92, 18, 19},
    };
    auto& units = dtm->DataModel()->HartUnits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        const auto text = Row(*page, c.textRow);
        const auto factor = Row(*page, c.factorRow);
        // The free-unit text keeps lower case and the element's seven characters.
        EXPECT_FALSE(text->ValueUpperCase());
        EXPECT_EQ(text->ValueMaxLength(), 7);
        EXPECT_TRUE(factor->ValueUpperCase());

        // Starting from a standard code makes the case independent of the value the data set was
        // opened with, so the step to the user code is a real change.
        SetValue(c.selection, Variant(c.standardCode));
        EXPECT_EQ(VisibleOf(*page, {c.textRow, c.factorRow}), std::vector<int>{});
        SetValue(c.selection, Variant(c.userCode));
        EXPECT_EQ(VisibleOf(*page, {c.textRow, c.factorRow}),
                  (std::vector<int>{c.textRow, c.factorRow}));

        // Typed in while the user unit is selected, the text defines the unit.
        ASSERT_TRUE(text->StartEdit());
        // Five characters fit the limit of seven, and the mixed case would show any conversion to
        // upper case.
        ASSERT_TRUE(text->Type(Variant("my/Un")));
        text->EndEdit(true);
        EXPECT_EQ(platform::CStr(Value(text->ParameterTag())), "my/Un");
        EXPECT_EQ(units.UnitText(c.userCode), "my/Un");
        // Defining the text must not move the selection away from the user code.
        EXPECT_EQ(platform::CLng(Value(c.selection)), c.userCode);

        SetValue(c.selection, Variant(c.standardCode));
        EXPECT_EQ(VisibleOf(*page, {c.textRow, c.factorRow}), std::vector<int>{});
    }
    // Hidden rows leave their places empty: no row moves.
    for (const ExpectedRow& e : kUnitsRows) EXPECT_EQ(Row(*page, e.Index)->Top(), e.Top) << e.Tag;
}

// Follows one factor through four stages: refused input at the row, a write to the device, a 0 set
// past the row, and a save with reload. The conversion from code 28 to 245 is measured after the
// input, after the new text and after the reload, to show which factor is really in use.
TEST_F(GeneralPagesTest, UnitsPageRefusesAnUnusableFactorAndStillTakesANewText) {
    StartDevice();
    ASSERT_TRUE(Connect());
    const auto page = OpenPage("units");
    ASSERT_NE(page, nullptr);
    auto& units = dtm->DataModel()->HartUnits();
    // The text and factor rows of the volume flow are shown only while code 245 is selected, so
    // this has to come before any editing.
    SetValue(kVolumeFlowUnit, Variant(245));
    const auto factor = Row(*page, 11);
    const auto element = datamodel::AsDataElement(Params().Item(kVolumeFlowFactor));
    // Taken while the initial factor 10 is in force; the later conversions are compared with this
    // number.
    const double hectolitres = units.Convert(1.0, 28, 245);  // per m3/s

    // The limits are those of a Single. 1e-50 lies below its smallest value, about 1.4e-45, and
    // rounds to 0; 1e-44 can still be held, but only below the normal range, which starts near
    // 1.2e-38; 1e39 exceeds the maximum of about 3.4e38 and so gets the other error.
    const struct {
        const char* typed;
        datamodel::StatusFlagValue error;
    } refused[] = {
        {"0", datamodel::sfInputOutOfRange},     {"-2", datamodel::sfInputOutOfRange},
        {"1e-50", datamodel::sfInputOutOfRange},  // 0 as a Single
        {"1e-44", datamodel::sfInputOutOfRange},  // below the least normal Single
        {"1e39", datamodel::sfInputNotANumber},   // no Single at all
    };
    for (const auto& [typed, error] : refused) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(factor->StartEdit());
        // The row takes each of these texts while it is being edited. The refusal is read from the
        // element after EndEdit.
        ASSERT_TRUE(factor->Type(Variant(typed)));
        factor->EndEdit(true);
        EXPECT_EQ(element->StatusFlags() & datamodel::sfInputErrorMask, error);
        // A refused input leaves the previous value in the element, so only the error flag tells
        // that something was typed.
        EXPECT_DOUBLE_EQ(platform::CDbl(element->TransientValue), 10.0);
        EXPECT_DOUBLE_EQ(units.Convert(1.0, 28, 245), hectolitres);
    }

    // The write leaves the factor out, and the data set does not take it.
    device->ClearRequests();
    int done = 0;
    // Subscribed before the write starts, so that its end cannot be missed.
    const auto id = page->ReadWriteBar()->Subscribe("TransferDone", [&] { ++done; });
    ASSERT_TRUE(dynamic_cast<framework::IPrivateGUIReadWriteSaveLoad&>(*page)
                    .IPrivateGUIReadWriteSaveLoad_WriteParameter());
    RunUntil([&] { return done > 0; });
    // The handler holds a reference to the local done, which is destroyed before page, so it must
    // not stay subscribed.
    page->ReadWriteBar()->Unsubscribe(id);
    for (const auto& request : device->Requests()) {
        const auto& data = request.Data;
        if (request.Command != 128 || data.size() < 3 || (data[3] & 1) == 0) continue;
        // The first two bytes are a number with the high byte first: 0x7E and 0x85 give 32389, the
        // number in the path of the volume flow factor.
        EXPECT_NE(data[0] << 8 | data[1], 32389) << "the factor was written";
    }

    // A factor of 0 that arrives otherwise (an import) is kept and marked; a new text typed
    // afterwards names the unit at once, with its old factor, and so after reopening.
    SetValue(kVolumeFlowFactor, Variant(0.0f));
    EXPECT_EQ(element->StatusFlags() & datamodel::sfInputErrorMask, datamodel::sfInputOutOfRange);
    const auto text = Row(*page, 10);
    ASSERT_TRUE(text->StartEdit());
    ASSERT_TRUE(text->Type(Variant("zz/s")));
    text->EndEdit(true);
    EXPECT_EQ(units.UnitText(245), "zz/s");
    EXPECT_DOUBLE_EQ(units.Convert(1.0, 28, 245), hectolitres);
    // Row 0 is the volume flow selection. Its list of choices must offer the new text on the page
    // that is already open.
    EXPECT_NE(Row(*page, 0)->ValueList().find("zz/s"), std::string::npos);

    platform::PropertyBag bag;
    // At this point the element still holds the factor 0, so the bag carries a value that the load
    // has to refuse.
    ASSERT_TRUE(dtm->Class_WriteProperties(bag));
    const auto reopened = dtm::CreateDTMMain();
    // The stored properties go in first, then the environment and the user. The data model is read
    // only after all three.
    ASSERT_TRUE(reopened->Class_ReadProperties(bag));
    ASSERT_TRUE(reopened->IDtm_Environment(dtm_main_test::kSystemTag, frame));
    ASSERT_TRUE(reopened->IDtm_Config(dtm_main_test::kMaintenanceUser));
    const auto& reopenedUnits = reopened->DataModel()->HartUnits();
    EXPECT_EQ(reopenedUnits.UnitText(245), "zz/s");
    EXPECT_DOUBLE_EQ(reopenedUnits.Convert(1.0, 28, 245), hectolitres);
    // The saved factor 0 is refused at the load: the factor is the initial one, unmarked, and
    // the load names it.
    const auto reopenedFactor = reopened->DTMContext()->Parameters()->Item(kVolumeFlowFactor);
    EXPECT_EQ(reopenedFactor->IPrivateDataElement_StatusFlags() & datamodel::sfInputErrorMask, 0);
    EXPECT_EQ(platform::CDbl(reopenedFactor->IPrivateDataElement_TransientValue()), 10.0);
    const auto& named = reopened->DTMContext()->RefusedStoredValues();
    EXPECT_NE(std::find(named.begin(), named.end(), kVolumeFlowFactor), named.end());
    // This instance was created by the test and not through the fixture, so the test releases it
    // itself.
    reopened->IDtm_PrepareToRelease();
}

TEST_F(GeneralPagesTest, DisplayPageLaysOutItsRowAndResizeMovesOnlyThePanel) {
    const auto page = OpenPage("display");
    ASSERT_NE(page, nullptr);
    // The only row stands in the first place, at top 450, although its index is 2. Its place and
    // size are those that mode 1 of LayoutParameterControls gives a first row in the test further
    // down.
    ExpectRows(*page, {{2, 450, 315, "p43162_32_standardanzeige/p43162_32_standardanzeige"}});
    const auto row = Row(*page, 2);
    EXPECT_EQ(row->Width(), 4000);
    EXPECT_EQ(row->Height(), 315);
    EXPECT_EQ(row->LabelWidth(), -50);
    EXPECT_TRUE(row->Visible());

    page->SetWidth(6000);
    page->RaiseEvent("Resize");
    // The panel is 10 wider than the page: 6000 gives 6010.
    EXPECT_EQ(page->Item("Shape", 0)->Width(), 6010);
    EXPECT_EQ(row->Top(), 450);
    EXPECT_EQ(row->Left(), 315);
}

// A form of three rows held out of index order, and one control that is no row.
const widgets::FormRow kLayoutForm[] = {
    {nullptr, "", -1, "", 0, 0, 5000, 5000, ""},
    {widgets::New<framework::ctlParameter>, "ctlParameter", 2, "", 900, 100, 100, 100, ""},
    {widgets::New<framework::ctlParameter>, "ctlParameter", 0, "", 900, 200, 100, 100, ""},
    {widgets::New<widgets::Label>, "lblOther", -1, "", 900, 300, 100, 100, ""},
    {widgets::New<framework::ctlParameter>, "ctlParameter", 1, "", 900, 300, 100, 100, ""},
};

// The form holds the rows as 2, 0, 1 with tops 100, 200, 300. Stacking by form order or by the old
// tops would both put row 2 first; only sorting by index gives row 0 the first place.
TEST(LayoutParameterControls, StacksTheRowsInIndexOrder) {
    struct Case {
        int mode;
        std::vector<int> tops;  // of the rows 0, 1, 2
        int left;
    };
    // Mode 1 steps down by 345, the row height 315 plus a gap of 30: 450, 795, 1140. Mode 2 puts
    // all three rows at the start height, and their left is the 900 the form gave them.
    for (const Case& c : {Case{1, {450, 795, 1140}, 315}, Case{2, {450, 450, 450}, 900}}) {
        SCOPED_TRACE(c.mode);
        // Each mode gets a newly built form, because the layout overwrites the places and sizes it
        // finds.
        const auto host = std::make_shared<widgets::UserControl>("LayoutForm");
        widgets::UserControl& form = *host;
        widgets::BuildForm(form, kLayoutForm);
        ui::pages::LayoutParameterControls(450, form.Controls(), c.mode);
        for (int index = 0; index < 3; ++index) {
            const auto row = form.Get<framework::ctlParameter>("ctlParameter", index);
            EXPECT_EQ(row->Top(), c.tops[index]) << index;
            EXPECT_EQ(row->Left(), c.left) << index;
            EXPECT_EQ(row->Width(), 4000);
            EXPECT_EQ(row->Height(), 315);
            EXPECT_EQ(row->LabelWidth(), -50);
        }
        // A control that is no row keeps its own top and takes no place in the stack.
        EXPECT_EQ(form.Item("lblOther")->Top(), 300);
    }
}

TEST_F(GeneralPagesTest, GraphicPageShowsThePlusMinusForScalingModeZeroOnly) {
    constexpr const char* kMode =
        "p14400_32_skalierungsmode_grafik/p14400_32_skalierungsmode_grafik";
    constexpr const char* kTimeScale = "p14403_32_skalierung_zeit/p14403_32_skalierung_zeit";
    // Opened while the mode is neither 0 nor 1: the label keeps its design-time state.
    SetValue(kMode, Variant(2));
    const auto page = OpenPage("graphic_page");
    ASSERT_NE(page, nullptr);
    ExpectRows(*page,
               {{0, 1080, 360, kTimeScale},
                {2, 360, 360, kMode},
                {9, 720, 360, "s14404_32_skalierung_y/p14401_32_skalierung_y_x_mittelwert"},
                {10, 720, 5160, "s14404_32_skalierung_y/p14402_32_skalierung_y_x_xxx_bereich"}});
    const auto label = page->Item("DblValBinder", 0);
    // Mode 2 does not decide about the label, so it is still visible as designed.
    EXPECT_TRUE(label->Visible());

    struct Step {
        const char* name;
        int mode;
        bool visible;
    };
    // The order matters: mode 2 follows once after mode 1 and once after mode 0, which shows that
    // it keeps either state and does not set one of its own.
    const Step steps[] = {{"mode 1 hides", 1, false},
                          {"mode 2 leaves it hidden", 2, false},
                          {"mode 0 shows", 0, true},
                          {"mode 2 leaves it shown", 2, true},
                          {"mode 1 hides again", 1, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        SetValue(kMode, Variant(s.mode));
        EXPECT_EQ(label->Visible(), s.visible);
    }
    // Any change notice reads the mode again, not only the mode's own.
    datamodel::AsDataElement(Params().Item(kMode))->TransientValue = Variant(0);
    // The last step left the label hidden, and the mode 0 was put straight into the element, past
    // SetValue. Writing the time scale back with its own value supplies the notice that brings the
    // label up to date.
    SetValue(kTimeScale, Value(kTimeScale));
    EXPECT_TRUE(label->Visible());
}

}  // namespace
}  // namespace ui_pages_test
