#pragma once
// Identification structures: one short record per electronic module of the converter (front
// end, interfaces, display, power supply, outputs), read with command 171 (HART view: the
// structure number, then the fields most significant byte first, 24 bytes) or as object
// number n, sub-number 29 through command 128 (service-interface view: the fields least
// significant byte first, 22 bytes, filled up to 30).

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace device {

struct IdentStructure {
    uint32_t PartNumber = 0;
    uint8_t PartSuffix = 0;  // a character code; below 32 shows nothing
    uint8_t Variant = 0;
    std::array<uint8_t, 3> Version{};
    uint8_t VersionSuffix = 0;
    int16_t FirstYear = 0;
    uint8_t FirstMonth = 0;
    uint8_t FirstDay = 0;
    int16_t SecondYear = 0;
    uint8_t SecondMonth = 0;
    uint8_t SecondDay = 0;
    uint32_t SerialNumber = 0;
};

inline constexpr uint8_t kIdentStructureSub = 29;
inline constexpr size_t kIdentHartBytes = 24;
inline constexpr size_t kIdentGdcBytes = 30;

// The ten modules of the converter, by structure number, with plausible contents.
std::map<uint16_t, IdentStructure> DefaultIdentStructures();

std::vector<uint8_t> EncodeIdentHart(uint16_t number, const IdentStructure& structure);
std::vector<uint8_t> EncodeIdentGdc(const IdentStructure& structure);

}  // namespace device
