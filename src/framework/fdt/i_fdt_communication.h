#pragma once
// IFdtCommunication: the frame's HART channel as a DTM uses it. Every request is asynchronous:
// true means it was accepted, and its answer arrives later, never inside the request call,
// through the IFdtCommunicationEvents callback given to ConnectRequest, with the same invoke id.
//
// Documents (FDT HART communication documents, root "FDT"):
// - ConnectRequest: the connect request document; the answer carries the connection's
//   communicationReference (ConnectResponse) or an fdt:CommunicationError.
// - DisconnectRequest, TransactionRequest: documents that name that communicationReference;
//   a transaction answer holds DataExchangeResponse/fdt:CommunicationData byteArray or an
//   fdt:CommunicationError.
// The channel holds the callback only while the connection lasts, so that a DTM holding the
// channel does not keep itself alive through it.

#include <memory>
#include <string>

#include "platform/variant.h"

namespace fdt {

class IFdtCommunicationEvents;

class IFdtCommunication : public virtual platform::Object {
  public:
    virtual bool IFdtCommunication_ConnectRequest(std::shared_ptr<IFdtCommunicationEvents> callback,
                                                  const std::string& InvokeId,
                                                  const std::string& fdtXmlDocument) = 0;
    virtual bool IFdtCommunication_DisconnectRequest(const std::string& InvokeId,
                                                     const std::string& fdtXmlDocument) = 0;
    virtual bool IFdtCommunication_TransactionRequest(const std::string& InvokeId,
                                                      const std::string& fdtXmlDocument) = 0;
    // Drops the connection at once; the callback gets no further answers for it.
    virtual bool IFdtCommunication_AbortRequest(const std::string& CommunicationReference) = 0;
};

}  // namespace fdt
