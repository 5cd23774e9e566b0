#pragma once
// What the simulated converter does with the test records of its outputs and process values
// (command-128 writes of sub-number 17): a written value is the simulation of that output or
// value. The device holds a simulation for a set time of its clock after the last write of
// its test record; while it is held, a read of the matching measured value (current outputs
// A to C, mass flow, density, temperature) reports the simulated value instead of the real
// one, and afterwards the real one again. A write to a frequency/pulse test record while the
// terminal works as pulse output (hardware function 3) is one burst of pulses: it is counted
// and the simulation ends at once.
//
// The calibration function of a current output (written over and over while a calibration
// drives a point) is held in the same way: the output reports the nominal current of the
// point whose binary calibration value was written (4 mA for point 1, 20 mA for point 2).

#include <cstdint>
#include <map>
#include <optional>

#include "object_store.h"

namespace device {

// The calibration function record of a current output, the output's measured value and the
// binary calibration values of its two points.
struct CalibrationFunction {
    ObjectKey Function;
    ObjectKey Output;
    ObjectKey Point1Binary;
    ObjectKey Point2Binary;
};

class OutputSimulation {
  public:
    // The nominal currents of the two calibration points, in A.
    static constexpr double kPoint1CurrentA = 0.004;
    static constexpr double kPoint2CurrentA = 0.020;

    static constexpr int64_t kDefaultHoldMs = 10000;

    struct State {
        double Value = 0;         // the last written value (base unit)
        int Writes = 0;           // test writes since the device started
        int64_t LastWriteMs = 0;  // loop-clock time of the last write
        bool Active = false;      // the simulation is in force now
        int PulseBursts = 0;      // writes taken as one burst of pulses
    };

    // The test records the device knows (calibration functions included); true for one.
    static bool IsTestRecord(ObjectKey key);
    // The calibration function written by that record; null for other records.
    static const CalibrationFunction* Calibration(ObjectKey key);
    // The terminal (0 to 3 for A to D) whose frequency/pulse output a test record drives;
    // nullopt for other records.
    static std::optional<int> PulseTerminal(ObjectKey key);

    void SetHoldMs(int64_t ms) { holdMs_ = ms < 0 ? 0 : ms; }
    int64_t HoldMs() const { return holdMs_; }

    // A write of a test record with its value; pulse tells that the record drives a terminal
    // working as pulse output.
    void OnWrite(ObjectKey testRecord, double value, bool pulse, int64_t nowMs);
    // The simulated value a measured-value object reports now; nullopt when none is held.
    std::optional<double> HeldValue(ObjectKey measured, int64_t nowMs) const;
    // The state of a test record's simulation; nullopt before its first write.
    std::optional<State> StateOf(ObjectKey testRecord, int64_t nowMs) const;

  private:
    struct Entry {
        State Last;
        bool Pulse = false;  // the last write was a burst
    };
    bool Held(const Entry& entry, int64_t nowMs) const;

    int64_t holdMs_ = kDefaultHoldMs;
    std::map<ObjectKey, Entry> entries_;
};

}  // namespace device
