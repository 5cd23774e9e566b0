#pragma once
// What a way out stores after its give-back to match what it gave back (the identification's
// mapping of the order code the data set holds again) is final: no run notes it, and it is
// weighed as it is stored, not at a run's end.

#include <span>

#include "datamodel/data_element.h"
#include "framework/dtm_context.h"
#include "framework/parameters.h"
#include "framework/store_notes.h"

namespace datamodel {

// While the scope lives, stores are made for no run and untracked: they end every open run's
// note of what they store and mark nothing themselves (WeighFinalStores does).
class FinalStores {
  public:
    explicit FinalStores(framework::Parameters& parameters)
        : m_NoRun(nullptr), m_Untracked(parameters) {}

  private:
    framework::StoringFor m_NoRun;
    framework::TrackChangesOff m_Untracked;
};

// Weighs what final stores left. Each stored element the converter holds another value of (a
// known device value) is marked not yet downloaded, one that holds the converter's value is
// not; the set is marked changed where a stored value leaves what the project file holds (or
// the file holds none); and a set that claims to equal the device no longer does when one of
// `matched` holds another value than the converter's.
void WeighFinalStores(framework::DTMContext& context, std::span<const DataElementRef> stored,
                      std::span<const DataElementRef> matched);

}  // namespace datamodel
