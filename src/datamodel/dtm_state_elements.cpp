#include "datamodel/dtm_state_elements.h"

namespace datamodel {

bool IsDtmStateElementName(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "DataStatus", "CommStatus", "DevState", "IsMethodRunning", "OptParList", "VersionNr",
        "DeviceBusyRetries", "AccessProtection",
        // The transducer rule's memory of the type it last saw: a document's older type there
        // would make the next pass over the data set reset the size and material it set.
        "Old_p53636_32_transducer_type"};
    for (std::string_view state : kNames) {
        if (name == state) return true;
    }
    return false;
}

bool IsDtmSettingElementName(std::string_view name) {
    return name == "UsedStyleGuide" || name == "ServicePassword";
}

}  // namespace datamodel
