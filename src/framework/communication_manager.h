#pragma once
// The communication manager of a DTM instance: the frame's communication channel and the state
// of the connection through it. This holds the state only; connecting, transactions and the
// frame's communication events are added by the device-transfer work.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/variant.h"

namespace framework {

// Connection states as ConnectionState reports them.
enum ConnectionStateCode : int32_t {
    csDisconnected = 0,      // no connection (with or without a channel)
    csConnecting = 1,        // a connect was requested
    csConnected = 2,         // connected, the device not validated yet
    csValidConnected = 3,    // connected and the device accepted
    csInvalidConnected = 4,  // connected, the device was refused at validation
    csDisconnecting = 5,     // a disconnect was requested
};

class CommunicationManager : public virtual platform::Object {
  public:
    std::string ClassName() const override { return "CommunicationManager"; }

    // 0 to 5, see ConnectionStateCode.
    int32_t ConnectionState() const { return m_ConnectionState; }
    void SetConnectionState(int32_t state) { m_ConnectionState = state; }
    // A connection is open (validated or not).
    bool IsOnline() const {
        return m_ConnectionState >= csConnected && m_ConnectionState <= csInvalidConnected;
    }
    // The connection is validated: the device can be used.
    bool IsConnected() const { return m_ConnectionState == csValidConnected; }
    // A connection, a connect or a disconnect is in progress.
    bool CommunicationActive() const { return m_ConnectionState != csDisconnected; }

    // The frame's communication channel, or nullptr.
    const platform::ObjectPtr& Communication() const { return m_Communication; }
    void SetCommunication(platform::ObjectPtr channel) { m_Communication = std::move(channel); }

    // Repetitions of a failed transaction.
    int32_t RetryCount() const { return m_RetryCount; }
    void SetRetryCount(int32_t count) { m_RetryCount = count; }
    // Two settings the data model sets at its creation (1 and 2); kept for the transfer.
    int32_t ConfigValueA() const { return m_ConfigValueA; }
    void SetConfigValueA(int32_t value) { m_ConfigValueA = value; }
    int32_t ConfigValueB() const { return m_ConfigValueB; }
    void SetConfigValueB(int32_t value) { m_ConfigValueB = value; }

  private:
    int32_t m_ConnectionState = csDisconnected;
    platform::ObjectPtr m_Communication;
    int32_t m_RetryCount = 3;
    int32_t m_ConfigValueA = 0;
    int32_t m_ConfigValueB = 0;
};

using CommunicationManagerPtr = std::shared_ptr<CommunicationManager>;

}  // namespace framework
