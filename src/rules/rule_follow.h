#pragma once
// What the rules derive follows the values it was derived from, whichever door stored them and
// in whatever order they came.
//
// A rule runs when its trigger element is announced. While it runs, every element it looks up
// to read (ElementAt) is noted on that element as read by the rule, with the element's revision
// the rule saw: a count of the changes of its value, unit, list and use that the rules found
// when they looked at it (a store of the value it holds is none), kept once per element instead
// of a copy of what each reader saw. When an element is announced, after its own rules, every
// rule that read it and saw another revision runs again (FollowReaders). So the index from an
// input to the rules that read it is built by the rules themselves as they run, with the model,
// and a store reaches only the rules that read what it changed; nothing walks the container.
//
// The use a rule gives an element (SetValidity) is the rule's claim on it. A rule that runs
// again and no longer claims an element withdraws its claim. Where rules claim different uses,
// the claim of a rule that claims the use of the other's trigger decides (it decides whether the
// other's setting is used at all), else "not used"; with no claim the element takes the use
// the catalogue gives every element (used), or the use a page keeps for it
// (clsDataElement::KeptValidity). So an element's use is a function of the values alone: what a
// new instance derives when it takes the same values.
//
// A rule already running when a rule it set off changes an input it read runs again once it has
// ended. An element a rule writes itself is what it derives, not what it derives from: the
// read is forgotten, so two rules that write one element do not set each other off.

#include <cstdint>
#include <utility>
#include <vector>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "rules/rule_table.h"

namespace rules {

// The scope of one run of a rule: opens the run's notes of reads and claims, and at its end
// withdraws the claims of the rule's previous run that this run did not make again.
class RuleRunScope {
  public:
    RuleRunScope(const RuleTable& table, const datamodel::DataElementRef& trigger,
                 framework::Parameters& params);
    ~RuleRunScope() noexcept(false);
    RuleRunScope(const RuleRunScope&) = delete;
    RuleRunScope& operator=(const RuleRunScope&) = delete;

    // Ends the run: withdraws the claims it did not make again. True when an input it read
    // changed while it ran; a new run is then open and the rule runs again.
    bool Finish();

  private:
    size_t m_Depth;
};

// Whether the running rule runs again because an input it read changed (not for a notice of its
// trigger): it derives again what it derives, and leaves what it does only when its trigger
// changes (the navigation tree's recomputation) undone.
bool RunsToFollowInputs();

// The trigger of the running rule (the innermost run); nullptr outside a rule.
const datamodel::clsDataElement* RunningTrigger();

// A rule that sets the marks of a method's run (the density calibration's entries, which follow
// the run's steps): it reads and claims nothing, so its marks stay the run's and set as the run
// goes, and no other change runs it again.
RuleHandler RunsMarksOfARun(RuleHandler handler);

// Notes that the running rule (if any) read `element`.
void NoteRead(const datamodel::DataElementRef& element);

// Notes the running rule's claim on the use of `element` and gives the use the claims on it
// decide; outside a rule, `valid` itself.
bool NoteUseClaim(const datamodel::DataElementRef& element, bool valid);

// The setting whose rule's claim keeps `element` from being used (the trigger of the deciding
// claim, where it says "not used"); nullptr where no rule's claim does.
datamodel::DataElementRef SettingThatHides(const datamodel::clsDataElement& element);

// While one is open on this thread the rules give no use: a rule's SetValidity notes here the
// use it would claim (the last it gives each element) and claims, sets and announces nothing,
// and every element a rule looks up is noted as read. A view laying other values than the data
// set holds asks so what the rules' own code derives from them.
class UsesAsDerived {
  public:
    UsesAsDerived();
    ~UsesAsDerived();
    UsesAsDerived(const UsesAsDerived&) = delete;
    UsesAsDerived& operator=(const UsesAsDerived&) = delete;

    std::vector<std::pair<datamodel::DataElementRef, bool>> Given;
    std::vector<datamodel::DataElementRef> Read;

  private:
    UsesAsDerived* m_Outer;
};

// Whether a UsesAsDerived is open: SetValidity then only notes.
bool DerivesUsesOnly();

// A rule's claim on the use of an element: the rule's table and trigger, and the use claimed.
struct UseClaim {
    const RuleTable* Table = nullptr;
    datamodel::DataElementRef Trigger;
    bool Use = true;
};

// The claims on the element's use, in the order they were made (their triggers still there).
std::vector<UseClaim> UseClaimsOn(const datamodel::clsDataElement& element);

// The triggers of the rules whose reads of `element` are noted (a rule that selects its list
// reads it so), in the order they were noted.
std::vector<datamodel::DataElementRef> ReadersOf(const datamodel::clsDataElement& element);

// Runs again every rule that read `element` and saw something else than it holds now.
void FollowReaders(const datamodel::DataElementRef& element, framework::DTMContext& context,
                   int32_t depth);

}  // namespace rules
