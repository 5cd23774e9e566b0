#include "framework/store_notes.h"

#include <algorithm>
#include <vector>

namespace framework {

namespace {

// The program runs its data sets on one thread (the event loop's).
std::shared_ptr<StoreNotes>& Innermost() {
    static std::shared_ptr<StoreNotes> notes;
    return notes;
}

std::vector<std::weak_ptr<StoreNotes>>& Open() {
    static std::vector<std::weak_ptr<StoreNotes>> open;
    return open;
}

int& NotTold() {
    static int depth = 0;
    return depth;
}

}  // namespace

NotesNotTold::NotesNotTold() {
    ++NotTold();
}

NotesNotTold::~NotesNotTold() {
    --NotTold();
}

std::vector<std::shared_ptr<StoreNotes>> OpenNotes() {
    std::vector<std::shared_ptr<StoreNotes>> open;
    for (const auto& one : Open()) {
        if (auto notes = one.lock()) open.push_back(std::move(notes));
    }
    return open;
}

StoringFor::StoringFor(std::shared_ptr<StoreNotes> notes) : m_Outer(std::move(Innermost())) {
    Innermost() = std::move(notes);
}

StoringFor::~StoringFor() {
    Innermost() = std::move(m_Outer);
}

std::shared_ptr<StoreNotes> StoringNow() {
    return Innermost();
}

void OpenStoreNotes(const std::shared_ptr<StoreNotes>& notes) {
    if (!notes) return;
    CloseStoreNotes(notes.get());
    Open().push_back(notes);
}

void CloseStoreNotes(const StoreNotes* notes) {
    auto& open = Open();
    std::erase_if(open, [notes](const std::weak_ptr<StoreNotes>& one) {
        const auto held = one.lock();
        return !held || held.get() == notes;
    });
}

void TellStoreNotes(IPrivateDataElement& element, StoredPart part) {
    if (Open().empty() || NotTold() > 0) return;
    StoreNotes* const now = Innermost().get();
    // A copy: a note may close notes while it is told.
    const std::vector<std::weak_ptr<StoreNotes>> open = Open();
    for (const auto& one : open) {
        if (const auto notes = one.lock()) notes->BeforeStore(element, now, part);
    }
}

void TellFileWritten(const IPrivateDataElement& element) {
    if (Open().empty() || NotTold() > 0) return;
    const std::vector<std::weak_ptr<StoreNotes>> open = Open();
    for (const auto& one : open) {
        if (const auto notes = one.lock()) notes->FileWritten(element);
    }
}

void CutOffOpenReads() {
    const std::vector<std::weak_ptr<StoreNotes>> open = Open();
    for (const auto& one : open) {
        if (const auto notes = one.lock()) notes->CutOff();
    }
}

bool WeighedAtRunEnd(const IPrivateDataElement& element) {
    return std::any_of(Open().begin(), Open().end(), [&element](const auto& one) {
        const auto notes = one.lock();
        return notes && notes->WeighsLater(element);
    });
}

bool HeldByAnotherRun(const IPrivateDataElement& element) {
    const StoreNotes* const now = Innermost().get();
    return std::any_of(Open().begin(), Open().end(), [&element, now](const auto& one) {
        const auto notes = one.lock();
        return notes && notes.get() != now && notes->HoldsAsOwn(element);
    });
}

}  // namespace framework
