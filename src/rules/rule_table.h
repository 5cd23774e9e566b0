#pragma once
// The dispatch tables of the two device-rule procedures. A rule is registered under the exact
// path of the element whose change triggers it (compared case-sensitively over the whole
// string, unlike the parameter container); a change runs the one rule of each procedure whose
// path equals the changed element's name, or none.
//
// Registration, for every rules file:
//   - write the rule bodies as functions (or lambdas) taking `const RuleCall&`;
//   - write one registration function `void Register<Concern>Rules(RuleTables& Tables)` that
//     calls Tables.RegisterDependencyRule (procedure EvaluateParamDependencies) or
//     Tables.RegisterTwinRule (procedure SyncTwinParameters) once per rule, with all the paths
//     that trigger it;
//   - call it from RegisterDeviceRules (rule_registry.cpp).
// A path may be named by one rule of one procedure only: registering it again, in the same
// table or in the other, raises error 457 naming the path, so a clash shows when the rules are
// built rather than as a rule that silently never runs.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"

namespace rules {

// What one invocation of a rule procedure holds, taken once at entry. Nothing survives the
// invocation; a nested invocation (through a change notice) has its own.
struct RuleCall {
    const datamodel::DataElementRef& Element;  // the changed element
    framework::DTMContext& Context;
    framework::Parameters& Params;                   // DTMContext.Parameters
    std::shared_ptr<datamodel::clsDataModel> Model;  // Parameters.DataModel; may be null
    const std::string Name;                          // the changed element's name
    int32_t Depth;                                   // rule depth of the change dispatch

    // The changed element's working value.
    const platform::Variant& Value() const { return Element->TransientValue; }
};

using RuleHandler = std::function<void(const RuleCall&)>;

// The rules of one procedure, keyed by exact trigger path.
class RuleTable {
  public:
    // followsInputs: a rule runs again when an element it read changes (rules/rule_follow.h);
    // the twins' copies, each side with its own rule, read no inputs.
    explicit RuleTable(std::string procedure, bool followsInputs = true)
        : m_Procedure(std::move(procedure)), m_FollowsInputs(followsInputs) {}
    bool FollowsInputs() const { return m_FollowsInputs; }

    // The procedure's name ("EvaluateParamDependencies", "SyncTwinParameters").
    const std::string& Procedure() const { return m_Procedure; }
    // Adds a rule. An empty path or handler raises 5, a path already present raises 457.
    void Register(std::string_view path, RuleHandler handler);
    // The rule registered under exactly `path`, or nullptr.
    const RuleHandler* Find(std::string_view path) const;
    bool Contains(std::string_view path) const { return Find(path) != nullptr; }
    size_t Count() const { return m_Rules.size(); }
    // The registered paths in byte order.
    std::vector<std::string> Paths() const;

    // Runs the rule of the element's name, if any: True when one ran. The context must hold a
    // parameter container (else 91). Errors of the rule reach the caller.
    bool Run(const datamodel::DataElementRef& Element, framework::DTMContext& DTMContext,
             int32_t Depth) const;

  private:
    std::string m_Procedure;
    bool m_FollowsInputs = true;
    std::map<std::string, RuleHandler, std::less<>> m_Rules;
};

// Both procedures' tables; registration checks a path against both.
class RuleTables {
  public:
    // A rule of EvaluateParamDependencies (device rules, part 1).
    void RegisterDependencyRule(std::string_view path, const RuleHandler& handler);
    void RegisterDependencyRule(std::initializer_list<std::string_view> paths,
                                const RuleHandler& handler);
    // A rule of SyncTwinParameters (device rules, part 2).
    void RegisterTwinRule(std::string_view path, const RuleHandler& handler);
    void RegisterTwinRule(std::initializer_list<std::string_view> paths,
                          const RuleHandler& handler);

    const RuleTable& Dependencies() const { return m_Dependencies; }
    const RuleTable& Twins() const { return m_Twins; }

  private:
    void Register(RuleTable& table, std::string_view path, const RuleHandler& handler);

    RuleTable m_Dependencies{"EvaluateParamDependencies"};
    RuleTable m_Twins{"SyncTwinParameters", false};
};

}  // namespace rules
