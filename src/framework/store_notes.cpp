/*
 * Passes stores, list selections and file writes of an element on to the notes open in its
 * instance. The free functions fetch the element's InstanceNotes and forward to it, doing nothing
 * or answering false when it is null. Open notes are held weakly, so notes whose owner lets go
 * simply stop hearing. Who stores now is kept per instance by StoringFor, while RulesStoring and
 * UseOnlyNotice keep their state per thread, across instances. StoringFor and RulesStoring put
 * back the outer state they saved, so nested scopes must end in reverse order.
 */
#include "framework/store_notes.h"

#include <algorithm>
#include <utility>

#include "framework/parameters.h"

namespace framework {

void InstanceNotes::Open(const std::shared_ptr<StoreNotes>& notes) {
    if (!notes) return;
    // Closing first keeps one entry per notes object: opened twice, it is still told once per
    // store, and one Close ends it.
    Close(notes.get());
    m_Open.push_back(notes);
}

void InstanceNotes::Close(const StoreNotes* notes) {
    // Expired entries go too, whichever notes are being closed; with null, nothing else is
    // removed.
    std::erase_if(m_Open, [notes](const std::weak_ptr<StoreNotes>& one) {
        const auto held = one.lock();
        return !held || held.get() == notes;
    });
}

std::vector<std::shared_ptr<StoreNotes>> InstanceNotes::OpenNotes() const {
    std::vector<std::shared_ptr<StoreNotes>> open;
    for (const auto& one : m_Open) {
        if (auto notes = one.lock()) open.push_back(std::move(notes));
    }
    return open;
}

void InstanceNotes::TellStore(IPrivateDataElement& element, StoredPart part) {
    if (m_Open.empty() || m_NotTold > 0) return;
    // Read once before the loop, so all the notes judge this store against the same storer.
    StoreNotes* const now = m_Innermost.get();
    // A copy: a note may close notes while it is told.
    const std::vector<std::weak_ptr<StoreNotes>> open = m_Open;
    for (const auto& one : open) {
        // Locking per entry skips notes destroyed by an earlier call in this loop; notes merely
        // closed meanwhile are still told of this store.
        if (const auto notes = one.lock()) notes->BeforeStore(element, now, part);
    }
}

void InstanceNotes::TellListSelected(IPrivateDataElement& element) {
    if (m_Open.empty() || m_NotTold > 0) return;
    StoreNotes* const now = m_Innermost.get();
    const std::vector<std::weak_ptr<StoreNotes>> open = m_Open;
    for (const auto& one : open) {
        if (const auto notes = one.lock()) notes->BeforeListSelected(element, now);
    }
}

void InstanceNotes::TellFileWritten(const IPrivateDataElement& element) {
    // No store: a save made while a view lies (RunEndView) tells what went into the file.
    if (m_Open.empty()) return;
    const std::vector<std::weak_ptr<StoreNotes>> open = m_Open;
    for (const auto& one : open) {
        if (const auto notes = one.lock()) notes->FileWritten(element);
    }
}

std::function<void()> InstanceNotes::KeepFileKnowledge() const {
    std::vector<std::function<void()>> kept;
    for (const auto& one : m_Open) {
        const auto notes = one.lock();
        if (!notes) continue;
        if (std::function<void()> putBack = notes->KeepFileKnowledge()) {
            kept.push_back(std::move(putBack));
        }
    }
    // The result can always be called: with nothing kept it loops over an empty list. Notes opened
    // after this call are not covered by it.
    return [kept = std::move(kept)] {
        for (const std::function<void()>& putBack : kept) putBack();
    };
}

void InstanceNotes::CutOffOpenReads() {
    const std::vector<std::weak_ptr<StoreNotes>> open = m_Open;
    for (const auto& one : open) {
        if (const auto notes = one.lock()) notes->CutOff();
    }
}

bool InstanceNotes::WeighedAtRunEnd(const IPrivateDataElement& element) const {
    return std::any_of(m_Open.begin(), m_Open.end(), [&element](const auto& one) {
        const auto notes = one.lock();
        return notes && notes->WeighsLater(element);
    });
}

bool InstanceNotes::HeldByAnotherRun(const IPrivateDataElement& element) const {
    const StoreNotes* const now = m_Innermost.get();
    return std::any_of(m_Open.begin(), m_Open.end(), [&element, now](const auto& one) {
        const auto notes = one.lock();
        // With runs A and B open and A storing, only B is asked. Outside every scope `now` is
        // null, so both are.
        return notes && notes.get() != now && notes->HoldsAsOwn(element);
    });
}

StoringFor::StoringFor(std::shared_ptr<Parameters> instance, std::shared_ptr<StoreNotes> notes)
    : m_Instance(std::move(instance)) {
    if (!m_Instance) return;
    InstanceNotes& runs = m_Instance->Notes();
    // The outer notes are kept alive here until the scope ends. A null `notes` inside A's scope
    // makes the stores nobody's, then A's again.
    m_Outer = std::move(runs.m_Innermost);
    runs.m_Innermost = std::move(notes);
}

StoringFor::~StoringFor() {
    if (m_Instance) m_Instance->Notes().m_Innermost = std::move(m_Outer);
}

NotesNotTold::NotesNotTold(std::shared_ptr<Parameters> instance) : m_Instance(std::move(instance)) {
    // A count, not a flag, so an inner scope's end does not resume the telling while an outer one
    // lives.
    if (m_Instance) ++m_Instance->Notes().m_NotTold;
}

NotesNotTold::~NotesNotTold() {
    if (m_Instance) --m_Instance->Notes().m_NotTold;
}

namespace {
// The depth is counted apart from the trigger because a scope may have no trigger: AreRulesStoring
// must still be true then.
thread_local int t_RulesStoring = 0;
thread_local const IPrivateDataElement* t_RuleTrigger = nullptr;
thread_local bool t_Rederiving = false;
thread_local int t_UseOnly = 0;
}  // namespace

// The inner scope replaces both values, even with its defaults: inside a scope for X, a plain
// RulesStoring makes RuleTrigger null until it ends.
RulesStoring::RulesStoring(const IPrivateDataElement* trigger, bool rederivesARunsValue)
    : m_OuterTrigger(std::exchange(t_RuleTrigger, trigger)),
      m_OuterRederiving(std::exchange(t_Rederiving, rederivesARunsValue)) {
    ++t_RulesStoring;
}

RulesStoring::~RulesStoring() {
    --t_RulesStoring;
    t_RuleTrigger = m_OuterTrigger;
    t_Rederiving = m_OuterRederiving;
}

bool AreRulesStoring() {
    return t_RulesStoring > 0;
}

const IPrivateDataElement* RuleTrigger() {
    return t_RuleTrigger;
}

bool AreRulesRederivingARunsValue() {
    return t_Rederiving;
}

void TellStoreNotes(IPrivateDataElement& element, StoredPart part) {
    if (InstanceNotes* const runs = element.IPrivateDataElement_InstanceNotes()) {
        runs->TellStore(element, part);
    }
}

void TellListSelected(IPrivateDataElement& element) {
    if (InstanceNotes* const runs = element.IPrivateDataElement_InstanceNotes()) {
        runs->TellListSelected(element);
    }
}

void TellFileWritten(const IPrivateDataElement& element) {
    if (InstanceNotes* const runs = element.IPrivateDataElement_InstanceNotes()) {
        runs->TellFileWritten(element);
    }
}

bool WeighedAtRunEnd(const IPrivateDataElement& element) {
    const InstanceNotes* const runs = element.IPrivateDataElement_InstanceNotes();
    return runs != nullptr && runs->WeighedAtRunEnd(element);
}

bool GivenBackNow(const IPrivateDataElement& element) {
    const InstanceNotes* const runs = element.IPrivateDataElement_InstanceNotes();
    // Only the notes stored for now are asked; another open run that is giving back does not
    // count.
    return runs != nullptr && runs->StoringNow() && runs->StoringNow()->GivingBack();
}

UseOnlyNotice::UseOnlyNotice() {
    ++t_UseOnly;
}

UseOnlyNotice::~UseOnlyNotice() {
    --t_UseOnly;
}

bool AnnouncesUseOnly() {
    return t_UseOnly > 0;
}

bool HeldByAnotherRun(const IPrivateDataElement& element) {
    const InstanceNotes* const runs = element.IPrivateDataElement_InstanceNotes();
    return runs != nullptr && runs->HeldByAnotherRun(element);
}

}  // namespace framework
