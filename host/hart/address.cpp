/*
 * Converts HART station addresses to and from their wire bytes. In both forms the first byte holds
 * two flag bits above six value bits, hence the shared mask and helper; the long form adds the
 * device type and the device id, high byte first. Packing drops bits that do not fit, so
 * AddressMatches compares packed bytes, not fields.
 */
#include "hart/address.h"

namespace hart {
namespace {

constexpr uint8_t kSixBits = 0x3F;

uint8_t MasterAndBurst(bool primaryMaster, bool burst) {
    return static_cast<uint8_t>((primaryMaster ? kPrimaryMasterBit : 0) | (burst ? kBurstBit : 0));
}

}  // namespace

// Polling address 5 from the primary master gives 0x85; 64 would wrap to 0.
uint8_t ShortAddress::Byte() const {
    return static_cast<uint8_t>(MasterAndBurst(PrimaryMaster, Burst) | (PollingAddress & kSixBits));
}

ShortAddress ShortAddress::FromByte(uint8_t byte) {
    return ShortAddress{(byte & kPrimaryMasterBit) != 0, (byte & kBurstBit) != 0,
                        static_cast<uint8_t>(byte & kSixBits)};
}

std::array<uint8_t, LongAddress::kSize> LongAddress::Bytes() const {
    // Device id 0x123456 travels as 0x12, 0x34, 0x56.
    return {
        static_cast<uint8_t>(MasterAndBurst(PrimaryMaster, Burst) | (ManufacturerId & kSixBits)),
        DeviceType, static_cast<uint8_t>(DeviceId >> 16), static_cast<uint8_t>(DeviceId >> 8),
        static_cast<uint8_t>(DeviceId)};
}

LongAddress LongAddress::FromBytes(std::span<const uint8_t, kSize> bytes) {
    LongAddress address;
    address.PrimaryMaster = (bytes[0] & kPrimaryMasterBit) != 0;
    address.Burst = (bytes[0] & kBurstBit) != 0;
    address.ManufacturerId = bytes[0] & kSixBits;
    address.DeviceType = bytes[1];
    address.DeviceId = (uint32_t{bytes[2]} << 16) | (uint32_t{bytes[3]} << 8) | bytes[4];
    return address;
}

std::optional<LongAddress> LongAddress::FromCommand0(std::span<const uint8_t> data,
                                                     bool primaryMaster) {
    constexpr size_t kMinCommand0Data = 12;
    // The last byte read below is data[11], so 12 bytes are the least that will do.
    if (data.size() < kMinCommand0Data) return std::nullopt;
    LongAddress address;
    address.PrimaryMaster = primaryMaster;
    address.ManufacturerId = data[1] & kSixBits;
    address.DeviceType = data[2];
    address.DeviceId = (uint32_t{data[9]} << 16) | (uint32_t{data[10]} << 8) | data[11];
    return address;
}

bool AddressMatches(const Address& received, const Address& expected) {
    // A short and a long address never match, even for one device.
    if (received.index() != expected.index()) return false;
    constexpr uint8_t kIgnoreBurst = static_cast<uint8_t>(~kBurstBit);
    if (const auto* got = std::get_if<ShortAddress>(&received)) {
        const auto& want = std::get<ShortAddress>(expected);
        // Received 0xC5 matches expected 0x85, as only the burst bit differs; 0x05 does not, its
        // master bit being clear.
        return (got->Byte() & kIgnoreBurst) == (want.Byte() & kIgnoreBurst);
    }
    auto got = std::get<LongAddress>(received).Bytes();
    auto want = std::get<LongAddress>(expected).Bytes();
    got[0] &= kIgnoreBurst;
    want[0] &= kIgnoreBurst;
    return got == want;
}

}  // namespace hart
