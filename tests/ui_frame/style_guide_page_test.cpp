/*
 * Exercises the style guide page as a whole, created by its ProgID and started with a function
 * call, and ends with the registry that creates such pages. Layout is read from a text dump and an
 * SVG picture after a move and a Resize event. The look parameter and the locks live in the
 * fixture, outside the page, so a look chosen on one page decides the colours of the next one
 * opened. An open page keeps the colours it started with, but it does follow a lock set later.
 */
#include "framework/ctl_parameter.h"
#include "ui/frame/control_pictures.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/ctl_style_guide.h"
#include "ui/frame/style_guide_services.h"
#include "ui_frame_fixture.h"
#include "widgets/dump.h"

namespace ui_frame_test {
namespace {

class StyleGuidePage : public UiFrameTest {
  protected:
    std::shared_ptr<ui::ctlStyleGuide> Open(const std::string& id = "ui-1") {
        auto page = std::dynamic_pointer_cast<ui::ctlStyleGuide>(
            ui::CreateControl("kv83mt06_1_00.ctlStyleGuide"));
        // The helper returns a value, so the fatal ASSERT macros, which need a void function,
        // cannot be used here.
        EXPECT_NE(page, nullptr);
        EXPECT_TRUE(page->IDtmActiveXControl_Init(id, "<FunctionCall functionId=\"100\"/>", Dtm));
        return page;
    }
    // Returns the dump from the first place start occurs up to the end of that line, so any
    // indentation before it is left out. A start that also occurs earlier would pick the wrong
    // line, which is why the shapes are given with their index. The last line works without a
    // newline because substr stops at the end of the text.
    static std::string Line(const std::string& dump, const std::string& start) {
        const size_t at = dump.find(start);
        if (at == std::string::npos) return {};
        return dump.substr(at, dump.find('\n', at) - at);
    }
};

TEST_F(StyleGuidePage, DumpShowsTheControlsInTheirPlaces) {
    auto page = Open();
    page->Move(0, 0, 8640, 3945);
    // The expected places are those after the Resize event, so it is raised here by hand once the
    // size is set.
    page->RaiseEvent("Resize");
    const std::string dump = widgets::DumpControlTree(*page);
    EXPECT_EQ(Line(dump, "ctlStyleGuide"), "ctlStyleGuide 0,0 8640x3945");
    EXPECT_EQ(Line(dump, "ctlHeadline ctlHeadline1"), "ctlHeadline ctlHeadline1 0,0 8640x315");
    // The width is 8640 less 120 on each side. The height is 3945 less the top of 435 and a margin
    // of 120 below.
    EXPECT_EQ(Line(dump, "Shape ShapeBackground"), "Shape ShapeBackground 120,435 8400x3390");
    EXPECT_EQ(Line(dump, "Shape Shape(0)"), "Shape Shape(0) 120,435 8400x735");
    EXPECT_EQ(Line(dump, "Shape Shape(1)"), "Shape Shape(1) 120,1245 8400x1695");
    EXPECT_EQ(Line(dump, "Label lblHeader"), "Label lblHeader 360,675 3975x255 \"Style guide\"");
    EXPECT_EQ(Line(dump, "Label lblDesc"),
              "Label lblDesc 360,1440 5415x735 \"Choose the look of the user interfaces.\"");
    EXPECT_EQ(Line(dump, "ctlParameter"),
              "ctlParameter ctlParameter(1) 360,2295 5775x315 tag=UsedStyleGuide type=3 "
              "value=Private");
    // The help pane is listed although it is hidden, so the dump covers more than what a user
    // sees.
    EXPECT_NE(dump.find("ctlParamHelp ctlParamHelp1 2280,3360 1095x495 hidden"), std::string::npos)
        << dump;

    const std::string svg = ui::ControlPicture(*page);
    EXPECT_NE(svg.find("viewBox=\"0 0 8640 3945\""), std::string::npos);
    EXPECT_NE(svg.find(">Style guide</text>"), std::string::npos);
    EXPECT_NE(svg.find(">Private</text>"), std::string::npos);
    // The same four numbers as ShapeBackground in the dump, which ties the picture to the layout.
    EXPECT_NE(svg.find("<rect x=\"120\" y=\"435\" width=\"8400\" height=\"3390\" fill=\"#cbe1f1\""),
              std::string::npos)
        << svg;
}

TEST_F(StyleGuidePage, LayoutFollowsThePageSize) {
    auto page = Open();
    // The background is 240 narrower than the page but at least 6400: 6000 would give 5760 and
    // gets 6400, while 9000 gives 8760. The height is 555 less than the page but not below zero,
    // so 554 gives 0 instead of -1.
    const struct {
        int width;
        int height;
        int backgroundWidth;
        int backgroundHeight;
    } cases[] = {
        {8640, 3945, 8400, 3390},
        {6000, 3945, 6400, 3390},  // at least 6400 wide, past the right edge
        {9000, 554, 8760, 0},      // less than 555 high
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        page->Move(0, 0, c.width, c.height);
        page->RaiseEvent("Resize");
        const auto background = page->Item("ShapeBackground");
        EXPECT_EQ(background->Width(), c.backgroundWidth);
        EXPECT_EQ(background->Height(), c.backgroundHeight);
        EXPECT_EQ(page->Item("Shape", 1)->Width(), c.backgroundWidth);
        // The headline spans the full page width without the margins and keeps its height even on
        // a very low page.
        EXPECT_EQ(page->Item("ctlHeadline1")->Width(), c.width);
        EXPECT_EQ(page->Item("ctlHeadline1")->Height(), 315);
    }
}

TEST_F(StyleGuidePage, LookIsTakenWhenOpenedAndNotRepainted) {
    SetLook(0);
    auto page = Open("ui-1");
    EXPECT_EQ(page->BackColor(), widgets::vbButtonFace);
    EXPECT_EQ(page->Item("ShapeBackground")->BackColor(), widgets::vbButtonFace);
    EXPECT_EQ(page->Item("lblHeader")->BackColor(), widgets::vbButtonFace);
    // The headline stays white here, so the look does not decide its background.
    EXPECT_EQ(page->Item("ctlHeadline1")->BackColor(), widgets::vbWhite);

    // The user chooses the private look on the open page: it stays in the FDT look.
    const auto row = page->Get<framework::ctlParameter>("ctlParameter", 1);
    // The edit has to be opened, typed and accepted in this order. It lands in the transient value
    // of the shared look parameter, where the next page finds it.
    ASSERT_TRUE(row->StartEdit());
    ASSERT_TRUE(row->Type(platform::Variant(1)));
    ASSERT_TRUE(row->EndEdit(true));
    EXPECT_EQ(platform::CLng(Look->IPrivateDataElement_TransientValue()), 1);
    EXPECT_EQ(row->DisplayText(), "Private");
    EXPECT_EQ(page->BackColor(), widgets::vbButtonFace);

    // Closed and opened again: the private look.
    ASSERT_TRUE(page->IDtmActiveXControl_PrepareToRelease());
    auto again = Open("ui-2");
    // Under look 1 the page itself takes the frame colour, the background shape takes the page
    // colour, and the controls on it turn white.
    EXPECT_EQ(again->BackColor(), ui::StandardBlue);
    EXPECT_EQ(again->Item("ShapeBackground")->BackColor(), ui::PageBackColor);
    for (const char* white : {"lblHeader", "lblDesc"}) {
        EXPECT_EQ(again->Item(white)->BackColor(), widgets::vbWhite) << white;
    }
    EXPECT_EQ(again->Item("Shape", 0)->BackColor(), widgets::vbWhite);
    EXPECT_EQ(again->Item("ctlParameter", 1)->BackColor(), widgets::vbWhite);
}

TEST_F(StyleGuidePage, SelectionIsDisabledWhileLocked) {
    // The data set is locked before the page opens, so the row must refuse input from the start.
    Params().OnLockDataSet("FT-101", "someone else");
    auto page = Open();
    const auto row = page->Get<framework::ctlParameter>("ctlParameter", 1);
    EXPECT_FALSE(row->Type(platform::Variant(0)));

    Params().OnUnlockDataSet("FT-101", "someone else");
    // Both the data set lock and the lock state of the user interfaces are cleared before an edit
    // is tried again.
    Gui().SetLockState(false);
    EXPECT_TRUE(row->StartEdit());
    EXPECT_TRUE(row->Type(platform::Variant(0)));
    // The edit begun above is still open, and the lock must reach the page all the same.
    Gui().SetLockState(true);  // any user interface may lock them all later
    EXPECT_FALSE(page->ParamSite()->Enabled());
}

TEST_F(StyleGuidePage, ExtensionsGiveTheOneElementAndTheHelpPane) {
    auto page = Open();
    platform::Collection<framework::DataElementPtr> elements;
    page->IPrivateGUIExtenstions_GetDisplayedParameters(elements);
    // The page fills the caller's collection, which counts from 1 in the VB manner, so Item(1) is
    // the first element.
    ASSERT_EQ(elements.Count(), 1u);
    EXPECT_EQ(elements.Item(1)->IPrivateDataElement_Name(), "UsedStyleGuide");
    EXPECT_EQ(page->IPrivateGUIExtenstions_GetParamHelpCtl(), page->Item("ctlParamHelp1"));
}

TEST(ControlRegistry, OnlyTheTableCreatesControls) {
    // Walking the table itself means a newly added control class is covered without changing the
    // test.
    for (const ui::ControlClass& row : ui::ControlClasses()) {
        SCOPED_TRACE(row.Name);
        // 36 is the length of a GUID written with its hyphens and without braces.
        EXPECT_EQ(std::string(row.ClassId).size(), 36u);
        auto control = ui::CreateControl(ui::ProgIdOf(row));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->TypeName(), row.Name);
        // CreateControl hands out a control that is already initialized, unlike one made directly
        // with make_shared.
        EXPECT_TRUE(control->Initialized());
    }
    // ProgIDs are matched without regard to case.
    EXPECT_NE(ui::CreateControl("KV83MT06_1_00.CTLSTYLEGUIDE"), nullptr);
    // Refused are an empty id, a project without a name, a name without a project, a foreign
    // project, and names under the right project that the table does not hold. Each gives null
    // rather than an error.
    for (const char* progId : {"", "kv83mt06_1_00.", "ctlStyleGuide", "other.ctlStyleGuide",
                               "kv83mt06_1_00.ctlVmButton", "kv83mt06_1_00.DTMMain"}) {
        SCOPED_TRACE(progId);
        EXPECT_EQ(ui::CreateControl(progId), nullptr);
    }
}

}  // namespace
}  // namespace ui_frame_test
