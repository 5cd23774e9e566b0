#pragma once
// The framework's communication object of a DTM instance: the identity of the device on the
// current connection and the event ConnectionIsValidated, which the communication manager
// raises once the device has identified itself, so that the DTM can refuse the device.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/variant.h"

namespace framework {

class CommObject : public virtual platform::Object {
  public:
    // Sets bCancel to refuse the connected device; it arrives False from the manager.
    using ConnectionIsValidatedHandler = std::function<void(bool& bCancel)>;

    std::string ClassName() const override { return "CommObject"; }

    // While False the object raises no events (the DTM enables it once it is set up).
    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }

    // The ids that the connected device reported; Empty while no device has identified itself.
    const platform::Variant& DeviceManufacturerId() const { return m_DeviceManufacturerId; }
    const platform::Variant& DeviceTypeId() const { return m_DeviceTypeId; }
    // Set by the communication manager (Empty, Empty when the connection ends).
    void SetDeviceIds(platform::Variant manufacturerId, platform::Variant deviceTypeId);

    // Handlers run in the order they were added; the result identifies one for removal.
    int32_t AddConnectionIsValidatedHandler(ConnectionIsValidatedHandler handler);
    void RemoveConnectionIsValidatedHandler(int32_t cookie);
    // Runs every handler while Enabled (a handler removed by an earlier one still runs this
    // time); bCancel carries each handler's answer on to the next.
    void RaiseConnectionIsValidated(bool& bCancel);

  private:
    struct Handler {
        int32_t Cookie;
        ConnectionIsValidatedHandler Function;
    };

    bool m_Enabled = false;
    platform::Variant m_DeviceManufacturerId;
    platform::Variant m_DeviceTypeId;
    std::vector<Handler> m_Handlers;
    int32_t m_NextCookie = 1;
};

using CommObjectPtr = std::shared_ptr<CommObject>;

}  // namespace framework
