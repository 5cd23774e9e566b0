#pragma once
// The online processes of a DTM instance (full upload and download, device commands). This
// holds the running-process state only; starting, cancelling and completing the processes are
// added by the device-transfer work.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/variant.h"

namespace framework {

// Bits of ActiveProcess.
enum ActiveProcessBits : int32_t {
    apNone = 0,
    apUpload = 1,
    apDownload = 2,
};

class OnlineProcessManager : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "OnlineProcessManager"; }

    // The running processes as a bit set: 0 none, 1 an upload, 2 a download.
    int32_t ActiveProcess() const { return m_ActiveProcess; }
    void SetActiveProcess(int32_t bits) { m_ActiveProcess = bits; }

  private:
    int32_t m_ActiveProcess = apNone;
};

using OnlineProcessManagerPtr = std::shared_ptr<OnlineProcessManager>;

}  // namespace framework
