/*
 * Drives a HART channel from both sides: requests go in as XML documents, and a scripted slave at
 * the other end of a byte pipe replies to the frames that come out. A request's return value tells
 * only whether it was accepted; its result arrives later as an event, once the loop runs, and the
 * event log keeps it. Time comes from a manual clock, so a test reaches a timeout by advancing the
 * loop, not by waiting. The tests cover connecting, transactions, silence, disconnect, aborts and
 * refusals, and the last one puts the framework's communication manager on top of the same
 * channel.
 */
#include "frame/hart_channel.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/comm_object.h"
#include "framework/communication_manager.h"
#include "framework/dtm_context.h"
#include "framework/fdt/i_fdt_communication_events.h"
#include "framework/fdt_hart_documents.h"
#include "framework/hart_transaction.h"
#include "hart/byte_pipe.h"
#include "hart/frame.h"
#include "platform/clock.h"
#include "platform/event_loop.h"

namespace {

using framework::HartCommDocument;
using framework::HartDocumentKind;

// Answers each request whose command is in its table; any other command stays unanswered.
class ScriptedSlave {
  public:
    // An aggregate, so a table entry such as {0, 0x10, {...}} gives response code, device status
    // and data in this order. A default entry answers with both codes zero and no data.
    struct Answer {
        uint8_t ResponseCode = 0;
        uint8_t DeviceStatus = 0;
        std::vector<uint8_t> Data;
    };

    // The receiver captures this, so the slave has to stay at its address for as long as the pipe
    // may deliver to it.
    explicit ScriptedSlave(hart::BytePipe::End& end) : end_(end) {
        end_.SetReceiver([this](const std::vector<uint8_t>& block) { OnBlock(block); });
    }

    std::map<uint8_t, Answer> Answers;
    std::vector<hart::RequestDecodeResult> Received;

  private:
    void OnBlock(const std::vector<uint8_t>& block) {
        const hart::RequestDecodeResult request = hart::DecodeRequest(block);
        // A block that does not decode is dropped unrecorded, so Received holds well-formed
        // requests only.
        if (!request.Ok()) return;
        // Recorded before the table lookup, so a request that stays unanswered is still counted.
        Received.push_back(request);
        const auto it = Answers.find(request.Command);
        if (it == Answers.end()) return;
        // The reply carries the request's own address and command back, whether the address was
        // short or long.
        end_.Send(hart::EncodeResponse(request.Addr, request.Command, it->second.ResponseCode,
                                       it->second.DeviceStatus, it->second.Data));
    }

    hart::BytePipe::End& end_;
};

// Keeps every answer of the channel as "<event>:<invoke id or reference>" and its document.
class EventLog : public fdt::IFdtCommunicationEvents {
  public:
    // Events and Documents grow together: index i in one belongs to index i in the other.
    std::vector<std::string> Events;
    std::vector<HartCommDocument> Documents;

    void IFdtCommunicationEvents_OnAbort(const std::string& reference) override {
        Events.push_back("abort:" + reference);
        // An abort brings no document; the empty one keeps the two lists aligned.
        Documents.emplace_back();
    }
    void IFdtCommunicationEvents_OnConnectResponse(const std::string& id,
                                                   const std::string& response) override {
        Add("connect:" + id, response);
    }
    void IFdtCommunicationEvents_OnDisconnectResponse(const std::string& id,
                                                      const std::string& response) override {
        Add("disconnect:" + id, response);
    }
    void IFdtCommunicationEvents_OnTransactionResponse(const std::string& id,
                                                       const std::string& response) override {
        Add("transaction:" + id, response);
    }

  private:
    void Add(std::string event, const std::string& response) {
        Events.push_back(std::move(event));
        Documents.push_back(framework::ParseHartDocument(response));
    }
};

// Holds one channel wired to one slave. The slave knows command 0 from the start, so a connect
// succeeds unless a test removes that entry.
class HartChannelTest : public ::testing::Test {
  protected:
    HartChannelTest() {
        // Command 0: expansion 254, manufacturer 106, device type 65, 5 preambles, revisions,
        // flags, device id 12 34 56.
        slave.Answers[0] = {0, 0, {254, 106, 65, 5, 5, 1, 2, 3, 0, 0x12, 0x34, 0x56}};
    }

    // Takes the reference from the channel at the moment of the call, so the text has to be built
    // after the connect whose connection it is meant for.
    std::string Transaction(int command, std::vector<uint8_t> data = {}) {
        HartCommDocument doc;
        doc.Kind = HartDocumentKind::TransactionRequest;
        doc.CommunicationReference = channel->CommunicationReference();
        doc.CommandNumber = command;
        doc.Data = std::move(data);
        return framework::BuildHartDocument(doc);
    }

    std::string Disconnect() {
        HartCommDocument doc;
        doc.Kind = HartDocumentKind::DisconnectRequest;
        doc.CommunicationReference = channel->CommunicationReference();
        return framework::BuildHartDocument(doc);
    }

    // Connects as "C1" and delivers what is due without advancing the clock. A failed ASSERT_TRUE
    // leaves only this helper; the calling test runs on.
    void ConnectAt(int pollingAddress) {
        const size_t before = events->Events.size();
        ASSERT_TRUE(channel->IFdtCommunication_ConnectRequest(
            events, "C1", framework::HartConnectRequestXml(pollingAddress)));
        EXPECT_EQ(events->Events.size(), before);  // never inside the request
        loop.DoEvents();
    }

    // Declaration order matters: the loop needs the clock, the slave and the channel hold ends of
    // the pipe, and the loop is already current when the channel is built. Destruction runs the
    // other way round.
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::EventLoop loop{clock};
    platform::EventLoop::ScopedCurrent current{loop};
    hart::BytePipe pipe;
    ScriptedSlave slave{pipe.SlaveEnd()};
    std::shared_ptr<frame::HartChannel> channel =
        std::make_shared<frame::HartChannel>(pipe.MasterEnd());
    std::shared_ptr<EventLog> events = std::make_shared<EventLog>();
};

TEST_F(HartChannelTest, ConnectIdentifiesTheDeviceAndTransactionsRoundTrip) {
    ConnectAt(2);
    ASSERT_EQ(events->Events, std::vector<std::string>{"connect:C1"});
    // A reference into the log's vector: a later event may reallocate it, so it is read only
    // before the next request.
    const HartCommDocument& connected = events->Documents[0];
    ASSERT_EQ(connected.Kind, HartDocumentKind::ConnectResponse);
    EXPECT_EQ(connected.ManufacturerId, 106);
    EXPECT_EQ(connected.DeviceTypeId, 65);
    EXPECT_EQ(connected.DeviceId, 0x123456);
    EXPECT_EQ(connected.PreambleCount, 5);
    EXPECT_EQ(connected.CommunicationReference.size(), 36u);
    EXPECT_TRUE(channel->Connected());
    EXPECT_EQ(channel->CommunicationReference(), connected.CommunicationReference);
    ASSERT_EQ(slave.Received.size(), 1u);
    // Identification goes out with the short polling address, here 2; later commands use the long
    // address, as the IsLong check below shows.
    EXPECT_EQ(std::get<hart::ShortAddress>(slave.Received[0].Addr).PollingAddress, 2);
    // One connection at a time: a second connect is refused by its return value.
    EXPECT_FALSE(channel->IFdtCommunication_ConnectRequest(events, "C2",
                                                           framework::HartConnectRequestXml()));

    // The first two data bytes repeat those of the request. The non-zero status 0x10 shows that
    // the device status is passed on and does not turn the answer into an error.
    slave.Answers[128] = {0, 0x10, {0x3F, 0x0A, 0x00, 0x21, 0x05, 0x12}};
    ASSERT_TRUE(
        channel->IFdtCommunication_TransactionRequest("T1", Transaction(128, {0x3F, 0x0A})));
    loop.DoEvents();
    ASSERT_EQ(events->Events.back(), "transaction:T1");
    const HartCommDocument& answer = events->Documents.back();
    ASSERT_EQ(answer.Kind, HartDocumentKind::TransactionResponse);
    EXPECT_EQ(answer.CommandNumber, 128);
    EXPECT_EQ(answer.ResponseCode, 0);
    EXPECT_EQ(answer.DeviceStatus, 0x10);
    EXPECT_EQ(answer.Data, (std::vector<uint8_t>{0x3F, 0x0A, 0x00, 0x21, 0x05, 0x12}));
    EXPECT_EQ(slave.Received.back().Command, 128);
    EXPECT_TRUE(hart::IsLong(slave.Received.back().Addr));
    EXPECT_EQ(slave.Received.back().Data, (std::vector<uint8_t>{0x3F, 0x0A}));

    ASSERT_TRUE(channel->IFdtCommunication_DisconnectRequest("D1", Disconnect()));
    loop.DoEvents();
    EXPECT_EQ(events->Events.back(), "disconnect:D1");
    EXPECT_EQ(events->Documents.back().Kind, HartDocumentKind::DisconnectResponse);
    EXPECT_FALSE(channel->Connected());
    EXPECT_FALSE(channel->IFdtCommunication_TransactionRequest("T2", Transaction(1)));
}

TEST_F(HartChannelTest, SilentDeviceGivesNoAnswerErrors) {
    // Without its command 0 entry the slave still receives the request but stays silent.
    slave.Answers.erase(0);
    ConnectAt(0);
    loop.AdvanceTime(301);
    ASSERT_EQ(events->Events, std::vector<std::string>{"connect:C1"});
    EXPECT_EQ(events->Documents[0].Kind, HartDocumentKind::CommunicationError);
    EXPECT_EQ(events->Documents[0].ErrorCode, framework::ceNoAnswer);
    EXPECT_FALSE(channel->Connected());

    slave.Answers[0] = {0, 0, {254, 106, 65, 5, 5, 1, 2, 3, 0, 0x12, 0x34, 0x56}};
    ConnectAt(0);
    ASSERT_TRUE(channel->Connected());
    ASSERT_TRUE(channel->IFdtCommunication_TransactionRequest("T1", Transaction(48)));
    // Brackets the wait for an answer: after 299 nothing has come, and 2 more, 301 in all, bring
    // the error.
    loop.AdvanceTime(299);
    EXPECT_EQ(events->Events.back(), "connect:C1");
    loop.AdvanceTime(2);
    EXPECT_EQ(events->Events.back(), "transaction:T1");
    EXPECT_EQ(events->Documents.back().Kind, HartDocumentKind::CommunicationError);
    EXPECT_EQ(events->Documents.back().ErrorCode, framework::ceNoAnswer);
    // A transaction without an answer leaves the connection up, whereas the unanswered connect
    // above never made one.
    EXPECT_TRUE(channel->Connected());
}

TEST_F(HartChannelTest, DisconnectAnswersWaitingTransactionsFirst) {
    ConnectAt(0);
    // Neither 48 nor 3 is in the slave's table, so both transactions are still open when the
    // disconnect arrives.
    ASSERT_TRUE(channel->IFdtCommunication_TransactionRequest("T1", Transaction(48)));
    ASSERT_TRUE(channel->IFdtCommunication_TransactionRequest("T2", Transaction(3)));
    loop.DoEvents();
    ASSERT_TRUE(channel->IFdtCommunication_DisconnectRequest("D1", Disconnect()));
    // Goes well past the 301 after which a silent device is reported, so a second, late answer to
    // T1 or T2 would show up in the exact list below.
    loop.AdvanceTime(1000);
    EXPECT_EQ(events->Events, (std::vector<std::string>{"connect:C1", "transaction:T1",
                                                        "transaction:T2", "disconnect:D1"}));
    // Index 0 is the connect; 1 and 2 are T1 and T2, ended by the disconnect and therefore
    // ceNotConnected instead of ceNoAnswer.
    EXPECT_EQ(events->Documents[1].ErrorCode, framework::ceNotConnected);
    EXPECT_EQ(events->Documents[2].ErrorCode, framework::ceNotConnected);
}

TEST_F(HartChannelTest, AbortsEndTheConnection) {
    ConnectAt(0);
    // Kept before the loss, because the abort event has to name the connection that ended.
    const std::string reference = channel->CommunicationReference();
    EXPECT_FALSE(channel->IFdtCommunication_AbortRequest("not-the-reference"));
    channel->LoseConnection();
    // The state changes at once; the event is looked for after the loop has run.
    EXPECT_FALSE(channel->Connected());
    loop.DoEvents();
    EXPECT_EQ(events->Events.back(), "abort:" + reference);

    ConnectAt(0);
    ASSERT_TRUE(channel->IFdtCommunication_TransactionRequest("T1", Transaction(48)));
    // An abort the client asks for itself is silent: the open T1 gets no response, and no abort
    // event follows, so the last entry stays the connect.
    EXPECT_TRUE(channel->IFdtCommunication_AbortRequest(channel->CommunicationReference()));
    loop.AdvanceTime(1000);
    EXPECT_EQ(events->Events.back(), "connect:C1");  // no answer after an abort
}

TEST_F(HartChannelTest, RefusesBrokenRequests) {
    // Neither a missing event receiver nor a document that is no connect request is accepted, and
    // both leave the channel free for the connect that follows.
    EXPECT_FALSE(channel->IFdtCommunication_ConnectRequest(nullptr, "C1",
                                                           framework::HartConnectRequestXml()));
    EXPECT_FALSE(channel->IFdtCommunication_ConnectRequest(events, "C1", "<FDT/>"));
    ConnectAt(0);
    EXPECT_FALSE(channel->IFdtCommunication_TransactionRequest("T1", "not xml"));
    // The reference is right but the document is a transaction request: the kind has to match the
    // call.
    EXPECT_FALSE(channel->IFdtCommunication_DisconnectRequest("D1", Transaction(3)));
}

// The framework's communication manager connects through the channel to the device.
TEST_F(HartChannelTest, CommunicationManagerConnectsAndTransacts) {
    auto context = framework::DTMContext::Create();
    auto comm = std::make_shared<framework::CommObject>();
    comm->SetEnabled(true);
    context->Init(nullptr, nullptr, comm, nullptr);
    auto manager = context->CommunicationManager();
    manager->SetContext(context);
    manager->SetCommunication(channel);
    int validations = 0;
    // The handler counts and leaves its bool argument as it was given; the connection still
    // becomes csValidConnected.
    comm->AddConnectionIsValidatedHandler([&](bool&) { ++validations; });

    ASSERT_TRUE(manager->Connect());
    loop.DoEvents();
    EXPECT_EQ(manager->ConnectionState(), framework::csValidConnected);
    EXPECT_EQ(validations, 1);
    // 106 and 65 are the second and third data bytes of the slave's command 0 answer, carried
    // through the channel's connect response to the CommObject.
    EXPECT_EQ(platform::CLng(comm->DeviceManufacturerId()), 106);
    EXPECT_EQ(platform::CLng(comm->DeviceTypeId()), 65);

    slave.Answers[1] = {0, 0x40, {12, 0x41, 0x20, 0x00, 0x00}};
    framework::HartTransaction t;
    t.CommandNumber = 1;
    bool answered = false;
    // The results are read from t itself afterwards, so t and answered have to live until the loop
    // has delivered the answer.
    ASSERT_TRUE(manager->SendTransaction(t, [&](framework::HartTransaction&) { answered = true; }));
    loop.DoEvents();
    ASSERT_TRUE(answered);
    EXPECT_EQ(platform::CLng(t.ResponseCode), 0);
    EXPECT_EQ(platform::CLng(t.DeviceStatus), 0x40);
    EXPECT_EQ(t.ResponseData.BytesRef().Items, (std::vector<uint8_t>{12, 0x41, 0x20, 0, 0}));

    // The manager's disconnect also ends the channel's connection, once the loop has run.
    ASSERT_TRUE(manager->Disconnect());
    loop.DoEvents();
    EXPECT_EQ(manager->ConnectionState(), framework::csDisconnected);
    EXPECT_FALSE(channel->Connected());
}

}  // namespace
