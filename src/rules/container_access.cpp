/*
 * Gives the rules their common access to the parameter container: elements by path, number
 * comparisons and the navigation-tree update. ElementAt adds a read note to the plain lookup of
 * TargetAt, and ElementValueIs goes through ElementAt, so a tested element counts as read too.
 * Failed lookups raise platform errors instead of returning null.
 */
#include "rules/container_access.h"

#include <memory>
#include <string>

#include "dtm/dtm_state.h"
#include "platform/vb_error.h"
#include "rules/rule_follow.h"

namespace rules {

datamodel::DataElementRef ElementAt(const framework::Parameters& Params, std::string_view path) {
    datamodel::DataElementRef element = TargetAt(Params, path);
    NoteRead(element);
    return element;
}

// For elements a rule does not read as input: no read is noted here.
datamodel::DataElementRef TargetAt(const framework::Parameters& Params, std::string_view path) {
    datamodel::DataElementRef element = datamodel::AsDataElement(Params.Item(path));
    if (!element) {
        platform::RaiseError(platform::vbErrTypeMismatch,
                             "\"" + std::string(path) + "\" is no data element", "DeviceRules");
    }
    return element;
}

void Announce(framework::Parameters& Params, const datamodel::DataElementRef& element) {
    Params.DataChanged(element, "");
}

// The code is wrapped in a Variant so that VbEquals decides, whatever type the value holds.
bool ValueIs(const platform::Variant& value, int32_t code) {
    return platform::VbEquals(value, platform::Variant(code));
}

bool ValueIsAnyOf(const platform::Variant& value, std::initializer_list<int32_t> codes) {
    for (const int32_t code : codes) {
        if (ValueIs(value, code)) return true;
    }
    // Also the result for an empty list.
    return false;
}

bool ElementValueIs(const framework::Parameters& Params, std::string_view path, int32_t code) {
    return ValueIs(ElementAt(Params, path)->TransientValue, code);
}

framework::Parameters& ParametersOf(const framework::DTMContext& DTMContext) {
    const std::shared_ptr<framework::Parameters>& parameters = DTMContext.Parameters();
    if (!parameters) {
        platform::RaiseError(platform::vbErrObjectNotSet, "No parameter container", "DeviceRules");
    }
    return *parameters;
}

void UpdateNavigationTreeWhenTracked(framework::DTMContext& DTMContext) {
    // The tree follows the elements that choose it, not the inputs a rule reads besides.
    if (RunsToFollowInputs()) return;
    const framework::Parameters& params = ParametersOf(DTMContext);
    // Tracking takes precedence: a device update only notes the change when tracking is off, and
    // with both off nothing happens.
    if (params.TrackChanges()) {
        dtm::UpdateNavigationTree(DTMContext);
    } else if (params.DeviceUpdate()) {
        dtm::NoteNavigationTreeChange(DTMContext);
    }
}

}  // namespace rules
