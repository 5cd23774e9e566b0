#pragma once
// IPrivateParamLink: how a parameter site drives the link between one parameter row
// (ctlParameter) and its data element. The page hands the site one unbound prototype link;
// the site makes a link per row from it (GetNewParamLink) and binds it (InitLink). After
// binding the site may call InitLanguageDependent, UpdateParameter and ValidateParameter;
// TerminateLink comes last and unbinds the link for good.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/i_private_data_element.h"
#include "framework/status_icons.h"

namespace framework {

class ctlParameter;
class DTMContext;

class IPrivateParamLink : public virtual platform::Object {
  public:
    // A new unbound link that carries this link's settings (index and online mode).
    virtual std::shared_ptr<IPrivateParamLink> IPrivateParamLink_GetNewParamLink() = 0;
    // The bound element; null while unbound.
    virtual DataElementPtr IPrivateParamLink_DataElement() const = 0;
    // The bound row; null while unbound.
    virtual std::shared_ptr<ctlParameter> IPrivateParamLink_ParameterCtl() const = 0;
    // Binds the row to the element its parameter tag names; from now on the link receives the
    // row's events. Images are the status icons by key. GUIInvokeId is the invoke id of the
    // page (not needed by every link).
    virtual void IPrivateParamLink_InitLink(const std::shared_ptr<DTMContext>& DTMContext,
                                            const std::shared_ptr<ctlParameter>& ctl,
                                            const std::shared_ptr<const StatusImages>& Images,
                                            const std::string& GUIInvokeId) = 0;
    // Commits a pending edit, restores the row and lets go of row, element and context.
    virtual void IPrivateParamLink_TerminateLink() = 0;
    // Label, tool tips, value list, unit and menu texts in the dictionary's current language.
    virtual void IPrivateParamLink_InitLanguageDependent(int32_t LanguageId) = 0;
    // Refreshes the row from the element.
    virtual void IPrivateParamLink_UpdateParameter() = 0;
    // Commits an edit in progress.
    virtual void IPrivateParamLink_ValidateParameter() = 0;
};

using ParamLinkPtr = std::shared_ptr<IPrivateParamLink>;

}  // namespace framework
