/*
 * Keeps the points and settings of two curves and draws them as a picture. A point takes two
 * calls: SetCurveTime sets the time, then SetCurveValue appends a value at that time, so the time
 * has to be set first. A request for a new line waits on the curve until the next point takes it
 * over. ShownWindow derives the visible time span from the view and the newest point, and
 * PaintTrend maps the points into it. Times are seconds from the OLE date origin, which lets the
 * axis print them as clock times.
 */
#include "ui/observe/ctl_trend.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "platform/vb_date.h"
#include "platform/vb_error.h"
#include "platform/vb_format.h"

namespace ui::observe {

namespace {

constexpr double kSecondsPerDay = 86400.0;
// Width in seconds of the window shown while no valid view is set.
constexpr double kDefaultWindow = 120.0;
constexpr double kTickSeconds = 30.0;

// Turns seconds into days and prints the time of day: 45000 s is 0.5208 days, shown as 12:30:00.
// If the date cannot be split, the label is empty and the rest of the picture is still drawn.
std::string TimeText(double seconds) {
    try {
        const platform::DateParts parts = platform::SplitOleDate(seconds / kSecondsPerDay);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", parts.Hour, parts.Minute, parts.Second);
        return text;
    } catch (const std::exception&) {
        return {};
    }
}

std::string ValueText(double value) {
    return platform::Format(platform::Variant(value), "#0.00");
}

}  // namespace

ctlTrend::ctlTrend() : widgets::Control("Trend", widgets::kPlacement | widgets::kBackColor) {
    SetBackColor(widgets::vbWhite);
}

ctlTrend::Curve& ctlTrend::At(int curve) {
    // Raised before the array is indexed; the public per-curve accessors go through At and share
    // this check.
    if (curve < 0 || curve > 1) platform::RaiseError(platform::vbErrSubscript);
    return m_Curves[static_cast<size_t>(curve)];
}

const ctlTrend::Curve& ctlTrend::At(int curve) const {
    if (curve < 0 || curve > 1) platform::RaiseError(platform::vbErrSubscript);
    return m_Curves[static_cast<size_t>(curve)];
}

widgets::OleColor ctlTrend::CurveColor(int curve) const {
    return At(curve).Color;
}
void ctlTrend::SetCurveColor(int curve, widgets::OleColor color) {
    At(curve).Color = color;
}
widgets::OleColor ctlTrend::CurveAltColor(int curve) const {
    return At(curve).AltColor;
}
void ctlTrend::SetCurveAltColor(int curve, widgets::OleColor color) {
    At(curve).AltColor = color;
}
bool ctlTrend::CurveVisible(int curve) const {
    return At(curve).Visible;
}
void ctlTrend::SetCurveVisible(int curve, bool value) {
    At(curve).Visible = value;
}
bool ctlTrend::CurveScaleVisible(int curve) const {
    return At(curve).ScaleVisible;
}
void ctlTrend::SetCurveScaleVisible(int curve, bool value) {
    At(curve).ScaleVisible = value;
}
bool ctlTrend::CurveOptionA(int curve) const {
    return At(curve).OptionA;
}
void ctlTrend::SetCurveOptionA(int curve, bool value) {
    At(curve).OptionA = value;
}
bool ctlTrend::CurveOptionB(int curve) const {
    return At(curve).OptionB;
}
void ctlTrend::SetCurveOptionB(int curve, bool value) {
    At(curve).OptionB = value;
}
int32_t ctlTrend::CurveReset(int curve) const {
    return At(curve).Reset;
}
void ctlTrend::SetCurveReset(int curve, int32_t value) {
    Curve& c = At(curve);
    // The number is kept for reading back only. Setting it, even to the value it already has, is
    // what breaks the line.
    c.Reset = value;
    c.NewLine = true;
}
double ctlTrend::CurveTime(int curve) const {
    return At(curve).Time;
}
void ctlTrend::SetCurveTime(int curve, double seconds) {
    At(curve).Time = seconds;
}
double ctlTrend::CurveValue(int curve) const {
    const Curve& c = At(curve);
    return c.Points.empty() ? 0.0 : c.Points.back().Value;
}
void ctlTrend::SetCurveValue(int curve, double value) {
    Curve& c = At(curve);
    c.Points.push_back({c.Time, value, c.NewLine});
    // The break is used up by this one point, so the points after it are joined again.
    c.NewLine = false;
    if (c.Points.size() > kMaxPoints) {
        // Trims to the newest 3072 points: at 4097 points, 4097 - 3072 = 1025 are dropped.
        // Removing a block means the remaining points are shifted once per 1025 new points and not
        // at every one.
        const auto drop = static_cast<std::ptrdiff_t>(c.Points.size() - kMaxPoints * 3 / 4);
        c.Points.erase(c.Points.begin(), c.Points.begin() + drop);
    }
}
double ctlTrend::CurveMax(int curve) const {
    return At(curve).Max;
}
void ctlTrend::SetCurveMax(int curve, double value) {
    At(curve).Max = value;
}
double ctlTrend::CurveMin(int curve) const {
    return At(curve).Min;
}
void ctlTrend::SetCurveMin(int curve, double value) {
    At(curve).Min = value;
}
void ctlTrend::ClearCurve(int curve) {
    Curve& c = At(curve);
    c.Points.clear();
    // The first point after clearing starts a line of its own; colours, axis limits and the
    // current time stay as they are.
    c.NewLine = true;
}
const std::vector<ctlTrend::Point>& ctlTrend::Points(int curve) const {
    return At(curve).Points;
}

double ctlTrend::DateToTime(int year, int month, int day, int hour, int minute, int second,
                            int /*fraction*/) {
    // Rounding to whole seconds removes the small binary error of a time held as a fraction of a
    // day.
    return std::round(platform::DateSerialTime(year, month, day, hour, minute, second) *
                      kSecondsPerDay);
}

std::pair<double, double> ctlTrend::ShownWindow() const {
    // Minus infinity is below every real time and stays in place when both curves are empty, which
    // the isfinite tests below detect. Hidden curves count too, and each curve's last point is
    // taken as its newest, so points are expected in time order.
    double newest = -INFINITY;
    for (const Curve& c : m_Curves) {
        if (!c.Points.empty()) newest = std::max(newest, c.Points.back().Time);
    }
    // Covers the view that was never set (0 to 0) and a reversed one. With the newest point at 500
    // the window is 380 to 500.
    if (m_ViewEnd <= m_ViewStart) {
        if (!std::isfinite(newest)) return {0.0, kDefaultWindow};
        return {newest - kDefaultWindow, newest};
    }
    // Moves both ends by the same amount, so the width stays: a view of 100 to 220 with the newest
    // point at 250 becomes 130 to 250.
    if (std::isfinite(newest) && newest > m_ViewEnd) {
        return {m_ViewStart + newest - m_ViewEnd, newest};
    }
    return {m_ViewStart, m_ViewEnd};
}

std::string ctlTrend::DumpDetails() const {
    std::string text;
    for (int i = 0; i < 2; ++i) {
        const Curve& c = m_Curves[static_cast<size_t>(i)];
        if (i > 0) text += "; ";
        text += "curve " + std::to_string(i) + (c.Visible ? " shown" : " hidden") +
                " points=" + std::to_string(c.Points.size()) + " axis=" + ValueText(c.Min) + ".." +
                ValueText(c.Max);
        if (!c.Points.empty()) text += " last=" + ValueText(c.Points.back().Value);
    }
    return text;
}

void PaintTrend(const widgets::Control& control, int x, int y, widgets::SvgWriter& out) {
    const auto* trend = dynamic_cast<const ctlTrend*>(&control);
    // A control that is no trend chart draws nothing.
    if (trend == nullptr) return;
    const widgets::StdFont font{"Arial", 8, false, false};
    const widgets::OleColor axisColor = widgets::RGB(128, 128, 128);
    out.Rect(x, y, trend->Width(), trend->Height(), trend->BackColor(), axisColor);

    // Plot area inside margins for the two value axes and the times.
    const int left = x + 900;
    const int right = x + trend->Width() - 900;
    const int top = y + 200;
    const int bottom = y + trend->Height() - 450;
    // The margins take 1800 of the width and 650 of the height; a control no larger than that
    // shows its frame only.
    if (right <= left || bottom <= top) return;
    // Plain copies of the window's ends: the lambdas below capture them.
    const auto window = trend->ShownWindow();
    const double start = window.first;
    const double end = window.second;
    const double span = end > start ? end - start : 1.0;
    // Linear map of the window onto the plot width: start falls on the left edge, end on the
    // right, and 60 s into a 120 s window on the middle. Times outside are not limited here, so
    // callers pass times inside the window.
    const auto xOf = [&](double t) {
        return left + static_cast<int>(std::lround((t - start) / span * (right - left)));
    };

    // Time axis with a tick and its time every 30 seconds.
    out.Line(left, bottom, right, bottom, axisColor);
    // Starts at the first multiple of 30 not before the window's start, for example 150 for a
    // start of 130. The ticks thus stay on full and half minutes while the window moves.
    for (double t = std::ceil(start / kTickSeconds) * kTickSeconds; t <= end; t += kTickSeconds) {
        const int tx = xOf(t);
        out.Line(tx, bottom, tx, bottom + 60, axisColor);
        out.Line(tx, top, tx, bottom, widgets::RGB(225, 225, 225), 8);
        out.Text(tx, bottom + 90, TimeText(t), font, widgets::vbBlack,
                 widgets::SvgWriter::Anchor::Middle);
    }

    for (int i = 0; i < 2; ++i) {
        if (!trend->CurveVisible(i)) continue;
        const widgets::OleColor color = trend->CurveColor(i);
        const double min = trend->CurveMin(i);
        const double max = trend->CurveMax(i);
        const auto yOf = [&](double v) {
            // An axis whose ends are equal or reversed would give no usable share, so the curve is
            // drawn at half height.
            const double share = max > min ? (v - min) / (max - min) : 0.5;
            // Values beyond the axis stay on its edge: with 0 to 100, a value of 120 is drawn at
            // the top. The result is taken off bottom because y grows downwards.
            const double clamped = std::clamp(share, 0.0, 1.0);
            return bottom - static_cast<int>(std::lround(clamped * (bottom - top)));
        };
        if (trend->CurveScaleVisible(i)) {
            // Curve 0 has its axis on the left and curve 1 on the right, with the texts outside
            // the plot area.
            const int ax = i == 0 ? left : right;
            const auto anchor =
                i == 0 ? widgets::SvgWriter::Anchor::End : widgets::SvgWriter::Anchor::Start;
            const int tx = i == 0 ? ax - 60 : ax + 60;
            out.Line(ax, top, ax, bottom, color);
            out.Text(tx, top - 60, ValueText(max), font, color, anchor);
            out.Text(tx, bottom - 180, ValueText(min), font, color, anchor);
        }
        const auto& points = trend->Points(i);
        // Starts at the second point, since a line needs the point before it; a single point is
        // not visible.
        for (size_t p = 1; p < points.size(); ++p) {
            const auto& a = points[p - 1];
            const auto& b = points[p];
            // With points in time order, both ends must lie inside the window. A line that crosses
            // the window's edge is left out whole, not cut.
            if (b.NewLine || a.Time < start || b.Time > end) continue;
            out.Line(xOf(a.Time), yOf(a.Value), xOf(b.Time), yOf(b.Value), color, 20);
        }
    }
}

}  // namespace ui::observe
