#pragma once
// IDtmDocumentation: the documentation document of the function named by a function call.

#include <string>

#include "platform/variant.h"

namespace fdt {

class IDtmDocumentation : public virtual platform::Object {
  public:
    // "" when the documentation is not allowed or the function call does not parse.
    virtual std::string IDtmDocumentation_GetDocumentation(const std::string& functionCall) = 0;
};

}  // namespace fdt
