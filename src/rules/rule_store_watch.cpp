/*
 * Keeps each thread's open watches as a stack and notes in the innermost which rule's trigger
 * stored into its element.
 */
#include "rules/rule_store_watch.h"

#include <utility>

#include "rules/rule_follow.h"

namespace rules {

namespace {

thread_local RuleStoreWatch* t_Watch = nullptr;

}  // namespace

RuleStoreWatch::RuleStoreWatch(const datamodel::clsDataElement& watched)
    : m_Watched(&watched), m_Outer(t_Watch) {
    t_Watch = this;
}

RuleStoreWatch::~RuleStoreWatch() {
    // Watches must end in reverse order of opening, or t_Watch is left dangling.
    t_Watch = m_Outer;
}

void NoteRuleStore(const datamodel::clsDataElement& element) {
    if (t_Watch == nullptr || t_Watch->m_Watched != &element) return;
    datamodel::DataElementRef trigger = RunningRuleTrigger();
    // A store by the element's own rule leaves an earlier noted setting in place.
    if (trigger && trigger.get() != &element) t_Watch->m_Setting = std::move(trigger);
}

}  // namespace rules
