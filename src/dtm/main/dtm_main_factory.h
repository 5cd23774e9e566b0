// Creates the DTM object. The frame reaches the DTM only through this and the FDT interfaces
// that DTMMain implements.
#pragma once

#include <memory>

namespace dtm {

class DTMMain;

// A new DTM object in its constructed state (context, parameters, archive and persistence
// manager set up; no data model yet: that comes with IDtm_InitNew or IDtm_Load).
std::shared_ptr<DTMMain> CreateDTMMain();

}  // namespace dtm
