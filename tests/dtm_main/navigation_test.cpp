// The navigation object and its tree helpers: loading the tree file, the current tree from the
// function list and the tree-visibility hook, handing it to the registered tree receivers, and
// the file the component ships.

#include "dtm/navigation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "dtm/dtm_state.h"
#include "dtm/i_navig_tree_receiver.h"
#include "dtm/nav_helpers.h"
#include "dtm/tree_visibility_hook.h"
#include "framework/dtm_context.h"
#include "framework/gui_manager.h"
#include "framework/i_private_functions.h"
#include "framework/i_private_gui.h"
#include "framework/xml_helpers.h"
#include "platform/component_info.h"
#include "platform/scripted_host.h"
#include "platform/vb_error.h"
#include "platform/xml.h"

namespace {

// Hands out a fixed function list.
class FakeFunctionMan : public framework::IPrivateFunctions {
  public:
    // This default parses but names no function, so a test that leaves it alone sees no node
    // switched by the function list.
    std::string List = "<FDT><Functions/></FDT>";
    bool IPrivateFunctions_OnGUIRequest(framework::DTMContext&, const std::string&, int32_t,
                                        const platform::Variant&) override {
        return false;
    }
    std::string IPrivateFunctions_GetFunctions(framework::DTMContext&,
                                               framework::OpPhase&) override {
        // The text is read at each call, so a test may replace List at any time before it asks for
        // the current tree. The operation phase is left as the caller passed it.
        return List;
    }
    bool IPrivateFunctions_InvokeFunctionRequest(framework::DTMContext&, const std::string&,
                                                 framework::FunctionCall&) override {
        return false;
    }
    std::string IPrivateFunctions_GetActiveXProgId(framework::DTMContext&,
                                                   framework::FunctionCall&) override {
        return {};
    }
    std::string IPrivateFunctions_GetDocumentation(framework::DTMContext&,
                                                   framework::FunctionCall&) override {
        return {};
    }
};

// A registered user interface; counts every call it gets.
class FakePage : public framework::IPrivateGUI {
  public:
    // One sum for all six callbacks, so a value of 0 proves that none of them ran, whichever it
    // was.
    int Calls = 0;
    // The comma expression counts the call first and then answers true.
    bool IPrivateGUI_CloseGUI() override { return ++Calls, true; }
    void IPrivateGUI_LockStateChanged(bool) override { ++Calls; }
    void IPrivateGUI_ParameterChanged(const framework::DataElementPtr&) override { ++Calls; }
    void IPrivateGUI_ParameterSetChanged() override { ++Calls; }
    void IPrivateGUI_SetLanguage(int32_t) override { ++Calls; }
    void IPrivateGUI_ValidateParameters() override { ++Calls; }
};

// A navigation container stand-in: records the trees it is handed, or fails.
class FakeContainer : public FakePage, public dtm::INavigTreeReceiver {
  public:
    // Successful deliveries in order of arrival: the size tells how often a tree came, the last
    // entry which tree is the latest.
    std::vector<std::string> Trees;
    bool Fail = false;
    void INavigTreeReceiver_SetGuiTreeStructure(const std::string& TreeXml) override {
        // The error is raised before the tree is recorded, so a failing container keeps Trees
        // empty.
        if (Fail) platform::RaiseError(platform::vbErrInvalidCall, "container failed");
        Trees.push_back(TreeXml);
    }
};

// Each node stands for one case. NodeA and NodeB share function 40, so only document order tells
// them apart; NodeA's children carry no function id; NodeE starts hidden; NodeG has an id that is
// not a number; Node0 has no id at all. Several tests below spell out the resulting states, so a
// change here has to be carried over to them.
constexpr const char* kTree =
    R"(<?xml version="1.0"?><treeview>)"
    R"(<node key="Node0" caption="Start" ctl="p.tqz410" invisibleStatus="false"/>)"
    R"(<node key="NodeA" functionId="40" invisibleStatus="true">)"
    R"(<node key="NodeA1" invisibleStatus="false"/><node key="NodeA2" invisibleStatus="false"/>)"
    R"(</node>)"
    R"(<node key="NodeB" functionId="40" invisibleStatus="false"/>)"
    R"(<node key="NodeC" functionId="50" invisibleStatus="false"/>)"
    R"(<node key="NodeD" functionId="60" invisibleStatus="false"/>)"
    R"(<node key="NodeE" functionId="70" invisibleStatus="true"/>)"
    R"(<node key="NodeF" functionId="101" invisibleStatus="false"/>)"
    R"(<node key="NodeG" functionId="x1" invisibleStatus="false"/>)"
    R"(</treeview>)";

// Every test gets its own host, function list, state, context and folder. The hook and the host
// are set through free functions and outlive a test, so the constructor and the destructor both
// put them back to a known state.
class NavigationTest : public ::testing::Test {
  protected:
    NavigationTest() {
        // A DTM object of an earlier test in this process installs the device rules' hook.
        dtm::SetTreeVisibilityHook({});
        platform::SetHost(host);
        // The function list is the only service handed in; the other three stay null. The member
        // initializers have already run, so host, functions, state and context all exist here.
        context->Init(nullptr, nullptr, nullptr, functions);
        context->SetDTMState(state);
    }
    ~NavigationTest() override {
        // The hook goes first and then the host. A hook left in place would change the trees of
        // the next test in the same process.
        dtm::SetTreeVisibilityHook({});
        platform::SetHost(nullptr);
    }
    // The folder starts without a tree file, so a test that does not call WriteTree before Attach
    // runs the missing-file case.
    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The temporary stream closes at the end of this statement, so the file is complete before
    // Attach reads it. A second call replaces the earlier text.
    void WriteTree(const std::string& text) { std::ofstream(folder / "NavTree.xml") << text; }
    // Attaches a navigation object as DTMState.Init does and makes it the state's.
    std::shared_ptr<dtm::clsNavigation> Attach() {
        // The path has to be set before the context is attached, because attaching is what loads
        // the tree file. In the other order the file would be looked for elsewhere.
        context->XMLHelpers()->SetXMLDataPath(folder);
        auto navigation = std::make_shared<dtm::clsNavigation>();
        navigation->AttachDTMContext(*context);
        // The state shares ownership, so the object lives on even when a test drops the returned
        // pointer.
        state->Navigation = navigation;
        return navigation;
    }
    // "key=status" for every node of a tree text, in document order.
    static std::string States(const std::string& tree) {
        const auto doc = platform::XmlDocument::Create();
        // A text that does not load gives a marker of its own, so a failed tree cannot pass for a
        // tree without nodes.
        if (!doc->LoadXml(tree)) return "(no tree)";
        std::string text;
        for (const platform::XmlNode& node : doc->SelectNodes("//node")) {
            // A missing status shows as "-", which keeps it apart from "false": a node with key
            // "a" and no status gives "a=- ". Each entry ends in a space, the last one too, so
            // expected texts must end in one as well.
            text += node.GetAttribute("key").value_or("") + "=" +
                    node.GetAttribute("invisibleStatus").value_or("-") + " ";
        }
        return text;
    }

    // One folder per test and process: ctest may run the tests side by side.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("dtm_nav_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(::getpid()));
    std::shared_ptr<platform::ScriptedHost> host = std::make_shared<platform::ScriptedHost>();
    std::shared_ptr<FakeFunctionMan> functions = std::make_shared<FakeFunctionMan>();
    std::shared_ptr<dtm::DTMState> state = std::make_shared<dtm::DTMState>();
    // Declared last and therefore destroyed first, while the state, the functions and the host it
    // was given still exist.
    std::shared_ptr<framework::DTMContext> context = framework::DTMContext::Create();
};

TEST_F(NavigationTest, AttachLoadsTheTreeFileOfTheDataFolder) {
    WriteTree(R"(<?xml version="1.0"?><treeview><node key="Node0"/></treeview>)");
    const auto navigation = Attach();
    EXPECT_NE(navigation->InitialTreeStructure().find("<node key=\"Node0\"/>"), std::string::npos);
    // Node0 has no function id and the hook is empty, so nothing changes the tree and both texts
    // must be equal.
    EXPECT_EQ(navigation->CurTreeStructure(), navigation->InitialTreeStructure());
    EXPECT_EQ(navigation->DTMContext(), context);

    // The context is not kept alive by the navigation object.
    context.reset();
    // This holds only if the fixture's pointer was the last owner. A strong reference kept
    // anywhere, in the state or the navigation object, would make the test fail.
    EXPECT_EQ(navigation->DTMContext(), nullptr);
}

TEST_F(NavigationTest, AMissingOrBrokenFileGivesAMessageBoxForEveryRequest) {
    // The missing file has to come first: the broken file written in the second pass stays in the
    // folder.
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken);
        if (broken) WriteTree("<treeview><node></treeview>");
        const auto navigation = Attach();
        EXPECT_EQ(navigation->InitialTreeStructure(), "");
        // Counted after attaching, so a box shown while loading would not be mixed up with those
        // of the two requests.
        const size_t before = host->MsgBoxes().size();
        EXPECT_EQ(navigation->CurTreeStructure(), "");
        EXPECT_EQ(navigation->CurTreeStructure(), "");
        // Two requests must add two boxes: the failure is reported again each time, not just once.
        ASSERT_EQ(host->MsgBoxes().size(), before + 2);
        const auto& box = host->MsgBoxes().back();
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test. The number and reason that follow differ between a missing and a broken
        // file and are left open.
        EXPECT_EQ(box.prompt.rfind("Your XML Document failed to loaddue the following error.\r\n"
                                   "Error #: ",
                                   0),
                  0u)
            << box.prompt;
        EXPECT_EQ(box.buttons, platform::vbOKOnly);
        EXPECT_EQ(box.title, "kv83mt06_1_00");
    }
}

TEST_F(NavigationTest, ParseErrorTextNamesCodeReasonAndPlace) {
    // Without a document there is no error to describe, and the text is empty.
    EXPECT_EQ(dtm::GetXmlParseErrorText(nullptr), "");
    const auto doc = platform::XmlDocument::Create();
    // The line break puts the unclosed node on the second line, so line number and position in the
    // file can be told apart from the position in the line.
    ASSERT_FALSE(doc->LoadXml("<treeview>\n  <node key=\"a\"></treeview>"));
    const platform::XmlParseError& e = doc->ParseError();
    // Code, reason and positions are taken from the parser, while the wording, the line number and
    // the source line are fixed. The reason runs straight into "Line #: ", whereas the later parts
    // are parted by line ends. The text came from a string, so the URL is empty.
    EXPECT_EQ(dtm::GetXmlParseErrorText(doc.get()),
              "Your XML Document failed to loaddue the following error.\r\nError #: " +
                  std::to_string(e.ErrorCode) + ": " + e.Reason + "Line #: 2\r\nLine Position: " +
                  std::to_string(e.LinePos) + "\r\nPosition In File: " + std::to_string(e.FilePos) +
                  "\r\nSource Text:   <node key=\"a\"></treeview>\r\nDocument URL: ");
    // Both positions count from 1. The first line takes 10 characters and a line break, 11 in all,
    // so column 1 of the second line is character 12 of the file, which is 12 + 1 - 1.
    EXPECT_EQ(e.FilePos, 12 + e.LinePos - 1);
}

TEST_F(NavigationTest, FunctionListShowsOrHidesTheFirstNodeOfEachFunction) {
    WriteTree(kTree);
    // The entries cover functions at the top and inside a group, a missing status, a repeated id,
    // an entry of another name and an id (999) that no node carries and that must do no harm.
    functions->List =
        R"(<FDT><Functions>)"
        R"(<Function functionId="40"><Status enabled="1"/></Function>)"
        R"(<Group><StandardFunction functionId="50"><Status enabled="0"/></StandardFunction></Group>)"
        R"(<Function functionId="60"/>)"
        R"(<Function functionId="101"><Status enabled="1"/></Function>)"
        R"(<Function functionId="101"><Status enabled="true"/></Function>)"
        R"(<Other functionId="x1"><Status enabled="0"/></Other>)"
        R"(<Function functionId="999"><Status enabled="0"/></Function>)"
        R"(</Functions></FDT>)";
    const auto navigation = Attach();
    // 40: the first node shown, the second untouched; 50 withdrawn; 60 without status hidden;
    // 101: the later entry decides, and only "1" enables; 70 is not listed and keeps its value;
    // an entry of another name is no function.
    EXPECT_EQ(States(navigation->CurTreeStructure()),
              "Node0=false NodeA=false NodeA1=false NodeA2=false NodeB=false NodeC=true "
              "NodeD=true NodeE=true NodeF=true NodeG=false ");
    EXPECT_EQ(States(navigation->InitialTreeStructure()), States(kTree));  // stored tree intact
}

TEST_F(NavigationTest, TheVisibilityHookDecidesAfterTheFunctionList) {
    WriteTree(kTree);
    // The list hides NodeC, and the hook below shows it again. This makes the order of the two
    // steps visible in the result.
    functions->List = R"(<FDT><Functions><Function functionId="50"><Status enabled="0"/>)"
                      R"(</Function></Functions></FDT>)";
    dtm::SetTreeVisibilityHook([](framework::DTMContext&, platform::XmlDocument& tree) {
        dtm::SetTreeNodeHidden(dtm::SelectNodeByAttribute(tree, "key", "NodeC"), false);
        // Node0 has no function id, so the list cannot touch it, and only the hook can have hidden
        // it.
        dtm::SetTreeNodeHidden(dtm::SelectNodeByAttribute(tree, "key", "Node0"), true);
    });
    const auto navigation = Attach();
    const std::string states = States(navigation->CurTreeStructure());
    // If the hook ran before the function list, the list would have the last word and NodeC would
    // read "true".
    EXPECT_NE(states.find("NodeC=false"), std::string::npos) << states;
    EXPECT_NE(states.find("Node0=true"), std::string::npos) << states;
}

TEST_F(NavigationTest, AFunctionListThatDoesNotParseIsReportedAndGivesNoTree) {
    WriteTree(kTree);
    // The tree file is intact here, so the empty result can only come from the unclosed function
    // list.
    functions->List = "<FDT><Functions>";
    const auto navigation = Attach();
    EXPECT_EQ(navigation->CurTreeStructure(), "");
    // This failure goes to the context's error messages, one entry for one request. The assertion
    // also guards the access to the first entry below.
    ASSERT_EQ(context->ErrorMessages().size(), 1u);
    EXPECT_FALSE(context->ErrorMessages().front().empty());
}

TEST_F(NavigationTest, SubTreesAndFunctionIdsOfNodes) {
    WriteTree(kTree);
    const auto navigation = Attach();
    // With the default list the states stay as in the file, so NodeA is still hidden in the
    // expected text below.
    const std::string tree = navigation->CurTreeStructure();
    // NodeA and NodeB both carry 40, and the first in document order wins. It comes with its
    // children, wrapped in a new treeview root so that the result is a whole document again.
    EXPECT_EQ(dtm::GetSubTreeXml(tree, "functionId", "40"),
              R"(<?xml version="1.0"?><treeview><node key="NodeA" functionId="40" )"
              R"(invisibleStatus="true"><node key="NodeA1" invisibleStatus="false"/>)"
              R"(<node key="NodeA2" invisibleStatus="false"/></node></treeview>)");
    EXPECT_EQ(dtm::GetSubTreeXml(tree, "functionId", "41"), "");
    // A value is compared as text, never read as part of an expression.
    EXPECT_EQ(dtm::GetSubTreeXml(tree, "key", R"(x" or @key!="x)"), "");
    // A search without a match is silent; only the text that does not parse, in the next call,
    // brings up a message box.
    EXPECT_TRUE(host->MsgBoxes().empty());
    EXPECT_EQ(dtm::GetSubTreeXml("<treeview>", "key", "Node0"), "");
    EXPECT_EQ(host->MsgBoxes().size(), 1u);

    struct IdCase {
        const char* Key;
        int32_t Id;
    };
    // The result -1 stands for three cases: Node0 has no function id, the id "x1" of NodeG is not
    // a number, and Node99 is not in the tree.
    for (const IdCase& c : std::vector<IdCase>{
             {"Node0", -1}, {"NodeA", 40}, {"NodeF", 101}, {"NodeG", -1}, {"Node99", -1}}) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(dtm::GetFunctionIdOfNode(*context, c.Key), c.Id);
    }
}

TEST_F(NavigationTest, InvisibleStatusIsWrittenAsWordsAndReadWithoutRegardToCase) {
    const auto doc = platform::XmlDocument::Create();
    ASSERT_TRUE(doc->LoadXml(R"(<treeview><node key="a"/></treeview>)"));
    platform::XmlNode node = doc->DocumentElement().FirstChild();
    EXPECT_FALSE(dtm::IsTreeNodeHidden(node));  // missing: shown
    dtm::SetTreeNodeHidden(node, true);
    EXPECT_EQ(node.GetAttribute("invisibleStatus"), "true");
    dtm::SetTreeNodeHidden(node, false);
    EXPECT_EQ(node.GetAttribute("invisibleStatus"), "false");
    // Reading accepts more than writing produces: any case, blanks around the word and the digit 1
    // all count as hidden.
    for (const char* text : {"TRUE", "True", " true ", "1"}) {
        node.SetAttribute("invisibleStatus", text);
        EXPECT_TRUE(dtm::IsTreeNodeHidden(node)) << text;
    }
    // Whatever is not recognised as true leaves the node shown, the empty text and an unknown word
    // such as "no" included.
    for (const char* text : {"", "FALSE", "0", "no"}) {
        node.SetAttribute("invisibleStatus", text);
        EXPECT_FALSE(dtm::IsTreeNodeHidden(node)) << text;
    }
}

TEST_F(NavigationTest, UpdateReachesEveryTreeReceiverAndNoPage) {
    WriteTree(kTree);
    const auto navigation = Attach();
    std::vector<std::shared_ptr<FakeContainer>> containers;
    std::vector<std::shared_ptr<FakePage>> pages;
    for (int i = 0; i < 7; ++i) {
        // The two containers sit at positions 1 and 5 with pages before, between and after them,
        // so stopping at the first receiver or at the first page would be noticed.
        if (i == 1 || i == 5) {
            containers.push_back(std::make_shared<FakeContainer>());
            context->GUIManager()->AddGUI("C" + std::to_string(i), containers.back(), true);
        } else {
            pages.push_back(std::make_shared<FakePage>());
            context->GUIManager()->AddGUI("P" + std::to_string(i), pages.back(), false);
        }
    }
    navigation->UpdateCurTreeStructure();
    for (const auto& container : containers) {
        // One update means exactly one delivery for each container; a container reached twice
        // would hold two trees.
        ASSERT_EQ(container->Trees.size(), 1u);
        // The containers get the computed tree, the same text that a direct request returns.
        // Asking for it does not hand it out again.
        EXPECT_EQ(container->Trees.front(), navigation->CurTreeStructure());
    }
    // Pages are not receivers, and the update must not reach them through another callback either.
    for (const auto& page : pages) EXPECT_EQ(page->Calls, 0);

    // The stored tree: an equal text reaches nobody, a different one every container.
    navigation->SetCurTreeStructure(navigation->InitialTreeStructure());
    // The count is still 1 from the update above, so setting the same text again caused no
    // delivery.
    EXPECT_EQ(containers.front()->Trees.size(), 1u);
    navigation->SetCurTreeStructure(R"(<treeview><node key="Node0"/></treeview>)");
    // One tree from the update and one from the changed text make two. The size is asserted first
    // because the next line reads the last entry.
    ASSERT_EQ(containers.back()->Trees.size(), 2u);
    EXPECT_EQ(containers.back()->Trees.back(), R"(<treeview><node key="Node0"/></treeview>)");
}

TEST_F(NavigationTest, AFailingReceiverOrTreeNeverReachesTheCaller) {
    WriteTree(kTree);
    const auto navigation = Attach();
    const auto failing = std::make_shared<FakeContainer>();
    // This container raises an error at every delivery, while the other one must still be served.
    failing->Fail = true;
    const auto healthy = std::make_shared<FakeContainer>();
    context->GUIManager()->AddGUI("first", failing, true);
    context->GUIManager()->AddGUI("second", healthy, true);

    EXPECT_NO_THROW(navigation->UpdateCurTreeStructure());
    // The error of one receiver ends only that delivery; the healthy one has its tree.
    EXPECT_EQ(healthy->Trees.size(), 1u);

    // A tree computation that fails hands nothing out and stays inside.
    dtm::SetTreeVisibilityHook([](framework::DTMContext&, platform::XmlDocument&) {
        // From here on the error arises while the tree is computed, before there is anything to
        // hand out.
        platform::RaiseError(platform::vbErrInvalidCall, "rules failed");
    });
    EXPECT_NO_THROW(navigation->UpdateCurTreeStructure());
    // Still 1: no empty or half-finished tree is passed on, and the container keeps the one it
    // received before.
    EXPECT_EQ(healthy->Trees.size(), 1u);
}

// Every node of the shipped tree carries the attributes its readers need, keys are unique,
// every key the device-configuration rules name is there, page controls are ProgIDs of the
// component, and function ids sit only on the nodes of functions.
TEST(NavTreeFileTest, ShippedTreeHasTheKeysTheRulesName) {
    const auto doc = platform::XmlDocument::Create();
    // This reads the component's own file, not one from a test folder. Nothing below makes sense
    // without it, so the test stops here if it does not load.
    ASSERT_TRUE(doc->Load(platform::ComponentPath("\\XMLData\\NavTree.xml")));
    ASSERT_EQ(doc->DocumentElement().NodeName(), "treeview");

    // The user controls of the component that a node may show.
    const std::set<std::string> controls{"tqz410",
                                         "hart",
                                         "hardware",
                                         "device_info",
                                         "information",
                                         "Service_Info",
                                         "no_contents",
                                         "Password",
                                         "units",
                                         "display",
                                         "graphic_page",
                                         "meas__page__1",
                                         "meas__page__2",
                                         "calibration",
                                         "filter",
                                         "self_test",
                                         "density",
                                         "process_control",
                                         "configuration",
                                         "concentration_1",
                                         "concentration_2",
                                         "conc__param__1",
                                         "conc__param__2",
                                         "service_parameters",
                                         "factory_calibration",
                                         "special_functions",
                                         "Calib_Zero",
                                         "Calib_Curr_out_A",
                                         "Calib_Curr_out_B",
                                         "Calib_Curr_out_C",
                                         "Trim_Curr_Out_A",
                                         "Trim_Curr_Out_B",
                                         "Trim_Curr_Out_C",
                                         "Calib_Density",
                                         "device_detect",
                                         "diagnosis",
                                         "Display_Method",
                                         "GDC_Unit_to_HART",
                                         "measured_values",
                                         "measured_values2",
                                         "simulation",
                                         "current_out_a",
                                         "current_out_b",
                                         "current_out_c",
                                         "frequency_out_a",
                                         "frequency_out_b",
                                         "frequency_out_d",
                                         "pulse_output_a",
                                         "pulse_output_b",
                                         "pulse_output_d",
                                         "status_output_a",
                                         "status_output_b",
                                         "status_output_c",
                                         "status_output_d",
                                         "limit_switch_a",
                                         "limit_switch_b",
                                         "limit_switch_c",
                                         "limit_switch_d",
                                         "control_input_a",
                                         "control_input_b",
                                         "counter__1",
                                         "counter_1",
                                         "counter_2",
                                         "counter_3",
                                         "io_HART",
                                         "Operation_Mode",
                                         "Conc_Selector",
                                         "RS485Modbus"};
    // Control name to function id, kept as text because the attribute is compared as text. A
    // control that is missing here must not carry a function id.
    const std::map<std::string, std::string> functionIds{
        {"measured_values", "40"}, {"measured_values2", "41"}, {"diagnosis", "50"},
        {"simulation", "60"},      {"device_detect", "101"},   {"factory_calibration", "8193"}};

    // Filled while walking the nodes and used twice: to find duplicates, and afterwards to look up
    // the keys the rules need.
    std::set<std::string> keys;
    for (const platform::XmlNode& node : doc->SelectNodes("//node")) {
        const auto key = node.GetAttribute("key");
        // This has to stop the test, since the key is dereferenced in the next line.
        ASSERT_TRUE(key.has_value());
        SCOPED_TRACE(*key);
        // The insertion reports false if the key was already there. Lookups by key take a single
        // node, so a second one with the same key would be out of reach.
        EXPECT_TRUE(keys.insert(*key).second) << "duplicate key";
        for (const char* attribute : {"caption", "ctl", "invisibleStatus"}) {
            EXPECT_TRUE(node.GetAttribute(attribute).has_value()) << attribute;
        }
        // The file ships with every node shown; hiding is left to the function list and the rules
        // at run time.
        EXPECT_EQ(node.GetAttribute("invisibleStatus"), "false");
        const std::string ctl = node.GetAttribute("ctl").value_or("");
        ASSERT_EQ(ctl.rfind("kv83mt06_1_00.", 0), 0u) << ctl;
        // The prefix with its dot is 14 characters long, and the assertion above made sure that it
        // is there. What remains of "kv83mt06_1_00.hart" is "hart".
        const std::string control = ctl.substr(14);
        EXPECT_EQ(controls.count(control), 1u) << ctl;
        const auto id = functionIds.find(control);
        // An absent attribute equals an empty optional, so this checks both ways: a diagnosis node
        // must have "50", and a hart node must have no function id at all.
        EXPECT_EQ(node.GetAttribute("functionId"),
                  id == functionIds.end() ? std::nullopt : std::optional(id->second));
    }
    for (const char* key :
         {"Node0",    "Node720",  "Node199",  "Node805",  "Node871",  "Node965",  "Node1014",
          "Node1071", "Node1078", "Node314",  "Node1147", "Node1233", "Node1347", "Node1399",
          "Node1459", "Node1469", "Node433",  "Node1554", "Node1606", "Node1665", "Node1753",
          "Node1869", "Node1923", "Node1985", "Node2259", "Node3107", "Node784",  "Node4649",
          "Node4650", "Node4757", "Node1432", "Node1433", "Node1434", "Node4800", "Node4818",
          "Node4685", "Node4686", "Node4729", "Node4740", "Node4756", "Node649",  "Node495",
          "Node490",  "Node4684"}) {
        EXPECT_EQ(keys.count(key), 1u) << key;
    }
    // Every function with a control of its own has its node.
    for (const auto& [control, id] : functionIds) {
        // The loop over the nodes cannot notice a function without a node, so the table is walked
        // in the other direction here.
        EXPECT_TRUE(dtm::SelectNodeByAttribute(*doc, "functionId", id)) << id;
    }
}

}  // namespace
