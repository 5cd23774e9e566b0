#pragma once
// A registered user interface that shows the device tree (the navigation container). The
// navigation object hands it the current tree whenever the tree is recomputed; the user
// interface lies above this layer and implements the interface, so the layers keep pointing
// down.

#include <string>

#include "platform/variant.h"

namespace dtm {

class INavigTreeReceiver : public virtual platform::Object {
  public:
    // The current tree (XML text of a "treeview" document); the receiver reloads its tree.
    virtual void INavigTreeReceiver_SetGuiTreeStructure(const std::string& TreeXml) = 0;
};

}  // namespace dtm
