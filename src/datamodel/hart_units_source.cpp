#include "datamodel/hart_units_source.h"

#include <utility>

namespace datamodel {

framework::HartUnits* HartUnitsOf(const framework::DTMContext& context) {
    auto* source = dynamic_cast<IHartUnitsSource*>(context.DataModel().get());
    return source ? &source->HartUnits() : nullptr;
}

const ImportedDocumentUnits* DocumentUnitsOf(const framework::DTMContext& context) {
    auto* source = dynamic_cast<IHartUnitsSource*>(context.DataModel().get());
    return source ? source->DocumentUnits() : nullptr;
}

DocumentUnitsScope::DocumentUnitsScope(const framework::DTMContext& context,
                                       std::map<int32_t, std::string> renamed) {
    const framework::HartUnits* units = HartUnitsOf(context);
    if (!units) return;
    m_Source = dynamic_cast<IHartUnitsSource*>(context.DataModel().get());
    m_Source->SetDocumentUnits(std::make_shared<const ImportedDocumentUnits>(
        ImportedDocumentUnits{*units, std::move(renamed)}));
}

DocumentUnitsScope::~DocumentUnitsScope() {
    if (m_Source) m_Source->SetDocumentUnits(nullptr);
}

}  // namespace datamodel
