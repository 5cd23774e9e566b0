#pragma once
// The temporary command-128 records of a device method, as constant tables: each record with
// its header (the initial header copied into the value at once) and its value members. They
// are created when the method's control is set up and removed, member by member, then the
// header, then the record, when it is released. Every element is marked Temporary: the
// project never stores it, and no full upload or download takes it.

#include <cstdint>
#include <optional>
#include <span>

#include "framework/dtm_context.h"

namespace ui::methods {

// The limits of a value's input range.
struct TemporaryRange {
    double Min;
    double Max;
};

struct TemporaryValue {
    const char* Member;  // name after the record's "/"
    int32_t ValueType;   // 2 Byte, 3 unsigned 16-bit, 8 Single, ...
    double Initial;      // a Double for Single elements, a 16-bit integer otherwise
    int16_t Position;    // command-128 data position
    int8_t ControlType;
    uint8_t InitUnit;         // 0: none
    const char* UnitElement;  // the unit element the value follows, or nullptr
    bool LoadTexts;
    int16_t UserLevel = 1;  // the user level that may change it
    std::optional<TemporaryRange> Range = std::nullopt;
    bool InitialShown = false;  // the value starts as its initial value (else Empty)
};

struct TemporaryRecord {
    const char* Name;  // ends in "/"
    int32_t Number;
    uint8_t Sub;
    bool ReadOnly;
    std::span<const TemporaryValue> Values;
};

// Creates the records in table order. Leftovers of an earlier set-up are removed first.
void AddTemporaryRecords(framework::DTMContext& context, std::span<const TemporaryRecord> records);
// Removes what AddTemporaryRecords created (unit couplings first); every error is ignored, so
// a second call does nothing.
void RemoveTemporaryRecords(framework::DTMContext& context,
                            std::span<const TemporaryRecord> records);

}  // namespace ui::methods
