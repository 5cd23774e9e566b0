#include "rules/rule_follow.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "platform/variant.h"
#include "rules/rule_table.h"

namespace rules {

namespace {

using datamodel::clsDataElement;
using datamodel::DataElementRef;

// What a rule that reads an element sees of it: value, unit, list and use.
struct State {
    platform::Variant Value;
    bool Valid = true;
    uint8_t Unit = 0;
    int16_t List = 0;

    static State Of(const clsDataElement& element) {
        return {element.TransientValue, element.Validity(), element.nUnit,
                element.CurValueListIndex()};
    }
    bool Same(const clsDataElement& element) const {
        return Valid == element.Validity() && Unit == element.nUnit &&
               List == element.CurValueListIndex() &&
               platform::StrictEquals(Value, element.TransientValue);
    }
};

// The revision of an element a rule read: how often its state changed between the looks the
// rules took at it, and the state of the last look. A reader notes the revision it saw, one
// number instead of a copy of the value per reader. A store of the value the element holds
// (StrictEquals) is no change.
struct Revision {
    State Last;
    uint32_t Count = 0;
};

struct Rule;
void Release(Rule* rule) noexcept;

// A reference to a rule, counted by hand: an entry on an element holds one pointer (a weak_ptr
// takes two and a control block).
class RuleRef {
  public:
    RuleRef() = default;
    explicit RuleRef(Rule* rule) noexcept;
    RuleRef(const RuleRef& other) noexcept : RuleRef(other.m_Rule) {}
    RuleRef(RuleRef&& other) noexcept : m_Rule(std::exchange(other.m_Rule, nullptr)) {}
    RuleRef& operator=(RuleRef other) noexcept {
        std::swap(m_Rule, other.m_Rule);
        return *this;
    }
    ~RuleRef() { Release(m_Rule); }
    Rule* get() const { return m_Rule; }
    Rule* operator->() const { return m_Rule; }
    Rule& operator*() const { return *m_Rule; }

  private:
    Rule* m_Rule = nullptr;
};

// One rule: a table's rule run for a trigger element. Its trigger's trace holds it, and so
// does every entry that names it; it outlives its trigger while an entry names it.
struct Rule {
    Rule(const RuleTable* table, const DataElementRef& trigger) : Table(table), Trigger(trigger) {}

    const RuleTable* Table = nullptr;
    std::weak_ptr<clsDataElement> Trigger;
    uint32_t Uses = 0;
    // The number of its last run (its runs are counted per rule): an entry notes the run that
    // made it.
    uint32_t LastStarted = 0;
    // The elements it claimed the use of.
    std::vector<std::weak_ptr<clsDataElement>> Claimed;
    // The trigger's next rule (of another table).
    RuleRef Next;
};

RuleRef::RuleRef(Rule* rule) noexcept : m_Rule(rule) {
    if (m_Rule) ++m_Rule->Uses;
}

void Release(Rule* rule) noexcept {
    if (rule && --rule->Uses == 0) delete rule;
}

// A rule's entry on an element: the rule read it (and saw a revision) or claims its use.
struct Entry {
    static constexpr uint32_t kRead = 0x80000000U;   // in What: a read
    static constexpr uint32_t kCount = 0x7FFFFFFFU;  // in What: a read's revision

    RuleRef Rule;
    uint32_t Run = 0;   // the rule's run that made or renewed it
    uint32_t What = 0;  // a read: kRead and the revision seen; a claim: the use claimed (0, 1)

    bool IsRead() const { return (What & kRead) != 0; }
    uint32_t SeenRevision() const { return What & kCount; }
    bool ClaimsUse() const { return What != 0; }
};

// What an element holds of the rules, in one block of memory: who read it and who claims its
// use (the entries, which follow the header in the block), its revision once a rule read it,
// and (as a trigger) its rules. A full block is moved to one entry larger (Append): an element
// keeps the few entries it had at most, without a second block or room to spare.
class Trace final : public clsDataElement::RuleNotes {
  public:
    static std::unique_ptr<Trace> New(uint32_t capacity) {
        void* block = ::operator new(sizeof(Trace) + capacity * sizeof(Entry));
        return std::unique_ptr<Trace>(new (block) Trace(capacity));
    }
    ~Trace() override { std::destroy(begin(), end()); }
    static void operator delete(void* block) { ::operator delete(block); }

    Entry* begin() { return reinterpret_cast<Entry*>(this + 1); }
    Entry* end() { return begin() + m_Size; }
    const Entry* begin() const { return reinterpret_cast<const Entry*>(this + 1); }
    const Entry* end() const { return begin() + m_Size; }
    bool Full() const { return m_Size == m_Capacity; }
    uint32_t Size() const { return m_Size; }
    // Adds an entry where there is room (not Full).
    void Add(Entry entry) {
        new (end()) Entry(std::move(entry));
        ++m_Size;
    }
    // Removes the entry; gives the one that follows it.
    Entry* Erase(Entry* at) {
        std::move(at + 1, end(), at);
        --m_Size;
        std::destroy_at(end());
        return at;
    }

    RuleRef Rules;
    std::unique_ptr<Revision> Seen;

  private:
    explicit Trace(uint32_t capacity) : m_Capacity(capacity) {}
    uint32_t m_Size = 0;
    uint32_t m_Capacity = 0;
};
static_assert(sizeof(Trace) % alignof(Entry) == 0, "the entries follow the header");

Trace& TraceOf(clsDataElement& element) {
    if (!element.RuleTrace) element.RuleTrace = Trace::New(0);
    return static_cast<Trace&>(*element.RuleTrace);
}

Trace* FindTrace(const clsDataElement& element) {
    return static_cast<Trace*>(element.RuleTrace.get());
}

// Adds an entry to the element's trace: a full trace moves to a block one entry larger. A
// reference to the trace taken before is no longer valid.
void Append(clsDataElement& element, Entry entry) {
    Trace& trace = TraceOf(element);
    if (trace.Full()) {
        std::unique_ptr<Trace> larger = Trace::New(trace.Size() + 1);
        for (Entry& moved : trace) larger->Add(std::move(moved));
        larger->Rules = std::move(trace.Rules);
        larger->Seen = std::move(trace.Seen);
        element.RuleTrace = std::move(larger);
    }
    static_cast<Trace&>(*element.RuleTrace).Add(std::move(entry));
}

// The entry of the rule among an element's reads (read) or claims, or nullptr.
Entry* EntryOf(Trace& trace, bool read, const Rule* rule) {
    for (Entry& entry : trace) {
        if (entry.IsRead() == read && entry.Rule.get() == rule) return &entry;
    }
    return nullptr;
}

// The element's revision: counted on when its state is not the one of the rules' last look.
uint32_t RevisionOf(const clsDataElement& element, Trace& trace) {
    if (!trace.Seen) {
        trace.Seen = std::make_unique<Revision>(Revision{State::Of(element), 0});
    } else if (!trace.Seen->Last.Same(element)) {
        trace.Seen->Last = State::Of(element);
        ++trace.Seen->Count;
    }
    return trace.Seen->Count & Entry::kCount;
}

Rule& RuleOf(const DataElementRef& trigger, const RuleTable* table) {
    Trace& trace = TraceOf(*trigger);
    RuleRef* link = &trace.Rules;
    for (; link->get(); link = &(*link)->Next) {
        if ((*link)->Table == table) return *link->get();
    }
    *link = RuleRef(new Rule(table, trigger));
    return *link->get();
}

struct Frame {
    const RuleTable* Table;
    DataElementRef Trigger;
    framework::Parameters* Params;
    Rule* Of = nullptr;  // held by the trigger's trace, which the trigger keeps
    uint32_t Run = 0;
    bool Followed = false;  // runs because an input it read changed, not for its trigger
    bool Again = false;
    std::vector<DataElementRef> Claimed;
    // The rule re-entered through its own notices: part of the run it is nested in.
    Frame* Outer = nullptr;
};

// A deque: a frame stays in place while nested runs open frames above it.
thread_local std::deque<Frame> t_Frames;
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
bool ClaimsTriggerOf(const Rule& upstream, const Rule& downstream) {
    if (upstream.Trigger.expired()) return false;
    const DataElementRef trigger = downstream.Trigger.lock();
    Trace* trace = trigger ? FindTrace(*trigger) : nullptr;
    if (!trace) return false;
    return EntryOf(*trace, false, &upstream) != nullptr;
}

// The claim that decides an element's use: the claim of a rule that claims the use of the other
// rule's trigger weighs more; between others "not used" wins. Neither depends on the order in
// which the rules ran.
const Entry* DecidingClaim(const Trace& trace) {
    const Entry* deciding = nullptr;
    for (const Entry& claim : trace) {
        if (claim.IsRead()) continue;
        if (!deciding) {
            deciding = &claim;
            continue;
        }
        const bool over = ClaimsTriggerOf(*claim.Rule, *deciding->Rule);
        const bool under = ClaimsTriggerOf(*deciding->Rule, *claim.Rule);
        if (over && !under) {
            deciding = &claim;
        } else if (over == under && !claim.ClaimsUse()) {
            deciding = &claim;
        }
    }
    return deciding;
}

// The use an element takes from the claims on it: the deciding claim, else the kept use of a
// page, else used.
bool UseFromClaims(const clsDataElement& element, const Trace& trace) {
    if (const Entry* deciding = DecidingClaim(trace)) return deciding->ClaimsUse();
    return element.KeptValidity() ? element.Validity() : true;
}

void StartRun(Frame& frame) {
    if (frame.Outer) {
        frame.Of = frame.Outer->Of;
        frame.Run = frame.Outer->Run;
        return;
    }
    if (!frame.Of) frame.Of = &RuleOf(frame.Trigger, frame.Table);
    frame.Run = ++frame.Of->LastStarted;
    frame.Again = false;
    frame.Claimed.clear();
}

// Withdraws the claims of the rule's earlier runs that this run did not make again; the
// elements concerned take their use from the claims left and are announced when it changed.
void WithdrawOldClaims(Frame& frame) {
    Rule& rule = *frame.Of;
    if (rule.Claimed.empty() && frame.Claimed.empty()) return;
    std::vector<std::weak_ptr<clsDataElement>> earlier = std::move(rule.Claimed);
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
        Entry* own = EntryOf(*trace, false, &rule);
        if (!own) continue;
        if (own->Run == frame.Run) {
            // Made again by this run or by a run nested in it.
            if (list(element.get())) claimed.push_back(element);
            continue;
        }
        trace->Erase(own);
        const bool use = UseFromClaims(*element, *trace);
        if (element->Validity() != use) {
            element->SetValidity(use);
            changed.push_back(element);
        }
    }
    claimed.shrink_to_fit();
    rule.Claimed = std::move(claimed);
    framework::Parameters& params = *frame.Params;
    for (const DataElementRef& element : changed) params.DataChanged(element, "");
}

}  // namespace

RuleRunScope::RuleRunScope(const RuleTable& table, const DataElementRef& trigger,
                           framework::Parameters& params)
    : m_Depth(t_Frames.size()) {
    Frame* outer = RunningFrame(&table, trigger.get());
    t_Frames.push_back({&table,
                        trigger,
                        &params,
                        nullptr,
                        0,
                        std::exchange(t_NextRunFollows, false),
                        false,
                        {},
                        outer});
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
    const uint32_t seen = Entry::kRead | RevisionOf(*element, trace);
    if (Entry* own = EntryOf(trace, true, frame.Of)) {
        own->Run = frame.Run;
        own->What = seen;
        return;
    }
    Append(*element, {RuleRef(frame.Of), frame.Run, seen});
}

bool NoteUseClaim(const DataElementRef& element, bool valid) {
    if (t_Frames.empty() || !element || t_RunsMarks > 0) return valid;
    Frame& frame = t_Frames.back();
    frame.Claimed.push_back(element);
    if (Entry* own = EntryOf(TraceOf(*element), false, frame.Of)) {
        own->Run = frame.Run;
        own->What = valid ? 1 : 0;
    } else {
        Append(*element, {RuleRef(frame.Of), frame.Run, valid ? 1U : 0U});
        element->MarkUseFollowsRules();
    }
    return UseFromClaims(*element, *FindTrace(*element));
}

DataElementRef SettingThatHides(const clsDataElement& element) {
    const Trace* trace = FindTrace(element);
    const Entry* deciding = trace ? DecidingClaim(*trace) : nullptr;
    return deciding && !deciding->ClaimsUse() ? deciding->Rule->Trigger.lock() : nullptr;
}

void FollowReaders(const DataElementRef& element, framework::DTMContext& context, int32_t depth) {
    if (!element) return;
    Trace* trace = FindTrace(*element);
    if (!trace) return;
    if (std::none_of(trace->begin(), trace->end(),
                     [](const Entry& entry) { return entry.IsRead(); })) {
        return;
    }
    const uint32_t revision = RevisionOf(*element, *trace);
    struct Due {
        RuleRef Of;
        DataElementRef Trigger;
    };
    std::vector<Due> due;
    for (Entry* it = trace->begin(); it != trace->end();) {
        if (!it->IsRead()) {
            ++it;
            continue;
        }
        const Rule& rule = *it->Rule;
        const DataElementRef trigger = rule.Trigger.lock();
        if (!trigger) {
            it = trace->Erase(it);
            continue;
        }
        Frame* running = RunningFrame(rule.Table, trigger.get());
        if (running) {
            const Frame& top = t_Frames.back();
            if (top.Table == running->Table && top.Trigger == running->Trigger) {
                // The rule writes the element itself: it is what the rule derives, not what it
                // derives from (two rules writing one element do not set each other off).
                it = trace->Erase(it);
                continue;
            }
            // A rule the running one set off changed what it read.
            if (it->SeenRevision() != revision) running->Again = true;
            ++it;
            continue;
        }
        if (it->Run != rule.LastStarted) {
            // The rule's last run did not read the element.
            it = trace->Erase(it);
            continue;
        }
        if (it->SeenRevision() != revision) due.push_back({it->Rule, trigger});
        ++it;
    }
    for (const Due& rule : due) {
        // An earlier rerun may have run it meanwhile, reading the element again.
        Trace* now = FindTrace(*element);
        if (!now) break;
        const Entry* reader = EntryOf(*now, true, rule.Of.get());
        if (!reader || reader->SeenRevision() == RevisionOf(*element, *now)) {
            continue;
        }
        if (RunningFrame(rule.Of->Table, rule.Trigger.get())) continue;
        t_NextRunFollows = true;
        rule.Of->Table->Run(rule.Trigger, context, depth);
        t_NextRunFollows = false;
    }
}

}  // namespace rules
