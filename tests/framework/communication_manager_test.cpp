/*
 * Drives the communication manager through connecting, exchanging transactions and disconnecting,
 * with a fake channel in place of the real one. Requests return at once and their results are
 * delivered while the event loop runs, so a test starts a request, checks the intermediate state,
 * calls DoEvents and then checks the outcome. The fake is scripted beforehand through its connect
 * mode and device function, and afterwards shows which requests, disconnects and aborts reached
 * it. Loops over cases build a new setup for each case, because connection state and recorded
 * calls would otherwise carry over.
 */
#include "framework/communication_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/comm_object.h"
#include "framework/exchange_fakes.h"
#include "platform/variant.h"

namespace framework {
namespace {

using testing::ExchangeSetup;
using testing::FakeChannel;
using testing::Reply;
using testing::SentRequest;

class CommunicationManagerTest : public ::testing::Test {
  protected:
    // Records the ConnectionIsValidated events and answers them with Cancel.
    void WatchValidation(bool cancel) {
        // The ids are read inside the handler, so the recorded text proves that they are already
        // set when the event is raised.
        s.Comm->AddConnectionIsValidatedHandler([this, cancel](bool& bCancel) {
            validations.push_back(platform::CStr(s.Comm->DeviceManufacturerId()) + "/" +
                                  platform::CStr(s.Comm->DeviceTypeId()));
            states.push_back(s.Manager().ConnectionState());
            bCancel = cancel;
        });
    }

    ExchangeSetup s;
    std::vector<std::string> validations;
    std::vector<int32_t> states;
};

TEST_F(CommunicationManagerTest, ConnectValidatesTheDeviceTheChannelReports) {
    const struct {
        const char* what;
        // WithIds delivers the identification in the connect answer, so no transaction is needed;
        // WithoutIds makes the manager ask the device with command 0 first.
        FakeChannel::ConnectMode mode;
        bool cancel;
        int32_t state;
        std::vector<int> commands;  // transactions of the connect
    } cases[] = {
        {"ids in the connect answer",
         FakeChannel::ConnectMode::WithIds,
         false,
         csValidConnected,
         {}},
        {"ids from command 0", FakeChannel::ConnectMode::WithoutIds, false, csValidConnected, {0}},
        // The refusal ends the connection: a disconnect, and the next connect asks again.
        {"device refused", FakeChannel::ConnectMode::WithIds, true, csDisconnected, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExchangeSetup local;
        local.Channel->Connect = c.mode;
        local.Channel->ManufacturerId = 17;
        local.Channel->DeviceTypeId = 200;
        std::vector<std::string> seen;
        local.Comm->AddConnectionIsValidatedHandler([&](bool& bCancel) {
            seen.push_back(platform::CStr(local.Comm->DeviceManufacturerId()) + "/" +
                           platform::CStr(local.Comm->DeviceTypeId()) + "@" +
                           std::to_string(local.Manager().ConnectionState()));
            // The handler's answer goes back through this reference; true refuses the device.
            bCancel = c.cancel;
        });

        // True means only that the request was accepted. The connection itself is not there until
        // the loop has run.
        ASSERT_TRUE(local.Manager().Connect());
        EXPECT_EQ(local.Manager().ConnectionState(), csConnecting);
        EXPECT_TRUE(seen.empty());  // nothing inside the request
        local.Loop.DoEvents();

        // The part after the @ is the connection state seen by the handler, which runs before the
        // outcome is settled.
        EXPECT_EQ(seen, std::vector<std::string>{"17/200@2"});
        EXPECT_EQ(local.Manager().ConnectionState(), c.state);
        EXPECT_EQ(local.Manager().IsOnline(), !c.cancel);
        EXPECT_EQ(local.Manager().DeviceRefused(), c.cancel);
        EXPECT_EQ(local.Manager().CommunicationReference(),
                  c.cancel ? std::string() : std::string(FakeChannel::kReference));
        // A refused device is released with a regular disconnect request, not with an abort, and
        // the communication reference is cleared.
        EXPECT_EQ(local.Channel->DisconnectRequests, c.cancel ? 1 : 0);
        EXPECT_EQ(local.Channel->Commands(), c.commands);
        // One connection at a time; after a refusal a connect validates again.
        EXPECT_EQ(local.Manager().Connect(), c.cancel);
        local.Loop.DoEvents();
        EXPECT_EQ(seen.size(), c.cancel ? 2u : 1u);
    }
}

TEST_F(CommunicationManagerTest, FailedConnectOrIdentificationLeavesNoConnection) {
    bool refused = false;
    s.Channel->Connect = FakeChannel::ConnectMode::Error;
    // Here true says that the request went out; its failure reaches the callback as ok = false.
    ASSERT_TRUE(s.Manager().RequestConnection([&](bool ok) { refused = !ok; }));
    s.Loop.DoEvents();
    EXPECT_TRUE(refused);
    EXPECT_EQ(s.Manager().ConnectionState(), csDisconnected);

    // The device does not answer command 0: the connection is given up at the channel.
    s.Channel->Connect = FakeChannel::ConnectMode::WithoutIds;
    // The fields of a reply are response code, device status, data and communication error; the
    // last one makes this a lost answer.
    s.Channel->Device = [](const SentRequest&) { return Reply{0, 0, {}, ceNoAnswer}; };
    // Without retries, the first lost answer already decides the identification.
    s.Manager().SetRetryCount(0);
    WatchValidation(false);
    ASSERT_TRUE(s.Manager().Connect());
    s.Loop.DoEvents();
    EXPECT_EQ(s.Manager().ConnectionState(), csDisconnected);
    // Validation needs the ids, so without an answer to command 0 the event is not raised and
    // nobody is asked. The channel had already opened the connection, which is why it must be told
    // to abort it.
    EXPECT_TRUE(validations.empty());
    EXPECT_EQ(s.Channel->Aborts, std::vector<std::string>{FakeChannel::kReference});
    EXPECT_TRUE(s.Comm->DeviceManufacturerId().IsEmpty());
}

// Without a channel both ways of connecting refuse at once, and the state never leaves
// disconnected.
TEST_F(CommunicationManagerTest, NoChannelNoConnect) {
    s.Manager().SetCommunication(nullptr);
    EXPECT_FALSE(s.Manager().Connect());
    EXPECT_FALSE(s.Manager().RequestConnection([](bool) {}));
    EXPECT_EQ(s.Manager().ConnectionState(), csDisconnected);
}

TEST_F(CommunicationManagerTest, DisabledCommObjectRaisesNoEvent) {
    // The handler would refuse the device. Reaching csValidConnected therefore shows that it was
    // not asked: with the comm object disabled, the device is accepted without validation.
    WatchValidation(true);
    s.Comm->SetEnabled(false);
    s.Connect();
    EXPECT_TRUE(validations.empty());
    EXPECT_EQ(s.Manager().ConnectionState(), csValidConnected);
}

// The end of a connection reaches the disconnect's caller (posted) and every transaction
// still waiting for its answer.
TEST_F(CommunicationManagerTest, ConnectionEndsFailWaitingTransactions) {
    enum class End { BeginDisconnect, ChannelAbort, Terminate };
    const struct {
        const char* what;
        End end;
        // A disconnect asked for by this side ends the waiting transaction with ceNotConnected, an
        // abort from the channel or a terminate with ceAborted.
        int error;
    } cases[] = {
        {"disconnect", End::BeginDisconnect, ceNotConnected},
        {"abort by the channel", End::ChannelAbort, ceAborted},
        {"terminate", End::Terminate, ceAborted},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExchangeSetup local;
        local.Connect();
        local.Channel->Hold = true;  // the transaction's answer never comes
        HartTransaction t;
        t.CommandNumber = 3;
        // -1 marks a callback that never ran, so it can't be mistaken for an error code delivered
        // by the manager.
        int error = -1;
        ASSERT_TRUE(local.Manager().SendTransaction(
            t, [&](HartTransaction& done) { error = done.CommunicationError; }));
        local.Loop.DoEvents();

        switch (c.end) {
            case End::BeginDisconnect:
                local.Channel->Hold = false;
                // The id "D1" comes back through the recorder once the disconnect is finished, so
                // a caller can tell which of its requests has ended.
                ASSERT_TRUE(local.Manager().BeginDisconnect("D1", local.Recorder));
                EXPECT_EQ(local.Manager().ConnectionState(), csDisconnecting);
                break;
            case End::ChannelAbort:
                local.Channel->Hold = false;
                local.Channel->SendAbort();
                break;
            case End::Terminate:
                EXPECT_TRUE(local.Manager().TerminateCommunication());
                // Terminating calls the channel's abort right away, before the loop runs, whereas
                // the waiting transaction learns of the end only through the loop.
                EXPECT_EQ(local.Channel->Aborts, std::vector<std::string>{FakeChannel::kReference});
                break;
        }
        // Nothing may be reported from inside the ending call itself; the caller's notification
        // comes from the loop.
        EXPECT_TRUE(local.Log->empty());
        local.Loop.DoEvents();
        EXPECT_EQ(error, c.error);
        // A transaction ended this way has no answer, and an Empty response code keeps it apart
        // from a device answer with code 0.
        EXPECT_TRUE(t.ResponseCode.IsEmpty());
        EXPECT_EQ(local.Manager().ConnectionState(), csDisconnected);
        EXPECT_EQ(local.Manager().CommunicationReference(), "");
        EXPECT_FALSE(local.Manager().IsTransactionPending(t));
        if (c.end == End::BeginDisconnect) {
            EXPECT_EQ(*local.Log, std::vector<std::string>{"finished:True"});
            EXPECT_EQ(local.Recorder->FinishedIds, std::vector<std::string>{"D1"});
        }
    }
}

TEST_F(CommunicationManagerTest, TransactionCarriesRequestAndAnswer) {
    s.Connect();
    s.Channel->Device = [](const SentRequest& r) {
        // Returning the size of the received data as the first byte proves that the request data
        // arrived: three bytes sent give {3, 0xAB}.
        return Reply{8, 0x40, {static_cast<uint8_t>(r.Data.size()), 0xAB}};
    };
    HartTransaction t;
    t.CommandNumber = 128;
    t.RequestData = platform::Variant::FromBytes({1, 2, 3});
    int calls = 0;
    // The manager writes the answer into the caller's own object, which therefore has to live
    // until the callback has run.
    ASSERT_TRUE(s.Manager().SendTransaction(t, [&](HartTransaction&) { ++calls; }));
    EXPECT_EQ(calls, 0);
    s.Loop.DoEvents();
    ASSERT_EQ(calls, 1);
    ASSERT_EQ(s.Channel->Requests.size(), 1u);
    EXPECT_EQ(s.Channel->Requests[0].Command, 128);
    EXPECT_EQ(s.Channel->Requests[0].Data, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(platform::CLng(t.ResponseCode), 8);
    EXPECT_EQ(platform::CLng(t.DeviceStatus), 0x40);
    EXPECT_EQ(t.ResponseData.BytesRef().Items, (std::vector<uint8_t>{3, 0xAB}));
    EXPECT_EQ(t.CommunicationError, ceNone);

    // Refused before sending: no callback.
    t.RequestData = platform::Variant("text");
    EXPECT_FALSE(s.Manager().SendTransaction(t, [&](HartTransaction&) { ++calls; }));
    t.RequestData = platform::Variant();
    // This time the data are acceptable and the channel itself turns the request down. Both
    // refusals are reported by the return value alone, so a caller must not wait for a callback
    // after false.
    s.Channel->AcceptTransactions = false;
    EXPECT_FALSE(s.Manager().SendTransaction(t, [&](HartTransaction&) { ++calls; }));
    s.Loop.DoEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(s.Manager().IsTransactionPending(t));
}

TEST_F(CommunicationManagerTest, CommunicationFailuresAreRetriedUpToRetryCount) {
    const struct {
        // Counts the repeats after the first request: with 3, up to four requests go out. Two lost
        // answers are thus made good by the third request, while five outlast all four.
        int32_t retryCount;
        // False limits this one transaction to a single request, whatever the manager's retry
        // count is.
        bool retry;
        int failures;  // answers lost before the device answers
        size_t requests;
        int error;
    } cases[] = {
        {3, true, 2, 3, ceNone},
        {3, true, 5, 4, ceNoAnswer},
        {0, true, 1, 1, ceNoAnswer},
        {3, false, 1, 1, ceNoAnswer},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.retryCount) + (c.retry ? " retry " : " once ") +
                     std::to_string(c.failures));
        ExchangeSetup local;
        local.Connect();
        int lost = 0;
        local.Channel->Device = [&](const SentRequest&) {
            // The counter grows with each request, so the first c.failures requests stay
            // unanswered and the next one gets data.
            return lost++ < c.failures ? Reply{0, 0, {}, ceNoAnswer} : Reply{0, 0, {7}};
        };
        local.Manager().SetRetryCount(c.retryCount);
        HartTransaction t;
        t.CommandNumber = 1;
        int calls = 0;
        ASSERT_TRUE(local.Manager().SendTransaction(
            t, [&](HartTransaction&) { ++calls; }, c.retry));
        local.Loop.DoEvents();
        // Lost answers in between stay hidden from the caller, who is called once with the final
        // result.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(local.Channel->Requests.size(), c.requests);
        EXPECT_EQ(t.CommunicationError, c.error);
        EXPECT_EQ(t.ResponseCode.IsEmpty(), c.error != ceNone);
    }
}

// An answer that is not the request's (the device reports a damaged request with bit 7 of the
// first status byte, or the data do not echo the request's address) fills nothing and is
// retried as a damaged frame is.
TEST_F(CommunicationManagerTest, AnswersThatAreNotTheRequestsAreRetriedAsFailures) {
    // The first three bytes are the address an answer has to repeat; the fourth is the system
    // command, compared only when four echoed bytes are asked for.
    const std::vector<uint8_t> request = {0xA5, 0xAA, 33, 7, 0};
    const struct {
        const char* what;
        int32_t echoed;  // EchoedRequestBytes of the request
        // The second case echoes the request correctly, so only bit 7 of the status 0x8A can
        // reject it. In the last one the response code 3 is a plain refusal by the device, yet the
        // address is compared all the same.
        Reply bad;       // the answer to the first two requests
        int error;       // after four of them
    } cases[] = {
        {"check-byte error reported", 0, {0x88, 0, {}}, ceFrameError},
        {"check byte and overflow, with data", 3, {0x8A, 0, request}, ceFrameError},
        {"another object", 3, {0, 0, {0xA5, 0xA9, 33, 7, 0}}, ceCommandMismatch},
        {"another sub-number", 3, {0, 0, {0xA5, 0xAA, 34, 7, 0}}, ceCommandMismatch},
        {"another system command", 4, {0, 0, {0xA5, 0xAA, 33, 1, 0}}, ceCommandMismatch},
        {"under a refusal too", 3, {3, 0, {0xA5, 0xA9, 33, 7, 0}}, ceCommandMismatch},
    };
    for (const auto& c : cases) {
        // Two bad answers are followed by a good third one. Four use up the retry count, which
        // this test leaves as the setup has it, and the error of the last answer is reported.
        for (const int bad : {2, 4}) {
            SCOPED_TRACE(std::string(c.what) + ", bad answers " + std::to_string(bad));
            ExchangeSetup local;
            local.Connect();
            int answers = 0;
            local.Channel->Device = [&](const SentRequest&) {
                return answers++ < bad ? c.bad : Reply{0, 0, request};
            };
            HartTransaction t;
            t.CommandNumber = 128;
            t.RequestData = platform::Variant::FromBytes(request);
            t.EchoedRequestBytes = c.echoed;
            int calls = 0;
            ASSERT_TRUE(local.Manager().SendTransaction(t, [&](HartTransaction&) { ++calls; }));
            local.Loop.DoEvents();
            EXPECT_EQ(calls, 1);
            EXPECT_EQ(local.Channel->Requests.size(), bad == 2 ? 3u : 4u);
            EXPECT_EQ(t.CommunicationError, bad == 2 ? ceNone : c.error);
            EXPECT_EQ(t.ResponseCode.IsEmpty(), bad != 2);
            // Even a rejected answer that carried data leaves the response empty, so a caller
            // can't take another object's data for its own.
            EXPECT_EQ(t.ResponseData.IsEmpty(), bad != 2);
        }
    }

    // What is echoed in part only (too short to hold the address) or not asked for is taken.
    for (const auto& [echoed, data] : std::vector<std::pair<int32_t, std::vector<uint8_t>>>{
             {3, {0xA5, 0xA9}}, {0, {0xA5, 0xA9, 33}}, {4, {0xA5, 0xAA, 33}}}) {
        SCOPED_TRACE(echoed);
        ExchangeSetup local;
        local.Connect();
        local.Channel->Device = [&](const SentRequest&) { return Reply{0, 0, data}; };
        HartTransaction t;
        t.CommandNumber = 128;
        t.RequestData = platform::Variant::FromBytes(request);
        t.EchoedRequestBytes = echoed;
        ASSERT_TRUE(local.Manager().SendTransaction(t, [](HartTransaction&) {}));
        local.Loop.DoEvents();
        EXPECT_EQ(t.CommunicationError, ceNone);
        EXPECT_EQ(t.ResponseData.BytesRef().Items, data);
    }
}

TEST_F(CommunicationManagerTest, RepeatTransactionResendsFromInsideTheCallback) {
    s.Connect();
    int answers = 0;
    s.Channel->Device = [&](const SentRequest&) {
        // The counter is raised by the callback, not here: the first two replies are made with 0
        // and 1 and carry code 32, the third is made with 2 and carries code 0.
        return Reply{answers < 2 ? 32 : 0, 0, {static_cast<uint8_t>(answers)}};
    };
    // There is no current transaction to repeat outside a callback, so the call returns false.
    EXPECT_FALSE(s.Manager().RepeatTransaction());  // outside a callback
    HartTransaction t;
    t.CommandNumber = 48;
    std::vector<int> codes;
    ASSERT_TRUE(s.Manager().SendTransaction(t, [&](HartTransaction& done) {
        ++answers;
        codes.push_back(platform::CLng(done.ResponseCode));
        if (platform::CLng(done.ResponseCode) == 32) {
            // The repeat uses the same transaction object and the same callback, which is how a
            // single SendTransaction leads to three calls. The transaction counts as pending again
            // at once, though the callback is still running.
            EXPECT_TRUE(s.Manager().RepeatTransaction());
            EXPECT_TRUE(s.Manager().IsTransactionPending(t));
            // The answer being read stays intact until the next one arrives.
            EXPECT_EQ(platform::CLng(done.ResponseCode), 32);
        }
    }));
    s.Loop.DoEvents();
    EXPECT_EQ(codes, (std::vector<int>{32, 32, 0}));
    EXPECT_EQ(s.Channel->Commands(), (std::vector<int>{48, 48, 48}));
}

// The trace shows the answer of a transaction whose data are secret, and of one nobody waits
// for, with its data masked.
TEST_F(CommunicationManagerTest, AnswersForTheTraceHideSecretData) {
    s.Connect();
    // Both transactions must still be open when the trace asks for them, because the manager
    // decides by the invoke id whether the data may be shown.
    s.Channel->Hold = true;
    HartTransaction open;
    HartTransaction secret;
    open.CommandNumber = 1;
    secret.CommandNumber = 128;
    secret.SecretData = true;
    ASSERT_TRUE(s.Manager().SendTransaction(open, nullptr));
    // The channel keeps only the latest id, so it has to be copied before the next request is
    // sent.
    const std::string openId = s.Channel->LastInvokeId;
    ASSERT_TRUE(s.Manager().SendTransaction(secret, nullptr));
    const std::string secretId = s.Channel->LastInvokeId;

    HartCommDocument answer;
    answer.Kind = HartDocumentKind::TransactionResponse;
    answer.CommunicationReference = FakeChannel::kReference;
    answer.CommandNumber = 128;
    answer.ResponseCode = 0;
    answer.Data = {0x12, 0x34};
    const std::string xml = BuildHartDocument(answer);

    // An ordinary transaction that is still waiting gets its document back unchanged.
    EXPECT_EQ(s.Manager().TransactionResponseForTrace(openId, xml), xml);
    // An unknown id is treated like a secret one, as nothing tells whether its data may be shown.
    // Only the data are masked; the command number stays readable.
    for (const std::string& id : {secretId, std::string("unknown")}) {
        SCOPED_TRACE(id);
        const std::string traced = s.Manager().TransactionResponseForTrace(id, xml);
        EXPECT_EQ(traced.find("1234"), std::string::npos);
        EXPECT_NE(traced.find(R"(byteArray="****")"), std::string::npos);
        EXPECT_NE(traced.find(R"(commandNumber="128")"), std::string::npos);
    }
    // In a text that is not a complete document the data can't be located, so the whole of it is
    // replaced.
    EXPECT_EQ(s.Manager().TransactionResponseForTrace(secretId, "<FDT 1234"), kMaskedDocument);
}

TEST_F(CommunicationManagerTest, CancelledTransactionGetsNoCallback) {
    s.Connect();
    HartTransaction t;
    t.CommandNumber = 3;
    bool called = false;
    ASSERT_TRUE(s.Manager().SendTransaction(t, [&](HartTransaction&) { called = true; }));
    s.Manager().CancelTransaction(t);
    s.Loop.DoEvents();
    EXPECT_FALSE(called);
    // Cancelling does not take back the request, which has already gone to the channel; it only
    // drops the callback.
    EXPECT_EQ(s.Channel->Requests.size(), 1u);
}

TEST_F(CommunicationManagerTest, ReplacingTheChannelEndsTheConnection) {
    s.Connect();
    s.Manager().SetCommunication(std::make_shared<FakeChannel>());
    EXPECT_EQ(s.Manager().ConnectionState(), csDisconnected);
    // The abort goes to the old channel, which s.Channel still points to, and carries the
    // reference of the connection it had opened. The state changes within the call, with no need
    // to run the loop.
    EXPECT_EQ(s.Channel->Aborts, std::vector<std::string>{FakeChannel::kReference});
}

}  // namespace
}  // namespace framework
