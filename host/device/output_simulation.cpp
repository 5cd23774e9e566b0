#include "output_simulation.h"

#include <array>

namespace device {
namespace {

constexpr uint8_t kTestSub = 17;

// A test record, the measured value it stands in for (object 0: none) and the terminal whose
// frequency/pulse output it drives (-1: none).
struct TestRecord {
    uint16_t Object;
    ObjectKey Measured;
    int PulseTerminal;
};

constexpr std::array kTestRecords = {
    TestRecord{5140, {5140, 13}, -1},  // current output A
    TestRecord{5396, {5396, 13}, -1},  // current output B
    TestRecord{9236, {9236, 13}, -1},  // current output C
    TestRecord{1659, {1662, 13}, -1},  // mass flow
    TestRecord{1660, {1553, 13}, -1},  // density
    TestRecord{1661, {1552, 13}, -1},  // temperature
    TestRecord{5653, {}, 0},           // frequency or pulse output A
    TestRecord{5909, {}, 1},           // frequency or pulse output B
    TestRecord{10005, {}, 3},          // frequency or pulse output D
    TestRecord{6676, {}, -1},          // status outputs A to D
    TestRecord{6932, {}, -1},         TestRecord{10772, {}, -1},
    TestRecord{11028, {}, -1},        TestRecord{7700, {}, -1},  // control inputs A and B
    TestRecord{7956, {}, -1},
};

// The calibration function of a current output and the output it drives.
constexpr std::array kCalibrationFunctions = {
    CalibrationFunction{{23561, 5}, {5140, 13}, {23559, 29}, {23560, 29}},  // output A
    CalibrationFunction{{23817, 5}, {5396, 13}, {23815, 29}, {23816, 29}},  // output B
    CalibrationFunction{{24073, 5}, {9236, 13}, {24071, 29}, {24072, 29}},  // output C
};

const TestRecord* Find(ObjectKey key) {
    if (key.Sub != kTestSub) return nullptr;
    for (const TestRecord& record : kTestRecords) {
        if (record.Object == key.Object) return &record;
    }
    return nullptr;
}

// The measured value a written record stands in for; object 0: none.
ObjectKey MeasuredOf(ObjectKey key) {
    if (const TestRecord* record = Find(key)) return record->Measured;
    if (const CalibrationFunction* function = OutputSimulation::Calibration(key)) {
        return function->Output;
    }
    return {};
}

}  // namespace

bool OutputSimulation::IsTestRecord(ObjectKey key) {
    return Find(key) != nullptr || Calibration(key) != nullptr;
}

const CalibrationFunction* OutputSimulation::Calibration(ObjectKey key) {
    for (const CalibrationFunction& function : kCalibrationFunctions) {
        if (function.Function == key) return &function;
    }
    return nullptr;
}

std::optional<int> OutputSimulation::PulseTerminal(ObjectKey key) {
    const TestRecord* record = Find(key);
    if (!record || record->PulseTerminal < 0) return std::nullopt;
    return record->PulseTerminal;
}

void OutputSimulation::OnWrite(ObjectKey testRecord, double value, bool pulse, int64_t nowMs) {
    if (!IsTestRecord(testRecord)) return;
    Entry& entry = entries_[testRecord];
    entry.Last.Value = value;
    ++entry.Last.Writes;
    entry.Last.LastWriteMs = nowMs;
    entry.Pulse = pulse;
    if (pulse) ++entry.Last.PulseBursts;
}

bool OutputSimulation::Held(const Entry& entry, int64_t nowMs) const {
    return !entry.Pulse && nowMs - entry.Last.LastWriteMs < holdMs_;
}

std::optional<double> OutputSimulation::HeldValue(ObjectKey measured, int64_t nowMs) const {
    // Of the records held for the value (a current output's test record and its calibration
    // function), the one written last.
    const Entry* latest = nullptr;
    for (const auto& [record, entry] : entries_) {
        if (measured.Object == 0 || MeasuredOf(record) != measured || !Held(entry, nowMs)) {
            continue;
        }
        if (!latest || entry.Last.LastWriteMs >= latest->Last.LastWriteMs) latest = &entry;
    }
    return latest ? std::optional<double>(latest->Last.Value) : std::nullopt;
}

std::optional<OutputSimulation::State> OutputSimulation::StateOf(ObjectKey testRecord,
                                                                 int64_t nowMs) const {
    auto it = entries_.find(testRecord);
    if (it == entries_.end()) return std::nullopt;
    State state = it->second.Last;
    state.Active = Held(it->second, nowMs);
    return state;
}

}  // namespace device
