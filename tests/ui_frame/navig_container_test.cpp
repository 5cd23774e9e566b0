// The navigation container through its states with a placeholder page registered for the
// tree's nodes: start, hosting pages, release (refused, deferred, destroyed while waiting),
// lock state, language, tool bar, printing.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "datamodel/data_element.h"
#include "dtm/navigation.h"
#include "framework/fdt/i_dtm_events.h"
#include "framework/i_private_functions.h"
#include "framework/op_phase.h"
#include "nav_fixture.h"
#include "placeholder_page.h"
#include "test_control.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/ctl_navig_container.h"

namespace ui_frame_test {
namespace {

// English and German differ on purpose. They name different navigation files, so a change of
// language forces a reload, and the German documentation path climbs out of the component folder.
// The caption with an escaped ampersand shows whether texts survive the way from the dictionary
// into the tree XML and back.
constexpr const char* kContainerDictionary = R"xml(<DTMDictionary>
  <Language id="9" name="English">
    <Section name="keys">
      <Entry key="styleGuidePrivate" text="NavPrivate.xml"/>
      <Entry key="capTrend" text="Trend &amp; more"/>
      <Entry key="ctlNavigContainer_Toolbar_PrintAll" text="Print all"/>
      <Entry key="ctlNavigContainer_Toolbar_PrintCurGUIs" text="Print current"/>
      <Entry key="ctlNavigContainer_Toolbar_Print" text="Print"/>
    </Section>
    <Section name="parameters">
      <Entry key="UsedStyleGuide" label="Look" valueList="0:FDT|1:Private|2:FDT|3:FDT"/>
    </Section>
    <Section name="DTMFunctions">
      <Entry key="func_doc" label="Documentation" path="Doc/manual.txt"/>
      <Entry key="func_fdtObserve" label="Observe"/>
    </Section>
  </Language>
  <Language id="7" name="Deutsch">
    <Section name="keys">
      <Entry key="styleGuidePrivate" text="NavGerman.xml"/>
    </Section>
    <Section name="DTMFunctions">
      <Entry key="func_doc" label="Dokumentation" path="../Outside.txt"/>
    </Section>
  </Language>
</DTMDictionary>)xml";

// Each node covers one way of starting a page: Node0 and Node2 carry no function id, Node1 has an
// ordinary one plus a caption taken from the dictionary, and Node3 a large one. Node4 names a
// control nobody registers, while the other nodes share the placeholder page.
constexpr const char* kContainerTree = R"xml(<treeview>
  <node key="Node0" ctl="kv83mt06_1_00.pageA" caption="Start">
    <node key="Node1" ctl="kv83mt06_1_00.pageA" functionId="40" caption="$(capTrend)"/>
    <node key="Node2" ctl="kv83mt06_1_00.pageA" caption="Without id"/>
    <node key="Node3" ctl="kv83mt06_1_00.pageA" functionId="8193" caption="Factory"/>
    <node key="Node4" ctl="kv83mt06_1_00.notBuilt" caption="Not built"/>
  </node>
</treeview>)xml";

// The functions differ in how they state that they can be printed: not at all, or as "false",
// "TRUE", "yes", "-1" and "1". The last one has an id that is not a number, to separate being
// listed in the print menu from being sent as a request.
constexpr const char* kFunctions = R"xml(<FDT xmlns:appId="x-schema:FDTApplicationIdSchema.xml">
  <Functions>
    <StandardFunction functionId="40" printableStandardFunction="false">
      <appId:ApplicationId applicationId="fdtObserve"/><Status enabled="1"/>
    </StandardFunction>
    <StandardFunction functionId="41"><appId:ApplicationId applicationId="fdtObserve"/></StandardFunction>
    <Group>
      <Function functionId="60" label="Simulation" printable="TRUE"/>
      <Function functionId="61" label="Unreadable" printable="yes"/>
      <Function functionId="62" label="Number" printable="-1"/>
      <Function functionId="6x" label="Not a number" printable="1"/>
    </Group>
  </Functions>
</FDT>)xml";

// Only the function list matters to these tests. The other calls answer with false or an empty
// string, so anything a test observes must come from the container and not from this object.
class FakeFunctions : public framework::IPrivateFunctions {
  public:
    std::string ClassName() const override { return "FakeFunctions"; }
    bool IPrivateFunctions_OnGUIRequest(framework::DTMContext&, const std::string&, int32_t,
                                        const platform::Variant&) override {
        return false;
    }
    std::string IPrivateFunctions_GetFunctions(framework::DTMContext&,
                                               framework::OpPhase&) override {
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
    // Public so that a test can swap in a broken document, which GetFunctions then returns from
    // its next call on.
    std::string List = kFunctions;
};

// The frame container with the frame's events (print requests).
class EventsContainer : public FakeContainer, public fdt::IDtmEvents {
  public:
    std::string ClassName() const override { return "EventsContainer"; }
    void IDtmEvents_OnUploadFinished(const std::string&, bool) override {}
    void IDtmEvents_OnDownloadFinished(const std::string&, bool) override {}
    void IDtmEvents_OnPreparedToRelease(const std::string&) override {}
    void IDtmEvents_OnPreparedToReleaseCommunication(const std::string&) override {}
    void IDtmEvents_OnConfigApplied(const std::string&) override {}
    void IDtmEvents_OnInvokeFunctionRequestFinished(const std::string&, bool) override {}
    // Joins both arguments with a space into one string, so a test can check the system tag as a
    // prefix and search the rest for the function id. Answering true accepts the request.
    bool IDtmEvents_PrintRequest(const std::string& systemTag,
                                 const std::string& functionCall) override {
        PrintRequests.push_back(systemTag + " " + functionCall);
        return true;
    }
    void IDtmEvents_OnParameterChanged(const std::string&, const std::string&) override {}
    void IDtmEvents_OnErrorMessage(const std::string&, const std::string&) override {}
    std::vector<std::string> PrintRequests;
};

// Builds the call with the same class that FunctionIdOf parses it with, so the tests do not depend
// on a hand-written format. The value -1 is used for a page that belongs to no function.
std::string CallDocument(int32_t functionId) {
    framework::FunctionCall call;
    call.SetFunctionId(functionId);
    call.SetOperationPhase("engineering");
    return call.GetXML();
}

// The value -999 marks a call that does not parse. It must differ from -1, which the tests expect
// for a node without a function id; otherwise a broken call would pass as a missing id.
int32_t FunctionIdOf(const std::string& call) {
    framework::FunctionCall parsed;
    return parsed.ParseXML(call) ? parsed.FunctionId() : -999;
}

// Puts files, dictionary, trace setting and context in place before any container exists, because
// a container takes its layout, tree and texts from them when it starts. The tests create the
// containers themselves, so they can still change a file, the frame or the placeholder page
// beforehand.
class NavigContainerTest : public NavTest {
  protected:
    NavigContainerTest() {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before Load reads it. The other files here are written the same way.
        std::ofstream(Folder() / "XMLData" / "DTMDictionary.xml") << kContainerDictionary;
        EXPECT_TRUE(Context->Dictionary()->Load(*Context, "DTMDictionary"));
        EXPECT_TRUE(Context->Dictionary()->SelectLanguage(9, true));
        // Stored under the name that the German dictionary gives, so that a change to language 7
        // finds a navigation file to load.
        std::ofstream(Folder() / "XMLData" / "NavGerman.xml") << kNavigationFile;
        std::ofstream(Folder() / "XMLData" / "NavTree.xml") << kContainerTree;
        // Sends the trace to the file that TraceText reads. The switch is reset only after this
        // file has been written, so that the setting made here can take effect.
        std::ofstream(Folder() / "Resources" / "DTM.ini") << "[TimeCritical]\nTrace=ExternalFile\n";
        dtm::ResetTraceSwitchForTests();
        Context->Init(Dtm, nullptr, nullptr, Functions);
        Context->SetContainer(Frame);
        // Uses the same phase as CallDocument, so the phase expected in page calls and print
        // requests does not depend on which of the two the container takes it from.
        State->LastOpPhase = std::make_shared<framework::OpPhase>();
        State->LastOpPhase->SetOperationPhase("engineering");
        auto navigation = std::make_shared<dtm::clsNavigation>();
        navigation->AttachDTMContext(*Context);
        State->Navigation = navigation;
    }

    // Goes through the registry by name, so the registration of the container is tested along with
    // it. A failed expectation does not end the test, and the caller would then get a null
    // pointer.
    std::shared_ptr<ui::ctlNavigContainer> Make() {
        auto control = std::dynamic_pointer_cast<ui::ctlNavigContainer>(
            ui::CreateControl("kv83mt06_1_00.ctlNavigContainer"));
        EXPECT_NE(control, nullptr);
        return control;
    }
    // Opens with function 10, which shows the whole tree. Other function ids narrow the tree to
    // one node's branch, so tests of that kind call Make and Init themselves.
    std::shared_ptr<ui::ctlNavigContainer> Start(const std::string& id = "NAV") {
        auto control = Make();
        EXPECT_TRUE(control->IDtmActiveXControl_Init(id, CallDocument(10), Dtm));
        return control;
    }
    // Returns the control hosted last. Null means that nothing is hosted or that the hosted
    // control is not a placeholder page; tests use it to see that a node has no page.
    static std::shared_ptr<PlaceholderPage> Page(const ui::ctlNavigContainer& container) {
        const auto& hosted = container.Browser()->GetNavContainer()->GUIControls();
        return hosted.empty() ? nullptr
                              : std::dynamic_pointer_cast<PlaceholderPage>(hosted.back().object);
    }
    // Selects directly in the tree view, not through a user's click. It therefore also works on a
    // locked tree, and it returns false when the page being left refuses to close.
    static bool Select(const ui::ctlNavigContainer& container, const std::string& key) {
        return container.Browser()->GetNavTreeView()->SelectNode("key", key);
    }
    // A trace file that does not exist gives an empty string, so a search for an error mark fails
    // as an ordinary expectation.
    std::string TraceText() const {
        std::ifstream in(Folder() / "TraceInfoFile.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // These members are initialised before the constructor body runs, which is why the body can
    // already hand Functions and Frame to the context.
    ScopedPlaceholder Placeholder{"pageA"};
    std::shared_ptr<FakeFunctions> Functions = std::make_shared<FakeFunctions>();
    std::shared_ptr<EventsContainer> Frame = std::make_shared<EventsContainer>();
};

TEST_F(NavigContainerTest, RefusedInitRegistersNothing) {
    struct Case {
        const char* name;
        std::string id;
        std::string call;
        bool withDtm;
    };
    // Each row spoils exactly one argument and keeps the others valid, so a refusal can have only
    // one cause. The last row parses as XML but lacks the function id.
    const Case cases[] = {
        {"empty id", "", CallDocument(10), true},
        {"no DTM object", "NAV", CallDocument(10), false},
        {"call that does not parse", "NAV", "<FDT><FunctionCall", true},
        {"call without function id", "NAV", "<FDT><FunctionCall/></FDT>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto container = Make();
        EXPECT_FALSE(container->IDtmActiveXControl_Init(c.id, c.call, c.withDtm ? Dtm : nullptr));
        EXPECT_EQ(Gui().Count(), 0u);
        EXPECT_EQ(container->InvokeId(), "");
        EXPECT_EQ(container->DtmObject(), nullptr);
        EXPECT_EQ(Frame->Locks, 0);
        // A container that was refused has no page and no lock to give back, so it agrees to its
        // release at once.
        EXPECT_TRUE(container->IDtmActiveXControl_PrepareToRelease());
    }
    EXPECT_NE(TraceText().find("ctlNavigContainer-IDtmActiveXControl_Init: ErrMark"),
              std::string::npos);
}

TEST_F(NavigContainerTest, OpensWithTheStartPageAndHostsEachSelectedNodesPage) {
    auto container = Start();
    EXPECT_TRUE(container->NavigationLoaded());
    EXPECT_TRUE(Gui().IsTopLevel("NAV"));
    EXPECT_EQ(Frame->Locks, 1);
    EXPECT_FALSE(Gui().LockState());
    EXPECT_EQ(container->Browser()->GetNavTreeView()->SelectedNode()->Key, "Node0");
    // The placeholder $(capTrend) has been replaced by the dictionary text, and the ampersand is
    // escaped again because the result is XML.
    EXPECT_NE(container->GuiTreeStructure().find("caption=\"Trend &amp; more\""),
              std::string::npos);

    // A page's id is built from the container's id, a dot, a GUID in upper-case hexadecimal and a
    // closing dollar sign. The generated part keeps ids apart even when the same node is opened
    // twice.
    const std::regex childId(
        R"(NAV\.[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\$)");
    auto start = Page(*container);
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->Starts.size(), 1u);
    EXPECT_TRUE(std::regex_match(start->InvokeId(), childId)) << start->InvokeId();
    EXPECT_FALSE(Gui().IsTopLevel(start->InvokeId()));
    EXPECT_EQ(FunctionIdOf(start->Starts[0].second), -1);  // Node0 has no "functionId"

    ASSERT_TRUE(Select(*container, "Node1"));
    auto first = Page(*container);
    EXPECT_EQ(start->InvokeId(), "");  // agreed to its release
    // The page emptied its own id when it was released, so the lookup uses the id recorded at its
    // start.
    EXPECT_EQ(Gui().GetGUI(start->Starts[0].first), nullptr);
    // Selecting the node that is already shown still replaces its page. Holding the old page in
    // "first" keeps it alive, so the two pointers cannot be equal merely because memory was
    // reused.
    ASSERT_TRUE(Select(*container, "Node1"));
    auto second = Page(*container);
    ASSERT_TRUE(first && second && first != second);
    EXPECT_TRUE(std::regex_match(second->InvokeId(), childId));
    EXPECT_NE(first->Starts[0].first, second->Starts[0].first);
    EXPECT_EQ(FunctionIdOf(second->Starts[0].second), 40);
    framework::FunctionCall call;
    ASSERT_TRUE(call.ParseXML(second->Starts[0].second));
    EXPECT_EQ(call.OperationPhase(), "engineering");

    ASSERT_TRUE(Select(*container, "Node3"));
    EXPECT_NE(Page(*container)->Starts[0].second.find("functionId=\"8193\""), std::string::npos)
        << Page(*container)->Starts[0].second;
    ASSERT_TRUE(Select(*container, "Node2"));
    EXPECT_EQ(FunctionIdOf(Page(*container)->Starts[0].second), -1);
    // Five pages have been started by now: the start page, Node1 twice, Node3 and Node2. Only the
    // last is left, so each change must remove the old page from the manager.
    EXPECT_EQ(container->PageManager()->Items().size(), 1u);

    // A node whose page the registry lacks hosts nothing.
    ASSERT_TRUE(Select(*container, "Node4"));
    EXPECT_EQ(Page(*container), nullptr);
    EXPECT_TRUE(container->PageManager()->Items().empty());

    ASSERT_TRUE(container->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(Gui().Count(), 0u);
    EXPECT_EQ(Frame->Unlocks, 1);
}

TEST_F(NavigContainerTest, ReleaseRequestsWhileStartingAndWhileAPageRefuses) {
    auto container = Make();
    std::vector<bool> answers;
    // Runs inside Init while the first page is starting, so the container receives a release
    // request before its own start has finished. It has to refuse, and the start must still
    // succeed.
    PlaceholderPage::OnStart = [&] {
        answers.push_back(container->IDtmActiveXControl_PrepareToRelease());
    };
    ASSERT_TRUE(container->IDtmActiveXControl_Init("NAV", CallDocument(10), Dtm));
    // The hook is static and refers to local variables. Left in place, it would ask for a release
    // again when the page of Node1 starts below.
    PlaceholderPage::OnStart = nullptr;
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_NE(TraceText().find("IDtmActiveXControl_PrepareToRelease: Fehler 1"), std::string::npos);
    EXPECT_EQ(container->InvokeId(), "NAV");
    ASSERT_TRUE(Select(*container, "Node1"));  // still usable

    auto page = Page(*container);
    // One refusal is used up by one request, which is why the count is set again before the next
    // refused step and the final release succeeds without a reset.
    page->Refusals = 1;
    EXPECT_FALSE(container->IDtmActiveXControl_PrepareToRelease());
    EXPECT_NE(TraceText().find("IDtmActiveXControl_PrepareToRelease: Fehler 2"), std::string::npos);
    EXPECT_EQ(Context->ErrorMessages(),
              std::vector<std::string>{"GUI cannot be closed or changed because it is busy!"});
    // A refused release must leave everything as it was: the container's id, both registrations
    // and the lock on the data set. Giving up part of it would leave an open page without its
    // container.
    EXPECT_EQ(container->InvokeId(), "NAV");
    EXPECT_NE(Gui().GetGUI("NAV"), nullptr);
    EXPECT_NE(Gui().GetGUI(page->InvokeId()), nullptr);
    EXPECT_EQ(Frame->Unlocks, 0);

    // Selecting another node is refused the same way; the page stays.
    page->Refusals = 1;
    EXPECT_FALSE(Select(*container, "Node2"));
    EXPECT_EQ(Page(*container), page);

    ASSERT_TRUE(container->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(container->InvokeId(), "");
    EXPECT_EQ(Gui().Count(), 0u);
    EXPECT_EQ(Frame->Unlocks, 1);
}

// Pages the browser does not list (it has no page area in this look) but that are still
// registered defer the container's release until they have left.
class DeferredReleaseTest : public NavigContainerTest {
  protected:
    DeferredReleaseTest() {
        // The constructor of the base class has run already, so this layout is the one on disk
        // when a container starts. It names a tree and a tool bar but no area for pages.
        std::ofstream(Folder() / "XMLData" / "NavPrivate.xml")
            << "<navigation><part name=\"NavTreeView\"/><part name=\"NavToolbar\"/></navigation>";
    }
    // Hands the page straight to the page manager, past the browser. Initialize must come before
    // the manager starts the page, and the fixed id, such as "NAV.A$", lets a test look the page
    // up in the registry.
    std::shared_ptr<PlaceholderPage> HostOutside(ui::ctlNavigContainer& container,
                                                 const std::string& name) {
        auto page = std::make_shared<PlaceholderPage>();
        page->Initialize();
        container.PageManager()->InitGUIControl({name, page}, "NAV." + name + "$", CallDocument(-1),
                                                Dtm);
        return page;
    }
};

TEST_F(DeferredReleaseTest, PagesLeavingOneAfterTheOtherEndTheReleaseOnce) {
    auto container = Start();
    EXPECT_FALSE(container->NavigationLoaded());
    auto a = HostOutside(*container, "A");
    auto b = HostOutside(*container, "B");
    int released = 0;
    container->PageManager()->AllControlsReleased.Subscribe([&] { ++released; });

    // True here means accepted but put off: A and B are still registered, so the container keeps
    // its own id and registration until both have gone. A page that refuses gives false instead.
    ASSERT_TRUE(container->IDtmActiveXControl_PrepareToRelease());
    EXPECT_NE(TraceText().find("IDtmActiveXControl_PrepareToRelease: Fehler 3"), std::string::npos);
    EXPECT_EQ(container->InvokeId(), "NAV");
    EXPECT_NE(Gui().GetGUI("NAV"), nullptr);

    ASSERT_TRUE(a->IDtmActiveXControl_PrepareToRelease());
    Loop.AdvanceTime(100);
    EXPECT_EQ(released, 0);
    EXPECT_NE(Gui().GetGUI("NAV"), nullptr);
    ASSERT_TRUE(b->IDtmActiveXControl_PrepareToRelease());
    // B has left, but the lock is still held. The container finishes its release only when time
    // moves on in the loop, not inside the page's own call.
    EXPECT_EQ(Frame->Unlocks, 0);
    Loop.AdvanceTime(100);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(Gui().Count(), 0u);
    EXPECT_EQ(container->InvokeId(), "");
    EXPECT_EQ(Frame->Unlocks, 1);
    // Lets plenty of further time pass to show that the finished release is not reported a second
    // time.
    Loop.AdvanceTime(1000);
    EXPECT_EQ(released, 1);
}

TEST_F(DeferredReleaseTest, DestroyedWhileWaitingNeverLeavesTheDataSetLocked) {
    for (const bool foreign : {false, true}) {
        SCOPED_TRACE(foreign ? "foreign lock" : "own lock");
        Frame->Unlocks = 0;
        auto container = Start();
        auto a = HostOutside(*container, "A");
        // Enters another holder for the data set after the container has locked it. The container
        // must then not unlock on its way out, so zero unlocks are expected here and one in the
        // round with its own lock.
        if (foreign) Params().OnLockDataSet(Context->SystemTag(), "someone else");
        ASSERT_TRUE(container->IDtmActiveXControl_PrepareToRelease());
        ASSERT_NE(Gui().GetGUI("NAV.A$"), nullptr);

        container->Terminate();
        EXPECT_TRUE(a->Terminated());
        EXPECT_EQ(Gui().Count(), 0u);
        EXPECT_EQ(Frame->Unlocks, foreign ? 0 : 1);
        EXPECT_FALSE(Gui().LockState());
        // Gives anything still scheduled for the deferred release a chance to run after the
        // container has been terminated.
        Loop.AdvanceTime(500);
    }
}

TEST_F(NavigContainerTest, LockStateReachesToolBarTreeAndParameterSite) {
    auto container = Start();
    const auto site =
        std::dynamic_pointer_cast<framework::ctlParamSite>(container->Find("ctlParamSite1"));
    ASSERT_NE(site, nullptr);
    const auto browser = container->Browser();
    const auto tree = browser->GetNavTreeView();
    // Locked comes first, so the second round shows that unlocking brings every part back, and not
    // merely that the parts start out unlocked.
    for (const bool locked : {true, false}) {
        SCOPED_TRACE(locked ? "locked" : "unlocked");
        Gui().SetLockState(locked);
        EXPECT_EQ(browser->GetNavToolbar()->Locked, locked);
        EXPECT_EQ(tree->Enabled, !locked);
        EXPECT_EQ(site->Enabled(), !locked);
        // A user's choice of a node is refused on the locked tree; the container's own
        // selection still selects.
        ASSERT_TRUE(tree->SelectNode("key", "Node0"));
        EXPECT_EQ(browser->ClickTreeNode("Node1"), !locked);
        EXPECT_EQ(tree->SelectedNode()->Key, locked ? "Node0" : "Node1");
    }
}

TEST_F(NavigContainerTest, RefusedLockOpensReadOnlyAndTheLastUserInterfaceUnlocks) {
    auto container = Start();
    // A second user interface on the same data set shares the lock already held. The lock
    // therefore has to outlive the container and end with whichever of the two closes last.
    auto other = std::make_shared<TestControl>();
    other->Initialize();
    ASSERT_TRUE(other->IDtmActiveXControl_Init("MON", "<call/>", Dtm));
    EXPECT_EQ(Frame->Locks, 1);  // held already

    ASSERT_TRUE(container->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(Frame->Unlocks, 0);  // the other user interface is still open
    ASSERT_TRUE(other->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(Frame->Unlocks, 1);

    // With the lock refused the container still opens, but in the locked state. Init succeeding
    // therefore does not mean that the data may be changed.
    Frame->GrantLock = false;
    auto readOnly = Start();
    EXPECT_TRUE(Gui().LockState());
    EXPECT_TRUE(readOnly->Browser()->GetNavToolbar()->Locked);
    ASSERT_TRUE(readOnly->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(Frame->Unlocks, 1);  // never unlocked what it did not get
    // The locked state ends with the last user interface, so it does not carry over to the next
    // opening.
    EXPECT_FALSE(Gui().LockState());
}

TEST_F(NavigContainerTest, LanguageChangeKeepsOrChangesTheNavigationFile) {
    auto container = Start();
    int loads = 0;
    container->Browser()->NavigationLoaded.Subscribe([&] { ++loads; });
    ASSERT_TRUE(Select(*container, "Node1"));
    const auto page = Page(*container);
    auto toolbar = container->Browser()->GetNavToolbar();
    const std::string caption = toolbar->Button(10)->Caption;
    // Spoils the caption by hand. Its return to the old text proves that the texts were applied
    // again, while the load counter and the unchanged page prove that nothing was reloaded.
    toolbar->Button(10)->Caption = "changed";

    container->IPrivateGUI_SetLanguage(9);  // same file: only the texts
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(toolbar->Button(10)->Caption, caption);
    EXPECT_EQ(Page(*container), page);

    // The dictionary has to change first, because the container takes the name of the navigation
    // file and the texts from the language selected there.
    ASSERT_TRUE(Context->Dictionary()->SelectLanguage(7, true));
    container->IPrivateGUI_SetLanguage(7);
    EXPECT_EQ(loads, 1);
    EXPECT_NE(container->Browser()->NavigationFile().find("NavGerman.xml"), std::string::npos);
    // The reload builds a new tree, yet the user's node stays selected. Its page is a new object
    // started with the same function id, 40.
    EXPECT_EQ(container->Browser()->GetNavTreeView()->SelectedNode()->Key, "Node1");
    ASSERT_NE(Page(*container), nullptr);
    EXPECT_NE(Page(*container), page);
    EXPECT_EQ(FunctionIdOf(Page(*container)->Starts[0].second), 40);
}

TEST_F(NavigContainerTest, TreeReloadsFromTheNavigationObject) {
    auto container = Start();
    // A container that was never started has no tree and answers with an empty string.
    EXPECT_EQ(ui::ctlNavigContainer().GuiTreeStructure(), "");
    const auto navigation = std::dynamic_pointer_cast<dtm::clsNavigation>(State->Navigation);
    // Replaces the tree while the container is open. Node1 must vanish without another Init, and
    // the placeholder in the new caption must be resolved as it was at the start.
    navigation->SetCurTreeStructure(
        R"xml(<treeview><node key="Node0" ctl="kv83mt06_1_00.pageA" caption="$(capTrend)"/></treeview>)xml");
    EXPECT_EQ(container->TreeXml().find("Node1"), std::string::npos);
    EXPECT_NE(container->GuiTreeStructure().find("Trend &amp; more"), std::string::npos);
    EXPECT_EQ(container->GuiTreeStructure(), container->Browser()->GetNavTreeView()->TreeXML());
}

// Another function than 10 shows the sub-tree of its node as a tree of its own.
TEST_F(NavigContainerTest, FunctionOtherThanTenShowsItsSubTree) {
    auto container = Make();
    // Id 40 belongs to Node1, so Node1 becomes the root in place of Node0, is selected at once and
    // has its page started with that id.
    ASSERT_TRUE(container->IDtmActiveXControl_Init("NAV", CallDocument(40), Dtm));
    EXPECT_EQ(container->FunctionId(), 40);
    EXPECT_TRUE(
        container->TreeXml().starts_with("<?xml version=\"1.0\"?><treeview><node key=\"Node1\""))
        << container->TreeXml();
    EXPECT_EQ(container->TreeXml().find("Node0"), std::string::npos);
    ASSERT_TRUE(container->Browser()->GetNavTreeView()->SelectedNode());
    EXPECT_EQ(container->Browser()->GetNavTreeView()->SelectedNode()->Key, "Node1");
    ASSERT_NE(Page(*container), nullptr);
    EXPECT_EQ(FunctionIdOf(Page(*container)->Starts[0].second), 40);
}

TEST_F(NavigContainerTest, DocumentationOpensOnlyAFileInsideTheComponentFolder) {
    std::filesystem::create_directories(Folder() / "Doc");
    std::ofstream(Folder() / "Doc" / "manual.txt") << "manual";
    // The file really exists beside the component folder, so the refusal below is due to where it
    // lies and not to its being missing.
    std::ofstream(Folder().parent_path() / "Outside.txt") << "outside";
    auto container = Start();
    ASSERT_TRUE(container->Browser()->ClickToolbarButton(7));
    ASSERT_EQ(Host->ShellOpens().size(), 1u);
    EXPECT_NE(Host->ShellOpens()[0].find("manual.txt"), std::string::npos);

    ASSERT_TRUE(Context->Dictionary()->SelectLanguage(7, true));
    container->IPrivateGUI_SetLanguage(7);
    // The click itself still counts as handled; only the number of opened files shows that nothing
    // was opened.
    ASSERT_TRUE(container->Browser()->ClickToolbarButton(7));
    EXPECT_EQ(Host->ShellOpens().size(), 1u);
    // Lies outside Folder(), so the test removes it itself.
    std::filesystem::remove(Folder().parent_path() / "Outside.txt");
}

TEST_F(NavigContainerTest, PrintDropDownAndPrintRequests) {
    auto container = Start();
    auto browser = container->Browser();
    // The set-up leaves the print button disabled; here it is usable.
    browser->GetNavToolbar()->Button(10)->Enabled = true;
    ASSERT_TRUE(browser->ClickToolbarButton(10));
    std::vector<std::string> items;
    for (const auto& item : browser->GetNavToolbar()->PrintItems()) {
        items.push_back(item->Key + "=" + item->Caption);
    }
    // The two fixed items come first, then the printable functions in document order. Id 40 drops
    // out for "false" and 61 for "yes"; 41 stays because it states nothing, and 60, 62 and 6x stay
    // for "TRUE", "-1" and "1". The caption of 41 comes from the dictionary through its
    // application id.
    EXPECT_EQ(items,
              (std::vector<std::string>{"All=Print all", "Current=Print current", "ID41=Observe",
                                        "ID60=Simulation", "ID62=Number", "ID6x=Not a number"}));

    for (const char* key : {"All", "ID60", "ID6x"}) ASSERT_TRUE(browser->ClickPrintItem(key));
    ASSERT_EQ(Frame->PrintRequests.size(), 2u);  // "ID6x" is no function id
    EXPECT_NE(Frame->PrintRequests[0].find("functionId=\"501\""), std::string::npos);
    // A search backwards limited to position 0 tests whether the string starts with the system
    // tag.
    EXPECT_EQ(Frame->PrintRequests[0].rfind("FT-101 ", 0), 0u);
    EXPECT_NE(Frame->PrintRequests[1].find("functionId=\"60\""), std::string::npos);
    EXPECT_NE(Frame->PrintRequests[1].find("operationPhase=\"engineering\""), std::string::npos);

    // A function list that does not parse leaves only the first two items and is reported.
    Functions->List = "<FDT><Functions>";
    // Needs an id of its own because the first container is still open as "NAV".
    auto second = Start("NAV2");
    second->Browser()->GetNavToolbar()->Button(10)->Enabled = true;
    // Counted right before the click, so messages from opening the container do not blur the
    // single one expected from reading the list.
    const size_t reported = Context->ErrorMessages().size();
    ASSERT_TRUE(second->Browser()->ClickToolbarButton(10));
    EXPECT_EQ(second->Browser()->GetNavToolbar()->PrintItems().size(), 2u);
    ASSERT_EQ(Context->ErrorMessages().size(), reported + 1);
    EXPECT_NE(Context->ErrorMessages().back().find("(line "), std::string::npos);
}

TEST_F(NavigContainerTest, PrintingCurrentMarksTheShownParametersInScreenOrder) {
    auto make = [&](const char* name) {
        return datamodel::CreateDataElement(Params(), name, platform::Variant(int32_t{1}),
                                            datamodel::dvtInt32, -1);
    };
    auto p1 = make("P1");
    auto p2 = make("P2");
    auto p3 = make("P3");
    // P3 starts with a mark left from an earlier print. It must lose it, which shows that old
    // marks are cleared before the shown parameters are marked.
    p3->ElementMode |= ui::ctlNavigContainer::kElementSelectedForPrint;
    p3->TempSortOrder = 7;
    // The order is the reverse of the creation order, so the numbers expected below, 1 for P2 and
    // 2 for P1, can only come from the page.
    PlaceholderPage::Tags = {"P2", "P1"};  // P3 is on no page
    auto container = Start();
    container->Browser()->GetNavToolbar()->Button(10)->Enabled = true;
    ASSERT_TRUE(container->Browser()->ClickToolbarButton(10));
    ASSERT_TRUE(container->Browser()->ClickPrintItem("Current"));
    ASSERT_EQ(Frame->PrintRequests.size(), 1u);
    EXPECT_NE(Frame->PrintRequests[0].find("functionId=\"502\""), std::string::npos);
    // Tests a single bit, because ElementMode is a set of flags and may hold others.
    const auto marked = [](const datamodel::DataElementRef& e) {
        return (e->ElementMode & ui::ctlNavigContainer::kElementSelectedForPrint) != 0;
    };
    EXPECT_TRUE(marked(p2) && marked(p1));
    EXPECT_FALSE(marked(p3));
    EXPECT_EQ(p2->TempSortOrder, 1);
    EXPECT_EQ(p1->TempSortOrder, 2);
}

}  // namespace
}  // namespace ui_frame_test
