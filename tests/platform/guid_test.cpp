/*
 * Pins the text form of GUIDs and the conversion in both directions. Generated text is checked for
 * its shape and for repeats, fixed field values are checked against literal text, and created
 * values go to text and back. The parsing tests then settle which spellings are accepted and that
 * a refused text leaves the caller's Guid as it was.
 */
#include "platform/guid.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace platform {
namespace {

// A dash passes too, so a caller that wants a digit must exclude it separately. The cast matters
// because isdigit is undefined for negative char values.
bool IsUpperHexOrDash(char c) {
    return c == '-' || std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F');
}

TEST(GuidTest, NewGuidTextHasRegistryForm) {
    const std::string braced = NewGuidString(true);
    // Must stop on a wrong length, since front() and back() need a non-empty string. 36 characters
    // plus two braces make 38.
    ASSERT_EQ(braced.size(), 38u);
    EXPECT_EQ(braced.front(), '{');
    EXPECT_EQ(braced.back(), '}');

    const std::string bare = NewGuidString(false);
    ASSERT_EQ(bare.size(), 36u);
    for (size_t i = 0; i < bare.size(); ++i) {
        SCOPED_TRACE(bare);
        // Groups of 8, 4, 4, 4 and 12 digits put the dashes at indexes 8, 13, 18 and 23.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(bare[i], '-');
        } else {
            EXPECT_TRUE(IsUpperHexOrDash(bare[i]) && bare[i] != '-');
        }
    }
}

TEST(GuidTest, NewGuidsAreUnique) {
    std::set<std::string> seen;
    for (int i = 0; i < 5000; ++i) seen.insert(NewGuidString(false));
    EXPECT_EQ(seen.size(), 5000u);
}

TEST(GuidTest, TextFollowsFieldLayout) {
    const Guid g{0x01234567, 0x89AB, 0xCDEF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
    EXPECT_EQ(GuidToString(g), "{01234567-89AB-CDEF-FEDC-BA9876543210}");
    // Small values show the zero padding: 0x2 must fill four digits as 0002, and the eight bytes
    // split two and six around the last dash.
    const Guid small{0x1, 0x2, 0x3, {0, 4, 0, 0, 0, 0, 0, 5}};
    EXPECT_EQ(GuidToString(small), "{00000001-0002-0003-0004-000000000005}");
}

TEST(GuidTest, RoundTripsThroughText) {
    for (int i = 0; i < 20; ++i) {
        Guid g;
        ASSERT_TRUE(CreateGuid(g));
        const std::string text = GuidToString(g);
        Guid back;
        ASSERT_TRUE(GuidFromString(text, back)) << text;
        EXPECT_EQ(back, g) << text;
        EXPECT_EQ(GuidToString(back), text);
    }
}

TEST(GuidTest, ParsesEitherCaseWithOrWithoutBraces) {
    const Guid expected{
        0x01234567, 0x89AB, 0xCDEF, {0xFE, 0xDC, 0xBA, 0x98, 0x76, 0x54, 0x32, 0x10}};
    for (const char* text :
         {"{01234567-89AB-CDEF-FEDC-BA9876543210}", "01234567-89ab-cdef-fedc-ba9876543210",
          "{01234567-89aB-CdEf-FEDC-ba9876543210}"}) {
        SCOPED_TRACE(text);
        Guid g;
        ASSERT_TRUE(GuidFromString(text, g));
        EXPECT_EQ(g, expected);
    }
}

TEST(GuidTest, RejectsBadTextAndLeavesTargetAlone) {
    const Guid original{7, 8, 9, {1, 2, 3, 4, 5, 6, 7, 8}};
    for (const char* text : {
             "",
             "{01234567-89AB-CDEF-FEDC-BA9876543210",   // one brace
             "01234567-89AB-CDEF-FEDC-BA9876543210}",   // one brace
             "(01234567-89AB-CDEF-FEDC-BA9876543210)",  // wrong brackets
             "01234567-89AB-CDEF-FEDC-BA987654321G",    // not hex
             "0123456789AB-CDEF-FEDC-BA9876543210-",    // dash misplaced
             "01234567-89AB-CDEF-FEDC-BA987654321",     // too short
             "01234567-89AB-CDEF-FEDC-BA98765432100",   // too long
             "{01234567-89AB-CDEF-FEDCBA9876543210}",   // missing dash
         }) {
        SCOPED_TRACE(text);
        Guid g = original;
        EXPECT_FALSE(GuidFromString(text, g));
        EXPECT_EQ(g, original);
    }
}

}  // namespace
}  // namespace platform
