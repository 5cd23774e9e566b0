// What the simulated converter offers the observation and simulation pages: moving values for
// every measured value they read, and the test writes of outputs and process values.

#include <cmath>
#include <numbers>

#include "simulated_device.h"
#include "standard_objects.h"
#include "value_coding.h"

namespace device {
namespace {

// A smooth swing around a middle value, one period and phase per value, so that every value
// moves differently and each run is the same.
struct Swing {
    ObjectKey Key;
    double Middle;
    double Amplitude;
    double PeriodMs;
    double Phase;  // radians
};

constexpr Swing kSwings[] = {
    {{1554, 13}, 42.0, 3.0, 70000, 0.3},     // concentration 1 (%)
    {{1555, 13}, 17.5, 1.5, 85000, 1.1},     // concentration 2 (%)
    {{1556, 13}, 0.5, 0.1, 33000, 0.7},      // concentration flow 1 (kg/s or m3/s)
    {{1557, 13}, 0.2, 0.05, 41000, 2.0},     // concentration flow 2
    {{1663, 13}, 120.0, 4.0, 50000, 0.0},    // tube strain, measuring tube
    {{1664, 13}, 95.0, 3.0, 55000, 0.9},     // tube strain, inner cylinder
    {{1665, 13}, 612.4, 0.6, 30000, 1.7},    // tube frequency (Hz)
    {{1666, 13}, 38.0, 2.0, 27000, 2.4},     // drive level (%)
    {{1667, 13}, 61.0, 1.0, 23000, 0.5},     // sensor A level (%)
    {{1668, 13}, 60.5, 1.0, 29000, 1.3},     // sensor B level (%)
    {{1669, 13}, 1.5, 0.5, 17000, 2.9},      // two-phase signal (%)
    {{1670, 13}, 308.15, 0.8, 240000, 0.2},  // sensor electronics temperature (K)
    {{1671, 13}, 311.15, 0.6, 300000, 1.0},  // converter electronics temperature (K)
};

}  // namespace

void SimulatedDevice::EnableLiveObservedValues() {
    EnableLiveMeasuredValues();
    for (const Swing& swing : kSwings) {
        SetMeasuredValue(swing.Key, [swing](int64_t ms) {
            const double angle =
                2 * std::numbers::pi * static_cast<double>(ms) / swing.PeriodMs + swing.Phase;
            return swing.Middle + swing.Amplitude * std::sin(angle);
        });
    }
    SetMeasuredValue({1672, 25}, 1.0);  // system state: measuring
}

std::optional<OutputSimulation::State> SimulatedDevice::SimulationState(
    ObjectKey testRecord) const {
    return simulation_.StateOf(testRecord, NowMs());
}

void SimulatedDevice::NoteTestWrite(ObjectKey key) {
    if (!OutputSimulation::IsTestRecord(key)) return;
    const platform::Variant value = objects_.Value(key, kFirstValuePosition);
    double written = value.IsNumericType() ? value.NumericValue() : 0.0;
    if (const CalibrationFunction* function = OutputSimulation::Calibration(key)) {
        // The output drives the point whose binary value is nearer the one written.
        const auto binary = [this](ObjectKey point) {
            const platform::Variant v = objects_.Value(point, kFirstValuePosition);
            return v.IsNumericType() ? v.NumericValue() : 0.0;
        };
        written = std::abs(written - binary(function->Point2Binary)) <
                          std::abs(written - binary(function->Point1Binary))
                      ? OutputSimulation::kPoint2CurrentA
                      : OutputSimulation::kPoint1CurrentA;
    }
    bool pulse = false;
    if (const auto terminal = OutputSimulation::PulseTerminal(key)) {
        pulse = GetIoHardware().Functions[static_cast<size_t>(*terminal)] == 3;
    }
    simulation_.OnWrite(key, written, pulse, NowMs());
}

std::vector<uint8_t> SimulatedDevice::ReportedBytes(ObjectKey key,
                                                    const DeviceObject& object) const {
    std::vector<uint8_t> bytes = object.Bytes;
    const auto held = simulation_.HeldValue(key, NowMs());
    const MemberLayout* member = object.MemberAt(kFirstValuePosition);
    if (!held || !member) return bytes;
    const std::vector<uint8_t> value = EncodeRecordValue(member->Format, platform::Variant(*held));
    for (size_t i = 0; i < value.size() && i < bytes.size(); ++i) bytes[i] = value[i];
    return bytes;
}

}  // namespace device
