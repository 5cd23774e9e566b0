// Command-48 status rules on the real model: bit reversal, the byte mapping of the direct and
// the service-interface read, the device-update gate, notices on every status, and sources
// shorter than the mapping.
#include "rules/command48_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "real_model.h"

namespace rules_test {
namespace {

using platform::Variant;

const std::string kDirect = "CC048/Additional_Status";
const std::string kService = "CC048_Over_GDC/Additional_Status";
// The sixteen status bytes that have a target element; 6, 7, 9, 10, 12 and 13 have none. The
// highest is 21, so a direct status needs 22 bytes to fill them all.
const std::vector<int> kPositions{0, 1, 2, 3, 4, 5, 8, 11, 14, 15, 16, 17, 18, 19, 20, 21};
// A value no status byte takes in these tests, to see which elements stay.
constexpr uint8_t kMarker = 0xA5;

// Pads to two digits: 8 gives "Cmd48_Byte08" and 14 gives "Cmd48_Byte14".
std::string Target(int position) {
    return std::string("Cmd48_Byte") + (position < 10 ? "0" : "") + std::to_string(position);
}

// count bytes 1, 2, 3, ...: each reverses to a distinct value.
Variant Status(size_t count) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
    return Variant::FromBytes(bytes);
}

// Takes the index in the source array, which holds index + 1 there. Index 0 holds 1 and gives 128;
// index 8 holds 9 (00001001) and gives 144 (10010000).
uint8_t ReversedByteOf(size_t index) {
    return rules::ReverseBitOrder(static_cast<uint8_t>(index + 1));
}

class Command48RulesTest : public RealModelTest {
  protected:
    void SetUp() override {
        RealModelTest::SetUp();
        // The marker 0xA5 is its own mirror image, so a source byte of 165 would be needed to
        // produce it. Status() is called here with at most 25 bytes and stays far below that.
        for (const int p : kPositions) M().Set(Target(p), Variant(kMarker));
        // Opens the gate that the mapping needs; the test of the closed gate shuts it again
        // itself.
        M().Params().SetDeviceUpdate(true);
    }
    void TearDown() override { M().Params().SetDeviceUpdate(false); }

    // Setting the value just stores it. The rules under test run from the DataChanged call, which
    // must come second so that they read the new status.
    static void Receive(const std::string& source, const Variant& status) {
        M().Set(source, status);
        M().Params().DataChanged(M().Element(source), "");
    }
    // Every target's value; kMarker for the untouched ones.
    static std::map<int, int> Targets() {
        std::map<int, int> values;
        for (const int p : kPositions) {
            values[p] = platform::CInt(M().Element(Target(p))->TransientValue);
        }
        return values;
    }
    // Sums the notices over all mapped targets, so one full direct status counts 16 and one
    // service status 14.
    static int Notices() {
        int count = 0;
        for (const int p : kPositions) count += M().Count(Target(p));
        return count;
    }
};

TEST(ReverseBitOrderTest, MirrorsEveryBit) {
    // For example, 6 is 00000110 and mirrors to 01100000, which is 96. 0, 255 and 0x81 are
    // symmetric and stay as they are.
    for (const auto& [in, out] : std::vector<std::pair<int, int>>{
             {1, 128}, {6, 96}, {160, 5}, {0, 0}, {255, 255}, {0x0F, 0xF0}, {0x81, 0x81}}) {
        EXPECT_EQ(rules::ReverseBitOrder(static_cast<uint8_t>(in)), out) << in;
    }
    // Covers the whole byte range: bit n of the input must be bit 7 - n of the result.
    for (int v = 0; v < 256; ++v) {
        const uint8_t reversed = rules::ReverseBitOrder(static_cast<uint8_t>(v));
        for (int bit = 0; bit < 8; ++bit) {
            ASSERT_EQ((v >> bit) & 1, (reversed >> (7 - bit)) & 1) << v << " bit " << bit;
        }
    }
}

TEST_F(Command48RulesTest, DirectReadFillsEachElementFromItsOwnPosition) {
    // 25 bytes are more than the mapping needs, so the surplus and the bytes without a target must
    // do no harm.
    Receive(kDirect, Status(25));
    for (const int p : kPositions) {
        EXPECT_EQ(M().Element(Target(p))->TransientValue.VarType(), platform::vbByte);
        EXPECT_EQ(Targets()[p], ReversedByteOf(p)) << Target(p);
        EXPECT_EQ(M().Count(Target(p)), 1) << Target(p);
    }
    // Bit 0 of byte 0 shows as bit 7.
    Receive(kDirect, Variant::FromBytes({1}));
    EXPECT_EQ(Targets()[0], 128);
}

TEST_F(Command48RulesTest, ServiceInterfaceReadSkipsTheBytesItDoesNotCarry) {
    Receive(kService, Status(15));
    std::map<int, int> expected;
    for (int p = 0; p <= 5; ++p) expected[p] = ReversedByteOf(p);
    expected[8] = kMarker;
    expected[11] = kMarker;
    // Service bytes 6 to 13 belong to positions 14 to 21, hence the 8 subtracted. Position 14
    // takes index 6, whose value 7 (00000111) becomes 224 (11100000).
    for (int p = 14; p <= 21; ++p) expected[p] = ReversedByteOf(p - 8);
    EXPECT_EQ(Targets(), expected);
    // Two fewer than for a direct read, because positions 8 and 11 are not announced either.
    EXPECT_EQ(Notices(), 14);
    EXPECT_EQ(M().Count(Target(8)), 0);

    // Byte 6 of the service data is status byte 14.
    Receive(kService, Variant::FromBytes({0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The value 2 has bit 1 set, which mirrors to bit 6, that is 64.
    EXPECT_EQ(Targets()[14], 64);
}

TEST_F(Command48RulesTest, StatusOutsideADeviceUpdateChangesNothing) {
    // SetUp opened the gate, so it is closed here before either source reports.
    M().Params().SetDeviceUpdate(false);
    Receive(kDirect, Status(25));
    Receive(kService, Status(15));
    for (const auto& [position, value] : Targets()) EXPECT_EQ(value, kMarker) << position;
    EXPECT_EQ(Notices(), 0);
}

TEST_F(Command48RulesTest, EveryStatusAnnouncesEveryTargetEvenWhenNothingChanged) {
    Receive(kDirect, Status(25));
    Receive(kDirect, Status(25));
    // The second status is identical to the first, so notices sent just for changed values would
    // stop at 16.
    EXPECT_EQ(Notices(), 2 * 16);
    M().ClearNotices();
    Receive(kService, Status(15));
    Receive(kService, Status(15));
    EXPECT_EQ(Notices(), 2 * 14);
}

TEST_F(Command48RulesTest, ShortSourceUpdatesWhatItHoldsAndLeavesTheRest) {
    struct Case {
        const char* Name;
        std::string Source;
        Variant Status;
        std::vector<int> Updated;  // positions whose byte the source holds
        int Notices;
    };
    // The notice count does not shrink with the source: 6 direct bytes fill six elements and still
    // announce 16. Nine service bytes reach index 8, which is position 16.
    const std::vector<Case> cases{
        {"direct, 6 bytes", kDirect, Status(6), {0, 1, 2, 3, 4, 5}, 16},
        {"direct, 12 bytes", kDirect, Status(12), {0, 1, 2, 3, 4, 5, 8, 11}, 16},
        {"direct, no array", kDirect, Variant(int16_t{7}), {}, 16},
        {"direct, empty", kDirect, Variant(), {}, 16},
        {"service, 9 bytes", kService, Status(9), {0, 1, 2, 3, 4, 5, 14, 15, 16}, 14},
        {"service, no array", kService, Variant("x"), {}, 14},
        // An empty service status is no status at all.
        {"service, empty", kService, Variant(), {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Called again for each case to put the marker back into the targets and start without the
        // notices of the case before.
        SetUp();
        EXPECT_NO_THROW(Receive(c.Source, c.Status));
        std::map<int, int> expected;
        for (const int p : kPositions) expected[p] = kMarker;
        for (const int p : c.Updated) {
            // The condition covers both parts of the "or": a direct source and the first six
            // positions use the position itself as index, the other service positions use position
            // - 8.
            expected[p] = ReversedByteOf(c.Source == kDirect || p <= 5 ? p : p - 8);
        }
        EXPECT_EQ(Targets(), expected);
        EXPECT_EQ(Notices(), c.Notices);
    }
}

}  // namespace
}  // namespace rules_test
