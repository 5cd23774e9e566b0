#include "datamodel/hart_request.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/data_model.h"
#include "datamodel/deciding_settings.h"
#include "datamodel/hart_units_source.h"
#include "dtm/dtm_state.h"
#include "dtm/reading_pages_hook.h"
#include "dtm/trace.h"
#include "framework/no_valid_value_error.h"
#include "framework/parameters.h"
#include "platform/code_page.h"
#include "platform/vb_date.h"
#include "platform/vb_error.h"
#include "platform/vb_string.h"

namespace datamodel {

using framework::ByteBuffer;
using framework::DTMContext;
using framework::HartTransaction;
using platform::RaiseError;
using platform::Variant;

namespace {

// Plain texts that the device expects filled up with spaces to a minimum length.
struct PaddedText {
    std::string_view Name;
    size_t MinLength;
};
constexpr PaddedText kPaddedTexts[] = {
    {"p14004_32_hart_tag/p14004_32_hart_tag", 8},
    {"p14006_32_hart_description/p14006_32_hart_description", 16},
};

// A record's answer repeats the object number (two bytes) and sub-number of its header.
constexpr int32_t kEchoedAddressBytes = 3;

// Elements read by command 171 carry their structure number in the name ("UC171_1544").
constexpr std::string_view kIdentStructurePrefix = "UC171";
// The structure number (two bytes) that a command-171 request names and its answer repeats.
constexpr int32_t kEchoedStructureBytes = 2;

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void CheckRange(int64_t value, int64_t low, int64_t high, const clsDataElement& element) {
    if (value < low || value > high) {
        RaiseError(platform::vbErrOverflow, "Value " + std::to_string(value) + " of " +
                                                element.Name + " does not fit its coding");
    }
}

// The low byteCount bytes of value, least significant first.
void WriteLittleEndian(ByteBuffer& buffer, uint64_t value, int byteCount) {
    std::vector<uint8_t> bytes(static_cast<size_t>(byteCount));
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(value & 0xFF);
        value >>= 8;
    }
    buffer.WriteBytes(Variant::FromBytes(std::move(bytes)), -1);
}

// What a write sends of one element: the element's transient value, or the value its writer
// gave with the request (HartTransaction::GivenValues) with the unit code it counts in.
struct Outgoing {
    Variant Value;
    std::optional<int32_t> GivenUnit;  // set for a given value
};

const HartTransaction::GivenValue* GivenFor(const HartTransaction& CommObj,
                                            const clsDataElement& element) {
    for (const HartTransaction::GivenValue& given : CommObj.GivenValues) {
        if (platform::SameText(given.Element, element.Name)) return &given;
    }
    return nullptr;
}

Outgoing OutgoingOf(const HartTransaction& CommObj, const clsDataElement& element) {
    if (const HartTransaction::GivenValue* given = GivenFor(CommObj, element)) {
        return {given->Value, given->Unit != 0 ? given->Unit : element.nUnit};
    }
    return {element.TransientValue, std::nullopt};
}

// The value in device scale, converted to the coding type.
Variant ValueToSend(const clsDataElement& element, const Variant& value, DataValueType codingType) {
    Variant raw = value;
    if (raw.IsNull()) RaiseError(platform::vbErrInvalidUseOfNull, element.Name + " holds Null");
    if (element.ScalingFactor != 1.0f) {
        if (element.ScalingFactor == 0.0f) RaiseError(platform::vbErrDivisionByZero);
        raw = Variant(platform::CDbl(raw) / static_cast<double>(element.ScalingFactor));
    }
    Variant typed = element.GetTypedValue(raw, codingType);
    if (typed.IsNull()) {
        RaiseError(
            platform::vbErrOverflow,
            "Value of " + element.Name + " does not fit coding type " + std::to_string(codingType));
    }
    return typed;
}

// A Single or Double of a command-128 element is sent in the base unit of its unit element,
// converted from the unit that element names (from the given unit for a given value).
double ToBaseUnit(const DTMContext& context, const clsDataElement& element, double value,
                  std::optional<int32_t> givenUnit) {
    if (element.nInitUnit == 0) return value;
    const DataElementRef unit = UnitElementOf(context, element.Name);
    if (!unit) return value;
    return ConvertUnit(context, value, givenUnit.value_or(platform::CLng(unit->TransientValue)),
                       unit->nBaseUnit);
}

// Several Byte elements may share one request byte, each owning the bits of its AccessMask.
void WriteBitField(ByteBuffer& buffer, const clsDataElement& element, const Variant& value) {
    int32_t bits = platform::CByte(value);
    int32_t mask = element.AccessMask;
    if (mask == 0xFF) {
        buffer.WriteByte(bits);
        return;
    }
    if (mask != 0) {
        while ((mask & 1) == 0) {
            bits <<= 1;
            mask >>= 1;
            CheckRange(bits, 0, 0xFF, element);
        }
    }
    mask = element.AccessMask;
    if (buffer.Position() < buffer.Length()) {
        const int32_t before = buffer.ReadByte();
        bits = (before & ~mask) | (bits & mask);
        buffer.SetPosition(buffer.Position() - 1);
    } else {
        bits &= mask;
    }
    buffer.WriteByte(bits & 0xFF);
}

// Fails the request: a value the coding refuses is not sent, whatever way it reached the
// element. The element's mark says so where it holds the value (CodingErrorOf).
[[noreturn]] void RefuseValue(const clsDataElement& element, const std::string& why) {
    RaiseError(platform::vbErrOverflow, why + " of " + element.Name);
}

// A year outside the HART years is refused instead of going out as a wrapped year byte.
void CheckHartDate(const clsDataElement& element, const Variant& value) {
    if (!FitsHartDate(value)) RefuseValue(element, "Date outside 1900-2155");
}

// Why the coding refuses a text, with the input error that marks it; no error: it codes.
struct TextRefusal {
    StatusFlagValue Error = 0;
    const char* Why = "";
};

// A text goes whole or not at all: the bytes never cut it, nor stand in for a character.
// bytes: the text in the code page, where it is not packed and codes.
TextRefusal RefuseText(const clsDataElement& element, const std::string& text,
                       std::optional<std::string>* bytes = nullptr) {
    if (element.bPackedCoding) {
        const int32_t byteCount = PackedByteCount(element.ValueTypeLength);
        const std::vector<uint32_t> characters = platform::Utf8CodePoints(text);
        if (characters.size() > static_cast<size_t>(byteCount) * 4 / 3) {
            return {sfInputTooLong, "Text longer than its field"};
        }
        for (const uint32_t c : characters) {
            const uint32_t upper = c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
            if (upper < 0x20 || upper > 0x5F) {
                return {sfInputCharNotAllowed, "Character packed ASCII lacks"};
            }
        }
        return {};
    }
    std::optional<std::string> coded = platform::Utf8ToWindows1252(text);
    if (!coded) return {sfInputCharNotAllowed, "Character outside the code page"};
    // Characters of code 0 beyond the field are its filling, not text.
    const auto field = static_cast<size_t>(std::max(element.ValueTypeLength, 0));
    while (coded->size() > field && coded->back() == '\0') coded->pop_back();
    if (coded->size() > field) return {sfInputTooLong, "Text longer than its field"};
    if (bytes) *bytes = std::move(coded);
    return {};
}

void WriteText(ByteBuffer& buffer, const clsDataElement& element, const Variant& value) {
    const std::string text = platform::CStr(value);
    std::optional<std::string> bytes;
    const TextRefusal refusal = RefuseText(element, text, &bytes);
    if (refusal.Error != 0) RefuseValue(element, refusal.Why);
    if (element.bPackedCoding) {
        buffer.WriteString(text, PackedByteCount(element.ValueTypeLength), false);
        return;
    }
    for (const PaddedText& padded : kPaddedTexts) {
        if (element.Name == padded.Name && bytes->size() < padded.MinLength) {
            bytes->resize(padded.MinLength, ' ');
        }
    }
    buffer.WriteString(*bytes, element.ValueTypeLength, true);
}

// Writes the value bytes of one element at the buffer's position. False for a coding type that
// has no coding (nothing written).
bool EncodeValue(const DTMContext& context, ByteBuffer& buffer, clsDataElement& element,
                 const Outgoing& outgoing) {
    const DataValueType type = CodingTypeOf(element);
    const bool device = element.HARTParamWriteCommand == kCmdReadWriteObject;
    switch (type) {
        case dvtByteArray:
        case dvtUInt8:
        case dvtUInt16:
        case dvtUInt24:
        case dvtInt16:
        case dvtInt24:
        case dvtInt32:
        case dvtFloat:
        case dvtDouble:
        case dvtBoolean:
        case dvtHartDate:
        case dvtString:
        case dvtUInt32:
            break;
        default:
            return false;
    }
    // The converter's own value, unchanged, goes back in the bytes it came in: a conversion
    // from the unit it is shown in, or the date coding, need not give them back.
    if (device && (type == dvtFloat || type == dvtDouble || type == dvtHartDate)) {
        if (const std::vector<uint8_t>* bytes =
                element.ConvertersBytesFor(outgoing.Value, outgoing.GivenUnit)) {
            buffer.WriteBytes(Variant::FromBytes(*bytes), -1);
            return true;
        }
        // Another value goes out: the bytes are no longer what the converter will hold.
        element.ForgetConvertersBytes();
    }
    const Variant v = ValueToSend(element, outgoing.Value, type);
    switch (type) {
        case dvtByteArray:
            buffer.WriteBytes(v, element.ValueTypeLength);
            break;
        case dvtUInt8:
            WriteBitField(buffer, element, v);
            break;
        case dvtUInt16: {
            const int32_t n = platform::CLng(v);
            CheckRange(n, 0, 0xFFFF, element);
            device ? WriteLittleEndian(buffer, static_cast<uint32_t>(n), 2) : buffer.WriteUInt16(n);
            break;
        }
        case dvtUInt24: {
            const int32_t n = platform::CLng(v);
            CheckRange(n, 0, 0xFFFFFF, element);
            device ? WriteLittleEndian(buffer, static_cast<uint32_t>(n), 3) : buffer.WriteUInt24(n);
            break;
        }
        case dvtInt16: {
            const int16_t n = platform::CInt(v);
            device ? WriteLittleEndian(buffer, static_cast<uint16_t>(n), 2) : buffer.WriteInt16(n);
            break;
        }
        case dvtInt24: {
            const int32_t n = platform::CLng(v);
            CheckRange(n, -0x800000, 0x7FFFFF, element);
            device ? WriteLittleEndian(buffer, static_cast<uint32_t>(n), 3) : buffer.WriteInt24(n);
            break;
        }
        case dvtInt32: {
            const int32_t n = platform::CLng(v);
            device ? WriteLittleEndian(buffer, static_cast<uint32_t>(n), 4) : buffer.WriteInt32(n);
            break;
        }
        case dvtFloat:
            if (device) {
                const double d =
                    ToBaseUnit(context, element, platform::CDbl(v), outgoing.GivenUnit);
                const float f = platform::CSng(Variant(d));
                WriteLittleEndian(buffer, std::bit_cast<uint32_t>(f), 4);
            } else {
                buffer.WriteSingle(platform::CSng(v));
            }
            break;
        case dvtDouble:
            if (device) {
                const double d =
                    ToBaseUnit(context, element, platform::CDbl(v), outgoing.GivenUnit);
                WriteLittleEndian(buffer, std::bit_cast<uint64_t>(d), 8);
            } else {
                buffer.WriteBytes(DoubleToBytes(platform::CDbl(v)), -1);
            }
            break;
        case dvtBoolean:
            // True is 1 on the wire (the run time's True, -1, does not fit a byte).
            buffer.WriteByte(platform::CBool(v) ? 1 : 0);
            break;
        case dvtHartDate:
            // Command 128 codes the date as the HART standard does: day, month, year - 1900.
            CheckHartDate(element, v);
            buffer.WriteDate(v, 0);
            break;
        case dvtString:
            WriteText(buffer, element, v);
            break;
        case dvtUInt32: {
            const double d = std::nearbyint(platform::CDbl(v));
            if (!(d >= 0 && d <= 4294967295.0)) {
                RaiseError(platform::vbErrOverflow,
                           "Value of " + element.Name + " does not fit an unsigned 32-bit value");
            }
            device ? WriteLittleEndian(buffer, static_cast<uint64_t>(d), 4) : buffer.WriteUInt32(d);
            break;
        }
    }
    return true;
}

// Writes one element's index, unit and value bytes. On a read only elements that are valid and
// in use take part, and only their index goes out.
bool EncodeElementRequest(const DTMContext& context, ByteBuffer& buffer, HartTransaction& CommObj,
                          clsDataElement& element, bool bDownload) {
    const int32_t command = CommObj.CommandNumber;
    const bool reads = !bDownload && command == element.HARTParamReadCommand &&
                       element.Validity() && element.InUse();
    const bool writes = bDownload && command == element.HARTParamWriteCommand;
    if (!reads && !writes) return true;

    if (reads) {
        if (element.ReadIndexRequestPosition >= 0) {
            buffer.SetPosition(element.ReadIndexRequestPosition);
            if (element.Name.starts_with(kIdentStructurePrefix)) {
                buffer.WriteUInt16(platform::CLng(Variant(platform::Mid(element.Name, 7))));
            } else {
                buffer.WriteByte(element.nParamIndex);
            }
        }
        return true;
    }

    if (element.WriteIndexRequestPosition >= 0) {
        buffer.SetPosition(element.WriteIndexRequestPosition);
        buffer.WriteByte(element.nParamIndex);
    }
    const Outgoing outgoing = OutgoingOf(CommObj, element);
    const int32_t unit = outgoing.GivenUnit.value_or(element.nUnit);
    if (element.WriteUnitRequestPosition >= 0) {
        buffer.SetPosition(element.WriteUnitRequestPosition);
        buffer.WriteByte(unit);
    }
    if (element.WriteRequestPosition < 0) return true;
    buffer.SetPosition(element.WriteRequestPosition);
    if (!EncodeValue(context, buffer, element, outgoing)) return false;
    // The answer is read against what went out, not against what the element holds by then.
    CommObj.CarriedValues.push_back(
        {element.Name, outgoing.Value, unit, InBaseUnit(context, element, outgoing.Value, unit)});
    return true;
}

// The header bytes of a record as a byte array of at least 5 bytes.
std::vector<uint8_t> HeaderBytes(const clsDataElement& record, const clsDataElement& header) {
    const Variant bytes = record.GetTypedValue(header.TransientValue, dvtByteArray);
    if (!bytes.IsByteArray() || bytes.BytesRef().Items.size() < 5) {
        RaiseError(platform::vbErrSubscript, "Header " + header.Name + " holds fewer than 5 bytes");
    }
    return bytes.BytesRef().Items;
}

void BuildElementRequest(DTMContext& context, HartTransaction& CommObj, clsDataElement& element,
                         bool bDownload) {
    ByteBuffer buffer;
    if (!EndsWith(element.Name, "/")) {
        EncodeElementRequest(context, buffer, CommObj, element, bDownload);
    } else {
        framework::Parameters& parameters = *context.Parameters();
        for (const framework::DataElementPtr& item :
             parameters.GetParameterCollection(element.Name)) {
            const DataElementRef member = AsDataElement(item);
            if (!member) continue;
            if (EndsWith(member->Name, "header")) {
                const int32_t access = platform::CByte(parameters.Item(kAccessProtectionElement)
                                                           ->IPrivateDataElement_TransientValue());
                std::vector<uint8_t> bytes = HeaderBytes(element, *member);
                if (!bDownload) {
                    bytes[3] = static_cast<uint8_t>(access);
                    bytes[4] = 0;
                    buffer.WriteBytes(Variant::FromBytes(std::move(bytes)), -1);
                } else if (element.HARTParamWriteCommand == kCmdReadWriteObject) {
                    // The header member keeps the access byte of the last write.
                    CheckRange(access + 1, 0, 0xFF, *member);
                    bytes[3] = static_cast<uint8_t>(access + 1);
                    member->StoreValue(&context, Variant::FromBytes(std::move(bytes)));
                }
                // The answer repeats the record's address, and a system command's code.
                if (CommObj.CommandNumber == kCmdReadWriteObject) {
                    CommObj.EchoedRequestBytes = kEchoedAddressBytes;
                } else if (CommObj.CommandNumber == kCmdSystemFunction) {
                    CommObj.EchoedRequestBytes = kEchoedAddressBytes + 1;
                }
            }
            EncodeElementRequest(context, buffer, CommObj, *member, bDownload);
        }
    }

    if (element.HARTParamWriteCommand == kCmdReadWriteObject) {
        // Byte 4 counts the request bytes after the header.
        const int32_t following = buffer.Length() - 5;
        if (following < 0) {
            RaiseError(platform::vbErrSubscript, "Request of " + element.Name + " has no header");
        }
        CheckRange(following, 0, 0xFF, element);
        buffer.SetPosition(4);
        buffer.WriteByte(following);
    }
    CommObj.RequestData = buffer.Data();
}

}  // namespace

namespace {

// The elements a value is encoded through besides itself: the unit element a number of the
// converter's own command is converted with (ToBaseUnit) where it names another unit than the
// one the number is held in (a unit standing in for a refused one converts no dependent), and
// the factor that defines the user unit it names.
std::vector<DataElementRef> EncodedThrough(const DTMContext& context, const clsDataElement& value) {
    std::vector<DataElementRef> through;
    const DataValueType type = CodingTypeOf(value);
    if (value.HARTParamWriteCommand != kCmdReadWriteObject || value.nInitUnit == 0 ||
        (type != dvtFloat && type != dvtDouble)) {
        return through;
    }
    DataElementRef unit = UnitElementOf(context, value.Name);
    if (!unit) return through;
    const int32_t code = platform::CLng(unit->TransientValue);
    if (code != value.nUnit) through.push_back(std::move(unit));
    // The factors that define the unit named and the unit the number is held in.
    if (DataElementRef named = UserUnitFactorOf(context, code)) through.push_back(named);
    if (code != value.nUnit) {
        if (DataElementRef held = UserUnitFactorOf(context, value.nUnit)) through.push_back(held);
    }
    return through;
}

// What a request carrying value carries or encodes it through that the project holds no valid
// value for: the value itself, and the unit and user-unit factors EncodedThrough names.
std::vector<const clsDataElement*> HeldWithoutValidValue(const DTMContext& context,
                                                         const clsDataElement& value) {
    std::vector<const clsDataElement*> held;
    if (value.HoldsNoValidValue()) held.push_back(&value);
    for (const DataElementRef& through : EncodedThrough(context, value)) {
        if (through->HoldsNoValidValue()) held.push_back(through.get());
    }
    return held;
}

// The element whose value a coupled copy takes (the one its row shows), or nullptr.
DataElementRef CouplingSource(const framework::Parameters& parameters, const std::string& path) {
    for (const framework::DataElementPtr& item : parameters.Snapshot()) {
        const DataElementRef candidate = AsDataElement(item);
        if (!candidate || !candidate->IsCoupled()) continue;
        for (const std::string& copy : candidate->CoupledParameters()) {
            if (platform::SameText(copy, path)) return candidate;
        }
    }
    return nullptr;
}

// For a value the rules decide, kept and marked outside its list or held although the
// configuration cannot hold it (ConfigurationRefuses): the code it holds and why the
// configuration does not offer it (NotOfferedText); "" for any other value.
std::string HeldNotOffered(const DTMContext& context, const clsDataElement& value) {
    if ((value.StatusFlags() & sfInputErrorMask) == 0 || value.TransientValue.IsEmpty() ||
        !value.TransientValue.IsNumericType()) {
        return {};
    }
    if (!value.NotOffered(context, value.TransientValue)) return {};
    try {
        const std::string reason =
            NotOfferedWithWaysOut(context, value, platform::CLng(value.TransientValue));
        return reason.empty() ? reason : " holds " + reason;
    } catch (const platform::VbError&) {
        return {};
    }
}

// The line of a refused request: what frees each value it names. A value the user gives with
// `set` or in its row is named by the path `set` takes; a coupled copy by the value it copies,
// whose row the page shows; a value read from the converter and never written by a page by
// the reads that give it; a value kept outside its list by the code it holds and why the
// configuration does not offer it. Each path is followed by its label in quotes, so a value
// whose row the page does not show is known by the name it has elsewhere.
std::string RefusalLine(DTMContext& context, const std::string& request,
                        const std::vector<std::string>& paths, bool& advisesRead) {
    advisesRead = false;
    std::vector<std::string> toSet;
    std::vector<std::string> toRead;  // each with the reads that give it
    std::vector<std::string> toMend;  // each with the code it holds and why it is not offered
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    for (const std::string& path : paths) {
        std::string named = path;
        bool readOnly = false;
        bool notOffered = false;
        if (parameters) {
            DataElementRef value = AsDataElement(parameters->Find(path));
            if (value) {
                if (const DataElementRef source = CouplingSource(*parameters, path)) {
                    value = source;
                }
                readOnly = value->IsDeviceReadOnly(*parameters);
                named = NamedWithLabel(*value);
                if (const std::string held = HeldNotOffered(context, *value); !held.empty()) {
                    named += held;
                    notOffered = true;
                    if (WaysOutOf(context, *value).Upload) advisesRead = true;
                } else if (readOnly) {
                    named += " from the converter (" + ReadsGiving(context, value->Name) + ")";
                }
            }
        }
        std::vector<std::string>& list = notOffered ? toMend : readOnly ? toRead : toSet;
        if (std::find(list.begin(), list.end(), named) == list.end()) {
            list.push_back(std::move(named));
        }
    }
    if (!toRead.empty()) advisesRead = true;
    std::string text = request + ": ";
    if (!toSet.empty()) text += "set " + platform::Join(toSet, ", ");
    if (!toRead.empty()) {
        if (!toSet.empty()) text += "; ";
        text += "read " + platform::Join(toRead, "; read ");
    }
    if (!toMend.empty()) {
        if (!toSet.empty() || !toRead.empty()) text += "; ";
        text += platform::Join(toMend, "; ");
    }
    return text;
}

// The gate of every write: a request that would carry a value the project holds no valid value
// for (HoldsNoValidValue), or encode one through a unit or user-unit factor in that state, is
// not built, whichever writer asks for it. The error names the record, or the element outside
// records, and the values to set. A value given with the request is its writer's (the
// converter's own, written back): the project's state of the element does not weigh for it.
void RefuseNoValidValues(DTMContext& context, const HartTransaction& CommObj,
                         clsDataElement& element, int32_t command) {
    std::vector<clsDataElement*> carried;
    if (!EndsWith(element.Name, "/")) {
        carried.push_back(&element);
    } else {
        for (const framework::DataElementPtr& item :
             context.Parameters()->GetParameterCollection(element.Name)) {
            const DataElementRef member = AsDataElement(item);
            if (member && member.get() != &element && !member->IsRecordHeader()) {
                carried.push_back(member.get());
            }
        }
    }
    std::vector<std::string> toSet;
    for (clsDataElement* value : carried) {
        if (value->HARTParamWriteCommand != command || value->WriteRequestPosition < 0 ||
            GivenFor(CommObj, *value) != nullptr) {
            continue;
        }
        for (const clsDataElement* held : HeldWithoutValidValue(context, *value)) {
            std::string path = held->ValueToSet();
            if (std::find(toSet.begin(), toSet.end(), path) == toSet.end()) {
                toSet.push_back(std::move(path));
            }
        }
    }
    if (toSet.empty()) return;
    bool advisesRead = false;
    std::string line = RefusalLine(context, element.Name, toSet, advisesRead);
    framework::NoValidValueError error(platform::vbErrInvalidCall, std::move(line), "DataModel");
    error.AdvisesRead = advisesRead;
    throw error;
}

}  // namespace

std::string ReadsGiving(DTMContext& context, const std::string& path) {
    std::string reads = "upload";
    for (const std::string& caption : dtm::ReadingPages(context, path)) {
        reads += ", or node \"" + caption + "\", read";
    }
    return reads;
}

bool CarriesNoValidValue(const DTMContext& context, const clsDataElement& value) {
    if (!HeldWithoutValidValue(context, value).empty()) return true;
    // A number held in a user unit whose factor holds no valid value means nothing a document
    // can say, whichever command carries it (the simulation's values too).
    if (value.nInitUnit == 0) return false;
    const DataElementRef factor = UserUnitFactorOf(context, value.nUnit);
    return factor && factor.get() != &value && factor->HoldsNoValidValue();
}

std::vector<std::string> MarkedValuesLeftOut(DTMContext& context,
                                             const std::vector<std::string>* records) {
    std::vector<std::string> lines;
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) return lines;
    for (const framework::DataElementPtr& item : parameters->Snapshot()) {
        const DataElementRef record = AsDataElement(item);
        // A method's own working records are sent by no transfer: nothing of them is left out.
        if (!record || !record->Name.ends_with("/") || (record->ElementMode & emDownload) == 0 ||
            record->Temporary ||
            (records &&
             std::find(records->begin(), records->end(), record->Name) == records->end()) ||
            !record->UnusedWithoutValidValue(context)) {
            continue;
        }
        for (const framework::DataElementPtr& entry :
             parameters->GetParameterCollection(record->Name)) {
            const DataElementRef member = AsDataElement(entry);
            if (!member || member == record || member->WriteRequestPosition < 0 ||
                ((member->StatusFlags() & sfInputErrorMask) == 0 &&
                 !member->HoldsDeclinedFactor(context))) {
                continue;
            }
            lines.push_back(LeftOutLine(context, *member));
        }
    }
    return lines;
}

std::string LeftOutLine(const DTMContext& context, const clsDataElement& value) {
    const std::string named = NamedWithLabel(value);
    if (const std::string held = HeldNotOffered(context, value); !held.empty()) {
        return named + held;
    }
    if (value.HoldsNoValidValue()) return named + " holds no valid value";
    if (value.HoldsDeclinedFactor(context)) {
        return named + ": the converter holds " + platform::CStr(value.DeclinedFactorHeld()) +
               ", which no conversion can use";
    }
    // A sound number encoded through a unit or user-unit factor without a valid value.
    std::vector<std::string> through;
    for (const clsDataElement* held : HeldWithoutValidValue(context, value)) {
        through.push_back(NamedWithLabel(*held));
    }
    if (const DataElementRef factor =
            value.nInitUnit != 0 ? UserUnitFactorOf(context, value.nUnit) : nullptr;
        factor && factor.get() != &value && factor->HoldsNoValidValue() &&
        std::find(through.begin(), through.end(), NamedWithLabel(*factor)) == through.end()) {
        through.push_back(NamedWithLabel(*factor));
    }
    if (through.empty()) return named + " holds no valid value";
    return named + " is held through " + platform::Join(through, ", ") +
           ", which the project holds no valid value for";
}

std::string LeftOutMessage(const std::string& transfer, const std::vector<std::string>& lines) {
    return transfer +
           " left out values the configuration does not use or no page shows, which the data "
           "set holds no valid value for; the converter keeps its own:\r\n" +
           platform::Join(lines, "\r\n");
}

std::vector<std::string> UndecodedValuesLeftOut(DTMContext& context,
                                                const std::vector<std::string>* records) {
    std::vector<std::string> lines;
    const std::shared_ptr<framework::Parameters> parameters = context.Parameters();
    if (!parameters) return lines;
    for (const framework::DataElementPtr& item : parameters->Snapshot()) {
        const DataElementRef value = AsDataElement(item);
        if (!value || value->Temporary || value->UndecodedDeviceValue().empty()) continue;
        const DataElementRef record =
            value->Name.ends_with("/") ? value : value->GetParentParameter(*parameters);
        const std::string& written = record ? record->Name : value->Name;
        if (records && std::find(records->begin(), records->end(), written) == records->end()) {
            continue;
        }
        lines.push_back(NamedWithLabel(*value) + ": the converter holds " +
                        value->UndecodedDeviceValue() + ", which is no date; free it: set " +
                        value->Name + " to a date, or upload once the converter holds one");
    }
    return lines;
}

std::string LeftOutText(DTMContext& context, const std::string& transfer,
                        const std::vector<std::string>* records) {
    std::string text;
    if (const std::vector<std::string> lines = MarkedValuesLeftOut(context, records);
        !lines.empty()) {
        text = LeftOutMessage(transfer, lines);
    }
    if (const std::vector<std::string> lines = UndecodedValuesLeftOut(context, records);
        !lines.empty()) {
        if (!text.empty()) text += "\r\n\r\n";
        text += transfer +
                " left out values the converter answered and that could not be read; the "
                "converter keeps its own:\r\n" +
                platform::Join(lines, "\r\n");
    }
    return text;
}

bool NamedByTheWriteGate(const DTMContext& context, const clsDataElement& element) {
    if (!element.HoldsNoValidValue() || !context.Parameters()) return false;
    for (const framework::DataElementPtr& item : context.Parameters()->Snapshot()) {
        const DataElementRef value = AsDataElement(item);
        if (!value || value->HARTParamWriteCommand < 0 || value->WriteRequestPosition < 0 ||
            value->IsRecordHeader()) {
            continue;
        }
        const std::vector<const clsDataElement*> held = HeldWithoutValidValue(context, *value);
        const bool names = std::any_of(held.begin(), held.end(), [&element](const auto* h) {
            return h == &element || h->ValueToSet() == element.Name;
        });
        if (names && !value->UnusedWithoutValidValue(context)) return true;
    }
    return false;
}

bool BuildTransactionRequest(DTMContext& DTMContext, HartTransaction& CommObj, bool bDownload,
                             const framework::DataElementPtr& pda) {
    const DataElementRef element = AsDataElement(pda);
    if (!element) RaiseError(platform::vbErrTypeMismatch, "No data element");
    const int32_t command =
        bDownload ? element->HARTParamWriteCommand : element->HARTParamReadCommand;
    if (command < 0 || command > 255) return false;
    CommObj.CommandNumber = command;
    CommObj.SecretData = dtm::IsSecretElement(element->Name);
    CommObj.EchoedRequestBytes = 0;
    CommObj.CarriedValues.clear();
    if (bDownload) RefuseNoValidValues(DTMContext, CommObj, *element, command);
    BuildElementRequest(DTMContext, CommObj, *element, bDownload);
    if (command == kCmdReadIdentStructure && !bDownload &&
        element->Name.starts_with(kIdentStructurePrefix)) {
        CommObj.EchoedRequestBytes = kEchoedStructureBytes;
    }
    return true;
}

Variant DoubleToBytes(double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    std::vector<uint8_t> bytes(8);
    for (int i = 0; i < 8; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    return Variant::FromBytes(std::move(bytes));
}

StatusFlagValue CodingErrorOf(const clsDataElement& element, const Variant& value) {
    if (element.HARTParamWriteCommand < 0 || element.HARTParamWriteCommand > 255 ||
        element.WriteRequestPosition < 0 || value.IsEmpty()) {
        return 0;
    }
    const DataValueType type = CodingTypeOf(element);
    if (type == dvtHartDate) return FitsHartDate(value) ? 0 : sfInputOutOfRange;
    if (type != dvtString) return 0;
    try {
        return RefuseText(element, platform::CStr(value)).Error;
    } catch (const platform::VbError&) {
        return 0;  // no text: the coding refuses it with its own error
    }
}

DataValueType CodingTypeOf(const clsDataElement& element) {
    return element.ValueTypeInDevice != 0 ? element.ValueTypeInDevice : element.ValueType;
}

bool HasHartCommand(const clsDataElement& element) {
    const auto valid = [](int32_t command) { return command >= 0 && command <= 255; };
    return valid(element.HARTParamReadCommand) || valid(element.HARTParamWriteCommand);
}

bool FitsHartDate(const Variant& value) {
    double date = 0;
    try {
        date = platform::CDate(value).NumericValue();
    } catch (const platform::VbError&) {
        return true;
    }
    if (date >= 0 && date < 1) return true;
    const int year = platform::SplitOleDate(date).Year;
    return year >= 1900 && year <= 2155;
}

int32_t PackedByteCount(int32_t characters) {
    return static_cast<int32_t>(std::nearbyint(characters * 3.0 / 4.0));
}

DataElementRef UnitElementOf(const DTMContext& context, std::string_view name) {
    const std::shared_ptr<dtm::DTMState> state = dtm::DTMStateOf(context);
    if (!state) return nullptr;
    for (const framework::DataElementPtr& item : state->UnitCollection) {
        DataElementRef unit = AsDataElement(item);
        if (unit && unit->IsInUnitDependendCollection(name)) return unit;
    }
    return nullptr;
}

DataElementRef CentralUnitOf(const DTMContext& context, std::string_view name) {
    const std::shared_ptr<dtm::DTMState> state = dtm::DTMStateOf(context);
    if (!state) return nullptr;
    for (const framework::DataElementPtr& item : state->UnitCollection) {
        DataElementRef unit = AsDataElement(item);
        if (unit && unit->IsInCoupledCollection(name)) return unit;
    }
    return nullptr;
}

double ConvertUnit(const DTMContext& context, double value, int32_t fromUnit, int32_t toUnit) {
    framework::HartUnits* units = HartUnitsOf(context);
    if (!units) RaiseError(platform::vbErrObjectNotSet, "The data model has no HART unit table");
    return units->Convert(value, fromUnit, toUnit);
}

std::optional<double> InBaseUnit(const DTMContext& context, const clsDataElement& element,
                                 const Variant& value, int32_t unit) {
    if (element.nInitUnit == 0 || value.IsEmpty() || !platform::IsNumeric(value) ||
        platform::IsInvalidFloat(value)) {
        return std::nullopt;
    }
    const framework::HartUnits* units = HartUnitsOf(context);
    const DataElementRef unitElement = units ? UnitElementOf(context, element.Name) : nullptr;
    if (!unitElement || !units->CanConvert(unit, unitElement->nBaseUnit)) return std::nullopt;
    return units->Convert(platform::CDbl(value), unit, unitElement->nBaseUnit);
}

}  // namespace datamodel
