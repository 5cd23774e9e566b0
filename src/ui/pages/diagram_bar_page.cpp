/*
 * Builds a two-panel diagram page from a given design and hands its stored chain to the
 * orientation control in the overridden configuration step.
 */
#include "ui/pages/diagram_bar_page.h"

#include "platform/vb_error.h"

namespace ui::pages {

DiagramBarPage::DiagramBarPage(const PageDesign& design, const OrientationChain& chain)
    : BarPage(AsDiagram(design)), m_Chain(chain) {}

// Changes its own copy, so the caller's design stays as it was; being static, it can run before
// the base is constructed.
PageDesign DiagramBarPage::AsDiagram(PageDesign design) {
    design.Variant = PageVariant::Diagram;
    design.PanelCount = 2;
    return design;
}

void ConfigureOrientationChain(const widgets::ControlPtr& Area, const OrientationChain& Chain) {
    const auto area = std::dynamic_pointer_cast<ctlOrientationArea>(Area);
    if (!area) platform::RaiseError(platform::vbErrObjectNotSet, "No orientation diagram");
    area->Configure(Chain.GeneralStyle, Chain.BranchPosition, Chain.LabelTexts[0],
                    Chain.LabelTexts[1], Chain.LabelTexts[2], Chain.Blocks);
}

void DiagramBarPage::ConfigureOrientationArea() {
    ConfigureOrientationChain(OrientationArea(), m_Chain);
}

}  // namespace ui::pages
