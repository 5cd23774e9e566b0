// The page template on the real model against the simulated converter: life cycle and its
// traces, nested controls, row visibility, order of displayed and printed parameters, page
// transfers as the converter sees them, lock state, language and look.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "datamodel/param_link.h"
#include "dtm/dtm_options.h"
#include "dtm/dtm_state.h"
#include "framework/ctl_read_write.h"
#include "framework/gui_manager.h"
#include "framework/i_private_gui_read_write_save_load.h"
#include "page_fixture.h"
#include "platform/vb_error.h"
#include "ui/frame/frame_control.h"
#include "ui/frame/style_guide_services.h"
#include "widgets/form.h"
#include "widgets/standard_controls.h"

namespace ui_pages_test {
namespace {

using framework::ctlParameter;
using platform::Variant;

// This is the name the element itself reports, so it serves SetValue and also the check of the
// displayed list, where the operation mode has to come first.
constexpr const char* kOpMode = "p14021_32_hart_op_mode/p14021_32_hart_op_mode";
constexpr const char* kTagRow = "p14004_32_hart_tag/p14004_32_hart_tag";

// A nested DTM control standing in for the orientation diagram: it reports a height of its
// own, as the diagram does from its configuration.
class FakeDiagram : public ui::FrameControl {
  public:
    // The form row asks for a height of 1000 while the constructor sets 1200. The page test
    // therefore measures the lower panel against whatever Height() reports plus 300, not against a
    // fixed number.
    FakeDiagram() : FrameControl("ctlFakeDiagram", ui::LifeCycleKind::Nested) { SetHeight(1200); }
    void IPrivateGUIStyleGuide_ChangeStyleGuideColors() override {}
    void IPrivateGUIStyleGuide_ChangeControlsPosition() override {}
};

// The first row, without a factory, describes the page; the others create its controls, and an
// index of -1 marks a control that is looked up by name alone. The panels start at left 120 and
// the diagram at top 2500, positions the page test does not expect after Init, so its assertions
// fail if the layout step is skipped. Two nested controls are listed so that the numbering of
// their invoke ids can be seen.
const widgets::FormRow kDiagramForm[] = {
    {nullptr, "", -1, "", 0, 0, 9855, 6000, ""},
    {widgets::New<widgets::Shape>, "Shape", 0, "", 120, 120, 9615, 2000, ""},
    {widgets::New<widgets::Shape>, "Shape", 1, "", 120, 2400, 9615, 2000, ""},
    {widgets::New<widgets::Label>, "lblPlain", -1, "", 360, 200, 2000, 255, "Plain"},
    {widgets::New<FakeDiagram>, "ctlOrientationArea", -1, "", 120, 2500, 9000, 1000, ""},
    {widgets::New<FakeDiagram>, "ctlSecondNested", -1, "", 0, 0, 100, 100, ""},
    {widgets::New<framework::ctlParameter>,
     "ctlParameter",
     0,
     "",
     360,
     600,
     7000,
     315,
     "",
     {{"ParameterTag", "UC012"}}},
    {widgets::New<framework::ctlReadWrite>,
     "ctlReadWrite1",
     -1,
     "",
     0,
     5000,
     2000,
     375,
     "",
     {{"Visible", false}}},
    {widgets::New<framework::ctlParamSite>, "ctlParamSite", -1, "", 0, 0, 0, 0, ""},
    {widgets::New<framework::ctlParamHelp>, "ctlParamHelp", -1, "", 0, 5000, 2000, 375, ""},
};

// Replaces the step of Init that configures the diagram with a counter and a switch that makes it
// fail. Tests can thus see how often the page calls the step and what Init undoes when it raises
// an error.
class DiagramPage : public ui::pages::BarPage {
  public:
    DiagramPage()
        : BarPage(ui::pages::PageDesign{"diagram_test", kDiagramForm,
                                        ui::pages::PageVariant::Diagram}) {}
    bool FailInConfigure = false;
    int Configured = 0;

  protected:
    void ConfigureOrientationArea() override {
        // Counted before the possible error, so a failed attempt counts as well.
        ++Configured;
        if (FailInConfigure) platform::RaiseError(5, "diagram failed");
    }
};

class PageTemplateTest : public PageTest {
  protected:
    void SetUp() override { NewRealInstance(); }
    std::shared_ptr<ui::pages::PageTemplate> Hart() { return OpenPage("hart"); }
};

TEST_F(PageTemplateTest, InitAndReleaseTraceTheirResults) {
    // Tracing has to be on before the page opens, or the lines of the first Init would be absent
    // from the text searched below.
    TraceOn();
    const auto page = Hart();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(Ctx().GUIManager()->IsTopLevel("nav.1$"));
    EXPECT_TRUE(page->IPrivateGUI_CloseGUI());
    EXPECT_EQ(page->InvokeId(), "");
    // The second close still returns true; the difference shows only in the trace, which says
    // "failed" where the first close said "successful".
    EXPECT_TRUE(page->IPrivateGUI_CloseGUI());  // released already

    // An empty invoke id is refused: Init returns false and OpenPage hands back no page. This
    // gives the trace its ReturnValue = FALSE line.
    const auto refused = OpenPage("hart", "");
    EXPECT_EQ(refused, nullptr);

    const std::string trace = TraceText();
    // The order matters, as the lines are searched one after the other. ErrMark follows the result
    // of Init in both cases, success and refusal.
    const std::vector<std::string> expected = {
        "hart-IDtmActiveXControl_Init: ReturnValue = TRUE",
        "hart-IDtmActiveXControl_Init: ErrMark",
        "hart-IDtmActiveXControl_PrepareToRelease: ReturnValue = TRUE",
        "hart-IPrivateGUI_CloseGUI: successful",
        "hart-IPrivateGUI_CloseGUI: failed",
        "hart-IDtmActiveXControl_Init: ReturnValue = FALSE",
        "hart-IDtmActiveXControl_Init: ErrMark",
    };
    size_t at = 0;
    for (const std::string& line : expected) {
        SCOPED_TRACE(line);
        // Each search starts where the previous line was found, so other trace lines may stand
        // between but the order must hold. The start is not moved past the match; two equal
        // neighbours in the list would both match the same text, so keep neighbouring entries
        // different.
        at = trace.find(line, at);
        ASSERT_NE(at, std::string::npos) << trace;
    }
}

TEST_F(PageTemplateTest, TopLevelIdRegistersTopLevel) {
    const auto page = OpenPage("hart", "nav-1");
    ASSERT_NE(page, nullptr);
    // An id without the ".1$" kind of suffix that nested controls receive is registered as top
    // level.
    EXPECT_TRUE(Ctx().GUIManager()->IsTopLevel("nav-1"));
    EXPECT_EQ(std::dynamic_pointer_cast<framework::IPrivateGUIReadWriteSaveLoad>(page)
                  ->IPrivateGUIReadWriteSaveLoad_ReadWriteSaveLoadOption(),
              3);
}

TEST_F(PageTemplateTest, DiagramPageStartsNestedControlsAndPlacesTheDiagram) {
    // Built directly and not through OpenPage, so that the width can be set between Initialize and
    // Init. The positions checked below follow from that width.
    auto page = std::make_shared<DiagramPage>();
    page->Initialize();
    page->SetWidth(9855);
    ASSERT_TRUE(page->IDtmActiveXControl_Init("P", "<call/>", dtm));
    const auto diagram = page->Get<FakeDiagram>("ctlOrientationArea");
    // Nested controls get the page's id plus a running number in form order: "P" gives "P.1$" for
    // the diagram and "P.2$" for the second control.
    EXPECT_EQ(diagram->InvokeId(), "P.1$");
    EXPECT_EQ(page->Get<FakeDiagram>("ctlSecondNested")->InvokeId(), "P.2$");
    EXPECT_EQ(page->Configured, 1);
    // Diagram links are online links.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<datamodel::clsParamLink>(page->ParamSite()->Links().front())
            ->bOnlineMode);

    // The numbers hang together: the panel is 10 wider than the page (9855 gives 9865), the second
    // panel starts 75 below the first (2000 + 75 = 2075), and the diagram sits 150 inside its
    // panel (2075 + 150 = 2225). Its width loses that margin on both sides, 9865 - 300 = 9565, and
    // the panel's height is the diagram's plus the same 300.
    const auto panel0 = page->Item("Shape", 0);
    const auto panel1 = page->Item("Shape", 1);
    EXPECT_EQ(panel0->Left(), 0);
    EXPECT_EQ(panel0->Top(), 0);
    EXPECT_EQ(panel0->Width(), 9865);
    EXPECT_EQ(panel1->Top(), 2075);
    EXPECT_EQ(diagram->Left(), 150);
    EXPECT_EQ(diagram->Top(), 2225);
    EXPECT_EQ(diagram->Width(), 9565);
    EXPECT_EQ(panel1->Height(), diagram->Height() + 300);

    // Resizing follows; a panel narrower than 300 twips gives the diagram no width.
    diagram->SetHeight(900);
    // By the same sums the panel becomes 210 wide, and 210 - 300 would be negative, so the width
    // has to stop at 0. The height still follows the diagram: 900 + 300 = 1200.
    page->SetWidth(200);
    page->RaiseEvent("Resize");
    EXPECT_EQ(diagram->Width(), 0);
    EXPECT_EQ(panel1->Height(), 1200);

    ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    EXPECT_EQ(diagram->InvokeId(), "");
    // Neither the resize nor the release configures the diagram again.
    EXPECT_EQ(page->Configured, 1);
}

// Init never throws: a failure after registration releases what the page had set up.
TEST_F(PageTemplateTest, FailedInitReleasesNestedControlsSiteAndRegistration) {
    TraceOn();
    auto page = std::make_shared<DiagramPage>();
    page->Initialize();
    // The error comes from the configuration step, when the nested controls may already hold ids
    // and the site its links. The checks after Init go through each of these in turn.
    page->FailInConfigure = true;
    EXPECT_FALSE(page->IDtmActiveXControl_Init("P", "<call/>", dtm));
    EXPECT_EQ(page->InvokeId(), "");
    EXPECT_EQ(page->DtmObject(), nullptr);
    EXPECT_TRUE(Ctx().GUIManager()->InvokeIds().empty());
    EXPECT_EQ(page->Get<FakeDiagram>("ctlOrientationArea")->InvokeId(), "");
    EXPECT_EQ(page->ParamSite()->LinkCount(), 0u);
    // Releasing a page whose Init failed is allowed and reports success.
    EXPECT_TRUE(page->IDtmActiveXControl_PrepareToRelease());

    const std::string trace = TraceText();
    const size_t failed = trace.find("diagram_test-IDtmActiveXControl_Init: ReturnValue = FALSE");
    ASSERT_NE(failed, std::string::npos) << trace;
    // Searching from the position of the failed result proves that ErrMark is written after it, on
    // the error path too.
    EXPECT_NE(trace.find("diagram_test-IDtmActiveXControl_Init: ErrMark", failed),
              std::string::npos);

    // The same object is started again under the same id, which shows that the failed attempt left
    // nothing behind that blocks a new one.
    page->FailInConfigure = false;
    EXPECT_TRUE(page->IDtmActiveXControl_Init("P", "<call/>", dtm));
    EXPECT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
}

TEST_F(PageTemplateTest, RowsFollowValidityTabStopAndInUse) {
    const auto page = Hart();
    ASSERT_NE(page, nullptr);
    // Operation mode 0 makes the HART tag invalid, 1 valid again.
    SetValue(kOpMode, Variant(0));
    EXPECT_FALSE(Shows(*page, kTagRow));
    SetValue(kOpMode, Variant(1));
    EXPECT_TRUE(Shows(*page, kTagRow));

    const auto row = Row(*page, 5);  // the HART message
    row->SetTabStop(false);
    // The row is checked after the page has been told of a change in the parameter set; a row
    // without a tab stop is then hidden.
    page->IPrivateGUI_ParameterSetChanged();
    EXPECT_FALSE(row->Visible());
    // The tab stop is restored first, so that the next hiding can only come from the optional
    // parameter.
    row->SetTabStop(true);

    const auto message =
        std::dynamic_pointer_cast<datamodel::clsDataElement>(Params().Item("UC012"));
    message->SetParamOptional(true);
    // Three conditions meet here: the parameter is optional, it is not in use, and the option to
    // show such parameters is off. Turning the option on brings the row back although the
    // parameter is still not in use.
    message->SetInUse(false);
    auto state = dtm::DTMStateOf(Ctx());
    state->DTMOptions->SetVisibleOptionalParameters(false);
    page->IPrivateGUI_ParameterSetChanged();
    EXPECT_FALSE(row->Visible());
    state->DTMOptions->SetVisibleOptionalParameters(true);
    page->IPrivateGUI_ParameterSetChanged();
    EXPECT_TRUE(row->Visible());
}

TEST_F(PageTemplateTest, DisplayedParametersInScreenOrderPrintListInFormOrder) {
    const auto page = Hart();
    ASSERT_NE(page, nullptr);
    platform::Collection<framework::DataElementPtr> displayed;
    page->IPrivateGUIExtenstions_GetDisplayedParameters(displayed);
    // The collection counts from 1, so the items run from 1 to 16.
    ASSERT_EQ(displayed.Count(), 16);
    EXPECT_EQ(displayed.Item(1)->IPrivateDataElement_Name(), kOpMode);
    EXPECT_EQ(displayed.Item(2)->IPrivateDataElement_Name(),
              "p14003_32_hart_polling_address/p14003_32_hart_polling_address");
    EXPECT_EQ(displayed.Item(3)->IPrivateDataElement_Name(), "UC000/ManuId");
    EXPECT_EQ(displayed.Item(16)->IPrivateDataElement_Name(), "CC059");

    const auto printed = page->IPrivatePrint_GetParameters("");
    ASSERT_EQ(printed.Count(), 16);
    const auto first = std::dynamic_pointer_cast<ctlParameter>(printed.Item(1));
    const auto second = std::dynamic_pointer_cast<ctlParameter>(printed.Item(2));
    // On screen the operation mode comes first, but the print list ignores positions and starts
    // with the rows of index 0 and 1.
    EXPECT_EQ(first->Index(), 0);
    EXPECT_EQ(second->Index(), 1);
}

TEST_F(PageTemplateTest, LockStateLanguageAndLook) {
    // Set before the page opens, since the colours checked below are those the page takes on while
    // it starts.
    SetValue("UsedStyleGuide", Variant(1));
    auto page = Hart();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->BackColor(), ui::PageBackColor);
    EXPECT_EQ(page->Item("Shape", 0)->BackColor(), widgets::vbWhite);
    EXPECT_EQ(Row(*page, 0)->BackColor(), widgets::vbWhite);
    EXPECT_EQ(page->Item("Shape", 0)->Width(), 9865);

    page->IPrivateGUI_LockStateChanged(true);
    EXPECT_FALSE(page->ParamSite()->Enabled());
    EXPECT_FALSE(page->ReadWriteBar()->Enabled());
    // A locked page refuses the read at once by returning false, besides greying out its bar.
    EXPECT_FALSE(std::dynamic_pointer_cast<framework::IPrivateGUIReadWriteSaveLoad>(page)
                     ->IPrivateGUIReadWriteSaveLoad_ReadParameter());
    page->IPrivateGUI_LockStateChanged(false);
    EXPECT_TRUE(page->ParamSite()->Enabled());
    EXPECT_TRUE(page->ReadWriteBar()->Enabled());

    // A language change labels the rows from their elements again.
    const std::string label = Row(*page, 5)->LabelText();
    // A made-up label shows that the language change really writes the text again; without it an
    // untouched label would pass as well.
    Row(*page, 5)->SetLabelText("stale");
    page->IPrivateGUI_SetLanguage(1033);
    EXPECT_EQ(Row(*page, 5)->LabelText(), label);
    // The label differs from the bare parameter tag, so it was taken from the element.
    EXPECT_NE(label, "UC012");

    ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    SetValue("UsedStyleGuide", Variant(0));
    // Here the lock is set before the page exists, so the page has to ask for the state while
    // starting; no LockStateChanged call tells it.
    Ctx().GUIManager()->SetLockState(true);
    page = Hart();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->BackColor(), widgets::vbButtonFace);
    EXPECT_EQ(page->Item("Shape", 0)->BackColor(), widgets::vbButtonFace);
    EXPECT_FALSE(page->ParamSite()->Enabled());
    EXPECT_FALSE(page->ReadWriteBar()->Enabled());
    Ctx().GUIManager()->SetLockState(false);
}

// Runs the page against the started device. SetUp does not call the base version, because the
// device is started before the instance is created.
class PageTransferTest : public PageTemplateTest {
  protected:
    void SetUp() override {
        StartDevice();
        NewRealInstance();
        ASSERT_TRUE(Connect());
        // Drops what connecting put on the line, so that the command counts below belong to the
        // page's transfer alone.
        device->ClearRequests();
    }
    // Starts a read or write and waits for the bar's TransferDone event. True means that the
    // transfer started, the event came exactly once and its second argument was 0; a refused start
    // also gives false.
    bool Transfer(ui::pages::PageTemplate& page, bool write) {
        const auto bar = page.ReadWriteBar();
        auto& rw = dynamic_cast<framework::IPrivateGUIReadWriteSaveLoad&>(page);
        int done = 0;
        Variant extra;
        // Subscribed before the start, so that an early event is not missed. The handler refers to
        // local variables and therefore has to be unsubscribed before the function returns.
        const auto id = bar->Subscribe("TransferDone", [&](widgets::EventParams& p) {
            ++done;
            extra = p[1];
        });
        const bool started = write ? rw.IPrivateGUIReadWriteSaveLoad_WriteParameter()
                                   : rw.IPrivateGUIReadWriteSaveLoad_ReadParameter();
        // A refused start is not waited for, as no event may ever come.
        if (started) RunUntil([&] { return done > 0; });
        bar->Unsubscribe(id);
        return started && done == 1 && platform::CLng(extra) == 0;
    }
    static int Count(const std::vector<int>& commands, int command) {
        return static_cast<int>(std::count(commands.begin(), commands.end(), command));
    }
};

TEST_F(PageTransferTest, ReadGathersEachRecordOnceAndNoWriteOnlyCommand) {
    const auto page = Hart();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Transfer(*page, false));
    const std::vector<int> commands = ReceivedCommands();
    EXPECT_EQ(Count(commands, 0), 1);   // the eight identity rows: one record
    EXPECT_EQ(Count(commands, 12), 1);  // message
    EXPECT_EQ(Count(commands, 59), 0);  // preambles are only written
    // A read must not send the write commands either.
    for (const int write : {6, 17, 18, 19}) EXPECT_EQ(Count(commands, write), 0) << write;
}

// A write commits a pending edit; a record with an input error on the page keeps the whole
// write off the line (nothing of the page is sent, the write fails), so no change is left out
// of a write that reports success.
TEST_F(PageTransferTest, WriteCommitsPendingEditsAndSendsNothingWithAnInputError) {
    const auto page = Hart();
    ASSERT_NE(page, nullptr);
    // A pending edit of the message, not yet confirmed, is committed by the write.
    const auto message = Row(*page, 5);
    ASSERT_TRUE(message->StartEdit());
    // The edit is left open on purpose of the check: no EndEdit follows, so the text can reach the
    // model only through the write itself.
    ASSERT_TRUE(message->Type(Variant("PAGE WRITE")));
    // The final assembly number does not fit its three bytes: an input error.
    const auto assembly = Row(*page, 17);
    ASSERT_TRUE(assembly->StartEdit());
    // Three bytes hold at most 16777215, so 99999999 is out of range. This edit is ended, which
    // leaves the row with its error when the write begins.
    ASSERT_TRUE(assembly->Type(Variant("99999999")));
    assembly->EndEdit(true);

    EXPECT_FALSE(Transfer(*page, true));
    const std::vector<int> commands = ReceivedCommands();
    for (const int write : {6, 17, 18, 19, 59}) EXPECT_EQ(Count(commands, write), 0) << write;
    // The message reached the model although nothing was sent: committing the edits comes before
    // the check that stops the write.
    EXPECT_EQ(platform::CStr(Value("UC012")), "PAGE WRITE");
}

}  // namespace
}  // namespace ui_pages_test
