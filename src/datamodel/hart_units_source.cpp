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
                                       std::map<int32_t, std::string> renamed,
                                       const std::vector<DocumentUserUnit>& defined) {
    const framework::HartUnits* units = HartUnitsOf(context);
    if (!units) return;
    m_Source = dynamic_cast<IHartUnitsSource*>(context.DataModel().get());
    auto document = std::make_shared<ImportedDocumentUnits>(
        ImportedDocumentUnits{*units, std::move(renamed), *units, {}});
    for (const DocumentUserUnit& unit : defined) {
        const auto text = document->Renamed.find(unit.Code);
        if (document->Defined.AddUnit(
                unit.Code, unit.Factor, 0, 0,
                text != document->Renamed.end() ? text->second : units->UnitText(unit.Code),
                unit.HelpKey)) {
            document->DefinedUserUnits.insert(unit.Code);
        }
    }
    m_Source->SetDocumentUnits(std::move(document));
}

DocumentUnitsScope::~DocumentUnitsScope() {
    if (m_Source) m_Source->SetDocumentUnits(nullptr);
}

}  // namespace datamodel
