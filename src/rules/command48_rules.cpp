#include "rules/command48_rules.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/variant.h"
#include "platform/vb_error.h"
#include "rules/container_access.h"

namespace rules {

namespace {

using datamodel::DataElementRef;
using platform::Variant;

// A status-byte element and the index of its byte in the source array.
struct StatusByte {
    std::string_view Target;
    int32_t SourceIndex;
};

// Command 48 read directly: the byte at the element's own position.
constexpr std::array<StatusByte, 16> kDirectBytes{{
    {"Cmd48_Byte00", 0},
    {"Cmd48_Byte01", 1},
    {"Cmd48_Byte02", 2},
    {"Cmd48_Byte03", 3},
    {"Cmd48_Byte04", 4},
    {"Cmd48_Byte05", 5},
    {"Cmd48_Byte08", 8},
    {"Cmd48_Byte11", 11},
    {"Cmd48_Byte14", 14},
    {"Cmd48_Byte15", 15},
    {"Cmd48_Byte16", 16},
    {"Cmd48_Byte17", 17},
    {"Cmd48_Byte18", 18},
    {"Cmd48_Byte19", 19},
    {"Cmd48_Byte20", 20},
    {"Cmd48_Byte21", 21},
}};

// Through the service interface the device leaves out bytes 6 to 13: bytes 14 to 21 follow
// byte 5 directly, and bytes 8 and 11 are not sent.
constexpr std::array<StatusByte, 14> kServiceInterfaceBytes{{
    {"Cmd48_Byte00", 0},
    {"Cmd48_Byte01", 1},
    {"Cmd48_Byte02", 2},
    {"Cmd48_Byte03", 3},
    {"Cmd48_Byte04", 4},
    {"Cmd48_Byte05", 5},
    {"Cmd48_Byte14", 6},
    {"Cmd48_Byte15", 7},
    {"Cmd48_Byte16", 8},
    {"Cmd48_Byte17", 9},
    {"Cmd48_Byte18", 10},
    {"Cmd48_Byte19", 11},
    {"Cmd48_Byte20", 12},
    {"Cmd48_Byte21", 13},
}};

// The byte at index of the status array; none when the source holds no array, the array ends
// before index, or the element there is no byte.
std::optional<uint8_t> SourceByte(const Variant& source, int32_t index) {
    if (!source.IsArray() || index < source.LBound() || index > source.UBound()) {
        return std::nullopt;
    }
    try {
        return platform::CByte(source.Element(index));
    } catch (const platform::VbError&) {
        return std::nullopt;
    }
}

// Every target: its reversed byte stored when the source holds it, and a notice in any case.
// The direct read skips whatever fails for one byte (the element missing, a notice failing)
// and goes on with the next, as the device status must reach every element it can.
template <size_t N>
void SplitStatus(const RuleCall& call, const std::array<StatusByte, N>& bytes, bool skipErrors) {
    const Variant source = call.Value();
    for (const StatusByte& byte : bytes) {
        const std::optional<uint8_t> value = SourceByte(source, byte.SourceIndex);
        DataElementRef target;
        try {
            target = ElementAt(call.Params, byte.Target);
            if (value) target->StoreValue(nullptr, Variant(ReverseBitOrder(*value)));
            Announce(call.Params, target);
        } catch (const platform::VbError&) {
            if (!skipErrors) throw;
        }
    }
}

}  // namespace

uint8_t ReverseBitOrder(uint8_t Value) {
    uint8_t reversed = 0;
    for (int bit = 0; bit < 8; ++bit) {
        if ((Value & (1u << bit)) != 0) reversed |= static_cast<uint8_t>(0x80u >> bit);
    }
    return reversed;
}

void RegisterCommand48Rules(RuleTables& Tables) {
    Tables.RegisterDependencyRule("CC048/Additional_Status", [](const RuleCall& call) {
        if (!call.Params.DeviceUpdate()) return;
        SplitStatus(call, kDirectBytes, true);
    });
    Tables.RegisterDependencyRule("CC048_Over_GDC/Additional_Status", [](const RuleCall& call) {
        if (!call.Params.DeviceUpdate() || call.Value().IsEmpty()) return;
        SplitStatus(call, kServiceInterfaceBytes, false);
    });
}

}  // namespace rules
