/*
 * Looks an element up by its tag and sends its change notice, in one case after copying the
 * current unit into the initial unit.
 */
#include "ui/pages/input_page_steps.h"

#include <memory>

#include "datamodel/data_element.h"
#include "framework/parameters.h"
#include "platform/vb_error.h"

namespace ui::pages {

void AlignInitialUnit(framework::DTMContext& DTMContext, const std::string& Tag) {
    const auto parameters = DTMContext.Parameters();
    const framework::DataElementPtr item = parameters->Item(Tag);
    const datamodel::DataElementRef element = datamodel::AsDataElement(item);
    // The check stands before the assignment, so a failed conversion raises a type mismatch with
    // nothing changed or announced.
    if (!element) platform::RaiseError(platform::vbErrTypeMismatch);
    element->nInitUnit = element->nUnit;
    parameters->DataChanged(item, "");
}

void AnnounceElement(framework::DTMContext& DTMContext, const std::string& Tag) {
    const auto parameters = DTMContext.Parameters();
    parameters->DataChanged(parameters->Item(Tag), "");
}

}  // namespace ui::pages
