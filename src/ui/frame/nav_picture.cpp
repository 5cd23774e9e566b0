#include "ui/frame/nav_picture.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "dtm/nav_helpers.h"
#include "platform/xml.h"
#include "ui/frame/control_pictures.h"
#include "ui/frame/ctl_nav_status_window.h"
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
constexpr int kStatusBarHeight = 330;
constexpr int kStatusFramesHeight = 660;  // the status window's and info line's frames
constexpr int kStatusWindowWidth = 3150;
const widgets::StdFont kFont{"Arial", 9, false, false};
const widgets::StdFont kBold{"Arial", 9, true, false};

constexpr int kScrollBarWidth = 255;  // 17 pixels, as the system draws it

struct ShownNode {
    std::string Caption;
    std::string Key;
    int Level = 0;
};

// The shown nodes depth first in document order, as the tree lists them.
void CollectNodes(const platform::XmlNode& parent, int level, std::vector<ShownNode>& nodes) {
    for (const platform::XmlNode& node : parent.ChildNodes()) {
        if (node.NodeName() != "node" || dtm::IsTreeNodeHidden(node)) continue;
        nodes.push_back({node.GetAttribute("caption").value_or(""),
                         node.GetAttribute("key").value_or(""), level});
        CollectNodes(node, level + 1, nodes);
    }
}

// A scroll bar of something larger than the control that shows it: the arrow buttons at both
// ends and the thumb, whose length and place tell which share is seen (first of total seen
// from, seen of it shown). Vertical along x from top, or horizontal along top from x; length
// is the bar's length.
void PaintScrollBar(int x, int top, int length, int first, int seen, int total,
                    widgets::SvgWriter& out, bool horizontal = false) {
    // Along the bar (a) and across it (b), turned into x and y.
    const auto rect = [&](int a, int b, int along, int across, widgets::OleColor fill,
                          std::optional<widgets::OleColor> border) {
        const int rx = horizontal ? x + a : x + b;
        const int ry = horizontal ? top + b : top + a;
        const int w = horizontal ? along : across;
        const int h = horizontal ? across : along;
        out.Rect(rx, ry, w, h, fill, border);
    };
    const auto line = [&](int a1, int b1, int a2, int b2) {
        if (horizontal) {
            out.Line(x + a1, top + b1, x + a2, top + b2, widgets::vbButtonText);
        } else {
            out.Line(x + b1, top + a1, x + b2, top + a2, widgets::vbButtonText);
        }
    };
    rect(0, 0, length, kScrollBarWidth, widgets::RGB(240, 240, 240), std::nullopt);
    for (const bool back : {true, false}) {
        const int a = back ? 0 : length - kScrollBarWidth;
        rect(a, 0, kScrollBarWidth, kScrollBarWidth, widgets::vbButtonFace,
             widgets::RGB(160, 160, 160));
        const int middle = kScrollBarWidth / 2;
        const int tip = a + (back ? 90 : kScrollBarWidth - 90);
        const int base = a + (back ? kScrollBarWidth - 105 : 105);
        line(base, middle - 60, tip, middle);
        line(tip, middle, base, middle + 60);
    }
    const int track = std::max(0, length - 2 * kScrollBarWidth);
    const int thumb = std::max(std::min(track, 120), track * seen / std::max(1, total));
    const int thumbStart = kScrollBarWidth + (track - thumb) * first / std::max(1, total - seen);
    rect(thumbStart, 15, thumb, kScrollBarWidth - 30, widgets::RGB(205, 205, 205),
         widgets::RGB(160, 160, 160));
}

// The shown nodes in the tree control between top and bottom, indented by level, the selected
// one marked. A tree taller than the control gets a scroll bar, scrolled so that the selected
// node is seen.
void PaintTree(const platform::XmlNode& root, const std::string& selected, int top, int bottom,
               widgets::SvgWriter& out) {
    std::vector<ShownNode> nodes;
    CollectNodes(root, 0, nodes);
    const int total = static_cast<int>(nodes.size());
    const int seen = std::max(1, (bottom - top - 60) / kLineHeight);
    const bool scrolls = total > seen;
    int first = 0;
    if (scrolls) {
        const auto at = std::find_if(nodes.begin(), nodes.end(), [&](const ShownNode& n) {
            return !selected.empty() && n.Key == selected;
        });
        const int index = at == nodes.end() ? 0 : static_cast<int>(at - nodes.begin());
        first = std::clamp(index - seen + 1, 0, total - seen);
    }
    const int width = kTreeWidth - (scrolls ? kScrollBarWidth : 0);
    out.BeginClip(0, top, width, bottom - top);
    int y = top + 60 - first * kLineHeight;
    for (const ShownNode& node : nodes) {
        const bool isSelected = !selected.empty() && node.Key == selected;
        if (isSelected) out.Rect(0, y, width, kLineHeight, widgets::vbHighlight);
        out.Text(90 + node.Level * kIndent, y + 45, node.Caption, isSelected ? kBold : kFont,
                 isSelected ? widgets::vbHighlightText : widgets::vbWindowText);
        y += kLineHeight;
    }
    out.EndClip();
    if (scrolls) PaintScrollBar(width, top, bottom - top, first, seen, total, out);
}

// The page's own picture as a nested picture at x, y, cut to width and height (twips); its
// clip regions get names of their own.
std::string NestedPicture(const widgets::UserControl& page, int x, int y, int width, int height) {
    std::string svg = ControlPicture(page);
    const size_t start = svg.find("<svg");
    if (start == std::string::npos) return {};
    svg.erase(0, start);
    width = std::max(0, std::min(width, page.Width()));
    height = std::max(0, std::min(height, page.Height()));
    static const std::regex size(R"(width="[^"]*" height="[^"]*" viewBox="[^"]*")");
    svg = std::regex_replace(svg, size,
                             "x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                                 "\" width=\"" + std::to_string(width) + "\" height=\"" +
                                 std::to_string(height) + "\" viewBox=\"0 0 " +
                                 std::to_string(width) + " " + std::to_string(height) + "\"",
                             std::regex_constants::format_first_only);
    static const std::regex clipName(R"((id="|url\(#)clip)");
    return std::regex_replace(svg, clipName, "$1pageclip");
}

// The hosted page in its area at x, y: a page larger than the area is seen from its top left
// corner, with a scroll bar along each side it goes on beyond, as the frame shows it.
std::string HostedPagePicture(const widgets::UserControl& page, int x, int y, int width, int height,
                              widgets::SvgWriter& out) {
    width = std::max(0, width);
    height = std::max(0, height);
    bool vertical = page.Height() > height;
    const bool horizontal = page.Width() > width - (vertical ? kScrollBarWidth : 0);
    vertical = page.Height() > height - (horizontal ? kScrollBarWidth : 0);
    const int seenWidth = std::max(0, width - (vertical ? kScrollBarWidth : 0));
    const int seenHeight = std::max(0, height - (horizontal ? kScrollBarWidth : 0));
    if (vertical) {
        PaintScrollBar(x + seenWidth, y, seenHeight, 0, seenHeight, page.Height(), out);
    }
    if (horizontal) {
        PaintScrollBar(x, y + seenHeight, seenWidth, 0, seenWidth, page.Width(), out, true);
    }
    if (vertical && horizontal) {
        out.Rect(x + seenWidth, y + seenHeight, kScrollBarWidth, kScrollBarWidth,
                 widgets::vbButtonFace);
    }
    return NestedPicture(page, x, y, seenWidth, seenHeight);
}

// A lamp for a connection: green connected, amber on the way, grey not connected.
widgets::OleColor LampColor(int32_t connectState) {
    switch (connectState) {
        case 3:
            return widgets::RGB(6, 176, 37);
        case 1:
        case 5:
            return widgets::RGB(240, 170, 0);
        default:
            return widgets::RGB(160, 160, 160);
    }
}

// The status bar along the bottom: the connection picture with its tool tip, the data-state
// tool tip and, when the cycle may run, the cyclic refresh.
void PaintStatusBar(const framework::NavStatusBar& bar, int top, int width,
                    widgets::SvgWriter& out) {
    out.Rect(0, top, width, kStatusBarHeight, widgets::vbButtonFace, widgets::RGB(122, 122, 122));
    const int middle = top + kStatusBarHeight / 2;
    out.Ellipse(180, middle, 75, 75, LampColor(bar.ConnectState), widgets::RGB(105, 105, 105));
    const int textTop = top + (kStatusBarHeight - widgets::LineHeightTwips(kFont)) / 2;
    int x = 360;
    for (const std::string& text :
         {bar.PanelToolTipText(1), bar.PanelToolTipText(2),
          bar.CyclicRefresh->Enabled ? bar.CyclicRefresh->Label : std::string()}) {
        if (text.empty()) continue;
        out.Text(x, textTop, text, kFont, widgets::vbWindowText);
        x += widgets::TextWidthTwips(text, kFont) + 240;
        out.Line(x - 120, top + 45, x - 120, top + kStatusBarHeight - 45,
                 widgets::RGB(160, 160, 160));
    }
}

// The frames of the private look's layout: the status window (connection picture and text,
// data-state text) and the info line (the selected node's text) side by side.
void PaintStatusFrames(const framework::ctlNavBrowser& browser, int top, int width,
                       widgets::SvgWriter& out) {
    out.Rect(0, top, width, kStatusFramesHeight, widgets::vbButtonFace);
    const int y = top + 45;
    if (const auto window = std::dynamic_pointer_cast<ctlNavStatusWindow>(
            browser.FrameControl(ctlNavStatusWindow::kFrameName))) {
        out.Rect(60, y, kStatusWindowWidth, 570, window->BackColor());
        const auto& picture = window->ConnectStatePicture();
        const bool online = picture && window->IconListImages().count("cscConnected") != 0 &&
                            window->IconListImages().at("cscConnected") == picture;
        if (picture) {
            out.Ellipse(60 + 45 + 240, y + 45 + 232, 180, 180, online ? LampColor(3) : LampColor(6),
                        widgets::RGB(105, 105, 105));
        }
        out.Text(60 + 1080, y + 45, window->ConnectStateLabel(), kFont, widgets::vbWindowText);
        out.Text(60 + 1080, y + 315, window->DataStateLabel(), kFont, widgets::vbWindowText);
    }
    if (const auto info =
            std::dynamic_pointer_cast<ctlNavInfo>(browser.FrameControl(ctlNavInfo::kFrameName))) {
        const int left = 60 + kStatusWindowWidth + 60;
        out.Rect(left, y, std::max(0, width - left - 60), 300, widgets::vbWhite);
        out.Text(left + 60, y + 45, info->InfoLabel(), kFont, widgets::vbWindowText);
    }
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

    const bool statusFrames = browser->FrameControl(ctlNavStatusWindow::kFrameName) ||
                              browser->FrameControl(ctlNavInfo::kFrameName);
    const int statusBarTop = height - (browser->GetNavStatusBar() ? kStatusBarHeight : 0);
    const int bottom = statusBarTop - (statusFrames ? kStatusFramesHeight : 0);
    out.Rect(0, top, kTreeWidth, bottom - top, widgets::vbWindowBackground,
             widgets::RGB(122, 122, 122));
    std::string selectedKey;
    if (const auto tree = browser->GetNavTreeView()) {
        if (const auto selected = tree->SelectedNode()) selectedKey = selected->Key;
        const auto doc = platform::XmlDocument::Create();
        if (doc->LoadXml(tree->TreeXML())) {
            PaintTree(doc->DocumentElement(), selectedKey, top, bottom, out);
        }
    }
    out.Rect(kTreeWidth, top, width - kTreeWidth, bottom - top, PageBackColor);
    if (statusFrames) PaintStatusFrames(*browser, bottom, width, out);
    if (const auto bar = browser->GetNavStatusBar()) {
        PaintStatusBar(*bar, statusBarTop, width, out);
    }

    std::string page;
    if (const auto area = browser->GetNavContainer(); area && !area->GUIControls().empty()) {
        if (const auto hosted = std::dynamic_pointer_cast<widgets::UserControl>(
                area->GUIControls().back().object)) {
            page = HostedPagePicture(*hosted, kTreeWidth + 60, top + 60, width - kTreeWidth - 60,
                                     bottom - top - 60, out);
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
