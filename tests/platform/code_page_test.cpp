#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(CodePageTest, TextsConvertOneBytePerCharacter) {
    const struct {
        const char* what;
        std::string text;
        std::string bytes;
    } cases[] = {
        {"ASCII", "kg/s", "kg/s"},
        {"Latin-1 range", "kg/m\u00B3 \u00E9\u00FF", "kg/m\xB3 \xE9\xFF"},
        {"the characters of 80 to 9F", "\u20AC\u2122\u0178", "\x80\x99\x9F"},
        {"an undefined byte stands for its control character", "\u0081\u009D", "\x81\x9D"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8ToWindows1252(c.text), c.bytes);
        EXPECT_EQ(Windows1252ToUtf8(c.bytes), c.text);
    }
}

TEST(CodePageTest, EveryByteReadsBackToItself) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    EXPECT_EQ(Utf8ToWindows1252(Windows1252ToUtf8(all)), all);
}

TEST(CodePageTest, CharactersTheCodePageLacksAreRefused) {
    for (const std::string text : {"m\u2074", "\u4E2D", "\U0001F600", "\u0080", "\u0100"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Utf8ToWindows1252(text));
    }
    EXPECT_FALSE(Windows1252ByteOf(0x20AD));
    EXPECT_EQ(Windows1252ByteOf(0x20AC), 0x80);
    // A byte that starts no UTF-8 sequence stands for the character of its own value.
    EXPECT_EQ(Utf8CodePoints("a\xB3"), (std::vector<uint32_t>{'a', 0xB3}));
}

}  // namespace
// Length and prefix count characters as the code points do: two- and three-byte letters are
// one character each, and a byte that starts no valid sequence is one of its own.
TEST(CodePageTest, LengthAndLeftCountCharacters) {
    struct Case {
        std::string text;
        size_t n;
        size_t length;
        std::string left;
    };
    const Case cases[] = {
        {"", 3, 0, ""},
        {"abc", 2, 3, "ab"},
        {"a\xC3\xA4\xE2\x82\xAC"
         "b",
         3, 4, "a\xC3\xA4\xE2\x82\xAC"},
        {"\xC3\xA4\xC3\xB6", 1, 2, "\xC3\xA4"},
        {"\xC3\xA4\xC3\xB6", 5, 2, "\xC3\xA4\xC3\xB6"},
        {"x\xFFy\xC3", 3, 4, "x\xFFy"},  // stray bytes count alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8Length(c.text), c.length);
        EXPECT_EQ(Utf8Length(c.text), Utf8CodePoints(c.text).size());
        EXPECT_EQ(Utf8Left(c.text, c.n), c.left);
    }
}

// A byte budget is cut between two characters, never inside one.
TEST(CodePageTest, CutWithinABudgetKeepsWholeCharacters) {
    const std::string text =
        "a\xC3\xA4\xE2\x82\xAC"
        "b";  // a, ä (2 bytes), € (3 bytes), b
    const struct {
        size_t budget;
        size_t cut;
    } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 3}, {4, 3}, {5, 3}, {6, 6}, {7, 7}, {99, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        EXPECT_EQ(Utf8CutWithin(text, c.budget), c.cut);
    }
    EXPECT_EQ(Utf8CutWithin("x\xFFy", 2), 2u);  // a stray byte is a character of its own
}

}  // namespace platform
