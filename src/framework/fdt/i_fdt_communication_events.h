#pragma once
// IFdtCommunicationEvents: the answers of the frame's communication channel to the requests of
// IFdtCommunication, each with the invoke id of its request and an FDT HART communication
// document; an abort names the communication reference of the lost connection.

#include <string>

#include "platform/variant.h"

namespace fdt {

class IFdtCommunicationEvents : public virtual platform::Object {
  public:
    virtual void IFdtCommunicationEvents_OnAbort(const std::string& CommunicationReference) = 0;
    virtual void IFdtCommunicationEvents_OnConnectResponse(const std::string& InvokeId,
                                                           const std::string& Response) = 0;
    virtual void IFdtCommunicationEvents_OnDisconnectResponse(const std::string& InvokeId,
                                                              const std::string& Response) = 0;
    virtual void IFdtCommunicationEvents_OnTransactionResponse(const std::string& InvokeId,
                                                               const std::string& Response) = 0;
};

}  // namespace fdt
