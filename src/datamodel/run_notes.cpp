#include "datamodel/run_notes.h"

#include <exception>

#include "datamodel/change_element_unit.h"
#include "datamodel/hart_units_source.h"
#include "framework/hart_units.h"
#include "framework/parameters.h"

namespace datamodel {

void RunNotes::Open(const std::shared_ptr<framework::Parameters>& parameters) {
    Close();
    m_Parameters = parameters;
    m_Open = true;
    framework::OpenStoreNotes(shared_from_this());
}

void RunNotes::Close() {
    framework::CloseStoreNotes(this);
    m_Open = false;
    m_Notes.clear();
    m_Index.clear();
    m_Strays.clear();
}

RunNotes::Held RunNotes::Take(const DataElementRef& element) {
    return {element,
            element->TransientValue,
            element->PersistentValue,
            element->DeviceValue,
            element->nUnit,
            element->StatusFlags(),
            element->CmdErr(),
            element->UnsentChange(),
            element->NoValidState()};
}

bool RunNotes::NeverNoted(const clsDataElement& element) const {
    for (const std::string& prefix : m_NeverNoted) {
        if (element.Name.starts_with(prefix)) return true;
    }
    return false;
}

void RunNotes::Note(const DataElementRef& element) {
    if (!element || m_Index.contains(element.get())) return;
    m_Index.emplace(element.get(), m_Notes.size());
    m_Notes.push_back(Take(element));
}

std::vector<DataElementRef> RunNotes::Noted() const {
    std::vector<DataElementRef> noted;
    noted.reserve(m_Notes.size());
    for (const Held& held : m_Notes) noted.push_back(held.Element);
    return noted;
}

bool RunNotes::Holds(const clsDataElement& element) const {
    return m_Index.contains(&element);
}

void RunNotes::Forget(const clsDataElement* element) {
    const auto found = m_Index.find(element);
    if (found == m_Index.end()) return;
    const size_t at = found->second;
    m_Index.erase(found);
    if (at + 1 != m_Notes.size()) {
        m_Notes[at] = std::move(m_Notes.back());
        m_Index[m_Notes[at].Element.get()] = at;
    }
    m_Notes.pop_back();
}

void RunNotes::BeforeStore(framework::IPrivateDataElement& element, bool own) {
    auto* known = dynamic_cast<clsDataElement*>(&element);
    if (known == nullptr) return;
    if (!own) {
        Forget(known);
        return;
    }
    if (Holds(*known) || NeverNoted(*known)) return;
    // A read notes from its start what it may store; what the rules store in turn during a
    // give-back is put back all the same.
    if (m_Kind == Kind::MethodRun ? !known->KeepsValue() : !m_GivingBack) return;
    const auto parameters = m_Parameters.lock();
    const DataElementRef self = parameters ? AsDataElement(parameters->Find(known->Name)) : nullptr;
    if (self.get() != known) return;
    Note(self);
    if (m_GivingBack) m_Strays.push_back(known);
}

bool RunNotes::WeighsLater(const framework::IPrivateDataElement& element) const {
    const auto* known = dynamic_cast<const clsDataElement*>(&element);
    return m_Kind == Kind::MethodRun && known != nullptr && Holds(*known);
}

bool RunNotes::HoldsNote(const Held& held) const {
    const clsDataElement& e = *held.Element;
    // As noted, subtype included: a read's Byte over the project's Integer would otherwise stay
    // and change the project file.
    const auto same = [](const platform::Variant& a, const platform::Variant& b) {
        return a.VarType() == b.VarType() && platform::StrictEquals(a, b);
    };
    const bool common =
        same(e.TransientValue, held.Transient) && e.nUnit == held.Unit &&
        e.StatusFlags() == held.Flags && e.UnsentChange() == held.UnsentChange &&
        e.HoldsNoValidValue() == (held.NoValid.has_value() || (held.Flags & sfInputErrorMask) != 0);
    if (m_Kind == Kind::MethodRun) return common;
    return common && same(e.PersistentValue, held.Persistent) && same(e.DeviceValue, held.Device) &&
           e.CmdErr() == held.CmdErr;
}

void RunNotes::Put(const Held& held) const {
    clsDataElement& e = *held.Element;
    e.TransientValue = held.Transient;
    e.nUnit = held.Unit;
    e.SetStatusFlags(held.Flags);
    e.SetNoValidState(held.NoValid);
    if (m_Kind == Kind::MethodRun) {
        // A value that equalled the converter's when noted, given back where the converter
        // holds another value now, is a change not yet sent.
        const bool leftUnsent = !held.UnsentChange && !held.Device.IsEmpty() &&
                                !e.DeviceValue.IsEmpty() &&
                                platform::StrictEquals(held.Transient, held.Device) &&
                                !platform::StrictEquals(held.Transient, e.DeviceValue);
        e.SetUnsentChange(held.UnsentChange || leftUnsent);
        if (leftUnsent) m_GaveBackUnsent = true;
        // A value given back to the state "holds no valid value" goes back whole: the read that
        // ended the state brought the device value with it, which is unknown again where it
        // was. What a run wrote to the converter of a valid value stays known.
        if (held.NoValid && held.Device.IsEmpty()) e.DeviceValue = held.Device;
        return;
    }
    e.SetUnsentChange(held.UnsentChange);
    // A read gives back the device's and the file's values it replaced as well.
    e.PersistentValue = held.Persistent;
    e.DeviceValue = held.Device;
    e.SetCmdErr(held.CmdErr);
}

RunNotes::Held RunNotes::InPresentUnit(const Held& held, const framework::HartUnits* units) const {
    // A unit change from outside the run converted the element's values into another unit: the
    // run gives back its noted quantity in that unit, not the unit it noted.
    const clsDataElement& e = *held.Element;
    if (m_Kind != Kind::MethodRun || e.nUnit == held.Unit || !units || held.Unit == 0 ||
        e.nUnit == 0 || !units->CanConvert(held.Unit, e.nUnit)) {
        return held;
    }
    Held now = held;
    now.Transient = ValueInElementUnit(units, e, held.Transient, held.Unit);
    now.Device = ValueInElementUnit(units, e, held.Device, held.Unit);
    now.Unit = e.nUnit;
    return now;
}

void RunNotes::GiveBack(framework::DTMContext& context, bool tracked,
                        std::span<const DataElementRef> only) {
    const auto chosen = [&only](const Held& held) {
        if (only.empty()) return true;
        for (const DataElementRef& one : only) {
            if (one == held.Element) return true;
        }
        return false;
    };
    const framework::HartUnits* units = HartUnitsOf(context);
    std::vector<DataElementRef> changed;
    for (const Held& noted : m_Notes) {
        const Held held = InPresentUnit(noted, units);
        if (!chosen(held) || HoldsNote(held)) continue;
        Put(held);
        changed.push_back(held.Element);
    }
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (changed.empty() || !parameters) return;

    // Every value is back before the first notice runs the rules of any. What those rules
    // store is this run's: a store of an element it had not noted is a stray.
    std::exception_ptr error;
    m_Strays.clear();
    m_GivingBack = true;
    {
        const framework::StoringFor storing(shared_from_this());
        std::optional<framework::TrackChangesOff> off;
        if (!tracked) off.emplace(*parameters);
        for (const DataElementRef& element : changed) {
            try {
                parameters->DataChanged(element, "");
            } catch (...) {
                if (!error) error = std::current_exception();
            }
        }
    }
    m_GivingBack = false;
    // What the rules changed since: the notes again, the strays as they were before them.
    const std::vector<const clsDataElement*> strays = std::move(m_Strays);
    m_Strays.clear();
    for (const clsDataElement* stray : strays) {
        const auto found = m_Index.find(stray);
        if (found == m_Index.end()) continue;
        const Held held = InPresentUnit(m_Notes[found->second], units);
        Forget(stray);
        if (!HoldsNote(held)) Put(held);
    }
    for (const Held& noted : m_Notes) {
        const Held held = InPresentUnit(noted, units);
        if (chosen(held) && !HoldsNote(held)) Put(held);
    }
    if (error) std::rethrow_exception(error);
}

bool RunNotes::ChangedAgainstFile() const {
    for (const Held& held : m_Notes) {
        const clsDataElement& e = *held.Element;
        if (!e.KeepsValue()) continue;
        const platform::Variant& value = e.TransientValue;
        const platform::Variant& file = e.PersistentValue;
        if (!file.IsEmpty()) {
            // The file holds it already: nothing to save.
            if (file.VarType() == value.VarType() && platform::StrictEquals(file, value)) continue;
            if (!platform::StrictEquals(file, value)) return true;
        }
        if (!platform::StrictEquals(held.Transient, value) || e.nUnit != held.Unit) return true;
    }
    return false;
}

}  // namespace datamodel
