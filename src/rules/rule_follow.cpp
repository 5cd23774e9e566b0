#include "rules/rule_follow.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "platform/variant.h"
#include "rules/rule_table.h"

namespace rules {

namespace {

using datamodel::clsDataElement;
using datamodel::DataElementRef;

struct Rule;
void Hold(Rule* rule) noexcept;
void Release(Rule* rule) noexcept;

// A reference to a rule, counted by hand: a read on an element holds one pointer (a weak_ptr
// takes two and a control block).
class RuleRef {
  public:
    RuleRef() = default;
    explicit RuleRef(Rule* rule) noexcept : m_Rule(rule) { Hold(m_Rule); }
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

// The elements a rule claimed the use of, in an array of their number: most rules claim none.
class ClaimedList {
  public:
    ClaimedList() = default;
    explicit ClaimedList(const std::vector<DataElementRef>& elements)
        : m_Size(static_cast<uint32_t>(elements.size())) {
        if (m_Size == 0) return;
        m_Items = std::make_unique<std::weak_ptr<clsDataElement>[]>(m_Size);
        std::copy(elements.begin(), elements.end(), m_Items.get());
    }
    ClaimedList(ClaimedList&& other) noexcept
        : m_Items(std::move(other.m_Items)), m_Size(std::exchange(other.m_Size, 0)) {}
    ClaimedList& operator=(ClaimedList&& other) noexcept {
        m_Items = std::move(other.m_Items);
        m_Size = std::exchange(other.m_Size, 0);
        return *this;
    }
    const std::weak_ptr<clsDataElement>* begin() const { return m_Items.get(); }
    const std::weak_ptr<clsDataElement>* end() const { return m_Items.get() + m_Size; }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }

  private:
    std::unique_ptr<std::weak_ptr<clsDataElement>[]> m_Items;
    uint32_t m_Size = 0;
};

// One rule: a table's rule run for a trigger element, made when the rule first reads or claims
// something (a rule that notes nothing holds nothing). Its trigger's notes hold it, and so does
// every read and claim that names it; it outlives its trigger while one does.
struct Rule {
    Rule(const RuleTable* table, const DataElementRef& trigger) : Table(table), Trigger(trigger) {}

    const RuleTable* Table = nullptr;
    std::weak_ptr<clsDataElement> Trigger;
    uint32_t Uses = 0;
    // The number of its last run: a read notes the run that made or renewed it. Runs are
    // numbered across all rules, so a rule made during its run takes that run's number.
    uint32_t LastStarted = 0;
    ClaimedList Claimed;
    // The trigger's next rule (of another table).
    RuleRef Next;
};

void Hold(Rule* rule) noexcept {
    if (rule) ++rule->Uses;
}

void Release(Rule* rule) noexcept {
    if (rule && --rule->Uses == 0) delete rule;
}

// A rule's claim on the use of an element, in one word: the rule's address with the use claimed
// in its lowest bit and kTag in the next. An element whose only note is one claim holds that
// word itself instead of a block. Whoever holds the word counts the rule (Hold, Release).
class Claim {
  public:
    static constexpr uintptr_t kUse = 1;
    static constexpr uintptr_t kTag = 2;

    explicit Claim(uintptr_t word) : m_Word(word) {}
    Claim(Rule* rule, bool use)
        : m_Word(reinterpret_cast<uintptr_t>(rule) | kTag | (use ? kUse : 0)) {}
    // Whether an element's word is a claim (else a block or nothing).
    static bool Is(uintptr_t word) { return (word & kTag) != 0; }

    Rule* Of() const { return reinterpret_cast<Rule*>(m_Word & ~(kUse | kTag)); }
    bool ClaimsUse() const { return (m_Word & kUse) != 0; }
    void SetUse(bool use) { m_Word = use ? m_Word | kUse : m_Word & ~kUse; }
    uintptr_t Word() const { return m_Word; }

  private:
    uintptr_t m_Word;
};
static_assert(alignof(Rule) > (Claim::kUse | Claim::kTag), "a rule's address keeps two bits free");

// A rule's read of an element: the run that made or renewed it and the element's revision it saw.
struct Read {
    RuleRef Of;
    uint32_t Run = 0;
    uint32_t Seen = 0;
};

// The revision of an element its readers saw: how often its value, unit, list or use changed
// between the looks the rules took at it, and what the last look found. A store of the value it
// holds (StrictEquals) is no change. Only readers compare it, so it is kept while the element
// has readers, and the first reader of an element without readers starts it afresh.
struct Revision {
    platform::Variant Value;
    int16_t List = 0;
    uint8_t Unit = 0;
    bool Valid = true;
    uint32_t Count = 0;

    void Take(const clsDataElement& element) {
        Value = element.TransientValue;
        List = element.CurValueListIndex();
        Unit = element.nUnit;
        Valid = element.Validity();
    }
    bool Same(const clsDataElement& element) const {
        return Valid == element.Validity() && Unit == element.nUnit &&
               List == element.CurValueListIndex() &&
               platform::StrictEquals(Value, element.TransientValue);
    }
};

// An element's notes beyond a single claim, in one block: the rules it triggers, the claims on
// its use, and where rules read it its revision and readers, each array behind the one before
// and of the size it needs (a full one moves the block to a larger one, Room), in the order the
// notes were made.
class Trace {
  public:
    static Trace* New(uint16_t claimRoom, uint16_t readRoom) {
        const size_t size = sizeof(Trace) + claimRoom * sizeof(Claim) +
                            (readRoom > 0 ? sizeof(Revision) + readRoom * sizeof(Read) : 0);
        Trace* trace = new (::operator new(size)) Trace(claimRoom, readRoom);
        if (readRoom > 0) new (&trace->Seen()) Revision();
        return trace;
    }
    static void Delete(Trace* trace) noexcept {
        for (const Claim& claim : trace->Claims()) Release(claim.Of());
        if (trace->m_ReadRoom > 0) {
            std::destroy(trace->Reads().begin(), trace->Reads().end());
            std::destroy_at(&trace->Seen());
        }
        trace->~Trace();
        ::operator delete(trace);
    }
    // Moves everything `from` holds into this larger block; `from` is left to Delete.
    void TakeFrom(Trace& from) {
        Rules = std::move(from.Rules);
        for (const Claim& claim : from.Claims()) AddClaim(claim);
        from.m_Claims = 0;
        if (from.m_ReadRoom > 0) {
            Seen() = std::move(from.Seen());
            for (Read& read : from.Reads()) AddRead(std::move(read));
        }
    }

    template <class T>
    struct Range {
        T* First;
        T* Last;
        T* begin() const { return First; }
        T* end() const { return Last; }
    };
    Range<Claim> Claims() { return {ClaimsBegin(), ClaimsBegin() + m_Claims}; }
    Range<Read> Reads() { return {ReadsBegin(), ReadsBegin() + m_Reads}; }
    bool HasRoom(uint16_t claims, uint16_t reads) const {
        return m_Claims + claims <= m_ClaimRoom && m_Reads + reads <= m_ReadRoom;
    }
    uint16_t ClaimCount() const { return m_Claims; }
    uint16_t ReadCount() const { return m_Reads; }
    uint16_t ClaimRoom() const { return m_ClaimRoom; }
    uint16_t ReadRoom() const { return m_ReadRoom; }

    // Adds where there is room (HasRoom).
    void AddClaim(Claim claim) {
        new (ClaimsBegin() + m_Claims) Claim(claim);
        ++m_Claims;
    }
    void AddRead(Read read) {
        new (ReadsBegin() + m_Reads) Read(std::move(read));
        ++m_Reads;
    }
    // Removes the claim (and lets its rule go).
    void EraseClaim(Claim* at) {
        Rule* rule = at->Of();
        std::copy(at + 1, ClaimsBegin() + m_Claims, at);
        --m_Claims;
        Release(rule);
    }
    // Removes the read; gives the one that follows it.
    Read* EraseRead(Read* at) {
        std::move(at + 1, ReadsBegin() + m_Reads, at);
        --m_Reads;
        std::destroy_at(ReadsBegin() + m_Reads);
        if (m_Reads == 0) Seen().Value = platform::Variant();
        return at;
    }
    // Valid while the element has readers (ReadRoom above 0).
    Revision& Seen() { return *reinterpret_cast<Revision*>(ClaimsBegin() + m_ClaimRoom); }

    RuleRef Rules;  // the rules the element triggers, chained by Rule::Next

  private:
    Trace(uint16_t claimRoom, uint16_t readRoom) : m_ClaimRoom(claimRoom), m_ReadRoom(readRoom) {}
    ~Trace() = default;
    Claim* ClaimsBegin() { return reinterpret_cast<Claim*>(this + 1); }
    Read* ReadsBegin() { return reinterpret_cast<Read*>(&Seen() + 1); }

    uint16_t m_Claims = 0;
    uint16_t m_ClaimRoom = 0;
    uint16_t m_Reads = 0;
    uint16_t m_ReadRoom = 0;
};
static_assert(sizeof(Trace) % alignof(Revision) == 0 && sizeof(Claim) % alignof(Revision) == 0 &&
                  sizeof(Revision) % alignof(Read) == 0,
              "the arrays follow one another aligned");

void ReleaseNotes(uintptr_t word) noexcept {
    if (Claim::Is(word)) {
        Release(Claim(word).Of());
    } else {
        Trace::Delete(reinterpret_cast<Trace*>(word));
    }
}

void Keep(clsDataElement& element, uintptr_t word) {
    static const bool named = (clsDataElement::RuleNotes::SetRelease(&ReleaseNotes), true);
    (void)named;
    element.RuleTrace.Replace(word);
}

Trace* BlockOf(const clsDataElement& element) {
    const uintptr_t word = element.RuleTrace.Word();
    return word != 0 && !Claim::Is(word) ? reinterpret_cast<Trace*>(word) : nullptr;
}

// The element's block with room for `claims` more claims and `reads` more reads: made, or moved
// to one that large (a claim the element held itself moves into it). A reference into the
// block taken before is no longer valid.
Trace& Room(clsDataElement& element, uint16_t claims, uint16_t reads) {
    const uintptr_t word = element.RuleTrace.Word();
    Trace* old = BlockOf(element);
    if (old && old->HasRoom(claims, reads)) return *old;
    const uint16_t held = old ? old->ClaimCount() : Claim::Is(word) ? 1 : 0;
    Trace* block =
        Trace::New(static_cast<uint16_t>(std::max<int>(old ? old->ClaimRoom() : 0, held + claims)),
                   static_cast<uint16_t>(std::max<int>(old ? old->ReadRoom() : 0,
                                                       (old ? old->ReadCount() : 0) + reads)));
    if (old) {
        block->TakeFrom(*old);
        Trace::Delete(old);
    } else if (Claim::Is(word)) {
        block->AddClaim(Claim(word));
    }
    Keep(element, reinterpret_cast<uintptr_t>(block));
    return *block;
}

// The claims on an element's use, in the order they were made. A view: a change of the
// element's notes ends it.
class ClaimsOn {
  public:
    explicit ClaimsOn(const clsDataElement& element) : m_Single(element.RuleTrace.Word()) {
        if (Claim::Is(m_Single.Word())) {
            m_Begin = &m_Single;
            m_End = m_Begin + 1;
        } else if (Trace* block = BlockOf(element)) {
            m_Begin = block->Claims().begin();
            m_End = block->Claims().end();
        }
    }
    ClaimsOn(const ClaimsOn&) = delete;
    ClaimsOn& operator=(const ClaimsOn&) = delete;
    const Claim* begin() const { return m_Begin; }
    const Claim* end() const { return m_End; }

  private:
    Claim m_Single;
    const Claim* m_Begin = nullptr;
    const Claim* m_End = nullptr;
};

bool HasClaim(const clsDataElement& element, const Rule& rule) {
    const ClaimsOn claims(element);
    return std::any_of(claims.begin(), claims.end(),
                       [&rule](const Claim& claim) { return claim.Of() == &rule; });
}

// Sets the rule's claim on the element's use; true where the rule had none.
bool SetClaim(clsDataElement& element, Rule& rule, bool use) {
    const uintptr_t word = element.RuleTrace.Word();
    if (word == 0) {
        Hold(&rule);
        Keep(element, Claim(&rule, use).Word());
        return true;
    }
    if (Claim::Is(word)) {
        Claim single(word);
        if (single.Of() == &rule) {
            single.SetUse(use);
            Keep(element, single.Word());
            return false;
        }
    } else {
        for (Claim& claim : BlockOf(element)->Claims()) {
            if (claim.Of() == &rule) {
                claim.SetUse(use);
                return false;
            }
        }
    }
    Trace& block = Room(element, 1, 0);
    Hold(&rule);
    block.AddClaim(Claim(&rule, use));
    return true;
}

// Withdraws the rule's claim on the element's use.
void DropClaim(clsDataElement& element, const Rule& rule) {
    const uintptr_t word = element.RuleTrace.Word();
    if (Claim::Is(word)) {
        if (Claim(word).Of() == &rule) element.RuleTrace.reset();
        return;
    }
    Trace* block = BlockOf(element);
    if (!block) return;
    for (Claim& claim : block->Claims()) {
        if (claim.Of() == &rule) {
            block->EraseClaim(&claim);
            return;
        }
    }
}

Read* FindRead(Trace& trace, const Rule* rule) {
    for (Read& read : trace.Reads()) {
        if (read.Of.get() == rule) return &read;
    }
    return nullptr;
}

// The element's revision (the trace has room for reads): counted on when its state is not the
// one of the rules' last look.
uint32_t RevisionOf(const clsDataElement& element, Trace& trace) {
    Revision& seen = trace.Seen();
    if (trace.ReadCount() == 0) {
        seen.Take(element);
        seen.Count = 0;
    } else if (!seen.Same(element)) {
        seen.Take(element);
        ++seen.Count;
    }
    return seen.Count;
}

Rule* FindRule(const clsDataElement& trigger, const RuleTable* table) {
    const Trace* block = BlockOf(trigger);
    for (Rule* rule = block ? block->Rules.get() : nullptr; rule; rule = rule->Next.get()) {
        if (rule->Table == table) return rule;
    }
    return nullptr;
}

Rule& AddRule(const DataElementRef& trigger, const RuleTable* table) {
    RuleRef* link = &Room(*trigger, 0, 0).Rules;
    while (link->get()) link = &(*link)->Next;
    *link = RuleRef(new Rule(table, trigger));
    return **link;
}

struct Frame {
    const RuleTable* Table = nullptr;
    DataElementRef Trigger;
    framework::Parameters* Params = nullptr;
    // The rule, once it exists (outermost runs only); held by the trigger's notes, which the
    // trigger keeps.
    Rule* Of = nullptr;
    uint32_t Run = 0;
    bool Followed = false;  // runs because an input it read changed, not for its trigger
    bool Again = false;
    bool Finished = false;
    std::vector<DataElementRef> Claimed;
    // What re-entered runs that ended by an error claimed (outermost runs only): their claims
    // are this run's, though no end of theirs handed them on.
    std::vector<DataElementRef> Unfinished;
    // The rule re-entered through its own notices: part of the run it is nested in.
    Frame* Outer = nullptr;
};

// A deque: a frame stays in place while nested runs open frames above it.
thread_local std::deque<Frame> t_Frames;
// Set while FollowReaders runs a rule again: the run it opens follows its inputs.
thread_local bool t_NextRunFollows = false;
// The depth of the runs of a method's own marks (RunsMarksOfARun): they read and claim nothing.
thread_local int t_RunsMarks = 0;
// The number of the last run started, of any rule.
thread_local uint32_t t_Runs = 0;

Frame* RunningFrame(const RuleTable* table, const clsDataElement* trigger) {
    for (Frame& frame : t_Frames) {
        if (frame.Table == table && frame.Trigger.get() == trigger) return &frame;
    }
    return nullptr;
}

// The rule of the frame's run, made when it first notes something.
Rule& OwnRule(Frame& frame) {
    Frame& run = frame.Outer ? *frame.Outer : frame;
    if (!run.Of) {
        run.Of = &AddRule(run.Trigger, run.Table);
        run.Of->LastStarted = run.Run;
    }
    return *run.Of;
}

// Whether the rule `upstream` claims the use of the trigger of the rule `downstream`: it decides
// whether that rule's setting is used at all, so its claims weigh more.
bool ClaimsTriggerOf(const Rule& upstream, const Rule& downstream) {
    if (upstream.Trigger.expired()) return false;
    const DataElementRef trigger = downstream.Trigger.lock();
    return trigger && HasClaim(*trigger, upstream);
}

// The claim that decides an element's use: the claim of a rule that claims the use of the other
// rule's trigger weighs more; between others "not used" wins. Neither depends on the order in
// which the rules ran.
std::optional<Claim> DecidingClaim(const clsDataElement& element) {
    const ClaimsOn claims(element);
    const Claim* deciding = nullptr;
    for (const Claim& claim : claims) {
        if (!deciding) {
            deciding = &claim;
            continue;
        }
        const bool over = ClaimsTriggerOf(*claim.Of(), *deciding->Of());
        const bool under = ClaimsTriggerOf(*deciding->Of(), *claim.Of());
        if (over && !under) {
            deciding = &claim;
        } else if (over == under && !claim.ClaimsUse()) {
            deciding = &claim;
        }
    }
    return deciding ? std::optional<Claim>(*deciding) : std::nullopt;
}

// The use an element takes from the claims on it: the deciding claim, else the kept use of a
// page, else used.
bool UseFromClaims(const clsDataElement& element) {
    if (const std::optional<Claim> deciding = DecidingClaim(element)) return deciding->ClaimsUse();
    return element.KeptValidity() ? element.Validity() : true;
}

void StartRun(Frame& frame) {
    if (frame.Outer) {
        frame.Run = frame.Outer->Run;
        return;
    }
    if (!frame.Of) frame.Of = FindRule(*frame.Trigger, frame.Table);
    frame.Run = ++t_Runs;
    if (frame.Of) frame.Of->LastStarted = frame.Run;
    frame.Again = false;
    frame.Claimed.clear();
    frame.Unfinished.clear();
}

// Withdraws the claims of the rule's earlier runs that this run did not make again; the
// elements concerned take their use from the claims left and are announced when it changed.
void WithdrawOldClaims(Frame& frame) {
    if (!frame.Of) return;  // a rule that claims is made by its first claim
    Rule& rule = *frame.Of;
    if (rule.Claimed.empty() && frame.Claimed.empty()) return;
    const ClaimedList earlier = std::move(rule.Claimed);
    std::vector<DataElementRef> claimed;
    // A rule claims a few elements: a short list finds them faster than a hash set is made.
    std::vector<const clsDataElement*> listed;
    listed.reserve(frame.Claimed.size() + earlier.size());
    const auto isListed = [&listed](const clsDataElement* element) {
        return std::find(listed.begin(), listed.end(), element) != listed.end();
    };
    for (const DataElementRef& element : frame.Claimed) {
        if (isListed(element.get())) continue;
        listed.push_back(element.get());
        claimed.push_back(element);
    }
    std::vector<DataElementRef> changed;
    for (const std::weak_ptr<clsDataElement>& weak : earlier) {
        const DataElementRef element = weak.lock();
        if (!element || !HasClaim(*element, rule) || isListed(element.get())) continue;
        const bool unfinished =
            std::any_of(frame.Unfinished.begin(), frame.Unfinished.end(),
                        [&element](const DataElementRef& made) { return made == element; });
        if (unfinished) {
            // Made again by a run nested in this one.
            listed.push_back(element.get());
            claimed.push_back(element);
            continue;
        }
        DropClaim(*element, rule);
        const bool use = UseFromClaims(*element);
        if (element->Validity() != use) {
            element->SetValidity(use);
            changed.push_back(element);
        }
    }
    rule.Claimed = ClaimedList(claimed);
    framework::Parameters& params = *frame.Params;
    for (const DataElementRef& element : changed) params.DataChanged(element, "");
}

}  // namespace

RuleRunScope::RuleRunScope(const RuleTable& table, const DataElementRef& trigger,
                           framework::Parameters& params)
    : m_Depth(t_Frames.size()) {
    Frame* outer = RunningFrame(&table, trigger.get());
    Frame& frame = t_Frames.emplace_back();
    frame.Table = &table;
    frame.Trigger = trigger;
    frame.Params = &params;
    frame.Followed = std::exchange(t_NextRunFollows, false);
    frame.Outer = outer;
    StartRun(frame);
}

RuleRunScope::~RuleRunScope() noexcept(false) {
    if (t_Frames.size() <= m_Depth) return;
    Frame& frame = t_Frames[m_Depth];
    if (frame.Outer && !frame.Finished) {
        std::vector<DataElementRef>& unfinished = frame.Outer->Unfinished;
        unfinished.insert(unfinished.end(), frame.Claimed.begin(), frame.Claimed.end());
    }
    t_Frames.resize(m_Depth);
}

bool RuleRunScope::Finish() {
    Frame& after = t_Frames.at(m_Depth);
    if (after.Outer) {
        // A re-entered run's reads and claims are the outer run's; the outer run ends it.
        Frame& outer = *after.Outer;
        outer.Claimed.insert(outer.Claimed.end(), after.Claimed.begin(), after.Claimed.end());
        after.Finished = true;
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

const datamodel::clsDataElement* RunningTrigger() {
    return t_Frames.empty() ? nullptr : t_Frames.back().Trigger.get();
}

namespace {
// The innermost UsesAsDerived open on this thread.
thread_local UsesAsDerived* t_Derived = nullptr;
}  // namespace

UsesAsDerived::UsesAsDerived() : m_Outer(std::exchange(t_Derived, this)) {}

UsesAsDerived::~UsesAsDerived() {
    t_Derived = m_Outer;
}

bool DerivesUsesOnly() {
    return t_Derived != nullptr;
}

std::vector<UseClaim> UseClaimsOn(const clsDataElement& element) {
    std::vector<UseClaim> claims;
    const ClaimsOn on(element);
    for (const Claim& claim : on) {
        DataElementRef trigger = claim.Of()->Trigger.lock();
        if (trigger) claims.push_back({claim.Of()->Table, std::move(trigger), claim.ClaimsUse()});
    }
    return claims;
}

std::vector<DataElementRef> ReadersOf(const clsDataElement& element) {
    std::vector<DataElementRef> readers;
    Trace* trace = BlockOf(element);
    if (!trace) return readers;
    for (const Read& read : trace->Reads()) {
        if (DataElementRef trigger = read.Of->Trigger.lock()) readers.push_back(std::move(trigger));
    }
    return readers;
}

void NoteRead(const DataElementRef& element) {
    if (t_Derived) {
        if (element) t_Derived->Read.push_back(element);
        return;
    }
    // A method's own elements are the run's: they follow nothing and set nothing off.
    if (t_Frames.empty() || !element || element->Temporary || t_RunsMarks > 0) return;
    Frame& frame = t_Frames.back();
    if (frame.Trigger.get() == element.get() || frame.Trigger->Temporary ||
        !frame.Table->FollowsInputs()) {
        return;
    }
    Rule& rule = OwnRule(frame);
    if (Trace* trace = BlockOf(*element)) {
        if (Read* own = FindRead(*trace, &rule)) {
            own->Seen = RevisionOf(*element, *trace);
            own->Run = frame.Run;
            return;
        }
    }
    Trace& trace = Room(*element, 0, 1);
    const uint32_t seen = RevisionOf(*element, trace);
    trace.AddRead({RuleRef(&rule), frame.Run, seen});
}

bool NoteUseClaim(const DataElementRef& element, bool valid) {
    if (t_Derived && element) {
        auto& given = t_Derived->Given;
        const auto noted = std::find_if(given.begin(), given.end(), [&element](const auto& use) {
            return use.first == element;
        });
        if (noted == given.end()) {
            given.emplace_back(element, valid);
        } else {
            noted->second = valid;
        }
        return valid;
    }
    if (t_Frames.empty() || !element || t_RunsMarks > 0) return valid;
    Frame& frame = t_Frames.back();
    frame.Claimed.push_back(element);
    if (SetClaim(*element, OwnRule(frame), valid)) element->MarkUseFollowsRules();
    return UseFromClaims(*element);
}

DataElementRef SettingThatHides(const clsDataElement& element) {
    const std::optional<Claim> deciding = DecidingClaim(element);
    return deciding && !deciding->ClaimsUse() ? deciding->Of()->Trigger.lock() : nullptr;
}

void FollowReaders(const DataElementRef& element, framework::DTMContext& context, int32_t depth) {
    if (!element) return;
    Trace* trace = BlockOf(*element);
    if (!trace || trace->ReadCount() == 0) return;
    const uint32_t revision = RevisionOf(*element, *trace);
    struct Due {
        RuleRef Of;
        DataElementRef Trigger;
    };
    std::vector<Due> due;
    for (Read* it = trace->Reads().begin(); it != trace->Reads().end();) {
        const Rule& rule = *it->Of;
        const DataElementRef trigger = rule.Trigger.lock();
        if (!trigger) {
            it = trace->EraseRead(it);
            continue;
        }
        Frame* running = RunningFrame(rule.Table, trigger.get());
        if (running) {
            const Frame& top = t_Frames.back();
            if (top.Table == running->Table && top.Trigger == running->Trigger) {
                // The rule writes the element itself: it is what the rule derives, not what it
                // derives from (two rules writing one element do not set each other off).
                it = trace->EraseRead(it);
                continue;
            }
            // A rule the running one set off changed what it read.
            if (it->Seen != revision) running->Again = true;
            ++it;
            continue;
        }
        if (it->Run != rule.LastStarted) {
            // The rule's last run did not read the element.
            it = trace->EraseRead(it);
            continue;
        }
        if (it->Seen != revision) due.push_back({it->Of, trigger});
        ++it;
    }
    for (const Due& rule : due) {
        // An earlier rerun may have run it meanwhile, reading the element again.
        Trace* now = BlockOf(*element);
        if (!now) break;
        const Read* reader = FindRead(*now, rule.Of.get());
        if (!reader || reader->Seen == RevisionOf(*element, *now)) continue;
        if (RunningFrame(rule.Of->Table, rule.Trigger.get())) continue;
        t_NextRunFollows = true;
        rule.Of->Table->Run(rule.Trigger, context, depth);
        t_NextRunFollows = false;
    }
}

}  // namespace rules
