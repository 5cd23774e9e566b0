/*
 * Checks the text lists that turn numeric codes into display words, first through the free
 * functions that parse and edit "key:text|key:text" strings, then through data elements that hold
 * such lists. An element keeps a value list, a key list and a command-error list, and can also
 * hold several numbered value lists of the form "0:{...}1:{...}", one of which is copied into the
 * value list by index. Order matters in those tests: the index held when the numbered lists arrive
 * decides whether one is taken at once. The last tests cover the entries that are rewritten from
 * the element's type or unit.
 */
#include <gtest/gtest.h>

#include "datamodel/list_text.h"
#include "datamodel_fixture.h"
#include "platform/vb_error.h"

namespace datamodel_test {
namespace {

using platform::Variant;

class DataElementListsTest : public DataModelTest {};

TEST(ListTextTest, EntryLookup) {
    const struct {
        const char* list;
        // Without bits this is the key to find. The first match wins, so 5 gives "five" and not
        // "other"; the text runs to the next "|", so "b:c" keeps its colon. An entry whose key is
        // no number is found under -1.
        int32_t key;
        // With bits the key is a mask: 5 is binary 101, which marks entries 0 and 2. Output
        // follows list order, and entries without a bit number from 0 to 31 are left out.
        bool bits;
        const char* expected;
    } cases[] = {
        {"5:five|5:other", 5, false, "five"},
        {"x:abc", -1, false, "abc"},
        {"0:a|1:b:c", 1, false, "b:c"},
        {"junk|2:two", 2, false, "two"},
        {"0:a|1:b", 7, false, ""},
        {"", 0, false, ""},
        {"0:A|1:B|2:C", 5, true, "[x] A, [ ] B, [x] C"},
        {"31:top|32:skipped|x:skipped|0:low", static_cast<int32_t>(0x80000000u), true,
         "[x] top, [ ] low"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(datamodel::GetListEntryText(c.list, c.key, c.bits), c.expected);
    }
}

TEST(ListTextTest, SetReplacesOnlyTheEntryWithExactlyThatKey) {
    std::string list;
    datamodel::SetListEntryText(list, 3, "three");
    EXPECT_EQ(list, "3:three");
    datamodel::SetListEntryText(list, 1, "one");
    EXPECT_EQ(list, "3:three|1:one");
    datamodel::SetListEntryText(list, 1, "uno");
    EXPECT_EQ(list, "3:three|1:uno");

    // "1:" also stands inside "11:a"; only the entry of key 1 changes.
    list = "11:a|1:b";
    datamodel::SetListEntryText(list, 1, "z");
    EXPECT_EQ(list, "11:a|1:z");
    list = "21:a|11:b";
    // Both existing keys end in 1, yet neither is key 1, so the entry is appended.
    datamodel::SetListEntryText(list, 1, "z");
    EXPECT_EQ(list, "21:a|11:b|1:z");
    // The text of entry 2 is itself "1:b", so replacing by matching text would damage it.
    list = "0:x|1:b|2:1:b";
    datamodel::SetListEntryText(list, 1, "c");
    EXPECT_EQ(list, "0:x|1:c|2:1:b");
}

TEST_F(DataElementListsTest, ValueKeyAndCommandErrorLists) {
    auto e = Create("l", Variant(uint8_t{0}), 2);
    e->SetStringToValueList(0, "off");
    e->SetStringToValueList(1, "on");
    EXPECT_EQ(e->ValueList(), "0:off|1:on");
    EXPECT_EQ(e->GetStringFromValueList(1), "on");
    e->SetStringToKeyList(4, "p4");
    EXPECT_EQ(e->KeyList(), "4:p4");
    EXPECT_EQ(e->GetStringFromKeyList(4), "p4");
    e->SetCmdErrList("0:A|1:B|2:C");

    // Bit encoding reads value and key lists as bit lists, never the command-error list.
    e->bBitEncoding = true;
    // 2 is binary 10: bit 0 is clear and bit 1 is set.
    EXPECT_EQ(e->GetStringFromValueList(2), "[ ] off, [x] on");
    // 16 is 1 shifted left by 4, the bit of key 4.
    EXPECT_EQ(e->GetStringFromKeyList(16), "[x] p4");
    EXPECT_EQ(e->GetStringFromCmdErrList(2), "C");
}

TEST_F(DataElementListsTest, SelectValueListPicksTheListOfAnIndex) {
    auto e = Create("l", Variant(uint8_t{0}), 2);
    // A new element has index 0 and would take the first list on arrival; -1 leaves the choice
    // open.
    e->SetCurValueListIndex(-1);
    e->SetValueLists(Ctx(), "0:{0:a|1:b}1:{0:c|1:d}");
    EXPECT_EQ(e->ValueList(), "");  // none chosen yet
    e->SelectValueList(1, Ctx());
    EXPECT_EQ(e->ValueList(), "0:c|1:d");
    EXPECT_EQ(e->CurValueListIndex(), 1);
    // No list has index 2, so the call changes neither the list nor the index, and does not throw.
    e->SelectValueList(2, Ctx());
    EXPECT_EQ(e->ValueList(), "0:c|1:d");
    EXPECT_EQ(e->CurValueListIndex(), 1);

    // New lists (a new language) keep the chosen index.
    e->SetValueLists(Ctx(), "0:{0:A|1:B}1:{0:C|1:D}");
    EXPECT_EQ(e->ValueList(), "0:C|1:D");
    EXPECT_EQ(e->ValueLists(), "0:{0:A|1:B}1:{0:C|1:D}");

    // A new element (index 0) takes the first list when lists arrive.
    auto fresh = Create("f", Variant(uint8_t{0}), 2);
    fresh->SetValueLists(Ctx(), "0:{0:x}1:{0:y}");
    EXPECT_EQ(fresh->ValueList(), "0:x");

    // The index Let only stores the number.
    e->SetCurValueListIndex(0);
    EXPECT_EQ(e->ValueList(), "0:C|1:D");
}

TEST_F(DataElementListsTest, MalformedValueListsFailAndLeaveTheElement) {
    auto e = Create("l", Variant(uint8_t{0}), 2);
    e->SetCurValueListIndex(-1);
    // With index -1 the malformed text is stored without an error, which appears only on
    // selection. The bad key "x" fails the call even though list 1 is well formed.
    e->SetValueLists(Ctx(), "x:{0:a}1:{0:b}");
    EXPECT_THROW(e->SelectValueList(1, Ctx()), platform::VbError);
    e->SetValueLists(Ctx(), "0:{0:a");
    EXPECT_THROW(e->SelectValueList(0, Ctx()), platform::VbError);
    EXPECT_EQ(e->ValueList(), "");
    EXPECT_EQ(e->CurValueListIndex(), -1);
}

TEST_F(DataElementListsTest, ReplaceValueListEntriesResolvesNoneAndUnitTexts) {
    const struct {
        int32_t type;
        // Counts bytes for type 1, where "none" becomes 3 * 8 = 24; the other rows pass -1 and
        // their result depends on the type alone.
        int32_t length;
        const char* list;
        const char* expected;
    } cases[] = {
        {2, -1, "0:Alarm|none:No alarm", "0:Alarm|8:No alarm"},
        {1, 3, "none:x", "24:x"},
        {5, -1, "none:x", "16:x"},
        {4, -1, "none:x", "32:x"},
        {9, -1, "none:x", "none:x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        // Four rows share the text "none:x", so the type is appended to give each element its own
        // name.
        auto e = Create(std::string(c.list) + std::to_string(c.type), Variant(), c.type, c.length);
        e->SetValueList(c.list);
        e->ReplaceValueListEntries(Ctx());
        EXPECT_EQ(e->ValueList(), c.expected);
    }

    auto unit = Create("unit", Variant(uint8_t{kKgPerH}), 2);
    unit->SetValueList("75:|19:|246:|abc:|73:own");
    unit->ReplaceValueListEntries(Ctx());
    EXPECT_EQ(unit->ValueList(), "75:|19:|246:|abc:|73:own");  // not a unit element
    unit->SetIsUnit(true);
    unit->ReplaceValueListEntries(Ctx());
    // Only empty texts whose key has a known unit are filled; 246 and "abc" stay empty, and 73
    // keeps its own text.
    EXPECT_EQ(unit->ValueList(), "75:kg/h|19:m3/h|246:|abc:|73:own");

    // Selecting a list resolves it too.
    unit->SetValueLists(Ctx(), "0:{75:|none:n}");
    EXPECT_EQ(unit->ValueList(), "75:kg/h|8:n");
}

TEST_F(DataElementListsTest, ControlType) {
    auto e = Create("c", Variant(), 2);
    e->SetControlType(datamodel::pctBitList);
    EXPECT_EQ(e->ControlType(), 4);
}

}  // namespace
}  // namespace datamodel_test
