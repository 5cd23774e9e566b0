#pragma once
// Completion callback of every asynchronous framework operation (exchanges, transfers,
// connection, commands). Always delivered from the event loop, never inside the starting call.

#include <string>

#include "platform/variant.h"

namespace framework {

class IPrivateProcess : public virtual platform::Object {
  public:
    virtual void IPrivateProcess_OnProcessProgress(const std::string& InvokeId, int32_t percent,
                                                   const platform::Variant& ExtraData) = 0;
    virtual void IPrivateProcess_OnProcessFinished(const std::string& InvokeId,
                                                   const platform::Variant& ExtraData) = 0;
};

}  // namespace framework
