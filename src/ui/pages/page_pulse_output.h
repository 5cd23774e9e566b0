#pragma once
// pulse_output_a, pulse_output_b, pulse_output_d: the pulse output of terminal A, B or D
// (pulse shape and width, 100 % pulse rate, measurement, unit per pulse, pulse value,
// polarity, low-flow cut-off with hysteresis, time constant, signal inversion; on B the
// special function, on D the phase shift). The three pages share one layout on the diagram
// variant of the template; their rows line up and differ in tags and indexes.
//
// The device has one volume-per-pulse and one mass-per-pulse unit for all three outputs, so
// each page, when it opens, makes the unit element that fits its own output's measurement
// valid and the other invalid, announcing every validity it sets (also an unchanged one); the
// other open pulse pages follow, since they show the same elements. Volume and mass variants
// (and on D the phase-shifted 100 % pulse rate) share one line. On page B the " ±" label
// between the low-flow cut-off and its hysteresis follows the special-function selector.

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
    explicit PulseOutputPage(Output output);

    // The diagram, then the unit selection.
    void ConfigureOrientationArea() override;
    // Each mass (or phase-shifted) row to the line of its volume (or normal) row.
    void ArrangeAlternativeRows() override;

    // The unit elements this page makes valid or invalid when it opens.
    virtual void SelectUnits(framework::Parameters& Params) = 0;

    // Sets the element's validity and announces it, whether or not it changed.
    void SetElementValidity(framework::Parameters& Params, const std::string& Name, bool Validity);
    // The unit kind this page's measurement asks for: 21 volume, 22 mass, 27 and 28 as the
    // concentration measurement 1 or 2 says (8 volume, any other value mass); any other
    // measurement, an empty one included, none.
    enum class UnitKind { None, Volume, Mass };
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

  protected:
    void SelectUnits(framework::Parameters& Params) override;
};

class pulse_output_b final : public PulseOutputPage {
  public:
    pulse_output_b();

  protected:
    void SelectUnits(framework::Parameters& Params) override;
    // The " ±" label: shown for selector 0, hidden for 1, left as it is for any other value.
    void UpdateSelectorLabels() override;
};

class pulse_output_d final : public PulseOutputPage {
  public:
    pulse_output_d();

  protected:
    void SelectUnits(framework::Parameters& Params) override;
};

}  // namespace ui::pages
