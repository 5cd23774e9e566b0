#pragma once
// meas__page__1, meas__page__2: measuring pages 1 and 2 of the local display (function, the
// objects and formats of three lines, range, limitation, low-flow cutoff, time constant).
// Single-panel twins sharing one set of rules with a column per twin:
//   - a unit step after the help pane: the five concentration and diagnosis range elements get
//     nInitUnit := nUnit and are announced, on every opening;
//   - ArrangeAlternativeRows, last: each group of alternative rows (one per kind of element)
//     takes the Top of its reference row; the rules' validity decides which one shows.

#include "ui/pages/page_template.h"

namespace ui::pages {

class MeasuringDisplayPage : public BarPage {
  protected:
    explicit MeasuringDisplayPage(int Twin);

    void InitControls() override;
    void ArrangeAlternativeRows() override;

  private:
    void AnnounceRangeUnits();

    int m_Twin;
};

class meas__page__1 final : public MeasuringDisplayPage {
  public:
    meas__page__1() : MeasuringDisplayPage(0) {}
};

class meas__page__2 final : public MeasuringDisplayPage {
  public:
    meas__page__2() : MeasuringDisplayPage(1) {}
};

}  // namespace ui::pages
