#pragma once
// AnnouncedValues: what the data model last knew of each element's TransientValue, so that a
// change notice can tell whether the value really changed. A notice for an element whose value
// is the same (a page or method that announces what it merely shows) must not mark the data
// set changed.
//
// The reference of an element is, in this order: its value when its last notice was handled
// without error; its value when the data set was last taken as the reference (TakeReference:
// when a data set is initialised, loaded, saved, uploaded or downloaded); its InitialValue.
// Values compare strictly (platform::StrictEquals; a NaN equals a NaN): numbers across
// subtypes by value, texts with case, arrays element by element. The reference holds the
// element's kept use beside its value (a use a page keeps, clsDataElement::KeptValidity): the
// project file keeps it, so its change is a change of the data set too, though no transfer
// sends it. The use the rules derive follows the values and is no change of its own.
//
// Memory: a reference equal to the element's InitialValue and valid is not stored (most
// elements hold their initial value), so the entries are those of elements whose value departs
// from it or that are not valid. An InitialValue changed after the reference was taken must go
// through KeepReference first (ChangeInitialValue does), so that the element keeps the
// reference it had.

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

#include "framework/i_private_data_element.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace datamodel {

class AnnouncedValues {
  public:
    // True when the element's TransientValue or validity differs from its reference.
    bool Differs(const framework::DataElementPtr& element) const {
        return ValueDiffers(element) || ValidityDiffers(element);
    }
    // True when the element's TransientValue differs from its reference.
    bool ValueDiffers(const framework::DataElementPtr& element) const;
    // True when the element's validity bit differs from its reference's.
    bool ValidityDiffers(const framework::DataElementPtr& element) const;
    // An element's reference taken at one moment, to weigh the element against later whatever
    // notices of it come between (a rule announcing the element again within its own notice
    // makes the value it stored the reference).
    struct Seen {
        platform::Variant Value;
        bool Valid = true;
    };
    Seen SeenOf(const framework::DataElementPtr& element) const;
    // True when the element's TransientValue or validity differs from `seen`.
    static bool DiffersFrom(const framework::DataElementPtr& element, const Seen& seen);
    // The element's present TransientValue and validity become its reference.
    void Remember(const framework::DataElementPtr& element);
    // Remembers every element of the container; True when the value or validity of any element
    // whose ElementMode has a bit of modeMask differed from its reference.
    bool RememberAll(const framework::Parameters& parameters, int32_t modeMask);
    // Every element's present TransientValue becomes its reference.
    void TakeReference(const framework::Parameters& parameters);
    // Forgets everything (a new model): references fall back to the initial values.
    void Clear() {
        m_Values.clear();
        m_HeldForExchange.clear();
        m_ReferenceTaken = false;
    }
    // Before the element's InitialValue changes: its present reference is stored, when that
    // is its InitialValue as taken with the data set's reference.
    void KeepReference(const framework::DataElementPtr& element);

    // A value a device exchange stores counts once the exchange has settled: before a notice
    // of such a value, the element's reference is held unless it is held already, so that a
    // value the exchange changes and then puts back changes nothing. heldNoValidValue: the
    // project held no valid value before (the exchange ended that state), so whatever value
    // the element holds at the settling is a change.
    void HoldForExchange(const framework::DataElementPtr& element, bool heldNoValidValue = false);
    // True when an element held since the last settling holds another value or validity now
    // than was held; the held values are forgotten. Taking the reference forgets them too. An
    // element `weighedLater` names stays held, unweighed (a read still on the line weighs it at
    // its end).
    bool SettleExchange(
        const std::function<bool(const framework::IPrivateDataElement&)>& weighedLater = {});
    // The element is no longer weighed at the settling (a failed read put back what it held).
    void ForgetHeld(const framework::DataElementPtr& element) {
        if (element) m_HeldForExchange.erase(element.get());
    }

  private:
    struct Entry {
        std::weak_ptr<framework::IPrivateDataElement> Element;  // guards against address reuse
        platform::Variant Value;
        bool Valid = true;
    };
    // The remembered entry of the element, or nullptr.
    const Entry* Find(const framework::DataElementPtr& element) const;
    // The element's reference: its entry, else its InitialValue and valid.
    Entry ReferenceOf(const framework::DataElementPtr& element) const;

    // Stores the element's present TransientValue and validity as its reference, or no entry
    // when that is its InitialValue and valid.
    void Store(const framework::DataElementPtr& element);

    std::unordered_map<const framework::IPrivateDataElement*, Entry> m_Values;
    std::unordered_map<const framework::IPrivateDataElement*, Entry> m_HeldForExchange;
    bool m_ReferenceTaken = false;  // TakeReference since the last Clear
};

}  // namespace datamodel
