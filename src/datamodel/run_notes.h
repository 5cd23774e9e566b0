#pragma once
// RunNotes: what one run (a device method or wizard from its start until it is back at its
// start, or a page's read) stored into the data set inside its scope: its own stores, what
// the rules store following them, and the flag bits the project file keeps (the "not used"
// mark among them; a method run notes that mark also on an element whose value it does not). For
// each element the note holds what the element held before the run's first store: its three values,
// unit, flags, command-error text, mark of a change not yet sent and the state "holds no valid
// value". A store of anyone else (a `set`, another page, a transfer, an import, the rules following
// them) ends the note of that element, even when it stores the same value: the element is no longer
// the run's to give back; an end that keeps what the run stored still weighs its value against the
// file (an upload of the value the run wrote leaves it other than the file all the same). A
// rule run for a value a method run holds, outside that run's own stores (a read's answer that
// sets it off included), derives again what the run derived: its store of the value an element
// holds tells no notes, and leaves the element the run's mark of a change (RulesStoring).
//
// A way out gives back exactly the notes, once (GiveBack), and the rules follow what it gives
// back; what the run stores after that is final (noted by no run, see StoreFinal). The run's
// end weighs only its notes, values and kept flag bits, against the project file
// (ChangedAgainstFile). A read's store that ends another run's note takes that note over: a
// read that fails gives back its own stores and hands the note back, so that run still gives
// back its own; where that run has given back meanwhile, the read puts back what the run's
// note holds. For a read, another run's give-back (and the rules following it) is a store from
// outside. A read that gives back is weighed against the file as the file is then (a save may
// have come between).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/store_notes.h"
#include "platform/variant.h"

namespace datamodel {

// Which end of the open runs a view lays: the one the program's end would make of each now (a
// Cancel where a method run's end gives back, a read cut off), or the configuration the runs
// show (AsShown): a method run's values as its step holds them, only what goes back on every
// way out laid (a calibration's own "not used" on the rows it hides, the trim's test current),
// and a read on the line as its cut-off leaves it, since the answers it stored stand only once
// it has succeeded.
enum class RunEnd { ProgramsEnd, AsShown };

class RunNotes final : public framework::StoreNotes, public std::enable_shared_from_this<RunNotes> {
  public:
    enum class Kind {
        MethodRun,  // notes the kept values it stores; they are weighed at its end
        Read,       // notes what it may store from its start and all it stores; weighed as
                    // any read
        Final,      // what a way out stores after its give-back (StoreFinal): weighed at once,
                    // or, spanning an exchange (FinalStores), with the exchange's stores
                    // into its elements
    };
    explicit RunNotes(Kind kind) : m_Kind(kind), m_EndGivesBack(kind == Kind::Read) {}

    // Begins listening to every store into the container's elements (its instance's, and no
    // other's), with no note; Close forgets the notes and stops.
    void Open(const std::shared_ptr<framework::Parameters>& parameters);
    void Close();
    bool IsOpen() const { return m_Open; }
    // Elements whose path begins so are never noted: what the run stores there is kept and
    // marks the set as a typed value does (the identification's answers).
    void NeverNote(std::string pathPrefix) { m_NeverNoted.push_back(std::move(pathPrefix)); }
    // The elements of the run's instance whose path begins so are the run's own while it is
    // open, until it gives back: a transfer from outside (an upload, a download, a page's
    // read) gives them only the converter's value (the trim's points, which its Next writes as
    // its rows hold them). Another instance's elements of the same path are not held.
    void HoldAsOwn(std::string pathPrefix) { m_HeldAsOwn.push_back(std::move(pathPrefix)); }
    // Elements whose path begins so get that part back on every way out, the run's own last
    // step included (the calibrations' "not used" on the rows they hide, the trim's test
    // current, its working value, which is noted though the project does not keep it).
    void GoesBackAtEveryEnd(std::string pathPrefix, framework::StoredPart part) {
        EveryEnd& one = m_EveryEnd.emplace_back();
        one.Prefix.swap(pathPrefix);
        one.Part = part;
    }
    // What the run's way out stores after its give-back, worked out on the data set as the
    // give-back leaves it (as a view of that end lays it), storing nothing: elements and the
    // values they take (the identification maps the old code's hardware into a terminal whose
    // function stored from outside the modules given back do not offer).
    using AfterGiveBack = std::function<std::vector<std::pair<DataElementRef, platform::Variant>>(
        const framework::DTMContext&)>;
    void SetAfterGiveBack(AfterGiveBack after) { m_AfterGiveBack = std::move(after); }
    // Those stores, where the program's end would give back now; none else.
    std::vector<std::pair<DataElementRef, platform::Variant>> StoredAfterGiveBack(
        const framework::DTMContext& context) const;
    // What the converter holds once the way out the program's end would make now has written
    // back what the run changed there (the trim's restore of the points it reset), worked out
    // on the data set as that end leaves it (as a view of it lays it), storing nothing: per
    // element the converter's value, in the element's unit of the moment, and whether the
    // element's value is then a change not yet sent. The run says when its way out writes
    // (none on a step whose end keeps what the converter holds, none once the write has ended).
    struct ConverterLeft {
        DataElementRef Element;
        platform::Variant Device;
        bool UnsentChange = false;
    };
    using ConverterAfterEnd =
        std::function<std::vector<ConverterLeft>(const framework::DTMContext&)>;
    void SetConverterAfterEnd(ConverterAfterEnd after) { m_ConverterAfterEnd = std::move(after); }
    // That, while the run is open; none else.
    std::vector<ConverterLeft> ConverterAtEnd(const framework::DTMContext& context) const;
    // Whether the run's end, as the program's end would end it now, gives its notes back (as a
    // Cancel does) or keeps what the run stored (as its last step's Finish does). A read's end
    // (cut off) gives back; a method says so as its steps change.
    // The data set's state is shown again as the end now leaves it (ShownDataStatus).
    void SetEndGivesBack(bool givesBack);
    // A noted value's numbers with the unit and the unit's definition they are counted in
    // (one unit in the element's catalogue unit). Where the unit and definition in force are
    // these again, the value is these numbers, to the last digit: no conversion out and back
    // through Singles wears them down.
    struct Counted {
        platform::Variant Transient;
        platform::Variant Persistent;
        platform::Variant Device;
        uint8_t Unit = 0;
        double Scale = 0;
        bool SavedAsNoted = true;  // Persistent is counted so too
        // The element is counted in this unit and definition under `units`.
        bool In(const clsDataElement& element, const framework::HartUnits* units) const;
    };
    // What the project would keep of a noted element if the run ended now as the program's end
    // ends it, where that is the note (each part given back at that end); none where the
    // element would keep what it holds. The noted quantity, counted in the unit in force
    // (InForce), and the numbers as noted (AsNoted).
    struct Left {
        bool Value = false;  // value, unit, flags, mark of a change not yet sent, no valid value
        bool Mark = false;   // the protected flag bits the project file keeps
        platform::Variant Transient;
        uint8_t Unit = 0;
        StatusFlagValue Flags = 0;
        StatusFlagValue Persisted = 0;
        bool UnsentChange = false;
        std::optional<clsDataElement::NoValidValue> NoValid;
        std::optional<Counted> AsNoted;
    };
    std::optional<Left> LeftAtEnd(const clsDataElement& element, const framework::HartUnits* units,
                                  RunEnd end = RunEnd::ProgramsEnd) const;
    // The value list the rules select for an element is no value of it: the run notes the
    // index it held before the rules following the run's own stores selected another, and an
    // end that gives back leaves that index: the give-back puts it back, and the rules that
    // follow the values given back select over it where those values name a list (a detected
    // module's code no list is numbered by leaves the list of before, as an upload of that
    // code leaves the list it finds). A selection following a store from outside ends that
    // note; so does a store from outside that takes over a value whose rules selected the list
    // for the run, where the end leaves that value other than before the run and the values
    // name a list: the list follows it (a store of the value the run stored selects no other
    // list); where they name none, the note stands (the list of before). Empty where the end
    // would keep what the run stored. A view of the end (RunEndView) lays a list the rules
    // select by other values from the values it lays instead, those the end gives back and
    // those kept alike.
    struct ListLeft {
        DataElementRef Element;
        int32_t Index = 0;
    };
    std::vector<ListLeft> ListsAtEnd(RunEnd end = RunEnd::ProgramsEnd) const;
    // Notes the element as it is now, unless it is noted already.
    void Note(const DataElementRef& element);
    // The element's value is noted (its mark may be noted alone, HoldsMark).
    bool Holds(const clsDataElement& element) const;
    bool HoldsMark(const clsDataElement& element) const;
    bool Empty() const { return m_Notes.empty(); }
    // The noted elements.
    std::vector<DataElementRef> Noted() const;

    // Gives every noted element what its note holds, where it holds something else, and
    // announces it (tracking off unless tracked); the rules follow the values given back, and
    // only an element stored from outside the run since keeps the value it holds. A read
    // keeps the device values the converter answered and hands back the notes it took over.
    // Once given back, what the run stores is final (not noted); the notes stay to be weighed.
    void GiveBack(framework::DTMContext& context, bool tracked);
    // A method run's end that keeps what it stored gives back the notes of these elements alone,
    // and the lists their rules selected for the run, as GiveBack gives them back, the rules
    // following (the identification's Finish: a terminal function mapped beside a module a door
    // stored from outside). The run has not given back: it keeps the rest, and the notes stay
    // to be weighed at its end. Of the elements in listsAlone only the list goes back, and only
    // where the values its rules follow name none (a module code no list is numbered by, kept
    // as a store from outside the run keeps it): the list of before, as without the run.
    void GiveBackOnly(framework::DTMContext& context, const std::vector<DataElementRef>& elements,
                      bool tracked, const std::vector<DataElementRef>& listsAlone = {});
    bool GivenBack() const { return m_GivenBack; }
    // The flag bits the project file keeps, as the element held them before the run's first
    // store; none when the run has not noted its mark (or a store from outside ended that).
    std::optional<StatusFlagValue> NotedPersistedFlags(const clsDataElement& element) const;
    // The element's mark of a change not yet sent before the run's first store; none when the
    // run has not noted it.
    std::optional<bool> NotedUnsentChange(const clsDataElement& element) const;
    // A read: what cuts it off (CutOff), set by its page.
    void SetCutOff(std::function<void()> cutOff) { m_CutOff = std::move(cutOff); }
    // A noted value the project keeps holds another value than the project file holds (or,
    // while the file holds none, another value or unit than before the run's first store), or
    // its kept flag bits differ from those the file holds. A value a run (or final stores) left
    // as it was before its first store, beside the file as it was then (no save since), counts
    // nothing: where it differs from the file it did so before the run, and the set's state
    // said so. A read weighs only what it put back: a value that differs from what the file
    // holds (none known: nothing), or kept flag bits. A method run whose end keeps what it
    // stored weighs the value of an element it stored whose note a store from outside ended
    // too: whatever transfers came between, an end that leaves other values than the file
    // marks the set.
    bool ChangedAgainstFile() const;
    // A door stored the element from outside the run since the run noted it (not the rules,
    // not a read that handed it back).
    bool StoredFromOutside(const clsDataElement& element) const {
        return m_Outside.contains(&element);
    }
    // The same, at the end the program's end would make now: that end cuts the reads on the
    // line off first, which undoes their stores, so a store only a read still on the line made
    // is none (what a view of that end, RunEndView, asks).
    bool StoredFromOutsideAtProgramsEnd(const clsDataElement& element) const;
    // A door stored the element from outside the run, and it holds another value or unit than
    // before the run (what the run noted, else what it held before that door's first store):
    // a store that brought back what the run began with changed nothing the run gives back.
    bool ChangedFromOutside(const clsDataElement& element) const;
    // A read put back a value that differs from the converter's known value. A read weighs
    // neither this nor ChangedAgainstFile for a value it handed back to an open method run:
    // that run's end weighs it.
    bool PutBackOtherThanDevice() const;
    // What the give-back put back.
    std::vector<DataElementRef> PutBack() const;
    Kind NotesKind() const { return m_Kind; }
    // A give-back left a value that equalled the converter's when noted other than what the
    // converter holds now (the run wrote the converter back under a value stored from outside):
    // its mark of a change not yet sent was set.
    // Weighed at the run's end: a value given back so that still differs from the converter's
    // and is still the run's.
    bool GaveBackUnsent() const;

    // --- framework::StoreNotes -----------------------------------------------------------
    void BeforeStore(framework::IPrivateDataElement& element, framework::StoreNotes* storer,
                     framework::StoredPart part) override;
    bool WeighsLater(const framework::IPrivateDataElement& element) const override;
    void BeforeListSelected(framework::IPrivateDataElement& element,
                            framework::StoreNotes* storer) override;
    void FileWritten(const framework::IPrivateDataElement& element) override;
    std::function<void()> KeepFileKnowledge() override;
    void CutOff() override;
    bool HoldsAsOwn(const framework::IPrivateDataElement& element) const override;
    bool GivingBack() const override { return m_GivingBack; }

  private:
    // A read's value an open method run holds (MethodRunHolding).
    bool WeighedByARun(const clsDataElement& element) const;
    // GiveBack, of every note or of those of `only`'s elements (and the lists of listsAlone's
    // elements that follow values naming no list).
    void GiveBackNotes(framework::DTMContext& context, bool tracked,
                       const std::vector<DataElementRef>* only,
                       const std::vector<DataElementRef>* listsAlone = nullptr);
    struct Held {
        DataElementRef Element;
        platform::Variant Transient;
        platform::Variant Persistent;
        platform::Variant Device;
        uint8_t Unit = 0;
        StatusFlagValue Flags = 0;
        StatusFlagValue Persisted = 0;  // the kept bits, protected ones included
        StatusFlagValue FileFlags = 0;  // the kept bits the project file holds, as far as known
        // One noted Unit in the element's catalogue unit, as the unit table defined it when
        // noted (a user unit's factor may change since); none without a conversion.
        std::optional<double> Scale;
        std::string CmdErr;
        bool UnsentChange = false;
        std::optional<clsDataElement::NoValidValue> NoValid;
        // The parts noted: a store from outside ends the part it stores.
        bool Value = true;
        bool Mark = true;
        bool Saved = false;  // a save has written the element since it was noted
        // The unit and definition (one unit in the catalogue unit) the saved value a save wrote
        // is counted in; none: those of the note.
        std::optional<uint8_t> FileUnit;
        std::optional<double> FileScale;
        // The run has stored into the value (else it noted it before a conversion, or at its
        // start): the converter's value may be its answer.
        bool StoredByRun = false;
        // Where InForce counted the note in another unit or definition: the numbers as noted.
        std::optional<Counted> AsNoted;
    };
    Held Take(const DataElementRef& element) const;
    // The unit table of the run's instance; nullptr without one.
    const framework::HartUnits* Units() const;
    // The unit the rules carry the values of the user unit code through on a redefinition (0
    // none).
    int32_t Passage(int32_t code) const;
    // The run gives back the value of a unit element the element's unit follows.
    bool GivesBackUnitOf(const clsDataElement& element) const;
    // into takes from's part (value fields or the protected bits).
    static void TakePart(Held& into, const Held& from, framework::StoredPart part);
    static bool Noted(const Held& held, framework::StoredPart part) {
        return part == framework::StoredPart::Value ? held.Value : held.Mark;
    }
    bool GoesBackAlways(const clsDataElement& element, framework::StoredPart part) const;
    // A store from outside ends the part of the note; a note with no part left is forgotten.
    void EndPart(const clsDataElement* element, framework::StoredPart part);
    // What was put back of the note differs from what the project file holds (value with its
    // subtype, or the kept mark), as far as the file is known.
    bool PutOtherThanFile(const Held& held) const;
    // The element's value differs from what the project file holds, as the note knows the file
    // (ChangedAgainstFile's weighing of a value).
    bool ValueOtherThanFile(const Held& held) const;
    // The element holds what the note holds (what a run of its kind gives back).
    bool HoldsNote(const Held& held) const;
    void Put(const Held& held) const;
    // The converter's value equalled the value when noted, and the element's value and the
    // converter's are equal still with no store of the run into them: only conversions, which
    // count both alike, have changed them since. Put and Settle give it back with the value.
    static bool DeviceWentWithValue(const Held& held);
    // What a read's give-back puts for its note: the note, or, where the read took it over from
    // a run that has given back since, that run's note (the parts the read still holds).
    Held ReadPuts(const Held& noted, const framework::HartUnits* units) const;
    // The note's quantity in the unit and definition in force once the run has put back its
    // own unit elements: the noted unit where the run gives back the unit element, else the
    // unit the element holds now (a unit or a user unit's factor stored from outside since
    // carried the element over; the rules following the give-back carry over a factor the run
    // puts back, and the give-back then lays the numbers as noted, Settle). The note itself
    // where nothing converts.
    Held InForce(const Held& held, const framework::HartUnits* units) const;
    // A conversion of the element's value (StoredPart::Conversion) by `storer`.
    void BeforeConversion(clsDataElement& element, framework::StoreNotes* storer);
    // Once the rules have followed the give-back: a value given back (`given`, as InForce
    // counted it) that they converted, counted again in the unit and definition it was noted
    // in, gets the noted numbers.
    void Settle(const framework::HartUnits* units, const std::vector<Held>& given);
    void Forget(const clsDataElement* element);
    bool NeverNoted(const clsDataElement& element) const;
    // A read's store ended the note: the read holds it until it succeeds or gives back.
    void TakeOver(const std::shared_ptr<RunNotes>& from, Held held);
    // The note comes back from a read that gave back.
    void HandBack(const Held& held);
    // This run gives back: the reads that took over its notes put back the notes' values.
    void TellReadsGivenBack();
    const Held* Find(const clsDataElement* element) const;
    // A store from outside took over the run's value of the element, and the end leaves it
    // another value than it held before the run: a list its rules selected follows that value.
    bool EndLeavesTakenValue(const clsDataElement* element) const;
    struct ListNote;
    // The rules select the element's list by the values the data set holds now
    // (IDeviceRules::ListsFollowingValues), and those values name none of its lists: a
    // selection leaves the list it finds. Asked when the end is weighed, never noted.
    bool ValuesNameNoList(const clsDataElement& element) const;
    // The list notes whose index an end that gives back leaves (ListsAtEnd), whatever end the
    // run would take now.
    std::vector<const ListNote*> ListsGivenBack() const;

    Kind m_Kind;
    bool m_Open = false;
    std::weak_ptr<framework::Parameters> m_Parameters;
    std::vector<Held> m_Notes;
    struct ListNote {
        ListLeft Before;  // the list index before the run's first selection
        // The elements whose rules selected the list for the run.
        std::vector<const clsDataElement*> SelectedFor;
    };
    std::vector<ListNote> m_Lists;
    // A value the run noted that a store from outside took over: what it held before the run.
    struct TakenValue {
        platform::Variant Transient;
        uint8_t Unit = 0;
    };
    std::unordered_map<const clsDataElement*, TakenValue> m_TakenFromRun;
    // An element stored from outside: what it held before the run (ChangedFromOutside).
    std::unordered_map<const clsDataElement*, TakenValue> m_BeforeOutside;
    std::unordered_map<const clsDataElement*, size_t> m_Index;  // into m_Notes
    std::vector<std::string> m_NeverNoted;
    std::vector<std::string> m_HeldAsOwn;
    struct EveryEnd {
        std::string Prefix;
        framework::StoredPart Part = framework::StoredPart::Value;
    };
    std::vector<EveryEnd> m_EveryEnd;
    bool m_EndGivesBack;
    // Elements stored from outside the run since its start: they keep their values when the
    // rules follow a give-back.
    std::unordered_set<const clsDataElement*> m_Outside;
    // What the way out stores after its give-back (SetAfterGiveBack).
    AfterGiveBack m_AfterGiveBack;
    // What the way out leaves on the converter (SetConverterAfterEnd).
    ConverterAfterEnd m_ConverterAfterEnd;
    // While GiveBack announces: what the rules change of the elements stored from outside.
    bool m_GivingBack = false;
    bool m_Putting = false;  // the notes' own puts are no stores
    // While GiveBack announces: the elements the rules following it converted.
    std::unordered_set<const clsDataElement*> m_ConvertedGivingBack;
    bool m_GivenBack = false;
    // A method run's give-back put a kept value or mark other than the project file holds.
    bool m_PutOtherThanFile = false;
    mutable std::vector<const clsDataElement*> m_LeftUnsent;
    std::vector<Held> m_Strays;
    // A read: the notes of other runs its stores ended, with their runs.
    struct TakenOver {
        std::weak_ptr<RunNotes> From;
        uint64_t Run = 0;  // the run of From the note belongs to
        Held Note;
        bool RunGaveBack = false;  // that run has given back since
    };
    std::vector<TakenOver> m_TakenOver;
    // A run: the reads that took over its notes.
    std::vector<std::weak_ptr<RunNotes>> m_TakenBy;
    // A method run: the elements only an open read has stored from outside since the run
    // noted them (or since its start), with that read's run. A read that gives back undoes
    // its stores: they are then no stores from outside (ReadGaveBack).
    struct StoredByRead {
        const RunNotes* Read = nullptr;
        uint64_t Run = 0;
    };
    std::unordered_map<const clsDataElement*, StoredByRead> m_OutsideByRead;
    // The list notes a selection following an open read's store ended: they stand ended only
    // once that read has succeeded; a read that gives back hands them back (ReadGaveBack).
    struct ListByRead {
        ListNote Note;
        StoredByRead By;
    };
    std::vector<ListByRead> m_ListsByRead;
    // That read is still open (the program's end would cut it off).
    bool ReadOnTheLine(const StoredByRead& by) const;
    // A read of the same instance gave back: what only it stored from outside is no store
    // from outside for this run.
    void ReadGaveBack(const RunNotes& read);
    uint64_t m_Run = 0;           // counts the openings
    std::vector<Held> m_PutBack;  // what the give-back put, as put
    // A method run: the notes of values it stored itself that a store from outside ended (an
    // upload of the value it wrote, over a download that took that value as seen), as they
    // were then and kept up by every save since. Where the run's end keeps what it stored,
    // the end still weighs these elements against the file (ChangedAgainstFile).
    std::vector<Held> m_Ended;
    std::function<void()> m_CutOff;
};

using RunNotesPtr = std::shared_ptr<RunNotes>;

// The run notes open on the instance's data set (its registry lists only those on its own
// elements), in the order they were opened.
std::vector<RunNotesPtr> OpenRunNotes(const framework::Parameters& parameters);
// The open method run whose note of the element's value stands (no store from outside ended it,
// the run has not given back): the element holds what that run left in it. None where no run
// does.
RunNotesPtr MethodRunHolding(const framework::Parameters& parameters,
                             const clsDataElement& element);

}  // namespace datamodel
