/*
 * Builds HART communication documents as FDT XML and reads them back, checking that a
 * HartCommDocument value comes through unchanged. The first test works in both directions, the
 * second inspects the built XML through a DOM, and the third feeds hand-written XML to the parser.
 * The parser reports failure through Kind: Unreadable for a broken document, Other for a
 * well-formed one with an unknown element.
 */
#include "framework/fdt_hart_documents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/xml.h"

namespace framework {
namespace {

constexpr const char* kRef = "C2137DD1-7842-11D4-A3C9-005004DC410F";

// Sets just the kind and the reference, so the remaining fields keep the defaults of the struct. A
// test changes the fields its kind carries and compares the rest as defaults.
HartCommDocument Doc(HartDocumentKind kind) {
    HartCommDocument d;
    d.Kind = kind;
    d.CommunicationReference = kRef;
    return d;
}

TEST(FdtHartDocumentsTest, EveryKindSurvivesBuildAndParse) {
    std::vector<HartCommDocument> docs;
    HartCommDocument connect = Doc(HartDocumentKind::ConnectRequest);
    // The parser reads no reference for this kind, so leaving kRef in place would make the
    // comparison after the round trip fail.
    connect.CommunicationReference.clear();
    connect.ShortAddress = 7;
    connect.PreambleCount = 10;
    connect.PrimaryMaster = false;
    docs.push_back(connect);
    HartCommDocument connected = Doc(HartDocumentKind::ConnectResponse);
    connected.ManufacturerId = 106;
    connected.DeviceTypeId = 65;
    connected.DeviceId = 0x123456;
    docs.push_back(connected);
    // The identity fields must come back with their default values here, so a missing identity
    // stays distinguishable from the one in the document before.
    docs.push_back(Doc(HartDocumentKind::ConnectResponse));  // without identity
    docs.push_back(Doc(HartDocumentKind::DisconnectRequest));
    docs.push_back(Doc(HartDocumentKind::DisconnectResponse));
    HartCommDocument request = Doc(HartDocumentKind::TransactionRequest);
    request.CommandNumber = 128;
    // The zero byte in the middle must not end the data, and 0x0A needs its leading zero to stay
    // two hex digits.
    request.Data = {0x3F, 0x0A, 0x00, 0x21, 0x05};
    docs.push_back(request);
    HartCommDocument response = Doc(HartDocumentKind::TransactionResponse);
    // 255 is the highest command number the parser takes; 256 is among the broken documents of the
    // last test.
    response.CommandNumber = 255;
    response.ResponseCode = 32;
    response.DeviceStatus = 0x50;
    response.Data = {0x00, 0xFF};
    docs.push_back(response);
    HartCommDocument withoutStatus = response;  // a channel that reports no device status
    // -1 means that no status was reported. It must not come back as 0, because 0 is a valid
    // status value, as the monitor test uses it.
    withoutStatus.DeviceStatus = -1;
    docs.push_back(withoutStatus);
    HartCommDocument error = Doc(HartDocumentKind::CommunicationError);
    // An error document carries no reference either, so it is cleared as for the connect request.
    error.CommunicationReference.clear();
    error.ErrorCode = ceNoAnswer;
    error.ErrorDescriptor = "no answer";
    docs.push_back(error);

    for (const HartCommDocument& d : docs) {
        const std::string xml = BuildHartDocument(d);
        SCOPED_TRACE(xml);
        // The checks below cover fields that the kind does not carry as well. A DisconnectRequest,
        // for example, must come back with empty Data and the default command number, so a parser
        // that fills in something extra fails too.
        const HartCommDocument back = ParseHartDocument(xml);
        EXPECT_EQ(back.Kind, d.Kind);
        EXPECT_EQ(back.CommunicationReference, d.CommunicationReference);
        EXPECT_EQ(back.ShortAddress, d.ShortAddress);
        EXPECT_EQ(back.PreambleCount, d.PreambleCount);
        EXPECT_EQ(back.PrimaryMaster, d.PrimaryMaster);
        EXPECT_EQ(back.ManufacturerId, d.ManufacturerId);
        EXPECT_EQ(back.DeviceTypeId, d.DeviceTypeId);
        EXPECT_EQ(back.DeviceId, d.DeviceId);
        EXPECT_EQ(back.CommandNumber, d.CommandNumber);
        EXPECT_EQ(back.ResponseCode, d.ResponseCode);
        EXPECT_EQ(back.DeviceStatus, d.DeviceStatus);
        EXPECT_EQ(back.Data, d.Data);
        EXPECT_EQ(back.ErrorCode, d.ErrorCode);
        EXPECT_EQ(back.ErrorDescriptor, d.ErrorDescriptor);
    }

    // A reference on a document that carries none is not read, so what is read is built again.
    const std::string head =
        "<FDT xmlns=\"x-schema:FDTHARTCommunicationSchema.xml\" "
        "xmlns:fdt=\"x-schema:FDTDataTypesSchema.xml\">";
    // Both documents give a communicationReference on an element whose kind has none. The value
    // must be dropped on reading, and building and parsing the result once more must give the same
    // document.
    for (const std::string& xml :
         {head + "<ConnectRequest communicationReference=\"x\" shortAddress=\"2\"/></FDT>",
          head + "<fdt:CommunicationError communicationReference=\"x\" communicationError=\"1\" "
                 "descriptor=\"no answer\"/></FDT>"}) {
        SCOPED_TRACE(xml);
        const HartCommDocument read = ParseHartDocument(xml);
        EXPECT_EQ(read.CommunicationReference, "");
        const HartCommDocument again = ParseHartDocument(BuildHartDocument(read));
        EXPECT_EQ(again.Kind, read.Kind);
        EXPECT_EQ(again.CommunicationReference, read.CommunicationReference);
        EXPECT_EQ(again.ShortAddress, read.ShortAddress);
        EXPECT_EQ(again.ErrorCode, read.ErrorCode);
    }
}

// The paths and attributes a reader of the answer uses (the communication monitor among them).
TEST(FdtHartDocumentsTest, TransactionAnswerCarriesTheMonitorPaths) {
    HartCommDocument response = Doc(HartDocumentKind::TransactionResponse);
    response.CommandNumber = 128;
    response.ResponseCode = 0;
    response.DeviceStatus = 0;
    response.Data = {0x3F, 0x0A, 0x00, 0x21, 0x05, 0x12};
    auto dom = platform::XmlDocument::Create();
    // Loading into a plain DOM instead of ParseHartDocument pins the names themselves: an element
    // renamed in both builder and parser would still pass the round trip but fail here.
    ASSERT_TRUE(dom->LoadXml(BuildHartDocument(response)));
    EXPECT_EQ(dom->DocumentElement().GetAttribute("xmlns"),
              "x-schema:FDTHARTCommunicationSchema.xml");
    EXPECT_EQ(dom->SelectSingleNode("FDT/DataExchangeResponse").GetAttribute("commandNumber"),
              "128");
    // The path contains the prefix fdt, so the builder has to write that prefix. Each byte becomes
    // two upper-case hex digits: 0x0A gives 0A, 0x00 gives 00, and six bytes make twelve
    // characters.
    EXPECT_EQ(dom->SelectSingleNode("FDT/DataExchangeResponse/fdt:CommunicationData")
                  .GetAttribute("byteArray"),
              "3F0A00210512");

    // The second load replaces the answer in the same DOM, so the last check can show that an
    // error document has no DataExchangeResponse.
    ASSERT_TRUE(dom->LoadXml(HartCommunicationErrorXml(ceNoAnswer)));
    EXPECT_EQ(
        dom->SelectSingleNode("FDT/fdt:CommunicationError").GetAttribute("communicationError"),
        "1");
    EXPECT_FALSE(dom->SelectSingleNode("FDT/DataExchangeResponse"));
}

TEST(FdtHartDocumentsTest, ReadsOtherPrefixesAndRejectsBrokenDocuments) {
    // Binds the data types namespace to d instead of fdt; the parser must go by the namespace and
    // not by the prefix the builder happens to use.
    const std::string head =
        "<FDT xmlns=\"x-schema:FDTHARTCommunicationSchema.xml\" "
        "xmlns:d=\"x-schema:FDTDataTypesSchema.xml\">";
    // An answer is accepted without a communicationReference, while the request without one is
    // refused below. Lower-case hex digits are read like upper-case ones.
    const HartCommDocument foreign =
        ParseHartDocument(head +
                          "<DataExchangeResponse commandNumber=\"3\"><CommandResponse value=\"0\"/>"
                          "<d:CommunicationData byteArray=\"0a0b\"/></DataExchangeResponse></FDT>");
    EXPECT_EQ(foreign.Kind, HartDocumentKind::TransactionResponse);
    EXPECT_EQ(foreign.Data, (std::vector<uint8_t>{0x0A, 0x0B}));
    EXPECT_EQ(foreign.DeviceStatus, -1);

    const HartCommDocument textError =
        ParseHartDocument(head + "<d:CommunicationError communicationError=\"timeout\"/></FDT>");
    EXPECT_EQ(textError.Kind, HartDocumentKind::CommunicationError);
    // An error code that is not a number does not make the document unreadable; it is reported as
    // ceFrameError, so the caller still learns that communication failed.
    EXPECT_EQ(textError.ErrorCode, ceFrameError);

    EXPECT_EQ(ParseHartDocument(head + "<Something/></FDT>").Kind, HartDocumentKind::Other);

    // The limits are tested one step outside the accepted range: command 256 and polling address
    // 64. For the byte array, G is no hex digit and ABC has half a byte left over.
    const struct {
        const char* what;
        std::string xml;
    } broken[] = {
        {"not XML", "<FDT"},
        {"another root", "<DTM><ConnectRequest/></DTM>"},
        {"empty root", head + "</FDT>"},
        {"answer without command", head + "<DataExchangeResponse><CommandResponse value=\"0\"/>"
                                          "</DataExchangeResponse></FDT>"},
        {"answer without status", head + "<DataExchangeResponse commandNumber=\"3\"/></FDT>"},
        {"command above 255",
         head + "<DataExchangeRequest communicationReference=\"x\" commandNumber=\"256\"/></FDT>"},
        {"bad hex", head + "<DataExchangeRequest communicationReference=\"x\" commandNumber=\"3\">"
                           "<d:CommunicationData byteArray=\"0G\"/></DataExchangeRequest></FDT>"},
        {"odd hex", head + "<DataExchangeRequest communicationReference=\"x\" commandNumber=\"3\">"
                           "<d:CommunicationData byteArray=\"ABC\"/></DataExchangeRequest></FDT>"},
        {"request without reference", head + "<DataExchangeRequest commandNumber=\"3\"/></FDT>"},
        {"connect answer without reference", head + "<ConnectResponse/></FDT>"},
        {"polling address above 63", head + "<ConnectRequest shortAddress=\"64\"/></FDT>"},
    };
    for (const auto& c : broken) {
        SCOPED_TRACE(c.what);
        // The failure has to arrive as a Kind. An exception from the parser would fail the test,
        // so callers may rely on checking the returned document.
        EXPECT_EQ(ParseHartDocument(c.xml).Kind, HartDocumentKind::Unreadable);
    }
}

}  // namespace
}  // namespace framework
