#include "ui/frame/nav_picture.h"

#include <cstdio>
#include <regex>

#include "dtm/nav_helpers.h"
#include "platform/xml.h"
#include "ui/frame/control_pictures.h"
#include "ui/frame/ctl_navig_container.h"
#include "ui/frame/style_guide_services.h"
#include "widgets/svg.h"
#include "widgets/text_metrics.h"

namespace ui {

namespace {

constexpr int kHeadlineHeight = 600;
constexpr int kToolbarHeight = 420;
constexpr int kTreeWidth = 3300;
constexpr int kLineHeight = 300;
constexpr int kIndent = 240;
constexpr int kInfoHeight = 360;
const widgets::StdFont kFont{"Arial", 9, false, false};
const widgets::StdFont kBold{"Arial", 9, true, false};

void PaintNodes(const platform::XmlNode& parent, int level, int width, int& y,
                const std::string& selected, widgets::SvgWriter& out) {
    for (const platform::XmlNode& node : parent.ChildNodes()) {
        if (node.NodeName() != "node" || dtm::IsTreeNodeHidden(node)) continue;
        const std::string key = node.GetAttribute("key").value_or("");
        const bool isSelected = !selected.empty() && key == selected;
        if (isSelected) out.Rect(0, y, width, kLineHeight, widgets::vbHighlight);
        out.Text(90 + level * kIndent, y + 45, node.GetAttribute("caption").value_or(""),
                 isSelected ? kBold : kFont,
                 isSelected ? widgets::vbHighlightText : widgets::vbWindowText);
        y += kLineHeight;
        PaintNodes(node, level + 1, width, y, selected, out);
    }
}

// The page's own picture as a nested picture at x, y (its size in twips).
std::string NestedPicture(const widgets::UserControl& page, int x, int y) {
    std::string svg = ControlPicture(page);
    const size_t start = svg.find("<svg");
    if (start == std::string::npos) return {};
    svg.erase(0, start);
    static const std::regex size(R"(width="[^"]*" height="[^"]*")");
    return std::regex_replace(svg, size,
                              "x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                                  "\" width=\"" + std::to_string(page.Width()) + "\" height=\"" +
                                  std::to_string(page.Height()) + "\"",
                              std::regex_constants::format_first_only);
}

}  // namespace

std::string NavigationPicture(const ctlNavigContainer& container) {
    const auto& browser = container.Browser();
    const int width = container.Width();
    const int height = container.Height();
    widgets::SvgWriter out;
    out.Rect(0, 0, width, height, widgets::vbButtonFace);

    out.Rect(0, 0, width, kHeadlineHeight, StandardBlue);
    if (const auto headline = browser->GetNavHeadline()) {
        out.Text(120, 150, headline->ItemAt(1).Value + "  " + headline->ItemAt(2).Value, kBold,
                 widgets::vbWhite);
    }
    int top = kHeadlineHeight;
    if (const auto toolbar = browser->GetNavToolbar()) {
        int x = 60;
        for (int32_t i = 1; i <= framework::NavToolbar::kButtons; ++i) {
            const auto button = toolbar->Button(i);
            if (!button->Visible) continue;
            const int w = widgets::TextWidthTwips(button->Caption, kFont) + 180;
            out.Rect(x, top + 45, w, kToolbarHeight - 90, widgets::vbButtonFace,
                     widgets::RGB(122, 122, 122));
            out.Text(
                x + 90, top + 90, button->Caption, kFont,
                button->Enabled && !toolbar->Locked ? widgets::vbButtonText : widgets::vbGrayText);
            x += w + 60;
        }
        top += kToolbarHeight;
    }

    const int bottom = height - kInfoHeight;
    out.Rect(0, top, kTreeWidth, bottom - top, widgets::vbWindowBackground,
             widgets::RGB(122, 122, 122));
    std::string selectedKey;
    std::string selectedCaption;
    if (const auto tree = browser->GetNavTreeView()) {
        if (const auto selected = tree->SelectedNode()) {
            selectedKey = selected->Key;
            selectedCaption = selected->Text;
        }
        const auto doc = platform::XmlDocument::Create();
        if (doc->LoadXml(tree->TreeXML())) {
            int y = top + 60;
            out.BeginClip(0, top, kTreeWidth, bottom - top);
            PaintNodes(doc->DocumentElement(), 0, kTreeWidth, y, selectedKey, out);
            out.EndClip();
        }
    }
    out.Rect(kTreeWidth, top, width - kTreeWidth, bottom - top, PageBackColor);
    out.Rect(0, bottom, width, kInfoHeight, widgets::vbButtonFace, widgets::RGB(122, 122, 122));
    out.Text(120, bottom + 60, selectedCaption, kFont, widgets::vbWindowText);

    std::string page;
    if (const auto area = browser->GetNavContainer(); area && !area->GUIControls().empty()) {
        if (const auto hosted = std::dynamic_pointer_cast<widgets::UserControl>(
                area->GUIControls().back().object)) {
            page = NestedPicture(*hosted, kTreeWidth + 60, top + 60);
        }
    }
    char size[96];
    std::snprintf(size, sizeof size, "width=\"%d\" height=\"%d\"", width / 15, height / 15);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" " +
           std::string(size) + " viewBox=\"0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "\">\n<title>ctlNavigContainer</title>\n" + out.Body() + page +
           "</svg>\n";
}

}  // namespace ui
