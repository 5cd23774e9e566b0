#pragma once
// IDtmOnlineParameter: full upload and download of the data set. Both are asynchronous; the
// end arrives through IDtmEvents::IDtmEvents_OnUploadFinished / _OnDownloadFinished with the
// invoke id given here.

#include <string>

#include "platform/variant.h"

namespace fdt {

class IDtmOnlineParameter : public virtual platform::Object {
  public:
    virtual bool IDtmOnlineParameter_CancelAction(const std::string& InvokeId) = 0;
    virtual bool IDtmOnlineParameter_DownloadRequest(const std::string& InvokeId,
                                                     const std::string& parameterPath) = 0;
    virtual bool IDtmOnlineParameter_UploadRequest(const std::string& InvokeId,
                                                   const std::string& parameterPath) = 0;
};

}  // namespace fdt
