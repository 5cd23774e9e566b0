/*
 * Builds the record and header elements that command 128 and 129 requests are made from. Each
 * creator completes the name, packs the object address into the header bytes, has CreateRecordPair
 * add both elements, and then replaces creation defaults on the returned pair with its own modes,
 * commands and positions.
 */
#include "datamodel/device_records.h"

#include <vector>

#include "datamodel/element_creation.h"
#include "platform/vb_error.h"

namespace datamodel {

namespace {

constexpr int16_t kCommand128 = 128;
constexpr int16_t kCommand129 = 129;

// The trailing slash makes the request builder treat an element as a record and gather its
// members, so "abc" becomes "abc/" while "abc/" stays.
std::string RecordPath(std::string name) {
    if (!name.ends_with("/")) name += "/";
    return name;
}

// The record element and its header member; returns both for the flavour's settings.
std::pair<DataElementRef, DataElementRef> CreateRecordPair(framework::Parameters& Parameters,
                                                           const std::string& path,
                                                           std::vector<uint8_t> headerBytes) {
    DataElementRef record = CreateDataElement(Parameters, path, platform::Variant(), dvtNone, -1);
    DataElementRef header =
        CreateDataElement(Parameters, path + "header",
                          platform::Variant::FromBytes(std::move(headerBytes)), dvtByteArray, 5);
    return {record, header};
}

}  // namespace

// 1544 splits into 6 here and 8 in LowByteOf, since 6 * 256 + 8 = 1544.
uint8_t HighByteOf(int32_t Number) {
    return static_cast<uint8_t>((Number / 256) & 0xFF);
}

uint8_t LowByteOf(int32_t Number) {
    return static_cast<uint8_t>(Number % 256);
}

void CreateGdcRecord(framework::Parameters& Parameters, std::string RecordName, bool bReadOnly,
                     int32_t ObjectNumber, uint8_t SubNumber, uint8_t LengthByte) {
    const std::string path = RecordPath(std::move(RecordName));
    auto [record, header] = CreateRecordPair(
        Parameters, path,
        {HighByteOf(ObjectNumber), LowByteOf(ObjectNumber), SubNumber, 0, LengthByte});
    record->ElementMode = bReadOnly ? emUpload : emUpload | emDownload;
    record->HARTParamReadCommand = kCommand128;
    // Set even for a read-only record: the request builder checks the write command on reads too
    // before it fills header byte 4 with the count of following bytes.
    record->HARTParamWriteCommand = kCommand128;

    header->ElementMode = emMarksDataSetChanged;
    header->HARTParamReadCommand = kCommand128;
    header->HARTParamWriteCommand = kCommand128;
    header->ReadResponsePosition = 0;
    header->WriteRequestPosition = 0;
    header->WriteResponsePosition = 0;
}

void CreateGdcWriteRecord(framework::Parameters& Parameters, std::string RecordName,
                          int32_t ObjectNumber, uint8_t SubNumber, uint8_t LengthByte) {
    const std::string path = RecordPath(std::move(RecordName));
    auto [record, header] = CreateRecordPair(
        Parameters, path,
        {HighByteOf(ObjectNumber), LowByteOf(ObjectNumber), SubNumber, 0, LengthByte});
    record->ElementMode = emDeviceCommand;
    // The read command stays -1, so no read request is built for this record.
    record->HARTParamWriteCommand = kCommand128;

    header->ElementMode = emMarksDataSetChanged;
    header->HARTParamWriteCommand = kCommand128;
    header->WriteRequestPosition = 0;
    header->WriteResponsePosition = 0;
}

void CreateGdcCmd129Record(framework::Parameters& Parameters, std::string RecordName,
                           bool /*bReadOnly*/, int32_t ObjectNumber, uint8_t SubNumber,
                           const platform::Variant& CommandCode, uint8_t LengthByte) {
    // Converted before any element is created, so a failing conversion leaves the container as it
    // was.
    const uint8_t code = platform::CByte(CommandCode);
    // Held in 32 bits so that a sum above 255 shows before narrowing: 1544 gives 6 + 128 = 134,
    // while 32768 gives 256.
    const int32_t high = HighByteOf(ObjectNumber) + 128;
    if (high > 255 || ObjectNumber < 0) {
        platform::RaiseError(platform::vbErrOverflow, "Object number too large for command 129");
    }
    const std::string path = RecordPath(std::move(RecordName));
    // On a write the builder replaces byte 3 in command-128 records only, so the command code goes
    // out as stored here.
    auto [record, header] = CreateRecordPair(
        Parameters, path,
        {static_cast<uint8_t>(high), LowByteOf(ObjectNumber), SubNumber, code, LengthByte});
    record->ElementMode = emDeviceCommand;
    record->HARTParamReadCommand = kCommand129;
    record->HARTParamWriteCommand = kCommand129;

    header->ElementMode = emDeviceCommand;
    header->HARTParamReadCommand = kCommand129;
    header->HARTParamWriteCommand = kCommand129;
    header->ReadResponsePosition = 0;
    header->WriteRequestPosition = 0;
    header->WriteResponsePosition = 0;
    header->RequiredUserLevel = 2;
}

void SetCmd128Access(clsDataElement& Element, int32_t Position) {
    Element.HARTParamReadCommand = kCommand128;
    // Positions count from the start of the header, so a 4-byte value at 5 puts the next one at 9.
    // Position must fit a signed 16-bit number.
    Element.ReadResponsePosition = static_cast<int16_t>(Position);
    Element.HARTParamWriteCommand = kCommand128;
    Element.WriteRequestPosition = static_cast<int16_t>(Position);
    Element.WriteResponsePosition = static_cast<int16_t>(Position);
}

}  // namespace datamodel
