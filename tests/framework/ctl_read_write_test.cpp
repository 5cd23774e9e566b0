/*
 * Checks the bar that starts read and write transfers for a page. The bar raises a request event,
 * the page's handler fills the request with elements, the bar executes it, and TransferDone
 * follows later from the event loop. Tests therefore run the loop before they expect an end. The
 * fixture logs each event with the state of its request, which makes the order of filling, running
 * and reporting visible.
 */
#include "framework/ctl_read_write.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fakes.h"
#include "framework/data_exchange_request.h"
#include "framework/dtm_context.h"
#include "framework/exchange_fakes.h"
#include "platform/clock.h"
#include "platform/event_loop.h"
#include "platform/vb_error.h"

namespace framework {
namespace {

using platform::Variant;
using testing::CallLog;

// A bar on a connected context whose page has one row, "A", which the page's handler adds to
// every request unless a test gives another handler.
class CtlReadWriteTest : public ::testing::Test {
  protected:
    CtlReadWriteTest() {
        Context->SetPrivateDialogEnabled(false);
        Setup.Add("A");
        Setup.Connect();
        Bar->SetVisible(false);  // pages keep the bar hidden
        Bar->Init(Context);
        // Logs "<event>:<running while raised>" and "done:<extra>"; keeps the requests.
        Bar->SubscribeAll([this](const std::string& name, widgets::EventParams& p) {
            // Each event carries the request as its first parameter, and TransferDone adds the
            // result as its second. Keeping the pointers lets a test compare the request that was
            // filled with the one reported as done.
            auto request = p.at(0).As<DataExchangeRequest>();
            Requests.push_back(request);
            if (name == "TransferDone") {
                Log.push_back("done:" + platform::CStr(p.at(1)));
                return;
            }
            Log.push_back(name + (request->IsRunning() ? ":running" : ":idle"));
            // The handler can be empty, which stands for a page that adds nothing. Its second
            // argument is true for a write.
            if (OnRequest) OnRequest(*request, name == "WriteRequest");
        });
    }
    void AddRow(DataExchangeRequest& request, bool write) const {
        request.AddRequest(Context->Parameters()->Item("A"), write);
    }

    // Must stay ahead of the members below: Loop refers into it and Context is copied from it, and
    // members are initialised in the order of their declaration.
    testing::ExchangeSetup Setup;
    platform::EventLoop& Loop = Setup.Loop;
    std::shared_ptr<DTMContext> Context = Setup.Context;
    std::shared_ptr<ctlReadWrite> Bar = std::make_shared<ctlReadWrite>();
    CallLog Log;
    std::vector<std::shared_ptr<DataExchangeRequest>> Requests;
    std::function<void(DataExchangeRequest&, bool)> OnRequest =
        [this](DataExchangeRequest& r, bool write) { AddRow(r, write); };
};

// The request is idle while the page fills it and runs by the time ReadParameter returns. The bar
// stays busy until the loop delivers the end, and TransferDone then hands back the same request
// object.
TEST_F(CtlReadWriteTest, RequestIsFilledByThePageThenExecutedThenReported) {
    EXPECT_TRUE(Bar->ReadParameter());  // hidden: the page's own request still works
    EXPECT_EQ(Log, (CallLog{"ReadRequest:idle"}));
    EXPECT_TRUE(Bar->IsBusy());
    EXPECT_TRUE(Requests[0]->IsRunning());  // executed after the handler returned
    Loop.DoEvents();
    EXPECT_EQ(Log, (CallLog{"ReadRequest:idle", "done:0"}));
    EXPECT_EQ(Requests[1], Requests[0]);
    EXPECT_FALSE(Bar->IsBusy());

    EXPECT_TRUE(Bar->WriteParameter());
    Loop.DoEvents();
    EXPECT_EQ(Log, (CallLog{"ReadRequest:idle", "done:0", "WriteRequest:idle", "done:0"}));
    EXPECT_NE(Requests[2], Requests[0]);  // a fresh request for every transfer
}

// The blocks share one bar, so each has to undo its change and let its transfer finish before the
// next. The log at the end shows which refusals came before the page was asked: busy, disabled and
// a hidden bar's button leave no line, while the missing channel and the empty request each leave
// a request line without "done".
TEST_F(CtlReadWriteTest, RefusesWhenItCannotStart) {
    {
        SCOPED_TRACE("busy");
        ASSERT_TRUE(Bar->ReadParameter());
        EXPECT_FALSE(Bar->WriteParameter());
        Loop.DoEvents();
    }
    {
        SCOPED_TRACE("disabled");
        Bar->SetEnabled(false);
        EXPECT_FALSE(Bar->ReadParameter());
        Bar->SetEnabled(true);
    }
    {
        SCOPED_TRACE("buttons of a hidden bar");
        EXPECT_FALSE(Bar->ClickRead());
        Bar->SetVisible(true);
        EXPECT_TRUE(Bar->ClickWrite());
        Loop.DoEvents();
    }
    {
        SCOPED_TRACE("request that cannot run (no channel)");
        Setup.Manager().SetCommunication(nullptr);
        EXPECT_FALSE(Bar->ReadParameter());
        EXPECT_FALSE(Bar->IsBusy());
        // The page did add its row here, so the refusal comes from the missing channel.
        // FoundNothing is kept for a page that added no element.
        EXPECT_FALSE(Bar->FoundNothing());
        Setup.Manager().SetCommunication(Setup.Channel);
    }
    {
        SCOPED_TRACE("a page that gives nothing to transfer");
        OnRequest = nullptr;
        const size_t sent = Setup.Channel->Requests.size();
        EXPECT_FALSE(Bar->WriteParameter());
        EXPECT_TRUE(Bar->FoundNothing());
        EXPECT_FALSE(Bar->IsBusy());
        EXPECT_FALSE(Bar->ReadParameter());
        EXPECT_TRUE(Bar->FoundNothing());
        Loop.DoEvents();
        EXPECT_EQ(Setup.Channel->Requests.size(), sent);  // and no TransferDone
        OnRequest = [this](DataExchangeRequest& r, bool write) { AddRow(r, write); };
        EXPECT_TRUE(Bar->ReadParameter());
        // A transfer that starts clears the mark left by the empty request before it.
        EXPECT_FALSE(Bar->FoundNothing());
        Loop.DoEvents();
    }
    {
        SCOPED_TRACE("without context");
        ctlReadWrite unbound;
        EXPECT_FALSE(unbound.ReadParameter());
    }
    Loop.DoEvents();
    EXPECT_EQ(Log, (CallLog{"ReadRequest:idle", "done:0", "WriteRequest:idle", "done:0",
                            "ReadRequest:idle", "WriteRequest:idle", "ReadRequest:idle",
                            "ReadRequest:idle", "done:0"}));
}

// The bar catches the handler's error, reports it with the event's name and the error number, and
// returns false. The request is not executed, so no TransferDone follows and the bar is free
// again.
TEST_F(CtlReadWriteTest, HandlerErrorIsReportedAndNothingTransferred) {
    OnRequest = [](DataExchangeRequest&, bool) { platform::RaiseError(5, "no rows"); };
    EXPECT_FALSE(Bar->WriteParameter());
    ASSERT_EQ(Context->ErrorMessages().size(), 1u);
    EXPECT_EQ(Context->ErrorMessages()[0], "Error at WriteRequest\r\n#5: no rows");
    Loop.DoEvents();
    EXPECT_EQ(Log, (CallLog{"WriteRequest:idle"}));
    EXPECT_FALSE(Bar->IsBusy());
}

TEST_F(CtlReadWriteTest, ReleaseStopsATransferWithoutReport) {
    ASSERT_TRUE(Bar->ReadParameter());
    // Release succeeds in the middle of a transfer. It drops the request, so the loop has no end
    // to report, and also the context, so a later read is refused until Init is called again.
    EXPECT_TRUE(Bar->Release());
    Loop.DoEvents();
    EXPECT_EQ(Log, (CallLog{"ReadRequest:idle"}));
    EXPECT_FALSE(Bar->ReadParameter());  // no context any more

    // A bar that goes away while its transfer runs ends it; nothing is reported afterwards.
    auto other = std::make_shared<ctlReadWrite>();
    other->Init(Context);
    // This pointer keeps the request alive after its bar is gone. Without it, nothing would be
    // left to show that the bar's destructor stopped the transfer.
    std::shared_ptr<DataExchangeRequest> orphan;
    other->SubscribeAll([&orphan, this](const std::string&, widgets::EventParams& p) {
        orphan = p.at(0).As<DataExchangeRequest>();
        AddRow(*orphan, true);
    });
    ASSERT_TRUE(other->WriteParameter());
    ASSERT_TRUE(orphan && orphan->IsRunning());
    other.reset();
    EXPECT_FALSE(orphan->IsRunning());
    // Running the loop once more delivers what was still waiting and shows that it does not start
    // the stopped request again.
    Loop.DoEvents();
    EXPECT_FALSE(orphan->IsRunning());
    EXPECT_EQ(Log, (CallLog{"ReadRequest:idle"}));
}

TEST_F(CtlReadWriteTest, KeepsItsSettingsAndCaptions) {
    EXPECT_FALSE(Bar->AutoConnect());
    Bar->SetAutoConnect(true);
    EXPECT_TRUE(Bar->AutoConnect());
    Bar->SetLanguage(1033);  // no dictionary entries: the built-in captions
    EXPECT_EQ(Bar->ReadCaption(), "Read");
    EXPECT_EQ(Bar->WriteCaption(), "Write");
}

}  // namespace
}  // namespace framework
