#pragma once
// pulse_output_a, pulse_output_b, pulse_output_d: the pulse output of terminal A, B or D
// (pulse shape and width, 100 % pulse rate, measurement, unit per pulse, pulse value,
// polarity, low-flow cut-off with hysteresis, time constant, signal inversion; on B the
// special function, on D the phase shift). The three pages share one layout on the diagram
// variant of the template; their rows line up and differ in tags and indexes.
//
// The device has one volume-per-pulse and one mass-per-pulse unit for all three outputs; the
// rules decide whether each is in use. On every refresh each page shows only the unit row that
// fits its own output's measurement (on page B none under the special function) and leaves the
// elements as they are. Volume and mass variants (and on D the phase-shifted 100 % pulse rate)
// share one line. On page B the " ±" label between the low-flow cut-off and its hysteresis
// follows the special-function selector.

#include <cstdint>
#include <string>

#include "framework/parameters.h"
#include "ui/pages/page_template.h"

namespace ui::pages {

class PulseOutputPage : public BarPage {
  public:
    // The pages of the family, also the column of each page in the row table.
    enum class Output { A = 0, B = 1, D = 2 };

    Output Terminal() const { return m_Output; }

  protected:
    enum class UnitKind { None, Volume, Mass };

    explicit PulseOutputPage(Output output);

    void ConfigureOrientationArea() override;
    // Shows the unit row CountedUnitKind names and hides the other.
    void UpdateSelectorLabels() override;
    // Each mass (or phase-shifted) row to the line of its volume (or normal) row.
    void ArrangeAlternativeRows() override;

    // The unit kind whose row this page shows; by default MeasuredUnitKind.
    virtual UnitKind CountedUnitKind(framework::Parameters& Params) const;
    // The unit kind this page's measurement asks for: 21 volume, 22 mass, 27 and 28 as the
    // concentration measurement 1 or 2 says (8 volume, any other value mass); any other
    // measurement, an empty one included, none.
    UnitKind MeasuredUnitKind(framework::Parameters& Params) const;

    // The tags of this page's rows that its own steps use.
    const char* VolumeUnitTag() const;
    const char* MassUnitTag() const;
    const char* SelectorTag() const;

  private:
    Output m_Output;
};

class pulse_output_a final : public PulseOutputPage {
  public:
    pulse_output_a();
};

class pulse_output_b final : public PulseOutputPage {
  public:
    pulse_output_b();

  protected:
    // None while the special-function selector is not 0 (an empty one included).
    UnitKind CountedUnitKind(framework::Parameters& Params) const override;
    // The unit rows, then the " ±" label: shown for selector 0, hidden for 1, left as it is
    // for any other value.
    void UpdateSelectorLabels() override;
};

class pulse_output_d final : public PulseOutputPage {
  public:
    pulse_output_d();
};

}  // namespace ui::pages
