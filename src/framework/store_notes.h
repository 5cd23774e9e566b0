#pragma once
// StoreNotes: what a run (a device method, a wizard, a page's read) stored into the data set
// itself, so that it can give back exactly that and weigh only that. Every store into an
// element's value tells the notes that are open (TellStoreNotes, called by the element's one
// store) whether the store is theirs: a store is the run's while its StoringFor scope is the
// innermost one (its handlers, the answers of its exchanges, the rows of its own form); any
// other store into the element ends the run's note of it, even one of the same value.
//
// The notes themselves (what an element held before the run's first store) live in the data
// model (datamodel::RunNotes); this layer only knows who stores now and which notes listen.

#include <memory>
#include <vector>

#include "framework/i_private_data_element.h"

namespace framework {

// What a store changes of an element: its value with what travels with it (unit, device value,
// the mark of a change not yet sent, "holds no valid value", the needed bit), or a mark the
// project file keeps beside it (the protected flag bits: "not used" among them). A store from
// outside a run ends the run's note of that part only.
enum class StoredPart { Value, Mark };

class StoreNotes {
  public:
    virtual ~StoreNotes() = default;
    // Before a store into element (its value or a flag bit the project file keeps): `storer`
    // are the notes the store is made for (null: for no run); the store is these notes' own
    // when it is this. `part` is what the store changes.
    virtual void BeforeStore(IPrivateDataElement& element, StoreNotes* storer, StoredPart part) = 0;
    // The notes hold the element, and the run weighs it at its end rather than at once.
    virtual bool WeighsLater(const IPrivateDataElement& element) const = 0;
    // The element's flags went into the project file (a save, an import's own save).
    virtual void FileWritten(const IPrivateDataElement& /*element*/) {}
    // A read's notes: the read on the line is cut off and undone (the program ends, a release).
    virtual void CutOff() {}
    // The run holds the element as its own while it runs: an answer of a transfer from outside
    // the run gives it only the converter's value.
    virtual bool HoldsAsOwn(const IPrivateDataElement& /*element*/) const { return false; }
};

// While the scope lives, stores are made for `notes` (null: for no run). Scopes nest.
class StoringFor {
  public:
    explicit StoringFor(std::shared_ptr<StoreNotes> notes);
    ~StoringFor();
    StoringFor(const StoringFor&) = delete;
    StoringFor& operator=(const StoringFor&) = delete;

  private:
    std::shared_ptr<StoreNotes> m_Outer;
};

// The notes stores are made for now; null outside every run's scope.
std::shared_ptr<StoreNotes> StoringNow();

// Open notes listen to every store until they are closed (or gone).
void OpenStoreNotes(const std::shared_ptr<StoreNotes>& notes);
void CloseStoreNotes(const StoreNotes* notes);

// Called before every store into an element's value or into a flag bit the file keeps.
void TellStoreNotes(IPrivateDataElement& element, StoredPart part = StoredPart::Value);
// While the scope lives no notes are told of a store (a view laid over the elements and taken
// off again, which stores nothing).
class NotesNotTold {
  public:
    NotesNotTold();
    ~NotesNotTold();
    NotesNotTold(const NotesNotTold&) = delete;
    NotesNotTold& operator=(const NotesNotTold&) = delete;
};
// The notes open now.
std::vector<std::shared_ptr<StoreNotes>> OpenNotes();
// Called once an element's values and flags went into the project file.
void TellFileWritten(const IPrivateDataElement& element);
// Cuts off and undoes every read whose notes are open, before an open run gives back at the
// program's end or a release.
void CutOffOpenReads();
// Some open notes weigh the element at their run's end (StoreNotes::WeighsLater).
bool WeighedAtRunEnd(const IPrivateDataElement& element);
// A run other than the one stores are made for now holds the element as its own
// (StoreNotes::HoldsAsOwn).
bool HeldByAnotherRun(const IPrivateDataElement& element);

// A form whose rows store for a run (a device method): the rows' edits are the run's stores.
class IStoreNotesSite {
  public:
    virtual ~IStoreNotesSite() = default;
    virtual std::shared_ptr<StoreNotes> StoreNotesOfForm() const = 0;
};

}  // namespace framework
