// The page manager: starting hosted pages, the all-or-nothing release with its rollback, and
// the deferred release polled on the event loop.

#include "ui/frame/page_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "placeholder_page.h"
#include "ui_frame_fixture.h"

namespace ui_frame_test {
namespace {

// The tests compare two views of the same pages: Hosted stands for the host's own collection, and
// the manager's Items are its records. A test may let the two drift apart on purpose, as when it
// erases an entry from Hosted only.
class PageManagerTest : public UiFrameTest {
  protected:
    PageManagerTest() { Manager->Initialize(); }

    // A started page hosted under name, with the id "NAV.<name>$".
    std::shared_ptr<PlaceholderPage> Host(const std::string& name) {
        auto page = std::make_shared<PlaceholderPage>();
        page->Initialize();
        // The entry goes into Hosted first because the manager is handed Hosted.back(). That
        // reference is good only until the vector next grows.
        Hosted.push_back({name, page});
        Manager->InitGUIControl(Hosted.back(), "NAV." + name + "$", Call(name), Dtm);
        return page;
    }
    static std::string Call(const std::string& name) { return "<call of " + name + "/>"; }
    // Asks the GUI registry rather than the manager, so that a page which has left can be told
    // from a record that has been dropped.
    bool Registered(const std::string& name) {
        return Gui().GetGUI("NAV." + name + "$") != nullptr;
    }
    // Names come in record order, so comparing the whole vector also checks that the order was
    // kept.
    std::vector<std::string> RecordNames() const {
        std::vector<std::string> names;
        for (const ui::tItem& item : Manager->Items()) names.push_back(item.aName);
        return names;
    }
    bool Attempt() { return Manager->PrepareToReleaseGUIControls(Context.get(), Dtm, &Hosted); }

    std::shared_ptr<ui::ctlNavGUIControlsMan> Manager =
        std::make_shared<ui::ctlNavGUIControlsMan>();
    std::vector<framework::NavGUIControl> Hosted;
};

TEST_F(PageManagerTest, StartsAndRecordsOnlyPagesThatStart) {
    auto a = Host("A");
    auto refusing = std::make_shared<PlaceholderPage>();
    // The refusing page notes the call in Starts before it answers False. That is why one start is
    // expected below although no record is made.
    refusing->RefuseStart = true;
    Hosted.push_back({"R", refusing});
    Manager->InitGUIControl(Hosted.back(), "NAV.R$", Call("R"), Dtm);
    // An entry without a control and one holding a plain label must both pass without leaving a
    // record.
    Manager->InitGUIControl({"X", nullptr}, "NAV.X$", Call("X"), Dtm);
    Manager->InitGUIControl({"L", std::make_shared<widgets::Label>()}, "NAV.L$", Call("L"), Dtm);

    ASSERT_EQ(RecordNames(), std::vector<std::string>{"A"});
    const ui::tItem& item = Manager->Items()[0];
    EXPECT_EQ(item.aKey, "NAV.A$");
    EXPECT_EQ(item.functionCall, Call("A"));
    EXPECT_FALSE(item.IsPrepared);
    EXPECT_TRUE(Registered("A"));
    EXPECT_FALSE(Gui().IsTopLevel("NAV.A$"));
    EXPECT_EQ(refusing->Starts.size(), 1u);
}

TEST_F(PageManagerTest, ReleaseWithoutOrWithAnEmptyCollection) {
    Host("A");
    Host("B");
    // A null collection answers True and leaves the records alone. An empty one also answers True
    // but clears them, since no recorded page is hosted any more.
    EXPECT_TRUE(Manager->PrepareToReleaseGUIControls(Context.get(), Dtm, nullptr));
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"A", "B"}));
    const std::vector<framework::NavGUIControl> none;
    EXPECT_TRUE(Manager->PrepareToReleaseGUIControls(Context.get(), Dtm, &none));
    EXPECT_TRUE(Manager->Items().empty());
    EXPECT_TRUE(Context->ErrorMessages().empty());
}

// A refused attempt keeps the records of the pages that refused or were not asked: they keep
// running, and a later refused attempt starts them again once they had agreed.
TEST_F(PageManagerTest, RefusedAttemptsRollBackEveryPageThatAgreed) {
    auto a = Host("A");
    auto b = Host("B");
    auto c = Host("C");

    // Pages are asked in order: A agrees, B uses up its one refusal, and C is never asked, hence
    // its zero release requests.
    b->Refusals = 1;
    EXPECT_FALSE(Attempt());
    EXPECT_EQ(Context->ErrorMessages(),
              std::vector<std::string>{"GUI cannot be closed or changed because it is busy!"});
    // The first start came from Host, the second from the rollback, which must repeat the recorded
    // id and function call exactly.
    ASSERT_EQ(a->Starts.size(), 2u);
    EXPECT_EQ(a->Starts[1], a->Starts[0]);
    EXPECT_EQ(a->Starts[1], std::make_pair(std::string("NAV.A$"), Call("A")));
    EXPECT_TRUE(a->WindowVisible());
    EXPECT_EQ(c->ReleaseRequests, 0);
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(Registered("A") && Registered("B") && Registered("C"));

    // B has no refusals left, so A and B both agree before C refuses. The rollback restarts both:
    // B reaches two starts and A three.
    c->Refusals = 1;
    EXPECT_FALSE(Attempt());
    EXPECT_EQ(Context->ErrorMessages().size(), 2u);
    ASSERT_EQ(b->Starts.size(), 2u);
    EXPECT_EQ(b->Starts[1], std::make_pair(std::string("NAV.B$"), Call("B")));
    EXPECT_EQ(a->Starts.size(), 3u);
    EXPECT_TRUE(Registered("A") && Registered("B") && Registered("C"));
    // The rollback must also clear the prepared mark of the pages that had agreed, or their
    // records would not match pages that are running again.
    for (const ui::tItem& item : Manager->Items()) EXPECT_FALSE(item.IsPrepared) << item.aName;

    EXPECT_TRUE(Attempt());
    EXPECT_TRUE(Manager->Items().empty());
    EXPECT_FALSE(Registered("A") || Registered("B") || Registered("C"));
    // The count stays at two because a successful release adds no message.
    EXPECT_EQ(Context->ErrorMessages().size(), 2u);
}

TEST_F(PageManagerTest, RefusalDropsRecordsOfPagesNoLongerHosted) {
    Host("A");
    auto b = Host("B");
    Hosted.erase(Hosted.begin());  // the browser dropped A
    // B's refusal makes the attempt fail, yet A's record still goes: a refusal keeps only records
    // whose page is in the collection passed in.
    b->Refusals = 1;
    EXPECT_FALSE(Attempt());
    EXPECT_EQ(RecordNames(), std::vector<std::string>{"B"});
}

TEST_F(PageManagerTest, DeferredReleaseWaitsUntilEveryRecordedPageHasLeft) {
    auto a = Host("A");
    auto b = Host("B");
    int released = 0;
    Manager->AllControlsReleased.Subscribe([&] { ++released; });

    // Without a context nothing is deferred and the timer stays off, even though two pages are
    // registered.
    EXPECT_FALSE(Manager->CheckForDeferredRelease(nullptr));
    EXPECT_FALSE(Manager->ReleaseTimer().Enabled());
    ASSERT_TRUE(Manager->CheckForDeferredRelease(Context));
    EXPECT_TRUE(Manager->ReleaseTimer().Enabled());
    EXPECT_EQ(Manager->ReleaseTimer().Interval(), 100);

    // Two ticks pass while both pages are still registered, so neither record may go.
    Loop.AdvanceTime(200);
    EXPECT_EQ(RecordNames(), (std::vector<std::string>{"A", "B"}));
    // The page is released directly, not through the manager, which learns of it only at its next
    // tick.
    ASSERT_TRUE(a->IDtmActiveXControl_PrepareToRelease());
    // The clock stands at 200, so the next tick falls at 300. At 299 the record is still there;
    // one step later it is gone.
    Loop.AdvanceTime(99);
    EXPECT_EQ(Manager->Items().size(), 2u);
    Loop.AdvanceTime(1);
    EXPECT_EQ(RecordNames(), std::vector<std::string>{"B"});
    EXPECT_EQ(released, 0);

    ASSERT_TRUE(b->IDtmActiveXControl_PrepareToRelease());
    // A waiting release answers True although no recorded page is registered any more.
    EXPECT_TRUE(Manager->CheckForDeferredRelease(Context));
    // This tick finds the last page gone: the records empty, the event fires once, and both the
    // waiting state and the timer end.
    Loop.AdvanceTime(100);
    EXPECT_EQ(released, 1);
    EXPECT_TRUE(Manager->Items().empty());
    EXPECT_FALSE(Manager->WaitForRelease());
    EXPECT_FALSE(Manager->ReleaseTimer().Enabled());
    // Ten more intervals must not raise the event a second time.
    Loop.AdvanceTime(1000);
    EXPECT_EQ(released, 1);

    // Nothing registered and nothing waiting: no deferral.
    EXPECT_FALSE(Manager->CheckForDeferredRelease(Context));
    EXPECT_FALSE(Manager->ReleaseTimer().Enabled());
}

}  // namespace
}  // namespace ui_frame_test
