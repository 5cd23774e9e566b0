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

// The converter's signal chain as most pages show it: size 125, no branch line, standard
// captions, block 0 and block 1 as given, then filter, self test, selection, filter, scaling and
// self test (none highlighted), block 8 as given (an output page's own block) and 9 to 13 empty.
constexpr OrientationChain SignalChain(int32_t Block0, int32_t Block1, int32_t Block8) {
    return {oast_Size125,
            oabrp_None,
            {slt_Standard, slt_Standard, slt_Standard},
            {Block0, Block1, oabim_Filter_N, oabim_Selftest_N, oabim_Selection_N, oabim_Filter_N,
             oabim_Scaling_N, oabim_Selftest_N, Block8, oabim_None, oabim_None, oabim_None,
             oabim_None, oabim_None}};
}

// Configures the page's orientation diagram `Area` with `Chain`; raises 91 when the control is
// missing or no orientation diagram.
void ConfigureOrientationChain(const widgets::ControlPtr& Area, const OrientationChain& Chain);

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
