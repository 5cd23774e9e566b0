#pragma once
// The converter's four counters (totalisers) A to D as the device runs them: each counts on
// from its value at a rate per second while it runs, on the loop clock. Command-128 writes
// reach them through their records: a write of the counter's own record (the reset writes 0,
// the set commands the set value) gives it the written value, a write of its stop record
// freezes it, a write of its start record lets it run on from where it stands. A read of the
// counter's record gives its value at that moment. The value is kept in the record as the
// device codes it; the counter reads what was written with the device's own decoder.
//
// Records (sub-number 29): counter A 6146, stop 6195, start 6194; B 6402, 6451, 6450;
// C 10242, 10291, 10290; D 10498, 10547, 10546.

#include <array>
#include <cstdint>
#include <optional>

#include "object_store.h"

namespace device {

class Counters {
  public:
    enum CounterId { A = 0, B, C, D };

    // The counter's value at nowMs.
    double Value(CounterId counter, int64_t nowMs) const;
    bool Running(CounterId counter) const { return states_[counter].Running; }
    // Sets a counter's value and rate from now on; it runs (or stays stopped) as before.
    void Set(CounterId counter, double value, double ratePerSecond, int64_t nowMs);

    // A write to the key has been stored: the counter it belongs to takes it.
    void AfterWrite(ObjectKey key, const ObjectStore& store, int64_t nowMs);
    // The key is about to be read: a counter's record gets the counter's value.
    void BeforeRead(ObjectKey key, ObjectStore& store, int64_t nowMs) const;

  private:
    enum class Action { Value, Stop, Start };
    struct Record {
        CounterId Counter;
        Action Kind;
    };
    struct State {
        double Value = 0;  // at SinceMs
        int64_t SinceMs = 0;
        double Rate = 0;  // per second
        bool Running = true;
    };
    static std::optional<Record> RecordOf(ObjectKey key);
    // Fixes the running value at nowMs as the new starting point.
    void Settle(CounterId counter, int64_t nowMs);

    std::array<State, 4> states_{};
};

}  // namespace device
