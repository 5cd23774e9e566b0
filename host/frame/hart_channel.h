#pragma once
// The frame's HART channel: the fdt::IFdtCommunication a DTM connects through. It reads the
// FDT HART communication documents of the requests, talks to the device with a hart::Master
// on the master end of a BytePipe, and answers through the IFdtCommunicationEvents given to
// ConnectRequest, always from the event loop (never inside a request call).
//
// - ConnectRequest identifies the device with command 0 at the request's polling address; the
//   connect answer carries a new communication reference and the device's manufacturer id,
//   device type id, device id and preamble count, or an fdt:CommunicationError.
// - TransactionRequest sends the command with the request's data; the answer carries the
//   response code, device status and data, or an fdt:CommunicationError (no answer in time,
//   a damaged answer, ...). Requests wait in the master's queue, in order.
// - DisconnectRequest ends the connection: transactions still waiting are answered with
//   ceNotConnected first, then the disconnect answer follows.
// - AbortRequest ends the connection at once, without further answers.
// One connection at a time. The events object is held only while the connection lasts.

#include <memory>
#include <string>
#include <vector>

#include "framework/fdt/i_fdt_communication.h"
#include "hart/byte_pipe.h"
#include "hart/master.h"

namespace fdt {
class IFdtCommunicationEvents;
}

namespace frame {

class HartChannel : public fdt::IFdtCommunication {
  public:
    // The master takes over the end's receiver; the pipe must outlive the channel.
    explicit HartChannel(hart::BytePipe::End& masterEnd, hart::MasterOptions options = {});
    ~HartChannel() override;
    HartChannel(const HartChannel&) = delete;
    HartChannel& operator=(const HartChannel&) = delete;
    std::string ClassName() const override { return "HartChannel"; }

    bool IFdtCommunication_ConnectRequest(std::shared_ptr<fdt::IFdtCommunicationEvents> callback,
                                          const std::string& InvokeId,
                                          const std::string& fdtXmlDocument) override;
    bool IFdtCommunication_DisconnectRequest(const std::string& InvokeId,
                                             const std::string& fdtXmlDocument) override;
    bool IFdtCommunication_TransactionRequest(const std::string& InvokeId,
                                              const std::string& fdtXmlDocument) override;
    bool IFdtCommunication_AbortRequest(const std::string& CommunicationReference) override;

    // The frame's side.
    bool Connected() const;
    // "" while no connection exists.
    std::string CommunicationReference() const;
    // The line broke: requests on it end unanswered and the DTM receives OnAbort.
    void LoseConnection();
    hart::Master& Master();

  private:
    struct Impl;
    std::shared_ptr<Impl> m_Impl;  // shared with posted answers, which check it still exists
};

}  // namespace frame
