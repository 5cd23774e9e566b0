#pragma once
// Device functions that run longer than one exchange: the zero-flow calibration and the three
// density calibrations. A read of a function's record (command 128) starts it; the answer's
// control byte tells whether it was accepted (1, running delayed, with the expected duration
// in tenths of a second) or the device is busy (132). Command 131 then reports the running
// function: "running" (128) until its time has passed on the loop clock, then "finished"
// (64) with its results.

#include <cstdint>
#include <optional>
#include <vector>

#include "object_store.h"

namespace device {

inline constexpr uint8_t kFunctionAccepted = 1;
inline constexpr uint8_t kFunctionBusy = 132;
inline constexpr uint8_t kDelayedRunning = 128;
inline constexpr uint8_t kDelayedFinished = 64;

// Result bytes of a finished function, after the eight status bytes of command 131.
inline constexpr size_t kDelayedResultBytes = 8;

class DelayedFunctions {
  public:
    static bool IsFunction(ObjectKey key);

    struct StartAnswer {
        uint8_t ControlByte = kFunctionAccepted;
        std::vector<uint8_t> Data;  // the record bytes after the header
    };
    StartAnswer Start(ObjectKey function, int64_t nowMs);

    struct PollAnswer {
        std::vector<uint8_t> Data;  // the whole command-131 data
        std::optional<ObjectKey> Function;
    };
    PollAnswer Poll(int64_t nowMs);
    // The function whose run has ended by nowMs, once per run: the device stores its results
    // when it ends, whether or not anybody polls.
    std::optional<ObjectKey> TakeEnded(int64_t nowMs);

    bool Running(int64_t nowMs) const;

    void SetDurationMs(int ms) { durationMs_ = ms < 0 ? 0 : ms; }
    int DurationMs() const { return durationMs_; }
    // Functions started from now on never finish (or finish normally again).
    void SetNeverEnds(bool never) { neverEnds_ = never; }
    // The next n starts are answered busy.
    void SetBusyCount(int n) { busyCount_ = n < 0 ? 0 : n; }
    // Results of the zero-flow calibration: offset in percent, temperature in kelvin.
    void SetZeroResult(float offsetPercent, float temperatureKelvin);
    float ZeroOffsetPercent() const { return zeroOffset_; }
    float ZeroTemperatureKelvin() const { return zeroTemperature_; }
    // The response byte of the density calibrations (0: calibrated).
    void SetDensityResult(uint8_t result) { densityResult_ = result; }
    uint8_t DensityResult() const { return densityResult_; }
    // The control byte answered to a start that is not busy (1 by default). A function runs
    // only when the byte says "delayed" (bit 0 set, bits 6 and 7 clear: 1 or 3); 65 or 129,
    // say, start nothing.
    void SetStartControlByte(uint8_t c) { startControlByte_ = c; }
    // The status command 131 reports while a function runs (128 or 160) and once it has
    // finished (64 or 96); 0 for either makes the device report neither.
    void SetDelayedStatus(uint8_t running, uint8_t finished) {
        runningStatus_ = running;
        finishedStatus_ = finished;
    }

  private:
    struct Run {
        ObjectKey Function;
        int64_t StartMs = 0;
        int DurationMs = 0;
        bool NeverEnds = false;
        bool Stored = false;  // its results were taken by TakeEnded
    };
    bool Finished(const Run& run, int64_t nowMs) const;
    std::vector<uint8_t> Results(const Run& run) const;

    std::optional<Run> run_;
    int durationMs_ = 3000;
    bool neverEnds_ = false;
    int busyCount_ = 0;
    float zeroOffset_ = 0.0125f;
    float zeroTemperature_ = 293.15f;
    uint8_t densityResult_ = 0;
    uint8_t startControlByte_ = kFunctionAccepted;
    uint8_t runningStatus_ = kDelayedRunning;
    uint8_t finishedStatus_ = kDelayedFinished;
};

}  // namespace device
