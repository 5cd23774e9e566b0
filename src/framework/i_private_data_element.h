#pragma once
// The framework's view of one data element: it loads and saves elements, transfers them to
// and from the device and renders them as FDT XML through this interface.

#include <cstdint>
#include <string>

#include "platform/property_bag.h"
#include "platform/variant.h"
#include "platform/xml.h"

namespace framework {

class DTMContext;
class InstanceNotes;
class Parameters;

// What a data element made of an FDT parameter variable offered to it.
enum class DtmVariableImport {
    Skipped,    // the variable names another element, or one the frame never sets
    Taken,      // the element took the variable's value over
    Unchanged,  // nothing taken: the variable offers no value, or the element's own
    Freed,      // the variable offers the value the element holds, which ends the state "the
                // project holds no valid value here" or "the converter's value could not be
                // read": the value stays, the state changed
    Refused,    // the variable offers another value, which the element refused
    Locked,     // nothing taken: the element takes no value from a document (read-only, above
                // the user's level), and the variable offers its own value or none
};

class IPrivateDataElement : public virtual platform::Object {
  public:
    virtual const std::string& IPrivateDataElement_Name() const = 0;
    virtual void IPrivateDataElement_SetName(const std::string& value) = 0;
    virtual int32_t IPrivateDataElement_ValueType() const = 0;
    virtual void IPrivateDataElement_SetValueType(int32_t value) = 0;
    virtual int32_t IPrivateDataElement_ValueTypeLength() const = 0;
    virtual void IPrivateDataElement_SetValueTypeLength(int32_t value) = 0;
    virtual int32_t IPrivateDataElement_StatusFlags() const = 0;
    virtual void IPrivateDataElement_SetStatusFlags(int32_t value) = 0;
    virtual int32_t IPrivateDataElement_ElementMode() const = 0;
    virtual void IPrivateDataElement_SetElementMode(int32_t value) = 0;
    virtual platform::Variant IPrivateDataElement_TransientValue() const = 0;
    virtual void IPrivateDataElement_SetTransientValue(const platform::Variant& value) = 0;
    virtual platform::Variant IPrivateDataElement_PersistentValue() const = 0;
    virtual void IPrivateDataElement_SetPersistentValue(const platform::Variant& value) = 0;
    virtual platform::Variant IPrivateDataElement_DeviceValue() const = 0;
    virtual void IPrivateDataElement_SetDeviceValue(const platform::Variant& value) = 0;

    virtual bool IPrivateDataElement_InitNew(bool DTMInit, DTMContext& context) = 0;
    virtual bool IPrivateDataElement_ReadFromPropBag(const platform::PropertyBag& PropBag,
                                                     DTMContext& context) = 0;
    virtual bool IPrivateDataElement_WriteToPropBag(platform::PropertyBag& PropBag,
                                                    DTMContext& context) = 0;
    virtual bool IPrivateDataElement_ReadFromDtmVariable(platform::XmlNode DOMNode,
                                                         DTMContext& context) = 0;
    virtual bool IPrivateDataElement_WriteToDtmVariable(platform::XmlNode DOMNode,
                                                        DTMContext& context) = 0;
    // The parameter import's call: ReadFromDtmVariable with an outcome that tells a refused
    // value from a variable that is not this element's. The default knows only the Boolean.
    virtual DtmVariableImport IPrivateDataElement_ImportDtmVariable(platform::XmlNode DOMNode,
                                                                    DTMContext& context) {
        return IPrivateDataElement_ReadFromDtmVariable(DOMNode, context)
                   ? DtmVariableImport::Taken
                   : DtmVariableImport::Skipped;
    }
    virtual bool IPrivateDataElement_WriteToDocVariable(platform::XmlNode DOMNode,
                                                        DTMContext& context) = 0;
    virtual bool IPrivateDataElement_IsUploadParam(DTMContext& context) = 0;
    virtual bool IPrivateDataElement_IsDownloadParam(DTMContext& context) = 0;
    virtual bool IPrivateDataElement_IsDeviceCommand(DTMContext& context) = 0;

    virtual int32_t IPrivateDataElement_NestProcessLevel() const = 0;
    virtual void IPrivateDataElement_SetNestProcessLevel(int32_t value) = 0;

    // The container the element was added to hands itself to the element (nullptr when the
    // element leaves it). A store into the element tells the notes open on the container's
    // instance (Parameters::Notes), and a door into the element asks there whether a run holds
    // it (framework::HeldByAnotherRun); what the element derives where it is read it caches
    // against the container's stamp (Parameters::DerivedStamp). An element in no container
    // belongs to no run. Elements that derive nothing and that no run notes need not override
    // these.
    virtual void IPrivateDataElement_SetContainer(Parameters* /*container*/) {}
    virtual InstanceNotes* IPrivateDataElement_InstanceNotes() const { return nullptr; }
    // Drops what the element caches against its container's stamp (the stamp wrapped).
    virtual void IPrivateDataElement_ForgetDerived() {}
    // Whether the element, as it stands, makes the data set invalid (the data-set state the
    // container derives, Parameters::DataSetState).
    virtual bool IPrivateDataElement_InvalidatesDataSet() const { return false; }
};

using DataElementPtr = std::shared_ptr<IPrivateDataElement>;

}  // namespace framework
