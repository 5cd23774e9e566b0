/*
 * Passes work from a DTM context to its function manager through pure virtual calls that take the
 * context as an argument, so an implementation need not keep one.
 */
#pragma once
// The DTM's function manager as the framework routes function-list, invocation, ProgID,
// documentation, print and save requests to it.

#include <string>

#include "platform/variant.h"

namespace framework {

// Forward declarations suffice, since the methods below use these types only by reference.
class DTMContext;
class OpPhase;
class FunctionCall;

// Virtual inheritance gives a class that implements several of these interfaces a single shared
// Object base.
class IPrivateFunctions : public virtual platform::Object {
  public:
    // requestCode carries GUIRequestCode values as a plain int32_t.
    virtual bool IPrivateFunctions_OnGUIRequest(DTMContext& context, const std::string& GUIInvokeId,
                                                int32_t requestCode,
                                                const platform::Variant& ExtraData) = 0;
    virtual std::string IPrivateFunctions_GetFunctions(DTMContext& context, OpPhase& phase) = 0;
    virtual bool IPrivateFunctions_InvokeFunctionRequest(DTMContext& context,
                                                         const std::string& InvokeId,
                                                         FunctionCall& FuncCall) = 0;
    virtual std::string IPrivateFunctions_GetActiveXProgId(DTMContext& context,
                                                           FunctionCall& FuncCall) = 0;
    virtual std::string IPrivateFunctions_GetDocumentation(DTMContext& context,
                                                           FunctionCall& FuncCall) = 0;
};

}  // namespace framework
