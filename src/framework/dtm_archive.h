#pragma once
// The archive part of a DTM instance: registered with the context as a persistable part, it
// has no data of its own, so it reads and writes nothing.

#include <string>

#include "framework/i_private_persist.h"

namespace framework {

class DTMArchive : public IPrivatePersist {
  public:
    // The key the part is registered under.
    std::string ClassName() const override { return "DTMArchive"; }

    void IPrivatePersist_InitNew(bool DTMInit) override;
    void IPrivatePersist_ReadFromPropBag(const platform::PropertyBag& PropBag) override;
    void IPrivatePersist_WriteToPropBag(platform::PropertyBag& PropBag) override;
};

}  // namespace framework
