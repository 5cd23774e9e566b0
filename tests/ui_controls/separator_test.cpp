/*
 * Tests the separator control, a line with a caption, by placing it as a host would, setting its
 * properties and comparing what comes out. Place runs Initialize, InitProperties and Move in that
 * order and only then starts recording PropertyChanged, so Announced holds just what a test causes
 * afterwards. Layout is read from the text dump of the control tree, which Line cuts down to one
 * control, and from the rendered SVG; widths and positions are in twips. The last tests take the
 * control through a property bag and through its life as a nested user interface.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/property_bag.h"
#include "ui/controls/ctl_separator.h"
#include "ui_frame/ui_frame_fixture.h"
#include "widgets/dump.h"
#include "widgets/svg.h"
#include "widgets/text_metrics.h"

namespace ui_frame_test {
namespace {

using ui::ctlSeparator;

// Returns the dump from the first match of start to the end of that line, or "" when nothing
// matches, so a missing control shows up as a failed comparison. On a last line without '\n' the
// count is huge and substr stops at the end of the text.
std::string Line(const std::string& dump, const std::string& start) {
    const size_t at = dump.find(start);
    if (at == std::string::npos) return {};
    return dump.substr(at, dump.find('\n', at) - at);
}

// A separator newly placed by its host, with its announcements recorded.
class Separator : public UiFrameTest {
  protected:
    std::shared_ptr<ctlSeparator> Place(int width) {
        auto separator = std::make_shared<ctlSeparator>();
        separator->Initialize();
        separator->InitProperties();
        separator->Move(0, 0, width, 375);
        // Subscribed after the set-up calls, so that their announcements are not recorded. The
        // handler keeps a pointer to the fixture, which outlives the separators that the tests
        // hold.
        separator->Subscribe("PropertyChanged", [this](widgets::EventParams& p) {
            Announced.push_back(platform::CStr(p[0]));
        });
        return separator;
    }
    std::vector<std::string> Announced;
};

TEST_F(Separator, LineAndCaptionAtTwoWidths) {
    for (const int width : {3000, 6000}) {
        auto separator = Place(width);
        separator->SetCaption("Flow");
        // The caption takes its text width plus 60 twips.
        const int captionWidth = widgets::TextWidthTwips("Flow", separator->CaptionFont()) + 60;
        EXPECT_EQ(separator->CaptionWidth(), static_cast<float>(captionWidth));
        const std::string dump = widgets::DumpControlTree(*separator);
        // A new separator shows the frame as its line and hides the shape. For width 3000 the
        // frame starts at -30 and is 3060 wide, so it passes both edges by 30; the shape would run
        // from 30 with a width of 3015.
        EXPECT_EQ(Line(dump, "Frame frmSeparator"),
                  "Frame frmSeparator -30,0 " + std::to_string(width + 60) + "x30 \"\"")
            << dump;
        EXPECT_EQ(Line(dump, "Shape shpLine"),
                  "Shape shpLine 30,0 " + std::to_string(width + 15) + "x30 hidden");
        EXPECT_EQ(Line(dump, "Frame frmHlp"),
                  "Frame frmHlp 0,0 " + std::to_string(captionWidth) + "x240 \"\"");
        EXPECT_EQ(Line(dump, "Label lblTitle"),
                  "Label lblTitle 0,0 " + std::to_string(captionWidth) + "x240 \"Flow\"");

        // The flat line at its own top and height, the caption moved in and down.
        separator->SetLineAppearance(ui::ap2D);
        separator->SetLineTop(120);
        separator->SetLineHeight(15);
        separator->SetCaptionOffsetLeft(90);
        separator->SetCaptionOffsetBottom(300);
        const std::string moved = widgets::DumpControlTree(*separator);
        // Both line controls take the top of 120, but the height of 15 goes to the shape alone:
        // the hidden frame keeps its 30.
        EXPECT_EQ(Line(moved, "Frame frmSeparator"),
                  "Frame frmSeparator -30,120 " + std::to_string(width + 60) + "x30 \"\" hidden");
        EXPECT_EQ(Line(moved, "Shape shpLine"),
                  "Shape shpLine 30,120 " + std::to_string(width + 15) + "x15");
        // The left offset of 90 widens the box and moves the label inside it, while the box stays
        // at 0. Its top of 60 is the bottom offset of 300 less the box height of 240.
        EXPECT_EQ(Line(moved, "Frame frmHlp"),
                  "Frame frmHlp 0,60 " + std::to_string(captionWidth + 90) + "x240 \"\"");
        // The 19 characters cover the name and the position only, so the label's size is not
        // compared here.
        EXPECT_EQ(Line(moved, "Label lblTitle").substr(0, 19), "Label lblTitle 90,0");
    }
}

TEST_F(Separator, PropertiesAnnounceOnlyChanges) {
    auto separator = Place(3000);
    // A new separator already has the caption "Caption", so this changes nothing and is not
    // announced.
    separator->SetCaption("Caption");
    EXPECT_TRUE(Announced.empty());
    // The comparison is case-sensitive: "CAPTION" counts as a new caption. The width is announced
    // before the caption itself.
    separator->SetCaption("CAPTION");
    EXPECT_EQ(Announced, (std::vector<std::string>{"CaptionWidth", "Caption"}));
    separator->SetCaption("");
    EXPECT_EQ(separator->CaptionWidth(), 60.0f);
    // The font in use still lays the caption out again.
    Announced.clear();
    separator->SetCaptionFont(separator->CaptionFont());
    EXPECT_EQ(Announced, (std::vector<std::string>{"CaptionFont"}));
    // A negative offset wider than the caption leaves a box of width 0.
    separator->SetCaptionOffsetLeft(-100);
    // The caption is empty at this point and so 60 wide; 60 - 100 gives -40, which becomes 0.
    EXPECT_EQ(separator->Item("frmHlp")->Width(), 0);

    // Appearances: another value shows no line; ap3D sets the height to 30, ap2D keeps it.
    separator->SetLineAppearance(2);
    EXPECT_FALSE(separator->Item("shpLine")->Visible());
    EXPECT_FALSE(separator->Item("frmSeparator")->Visible());
    // The height is set while no line is shown, and the switch to ap2D must still find it.
    separator->SetLineHeight(90);
    separator->SetLineAppearance(ui::ap2D);
    EXPECT_EQ(separator->LineHeight(), 90.0f);
    separator->SetLineAppearance(ui::ap3D);
    EXPECT_EQ(separator->LineHeight(), 30.0f);
    // A negative height becomes 0.
    separator->SetLineHeight(-45);
    EXPECT_EQ(separator->LineHeight(), 0.0f);
    EXPECT_EQ(separator->Item("shpLine")->Height(), 0);
}

TEST_F(Separator, EveryCaptionIsMeasuredFromANewSeparatorOn) {
    const auto measured = [](const ctlSeparator& s) {
        return static_cast<float>(widgets::TextWidthTwips(s.Caption(), s.CaptionFont()) + 60);
    };
    auto separator = Place(3000);
    EXPECT_EQ(separator->Caption(), "Caption");
    EXPECT_EQ(separator->CaptionWidth(), measured(*separator));
    EXPECT_LT(separator->CaptionWidth(), 1000.0f);  // not the design width of the label
    EXPECT_EQ(separator->Item("frmHlp")->Width(), static_cast<int>(measured(*separator)));

    // A caption set through the label, and the one the dictionary gives it.
    separator->Item("lblTitle")->SetCaption("Inputs");
    EXPECT_EQ(separator->Caption(), "Inputs");
    EXPECT_EQ(separator->CaptionWidth(), measured(*separator));
    EXPECT_EQ(Announced, (std::vector<std::string>{"CaptionWidth"}));
    ASSERT_TRUE(separator->IDtmActiveXControl_Init("page-1.1$", "", Dtm));
    EXPECT_EQ(separator->Caption(), "Outputs and inputs");
    EXPECT_EQ(separator->CaptionWidth(), measured(*separator));
    EXPECT_EQ(separator->Item("lblTitle")->Width(), static_cast<int>(measured(*separator)));
    EXPECT_TRUE(separator->IDtmActiveXControl_PrepareToRelease());
}

TEST_F(Separator, TheEtchedLineIsDrawnWithinItsThirtyTwips) {
    auto separator = Place(3000);
    separator->SetLineTop(300);
    const std::string svg = widgets::RenderSvg(*separator);
    // The frame's border: the only rectangle in the line's colour.
    const size_t at = svg.find("stroke=\"#dcdcdc\"");
    ASSERT_NE(at, std::string::npos) << svg;
    // Searches backwards from the stroke to the start of its rectangle, so rect holds the
    // attributes written before the stroke; the position and height must be among them.
    const size_t start = svg.rfind("<rect", at);
    const std::string rect = svg.substr(start, at - start);
    // The leading space keeps " y=" from matching inside a longer attribute name such as "ry".
    EXPECT_NE(rect.find(" y=\"300\" "), std::string::npos) << rect;
    EXPECT_NE(rect.find(" height=\"30\" "), std::string::npos) << rect;
}

TEST_F(Separator, LineVisibleSurvivesSaveAndLoad) {
    auto separator = Place(3000);
    separator->SetLineAppearance(ui::ap2D);
    separator->SetCaption("Outputs");
    separator->SetLineVisible(false);
    EXPECT_FALSE(separator->Item("shpLine")->Visible());
    platform::PropertyBag bag;
    separator->WriteProperties(bag);
    EXPECT_FALSE(platform::CBool(bag.ReadProperty("LineVisible")));

    auto loaded = std::make_shared<ctlSeparator>();
    loaded->Initialize();
    // The bag has to be in place before ReadProperties, which here stands where Place calls
    // InitProperties.
    loaded->PropertyBag() = bag;
    loaded->ReadProperties();
    EXPECT_FALSE(loaded->LineVisible());
    EXPECT_EQ(loaded->LineAppearance(), ui::ap2D);
    EXPECT_EQ(loaded->Caption(), "Outputs");
    EXPECT_EQ(loaded->CaptionWidth(), separator->CaptionWidth());
    EXPECT_FALSE(loaded->Item("shpLine")->Visible());
    EXPECT_FALSE(loaded->Item("frmSeparator")->Visible());
    // The appearance was loaded as ap2D, so making the line visible brings back the shape.
    loaded->SetLineVisible(true);
    EXPECT_TRUE(loaded->Item("shpLine")->Visible());
}

TEST_F(Separator, LifeCycleAsANestedUserInterface) {
    auto separator = Place(3000);
    // Releasing and closing succeed on a separator that was not opened; an Init with an empty id
    // is refused and leaves it ready for a proper one.
    EXPECT_TRUE(separator->IDtmActiveXControl_PrepareToRelease());
    EXPECT_TRUE(separator->IPrivateGUI_CloseGUI());
    EXPECT_FALSE(separator->IDtmActiveXControl_Init("", "", Dtm));
    ASSERT_TRUE(separator->IDtmActiveXControl_Init("page-1.2$", "", Dtm));
    EXPECT_FALSE(Gui().IsTopLevel("page-1.2$"));
    // A nested id takes no data-set lock, and closing removes the registration without asking the
    // container.
    EXPECT_EQ(Container->Locks, 0);
    EXPECT_TRUE(separator->IPrivateGUI_CloseGUI());
    EXPECT_EQ(Gui().Count(), 0u);
    EXPECT_TRUE(Container->CloseRequests.empty());
}

}  // namespace
}  // namespace ui_frame_test
