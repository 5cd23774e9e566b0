#pragma once
// IDtmInformation: the DTM information document (identity and supported device types).

#include <string>

#include "platform/variant.h"

namespace fdt {

class IDtmInformation : public virtual platform::Object {
  public:
    virtual std::string IDtmInformation_GetInformation() = 0;
};

}  // namespace fdt
