/*
 * Notes a read's elements before it starts, then on undo gives the noted contents back and ends
 * the run; both steps work on the one shared notes object.
 */
#include "datamodel/read_checkpoint.h"

#include "datamodel/data_model.h"

namespace datamodel {

void ReadCheckpoint::Take(const std::shared_ptr<framework::Parameters>& parameters,
                          std::span<const framework::DataElementPtr> elements) {
    m_Notes->Open(parameters);
    for (const framework::DataElementPtr& item : elements) {
        const DataElementRef element = AsDataElement(item);
        if (!element) continue;
        m_Notes->Note(element);
        // A name ending in "/" is a record, so its members are noted after it; without parameters
        // only the record itself is.
        if (!element->Name.ends_with("/") || !parameters) continue;
        for (const framework::DataElementPtr& member :
             parameters->GetParameterCollection(element->Name)) {
            m_Notes->Note(AsDataElement(member));
        }
    }
}

void ReadCheckpoint::PutBack(framework::DTMContext& context) {
    try {
        m_Notes->GiveBack(context, false);
    } catch (...) {
        // Ends the run on the failure path too, before the error goes on to the caller.
        EndMethodRun(context, *m_Notes);
        throw;
    }
    EndMethodRun(context, *m_Notes);
}

}  // namespace datamodel
