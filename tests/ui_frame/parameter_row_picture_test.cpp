// The picture of a parameter row draws its label (and unit) in the row's own colour, so that the
// grey label of a row not in use shows as grey; a disabled row is grey throughout.
#include <memory>
#include <string>

#include "framework/ctl_parameter.h"
#include "ui/frame/control_pictures.h"
#include "ui/frame/control_registry.h"
#include "ui/frame/ctl_style_guide.h"
#include "ui_frame_fixture.h"
#include "widgets/svg.h"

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

}  // namespace
}  // namespace ui_frame_test
