#pragma once
// Objects of the device that the parameter catalogue does not describe: the tag and
// identification records, the additional status read through command 128, and the records
// that the device methods (calibrations, display language, HART unit assignment) create
// while they run. Objects the catalogue already has keep the catalogue's definition.

#include "object_store.h"

namespace device {

// Well-known objects the simulator keeps in step with its universal commands and knobs.
namespace objects {
inline constexpr ObjectKey kTag{14004, 33};
inline constexpr ObjectKey kDescriptor{14006, 33};
inline constexpr ObjectKey kFinalAssemblyNumber{14007, 33};
inline constexpr ObjectKey kDate{14008, 33};
inline constexpr ObjectKey kPollingAddress{14003, 33};
inline constexpr ObjectKey kAdditionalStatus{32765, 29};
inline constexpr ObjectKey kOrderCode{32521, 29};
inline constexpr ObjectKey kProductionOrderCode{32518, 29};
inline constexpr ObjectKey kZeroCalibrationValue{53200, 33};
inline constexpr ObjectKey kConcentrationEnable{4354, 33};
inline constexpr ObjectKey kCommunicationSelect{43333, 33};
inline constexpr ObjectKey kHardwarePlatform{39100, 33};
inline constexpr ObjectKey kDetectedHardware[4] = {
    {42070, 33}, {42060, 33}, {42080, 33}, {42050, 33}};
inline constexpr ObjectKey kConfiguredHardware[4] = {
    {42096, 33}, {42097, 33}, {42098, 33}, {42099, 33}};
inline constexpr ObjectKey kCounterSelection[2] = {{43330, 33}, {43331, 33}};
// Measured values (Single at position 5, base units) and counters (Double).
inline constexpr ObjectKey kMassFlow{1662, 13};
inline constexpr ObjectKey kVolumeFlow{1549, 13};
inline constexpr ObjectKey kFlowVelocity{1547, 13};
inline constexpr ObjectKey kDensity{1553, 13};
inline constexpr ObjectKey kTemperature{1552, 13};
inline constexpr ObjectKey kOperatingHours{32259, 29};
inline constexpr ObjectKey kCurrentOutputA{5140, 13};
inline constexpr ObjectKey kCurrentOutputB{5396, 13};
inline constexpr ObjectKey kCurrentOutputC{9236, 13};
inline constexpr ObjectKey kCounterA{6146, 29};
inline constexpr ObjectKey kCounterB{6402, 29};
}  // namespace objects

// Adds the objects; the date record starts at the given date (an OLE date).
void AddStandardObjects(ObjectStore& store, double todayOleDate);

}  // namespace device
