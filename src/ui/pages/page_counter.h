#pragma once
// counter__1, counter_1, counter_2 and counter_3: a counter's function, the quantity it
// totalises, its low-flow cut-off with hysteresis, time constant and preset value, the
// reset, set, stop and start commands and the set value of the set command. Diagram pages
// with the totaliser block highlighted.
//
// counter__1 and counter_1 both serve the first counter (its settings are counter C's
// elements); counter__1 carries counter B's commands and set values, counter_1 counter C's.
// counter_2 serves counter D and counter_3 counter A.
//
// Volume and mass variants of a setting are alternative rows: each mass row takes the Top of
// its volume row. The " ±" sign between cut-off value and hysteresis hides with counter
// function 0 and shows with 1 to 3. At the end of set-up the page announces its two set-value
// elements, volume first, so that the rules bring the set commands' values up to date.

#include <span>

#include "ui/pages/page_template.h"

namespace ui::pages {

class CounterPage : public BarPage {
  protected:
    CounterPage(const char* name, std::span<const widgets::FormRow> form);

    void InitControls() override;
    void ConfigureOrientationArea() override;
    void UpdateSelectorLabels() override;
    void ArrangeAlternativeRows() override;

  private:
    std::string TagOf(int Index) const;
};

class counter__1 final : public CounterPage {
  public:
    counter__1();
};
class counter_1 final : public CounterPage {
  public:
    counter_1();
};
class counter_2 final : public CounterPage {
  public:
    counter_2();
};
class counter_3 final : public CounterPage {
  public:
    counter_3();
};

}  // namespace ui::pages
