#pragma once
// IDtmParameter: the instance's data set as an FDT parameter document, read and written.
// parameterPath is the FDT path of the document's root, "FDT".

#include <string>

#include "platform/variant.h"

namespace fdt {

class IDtmParameter : public virtual platform::Object {
  public:
    virtual std::string IDtmParameter_GetParameters(const std::string& parameterPath) = 0;
    virtual bool IDtmParameter_SetParameters(const std::string& parameterPath,
                                             const std::string& FdtXmlDocument) = 0;
};

}  // namespace fdt
