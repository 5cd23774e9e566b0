#pragma once
// The device's objects as the DTM's parameter catalogue describes them. The catalogue is run
// once into a throwaway context and only its constants are read: each command-128 record's
// object and sub-number (its header), its members' positions, value types, lengths, coding
// and initial values. Initial values the catalogue states in a unit other than the one the
// device keeps (the unit element's base unit) are converted to it.

#include <cstdint>
#include <set>

#include "object_store.h"

namespace device {

struct CatalogueObjects {
    ObjectStore Objects;
    // The codes of the system commands (command 129) the catalogue knows.
    std::set<uint8_t> SystemCommands;
};

// Built on first use and copied for each caller.
CatalogueObjects ObjectsFromCatalogue();

}  // namespace device
