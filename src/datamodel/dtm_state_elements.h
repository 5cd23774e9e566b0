#pragma once
// The elements of the data set that the DTM keeps to itself: its own state and the rules'
// memory, which only the DTM sets, and the settings a page offers to the user but a parameter
// document never sets.

#include <string_view>

namespace datamodel {

// The DTM's own state elements and the rules' memory ("IsMethodRunning", "AccessProtection",
// "CommStatus", ...): neither a parameter document nor a parameter row takes a value for them.
bool IsDtmStateElementName(std::string_view name);

// The DTM's settings that a page offers ("UsedStyleGuide", "ServicePassword"): a parameter
// document does not set them.
bool IsDtmSettingElementName(std::string_view name);

}  // namespace datamodel
