/*
 * Checks the Basic-style string functions in namespace platform, which work on bytes and count
 * positions from 1. The cases fall into two kinds of limit: arguments that reach past the end of a
 * text are cut to what is there, while values below the lowest legal one raise a VbError. Search
 * results and splitting get tables and round trips of their own, since empty texts and empty
 * patterns follow separate rules there. The tests share no state, so they can run in any order.
 */
#include "platform/vb_string.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/vb_error.h"

namespace platform {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The matcher makes the call itself, which is why the tests hand it lambdas instead of results. It
// passes only when a VbError is thrown and its Number() equals the given number; another exception
// type fails like no exception at all.
auto RaisesError(int number) {
    return testing::Throws<VbError>(testing::Property(&VbError::Number, number));
}

// A start beyond the text is no error: position 7 of six characters gives an empty string. A count
// larger than the rest takes the rest, so Mid("abcdef", 5, 10) gives the two characters from
// position 5 on.
TEST(VbStringTest, SubstringsClampToTheText) {
    EXPECT_EQ(Mid("abcdef", 3), "cdef");
    EXPECT_EQ(Mid("abcdef", 6), "f");
    EXPECT_EQ(Mid("abcdef", 7), "");
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abcdef", 5, 10), "ef");
    EXPECT_EQ(Mid("abcdef", 9, 2), "");
    EXPECT_EQ(Mid("abcdef", 1, 0), "");
    EXPECT_EQ(Left("abc", 2), "ab");
    EXPECT_EQ(Left("abc", 9), "abc");
    EXPECT_EQ(Right("abc", 2), "bc");
    EXPECT_EQ(Right("abc", 9), "abc");
    EXPECT_EQ(Right("abc", 0), "");
}

// The lower limits are strict where the upper ones clamp: start 0 and count -1 raise, although a
// start or count that is too large does not. Chr accepts 0 to 255 only.
TEST(VbStringTest, BadCountsAndPositionsRaiseInvalidCall) {
    EXPECT_THAT([] { Mid("abc", 0); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([] { Mid("abc", 1, -1); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([] { Left("abc", -1); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([] { Right("abc", -1); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([] { InStr(0, "abc", "a"); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([] { InStrRev("abc", "a", 0); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([] { Asc(""); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([] { Chr(256); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([] { Chr(-1); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([] { Space(-1); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([] { StringOf(-2, 'x'); }, RaisesError(vbErrInvalidCall));
}

TEST(VbStringTest, InStrFindsFirstOccurrenceFromStart) {
    struct Case {
        long start;
        const char* s;
        const char* find;
        long expected;
    };
    // The result counts from the beginning of the whole text, not from the start position:
    // searching "abcabc" from 3 finds "bc" at 5. An empty pattern is found at the start position
    // itself while that lies inside the text, so start 2 in "abc" gives 2, but start 4 gives 0.
    const Case cases[] = {
        {1, "abcabc", "bc", 2}, {3, "abcabc", "bc", 5}, {6, "abcabc", "bc", 0},
        {1, "abcabc", "x", 0},  {1, "abc", "abcd", 0},  {1, "abc", "B", 0},
        {2, "abc", "", 2},      {4, "abc", "", 0},      {1, "", "", 0},
        {7, "abcabc", "a", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " '" << c.s << "' '" << c.find << "'");
        EXPECT_EQ(InStr(c.start, c.s, c.find), c.expected);
    }
    EXPECT_EQ(InStr("a.b.c", "."), 2);
}

TEST(VbStringTest, InStrRevFindsLastOccurrenceEndingByStart) {
    struct Case {
        const char* s;
        const char* find;
        long start;
        long expected;
    };
    // A match must end at or before the start position. "abc" in "abcabc" covers 1 to 3 and 4 to
    // 6, so start 5 gives 1 and start 6 gives 4. Start -1 searches from the end, and a start
    // beyond the text gives 0.
    const Case cases[] = {
        {"a\\b\\c", "\\", -1, 4}, {"a\\b\\c", "\\", 3, 2}, {"abcabc", "abc", 5, 1},
        {"abcabc", "abc", 6, 4},  {"abc", "x", -1, 0},     {"abc", "", -1, 3},
        {"abc", "", 2, 2},        {"", "a", -1, 0},        {"abc", "a", 9, 0},
        {"ab", "abc", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << c.s << "' '" << c.find << "' " << c.start);
        EXPECT_EQ(InStrRev(c.s, c.find, c.start), c.expected);
    }
}

// The scan goes left to right and does not look at inserted text again, or replacing "-" by "--"
// would not end. In "aaa" the first two letters are used up, which leaves "ba".
TEST(VbStringTest, ReplaceAllOccurrencesCaseSensitive) {
    EXPECT_EQ(Replace("a-b-c", "-", "--"), "a--b--c");
    EXPECT_EQ(Replace("aaa", "aa", "b"), "ba");
    EXPECT_EQ(Replace("Abc abc", "abc", "x"), "Abc x");
    EXPECT_EQ(Replace("abc", "", "x"), "abc");
    EXPECT_EQ(Replace("abc", "b", ""), "ac");
}

TEST(VbStringTest, TrimRemovesSpacesOnly) {
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(LTrim("  a  "), "a  ");
    EXPECT_EQ(RTrim("  a  "), "  a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("\ta\t"), "\ta\t");
}

TEST(VbStringTest, CaseMappingTouchesAsciiLettersOnly) {
    // 0xE9 and 0xC9 lie 0x20 apart like ASCII letter pairs, so a mapping that covered Latin-1
    // would change them.
    EXPECT_EQ(UCase("abZ1_\xE9"), "ABZ1_\xE9");
    EXPECT_EQ(LCase("ABz1_\xC9"), "abz1_\xC9");
}

TEST(VbStringTest, CharacterCodesAreUnsignedBytes) {
    EXPECT_EQ(Asc("A"), 65);
    // Where char is signed, 0xFF would read as -1 without a conversion to unsigned.
    EXPECT_EQ(Asc("\xFFz"), 255);
    EXPECT_EQ(Chr(0), std::string(1, '\0'));
    EXPECT_EQ(Asc(Chr(200)), 200);
    EXPECT_EQ(Len(Chr(0)), 1);
    EXPECT_EQ(Space(3), "   ");
    EXPECT_EQ(StringOf(2, '-'), "--");
    EXPECT_EQ(StringOf(0, '-'), "");
}

TEST(VbStringTest, SplitAndJoin) {
    // Empty pieces are kept between, before and after delimiters, but an empty text gives no
    // pieces at all.
    EXPECT_THAT(Split("a,b,,c", ","), ElementsAre("a", "b", "", "c"));
    EXPECT_THAT(Split(",a,", ","), ElementsAre("", "a", ""));
    EXPECT_THAT(Split("a::b", "::"), ElementsAre("a", "b"));
    EXPECT_THAT(Split("abc", ","), ElementsAre("abc"));
    EXPECT_THAT(Split("abc", ""), ElementsAre("abc"));
    EXPECT_THAT(Split("", ","), IsEmpty());
    EXPECT_THAT(Split("a b"), ElementsAre("a", "b"));

    EXPECT_EQ(Join({"a", "", "c"}, ", "), "a, , c");
    EXPECT_EQ(Join({}, ","), "");
    for (const char* s : {"x", "x;y", ";", "a;;b;"}) {
        EXPECT_EQ(Join(Split(s, ";"), ";"), s);
    }
}

TEST(VbStringTest, ComparisonsOrderByByteOrIgnoreCase) {
    EXPECT_EQ(StrComp("abc", "abc"), 0);
    EXPECT_EQ(StrComp("abc", "abd"), -1);
    EXPECT_EQ(StrComp("abc", "ab"), 1);
    EXPECT_EQ(StrComp("ab", "abc"), -1);
    EXPECT_EQ(StrComp("a", "B"), 1);  // binary: 'a' (97) > 'B' (66)
    EXPECT_EQ(StrComp("a", "B", true), -1);
    EXPECT_EQ(StrComp("ABC", "abc", true), 0);
    EXPECT_EQ(StrComp("\xE9", "z"), 1);  // bytes compare unsigned

    EXPECT_TRUE(SameText("Root\\Item", "rOOT\\iTEM"));
    EXPECT_FALSE(SameText("abc", "abcd"));
    EXPECT_TRUE(SameText("", ""));
    EXPECT_TRUE(SameTextNotEmpty("Abc", "aBC"));
    // Two empty texts are equal for SameText but not for SameTextNotEmpty.
    EXPECT_FALSE(SameTextNotEmpty("", ""));
    EXPECT_FALSE(SameTextNotEmpty("a", "b"));
}

}  // namespace
}  // namespace platform
