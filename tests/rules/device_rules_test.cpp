// Rule registration and dispatch: rules keyed by exact path, at most one per procedure and
// path, nested through change notices, errors passed to the caller of the notice.
#include "rules/device_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/change_dispatch.h"
#include "datamodel/change_test_support.h"
#include "platform/vb_error.h"
#include "rules/container_access.h"
#include "rules/rule_primitives.h"

namespace rules_test {
namespace {

using platform::Variant;

int ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::VbError& error) {
        return error.Number();
    }
    return 0;
}

const rules::RuleHandler kNothing = [](const rules::RuleCall&) {};

TEST(RuleTablesTest, APathIsNamedByOneRuleOfOneProcedureOnly) {
    rules::RuleTables tables;
    tables.RegisterDependencyRule({"p1/p1", "p2/p2"}, kNothing);
    tables.RegisterTwinRule("p3/p3", kNothing);
    EXPECT_EQ(tables.Dependencies().Count(), 2u);
    EXPECT_EQ(tables.Twins().Paths(), std::vector<std::string>{"p3/p3"});

    EXPECT_EQ(ErrorNumberOf([&] { tables.RegisterDependencyRule("p2/p2", kNothing); }),
              platform::vbErrKeyExists);
    EXPECT_EQ(ErrorNumberOf([&] { tables.RegisterTwinRule("p1/p1", kNothing); }),
              platform::vbErrKeyExists);
    EXPECT_EQ(ErrorNumberOf([&] { tables.RegisterDependencyRule("p3/p3", kNothing); }),
              platform::vbErrKeyExists);
    // Paths differing in case are different triggers.
    tables.RegisterTwinRule("P3/P3", kNothing);
    EXPECT_EQ(ErrorNumberOf([&] { tables.RegisterTwinRule("", kNothing); }),
              platform::vbErrInvalidCall);
    EXPECT_EQ(ErrorNumberOf([&] { tables.RegisterTwinRule("p4/p4", nullptr); }),
              platform::vbErrInvalidCall);
}

TEST(RuleTablesTest, TheConvertersRulesRegisterWithoutClash) {
    // Registration raises on a path named twice, in either procedure: the converter's set is
    // built, fills both procedures and names no path in both.
    const rules::DeviceRules converter;
    const rules::RuleTables& tables = converter.Tables();
    EXPECT_GT(tables.Dependencies().Count(), 0u);
    EXPECT_GT(tables.Twins().Count(), 0u);
    for (const std::string& path : tables.Twins().Paths()) {
        EXPECT_FALSE(tables.Dependencies().Contains(path)) << path;
    }
}

// A built model of the small change catalogue ("A", "B", "C", "Ping", "Pong", ...) whose
// device rules are the ones a test registers.
class DeviceRulesTest : public ::testing::Test {
  protected:
    void Build(const std::function<void(rules::RuleTables&)>& registration) {
        Folder.WriteIni("[TimeCritical]\nTrace=Off\n");
        Folder.WriteDictionary(
            R"(<DTMDictionary><Language id="9" name="English"/></DTMDictionary>)");
        M.Model->SetDeviceRules(std::make_shared<rules::DeviceRules>(registration));
        M.Model->IPrivateDataModel_CreateModel(*M.Context);
        M.Params().InitNew();
    }
    void Announce(const std::string& name) { M.Params().DataChanged(M.Params().Item(name), ""); }

    datamodel_test::TempComponentFolder Folder;
    datamodel_test::ModelContext M{datamodel_test::SmallChangeCatalogue()};
    std::vector<std::string> Calls;
};

TEST_F(DeviceRulesTest, TheRuleOfTheExactNameRunsWithItsCall) {
    Build([&](rules::RuleTables& tables) {
        tables.RegisterDependencyRule("A", [&](const rules::RuleCall& call) {
            Calls.push_back("dep " + call.Name + "@" + std::to_string(call.Depth) + " " +
                            platform::CStr(call.Value()));
            EXPECT_EQ(&call.Params, M.Context->Parameters().get());
            EXPECT_EQ(call.Model, M.Model);
            EXPECT_EQ(&call.Context, M.Context.get());
        });
        tables.RegisterTwinRule("B", [&](const rules::RuleCall& call) {
            Calls.push_back("twin " + call.Name + "@" + std::to_string(call.Depth));
        });
    });
    M.Element("A")->TransientValue = Variant(int16_t{7});
    Announce("A");
    datamodel::ApplyDataChangeRules(M.Element("B"), *M.Context, 0);
    // A name without a rule, and one that differs only in case, run nothing.
    Announce("~/Tag");
    const auto lowerA = std::make_shared<datamodel::clsDataElement>();
    lowerA->Name = "a";
    M.Model->DeviceRules().EvaluateParamDependencies(lowerA, *M.Context, 1);
    EXPECT_EQ(Calls, (std::vector<std::string>{"dep A@1 7", "twin B@0"}));
}

TEST_F(DeviceRulesTest, ChangesOfARuleCascadeBeforeItGoesOn) {
    Build([&](rules::RuleTables& tables) {
        tables.RegisterDependencyRule("A", [&](const rules::RuleCall& call) {
            Calls.push_back("A begin");
            rules::SetValidity(call.Params, "B", false);
            Calls.push_back("A end");
        });
        tables.RegisterDependencyRule("B", [&](const rules::RuleCall& call) {
            Calls.push_back("B@" + std::to_string(call.Depth));
            rules::SetIntegerValue(rules::ElementAt(call.Params, "C"), 3, call.Params);
        });
        tables.RegisterTwinRule("C", [&](const rules::RuleCall& call) {
            Calls.push_back("C@" + std::to_string(call.Depth));
        });
    });
    Announce("A");
    EXPECT_EQ(Calls, (std::vector<std::string>{"A begin", "B@2", "C@3", "A end"}));
    // Nothing differs any more: the same change runs A alone.
    Calls.clear();
    Announce("A");
    EXPECT_EQ(Calls, (std::vector<std::string>{"A begin", "A end"}));
}

// A rule runs again when the value, unit, list or use of an element it read changed since it
// read it, and only then: a store of the value the element holds (a number of another subtype
// included) or a change undone before the element is announced runs nothing.
TEST_F(DeviceRulesTest, ARuleRunsAgainOnlyWhenWhatItReadChanged) {
    int runs = 0;
    Build([&](rules::RuleTables& tables) {
        tables.RegisterDependencyRule("A", [&](const rules::RuleCall& call) {
            ++runs;
            rules::ElementAt(call.Params, "B");
        });
    });
    using Change = std::function<void(datamodel::clsDataElement&)>;
    const struct {
        const char* What;
        Change Apply;
        int Runs;
    } cases[] = {
        {"the value it holds", [](auto& b) { b.TransientValue = Variant(int16_t{0}); }, 0},
        {"the same number as a Long", [](auto& b) { b.TransientValue = Variant(int32_t{0}); }, 0},
        {"another value", [](auto& b) { b.TransientValue = Variant(int16_t{5}); }, 1},
        {"the number as a text", [](auto& b) { b.TransientValue = Variant("0"); }, 1},
        {"the unit", [](auto& b) { b.nUnit = 7; }, 1},
        {"the list", [](auto& b) { b.SetCurValueListIndex(2); }, 1},
        {"the use", [](auto& b) { b.SetValidity(false); }, 1},
        {"a change undone before the notice",
         [](auto& b) {
             b.TransientValue = Variant(int16_t{5});
             b.TransientValue = Variant(int16_t{0});
         },
         0},
    };
    for (const auto& change : cases) {
        SCOPED_TRACE(change.What);
        datamodel::clsDataElement& b = *M.Element("B");
        b.TransientValue = Variant(int16_t{0});
        b.nUnit = 0;
        b.SetCurValueListIndex(0);
        b.SetValidity(true);
        Announce("B");
        Announce("A");
        runs = 0;
        change.Apply(b);
        Announce("B");
        EXPECT_EQ(runs, change.Runs);
        // Announced again unchanged: the rerun read what it holds now.
        Announce("B");
        EXPECT_EQ(runs, change.Runs);
    }
}

TEST_F(DeviceRulesTest, AnUnknownPathEndsTheRuleAndReachesTheCaller) {
    Build([&](rules::RuleTables& tables) {
        tables.RegisterDependencyRule("C", [&](const rules::RuleCall& call) {
            rules::SetValidity(call.Params, "A", false);
            rules::SetValidity(call.Params, "p9_32_missing/p9_32_missing", false);
            rules::SetValidity(call.Params, "B", false);
        });
    });
    try {
        Announce("C");
        FAIL() << "no error";
    } catch (const platform::VbError& error) {
        EXPECT_EQ(error.Number(), platform::vbErrInvalidCall);
        EXPECT_NE(error.Description().find("p9_32_missing/p9_32_missing"), std::string::npos);
    }
    // The rule stopped at the missing element; the model is ready for the next notice.
    EXPECT_FALSE(M.Element("A")->Validity());
    EXPECT_TRUE(M.Element("B")->Validity());
    EXPECT_EQ(M.Model->DataChangedDepth(), 0);
    EXPECT_EQ(
        ErrorNumberOf([&] { datamodel::ApplyDataChangeRules(M.Element("C"), *M.Context, 0); }),
        platform::vbErrInvalidCall);
    Announce("A");
}

TEST_F(DeviceRulesTest, HardwareListsAndOrderCodeCheckKeepTheirDefaults) {
    Build(nullptr);
    rules::DeviceRules& rules = dynamic_cast<rules::DeviceRules&>(M.Model->DeviceRules());
    EXPECT_EQ(rules.Tables().Dependencies().Count(), 0u);
    // The small catalogue has no hardware elements: the look-up fails back to the caller.
    EXPECT_EQ(ErrorNumberOf([&] { rules.SelectHardwareValueLists(*M.Context); }),
              platform::vbErrInvalidCall);
    // Nor has it the order-code elements: the fit check fails back to the caller too.
    EXPECT_EQ(ErrorNumberOf([&] { rules.CheckCNumbersFit(*M.Context); }),
              platform::vbErrInvalidCall);
}

}  // namespace
}  // namespace rules_test
