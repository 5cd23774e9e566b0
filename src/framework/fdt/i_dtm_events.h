#pragma once
// IDtmEvents: the notifications a DTM instance raises towards the frame. The members the
// DTM's life cycle depends on are abstract; the informational ones default to doing nothing.

#include <string>

#include "platform/variant.h"

namespace fdt {

class IDtmEvents : public virtual platform::Object {
  public:
    virtual void IDtmEvents_OnUploadFinished(const std::string& invokeId, bool success) = 0;
    virtual void IDtmEvents_OnDownloadFinished(const std::string& invokeId, bool success) = 0;
    virtual void IDtmEvents_OnPreparedToRelease(const std::string& systemTag) = 0;
    virtual void IDtmEvents_OnPreparedToReleaseCommunication(const std::string& systemTag) = 0;
    // The user information of IDtm_Config was applied.
    virtual void IDtmEvents_OnConfigApplied(const std::string& systemTag) = 0;
    virtual void IDtmEvents_OnInvokeFunctionRequestFinished(const std::string& invokeId,
                                                            bool success) = 0;
    // The frame prints the documentation of the function in the function-call document.
    virtual bool IDtmEvents_PrintRequest(const std::string& systemTag,
                                         const std::string& functionCall) = 0;

    // A parameter of the instance changed (parameterPath: the element's name).
    virtual void IDtmEvents_OnParameterChanged(const std::string& systemTag,
                                               const std::string& parameterPath) {
        (void)systemTag;
        (void)parameterPath;
    }
    // An error text of the DTM for the frame to show or log.
    virtual void IDtmEvents_OnErrorMessage(const std::string& systemTag,
                                           const std::string& errorMessage) {
        (void)systemTag;
        (void)errorMessage;
    }
    // The function list changed; the frame asks for it again.
    virtual void IDtmEvents_OnFunctionChanged(const std::string& systemTag) { (void)systemTag; }
    virtual void IDtmEvents_OnOnlineStateChanged(const std::string& systemTag, bool online) {
        (void)systemTag;
        (void)online;
    }
};

}  // namespace fdt
