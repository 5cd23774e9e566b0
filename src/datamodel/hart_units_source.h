#pragma once
// How a data element reaches the HART unit table of its data model. The framework hands the
// element only the DTM context; the context's data model (the later clsDataModel) offers its
// unit table by also implementing IHartUnitsSource. Elements use HartUnitsOf to find it.

#include "framework/dtm_context.h"
#include "framework/hart_units.h"

namespace datamodel {

class IHartUnitsSource {
  public:
    virtual ~IHartUnitsSource() = default;
    // The model's unit table (clsDataModel.HartUnits).
    virtual framework::HartUnits& HartUnits() = 0;
};

// The unit table of the context's data model; nullptr when the context has no data model or
// its model offers no unit table. Without a table an element shows unit codes as "#" and the
// code, finds no code for a unit text and converts no value between units.
framework::HartUnits* HartUnitsOf(const framework::DTMContext& context);

}  // namespace datamodel
