#include "standard_objects.h"

#include <cmath>

namespace device {
namespace {

enum class Access { Read, ReadWrite };

struct Row {
    uint16_t Object;
    uint8_t Sub;
    int Position;
    int Type;
    int Length;  // characters of a text, bytes of a byte array
    Access Use;
    double Number;
    const char* Text = nullptr;
};

constexpr auto R = Access::Read;
constexpr auto RW = Access::ReadWrite;

// Texts are one byte per character.
constexpr Row kRows[] = {
    // Tag and identification records of the data model.
    {14004, 33, 5, kTypeText, 8, RW, 0, "HART TAG"},
    {24736, 33, 5, kTypeText, 16, RW, 0, "TQZ410 TAG"},
    {15414, 33, 5, kTypeText, 32, RW, 0, ""},
    {19470, 29, 5, kTypeText, 32, R, 0, ""},
    {14006, 33, 5, kTypeText, 16, RW, 0, "HART DESCRIPTION"},
    {14007, 33, 5, kTypeUInt24, 0, RW, 0},
    {32765, 29, 5, kTypeBytes, 15, R, 0},

    // Zero-point calibration: the factory zero-flow offset, and the stored zero-point value
    // (offset and temperature), which the catalogue reads only and the method writes.
    {53201, 37, 5, kTypeFloat, 0, RW, 0},
    {53200, 33, 5, kTypeFloat, 0, RW, 0},
    {53200, 33, 9, kTypeFloat, 0, RW, 293.15},

    // Density calibration: reference densities (type byte and value), working and factory
    // calibration points, calibration state, start mode and point selector.
    {53224, 33, 5, kTypeUInt8, 0, RW, 1},
    {53224, 33, 6, kTypeFloat, 0, RW, 998.2},
    {53251, 33, 5, kTypeUInt8, 0, RW, 0},
    {53251, 33, 6, kTypeFloat, 0, RW, 0},
    {53206, 33, 5, kTypeUInt8, 0, RW, 1},
    {53208, 33, 5, kTypeFloat, 0, RW, 998.2},
    {53209, 33, 5, kTypeFloat, 0, RW, 1},
    {53210, 33, 5, kTypeFloat, 0, RW, 10000000},
    {53211, 33, 5, kTypeUInt8, 0, RW, 0},
    {53216, 33, 5, kTypeFloat, 0, RW, 0},
    {53217, 33, 5, kTypeFloat, 0, RW, 1},
    {53218, 33, 5, kTypeFloat, 0, RW, 0.01},
    {53317, 33, 5, kTypeUInt8, 0, RW, 0},
    {53246, 33, 5, kTypeUInt8, 0, RW, 4},
    {53237, 33, 5, kTypeUInt8, 0, RW, 1},
    {53206, 37, 5, kTypeUInt8, 0, RW, 1},
    {53208, 37, 5, kTypeFloat, 0, RW, 998.2},
    {53209, 37, 5, kTypeFloat, 0, RW, 1},
    {53210, 37, 5, kTypeFloat, 0, RW, 10000000},
    {53211, 37, 5, kTypeUInt8, 0, RW, 0},
    {53216, 37, 5, kTypeFloat, 0, RW, 0},
    {53217, 37, 5, kTypeFloat, 0, RW, 1},
    {53218, 37, 5, kTypeFloat, 0, RW, 0.01},
    {53317, 37, 5, kTypeUInt8, 0, RW, 0},

    // Local display: the two-letter codes of the languages the display offers.
    {14510, 33, 5, kTypeText, 16, RW, 0, "endefressvptnlit"},
};

// Current-output calibration of outputs A, B and C (object numbers 0x5C05, 0x5D05, 0x5E05
// on): point currents in A, binary calibration values and the calibration function.
void AddCurrentCalibration(ObjectStore& store, uint16_t first) {
    const auto add = [&](uint16_t object, uint8_t sub, int type, double value) {
        store.AddMember({object, sub}, {5, {type, 0, false}, true, true}, platform::Variant(value));
    };
    add(first, 29, kTypeFloat, 0.004);
    add(first + 1, 29, kTypeFloat, 0.02);
    add(first + 2, 29, kTypeUInt16, 13107);
    add(first + 3, 29, kTypeUInt16, 65535);
    add(first + 4, 5, kTypeUInt16, 0);
}

// HART unit parameters (a unit code each), in the working set (33) and the factory set (37).
struct HartUnit {
    uint16_t Object;
    uint8_t Code;
};
constexpr HartUnit kHartUnits[] = {
    {14176, 21}, {14177, 19}, {14178, 73}, {14179, 32}, {14180, 96}, {14156, 43},
    {14155, 61}, {14159, 43}, {14158, 61}, {14162, 43}, {14161, 61}, {14165, 43},
    {14164, 61}, {4760, 73},  {4761, 19},  {4763, 73},  {4764, 19},
};

}  // namespace

void AddStandardObjects(ObjectStore& store, double todayOleDate) {
    for (const Row& row : kRows) {
        MemberLayout member{
            row.Position, {row.Type, row.Length, false}, true, row.Use == Access::ReadWrite};
        const platform::Variant initial =
            row.Text ? platform::Variant(row.Text) : platform::Variant(row.Number);
        store.AddMember({row.Object, row.Sub}, member, initial);
    }
    store.AddMember(objects::kDate, {5, {kTypeDate, 0, false}, true, true},
                    platform::Variant::FromDate(std::floor(todayOleDate)));
    for (uint16_t first : {uint16_t{23557}, uint16_t{23813}, uint16_t{24069}}) {
        AddCurrentCalibration(store, first);
    }
    for (const HartUnit& unit : kHartUnits) {
        for (uint8_t sub : {uint8_t{33}, uint8_t{37}}) {
            store.AddMember({unit.Object, sub}, {5, {kTypeUInt8, 0, false}, true, true},
                            platform::Variant(static_cast<int32_t>(unit.Code)));
        }
    }
}

}  // namespace device
