#pragma once
// IDtm: the life cycle of a DTM instance as the frame drives it: device type, environment,
// user role, language, communication channel, function list, function invocation, release.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/variant.h"

namespace fdt {

class IFdtContainer;
class IFdtCommunication;

class IDtm : public virtual platform::Object {
  public:
    // The system tag of the instance and the frame container; the container object also
    // offers IDtmEvents and FrameActiveXRequests (the DTM checks that it does).
    virtual bool IDtm_Environment(const std::string& SystemTag,
                                  std::shared_ptr<IFdtContainer> Container) = 0;
    // A new instance of the device type described by the FDT device-type document.
    virtual bool IDtm_InitNew(const std::string& deviceType) = 0;
    // The FDT user-information document (role and rights of the current user).
    virtual bool IDtm_Config(const std::string& userInfo) = 0;
    // The frame's communication channel; nullptr is refused.
    virtual bool IDtm_SetCommunication(std::shared_ptr<IFdtCommunication> communication) = 0;
    virtual bool IDtm_PrepareToRelease() = 0;
    virtual bool IDtm_PrepareToReleaseCommunication() = 0;
    virtual bool IDtm_ReleaseCommunication() = 0;
    virtual bool IDtm_PrepareToDelete() = 0;
    // A Windows locale id.
    virtual bool IDtm_SetLanguage(int32_t LanguageId) = 0;
    // The function list for the operation-phase document; "" when that does not parse.
    virtual std::string IDtm_GetFunctions(const std::string& OperationState) = 0;
    // Starts a function without user interface; the end arrives through
    // IDtmEvents::IDtmEvents_OnInvokeFunctionRequestFinished.
    virtual bool IDtm_InvokeFunctionRequest(const std::string& InvokeId,
                                            const std::string& functionCall) = 0;
    virtual bool IDtm_PrivateDialogEnabled(bool Enabled) = 0;
};

}  // namespace fdt
