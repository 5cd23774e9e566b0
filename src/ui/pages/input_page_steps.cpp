#include "ui/pages/input_page_steps.h"

#include <memory>

#include "datamodel/data_element.h"
#include "framework/parameters.h"
#include "platform/vb_error.h"
#include "ui/controls/ctl_orientation_area.h"

namespace ui::pages {

void ConfigureSignalChain(const widgets::ControlPtr& Area, int32_t Block0, int32_t Block1,
                          int32_t Block8) {
    const auto diagram = std::dynamic_pointer_cast<ctlOrientationArea>(Area);
    if (!diagram) platform::RaiseError(platform::vbErrObjectNotSet);
    diagram->Configure(oast_Size125, oabrp_None, slt_Standard, slt_Standard, slt_Standard,
                       {Block0, Block1, oabim_Filter_N, oabim_Selftest_N, oabim_Selection_N,
                        oabim_Filter_N, oabim_Scaling_N, oabim_Selftest_N, Block8, oabim_None,
                        oabim_None, oabim_None, oabim_None, oabim_None});
}

void AlignInitialUnit(framework::DTMContext& DTMContext, const std::string& Tag) {
    const auto parameters = DTMContext.Parameters();
    const framework::DataElementPtr item = parameters->Item(Tag);
    const datamodel::DataElementRef element = datamodel::AsDataElement(item);
    if (!element) platform::RaiseError(platform::vbErrTypeMismatch);
    element->nInitUnit = element->nUnit;
    parameters->DataChanged(item, "");
}

void AnnounceElement(framework::DTMContext& DTMContext, const std::string& Tag) {
    const auto parameters = DTMContext.Parameters();
    parameters->DataChanged(parameters->Item(Tag), "");
}

}  // namespace ui::pages
