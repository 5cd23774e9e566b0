/*
 * Parses and writes the XML of a DTM function call: the function id, the operation phase and the
 * application id. Known application tokens become their position as a number, and writing turns
 * the number back into the token. A refused parse must leave the object as it was, so the same
 * FunctionCall can be used again afterwards.
 */
#include "framework/function_call.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/xml.h"

namespace framework {
namespace {

// Attributes and content are pasted in without escaping, so callers pass valid XML. The appId
// prefix is declared here because the element made by App uses it.
std::string Call(const std::string& attributes, const std::string& content = "") {
    return "<FDT xmlns=\"x-schema:DTMFunctionCallSchema.xml\" "
           "xmlns:appId=\"x-schema:FDTApplicationIdSchema.xml\"><FunctionCall " +
           attributes + ">" + content + "</FunctionCall></FDT>";
}

std::string App(const std::string& token) {
    return "<appId:ApplicationId applicationId=\"" + token + "\"/>";
}

TEST(FunctionCallTest, ParsesFunctionIdPhaseAndApplicationId) {
    FunctionCall call;
    ASSERT_TRUE(call.ParseXML(
        Call("functionId=\"10\" operationPhase=\"engineering\"", App("fdtOfflineParameterize"))));
    EXPECT_EQ(call.FunctionId(), 10);
    EXPECT_EQ(call.OperationPhase(), "engineering");
    // A known token is held as a Long and not as text, so code that compares application ids can
    // use numbers.
    EXPECT_EQ(call.ApplicationId().VarType(), platform::vbLong);
    EXPECT_EQ(platform::CLng(call.ApplicationId()), 9);
}

TEST(FunctionCallTest, ApplicationIdIsThePositionOfTheToken) {
    struct Case {
        std::string Content;
        platform::Variant Expected;
    };
    // A number written as text is taken as that number, spaces around it included. An unknown
    // token stays a string, and both an empty and a missing application id give an Empty variant.
    const Case cases[] = {
        {App("fdtAdjustSetValue"), int32_t{0}},
        {App("fdtConfiguration"), int32_t{3}},
        {App("fdtObserve"), int32_t{7}},
        {App("fdtOnlineParameterize"), int32_t{11}},
        {App("fdtNetworkManagement"), int32_t{15}},
        {App(" 5 "), int32_t{5}},
        {App("fdtSomethingElse"), "fdtSomethingElse"},
        {App("fdtobserve"), "fdtobserve"},  // tokens are exact
        {App(""), platform::Variant()},
        {"", platform::Variant()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Content);
        // A new object per case, since a value left from the case before could hide a parse that
        // fails to set the application id.
        FunctionCall call;
        ASSERT_TRUE(call.ParseXML(Call("functionId=\"41\"", c.Content)));
        // StrictEquals compares the type too, so the number 5 and the string "5" would not match.
        EXPECT_TRUE(platform::StrictEquals(call.ApplicationId(), c.Expected))
            << platform::TypeName(call.ApplicationId());
    }
}

TEST(FunctionCallTest, RefusedCallsChangeNothing) {
    FunctionCall call;
    // A good call first, so that the values 40, runtime and 7 are there to be lost if a refused
    // parse writes before it has checked everything.
    ASSERT_TRUE(
        call.ParseXML(Call("functionId=\"40\" operationPhase=\"runtime\"", App("fdtObserve"))));
    // The function id is required and must be a whole number that fits 32 bits: 1.5 has a
    // fraction, and 99999999999 lies above 2147483647.
    const char* refused[] = {
        "",
        "<FDT><FunctionCall functionId=\"1\">",
        "<FDT><Other functionId=\"1\"/></FDT>",
        "<FDT><FunctionCall/></FDT>",
        "<FDT><FunctionCall functionId=\"abc\"/></FDT>",
        "<FDT><FunctionCall functionId=\"1.5\"/></FDT>",
        "<FDT><FunctionCall functionId=\"99999999999\"/></FDT>",
    };
    for (const char* xml : refused) {
        SCOPED_TRACE(xml);
        EXPECT_FALSE(call.ParseXML(xml));
        EXPECT_EQ(call.FunctionId(), 40);
        EXPECT_EQ(call.OperationPhase(), "runtime");
        EXPECT_EQ(platform::CLng(call.ApplicationId()), 7);
    }
}

TEST(FunctionCallTest, WrittenCallReadsBackAndCarriesTheToken) {
    FunctionCall call;
    call.SetFunctionId(502);
    call.SetOperationPhase("service");
    // Number 3 is written as fdtConfiguration and read back as 3, so the XML carries the token and
    // not the position.
    call.SetApplicationId(int32_t{3});
    const std::string xml = call.GetXML();

    auto doc = platform::XmlDocument::Create();
    ASSERT_TRUE(doc->LoadXml(xml));
    auto app = doc->SelectSingleNode("FDT/FunctionCall/appId:ApplicationId");
    EXPECT_EQ(app.GetAttribute("applicationId").value_or(""), "fdtConfiguration");

    // A hosted page's call: the container's call with another function id.
    FunctionCall page;
    ASSERT_TRUE(page.ParseXML(xml));
    // Changing the id must keep the phase and application id that were parsed. A negative id is
    // valid in both directions.
    page.SetFunctionId(-1);
    FunctionCall again;
    ASSERT_TRUE(again.ParseXML(page.GetXML()));
    EXPECT_EQ(again.FunctionId(), -1);
    EXPECT_EQ(again.OperationPhase(), "service");
    EXPECT_EQ(platform::CLng(again.ApplicationId()), 3);
}

TEST(FunctionCallTest, DefaultCallWritesNoApplicationOrPhase) {
    FunctionCall call;
    auto doc = platform::XmlDocument::Create();
    ASSERT_TRUE(doc->LoadXml(call.GetXML()));
    auto node = doc->SelectSingleNode("FDT/FunctionCall");
    // The id is written even when it is 0, because ParseXML refuses a call without one. Phase and
    // application id are left out when they are not set.
    EXPECT_EQ(node.GetAttribute("functionId").value_or(""), "0");
    EXPECT_FALSE(node.GetAttribute("operationPhase"));
    EXPECT_TRUE(node.ChildNodes().empty());

    call.SetApplicationId("fdtCustom");  // unknown tokens are written as they are
    FunctionCall again;
    ASSERT_TRUE(again.ParseXML(call.GetXML()));
    EXPECT_EQ(platform::CStr(again.ApplicationId()), "fdtCustom");
}

}  // namespace
}  // namespace framework
