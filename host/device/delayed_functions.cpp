/*
 * Plays the device's delayed functions, one run at a time, purely from the times passed in. Start
 * records the run, and Poll and TakeEnded compare its age with its duration. A finished run stays
 * recorded, so Poll goes on reporting it until an accepted start replaces it.
 */
#include "delayed_functions.h"

#include <algorithm>
#include <bit>

namespace device {
namespace {

constexpr uint8_t kFunctionSub = 13;
constexpr uint16_t kZeroCalibration = 1691;
constexpr uint16_t kDensityTwoPoint = 1740;
constexpr uint16_t kDensitySinglePoint = 1741;
constexpr uint16_t kDensityTwoPointSecond = 1742;

// A start's answer carries the delay (16 bits at position 5) and room for the function
// record's result members (Singles at 5 and 9).
constexpr size_t kStartAnswerBytes = 8;
// The bits of a start's control byte that say "delayed": bit 0 set, bits 6 and 7 clear.
constexpr uint8_t kDelayedMask = 193;

// Lowest byte first: 0x1234 in two bytes is written as 0x34, 0x12.
void AppendLittleEndian(std::vector<uint8_t>& out, uint32_t value, int byteCount) {
    for (int i = 0; i < byteCount; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

bool DelayedFunctions::IsFunction(ObjectKey key) {
    if (key.Sub != kFunctionSub) return false;
    return key.Object == kZeroCalibration || key.Object == kDensityTwoPoint ||
           key.Object == kDensitySinglePoint || key.Object == kDensityTwoPointSecond;
}

DelayedFunctions::StartAnswer DelayedFunctions::Start(ObjectKey function, int64_t nowMs) {
    StartAnswer answer;
    answer.Data.assign(kStartAnswerBytes, 0);
    // A pending busy count refuses a start even when nothing runs, and each refusal uses up one.
    // The recorded run is not touched.
    if (busyCount_ > 0 || Running(nowMs)) {
        if (busyCount_ > 0) --busyCount_;
        answer.ControlByte = kFunctionBusy;
        return answer;
    }
    answer.ControlByte = startControlByte_;
    // Any other control byte goes out with zero data and starts no run, so an earlier run stays
    // recorded.
    if ((startControlByte_ & kDelayedMask) != kFunctionAccepted) return answer;
    run_ = Run{function, nowMs, durationMs_, neverEnds_, false};
    // The delay is told in tenths of a second, rounded up so that it is not too short: 1250 ms
    // gives 13. The cap keeps it within two bytes.
    const int tenths = std::min((durationMs_ + 99) / 100, 0xFFFF);
    answer.Data[0] = static_cast<uint8_t>(tenths & 0xFF);
    answer.Data[1] = static_cast<uint8_t>(tenths >> 8);
    return answer;
}

bool DelayedFunctions::Finished(const Run& run, int64_t nowMs) const {
    return !run.NeverEnds && nowMs - run.StartMs >= run.DurationMs;
}

bool DelayedFunctions::Running(int64_t nowMs) const {
    return run_ && !Finished(*run_, nowMs);
}

void DelayedFunctions::SetZeroResult(float offsetPercent, float temperatureKelvin) {
    zeroOffset_ = offsetPercent;
    zeroTemperature_ = temperatureKelvin;
}

std::vector<uint8_t> DelayedFunctions::Results(const Run& run) const {
    std::vector<uint8_t> out;
    if (run.Function.Object == kZeroCalibration) {
        AppendLittleEndian(out, std::bit_cast<uint32_t>(zeroOffset_), 4);
        AppendLittleEndian(out, std::bit_cast<uint32_t>(zeroTemperature_), 4);
    } else {
        out.push_back(densityResult_);
    }
    // Pads to the fixed field size, as a density function fills only one byte.
    out.resize(kDelayedResultBytes, 0);
    return out;
}

DelayedFunctions::PollAnswer DelayedFunctions::Poll(int64_t nowMs) {
    PollAnswer answer;
    // Zero filled, so the result bytes stay 0 while the function still runs.
    answer.Data.assign(8 + kDelayedResultBytes, 0);
    if (!run_) return answer;  // nothing started: status 0
    const bool finished = Finished(*run_, nowMs);
    answer.Function = run_->Function;
    answer.Data[0] = finished ? finishedStatus_ : runningStatus_;
    // The object number goes out high byte first, unlike the delay in Start's answer.
    answer.Data[1] = static_cast<uint8_t>(run_->Function.Object >> 8);
    answer.Data[2] = static_cast<uint8_t>(run_->Function.Object & 0xFF);
    answer.Data[3] = run_->Function.Sub;
    answer.Data[4] = kFunctionAccepted;
    answer.Data[5] = static_cast<uint8_t>(kDelayedResultBytes);
    // Bytes 6 and 7: the status word, 0.
    if (finished) {
        const auto results = Results(*run_);
        std::copy(results.begin(), results.end(), answer.Data.begin() + 8);
    }
    return answer;
}

std::optional<ObjectKey> DelayedFunctions::TakeEnded(int64_t nowMs) {
    // Hands out an ended run once. Call it before the next Start, which overwrites the run and
    // with it the chance to collect it.
    if (!run_ || run_->Stored || !Finished(*run_, nowMs)) return std::nullopt;
    run_->Stored = true;
    return run_->Function;
}

}  // namespace device
