#pragma once
// IDtmActiveXControl: a user control of the DTM as the frame (or a hosting control) starts
// and releases it. Release is two-step: PrepareToRelease, then the last reference goes.

#include <string>

#include "platform/variant.h"

namespace fdt {

class IDtmActiveXControl : public virtual platform::Object {
  public:
    // invokeId identifies the control (a trailing "$" marks a nested one), functionCall is the
    // FDT function-call document, dtm the DTM object that the control works for.
    virtual bool IDtmActiveXControl_Init(const std::string& InvokeId,
                                         const std::string& functionCall,
                                         platform::ObjectPtr dtm) = 0;
    // True when the control may be released and has let go of everything.
    virtual bool IDtmActiveXControl_PrepareToRelease() = 0;
};

}  // namespace fdt
