#include "rules/rule_table.h"

#include "datamodel/run_notes.h"
#include "framework/store_notes.h"
#include "platform/vb_error.h"
#include "rules/rule_follow.h"

namespace rules {

void RuleTable::Register(std::string_view path, RuleHandler handler) {
    if (path.empty() || !handler) {
        platform::RaiseError(platform::vbErrInvalidCall, "A rule needs a path and a body",
                             m_Procedure);
    }
    if (m_Rules.find(path) != m_Rules.end()) {
        platform::RaiseError(platform::vbErrKeyExists,
                             "A rule for \"" + std::string(path) + "\" exists already",
                             m_Procedure);
    }
    m_Rules.emplace(std::string(path), std::move(handler));
}

const RuleHandler* RuleTable::Find(std::string_view path) const {
    const auto found = m_Rules.find(path);
    return found == m_Rules.end() ? nullptr : &found->second;
}

std::vector<std::string> RuleTable::Paths() const {
    std::vector<std::string> paths;
    paths.reserve(m_Rules.size());
    for (const auto& [path, handler] : m_Rules) paths.push_back(path);
    return paths;
}

bool RuleTable::Run(const datamodel::DataElementRef& Element, framework::DTMContext& DTMContext,
                    int32_t Depth) const {
    if (!Element) platform::RaiseError(platform::vbErrObjectNotSet, "No element", m_Procedure);
    const std::shared_ptr<framework::Parameters> parameters = DTMContext.Parameters();
    if (!parameters) {
        platform::RaiseError(platform::vbErrObjectNotSet, "No parameter container", m_Procedure);
    }
    const RuleHandler* rule = Find(Element->Name);
    if (rule == nullptr) return false;
    const RuleCall call{
        Element,       DTMContext,
        *parameters,   std::dynamic_pointer_cast<datamodel::clsDataModel>(parameters->DataModel()),
        Element->Name, Depth};
    // The rule may be re-entered through its own change notices; the table does not change
    // while rules run, so the handler stays in place. An input it read that changed while it
    // ran makes it run again (a few times at most: rules settle after one more run).
    constexpr int kMostRunsAgain = 8;
    RuleRunScope scope(*this, Element, *parameters);
    // A rule run for a value an open method run holds, outside that run's own stores (the pass
    // over the whole set after an import, a reader followed after a `set`, an import or a
    // read's answer), derives again what the run derived: a store of the value the element
    // holds leaves the run's note, whoever's store set the rule off.
    const datamodel::RunNotesPtr holder = datamodel::MethodRunHolding(*parameters, *Element);
    const bool rederives = holder && parameters->Notes().StoringNow().get() != holder.get();
    const framework::RulesStoring storing(Element.get(), rederives);
    for (int again = 0;; ++again) {
        (*rule)(call);
        if (!scope.Finish() || again == kMostRunsAgain) break;
    }
    return true;
}

void RuleTables::Register(RuleTable& table, std::string_view path, const RuleHandler& handler) {
    const RuleTable& other = &table == &m_Dependencies ? m_Twins : m_Dependencies;
    if (other.Contains(path)) {
        platform::RaiseError(
            platform::vbErrKeyExists,
            "A rule for \"" + std::string(path) + "\" exists already in " + other.Procedure(),
            table.Procedure());
    }
    table.Register(path, handler);
}

void RuleTables::RegisterDependencyRule(std::string_view path, const RuleHandler& handler) {
    Register(m_Dependencies, path, handler);
}

void RuleTables::RegisterDependencyRule(std::initializer_list<std::string_view> paths,
                                        const RuleHandler& handler) {
    for (std::string_view path : paths) Register(m_Dependencies, path, handler);
}

void RuleTables::RegisterTwinRule(std::string_view path, const RuleHandler& handler) {
    Register(m_Twins, path, handler);
}

void RuleTables::RegisterTwinRule(std::initializer_list<std::string_view> paths,
                                  const RuleHandler& handler) {
    for (std::string_view path : paths) Register(m_Twins, path, handler);
}

}  // namespace rules
