#pragma once
// RunNotes: what one run (a device method or wizard from its start until it is back at its
// start, or a page's read) stored into the data set itself. For each element the run stored
// into, the note holds what the element held before the run's first store: its three values,
// unit, status flags, command-error text, mark of a change not yet sent and the state "holds
// no valid value". A store of anyone else (a `set`, another page, a transfer, an import, the
// rules following them) ends the note of that element, even when it stores the same value:
// the element is no longer the run's to give back or to weigh.
//
// What a run gives back (a Cancel, a failed read, the program's end) is exactly its notes
// (GiveBack); what it weighs at its end is only its notes (ChangedAgainstFile). A method run
// notes only the values the project keeps; a read is noted from its start
// (Note) for every element it may store into.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/store_notes.h"
#include "platform/variant.h"

namespace datamodel {

class RunNotes final : public framework::StoreNotes, public std::enable_shared_from_this<RunNotes> {
  public:
    enum class Kind {
        MethodRun,  // notes the kept values it stores; they are weighed at its end
        Read,       // notes what it may store from its start; weighed as any read
    };
    explicit RunNotes(Kind kind) : m_Kind(kind) {}

    // Begins listening to every store into the container's elements, with no note; Close
    // forgets the notes and stops.
    void Open(const std::shared_ptr<framework::Parameters>& parameters);
    void Close();
    bool IsOpen() const { return m_Open; }
    // Elements whose path begins so are never noted: what the run stores there is kept and
    // marks the set as a typed value does (the identification's answers).
    void NeverNote(std::string pathPrefix) { m_NeverNoted.push_back(std::move(pathPrefix)); }
    // Notes the element as it is now, unless it is noted already.
    void Note(const DataElementRef& element);
    bool Holds(const clsDataElement& element) const;
    bool Empty() const { return m_Notes.empty(); }
    // The noted elements.
    std::vector<DataElementRef> Noted() const;

    // Gives every noted element (of `only` when given; others are left alone) what its note
    // holds, where it holds something else, and announces it (tracking off unless tracked).
    // What the rules that follow change of an element the run did not note is put back as it
    // was, and a noted element they change again gets its note again: giving back changes
    // nothing the run did not store. The notes stay.
    void GiveBack(framework::DTMContext& context, bool tracked,
                  std::span<const DataElementRef> only = {});
    // A noted value the project keeps holds another value than the project file holds (or,
    // while the file holds none, another value or unit than before the run's first store).
    bool ChangedAgainstFile() const;
    // A give-back left a value that equalled the converter's when noted other than what the
    // converter holds now (the run wrote the converter back under a value stored from outside):
    // its mark of a change not yet sent was set.
    bool GaveBackUnsent() const { return m_GaveBackUnsent; }

    // --- framework::StoreNotes -----------------------------------------------------------
    void BeforeStore(framework::IPrivateDataElement& element, bool own) override;
    bool WeighsLater(const framework::IPrivateDataElement& element) const override;

  private:
    struct Held {
        DataElementRef Element;
        platform::Variant Transient;
        platform::Variant Persistent;
        platform::Variant Device;
        uint8_t Unit = 0;
        StatusFlagValue Flags = 0;
        std::string CmdErr;
        bool UnsentChange = false;
        std::optional<clsDataElement::NoValidValue> NoValid;
    };
    static Held Take(const DataElementRef& element);
    // The element holds what the note holds (what a run of its kind gives back).
    bool HoldsNote(const Held& held) const;
    void Put(const Held& held) const;
    // The note as the element counts in its present unit (a method run's note after a unit
    // change from outside); the note itself where nothing converts.
    Held InPresentUnit(const Held& held, const framework::HartUnits* units) const;
    void Forget(const clsDataElement* element);
    bool NeverNoted(const clsDataElement& element) const;

    Kind m_Kind;
    bool m_Open = false;
    std::weak_ptr<framework::Parameters> m_Parameters;
    std::vector<Held> m_Notes;
    std::unordered_map<const clsDataElement*, size_t> m_Index;  // into m_Notes
    std::vector<std::string> m_NeverNoted;
    // While GiveBack announces: the elements noted meanwhile, not the run's own.
    bool m_GivingBack = false;
    mutable bool m_GaveBackUnsent = false;
    std::vector<const clsDataElement*> m_Strays;
};

using RunNotesPtr = std::shared_ptr<RunNotes>;

}  // namespace datamodel
