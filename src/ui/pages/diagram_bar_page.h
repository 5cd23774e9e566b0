#pragma once
// DiagramBarPage: a diagram page with the read/write bar whose only rule of its own is the
// configuration of its orientation diagram, given as a constant (style, branch line, the three
// label texts and the fourteen blocks). The measurement pages and the factory calibration page
// show the chain sensor, calibration, filter, self test, selection, filter, scaling, self test
// and one output block, with their own block highlighted.

#include <array>
#include <cstdint>

#include "ui/controls/ctl_orientation_area.h"
#include "ui/pages/page_template.h"

namespace ui::pages {

// The arguments of ctlOrientationArea::Configure, in its order.
struct OrientationChain {
    int32_t GeneralStyle;
    int32_t BranchPosition;
    std::array<int32_t, 3> LabelTexts;  // left top, right top, right bottom
    ctlOrientationArea::BlockImages Blocks;
};

class DiagramBarPage : public BarPage {
  public:
    const OrientationChain& Chain() const { return m_Chain; }

  protected:
    // design.Variant is taken as Diagram.
    DiagramBarPage(const PageDesign& design, const OrientationChain& chain);

    void ConfigureOrientationArea() override;

  private:
    static PageDesign AsDiagram(PageDesign design);

    OrientationChain m_Chain;
};

}  // namespace ui::pages
