#pragma once
// RunEndView: the data set as the project would keep it if every open run of the instance
// ended now as the program's end ends it (RunNotes::LeftAtEnd). What leaves the project while
// a run is open (a save, a parameter document and its left-out list, the documentation) is
// read through it, so it never carries what only a run's step holds: the trim's reset points
// and test current, the "not used" mark a calibration sets on the rows it hides, the value
// list the rules selected for what the identification stored. A list the rules select by other
// values gets the index the laid values select (LayListsFollowing). The view lays
// the notes' answers over the elements, and the converter's values a way out writes back
// (RunNotes::ConverterAtEnd), without telling any notes of a store and puts back exactly what
// they held when it goes; it stores nothing and runs no rule. A save made under
// it keeps what it wrote as the file's (the saved values, the notes' FileWritten). Laid over one
// element as the runs show it (RunEnd::AsShown), it shows the element in the configuration the
// method runs show, without the marks a run sets for its steps alone.

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "datamodel/data_element.h"
#include "datamodel/run_notes.h"
#include "framework/dtm_context.h"
#include "framework/hart_units.h"
#include "framework/store_notes.h"

namespace datamodel {

class RunEndView {
  public:
    // Every element the open runs of the context's instance have noted.
    explicit RunEndView(const framework::DTMContext& context);
    // That one element only, as the program's end leaves it or as the runs show it.
    RunEndView(const framework::DTMContext& context, clsDataElement& element,
               RunEnd end = RunEnd::ProgramsEnd);
    ~RunEndView();
    // The elements the view lies over.
    std::vector<DataElementRef> Laid() const;
    RunEndView(const RunEndView&) = delete;
    RunEndView& operator=(const RunEndView&) = delete;

  private:
    void Lay(const framework::DTMContext& context, clsDataElement* only, RunEnd end);
    // The lists the rules select by other values (IDeviceRules::ListsFollowingValues), where
    // the view lays one of those values or a run's noted list: the index those laid values
    // select, those the end gives back and those kept from outside alike, as the end's rules
    // and a load of the laid set select it. Only the list is laid; no value is reset.
    void LayListsFollowing(const framework::DTMContext& context,
                           const std::unordered_set<const clsDataElement*>& laidValues,
                           const std::unordered_set<const clsDataElement*>& laidLists);
    // The uses the rules give by other values (IDeviceRules::UsesFollowingValues), where the
    // view lays one of those values or the element's own use as a note holds it (`laidUses`:
    // the end puts back no use the rules claim): the use the laid values decide, as the end's
    // rules and a load of the laid set derive it. Only the use is laid.
    void LayUsesFollowing(const framework::DTMContext& context,
                          const std::unordered_set<const clsDataElement*>& laidValues,
                          const std::unordered_set<const clsDataElement*>& laidUses);
    // The values held in a unit laid here, converted into it as the rules convert them when
    // the end gives the unit back.
    void LayDependents(const framework::DTMContext& context, const clsDataElement& unit);
    // The user units as the laid data set defines them (the table a load of it builds), and the
    // values held in a unit that a laid factor redefines carried over to it as the rules carry
    // them when the end gives the factor back: a quantity is its number and its unit's
    // definition, and both are laid together.
    void LayDefinitions(const framework::DTMContext& context);
    // Carries the values held in the user unit over to its laid definition; false, with none
    // carried, where one would leave the range of a Single (the rules then refuse the factor).
    bool CarryOver(const framework::DTMContext& context, const framework::Parameters& parameters,
                   const framework::HartUnits& laid, int32_t code);

    struct Was {
        DataElementRef Element;
        platform::Variant Transient;
        uint8_t Unit;
        StatusFlagValue Flags;
        StatusFlagValue Persisted;
        bool UnsentChange;
        std::optional<clsDataElement::NoValidValue> NoValid;
    };
    std::vector<Was> m_Was;
    struct ListWas {
        DataElementRef Element;
        int16_t Index;
        std::string List;
    };
    std::vector<ListWas> m_ListsWere;
    struct UseWas {
        DataElementRef Element;
        bool Valid;
    };
    std::vector<UseWas> m_UsesWere;
    // A value converted into a unit laid: it goes back into its own unit (the saved value
    // with it), then gets back what it held.
    struct DependentWas {
        DataElementRef Element;
        platform::Variant Transient;
        platform::Variant Device;
        uint8_t Unit;
    };
    std::vector<DependentWas> m_DependentsWere;
    // A value carried over to a laid definition gets back what it held; a saved value the
    // save wrote meanwhile is counted in the live definition again.
    struct RedefinedWas {
        DataElementRef Element;
        platform::Variant Transient;
        platform::Variant Device;
        platform::Variant Persistent;
        platform::Variant LaidTransient;
        platform::Variant LaidPersistent;
    };
    std::vector<RedefinedWas> m_RedefinedWere;
    // The numbers of a value laid as its note holds them, where the note's quantity was counted
    // in another definition: carried over to the laid one, it gets them back.
    std::vector<std::pair<DataElementRef, RunNotes::Counted>> m_AsNoted;
    // The converter's value and mark of a change not yet sent of an element a way out writes
    // back to the converter (RunNotes::ConverterAtEnd), laid last and given back first.
    struct ConverterWas {
        DataElementRef Element;
        platform::Variant Device;
        bool UnsentChange = false;
    };
    std::vector<ConverterWas> m_ConvertersWere;
    framework::HartUnits* m_Units = nullptr;
    // The table as the live data set defines it, while the view lays the laid definitions.
    std::optional<framework::HartUnits> m_LiveUnits;
    framework::NotesNotTold m_Quiet;  // no notes are told while the view lies or is taken off
};

}  // namespace datamodel
