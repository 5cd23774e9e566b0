/*
 * Reaches the data model's unit table, unit elements and import units through a dynamic_cast to
 * IHartUnitsSource. A model without that interface, or no model, gives nullptr; UnitElementsOf
 * then walks the container itself. UnitElementIndex spares that walk until the container's
 * membership revision changes. DocumentUnitsScope hands the model a copy of the units and takes it
 * away when it ends.
 */
#include "datamodel/hart_units_source.h"

#include <utility>

#include "datamodel/data_element.h"
#include "framework/parameters.h"

namespace datamodel {

namespace {

std::vector<DataElementRef> WalkForUnitElements(const framework::Parameters& parameters) {
    std::vector<DataElementRef> units;
    for (const framework::DataElementPtr& item : parameters) {
        DataElementRef element = AsDataElement(item);
        if (element && element->IsUnit()) units.push_back(std::move(element));
    }
    return units;
}

}  // namespace

std::vector<DataElementRef> UnitElementIndex::Of(const framework::Parameters& parameters) {
    // The revision counts changes of one container only, so the container's address has to match
    // as well before the kept list is used.
    if (m_Parameters != &parameters || m_Revision != parameters.MembershipRevision()) {
        m_Units.clear();
        for (const DataElementRef& element : WalkForUnitElements(parameters)) {
            m_Units.push_back(element);
        }
        m_Parameters = &parameters;
        m_Revision = parameters.MembershipRevision();
    }
    std::vector<DataElementRef> units;
    units.reserve(m_Units.size());
    for (const std::weak_ptr<clsDataElement>& unit : m_Units) {
        // The index holds weak references: an element released since the walk drops out here, as
        // does one that is no longer a unit.
        if (DataElementRef element = unit.lock(); element && element->IsUnit()) {
            units.push_back(std::move(element));
        }
    }
    return units;
}

std::vector<DataElementRef> UnitElementsOf(const framework::Parameters& parameters) {
    auto* source = dynamic_cast<IHartUnitsSource*>(parameters.DataModel().get());
    UnitElementIndex* index = source ? source->UnitElements() : nullptr;
    return index ? index->Of(parameters) : WalkForUnitElements(parameters);
}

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
    // Set only when a unit table was found; otherwise the destructor leaves the model alone. The
    // pointer owns nothing, so the model must outlive the scope.
    m_Source = dynamic_cast<IHartUnitsSource*>(context.DataModel().get());
    auto document = std::make_shared<ImportedDocumentUnits>(
        ImportedDocumentUnits{*units, std::move(renamed), *units, {}});
    for (const DocumentUserUnit& unit : defined) {
        const auto text = document->Renamed.find(unit.Code);
        // A code that AddUnit refuses stays out of DefinedUserUnits. The document's new text for
        // the unit goes before the one in the table.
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
