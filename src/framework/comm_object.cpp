/*
 * Holds the ids of the connected device and passes its validation event to the registered
 * handlers, which are removed by the cookie they got when added.
 */
#include "framework/comm_object.h"

#include <algorithm>
#include <utility>

namespace framework {

void CommObject::SetDeviceIds(platform::Variant manufacturerId, platform::Variant deviceTypeId) {
    m_DeviceManufacturerId = std::move(manufacturerId);
    m_DeviceTypeId = std::move(deviceTypeId);
}

int32_t CommObject::AddConnectionIsValidatedHandler(ConnectionIsValidatedHandler handler) {
    // Cookies count up and are not reused, so a stale one removes nothing.
    const int32_t cookie = m_NextCookie++;
    m_Handlers.push_back({cookie, std::move(handler)});
    return cookie;
}

void CommObject::RemoveConnectionIsValidatedHandler(int32_t cookie) {
    std::erase_if(m_Handlers, [cookie](const Handler& h) { return h.Cookie == cookie; });
}

void CommObject::RaiseConnectionIsValidated(bool& bCancel) {
    if (!m_Enabled) return;
    const std::vector<Handler> handlers = m_Handlers;  // handlers may add or remove handlers
    for (const Handler& h : handlers) {
        // Calling an empty std::function would throw.
        if (h.Function) h.Function(bCancel);
    }
}

}  // namespace framework
