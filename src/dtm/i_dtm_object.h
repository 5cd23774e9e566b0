#pragma once
// The DTM object as its user controls see it. A control keeps the object handed to its
// IDtmActiveXControl_Init and reads the instance's framework context through it each time it
// needs it; the DTM object itself lies above every user-interface layer.

#include <memory>

#include "platform/variant.h"

namespace framework {
class DTMContext;
}

namespace dtm {

class IDtmObject : public virtual platform::Object {
  public:
    // The framework's DTM context of this instance.
    virtual const std::shared_ptr<framework::DTMContext>& DTMContext() const = 0;
};

}  // namespace dtm
