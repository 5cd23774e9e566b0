#include "datamodel/hart_units_source.h"

namespace datamodel {

framework::HartUnits* HartUnitsOf(const framework::DTMContext& context) {
    auto* source = dynamic_cast<IHartUnitsSource*>(context.DataModel().get());
    return source ? &source->HartUnits() : nullptr;
}

const framework::HartUnits* DocumentUnitsOf(const framework::DTMContext& context) {
    auto* source = dynamic_cast<IHartUnitsSource*>(context.DataModel().get());
    return source ? source->DocumentUnits() : nullptr;
}

DocumentUnitsScope::DocumentUnitsScope(const framework::DTMContext& context) {
    const framework::HartUnits* units = HartUnitsOf(context);
    if (!units) return;
    m_Source = dynamic_cast<IHartUnitsSource*>(context.DataModel().get());
    m_Source->SetDocumentUnits(std::make_shared<const framework::HartUnits>(*units));
}

DocumentUnitsScope::~DocumentUnitsScope() {
    if (m_Source) m_Source->SetDocumentUnits(nullptr);
}

}  // namespace datamodel
