#pragma once
// StoreNotes: what a run (a device method, a wizard, a page's read) stored into the data set
// itself, so that it can give back exactly that and weigh only that. Every store into an
// element's value tells the notes that are open in the element's instance (TellStoreNotes,
// called by the element's one store) whether the store is theirs: a store is the run's while
// its StoringFor scope is the instance's innermost one (its handlers, the answers of its
// exchanges, the rows of its own form); any other store into the element ends the run's note
// of it, even one of the same value.
//
// Runs belong to one instance (InstanceNotes, owned by the instance's parameter container): a
// run hears, notes, holds and gives back only its own instance's elements; what another
// instance stores is nothing to it.
//
// The notes themselves (what an element held before the run's first store) live in the data
// model (datamodel::RunNotes); this layer only knows who stores now and which notes listen.

#include <functional>
#include <memory>
#include <vector>

#include "framework/i_private_data_element.h"

namespace framework {

class Parameters;

// What a store changes of an element: its value with what travels with it (unit, device value,
// the mark of a change not yet sent, "holds no valid value", the needed bit), or a mark the
// project file keeps beside it (the protected flag bits: "not used" among them). A store from
// outside a run ends the run's note of that part only. A conversion (a unit changed, a user
// unit redefined) counts the value's numbers in another unit and keeps its quantity: the run
// whose store converts notes the value as it was, and it ends no other run's note.
enum class StoredPart { Value, Mark, Conversion };

class StoreNotes {
  public:
    virtual ~StoreNotes() = default;
    // Before a store into element (its value or a flag bit the project file keeps): `storer`
    // are the notes the store is made for (null: for no run); the store is these notes' own
    // when it is this.
    // `part` is what the store changes.
    virtual void BeforeStore(IPrivateDataElement& element, StoreNotes* storer, StoredPart part) = 0;
    // Before the rules select another of the element's value lists (the project file keeps
    // the index of the list in use); `storer` as for BeforeStore.
    virtual void BeforeListSelected(IPrivateDataElement& /*element*/, StoreNotes* /*storer*/) {}
    // The notes hold the element, and the run weighs it at its end rather than at once.
    virtual bool WeighsLater(const IPrivateDataElement& element) const = 0;
    // The element's flags went into the project file (a save, an import's own save).
    virtual void FileWritten(const IPrivateDataElement& /*element*/) {}
    // What the notes know of the project file now (all FileWritten told them), kept before a
    // save: the function puts it back when the file did not take that save. Empty: nothing.
    virtual std::function<void()> KeepFileKnowledge() { return {}; }
    // A read's notes: the read on the line is cut off and undone (the program ends, a release).
    virtual void CutOff() {}
    // The run holds the element as its own while it runs: an answer of a transfer from outside
    // the run gives it only the converter's value.
    virtual bool HoldsAsOwn(const IPrivateDataElement& /*element*/) const { return false; }
    // The notes give back now: the stores made for them are the rules following what they put
    // back.
    virtual bool GivingBack() const { return false; }
};

// The runs of one instance: the notes open on its data set and the notes its stores are made
// for now (the innermost StoringFor scope). The instance's parameter container owns it, and its
// elements reach it through the container (IPrivateDataElement_InstanceNotes). Single-threaded,
// as the container is.
class InstanceNotes {
  public:
    InstanceNotes() = default;
    InstanceNotes(const InstanceNotes&) = delete;
    InstanceNotes& operator=(const InstanceNotes&) = delete;

    // The notes stores are made for now; null outside every run's scope.
    const std::shared_ptr<StoreNotes>& StoringNow() const { return m_Innermost; }
    // Open notes listen to every store into this instance's elements until they are closed
    // (or gone).
    void Open(const std::shared_ptr<StoreNotes>& notes);
    void Close(const StoreNotes* notes);
    // Before every store into an element's value or into a flag bit the file keeps.
    void TellStore(IPrivateDataElement& element, StoredPart part);
    // Before the rules select another of an element's value lists.
    void TellListSelected(IPrivateDataElement& element);
    // The notes open now.
    std::vector<std::shared_ptr<StoreNotes>> OpenNotes() const;
    // Once an element's values and flags went into the project file.
    void TellFileWritten(const IPrivateDataElement& element);
    // What the open notes know of the project file now (StoreNotes::KeepFileKnowledge); the
    // function puts it back in those of them that are still there.
    std::function<void()> KeepFileKnowledge() const;
    // Cuts off and undoes every read of this instance whose notes are open, before a run of
    // it gives back at the program's end or a release.
    void CutOffOpenReads();
    // Some open notes weigh the element at their run's end (StoreNotes::WeighsLater).
    bool WeighedAtRunEnd(const IPrivateDataElement& element) const;
    // The one question every door into an element asks: does a run of this instance, other
    // than the one stores are made for now, hold the element as its own
    // (StoreNotes::HoldsAsOwn)?
    bool HeldByAnotherRun(const IPrivateDataElement& element) const;

  private:
    friend class StoringFor;
    friend class NotesNotTold;
    int m_NotTold = 0;
    std::shared_ptr<StoreNotes> m_Innermost;
    std::vector<std::weak_ptr<StoreNotes>> m_Open;
};

// While the scope lives, the instance's stores are made for `notes` (null: for no run).
// Scopes nest. Without an instance the scope changes nothing.
class StoringFor {
  public:
    StoringFor(std::shared_ptr<Parameters> instance, std::shared_ptr<StoreNotes> notes);
    ~StoringFor();
    StoringFor(const StoringFor&) = delete;
    StoringFor& operator=(const StoringFor&) = delete;

  private:
    std::shared_ptr<Parameters> m_Instance;  // kept: the scope gives its notes back there
    std::shared_ptr<StoreNotes> m_Outer;
};

// The element's instance is told or asked (IPrivateDataElement_InstanceNotes); an element in
// no container has no run.
// Called before every store into an element's value or into a flag bit the file keeps.
void TellStoreNotes(IPrivateDataElement& element, StoredPart part = StoredPart::Value);
// While the scope lives the stores are the device rules' (what they derive from the values),
// not a door's: a run's give-back lets the rules derive them again rather than keep them as
// stores from outside the run. Scopes nest.
// `trigger`: the element whose rule runs in the scope (RuleTrigger). `rederivesARunsValue`: the
// rule runs for a value an open run holds, outside that run's own stores (whoever's store set it
// off, a read's answer included); it derives again what the run derived.
class RulesStoring {
  public:
    explicit RulesStoring(const IPrivateDataElement* trigger = nullptr,
                          bool rederivesARunsValue = false);
    ~RulesStoring();
    RulesStoring(const RulesStoring&) = delete;
    RulesStoring& operator=(const RulesStoring&) = delete;

  private:
    const IPrivateDataElement* m_OuterTrigger;
    bool m_OuterRederiving;
};
bool AreRulesStoring();
// The trigger of the innermost rule running now: what that rule selects follows its value.
// nullptr outside every rule.
const IPrivateDataElement* RuleTrigger();
// The innermost rule running derives again what a run derived (RulesStoring): its store of the
// value an element holds changes nothing the run left, and no notes are told of it.
bool AreRulesRederivingARunsValue();
// Called before the rules select another of an element's value lists.
void TellListSelected(IPrivateDataElement& element);
// While the scope lives no notes of the instance are told of a store (a view laid over the
// elements and taken off again, which stores nothing); what goes into the project file
// meanwhile is still told (TellFileWritten).
class NotesNotTold {
  public:
    explicit NotesNotTold(std::shared_ptr<Parameters> instance);
    ~NotesNotTold();
    NotesNotTold(const NotesNotTold&) = delete;
    NotesNotTold& operator=(const NotesNotTold&) = delete;

  private:
    std::shared_ptr<Parameters> m_Instance;
};
// Called once an element's values and flags went into the project file.
void TellFileWritten(const IPrivateDataElement& element);
// InstanceNotes::WeighedAtRunEnd of the element's instance.
bool WeighedAtRunEnd(const IPrivateDataElement& element);
// The store under way into the element is a run's give-back, or the rules following it.
bool GivenBackNow(const IPrivateDataElement& element);
// While the scope lives a change notice announces a use a page keeps, no value: the rules
// derive use and lists from it and reset no value (no door stored a setting). Scopes nest.
class UseOnlyNotice {
  public:
    UseOnlyNotice();
    ~UseOnlyNotice();
    UseOnlyNotice(const UseOnlyNotice&) = delete;
    UseOnlyNotice& operator=(const UseOnlyNotice&) = delete;
};
bool AnnouncesUseOnly();
// InstanceNotes::HeldByAnotherRun of the element's instance: the question every door asks
// (a transfer's answer, a `set`, a page's entry, an import).
bool HeldByAnotherRun(const IPrivateDataElement& element);

// A form whose rows store for a run (a device method): the rows' edits are the run's stores.
class IStoreNotesSite {
  public:
    virtual ~IStoreNotesSite() = default;
    virtual std::shared_ptr<StoreNotes> StoreNotesOfForm() const = 0;
};

}  // namespace framework
