#pragma once
// FrameActiveXRequests: requests of a DTM user control to the frame that shows it.

#include <string>

#include "platform/variant.h"

namespace fdt {

class FrameActiveXRequests : public virtual platform::Object {
  public:
    // Asks the frame to close the user interface of that invoke id; the frame then releases it
    // (IDtmActiveXControl_PrepareToRelease). True when the frame accepted the request.
    virtual bool FrameActiveXRequests_CloseActiveXControlRequest(const std::string& invokeId) = 0;
};

}  // namespace fdt
