#pragma once
// IFdtContainer: the frame's container of a DTM instance. The frame's container object also
// implements IDtmEvents and FrameActiveXRequests; the DTM context casts to reach them.

#include <string>

#include "platform/variant.h"

namespace fdt {

class IFdtContainer : public virtual platform::Object {
  public:
    // Asks the frame to store the instance's data set now; true when it did.
    virtual bool IFdtContainer_SaveRequest(const std::string& systemTag) = 0;
    // Asks the frame for the exclusive lock of the instance's data set / gives it back.
    // A frame without locking grants every request.
    virtual bool IFdtContainer_LockDataSet(const std::string& systemTag) {
        (void)systemTag;
        return true;
    }
    virtual bool IFdtContainer_UnlockDataSet(const std::string& systemTag) {
        (void)systemTag;
        return true;
    }
};

}  // namespace fdt
