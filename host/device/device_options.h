#pragma once
// Settings and knob targets of the simulated converter.

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace device {

// Identity and start-up settings. The manufacturer and device type are those of the DTM's
// device type.
struct DeviceOptions {
    uint8_t ManufacturerId = 106;
    uint8_t DeviceType = 65;
    uint32_t DeviceId = 0x00A410;  // 24 bits travel
    uint8_t PollingAddress = 0;
    uint8_t RequestPreambles = 5;   // the fewest the device needs (command 0)
    uint8_t ResponsePreambles = 5;  // what it sends; command 59 changes it
    uint8_t UniversalRevision = 5;
    uint8_t DeviceRevision = 1;
    uint8_t SoftwareRevision = 1;
    uint8_t HardwareRevision = 1;  // 5 bits; the physical signalling code below it is 0
    uint8_t Flags = 0;
    std::string Message = "HART MESSAGE";
    // The device tag (8 characters at most): the DTM shows it as the title of its messages.
    std::string Tag = "FT-410";
    // Empty: the order code of the catalogue's order-code record. A code the converter knows
    // also sets its I/O hardware records (order_code_hardware.h).
    std::string OrderCode;
    // A converter with the concentration measurement: it reports concentration enabled
    // ("p4354_32_concentration_enable" 1), so the concentration pages are offered.
    bool Concentration = false;
    // The communication interface fitted, as the converter reports it in
    // "p43333_32_communication_select" (1..6; 2 HART on terminal C, 6 RS485 Modbus).
    uint8_t CommunicationSelect = 1;
};

// What a knob applies to: every request with a command number, or the command-128
// requests for an object (any sub-number, or one).
class Target {
  public:
    static Target Command(uint8_t command) { return Target(Kind::Command, command, 0, {}); }
    static Target Object(uint16_t object, std::optional<uint8_t> sub = std::nullopt) {
        return Target(Kind::Object, 0, object, sub);
    }

    auto operator<=>(const Target&) const = default;

  private:
    enum class Kind { Command, Object };
    Target(Kind kind, uint8_t command, uint16_t object, std::optional<uint8_t> sub)
        : kind_(kind), command_(command), object_(object), sub_(sub) {}

    Kind kind_;
    uint8_t command_;
    uint16_t object_;
    std::optional<uint8_t> sub_;
};

// The converter's I/O hardware: its platform and, for terminals A to D, the module fitted
// and the hardware function configured (the codes of the hardware records), and the
// selections of counters 1 and 2.
struct IoHardware {
    uint8_t Platform = 1;
    std::array<uint8_t, 4> Modules{1, 3, 2, 6};
    std::array<uint8_t, 4> Functions{1, 4, 4, 3};
    std::array<uint8_t, 2> CounterSelections{2, 1};
};

// A request as the device received it (after its address was found to be its own).
struct ReceivedRequest {
    uint8_t Command = 0;
    std::vector<uint8_t> Data;
    int64_t TimeMs = 0;
};

}  // namespace device
