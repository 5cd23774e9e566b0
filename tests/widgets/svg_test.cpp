/*
 * Checks the drawing side: text measuring and wrapping, the canvas that records paint operations,
 * and the SVG text made from a control tree. Text widths come from a fixed approximation, not from
 * installed fonts, which lets the tests state exact coordinates. The SVG tests build a small user
 * control, render it to one string and look for fragments; since SVG paints in document order, the
 * position of a fragment in that string also tells what lies in front. Coordinates are in twips,
 * 15 to a pixel.
 */
#include "widgets/svg.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "widgets/canvas.h"
#include "widgets/common_controls.h"
#include "widgets/form.h"
#include "widgets/standard_controls.h"
#include "widgets/text_metrics.h"
#include "widgets/user_control.h"

namespace {

using namespace widgets;

TEST(TextMetrics, FixedApproximationOfTheFont) {
    const StdFont arial9{"Arial", 9.0, false, false};
    const StdFont arial9Bold{"Arial", 9.0, true, false};
    // 180 twips per em: "Wi" = (860 + 250) / 1000 em.
    EXPECT_EQ(TextWidthTwips("Wi", arial9), 200);
    EXPECT_EQ(TextWidthTwips("", arial9), 0);
    EXPECT_GT(TextWidthTwips("Wi", arial9Bold), TextWidthTwips("Wi", arial9));
    EXPECT_EQ(TextWidthTwips("Wi\r\nW", arial9), 200);  // the widest line
    // A line is 1.25 em high: 180 * 1.25 = 225 twips, and so 450 for the two lines below.
    EXPECT_EQ(LineHeightTwips(arial9), 225);
    EXPECT_EQ(TextHeightTwips("a\nb", arial9), 450);
    // Each UTF-8 character counts once.
    EXPECT_EQ(TextWidthTwips("\xC3\xA9", arial9), TextWidthTwips("?", arial9));
}

TEST(TextMetrics, WrapBreaksAtBlanks) {
    const StdFont font{"Arial", 9.0, false, false};
    const int word = TextWidthTwips("abcd", font);
    // The extra 60 twips leave room for the blank, so two words share a line and the third wraps.
    // The blank at the break is dropped.
    EXPECT_EQ(WrapText("abcd abcd abcd", font, 2 * word + 60),
              (std::vector<std::string>{"abcd abcd", "abcd"}));
    // Without a blank there is no place to break, so the word stays whole and overruns the width.
    EXPECT_EQ(WrapText("abcdabcdabcd", font, word), (std::vector<std::string>{"abcdabcdabcd"}));
    EXPECT_EQ(WrapText("a\nb", font, 5000), (std::vector<std::string>{"a", "b"}));
}

TEST(Label, AutoSizeFollowsCaptionAndFont) {
    UserControl host("page");
    auto label = host.Add<Label>("lbl");
    label->Move(100, 100, 3000, 600);
    label->SetCaption("Flow");
    EXPECT_EQ(label->Width(), 3000);  // not sizing itself
    // Turning AutoSize on resizes the label at once, from 3000 by 600 to the measured caption; a
    // later font change resizes it again.
    label->SetProperty("AutoSize", true);
    EXPECT_EQ(label->Width(), TextWidthTwips("Flow", label->Font()));
    EXPECT_EQ(label->Height(), LineHeightTwips(label->Font()));
    label->SetProperty("FontSize", 18.0);
    EXPECT_EQ(label->Width(), TextWidthTwips("Flow", label->Font()));
    // Resizing keeps the left edge where Move put it.
    EXPECT_EQ(label->Left(), 100);
}

TEST(Canvas, PaintOperationsInPixelScale) {
    UserControl host("pages");
    // 1500 by 750 twips is 100 by 50 pixels, the numbers used for centring below.
    host.Move(0, 0, 1500, 750);
    Canvas& canvas = host.Canvas();
    canvas.SetScaleMode(vbPixels);
    // The last argument asks for a box with these two corners, which is recorded as a Rectangle
    // and not as a line.
    canvas.Line(0, 0, 99, 49, vbBlack, true);
    const double width = canvas.TextWidth("pages");
    EXPECT_DOUBLE_EQ(width, TextWidthTwips("pages", host.Font()) / 15.0);
    // Centres the text: half of what the 100 pixels leave after the text width, and the same for
    // the height of 50.
    canvas.SetCurrentX((100 - width) / 2);
    canvas.SetCurrentY((50 - canvas.TextHeight("pages")) / 2);
    canvas.Print("pages");
    ASSERT_EQ(canvas.Operations().size(), 2u);
    EXPECT_EQ(canvas.Operations()[0].What, DrawOperation::Kind::Rectangle);
    // Operations are stored in twips whatever the scale mode, so 99 pixels become 1485.
    EXPECT_EQ(canvas.Operations()[0].X2, 99 * 15);
    EXPECT_EQ(canvas.Operations()[1].Text, "pages");
    // Print ends its line, which puts the horizontal position back to 0.
    EXPECT_DOUBLE_EQ(canvas.CurrentX(), 0);

    const std::string svg = RenderSvg(host);
    EXPECT_NE(svg.find("<rect x=\"0\" y=\"0\" width=\"1485\" height=\"735\" fill=\"none\""),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find(">pages</text>"), std::string::npos);
    // Cls drops the recorded operations, so they would no longer be rendered.
    canvas.Cls();
    EXPECT_TRUE(canvas.Operations().empty());
}

TEST(Svg, PaintsVisibleControlsBackToFront) {
    static const FormRow kForm[] = {
        {nullptr, "", -1, "", 0, 0, 3000, 1500, "", {{"BackColor", 0xF1E1CBu}}},
        {New<Shape>,
         "shpBack",
         -1,
         "",
         0,
         0,
         3000,
         1500,
         "",
         {{"BackStyle", 1}, {"BackColor", 0xFFFFFFu}}},
        {New<Frame>, "fraBox", -1, "", 100, 100, 2000, 1000, "Box"},
        {New<Label>, "lblIn", -1, "fraBox", 200, 300, 1700, 255, "Inside & <out>"},
        {New<Label>, "lblHidden", -1, "", 0, 0, 500, 255, "Hidden", {{"Visible", false}}},
        {New<Line>, "linSep", -1, "fraBox", 0, 900, 2000, 0, ""},
    };
    UserControl host("page");
    // The frame at 100,100 shifts what it holds: the label at 200 is drawn at 300, and the line
    // from 0,900 to 2000,900 runs from 100,1000 to 2100,1000.
    BuildForm(host, kForm);
    const std::string svg = RenderSvg(host);
    // The viewBox is in twips while the outer size is in pixels: 3000 / 15 = 200 and 1500 / 15 =
    // 100.
    EXPECT_NE(svg.find("viewBox=\"0 0 3000 1500\""), std::string::npos);
    EXPECT_NE(svg.find("width=\"200\" height=\"100\""), std::string::npos);
    EXPECT_EQ(svg.find("Hidden"), std::string::npos);
    EXPECT_NE(svg.find(">Inside &amp; &lt;out&gt;</text>"), std::string::npos);
    // The label inside the frame sits at the frame's place plus its own.
    EXPECT_NE(svg.find("<text x=\"300\""), std::string::npos) << svg;
    // The line's ends are in the frame's coordinates.
    EXPECT_NE(svg.find("<line x1=\"100\" y1=\"1000\" x2=\"2100\" y2=\"1000\""), std::string::npos);
    // Back to front: the white shape before the frame's caption.
    EXPECT_LT(svg.find("fill=\"#ffffff\""), svg.find(">Box</text>"));
    // The top bit marks a system colour, which is looked up in a table instead of being split into
    // red, green and blue.
    EXPECT_EQ(SvgColor(static_cast<OleColor>(0x8000000Fu)), "#f0f0f0");
    // The parts 57, 115 and 188 are 39, 73 and bc in hexadecimal.
    EXPECT_EQ(SvgColor(RGB(57, 115, 188)), "#3973bc");
}

// A text with characters XML 1.0 does not allow still makes a picture that parses: each such
// character shows as U+FFFD, and none is written as a character reference.
TEST(Svg, CharactersXmlDoesNotAllowShowAsReplacements) {
    const std::string replacement = "\xEF\xBF\xBD";
    // The number of replacements is fixed per case: the two stray bytes give two, while the
    // overlong and surrogate sequences give one each. Code 0 needs the explicit length of 3,
    // because a string built from a plain literal would end at it.
    const struct {
        const char* Name;
        std::string Caption;
        std::string Drawn;
    } cases[] = {
        {"code 0", std::string("A\0B", 3), "A" + replacement + "B"},
        {"control characters", "A\x01\x1F\x7F", "A" + replacement + replacement + "\x7F"},
        {"stray bytes", "A\xFF\x80", "A" + replacement + replacement},
        {"longer form of a slash", "A\xC0\xAF", "A" + replacement},
        {"surrogate", "A\xED\xA0\x80", "A" + replacement},
        {"not a character", "A\xEF\xBF\xBE", "A" + replacement},
        {"allowed", "\xC3\xA9 & \xF0\x9F\x98\x80 \xEF\xBF\xBD",
         "\xC3\xA9 & \xF0\x9F\x98\x80 \xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        UserControl host("page");
        host.Move(0, 0, 3000, 600);
        auto label = host.Add<Label>("lbl");
        label->Move(0, 0, 3000, 255);
        label->SetCaption(c.Caption);
        const std::string svg = RenderSvg(host);
        // A numeric reference wouldn't help, since XML 1.0 forbids references to these characters
        // as well.
        EXPECT_EQ(svg.find("&#"), std::string::npos) << svg;
        pugi::xml_document document;
        const pugi::xml_parse_result parsed = document.load_string(svg.c_str());
        ASSERT_TRUE(parsed) << parsed.description();
        // Compares the text after parsing, so an escaped ampersand counts as the plain character
        // again.
        EXPECT_EQ(std::string(document.select_node("//text").node().child_value()), c.Drawn);
    }
}

TEST(Svg, RichTextBoxShowsItsLastLinesInTheirColours) {
    UserControl host("monitor");
    host.Move(0, 0, 4000, 2000);
    auto box = host.Add<RichTextBox>("rtbLog");
    const int lineHeight = LineHeightTwips(box->Font());
    box->Move(0, 0, 4000, 3 * lineHeight + 60);  // room for three lines and the padding
    for (const auto& [text, color] :
         std::vector<std::pair<std::string, OleColor>>{{"first", vbBlack},
                                                       {"second", vbBlack},
                                                       {"third\tcall", RGB(0, 150, 0)},
                                                       {"fourth", 0xFF0000},
                                                       {"fifth", 255}}) {
        // Moves to the end before each insertion, so the lines come in list order with their own
        // colours.
        box->SetSelStart(static_cast<int>(box->Text().size()));
        box->SetSelColor(color);
        box->SetSelText(text + "\r\n");
    }
    const std::string svg = RenderSvg(host);
    // Five lines are added but three fit, so the first two are dropped. The line break after
    // "fifth" doesn't take up one of the three places.
    EXPECT_EQ(svg.find(">first<"), std::string::npos);
    EXPECT_EQ(svg.find(">second<"), std::string::npos);
    // The tab is drawn as four blanks, which xml:space keeps from being collapsed. The green part
    // 150 is 96 in hexadecimal.
    EXPECT_NE(
        svg.find("fill=\"#009600\" text-anchor=\"start\" xml:space=\"preserve\">third    call<"),
        std::string::npos)
        << svg;
    // Red is in the lowest byte of an OleColor, so 0xFF0000 comes out as blue and 255 as red.
    EXPECT_NE(svg.find("fill=\"#0000ff\" text-anchor=\"start\" xml:space=\"preserve\">fourth<"),
              std::string::npos);
    EXPECT_NE(svg.find("fill=\"#ff0000\" text-anchor=\"start\" xml:space=\"preserve\">fifth<"),
              std::string::npos);
}

// Alignment 1 puts the box of a check box or option button right of its caption (box 13 px =
// 195 twips, the caption 4 px = 60 twips from it).
TEST(Svg, ChoiceBoxSideFollowsAlignment) {
    // The control spans 300 to 2835. On the left the box starts at 300 and the caption at 300 +
    // 195 + 60 = 555; on the right the box starts at 2835 - 195 = 2640. It is centred in the
    // height: 300 + (255 - 195) / 2 = 330. The circle's centre is half a box further, 97 after
    // rounding down.
    const struct {
        bool option;
        int alignment;
        const char* box;
        const char* caption;
    } cases[] = {
        {false, 0, "<rect x=\"300\" y=\"330\" width=\"195\" height=\"195\"", "<text x=\"555\""},
        {false, 1, "<rect x=\"2640\" y=\"330\" width=\"195\" height=\"195\"", "<text x=\"300\""},
        {true, 0, "<ellipse cx=\"397\"", "<text x=\"555\""},
        {true, 1, "<ellipse cx=\"2737\"", "<text x=\"300\""},
    };
    for (const auto& c : cases) {
        UserControl host("page");
        host.Move(0, 0, 3000, 1000);
        ControlPtr choice;
        if (c.option) {
            choice = host.Add<OptionButton>("optPick");
        } else {
            choice = host.Add<CheckBox>("chkPick");
        }
        choice->Move(300, 300, 2535, 255);
        choice->SetCaption("FDT Interface");
        choice->SetProperty("Alignment", c.alignment);
        const std::string svg = RenderSvg(host);
        EXPECT_NE(svg.find(c.box), std::string::npos) << c.option << c.alignment << svg;
        const size_t caption = svg.find(">FDT Interface</text>");
        ASSERT_NE(caption, std::string::npos);
        // Searches backwards from the caption for the text element that holds it, and requires
        // that to be the one at the expected x.
        EXPECT_EQ(svg.rfind("<text x=", caption), svg.find(c.caption)) << c.option << c.alignment;
    }
}

// A caption that wraps to more lines than the label holds is cut at the label's edges.
TEST(Svg, LabelClipsItsCaption) {
    UserControl host("page");
    host.Move(0, 0, 3000, 1000);
    auto label = host.Add<Label>("lblIO");
    // At 255 twips the label has room for one line of 225, but the bold caption wraps to two.
    label->Move(300, 120, 1575, 255);
    label->SetProperty("FontName", "Arial");
    label->SetProperty("FontSize", 9.0);
    label->SetProperty("FontBold", true);
    label->SetCaption("Inputs and outputs");
    const std::string svg = RenderSvg(host);
    const size_t clip = svg.find(
        "<clipPath id=\"clip1\"><rect x=\"300\" y=\"120\" width=\"1575\" height=\"255\"/>");
    ASSERT_NE(clip, std::string::npos) << svg;
    const size_t group = svg.find("<g clip-path=\"url(#clip1)\">", clip);
    ASSERT_NE(group, std::string::npos);
    const size_t end = svg.find("</g>", group);
    // Both lines of the wrapped caption lie inside the clipped group.
    size_t texts = 0;
    // The loop also ends when nothing more is found, because npos is larger than any position.
    for (size_t at = svg.find("<text", group); at < end; at = svg.find("<text", at + 1)) ++texts;
    EXPECT_EQ(texts, 2u) << svg;
    // Text after the group would be drawn outside the clip.
    EXPECT_EQ(svg.find("<text", end), std::string::npos);
    // An empty caption needs no clip.
    label->SetCaption("");
    // The same label is rendered again, so the caption alone decides whether a clip is written.
    EXPECT_EQ(RenderSvg(host).find("clipPath"), std::string::npos);
}

TEST(Svg, GraphicalControlsLieBehindWindowedOnes) {
    // A panel created after the rows and labels it stands behind, as some forms list it.
    static const FormRow kForm[] = {
        {nullptr, "", -1, "", 0, 0, 3000, 1500, ""},
        {New<TextBox>, "txtValue", -1, "", 300, 300, 1500, 315, ""},
        {New<Shape>,
         "shpPanel",
         -1,
         "",
         0,
         0,
         3000,
         1500,
         "",
         {{"BackStyle", 1}, {"BorderStyle", 0}, {"BackColor", 0x00FF00u}}},
        {New<Label>, "lblAfter", -1, "", 300, 900, 1500, 255, "After"},
    };
    UserControl host("page");
    BuildForm(host, kForm);
    // The text box is listed before the panel, so creation order alone would put the panel over
    // this text.
    host.Item("txtValue")->SetText("Row");
    const std::string svg = RenderSvg(host);
    const size_t panel = svg.find("fill=\"#00ff00\"");
    ASSERT_NE(panel, std::string::npos);
    EXPECT_LT(panel, svg.find(">Row</text>"));    // windowed: always in front
    EXPECT_LT(panel, svg.find(">After</text>"));  // graphical: in z-order
    // Within the graphical layer z-order holds: the panel brought to the front covers the label.
    host.Item("shpPanel")->ZOrder(0);
    // Rendering again is needed because the first string was made before the z-order changed.
    const std::string front = RenderSvg(host);
    EXPECT_GT(front.find("fill=\"#00ff00\""), front.find(">After</text>"));
    EXPECT_LT(front.find("fill=\"#00ff00\""), front.find(">Row</text>"));
}

}  // namespace
