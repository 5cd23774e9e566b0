#include "datamodel/hart_units_source.h"

namespace datamodel {

framework::HartUnits* HartUnitsOf(const framework::DTMContext& context) {
    auto* source = dynamic_cast<IHartUnitsSource*>(context.DataModel().get());
    return source ? &source->HartUnits() : nullptr;
}

}  // namespace datamodel
