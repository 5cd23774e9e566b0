#include "ui/pages/diagram_bar_page.h"

#include "platform/vb_error.h"

namespace ui::pages {

DiagramBarPage::DiagramBarPage(const PageDesign& design, const OrientationChain& chain)
    : BarPage(AsDiagram(design)), m_Chain(chain) {}

PageDesign DiagramBarPage::AsDiagram(PageDesign design) {
    design.Variant = PageVariant::Diagram;
    design.PanelCount = 2;
    return design;
}

void DiagramBarPage::ConfigureOrientationArea() {
    const auto area = std::dynamic_pointer_cast<ctlOrientationArea>(OrientationArea());
    if (!area) platform::RaiseError(platform::vbErrObjectNotSet, "No orientation diagram");
    area->Configure(m_Chain.GeneralStyle, m_Chain.BranchPosition, m_Chain.LabelTexts[0],
                    m_Chain.LabelTexts[1], m_Chain.LabelTexts[2], m_Chain.Blocks);
}

}  // namespace ui::pages
