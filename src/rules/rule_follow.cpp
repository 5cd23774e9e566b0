#include "rules/rule_follow.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/variant.h"
#include "rules/rule_table.h"

namespace rules {

namespace {

using datamodel::clsDataElement;
using datamodel::DataElementRef;

// What a rule saw of an element it read.
struct Seen {
    platform::Variant Value;
    bool Valid = true;
    uint8_t Unit = 0;
    int16_t List = 0;

    static Seen Of(const clsDataElement& element) {
        return {element.TransientValue, element.Validity(), element.nUnit,
                element.CurValueListIndex()};
    }
    bool Same(const clsDataElement& element) const {
        return Valid == element.Validity() && Unit == element.nUnit &&
               List == element.CurValueListIndex() &&
               platform::StrictEquals(Value, element.TransientValue);
    }
};

// One rule: a table's rule run for a trigger element.
struct RuleKey {
    RuleKey(const RuleTable* table, const DataElementRef& trigger)
        : Table(table), Trigger(trigger), Address(trigger.get()) {}

    const RuleTable* Table = nullptr;
    std::weak_ptr<clsDataElement> Trigger;
    const clsDataElement* Address = nullptr;  // compared without taking the element

    bool Is(const RuleTable* table, const clsDataElement* trigger) const {
        return Table == table && Address == trigger && !Trigger.expired();
    }
};

// The entry of the rule (a reader or a claim) among an element's entries, or end.
template <typename Entries>
auto EntryOf(Entries& entries, const RuleTable* table, const clsDataElement* trigger) {
    return std::find_if(entries.begin(), entries.end(),
                        [&](const auto& entry) { return entry.Rule.Is(table, trigger); });
}

struct Reader {
    RuleKey Rule;
    uint64_t Run = 0;
    Seen What;
};

struct Claim {
    RuleKey Rule;
    uint64_t Run = 0;
    bool Valid = true;
};

// A rule's last run on its trigger, and the elements it claimed the use of.
struct RunOfRule {
    const RuleTable* Table = nullptr;
    uint64_t LastStarted = 0;
    std::vector<std::weak_ptr<clsDataElement>> Claimed;
};

// What an element holds of the rules: who read it, who claims its use, and (as a trigger) the
// last runs of its rules.
struct Trace {
    std::vector<Reader> Readers;
    std::vector<Claim> Claims;
    std::vector<RunOfRule> Runs;
};

Trace& TraceOf(clsDataElement& element) {
    if (!element.RuleTrace) element.RuleTrace = std::make_shared<Trace>();
    return *static_cast<Trace*>(element.RuleTrace.get());
}

Trace* FindTrace(const clsDataElement& element) {
    return static_cast<Trace*>(element.RuleTrace.get());
}

RunOfRule& RunOf(clsDataElement& trigger, const RuleTable* table) {
    Trace& trace = TraceOf(trigger);
    for (RunOfRule& run : trace.Runs) {
        if (run.Table == table) return run;
    }
    trace.Runs.push_back({table, 0, {}});
    return trace.Runs.back();
}

struct Frame {
    const RuleTable* Table;
    DataElementRef Trigger;
    framework::Parameters* Params;
    uint64_t Run;
    bool Followed = false;  // runs because an input it read changed, not for its trigger
    bool Again = false;
    std::vector<DataElementRef> Claimed;
    // The rule re-entered through its own notices: part of the run it is nested in.
    Frame* Outer = nullptr;
};

// A deque: a frame stays in place while nested runs open frames above it.
thread_local std::deque<Frame> t_Frames;
thread_local uint64_t t_LastRun = 0;
// Set while FollowReaders runs a rule again: the run it opens follows its inputs.
thread_local bool t_NextRunFollows = false;
// The depth of the runs of a method's own marks (RunsMarksOfARun): they read and claim nothing.
thread_local int t_RunsMarks = 0;

Frame* RunningFrame(const RuleTable* table, const clsDataElement* trigger) {
    for (Frame& frame : t_Frames) {
        if (frame.Table == table && frame.Trigger.get() == trigger) return &frame;
    }
    return nullptr;
}

// Whether the rule `upstream` claims the use of the trigger of the rule `downstream`: it decides
// whether that rule's setting is used at all, so its claims weigh more.
bool ClaimsTriggerOf(const RuleKey& upstream, const RuleKey& downstream) {
    const DataElementRef trigger = downstream.Trigger.lock();
    const Trace* trace = trigger ? FindTrace(*trigger) : nullptr;
    if (!trace) return false;
    return EntryOf(trace->Claims, upstream.Table, upstream.Address) != trace->Claims.end();
}

// The claim that decides an element's use: the claim of a rule that claims the use of the other
// rule's trigger weighs more; between others "not used" wins. Neither depends on the order in
// which the rules ran.
const Claim* DecidingClaim(const Trace& trace) {
    const Claim* deciding = nullptr;
    for (const Claim& claim : trace.Claims) {
        if (!deciding) {
            deciding = &claim;
            continue;
        }
        const bool over = ClaimsTriggerOf(claim.Rule, deciding->Rule);
        const bool under = ClaimsTriggerOf(deciding->Rule, claim.Rule);
        if (over && !under) {
            deciding = &claim;
        } else if (over == under && !claim.Valid) {
            deciding = &claim;
        }
    }
    return deciding;
}

// The use an element takes from the claims on it: the deciding claim, else the kept use of a
// page, else used.
bool UseFromClaims(const clsDataElement& element, const Trace& trace) {
    if (const Claim* deciding = DecidingClaim(trace)) return deciding->Valid;
    return element.KeptValidity() ? element.Validity() : true;
}

void StartRun(Frame& frame) {
    if (frame.Outer) {
        frame.Run = frame.Outer->Run;
        return;
    }
    frame.Run = ++t_LastRun;
    frame.Again = false;
    frame.Claimed.clear();
    RunOf(*frame.Trigger, frame.Table).LastStarted = frame.Run;
}

// Withdraws the claims of the rule's earlier runs that this run did not make again; the
// elements concerned take their use from the claims left and are announced when it changed.
void WithdrawOldClaims(Frame& frame) {
    RunOfRule& run = RunOf(*frame.Trigger, frame.Table);
    if (run.Claimed.empty() && frame.Claimed.empty()) return;
    std::vector<std::weak_ptr<clsDataElement>> earlier = std::move(run.Claimed);
    std::vector<std::weak_ptr<clsDataElement>> claimed;
    // A rule claims a few elements: a short list finds them faster than a hash set is made.
    std::vector<const clsDataElement*> listed;
    listed.reserve(frame.Claimed.size() + earlier.size());
    const auto list = [&listed](const clsDataElement* element) {
        if (std::find(listed.begin(), listed.end(), element) != listed.end()) return false;
        listed.push_back(element);
        return true;
    };
    std::vector<DataElementRef> changed;
    for (const DataElementRef& element : frame.Claimed) {
        if (list(element.get())) claimed.push_back(element);
    }
    for (const std::weak_ptr<clsDataElement>& weak : earlier) {
        const DataElementRef element = weak.lock();
        if (!element) continue;
        Trace* trace = FindTrace(*element);
        if (!trace) continue;
        auto& claims = trace->Claims;
        const auto own = EntryOf(claims, frame.Table, frame.Trigger.get());
        if (own == claims.end()) continue;
        if (own->Run >= frame.Run) {
            // Made again by this run or by a run nested in it.
            if (list(element.get())) claimed.push_back(element);
            continue;
        }
        claims.erase(own);
        const bool use = UseFromClaims(*element, *trace);
        if (element->Validity() != use) {
            element->SetValidity(use);
            changed.push_back(element);
        }
    }
    run.Claimed = std::move(claimed);
    framework::Parameters& params = *frame.Params;
    for (const DataElementRef& element : changed) params.DataChanged(element, "");
}

}  // namespace

RuleRunScope::RuleRunScope(const RuleTable& table, const DataElementRef& trigger,
                           framework::Parameters& params)
    : m_Depth(t_Frames.size()) {
    Frame* outer = RunningFrame(&table, trigger.get());
    t_Frames.push_back(
        {&table, trigger, &params, 0, std::exchange(t_NextRunFollows, false), false, {}, outer});
    StartRun(t_Frames.back());
}

RuleRunScope::~RuleRunScope() noexcept(false) {
    if (t_Frames.size() > m_Depth) t_Frames.resize(m_Depth);
}

bool RuleRunScope::Finish() {
    Frame& after = t_Frames.at(m_Depth);
    if (after.Outer) {
        // A re-entered run's reads and claims are the outer run's; the outer run ends it.
        Frame& outer = *after.Outer;
        outer.Claimed.insert(outer.Claimed.end(), after.Claimed.begin(), after.Claimed.end());
        return false;
    }
    WithdrawOldClaims(after);
    if (!after.Again) return false;
    StartRun(after);
    after.Followed = true;
    return true;
}

RuleHandler RunsMarksOfARun(RuleHandler handler) {
    return [handler = std::move(handler)](const RuleCall& call) {
        struct Depth {
            Depth() { ++t_RunsMarks; }
            ~Depth() { --t_RunsMarks; }
        } depth;
        handler(call);
    };
}

bool RunsToFollowInputs() {
    return !t_Frames.empty() && t_Frames.back().Followed;
}

void NoteRead(const DataElementRef& element) {
    // A method's own elements are the run's: they follow nothing and set nothing off.
    if (t_Frames.empty() || !element || element->Temporary || t_RunsMarks > 0) return;
    const Frame& frame = t_Frames.back();
    if (frame.Trigger.get() == element.get() || frame.Trigger->Temporary ||
        !frame.Table->FollowsInputs()) {
        return;
    }
    Trace& trace = TraceOf(*element);
    const auto own = EntryOf(trace.Readers, frame.Table, frame.Trigger.get());
    if (own != trace.Readers.end()) {
        own->Run = frame.Run;
        own->What = Seen::Of(*element);
        return;
    }
    trace.Readers.push_back({{frame.Table, frame.Trigger}, frame.Run, Seen::Of(*element)});
}

bool NoteUseClaim(const DataElementRef& element, bool valid) {
    if (t_Frames.empty() || !element || t_RunsMarks > 0) return valid;
    Frame& frame = t_Frames.back();
    frame.Claimed.push_back(element);
    Trace& trace = TraceOf(*element);
    const auto own = EntryOf(trace.Claims, frame.Table, frame.Trigger.get());
    if (own != trace.Claims.end()) {
        own->Run = frame.Run;
        own->Valid = valid;
    } else {
        trace.Claims.push_back({{frame.Table, frame.Trigger}, frame.Run, valid});
        element->MarkUseFollowsRules();
    }
    return UseFromClaims(*element, trace);
}

DataElementRef RunningRuleTrigger() {
    return t_Frames.empty() ? nullptr : t_Frames.back().Trigger;
}

DataElementRef SettingThatHides(const clsDataElement& element) {
    const Trace* trace = FindTrace(element);
    const Claim* deciding = trace ? DecidingClaim(*trace) : nullptr;
    return deciding && !deciding->Valid ? deciding->Rule.Trigger.lock() : nullptr;
}

void FollowReaders(const DataElementRef& element, framework::DTMContext& context, int32_t depth) {
    if (!element) return;
    Trace* trace = FindTrace(*element);
    if (!trace || trace->Readers.empty()) return;
    struct Due {
        const RuleTable* Table;
        DataElementRef Trigger;
    };
    std::vector<Due> due;
    auto& readers = trace->Readers;
    for (auto it = readers.begin(); it != readers.end();) {
        const DataElementRef trigger = it->Rule.Trigger.lock();
        if (!trigger) {
            it = readers.erase(it);
            continue;
        }
        Frame* running = RunningFrame(it->Rule.Table, trigger.get());
        if (running) {
            const Frame& top = t_Frames.back();
            if (top.Table == running->Table && top.Trigger == running->Trigger) {
                // The rule writes the element itself: it is what the rule derives, not what it
                // derives from (two rules writing one element do not set each other off).
                it = readers.erase(it);
                continue;
            }
            // A rule the running one set off changed what it read.
            if (!it->What.Same(*element)) running->Again = true;
            ++it;
            continue;
        }
        if (it->Run < RunOf(*trigger, it->Rule.Table).LastStarted) {
            // The rule's last run did not read the element.
            it = readers.erase(it);
            continue;
        }
        if (!it->What.Same(*element)) due.push_back({it->Rule.Table, trigger});
        ++it;
    }
    for (const Due& rule : due) {
        // An earlier rerun may have run it meanwhile, reading the element again.
        Trace* now = FindTrace(*element);
        if (!now) break;
        const auto reader = EntryOf(now->Readers, rule.Table, rule.Trigger.get());
        if (reader == now->Readers.end() || reader->What.Same(*element)) continue;
        if (RunningFrame(rule.Table, rule.Trigger.get())) continue;
        t_NextRunFollows = true;
        rule.Table->Run(rule.Trigger, context, depth);
        t_NextRunFollows = false;
    }
}

}  // namespace rules
