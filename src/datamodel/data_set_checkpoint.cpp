#include "datamodel/data_set_checkpoint.h"

namespace datamodel {

namespace {

constexpr const char* kDataStatus = "DataStatus";

// One value for the element: equal, or equal once both take the element's own type (the
// hardware mapping gives its codes as text).
bool SameKeptValue(const clsDataElement& element, const platform::Variant& a,
                   const platform::Variant& b) {
    if (platform::StrictEquals(a, b)) return true;
    const platform::Variant typedA = element.GetTypedValue(a, 0);
    return !typedA.IsNull() && platform::StrictEquals(typedA, element.GetTypedValue(b, 0));
}

}  // namespace

void DataSetCheckpoint::Take(const framework::Parameters& parameters) {
    Clear();
    for (const framework::DataElementPtr& item : parameters) {
        const DataElementRef element = AsDataElement(item);
        if (!element || (element->ElementMode & emMarksDataSetChanged) == 0 || element->Temporary) {
            continue;
        }
        m_Kept.push_back(
            {element, element->TransientValue, element->nUnit, element->UnsentChange()});
    }
    if (const framework::DataElementPtr status = parameters.Find(kDataStatus)) {
        m_DataStatus = status->IPrivateDataElement_TransientValue();
    }
    m_Modified = parameters.DataSetModified();
    m_ProjectGeneration = parameters.ProjectGeneration();
    m_Taken = true;
}

void DataSetCheckpoint::Clear() {
    m_Kept.clear();
    m_DataStatus = platform::Variant();
    m_Modified = 0;
    m_Taken = false;
}

void DataSetCheckpoint::RestoreKeptValues(framework::Parameters& parameters) {
    // A rule that follows one value given back may change another held one: given back again.
    constexpr int kPasses = 3;
    for (int pass = 0; pass < kPasses; ++pass) {
        bool changed = false;
        for (const Kept& kept : m_Kept) {
            clsDataElement& element = *kept.Element;
            // Given back as it was kept, subtype included: a read's Byte over the project's
            // Integer would otherwise stay and change the project file.
            if (element.nUnit == kept.Unit &&
                element.TransientValue.VarType() == kept.Value.VarType() &&
                platform::StrictEquals(element.TransientValue, kept.Value)) {
                continue;
            }
            element.nUnit = kept.Unit;
            element.TransientValue = kept.Value;
            parameters.DataChanged(kept.Element, "");
            changed = true;
        }
        if (!changed) return;
    }
}

bool DataSetCheckpoint::RestoreMarkIfUnchanged(framework::Parameters& parameters) {
    bool allHeld = true;
    for (const Kept& kept : m_Kept) {
        const bool held = kept.Element->nUnit == kept.Unit &&
                          SameKeptValue(*kept.Element, kept.Element->TransientValue, kept.Value);
        if (held) kept.Element->SetUnsentChange(kept.UnsentChange);
        allHeld = allHeld && held;
    }
    const bool unchanged =
        m_Taken && m_ProjectGeneration == parameters.ProjectGeneration() && allHeld;
    const platform::Variant dataStatus = m_DataStatus;
    const int32_t modified = m_Modified;
    Clear();
    if (!unchanged) return false;
    parameters.SetDataSetModified(modified);
    const framework::DataElementPtr status = parameters.Find(kDataStatus);
    if (status &&
        !platform::StrictEquals(status->IPrivateDataElement_TransientValue(), dataStatus)) {
        status->IPrivateDataElement_SetTransientValue(dataStatus);
        parameters.DataChanged(status, "");
    }
    return true;
}

}  // namespace datamodel
