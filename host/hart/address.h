#pragma once
// Station addresses of a HART frame. A short frame carries one address byte (master bit,
// burst bit, polling address) and is used only for command 0, which tells the master the
// device's long address. Every other command goes in a long frame with the 5-byte address:
// master bit | burst bit | 6 bits of the manufacturer id, device type, 3-byte device id.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace hart {

constexpr uint8_t kPrimaryMasterBit = 0x80;
constexpr uint8_t kBurstBit = 0x40;
constexpr uint8_t kMaxPollingAddress = 63;

struct ShortAddress {
    bool PrimaryMaster = true;
    bool Burst = false;
    uint8_t PollingAddress = 0;  // 0..63; higher bits are dropped on the wire

    uint8_t Byte() const;
    static ShortAddress FromByte(uint8_t byte);

    bool operator==(const ShortAddress&) const = default;
};

struct LongAddress {
    static constexpr size_t kSize = 5;

    bool PrimaryMaster = true;
    bool Burst = false;
    uint8_t ManufacturerId = 0;  // only the low 6 bits travel
    uint8_t DeviceType = 0;
    uint32_t DeviceId = 0;  // only the low 24 bits travel

    std::array<uint8_t, kSize> Bytes() const;
    static LongAddress FromBytes(std::span<const uint8_t, kSize> bytes);

    // The address named by the data of a command 0 answer (without the two status bytes):
    // byte 1 manufacturer id, byte 2 device type, bytes 9 to 11 device id. Nullopt when the
    // data is shorter than 12 bytes.
    static std::optional<LongAddress> FromCommand0(std::span<const uint8_t> data,
                                                   bool primaryMaster = true);

    bool operator==(const LongAddress&) const = default;
};

using Address = std::variant<ShortAddress, LongAddress>;

inline bool IsLong(const Address& address) {
    return std::holds_alternative<LongAddress>(address);
}

// True when a received address names the same station and master as the expected one, as
// they travel on the wire; the burst bit (set by a device in burst mode) is ignored.
bool AddressMatches(const Address& received, const Address& expected);

}  // namespace hart
