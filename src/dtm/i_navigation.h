#pragma once
// The navigation object of a DTM instance (DTMState::Navigation) as the data model calls it.
// The user-interface frame lies above this layer and implements it; until it exists the
// navigation object is null and callers skip it.

#include "platform/variant.h"

namespace dtm {

class INavigation : public virtual platform::Object {
  public:
    // Recomputes the current tree (withdrawn functions and nodes hidden by the device's
    // configuration) and hands it to every open navigation container, which reloads its tree.
    virtual void UpdateCurTreeStructure() = 0;
};

}  // namespace dtm
