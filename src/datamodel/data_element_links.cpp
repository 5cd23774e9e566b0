// clsDataElement: the names of unit-dependent, coupled and optional-dependent elements, and
// the record an element belongs to. Linked elements are looked up by name at each use.

#include "datamodel/change_element_unit.h"
#include "datamodel/data_element.h"
#include "datamodel/data_model.h"
#include "datamodel/hart_units_source.h"
#include "framework/dtm_context.h"
#include "platform/text_pool.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace datamodel {

namespace {

// A copy of the names of a list (none when the list does not exist).
std::vector<std::string> NamesOf(const std::optional<std::vector<const std::string*>>& list) {
    std::vector<std::string> names;
    if (!list) return names;
    names.reserve(list->size());
    for (const std::string* name : *list) names.push_back(*name);
    return names;
}

}  // namespace

// Names are keys: like the container's keys they compare without regard to case, so a name
// occurs at most once in a list. The lists hold the pooled copies of the element paths.
bool clsDataElement::AddName(NameList& list, const std::string& name) {
    if (!list) return false;
    for (const std::string* present : *list) {
        if (platform::SameText(*present, name)) return false;
    }
    list->push_back(&platform::PooledText(name));
    return true;
}

void clsDataElement::RemoveName(NameList& list, std::string_view name) {
    if (!list) return;
    for (auto it = list->begin(); it != list->end(); ++it) {
        if (platform::SameText(**it, name)) {
            list->erase(it);
            return;
        }
    }
}

// --- Unit-dependent elements -----------------------------------------------------------------

bool clsDataElement::IsUnit() const {
    return m_Extra && m_Extra->UnitDependents.has_value();
}

void clsDataElement::SetIsUnit(bool value) {
    if (value == IsUnit()) return;
    if (value) {
        EnsureExtra().UnitDependents.emplace();
    } else {
        m_Extra->UnitDependents.reset();
    }
}

void clsDataElement::AddUnitDependedParameter(const std::string& daName) {
    if (IsUnit()) AddName(m_Extra->UnitDependents, daName);
}

void clsDataElement::RemoveUnitDependedParameter(const std::string& daName) {
    if (m_Extra) RemoveName(m_Extra->UnitDependents, daName);
}

bool clsDataElement::IsInUnitDependendCollection(std::string_view daName) const {
    if (!IsUnit()) return false;
    for (const std::string* name : *m_Extra->UnitDependents) {
        if (*name == daName) return true;
    }
    return false;
}

std::vector<std::string> clsDataElement::UnitDependedParameters() const {
    return m_Extra ? NamesOf(m_Extra->UnitDependents) : std::vector<std::string>{};
}

void clsDataElement::UpdateUnitDependedParameter(framework::DTMContext& context) {
    // A unit standing in for a refused stored one converts nothing: the dependents keep their
    // numbers in the units they were stored in.
    if (!IsUnit() || StandsInForRefusedValue()) return;
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) return;
    // The change handling of each dependent may change this list: walk the names of the start.
    const std::vector<std::string> names = NamesOf(m_Extra->UnitDependents);
    try {
        framework::HartUnits* units = HartUnitsOf(context);
        if (!units) platform::RaiseError(platform::vbErrObjectNotSet, "No unit table");
        // A code that counts no value of the unit's quantity (252 among them) holds them in the
        // base unit: a change into it converts them there, one out of it converts from there.
        const int32_t code = DependentsUnitOf(*units, *this, platform::CLng(TransientValue));
        // All or nothing: when one value would not convert (or leave the range of a Single),
        // every dependent keeps its unit, rather than some standing in the new unit.
        if (!DependentsConvertInto(*parameters, *this, *units, *units, code)) return;
        // A number is not converted from or into a user unit whose factor the project holds
        // no valid value for: it keeps its unit as it was written, the gate names the factor
        // until one is given, and that factor defines the unit and converts them then.
        const auto undefined = [&context](int32_t unitCode) {
            const DataElementRef factor = UserUnitFactorOf(context, unitCode);
            return factor && factor->HoldsNoValidValue();
        };
        if (undefined(code)) return;
        const UnitConversionScope converting;
        for (const std::string& name : names) {
            const framework::DataElementPtr element = parameters->Find(name);
            const DataElementRef dependent = AsDataElement(element);
            if (!dependent || undefined(dependent->nUnit)) continue;
            ChangeElementUnit(*units, *dependent, code);
            parameters->DataChanged(element, "");
        }
    } catch (const platform::VbError&) {
        // The remaining dependents keep their unit.
    }
}

// --- Coupled elements ----------------------------------------------------------------------

bool clsDataElement::IsCoupled() const {
    return m_Extra && m_Extra->CoupledElements.has_value();
}

void clsDataElement::AddCoupledParameter(const std::string& daName) {
    Extra& extra = EnsureExtra();
    if (!extra.CoupledElements) extra.CoupledElements.emplace();
    AddName(extra.CoupledElements, daName);
}

void clsDataElement::RemoveCoupledParameter(const std::string& daName) {
    if (m_Extra) RemoveName(m_Extra->CoupledElements, daName);
}

std::vector<std::string> clsDataElement::CoupledParameters() const {
    return m_Extra ? NamesOf(m_Extra->CoupledElements) : std::vector<std::string>{};
}

bool clsDataElement::IsInCoupledCollection(std::string_view daName) const {
    if (!IsCoupled()) return false;
    for (const std::string* name : *m_Extra->CoupledElements) {
        if (*name == daName) return true;
    }
    return false;
}

void clsDataElement::UpdateCoupledParameter(framework::DTMContext& context) {
    // The initial value standing in for a refused stored value is nobody's: never copied.
    if (!IsCoupled() || StandsInForRefusedValue()) return;
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) return;
    const std::vector<std::string> names = NamesOf(m_Extra->CoupledElements);
    try {
        for (const std::string& name : names) {
            const framework::DataElementPtr copy = parameters->Find(name);
            if (!copy) continue;
            // In the copy's own form: a whole number keeps the subtype the copy's own file
            // entry holds. That entry stays what the copy's PersistentValue says: the source's
            // is no word on it, and taking it would let a save change the file unmarked.
            copy->IPrivateDataElement_SetTransientValue(TransientValue);
            copy->IPrivateDataElement_SetDeviceValue(DeviceValue);
            if (const DataElementRef twin = AsDataElement(copy)) {
                twin->TakeUnitOfCopiedValue(*this);
                // The copy holds this value now, not what the project stored for it: it ends
                // its own refusal and holds this value's state, and, with the converter's
                // value given above, this value's mark of a change not yet sent: a copy of a
                // value that is the converter's again (an upload or a read after a change)
                // waits for nothing, whatever code it holds.
                twin->TakeCoupledValueState(*this);
                twin->SetUnsentChange(UnsentChange());
            }
            // The copy keeps its own validity, optionality and use (protected bits).
            copy->IPrivateDataElement_SetStatusFlags(StoredFlags());
            parameters->DataChanged(copy, "");
        }
    } catch (const platform::VbError&) {
        // The remaining copies stay as they were.
    }
}

// --- Optional-dependent elements ------------------------------------------------------------

void clsDataElement::AddOptionalDependedParameter(const std::string& daName) {
    Extra& extra = EnsureExtra();
    if (!extra.OptionalDependents) extra.OptionalDependents.emplace();
    AddName(extra.OptionalDependents, daName);
}

void clsDataElement::RemoveOptionalDependedParameter(const std::string& daName) {
    if (m_Extra) RemoveName(m_Extra->OptionalDependents, daName);
}

void clsDataElement::UpdateOptionalDependedParameter(framework::Parameters& Parameters,
                                                     bool bInitiate) {
    if (!m_Extra || !m_Extra->OptionalDependents) return;
    const std::vector<std::string> names = NamesOf(m_Extra->OptionalDependents);
    try {
        for (const std::string& name : names) {
            const framework::DataElementPtr element = Parameters.Find(name);
            const DataElementRef dependent = AsDataElement(element);
            if (!dependent) continue;
            dependent->SetParamOptional(true);
            dependent->SetInUse(InUse());
            if (!bInitiate) Parameters.DataChanged(element, "");
        }
    } catch (const platform::VbError&) {
        // The remaining dependents stay as they were.
    }
}

// --- Records --------------------------------------------------------------------------------

std::shared_ptr<clsDataElement> clsDataElement::GetParentParameter(
    const framework::Parameters& Parameters) const {
    if (Name.size() < 2) return nullptr;
    // The last "/" before the final character: a record's own closing "/" is not its parent.
    const size_t slash = Name.rfind('/', Name.size() - 2);
    if (slash == std::string::npos || slash < 1) return nullptr;
    return AsDataElement(Parameters.Find(std::string_view(Name).substr(0, slash + 1)));
}

bool clsDataElement::IsDeviceReadOnly(const framework::Parameters& Parameters) const {
    ElementModeFlags mode = ElementMode;
    if (const auto record = GetParentParameter(Parameters)) mode |= record->ElementMode;
    return (mode & emUpload) != 0 && (mode & emDownload) == 0;
}

bool clsDataElement::IsNeverTransferred(const framework::Parameters& Parameters) const {
    ElementModeFlags mode = ElementMode;
    if (const auto record = GetParentParameter(Parameters)) mode |= record->ElementMode;
    return (mode & (emUpload | emDownload)) == 0;
}

bool clsDataElement::IsReadOnly(const framework::Parameters& Parameters) const {
    return (m_Flags & sfReadOnly) != 0 || IsDeviceReadOnly(Parameters);
}

std::optional<std::vector<framework::DataElementPtr>> clsDataElement::GetParentParameterCollection(
    const framework::Parameters& Parameters, const clsDataElement& da) const {
    if (da.Name.ends_with("/")) return Parameters.GetParameterCollection(da.Name);
    const std::shared_ptr<clsDataElement> parent = GetParentParameter(Parameters);
    if (!parent) return std::nullopt;
    return Parameters.GetParameterCollection(parent->Name);
}

}  // namespace datamodel
