#include "framework/hart_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "platform/vb_error.h"

namespace framework {
namespace {

constexpr int32_t kKgPerHour = 75, kTonsPerHour = 78, kKgPerSecond = 73;
constexpr int32_t kCubicMetersPerHour = 19, kLitersPerSecond = 24, kCubicMetersPerSecond = 28;
constexpr int32_t kDegC = 32, kDegF = 33, kKelvin = 35;
constexpr int32_t kMilliamperes = 39, kLiters = 41, kCubicMeters = 43, kSeconds = 51;
constexpr int32_t kKilograms = 61, kMilliSiemensPerCm = 66, kKgPerCubicMeter = 92;

void ExpectClose(double expected, double actual) {
    EXPECT_NEAR(expected, actual, 1e-12 * std::max(1.0, std::abs(expected)));
}

// The units the data model defines when it is built.
void AddSystemUnits(HartUnits& units) {
    ASSERT_TRUE(units.AddUnit(240, 1000000, 0, 0, "mg", "miligrams_help"));
    ASSERT_TRUE(units.AddUnit(241, 1000000, 0, 0, "ml", "mililiters_help"));
    ASSERT_TRUE(units.AddUnit(243, 100, 0, 0, "S/m", "siemens_per_meter_help"));
    ASSERT_TRUE(units.AddUnit(249, 1000, 0, 0, "ms", "milliseconds_help"));
    ASSERT_TRUE(units.AddUnit(180, 0.001, 0, 0, "A", "Amperes_help"));
    ASSERT_TRUE(units.AddUnit(90, 0.0010018, 0, 0, "SG", "SG_help"));
    ASSERT_TRUE(units.AddUnit(245, 10, 0, 0, "hl/s", "volume_flow_help"));
    ASSERT_TRUE(units.AddUnit(247, 1, 0, 0, "kg/s", "mass_flow_help"));
    ASSERT_TRUE(units.AddUnit(242, 10, 0, 0, "hl", "volume_help"));
    ASSERT_TRUE(units.AddUnit(244, 1, 0, 0, "kg", "mass_help"));
    ASSERT_TRUE(units.AddUnit(248, 1, 0, 0, "kg/m\xC2\xB3", "density_help"));
}

int RaisedNumber(const HartUnits& units, double value, int32_t from, int32_t to,
                 std::string* description = nullptr) {
    try {
        units.Convert(value, from, to);
    } catch (const platform::VbError& error) {
        if (description) *description = error.Description();
        return error.Number();
    }
    return 0;
}

TEST(HartUnitsTest, ConvertsWithinAQuantityOfTheCommonTable) {
    struct Case {
        double value;
        int32_t from;
        int32_t to;
        double expected;
    };
    const Case cases[] = {
        {3600, kKgPerHour, kTonsPerHour, 3.6},
        {3.6, kTonsPerHour, kKgPerHour, 3600},
        {1, kKgPerSecond, kKgPerHour, 3600},
        {36, kCubicMetersPerHour, kLitersPerSecond, 10},
        {10, kLitersPerSecond, kCubicMetersPerHour, 36},
        {25, kDegC, kKelvin, 298.15},
        {298.15, kKelvin, kDegF, 77},
        {212, kDegF, kDegC, 100},
        {-40, kDegC, kDegF, -40},
        {0, kKelvin, kDegC, -273.15},
        {1, kCubicMeters, kLiters, 1000},
    };
    HartUnits units;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.value) + " from " + std::to_string(c.from) + " to " +
                     std::to_string(c.to));
        EXPECT_TRUE(units.CanConvert(c.from, c.to));
        ExpectClose(c.expected, units.Convert(c.value, c.from, c.to));
    }
}

TEST(HartUnitsTest, SystemUnitsConvertAgainstTheSystemBaseUnits) {
    // One base unit of the system, expressed in a code of the common table, converts into the
    // factor that the definition passed (mA and S/cm are the system's bases of current and
    // conductivity, while the common table counts in A and S/m).
    struct Case {
        int32_t code;
        double factor;
        int32_t baseCode;
        double oneBaseUnit;
    };
    const Case cases[] = {
        {240, 1000000, kKilograms, 1},
        {241, 1000000, kCubicMeters, 1},
        {243, 100, kMilliSiemensPerCm, 1000},  // 1 S/cm
        {249, 1000, kSeconds, 1},
        {180, 0.001, kMilliamperes, 1},
        {90, 0.0010018, kKgPerCubicMeter, 1},
        {245, 10, kCubicMetersPerSecond, 1},
        {247, 1, kKgPerSecond, 1},
        {242, 10, kCubicMeters, 1},
        {244, 1, kKilograms, 1},
        {248, 1, kKgPerCubicMeter, 1},
    };
    HartUnits units;
    AddSystemUnits(units);
    for (const auto& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        ExpectClose(c.factor, units.Convert(c.oneBaseUnit, c.baseCode, c.code));
        ExpectClose(c.oneBaseUnit, units.Convert(c.factor, c.code, c.baseCode));
    }
    ExpectClose(0.02, units.Convert(20, kMilliamperes, 180));
    ExpectClose(10, units.Convert(1, 243, kMilliSiemensPerCm));
    EXPECT_EQ("A", units.UnitText(180));
    EXPECT_EQ("current", units.Quantity(180));
    EXPECT_EQ("density", units.Quantity(90));
}

TEST(HartUnitsTest, AddUnitDefinesAndRedefinesAUserUnit) {
    HartUnits units;
    ASSERT_TRUE(units.AddUnit(245, 10, 0, 0, "hl/s", "volume_flow_help"));
    ExpectClose(10, units.Convert(1, kCubicMetersPerSecond, 245));
    ExpectClose(360, units.Convert(1, 245, kCubicMetersPerHour));

    // The definition the user-unit rules make from a single-precision factor of 0.1.
    ASSERT_TRUE(units.AddUnit(245, static_cast<double>(0.1f), 0, 0, "10m3/s", "volume_flow_help"));
    EXPECT_EQ("10m3/s", units.UnitText(245));
    ExpectClose(static_cast<double>(0.1f), units.Convert(1, kCubicMetersPerSecond, 245));
}

TEST(HartUnitsTest, RefusedFactorKeepsTheOldDefinition) {
    const double refused[] = {0,
                              -1,
                              std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::denorm_min()};
    HartUnits units;
    ASSERT_TRUE(units.AddUnit(245, 10, 0, 0, "hl/s", "volume_flow_help"));
    for (double factor : refused) {
        SCOPED_TRACE(factor);
        EXPECT_FALSE(units.AddUnit(245, factor, 0, 0, "bad", "volume_flow_help"));
        EXPECT_EQ("hl/s", units.UnitText(245));
        ExpectClose(10, units.Convert(1, kCubicMetersPerSecond, 245));
    }
    EXPECT_FALSE(units.AddUnit(256, 1, 0, 0, "x", "mass_help"));
    EXPECT_FALSE(units.AddUnit(-1, 1, 0, 0, "x", "mass_help"));
}

TEST(HartUnitsTest, HelpKeyDecidesTheQuantity) {
    HartUnits units;
    // An unknown help key keeps the quantity of a code that has one ...
    ASSERT_TRUE(units.AddUnit(kKgPerHour, 7200, 0, 0, "kg/30min", "no_such_help"));
    ExpectClose(7200, units.Convert(1, kKgPerSecond, kKgPerHour));
    EXPECT_EQ("mass_flow", units.Quantity(kKgPerHour));
    // ... and gives a code without one a text but no conversion.
    ASSERT_TRUE(units.AddUnit(246, 1000, 0, 0, "g?", "no_such_help"));
    EXPECT_EQ("g?", units.UnitText(246));
    EXPECT_EQ(5, RaisedNumber(units, 1, 246, kKilograms));
    // A known help key overrides the quantity of the common table (90 is specific gravity
    // there).
    ASSERT_TRUE(units.AddUnit(90, 0.0010018, 0, 0, "SG", "sg_HELP"));
    EXPECT_TRUE(units.CanConvert(90, kKgPerCubicMeter));
    // "<quantity>_help" works for every quantity of the table.
    ASSERT_TRUE(units.AddUnit(246, 100, 0, 0, "cK", "temperature_help"));
    ExpectClose(100, units.Convert(1, kKelvin, 246));
}

TEST(HartUnitsTest, UnknownUnitCodeNeverConverts) {
    HartUnits units;
    EXPECT_EQ(5.5, units.Convert(5.5, HartUnits::kUnitUnknown, kKgPerHour));
    EXPECT_EQ(5.5, units.Convert(5.5, kDegC, HartUnits::kUnitUnknown));
    EXPECT_EQ(5.5, units.Convert(5.5, 240, 240));  // same code, even one without conversion
    EXPECT_TRUE(units.CanConvert(HartUnits::kUnitUnknown, 240));
}

TEST(HartUnitsTest, ImpossibleConversionsRaiseError5) {
    struct Case {
        int32_t from;
        int32_t to;
        const char* mentions;
    };
    const Case cases[] = {
        {kDegC, kKgPerHour, "different quantities (temperature, mass_flow)"},
        {kKilograms, kKgPerSecond, "different quantities"},
        {240, kKilograms, "unit 240 has no conversion"},  // not yet defined
        {kKilograms, 251, "unit 251 has no conversion"},
        {180, kMilliamperes, "unit 180 has no conversion"},  // not in the common table
        {0, kKilograms, "unit 0 has no conversion"},
        {kKilograms, 300, "unit 300 has no conversion"},
    };
    HartUnits units;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
        std::string description;
        EXPECT_EQ(5, RaisedNumber(units, 1, c.from, c.to, &description));
        EXPECT_NE(std::string::npos, description.find(c.mentions)) << description;
        EXPECT_FALSE(units.CanConvert(c.from, c.to));
    }
    std::string description;
    RaisedNumber(units, 1, kDegC, kKgPerHour, &description);
    EXPECT_EQ(
        "Cannot convert from unit 32 (degC) to unit 75 (kg/h): different quantities "
        "(temperature, mass_flow)",
        description);
}

TEST(HartUnitsTest, TextsKeysAndCodes) {
    HartUnits units;
    EXPECT_EQ("kg/h", units.UnitText(kKgPerHour));
    EXPECT_EQ("kilograms_per_hour", units.UnitKey(kKgPerHour));
    EXPECT_EQ(kKgPerHour, units.UnitCode("kg/h"));
    EXPECT_EQ(0, units.UnitCode("KG/H"));
    EXPECT_EQ(0, units.UnitCode("no unit"));
    EXPECT_EQ(0, units.UnitCode(""));  // codes without a text are not found by ""
    EXPECT_EQ("", units.UnitText(240));
    EXPECT_EQ("manufacturer_specific_240", units.UnitKey(240));
    for (int32_t code : {0, 180, 254, 255, -1, 256}) {
        SCOPED_TRACE(code);
        EXPECT_EQ("", units.UnitText(code));
        EXPECT_EQ("", units.UnitKey(code));
    }

    units.SetUnitText(kKgPerHour, "kg/hr");
    units.SetUnitText(300, "ignored");
    EXPECT_EQ("kg/hr", units.UnitText(kKgPerHour));
    EXPECT_EQ(kKgPerHour, units.UnitCode("kg/hr"));
    EXPECT_EQ(0, units.UnitCode("kg/h"));

    // A unit of the system's own loses its dictionary key (a language change keeps its text);
    // a text shared with a code of the common table finds the lower code.
    AddSystemUnits(units);
    EXPECT_EQ("", units.UnitKey(247));
    EXPECT_EQ("", units.UnitKey(90));
    EXPECT_EQ(kKgPerSecond, units.UnitCode("kg/s"));
    EXPECT_EQ(180, units.UnitCode("A"));
}

TEST(HartUnitsTest, TablesAreIndependent) {
    HartUnits first;
    AddSystemUnits(first);
    first.SetUnitText(kKgPerHour, "changed");
    HartUnits second;
    EXPECT_EQ("kg/h", second.UnitText(kKgPerHour));
    EXPECT_EQ("", second.UnitText(180));
    EXPECT_FALSE(second.CanConvert(240, kKilograms));
}

// A copy (the user-unit rules probe a definition on one) keeps its own texts of added units:
// changing or dropping the original leaves it as it was, and the other way round.
TEST(HartUnitsTest, CopyKeepsItsOwnUserUnitTexts) {
    auto original = std::make_unique<HartUnits>();
    ASSERT_TRUE(original->AddUnit(245, 10, 0, 0, "hl/s", "volume_flow_help"));
    HartUnits copy = *original;
    ASSERT_TRUE(copy.AddUnit(245, 10, 0, 0, "my unit", "volume_flow_help"));
    EXPECT_EQ("hl/s", original->UnitText(245));
    ASSERT_TRUE(original->AddUnit(245, 10, 0, 0, "gone", "volume_flow_help"));
    HartUnits assigned;
    assigned = *original;
    original.reset();
    EXPECT_EQ("my unit", copy.UnitText(245));
    EXPECT_EQ(245, copy.UnitCode("my unit"));
    EXPECT_EQ("gone", assigned.UnitText(245));
    EXPECT_EQ("kg/h", assigned.UnitText(kKgPerHour));
}

}  // namespace
}  // namespace framework
