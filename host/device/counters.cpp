/*
 * Keeps each counter as a value, the time it was valid and a rate, and works out the current count
 * on demand, so no timer is needed. RecordOf links a record key to its counter and action; other
 * keys have no effect. AfterWrite reads the written value back from the store, so the store must
 * hold it first, while BeforeRead must run before the record is read.
 */
#include "counters.h"

namespace device {
namespace {

constexpr uint8_t kCounterSub = 29;

struct CounterRecords {
    uint16_t Value;
    uint16_t Stop;
    uint16_t Start;
};
// The row index becomes the CounterId, so the rows must stay in the order A to D.
constexpr std::array<CounterRecords, 4> kRecords{{
    {6146, 6195, 6194},
    {6402, 6451, 6450},
    {10242, 10291, 10290},
    {10498, 10547, 10546},
}};

}  // namespace

std::optional<Counters::Record> Counters::RecordOf(ObjectKey key) {
    if (key.Sub != kCounterSub) return std::nullopt;
    for (size_t i = 0; i < kRecords.size(); ++i) {
        const auto counter = static_cast<CounterId>(i);
        if (key.Object == kRecords[i].Value) return Record{counter, Action::Value};
        if (key.Object == kRecords[i].Stop) return Record{counter, Action::Stop};
        if (key.Object == kRecords[i].Start) return Record{counter, Action::Start};
    }
    return std::nullopt;
}

double Counters::Value(CounterId counter, int64_t nowMs) const {
    const State& state = states_[counter];
    if (!state.Running) return state.Value;
    // With value 10, rate 2 and 1500 ms elapsed this gives 10 + 2 * 1500 / 1000 = 13.
    return state.Value + state.Rate * static_cast<double>(nowMs - state.SinceMs) / 1000.0;
}

void Counters::Settle(CounterId counter, int64_t nowMs) {
    State& state = states_[counter];
    // Needs the old SinceMs, so the time is moved only afterwards.
    state.Value = Value(counter, nowMs);
    state.SinceMs = nowMs;
}

void Counters::Set(CounterId counter, double value, double ratePerSecond, int64_t nowMs) {
    State& state = states_[counter];
    state.Value = value;
    state.SinceMs = nowMs;
    state.Rate = ratePerSecond;
}

void Counters::AfterWrite(ObjectKey key, const ObjectStore& store, int64_t nowMs) {
    const std::optional<Record> record = RecordOf(key);
    if (!record) return;
    State& state = states_[record->Counter];
    switch (record->Kind) {
        case Action::Value: {
            const platform::Variant written = store.Value(key, kFirstValuePosition);
            state.Value = written.IsNumericType() ? written.NumericValue() : 0.0;
            state.SinceMs = nowMs;
            break;
        }
        case Action::Stop:
            // Must come before Running is cleared, since Value adds no elapsed time for a stopped
            // counter.
            Settle(record->Counter, nowMs);
            state.Running = false;
            break;
        case Action::Start:
            // Leaves out the time spent stopped. A counter already running keeps its SinceMs, or
            // its count since then would be lost.
            if (!state.Running) state.SinceMs = nowMs;
            state.Running = true;
            break;
    }
}

void Counters::BeforeRead(ObjectKey key, ObjectStore& store, int64_t nowMs) const {
    const std::optional<Record> record = RecordOf(key);
    if (!record || record->Kind != Action::Value) return;
    store.SetValue(key, kFirstValuePosition, platform::Variant(Value(record->Counter, nowMs)));
}

}  // namespace device
