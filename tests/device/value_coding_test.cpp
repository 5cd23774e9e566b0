// The simulator's own value coding, against byte patterns worked out by hand.

#include "device/value_coding.h"

#include <gtest/gtest.h>

#include <string>

#include "hart/hart_test_util.h"
#include "platform/vb_date.h"

namespace {

using device::ValueFormat;
using hart_test::Hex;
using platform::Variant;

// Each row gives a format, a value and the expected bytes as hex. The loop encodes the value once
// and checks both the bytes and their count, so a new value type needs only a new row.
TEST(DeviceValueCodingTest, RecordValuesGoLeastSignificantByteFirst) {
    struct Case {
        const char* what;
        ValueFormat format;
        Variant value;
        const char* bytes;
    };
    // The rows also pin down the conversions. The date's last byte counts years from 1900, so 2005
    // is 105, hex 69. A date of 0 has its own pattern, FA 00 FA. The text "513" is read as a
    // number, 0x0201, and goes out as 01 02. A scalar fills each byte of a byte array, and an
    // empty value gives zeros. Packed "abcd" is filled with blanks, code 32; the four bytes hold
    // five whole characters and the top two bits of the sixth.
    const Case cases[] = {
        {"byte", {device::kTypeUInt8}, Variant(int32_t{200}), "C8"},
        {"unsigned 16", {device::kTypeUInt16}, Variant(int32_t{0x1234}), "34 12"},
        {"unsigned 24", {device::kTypeUInt24}, Variant(int32_t{0x123456}), "56 34 12"},
        {"signed 16", {device::kTypeInt16}, Variant(int32_t{-2}), "FE FF"},
        {"signed 24", {device::kTypeInt24}, Variant(int32_t{-8388608}), "00 00 80"},
        {"signed 32", {device::kTypeInt32}, Variant(int32_t{-1}), "FF FF FF FF"},
        {"unsigned 32", {device::kTypeUInt32}, Variant(4294967295.0), "FF FF FF FF"},
        {"single", {device::kTypeFloat}, Variant(293.15), "33 93 92 43"},
        {"double", {device::kTypeDouble}, Variant(1.0), "00 00 00 00 00 00 F0 3F"},
        {"boolean True", {device::kTypeBoolean}, Variant(true), "FF"},
        {"date",
         {device::kTypeDate},
         Variant::FromDate(platform::DateSerialTime(2005, 3, 3)),
         "03 03 69"},
        {"no date", {device::kTypeDate}, Variant::FromDate(0), "FA 00 FA"},
        {"plain text, filled with blanks",
         {device::kTypeText, 6, false},
         Variant("TAG"),
         "54 41 47 20 20 20"},
        {"plain text, cut", {device::kTypeText, 2, false}, Variant("TAG"), "54 41"},
        // Windows-1252, one byte per character: "³" is B3, "€" is 80.
        {"plain text in the code page",
         {device::kTypeText, 7, false},
         Variant("kg/m\u00B3"),
         "6B 67 2F 6D B3 20 20"},
        {"euro sign and a character the code page lacks",
         {device::kTypeText, 3, false},
         Variant("\u20AC\u2074a"),
         "80 3F 61"},
        // 6 packed characters take 4.5 bytes, rounded to the even 4.
        {"packed text", {device::kTypeText, 6, true}, Variant("abcd"), "04 20 C4 82"},
        {"byte array from a scalar", {device::kTypeBytes, 3}, Variant(int32_t{7}), "07 07 07"},
        {"empty byte array", {device::kTypeBytes, 2}, Variant(), "00 00"},
        {"number text", {device::kTypeUInt16}, Variant("513"), "01 02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto bytes = device::EncodeRecordValue(c.format, c.value);
        EXPECT_EQ(Hex(bytes), c.bytes);
        // RecordWidth must agree with what the encoder really produces, also where text is filled,
        // cut or packed: 6 packed characters give 4, not 5.
        EXPECT_EQ(bytes.size(), device::RecordWidth(c.format));
    }
}

// Decoding is not a strict mirror of encoding: it also accepts bytes the encoder would not write,
// and it drops the filling of texts.
TEST(DeviceValueCodingTest, DecodingReadsWhatEncodingWrote) {
    using device::DecodeRecordValue;
    // The top bit of the third byte is the sign and must be extended: 0x800000 is -8388608, and
    // 0x7FFFFF below is the largest positive value.
    EXPECT_EQ(DecodeRecordValue({device::kTypeInt24}, hart_test::Bytes("00 00 80")).NumericValue(),
              -8388608);
    EXPECT_EQ(DecodeRecordValue({device::kTypeInt24}, hart_test::Bytes("FF FF 7F")).NumericValue(),
              8388607);
    // All bits set must stay 4294967295 and not turn into -1.
    EXPECT_EQ(
        DecodeRecordValue({device::kTypeUInt32}, hart_test::Bytes("FF FF FF FF")).NumericValue(),
        4294967295.0);
    // Zero bytes and blanks at the end are both dropped, even when mixed.
    EXPECT_EQ(
        DecodeRecordValue({device::kTypeText, 7, false}, hart_test::Bytes("6B 67 2F 73 00 00 20"))
            .StringRef(),
        "kg/s");
    EXPECT_EQ(DecodeRecordValue({device::kTypeText, 5, false}, hart_test::Bytes("6B 67 2F 6D B3"))
                  .StringRef(),
              "kg/m\u00B3");
    // Byte 81 has no character in Windows-1252 and comes back as U+0081, so reading does not fail
    // or substitute "?" as encoding does.
    EXPECT_EQ(
        DecodeRecordValue({device::kTypeText, 3, false}, hart_test::Bytes("80 81 E9")).StringRef(),
        "\u20AC\u0081\u00E9");
    // 8 packed characters take 48 bits, which is 6 bytes. The two blanks that fill up "FT-101" are
    // removed by DecodeRecordValue; UnpackAscii on its own keeps them.
    EXPECT_EQ(
        DecodeRecordValue({device::kTypeText, 8, true}, device::PackAscii("FT-101", 6)).StringRef(),
        "FT-101");
    // This pattern differs from the FA 00 FA that encoding writes for no date, yet it must also
    // read as 0.
    EXPECT_EQ(DecodeRecordValue({device::kTypeDate}, hart_test::Bytes("FA FA FA")).NumericValue(),
              0);
    // A Single needs four bytes; with two the result is an empty Variant, not a number made from
    // part of the data.
    EXPECT_TRUE(DecodeRecordValue({device::kTypeFloat}, hart_test::Bytes("00 00")).IsEmpty());
}

TEST(DeviceValueCodingTest, PackedAsciiOfTheHartStandard) {
    // "A" to "D" are the six-bit codes 1 to 4: 000001 000010 000011 000100.
    EXPECT_EQ(Hex(device::PackAscii("ABCD", 3)), "04 20 C4");
    EXPECT_EQ(device::UnpackAscii(hart_test::Bytes("04 20 C4")), "ABCD");
    // Lower case goes in upper case, characters outside " " to "_" as "?".
    EXPECT_EQ(device::UnpackAscii(device::PackAscii("ab{~", 3)), "AB??");
    EXPECT_EQ(device::UnpackAscii(device::PackAscii("HART TAG", 6)), "HART TAG");
    // 6 bytes hold 8 characters, so an empty text comes back as 8 blanks.
    EXPECT_EQ(device::UnpackAscii(device::PackAscii("", 6)), "        ");
    // The second argument of PackAscii counts bytes, not characters: 24 bytes have room for 32
    // characters.
    EXPECT_EQ(device::PackAscii("X", 24).size(), 24u);
}

}  // namespace
