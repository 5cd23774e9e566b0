// What the DTM object writes to an attached communication monitor.

#include <gtest/gtest.h>

#include "dtm/main/dtm_main.h"
#include "dtm/main/monitor_sink.h"
#include "dtm_main_fixture.h"

namespace dtm_main_test {
namespace {

// The red part sits in the lowest byte, then green, then blue: 150 * 256 = 38400 is the green,
// 0xFF0000 is pure blue and 255 pure red.
constexpr int32_t kGreen = 38400;  // RGB(0, 150, 0)
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kBlack = 0;
constexpr int32_t kRed = 255;

// Both arguments are pasted in unescaped, so they must be plain text; the bytes are hex digits,
// two to a byte.
std::string ResponseDoc(const std::string& command, const std::string& bytes) {
    return R"(<FDT xmlns="x-schema:FDTHARTCommunicationSchema.xml" )"
           R"(xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
           R"(<DataExchangeResponse communicationReference="R1" commandNumber=")" +
           command + R"(" deviceStatus="0"><CommandResponse value="0"/>)" +
           R"(<fdt:CommunicationData byteArray=")" + bytes + R"("/></DataExchangeResponse></FDT>)";
}

using Line = RecordingMonitor::Line;

// The frame's channel to the converter, noting the invoke id of each transaction it passes on.
class RecordingChannel : public fdt::IFdtCommunication {
  public:
    // Shares ownership of the real channel and passes each request on unchanged, so the DTM object
    // connects as it would without the recorder.
    explicit RecordingChannel(std::shared_ptr<frame::HartChannel> channel)
        : m_Channel(std::move(channel)) {}
    std::string ClassName() const override { return "RecordingChannel"; }
    bool IFdtCommunication_ConnectRequest(std::shared_ptr<fdt::IFdtCommunicationEvents> callback,
                                          const std::string& InvokeId,
                                          const std::string& document) override {
        return m_Channel->IFdtCommunication_ConnectRequest(std::move(callback), InvokeId, document);
    }
    bool IFdtCommunication_DisconnectRequest(const std::string& InvokeId,
                                             const std::string& document) override {
        return m_Channel->IFdtCommunication_DisconnectRequest(InvokeId, document);
    }
    bool IFdtCommunication_TransactionRequest(const std::string& InvokeId,
                                              const std::string& document) override {
        // Noted before the request is passed on, so the id is listed even if the channel refuses
        // it.
        TransactionIds.push_back(InvokeId);
        return m_Channel->IFdtCommunication_TransactionRequest(InvokeId, document);
    }
    bool IFdtCommunication_AbortRequest(const std::string& reference) override {
        return m_Channel->IFdtCommunication_AbortRequest(reference);
    }
    std::vector<std::string> TransactionIds;

  private:
    std::shared_ptr<frame::HartChannel> m_Channel;
};

// No InitNew and no channel: the monitor is attached right after creation, so the lines of the
// very first call are recorded. If creation fails, the fatal assertion keeps the test body from
// running.
class MonitorLinesTest : public DtmMainTest {
  protected:
    void SetUp() override {
        dtm = dtm::CreateDTMMain();
        ASSERT_NE(dtm, nullptr);
        dtm->SetCtlMonitorPointer(monitor);
    }
};

// Connected to the converter through a recording channel, which then falls silent: each answer
// the test hands to the DTM object belongs to a transaction that waits for it.
class MonitorAnswersTest : public DtmMainTest {
  protected:
    void SetUp() override {
        StartDevice();
        NewInstance();
        recorder = std::make_shared<RecordingChannel>(channel);
        ASSERT_TRUE(dtm->IDtm_SetCommunication(recorder));
        ASSERT_TRUE(Comm().Connect());
        // Connect only starts the connection, so the test waits here. The wait also ends on a
        // state beyond csValidConnected, which the next check then rejects.
        RunUntil([&] { return Comm().ConnectionState() >= framework::csValidConnected; });
        ASSERT_EQ(Comm().ConnectionState(), framework::csValidConnected);
        // Must come after the connection is made, because that needs the device's answers. The
        // monitor is attached last, so it sees no lines from connecting.
        device->SetSilent(true);  // the answers come from the test alone
        dtm->SetCtlMonitorPointer(monitor);
    }
    // The lines an answer writes when the transaction of this command (with secret data or
    // not) waits for it.
    std::vector<Line> LinesOfAnswer(int32_t command, bool secret, const std::string& response) {
        // The completion callback is empty because only the monitor lines matter. The request must
        // reach the recorder within SendTransaction; otherwise back() would give the id of an
        // earlier transaction, and the answer would count as unawaited.
        framework::HartTransaction transaction;
        transaction.CommandNumber = command;
        transaction.SecretData = secret;
        EXPECT_TRUE(Comm().SendTransaction(
            transaction, [](framework::HartTransaction&) {}, false));
        // Drops whatever sending the request wrote, so the result holds the lines of the answer
        // alone.
        monitor->Lines.clear();
        dtm->IFdtCommunicationEvents_OnTransactionResponse(recorder->TransactionIds.back(),
                                                           response);
        return monitor->Lines;
    }
    std::shared_ptr<RecordingChannel> recorder;
};

TEST_F(MonitorAnswersTest, TransactionResponsesAreDecoded) {
    const Line call{"IFdtCommunication_OnTransactionResponse()", kBlue, false};
    struct Case {
        const char* name;
        std::string response;
        std::vector<Line> lines;
    };
    // In 3F0A00210512 the first five bytes are the header: 3F0A is object 16138, 00 the sub
    // number, 21 the control value 33 and 05 the length; "--" separates the remaining 12. The
    // length is not checked against the data: 5 is shown although one byte follows. Command 3
    // carries the same bytes but they stay undivided, since the header belongs to command 128
    // alone.
    const std::vector<Case> cases = {
        {"command 128 header",
         ResponseDoc("128", "3F0A00210512"),
         {call,
          {" CmdNr = 128", kBlack, false},
          {" Data  = 3F0A002105--12", kBlack, false},
          {" ObjNr = 16138\t SubNr = 0\t Ctrl  = 33\t Len   = 5", kBlack, false}}},
        {"negative object number",
         ResponseDoc("128", "CF9D1DC104"),
         {call,
          {" CmdNr = 128", kBlack, false},
          {" Data  = CF9D1DC104--", kBlack, false},
          {" ObjNr = -12387\t SubNr = 29\t Ctrl  = 193\t Len   = 4", kBlack, false}}},
        {"incomplete header",
         ResponseDoc("128", "3F0A0021"),
         {call,
          {" CmdNr = 128", kBlack, false},
          {" Data  = 3F0A0021--GDC Command Header incomplete", kRed, false},
          {"ByteArray contains less then 5 Bytes", kRed, false}}},
        {"other command",
         ResponseDoc("3", "3F0A00210512"),
         {call, {" CmdNr = 3", kBlack, false}, {" Data  = 3F0A00210512", kBlack, false}}},
        {"communication error",
         R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
         R"(<fdt:CommunicationError communicationError="1" descriptor="no answer"/></FDT>)",
         {call, {" Error = 1", kRed, false}}},
        {"unreadable", "<FDT>", {call, {"Response document not readable", kRed, false}}},
        {"no data",
         R"(<FDT><DataExchangeResponse commandNumber="0"/></FDT>)",
         {call, {" CmdNr = 0", kBlack, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the document with command "3" is sent as command 3; the others answer a waiting
        // command 128. The "no data" case thus shows that the printed number comes from the
        // document, 0, and not from the transaction.
        EXPECT_EQ(LinesOfAnswer(c.response.find("\"3\"") != std::string::npos ? 3 : 128, false,
                                c.response),
                  c.lines);
    }
}

// The data of an answer to a password transaction, and of an answer that no transaction awaits
// (nothing tells that it is harmless), are masked, as in the trace.
TEST_F(MonitorAnswersTest, SecretAndUnawaitedAnswersShowTheirDataMasked) {
    // Each hex digit becomes one asterisk, so the length and the "--" after the header stay
    // visible. The command number is still shown, but the line with the decoded header is left
    // out, as it would give away the masked bytes.
    const std::vector<Line> masked = {{"IFdtCommunication_OnTransactionResponse()", kBlue, false},
                                      {" CmdNr = 128", kBlack, false},
                                      {" Data  = **********--**", kBlack, false}};
    const std::string answer = ResponseDoc("128", "3F0A00210512");
    EXPECT_EQ(LinesOfAnswer(128, true, answer), masked);
    // LinesOfAnswer leaves its lines in the monitor, and they would otherwise be counted with
    // those of the next answer.
    monitor->Lines.clear();
    dtm->IFdtCommunicationEvents_OnTransactionResponse("NOT-AWAITED", answer);
    EXPECT_EQ(monitor->Lines, masked);
    // Awaited and not secret: the data as they came.
    EXPECT_EQ(LinesOfAnswer(128, false, answer).at(2),
              (Line{" Data  = 3F0A002105--12", kBlack, false}));
}

// The first two bytes are a 16-bit two's complement number: 8000 is 32768 - 65536 = -32768, and
// CF9D is 53149 - 65536 = -12387. The cases cover both ends of the range and hex digits in lower
// case.
TEST(Cmd128HeaderTest, ObjectNumberIsSigned) {
    struct Case {
        const char* bytes;
        int32_t objNr;
    };
    for (const Case& c :
         {Case{"0000000000", 0}, Case{"7FFF000000", 32767}, Case{"8000000000", -32768},
          Case{"FFFFFFFFFF", -1}, Case{"cf9d000000", -12387}}) {
        SCOPED_TRACE(c.bytes);
        dtm::Cmd128Header header;
        ASSERT_TRUE(dtm::DecodeCmd128Header(c.bytes, header));
        EXPECT_EQ(header.ObjNr, c.objNr);
    }
    dtm::Cmd128Header header;
    // Nine digits are one short of the ten that five header bytes need, so decoding must report
    // false.
    EXPECT_FALSE(dtm::DecodeCmd128Header("123456789", header));
}

TEST_F(MonitorLinesTest, CallsOfTheFrameAreGreenInterfaceLinesAndEventsBlue) {
    dtm->IDtm_PrivateDialogEnabled(true);
    dtm->IDtm_SetLanguage(9);
    dtm->IFdtEvents_OnParameterChanged(kSystemTag, "x");
    dtm->IFdtCommunicationEvents_OnAbort("REF-1");
    dtm->IDtmOnlineParameter_CancelAction("NONE");
    // The flag at the end is true for the green interface lines and false for the blue ones. The
    // name does not decide the colour: IFdtEvents_OnParameterChanged is green too. Only the abort
    // line carries an argument, the communication reference.
    const std::vector<Line> expected = {
        {"IDtm_PrivateDialogEnabled()", kGreen, true},
        {"IDtm_SetLanguage()", kGreen, true},
        {"IFdtEvents_OnParameterChanged()", kGreen, true},
        {"IFdtCommunication.OnAbort()\t\t- CommRef=REF-1", kBlue, false},
        {"IDtmOnlineParameter_CancelAction()", kGreen, true},
    };
    EXPECT_EQ(monitor->Lines, expected);

    // A failing call still writes its line.
    monitor->Lines.clear();
    EXPECT_FALSE(dtm->IDtm_InitNew("not a device type"));
    // Comparing the whole list also shows that the failure adds no further line.
    EXPECT_EQ(monitor->Texts(), std::vector<std::string>{"IDtm_InitNew()"});

    // Detached: no lines, but the events are still handed on.
    dtm->SetCtlMonitorPointer(nullptr);
    // Emptied after detaching, so any line found at the end must have been written without a
    // monitor attached.
    monitor->Lines.clear();
    dtm->IFdtCommunicationEvents_OnTransactionResponse("T1", ResponseDoc("3", "00"));
    dtm->IDtm_PrivateDialogEnabled(true);
    EXPECT_TRUE(monitor->Lines.empty());
}

TEST_F(MonitorLinesTest, MonitorIsNotKeptAliveByTheDtm) {
    // A monitor of its own is needed, because the fixture keeps a reference to the shared one and
    // that would never expire.
    auto own = std::make_shared<RecordingMonitor>();
    dtm->SetCtlMonitorPointer(own);
    EXPECT_EQ(dtm->CtlMonitorPointer(), own);
    std::weak_ptr<RecordingMonitor> weak = own;
    // Drops the last owning reference. If the DTM object held one too, the weak pointer would not
    // expire, and a closed monitor would live on as long as the DTM object.
    own.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(dtm->CtlMonitorPointer(), nullptr);
    dtm->IDtm_PrivateDialogEnabled(true);  // no monitor, no line, no failure
}

}  // namespace
}  // namespace dtm_main_test
