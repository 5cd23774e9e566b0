/*
 * Derives the I/O hardware records from the last three characters of a ten-character order code.
 * Position 8 selects the platform family, positions 9 and 10 what terminals A and B carry.
 * Platform code, terminal A and terminal B are each worked out from these, and a combination that
 * one of them cannot resolve rejects the whole code. Terminals C and D and the counter selections
 * then follow mainly from the family.
 */
#include "order_code_hardware.h"

#include <cstdint>
#include <utility>

namespace device {
namespace {

constexpr size_t kOrderCodeLength = 10;

// What a terminal position (9 or 10) of the code says is fitted.
enum class Fitted { BasicNone, BasicCurrent, Current, Pulse, ControlInput, Empty, Unknown };

// Matching is case-sensitive: a lower-case letter is Unknown.
Fitted FittedAt(char c) {
    if (c == '0') return Fitted::BasicNone;
    if (c == '1' || c == '2') return Fitted::BasicCurrent;
    if (c == 'A' || c == 'B') return Fitted::Current;
    if (c >= 'C' && c <= 'F') return Fitted::Pulse;
    if (c >= 'G' && c <= 'L') return Fitted::ControlInput;
    if (c == '8') return Fitted::Empty;
    return Fitted::Unknown;
}

// The I/O platform family of position 8.
enum class Family { Basic, BasicWithC, Modular, VariantDE, VariantF, Unknown };

Family FamilyAt(char c) {
    if (c == '1') return Family::Basic;
    if (c == '2' || c == '3') return Family::BasicWithC;
    if ((c >= '4' && c <= '9') || (c >= 'A' && c <= 'C')) return Family::Modular;
    if (c == 'D' || c == 'E') return Family::VariantDE;
    if (c == 'F') return Family::VariantF;
    return Family::Unknown;
}

// Empty counts as a module choice here, because an unoccupied slot is still a valid setting on a
// modular platform. The two Basic kinds do not.
bool IsModule(Fitted f) {
    return f == Fitted::Current || f == Fitted::Pulse || f == Fitted::ControlInput ||
           f == Fitted::Empty;
}

// Module code and hardware function code of a terminal's records.
using Slot = std::pair<uint8_t, uint8_t>;
constexpr Slot kCurrentSlot{1, 1};
constexpr Slot kPulseSlot{6, 3};
constexpr Slot kControlSlot{4, 6};
constexpr Slot kEmptySlot{5, 7};

std::optional<Slot> ModuleSlot(Fitted f) {
    switch (f) {
        case Fitted::Current:
            return kCurrentSlot;
        case Fitted::Pulse:
            return kPulseSlot;
        case Fitted::ControlInput:
            return kControlSlot;
        case Fitted::Empty:
            return kEmptySlot;
        default:
            return std::nullopt;
    }
}

std::optional<uint8_t> Platform(Family family, Fitted a, Fitted b) {
    // The platform code is a base plus 2 for a current output on A and 4 for one on B. With base 5
    // the modular family gives 5 for none, 7 for A only, 9 for B only and 11 for both; base 6
    // gives 6, 8, 10 and 12.
    const int currentA = a == Fitted::Current ? 2 : 0;
    const int currentB = b == Fitted::Current ? 4 : 0;
    switch (family) {
        case Family::Basic:
            return 1;
        case Family::BasicWithC:
            if (a == Fitted::BasicNone) return 2;
            if (a == Fitted::BasicCurrent) return 3;
            return std::nullopt;
        case Family::Modular:
            if (!IsModule(a) || !IsModule(b)) return std::nullopt;
            return static_cast<uint8_t>(5 + currentA + currentB);
        case Family::VariantDE:
            if (a == Fitted::BasicNone) return 4;
            if (a == Fitted::BasicCurrent) return 13;
            if (!IsModule(a) || !IsModule(b)) return std::nullopt;
            return static_cast<uint8_t>(6 + currentA + currentB);
        // Terminal B has no influence on the platform code in this family, so only a current
        // output on A raises it, from 6 to 8.
        case Family::VariantF:
            if (a == Fitted::BasicNone) return 4;
            if (!IsModule(a)) return std::nullopt;
            return static_cast<uint8_t>(6 + currentA);
        default:
            return std::nullopt;
    }
}

std::optional<Slot> TerminalA(Family family, Fitted a) {
    // The basic family has its current output on A whatever position 9 says.
    if (family == Family::Basic || a == Fitted::BasicCurrent) return kCurrentSlot;
    if (a == Fitted::BasicNone) {
        if (family == Family::BasicWithC || family == Family::VariantDE ||
            family == Family::VariantF) {
            return kEmptySlot;
        }
        return std::nullopt;
    }
    return ModuleSlot(a);
}

std::optional<Slot> TerminalB(Family family, Fitted a, Fitted b) {
    // A current-output module wins over the platform; the basic platform has its status output
    // (module 3, function 4) there.
    if (b == Fitted::Current) return kCurrentSlot;
    // The order of these tests decides the result. The basic family has to be settled before the
    // module kinds, or a pulse letter in position 10 would replace its status output.
    if (family == Family::Basic) return Slot{3, 4};
    if (b == Fitted::ControlInput || b == Fitted::Empty) return ModuleSlot(b);
    if (family == Family::BasicWithC && a == Fitted::BasicNone && b == Fitted::BasicNone) {
        return kEmptySlot;
    }
    if (b == Fitted::Pulse) return kPulseSlot;
    // Reached when B names no module of its own. It must stand before the variant test: with D in
    // position 8, 1 in position 9 and 0 in position 10, terminal B becomes module 7 with function
    // 3 rather than empty.
    if (a == Fitted::BasicCurrent) return Slot{7, 3};
    if ((family == Family::VariantDE || family == Family::VariantF) && b == Fitted::BasicNone) {
        return kEmptySlot;
    }
    return std::nullopt;
}

bool IsVariant(Family family) {
    return family == Family::VariantDE || family == Family::VariantF;
}

}  // namespace

std::optional<IoHardware> IoHardwareForOrderCode(std::string_view orderCode) {
    // The exact length also guarantees that indices 7 to 9 below exist.
    if (orderCode.size() != kOrderCodeLength) return std::nullopt;
    const Family family = FamilyAt(orderCode[7]);
    const char c9 = orderCode[8];
    const Fitted a = FittedAt(c9);
    const Fitted b = FittedAt(orderCode[9]);
    if (family == Family::Unknown) return std::nullopt;

    const auto platform = Platform(family, a, b);
    const auto slotA = TerminalA(family, a);
    const auto slotB = TerminalB(family, a, b);
    // All three must be known before any is dereferenced; no partly filled hardware is returned.
    if (!platform || !slotA || !slotB) return std::nullopt;
    const Slot slotC = family == Family::Basic ? Slot{2, 4}
                       : IsVariant(family)     ? kEmptySlot
                                               : kCurrentSlot;
    const Slot slotD = IsVariant(family) ? kEmptySlot : kPulseSlot;

    // Counter 1 depends on the family and, for codes 2 and 3 in position 8, on terminal A: a 0 in
    // position 9 selects 2, a 1 or 2 there selects 1.
    uint8_t counter1 = 0;
    if (IsVariant(family)) {
        counter1 = 3;
    } else if (family == Family::Basic ||
               (family == Family::BasicWithC && a == Fitted::BasicNone)) {
        counter1 = 2;
    } else if (family == Family::BasicWithC && a == Fitted::BasicCurrent) {
        counter1 = 1;
    } else if (family == Family::Modular && (c9 == '8' || c9 == '9' || (c9 >= 'A' && c9 <= 'L'))) {
        counter1 = 1;
    } else {
        return std::nullopt;
    }

    // Two codes traced by their last three characters: 100 gives platform 1, modules 1, 3, 2, 6,
    // functions 1, 4, 4, 3 and counters 2 and 1, the same as the IoHardware defaults. 4AC gives
    // platform 7, modules 1, 6, 1, 6, functions 1, 3, 1, 3 and counters 1 and 1.
    IoHardware hardware;
    hardware.Platform = *platform;
    const Slot slots[4] = {*slotA, *slotB, slotC, slotD};
    for (size_t i = 0; i < 4; ++i) {
        hardware.Modules[i] = slots[i].first;
        hardware.Functions[i] = slots[i].second;
    }
    hardware.CounterSelections = {counter1, static_cast<uint8_t>(IsVariant(family) ? 3 : 1)};
    return hardware;
}

}  // namespace device
