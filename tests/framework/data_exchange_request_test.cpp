#include "framework/data_exchange_request.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/change_notice_error.h"
#include "framework/exchange_fakes.h"
#include "platform/vb_error.h"

namespace framework {
namespace {

using testing::ExchangeSetup;
using testing::FakeChannel;
using testing::Reply;
using testing::SentRequest;
using Log = std::vector<std::string>;

class DataExchangeRequestTest : public ::testing::Test {
  protected:
    DataExchangeRequestTest() { request->Init(s.Context); }

    int32_t Execute(bool flag1 = true, bool flag2 = false) {
        return request->ExecuteDataExchangeRequests(s.Recorder, flag1, flag2);
    }

    ExchangeSetup s;
    std::shared_ptr<DataExchangeRequest> request = std::make_shared<DataExchangeRequest>();
};

TEST_F(DataExchangeRequestTest, RunsEachElementAndCompletesOnceFromTheLoop) {
    s.Connect();
    auto a = s.Add("A");
    auto rec = s.Add("REC/");
    s.Model->Commands = {{"A", 1}, {"REC/", 128}};
    int32_t status = -1;
    request->AddRequest(a, false, status);
    EXPECT_EQ(status, desOk);
    request->AddRequest(rec, true, status);
    request->AddRequest(s.Context->Parameters()->Item("a"), true, status);  // queued already
    EXPECT_EQ(request->RequestCount(), 2u);

    ASSERT_EQ(Execute(), desOk);
    EXPECT_TRUE(s.Log->empty());  // nothing inside the call
    EXPECT_EQ(request->OpenConnection(), desBusy);
    s.Loop.DoEvents();

    // The write is built once before the first request goes out.
    EXPECT_EQ(*s.Log, (Log{"build:REC/:W", "build:A:R", "read:A:0:update", "changed:A",
                           "build:REC/:W", "read:REC/:0:update", "changed:REC/", "finished:0"}));
    EXPECT_EQ(s.Channel->Commands(), (std::vector<int>{1, 128}));
    EXPECT_EQ(s.Channel->Requests[1].Data, std::vector<uint8_t>{1});  // the write
    EXPECT_EQ(a->IPrivateDataElement_DeviceValue().BytesRef().Items, std::vector<uint8_t>{1});
    EXPECT_FALSE(s.Context->Parameters()->DeviceUpdate());
    EXPECT_FALSE(request->IsRunning());

    const std::string id = s.Recorder->FinishedIds.at(0);
    EXPECT_EQ(id.size(), 36u);  // a GUID without braces
    EXPECT_EQ(id, request->InvokeId());
    EXPECT_TRUE(request->OwnsInvokeId(platform::LCase(id)));
    EXPECT_FALSE(request->OwnsInvokeId(""));
    EXPECT_FALSE(std::make_shared<DataExchangeRequest>()->OwnsInvokeId(id));
}

TEST_F(DataExchangeRequestTest, SecondExecuteRepeatsTheList) {
    s.Connect();
    request->AddRequest(s.Add("A"), false);
    request->AddRequest(s.Add("B"), false);
    // The next exchange starts from the completion, as polls do.
    s.Recorder->OnFinished = [&](const std::string&, const platform::Variant&) {
        EXPECT_EQ(request->OpenConnection(), desOk);
        if (s.Recorder->FinishedIds.size() < 2) {
            EXPECT_EQ(Execute(), desOk);
        }
    };
    ASSERT_EQ(Execute(), desOk);
    s.Loop.DoEvents();
    EXPECT_EQ(s.Channel->Requests.size(), 4u);
    ASSERT_EQ(s.Recorder->FinishedIds.size(), 2u);
    EXPECT_NE(s.Recorder->FinishedIds[0], s.Recorder->FinishedIds[1]);
    EXPECT_TRUE(request->OwnsInvokeId(s.Recorder->FinishedIds[0]));
    EXPECT_TRUE(request->OwnsInvokeId(s.Recorder->FinishedIds[1]));
}

TEST_F(DataExchangeRequestTest, NoCompletionAfterTerminateOrClose) {
    enum class Stop { TerminateWhileWaiting, CloseWhileWaiting, TerminateWithEndPosted };
    for (Stop stop :
         {Stop::TerminateWhileWaiting, Stop::CloseWhileWaiting, Stop::TerminateWithEndPosted}) {
        SCOPED_TRACE(static_cast<int>(stop));
        ExchangeSetup local;
        local.Connect();
        auto r = std::make_shared<DataExchangeRequest>();
        r->Init(local.Context);
        if (stop != Stop::TerminateWithEndPosted) r->AddRequest(local.Add("A"), false);
        local.Channel->Hold = true;
        ASSERT_EQ(r->ExecuteDataExchangeRequests(local.Recorder, true, true), desOk);
        // The request goes on the line; the empty list's end is posted and waits.
        if (stop != Stop::TerminateWithEndPosted) local.Loop.DoEvents();

        int32_t status = -1;
        if (stop == Stop::CloseWhileWaiting) {
            r->CloseConnection(status);
            EXPECT_EQ(status, desOk);
            EXPECT_EQ(r->RequestCount(), 1u);  // the list stays for the next run
        } else {
            r->Terminate();
            EXPECT_EQ(r->ExecuteDataExchangeRequests(local.Recorder, true, true),
                      desNotInitialised);
        }
        EXPECT_EQ(r->OpenConnection(), desOk);
        local.Channel->ReleaseAnswers();
        local.Loop.DoEvents();
        EXPECT_TRUE(local.Recorder->FinishedIds.empty());
        EXPECT_EQ(std::count(local.Log->begin(), local.Log->end(), "read:A:0:update"), 0);
    }
}

TEST_F(DataExchangeRequestTest, EndingTheRequestObjectInsideTheModelStopsTheRun) {
    s.Connect();
    request->AddRequest(s.Add("A"), false);
    request->AddRequest(s.Add("B"), false);
    s.Model->OnRead = [&](const DataElementPtr&) { request.reset(); };
    ASSERT_EQ(Execute(), desOk);
    s.Loop.DoEvents();
    EXPECT_EQ(s.Channel->Requests.size(), 1u);
    EXPECT_TRUE(s.Recorder->FinishedIds.empty());
}

TEST_F(DataExchangeRequestTest, BusyAnswersAreRepeatedAsTheModelAsks) {
    const struct {
        int busyAnswers;
        size_t requests;
        int32_t extra;
    } cases[] = {{2, 3, 0}, {10, 7, 0x200000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.busyAnswers);
        ExchangeSetup local;
        local.Connect();
        int answered = 0;
        local.Channel->Device = [&](const SentRequest&) {
            return Reply{answered++ < c.busyAnswers ? 32 : 0, 0, {5}};
        };
        DataExchangeRequest r;
        r.Init(*local.Context);
        const auto element = local.Add("A");
        r.AddRequest(element, false);
        ASSERT_EQ(r.ExecuteDataExchangeRequests(local.Recorder, true, true), desOk);
        local.Loop.DoEvents();
        EXPECT_EQ(local.Channel->Requests.size(), c.requests);
        // The exchange tells how often the request went out.
        EXPECT_EQ(r.Attempts(element), static_cast<int32_t>(c.requests));
        // One progress report and one end, after the last answer.
        EXPECT_EQ(std::count(local.Log->begin(), local.Log->end(), "progress:100"), 1);
        EXPECT_EQ(local.Log->back(), "finished:" + std::to_string(c.extra));
    }
}

// A command error does not stop the exchange, a communication failure does; the completion
// names the first failure, and each failed element carries its error.
TEST_F(DataExchangeRequestTest, ExtraDataIsTheFirstFailure) {
    s.Connect();
    s.Manager().SetRetryCount(1);
    auto ok = s.Add("OK");
    auto refused = s.Add("CMDERR");
    auto rec = s.Add("LOST/");
    auto after = s.Add("AFTER");
    s.Model->Commands = {{"OK", 1}, {"CMDERR", 2}, {"LOST/", 128}, {"AFTER", 4}};
    s.Model->NoCommand = {"NOCMD"};
    s.Channel->Device = [](const SentRequest& r) {
        if (r.Command == 2) return Reply{64, 0, {}};
        if (r.Command == 128) return Reply{0, 0, {}, ceNoAnswer};
        return Reply{0, 0, {1}};
    };
    rec->IPrivateDataElement_SetStatusFlags(0x700001);  // an old class; the read-only bit
    for (const auto& e : {ok, s.Add("NOCMD"), refused, rec, after}) request->AddRequest(e, false);

    ASSERT_EQ(Execute(), desOk);
    s.Loop.DoEvents();
    EXPECT_EQ(s.Channel->Commands(), (std::vector<int>{1, 2, 128, 128}));  // one retry of 128
    EXPECT_EQ(request->Attempts(ok), 1);
    EXPECT_EQ(request->Attempts(rec), 2);
    EXPECT_EQ(request->Attempts(after), 0);
    EXPECT_EQ(s.Log->back(), "finished:" + std::to_string(0x100000));
    EXPECT_EQ(ok->IPrivateDataElement_StatusFlags() & 0xFF0000, 0);
    EXPECT_EQ(refused->IPrivateDataElement_StatusFlags() & 0xFF0000, 0x100000);
    EXPECT_EQ(rec->IPrivateDataElement_StatusFlags(), 0x10001);  // no answer, nothing else
    EXPECT_NE(std::find(s.Log->begin(), s.Log->end(), "changed:LOST/"), s.Log->end());
    EXPECT_EQ(std::find(s.Log->begin(), s.Log->end(), "build:AFTER:R"), s.Log->end());

    // The same list again with a working device: the communication field is cleared, and the
    // record takes the command-error class of its answer.
    s.Channel->Device = [](const SentRequest& r) {
        return r.Command == 128 ? Reply{7, 0, {}} : Reply{0, 0, {1}};
    };
    ASSERT_EQ(Execute(), desOk);
    s.Loop.DoEvents();
    EXPECT_EQ(refused->IPrivateDataElement_StatusFlags() & 0xFF0000, 0);
    EXPECT_EQ(rec->IPrivateDataElement_StatusFlags(), 0x300001);
    EXPECT_EQ(s.Log->back(), "finished:" + std::to_string(0x300000));
    EXPECT_EQ(request->Attempts(rec), 1);  // counted for each exchange anew
}

// An answer the model stored whose change handling failed (a rule's error) is no failed
// transfer: the element keeps no mark, the exchange goes on and succeeds, and one message at
// the end names the element and the error. Any other error of the model is a coding error.
TEST_F(DataExchangeRequestTest, AStoredAnswerWhoseRulesFailIsNoFailedTransfer) {
    s.Connect();
    auto ruled = s.Add("RULED");
    auto after = s.Add("AFTER");
    s.Model->OnRead = [](const DataElementPtr& e) {
        if (e->IPrivateDataElement_Name() != "RULED") return;
        e->IPrivateDataElement_SetDeviceValue(platform::Variant(int32_t{7}));
        throw ChangeNoticeError(platform::vbErrInvalidCall, "Cannot convert", "rules");
    };
    request->AddRequest(ruled, true);
    request->AddRequest(after, true);
    ASSERT_EQ(Execute(), desOk);
    s.Loop.DoEvents();
    EXPECT_EQ(s.Log->back(), "finished:0");
    EXPECT_EQ(ruled->IPrivateDataElement_StatusFlags() & 0xFF0000, 0);
    EXPECT_NE(std::find(s.Log->begin(), s.Log->end(), "read:AFTER:0:update"), s.Log->end());
    ASSERT_EQ(s.Context->ErrorMessages().size(), 1u);
    EXPECT_NE(s.Context->ErrorMessages()[0].find("RULED: Cannot convert"), std::string::npos)
        << s.Context->ErrorMessages()[0];

    s.Model->OnRead = [](const DataElementPtr& e) {
        if (e->IPrivateDataElement_Name() == "RULED") platform::RaiseError(platform::vbErrOverflow);
    };
    ASSERT_EQ(Execute(), desOk);
    s.Loop.DoEvents();
    EXPECT_EQ(ruled->IPrivateDataElement_StatusFlags() & 0xF0000, ceCodingError << 16);
    EXPECT_EQ(s.Log->back(), "finished:" + std::to_string(ceCodingError << 16));
    EXPECT_EQ(s.Context->ErrorMessages().size(), 1u);
}

// A write the model refuses for a value the project holds no valid value for: nothing of the
// run goes out, its one message names the refusal, and its end is told apart from a failure on
// the line (no communication error, no command-error class).
TEST_F(DataExchangeRequestTest, ARefusedWriteSendsNothingAndEndsAsNothingSent) {
    s.Connect();
    auto first = s.Add("FIRST");
    auto refused = s.Add("REFUSED");
    s.Model->Refused.insert("REFUSED");
    request->AddRequest(first, true);
    request->AddRequest(refused, true);
    const size_t sent = s.Channel->Requests.size();
    ASSERT_EQ(Execute(), desOk);
    s.Loop.DoEvents();
    EXPECT_EQ(s.Channel->Requests.size(), sent);
    EXPECT_EQ(s.Log->back(), "finished:" + std::to_string(kNothingSent));
    EXPECT_TRUE(NothingSent(platform::Variant(kNothingSent)));
    EXPECT_EQ(kNothingSent & 0xFF0000, 0);
    EXPECT_EQ(first->IPrivateDataElement_StatusFlags() & 0xFF0000, 0);
    ASSERT_EQ(s.Context->ErrorMessages().size(), 1u);
    EXPECT_NE(s.Context->ErrorMessages()[0].find("REFUSED: set REFUSED"), std::string::npos);
    for (const int32_t other : {0, ceCodingError << 16, ceNoAnswer << 16}) {
        EXPECT_FALSE(NothingSent(platform::Variant(other))) << other;
    }
}

// Any code the channel reports is a failure, also one whose low four bits are 0: the element
// shows it, the exchange ends there and reports it.
TEST_F(DataExchangeRequestTest, EveryChannelErrorCodeFailsTheExchange) {
    const struct {
        int code;
        int32_t field;
    } cases[] = {{ceNoAnswer, 0x10000}, {16, 0xF0000}, {17, 0xF0000}, {0x7FFFFFFF, 0xF0000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ExchangeSetup local;
        local.Connect();
        local.Manager().SetRetryCount(0);
        auto failing = local.Add("A");
        auto after = local.Add("B");
        local.Model->Commands = {{"A", 1}, {"B", 2}};
        local.Channel->Device = [&](const SentRequest& r) {
            return r.Command == 1 ? Reply{0, 0, {}, c.code} : Reply{0, 0, {1}};
        };
        DataExchangeRequest r;
        r.Init(local.Context);
        r.AddRequest(failing, false);
        r.AddRequest(after, false);
        ASSERT_EQ(r.ExecuteDataExchangeRequests(local.Recorder, true, false), desOk);
        local.Loop.DoEvents();
        EXPECT_EQ(failing->IPrivateDataElement_StatusFlags() & 0xFF0000, c.field);
        EXPECT_EQ(local.Log->back(), "finished:" + std::to_string(c.field));
        EXPECT_EQ(local.Channel->Commands(), std::vector<int>{1});
    }
}

// A warning delivers the data: it is no failure of the exchange, an error class after it is.
TEST_F(DataExchangeRequestTest, WarningsDoNotFailTheExchange) {
    s.Connect();
    auto warned = s.Add("W");
    auto refused = s.Add("E");
    s.Model->Commands = {{"W", 1}, {"E", 2}};
    s.Channel->Device = [](const SentRequest& r) { return Reply{r.Command == 1 ? 8 : 0, 0, {1}}; };
    request->AddRequest(warned, false);
    ASSERT_EQ(Execute(), desOk);
    s.Loop.DoEvents();
    EXPECT_EQ(warned->IPrivateDataElement_StatusFlags() & 0xFF0000, 0x700000);
    EXPECT_EQ(s.Log->back(), "finished:0");

    s.Channel->Device = [](const SentRequest& r) { return Reply{r.Command == 1 ? 8 : 6, 0, {1}}; };
    request->AddRequest(refused, false);
    ASSERT_EQ(Execute(), desOk);
    s.Loop.DoEvents();
    EXPECT_EQ(s.Log->back(), "finished:" + std::to_string(0x600000));
}

TEST_F(DataExchangeRequestTest, ConnectsFirstWhenNoConnectionIsOpen) {
    request->AddRequest(s.Add("A"), false);
    ASSERT_EQ(Execute(), desOk);
    EXPECT_EQ(s.Manager().ConnectionState(), csConnecting);
    s.Loop.DoEvents();
    EXPECT_EQ(s.Manager().ConnectionState(), csValidConnected);
    EXPECT_EQ(*s.Log, (Log{"build:A:R", "read:A:0:update", "changed:A", "finished:0"}));

    // A refused device ends the exchange with the element marked not connected.
    ExchangeSetup refused;
    int asked = 0;
    refused.Comm->AddConnectionIsValidatedHandler([&asked](bool& bCancel) {
        ++asked;
        bCancel = true;
    });
    auto a = refused.Add("A");
    DataExchangeRequest r;
    r.Init(refused.Context);
    r.AddRequest(a, false);
    ASSERT_EQ(r.ExecuteDataExchangeRequests(refused.Recorder, true, true), desOk);
    refused.Loop.DoEvents();
    EXPECT_EQ(refused.Log->back(), "finished:" + std::to_string(ceNotConnected << 16));
    EXPECT_EQ(a->IPrivateDataElement_StatusFlags(), ceNotConnected << 16);
    EXPECT_TRUE(refused.Channel->Requests.empty());
    // The refusal ended the connection: the next exchange connects and asks again.
    EXPECT_FALSE(refused.Manager().IsOnline());
    EXPECT_EQ(r.ExecuteDataExchangeRequests(refused.Recorder, true, true), desOk);
    refused.Loop.DoEvents();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(refused.Log->back(), "finished:" + std::to_string(ceNotConnected << 16));
    EXPECT_TRUE(refused.Channel->Requests.empty());
}

TEST_F(DataExchangeRequestTest, RefusedStarts) {
    DataExchangeRequest unbound;
    EXPECT_EQ(unbound.OpenConnection(), desOk);
    EXPECT_EQ(unbound.ExecuteDataExchangeRequests(s.Recorder, true, true), desNotInitialised);

    int32_t status = -1;
    request->AddRequest(nullptr, false, status);
    EXPECT_EQ(status, desNoElement);
    request->AddRequest(s.Add("A"), false);
    EXPECT_EQ(request->ExecuteDataExchangeRequests(nullptr, true, true), desNoCallback);

    s.Manager().SetCommunication(nullptr);
    EXPECT_EQ(Execute(), desNoCommunication);
    EXPECT_FALSE(request->IsRunning());

    // An empty list needs no device; it still ends from the loop.
    request->ClearRequests(status);
    EXPECT_EQ(status, desOk);
    ASSERT_EQ(Execute(), desOk);
    EXPECT_TRUE(s.Log->empty());
    s.Loop.DoEvents();
    EXPECT_EQ(*s.Log, Log{"finished:0"});
}

}  // namespace
}  // namespace framework
