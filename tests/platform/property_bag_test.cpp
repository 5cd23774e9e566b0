/*
 * Pins down the PropertyBag, which keeps named Variants in order, writes them as XML and reads
 * them back without loss. Tests fill a bag with WriteProperty, send it through ToXml and FromXml
 * or through a file, and compare the entries with ExpectIdentical, which is stricter than equality
 * of values. Others feed in hand-made text to settle what is accepted, what is refused and which
 * line and property get the blame. Later tests hold the two ways of reading, straight from the
 * text and through a document tree, to the same result.
 */
#include "platform/property_bag.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/vb_error.h"

namespace platform {
namespace {

// The process id keeps parallel runs apart. Nothing is created here, and a test that writes to the
// path has to remove it again.
std::filesystem::path TempFile(const char* name) {
    return std::filesystem::temp_directory_path() /
           ("property_bag_test_" + std::to_string(::getpid()) + "_" + name);
}

// Picks the subtypes that ExpectIdentical compares through the bits of a double.
bool IsFloatingKind(int type) {
    return type == vbSingle || type == vbDouble || type == vbDate || type == vbDecimal;
}

// Same subtype, same bounds, and the same bits for floating values (so -0 differs from 0).
void ExpectIdentical(const Variant& expected, const Variant& actual) {
    // Guards the accessors below, which fit only one subtype each. A failed ASSERT leaves only
    // this call, so the caller goes on with its next value; it also requires the function to
    // return void.
    ASSERT_EQ(actual.VarType(), expected.VarType());
    const int type = expected.VarType();
    if (type == (vbArray | vbVariant)) {
        ASSERT_EQ(actual.LBound(), expected.LBound());
        ASSERT_EQ(actual.UBound(), expected.UBound());
        // Both bounds were found equal above, so one index serves both arrays. Elements may be
        // arrays themselves, hence the recursion.
        for (int32_t i = expected.LBound(); i <= expected.UBound(); ++i) {
            SCOPED_TRACE("element " + std::to_string(i));
            ExpectIdentical(expected.Element(i), actual.Element(i));
        }
    } else if (type == (vbArray | vbByte)) {
        EXPECT_EQ(actual.BytesRef().LowerBound, expected.BytesRef().LowerBound);
        EXPECT_EQ(actual.BytesRef().Items, expected.BytesRef().Items);
    } else if (IsFloatingKind(type)) {
        // A Single widens to double exactly, so the comparison loses nothing by going through
        // CDbl.
        const double e = CDbl(expected);
        const double a = CDbl(actual);
        // NaN has many bit patterns, and text need not preserve the sign or payload, so it is
        // enough that both sides are NaN.
        if (std::isnan(e)) {
            EXPECT_TRUE(std::isnan(a));
        } else {
            EXPECT_EQ(std::bit_cast<uint64_t>(a), std::bit_cast<uint64_t>(e)) << e << " vs " << a;
        }
    } else if (type == vbString) {
        EXPECT_EQ(actual.StringRef(), expected.StringRef());
    } else {
        EXPECT_TRUE(VariantsEqual(actual, expected));
    }
}

struct NamedValue {
    const char* name;
    Variant value;
};

// Names must differ by more than ASCII case: the bag would otherwise replace the earlier value,
// and the count check in the round trip test would fail.
std::vector<NamedValue> EveryKind() {
    using F = std::numeric_limits<float>;
    using D = std::numeric_limits<double>;
    // The Latin1 text is not valid UTF-8 and the Controls text holds characters that XML 1.0
    // forbids, so neither can stand as plain text in the file and both need another encoding to
    // survive.
    return {
        {"Empty", Variant()},
        {"Null", Variant::Null()},
        {"IntMin", Variant(int16_t{-32768})},
        {"IntMax", Variant(int16_t{32767})},
        {"LongMin", Variant(int32_t{std::numeric_limits<int32_t>::min()})},
        {"LongMax", Variant(int32_t{std::numeric_limits<int32_t>::max()})},
        {"Byte0", Variant(uint8_t{0})},
        {"Byte255", Variant(uint8_t{255})},
        {"SingleTenth", Variant(0.1f)},
        {"SingleMax", Variant(F::max())},
        {"SingleTiny", Variant(F::denorm_min())},
        {"SingleNegZero", Variant(-0.0f)},
        {"SingleInf", Variant(F::infinity())},
        {"SingleNaN", Variant(F::quiet_NaN())},
        {"DoubleThird", Variant(1.0 / 3.0)},
        {"DoubleTenth", Variant(0.1)},
        {"DoubleMax", Variant(D::max())},
        {"DoubleTiny", Variant(D::denorm_min())},
        {"DoubleNegZero", Variant(-0.0)},
        {"DoubleNegInf", Variant(-D::infinity())},
        {"DoubleNegNaN", Variant(-D::quiet_NaN())},
        {"Date", Variant::FromDate(45000.123456789)},
        {"DateBefore1899", Variant::FromDate(-1.75)},
        {"Decimal", Variant::FromDecimal(12345.6789)},
        {"True", Variant(true)},
        {"False", Variant(false)},
        {"EmptyText", Variant("")},
        {"Blanks", Variant("   ")},
        {"Padded", Variant("  lead and trail \t")},
        {"Lines", Variant("one\ntwo\r\nthree\rfour\n")},
        {"Markup", Variant("<tag a=\"x\">&amp; ]]> '</tag>")},
        {"Utf8", Variant("\xC3\xA9t\xC3\xA9 \xE2\x82\xAC")},
        {"Latin1", Variant("\xE9t\xE9")},
        {"Controls", Variant(std::string("nul\0 bell\x07 esc\x1B", 14))},
        {"BytesEmpty", Variant::FromBytes({})},
        {"Bytes", Variant::FromBytes({0x00, 0xFF, 0x10, 0xAB}, 1)},
        {"BytesNegativeBound", Variant::FromBytes({7}, -5)},
        {"ArrayEmpty", Variant::FromArray({})},
        {"ArrayMixed",
         Variant::FromArray({Variant(int16_t{1}), Variant("two"), Variant::Null(), Variant(),
                             Variant(2.5), Variant::FromBytes({1, 2}, 3), Variant(true)},
                            1)},
        {"ArrayNested",
         Variant::FromArray(
             {Variant::FromArray({Variant::FromArray({Variant(" x ")}, -1)}, 7), Variant("")})},
    };
}

TEST(PropertyBagTest, EveryKindRoundTripsThroughAFile) {
    PropertyBag bag;
    const auto values = EveryKind();
    for (const auto& [name, value] : values) bag.WriteProperty(name, value);
    ASSERT_EQ(bag.Count(), values.size());

    const auto path = TempFile("every_kind.xml");
    ASSERT_TRUE(bag.SaveToFile(path));
    const auto loaded = PropertyBag::LoadFromFile(path);
    // Removed before the ASSERT, which would otherwise return and leave the file behind. The bag
    // is fully loaded by now and no longer needs it.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded.has_value());

    EXPECT_EQ(loaded->Names(), bag.Names());
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(loaded->Contains(name));
        // The default is a text that no value in the list uses. With the usual Empty default, a
        // lost entry could pass for the stored value Empty.
        ExpectIdentical(value, loaded->ReadProperty(name, Variant("absent")));
    }
    // Writing the loaded bag must give the same text again, which also catches differences in
    // order or attributes that the value checks don't look at.
    EXPECT_EQ(loaded->ToXml(), bag.ToXml());
}

TEST(PropertyBagTest, FileIsReadableXml) {
    PropertyBag bag;
    bag.WriteProperty("Caption", Variant("a < b"));
    bag.WriteProperty("Ratio", Variant(0.1));
    bag.WriteProperty("On", Variant(true));
    bag.WriteProperty("Raw", Variant::FromBytes({0x0A, 0xFF}, 1));
    bag.WriteProperty("Odd", Variant("bell\x07"));
    const std::string xml = bag.ToXml();
    // Types are written as VarType numbers: 8 is String, 5 Double, 11 Boolean with True as -1, and
    // 8209 is 8192 for an array plus 17 for Byte. A text with a control character goes out as the
    // hex of its bytes, so bell and the character 7 become 62656C6C07.
    for (const char* part :
         {"<PropertyBag>", "<Property name=\"Caption\" type=\"8\">a &lt; b<",
          "<Property name=\"Ratio\" type=\"5\">0.1<", "<Property name=\"On\" type=\"11\">-1<",
          "<Property name=\"Raw\" type=\"8209\" lbound=\"1\">0AFF<",
          "type=\"8\" encoding=\"hex\">62656C6C07<"}) {
        EXPECT_NE(xml.find(part), std::string::npos) << part << "\n" << xml;
    }
}

TEST(PropertyBagTest, ValuesEqualToTheDefaultAreNotStored) {
    struct Case {
        const char* what;
        Variant value;
        Variant defaultValue;
        bool stored;
    };
    // Numbers compare by value across subtypes, so Integer 5 equals Long 5 and is left out, but
    // text never matches a number and array bounds count. Integer 0 is stored against an Empty
    // default, although Basic's own comparison calls those two equal.
    const Case cases[] = {
        {"no default", Variant(int16_t{0}), Variant(), true},
        {"equal number of another subtype", Variant(int16_t{5}), Variant(int32_t{5}), false},
        {"different number", Variant(int16_t{5}), Variant(int32_t{6}), true},
        {"text compares with case", Variant("abc"), Variant("ABC"), true},
        {"text never equals a number", Variant("0"), Variant(int16_t{0}), true},
        {"empty text as default", Variant(""), Variant(""), false},
        {"Null default", Variant::Null(), Variant::Null(), false},
        {"equal arrays", Variant::FromArray({Variant(1.5), Variant("x")}),
         Variant::FromArray({Variant(1.5), Variant("x")}), false},
        {"arrays with other bounds", Variant::FromArray({Variant(1.5)}, 1),
         Variant::FromArray({Variant(1.5)}, 0), true},
        {"NaN equals NaN", Variant(std::nan("")), Variant(std::nan("")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyBag bag;
        // A bystander that has to survive each case: the count must be 2 with P stored and 1
        // without it.
        bag.WriteProperty("Other", Variant(int16_t{1}));
        bag.WriteProperty("P", Variant("previous"));
        // P already holds a value at this point. Writing the default has to remove that entry,
        // since a later read would otherwise return the old text instead of the default.
        bag.WriteProperty("P", c.value, c.defaultValue);
        EXPECT_EQ(bag.Contains("P"), c.stored);
        EXPECT_EQ(bag.Count(), c.stored ? 2u : 1u);
        // A value that was left out reads as the default the caller passes, with the default's
        // subtype: Integer 5 written against Long 5 comes back as a Long.
        ExpectIdentical(c.stored ? c.value : c.defaultValue, bag.ReadProperty("P", c.defaultValue));
    }
}

TEST(PropertyBagTest, NamesIgnoreAsciiCase) {
    PropertyBag bag;
    bag.WriteProperty("Caption", Variant("first"));
    bag.WriteProperty("Width", Variant(int32_t{10}));
    // Replaces the value but keeps the first spelling and position, so Names() still begins with
    // Caption.
    bag.WriteProperty("CAPTION", Variant("second"));
    bag.WriteProperty("\xC3\x89t\xC3\xA9", Variant("upper"));  // non-ASCII letters are not folded
    bag.WriteProperty("\xC3\xA9t\xC3\xA9", Variant("lower"));
    EXPECT_EQ(bag.Names(), (std::vector<std::string>{"Caption", "Width", "\xC3\x89t\xC3\xA9",
                                                     "\xC3\xA9t\xC3\xA9"}));

    const auto loaded = PropertyBag::FromXml(bag.ToXml());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->ReadProperty("caption").StringRef(), "second");
    EXPECT_TRUE(loaded->Contains("wIDTH"));
    // The T folds to t, while the accented letters have to match byte for byte; so this finds the
    // lower entry and not the upper one.
    EXPECT_EQ(loaded->ReadProperty("\xC3\xA9T\xC3\xA9").StringRef(), "lower");
    // A missing name gives the caller's default with its subtype, or Empty if none was passed.
    EXPECT_EQ(loaded->ReadProperty("Missing", Variant(int16_t{3})).VarType(), vbInteger);
    EXPECT_TRUE(loaded->ReadProperty("Missing").IsEmpty());

    PropertyBag edited = *loaded;
    // A value equal to its default acts as a removal, and finds the entry under another spelling
    // of the name.
    edited.WriteProperty("width", Variant(int32_t{10}), Variant(int32_t{10}));
    EXPECT_FALSE(edited.Contains("Width"));
    EXPECT_TRUE(edited.Remove("CAPTION"));
    EXPECT_FALSE(edited.Remove("Caption"));
    // Of the four loaded names, Width and Caption are gone and the two accented ones remain.
    EXPECT_EQ(edited.Count(), 2u);
}

TEST(PropertyBagTest, UnstorableValuesRaiseAndLeaveTheBagAlone) {
    auto deep = Variant::FromArray({Variant(int16_t{1})});
    // Starts from one level and wraps it 64 more times, which makes 65 nested arrays.
    for (int level = 1; level < 65; ++level) deep = Variant::FromArray({deep});
    const auto object = std::make_shared<Object>();
    struct Case {
        const char* what;
        Variant value;
        int error;
    };
    // An object is refused inside an array just as on its own. Too much nesting has a different
    // error number, so callers can tell the two apart.
    const Case cases[] = {
        {"object", Variant(object), vbErrTypeMismatch},
        {"Nothing", Variant(ObjectPtr()), vbErrTypeMismatch},
        {"object in an array", Variant::FromArray({Variant(1.0), Variant(object)}),
         vbErrTypeMismatch},
        {"arrays nested 65 deep", deep, vbErrInvalidCall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PropertyBag bag;
        bag.WriteProperty("P", Variant("kept"));
        try {
            // Has to throw before the old entry is touched: the read after the catch must still
            // find the earlier text.
            bag.WriteProperty("P", c.value);
            ADD_FAILURE() << "no error raised";
        } catch (const VbError& e) {
            EXPECT_EQ(e.Number(), c.error);
        }
        EXPECT_EQ(bag.ReadProperty("P").StringRef(), "kept");
    }
    // 64 levels are fine.
    PropertyBag bag;
    // Taking the element strips the outermost array and leaves 64 levels. Reading the text back
    // shows that the reader allows the same depth as the writer; a lower limit there would make
    // saved bags unreadable.
    bag.WriteProperty("P", deep.Element(0));
    EXPECT_TRUE(PropertyBag::FromXml(bag.ToXml()));
}

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Adds the root element only. Nothing is escaped, so the argument must already be the exact markup
// wanted.
std::string Bag(const std::string& properties) {
    return "<PropertyBag>" + properties + "</PropertyBag>";
}

TEST(PropertyBagTest, CorruptTextIsRefused) {
    std::string tooDeep = "<Item type=\"2\">1</Item>";
    // Wraps the number in 65 arrays; 8204 is 8192 for an array plus 12 for Variant. The Property
    // around them in the last case adds one more level, which goes well past the 64 that are
    // allowed.
    for (int level = 0; level < 65; ++level) tooDeep = "<Item type=\"8204\">" + tooDeep + "</Item>";
    // Ranges go by type: 40000 is too big for an Integer, 2147483648 is one more than a Long
    // holds, 256 is too big for a Byte and 1e60 for a Single. Numbers must fill their element
    // without blanks, a Boolean is not accepted as a word, and array children must be Item
    // elements.
    const std::string cases[] = {
        "",
        "not xml",
        "<PropertyBag>",
        "<Other/>",
        Bag("<Property name=\"a\" type=\"99\">1</Property>"),
        Bag("<Property name=\"a\" type=\"9\"/>"),  // objects are never written
        Bag("<Property name=\"a\" type=\"x\">1</Property>"),
        Bag("<Property name=\"a\">1</Property>"),
        Bag("<Property type=\"2\">1</Property>"),
        Bag("<Setting name=\"a\" type=\"2\">1</Setting>"),
        Bag("<Property name=\"a\" type=\"2\">abc</Property>"),
        Bag("<Property name=\"a\" type=\"2\">40000</Property>"),
        Bag("<Property name=\"a\" type=\"2\"> 1</Property>"),
        Bag("<Property name=\"a\" type=\"2\"></Property>"),
        Bag("<Property name=\"a\" type=\"3\">2147483648</Property>"),
        Bag("<Property name=\"a\" type=\"17\">256</Property>"),
        Bag("<Property name=\"a\" type=\"17\">-1</Property>"),
        Bag("<Property name=\"a\" type=\"5\">1.5.2</Property>"),
        Bag("<Property name=\"a\" type=\"4\">1e60</Property>"),
        Bag("<Property name=\"a\" type=\"11\">True</Property>"),
        Bag("<Property name=\"a\" type=\"1\">x</Property>"),
        Bag("<Property name=\"a\" type=\"8\" encoding=\"base64\">QQ==</Property>"),
        Bag("<Property name=\"a\" type=\"8\" encoding=\"hex\">4G</Property>"),
        Bag("<Property name=\"a\" type=\"8209\">ABC</Property>"),
        Bag("<Property name=\"a\" type=\"8209\" lbound=\"one\">AB</Property>"),
        Bag("<Property name=\"a\" type=\"8\">x<Item type=\"2\">1</Item></Property>"),
        Bag("<Property name=\"a\" type=\"8204\"><Element type=\"2\">1</Element></Property>"),
        Bag("<Property name=\"a\" type=\"8204\"><Item type=\"2\">x</Item></Property>"),
        Bag("<Property name=\"a\" type=\"8204\">" + tooDeep + "</Property>"),
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        // One bad entry refuses the whole text, so a caller never gets a partly filled bag.
        EXPECT_FALSE(PropertyBag::FromXml(text).has_value());
        // With the declaration the bag's own files begin with, as they are written.
        EXPECT_FALSE(PropertyBag::FromXml(kDeclaration + text).has_value());
    }

    const auto path = TempFile("corrupt.xml");
    EXPECT_FALSE(PropertyBag::LoadFromFile(path).has_value());  // no such file
    // The Property is never closed, so the end tag of the root does not match and the file is not
    // well-formed.
    std::ofstream(path, std::ios::binary) << Bag("<Property name=\"a\" type=\"2\">1");
    EXPECT_FALSE(PropertyBag::LoadFromFile(path).has_value());
    std::filesystem::remove(path);
    // The parent folder does not exist. Saving must report this by returning false, not by
    // throwing.
    EXPECT_FALSE(PropertyBag().SaveToFile(TempFile("no_such_dir") / "bag.xml"));
}

// A refused text says where it is damaged: the line, and the property when one is to blame.
TEST(PropertyBagTest, RefusalNamesTheLineAndProperty) {
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"<PropertyBag>\n<Property name=\"a\" type=\"2\">1</Property>\n<Broken",
         "line 3: not well-formed XML"},
        {"<?xml version=\"1.0\"?>\n<Other/>", "line 2: the root element is not PropertyBag"},
        {"<PropertyBag>\n  <Property name=\"a\" type=\"2\">1</Property>\n"
         "  <Property name=\"Flow\" type=\"4\">fast</Property>\n</PropertyBag>",
         "line 3, property \"Flow\": unreadable value of type \"4\""},
        {"<PropertyBag>\n\n  <Setting name=\"a\"/>\n</PropertyBag>",
         "line 3: unexpected element Setting"},
        {"<PropertyBag>\n  <Property type=\"2\">1</Property>\n</PropertyBag>",
         "line 2: property without a name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(PropertyBag::FromXml(c.text, &error).has_value());
        // Only the beginning is fixed, so a message may carry further detail after it.
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
    std::string error;
    EXPECT_FALSE(PropertyBag::LoadFromFile(TempFile("missing.xml"), &error).has_value());
    // The file was never parsed, so the message carries no line number.
    EXPECT_EQ(error, "cannot be opened");
}

// Only a regular file of at most the stated size is read: a FIFO or device (also behind a
// link) would be read without end, a huge file would take the memory. Both are refused before
// anything is read; a file of exactly the limit is read (here it is damaged: zero bytes).
TEST(PropertyBagTest, LoadReadsOnlyARegularFileUpToTheLimit) {
    const auto folder = TempFile("bag_targets");
    std::filesystem::create_directories(folder);
    // Nobody writes to this pipe. A loader that opened it for plain reading before checking its
    // type would block, and the test would hang instead of failing.
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder / "pipe", folder / "link_to_pipe");
    std::filesystem::create_directory(folder / "folder");
    for (const char* name : {"big", "limit"}) std::ofstream(folder / name) << "";
    // Growing an empty file fills it with zero bytes. One file ends up a single byte over the
    // limit of 16777216, the other exactly on it.
    std::filesystem::resize_file(folder / "big", PropertyBag::kMaxFileSize + 1);
    std::filesystem::resize_file(folder / "limit", PropertyBag::kMaxFileSize);

    const struct {
        const char* name;
        const char* error;
    } cases[] = {
        {"pipe", "is not a regular file"},
        {"link_to_pipe", "is not a regular file"},
        {"folder", "is not a regular file"},
        {"big", "is larger than 16777216 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(PropertyBag::LoadFromFile(folder / c.name, &error).has_value());
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    EXPECT_FALSE(PropertyBag::LoadFromFile(folder / "limit", &error).has_value());
    // A message with a line number shows that the file got as far as the parser and was not turned
    // away for its size.
    EXPECT_TRUE(error.starts_with("line 1")) << error;
    // Removes the link itself and does not follow it to the pipe.
    std::filesystem::remove_all(folder);
}

TEST(PropertyBagTest, HandWrittenFileIsAccepted) {
    // Covers what an editor may leave behind: a comment, CR LF line ends, indentation, lower-case
    // hex digits and CDATA. Blanks between elements are ignored, but those inside a text belong to
    // it.
    const auto bag = PropertyBag::FromXml(
        "<?xml version=\"1.0\"?>\r\n<!-- edited -->\r\n<PropertyBag>\r\n"
        "  <Property name=\"List\" type=\"8204\">\r\n    <Item type=\"8\"> a </Item>\r\n"
        "  </Property>\r\n  <Property name=\"Raw\" type=\"8209\">abff</Property>\r\n"
        "  <Property name=\"Markup\" type=\"8\"><![CDATA[<x>]]></Property>\r\n"
        "  <Property name=\"Text\" type=\"8\">first</Property>\r\n"
        "  <Property name=\"Text\" type=\"8\">later wins</Property>\r\n</PropertyBag>");
    ASSERT_TRUE(bag);
    // A repeated name is listed once, at its first position, and takes the last value.
    EXPECT_EQ(bag->Names(), (std::vector<std::string>{"List", "Raw", "Markup", "Text"}));
    const Variant list = bag->ReadProperty("List");
    EXPECT_EQ(list.LBound(), 0);  // lbound defaults to 0
    EXPECT_EQ(list.Element(0).StringRef(), " a ");
    EXPECT_EQ(bag->ReadProperty("Raw").BytesRef().Items, (std::vector<uint8_t>{0xAB, 0xFF}));
    EXPECT_EQ(bag->ReadProperty("Markup").StringRef(), "<x>");
    EXPECT_EQ(bag->ReadProperty("Text").StringRef(), "later wins");
    // A root without properties is valid and gives an empty bag, not a refusal.
    EXPECT_EQ(PropertyBag::FromXml(Bag(""))->Count(), 0u);
}

// Names and texts with markup, quotes, blanks and control characters come back as written.
TEST(PropertyBagTest, MarkupQuotesAndBlanksInNamesAndTextsRoundTrip) {
    // Names are stored as attribute values, where XML turns a raw tab or line feed into a space,
    // so they come back only if written in escaped form. The texts include ]]> and a ready-made
    // &amp; that must not be unescaped twice.
    const std::vector<std::pair<std::string, Variant>> values = {
        {"a&b<c>d\"e'f", Variant("x & y < z > \" ' end")},
        {"tab\tand\nline", Variant("\tleading tab, trailing line\n")},
        {"  blanks  ", Variant("   ")},
        {"bell\x07name", Variant("]]> and &amp; as text")},
        {"umlaut \xC3\xA4", Variant(std::string("\xC3\xA4\xE2\x82\xAC"))},
        {"list", Variant::FromArray({Variant("<a>"), Variant::FromArray({}, 3), Variant()}, 1)},
    };
    PropertyBag bag;
    for (const auto& [name, value] : values) bag.WriteProperty(name, value);
    const auto loaded = PropertyBag::FromXml(bag.ToXml());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Names(), bag.Names());
    for (const auto& [name, value] : values) {
        SCOPED_TRACE(name);
        ExpectIdentical(value, loaded->ReadProperty(name, Variant("absent")));
    }
}

// A project written by the first version of the file: every entry reads, and written again it
// reads back alike.
TEST(PropertyBagTest, FilesOfTheFirstVersionReadAndRewriteAlike) {
    for (const char* file : {"FT-101.bag.xml", "project.xml"}) {
        SCOPED_TRACE(file);
        const auto old = PropertyBag::LoadFromFile(std::filesystem::path(DTM_TEST_DATA_DIR) /
                                                   "project-v1" / file);
        ASSERT_TRUE(old);
        // An empty bag would pass the loop below without a single comparison.
        EXPECT_GT(old->Count(), 0u);
        const auto path = TempFile(file);
        ASSERT_TRUE(old->SaveToFile(path));
        const auto again = PropertyBag::LoadFromFile(path);
        std::filesystem::remove(path);
        ASSERT_TRUE(again);
        ASSERT_EQ(again->Names(), old->Names());
        for (const std::string& name : old->Names()) {
            SCOPED_TRACE(name);
            // The old side reads without a default and the new side with a marker text, so an
            // entry lost in the rewrite shows up even if its old value was Empty.
            ExpectIdentical(old->ReadProperty(name), again->ReadProperty(name, Variant("absent")));
        }
    }
}

// Every entry of two bags, alike in order, names and values.
void ExpectSameBag(const PropertyBag& expected, const PropertyBag& actual) {
    // Compares order and spelling of the names too, and stops on a difference, since value checks
    // on mismatched lists would only add noise.
    ASSERT_EQ(actual.Names(), expected.Names());
    for (const std::string& name : expected.Names()) {
        SCOPED_TRACE(name);
        ExpectIdentical(expected.ReadProperty(name), actual.ReadProperty(name, Variant("absent")));
    }
}

// Texts in the layout the bag writes are read straight from the text; any other form goes
// through the document reader. A comment behind the root element is such another form: with
// it, each text must read the same.
TEST(PropertyBagTest, WrittenLayoutReadsAsAnyOtherForm) {
    PropertyBag everyKind;
    for (const auto& [name, value] : EveryKind()) everyKind.WriteProperty(name, value);
    // Puts markup characters, both quotes, a tab and a line feed into one name and one text, so
    // that both readers have to undo the same escapes.
    everyKind.WriteProperty("a&b<c>d\"e'f\tg\nh", Variant("x & y < z > \" ' \t\n end"));
    // The last text strays from the usual output within what is accepted: swapped attributes, a
    // blank before the closing bracket, a name repeated in other case, an array holding only white
    // space, and encoding and lbound on a number, which must not lead to a refusal.
    const std::string texts[] = {
        everyKind.ToXml(),
        kDeclaration + "<PropertyBag />\n",
        kDeclaration + "<PropertyBag></PropertyBag>",
        kDeclaration +
            Bag("\n\t<Property type=\"2\" name=\"Order\" >7</Property>"
                "<Property name=\"Refs\" type=\"8\">&#x41;&#66;&apos;&quot;\"</Property>"
                "<Property name=\"Close\" type=\"8\"></Property>"
                "<Property name=\"Blanks\" type=\"8\"> \t\n </Property>"
                "<Property name=\"Twice\" type=\"2\">1</Property>"
                "<Property name=\"TWICE\" type=\"3\">2</Property>"
                "<Property name=\"Array\" type=\"8204\" lbound=\"2\">\n </Property>"
                "<Property name=\"Items\" type=\"8204\"><Item type=\"8204\"><Item type=\"8\" "
                "encoding=\"hex\">0D</Item></Item><Item type=\"8209\" lbound=\"-1\"/></Property>"
                "<Property name=\"Unused\" type=\"3\" encoding=\"hex\" "
                "lbound=\"5\">-4</Property>") +
            "\n\n",
    };
    for (const std::string& text : texts) {
        // Shortened to 300 characters to keep a failure report readable, as the first text is
        // long.
        SCOPED_TRACE(text.substr(0, 300));
        const auto direct = PropertyBag::FromXml(text);
        const auto throughTree = PropertyBag::FromXml(text + "<!-- another form -->");
        ASSERT_TRUE(direct);
        ASSERT_TRUE(throughTree);
        // The tree reader's result stands as the expected side, checked for order, subtype, bounds
        // and bits.
        ExpectSameBag(*throughTree, *direct);
    }
    const auto other = PropertyBag::FromXml(texts[3]);
    // Hex 41 is A and decimal 66 is B; the named apostrophe and quote and one raw quote follow,
    // five characters in all.
    EXPECT_EQ(other->ReadProperty("Refs").StringRef(), "AB'\"\"");
    // The later entry, spelled in capitals, supplies the Long, while the position and spelling
    // checked next come from the first one.
    EXPECT_EQ(other->ReadProperty("twice").VarType(), vbLong);
    EXPECT_EQ(other->Names()[4], "Twice");
}

// Forms the bag never writes read as XML has them: CR LF in a text becomes LF, raw blanks in
// an attribute value become spaces, CDATA and other references are text.
TEST(PropertyBagTest, OtherFormsReadAsXmlHasThem) {
    // A lone CR counts as a line end as well, so x CR LF y CR z reads as x LF y LF z. The
    // reference 233 is a code point and arrives as its two UTF-8 bytes, C3 A9.
    const struct {
        std::string properties;
        const char* name;
        const char* text;
    } cases[] = {
        {"<Property name=\"a\" type=\"8\">x\r\ny\rz</Property>", "a", "x\ny\nz"},
        {"<Property name=\"a\tb\nc\" type=\"8\">v</Property>", "a b c", "v"},
        {"<Property name='q' type='8'><![CDATA[<&>]]>&#233;</Property>", "q", "<&>\xC3\xA9"},
        {"<Property name=\"a\" type=\"8\">1 > 0</Property>", "a", "1 > 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.properties);
        const auto bag = PropertyBag::FromXml(kDeclaration + Bag(c.properties));
        ASSERT_TRUE(bag);
        EXPECT_EQ(bag->Names(), std::vector<std::string>{c.name});
        EXPECT_EQ(bag->ReadProperty(c.name).StringRef(), c.text);
    }
}

// A file much larger than the pieces it is written and read in: the file holds the text ToXml
// gives, byte for byte, and reads back whole, a value larger than a piece included.
TEST(PropertyBagTest, LargeFileWritesAndReadsInPieces) {
    PropertyBag bag;
    for (int i = 0; i < 3000; ++i) {
        // Dividing by 4 gives four neighbours the same record prefix, while the full number at the
        // end keeps every name unique.
        const std::string name = "~/Record" + std::to_string(i / 4) + "/Value" + std::to_string(i);
        // Lengths run from 0 to 96 and the letter changes with each entry, so a piece that is
        // dropped, doubled or swapped changes the text.
        bag.WriteProperty(name, Variant(std::string(static_cast<size_t>(i % 97), 'a' + i % 26)));
        bag.WriteProperty(name + ".Unit", Variant(static_cast<uint8_t>(i % 256)));
        // Each '<' is written as the four characters &lt;, so this value alone takes 800000 bytes
        // in the file.
        if (i == 1500) bag.WriteProperty("Document", Variant(std::string(200000, '<')));
    }
    const auto path = TempFile("large.xml");
    ASSERT_TRUE(bag.SaveToFile(path));
    // Binary mode, because the comparison with ToXml is meant to be byte for byte.
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text, bag.ToXml());
    const auto loaded = PropertyBag::LoadFromFile(path);
    // The stream above is still open here. POSIX allows removing the name of an open file, so the
    // order does no harm.
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    ExpectSameBag(bag, *loaded);
}

// The line of a damage in a file is counted in the file as it is, however long the file and
// whatever line ends and blanks the reading changes.
TEST(PropertyBagTest, DamageInALargeFileNamesItsLine) {
    std::string text = kDeclaration + "<PropertyBag>\r\n";
    for (int i = 0; i < 4000; ++i) {
        text += "  <Property name=\"Entry" + std::to_string(i) + "\" type=\"2\">" +
                std::to_string(i) + "</Property>\r\n";
    }
    text += "  <Property name=\"two\nlines\" type=\"8\">a\r\nb</Property>\n";  // lines 4003-4005
    const struct {
        std::string tail;
        const char* error;
    } cases[] = {
        {"  <Property name=\"Flow\" type=\"4\">fast</Property>\n</PropertyBag>\n",
         "line 4006, property \"Flow\": unreadable value of type \"4\""},
        {"\n  <Property name=\"Cut\" type=\"2\">1", "line 4007: not well-formed XML"},
    };
    const auto path = TempFile("damaged.xml");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Opening the file again truncates it, so the second case does not inherit the first tail.
        // The stream is closed at the end of the statement, before the load.
        std::ofstream(path, std::ios::binary) << text << c.tail;
        std::string error;
        EXPECT_FALSE(PropertyBag::LoadFromFile(path, &error));
        EXPECT_TRUE(error.starts_with(c.error)) << error;
        // Cleared so that a FromXml that set no message could not pass with the one left by the
        // file.
        error.clear();
        // The same text from memory must name the same line, so the count can't depend on how the
        // file is cut into pieces.
        EXPECT_FALSE(PropertyBag::FromXml(text + c.tail, &error));
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace platform
