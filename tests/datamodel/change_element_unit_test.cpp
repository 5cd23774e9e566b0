#include "datamodel/change_element_unit.h"

#include <gtest/gtest.h>

#include <limits>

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
