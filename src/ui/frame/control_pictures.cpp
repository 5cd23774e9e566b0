#include "ui/frame/control_pictures.h"

#include <algorithm>
#include <string>
#include <vector>

#include "framework/ctl_parameter.h"
#include "ui/frame/ctl_navig_container.h"
#include "ui/frame/nav_picture.h"
#include "ui/frame/row_columns.h"
#include "ui/frame/row_labels.h"
#include "ui/observe/ctl_trend.h"
#include "widgets/text_metrics.h"

namespace ui {

namespace {

// The row's status icon when it tells of an error (a communication, device or input error),
// else nullptr: the picture shows what went wrong with the row's value or command.
widgets::PicturePtr ErrorIcon(const framework::ctlParameter& row) {
    const widgets::PicturePtr& icon = row.StatusIcon();
    if (!icon) return nullptr;
    const std::string name = icon->File().stem().string();
    for (const char* error : {"CommErr", "AnyErr", "RangeErr", "InputErr"}) {
        if (name == error) return icon;
    }
    return nullptr;
}

// Label, value box and unit side by side in the columns ColumnsOf gives, under the row's whole
// label as its title; a label wider than its column shows the part ShownRowLabels gives it.
void PaintParameterRow(const widgets::Control& control, int x, int y, widgets::SvgWriter& out) {
    const auto* row = dynamic_cast<const framework::ctlParameter*>(&control);
    if (row == nullptr) return;
    const int width = row->Width();
    const int height = row->Height();
    out.BeginGroup(row->LabelText());
    out.Rect(x, y, width, height, row->BackColor());
    const RowColumns columns = ColumnsOf(*row);
    const int labelWidth = columns.Label;
    const int valueWidth = columns.Value;
    const int unitWidth = columns.Unit;
    const widgets::StdFont font = row->Font();
    const int textTop = y + (height - widgets::LineHeightTwips(font)) / 2;
    // The label's own colour: the link greys the label of a row not in use.
    const widgets::OleColor textColor = row->Enabled() ? row->ForeColor() : widgets::vbGrayText;
    if (labelWidth > 0) {
        std::string label;
        if (const widgets::UserControl* page = row->Parent()) {
            const auto shown = ShownRowLabels(*page);
            const auto found = shown.find(row);
            if (found != shown.end()) label = found->second;
        } else {
            label = CutLabel(row->LabelText(), font, LabelRoom(labelWidth));
        }
        out.Text(x + kLabelIndent, textTop, label, font, textColor);
    }
    const widgets::OleColor field =
        row->Enabled() && !row->Locked() ? widgets::vbWhite : widgets::vbButtonFace;
    out.Rect(x + labelWidth, y, valueWidth, height, field, widgets::RGB(122, 122, 122));
    // An error icon leads the value box, the value (or the command's caption) after it.
    int valueIndent = kTextIndent;
    if (const widgets::PicturePtr icon = ErrorIcon(*row)) {
        const int iconWidth = icon->Width() * widgets::kScreenTwipsPerPixelX;
        const int iconHeight = icon->Height() * widgets::kScreenTwipsPerPixelY;
        out.Image(x + labelWidth + 30, y + (height - iconHeight) / 2, iconWidth, iconHeight,
                  icon->File().string());
        valueIndent += 30 + iconWidth;
    }
    const widgets::OleColor valueColor =
        row->Enabled() ? row->ValueForeColor() : widgets::vbGrayText;
    const int lineHeight = widgets::LineHeightTwips(font);
    // The value (a command's caption, a bit list's entries) stays inside its box, the unit
    // inside its column (which holds it whole where the row has room): a text too long for
    // them is cut at their edge.
    out.BeginClip(x + labelWidth, y, valueWidth, height);
    const std::vector<std::string> entries =
        row->ControlType() == framework::pctlBitList && row->ValueRead()
            ? row->BitListEntries()
            : std::vector<std::string>();
    if (entries.size() > 1 && height >= 2 * lineHeight) {
        // A bit list as tall as two lines lists its entries one a line from the top, as many
        // as the box holds.
        const int lines =
            std::min<int>(static_cast<int>(entries.size()), (height - 60) / lineHeight);
        for (int i = 0; i < lines; ++i) {
            out.Text(x + labelWidth + valueIndent, y + 30 + i * lineHeight, entries[i], font,
                     valueColor);
        }
    } else {
        out.Text(x + labelWidth + valueIndent, textTop, row->DisplayText(), font, valueColor);
    }
    out.EndClip();
    if (unitWidth > 0) {
        out.BeginClip(x + labelWidth + valueWidth, y, unitWidth, height);
        out.Text(x + labelWidth + valueWidth + kTextIndent, textTop, row->UnitText(), font,
                 textColor);
        out.EndClip();
    }
    out.EndGroup();
}

void PaintNothing(const widgets::Control&, int, int, widgets::SvgWriter&) {}

}  // namespace

const widgets::SvgPainters& ControlPainters() {
    static const widgets::SvgPainters painters = {
        {"ctlParameter", PaintParameterRow},
        {"ctlParamSite", PaintNothing},
        {"Trend", observe::PaintTrend},
    };
    return painters;
}

std::string ControlPicture(const widgets::UserControl& control) {
    // The navigation container's surface is its browser, which has a picture of its own.
    if (const auto* container = dynamic_cast<const ctlNavigContainer*>(&control)) {
        return NavigationPicture(*container);
    }
    return widgets::RenderSvg(control, ControlPainters());
}

}  // namespace ui
