#pragma once
// Optional interface of a page with a read/write bar: the navigation browser's read and write
// buttons start the page's transfer through it.

#include <cstdint>

#include "platform/variant.h"

namespace framework {

class IPrivateGUIReadWriteSaveLoad : public virtual platform::Object {
  public:
    // The operations the page offers (3: read and write).
    virtual int32_t IPrivateGUIReadWriteSaveLoad_ReadWriteSaveLoadOption() const = 0;
    // Start a read / a write of the page's parameters; True when started.
    virtual bool IPrivateGUIReadWriteSaveLoad_ReadParameter() = 0;
    virtual bool IPrivateGUIReadWriteSaveLoad_WriteParameter() = 0;
};

}  // namespace framework
