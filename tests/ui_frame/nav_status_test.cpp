// Status bar, status window and info line of the navigation browser.

#include "ui/frame/nav_status.h"

#include <gtest/gtest.h>

#include "framework/i_private_gui.h"
#include "nav_fixture.h"
#include "ui/frame/ctl_nav_status_window.h"

namespace ui_frame_test {
namespace {

using framework::NavStatusBar;

// Checks how connection state and data state reach the status bar, the status window and the info
// line. A test sets the input on the communication manager, an element or the parameter set, then
// calls a ui::Update or ui::Init procedure and compares what is shown. Bar() dereferences the part
// and so needs a successful Open(), while Window() and Info() are null in a look without these
// frames. Several tests prefill a marker text to tell "left alone" from "written again".
class NavStatusTest : public NavTest {
  protected:
    NavStatusBar& Bar() { return *Browser->GetNavStatusBar(); }
    std::shared_ptr<ui::ctlNavStatusWindow> Window() {
        return std::dynamic_pointer_cast<ui::ctlNavStatusWindow>(
            Browser->FrameControl("StatusWindow"));
    }
    std::shared_ptr<ui::ctlNavInfo> Info() {
        return std::dynamic_pointer_cast<ui::ctlNavInfo>(Browser->FrameControl("Info"));
    }
};

TEST_F(NavStatusTest, ConnectionStateSetsPictureToolTipAndCommStatus) {
    struct Case {
        int32_t connectionState;
        // The value mirrored into the CommStatus element, which can differ from what the bar
        // shows.
        int32_t commStatus;
        int32_t connectState;  // shown afterwards, starting from 3 with tool tip "before"
        std::string toolTip;
    };
    // Connection state 0 becomes 6 in both the mirror and the bar. States 2 and 4 are mirrored,
    // but the bar keeps 3 and its old tool tip. The unknown 9 is mirrored as 0 and also leaves the
    // bar alone.
    const Case cases[] = {
        {0, 6, 6, "ctlNavigContainer_StatusBar_cscDisconnected_ToolTip"},
        {1, 1, 1, "ctlNavigContainer_StatusBar_cscConnecting_ToolTip"},
        {2, 2, 3, "before"},
        {3, 3, 3, "ctlNavigContainer_StatusBar_cscConnected_ToolTip"},
        {4, 4, 3, "before"},
        {5, 5, 5, "ctlNavigContainer_StatusBar_cscDisconnecting_ToolTip"},
        {9, 0, 3, "before"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.connectionState);
        // Rows 2, 4 and 9 leave the bar as it was, so without this reset they would show the
        // result of the row before.
        Bar().ConnectState = 3;
        Bar().ToolTipsEnabled = true;
        Bar().PanelToolTip(1, "before");
        Set(CommStatus, 4);  // a value the DTM wrote is replaced by the mapped state
        Comm().SetConnectionState(c.connectionState);
        ui::UpdateStatusBar(Browser, CommStatus, Context.get());
        EXPECT_EQ(Value(CommStatus), c.commStatus);
        EXPECT_EQ(Bar().ConnectState, c.connectState);
        EXPECT_EQ(Bar().PanelToolTipText(1), c.toolTip);
    }
}

TEST_F(NavStatusTest, DataStateAndItsToolTip) {
    struct Case {
        int32_t dataStatus;
        // Decides between "initial" and "saved" while the data status is 0.
        int32_t dataSetState;
        int32_t dataState;
        std::string toolTip;
        std::string windowLine;  // "" leaves the line as it was ("unchanged")
    };
    // Status 0 gives bar state 0 or, with data set state 1, bar state 2. Status 1 gives 3 and
    // status 2 gives 1. The unknown 7 is shown as changed on the bar, but the window has no line
    // for it and keeps its text.
    const Case cases[] = {
        {0, 0, 0, "ctlNavigContainer_StatusBar_dscInitial_ToolTip",
         "ctlNavigContainer_StatusWindow_DataStateInitial"},
        {0, 1, 2, "ctlNavigContainer_StatusBar_dscSaved_ToolTip",
         "ctlNavigContainer_StatusWindow_DataStateDatabase"},
        {1, 0, 3, "ctlNavigContainer_StatusBar_dscOnline_ToolTip",
         "ctlNavigContainer_StatusWindow_DataStateDevice"},
        {2, 0, 1, "ctlNavigContainer_StatusBar_dscChanged_ToolTip",
         "ctlNavigContainer_StatusWindow_DataStateChanged"},
        {7, 0, 1, "ctlNavigContainer_StatusBar_dscChanged_ToolTip", ""},
    };
    Open();
    Bar().ToolTipsEnabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataStatus);
        Set(DataStatus, c.dataStatus);
        Params().SetDataSetState(c.dataSetState);
        // The marker makes a line that was not written distinguishable from one written with the
        // same text as in the previous row.
        Window()->SetDataStateLabel("unchanged");
        ui::UpdateStatusBar(Browser, DataStatus, Context.get());
        ui::UpdateStatusWindow(Browser, DataStatus, Context.get());
        EXPECT_EQ(Bar().DataState, c.dataState);
        EXPECT_EQ(Bar().PanelToolTipText(2), c.toolTip);
        EXPECT_EQ(Window()->DataStateLabel(), c.windowLine.empty() ? "unchanged" : c.windowLine);
    }
}

TEST_F(NavStatusTest, StatusBarTextsAndNoToolTipsWhileDisabled) {
    Open();
    ui::InitStatusBar(Browser->GetNavStatusBar(), Context.get());
    EXPECT_EQ(Bar().ConnectState, 6);
    EXPECT_TRUE(Bar().ToolTipsEnabled);
    // Sets general texts for panels 1, 2, 3, 5 and 7; later updates replace those of panels 1 and
    // 2 with texts for the state shown.
    ui::SetStatusBarTexts(Browser->GetNavStatusBar(), Context.get());
    EXPECT_EQ(Bar().CyclicRefresh->Label, "ctlNavigContainer_StatusBar_CyclicRefreshLabel");
    EXPECT_EQ(Bar().CyclicRefresh->IntervalLabel, "ctlNavigContainer_StatusBar_CycleIntervalLabel");
    EXPECT_EQ(Bar().PanelToolTipText(1), "ctlNavigContainer_StatusBar_stbConnectState_ToolTip");
    EXPECT_EQ(Bar().PanelToolTipText(2), "ctlNavigContainer_StatusBar_stbDataState_ToolTip");
    EXPECT_EQ(Bar().PanelToolTipText(3), "ctlNavigContainer_StatusBar_stbChangedOrError_ToolTip");
    EXPECT_EQ(Bar().PanelToolTipText(5), "ctlNavigContainer_StatusBar_stbCycleState_ToolTip");
    EXPECT_EQ(Bar().PanelToolTipText(7), "ctlNavigContainer_StatusBar_stbUserRole_ToolTip");

    // InitStatusBar takes over the connection state it finds, so a bar set up while connected
    // starts at 3 and not at 6.
    Comm().SetConnectionState(3);
    ui::InitStatusBar(Browser->GetNavStatusBar(), Context.get());
    EXPECT_EQ(Bar().ConnectState, 3);

    // With tool tips disabled, the states still move to 6 and 3, but the texts must stay.
    Bar().ToolTipsEnabled = false;
    Bar().PanelToolTip(1, "kept");
    Bar().PanelToolTip(2, "kept");
    Comm().SetConnectionState(0);
    Set(DataStatus, 1);
    // A null element updates both the connection state and the data state, where an element such
    // as CommStatus names what has changed.
    ui::UpdateStatusBar(Browser, nullptr, Context.get());
    EXPECT_EQ(Bar().ConnectState, 6);
    EXPECT_EQ(Bar().DataState, 3);
    EXPECT_EQ(Bar().PanelToolTipText(1), "kept");
    EXPECT_EQ(Bar().PanelToolTipText(2), "kept");
}

TEST_F(NavStatusTest, CommStatusAnnouncementReachesTheStatusBarAgainInsideTheUpdate) {
    // The mirror's change announcement runs through the user interfaces into the status bar
    // again; the outer run then goes on with the state the nested run left.
    struct StatusGui : framework::IPrivateGUI {
        std::string ClassName() const override { return "Gui"; }
        bool IPrivateGUI_CloseGUI() override { return true; }
        void IPrivateGUI_LockStateChanged(bool) override {}
        void IPrivateGUI_ParameterChanged(const framework::DataElementPtr& element) override {
            // Counts the announcements and calls back into the procedure that caused them, so an
            // update that announced every time would recurse without end.
            ++Calls;
            ui::UpdateStatusBar(Browser, element, Context);
        }
        void IPrivateGUI_ParameterSetChanged() override {}
        void IPrivateGUI_SetLanguage(int32_t) override {}
        void IPrivateGUI_ValidateParameters() override {}
        std::shared_ptr<ui::NavBrowser> Browser;
        framework::DTMContext* Context = nullptr;
        int Calls = 0;
    };
    Open();
    auto gui = std::make_shared<StatusGui>();
    gui->Browser = Browser;
    gui->Context = Context.get();
    // Only a registered interface receives ParameterChanged; without this line the nested run
    // would not happen.
    Gui().AddGUI("nav", gui, true);
    Bar().ToolTipsEnabled = true;
    Comm().SetConnectionState(3);
    ui::UpdateStatusBar(Browser, CommStatus, Context.get());
    // CommStatus goes from 6 to 3 once. The nested run finds 3 already there and announces
    // nothing, which ends the recursion at one level.
    EXPECT_EQ(gui->Calls, 1);
    EXPECT_EQ(Value(CommStatus), 3);
    EXPECT_EQ(Bar().ConnectState, 3);
    EXPECT_EQ(Bar().PanelToolTipText(1), "ctlNavigContainer_StatusBar_cscConnected_ToolTip");
    // gui holds a raw Context pointer, so it is unregistered before the fixture is taken down.
    Gui().RemoveGUI("nav");
}

// A control that is also a cyclic page. The test hands it to the communication manager and does
// not host it in the container, so HasCyclicPage still answers false.
class CyclicPage : public widgets::Control, public framework::NavCyclicPage {
  public:
    CyclicPage() : widgets::Control("CyclicPage", widgets::kPlacement) {}
};

TEST_F(NavStatusTest, CyclicRefreshNeverRunsWithoutACyclicPage) {
    Open();
    // Two objects are involved: this one on the extended bar holds Running, the one on the status
    // bar holds Enabled.
    auto ext = Browser->GetNavStatusBarExt()->CyclicRefresh;
    Comm().SetCommunication(std::make_shared<CyclicPage>());
    for (int32_t state : {3, 0, 1, 3}) {
        // Both are switched on before each pass, so a value found off afterwards was switched off
        // by UpdateConnectionState.
        ext->Running = 1;
        Bar().CyclicRefresh->Enabled = true;
        Comm().SetConnectionState(state);
        ui::UpdateConnectionState(Browser, CommStatus, Context.get());
        EXPECT_FALSE(Bar().CyclicRefresh->Enabled);
        // Without a cyclic page the cycle is only stopped, where the rules forbid it to run.
        const bool mayRun = state == 3 || state == 1;
        // At 3 and 1 the 1 set above is merely left alone; at 0 the cycle is stopped.
        EXPECT_EQ(ext->Running, mayRun ? 1 : 0) << state;
    }
    EXPECT_FALSE(ui::HasCyclicPage(Browser));
    EXPECT_FALSE(ui::HasCyclicPage(nullptr));
}

TEST_F(NavStatusTest, StatusWindowLinesAndToolTipsInThePrivateLook) {
    Open();
    ASSERT_TRUE(Window());
    ASSERT_TRUE(Info());
    std::vector<std::string> announced;
    // The first event parameter is the property name, so the list records which properties were
    // announced and in what order.
    Window()->Subscribe("PropertyChanged", [&](widgets::EventParams& p) {
        announced.push_back(platform::CStr(p[0]));
    });
    Comm().SetConnectionState(3);
    ui::SetStatusWindowTexts(Browser, Context.get());
    EXPECT_EQ(Window()->ConnectStateLabel(), "ctlNavigContainer_StatusBar_ConnectStateLabel");
    EXPECT_EQ(Window()->ConnectStatePicture(), Window()->IconListImages().at("cscConnected"));
    EXPECT_EQ(Window()->DataStateLabel(), "ctlNavigContainer_StatusWindow_DataStateInitial");
    EXPECT_EQ(Window()->ConnectStateLabelToolTip(),
              "ctlNavigContainer_StatusWindow_ConnectStateTooltip");
    EXPECT_EQ(Window()->DataStateLabelToolTip(), "ctlNavigContainer_StatusWindow_DataStateTooltip");
    // The labels and the picture changed as well, but only the two tool tips are announced, the
    // data state first.
    EXPECT_EQ(announced, (std::vector<std::string>{"StatusWindow_DataStateLabelToolTip",
                                                   "StatusWindow_ConnectStateLabelToolTip"}));
    // The same text again announces nothing.
    ui::SetStatusWindowTexts(Browser, Context.get());
    EXPECT_EQ(announced.size(), 2u);

    // The connection line follows IsOnline, not "CommStatus".
    Comm().SetConnectionState(0);
    // The two sources are set against each other: the channel says disconnected, the element says
    // 3. The window must side with the channel.
    Set(CommStatus, 3);
    ui::UpdateStatusWindow(Browser, CommStatus, Context.get());
    EXPECT_EQ(Window()->ConnectStateLabel(), "ctlNavigContainer_StatusBar_DisconnectStateLabel");
    EXPECT_EQ(Window()->ConnectStatePicture(), Window()->IconListImages().at("cscDisconnected"));

    // Tool tips switched off stay shown until the next change of a tool-tip text.
    Window()->SetToolTipsEnabled(false);
    EXPECT_EQ(announced.back(), "ToolTipsEnabled");
    EXPECT_EQ(Window()->OnlineStateShownToolTip(),
              "ctlNavigContainer_StatusWindow_ConnectStateTooltip");
    // Changing one tool tip refreshes both shown texts, so the data state tip goes empty as well.
    Window()->SetConnectStateLabelToolTip("other");
    EXPECT_EQ(Window()->OnlineStateShownToolTip(), "");
    EXPECT_EQ(Window()->DataStateShownToolTip(), "");
}

TEST_F(NavStatusTest, FdtLookHasNoStatusWindowAndLeavesTheStatusBarWorking) {
    // The look is set before Open(), which lays out the frames from it.
    SetLook(0);
    Open();
    EXPECT_EQ(Browser->FrameNames(),
              (std::vector<std::string>{"NavToolbar", "NavHeadline", "NavPages", "NavTree",
                                        "NavStatusBar", "NavStatusBarExt"}));
    EXPECT_EQ(Browser->FrameControl("StatusWindow"), nullptr);
    EXPECT_EQ(Browser->FrameControl("Info"), nullptr);
    // With no window to write to, both calls must return without effect and must not keep the
    // status bar from being updated.
    ui::SetStatusWindowTexts(Browser, Context.get());
    ui::UpdateStatusWindow(Browser, nullptr, Context.get());
    Comm().SetConnectionState(3);
    ui::UpdateStatusBar(Browser, nullptr, Context.get());
    EXPECT_EQ(Bar().ConnectState, 3);
}

TEST_F(NavStatusTest, PrivateLayoutKeepsItsFrameControlsAcrossLayouts) {
    Open();
    EXPECT_EQ(Browser->FrameLayout(), 7000);
    EXPECT_EQ(
        Browser->FrameNames(),
        (std::vector<std::string>{"NavToolbar", "NavHeadline", "NavPages", "NavTree",
                                  "NavStatusBar", "NavStatusBarExt", "StatusWindow", "Info"}));
    auto window = Window();
    // The hidden state goes into the property bag under a name that carries the frame's prefix.
    Window()->SetFrameVisible(false);
    std::map<std::string, platform::Variant> bag;
    Window()->WriteProperties(bag);
    EXPECT_FALSE(platform::CBool(bag.at("StatusWindow.Visible")));
    // A repeated layout must reuse the existing control; a new one would lose its state and its
    // subscribers.
    ui::InitStatusWindowColumns(Browser, Context.get());
    EXPECT_EQ(Window(), window);
    // An empty bag restores the default, so the window hidden above becomes visible again.
    Window()->ReadProperties({});
    EXPECT_TRUE(Window()->FrameVisible());
}

TEST_F(NavStatusTest, InfoLineShowsTheSelectedNode) {
    Open();
    auto tree = Browser->GetNavTreeView();
    tree->SetTreeXML(kTree);
    // The test itself connects selection and info line here; the label "Info" is what shows before
    // the first selection.
    Browser->NodeSelected.Subscribe(
        [&] { ui::UpdateInfoLine(Browser->FrameControl("Info"), tree, Context.get()); });
    EXPECT_EQ(Info()->InfoLabel(), "Info");
    ASSERT_TRUE(tree->SelectNode("key", "Node1"));
    EXPECT_EQ(Info()->InfoLabel(), "Look");

    // Any changed element refreshes the info line.
    Info()->SetInfoLabel("");
    // Look is a data element here, while the text "Look" is the caption of Node1 and is taken from
    // the tree.
    ui::UpdateStatusWindow(Browser, Look, Context.get());
    EXPECT_EQ(Info()->InfoLabel(), "Look");

    int announced = 0;
    Info()->Subscribe("PropertyChanged", [&] { ++announced; });
    Info()->SetInfoToolTip("tip");
    Info()->SetInfoToolTip("tip");
    // Setting the same tool tip twice announces it once.
    EXPECT_EQ(announced, 1);
}

}  // namespace
}  // namespace ui_frame_test
