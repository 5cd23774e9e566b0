/*
 * Draws a measuring scale with tick lines, a label at each end of the range and a marker for the
 * actual value. LoadTickLines first makes sure that enough line controls exist, DrawScale then
 * places and colours them, and DrawValue puts the marker between the first and the last tick. The
 * marker is computed from the positions of the drawn ticks, so this order matters. Orientation 0
 * draws the scale upright with the high end on top; any other value draws it from left to right.
 */
#include "ui/controls/ctl_vm_scale.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/vb_error.h"
#include "widgets/form.h"
#include "widgets/text_metrics.h"

namespace ui {

namespace {

using widgets::New;

// Marks the two end ticks, and also the marker and its label when the value lies outside the
// range.
constexpr widgets::OleColor kRed = widgets::RGB(255, 0, 0);

// A label that sizes itself to its text.
// clang-format off
#define VM_SCALE_LABEL(name, caption)                                                    \
    {New<widgets::Label>, name, -1, "", 0, 0, 495, 225, caption,                         \
     {{"AutoSize", true}, {"FontName", "Arial"}, {"FontSize", 9.0}}}
// clang-format on

const widgets::FormRow kForm[] = {
    {nullptr, "", -1, "", 0, 0, 1800, 3600, ""},
    VM_SCALE_LABEL("lblURV", "URV"),
    VM_SCALE_LABEL("lblLRV", "LRV"),
    VM_SCALE_LABEL("lblValue", "Value"),
    {New<widgets::Line>, "TickLines", 0, "", 0, 0, 225, 0, ""},
    {New<widgets::Line>, "ValueLine", -1, "", 0, 0, 450, 0, "", {{"BorderWidth", 2}}},
};

#undef VM_SCALE_LABEL

// The platform's text of a Single.
std::string NumberText(float value) {
    return platform::CStr(platform::Variant(value));
}

// Limits the number as an int and narrows it afterwards, so the conversion cannot wrap.
int16_t ClampTickNumber(int value) {
    return static_cast<int16_t>(
        std::clamp(value, int{ctlVmScale::kMinTickNumber}, int{ctlVmScale::kMaxTickNumber}));
}

// A negative length is allowed and draws the ticks to the other side of their starting points,
// hence the symmetrical limits.
int16_t ClampTickLength(int value) {
    return static_cast<int16_t>(
        std::clamp(value, -int{ctlVmScale::kMaxTickLength}, int{ctlVmScale::kMaxTickLength}));
}

int X1(const widgets::Line& line) {
    return platform::CLng(line.GetProperty("X1"));
}
int Y1(const widgets::Line& line) {
    return platform::CLng(line.GetProperty("Y1"));
}
int X2(const widgets::Line& line) {
    return platform::CLng(line.GetProperty("X2"));
}
int Y2(const widgets::Line& line) {
    return platform::CLng(line.GetProperty("Y2"));
}
void Place(widgets::Line& line, int x1, int y1, int x2, int y2) {
    line.SetProperty("X1", x1);
    line.SetProperty("Y1", y1);
    line.SetProperty("X2", x2);
    line.SetProperty("Y2", y2);
}
void Paint(widgets::Line& line, widgets::OleColor color, int width) {
    line.SetProperty("BorderColor", color);
    line.SetProperty("BorderWidth", width);
}

}  // namespace

ctlVmScale::ctlVmScale()
    : widgets::UserControl("ctlVmScale"),
      m_PixelX(widgets::kScreenTwipsPerPixelX),
      m_PixelY(widgets::kScreenTwipsPerPixelY) {
    widgets::BuildForm(*this, kForm);
    // Reading the bag draws nothing by itself; the loaded values appear with the next Resize or
    // the next setter that draws.
    Subscribe("ReadProperties", [this] { OnReadProperties(); });
    Subscribe("Resize", [this] {
        LoadTickLines();
        DrawScale();
    });
}

void ctlVmScale::Announce(const std::string& name) {
    widgets::EventParams params{platform::Variant(name)};
    RaiseEvent("PropertyChanged", params);
}

std::shared_ptr<widgets::Line> ctlVmScale::Tick(int index) const {
    return Get<widgets::Line>("TickLines", index);
}

// --- Properties ----------------------------------------------------------------------------

void ctlVmScale::InitProperties() {
    // Sets the fields without drawing or announcing. The tick number of 3 differs from the bag's
    // default of 10, so WriteProperties stores it for a new scale.
    m_TickNumber = 3;
    m_Orientation = 0;
    m_HighRange = 100;
    m_LowRange = 0;
}

void ctlVmScale::SetTickLength(int16_t value) {
    m_TickLength = ClampTickLength(value);
    DrawScale();
}

// A new limit moves the marker as well, which DrawScale covers by ending in DrawValue.
void ctlVmScale::SetLowRange(float value) {
    m_LowRange = value;
    DrawScale();
    Announce("LowRange");
}

void ctlVmScale::SetHighRange(float value) {
    m_HighRange = value;
    DrawScale();
    Announce("HighRange");
}

void ctlVmScale::SetActualValue(float value) {
    // The value is stored first and DrawValue is called directly. With equal range limits its
    // error therefore reaches the caller, and the announcement is not made.
    m_ActualValue = value;
    DrawValue();
    Announce("ActualValue");
}

void ctlVmScale::SetTickNumber(int16_t value) {
    m_TickNumber = ClampTickNumber(value);
    // The lines must be loaded before the drawing, which looks up each index up to m_TickNumber +
    // 3.
    LoadTickLines();
    DrawScale();
    Announce("TickNumber");
}

void ctlVmScale::SetOrientation(int16_t value) {
    m_Orientation = value;
    Announce("Orientation");
    DrawScale();
}

// Reading one label is enough, because SetBackClr gives all three the same colour.
widgets::OleColor ctlVmScale::BackClr() const {
    return Item("lblLRV")->BackColor();
}

void ctlVmScale::SetBackClr(widgets::OleColor value) {
    for (const char* name : {"lblLRV", "lblURV", "lblValue"}) Item(name)->SetBackColor(value);
}

void ctlVmScale::OnReadProperties() {
    const platform::PropertyBag& bag = PropertyBag();
    const auto read = [&bag](const char* key, platform::Variant fallback) {
        return bag.ReadProperty(key, std::move(fallback));
    };
    // Fields are assigned directly, without announcements, but the tick number and length pass
    // through the same limits as in their setters.
    m_TickNumber = ClampTickNumber(platform::CInt(read("TickNumber", int16_t{10})));
    m_Orientation = platform::CInt(read("Orientation", int16_t{0}));
    m_HighRange = platform::CSng(read("HighRange", 100.0f));
    m_LowRange = platform::CSng(read("LowRange", 0.0f));
    m_Unit = platform::CStr(read("Unit", std::string()));
    m_TickLength = ClampTickLength(platform::CInt(read("TickLength", int16_t{15})));
    m_ActualValue = platform::CSng(read("ActualValue", 0.0f));
}

void ctlVmScale::WriteProperties(platform::PropertyBag& bag) const {
    using platform::Variant;
    // Each default must equal the fallback in OnReadProperties; otherwise a value left out here
    // would come back changed.
    bag.WriteProperty("TickNumber", Variant(m_TickNumber), Variant(int16_t{10}));
    bag.WriteProperty("Orientation", Variant(m_Orientation), Variant(int16_t{0}));
    bag.WriteProperty("HighRange", Variant(m_HighRange), Variant(100.0f));
    bag.WriteProperty("LowRange", Variant(m_LowRange), Variant(0.0f));
    bag.WriteProperty("Unit", Variant(m_Unit), Variant(std::string()));
    bag.WriteProperty("TickLength", Variant(m_TickLength), Variant(int16_t{15}));
    bag.WriteProperty("ActualValue", Variant(m_ActualValue), Variant(0.0f));
}

bool ctlVmScale::TryGetProperty(std::string_view n, platform::Variant& v) const {
    if (n == "ticklength") {
        v = m_TickLength;
    } else if (n == "unit") {
        v = m_Unit;
    } else if (n == "lowrange") {
        v = m_LowRange;
    } else if (n == "highrange") {
        v = m_HighRange;
    } else if (n == "actualvalue") {
        v = m_ActualValue;
    } else if (n == "ticknumber") {
        v = m_TickNumber;
    } else if (n == "orientation") {
        v = m_Orientation;
    } else if (n == "backclr") {
        v = BackClr();
    } else {
        return widgets::UserControl::TryGetProperty(n, v);
    }
    return true;
}

// Only BackClr is set by name: the persisted properties come from the property bag.
bool ctlVmScale::TrySetProperty(std::string_view n, const platform::Variant& v) {
    if (n == "backclr") {
        SetBackClr(platform::CLng(v));
        return true;
    }
    return widgets::UserControl::TrySetProperty(n, v);
}

// --- Drawing -------------------------------------------------------------------------------

void ctlVmScale::LoadTickLines() {
    const int wanted = m_TickNumber + 4;
    if (wanted < m_HighestTick) {
        for (int index = wanted; index <= m_HighestTick; ++index) {
            try {
                if (index > 0) {
                    if (const auto tick = Find("TickLines", index)) Remove(*tick);
                }
            } catch (const std::exception&) {
            }
        }
    } else {
        // Starts at the old highest index itself, because a previous reduction removes that line
        // too; lines that already exist are skipped. The handler inside the loop lets the
        // remaining indexes go on after a failure at one.
        for (int index = m_HighestTick; index <= wanted; ++index) {
            try {
                if (Find("TickLines", index)) continue;
                const auto tick = Add<widgets::Line>("TickLines", index);
                // A new line stays hidden until DrawScale has given it a position.
                tick->SetVisible(false);
            } catch (const std::exception&) {
            }
        }
    }
    m_HighestTick = wanted;
}

void ctlVmScale::DrawScale() {
    const auto lrv = Item("lblLRV");
    const auto urv = Item("lblURV");
    lrv->SetHeight(21 * m_PixelY);
    urv->SetHeight(21 * m_PixelY);
    // The labels size themselves to their text, so the captions must be set before the widths are
    // used for the layout below.
    lrv->SetCaption(NumberText(m_LowRange) + " " + m_Unit);
    urv->SetCaption(NumberText(m_HighRange) + " " + m_Unit);

    const int n = m_TickNumber + 3;
    const bool vertical = m_Orientation == 0;
    const int length = m_TickLength * m_PixelX;
    int x = 0;
    int y = 0;
    int stepX = 0;
    int stepY = 0;
    if (vertical) {
        urv->Move(0, 0);
        y = urv->Height();
        // The division drops the remainder. At a height of 3600 with labels of 315 and n = 13, the
        // step is 228 and the last tick lies at 3279 instead of 3285.
        stepY = (Height() - lrv->Height() - urv->Height()) / n;
    } else {
        lrv->Move(0, 0);
        // The first tick stands under the middle of the low label, and the step is chosen so that
        // the last one falls about half the high label's width before the right edge.
        x = lrv->Width() / 2;
        y = lrv->Height();
        stepX = (Width() - (lrv->Width() + urv->Width()) / 2) / n;
    }
    try {
        for (int i = 0; i <= n; ++i) {
            const auto tick = Tick(i);
            if (i > 0) {
                x += stepX;
                y += stepY;
            }
            Place(*tick, x, y, vertical ? x + length : x, vertical ? y : y + length);
            tick->SetVisible(true);
            if (i > 0) Paint(*tick, widgets::vbBlack, 1);
        }
        Paint(*Tick(0), kRed, 2);
        Paint(*Tick(1), widgets::vbBlack, 2);
        Paint(*Tick(m_TickNumber + 2), widgets::vbBlack, 2);
        Paint(*Tick(n), kRed, 2);
        const auto last = Tick(n);
        // The second label is placed from the last tick's real position, which takes in the
        // remainder lost in the step.
        if (vertical) {
            lrv->Move(0, Y1(*last) + 2 * m_PixelY);
        } else {
            urv->Move(X1(*last) - urv->Width() / 2, 0);
        }
        // Comes last because it reads the ends of the first and last ticks.
        DrawValue();
    } catch (const std::exception&) {
        // The drawing ends here; what is drawn stays.
    }
}

void ctlVmScale::DrawValue() {
    const auto label = Item("lblValue");
    // The caption is set before any check, so it shows the new value even when an error follows,
    // and the label has its final size when it is centred below.
    label->SetCaption(
        std::string(" ").append(NumberText(m_ActualValue)).append(" ").append(m_Unit));
    // A floating-point division by zero would not raise an error by itself, so an empty range is
    // caught here.
    if (m_HighRange == m_LowRange) {
        platform::RaiseError(platform::vbErrDivisionByZero);
    }
    const float f = (m_ActualValue - m_LowRange) / (m_HighRange - m_LowRange);
    // NaN would pass both limit comparisons below and reach the rounding. It can arise when the
    // differences overflow to infinity, as with limits of -3e38 and 3e38 and a value of 3e38.
    if (std::isnan(f)) platform::RaiseError(platform::vbErrOverflow);
    const auto first = Tick(0);
    const auto last = Tick(m_TickNumber + 3);
    const auto line = Get<widgets::Line>("ValueLine");
    bool outside = false;
    // Positions are computed in double and clamped to the end ticks before they become
    // twips, so a value far outside the range cannot overflow.
    if (m_Orientation != 0) {
        const int x0 = X1(*first);
        const int xn = X1(*last);
        // The low end is at the first tick here, so the fraction counts from the left.
        double pos = static_cast<double>(f) * (xn - x0) + x0;
        if (pos < x0) {
            pos = x0;
            outside = true;
        } else if (pos > xn) {
            pos = xn;
            outside = true;
        }
        const int x = static_cast<int>(std::lround(pos));
        // The marker begins where the ticks begin and runs 15 pixels past the end of the first
        // one; the label is centred below it.
        const int bottom = Y2(*first) + 15 * m_PixelY;
        Place(*line, x, Y1(*first), x, bottom);
        label->Move(x - label->Width() / 2, bottom);
    } else {
        const int y0 = Y1(*first);
        const int yn = Y1(*last);
        // Vertical coordinates grow downwards and the high end is on top, so the fraction is
        // subtracted from the last tick's position. For a range of 0 to 100, ticks from 315 to
        // 3285 and a value of 25, this gives 3285 - 742.5 = 2542.5, rounded to 2543.
        double pos = yn - static_cast<double>(f) * (yn - y0);
        if (pos < y0) {
            pos = y0;
            outside = true;
        } else if (pos > yn) {
            pos = yn;
            outside = true;
        }
        const int y = static_cast<int>(std::lround(pos));
        const int right = X2(*first) + 15 * m_PixelX;
        Place(*line, X1(*first), y, right, y);
        label->Move(right, y - label->Height() / 2);
    }
    // Set on each call, so the marker turns black again once the value is back within the range.
    const widgets::OleColor color = outside ? kRed : widgets::vbBlack;
    line->SetProperty("BorderColor", color);
    label->SetForeColor(color);
}

}  // namespace ui
