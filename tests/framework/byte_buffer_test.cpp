/*
 * Pins the byte coding of ByteBuffer against literal byte sequences: integers and singles,
 * three-byte dates, packed and plain texts, and raw byte arrays. Reads and writes share one
 * position that moves on with each of them, so a test that reads back what it wrote first sets the
 * position to 0. Failures arrive as VbError exceptions, which are turned into numbers so that a
 * test can go on and check that the failed call left content and position alone.
 */
#include "framework/byte_buffer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/vb_date.h"
#include "platform/vb_error.h"

namespace framework {
namespace {

using platform::Variant;
using Bytes = std::vector<uint8_t>;

// Gives 0 when the action ends normally, so an error that fails to appear shows up as a mismatch
// with the expected number. Exceptions of other types are not caught here and fail the test.
int ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const platform::VbError& e) {
        return e.Number();
    }
    return 0;
}

Variant DateOf(int y, int m, int d) {
    return Variant::FromDate(platform::DateSerialTime(y, m, d));
}

// The expected bytes are written out by hand and not read back through the buffer, since a byte
// order swapped in both directions would pass a round trip.
TEST(ByteBufferTest, TypedWritesAreMostSignificantByteFirst) {
    const struct {
        const char* what;
        std::function<void(ByteBuffer&)> write;
        // -16909061 is the complement of 0x01020304, giving FE FD FC FB: four different bytes, so
        // a swapped pair shows. Dates are day, month, year minus 1900, so 2005 becomes 105 and
        // 2155 becomes 255, the last year that fits in a byte.
        Bytes expected;
    } cases[] = {
        {"Byte", [](ByteBuffer& b) { b.WriteByte(0xAB); }, {0xAB}},
        {"UInt16", [](ByteBuffer& b) { b.WriteUInt16(0x1234); }, {0x12, 0x34}},
        {"UInt24", [](ByteBuffer& b) { b.WriteUInt24(0xFFFFFF); }, {0xFF, 0xFF, 0xFF}},
        {"Int16", [](ByteBuffer& b) { b.WriteInt16(-2); }, {0xFF, 0xFE}},
        {"Int24 min", [](ByteBuffer& b) { b.WriteInt24(-8388608); }, {0x80, 0, 0}},
        {"Int24 max", [](ByteBuffer& b) { b.WriteInt24(8388607); }, {0x7F, 0xFF, 0xFF}},
        {"Int32", [](ByteBuffer& b) { b.WriteInt32(-16909061); }, {0xFE, 0xFD, 0xFC, 0xFB}},
        {"UInt32 max",
         [](ByteBuffer& b) { b.WriteUInt32(4294967295.0); },
         {0xFF, 0xFF, 0xFF, 0xFF}},
        {"UInt32 rounds half to even", [](ByteBuffer& b) { b.WriteUInt32(2.5); }, {0, 0, 0, 2}},
        {"Single", [](ByteBuffer& b) { b.WriteSingle(1.0f); }, {0x3F, 0x80, 0, 0}},
        {"Single negative", [](ByteBuffer& b) { b.WriteSingle(-2.5f); }, {0xC0, 0x20, 0, 0}},
        {"Date", [](ByteBuffer& b) { b.WriteDate(DateOf(2005, 3, 3)); }, {3, 3, 105}},
        {"Date 1900", [](ByteBuffer& b) { b.WriteDate(DateOf(1900, 1, 1)); }, {1, 1, 0}},
        {"Date 2155", [](ByteBuffer& b) { b.WriteDate(DateOf(2155, 12, 31)); }, {31, 12, 255}},
        {"Date 0 is no date",
         [](ByteBuffer& b) { b.WriteDate(Variant::FromDate(0)); },
         {250, 0, 250}},
        {"Date text", [](ByteBuffer& b) { b.WriteDate(Variant("2024-02-29")); }, {29, 2, 124}},
        {"Bytes whole",
         [](ByteBuffer& b) {
             // A count of -1 stands for the whole array.
             b.WriteBytes(Variant::FromBytes({1, 2, 3}), -1);
         },
         {1, 2, 3}},
        {"Bytes counted",
         [](ByteBuffer& b) {
             b.WriteBytes(Variant::FromBytes({1, 2, 3}), 2);
         },
         {1, 2}},
        {"Bytes from numbers",
         [](ByteBuffer& b) {
             // Elements of different numeric types, here an Integer and a Double, each become one
             // byte.
             b.WriteBytes(Variant::FromArray({Variant(int16_t{7}), Variant(8.0)}));
         },
         {7, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ByteBuffer buffer;
        c.write(buffer);
        EXPECT_EQ(buffer.Bytes(), c.expected);
        // Starting from an empty buffer, position and length both equal the number of bytes
        // written.
        EXPECT_EQ(buffer.Position(), static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(buffer.Length(), static_cast<int32_t>(c.expected.size()));
    }
}

TEST(ByteBufferTest, TypedReadsDecodeWhatTheWritesCode) {
    ByteBuffer buffer;
    // The 26 bytes are read in one run of 1, 2, 3, 2, 3, 3, 4, 4 and 4 bytes. Each read starts
    // where the one before ended, so a wrong width spoils the values after it, and the final
    // position check catches a wrong total.
    buffer.SetData(Variant::FromBytes({0xAB, 0x12, 0x34, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0x80,
                                       0,    0,    0x7F, 0xFF, 0xFF, 0xFE, 0xFD, 0xFC, 0xFB,
                                       0xFF, 0xFF, 0xFF, 0xFF, 0xC0, 0x20, 0,    0}));
    EXPECT_EQ(buffer.ReadByte(), 0xAB);
    EXPECT_EQ(buffer.ReadUInt16(), 0x1234);
    EXPECT_EQ(buffer.ReadUInt24(), 0xFFFFFF);
    EXPECT_EQ(buffer.ReadInt16(), -2);  // FF FE
    EXPECT_EQ(buffer.ReadInt24(), -8388608);
    EXPECT_EQ(buffer.ReadInt24(), 8388607);
    EXPECT_EQ(buffer.ReadInt32(), -16909061);
    EXPECT_EQ(buffer.ReadUInt32(), 4294967295.0);
    EXPECT_EQ(buffer.ReadSingle(), -2.5f);
    EXPECT_EQ(buffer.Position(), buffer.Length());

    // With the top bit set, the value must still come back as positive 65279, not as a negative
    // Int16.
    buffer.SetData(Variant::FromBytes({0xFE, 0xFF}));
    EXPECT_EQ(buffer.ReadUInt16(), 0xFEFF);
}

// Most cases lie one step beyond a limit: 8388607 still fits an Int24, 8388608 does not; the years
// 1899 and 2156 would need the year bytes -1 and 256.
TEST(ByteBufferTest, ValuesOutsideTheirCodingRaiseOverflowAndWriteNothing) {
    const struct {
        const char* what;
        std::function<void(ByteBuffer&)> write;
    } cases[] = {
        {"Byte 256", [](ByteBuffer& b) { b.WriteByte(256); }},
        {"Byte -1", [](ByteBuffer& b) { b.WriteByte(-1); }},
        {"UInt16 65536", [](ByteBuffer& b) { b.WriteUInt16(65536); }},
        {"UInt24 negative", [](ByteBuffer& b) { b.WriteUInt24(-1); }},
        {"Int16 32768", [](ByteBuffer& b) { b.WriteInt16(32768); }},
        {"Int24 8388608", [](ByteBuffer& b) { b.WriteInt24(8388608); }},
        {"UInt32 negative", [](ByteBuffer& b) { b.WriteUInt32(-1); }},
        {"UInt32 2^32", [](ByteBuffer& b) { b.WriteUInt32(4294967296.0); }},
        {"Date 1899", [](ByteBuffer& b) { b.WriteDate(DateOf(1899, 12, 31)); }},
        {"Date 2156", [](ByteBuffer& b) { b.WriteDate(DateOf(2156, 1, 1)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ByteBuffer buffer;
        // The byte already present makes a partial write visible: after the error the buffer must
        // still hold just this 9, with the position behind it.
        buffer.WriteByte(9);
        EXPECT_EQ(ErrorOf([&] { c.write(buffer); }), platform::vbErrOverflow);
        EXPECT_EQ(buffer.Bytes(), Bytes{9});
        EXPECT_EQ(buffer.Position(), 1);
    }
}

// Writing produces 250, 0, 250 for "no date", but reading takes 250, 250, 250 as well. The markers
// have to be recognised before days and months roll over, or they would turn into real dates.
TEST(ByteBufferTest, DatesReadBothNoDateMarkersAndRollOver) {
    const struct {
        Bytes bytes;
        double expected;
    } cases[] = {
        {{250, 250, 250}, 0},
        {{250, 0, 250}, 0},
        {{3, 3, 105}, platform::DateSerialTime(2005, 3, 3)},
        {{0, 3, 105}, platform::DateSerialTime(2005, 2, 28)},  // day 0: last of February
        {{1, 13, 100}, platform::DateSerialTime(2001, 1, 1)},  // month 13: next January
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        ByteBuffer buffer;
        buffer.SetData(Variant::FromBytes(c.bytes));
        const Variant date = buffer.ReadDate(0);
        // "No date" also comes back typed as a date, with the value 0, and not as an Empty
        // variant.
        EXPECT_EQ(date.VarType(), platform::vbDate);
        EXPECT_EQ(date.NumericValue(), c.expected);
    }
}

TEST(ByteBufferTest, PackedAsciiPutsFourCharactersInThreeBytes) {
    ByteBuffer buffer;
    // The second argument counts bytes, not characters. A to D have the six-bit codes 1 to 4:
    // 000001 000010 000011 000100, regrouped into eights, gives 04 20 C4.
    buffer.WriteString("ABCD", 3, false);
    EXPECT_EQ(buffer.Bytes(), (Bytes{0x04, 0x20, 0xC4}));

    // Lower case goes out in upper case; characters without a code as "?"; the rest is spaces.
    const struct {
        // Six bytes hold eight characters, so "tag" is followed by five spaces; 24 bytes hold 32,
        // so the 40 X are cut.
        std::string text;
        int32_t bytes;
        std::string readBack;
    } cases[] = {
        {"HART TAG", 6, "HART TAG"}, {"tag", 6, "TAG     "},
        {"a~b", 3, "A?B "},          {std::string(40, 'X'), 24, std::string(32, 'X')},
        {"@_ ?", 3, "@_ ?"},         {"ABCDEFGHIJ", 7, "ABCDEFGHI"},  // 56 bits hold 9 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ByteBuffer packed;
        packed.WriteString(c.text, c.bytes, false);
        EXPECT_EQ(packed.Length(), c.bytes);
        // The write left the position at the end, where a read would find no bytes.
        packed.SetPosition(0);
        EXPECT_EQ(packed.ReadString(c.bytes, false), c.readBack);
    }
}

TEST(ByteBufferTest, PlainTextsAreFilledWithZerosOrCut) {
    ByteBuffer buffer;
    buffer.WriteString("AB", 4, true);
    buffer.WriteString("CDEF", 2, true);
    EXPECT_EQ(buffer.Bytes(), (Bytes{'A', 'B', 0, 0, 'C', 'D'}));
    buffer.SetPosition(0);
    // The zeros used as filling are part of the text read back. The explicit length 4 is needed
    // because a string built from the literal alone would stop at the first zero.
    EXPECT_EQ(buffer.ReadString(4, true), std::string("AB\0\0", 4));
}

TEST(ByteBufferTest, PositionExtendsWritesAndGuardsReads) {
    ByteBuffer buffer;
    // The position may be set beyond the end; the following write fills the gap with zeros.
    buffer.SetPosition(3);
    buffer.WriteUInt16(0x0102);
    EXPECT_EQ(buffer.Bytes(), (Bytes{0, 0, 0, 1, 2}));
    buffer.SetPosition(1);
    buffer.WriteByte(7);  // overwrites in place
    EXPECT_EQ(buffer.Bytes(), (Bytes{0, 7, 0, 1, 2}));

    const Variant data = buffer.Data();
    ASSERT_TRUE(data.IsByteArray());
    EXPECT_EQ(data.LBound(), 0);
    EXPECT_EQ(data.BytesRef().Items, buffer.Bytes());

    buffer.SetPosition(3);
    // Two bytes are left at position 3, too few for a three-byte read. It fails without moving the
    // position, so the next read can still fetch both.
    EXPECT_EQ(ErrorOf([&] { buffer.ReadUInt24(); }), platform::vbErrSubscript);
    EXPECT_EQ(buffer.Position(), 3);
    EXPECT_EQ(buffer.ReadBytes(2).BytesRef().Items, (Bytes{1, 2}));
    EXPECT_EQ(ErrorOf([&] { buffer.ReadByte(); }), platform::vbErrSubscript);
    EXPECT_EQ(ErrorOf([&] { buffer.SetPosition(-1); }), platform::vbErrInvalidCall);

    buffer.SetData(Variant::FromBytes({9}, 1));  // any lower bound; the position starts over
    EXPECT_EQ(buffer.Position(), 0);
    EXPECT_EQ(buffer.ReadByte(), 9);
    // An Empty variant clears the buffer, while a text is refused as a type mismatch.
    buffer.SetData(Variant());
    EXPECT_EQ(buffer.Length(), 0);
    EXPECT_EQ(ErrorOf([&] { buffer.SetData(Variant("text")); }), platform::vbErrTypeMismatch);
    // A count larger than the source array is an error; the missing byte is not filled up.
    EXPECT_EQ(ErrorOf([&] {
                  buffer.WriteBytes(Variant::FromBytes({1, 2}), 3);
              }),
              platform::vbErrSubscript);
}

}  // namespace
}  // namespace framework
