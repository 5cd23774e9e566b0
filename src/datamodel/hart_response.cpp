#include "datamodel/hart_response.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "datamodel/change_element_unit.h"
#include "datamodel/data_model.h"
#include "datamodel/deciding_settings.h"
#include "datamodel/hart_request.h"
#include "datamodel/hart_units_source.h"
#include "datamodel/value_form.h"
#include "framework/change_notice_error.h"
#include "framework/communication_manager.h"
#include "framework/online_process_manager.h"
#include "framework/parameters.h"
#include "framework/store_notes.h"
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

constexpr int32_t kCodeBusy = 32;
constexpr int32_t kCodeNotImplemented = 64;
// Every answer clears the command-error class. The needed mark ends only with a value read into
// the data set (clsDataElement::TakeGivenValue), not with a read that is only shown.
constexpr StatusFlagValue kAnswerClearMask = static_cast<StatusFlagValue>(0xFF0FFFFFu);

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool TakesPart(const clsDataElement& element, int32_t command, bool bDownload) {
    return command == (bDownload ? element.HARTParamWriteCommand : element.HARTParamReadCommand);
}

// The low byteCount bytes of a number sent least significant byte first.
uint64_t ReadLittleEndian(ByteBuffer& buffer, int byteCount) {
    const Variant bytes = buffer.ReadBytes(byteCount);
    const std::vector<uint8_t>& items = bytes.BytesRef().Items;
    uint64_t value = 0;
    for (int i = byteCount - 1; i >= 0; --i) value = (value << 8) | items[static_cast<size_t>(i)];
    return value;
}

// The bits of the element's AccessMask, moved down to bit 0.
uint8_t ExtractBitField(uint8_t byte, uint8_t accessMask) {
    int32_t bits = byte;
    int32_t mask = accessMask;
    if (mask == 0xFF) return byte;
    bits &= mask;
    if (mask != 0) {
        while ((mask & 1) == 0) {
            bits >>= 1;
            mask >>= 1;
        }
    }
    return static_cast<uint8_t>(bits);
}

// Plain texts arrive one byte per character in the system's code page.
std::string ReadText(ByteBuffer& buffer, const clsDataElement& element, bool device) {
    std::string text =
        element.bPackedCoding
            ? buffer.ReadString(PackedByteCount(element.ValueTypeLength), false)
            : platform::Windows1252ToUtf8(buffer.ReadString(element.ValueTypeLength, true));
    text = platform::RTrim(text);
    if (!device) std::erase(text, '\0');
    return text;
}

// Command 128 codes the date as the HART standard does: day, month, year - 1900. A day or
// month that no calendar has (31 February, month 13) is a fault of the device, refused rather
// than rolled over into another date: the converter's date is unknown then, and the element
// notes it, so that no write sends the project's date over it unasked.
Variant ReadHartDate(ByteBuffer& buffer, clsDataElement& element) {
    const int32_t start = buffer.Position();
    const Variant date = buffer.ReadDate(0);
    if (date.NumericValue() == 0) return date;  // no date
    buffer.SetPosition(start);
    const std::vector<uint8_t> bytes = buffer.ReadBytes(3).BytesRef().Items;
    const platform::DateParts parts = platform::SplitOleDate(date.NumericValue());
    if (parts.Day != bytes[0] || parts.Month != bytes[1]) {
        framework::TellStoreNotes(element);
        element.DeviceValue = Variant();
        element.NoteUndecodedDeviceValue("day " + std::to_string(bytes[0]) + ", month " +
                                         std::to_string(bytes[1]) + ", year byte " +
                                         std::to_string(bytes[2]));
        platform::RaiseError(platform::vbErrInvalidCall, "No such date: day " +
                                                             std::to_string(bytes[0]) + ", month " +
                                                             std::to_string(bytes[1]));
    }
    return date;
}

// A Single or Double of a device-specific element arrives in the base unit of its unit element
// and is held in the unit that element selects; a Single (single) as a unit change converts it
// (SingleInUnit), so what a read stores depends on the answer and the unit alone. A user unit
// whose factor the project holds no valid value for is not defined: the number stays in the
// base unit until a factor is given, which converts it then (as a unit change leaves it).
double FromBaseUnit(const DTMContext& context, clsDataElement& element, double value, bool single) {
    if (element.nInitUnit == 0) return value;
    const DataElementRef unit = UnitElementOf(context, element.Name);
    if (!unit) return value;
    const int32_t selected = platform::CByte(unit->TransientValue);
    const framework::HartUnits* units = HartUnitsOf(context);
    // A unit whose factor the project holds no valid value for, or a code the converter holds
    // that counts no value of this quantity (252 and any other its list lacks, kept and marked
    // on the unit element): the value is kept in the base unit, as the converter counts it.
    if (const DataElementRef factor = UserUnitFactorOf(context, selected);
        (factor && factor->HoldsNoValidValue()) ||
        (units && DependentsUnitOf(*units, *unit, selected) != selected)) {
        element.nUnit = static_cast<uint8_t>(unit->nBaseUnit);
        return value;
    }
    if (single) {
        if (!units) {
            RaiseError(platform::vbErrObjectNotSet, "The data model has no HART unit table");
        }
        value = SingleInUnit(*units, value, unit->nBaseUnit, selected);
    } else {
        value = ConvertUnit(context, value, unit->nBaseUnit, selected);
    }
    element.nUnit = static_cast<uint8_t>(selected);
    return value;
}

// The value at the buffer's position in the element's coding type; Empty for a type without a
// coding. Device-specific commands send numbers least significant byte first.
Variant ReadValue(const DTMContext& context, ByteBuffer& buffer, clsDataElement& element,
                  bool device) {
    switch (CodingTypeOf(element)) {
        case dvtByteArray:
            return buffer.ReadBytes(element.ValueTypeLength);
        case dvtUInt8:
            return Variant(ExtractBitField(buffer.ReadByte(), element.AccessMask));
        case dvtUInt16:
            return Variant(device ? static_cast<int32_t>(ReadLittleEndian(buffer, 2))
                                  : buffer.ReadUInt16());
        case dvtUInt24:
            return Variant(device ? static_cast<int32_t>(ReadLittleEndian(buffer, 3))
                                  : buffer.ReadUInt24());
        case dvtInt16:
            return Variant(device ? static_cast<int16_t>(ReadLittleEndian(buffer, 2))
                                  : buffer.ReadInt16());
        case dvtInt24: {
            if (!device) return Variant(buffer.ReadInt24());
            const auto raw = static_cast<int32_t>(ReadLittleEndian(buffer, 3));
            return Variant((raw & 0x800000) ? raw - 0x1000000 : raw);
        }
        case dvtInt32:
            return Variant(device ? static_cast<int32_t>(ReadLittleEndian(buffer, 4))
                                  : buffer.ReadInt32());
        case dvtFloat: {
            if (!device) return Variant(buffer.ReadSingle());
            const auto f = std::bit_cast<float>(static_cast<uint32_t>(ReadLittleEndian(buffer, 4)));
            return Variant(platform::CSng(Variant(FromBaseUnit(context, element, f, true))));
        }
        case dvtDouble: {
            if (!device) return Variant(BytesToDouble(buffer.ReadBytes(8)));
            const auto d = std::bit_cast<double>(ReadLittleEndian(buffer, 8));
            return Variant(FromBaseUnit(context, element, d, false));
        }
        case dvtBoolean:
            return Variant(buffer.ReadByte());
        case dvtHartDate:
            return ReadHartDate(buffer, element);
        case dvtString:
            return Variant(ReadText(buffer, element, device));
        case dvtUInt32:
            return Variant(device ? static_cast<double>(ReadLittleEndian(buffer, 4))
                                  : buffer.ReadUInt32());
        default:
            return Variant();
    }
}

// The value the write request carried for the element, in the unit the element has now, as the
// unit is defined now (a unit change or a user unit's new factor meanwhile converted the
// element's values, not the request's); nullopt when the request carried no value of the
// element.
std::optional<Variant> CarriedValueOf(const DTMContext& context, const HartTransaction& CommObj,
                                      const clsDataElement& element) {
    for (const HartTransaction::CarriedValue& carried : CommObj.CarriedValues) {
        if (carried.Element != element.Name) continue;
        if (element.nInitUnit == 0) return carried.Value;
        framework::HartUnits* units = HartUnitsOf(context);
        // A unit that no longer counts the value as it did: the value is taken from what it
        // was in the base unit.
        const DataElementRef unit = UnitElementOf(context, element.Name);
        const std::optional<double> now = InBaseUnit(context, element, carried.Value, carried.Unit);
        if (carried.InBaseUnit && unit && now && *now != *carried.InBaseUnit) {
            return ValueInElementUnit(units, element, Variant(*carried.InBaseUnit),
                                      unit->nBaseUnit);
        }
        return ValueInElementUnit(units, element, carried.Value, carried.Unit);
    }
    return std::nullopt;
}

// Whether the element still holds what the write request carried for it (or the request
// carried no value of it).
bool HoldsCarriedValue(const DTMContext& context, const HartTransaction& CommObj,
                       const clsDataElement& element) {
    const std::optional<Variant> carried = CarriedValueOf(context, CommObj, element);
    return !carried ||
           platform::VariantsEqual(element.TransientValue, OwnForm(&context, element, *carried));
}

// carried: on a write answer, the value the request carried. An element given another value
// since the request was built keeps it: it is the user's, not yet sent. An answer that is
// only shown stores the device value alone where the element keeps what is read.
// An element a running method holds as its own (the trim's points, which its Next writes as
// its rows hold them) takes only the device value from a transfer from outside that run.
// declined: the element keeps its own value against the converter's, a change not yet sent.
// A record's copy of a central unit holds the central unit's code, and a unit code a rule
// writes from a selection the code the rule writes: a read's answer gives it the converter's
// value alone, and the record's write sends the code it holds.
void StoreDeviceValue(const DTMContext& context, clsDataElement& element, const Variant& value,
                      bool bDownload, bool shownOnly,
                      const std::optional<Variant>& carried = std::nullopt, bool declined = false) {
    const bool copiesUnit = !bDownload && CodingTypeOf(element) == dvtUInt8 &&
                            (element.UnitCodeByRule() || CentralUnitOf(context, element.Name));
    const bool heldByRun = framework::HeldByAnotherRun(element);
    const bool shownAlone = (shownOnly && element.KeepsReadValue()) || copiesUnit || heldByRun;
    const bool keepsOwn =
        declined || (carried && !platform::VariantsEqual(element.TransientValue,
                                                         OwnForm(&context, element, *carried)));
    // A value the user is editing on line stays, except during an upload and on a write answer.
    const auto& processes = context.OnlineProcessManager();
    const bool uploading = processes && processes->ActiveProcess() == framework::apUpload;
    const bool takesValue =
        !shownAlone && !keepsOwn &&
        ((element.StoredFlags() & sfOnlineEditPending) == 0 || uploading || bDownload);
    // The device value is part of the store that follows: a run notes the element before it.
    if (takesValue) framework::TellStoreNotes(element);
    // The device's value in the element's own form: a number that is the element's own on the
    // wire is the element's value, a text ends before its filling.
    const Variant declinedBefore = declined ? element.DeclinedFactorHeld() : Variant();
    element.StoreDeviceValue(&context, value);
    if (declined) element.NoteDeclinedFactor(declinedBefore);
    // A run's own value the converter no longer holds is what the run's write will send: a
    // change not yet sent until it does.
    if (heldByRun && !platform::VariantsEqual(element.TransientValue, element.DeviceValue)) {
        element.SetUnsentChange(true);
    }
    if (shownAlone) return;
    element.PersistentValue = Variant();
    if (takesValue) {
        element.StoreValue(&context, element.DeviceValue);
        // A value read into the data set, or a write answer's (a restore carries the
        // converter's own values, also the number a refused value's stand-in shows), is the
        // converter's: the project holds it now.
        if (!shownOnly) element.TakeGivenValue();
        // The data set holds the converter's value: nothing of it is left to send. Its mark
        // is derived (StatusFlags): the converter's own value earns none for its range, a code
        // its list lacks, or one the configuration cannot hold, does.
        element.SetUnsentChange(false);
    } else if (keepsOwn && !platform::VariantsEqual(element.TransientValue, element.DeviceValue)) {
        // The converter took what the request carried, the element holds another value (given
        // since, or given back by a Cancel), or the element declined what the converter holds:
        // that value is a change not yet sent.
        element.SetUnsentChange(true);
    }
}

// Reads one element's unit and value from the answer. False when the value could not be
// decoded, with why in `why`; what was stored before the failure (a unit byte) stays stored.
bool DecodeElementResponse(const DTMContext& context, ByteBuffer& buffer,
                           const HartTransaction& CommObj, clsDataElement& element, bool bDownload,
                           std::string& why) {
    try {
        if (!TakesPart(element, CommObj.CommandNumber, bDownload)) return true;

        const int32_t unitBefore = element.nUnit;
        const int32_t unitPosition =
            bDownload ? element.WriteUnitResponsePosition : element.ReadUnitResponsePosition;
        // An element a run holds as its own keeps its unit too: the converter's value is
        // counted in it.
        const bool heldByRun = framework::HeldByAnotherRun(element);
        uint8_t answeredUnit = 0;
        if (unitPosition >= 0) {
            buffer.SetPosition(unitPosition);
            answeredUnit = buffer.ReadByte();
            // The unit is part of the store that follows: a run notes the element before it.
            if (answeredUnit != 0 && !heldByRun) {
                framework::TellStoreNotes(element);
                element.nUnit = answeredUnit;
            }
        }

        const int32_t position =
            bDownload ? element.WriteResponsePosition : element.ReadResponsePosition;
        if (position < 0) return true;
        buffer.SetPosition(position);

        if (element.IsRecordHeader()) {
            // The echoed header must be there, but the request is built from the record's own
            // header: an answer never readdresses the record.
            buffer.ReadBytes(element.ValueTypeLength);
            return true;
        }

        const bool device = element.HARTParamReadCommand == kCmdReadWriteObject ||
                            element.HARTParamReadCommand == kCmdDeviceSpecific131;
        const std::optional<Variant> carried =
            bDownload ? CarriedValueOf(context, CommObj, element) : std::nullopt;
        if (device && bDownload && position > 0 && CodingTypeOf(element) != dvtBoolean) {
            // The answer to a device-specific write carries no values: the device holds what
            // was sent (in the element's scale and unit).
            const Variant sent =
                element.GetTypedValue(carried ? *carried : element.TransientValue, 0);
            if (sent.IsNull()) {
                why = "the value written is not one of its type";
                return false;
            }
            StoreDeviceValue(context, element, sent, bDownload, CommObj.ShownOnly, carried);
            return true;
        }

        Variant value = ReadValue(context, buffer, element, device);
        // The converter's own bytes of a number or date no conversion need give back bit for
        // bit (KeepConvertersBytes).
        std::vector<uint8_t> convertersBytes;
        if (const DataValueType type = CodingTypeOf(element);
            device && (type == dvtFloat || type == dvtDouble || type == dvtHartDate)) {
            const int32_t end = buffer.Position();
            buffer.SetPosition(position);
            convertersBytes = buffer.ReadBytes(end - position).BytesRef().Items;
        }
        if (value.IsEmpty()) {
            // A coding type without a decoding: the device's value is unknown.
            element.DeviceValue = Variant();
            why = "its coding has no decoding";
            return false;
        }
        if (element.ScalingFactor != 1.0f) {
            value = Variant(platform::CDbl(value) * static_cast<double>(element.ScalingFactor));
        }
        Variant typed = element.GetTypedValue(value, 0);
        if (typed.IsNull()) {
            why = "the value answered is not one of its type";
            return false;
        }
        if (heldByRun && answeredUnit != 0 && answeredUnit != element.nUnit) {
            typed = ValueInElementUnit(HartUnitsOf(context), element, typed, answeredUnit);
        }
        // The converter's number is its own, in a record the configuration uses or not, in or
        // out of its range: it is taken as it is, unmarked, and written back unchanged. Only a
        // user unit's factor no conversion can use is declined where its unit is not chosen:
        // the factor keeps what it shows, and its record is left out of every write.
        const bool declined =
            !bDownload && element.nUnit == unitBefore && element.DeclinesFactor(context, typed);
        StoreDeviceValue(context, element, typed, bDownload, CommObj.ShownOnly, carried, declined);
        // The converter's value is known again.
        if (!element.UndecodedDeviceValue().empty()) element.NoteUndecodedDeviceValue("");
        if (convertersBytes.empty()) {
            element.ForgetConvertersBytes();
        } else {
            element.KeepConvertersBytes(std::move(convertersBytes));
        }
        return true;
    } catch (const platform::VbError& error) {
        why = error.Number() == platform::vbErrSubscript
                  ? "the answer's " + std::to_string(buffer.Length()) +
                        " data bytes end before this value ends"
                  : error.Description();
        return false;
    }
}

std::string CommandErrorText(const DTMContext& context, const clsDataElement& element,
                             int32_t responseCode) {
    std::string text = element.GetStringFromCmdErrList(responseCode);
    if (text.empty()) {
        if (const DataElementRef tag = AsDataElement(context.Parameters()->Find(kTagElement))) {
            text = tag->GetStringFromCmdErrList(responseCode);
        }
    }
    return text;
}

// The status is one byte on the wire.
uint8_t DeviceStatusOf(const HartTransaction& CommObj) {
    return CommObj.DeviceStatus.IsEmpty()
               ? uint8_t{0}
               : static_cast<uint8_t>(platform::CInt(CommObj.DeviceStatus));
}

// Stores the field-device status in "DevState" with the communication-error and command-error
// fields of the request's element, and announces it when anything changed.
void UpdateDevState(DTMContext& context, const Variant& deviceStatus,
                    StatusFlagValue requestFlags) {
    const DataElementRef devState = AsDataElement(context.Parameters()->Find(kDevStateElement));
    if (!devState) return;
    constexpr StatusFlagValue kErrorFields = sfCommErrorMask | sfCmdErrorMask;
    const StatusFlagValue current = devState->StoredFlags();
    const StatusFlagValue next = (current & ~kErrorFields) | (requestFlags & kErrorFields);
    const Variant status(platform::CInt(deviceStatus));
    const bool changed = devState->TransientValue.IsEmpty() || devState->DeviceValue.IsEmpty() ||
                         !platform::VbEquals(status, devState->TransientValue) ||
                         !platform::VbEquals(status, devState->DeviceValue) ||
                         !devState->PersistentValue.IsEmpty() || next != current;
    if (!changed) return;
    devState->StoreValue(&context, status);
    devState->DeviceValue = status;
    devState->PersistentValue = Variant();
    devState->SetStatusFlags(next);
    context.Parameters()->DataChanged(devState, "");
}

}  // namespace

StatusFlagValue CommandErrorClass(int32_t ResponseCode) {
    return framework::HartCommandErrorClass(ResponseCode);
}

bool ReadElementResponse(DTMContext& DTMContext, const HartTransaction& CommObj, bool bDownload,
                         const DataElementRef& element, int32_t& BusyCount,
                         std::string* unreadable) {
    const int32_t responseCode = platform::CLng(CommObj.ResponseCode);
    const int32_t code = responseCode & 127;
    const StatusFlagValue errorClass = CommandErrorClass(responseCode);

    bool busy = false;
    if (code == kCodeBusy) {
        if (BusyCount >= kMaxBusyRepeats) {
            BusyCount = 0;
        } else {
            ++BusyCount;
            busy = true;
        }
    }
    // Classes 0, 1, 4 and 5 end a run of busy answers; the others leave the count.
    if ((errorClass & kCmdClassBusy) == 0) BusyCount = 0;

    // Busy and not-implemented answers carry no values. Any other class but 0 and warnings
    // reports the request as not carried out: a refused write did not change the device, and a
    // refused read's data are not the device's values, so nothing of either is stored.
    const bool answered = code != kCodeBusy && code != kCodeNotImplemented;
    const bool decode = errorClass == kCmdClassSuccess || errorClass == kCmdClassWarning;

    element->SetCmdErr(errorClass == kCmdClassSuccess
                           ? std::string()
                           : CommandErrorText(DTMContext, *element, responseCode));

    ByteBuffer buffer;
    buffer.SetData(CommObj.ResponseData);
    framework::Parameters& parameters = *DTMContext.Parameters();

    // Decodes one element (a single element or a member), sets its class and device status and
    // announces it. A value that could not be decoded is an error (class 5) also under a
    // warning: the element did not take it. A write answer ends the on-line edit where the
    // element still holds what the write carried, so that the next read shows the device's
    // value again; a value typed while the write was on the line is still to be sent, and a
    // read does not replace it.
    StatusFlagValue firstFailure = 0;
    // The first error of a change notice: the other members are still stored and announced.
    std::optional<platform::VbError> noticeError;
    const auto readOne = [&](const DataElementRef& one) {
        StatusFlagValue failure = 0;
        if (bDownload && HoldsCarriedValue(DTMContext, CommObj, *one)) {
            one->ClearStatusFlag(sfOnlineEditPending);
        }
        std::string why;
        if (decode && !DecodeElementResponse(DTMContext, buffer, CommObj, *one, bDownload, why)) {
            failure = kCmdClassTooFewBytes;
            if (firstFailure == 0) {
                firstFailure = failure;
                // A header is no value `show` takes: the request's own path names the record.
                if (unreadable) {
                    *unreadable =
                        (one->IsRecordHeader() ? std::string("its header") : NamedWithLabel(*one)) +
                        ": " + why;
                }
            }
        }
        if (answered) one->DeviceStatus = DeviceStatusOf(CommObj);
        one->SetStatusFlags((one->StoredFlags() & kAnswerClearMask) |
                            (failure != 0 ? failure : errorClass));
        try {
            parameters.DataChanged(one, "");
        } catch (const platform::VbError& error) {
            if (!noticeError) noticeError = error;
        } catch (const std::exception& error) {
            if (!noticeError) noticeError.emplace(platform::vbErrInvalidCall, error.what());
        }
    };

    if (!EndsWith(element->Name, "/")) {
        readOne(element);
    } else {
        // The members take the answer; the record element keeps its flags (the exchange engine
        // gives it the class of the answer) unless a member failed: the record stands for its
        // members, so their failure is the outcome of its transaction.
        const std::string cmdErr = element->CmdErr();
        for (const framework::DataElementPtr& item :
             parameters.GetParameterCollection(element->Name)) {
            const DataElementRef member = AsDataElement(item);
            if (!member || !TakesPart(*member, CommObj.CommandNumber, bDownload)) continue;
            member->SetCmdErr(cmdErr);
            readOne(member);
        }
        if (firstFailure != 0) {
            element->SetStatusFlags((element->StoredFlags() & ~sfCmdErrorMask) | firstFailure);
        }
    }

    if (!CommObj.DeviceStatus.IsEmpty() && answered) {
        UpdateDevState(DTMContext, CommObj.DeviceStatus, element->StoredFlags());
    }
    if (noticeError) {
        throw framework::ChangeNoticeError(noticeError->Number(), noticeError->Description(),
                                           noticeError->Source());
    }
    return busy;
}

bool ReadTransactionResponse(DTMContext& DTMContext, HartTransaction& CommObj, bool bDownload,
                             const framework::DataElementPtr& pda, int32_t& BusyCount) {
    CommObj.Unreadable.clear();
    if (CommObj.ResponseCode.IsEmpty()) return false;
    // The device's report of a damaged request, or an answer that does not echo the request's
    // address, is no answer to this request (the communication manager retries such answers and
    // never delivers one).
    const Variant& data = CommObj.ResponseData;
    if (framework::ReportsCommunicationError(platform::CLng(CommObj.ResponseCode)) ||
        (data.IsByteArray() && !framework::EchoesRequest(CommObj, data.BytesRef().Items))) {
        return false;
    }
    const DataElementRef element = AsDataElement(pda);
    if (!element) RaiseError(platform::vbErrTypeMismatch, "No data element");
    // A change notice that failed does not keep a busy answer from being repeated.
    std::optional<framework::ChangeNoticeError> noticeError;
    bool busy = false;
    try {
        busy = ReadElementResponse(DTMContext, CommObj, bDownload, element, BusyCount,
                                   &CommObj.Unreadable);
    } catch (const framework::ChangeNoticeError& error) {
        noticeError = error;
    }
    if (busy) {
        // A repeat that cannot be sent ends the run of busy answers.
        if (!DTMContext.CommunicationManager()->RepeatTransaction()) BusyCount = 0;
    }
    if (noticeError) throw *noticeError;
    return true;
}

void ForgetCarriedDeviceValues(DTMContext& DTMContext, const HartTransaction& CommObj) {
    const auto& parameters = DTMContext.Parameters();
    if (!parameters) return;
    for (const HartTransaction::CarriedValue& carried : CommObj.CarriedValues) {
        if (const DataElementRef element = AsDataElement(parameters->Find(carried.Element))) {
            element->DeviceValue = Variant();
        }
    }
}

double BytesToDouble(const Variant& bytes) {
    const std::vector<uint8_t>& items = bytes.BytesRef().Items;
    if (items.size() != 8) RaiseError(platform::vbErrSubscript, "A Double takes 8 bytes");
    uint64_t bits = 0;
    for (uint8_t byte : items) bits = (bits << 8) | byte;
    return std::bit_cast<double>(bits);
}

}  // namespace datamodel
