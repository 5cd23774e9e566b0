#pragma once
// current_out_a, current_out_b, current_out_c: the pages of the current outputs on terminals A,
// B and C (ranges, error current and condition, the measured value with its measuring range,
// polarity, limitation, low-flow cut-off, time constant, special function with its range
// setting, trim values). A and C, the terminals that can carry HART, have a HART and a non-HART
// variant of the 0 to 100 % range and of the extended range; B has one of each.
//
// The special function decides the range-setting row's look: 1 shows the " ±" label between
// threshold and hysteresis and gives the threshold the unit width of a pair's left row (0); 3
// hides the label and gives the threshold alone the unit width of a single row (-10); 0 (or no
// value) hides the label; any other value changes nothing. The rules decide which of the two
// rows show.

#include "ui/pages/page_output.h"

namespace ui::pages {

class CurrentOutputPage : public OutputPage {
  public:
    // The special function, the range-setting threshold row and its " ±" label.
    struct Selector {
        const char* SpecialFunction;
        const char* Threshold;
        const char* LabelName;
        int LabelIndex;
    };

  protected:
    CurrentOutputPage(const OutputPageLayout& layout, const Selector& selector);

    void UpdateSelectorLabels() override;

  private:
    const Selector& m_Selector;
};

class current_out_a final : public CurrentOutputPage {
  public:
    current_out_a();
};

class current_out_b final : public CurrentOutputPage {
  public:
    current_out_b();
};

class current_out_c final : public CurrentOutputPage {
  public:
    current_out_c();
};

}  // namespace ui::pages
