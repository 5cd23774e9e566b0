// The picture of a parameter row draws its label (and unit) in the row's own colour, so that the
// grey label of a row not in use shows as grey; a disabled row is grey throughout. A label wider
// than its column is cut in the middle, whole characters only, unlike the labels shown before.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/ctl_parameter.h"
#include "ui/frame/control_pictures.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/ctl_style_guide.h"
#include "ui/frame/row_labels.h"
#include "ui_frame/cut_label_reading.h"
#include "ui_frame_fixture.h"
#include "widgets/svg.h"
#include "widgets/text_metrics.h"

namespace ui_frame_test {
namespace {

// The fill of the SVG text element that shows text; "" when there is none.
std::string FillOfText(const std::string& svg, const std::string& text) {
    const size_t end = svg.find(">" + text + "</text>");
    if (end == std::string::npos) return {};
    const size_t start = svg.rfind("<text", end);
    const size_t fill = svg.find("fill=\"", start);
    if (fill == std::string::npos || fill > end) return {};
    return svg.substr(fill + 6, svg.find('"', fill + 6) - fill - 6);
}

class ParameterRowPicture : public UiFrameTest {};

TEST_F(ParameterRowPicture, LabelIsDrawnInTheRowsColour) {
    auto page = std::dynamic_pointer_cast<ui::ctlStyleGuide>(
        ui::CreateControl("kv83mt06_1_00.ctlStyleGuide"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->IDtmActiveXControl_Init("ui-1", "<FunctionCall functionId=\"100\"/>", Dtm));
    const auto row = page->Get<framework::ctlParameter>("ctlParameter", 1);
    ASSERT_NE(row, nullptr);
    row->SetLabelText("Look of the pages");
    struct Case {
        const char* name;
        widgets::OleColor foreColor;
        bool enabled;
        widgets::OleColor shown;
    };
    const Case cases[] = {
        {"in use", widgets::vbWindowText, true, widgets::vbWindowText},
        {"not in use", widgets::vbGrayText, true, widgets::vbGrayText},
        {"own colour", widgets::RGB(200, 0, 0), true, widgets::RGB(200, 0, 0)},
        {"disabled", widgets::vbWindowText, false, widgets::vbGrayText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row->SetForeColor(c.foreColor);
        row->SetEnabled(c.enabled);
        EXPECT_EQ(FillOfText(ui::ControlPicture(*page), "Look of the pages"),
                  widgets::SvgColor(c.shown));
    }
}

// A cut label keeps pieces of the whole text in their order, whole characters, in its room.
void ExpectCutOf(const std::string& cut, const std::string& text, int room,
                 const widgets::StdFont& font) {
    const std::vector<std::string> pieces = testing_cuts::CutSegments(cut);
    ASSERT_GE(pieces.size(), 2u) << cut;
    EXPECT_TRUE(!testing_cuts::CutPlacesIn(text, pieces).empty()) << cut;
    EXPECT_LE(widgets::TextWidthTwips(cut, font), room) << cut;
    // Whole characters: no piece starts or ends inside a character of the text.
    const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    for (const std::string& piece : pieces) {
        EXPECT_FALSE(!piece.empty() && continuation(piece.front())) << cut;
        const size_t at = text.find(piece);
        EXPECT_FALSE(at + piece.size() < text.size() && continuation(text[at + piece.size()]))
            << cut;
    }
}

TEST(RowLabels, CutsKeepBothEndsWholeCharactersAndStayApart) {
    const widgets::StdFont font{"Arial", 9, false, false};
    const std::string trim4 = "Current output A customer calibration point 4 mA";
    const std::string trim20 = "Current output A customer calibration point 20 mA";
    const int room = 1600;

    EXPECT_EQ(ui::CutLabel("Time constant", font, room), "Time constant");
    EXPECT_EQ(ui::CutLabel(trim4, font, 10), "");  // not even the ellipsis fits

    struct Case {
        const char* name;
        std::string text;
        std::set<std::string> taken;
    };
    const std::string first4 = ui::CutLabel(trim4, font, room);
    const Case cases[] = {
        {"first cut", trim4, {}},
        {"the 20 mA row after the 4 mA row", trim20, {first4}},
        {"the first cut taken by another row", trim4, {first4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string cut = ui::CutLabel(c.text, font, room, c.taken);
        ExpectCutOf(cut, c.text, room, font);
        EXPECT_EQ(c.taken.count(cut), 0u) << cut;
    }
    EXPECT_EQ(first4, ui::CutLabel(trim4, font, room));  // the same label, the same cut

    // Labels of one page in the room of their columns: each cut keeps a part that no other
    // label has in its place, so that it is a cut (a beginning and an end) of its own label only.
    struct Page {
        std::vector<std::string> labels;
        int room;
    };
    const Page pages[] = {
        {{"Current output A minimum current (HART)", "Current output A 0 % current (HART)",
          "Current output A lower limit"},
         1662},
        {{"Counter A preset value (mass)", "Counter A set value (mass)"}, 1877},
        // The service parameters' commands: a column of 20 % too narrow for a whole word that
        // tells them apart keeps a middle piece of it.
        {{"Parameter WARMSTART", "Parameter COLDSTART", "Copy active data to factory data",
          "Copy active sensor data to factory data"},
         699},
    };
    for (const Page& page : pages) {
        for (const std::string& label : page.labels) {
            SCOPED_TRACE(label);
            const std::string cut = ui::CutLabel(label, font, page.room, {}, page.labels);
            ExpectCutOf(cut, label, page.room, font);
            for (const std::string& other : page.labels) {
                EXPECT_FALSE(other != label && testing_cuts::IsCutOf(cut, other))
                    << cut << " is a cut of " << other;
            }
        }
    }

    // Characters of two and three bytes, cut at every room from narrow to nearly whole.
    const std::string accented =
        "Temp\xC3\xA9rature \xC2\xB1 mesur\xC3\xA9"
        "e \xC3\xA0 l'entr\xC3\xA9"
        "e \xE2\x82\xAC\xE2\x82\xAC";
    for (int narrow = 200; narrow < widgets::TextWidthTwips(accented, font); narrow += 20) {
        SCOPED_TRACE(narrow);
        ExpectCutOf(ui::CutLabel(accented, font, narrow), accented, narrow, font);
    }
}

}  // namespace
}  // namespace ui_frame_test
