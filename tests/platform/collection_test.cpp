/*
 * Pins down an ordered collection whose items can be reached by position, counted from 1, or by an
 * optional key compared without case. Failures arrive as VbError, told apart by number. The string
 * tests store "item-" plus the key, so a shared helper can prove that each key still leads to its
 * own item after inserts and removals have shifted the positions.
 */
#include "platform/collection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace platform {
namespace {

using testing::ElementsAre;

// Throws calls the tested callable itself, so calls under test are wrapped in lambdas. No
// exception, another exception type or another number fails the match.
auto RaisesError(int number) {
    return testing::Throws<VbError>(testing::Property(&VbError::Number, number));
}

std::vector<std::string> Items(const Collection<std::string>& c) {
    return std::vector<std::string>(c.begin(), c.end());
}

// Checks that every key still leads to the item it was added with.
void ExpectKeysMatchItems(Collection<std::string>& c, const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        // A fatal failure returns from this helper only: it keeps a null pointer from being
        // dereferenced below, while the calling test goes on.
        ASSERT_NE(c.Find(key), nullptr);
        EXPECT_EQ(*c.Find(key), "item-" + key);
        EXPECT_EQ(c.Item(key), "item-" + key);
    }
}

TEST(CollectionTest, KeepsInsertionOrderWithBeforeAndAfter) {
    Collection<std::string> c;
    c.Add("item-b", "b");
    c.Add("item-d", "d");
    // Positions refer to the list as it stands at each call: b,d becomes a,b,d, then c goes after
    // 2 to give a,b,c,d, then e goes after 4, the last item.
    c.AddBefore("item-a", "a", 1);
    c.AddAfter("item-c", "c", 2);
    c.AddAfter("item-e", "e", 4);
    c.Add("unkeyed");
    EXPECT_THAT(Items(c), ElementsAre("item-a", "item-b", "item-c", "item-d", "item-e", "unkeyed"));
    EXPECT_EQ(c.Count(), 6u);
    EXPECT_EQ(c.Item(3), "item-c");
    ExpectKeysMatchItems(c, {"a", "b", "c", "d", "e"});
}

TEST(CollectionTest, KeysIgnoreCase) {
    Collection<int> c;
    c.Add(1, "Root\\Node");
    EXPECT_TRUE(c.Exists("ROOT\\node"));
    EXPECT_EQ(c.Item("root\\NODE"), 1);
    EXPECT_FALSE(c.Exists("Root\\Node2"));
    EXPECT_EQ(c.Find("other"), nullptr);
    EXPECT_EQ(c.Find(""), nullptr);
    EXPECT_THAT([&] { c.Add(2, "ROOT\\NODE"); }, RaisesError(vbErrKeyExists));
    EXPECT_EQ(c.Count(), 1u);
}

TEST(CollectionTest, RemoveKeepsLookupsRight) {
    Collection<std::string> c;
    for (const char* k : {"a", "b", "c", "d", "e"}) c.Add(std::string("item-") + k, k);
    // An integer removes by position, a string by key. With b gone, d has moved from position 4 to
    // 3, so its key must lead to the new place.
    c.Remove(2);    // b
    c.Remove("D");  // d
    EXPECT_THAT(Items(c), ElementsAre("item-a", "item-c", "item-e"));
    EXPECT_FALSE(c.Exists("b"));
    EXPECT_FALSE(c.Exists("d"));
    ExpectKeysMatchItems(c, {"a", "c", "e"});

    c.Add("item-b", "b");  // a removed key can be used again
    // Inserting at the front shifts the four items already there, so their key lookups must
    // follow; a moves from position 1 to 2.
    c.AddBefore("item-d", "d", 1);
    EXPECT_THAT(Items(c), ElementsAre("item-d", "item-a", "item-c", "item-e", "item-b"));
    ExpectKeysMatchItems(c, {"a", "b", "c", "d", "e"});

    c.Clear();
    EXPECT_EQ(c.Count(), 0u);
    EXPECT_FALSE(c.Exists("a"));
    EXPECT_EQ(c.begin(), c.end());
}

TEST(CollectionTest, MissingItemsAndBadPositionsRaiseInvalidCall) {
    Collection<int> c;
    EXPECT_THAT([&] { c.Item(1); }, RaisesError(vbErrInvalidCall));
    // Inserting before or after needs an existing item to refer to, so position 1 is invalid while
    // the collection is empty.
    EXPECT_THAT([&] { c.AddBefore(1, "", 1); }, RaisesError(vbErrInvalidCall));
    c.Add(10, "x");
    c.Add(20);
    EXPECT_THAT([&] { c.Item(0); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([&] { c.Item(3); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([&] { c.Item("y"); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([&] { c.Remove(3); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([&] { c.Remove("y"); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([&] { c.AddBefore(1, "", 0); }, RaisesError(vbErrInvalidCall));
    EXPECT_THAT([&] { c.AddAfter(1, "", 3); }, RaisesError(vbErrInvalidCall));
    // Position 1 is valid here; the call fails because "X" equals the key "x".
    EXPECT_THAT([&] { c.AddAfter(1, "X", 1); }, RaisesError(vbErrKeyExists));
    EXPECT_EQ(c.Count(), 2u);  // failed adds change nothing
}

TEST(CollectionTest, IterationVisitsItemsInOrderAndAllowsChanges) {
    Collection<std::unique_ptr<int>> c;  // move-only items work too
    for (int i = 1; i <= 3; ++i) c.Add(std::make_unique<int>(i), "k" + std::to_string(i));
    for (auto& p : c) *p *= 10;
    std::vector<int> seen;
    for (const auto& p : std::as_const(c)) seen.push_back(*p);
    EXPECT_THAT(seen, ElementsAre(10, 20, 30));
    EXPECT_EQ(*c.Item("K2"), 20);
}

TEST(CollectionTest, ManyPathKeysStayConsistent) {
    Collection<std::string> c;
    std::vector<std::string> keys;
    for (int i = 0; i < 2000; ++i) {
        keys.push_back("Root\\Group" + std::to_string(i % 20) + "\\Item" + std::to_string(i));
        c.Add("item-" + keys.back(), keys.back());
    }
    // Removes indexes 0, 7, ... 1995, which is 286 of the 2000 items, by key because positions
    // shift with each removal.
    for (size_t i = 0; i < keys.size(); i += 7) c.Remove(keys[i]);
    std::vector<std::string> left;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i % 7 != 0) left.push_back(keys[i]);
    }
    ASSERT_EQ(c.Count(), left.size());
    ExpectKeysMatchItems(c, left);
    // Index 0 was removed, so the first item left is index 1; the last is index 1999, which is no
    // multiple of 7.
    EXPECT_EQ(c.Item(1), "item-" + left.front());
    EXPECT_EQ(c.Item(c.Count()), "item-" + left.back());
}

}  // namespace
}  // namespace platform
