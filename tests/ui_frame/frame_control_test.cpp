/*
 * Tests the life cycle that controls of the frame share: Init registers a control under its invoke
 * id, PrepareToRelease, CloseGUI or Terminate takes it out again, and the registry behind Gui()
 * passes lock state and language on to those registered. The id's form separates top-level user
 * interfaces, which ask the container for the data-set lock, from nested ones, which do not.
 * Container stands in for the frame and counts lock, unlock and close requests. Because the lock
 * rules depend on who is still registered, the order in which a test opens and releases its
 * controls is part of what it checks.
 */
#include <fstream>
#include <sstream>

#include "test_control.h"
#include "ui/frame/ctl_style_guide.h"
#include "ui_frame_fixture.h"

namespace ui_frame_test {
namespace {

using ui::LifeCycleKind;

// Adds to the common fixture a way to open test controls and to read the trace file.
class FrameControlTest : public UiFrameTest {
  protected:
    // Initialises a control and opens it under the given id. A failed Init is reported with the
    // id, but the control is returned all the same, since a function with a result cannot use
    // ASSERT. The kind should fit the form of the id, as the callers here take care of.
    std::shared_ptr<TestControl> Open(const std::string& id,
                                      LifeCycleKind kind = LifeCycleKind::TopLevel) {
        auto control = std::make_shared<TestControl>(kind);
        control->Initialize();
        EXPECT_TRUE(control->IDtmActiveXControl_Init(id, "<FunctionCall/>", Dtm)) << id;
        return control;
    }
    // Reads the whole trace file; the result is "" when the file does not exist.
    std::string TraceText() const {
        std::ifstream in(Folder() / "TraceInfoFile.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(FrameControlTest, InvokeIdFormsDecideTopLevelRegistration) {
    struct Case {
        const char* name;
        std::string id;
        bool topLevel;
    };
    const std::string guid = "8F2E41A0-3C5B-4D6E-9F70-1A2B3C4D5E6F";
    // A "$" at the end of the id marks a nested or hosted control. Inside the id it has no such
    // meaning, so "a$b" stays top-level.
    const Case cases[] = {
        {"frame's own id", guid, true},
        {"plain text id", "ui-1", true},
        {"nested control of a page", guid + ".2$", false},
        {"hosted page", "container." + guid + "$", false},
        {"nested in a nested control", guid + ".1$.3$", false},
        {"dollar inside the id", "a$b", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::IsTopLevelInvokeId(c.id), c.topLevel);
        auto control = Open(c.id, c.topLevel ? LifeCycleKind::TopLevel : LifeCycleKind::Nested);
        ASSERT_NE(Gui().GetGUI(c.id), nullptr);
        EXPECT_EQ(Gui().IsTopLevel(c.id), c.topLevel);
        EXPECT_TRUE(control->IDtmActiveXControl_PrepareToRelease());
        EXPECT_EQ(Gui().GetGUI(c.id), nullptr);
    }
    // Nested ids are the host's id, a dot, the number and "$", which is the form that the cases
    // above treat as not top-level.
    EXPECT_EQ(ui::NestedInvokeId(guid, 3), guid + ".3$");
}

TEST_F(FrameControlTest, HostStartsNestedControlsWithNumberedIdsAndReleasesThemFirst) {
    auto host = std::make_shared<TestHost>();
    host->Initialize();
    ASSERT_TRUE(host->IDtmActiveXControl_Init("H", "<call/>", Dtm));
    // Numbering starts at 1 and follows the order in which the host starts its controls; the
    // registry lists the host before them.
    EXPECT_EQ(host->Nested("ctlFirst")->InvokeId(), "H.1$");
    EXPECT_EQ(host->Nested("ctlSecond")->InvokeId(), "H.2$");
    const std::vector<std::string> ids = {"H", "H.1$", "H.2$"};
    EXPECT_EQ(Gui().InvokeIds(), ids);
    EXPECT_FALSE(Gui().IsTopLevel("H.1$"));

    ASSERT_TRUE(host->IDtmActiveXControl_PrepareToRelease());
    EXPECT_TRUE(Gui().InvokeIds().empty());
    // Releasing the host is enough: the nested controls lose their ids without a call of their
    // own.
    EXPECT_EQ(host->Nested("ctlFirst")->InvokeId(), "");
}

TEST_F(FrameControlTest, RefusedInitRegistersNothingAndStillEndsWithErrMark) {
    // The temporary stream is closed at the end of this statement, so the ini file is complete
    // before the trace switch is reset.
    std::ofstream(Folder() / "Resources" / "DTM.ini") << "[TimeCritical]\nTrace=ExternalFile\n";
    dtm::ResetTraceSwitchForTests();
    // The first pass gives a valid id without a DTM object, the second a DTM object with an empty
    // id. Each is refused before anything is registered, and a release afterwards still succeeds.
    for (const bool withDtm : {false, true}) {
        SCOPED_TRACE(withDtm ? "empty id" : "no DTM object");
        auto control = std::make_shared<TestControl>();
        control->Initialize();
        EXPECT_FALSE(
            control->IDtmActiveXControl_Init(withDtm ? "" : "ui-1", "", withDtm ? Dtm : nullptr));
        EXPECT_EQ(Gui().Count(), 0u);
        EXPECT_TRUE(control->Initialised());
        EXPECT_TRUE(control->IDtmActiveXControl_PrepareToRelease());
    }
    const std::string trace = TraceText();
    const size_t refused = trace.find("ctlTest-IDtmActiveXControl_Init: ReturnValue = FALSE");
    ASSERT_NE(refused, std::string::npos) << trace;
    // The search starts at the refusal, so an ErrMark written earlier in the trace does not count.
    EXPECT_NE(trace.find("ctlTest-IDtmActiveXControl_Init: ErrMark", refused), std::string::npos);
}

// A control whose set-up fails after it registered does not stay registered: it would receive
// every broadcast and keep the last-interface rule from ever unlocking the data set.
TEST_F(FrameControlTest, InitFailingAfterRegistrationUnregistersAndClearsTheId) {
    auto control = std::make_shared<TestControl>();
    control->Initialize();
    // Makes the colour set-up raise an error, a step that Init reaches after registering the
    // control.
    control->FailInColors = true;
    EXPECT_FALSE(control->IDtmActiveXControl_Init("ui-1", "", Dtm));
    EXPECT_EQ(Gui().Count(), 0u);
    EXPECT_EQ(control->InvokeId(), "");
    EXPECT_EQ(control->DtmObject(), nullptr);
    EXPECT_TRUE(control->Initialised());
    // The lock was not asked for, so there is none to give back after the failure.
    EXPECT_EQ(Container->Locks, 0);
    EXPECT_TRUE(control->IDtmActiveXControl_PrepareToRelease());

    // The failure cleared, the same control opens normally.
    control->FailInColors = false;
    EXPECT_TRUE(control->IDtmActiveXControl_Init("ui-1", "", Dtm));
    EXPECT_NE(Gui().GetGUI("ui-1"), nullptr);
    EXPECT_TRUE(control->IDtmActiveXControl_PrepareToRelease());
}

TEST_F(FrameControlTest, FailedInitOfAHostReleasesTheNestedControlsItStarted) {
    auto host = std::make_shared<TestHost>();
    host->Initialize();
    // The second nested control fails in its own set-up; the host fails in its own.
    host->Nested("ctlSecond")->FailInColors = true;
    ASSERT_TRUE(host->IDtmActiveXControl_Init("H", "", Dtm));  // a nested failure is its own
    // The host's Init succeeds although one nested control failed; only that control is left
    // without an id.
    EXPECT_EQ(host->Nested("ctlSecond")->InvokeId(), "");
    ASSERT_TRUE(host->IDtmActiveXControl_PrepareToRelease());

    // Fails in the host's own colour set-up, so that the host's Init is the one that returns
    // false. Afterwards neither the host nor its nested controls may be registered.
    struct FailingHost : TestHost {
        void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override {
            platform::RaiseError(5, "host colours failed");
        }
    };
    auto failing = std::make_shared<FailingHost>();
    failing->Initialize();
    EXPECT_FALSE(failing->IDtmActiveXControl_Init("F", "", Dtm));
    EXPECT_TRUE(Gui().InvokeIds().empty());
    EXPECT_EQ(failing->Nested("ctlFirst")->InvokeId(), "");
}

TEST_F(FrameControlTest, PrepareToReleaseRefusesWhileInitRuns) {
    // Starts as true, so the test also fails if the release request inside Init is not made at
    // all.
    bool answeredDuringInit = true;
    // A message box inside Init lets the frame's release request in.
    struct Probe : TestControl {
        // Runs in the middle of Init, from the colour set-up; while empty it does nothing.
        std::function<void()> During;
        void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override {
            if (During) During();
        }
    };
    auto probe = std::make_shared<Probe>();
    probe->Initialize();
    // The lambda captures probe by reference. A captured copy of the shared pointer would be
    // stored in the very object it owns and keep it alive for good.
    probe->During = [&] { answeredDuringInit = probe->IDtmActiveXControl_PrepareToRelease(); };
    ASSERT_TRUE(probe->IDtmActiveXControl_Init("ui-1", "", Dtm));
    EXPECT_FALSE(answeredDuringInit);
    EXPECT_TRUE(probe->IDtmActiveXControl_PrepareToRelease());
}

// The data-set lock of top-level user interfaces: each asks for it when it opens; the last to
// close unlocks unless the GUI lock state or a foreign lock is set, and always resets the GUI
// lock state.
TEST_F(FrameControlTest, LastTopLevelUserInterfaceUnlocksTheDataSet) {
    auto first = Open("ui-1");
    EXPECT_EQ(Container->Locks, 1);
    EXPECT_TRUE(Params().IsLocked());

    auto second = Open("ui-2");
    EXPECT_EQ(Container->Locks, 1);  // held already: not asked again
    // Released last on purpose: when the second top-level control closes, this one is still
    // registered.
    auto nested = Open("ui-2.1$", LifeCycleKind::Nested);

    ASSERT_TRUE(first->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(Container->Unlocks, 0);
    ASSERT_TRUE(second->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(Container->Unlocks, 0);  // the nested control is still registered
    ASSERT_TRUE(nested->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(Container->Unlocks, 0);  // a nested control never unlocks

    // No control is registered any more, but the lock is still held from before. This top-level
    // control is the only one registered when it closes, so it is the one that unlocks.
    auto again = Open("ui-3");
    ASSERT_TRUE(again->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(Container->Unlocks, 1);
    EXPECT_FALSE(Params().IsLocked());
    EXPECT_FALSE(Gui().LockState());
}

TEST_F(FrameControlTest, ForeignLockOpensReadOnlyAndIsNeverReleased) {
    auto other = Open("ui-0");  // opened before the other party took the lock
    ASSERT_TRUE(other->IDtmActiveXControl_PrepareToRelease());
    // The one unlock of the ordinary case. The count must still be 1 at the end, which shows that
    // the foreign lock was left alone.
    ASSERT_EQ(Container->Unlocks, 1);
    Params().OnLockDataSet("FT-101", "someone else");
    ASSERT_TRUE(Params().IsForeignLocked());

    auto bystander = Open("ui-1", LifeCycleKind::Nested);
    // Opening a top-level control under a foreign lock sets the GUI lock state, and that also
    // disables the bystander opened before it.
    auto control = Open("ui-2");
    EXPECT_TRUE(Gui().LockState());
    EXPECT_FALSE(control->ParamSite()->Enabled());
    EXPECT_FALSE(bystander->ParamSite()->Enabled());  // every registered one is locked

    ASSERT_TRUE(bystander->IDtmActiveXControl_PrepareToRelease());
    // Released after the bystander, so this is the last control and a top-level one, the case that
    // would unlock if the lock were not foreign. The GUI lock state is reset all the same.
    ASSERT_TRUE(control->IDtmActiveXControl_PrepareToRelease());
    EXPECT_TRUE(Params().IsForeignLocked());
    EXPECT_EQ(Container->Unlocks, 1);
    EXPECT_FALSE(Gui().LockState());
}

TEST_F(FrameControlTest, GuiLockStateKeepsTheLockButIsResetByTheLastOne) {
    auto control = Open("ui-1");
    Gui().SetLockState(true);  // a method running a delayed device function
    EXPECT_FALSE(control->ParamSite()->Enabled());
    ASSERT_TRUE(control->IDtmActiveXControl_PrepareToRelease());
    // The lock state is looked at before it is reset: it prevents the unlock, and only then goes
    // back to false.
    EXPECT_EQ(Container->Unlocks, 0);
    EXPECT_TRUE(Params().IsLocked());
    EXPECT_FALSE(Gui().LockState());
}

TEST_F(FrameControlTest, CloseGuiAsksTheFrameAndWaitsForItsRelease) {
    auto control = Open("ui-1");
    // The container agrees but, with no OnClose set, releases nothing. The answer and the actual
    // release are separate steps.
    Container->CloseAnswer = true;
    EXPECT_TRUE(control->IPrivateGUI_CloseGUI());
    EXPECT_EQ(Container->CloseRequests, std::vector<std::string>{"ui-1"});
    EXPECT_EQ(control->InvokeId(), "ui-1");  // still open: the frame has not released it

    // Now the frame releases the control from inside the close request, so it is gone by the time
    // CloseAllGUIs returns.
    Container->OnClose = [&](const std::string&) {
        EXPECT_TRUE(control->IDtmActiveXControl_PrepareToRelease());
    };
    EXPECT_TRUE(Gui().CloseAllGUIs());
    EXPECT_EQ(control->InvokeId(), "");
    EXPECT_EQ(Gui().Count(), 0u);

    // Closed already: nothing to ask.
    EXPECT_TRUE(control->IPrivateGUI_CloseGUI());
    // One request came from the direct call and one from CloseAllGUIs; the call on the closed
    // control added none.
    EXPECT_EQ(Container->CloseRequests.size(), 2u);

    // A refusing frame's answer is the result.
    auto refused = Open("ui-2");
    // The earlier handler would release the first control again; without it only the answer
    // decides.
    Container->OnClose = nullptr;
    Container->CloseAnswer = false;
    EXPECT_FALSE(refused->IPrivateGUI_CloseGUI());
}

TEST_F(FrameControlTest, NestedControlClosesItselfWithoutTheFrame) {
    auto nested = Open("ui-1.1$", LifeCycleKind::Nested);
    EXPECT_TRUE(nested->IPrivateGUI_CloseGUI());
    EXPECT_TRUE(Container->CloseRequests.empty());
    EXPECT_EQ(nested->InvokeId(), "");
}

TEST_F(FrameControlTest, LanguageChangeReachesEveryRegisteredControl) {
    auto first = std::make_shared<ui::ctlStyleGuide>();
    auto second = std::make_shared<ui::ctlStyleGuide>();
    for (auto& page : {first, second}) page->Initialize();
    ASSERT_TRUE(first->IDtmActiveXControl_Init("ui-1", "", Dtm));
    ASSERT_TRUE(second->IDtmActiveXControl_Init("ui-2", "", Dtm));
    auto nested = Open("ui-2.1$", LifeCycleKind::Nested);
    EXPECT_EQ(first->Item("lblHeader")->Caption(), "Style guide");

    // The dictionary has to change first, because the broadcast makes the controls fetch their
    // captions from it. In a Windows locale id the low ten bits are the primary language: 1031 is
    // 1024 + 7, and 2057 below is 2048 + 9, matching the numbers given to the dictionary.
    ASSERT_TRUE(Context->Dictionary()->SelectLanguage(7, true));
    Gui().SetLanguage(1031);
    EXPECT_EQ(first->Item("lblHeader")->Caption(), "Stil");
    EXPECT_EQ(second->Item("lblHeader")->Caption(), "Stil");
    // The German section has no description: the caption stays as it was.
    EXPECT_EQ(second->Item("lblDesc")->Caption(), "Choose the look of the user interfaces.");

    // The host's locale reaches a control only while it is open.
    ASSERT_TRUE(Context->Dictionary()->SelectLanguage(9, true));
    ASSERT_TRUE(first->IDtmActiveXControl_PrepareToRelease());
    first->SetAmbientLocaleID(2057);
    // Released, so the locale has no effect and the German caption stays, although the dictionary
    // is back to English.
    EXPECT_EQ(first->Item("lblHeader")->Caption(), "Stil");
    second->SetAmbientLocaleID(2057);
    EXPECT_EQ(second->Item("lblHeader")->Caption(), "Style guide");
}

TEST_F(FrameControlTest, TerminateUnregistersAnOpenControl) {
    auto control = Open("ui-1");
    control->EnterFocus();
    EXPECT_EQ(Gui().FocusedGUI(), "ui-1");
    control->ExitFocus();
    EXPECT_EQ(Gui().FocusedGUI(), "");
    // Ends the control without a PrepareToRelease before it; the registration and the id must go
    // all the same.
    control->Terminate();
    EXPECT_EQ(Gui().Count(), 0u);
    EXPECT_EQ(control->InvokeId(), "");
}

}  // namespace
}  // namespace ui_frame_test
