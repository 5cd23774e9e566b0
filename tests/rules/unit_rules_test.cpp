// User-unit rules on the real model: selection shows factor and text; a depth-1 factor or text
// change redefines the unit, whichever unit element names it, through the intermediate unit and
// carries the values held in it over; unusable factors keep the old factor and mark the factor
// while it is shown; an unchanged definition converts nothing.
#include "rules/unit_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "datamodel/hart_units_source.h"
#include "datamodel/value_types.h"
#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

struct Row {
    int Code;
    std::string Unit, Factor, Text, Help;
    double InitialFactor;
    std::string InitialText;
    int Base, Other;  // the unit element's base unit, and a HART code of the quantity
};
const std::vector<Row> kRows{
    {245, ValueMember("p42206_32_einheitxvolumendurchfluss"),
     ValueMember("p32389_32_user_unit_factor_volumenfluss"),
     ValueMember("p32391_32_user_unit_text_volumenfluss"), "volume_flow_help", 10, "hl/s", 28, 19},
    {247, ValueMember("p42210_32_einheitxmassendurchfluss"),
     ValueMember("p32397_32_user_unit_faktor_massefluss"),
     ValueMember("p32399_32_user_unit_text_massefluss"), "mass_flow_help", 1, "kg/s", 73, 75},
    {242, ValueMember("p42198_32_einheitxvolumen"),
     ValueMember("p32381_32_user_unit_factor_volume"),
     ValueMember("p32383_32_user_unit_text_volume"), "volume_help", 10, "hl", 43, 41},
    {244, ValueMember("p42199_32_einheitxmasse"), ValueMember("p32385_32_user_unit_factor_mass"),
     ValueMember("p32387_32_user_unit_text_mass"), "mass_help", 1, "kg", 61, 60},
    {248, ValueMember("p42197_32_einheitxdichte"), ValueMember("p32401_32_user_unit_faktor_dichte"),
     ValueMember("p32403_32_user_unit_text_dichte"), "density_help", 1, "kg/m³", 92, 91},
};
const Row& kVolumeFlow = kRows[0];
const std::string kDensityLimitUnit =
    "s42463_32_grenzwert_a_leitfaehigkeit/p42218_32_einheitxdichte";

class UnitRulesTest : public RealModelTest {
  protected:
    void SetUp() override {
        RealModelTest::SetUp();
        // The unit table and the status flags are no part of the model's reset.
        for (const Row& row : kRows) {
            Units().AddUnit(row.Code, row.InitialFactor, 0, 0, row.InitialText, row.Help);
            ClearInputError(row.Factor);
        }
        M().Params().SetTrackChanges(true);
        M().Params().SetDeviceUpdate(false);
        // The built model has not run the whole-data-set pass that gives a coupled copy its
        // source's code: the density limit's copy would hold a default its list lacks.
        M().Set(kDensityLimitUnit, M().Element(kRows[4].Unit)->TransientValue);
    }
    void TearDown() override {
        for (const Row& row : kRows) ClearInputError(row.Factor);
    }

    static framework::HartUnits& Units() { return *datamodel::HartUnitsOf(M().Ctx()); }
    // The mark is the factor's value's own: a factor an earlier test left unusable is given a
    // usable one again, in the shared model, and its unit hidden as the rules leave it.
    static void ClearInputError(const std::string& path) {
        const datamodel::DataElementRef factor = M().Element(path);
        if (factor->StatusFlags() & datamodel::sfInputErrorMask) {
            factor->StoreGivenValue(Variant(1.0f));
        }
    }
    static int InputError(const std::string& path) {
        return M().Element(path)->StatusFlags() & datamodel::sfInputErrorMask;
    }
    // User units per base unit, as the table converts.
    static double FactorOf(const Row& row) { return Units().Convert(1.0, row.Base, row.Code); }

    // A change as the framework reports it (depth 1), and one the rules see at another depth.
    static void Change(const std::string& path, const Variant& value) {
        M().Set(path, value);
        M().Params().DataChanged(M().Element(path), "");
    }
    static void ChangeAtDepth(const std::string& path, const Variant& value, int32_t depth) {
        M().Set(path, value);
        M().Recorder->EvaluateParamDependencies(M().Element(path), M().Ctx(), depth);
    }

    // The first unit-dependent element of the row's unit element, holding `value` in the user
    // unit.
    static datamodel::DataElementRef DependentInUserUnit(const Row& row, float value) {
        const std::vector<std::string> dependents = M().Element(row.Unit)->UnitDependedParameters();
        EXPECT_FALSE(dependents.empty());
        const datamodel::DataElementRef dependent = M().Element(dependents.front());
        dependent->nUnit = static_cast<uint8_t>(row.Code);
        dependent->TransientValue = Variant(value);
        return dependent;
    }
};

TEST_F(UnitRulesTest, SelectingTheUserUnitShowsItsElementsAndDefinesIt) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.Unit);
        M().Reset();
        M().SetValid(row.Factor, false);
        M().SetValid(row.Text, false);
        M().Set(row.Factor, Variant(2.5f));
        M().Set(row.Text, Variant("usr"));
        Change(row.Unit, Variant(static_cast<uint8_t>(row.Code)));
        EXPECT_TRUE(M().Valid(row.Factor));
        EXPECT_TRUE(M().Valid(row.Text));
        EXPECT_EQ(Units().UnitText(row.Code), "usr");
        EXPECT_DOUBLE_EQ(FactorOf(row), 2.5);
        // The unit list offers the user unit under its new text.
        EXPECT_EQ(M().Element(row.Unit)->GetDisplayValue(Variant(row.Code), M().Ctx()), "usr");

        // Any other code, or none, hides them and leaves the table alone.
        for (const Variant& other : {Variant(static_cast<uint8_t>(row.Other)), Variant()}) {
            M().Set(row.Factor, Variant(7.0f));
            Change(row.Unit, other);
            EXPECT_FALSE(M().Valid(row.Factor));
            EXPECT_FALSE(M().Valid(row.Text));
            EXPECT_DOUBLE_EQ(FactorOf(row), 2.5);
        }
    }
}

TEST_F(UnitRulesTest, FactorIsPassedAsASingle) {
    M().Set(kVolumeFlow.Factor, Variant(0.1));
    Change(kVolumeFlow.Unit, Variant(uint8_t{245}));
    EXPECT_DOUBLE_EQ(FactorOf(kVolumeFlow), static_cast<double>(0.1f));
    EXPECT_NE(FactorOf(kVolumeFlow), 0.1);
}

TEST_F(UnitRulesTest, DepthOneRedefinitionCarriesDependentValuesOver) {
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.Unit);
        M().Reset();
        M().Set(row.Unit, Variant(static_cast<int16_t>(row.Code)));
        const datamodel::DataElementRef dependent = DependentInUserUnit(row, 100.0f);
        M().ClearNotices();

        Change(row.Factor, Variant(static_cast<float>(row.InitialFactor * 2)));
        // The same physical quantity, now counted in the redefined unit.
        EXPECT_NEAR(platform::CDbl(dependent->TransientValue), 200.0, 1e-3);
        EXPECT_EQ(dependent->nUnit, row.Code);
        EXPECT_DOUBLE_EQ(FactorOf(row), row.InitialFactor * 2);
        EXPECT_TRUE(platform::VbEquals(M().Element(row.Unit)->TransientValue, Variant(row.Code)));
        // Out to the intermediate unit and back: the unit element is announced twice, and its
        // rule hides and shows the factor and text in between.
        EXPECT_EQ(M().Count(row.Unit), 2);
        EXPECT_EQ(M().Validities(row.Text), "01");
    }
}

TEST_F(UnitRulesTest, RedefinitionOnlyAtDepthOne) {
    const Row& row = kVolumeFlow;
    M().Set(row.Unit, Variant(int16_t{245}));
    for (const int32_t depth : {0, 2}) {
        SCOPED_TRACE(depth);
        ChangeAtDepth(row.Factor, Variant(30.0f), depth);
        ChangeAtDepth(row.Text, Variant("x"), depth);
        EXPECT_DOUBLE_EQ(FactorOf(row), 10.0);
        EXPECT_EQ(Units().UnitText(row.Code), "hl/s");
        EXPECT_EQ(M().Count(row.Unit), 0);
    }
}

// The table holds the unit as the data set defines it, whichever unit element names it: a pulse
// unit alone, or none. A new factor carries the values held in the unit over; the own unit
// element, naming another unit, is left alone.
TEST_F(UnitRulesTest, TheFactorDefinesTheUnitWhicheverUnitElementNamesIt) {
    const Row& row = kRows[2];  // volume 242
    const std::string pulseUnit = ValueMember("p42192_32_einheit_volumen_pro_puls");
    M().Set(row.Unit, Variant(int16_t{43}));
    M().Set(pulseUnit, Variant(int16_t{242}));
    const std::vector<std::string> dependents = M().Element(pulseUnit)->UnitDependedParameters();
    ASSERT_FALSE(dependents.empty());
    const datamodel::DataElementRef pulseValue = M().Element(dependents.front());
    pulseValue->nUnit = 242;
    pulseValue->TransientValue = Variant(2.0f);
    pulseValue->DeviceValue = Variant(2.0f);
    M().ClearNotices();

    Change(row.Factor, Variant(1000.0f));
    EXPECT_DOUBLE_EQ(FactorOf(row), 1000.0);
    EXPECT_NEAR(platform::CDbl(pulseValue->TransientValue), 200.0, 1e-3);
    EXPECT_NEAR(platform::CDbl(pulseValue->DeviceValue), 200.0, 1e-3);
    EXPECT_EQ(pulseValue->nUnit, 242);
    EXPECT_TRUE(platform::VbEquals(M().Element(row.Unit)->TransientValue, Variant(43)));
    EXPECT_EQ(M().Count(row.Unit), 0);
    // A hidden factor that defines nothing is not marked: it blocks no data set. (The own unit
    // element names another unit: the rules leave the factor unused.)
    M().Element(row.Factor)->SetValidity(false);
    Change(row.Factor, Variant(0.0f));
    EXPECT_EQ(InputError(row.Factor), 0);
    EXPECT_DOUBLE_EQ(FactorOf(row), 1000.0);
    Change(row.Text, Variant("Nm3"));
    EXPECT_EQ(Units().UnitText(row.Code), "Nm3");

    // Named by no unit element.
    M().Set(pulseUnit, Variant(int16_t{41}));
    Change(row.Factor, Variant(30.0f));
    EXPECT_DOUBLE_EQ(FactorOf(row), 30.0);
    // Selecting the unit then finds the definition in place.
    M().ClearNotices();
    Change(row.Unit, Variant(int16_t{242}));
    EXPECT_DOUBLE_EQ(FactorOf(row), 30.0);
    EXPECT_EQ(M().Count(row.Unit), 1);
}

TEST_F(UnitRulesTest, UnusableFactorKeepsTheDefinitionAndMarksTheFactor) {
    struct Case {
        const char* Name;
        Variant Factor;
        int Error;
    };
    const std::vector<Case> cases{
        {"zero", Variant(0.0f), datamodel::sfInputOutOfRange},
        {"negative", Variant(-2.0f), datamodel::sfInputOutOfRange},
        {"infinite", Variant(std::numeric_limits<double>::infinity()),
         datamodel::sfInputOutOfRange},
        {"NaN", Variant(std::nan("")), datamodel::sfInputOutOfRange},
        {"beyond a Single", Variant(1e300), datamodel::sfInputOutOfRange},
        {"below the least normal Single", Variant(1e-44), datamodel::sfInputOutOfRange},
        {"empty", Variant(), datamodel::sfInputNotANumber},
        {"text", Variant("ten"), datamodel::sfInputNotANumber},
        {"null", Variant::Null(), datamodel::sfInputNotANumber},
    };
    const Row& row = kVolumeFlow;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The redefinition rule.
        SetUp();
        M().Set(row.Unit, Variant(int16_t{245}));
        const datamodel::DataElementRef dependent = DependentInUserUnit(row, 100.0f);
        M().ClearNotices();
        Change(row.Factor, c.Factor);
        EXPECT_EQ(InputError(row.Factor), c.Error);
        EXPECT_DOUBLE_EQ(FactorOf(row), 10.0);
        EXPECT_FLOAT_EQ(platform::CSng(dependent->TransientValue), 100.0f);
        EXPECT_EQ(M().Count(row.Unit), 0);
        // The data set is not valid while the factor is unusable.
        EXPECT_EQ(M().Params().DataSetState(), 2);
        // A new text still names the unit, which keeps its factor.
        Change(row.Text, Variant("zz/s"));
        EXPECT_EQ(Units().UnitText(row.Code), "zz/s");
        EXPECT_DOUBLE_EQ(FactorOf(row), 10.0);
        EXPECT_FLOAT_EQ(platform::CSng(dependent->TransientValue), 100.0f);

        // A usable factor clears the mark and defines the unit.
        Change(row.Factor, Variant(20.0f));
        EXPECT_EQ(InputError(row.Factor), 0);
        EXPECT_DOUBLE_EQ(FactorOf(row), 20.0);
        EXPECT_EQ(M().Params().DataSetState(), 1);

        // The selection rule treats the factor the same way; leaving the user unit, whose
        // factor is then hidden and not downloaded, drops the mark.
        M().Set(row.Factor, c.Factor);
        Change(row.Unit, Variant(int16_t{19}));
        M().Set(row.Text, Variant("yy/s"));
        Change(row.Unit, Variant(int16_t{245}));
        EXPECT_EQ(InputError(row.Factor), c.Error);
        EXPECT_DOUBLE_EQ(FactorOf(row), 20.0);
        EXPECT_EQ(Units().UnitText(row.Code), "yy/s");
        Change(row.Unit, Variant(int16_t{19}));
        EXPECT_EQ(InputError(row.Factor), 0);
    }
}

TEST_F(UnitRulesTest, UnchangedDefinitionConvertsNothing) {
    const Row& row = kVolumeFlow;
    M().Set(row.Unit, Variant(int16_t{245}));
    M().Set(row.Factor, Variant(3.3f));
    Change(row.Unit, Variant(int16_t{245}));
    ASSERT_DOUBLE_EQ(FactorOf(row), static_cast<double>(3.3f));
    // A value that does not survive a trip through l/s and back in single precision.
    const float start = 123.456f;
    const datamodel::DataElementRef dependent = DependentInUserUnit(row, start);
    M().ClearNotices();

    Change(row.Factor, Variant(3.3f));
    Change(row.Text, M().Element(row.Text)->TransientValue);
    EXPECT_EQ(M().Count(row.Unit), 0);
    for (int pass = 0; pass < 5; ++pass) M().Params().DataSetChanged();
    EXPECT_EQ(platform::CSng(dependent->TransientValue), start);
    EXPECT_EQ(dependent->nUnit, 245);
}

TEST_F(UnitRulesTest, NewTextAloneRenamesWithoutConverting) {
    const Row& row = kVolumeFlow;
    M().Set(row.Unit, Variant(int16_t{245}));
    const float start = 123.456f;
    const datamodel::DataElementRef dependent = DependentInUserUnit(row, start);
    M().ClearNotices();
    Change(row.Text, Variant("bbl/s"));
    EXPECT_EQ(Units().UnitText(245), "bbl/s");
    EXPECT_EQ(M().Element(row.Unit)->GetDisplayValue(Variant(245), M().Ctx()), "bbl/s");
    EXPECT_DOUBLE_EQ(FactorOf(row), 10.0);
    EXPECT_EQ(platform::CSng(dependent->TransientValue), start);
    // One notice of the unit element shows the new text with the values.
    EXPECT_EQ(M().Count(row.Unit), 1);

    // The same text as the converter sends it back, filled up with code-0 characters, names the
    // unit alike: there is nothing to rename.
    M().ClearNotices();
    Change(row.Text, Variant(std::string("bbl/s\0\0", 7)));
    EXPECT_EQ(Units().UnitText(245), "bbl/s");
    EXPECT_EQ(M().Count(row.Unit), 0);
}

}  // namespace
}  // namespace rules_test
