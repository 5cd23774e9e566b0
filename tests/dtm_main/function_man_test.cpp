// The function manager: ProgIDs and documentation scopes by function id, the offer of the
// online functions, function invocation and the framework's print and save requests.

#include "dtm/main/function_man.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "framework/communication_manager.h"
#include "framework/dtm_functions_builder.h"
#include "framework/function_call.h"
#include "framework/i_private_gui.h"
#include "framework/op_phase.h"
#include "function_test_support.h"
#include "platform/component_info.h"
#include "platform/xml.h"

namespace dtm {
namespace {

using funcdoc_test::ContextInFolder;

// functionId -> enabled, as the function list says.
std::map<int, bool> EnabledById(const std::string& xml) {
    // A document that does not parse is reported together with its text, but the function still
    // goes on to the query, so a failure here can be followed by a second one in the caller's
    // comparison.
    auto doc = platform::XmlDocument::Create();
    EXPECT_TRUE(doc->LoadXml(xml)) << xml;
    std::map<int, bool> result;
    for (const auto& function : doc->SelectNodes("FDT/Functions/*")) {
        // A function without functionId is filed under -1, so it turns up as an unexpected key
        // instead of vanishing. Text that is not a number makes std::stoi throw and fails the
        // test.
        const int id = std::stoi(function.GetAttribute("functionId").value_or("-1"));
        // Exactly "1" counts as enabled; a missing attribute or any other text gives false. If an
        // id occurs twice, the later entry overwrites the earlier one.
        result[id] = function.SelectSingleNode("Status").GetAttribute("enabled") == "1";
    }
    return result;
}

framework::FunctionCall Call(int32_t functionId) {
    framework::FunctionCall call;
    call.SetFunctionId(functionId);
    return call;
}

// Each id is looked up twice, through the free function and through the manager, so the two cannot
// drift apart. Id 40, for example, must give "kv83mt06_1_00.measured_values" both ways, and an id
// without a control gives an empty string.
TEST(FunctionTables, ProgIdOfEachFunction) {
    const std::string component = platform::App().EXEName;
    // The expected strings below are built from this same name, so a wrong or empty component name
    // would cancel out on both sides if it were not pinned here.
    ASSERT_EQ(component, "kv83mt06_1_00");
    const struct {
        int32_t id;
        const char* control;  // nullptr: no control
    } cases[] = {
        {10, ".ctlNavigContainer"},
        {40, ".measured_values"},
        {41, ".measured_values2"},
        {50, ".diagnosis"},
        {60, ".simulation"},
        {100, ".ctlStyleGuide"},
        {101, ".device_detect"},
        {102, ".ctlMonitor"},
        {20, nullptr},
        {30, nullptr},
        {110, nullptr},
        {501, nullptr},
        {502, nullptr},
        {0, nullptr},
        {-10, nullptr},
    };
    clsFunctionMan man;
    auto context = framework::DTMContext::Create();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string expected = c.control ? component + c.control : "";
        EXPECT_EQ(FunctionProgId(c.id), expected);
        framework::FunctionCall call = Call(c.id);
        EXPECT_EQ(man.IPrivateFunctions_GetActiveXProgId(*context, call), expected);
    }
}

TEST(FunctionTables, ApplicationFlagOfEachFunction) {
    // The start value must differ from 0 as well, because function 501 sets the flag to 0 and that
    // has to be told apart from leaving it alone.
    constexpr int32_t kUnchanged = 0x7;  // a value no function sets
    const struct {
        int32_t id;
        int32_t flag;
    } cases[] = {
        {10, 0x2000000},   {20, 0x8000000},   {30, 0x800000},    {40, 0x800000},  {41, 0x800000},
        {50, 0x100000},    {60, 0x10000},     {110, 0x80000},    {501, 0},        {502, 0x400000},
        {100, kUnchanged}, {101, kUnchanged}, {102, kUnchanged}, {7, kUnchanged}, {-1, kUnchanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Set anew for each case; otherwise the flag of the case before would show through for ids
        // that leave it untouched.
        int32_t flag = kUnchanged;
        FunctionApplicationFlag(flag, c.id);
        EXPECT_EQ(flag, c.flag);
    }
}

// The offer of the online functions by INI file, option AutoConnect and connection.
TEST(FunctionList, OnlineFunctionsFollowIniAndConnection) {
    // The cases together give this rule: ViewCtrlsOffline=true offers the functions whatever the
    // connection; otherwise AutoConnect=YES demands csValidConnected, so csConnected is not
    // enough; without AutoConnect a channel suffices even while disconnected. The values are
    // written in both upper and lower case because either must work.
    const struct {
        const char* name;
        const char* ini;
        bool channel;
        int32_t connectionState;
        bool offered;
    } cases[] = {
        {"offline view in lower case, no channel", "[Advanced]\nViewCtrlsOffline=true\n", false,
         framework::csDisconnected, true},
        {"offline view beats AutoConnect without connection",
         "[Advanced]\nViewCtrlsOffline=TRUE\n[DTMOptions]\nAutoConnect=YES\n", true,
         framework::csDisconnected, true},
        {"AutoConnect, validated connection", "[DTMOptions]\nAutoConnect=yes\n", true,
         framework::csValidConnected, true},
        {"AutoConnect, connection not yet validated", "[DTMOptions]\nAutoConnect=YES\n", true,
         framework::csConnected, false},
        {"AutoConnect, channel not connected", "[DTMOptions]\nAutoConnect=YES\n", true,
         framework::csDisconnected, false},
        {"AutoConnect, no channel", "[DTMOptions]\nAutoConnect=YES\n", false,
         framework::csDisconnected, false},
        {"no AutoConnect, channel not connected",
         "[Advanced]\nViewCtrlsOffline=FALSE\n[DTMOptions]\nAutoConnect=NO\n", true,
         framework::csDisconnected, true},
        {"no AutoConnect, no channel", "[Advanced]\nViewCtrlsOffline=FALSE\n", false,
         framework::csDisconnected, false},
        {"no INI file, no channel", "", false, framework::csDisconnected, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and context for each case, since the constructor writes the INI file and
        // then lets the DTMState read its options.
        ContextInFolder f(c.ini);
        auto& comm = *f.Context->CommunicationManager();
        // Any object will do as the channel here: these cases depend on one being set, not on what
        // it can do.
        if (c.channel) comm.SetCommunication(std::make_shared<platform::Object>());
        comm.SetConnectionState(c.connectionState);

        clsFunctionMan man;
        framework::OpPhase phase;
        const std::map<int, bool> enabled =
            EnabledById(man.IPrivateFunctions_GetFunctions(*f.Context, phase));
        // The whole map is compared, so a function too many or too few fails as well. Functions 10
        // and 102 stay enabled in every case, whatever the connection.
        const std::map<int, bool> expected = {{10, true},      {30, c.offered}, {40, c.offered},
                                              {41, c.offered}, {50, c.offered}, {60, c.offered},
                                              {102, true}};
        EXPECT_EQ(enabled, expected);
        comm.SetConnectionState(framework::csDisconnected);
    }
}

// The folder's INI file asks for AutoConnect, but the bare context never gets a DTMState that
// could pass the option on. With a channel set and no connection made, function 50 is therefore
// offered, as in the case without AutoConnect above.
TEST(FunctionList, ContextWithoutStateCountsAsWithoutAutoConnect) {
    ContextInFolder f("[DTMOptions]\nAutoConnect=YES\n");
    auto bare = framework::DTMContext::Create();
    bare->Dictionary()->Load(*bare, "DTMDictionary");
    bare->CommunicationManager()->SetCommunication(std::make_shared<platform::Object>());
    framework::DtmFunctionsBuilder builder;
    UpdateOnlineFunctions(*bare, builder);
    // at() throws if function 50 is not listed, so a missing entry is not mistaken for a disabled
    // one.
    EXPECT_TRUE(EnabledById(builder.BuildXML(*bare, "DTMFunctions")).at(50));
}

// The frame is attached before each test body, and each test gets its own fixture, so the log and
// the pending request start out empty. Tests that need a context without a frame take it away
// again with SetContainer(nullptr).
class InvokeFunction : public ::testing::Test {
  protected:
    InvokeFunction() { f.AttachFrame(); }

    ContextInFolder f;
    clsFunctionMan man;
};

TEST_F(InvokeFunction, PrintDeviceIsSentToTheFrameAndFinished) {
    framework::FunctionCall call = Call(501);
    EXPECT_TRUE(man.IPrivateFunctions_InvokeFunctionRequest(*f.Context, "inv-1", call));
    // Both entries are there as soon as the call returns: the print comes first, then the finish
    // with the same invoke id and success 1.
    const std::vector<std::string> expected = {"print:SYS1:" + call.GetXML(), "finished:inv-1:1"};
    EXPECT_EQ(f.Frame->Log, expected);
    EXPECT_FALSE(man.IsHandlingRequest());
    EXPECT_EQ(man.PendingInvokeId(), "");
}

// Function 502 is refused on this path although the print request of the GUI accepts it, as
// GuiRequests shows.
TEST_F(InvokeFunction, OtherFunctionsAreRefusedSilently) {
    for (int32_t id : {502, 10, 40, 0}) {
        SCOPED_TRACE(id);
        framework::FunctionCall call = Call(id);
        EXPECT_FALSE(man.IPrivateFunctions_InvokeFunctionRequest(*f.Context, "inv-2", call));
        EXPECT_FALSE(man.IsHandlingRequest());
    }
    // Refused means no message at all, not even a "finished" entry with success 0.
    EXPECT_TRUE(f.Frame->Log.empty());
    // A refused request leaves no pending id behind: the next print goes through.
    framework::FunctionCall print = Call(501);
    EXPECT_TRUE(man.IPrivateFunctions_InvokeFunctionRequest(*f.Context, "inv-3", print));
}

TEST_F(InvokeFunction, SecondRequestFromInsideTheFrameIsRefused) {
    // Starts as true so that the test also fails if the callback never runs.
    bool inner = true;
    std::string pendingInside;
    // The frame calls this while the outer print is still under way, so the inner request meets a
    // pending one. The id read here shows that it is stored before the frame is called.
    f.Frame->OnPrint = [&] {
        pendingInside = man.PendingInvokeId();
        framework::FunctionCall again = Call(501);
        inner = man.IPrivateFunctions_InvokeFunctionRequest(*f.Context, "inv-inner", again);
    };
    framework::FunctionCall call = Call(501);
    EXPECT_TRUE(man.IPrivateFunctions_InvokeFunctionRequest(*f.Context, "inv-outer", call));
    EXPECT_FALSE(inner);
    EXPECT_EQ(pendingInside, "inv-outer");
    EXPECT_EQ(f.Frame->Log.size(), 2u);  // one print, one finished
    EXPECT_FALSE(man.IsHandlingRequest());
}

// An idle manager also reports "" as its pending id, so an empty id cannot serve as the sign that
// nothing is running; the guard has to hold without it.
TEST_F(InvokeFunction, EmptyInvokeIdStillGuardsAgainstReentry) {
    bool inner = true;
    f.Frame->OnPrint = [&] {
        framework::FunctionCall again = Call(501);
        inner = man.IPrivateFunctions_InvokeFunctionRequest(*f.Context, "", again);
    };
    framework::FunctionCall call = Call(501);
    EXPECT_TRUE(man.IPrivateFunctions_InvokeFunctionRequest(*f.Context, "", call));
    EXPECT_FALSE(inner);
}

TEST_F(InvokeFunction, FailureReachingTheFrameGivesFalseAndClearsTheRequest) {
    // The frame logs the print first and raises its error afterwards, which is why one entry
    // remains in the log.
    f.Frame->ThrowOnPrint = true;
    framework::FunctionCall call = Call(501);
    EXPECT_FALSE(man.IPrivateFunctions_InvokeFunctionRequest(*f.Context, "inv-4", call));
    EXPECT_EQ(f.Frame->Log.size(), 1u);  // the print was asked, nothing was reported finished
    EXPECT_FALSE(man.IsHandlingRequest());

    // With no container at all, the invocation again answers false instead of raising, unlike the
    // GUI requests further down.
    f.Context->SetContainer(nullptr);
    EXPECT_FALSE(man.IPrivateFunctions_InvokeFunctionRequest(*f.Context, "inv-5", call));
    EXPECT_FALSE(man.IsHandlingRequest());
}

TEST_F(InvokeFunction, GuiRequests) {
    // Print: the function id comes as ExtraData, in any numeric form.
    EXPECT_TRUE(man.IPrivateFunctions_OnGUIRequest(*f.Context, "gui", framework::drcPrintRequest,
                                                   platform::Variant("502")));
    ASSERT_EQ(f.Frame->Log.size(), 1u);
    framework::FunctionCall printed;
    // Cutting off this prefix of 11 characters leaves the XML of the function call, which is
    // parsed back to see that the text "502" arrived as the number 502.
    const std::string prefix = "print:SYS1:";
    ASSERT_TRUE(f.Frame->Log[0].starts_with(prefix));
    ASSERT_TRUE(printed.ParseXML(f.Frame->Log[0].substr(prefix.size())));
    EXPECT_EQ(printed.FunctionId(), 502);

    // Save: the container's answer.
    for (bool answer : {true, false}) {
        // Both answers are tried, so a fixed return value could not pass.
        f.Frame->SaveAnswer = answer;
        EXPECT_EQ(
            man.IPrivateFunctions_OnGUIRequest(*f.Context, "gui", framework::drcSaveRequest, {}),
            answer);
    }
    EXPECT_EQ(f.Frame->Log.back(), "save:SYS1");

    f.Frame->Log.clear();
    // The extra data names a printable function, yet without a request code nothing may reach the
    // frame.
    EXPECT_FALSE(
        man.IPrivateFunctions_OnGUIRequest(*f.Context, "gui", framework::drcNoRequest, 501));
    EXPECT_TRUE(f.Frame->Log.empty());
}

TEST_F(InvokeFunction, GuiRequestsWithoutFrameRaise91) {
    f.Context->SetContainer(nullptr);
    for (int32_t code : {framework::drcPrintRequest, framework::drcSaveRequest}) {
        SCOPED_TRACE(code);
        try {
            man.IPrivateFunctions_OnGUIRequest(*f.Context, "gui", code, 501);
            // Reached only when the call returns normally. An error of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "no error";
        } catch (const platform::VbError& e) {
            EXPECT_EQ(e.Number(), platform::vbErrObjectNotSet);
        }
    }
}

}  // namespace
}  // namespace dtm
