// What the DTM object writes to an attached communication monitor.

#include <gtest/gtest.h>

#include "dtm/main/dtm_main.h"
#include "dtm/main/monitor_sink.h"
#include "dtm_main_fixture.h"

namespace dtm_main_test {
namespace {

constexpr int32_t kGreen = 38400;  // RGB(0, 150, 0)
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kBlack = 0;
constexpr int32_t kRed = 255;

std::string ResponseDoc(const std::string& command, const std::string& bytes) {
    return R"(<FDT xmlns="x-schema:FDTHARTCommunicationSchema.xml" )"
           R"(xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
           R"(<DataExchangeResponse communicationReference="R1" commandNumber=")" +
           command + R"(" deviceStatus="0"><CommandResponse value="0"/>)" +
           R"(<fdt:CommunicationData byteArray=")" + bytes + R"("/></DataExchangeResponse></FDT>)";
}

using Line = RecordingMonitor::Line;

class MonitorLinesTest : public DtmMainTest {
  protected:
    void SetUp() override {
        dtm = dtm::CreateDTMMain();
        ASSERT_NE(dtm, nullptr);
        dtm->SetCtlMonitorPointer(monitor);
    }
};

TEST_F(MonitorLinesTest, TransactionResponsesAreDecoded) {
    const Line call{"IFdtCommunication_OnTransactionResponse()", kBlue, false};
    struct Case {
        const char* name;
        std::string response;
        std::vector<Line> lines;
    };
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
        monitor->Lines.clear();
        dtm->IFdtCommunicationEvents_OnTransactionResponse("T1", c.response);
        EXPECT_EQ(monitor->Lines, c.lines);
    }
}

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
    EXPECT_FALSE(dtm::DecodeCmd128Header("123456789", header));
}

TEST_F(MonitorLinesTest, CallsOfTheFrameAreGreenInterfaceLinesAndEventsBlue) {
    dtm->IDtm_PrivateDialogEnabled(true);
    dtm->IDtm_SetLanguage(9);
    dtm->IFdtEvents_OnParameterChanged(kSystemTag, "x");
    dtm->IFdtCommunicationEvents_OnAbort("REF-1");
    dtm->IDtmOnlineParameter_CancelAction("NONE");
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
    EXPECT_EQ(monitor->Texts(), std::vector<std::string>{"IDtm_InitNew()"});

    // Detached: no lines, but the events are still handed on.
    dtm->SetCtlMonitorPointer(nullptr);
    monitor->Lines.clear();
    dtm->IFdtCommunicationEvents_OnTransactionResponse("T1", ResponseDoc("3", "00"));
    dtm->IDtm_PrivateDialogEnabled(true);
    EXPECT_TRUE(monitor->Lines.empty());
}

TEST_F(MonitorLinesTest, MonitorIsNotKeptAliveByTheDtm) {
    auto own = std::make_shared<RecordingMonitor>();
    dtm->SetCtlMonitorPointer(own);
    EXPECT_EQ(dtm->CtlMonitorPointer(), own);
    std::weak_ptr<RecordingMonitor> weak = own;
    own.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(dtm->CtlMonitorPointer(), nullptr);
    dtm->IDtm_PrivateDialogEnabled(true);  // no monitor, no line, no failure
}

}  // namespace
}  // namespace dtm_main_test
