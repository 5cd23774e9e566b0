#pragma once
// AnnouncedValues: what the data model last knew of each element's TransientValue, so that a
// change notice can tell whether the value really changed. A notice for an element whose value
// is the same (a page or method that announces what it merely shows) must not mark the data
// set changed.
//
// The reference of an element is, in this order: its value when its last notice was handled
// without error; its value when the data set was last taken as the reference (TakeReference:
// when a data set is initialised, loaded, saved, uploaded or downloaded); its InitialValue.
// Values compare strictly (platform::StrictEquals): numbers across subtypes by value, texts
// with case, arrays element by element.

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "framework/i_private_data_element.h"
#include "framework/parameters.h"
#include "platform/variant.h"

namespace datamodel {

class AnnouncedValues {
  public:
    // True when the element's TransientValue differs from its reference.
    bool Differs(const framework::DataElementPtr& element) const;
    // The element's present TransientValue becomes its reference.
    void Remember(const framework::DataElementPtr& element);
    // Remembers every element of the container; True when the value of any element whose
    // ElementMode has a bit of modeMask differed from its reference.
    bool RememberAll(const framework::Parameters& parameters, int32_t modeMask);
    // Every element's present TransientValue becomes its reference.
    void TakeReference(const framework::Parameters& parameters);
    // Forgets everything (a new model): references fall back to the initial values.
    void Clear() { m_Values.clear(); }

  private:
    struct Entry {
        std::weak_ptr<framework::IPrivateDataElement> Element;  // guards against address reuse
        platform::Variant Value;
    };
    // The remembered entry of the element, or nullptr.
    const Entry* Find(const framework::DataElementPtr& element) const;

    std::unordered_map<const framework::IPrivateDataElement*, Entry> m_Values;
};

}  // namespace datamodel
