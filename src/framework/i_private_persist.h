#pragma once
// A persistable part of a DTM instance; the context loads and saves every registered part with
// the frame's property bag.

#include "platform/property_bag.h"

namespace framework {

class IPrivatePersist : public virtual platform::Object {
  public:
    virtual void IPrivatePersist_InitNew(bool DTMInit) = 0;
    virtual void IPrivatePersist_ReadFromPropBag(const platform::PropertyBag& PropBag) = 0;
    virtual void IPrivatePersist_WriteToPropBag(platform::PropertyBag& PropBag) = 0;
};

}  // namespace framework
