/*
 * Keeps the optional-parameter list and the in-use states of the elements in step, and turns bit
 * values into "0|1" text and back. BuildOptParList writes names, labels and in-use bits from the
 * container into the list; ApplyOptParList finds the elements by the stored names and reads the
 * bits back with the same byte arithmetic. Names and bits are therefore written together: an
 * entry's name must belong to the bit at the same index. The two text functions are independent of
 * the list and share only the bit order, entry 0 being the least significant bit.
 */
#include "datamodel/opt_par_list.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace datamodel {

using platform::Variant;

namespace {

constexpr std::string_view kOptParList = "OptParList";
constexpr int32_t kBitsPerByte = 8;
// Scalar bit lists cover the bits of a 32-bit number; later entries are not taken.
constexpr int32_t kScalarEntries = 32;

// The separator depends on the text so far, so calls for several bytes join into one list. Bits 5
// with width 8 gives "1|0|1|0|0|0|0|0". The width must not exceed 32, the size of the shifted
// number.
void AppendBits(std::string& text, uint32_t bits, int32_t width) {
    for (int32_t k = 0; k < width; ++k) {
        if (!text.empty()) text += '|';
        text += ((bits >> k) & 1U) != 0 ? '1' : '0';
    }
}

// Text that does not parse counts as clear instead of raising an error, and a number such as 2
// sets the entry just as 1 does.
bool EntryIsSet(const std::string& entry) {
    double value = 0;
    return platform::TryParseNumber(entry, value) && value != 0;
}

// The byte that holds entry i of a big-endian bit array of `bytes` bytes.
int32_t ByteOfEntry(int32_t i, int32_t bytes) {
    // With 8 bytes, entry 10 lies in byte 8 - 1 - 1 = 6, at bit 10 Mod 8 = 2. An entry of 8 *
    // bytes or more would give a negative index, so callers that write must check or size the
    // array first.
    return bytes - 1 - i / kBitsPerByte;
}

}  // namespace

// --- The optional-parameter list ---------------------------------------------------------------

void RefreshOptParList(framework::DTMContext& DTMContext) {
    const std::shared_ptr<framework::Parameters>& parameters = DTMContext.Parameters();
    if (!parameters) return;
    const DataElementRef list = AsDataElement(parameters->Find(kOptParList));
    if (!list) return;
    BuildOptParList(*list, *parameters);
}

void BuildOptParList(clsDataElement& OptParList, const framework::Parameters& Parameters) {
    const int32_t length = std::max(OptParList.ValueTypeLength, 0);
    // The elements are gathered before anything is written, so that the capacity check below can
    // still refuse the whole build.
    std::vector<DataElementRef> selectable;
    for (const framework::DataElementPtr& item : Parameters) {
        const DataElementRef element = AsDataElement(item);
        if (element && element->ParamOptSelectable()) selectable.push_back(element);
    }
    if (selectable.size() > static_cast<size_t>(length) * kBitsPerByte) {
        platform::RaiseError(platform::vbErrSubscript,
                             "OptParList holds at most " + std::to_string(length * kBitsPerByte) +
                                 " optional parameters, the model has " +
                                 std::to_string(selectable.size()),
                             "BuildOptParList");
    }

    std::vector<uint8_t> bytes(static_cast<size_t>(length), 0);
    for (size_t n = 0; n < selectable.size(); ++n) {
        const auto i = static_cast<int32_t>(n);
        const clsDataElement& element = *selectable[n];
        OptParList.SetStringToKeyList(i, element.Name);
        OptParList.SetStringToValueList(i, element.Label());
        if (element.InUse()) {
            bytes[static_cast<size_t>(ByteOfEntry(i, length))] |=
                static_cast<uint8_t>(1U << (i % kBitsPerByte));
        }
    }
    // The array is stored once all bits are set, so no half-filled state ever stands in the list.
    OptParList.StoreValue(nullptr, Variant::FromBytes(std::move(bytes)));
}

void ApplyOptParList(clsDataElement& OptParList, framework::Parameters& Parameters) {
    // Taken once before the loop, because the notices sent from inside it may lead to code that
    // stores into the list.
    const Variant value = OptParList.TransientValue;
    const int32_t last = OptParList.ValueTypeLength - 1;
    for (int32_t i = 0;; ++i) {
        const std::string name = OptParList.GetStringFromKeyList(i);
        if (name.empty()) break;
        const framework::DataElementPtr item = Parameters.Item(name);
        const DataElementRef element = AsDataElement(item);
        if (!element) platform::RaiseError(platform::vbErrTypeMismatch, name, "ApplyOptParList");
        const uint8_t byte = platform::CByte(value.Element(last - i / kBitsPerByte));
        const bool inUse = ((byte >> (i % kBitsPerByte)) & 1U) != 0;
        if (inUse == element->InUse()) continue;
        // The new state is set before the notice and before the dependent elements are updated, as
        // both are to find it in place.
        element->SetInUse(inUse);
        Parameters.DataChanged(item, "");
        element->UpdateOptionalDependedParameter(Parameters, false);
    }
}

// --- Bit-list text ---------------------------------------------------------------------------

std::string ValueToBitList(const Variant& Value) {
    std::string text;
    if (Value.IsByteArray()) {
        const std::vector<uint8_t>& bytes = Value.BytesRef().Items;
        // The last byte comes first because it holds entries 0 to 7: the bytes 01 80 (hex) give
        // seven "0", then "1", then "1" and seven "0".
        for (auto it = bytes.rbegin(); it != bytes.rend(); ++it) AppendBits(text, *it, 8);
        return text;
    }
    switch (Value.VarType()) {
        case platform::vbByte:
            AppendBits(text, platform::CByte(Value), 8);
            break;
        case platform::vbInteger:
            AppendBits(text, static_cast<uint16_t>(platform::CInt(Value)), 16);
            break;
        case platform::vbLong:
            AppendBits(text, static_cast<uint32_t>(platform::CLng(Value)), 32);
            break;
        case platform::vbDouble: {
            double number = Value.NumericValue();
            if (number > 4294967295.0 || number < -2147483648.0) {
                platform::RaiseError(platform::vbErrOverflow, {}, "ValueToBitList");
            }
            // CLng takes nothing above 2147483647, so the upper half is moved down by 2^32 with
            // its bit pattern kept: 4294967295 becomes -1, which is 32 set bits.
            if (number > 2147483647.0) number -= 4294967296.0;
            AppendBits(text, static_cast<uint32_t>(platform::CLng(Variant(number))), 32);
            break;
        }
        default:
            break;
    }
    return text;
}

Variant BitListToValue(const std::string& Text, int32_t ValueType, int32_t ValueTypeLength) {
    const std::vector<std::string> entries =
        Text.empty() ? std::vector<std::string>{} : platform::Split(Text, "|");
    const auto count = static_cast<int32_t>(entries.size());

    if (ValueType == dvtByteArray) {
        if (entries.empty()) return Variant();
        const int32_t size = std::max(ValueTypeLength, (count + kBitsPerByte - 1) / kBitsPerByte);
        std::vector<uint8_t> bytes(static_cast<size_t>(size), 0);
        for (int32_t k = 0; k < count; ++k) {
            if (!EntryIsSet(entries[static_cast<size_t>(k)])) continue;
            bytes[static_cast<size_t>(ByteOfEntry(k, size))] |=
                static_cast<uint8_t>(1U << (k % kBitsPerByte));
        }
        return Variant::FromBytes(std::move(bytes));
    }

    uint32_t bits = 0;
    for (int32_t k = 0; k < std::min(count, kScalarEntries); ++k) {
        if (EntryIsSet(entries[static_cast<size_t>(k)])) bits |= 1U << k;
    }
    switch (ValueType) {
        case dvtUInt8:
            if (bits > 0xFFU) platform::RaiseError(platform::vbErrOverflow, {}, "BitListToValue");
            return Variant(static_cast<uint8_t>(bits));
        case dvtUInt16:
        case dvtUInt24:
        case dvtInt24:
        case dvtInt32:
            return Variant(static_cast<int32_t>(bits));
        case dvtInt16:
            if (bits > 0xFFFFU) platform::RaiseError(platform::vbErrOverflow, {}, "BitListToValue");
            // The way through the unsigned type keeps the pattern: 0x8000 becomes -32768.
            return Variant(static_cast<int16_t>(static_cast<uint16_t>(bits)));
        case dvtUInt32:
            // A Long cannot hold values above 2147483647, so the unsigned number travels as a
            // Double.
            return Variant(static_cast<double>(bits));
        default:
            return Variant::Null();
    }
}

}  // namespace datamodel
