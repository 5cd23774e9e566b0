/*
 * Checks the elements built for HART commands 128 and 129: a record, whose name ends in a slash,
 * and its "header" element, whose five initial bytes address the object in the device. Each test
 * creates records in the fixture's container, fetches them by name and compares modes, commands,
 * byte positions and user levels. Value members are added separately and placed behind the header
 * bytes through SetCmd128Access.
 */
#include "datamodel/device_records.h"

#include <gtest/gtest.h>

#include "datamodel_fixture.h"
#include "platform/vb_error.h"

namespace datamodel_test {
namespace {

using datamodel::AsDataElement;
using platform::Variant;

class DeviceRecordsTest : public DataModelTest {
  protected:
    datamodel::DataElementRef Get(const std::string& name) {
        return AsDataElement(Params().Item(name));
    }
    // Appends "header" directly, so the record name must be passed with its trailing slash.
    std::vector<uint8_t> HeaderBytes(const std::string& record) {
        return Get(record + "header")->InitialValue.BytesRef().Items;
    }
};

// Splits a number into two bytes, high byte first in the header. 14004 is 54 * 256 + 180, which
// gives 0x36 and 0xB4; 255 and 256 lie on either side of the carry into the high byte.
TEST(ObjectNumberBytesTest, HighAndLowByte) {
    const struct {
        int32_t number;
        uint8_t high;
        uint8_t low;
    } cases[] = {{0, 0, 0}, {255, 0, 255}, {256, 1, 0}, {14004, 0x36, 0xB4}, {65535, 255, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(datamodel::HighByteOf(c.number), c.high);
        EXPECT_EQ(datamodel::LowByteOf(c.number), c.low);
    }
}

TEST_F(DeviceRecordsTest, Command128RecordAndHeader) {
    // This name is given without a slash and the next two with one. All are found with exactly
    // one, so creation adds the slash only where it is missing.
    datamodel::CreateGdcRecord(Params(), "p14004_32_hart_tag", false, 14004, 33, 0);
    datamodel::CreateGdcRecord(Params(), "TC_mass_flow/", true, 14004, 33, 0);
    datamodel::CreateGdcRecord(Params(), "CC048_Over_GDC/", true, 32765, 29, 0);
    // The bytes are the number's high and low byte, the next argument (33 is 0x21), a zero, and
    // the last argument, here 0.
    EXPECT_EQ(HeaderBytes("p14004_32_hart_tag/"), (std::vector<uint8_t>{0x36, 0xB4, 0x21, 0, 0}));
    EXPECT_EQ(HeaderBytes("CC048_Over_GDC/"), (std::vector<uint8_t>{0x7F, 0xFD, 29, 0, 0}));

    auto record = Get("p14004_32_hart_tag/");
    EXPECT_EQ(record->ElementMode, 3);
    EXPECT_EQ(record->ValueType, 0);
    EXPECT_EQ(record->HARTParamReadCommand, 128);
    EXPECT_EQ(record->HARTParamWriteCommand, 128);
    // The record has no read position of its own; the header at position 0 does.
    EXPECT_EQ(record->ReadResponsePosition, -1);
    EXPECT_EQ(record->RequiredUserLevel, 1);
    auto readOnly = Get("TC_mass_flow/");
    // The flag true turns mode 3 into mode 1, but the write command stays 128. Code that decides
    // about writing therefore cannot go by the command alone.
    EXPECT_EQ(readOnly->ElementMode, 1);
    EXPECT_EQ(readOnly->HARTParamWriteCommand, 128);

    auto header = Get("p14004_32_hart_tag/header");
    EXPECT_TRUE(header->IsRecordHeader());
    EXPECT_EQ(header->ValueType, 1);
    EXPECT_EQ(header->ValueTypeLength, 5);
    EXPECT_EQ(header->ElementMode, 16);
    EXPECT_EQ(header->HARTParamReadCommand, 128);
    EXPECT_EQ(header->HARTParamWriteCommand, 128);
    EXPECT_EQ(header->ReadResponsePosition, 0);
    EXPECT_EQ(header->WriteRequestPosition, 0);
    EXPECT_EQ(header->WriteResponsePosition, 0);
    EXPECT_EQ(header->RequiredUserLevel, 1);
    // Record first, header after it, in the container's order.
    EXPECT_EQ(Params().Snapshot()[0], record);
    // Code that walks the container meets the record before its parts, so the order of the two
    // creation steps matters.
    EXPECT_EQ(Params().Snapshot()[1], header);
}

TEST_F(DeviceRecordsTest, WriteRecordHasNoReadCommand) {
    datamodel::CreateGdcWriteRecord(Params(), "p32767_28_kopiere_parameterblock", 32767, 29, 0);
    auto record = Get("p32767_28_kopiere_parameterblock/");
    EXPECT_EQ(record->ElementMode, 4);
    // -1 means that there is no read command. The header follows suit and loses its read position
    // too, but keeps its write positions.
    EXPECT_EQ(record->HARTParamReadCommand, -1);
    EXPECT_EQ(record->HARTParamWriteCommand, 128);
    auto header = Get("p32767_28_kopiere_parameterblock/header");
    EXPECT_EQ(header->ElementMode, 16);
    EXPECT_EQ(header->HARTParamReadCommand, -1);
    EXPECT_EQ(header->ReadResponsePosition, -1);
    EXPECT_EQ(header->HARTParamWriteCommand, 128);
    EXPECT_EQ(header->WriteRequestPosition, 0);
    EXPECT_EQ(header->WriteResponsePosition, 0);
}

TEST_F(DeviceRecordsTest, Command129SystemRecord) {
    datamodel::CreateGdcCmd129Record(Params(), "WARMSTART/", false, 0, 0, Variant(3), 0);
    // The top bit of the first byte is set on top of the number, so number 0 gives 0x80. The code
    // 3 comes fourth.
    EXPECT_EQ(HeaderBytes("WARMSTART/"), (std::vector<uint8_t>{0x80, 0, 0, 3, 0}));
    auto record = Get("WARMSTART/");
    EXPECT_EQ(record->ElementMode, 4);
    EXPECT_EQ(record->HARTParamReadCommand, 129);
    EXPECT_EQ(record->RequiredUserLevel, 1);
    auto header = Get("WARMSTART/header");
    // Unlike a command 128 header, which has mode 16, this one shares mode 4 with its record, and
    // it requires user level 2 where the record requires 1.
    EXPECT_EQ(header->ElementMode, 4);
    EXPECT_EQ(header->HARTParamReadCommand, 129);
    EXPECT_EQ(header->HARTParamWriteCommand, 129);
    EXPECT_EQ(header->ReadResponsePosition, 0);
    EXPECT_EQ(header->RequiredUserLevel, 2);

    datamodel::CreateGdcCmd129Record(Params(), "INFO_TEXT", true, 0x1234, 5, Variant("7"), 9);
    // 0x12 with the top bit set becomes 0x92. The code arrives as the text "7" and is converted to
    // the byte 7.
    EXPECT_EQ(HeaderBytes("INFO_TEXT/"), (std::vector<uint8_t>{0x92, 0x34, 5, 7, 9}));

    // Two values just out of range: code 256 does not fit a byte, and number 32768 needs the bit
    // that the header sets itself, so 32767 is the limit.
    const size_t before = Params().Count();
    for (const auto& [number, code] :
         {std::pair<int32_t, Variant>{0, Variant(256)}, {32768, Variant(1)}}) {
        try {
            datamodel::CreateGdcCmd129Record(Params(), "BAD/", false, number, 0, code, 0);
            FAIL() << "accepted " << number;
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.Number(), platform::vbErrOverflow);
        }
    }
    // The checks must come before the first element is added; otherwise a refused call would leave
    // a record without a header.
    EXPECT_EQ(Params().Count(), before);
}

TEST_F(DeviceRecordsTest, Cmd128AccessAddressesAValueMember) {
    datamodel::CreateGdcRecord(Params(), "p1_32_x", false, 1, 33, 0);
    auto member = Create("p1_32_x/p1_32_x", Variant(0.0F), 8);
    // The header fills bytes 0 to 4, so the first value starts at 5. One call sets both commands
    // and all three positions but leaves the unit position at -1.
    datamodel::SetCmd128Access(*member, 5);
    EXPECT_EQ(member->HARTParamReadCommand, 128);
    EXPECT_EQ(member->HARTParamWriteCommand, 128);
    EXPECT_EQ(member->ReadResponsePosition, 5);
    EXPECT_EQ(member->WriteRequestPosition, 5);
    EXPECT_EQ(member->WriteResponsePosition, 5);
    EXPECT_EQ(member->ReadUnitResponsePosition, -1);
    EXPECT_FALSE(member->IsRecordHeader());
}

}  // namespace
}  // namespace datamodel_test
