// The rule primitives on the real model: they write and announce only real changes, except
// where the unit code 246 and SetUnitFamily announce on purpose.
#include "rules/rule_primitives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vb_error.h"
#include "real_model.h"

namespace rules_test {
namespace {

using datamodel::DataElementRef;
using platform::Variant;

// Calls the rule functions directly on elements of the suite's shared model, then reads the
// outcome from those elements and from the recorded notices. The base class resets the model
// before each case, so a case may leave its changes behind. The device rules stay attached, so a
// notice sent by a primitive also passes through them. Notices add up within a case until
// ClearNotices, which is why repeated calls are checked against a running count.
class RulePrimitivesTest : public RealModelTest {
  protected:
    // Keeps the order of the paths, so element i belongs to paths[i]; SetUnitFamily is checked by
    // that index.
    static std::vector<DataElementRef> Elements(const std::vector<std::string>& paths) {
        std::vector<DataElementRef> elements;
        for (const std::string& path : paths) elements.push_back(M().Element(path));
        return elements;
    }
};

const std::string kSelector = ValueMember("p42123_32_messwert_klemme_c");
const std::string kDiagUnit = "s4432_32_range_a_diag_1/p4392_32_unit_diag_1";
const std::string kDiagValue = "s4432_32_range_a_diag_1/p42951_32_100xxwert_diagnose_a";

TEST_F(RulePrimitivesTest, SetValidityAnnouncesOnlyAChange) {
    rules::SetValidity(M().Params(), kSelector, true);
    EXPECT_EQ(M().Count(kSelector), 0);
    rules::SetValidity(M().Params(), kSelector, false);
    EXPECT_FALSE(M().Valid(kSelector));
    // The recorder reads the validity at the moment of the notice, so "0" proves one notice and
    // that the write came before it; announcing first would give "1".
    EXPECT_EQ(M().Validities(kSelector), "0");
}

TEST_F(RulePrimitivesTest, AnUnknownPathRaisesNamingThePath) {
    try {
        rules::SetValidity(M().Params(), "p1_32_no_such/p1_32_no_such", false);
        // Without this line a call that returns quietly would pass, since the checks sit in the
        // handler.
        FAIL() << "no error";
    } catch (const platform::VbError& error) {
        EXPECT_EQ(error.Number(), platform::vbErrInvalidCall);
        EXPECT_NE(error.Description().find("p1_32_no_such/p1_32_no_such"), std::string::npos);
    }
}

TEST_F(RulePrimitivesTest, SetIntegerValueWritesAnIntegerOnlyWhenTheValueDiffers) {
    const DataElementRef unit = M().Element(kDiagUnit);
    unit->TransientValue = Variant("57");  // a numeric text equals its number
    rules::SetIntegerValue(unit, 57, M().Params());
    EXPECT_EQ(M().Count(kDiagUnit), 0);
    // Equality by value is enough to skip the write: the text stays text.
    EXPECT_TRUE(unit->TransientValue.IsString());

    rules::SetIntegerValue(unit, 101, M().Params());
    EXPECT_EQ(unit->TransientValue.VarType(), platform::vbInteger);
    EXPECT_EQ(platform::CInt(unit->TransientValue), 101);
    EXPECT_EQ(M().Count(kDiagUnit), 1);
}

TEST_F(RulePrimitivesTest, ApplyUnitCodeCarriesTheUnitOverWhenItDiffers) {
    const DataElementRef unit = M().Element(kDiagUnit);
    const DataElementRef value = M().Element(kDiagValue);

    unit->TransientValue = Variant(uint8_t{101});
    value->nUnit = 101;
    // Differs from 101, so if the initial unit took part in the comparison, the call below would
    // overwrite 57 and announce.
    value->nInitUnit = 57;
    rules::ApplyUnitCode(101, unit, value, M().Params());
    EXPECT_EQ(value->nInitUnit, 57);  // equal unit: the initial unit is not looked at
    EXPECT_EQ(M().Count(kDiagValue), 0);

    value->nUnit = 57;
    rules::ApplyUnitCode(101, unit, value, M().Params());
    EXPECT_EQ(value->nUnit, 101);
    EXPECT_EQ(value->nInitUnit, 101);
    EXPECT_EQ(M().Count(kDiagValue), 1);
}

TEST_F(RulePrimitivesTest, ApplyUnitCodeWithoutUnitAnnouncesOnEveryCall) {
    const DataElementRef unit = M().Element(kDiagUnit);
    const DataElementRef value = M().Element(kDiagValue);
    unit->TransientValue = Variant(uint8_t{246});
    // The second pass finds nUnit at 0 and nInitUnit at 246 already, yet a notice must follow
    // again, so the count equals the number of calls.
    for (int call = 1; call <= 2; ++call) {
        rules::ApplyUnitCode(246, unit, value, M().Params());
        EXPECT_EQ(value->nUnit, 0);
        EXPECT_EQ(value->nInitUnit, 246);
        EXPECT_EQ(M().Count(kDiagValue), call);
    }
    unit->TransientValue = Variant(uint8_t{57});
    // 300 does not fit a byte (0 to 255), and the call must raise an error instead of storing a
    // cut-off 300 - 256 = 44.
    EXPECT_THROW(rules::ApplyUnitCode(300, unit, value, M().Params()), platform::VbError);
}

TEST_F(RulePrimitivesTest, UnitFamiliesMapToTheirUnitCodes) {
    // Here -1 means that the function returns no code. Families 8 and 12 lie just outside the run
    // 9 to 11, so a range check that is one too wide would fail.
    const std::vector<std::pair<int16_t, int>> table{{9, 38},  {10, 37}, {11, 37},   {14, 57},
                                                     {31, 57}, {32, 57}, {255, 246}, {12, -1},
                                                     {0, -1},  {8, -1}};
    for (const auto& [family, code] : table) {
        const auto mapped = rules::UnitCodeOfFamily(family);
        EXPECT_EQ(mapped ? static_cast<int>(*mapped) : -1, code) << family;
    }
}

TEST_F(RulePrimitivesTest, DiagnosisPairsNameExistingElementsOfEachValue) {
    for (int32_t n = 1; n <= 3; ++n) {
        for (const rules::UnitPair& pair : rules::DiagnosisUnitPairs(n)) {
            EXPECT_TRUE(M().Params().Exists(pair.UnitPath)) << pair.UnitPath;
            EXPECT_TRUE(M().Params().Exists(pair.ValuePath)) << pair.ValuePath;
        }
    }
    // Existence alone would not catch a path that names another value's record, so these entries
    // fix numbering and position: the unit member is p4393 for value 2 and p4394 for value 3.
    const auto second = rules::DiagnosisUnitPairs(2);
    EXPECT_EQ(second[0].UnitPath, "s4433_32_range_a_diag_2/p4393_32_unit_diag_2");
    EXPECT_EQ(second[1].ValuePath, "s4451_32_limit_a_diag2/p42963_32_hysterese_diagnose_a");
    EXPECT_EQ(rules::DiagnosisUnitPairs(3)[9].UnitPath,
              "s4684_32_range_disp2_line1__diag_3/p4394_32_unit_diag_3");
    // Pairs exist for the values 1 to 3; 4 raises an error and does not give an empty list.
    EXPECT_THROW(rules::DiagnosisUnitPairs(4), platform::VbError);
}

TEST_F(RulePrimitivesTest, SetUnitFamilyWritesAndAnnouncesEveryUnitElement) {
    std::vector<std::string> unitPaths;
    std::vector<std::string> valuePaths;
    for (const rules::UnitPair& pair : rules::DiagnosisUnitPairs(2)) {
        unitPaths.push_back(pair.UnitPath);
        valuePaths.push_back(pair.ValuePath);
    }
    const std::vector<DataElementRef> units = Elements(unitPaths);
    const std::vector<DataElementRef> values = Elements(valuePaths);

    // Family 12 has no unit code, as the table above shows, so no notice goes out at all.
    rules::SetUnitFamily(12, units, values, M().Params());
    EXPECT_TRUE(M().Recorder->Notices.empty());

    // 255: every unit element is written and announced, also where it held 246 already.
    // A whole number equal to the one held keeps the subtype held, as every store does.
    for (int call = 1; call <= 2; ++call) {
        // Worked out before each call, because the call changes what is held. A unit holding 57 is
        // expected to become a Byte; one holding 246 as an Integer stays an Integer.
        std::vector<int> typeAfter;
        for (const DataElementRef& unit : units) {
            const bool held = unit->TransientValue.VarType() != platform::vbEmpty &&
                              platform::IsNumeric(unit->TransientValue) &&
                              platform::CDbl(unit->TransientValue) == 246.0;
            typeAfter.push_back(held ? unit->TransientValue.VarType() : platform::vbByte);
        }
        rules::SetUnitFamily(255, units, values, M().Params());
        for (size_t i = 0; i < units.size(); ++i) {
            EXPECT_TRUE(platform::VbEquals(units[i]->TransientValue, Variant(246)));
            EXPECT_EQ(units[i]->TransientValue.VarType(), typeAfter[i]);
            EXPECT_EQ(M().Count(unitPaths[i]), call) << unitPaths[i];
            EXPECT_EQ(values[i]->nUnit, 0);
            EXPECT_EQ(values[i]->nInitUnit, 246);
            // Family 255 maps to code 246, which ApplyUnitCode announces even without a change;
            // hence the values reach two notices as well.
            EXPECT_EQ(M().Count(valuePaths[i]), call) << valuePaths[i];
        }
    }

    // A unit: announced units, then quiet value elements once they show it.
    M().ClearNotices();
    // Family 9 maps to code 38. The first call moves nUnit from 0 to 38 and announces each value;
    // the second finds 38 and announces the unit elements only. That gives the counts 2 and 1, and
    // no second valuePaths[0] in the order below.
    rules::SetUnitFamily(9, units, values, M().Params());
    rules::SetUnitFamily(9, units, values, M().Params());
    for (size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(values[i]->nUnit, 38);
        EXPECT_EQ(M().Count(unitPaths[i]), 2) << unitPaths[i];
        EXPECT_EQ(M().Count(valuePaths[i]), 1) << valuePaths[i];
    }
    // Unit then value, position by position.
    EXPECT_EQ(M().Order({unitPaths[0], valuePaths[0], unitPaths[1]}),
              (std::vector<std::string>{unitPaths[0], valuePaths[0], unitPaths[1], unitPaths[0],
                                        unitPaths[1]}));

    // Units and values are matched by position, so a list that is one value short raises an error.
    const std::vector<DataElementRef> shorter(values.begin(), values.end() - 1);
    EXPECT_THROW(rules::SetUnitFamily(9, units, shorter, M().Params()), platform::VbError);
}

TEST_F(RulePrimitivesTest, ResetChoiceToInitialByConcentrationSetUp) {
    struct Case {
        int16_t Enable, Type2;
        int Value;
        bool Reset;
    };
    // Some rows differ in a single input to show what decides: 25 is reset for 0/8 but kept for
    // 1/8, and 28 is reset for 1/1 but kept for 1/8.
    const std::vector<Case> cases{
        {0, 8, 25, true},  {0, 8, 27, true},  {0, 8, 28, true},  {0, 1, 26, false},
        {0, 8, 21, false}, {1, 1, 28, true},  {1, 1, 27, false}, {1, 1, 25, false},
        {1, 8, 28, false}, {1, 8, 25, false}, {2, 1, 28, true},
    };
    const DataElementRef selector = M().Element(kSelector);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Enable) + "/" + std::to_string(c.Type2) + "/" +
                     std::to_string(c.Value));
        selector->TransientValue = Variant(static_cast<uint8_t>(c.Value));
        EXPECT_EQ(rules::ResetChoiceToInitial(M().Params(), selector, c.Enable, c.Type2), c.Reset);
        EXPECT_TRUE(platform::VbEquals(selector->TransientValue,
                                       c.Reset ? selector->InitialValue : Variant(c.Value)));
    }
    // The function writes the initial value without announcing it. SelectValueListOfElements,
    // tested next, does send a notice for a reset element.
    EXPECT_TRUE(M().Recorder->Notices.empty());
}

TEST_F(RulePrimitivesTest, SelectValueListOfElementsAnnouncesEachChangedElementOnce) {
    const std::vector<std::string> paths{ValueMember("p42103_32_messwert_klemme_a"),
                                         ValueMember("p42113_32_messwert_klemme_b"), kSelector};
    const std::vector<DataElementRef> selectors = Elements(paths);
    for (const DataElementRef& s : selectors) s->SetValueLists(M().Ctx(), "0:{21:a}1:{22:b}");
    // Terminal A: same list, no reset choice. Terminal B: same list, reset. C: other list.
    selectors[1]->TransientValue = Variant(uint8_t{25});
    selectors[2]->SelectValueList(1, M().Ctx());
    rules::SelectValueListOfElements(0, selectors, 0, 1, M().Ctx());
    EXPECT_EQ(M().Count(paths[0]), 0);
    // B's list stays the same, so this notice comes from the reset of 25 to the initial value.
    EXPECT_EQ(M().Count(paths[1]), 1);
    EXPECT_TRUE(platform::VbEquals(selectors[1]->TransientValue, selectors[1]->InitialValue));
    EXPECT_EQ(M().Count(paths[2]), 1);
    EXPECT_EQ(selectors[2]->CurValueListIndex(), 0);
    EXPECT_EQ(selectors[2]->ValueList(), "21:a");

    M().ClearNotices();
    rules::SelectValueListOfElements(0, {}, 0, 1, M().Ctx());
    EXPECT_TRUE(M().Recorder->Notices.empty());
}

}  // namespace
}  // namespace rules_test
