// The counter and local-display uses derived from values held without a notice (as a view of a
// run's end lays them) are the uses the rules give once those values are announced, and
// deriving them claims, sets and announces nothing.
#include "rules/derived_uses.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "real_model.h"

namespace rules_test {
namespace {

constexpr const char* kSelection = "p43330_32_zaehler_1_auswahl/p43330_32_zaehler_1_auswahl";
constexpr const char* kDisplay2Mode =
    "p42375_32_display_2_darstellung/p42375_32_display_2_darstellung";
constexpr const char* kCounterCControl =
    "p39002_32_zaehler_c_steuerung/p39002_32_zaehler_c_steuerung";
constexpr const char* kCounterCQuantity =
    "p42143_32_messwert_zaehler_c/p42143_32_messwert_zaehler_c";

class DerivedUsesTest : public RealModelTest {
  protected:
    std::vector<datamodel::UseFollowingValues> Derive() const {
        const auto rules = std::dynamic_pointer_cast<rules::DeviceRules>(M().Recorder->Rules());
        return rules::DerivedUsesFollowingValues(rules->Tables().Dependencies(), M().Params());
    }
};

TEST_F(DerivedUsesTest, ValuesLaidWithoutANoticeDeriveTheUsesTheRulesGiveThem) {
    struct Row {
        const char* Name;
        std::vector<std::pair<const char*, int>> Values;  // held without a notice, then announced
    };
    const std::vector<Row> rows = {
        {"counter-1 selection 1", {{kSelection, 1}}},
        {"counter-1 selection 3", {{kSelection, 3}}},
        {"selection 1, display 2 with one line", {{kSelection, 1}, {kDisplay2Mode, 1}}},
        {"counter C off", {{kCounterCControl, 0}}},
        {"counter C counting mass flow under selection 1",
         {{kSelection, 1}, {kCounterCQuantity, 22}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        M().Reset();
        ASSERT_NO_THROW(M().Params().DataSetChanged());
        for (const auto& [path, value] : row.Values) M().Set(path, platform::Variant(value));
        M().ClearNotices();
        const std::vector<datamodel::UseFollowingValues> derived = Derive();
        EXPECT_TRUE(M().Recorder->Notices.empty());
        // The values laid decide other uses than the data set held.
        int other = 0;
        for (const datamodel::UseFollowingValues& use : derived) {
            other += use.Element->Validity() != use.Valid ? 1 : 0;
        }
        EXPECT_GT(other, 0);
        for (const auto& [path, value] : row.Values) {
            (void)value;
            M().Params().DataChanged(M().Element(path), "");
        }
        for (const datamodel::UseFollowingValues& use : derived) {
            EXPECT_EQ(use.Element->Validity(), use.Valid) << use.Element->Name;
        }
    }
}

}  // namespace
}  // namespace rules_test
