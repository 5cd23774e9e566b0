#pragma once
// ctlVmScale: a linear scale for one measured value. TickNumber + 4 equally spaced ticks run
// between the lower and the upper range value (red end ticks, thick black inner ends, thin
// black ticks between), with a text at each end; a 2-pixel value line with its text marks
// ActualValue and turns red, held at the nearer end tick, when the value lies outside the
// range. Orientation 0 stands vertically (upper range value at the top), any other value
// horizontally (lower range value at the left). No events of its own; no DTM life cycle.
//
// Setters store without comparing; TickLength, LowRange, HighRange, TickNumber and
// Orientation redraw the scale, ActualValue redraws the value, Unit is shown from the next
// drawing on. A changed property (all but TickLength, Unit and BackClr) is announced with
// the event "PropertyChanged" (name). The scale is first drawn by a resize.
//
// A range of zero width cannot place the value: the value text still changes, the value line
// stays where it was, and SetActualValue raises 11; a redraw started otherwise ends silently.
// TickNumber is kept within kMinTickNumber..kMaxTickNumber and TickLength within
// -kMaxTickLength..kMaxTickLength (pixels), so the tick count and tick ends stay in 16 bits and
// the control tree small.
//
// The host's property bag keeps "TickNumber" (default 10), "Orientation" (0), "HighRange"
// (100), "LowRange" (0), "Unit" (""), "TickLength" (15) and "ActualValue" (0).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/property_bag.h"
#include "widgets/standard_controls.h"
#include "widgets/user_control.h"

namespace ui {

class ctlVmScale : public widgets::UserControl {
  public:
    static constexpr int16_t kMinTickNumber = -2;  // one interval between the end ticks
    static constexpr int16_t kMaxTickNumber = 500;
    static constexpr int16_t kMaxTickLength = 2184;  // times 15 twips still fits 16 bits

    ctlVmScale();

    // A newly placed scale: TickNumber 3, Orientation 0, range 0 to 100; nothing drawn.
    void InitProperties();
    // Writes the properties, each left out when it equals its default.
    void WriteProperties(platform::PropertyBag& bag) const;

    int16_t TickLength() const { return m_TickLength; }
    void SetTickLength(int16_t value);
    const std::string& Unit() const { return m_Unit; }
    void SetUnit(const std::string& value) { m_Unit = value; }
    float LowRange() const { return m_LowRange; }
    void SetLowRange(float value);
    float HighRange() const { return m_HighRange; }
    void SetHighRange(float value);
    float ActualValue() const { return m_ActualValue; }
    void SetActualValue(float value);
    int16_t TickNumber() const { return m_TickNumber; }
    void SetTickNumber(int16_t value);
    int16_t Orientation() const { return m_Orientation; }
    void SetOrientation(int16_t value);
    widgets::OleColor BackClr() const;
    void SetBackClr(widgets::OleColor value);

    // The highest element of TickLines made available (TickNumber + 4 once loaded).
    int HighestTickElement() const { return m_HighestTick; }

  protected:
    bool TryGetProperty(std::string_view lname, platform::Variant& value) const override;
    bool TrySetProperty(std::string_view lname, const platform::Variant& value) override;

  private:
    void LoadTickLines();
    void DrawScale();
    // Raises when the value cannot be placed (a range of zero width).
    void DrawValue();
    void OnReadProperties();
    void Announce(const std::string& name);
    std::shared_ptr<widgets::Line> Tick(int index) const;

    int m_PixelX;  // the screen's twips per pixel when the scale was created
    int m_PixelY;
    int m_HighestTick = 0;
    int16_t m_Orientation = 0;
    int16_t m_TickNumber = 0;
    int16_t m_TickLength = 0;
    float m_LowRange = 0;
    float m_HighRange = 0;
    float m_ActualValue = 0;
    std::string m_Unit;
};

}  // namespace ui
