#pragma once
// IFdtEvents: the frame's data-set events for a DTM instance.

#include <string>

#include "platform/variant.h"

namespace fdt {

class IFdtEvents : public virtual platform::Object {
  public:
    virtual void IFdtEvents_OnChildParameterChanged(const std::string& SystemTag) = 0;
    virtual void IFdtEvents_OnParameterChanged(const std::string& SystemTag,
                                               const std::string& parameter) = 0;
    // Another party (UserName) locked / unlocked the data set of the instance.
    virtual void IFdtEvents_OnLockDataSet(const std::string& SystemTag,
                                          const std::string& UserName) = 0;
    virtual bool IFdtEvents_OnUnlockDataSet(const std::string& SystemTag,
                                            const std::string& UserName) = 0;
};

}  // namespace fdt
