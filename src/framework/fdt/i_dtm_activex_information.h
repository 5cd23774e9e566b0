#pragma once
// IDtmActiveXInformation: which user control serves the function of a function call.

#include <string>

#include "platform/variant.h"

namespace fdt {

class IDtmActiveXInformation : public virtual platform::Object {
  public:
    // The class id of the serving control without braces; "" when no control serves it.
    virtual std::string IDtmActiveXInformation_GetActiveXGuid(const std::string& functionCall) = 0;
    // The ProgID of the serving control; "" when no control serves it.
    virtual std::string IDtmActiveXInformation_GetActiveXProgId(
        const std::string& functionCall) = 0;
};

}  // namespace fdt
