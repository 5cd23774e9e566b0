/*
 * Checks the conversion between bytes and hex text, first on plain vectors and strings, then
 * through the Variant wrappers. The plain parser raises a VbError for a character that is no hex
 * digit, while the wrapper answers a Variant that is no byte array with an empty string.
 */
#include "platform/hex.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/vb_error.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Matches a callable, not a value: the call under test must sit in a lambda so that the matcher
// can run it and catch the VbError.
auto RaisesError(int number) {
    return testing::Throws<VbError>(testing::Property(&VbError::Number, number));
}

TEST(HexTest, BytesToUpperCaseDigitPairs) {
    EXPECT_EQ(BytesToHex({0, 15, 255}), "000FFF");
    EXPECT_EQ(BytesToHex({0xA5, 0x5A}), "A55A");
    EXPECT_EQ(BytesToHex({}), "");
}

TEST(HexTest, DigitPairsToBytesEitherCase) {
    EXPECT_THAT(HexToBytes("0a1B"), ElementsAre(10, 27));
    EXPECT_THAT(HexToBytes("000FFF"), ElementsAre(0, 15, 255));
    EXPECT_THAT(HexToBytes(""), IsEmpty());
}

TEST(HexTest, LoneTrailingDigitIsTheLastByteValue) {
    // Pairs are taken from the left, so ABC gives AB and then 0C, not 0A and BC.
    EXPECT_THAT(HexToBytes("ABC"), ElementsAre(0xAB, 0x0C));
    EXPECT_THAT(HexToBytes("f"), ElementsAre(0x0F));
}

TEST(HexTest, RoundTripsEveryByteValue) {
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(HexToBytes(BytesToHex(all)), all);
}

TEST(HexTest, NonHexCharacterRaisesTypeMismatch) {
    for (const char* text : {"0G", "G0", "1 2", "-1", "0x1F", "ab\xC3", "12z"}) {
        SCOPED_TRACE(text);
        EXPECT_THAT([&] { HexToBytes(text); }, RaisesError(vbErrTypeMismatch));
    }
}

}  // namespace
}  // namespace platform

namespace {

TEST(HexVariantTest, ByteArraysOnlyRoundTrip) {
    using platform::Variant;
    EXPECT_EQ(platform::BytesToHexString(Variant::FromBytes({0, 15, 255})), "000FFF");
    // An array of Variants is not a byte array, even when its numbers would fit in bytes.
    EXPECT_EQ(platform::BytesToHexString(Variant::FromArray({Variant(1), Variant(2)})), "");
    EXPECT_EQ(platform::BytesToHexString(Variant(int32_t{255})), "");
    EXPECT_TRUE(platform::HexStringToBytes("").IsEmpty());
    const Variant bytes = platform::HexStringToBytes("0a1B");
    ASSERT_TRUE(bytes.IsByteArray());
    EXPECT_EQ(bytes.LBound(), 0);
    EXPECT_EQ(bytes.BytesRef().Items, (std::vector<uint8_t>{10, 27}));
}

}  // namespace
