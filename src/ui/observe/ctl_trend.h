#pragma once
// ctlTrend: the trend chart the trend recorder page drives (its "Trend1"). Two curves,
// numbered 0 and 1, each a list of points (time in seconds, value) with its colour,
// visibility and value axis (CurveMin to CurveMax); one time axis in seconds. A point is
// added at the curve's CurveTime by setting CurveValue. The chart keeps the newest points
// until ClearCurve, at most kMaxPoints per curve: beyond that the oldest quarter goes, so a
// recorder that runs for hours holds and draws a bounded number of points (the picture shows
// the last two minutes, fewer points than that at any rate the HART line allows). CurveReset
// starts a new line, so that the next point is not joined to the one before. The time span
// (TimeRangeMin/Max) bounds the points kept for drawing, the view (ViewStart to ViewEnd) is the
// window the picture shows; it moves on with the newest point when that lies beyond its end. Before
// the first view is set, the picture shows the two minutes up to the newest point.
//
// A curve number other than 0 and 1 raises 9. The picture (PaintTrend, for the control
// pictures) draws the frame, the time axis with its times, each visible curve's value axis
// with its ends and the visible curves as lines in their colours.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "widgets/control.h"
#include "widgets/svg.h"

namespace ui::observe {

class ctlTrend : public widgets::Control {
  public:
    struct Point {
        double Time = 0;  // seconds
        double Value = 0;
        bool NewLine = false;  // not joined to the point before
    };

    static constexpr size_t kMaxPoints = 4096;

    ctlTrend();

    widgets::OleColor CurveColor(int curve) const;
    void SetCurveColor(int curve, widgets::OleColor color);
    widgets::OleColor CurveAltColor(int curve) const;
    void SetCurveAltColor(int curve, widgets::OleColor color);
    bool CurveVisible(int curve) const;
    void SetCurveVisible(int curve, bool value);
    bool CurveScaleVisible(int curve) const;
    void SetCurveScaleVisible(int curve, bool value);
    bool CurveOptionA(int curve) const;
    void SetCurveOptionA(int curve, bool value);
    bool CurveOptionB(int curve) const;
    void SetCurveOptionB(int curve, bool value);
    int32_t CurveReset(int curve) const;
    // Any value starts a new line at the curve's next point.
    void SetCurveReset(int curve, int32_t value);
    double CurveTime(int curve) const;
    void SetCurveTime(int curve, double seconds);
    // The value of the curve's last point (0 before the first).
    double CurveValue(int curve) const;
    // Adds a point at the curve's CurveTime.
    void SetCurveValue(int curve, double value);
    double CurveMax(int curve) const;
    void SetCurveMax(int curve, double value);
    double CurveMin(int curve) const;
    void SetCurveMin(int curve, double value);
    void ClearCurve(int curve);
    const std::vector<Point>& Points(int curve) const;

    // Seconds of a date and time since 1899-12-30 00:00 (fraction is ignored).
    static double DateToTime(int year, int month, int day, int hour, int minute, int second,
                             int fraction);

    double TimeRangeMin() const { return m_TimeRangeMin; }
    double TimeRangeMax() const { return m_TimeRangeMax; }
    void SetTimeRangeMin(double value) { m_TimeRangeMin = value; }
    void SetTimeRangeMax(double value) { m_TimeRangeMax = value; }
    double ViewStart() const { return m_ViewStart; }
    double ViewEnd() const { return m_ViewEnd; }
    void SetViewStart(double value) { m_ViewStart = value; }
    void SetViewEnd(double value) { m_ViewEnd = value; }
    bool RedrawSuspended() const { return m_RedrawSuspended; }
    void SetRedrawSuspended(bool value) { m_RedrawSuspended = value; }

    // The window the picture shows, in seconds: the view moved on to the newest point.
    std::pair<double, double> ShownWindow() const;

    std::string DumpDetails() const override;

  private:
    struct Curve {
        widgets::OleColor Color = widgets::vbBlack;
        widgets::OleColor AltColor = widgets::vbBlack;
        bool Visible = true;
        bool ScaleVisible = true;
        bool OptionA = false;
        bool OptionB = false;
        int32_t Reset = 0;
        bool NewLine = true;
        double Time = 0;
        double Max = 100;
        double Min = 0;
        std::vector<Point> Points;
    };
    Curve& At(int curve);
    const Curve& At(int curve) const;

    std::array<Curve, 2> m_Curves;
    double m_TimeRangeMin = 0;
    double m_TimeRangeMax = 0;
    double m_ViewStart = 0;
    double m_ViewEnd = 0;
    bool m_RedrawSuspended = false;
};

// The picture of a trend chart (axes, times, value ends and curves).
void PaintTrend(const widgets::Control& control, int x, int y, widgets::SvgWriter& out);

}  // namespace ui::observe
