// Hardware-dependent value lists on the real model: the hardware-function lists of every
// detected-module code, values that name no list, and the current-output mask of the trend
// curve lists with the withdrawal of curves whose current output is gone.
#include "rules/hardware_value_lists.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

const std::vector<std::string> kDetected{"p42070_32_hardware_detekt_a/p42070_32_hardware_detekt_a",
                                         "p42060_32_hardware_detekt_b/p42060_32_hardware_detekt_b",
                                         "p42080_32_hardware_detekt_c/p42080_32_hardware_detekt_c",
                                         "p42050_32_hardware_detekt_d/p42050_32_hardware_detekt_d"};
const std::vector<std::string> kHardware{
    "p42096_32_hardware_a/p42096_32_hardware_a", "p42097_32_hardware_b/p42097_32_hardware_b",
    "p42098_32_hardware_c/p42098_32_hardware_c", "p42099_32_hardware_d/p42099_32_hardware_d"};
constexpr const char* kCurve1 = "GRAF_SELECTION_1";
constexpr const char* kCurve2 = "GRAF_SELECTION_2";

// Value lists numbered `first` to `last`, list n holding the single entry "n:list n".
std::string NumberedLists(int first, int last) {
    std::string lists;
    for (int n = first; n <= last; ++n) {
        lists += std::to_string(n) + ":{" + std::to_string(n) + ":list " + std::to_string(n) + "}";
    }
    return lists;
}

class HardwareValueListsTest : public RealModelTest {
  protected:
    void SetUp() override {
        RealModelTest::SetUp();
        // The dictionary of the test model has no texts: the elements get lists of their own.
        for (const std::string& path : kHardware) {
            M().Element(path)->SetValueLists(M().Ctx(), NumberedLists(1, 7));
        }
        for (const char* curve : {kCurve1, kCurve2}) {
            M().Element(curve)->SetValueLists(M().Ctx(), NumberedLists(0, 7));
        }
    }
    static int16_t ListIndex(const std::string& path) {
        return M().Element(path)->CurValueListIndex();
    }
};

TEST_F(HardwareValueListsTest, EveryDetectedModuleCodeSelectsItsList) {
    // The module codes that the order-code tables give each slot, as the mapping writes them
    // (text) and as the device reports them (number).
    struct Case {
        size_t Slot;
        std::vector<int> Codes;
    };
    const std::vector<Case> cases{
        {0, {1, 4, 5, 6}}, {1, {1, 3, 4, 5, 6, 7}}, {2, {1, 2, 5}}, {3, {6, 5}}};
    for (const Case& c : cases) {
        for (const int code : c.Codes) {
            for (const Variant& value : {Variant(std::to_string(code)), Variant(int16_t(code))}) {
                SCOPED_TRACE(kDetected[c.Slot] + " = " + platform::CStr(value));
                M().Set(kDetected[c.Slot], value);
                const Variant before = M().Element(kHardware[c.Slot])->TransientValue;
                // Through the device rules, as the DTM object calls it.
                M().Recorder->SelectHardwareValueLists(M().Ctx());
                EXPECT_EQ(ListIndex(kHardware[c.Slot]), code);
                EXPECT_EQ(M().Element(kHardware[c.Slot])->ValueList(),
                          std::to_string(code) + ":list " + std::to_string(code));
                // The value stays, even where the new list does not offer it.
                EXPECT_TRUE(
                    platform::StrictEquals(M().Element(kHardware[c.Slot])->TransientValue, before));
            }
        }
    }
    // All four slots in one call.
    for (size_t slot = 0; slot < 4; ++slot) M().Set(kDetected[slot], Variant(int16_t(slot + 2)));
    rules::SelectHardwareValueLists(M().Ctx());
    for (size_t slot = 0; slot < 4; ++slot) EXPECT_EQ(ListIndex(kHardware[slot]), slot + 2);
    EXPECT_TRUE(M().Recorder->Notices.empty());
}

TEST_F(HardwareValueListsTest, AValueThatNamesNoListKeepsTheList) {
    const std::vector<Variant> values{
        Variant(),           Variant::Null(), Variant("module"),
        Variant(int16_t(9)), Variant(1e12),   Variant(std::numeric_limits<double>::quiet_NaN())};
    for (const Variant& value : values) {
        SCOPED_TRACE(platform::TypeName(value));
        M().Element(kHardware[1])->SelectValueList(3, M().Ctx());
        M().Set(kDetected[1], value);
        EXPECT_NO_THROW(rules::SelectHardwareValueLists(M().Ctx()));
        EXPECT_EQ(ListIndex(kHardware[1]), 3);
        EXPECT_EQ(M().Element(kHardware[1])->ValueList(), "3:list 3");
    }
    EXPECT_EQ(rules::DetectedModuleListIndex(Variant("5")), 5);
    EXPECT_EQ(rules::DetectedModuleListIndex(Variant(2.5)), 2);  // rounded half to even
    EXPECT_EQ(rules::DetectedModuleListIndex(Variant()), 0);
    EXPECT_EQ(rules::DetectedModuleListIndex(Variant("x")), std::nullopt);
}

TEST_F(HardwareValueListsTest, CurveListsFollowTheCurrentOutputMask) {
    struct Case {
        Variant A, B, C;
        int16_t Curve1, Curve2;
        int16_t Mask;
        int16_t Curve1After, Curve2After;
    };
    const Variant current(int16_t(1));
    const std::vector<Case> cases{
        {current, current, current, 5, 6, 7, 5, 6},
        {Variant(int16_t(4)), current, current, 5, 2, 6, 1, 2},
        {current, Variant("1"), Variant(int16_t(7)), 7, 6, 3, 1, 6},
        {Variant(int16_t(7)), Variant(int16_t(7)), Variant(int16_t(7)), 6, 7, 0, 1, 2},
        // Codes of other measured values are never withdrawn.
        {Variant(int16_t(7)), Variant(int16_t(7)), Variant(), 3, 8, 0, 3, 8},
        {Variant(), current, Variant(int16_t(2)), 5, 5, 2, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.Mask));
        M().ClearNotices();
        M().Set(kHardware[0], c.A);
        M().Set(kHardware[1], c.B);
        M().Set(kHardware[2], c.C);
        M().Set(kCurve1, Variant(c.Curve1));
        M().Set(kCurve2, Variant(c.Curve2));
        rules::UpdateGraphSelectionLists(M().Ctx());
        EXPECT_EQ(ListIndex(kCurve1), c.Mask);
        EXPECT_EQ(ListIndex(kCurve2), c.Mask);
        EXPECT_TRUE(
            platform::VbEquals(M().Element(kCurve1)->TransientValue, Variant(c.Curve1After)));
        EXPECT_TRUE(
            platform::VbEquals(M().Element(kCurve2)->TransientValue, Variant(c.Curve2After)));
        // Both curves are announced on every call, once each.
        EXPECT_EQ(M().Order({kCurve1, kCurve2}), (std::vector<std::string>{kCurve1, kCurve2}));
    }
}

// A converter's hardware (a device update) resets no curve: the curve of an output that is no
// current output is kept, marked outside its list, and the mark ends once the list offers it.
TEST_F(HardwareValueListsTest, ACurveIsResetOnlyForAStoreOfTheHardware) {
    // Volume flow always, current output B while slot B is one (mask 2).
    for (const char* curve : {kCurve1, kCurve2}) {
        M().Element(curve)->SetValueLists(M().Ctx(), "0:{2:volume}2:{2:volume|6:output B}");
    }
    for (const std::string& hardware : kHardware) M().Set(hardware, Variant(int16_t(7)));
    M().Set(kCurve1, Variant(int16_t(6)));
    M().Set(kCurve2, Variant(int16_t(2)));
    M().Params().SetDeviceUpdate(true);
    rules::UpdateGraphSelectionLists(M().Ctx());
    EXPECT_EQ(platform::CInt(M().Element(kCurve1)->TransientValue), 6);
    EXPECT_NE(M().Element(kCurve1)->StatusFlags() & datamodel::sfInputErrorMask, 0);
    EXPECT_EQ(M().Element(kCurve2)->StatusFlags() & datamodel::sfInputErrorMask, 0);

    M().Set(kHardware[1], Variant(int16_t(1)));
    rules::UpdateGraphSelectionLists(M().Ctx());
    EXPECT_EQ(M().Element(kCurve1)->StatusFlags() & datamodel::sfInputErrorMask, 0);

    M().Params().SetDeviceUpdate(false);
    M().Set(kHardware[1], Variant(int16_t(7)));
    rules::UpdateGraphSelectionLists(M().Ctx());
    EXPECT_EQ(platform::CInt(M().Element(kCurve1)->TransientValue), 1);
}

}  // namespace
}  // namespace rules_test
