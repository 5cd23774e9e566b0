#include "datamodel/read_checkpoint.h"

#include "platform/variant.h"

namespace datamodel {

void ReadCheckpoint::Take(const framework::Parameters& parameters,
                          std::span<const framework::DataElementPtr> elements) {
    Clear();
    for (const framework::DataElementPtr& item : elements) {
        const DataElementRef element = AsDataElement(item);
        if (!element) continue;
        Hold(element);
        if (!element->Name.ends_with("/")) continue;
        for (const framework::DataElementPtr& member :
             parameters.GetParameterCollection(element->Name)) {
            if (const DataElementRef one = AsDataElement(member); one && one != element) {
                Hold(one);
            }
        }
    }
}

void ReadCheckpoint::Hold(const DataElementRef& element) {
    m_Held.push_back({element, element->TransientValue, element->PersistentValue,
                      element->DeviceValue, element->nUnit, element->StatusFlags(),
                      element->CmdErr(), element->UnsentChange()});
}

void ReadCheckpoint::PutBack(framework::DTMContext& context) {
    std::vector<Held> held = std::move(m_Held);
    m_Held.clear();
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    std::vector<DataElementRef> changed;
    for (const Held& h : held) {
        clsDataElement& e = *h.Element;
        const bool same = platform::StrictEquals(e.TransientValue, h.Transient) &&
                          platform::StrictEquals(e.PersistentValue, h.Persistent) &&
                          platform::StrictEquals(e.DeviceValue, h.Device) && e.nUnit == h.Unit &&
                          e.StatusFlags() == h.Flags && e.CmdErr() == h.CmdErr &&
                          e.UnsentChange() == h.UnsentChange;
        if (same) continue;
        e.TransientValue = h.Transient;
        e.PersistentValue = h.Persistent;
        e.DeviceValue = h.Device;
        e.nUnit = h.Unit;
        e.SetStatusFlags(h.Flags);
        e.SetCmdErr(h.CmdErr);
        e.SetUnsentChange(h.UnsentChange);
        changed.push_back(h.Element);
    }
    if (!parameters || changed.empty()) return;
    // Every value is back before the first notice runs the rules of any.
    framework::TrackChangesOff off(*parameters);
    for (const DataElementRef& element : changed) parameters->DataChanged(element, "");
}

}  // namespace datamodel
