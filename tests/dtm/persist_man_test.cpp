/*
 * Exercises clsPersistMan, which keeps named values in an XML document and saves that document as
 * one text entry of a property bag. Writes build or prune elements, reads look them up by path,
 * and the IPrivatePersist methods move the whole text in and out while running the registered
 * handlers. The document is created by the first write that stores something or by a load, so
 * Document() being null is used as proof that nothing was stored. The last test also borrows the
 * process-wide component folder and trace switch and must restore both.
 */
#include "dtm/persist_man.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dtm/trace.h"
#include "platform/component_info.h"
#include "platform/property_bag.h"
#include "platform/variant.h"

namespace dtm {
namespace {

using platform::PropertyBag;
using platform::Variant;

// Spelled out here so that the tests fail if the stored entry name changes, since bags saved under
// the old name would no longer be found.
constexpr const char* kEntry = "PersistMan.PropertyBag";

std::string Stored(const PropertyBag& bag) {
    return platform::CStr(bag.ReadProperty(kEntry));
}

PropertyBag BagWith(const std::string& text) {
    PropertyBag bag;
    bag.WriteProperty(kEntry, Variant(text));
    return bag;
}

// InitNew alone creates no document, and saving without a document leaves the bag untouched
// instead of storing an empty root.
TEST(PersistManTest, NothingLoadedOrWrittenStoresNoEntry) {
    clsPersistMan pm;
    pm.IPrivatePersist_InitNew(true);
    PropertyBag bag;
    pm.IPrivatePersist_WriteToPropBag(bag);
    EXPECT_FALSE(bag.Contains(kEntry));
    EXPECT_EQ(pm.Document(), nullptr);
}

TEST(PersistManTest, WrittenValuesComeBackAsTextAfterARoundTrip) {
    clsPersistMan writer;
    writer.WriteProperty("Simple", Variant(int32_t{5}));
    // Each part of the path becomes a nested element and the value goes into its Value attribute.
    // "A/B" and "A/C" share one A element, as the expected text below shows.
    writer.WriteProperty("A/B", Variant(int32_t{5}));
    writer.WriteProperty("A/C", Variant("text & <more>"));
    writer.WriteProperty("Flag", Variant(true));
    writer.WriteProperty("Ratio", Variant(2.5));
    PropertyBag bag;
    writer.IPrivatePersist_WriteToPropBag(bag);
    EXPECT_EQ(Stored(bag),
              "<PersistMan><Simple Value=\"5\"/><A><B Value=\"5\"/><C Value=\"text &amp; "
              "&lt;more>\"/></A><Flag Value=\"True\"/><Ratio Value=\"2.5\"/></PersistMan>");

    clsPersistMan reader;
    reader.IPrivatePersist_ReadFromPropBag(bag);
    const Variant simple = reader.ReadProperty("Simple");
    // The type is not stored: the integer 5 comes back as the string "5", and the boolean as
    // "True". Callers convert the result themselves.
    ASSERT_TRUE(simple.IsString());
    EXPECT_EQ(simple.StringRef(), "5");
    EXPECT_EQ(platform::CStr(reader.ReadProperty("A/B")), "5");
    EXPECT_EQ(platform::CStr(reader.ReadProperty("A/C")), "text & <more>");
    EXPECT_EQ(platform::CStr(reader.ReadProperty("Flag")), "True");
    // The intermediate element exists but carries no value of its own.
    EXPECT_TRUE(reader.ReadProperty("A", Variant("dflt")).IsNull());
}

TEST(PersistManTest, ReadOfAMissingNameGivesTheDefault) {
    clsPersistMan pm;
    EXPECT_TRUE(pm.ReadProperty("Never").IsEmpty());  // no document at all
    pm.WriteProperty("Other", Variant("x"));
    EXPECT_TRUE(pm.ReadProperty("Never").IsEmpty());
    EXPECT_EQ(platform::CLng(pm.ReadProperty("Never", Variant(int32_t{9}))), 9);
    // "Other" exists but has no child "Deeper", so a path that breaks off halfway gives the
    // default like a wholly unknown name.
    EXPECT_EQ(platform::CLng(pm.ReadProperty("Other/Deeper", Variant(int32_t{9}))), 9);
    // Names are case-sensitive, as XML names are.
    EXPECT_TRUE(pm.ReadProperty("other").IsEmpty());
}

TEST(PersistManTest, WritingTheDefaultRemovesTheStoredValue) {
    clsPersistMan pm;
    pm.WriteProperty("Level", Variant(int32_t{7}));
    // The value equals the default passed with it, so the stored 7 is removed and 0 is not
    // written. Reading with the default 0 would give 0 either way; the read without a default
    // gives Empty and proves the removal.
    pm.WriteProperty("Level", Variant(int32_t{0}), Variant(int32_t{0}));
    EXPECT_EQ(platform::CLng(pm.ReadProperty("Level", Variant(int32_t{0}))), 0);
    EXPECT_TRUE(pm.ReadProperty("Level").IsEmpty());

    // Emptied leaves go, up to the first element that still carries something.
    pm.WriteProperty("A/B/C", Variant("c"));
    pm.WriteProperty("A/B/D", Variant("d"));
    pm.WriteProperty("A", Variant("a"));
    // Removing C leaves B in place because D is still there. Removing D next empties B, which goes
    // as well, and the pruning stops at A because A has its own value "a".
    pm.WriteProperty("A/B/C", Variant("x"), Variant("x"));
    pm.WriteProperty("A/B/D", Variant("y"), Variant("y"));
    PropertyBag bag;
    pm.IPrivatePersist_WriteToPropBag(bag);
    EXPECT_EQ(Stored(bag), "<PersistMan><A Value=\"a\"/></PersistMan>");
    // A has neither children nor a value after this, so it goes too. The root is kept, which is
    // why the saved text is <PersistMan/> and the entry in the reused bag is replaced, not left at
    // its old text.
    pm.WriteProperty("A", Variant(""), Variant(""));
    pm.IPrivatePersist_WriteToPropBag(bag);
    EXPECT_EQ(Stored(bag), "<PersistMan/>");

    // An element that keeps children keeps itself when its value is removed.
    pm.WriteProperty("P/Q", Variant("q"));
    pm.WriteProperty("P", Variant("p"));
    // Only the value goes, as Q still needs its parent. P then reads as Null and not as the given
    // default, because the default stands for a missing element, not for one without a value.
    pm.WriteProperty("P", Variant("z"), Variant("z"));
    EXPECT_TRUE(pm.ReadProperty("P", Variant("dflt")).IsNull());
    EXPECT_EQ(platform::CStr(pm.ReadProperty("P/Q")), "q");
}

TEST(PersistManTest, DefaultComparisonIsStrictAboutKinds) {
    clsPersistMan pm;
    // A default that only equals the value under loose comparison does not suppress it.
    pm.WriteProperty("N", Variant("0"), Variant(int32_t{0}));
    EXPECT_EQ(platform::CStr(pm.ReadProperty("N")), "0");
    // Numbers compare across their types.
    pm.WriteProperty("N", Variant(0.0), Variant(int16_t{0}));
    EXPECT_TRUE(pm.ReadProperty("N").IsEmpty());
    // Writing the default before anything was written creates no document.
    clsPersistMan fresh;
    fresh.WriteProperty("M", Variant(int32_t{1}), Variant(int32_t{1}));
    EXPECT_EQ(fresh.Document(), nullptr);
}

TEST(PersistManTest, InvalidNamesAreRefused) {
    // One bad part spoils the whole path, so empty parts from a leading, trailing or double slash
    // are refused as well. The last two are not valid UTF-8: 0xFF never occurs in it, and 0xC3
    // announces a second byte that is missing.
    const std::vector<std::string> names = {
        "",    "/",  "A/",   "/A",  "A//B", "1abc", "a b", "a<b", "..",   "A/../B", ".",
        "x:y", "-x", "a\nb", "a'b", "a\"b", "a&b",  "[1]", "A/*", "\xFF", "\xC3",
    };
    clsPersistMan pm;
    for (const std::string& name : names) {
        SCOPED_TRACE("name: " + name);
        EXPECT_FALSE(IsValidPersistName(name));
        pm.WriteProperty(name, Variant("v"));
        // The same manager is used for the whole list, so a refused name must not leave even an
        // empty document or a half-built path behind.
        EXPECT_EQ(pm.Document(), nullptr);
        EXPECT_TRUE(pm.ReadProperty(name).IsEmpty());
    }
    for (const char* name :
         {"a", "_a", "A.b-c_9", "Über", "\xC3\xA9t\xC3\xA9", "A/B/C", "xmlThing"}) {
        SCOPED_TRACE(std::string("name: ") + name);
        EXPECT_TRUE(IsValidPersistName(name));
        pm.WriteProperty(name, Variant("v"));
        EXPECT_EQ(platform::CStr(pm.ReadProperty(name)), "v");
    }
}

TEST(PersistManTest, ValueWithoutTextFormIsRefused) {
    clsPersistMan pm;
    pm.WriteProperty("Keep", Variant("old"));
    // Null and an array have no text form. The write is dropped as a whole: it neither clears the
    // old value nor replaces it with an empty one.
    pm.WriteProperty("Keep", Variant::Null());
    pm.WriteProperty("Keep", Variant::FromArray({Variant(int32_t{1})}));
    EXPECT_EQ(platform::CStr(pm.ReadProperty("Keep")), "old");
    pm.WriteProperty("New", Variant::Null());
    EXPECT_TRUE(pm.ReadProperty("New").IsEmpty());
}

TEST(PersistManTest, StoredEntryIsWrittenBackUnchanged) {
    const std::string text =
        "<PersistMan><Window Value=\"3\"/><Trend><Scale Value=\"1.5\"/></Trend></PersistMan>";
    PropertyBag in = BagWith(text);
    clsPersistMan pm;
    pm.IPrivatePersist_ReadFromPropBag(in);
    PropertyBag out;
    pm.IPrivatePersist_WriteToPropBag(out);
    EXPECT_EQ(Stored(out), text);
    EXPECT_EQ(platform::CStr(pm.ReadProperty("Trend/Scale")), "1.5");
}

// A bag without the entry and a bag with an empty one are treated alike: the load is skipped, the
// current values stay and the read handlers are not called.
TEST(PersistManTest, EmptyOrMissingEntryKeepsTheCurrentDocument) {
    clsPersistMan pm;
    int loads = 0;
    pm.OnReadFromPropBag.push_back([&] { ++loads; });
    pm.WriteProperty("Kept", Variant("yes"));
    pm.IPrivatePersist_ReadFromPropBag(PropertyBag());
    pm.IPrivatePersist_ReadFromPropBag(BagWith(""));
    EXPECT_EQ(platform::CStr(pm.ReadProperty("Kept")), "yes");
    EXPECT_EQ(loads, 0);
}

TEST(PersistManTest, UnreadableStoredTextStartsAnEmptyDocument) {
    // Three kinds of unusable text: cut off in the middle, no XML at all, and well-formed XML with
    // a different root name. Unlike an empty entry, they count as a load, so the earlier document
    // is dropped and the read handlers run once.
    for (const std::string text :
         {"<PersistMan><A Value=\"1\"", "not xml at all", "<Other><A Value=\"1\"/></Other>"}) {
        SCOPED_TRACE(text);
        clsPersistMan pm;
        int loads = 0;
        pm.OnReadFromPropBag.push_back([&] { ++loads; });
        pm.WriteProperty("Before", Variant("b"));
        pm.IPrivatePersist_ReadFromPropBag(BagWith(text));
        EXPECT_EQ(loads, 1);
        EXPECT_TRUE(pm.ReadProperty("Before").IsEmpty());
        EXPECT_TRUE(pm.ReadProperty("A").IsEmpty());
        // Later writes are kept and saved.
        pm.WriteProperty("After", Variant(int32_t{2}));
        PropertyBag out;
        pm.IPrivatePersist_WriteToPropBag(out);
        EXPECT_EQ(Stored(out), "<PersistMan><After Value=\"2\"/></PersistMan>");
    }
}

TEST(PersistManTest, EventsRunInOrderAndSaveHandlersCanStillWrite) {
    clsPersistMan pm;
    std::vector<std::string> calls;
    pm.OnWriteToPropBag.push_back([&] {
        calls.push_back("first");
        // The handlers run before the document is turned into text, so this value still reaches
        // the bag, even though no document existed when saving began.
        pm.WriteProperty("LastMinute", Variant("1"));
    });
    pm.OnWriteToPropBag.push_back([&] { calls.push_back("second"); });
    // The exception is swallowed for this handler alone: the save goes on and the next handler
    // still runs.
    pm.OnWriteToPropBag.push_back([&] { throw std::runtime_error("handler failed"); });
    pm.OnWriteToPropBag.push_back([&] { calls.push_back("after failure"); });
    PropertyBag bag;
    EXPECT_NO_THROW(pm.IPrivatePersist_WriteToPropBag(bag));
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "after failure"}));
    EXPECT_EQ(Stored(bag), "<PersistMan><LastMinute Value=\"1\"/></PersistMan>");

    clsPersistMan loaded;
    std::string seen;
    // The read handlers run after the new document is in place, so a handler already sees the
    // loaded values.
    loaded.OnReadFromPropBag.push_back(
        [&] { seen = platform::CStr(loaded.ReadProperty("LastMinute")); });
    loaded.IPrivatePersist_ReadFromPropBag(bag);
    EXPECT_EQ(seen, "1");
}

TEST(PersistManTest, RefusalsAreTracedWithoutTheValue) {
    namespace fs = std::filesystem;
    char tmpl[] = "/tmp/dtm_persist_XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const fs::path folder = tmpl;
    fs::create_directories(folder / "Resources");
    std::ofstream(folder / "Resources" / "DTM.ini") << "[TimeCritical]\nTrace=ExternalFile\n";
    const fs::path oldFolder = platform::App().Path;
    platform::SetComponentFolder(folder);
    // The reset must come before the first report, which then reads the switch from this folder's
    // DTM.ini. An earlier test may have left a remembered switch value behind.
    ResetTraceSwitchForTests();

    clsPersistMan pm;
    pm.WriteProperty("bad name\r\nforged line", Variant("secret-1234"));
    pm.IPrivatePersist_ReadFromPropBag(BagWith("<broken"));

    // Forgets the ExternalFile switch again, so that later tests do not go on tracing because of
    // it.
    ResetTraceSwitchForTests();
    platform::SetComponentFolder(oldFolder);
    std::ostringstream trace;
    trace << std::ifstream(folder / "TraceInfoFile.txt", std::ios::binary).rdbuf();
    fs::remove_all(folder);

    const std::string text = trace.str();
    EXPECT_NE(text.find("clsPersistMan-WriteProperty: invalid name refused: bad name??forged "
                        "line\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("clsPersistMan-IPrivatePersist_ReadFromPropBag: stored document "
                        "unreadable, starting an empty one\r\n"),
              std::string::npos)
        << text;
    EXPECT_EQ(text.find("secret-1234"), std::string::npos);
}

}  // namespace
}  // namespace dtm
