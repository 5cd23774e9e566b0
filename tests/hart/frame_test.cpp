/*
 * Checks the HART frame encoder and decoder against byte strings written out in full. A frame here
 * is a run of 0xFF preambles, a delimiter, a short (one byte) or long (five byte) address,
 * command, byte count, data and a check byte. EncodeRequest and EncodeResponse build frames;
 * DecodeRequest and DecodeResponse read them back, the latter also against the address that was
 * asked. Damaged input comes back as a DecodeError in the result, whereas arguments that cannot be
 * encoded throw. The last tests feed cut and random bytes to show that decoding stays within its
 * input.
 */
#include "hart/frame.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "hart_test_util.h"

namespace {

using hart::Address;
using hart::DecodeError;
using hart::LongAddress;
using hart::ShortAddress;
using hart_test::Bytes;
using hart_test::Hex;

// Manufacturer 0x2A, device type 0x5C, device id 0x123456, as the primary master sends it.
const LongAddress kDevice{true, false, 0x2A, 0x5C, 0x123456};

// Check bytes below were worked out by hand, not by the code under test.
TEST(HartFrameTest, RequestsMatchGoldenFrames) {
    struct Case {
        const char* Name;
        Address To;
        uint8_t Command;
        std::vector<uint8_t> Data;
        const char* Wire;
    };
    // The check byte is the XOR of the bytes from the delimiter on: 02 ^ 80 ^ 00 ^ 00 = 82. In the
    // long address the first byte joins the master bit and the manufacturer, 0x80 | 0x2A = 0xAA.
    const Case cases[] = {
        {"command 0, short frame, polling address 0",
         ShortAddress{},
         0,
         {},
         "FF FF FF FF FF 02 80 00 00 82"},
        {"command 0, secondary master, polling address 5",
         ShortAddress{false, false, 5},
         0,
         {},
         "FF FF FF FF FF 02 05 00 00 07"},
        {"command 3, long frame", kDevice, 3, {}, "FF FF FF FF FF 82 AA 5C 12 34 56 03 00 07"},
        {"command 128 with a 5-byte header", kDevice, 128, Bytes("36 B4 00 40 00"),
         "FF FF FF FF FF 82 AA 5C 12 34 56 80 05 36 B4 00 40 00 43"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(Hex(hart::EncodeRequest(c.To, c.Command, c.Data)), c.Wire);
        // And the slave side reads back what was sent.
        const auto request = hart::DecodeRequest(Bytes(c.Wire));
        ASSERT_TRUE(request.Ok()) << hart::DecodeErrorName(request.Error);
        EXPECT_TRUE(hart::AddressMatches(request.Addr, c.To));
        EXPECT_EQ(request.Command, c.Command);
        EXPECT_EQ(request.Data, c.Data);
        EXPECT_EQ(request.Preambles, 5u);
    }
}

TEST(HartFrameTest, ResponsesMatchGoldenFramesAndParseBack) {
    const char* const kCommand0 =
        "FF FF FF FF FF 06 80 00 0E 00 00 FE 2A 5C 05 05 01 01 08 00 12 34 56 78";
    const auto command0Data = Bytes("FE 2A 5C 05 05 01 01 08 00 12 34 56");
    // Byte count 0x0E is 14: two status bytes plus the 12 data bytes.
    EXPECT_EQ(Hex(hart::EncodeResponse(ShortAddress{}, 0, 0x00, 0x00, command0Data)), kCommand0);

    const auto answer0 = hart::DecodeResponse(Bytes(kCommand0), Address{ShortAddress{}});
    ASSERT_TRUE(answer0.Ok()) << hart::DecodeErrorName(answer0.Error);
    EXPECT_EQ(answer0.Command, 0);
    EXPECT_EQ(answer0.Response.Data, command0Data);
    // FromCommand0 takes manufacturer and device type from data bytes 1 and 2 and the id from
    // bytes 9 to 11, counted from 0, and the address it gives has the primary master bit set.
    EXPECT_EQ(LongAddress::FromCommand0(answer0.Response.Data), kDevice);

    // Command 3 answer: response code 0, device status 0x10, then 4 data bytes.
    const char* const kCommand3 = "FF FF FF FF FF 86 AA 5C 12 34 56 03 06 00 10 41 20 00 00 74";
    EXPECT_EQ(Hex(hart::EncodeResponse(kDevice, 3, 0x00, 0x10, Bytes("41 20 00 00"))), kCommand3);
    const auto answer3 = hart::DecodeResponse(Bytes(kCommand3), Address{kDevice});
    ASSERT_TRUE(answer3.Ok()) << hart::DecodeErrorName(answer3.Error);
    EXPECT_EQ(answer3.Command, 3);
    EXPECT_EQ(answer3.Response.ResponseCode, 0x00);
    EXPECT_EQ(answer3.Response.DeviceStatus, 0x10);
    EXPECT_EQ(answer3.Response.Data, Bytes("41 20 00 00"));
}

TEST(HartFrameTest, AddressBytesCarryMasterBurstAndSixBitsOfTheManufacturer) {
    const LongAddress wide{false, true, 0xFF, 0x01, 0xAB123456};
    const auto bytes = wide.Bytes();
    // 0xFF keeps its low six bits, 0x3F; burst adds 0x40 and the secondary master leaves 0x80
    // clear, giving 0x7F. The id keeps three bytes, so 0xAB is lost.
    EXPECT_EQ(Hex({bytes.begin(), bytes.end()}), "7F 01 12 34 56");
    const auto back = LongAddress::FromBytes(bytes);
    EXPECT_EQ(back, (LongAddress{false, true, 0x3F, 0x01, 0x123456}));

    // 0xC7 is 0x80 (primary master) + 0x40 (burst) + 7. In the next check the polling address 0xFF
    // is cut to 0x3F, and 0x80 | 0x3F = 0xBF.
    EXPECT_EQ(ShortAddress::FromByte(0xC7), (ShortAddress{true, true, 7}));
    EXPECT_EQ((ShortAddress{true, false, 0xFF}).Byte(), 0xBF);

    // Command 0 data shorter than 12 bytes names no address.
    EXPECT_FALSE(LongAddress::FromCommand0(Bytes("FE 2A 5C 05 05 01 01 08 00 12 34")));
}

TEST(HartFrameTest, AddressMatchIgnoresTheBurstBitOnly) {
    LongAddress burst = kDevice;
    burst.Burst = true;
    LongAddress secondary = kDevice;
    secondary.PrimaryMaster = false;
    LongAddress otherId = kDevice;
    otherId.DeviceId = 0x123457;
    LongAddress upperManufacturerBits = kDevice;
    upperManufacturerBits.ManufacturerId |= 0xC0;  // not on the wire

    EXPECT_TRUE(hart::AddressMatches(burst, kDevice));
    EXPECT_TRUE(hart::AddressMatches(upperManufacturerBits, kDevice));
    // The master bit does count: an answer meant for the other master must not be taken as one's
    // own.
    EXPECT_FALSE(hart::AddressMatches(secondary, kDevice));
    EXPECT_FALSE(hart::AddressMatches(otherId, kDevice));
    EXPECT_FALSE(hart::AddressMatches(ShortAddress{}, kDevice));
    EXPECT_TRUE(hart::AddressMatches(ShortAddress{true, true, 3}, ShortAddress{true, false, 3}));
    EXPECT_FALSE(hart::AddressMatches(ShortAddress{true, false, 4}, ShortAddress{true, false, 3}));
}

TEST(HartFrameTest, PreambleCountIsConfigurableAndTwoAreEnough) {
    const auto twenty = hart::EncodeRequest(kDevice, 3, {}, 20);
    // Nine bytes follow the preambles: delimiter, five address bytes, command, byte count and
    // check byte.
    EXPECT_EQ(twenty.size(), 20u + 9u);
    EXPECT_EQ(hart::DecodeRequest(twenty).Preambles, 20u);

    const auto two = hart::EncodeResponse(kDevice, 3, 0, 0, {}, 2);
    EXPECT_EQ(Hex(two), "FF FF 86 AA 5C 12 34 56 03 02 00 00 01");
    EXPECT_TRUE(hart::DecodeResponse(two, Address{kDevice}).Ok());

    // One preamble would give a frame that the decoder itself rejects with NoPreamble, so the
    // encoder refuses it.
    EXPECT_THROW(hart::EncodeRequest(kDevice, 3, {}, 1), std::invalid_argument);
}

TEST(HartFrameTest, DataLongerThanTheByteCountCanSayIsRefused) {
    const std::vector<uint8_t> full(255, 0x11);
    const auto frame = hart::EncodeRequest(kDevice, 130, full);
    // Behind the 5 preambles come the delimiter, five address bytes and the command, seven in all,
    // so the byte count is at index 12.
    EXPECT_EQ(frame[5 + 7], 0xFF);  // byte count
    EXPECT_EQ(hart::DecodeRequest(frame).Data, full);

    // The byte count is a single byte, so 255 is the limit; below, 254 data bytes plus two status
    // bytes make 256.
    EXPECT_THROW(hart::EncodeRequest(kDevice, 130, std::vector<uint8_t>(256)), std::length_error);
    // The two status bytes count too.
    EXPECT_THROW(hart::EncodeResponse(kDevice, 130, 0, 0, std::vector<uint8_t>(254)),
                 std::length_error);
}

TEST(HartFrameTest, DamagedAnswersAreRejectedWithTheirReason) {
    // The rows for a wrong delimiter or address carry a matching check byte, so that only the
    // defect under test can cause the rejection. For example, delimiter 87 instead of 86 differs
    // by 01, which turns check byte 74 into 75. A new row needs its check byte worked out the same
    // way.
    struct Case {
        const char* Name;
        const char* Wire;
        DecodeError Expected;
    };
    // The sound answer: FF FF FF FF FF 86 AA 5C 12 34 56 03 06 00 10 41 20 00 00 74
    const Case cases[] = {
        {"nothing", "", DecodeError::ShortFrame},
        {"preambles only", "FF FF FF FF FF", DecodeError::ShortFrame},
        {"ends in the address", "FF FF FF FF FF 86 AA 5C 12", DecodeError::ShortFrame},
        {"ends before the byte count", "FF FF FF FF FF 86 AA 5C 12 34 56 03",
         DecodeError::ShortFrame},
        {"answer without status bytes", "FF FF 86 AA 5C 12 34 56 03 01 00 02",
         DecodeError::ShortFrame},
        {"no preamble", "86 AA 5C 12 34 56 03 06 00 10 41 20 00 00 74", DecodeError::NoPreamble},
        {"one preamble", "FF 86 AA 5C 12 34 56 03 06 00 10 41 20 00 00 74",
         DecodeError::NoPreamble},
        {"noise before the preambles", "00 FF FF FF 86 AA 5C 12 34 56 03 06 00 10 41 20 00 00 74",
         DecodeError::NoPreamble},
        {"unknown delimiter", "FF FF FF FF FF 87 AA 5C 12 34 56 03 06 00 10 41 20 00 00 75",
         DecodeError::BadDelimiter},
        {"burst frame", "FF FF FF FF FF 81 AA 5C 12 34 56 03 06 00 10 41 20 00 00 73",
         DecodeError::BadDelimiter},
        {"a request where an answer is due", "FF FF FF FF FF 82 AA 5C 12 34 56 03 00 07",
         DecodeError::BadDelimiter},
        {"wrong check byte", "FF FF FF FF FF 86 AA 5C 12 34 56 03 06 00 10 41 20 00 00 75",
         DecodeError::BadCheckByte},
        {"flipped data bit", "FF FF FF FF FF 86 AA 5C 12 34 56 03 06 00 10 41 21 00 00 74",
         DecodeError::BadCheckByte},
        {"byte count one too high", "FF FF FF FF FF 86 AA 5C 12 34 56 03 07 00 10 41 20 00 00 74",
         DecodeError::ByteCountBeyondData},
        {"check byte missing", "FF FF FF FF FF 86 AA 5C 12 34 56 03 06 00 10 41 20 00 00",
         DecodeError::ByteCountBeyondData},
        {"byte count 255 with 6 bytes", "FF FF 86 AA 5C 12 34 56 03 FF 00 10 41 20 00 00 74",
         DecodeError::ByteCountBeyondData},
        {"another device", "FF FF FF FF FF 86 AA 5C 12 34 57 03 06 00 10 41 20 00 00 75",
         DecodeError::AddressMismatch},
        {"for the secondary master", "FF FF FF FF FF 86 2A 5C 12 34 56 03 06 00 10 41 20 00 00 F4",
         DecodeError::AddressMismatch},
        {"short frame where a long one is due", "FF FF FF FF FF 06 80 03 02 00 00 87",
         DecodeError::AddressMismatch},
    };
    // In the row with the count one too high, the seven bytes claimed as data include the check
    // byte and leave none to compare, hence ByteCountBeyondData rather than BadCheckByte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto result = hart::DecodeResponse(Bytes(c.Wire), Address{kDevice});
        EXPECT_EQ(hart::DecodeErrorName(result.Error), hart::DecodeErrorName(c.Expected));
    }
}

TEST(HartFrameTest, RequestDecodingRejectsAnswersAndDamage) {
    // The slave side shares the frame checks; an answer on its line is not a request.
    EXPECT_EQ(hart::DecodeRequest(Bytes("FF FF FF FF FF 06 80 00 02 00 00 84")).Error,
              DecodeError::BadDelimiter);
    // The right check byte is 02 ^ 80 = 82; 83 differs from it in one bit.
    EXPECT_EQ(hart::DecodeRequest(Bytes("FF FF FF FF FF 02 80 00 00 83")).Error,
              DecodeError::BadCheckByte);
    EXPECT_EQ(hart::DecodeRequest(Bytes("FF 02 80 00 00 82")).Error, DecodeError::NoPreamble);
}

TEST(HartFrameTest, TrailingBytesAfterTheCheckByteAreLeftAlone) {
    auto wire = Bytes("FF FF FF FF FF 02 80 00 00 82 FF FF");
    const auto decoded = hart::Frame::Decode(wire);
    ASSERT_TRUE(decoded.Ok());
    // Length counts the preambles too: 5 + 5 frame bytes = 10, and the two FF behind them stay for
    // the caller.
    EXPECT_EQ(decoded.Length, 10u);
}

// Under the sanitizers this also proves the decoder stays inside the bytes it is given.
TEST(HartFrameTest, EveryTruncationOfAFrameIsRejected) {
    const auto sound = hart::EncodeResponse(kDevice, 128, 0, 0, Bytes("36 B4 00 40 02 01 02"));
    ASSERT_TRUE(hart::DecodeResponse(sound, Address{kDevice}).Ok());
    // Two reasons are accepted because the result depends on where the cut lies. The frame has 23
    // bytes with the byte count at index 12: a cut before it leaves the frame short, a cut behind
    // it leaves a count larger than what follows.
    for (size_t n = 0; n < sound.size(); ++n) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> cut(sound.begin(), sound.begin() + static_cast<long>(n));
        const auto error = hart::DecodeResponse(cut, Address{kDevice}).Error;
        EXPECT_TRUE(error == DecodeError::ShortFrame || error == DecodeError::ByteCountBeyondData)
            << hart::DecodeErrorName(error);
    }
}

TEST(HartFrameTest, RandomBytesNeverDecodeOutOfBounds) {
    // A fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(410);
    std::uniform_int_distribution<int> length(0, 40);
    std::uniform_int_distribution<int> byte(0, 255);
    size_t accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        // Mostly well-started frames, so the later checks are reached too.
        std::vector<uint8_t> wire{0xFF, 0xFF, static_cast<uint8_t>(i % 2 ? 0x86 : 0x06)};
        // One round in seven drops the prepared start and is random from the first byte; when the
        // length drawn is 0, the input is empty.
        if (i % 7 == 0) wire.clear();
        const int n = length(random);
        for (int k = 0; k < n; ++k) wire.push_back(static_cast<uint8_t>(byte(random)));
        const auto result = hart::Frame::Decode(wire);
        if (result.Ok()) {
            ++accepted;
            EXPECT_LE(result.Length, wire.size());
        }
    }
    // Guards the test itself: if no frame were accepted, the length bound above would not have
    // been checked at all.
    EXPECT_GT(accepted, 0u);  // about 1 in 256 of the complete ones passes the check byte
}

}  // namespace
