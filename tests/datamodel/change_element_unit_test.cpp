#include "datamodel/change_element_unit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <vector>

#include "datamodel_fixture.h"
#include "platform/vb_error.h"

namespace datamodel_test {
namespace {

using platform::Variant;

class ChangeElementUnitTest : public DataModelTest {};

TEST_F(ChangeElementUnitTest, ConvertsNumericValuesToSingles) {
    auto e = Create("v", Variant(), 9);
    e->nUnit = kKgPerS;
    e->DeviceValue = Variant(1.0);
    e->TransientValue = Variant("2");
    e->PersistentValue = Variant(int16_t{3});
    datamodel::ChangeElementUnit(Model->Units, *e, kKgPerH);
    EXPECT_EQ(e->nUnit, kKgPerH);
    const struct {
        const Variant& value;
        float expected;
    } cases[] = {
        {e->DeviceValue, 3600.0F}, {e->TransientValue, 7200.0F}, {e->PersistentValue, 10800.0F}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.VarType(), platform::vbSingle);
        EXPECT_FLOAT_EQ(static_cast<float>(c.value.NumericValue()), c.expected);
    }
}

// A Single converted into another unit is, of the Singles that convert back into it, the one of
// the fewest digits: a value converted there and back (also through the temperature units in
// turn) is the value it was, and a number put into an element's unit is the one a unit change
// gives.
TEST_F(ChangeElementUnitTest, AValueConvertedThereAndBackIsTheValueItWas) {
    constexpr uint8_t kDegF = 33, kDegR = 34, kKelvin = 35, kPsi = 6, kBar = 7, kKgPerM3 = 92,
                      kLbPerGal = 93, kLbPerFt3 = 94, kLbPerMin = 81, kGalPerMin = 16, kM3PerH = 19;
    struct Case {
        const char* Name;
        float Value;
        uint8_t Unit;
        std::vector<uint8_t> Through;  // the units it passes through, its own unit last
    };
    const Case cases[] = {
        {"20 degC through K", 20.0F, kDegC, {kKelvin, kDegC}},
        {"0 K through degC, degF and degR", 0.0F, kKelvin, {kDegC, kDegF, kDegR, kKelvin}},
        {"-12.5 degC through degF, degR and K", -12.5F, kDegC, {kDegF, kDegR, kKelvin, kDegC}},
        {"1.3 bar through psi", 1.3F, kBar, {kPsi, kBar}},
        {"998.2 kg/m3 through lb/gal", 998.2F, kKgPerM3, {kLbPerGal, kKgPerM3}},
        {"62.3 lb/ft3 through kg/m3", 62.3F, kLbPerFt3, {kKgPerM3, kLbPerFt3}},
        {"2.5 kg/s through lb/min and t/h", 2.5F, kKgPerS, {kLbPerMin, kTPerH, kKgPerS}},
        {"4.5 m3/h through gal/min", 4.5F, kM3PerH, {kGalPerMin, kM3PerH}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto e = Create("v" + std::to_string(++n), Variant(), datamodel::dvtFloat);
        e->nUnit = c.Unit;
        e->TransientValue = Variant(c.Value);
        for (const uint8_t unit : c.Through) datamodel::ChangeElementUnit(Model->Units, *e, unit);
        EXPECT_EQ(e->TransientValue.VarType(), platform::vbSingle);
        const auto held = static_cast<float>(e->TransientValue.NumericValue());
        EXPECT_EQ(held, c.Value) << std::setprecision(9) << held;
    }

    // A converter's Single in K is 20 degC, and 273.15 K is 0 degC (not -0); 20 degC has no
    // Single in K that converts back into it, and is the nearest one.
    auto degC = Create("degC", Variant(), datamodel::dvtFloat);
    degC->nUnit = kDegC;
    auto kelvin = Create("kelvin", Variant(), datamodel::dvtFloat);
    kelvin->nUnit = kKelvin;
    const float k20 = 293.15F;
    EXPECT_EQ(
        datamodel::ValueInElementUnit(&Model->Units, *degC, Variant(k20), kKelvin).NumericValue(),
        20.0);
    const double zero =
        datamodel::ValueInElementUnit(&Model->Units, *degC, Variant(273.15F), kKelvin)
            .NumericValue();
    EXPECT_EQ(zero, 0.0);
    EXPECT_FALSE(std::signbit(zero));
    EXPECT_EQ(
        datamodel::ValueInElementUnit(&Model->Units, *kelvin, Variant(20.0F), kDegC).NumericValue(),
        static_cast<double>(k20));
}

TEST_F(ChangeElementUnitTest, LeavesValuesThatAreNoFiniteNumbers) {
    auto e = Create("v", Variant(), 9);
    e->nUnit = kKgPerS;
    e->TransientValue = Variant("abc");
    e->PersistentValue = Variant(std::numeric_limits<double>::quiet_NaN());
    datamodel::ChangeElementUnit(Model->Units, *e, kKgPerH);
    EXPECT_TRUE(e->DeviceValue.IsEmpty());
    EXPECT_EQ(e->TransientValue.StringRef(), "abc");
    EXPECT_EQ(e->PersistentValue.VarType(), platform::vbDouble);
    EXPECT_EQ(e->nUnit, kKgPerH);
}

TEST_F(ChangeElementUnitTest, Unit252OnlyChangesTheCode) {
    for (const auto& [from, to] :
         {std::pair<uint8_t, int32_t>{252, kKgPerH}, std::pair<uint8_t, int32_t>{kKgPerS, 252}}) {
        auto e = Create("v" + std::to_string(from), Variant(), 9);
        e->nUnit = from;
        e->TransientValue = Variant(1.0);
        datamodel::ChangeElementUnit(Model->Units, *e, to);
        EXPECT_EQ(e->nUnit, to);
        EXPECT_EQ(e->TransientValue.VarType(), platform::vbDouble);
        EXPECT_EQ(e->TransientValue.NumericValue(), 1.0);
    }
}

TEST_F(ChangeElementUnitTest, RefusedChangesLeaveTheElementUnchanged) {
    auto e = Create("v", Variant(), 8);
    e->nUnit = kKgPerS;
    e->DeviceValue = Variant(1.0);
    e->TransientValue = Variant(2.0);
    EXPECT_THROW(datamodel::ChangeElementUnit(Model->Units, *e, kDegC), platform::VbError);
    EXPECT_THROW(datamodel::ChangeElementUnit(Model->Units, *e, 300), platform::VbError);
    // A result beyond the Single range fails as a whole.
    e->TransientValue = Variant(1e36);
    EXPECT_THROW(datamodel::ChangeElementUnit(Model->Units, *e, kKgPerH), platform::VbError);
    EXPECT_EQ(e->nUnit, kKgPerS);
    EXPECT_EQ(e->DeviceValue.VarType(), platform::vbDouble);
    EXPECT_EQ(e->DeviceValue.NumericValue(), 1.0);
}

}  // namespace
}  // namespace datamodel_test
